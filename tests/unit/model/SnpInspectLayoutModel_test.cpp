// The layout walk: what it collects from documents built in memory and from a
// fixture file with every kind of item.
#include "model/SnpInspectLayoutModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "IGeometry.h"
#include "IHierarchy.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/_SnpRunnerInspectLayoutModel.h"
#include "core/Boss.h"
#include "testing/FaultSwitch.h"
#include "unit/host/document/OpenTestDocument.h"

namespace {

using pagehost::DocumentBuilder;
using pagehost::ImageKind;
using pagehost::ItemId;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;
using pagehost::testing::ScopedFault;

// Formats with "%g", so whole coordinates print bare ("612", not "612.000000") and fractional ones
// keep six significant digits, as in the fixture's "110.096,427.679,389.904,612.321".
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Writes left, top, right and bottom in that order, joined by commas; every expected "at" and
// "size" field in these tests follows this order.
std::string Box(const PMRect& r) {
    return Number(r.Left()) + "," + Number(r.Top()) + "," + Number(r.Right()) + "," +
           Number(r.Bottom());
}

// The collector's content, one line per fact, in the collector's orders.
std::vector<std::string> Describe(const QEX5PRVPageItemCollector& c) {
    // The first line always holds the spread count and the current spread number, so even a walk
    // that collects nothing yields exactly one line.
    std::vector<std::string> lines{"spreads " + std::to_string(c.get_sc()) + " current " +
                                   std::to_string(c.get_cur_sn())};
    // Probes spread numbers from 0 up to nine past the count, because a spread can be recorded
    // under a number higher than the count; for example, spread 5 with a count of 0 in the
    // first-visit test. Numbers the collector has no list for are skipped.
    for (unsigned long sn = 0; sn <= c.get_sc() + 9; ++sn) {
        QEX5PRVPageItemCollector::PageNumberList list;
        if (!c.get_copy_pn_by_sn(sn, list))
            continue;
        std::string line = "spread " + std::to_string(sn) + ":";
        for (unsigned long pn : list)
            line += " " + std::to_string(pn);
        lines.push_back(line);
    }
    QEX5PRVPageItemCollector::PageMap pages;
    // The page key and the page's own m_pn are both printed, so a mismatch between them would show
    // up in the expected lines; pasteboard bounds follow "at" and page bounds follow "size".
    c.get_copy_page_items(pages);
    for (const auto& [pn, page] : pages) {
        lines.push_back("page " + std::to_string(pn) + " #" + std::to_string(page.m_pn) +
                        " spread " + std::to_string(page.m_sn) + " at " +
                        Box(page.m_pasteboard_bounds) + " size " + Box(page.m_page_bounds));
    }
    QEX5PRVPageItemCollector::ImageItemList images;
    c.get_copy_image_items(images);
    // Images are all listed before any text, whatever order the builder placed the frames in.
    for (const QEX5PRVImageItem& image : images) {
        lines.push_back("image on " + std::to_string(image.m_pn) + " " +
                        image.m_name.GetPlatformString() + " " + image.m_path.GetPlatformString() +
                        " at " + Box(image.m_bounds));
    }
    QEX5PRVPageItemCollector::TextItemList texts;
    c.get_copy_text_items(texts);
    for (const QEX5PRVTextItem& text : texts) {
        // The text is quoted so that an empty story shows as "" rather than vanishing from the
        // line.
        lines.push_back("text on " + std::to_string(text.m_pn) + " \"" +
                        text.m_text.GetPlatformString() + "\" at " + Box(text.m_bounds));
    }
    return lines;
}

// Runs the walk on the document as the responder does.
void RunWalk(OpenDocument& doc) {
    // Goes through the runner as the responder would, and expects its status 0 even when a fault
    // cuts the collection short.
    InterfacePtr<IDocument> document = OpenTestDocuments::DocumentOf(doc);
    _SnpRunnerInspectLayoutModel runner;
    EXPECT_EQ(runner.Run(document), 0);
}

// Publishes a collector for the length of one test, as the responder does
// for one save.
class Walk : public ::testing::Test {
protected:
    // Publishes the member collector through the static pointer for the test's lifetime; the
    // destructor body clears it before fCollector itself is destroyed, so no later test can reach
    // a dead collector.
    Walk() { SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &fCollector; }
    ~Walk() override { SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr; }

