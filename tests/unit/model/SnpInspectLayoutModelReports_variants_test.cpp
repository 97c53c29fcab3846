// The report walks over documents opened by the host: which nodes they visit
// and in which order (through the host's record of the queries made of each
// boss), what a collector in place receives from them, and how a missing
// interface ends only its own branch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HostIDs.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ITransform.h"
#include "core/Boss.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpInspectLayoutModel.h"
#include "testing/FaultSwitch.h"
#include "testing/QueryRecorder.h"
#include "unit/host/document/OpenTestDocument.h"

namespace {

using pagehost::DocNode;
using pagehost::DocumentBuilder;
using pagehost::GuideOrientation;
using pagehost::NodeKind;
using pagehost::OpenDocument;
using pagehost::QueryEvent;
using pagehost::testing::OpenTestDocuments;
using pagehost::testing::QueryRecorder;
using pagehost::testing::ScopedFault;

// A readable name of a node of the document.
std::string Label(const OpenDocument& doc, UID uid) {
    const DocNode* node = doc.Nodes().Find(uid);
    if (!node)
        return "uid " + std::to_string(uid.Get());
    const std::string spread = std::to_string(node->spread);
    const std::string id = node->item ? "#" + std::to_string(node->item->id) : "";
    const std::string on = node->master ? "master " : "";
    switch (node->kind) {
        case NodeKind::Document:
            return "document";
        case NodeKind::DocumentLayer:
            return "layer " + std::to_string(node->layer);
        case NodeKind::Story:
            return "story " + std::to_string(node->story);
        case NodeKind::Spread:
        case NodeKind::MasterSpread:
            return on + "spread " + spread;
        case NodeKind::PagesLayer:
            return on + "pages " + spread;
        case NodeKind::ContentLayer:
            return on + "content " + spread + "/" + std::to_string(node->layer);
        case NodeKind::GuideLayer:
            return on + "guides " + spread + "/" + std::to_string(node->layer);
        case NodeKind::Page:
            return on + "page " + spread + "." + std::to_string(node->page);
        case NodeKind::TextFrame:
            return "text " + id;
        case NodeKind::ImageFrame:
            return "image " + id;
        case NodeKind::Group:
            return "group " + id;
        case NodeKind::Guide:
            return "guide " + id;
        case NodeKind::ColumnContainer:
            return "columns " + id;
        case NodeKind::Column:
            return "column " + id + "." + std::to_string(node->column);
        case NodeKind::PlacedItem:
            return "placed " + id;
        case NodeKind::InlineFrame:
            return "inline #" + std::to_string(node->inlineFrame->id);
        default:
            return "other " + std::to_string(uid.Get());
    }
}

// The calls of a walk as its queries show them. TraceBoss first asks a node
// for its IDocument, so each such query of a node other than the document
// is one TraceBoss call (the document's own are QueryDocument's too, and
// left out). The other lines are the look at a page's master, the spread
// layers asked for, and the master spreads asked for.
std::vector<std::string> Calls(const OpenDocument& doc, const QueryRecorder& recorder) {
    std::vector<std::string> calls;
    for (const QueryEvent& event : recorder.Events()) {
        const std::string label = Label(doc, event.uid);
        if (event.iid == IID_IDOCUMENT && event.uid != doc.Nodes().documentUID)
            calls.push_back("TraceBoss " + label);
        else if (event.iid == IID_IMASTERPAGE)
            calls.push_back("master of " + label);
        else if (event.iid == IID_ISPREADLAYER)
            calls.push_back("spread layer " + label);
        else if (event.iid == IID_IMASTERSPREAD)
            calls.push_back("master spread " + label);
    }
    return calls;
}

std::vector<std::string> TraceBossCalls(const OpenDocument& doc, const QueryRecorder& recorder) {
    std::vector<std::string> calls;
    for (const std::string& call : Calls(doc, recorder)) {
        if (call.rfind("TraceBoss ", 0) == 0)
            calls.push_back(call.substr(10));
    }
    return calls;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line)
            return true;
    }
    return false;
}

// Three document layers; a master spread with an image on layer 1; a spread
// based on it with a text frame on layer 0, an image on layer 1 and a guide
// on layer 2; a spread without master with a text frame on layer 2 (the
// story's second frame) and a guide on layer 1.
DocumentBuilder ThreeLayers() {
    DocumentBuilder builder;
    builder.Layer("Ink")
        .Layer("Notes")
        .Story("Body")
        .MasterSpread("A-Master")
        .OnLayer(1)
        .ImageFrame({10, 10, 50, 50}, {"/p/m.png"})  // #1
        .Spread()
        .Master("A-Master")
        .OnLayer(0)
        .TextFrame({10, 10, 200, 100}, 0)  // #2
        .OnLayer(1)
        .ImageFrame({10, 200, 100, 300}, {"/p/a.png"})  // #3
        .OnLayer(2)
        .Guide(GuideOrientation::Horizontal, 100)  // #4
        .Spread()
        .OnLayer(2)
        .TextFrame({10, 10, 200, 100}, 0, 1)  // #5
        .OnLayer(1)
        .Guide(GuideOrientation::Vertical, 50);  // #6
    return builder;
}

// Sum of the reference counts of the document's bosses: the walks release
// every interface they take.
int64_t References(OpenDocument& doc) {
    int64_t sum = 0;
    for (uint32 uid = 1; uid < 10000; ++uid) {
        if (const pagehost::Boss* boss = doc.DB().GetBoss(UID(uid)))
            sum += boss->RefCount();
    }
    return sum;
}

class Reports : public ::testing::Test {
protected:
    Reports() { SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr; }
    ~Reports() override { SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr; }

    OpenTestDocuments fDocs;
    SnpInspectLayoutModel fWalker;
};

TEST_F(Reports, OneLayerGivesOnlyThePagesPerSpread) {
    DocumentBuilder builder;
    builder.Story("Body")
        .Spread(2)
        .TextFrame({10, 10, 200, 100}, 0)
        .Guide(GuideOrientation::Horizontal, 72)
        .Spread();
    OpenDocument& doc = fDocs.Open(builder);
    QueryRecorder recorder;
    fWalker.ReportDocumentByDocumentLayer(doc.DocumentRef());
    EXPECT_EQ(Calls(doc, recorder), (std::vector<std::string>{
                                        "TraceBoss spread 0",
                                        "TraceBoss layer 0",
                                        "spread layer pages 0",
                                        "TraceBoss page 0.0",
                                        "master of page 0.0",
                                        "TraceBoss page 0.1",
                                        "master of page 0.1",
                                        "TraceBoss spread 1",
                                        "TraceBoss layer 0",
                                        "spread layer pages 1",
                                        "TraceBoss page 1.0",
                                        "master of page 1.0",
                                    }));
}

TEST_F(Reports, ThreeLayersSpreadBySpreadInTheirOrder) {
    OpenDocument& doc = fDocs.Open(ThreeLayers());
    QueryRecorder recorder;
    fWalker.ReportDocumentByDocumentLayer(doc.DocumentRef());
    // The spread layers are asked for twice: by the spread, which hands
    // them out, and by TraceLayerName for their names.
    EXPECT_EQ(Calls(doc, recorder), (std::vector<std::string>{
                                        "TraceBoss spread 0",
                                        "TraceBoss layer 0",
                                        "spread layer pages 0",
                                        "TraceBoss page 0.0",
                                        "master of page 0.0",
                                        "master spread master spread 0",
                                        "TraceBoss layer 1",
                                        "spread layer content 0/1",
                                        "spread layer content 0/1",
                                        "TraceBoss image #3",
                                        "TraceBoss placed #3",
                                        "spread layer guides 0/1",
                                        "spread layer guides 0/1",
                                        "TraceBoss layer 2",
                                        "spread layer content 0/2",
                                        "spread layer content 0/2",
                                        "spread layer guides 0/2",
                                        "spread layer guides 0/2",
                                        "TraceBoss guide #4",
                                        "TraceBoss spread 1",
                                        "TraceBoss layer 0",
                                        "spread layer pages 1",
                                        "TraceBoss page 1.0",
                                        "master of page 1.0",
                                        "TraceBoss layer 1",
                                        "spread layer content 1/1",
                                        "spread layer content 1/1",
                                        "spread layer guides 1/1",
                                        "spread layer guides 1/1",
                                        "TraceBoss guide #6",
                                        "TraceBoss layer 2",
                                        "spread layer content 1/2",
                                        "spread layer content 1/2",
                                        "TraceBoss text #5",
                                        "TraceBoss columns #5",
                                        "TraceBoss column #5.0",
                                        "spread layer guides 1/2",
                                        "spread layer guides 1/2",
                                        "master spread master spread 0",
                                        "TraceBoss master spread 0",
                                        "TraceBoss layer 0",
                                        "spread layer master pages 0",
                                        "TraceBoss master page 0.0",
                                        "master of master page 0.0",
                                        "TraceBoss layer 1",
                                        "spread layer master content 0/1",
                                        "spread layer master content 0/1",
                                        "TraceBoss image #1",
                                        "TraceBoss placed #1",
                                        "spread layer master guides 0/1",
                                        "spread layer master guides 0/1",
                                        "TraceBoss layer 2",
                                        "spread layer master content 0/2",
                                        "spread layer master content 0/2",
                                        "spread layer master guides 0/2",
                                        "spread layer master guides 0/2",
                                    }));
    // The text frame on layer 0 is walked by no report of layers.
    EXPECT_FALSE(Holds(TraceBossCalls(doc, recorder), "text #2"));
}