    // Walks and then describes the same collector; tests that publish another collector ignore
    // this return value.
    std::vector<std::string> Run(OpenDocument& doc) {
        RunWalk(doc);
        return Describe(fCollector);
    }

    OpenTestDocuments fDocs;
    QEX5PRVPageItemCollector fCollector;
};

// Spread(1) gets one default 612x792 page; Spread(2, 300, 400) gets two 300x400 pages. The
// expected lines place the second spread's pasteboard from y 828, which is 36 below the first
// spread's bottom of 792. Page 3 sits at x 300 beside page 2, and pages are numbered 1 to 3 across
// spreads. The current spread ends as 2, the last one walked.
TEST_F(Walk, NumbersSpreadsAndPagesInListOrder) {
    DocumentBuilder builder;
    builder.Spread(1).Spread(2, 300, 400);
    EXPECT_EQ(Run(fDocs.Open(builder)),
              (std::vector<std::string>{
                  "spreads 2 current 2",
                  "spread 1: 1",
                  "spread 2: 2 3",
                  "page 1 #1 spread 1 at 0,0,612,792 size 0,0,612,792",
                  "page 2 #2 spread 2 at 0,828,300,1228 size 0,0,300,400",
                  "page 3 #3 spread 2 at 300,828,600,1228 size 0,0,300,400",
              }));
}

// The builder's frames sit on the master spread, so neither the text nor the image is ever
// reported.
TEST_F(Walk, CollectsNothingOfMasterSpreads) {
    DocumentBuilder builder;
    builder.Story("Head")
        .MasterSpread("A-Master", 2)
        .TextFrame({36, 18, 576, 36}, 0)
        .ImageFrame({36, 100, 100, 200}, {"/p/logo.png"});
    // No spread at all: the master spread is visited and gives nothing.
    EXPECT_EQ(Run(fDocs.Open(builder)), std::vector<std::string>{"spreads 0 current 0"});

    // The same builder gains a spread that applies the master and is opened as a new document. A
    // fresh collector is published so the first walk's results don't mix in; the fixture's
    // destructor later clears the pointer. Page 1 still shows none of the master's items.
    builder.Spread(1).Master("A-Master");
    QEX5PRVPageItemCollector fresh;
    SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &fresh;
    Run(fDocs.Open(builder));
    EXPECT_EQ(Describe(fresh), (std::vector<std::string>{
                                   "spreads 1 current 1",
                                   "spread 1: 1",
                                   "page 1 #1 spread 1 at 0,0,612,792 size 0,0,612,792",
                               }));
}

// The text frame spans x 200 to 350 while page 1 ends at 300; its centre, 275, falls on page 1,
// which is where it is reported. The image's bounds are printed as given, even with the negative
// corner. Both pasteboard frames, story "Off" and b.png, lie outside every page and produce no
// line.
TEST_F(Walk, CollectsItemsOnTheirOwnerPageRelativeToItsCorner) {
    DocumentBuilder builder;
    builder.Story("Across")
        .Story("Off")
        .Spread(2, 300, 400)
        .TextFrame({200, 50, 350, 100}, 0)  // centre on page 1, runs onto page 2
        .OnPage(1)
        .ImageFrame({-20, -10, 100, 100}, {"/p/a.png"})  // partly off page 2
        .OnPasteboard()
        .TextFrame({-300, 0, -100, 100}, 1)  // off every page
        .ImageFrame({700, 0, 800, 100}, {"/p/b.png"});
    EXPECT_EQ(Run(fDocs.Open(builder)), (std::vector<std::string>{
                                            "spreads 1 current 1",
                                            "spread 1: 1 2",
                                            "page 1 #1 spread 1 at 0,0,300,400 size 0,0,300,400",
                                            "page 2 #2 spread 1 at 300,0,600,400 size 0,0,300,400",
                                            "image on 2 a.png /p/a.png at -20,-10,100,100",
                                            "text on 1 \"Across\" at 200,50,350,100",
                                        }));
}

TEST_F(Walk, TakesTheFirstLinkAndSkipsImagesWithoutOne) {
    DocumentBuilder builder;
    // The first frame has two links and only the first is reported. The second frame has no link
    // and yields no line. The third keeps its name and path byte for byte, with no escaping of '&'
    // or '<' in the collected strings.
    builder.Spread()
        .ImageFrame({0, 0, 10, 10}, {"/p/first.tif", "/p/second.tif"})
        .ImageFrame({0, 0, 10, 10})
        .ImageFrame({10, 10, 20, 20}, {"/p/R&D <1>.eps"}, ImageKind::Eps);
    const auto lines = Run(fDocs.Open(builder));
    // Skips the three count, spread and page lines so that only item lines are compared.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{
                  "image on 1 first.tif /p/first.tif at 0,0,10,10",
                  "image on 1 R&D <1>.eps /p/R&D <1>.eps at 10,10,20,20",
              }));
}

// Six frames share one box, one per image kind. Five are expected back in placement order; only
// the Dcs one is missing. The text frame sits inside two nested groups and the image inside one,
// so both levels are descended into. The guide adds no line.
TEST_F(Walk, CollectsEveryPlacedKindButDcsAndDescendsIntoGroups) {
    DocumentBuilder builder;
    builder.Story("In a group").Spread();
    const ImageKind kinds[] = {ImageKind::Image, ImageKind::Pdf, ImageKind::Eps,
                               ImageKind::Pict,  ImageKind::Wmf, ImageKind::Dcs};
    const char* names[] = {"image", "pdf", "eps", "pict", "wmf", "dcs"};
    for (int k = 0; k < 6; ++k)
        builder.ImageFrame({0, 0, 10, 10}, {std::string("/p/") + names[k]}, kinds[k]);
    builder.BeginGroup()
        .BeginGroup()
        .TextFrame({100, 100, 300, 200}, 0)
        .EndGroup()
        .ImageFrame({100, 300, 200, 400}, {"/p/grouped"})
        .EndGroup()
        .Guide(pagehost::GuideOrientation::Horizontal, 72);
    const auto lines = Run(fDocs.Open(builder));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              (std::vector<std::string>{
                  "image on 1 image /p/image at 0,0,10,10",
                  "image on 1 pdf /p/pdf at 0,0,10,10",
                  "image on 1 eps /p/eps at 0,0,10,10",
                  "image on 1 pict /p/pict at 0,0,10,10",
                  "image on 1 wmf /p/wmf at 0,0,10,10",
                  "image on 1 grouped /p/grouped at 100,300,200,400",
                  "text on 1 \"In a group\" at 100,100,300,200",
              }));
}

// Each object is created bare in the database and traced directly, outside any walk. TraceBoss
// returns 1 for each, and the description must not change. The ASSERT message prints the class
// number in hex, so a failure shows which class could not be created.
TEST_F(Walk, CollectsNothingOfClassesOutsideItsTable) {
    DocumentBuilder builder;
    builder.Spread();
    OpenDocument& doc = fDocs.Open(builder);
    Run(doc);
    const std::vector<std::string> before = Describe(fCollector);
    // Bosses of the host's other page-item classes, in the document's database.
    for (ClassID cls : {kEPSTextItemBoss, kDCSItemBoss, kSplineItemBoss, kGroupItemBoss,
                        kGuideItemBoss, kFrameItemBoss}) {
        const UID uid = doc.DB().NewObject(cls);
        ASSERT_NE(uid, kInvalidUID) << std::hex << cls.Get();
        InterfacePtr<IPMUnknown> node(doc.DB().Instantiate(uid, IID_IHOSTBOSS));
        EXPECT_EQ(SnpInspectLayoutModel::TraceBoss(node), 1);
    }
    EXPECT_EQ(Describe(fCollector), before);
}