TEST_F(Reports, GeometryWalkLooksAtTransformsOnlyWhereThereIsGeometry) {
    OpenDocument& doc = fDocs.Open(ThreeLayers());
    const UID image = doc.Nodes().items.at(3);
    QueryRecorder recorder;
    {
        // The image frame has no geometry (but keeps its transform).
        ScopedFault fault("missing-interface:0x16c8@" + std::to_string(image.Get()));
        fWalker.ReportDocumentGeometry(doc.DocumentRef());
    }
    std::vector<std::string> traced, transformed;
    int utilities = 0;
    for (const QueryEvent& event : recorder.Events()) {
        if (event.iid == IID_ITRANSFORM && event.answered && event.db == &doc.DB())
            transformed.push_back(Label(doc, event.uid));
        if (event.iid == IID_IGEOMETRYUTILS)
            ++utilities;
    }
    traced = TraceBossCalls(doc, recorder);
    // Spreads through TraceSpreadGeometry; layers have no geometry and get
    // nothing; the image frame neither, but its placed item does.
    EXPECT_EQ(traced,
              (std::vector<std::string>{
                  "spread 0", "page 0.0", "text #2", "columns #2", "column #2.0", "placed #3",
                  "guide #4", "spread 1", "page 1.0", "guide #6", "text #5", "columns #5",
                  "column #5.0", "master spread 0", "master page 0.0", "image #1", "placed #1"}));
    EXPECT_FALSE(Holds(transformed, "image #3"));
    EXPECT_TRUE(Holds(transformed, "placed #3"));
    EXPECT_TRUE(Holds(transformed, "guide #6"));
    // The utilities are asked for once per spread and per node with geometry.
    EXPECT_EQ(utilities, 3 + 14);
}

TEST_F(Reports, TracePageNodeLooksAtTheMasterOnlyWhenThereIsOne) {
    OpenDocument& doc = fDocs.Open(ThreeLayers());
    const struct {
        UID page;
        bool asksForMaster;
        int32 lastIndent;  // the page's level
    } cases[] = {
        {doc.Nodes().pageList[0], true, 3},   // based on A-Master
        {doc.Nodes().pageList[1], false, 3},  // no master
    };
    for (const auto& c : cases) {
        auto page = OpenTestDocuments::Query<IHierarchy>(doc, c.page);
        std::memset(SnpInspectLayoutModel::fPadBuf, 'x', 8);
        QueryRecorder recorder;
        SnpInspectLayoutModel::TracePageNode(page);
        EXPECT_EQ(TraceBossCalls(doc, recorder), std::vector<std::string>{Label(doc, c.page)});
        EXPECT_EQ(recorder.AskedFor(IID_IMASTERSPREAD).empty(), !c.asksForMaster);
        EXPECT_EQ(std::strlen(SnpInspectLayoutModel::fPadBuf),
                  static_cast<std::size_t>(2 * c.lastIndent));
    }
    SnpInspectLayoutModel::TracePageNode(nullptr);
}