// The image anchored in the story is never reported as an image item; only the text frame's line
// appears, its story text kept byte for byte.
TEST_F(Walk, DoesNotVisitFramesAnchoredInText) {
    DocumentBuilder builder;
    builder.Story("An \xEF\xBF\xBC inline")
        .InlineImage(0, 3, {0, -12, 12, 0}, {"/p/inline.png"})
        .Spread()
        .TextFrame({36, 36, 300, 100}, 0);
    const auto lines = Run(fDocs.Open(builder));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
              std::vector<std::string>{"text on 1 \"An \xEF\xBF\xBC inline\" at 36,36,300,100"});
}

TEST_F(Walk, KeepsTheFirstVisitOfAPageAndDropsItemsOfPagesNotYetCollected) {
    DocumentBuilder builder;
    builder.Story("Early").Spread().TextFrame({10, 10, 100, 100}, 0);
    OpenDocument& doc = fDocs.Open(builder);
    // In the builder's node list, items[1] is the text frame, and its first child is the container
    // traced below.
    const UID frame = doc.Nodes().items.at(1);
    const UID container = doc.Nodes().Find(frame)->children.front();
    const UID page = doc.Nodes().pageList[0];

    // The frame before its page: dropped.
    EXPECT_GT(
        SnpInspectLayoutModel::TraceBoss(OpenTestDocuments::Query<IHierarchy>(doc, container)), 0);
    // The page is recorded under whatever spread number is current when it is first traced, here
    // 5.
    fCollector.set_cur_sn(5);
    SnpInspectLayoutModel::TraceBoss(OpenTestDocuments::Query<IHierarchy>(doc, page));
    fCollector.set_cur_sn(6);
    // A second visit of the same page, through another interface and with current spread 6, adds
    // nothing: the page stays under spread 5 and only the current number changes.
    SnpInspectLayoutModel::TraceBoss(OpenTestDocuments::Query<IGeometry>(doc, page));
    EXPECT_EQ(Describe(fCollector), (std::vector<std::string>{
                                        "spreads 0 current 6",
                                        "spread 5: 1",
                                        "page 1 #1 spread 5 at 0,0,612,792 size 0,0,612,792",
                                    }));
    // Once the page is held, the frame is collected; a whole walk adds the
    // page no more.
    Run(doc);
    EXPECT_EQ(Describe(fCollector), (std::vector<std::string>{
                                        "spreads 1 current 1",
                                        "spread 5: 1",
                                        "page 1 #1 spread 5 at 0,0,612,792 size 0,0,612,792",
                                        "text on 1 \"Early\" at 10,10,100,100",
                                    }));
}

TEST(SnpInspectLayoutModel, EndsACollectionSilentlyWhereTheHostLacksAnInterface) {
    DocumentBuilder builder;
    builder.Story("Text")
        .Spread()
        .TextFrame({10, 10, 100, 100}, 0)
        .ImageFrame({10, 200, 100, 300}, {"/p/a.png"});
    // Each case pairs one interface fault with the complete description expected once the walk
    // stops at the first missing interface.
    static const struct {
        const char* fault;
        std::vector<std::string> lines;
    } cases[] = {
        {"missing-interface:0x832",  // owner-page utility: pages only
         {"spreads 1 current 1", "spread 1: 1",
          "page 1 #1 spread 1 at 0,0,612,792 size 0,0,612,792"}},
        {"missing-interface:0x1407",  // master page: no page, so no item
         {"spreads 1 current 1"}},
        {"missing-interface:0x52c",  // page list
         {"spreads 1 current 1"}},
        {"missing-interface:0x8c41",  // link manager: no image
         {"spreads 1 current 1", "spread 1: 1",
          "page 1 #1 spread 1 at 0,0,612,792 size 0,0,612,792",
          "text on 1 \"Text\" at 10,10,100,100"}},
        {"missing-interface:0xf0122",  // link resource: no image
         {"spreads 1 current 1", "spread 1: 1",
          "page 1 #1 spread 1 at 0,0,612,792 size 0,0,612,792",
          "text on 1 \"Text\" at 10,10,100,100"}},
        {"missing-interface:0xca12",  // no text frame
         {"spreads 1 current 1", "spread 1: 1",
          "page 1 #1 spread 1 at 0,0,612,792 size 0,0,612,792",
          "image on 1 a.png /p/a.png at 10,200,100,300"}},
        {"missing-interface:0x501",  // no spread list: the count stays as it was
         {"spreads 0 current 0"}},
        {"missing-interface:0x2c04",  // no hierarchy: spreads give nothing
         {"spreads 1 current 0"}},
    };
    // Every case opens a new document and collector. The fault ends with the iteration's scope,
    // and the pointer is cleared by hand because this test has no fixture to do it.
    for (const auto& c : cases) {
        OpenTestDocuments docs;
        OpenDocument& doc = docs.Open(builder);
        QEX5PRVPageItemCollector collector;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &collector;
        ScopedFault fault(c.fault);
        RunWalk(doc);
        EXPECT_EQ(Describe(collector), c.lines) << c.fault;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr;
    }
}