TEST_F(Reports, StoriesWithoutInlineObjectsGiveOnlyTheirTextModel) {
    DocumentBuilder builder;
    builder.Story("Plain")
        .Story(u8"One \uFFFC two")
        .InlineImage(1, 4, {0, -20, 30, 0}, {"/p/i.png"})
        .Spread()
        .TextFrame({10, 10, 300, 200}, 1);
    const struct {
        const char* fault;
        std::vector<std::string> traced;
    } cases[] = {
        {"", {"story 0", "story 1", "inline #1", "image #2", "placed #2"}},
        {"missing-interface:0x254", {"story 0", "story 1"}},
        {"missing-interface:0x215", {"story 0", "story 1"}},
    };
    for (const auto& c : cases) {
        OpenDocument& doc = fDocs.Open(builder);
        QueryRecorder recorder;
        ScopedFault fault(c.fault[0] ? c.fault : "none");
        fWalker.ReportDocumentByHierarchyOfInlines(doc.DocumentRef());
        EXPECT_EQ(TraceBossCalls(doc, recorder), c.traced) << c.fault;
    }
}

std::string Box(const PMRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%g,%g,%g,%g", r.Left(), r.Top(), r.Right(), r.Bottom());
    return text;
}

std::vector<std::string> Collected(const QEX5PRVPageItemCollector& c) {
    std::vector<std::string> lines{"spreads " + std::to_string(c.get_sc()) + " current " +
                                   std::to_string(c.get_cur_sn())};
    QEX5PRVPageItemCollector::PageMap pages;
    c.get_copy_page_items(pages);
    for (const auto& [pn, page] : pages)
        lines.push_back("page " + std::to_string(pn) + " spread " + std::to_string(page.m_sn));
    QEX5PRVPageItemCollector::ImageItemList images;
    c.get_copy_image_items(images);
    for (const QEX5PRVImageItem& image : images) {
        lines.push_back("image on " + std::to_string(image.m_pn) + " " +
                        image.m_name.GetPlatformString() + " at " + Box(image.m_bounds));
    }
    QEX5PRVPageItemCollector::TextItemList texts;
    c.get_copy_text_items(texts);
    for (const QEX5PRVTextItem& text : texts) {
        lines.push_back("text on " + std::to_string(text.m_pn) + " \"" +
                        text.m_text.GetPlatformString() + "\"");
    }
    return lines;
}

TEST_F(Reports, InlineObjectsReachTheCollectorUnderItsSpreadNumber) {
    // Story 0 runs in a frame on the second spread's page and holds an image
    // and a text frame (showing story 1) at its anchors.
    DocumentBuilder builder;
    builder.Story(u8"\uFFFC Caption \uFFFC")
        .Story("Inner words")
        .InlineImage(0, 0, {0, -20, 30, 0}, {"/p/inline.png"})
        .InlineTextFrame(0, 10, {0, -30, 100, 0}, 1)
        .Spread()
        .Spread()
        .TextFrame({100, 100, 400, 300}, 0);
    OpenDocument& doc = fDocs.Open(builder);

    QEX5PRVPageItemCollector collector;
    collector.set_cur_sn(7);
    SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &collector;
    // The pages come from the walk by layers; the inline objects find their
    // page among them.
    fWalker.ReportDocumentByDocumentLayer(doc.DocumentRef());
    fWalker.ReportDocumentByHierarchyOfInlines(doc.DocumentRef());
    EXPECT_EQ(Collected(collector), (std::vector<std::string>{
                                        "spreads 0 current 7",
                                        "page 1 spread 7",
                                        "page 2 spread 7",
                                        // On the baseline of the frame's first line (the font's
                                        // ascent at 12 points below its top), at the line's start.
                                        "image on 2 inline.png at 100,91.1387,130,111.139",
                                        "text on 2 \"Inner words\"",
                                    }));

    // The walk of a save does not reach them: only the frame of story 0.
    QEX5PRVPageItemCollector save;
    SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &save;
    fWalker.ReportDocumentByHierarchy(doc.DocumentRef());
    QEX5PRVPageItemCollector::ImageItemList images;
    save.get_copy_image_items(images);
    QEX5PRVPageItemCollector::TextItemList texts;
    save.get_copy_text_items(texts);
    EXPECT_TRUE(images.empty());
    ASSERT_EQ(texts.size(), 1u);

    // No collector: the same walks collect nothing anywhere.
    SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr;
    QueryRecorder recorder;
    fWalker.ReportDocumentByDocumentLayer(doc.DocumentRef());
    fWalker.ReportDocumentByHierarchyOfInlines(doc.DocumentRef());
    EXPECT_TRUE(Holds(TraceBossCalls(doc, recorder), "placed #2"));
    EXPECT_EQ(Collected(save).size(), 4u);  // unchanged: spreads, page 1, page 2, the frame
}