// With no collector published, the walk still runs and returns 0; fCollector, published again only
// afterwards, holds nothing.
TEST_F(Walk, VisitsButCollectsNothingWithoutACollectorOrADocument) {
    DocumentBuilder builder;
    builder.Story("Text").Spread().TextFrame({10, 10, 100, 100}, 0);
    OpenDocument& doc = fDocs.Open(builder);
    SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr;
    Run(doc);
    SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &fCollector;
    EXPECT_EQ(Describe(fCollector), std::vector<std::string>{"spreads 0 current 0"});

    // A null document is accepted by both Run and CanRun.
    InterfacePtr<IDocument> none;
    _SnpRunnerInspectLayoutModel runner;
    EXPECT_EQ(runner.Run(none), 0);
    EXPECT_TRUE(runner.CanRun(none));
    SnpInspectLayoutModel walker;
    // ReportDocument on a spread writes nothing into the published collector.
    walker.ReportDocument(UIDRef(&doc.DB(), doc.Nodes().spreads[0]));
    EXPECT_EQ(Describe(fCollector), std::vector<std::string>{"spreads 0 current 0"});
    ReferenceSnp_SnpRunnerInspectLayoutModel();
}

// kHostCallThrows makes a host call throw std::runtime_error, and the exception must leave Run.
// The reference counts of the document and the spread must then match their earlier values, which
// shows that every interface the walk held was released during unwinding.
TEST_F(Walk, LetsAHostExceptionPassAndReleasesWhatItHeld) {
    DocumentBuilder builder;
    builder.Story("Text").Spread().TextFrame({10, 10, 100, 100}, 0);
    OpenDocument& doc = fDocs.Open(builder);
    InterfacePtr<IDocument> document = OpenTestDocuments::DocumentOf(doc);
    auto spread = OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().spreads[0]);
    const int32 documentRefs = pagehost::Boss::From(document)->RefCount();
    const int32 spreadRefs = pagehost::Boss::From(spread)->RefCount();
    {
        // The fault lives only inside this block, so the reference-count checks after it run
        // without it.
        ScopedFault fault(pagehost::faults::kHostCallThrows);
        _SnpRunnerInspectLayoutModel runner;
        EXPECT_THROW(runner.Run(document), std::runtime_error);
    }
    EXPECT_EQ(pagehost::Boss::From(document)->RefCount(), documentRefs);
    EXPECT_EQ(pagehost::Boss::From(spread)->RefCount(), spreadRefs);
    // What was added before the failure stays.
    EXPECT_EQ(Describe(fCollector), std::vector<std::string>{"spreads 1 current 1"});
}