TEST_F(Reports, AFileWithLayersMastersAndInlineObjects) {
    OpenDocument& doc =
        fDocs.OpenFile(std::filesystem::path(PAGELUME_FIXTURES) / "layers_and_inlines.json");
    QEX5PRVPageItemCollector collector;
    collector.set_cur_sn(2);
    SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &collector;
    QueryRecorder recorder;
    fWalker.ReportDocumentByDocumentLayer(doc.DocumentRef());
    fWalker.ReportDocumentByHierarchyOfInlines(doc.DocumentRef());
    fWalker.ReportDocumentGeometry(doc.DocumentRef());
    // The layer walk gives the pages and the image on "Art"; the text frame
    // on "Base" is not walked, but the inline objects of its story are. The
    // geometry walk then meets every node on the spreads and adds their
    // frames once more: the collector keeps items as they come.
    EXPECT_EQ(Collected(collector), (std::vector<std::string>{
                                        "spreads 0 current 2",
                                        "page 1 spread 2",
                                        "page 2 spread 2",
                                        "page 3 spread 2",
                                        "image on 1 cover.tif at 72,450,300,700",
                                        "image on 1 photo.tif at 72,59.1387,104,83.1387",
                                        "image on 1 cover.tif at 72,450,300,700",
                                        "text on 1 \"Note inside\"",
                                        u8"text on 1 \"\uFFFC A photo, and \uFFFC a note.\"",
                                    }));
    // The guides of "Notes" were walked, on the master spread too.
    const std::vector<std::string> traced = TraceBossCalls(doc, recorder);
    EXPECT_TRUE(Holds(traced, "guide #1"));
    EXPECT_TRUE(Holds(traced, "guide #4"));
    EXPECT_TRUE(Holds(Calls(doc, recorder), "master spread master spread 0"));
}

// Each row hides one interface (of every boss, or of one boss by its label)
// and names what must still be visited and what no longer is.
TEST_F(Reports, AMissingInterfaceEndsOnlyItsBranch) {
    enum Walk { Layers, Geometry, Inlines };
    const struct {
        Walk walk;
        const char* iid;
        const char* of;  // label of the one boss that lacks it; "" for all
        std::vector<std::string> still;
        std::vector<std::string> gone;
    } cases[] = {
        {Layers, "0xe02", "document", {}, {"spread 0", "master spread 0"}},
        {Layers, "0x501", "", {"master spread 0", "image #1"}, {"spread 0", "page 0.0"}},
        {Layers, "0x1401", "", {"spread 1", "text #5"}, {"master spread 0"}},
        {Layers, "0x301", "", {"spread 0", "spread 1", "master spread 0"}, {"page 0.0", "layer 0"}},
        {Layers,
         "0x502",
         "spread 0",
         {"spread 1", "page 1.0", "text #5"},
         {"page 0.0", "image #3"}},
        {Layers, "0x1402", "master spread 0", {"spread 1", "page 0.0"}, {"image #1"}},
        {Layers, "0x2c04", "pages 0", {"layer 1", "image #3", "page 1.0"}, {"page 0.0"}},
        {Layers,
         "0xf0120",
         "layer 1",
         {"layer 2", "guide #4", "text #5"},
         {"image #3", "guide #6"}},
        {Layers, "0xf0120", "layer 0", {"page 0.0", "image #3"}, {"layer 0"}},
        {Layers, "0x303", "content 0/1", {"guide #4", "image #1"}, {"image #3"}},
        {Layers, "0x1407", "page 0.0", {"page 0.0", "page 1.0"}, {}},
        {Geometry, "0x16c8", "spread 0", {"page 0.0", "spread 1"}, {"spread 0"}},
        {Geometry, "0x2c07", "", {"spread 0", "text #2", "image #1"}, {}},
        {Geometry, "0x1402", "master spread 0", {"guide #6"}, {"master spread 0", "image #1"}},
        {Inlines, "0x238", "", {}, {"story 0", "story 1"}},
        {Inlines, "0x202", "story 1", {"story 0"}, {"story 1", "inline #7"}},
        {Inlines, "0x254", "inline #7", {"story 0", "inline #9", "text #10"}, {"inline #7"}},
        {Inlines, "0x2c04", "inline #7", {"inline #9", "columns #10"}, {"image #8"}},
    };
    DocumentBuilder builder = ThreeLayers();
    builder.Story(u8"\uFFFC and \uFFFC")
        .InlineImage(1, 0, {0, -20, 30, 0}, {"/p/i.png"})  // #7 holding #8
        .InlineTextFrame(1, 6, {0, -20, 90, 0}, 0, 2);     // #9 holding #10, story 0's third frame
    for (const auto& c : cases) {
        OpenDocument& doc = fDocs.Open(builder);
        std::string fault = std::string("missing-interface:") + c.iid;
        if (c.of[0]) {
            for (uint32 uid = 1; uid < 1000; ++uid) {
                if (doc.Nodes().Find(UID(uid)) && Label(doc, UID(uid)) == c.of)
                    fault += "@" + std::to_string(uid);
            }
            ASSERT_NE(fault.find('@'), std::string::npos) << c.of;
        }
        const int64_t references = References(doc);
        QueryRecorder recorder;
        {
            ScopedFault hidden(fault);
            SnpInspectLayoutModel walker;
            EXPECT_NO_THROW({
                if (c.walk == Layers)
                    walker.ReportDocumentByDocumentLayer(doc.DocumentRef());
                else if (c.walk == Geometry)
                    walker.ReportDocumentGeometry(doc.DocumentRef());
                else
                    walker.ReportDocumentByHierarchyOfInlines(doc.DocumentRef());
            });
        }
        const std::vector<std::string> traced = TraceBossCalls(doc, recorder);
        for (const std::string& label : c.still)
            EXPECT_TRUE(Holds(traced, label)) << fault << " (" << c.of << "): " << label;
        for (const std::string& label : c.gone)
            EXPECT_FALSE(Holds(traced, label)) << fault << " (" << c.of << "): " << label;
        EXPECT_EQ(References(doc), references) << fault;
    }
}