TEST_F(Walk, TraceLevelsCountAncestors) {
    DocumentBuilder builder;
    builder.Story("Deep").Spread().BeginGroup().TextFrame({0, 0, 10, 10}, 0).EndGroup();
    OpenDocument& doc = fDocs.Open(builder);
    // items[1] is the group and items[2] the frame it contains; the container is the frame's first
    // child.
    const UID group = doc.Nodes().items.at(1);
    const UID frame = doc.Nodes().items.at(2);
    const UID container = doc.Nodes().Find(frame)->children.front();
    const struct {
        IPMUnknown* node;
        int32 level;
    } cases[] = {
        {nullptr, 0},
        {OpenTestDocuments::DocumentOf(doc), 0},
        {OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().spreads[0]), 1},
        {OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().pageList[0]), 3},
        {OpenTestDocuments::Query<IHierarchy>(doc, group), 3},
        {OpenTestDocuments::Query<IHierarchy>(doc, container), 5},
    };
    // After each positive level, fPadBuf must hold exactly two blanks per level, e.g. level 5
    // gives 10. A null node and the document both give 0.
    for (const auto& c : cases) {
        EXPECT_EQ(SnpInspectLayoutModel::TraceBoss(c.node), c.level);
        if (c.level > 0) {
            EXPECT_EQ(std::strlen(SnpInspectLayoutModel::fPadBuf),
                      static_cast<std::size_t>(2 * c.level));
        }
    }
}

TEST(SnpInspectLayoutModel, GetsTheDocumentOfANode) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(DocumentBuilder().Spread());
    auto page = OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().pageList[0]);
    // The page node must lead back to its own document, by reference and by interface. A null node
    // gives an invalid UIDRef and a null document instead of failing.
    EXPECT_EQ(SnpInspectLayoutModel::GetDocumentUIDRef(page), doc.DocumentRef());
    InterfacePtr<IDocument> document(SnpInspectLayoutModel::QueryDocument(page));
    EXPECT_EQ(document.get(), OpenTestDocuments::DocumentOf(doc).get());
    EXPECT_EQ(SnpInspectLayoutModel::GetDocumentUIDRef(nullptr), UIDRef(nullptr, kInvalidUID));
    EXPECT_EQ(SnpInspectLayoutModel::QueryDocument(nullptr), nullptr);
}

// Zero and negative levels give an empty pad. Each level adds two blanks up to a cap of 511: level
// 255 gives 510 and level 256 already hits 511. 1L << 62 checks that doubling a huge level still
// ends at the cap.
TEST(SnpInspectLayoutModel, IndentsTwoBlanksPerLevelUpTo511) {
    static const struct {
        long level;
        std::size_t blanks;
    } cases[] = {{0, 0}, {-3, 0}, {1, 2}, {255, 510}, {256, 511}, {300, 511}, {1L << 62, 511}};
    for (const auto& c : cases) {
        // The buffer is filled with 'x' first, so the comparison only passes if Indent writes its
        // own terminator after the blanks.
        std::memset(SnpInspectLayoutModel::fPadBuf, 'x', sizeof SnpInspectLayoutModel::fPadBuf);
        SnpInspectLayoutModel::Indent(c.level);
        EXPECT_EQ(std::string(SnpInspectLayoutModel::fPadBuf), std::string(c.blanks, ' '))
            << c.level;
    }
}

// Known class numbers map to their names. Any other number is written as lowercase hex with a "0x"
// prefix and no padding, so 0 gives "0x0".
TEST(SnpInspectLayoutModel, NamesLayoutClassesOrWritesTheirNumber) {
    static const struct {
        uint32 id;
        const char* name;
    } cases[] = {
        {0xE01, "kDocBoss"},
        {0x50F, "kPageBoss"},
        {0x2CE, "kMultiColTextFrameImpl"},
        {0x660B, "kEPSTextItemBoss"},
        {0x262, "kInlineBoss"},
        {0xB318, "0xb318"},
        {0, "0x0"},
        {0xF0004, "0xf0004"},
        {0xFFFFFFFF, "0xffffffff"},
    };
    // A second round checks that earlier lookups do not change later ones.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(SnpInspectLayoutModel::LookupClassName(ClassID(c.id)), PMString(c.name));
    }
}