TEST_F(Reports, TraceBossByUIDAndTheTracesOfNothing) {
    OpenDocument& doc = fDocs.Open(ThreeLayers());
    IDataBase* db = &doc.DB();
    EXPECT_EQ(SnpInspectLayoutModel::TraceBoss(db, doc.Nodes().pageList[0]), 3);
    EXPECT_EQ(SnpInspectLayoutModel::TraceBoss(db, doc.Nodes().documentUID), 0);
    EXPECT_EQ(SnpInspectLayoutModel::TraceBoss(db, UID(999999)), 0);
    EXPECT_EQ(SnpInspectLayoutModel::TraceBoss(nullptr, doc.Nodes().pageList[0]), 0);
    {
        ScopedFault fault("missing-interface:0x101");
        EXPECT_EQ(SnpInspectLayoutModel::TraceBoss(db, doc.Nodes().pageList[0]), 0);
    }
    // Nodes outside the layers, or none at all: nothing happens.
    char label[] = "Layer";
    SnpInspectLayoutModel::TraceLayerName(
        label, OpenTestDocuments::Query<IHierarchy>(doc, doc.Nodes().spreads[0]));
    SnpInspectLayoutModel::TraceLayerName(label, nullptr);
    SnpInspectLayoutModel::TraceNodeGeometryAndTransform(nullptr);
    SnpInspectLayoutModel::TraceGeometry(nullptr);
    SnpInspectLayoutModel::TraceTransform(nullptr);
    fWalker.TracePMMatrix("identity", PMMatrix());
    fWalker.InspectSpreadByDocumentLayer(nullptr);
    fWalker.InspectStoryInlines(UIDRef::gNull, SnpInspectLayoutModel::TraceNode);
    fWalker.TraceSpreadGeometry(UIDRef::gNull);
    for (auto report : {&SnpInspectLayoutModel::ReportDocumentGeometry,
                        &SnpInspectLayoutModel::ReportDocumentByDocumentLayer,
                        &SnpInspectLayoutModel::ReportDocumentByHierarchyOfInlines}) {
        QueryRecorder recorder;
        (fWalker.*report)(UIDRef(db, doc.Nodes().spreads[0]));  // names no document
        // Asked for its IDocument, the spread answers none, and that is all.
        ASSERT_EQ(recorder.Events().size(), 1u);
        EXPECT_FALSE(recorder.Events()[0].answered);
    }
}

}  // namespace