// Page 2 is the only page of the second spread. The expected numbers equal points times 25.4/72
// with the fraction dropped: 612 gives 215.9 and becomes 215, and 540 gives 190.5 and becomes 190.
// The image's xx and yy, 50 and 38, come from its right and bottom (144 and 108), not its width
// and height. The preview text is inserted as given. The bytes count, 15, is the length of the
// escaped "Hello &amp; bye", not of the 11-byte original.
TEST_F(Walk, WritesTheWorkedExampleFromADocument) {
    DocumentBuilder builder;
    builder.Story("Hello & bye")
        .Spread()
        .Spread()
        .ImageFrame({36, 36, 144, 108}, {"/Images/a.tif"})
        .TextFrame({72, 216, 540, 288}, 0);
    Run(fDocs.Open(builder));
    const std::string xml =
        fCollector.get_xml_string_for_page(2, PMString("P\n")).GetPlatformString();
    EXPECT_EQ(xml,
              "<Page ID=\"2\">\n<Size>\n<x>215</x>\n<y>279</y>\n</Size>\n<Preview>\nP\n"
              "</Preview>\n<Images Count=\"1\">\n<Image>\n<QEX5_Layout_GUID></QEX5_Layout_GUID>\n"
              "<Name>a.tif</Name>\n<Path>/Images/a.tif</Path>\n<Location>\n<x>12</x>\n<y>12</y>\n"
              "<xx>50</xx>\n<yy>38</yy>\n</Location>\n</Image>\n</Images>\n<Text Count=\"1\">\n"
              "<Story bytes=\"15\">\n<Data>Hello &amp; bye</Data>\n<Location>\n<x>25</x>\n"
              "<y>76</y>\n<xx>190</xx>\n<yy>101</yy>\n</Location>\n</Story>\n</Text>\n</Page>\n");
}

TEST_F(Walk, FixtureWithEveryKindOfItem) {
    // PAGELUME_FIXTURES is a macro holding the fixture directory; the expected paths are built
    // from it, so the test does not depend on where the tree is checked out.
    const std::string dir = PAGELUME_FIXTURES;
    const std::string photo = dir + "/every_kind-photo.jpg";
    const std::string logo = dir + "/every_kind-logo.png";
    OpenDocument& doc = fDocs.OpenFile(dir + "/every_kind.json");
    // Images whose files are missing are still reported with their paths. The logo is placed
    // twice, and its page 3 copy is listed before its page 2 copy, so image lines are not sorted
    // by page. The turned caption's fractional bounds and the raw "\r" and multi-byte characters
    // in the stories are kept exactly as the walk collects them.
    EXPECT_EQ(
        Run(doc),
        (std::vector<std::string>{
            "spreads 2 current 2",
            "spread 1: 1",
            "spread 2: 2 3",
            "page 1 #1 spread 1 at 0,0,612,792 size 0,0,612,792",
            "page 2 #2 spread 2 at 0,828,612,1620 size 0,0,612,792",
            "page 3 #3 spread 2 at 612,828,1224,1620 size 0,0,612,792",
            "image on 1 every_kind-photo.jpg " + photo + " at 36,220,336,420",
            "image on 2 every_kind-brochure.pdf " + dir +
                "/every_kind-brochure.pdf at 36,320,236,520",
            "image on 2 every_kind-badge.eps " + dir + "/every_kind-badge.eps at 256,320,456,520",
            "image on 3 every_kind-missing.pict " + dir +
                "/every_kind-missing.pict at 256,320,456,520",
            "image on 3 every_kind-missing.wmf " + dir +
                "/every_kind-missing.wmf at 36,540,236,740",
            "image on 3 every_kind-logo.png " + logo + " at 300,560,500,700",
            "image on 2 every_kind-logo.png " + logo + " at 66,530,206,730",
            "text on 1 \"Threads run on.\r\" at 36,72,576,200",
            "text on 1 \"Turned caption\" at 110.096,427.679,389.904,612.321",
            "text on 1 \"Clef \xF0\x9D\x84\x9E and a picture \xEF\xBF\xBC inline.\" at "
            "36,600,576,700",
            // Out of date: the host holds nothing for it yet.
            "text on 2 \"\" at 36,72,576,300",
            "text on 3 \"This story is longer\" at 36,72,576,100",
            "text on 3 \"Grouped caption\" at 300,700,500,730",
        }));
}

}  // namespace
