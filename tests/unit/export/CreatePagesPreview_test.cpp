// Page previews with the host's real renderer: one JPEG per page in
// page-list order, their pixel sizes, and how the run ends when the host
// fails.
#include "export/CreatePagesPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SnapshotUtils.h"
#include "export/Base64.h"
#include "support/JpegProbe.h"
#include "support/SnapshotArguments.h"
#include "testing/DocumentBuilder.h"
#include "testing/FaultSwitch.h"
#include "testing/PointerStreamWatch.h"
#include "unit/export/PreviewTestSupport.h"

namespace pagelume_test {
namespace {

using pagehost::testing::PointerStreamWatch;
using pagehost::testing::ScopedFault;
using pagelume::test::DecodeJpeg;

// Reaches the held snapshot, which the class keeps to itself.
class PreviewProbe : public CreatePagesPreview {
public:
    using CreatePagesPreview::m_snapshot;
};

// JPEG is lossy, so each of the red, green and blue bytes (bits 16–23, 8–15, 0–7) may differ from
// the wanted value by up to 40, and the top byte is ignored; for example 0xF01010 is near 0xFF0000
// (differences 15, 16, 16).
bool Near(std::uint32_t pixel, std::uint32_t want) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (a - b > 40 || b - a > 40)
            return false;
    }
    return true;
}

// At 72 dpi the pixel size equals the page size in points. At 150 dpi each side is multiplied by
// 150/72 and rounded: 612 becomes 1275, 792 becomes 1650, 400 (833.3) becomes 833 and 300 becomes
// 625.
TEST_F(PreviewTest, RendersEveryPageInPageListOrder) {
    static const struct {
        double dpi;
        int32 widths[3];
        int32 heights[3];
    } cases[] = {
        {72, {612, 612, 400}, {792, 792, 300}},
        {150, {1275, 1275, 833}, {1650, 1650, 625}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dpi << " dpi");
        ScopedResolution resolution(c.dpi);
        CreatePagesPreview previews;
        const std::vector<ImageData>& images = previews.Run(fDocument, DocumentRef());
        ASSERT_EQ(images.size(), 3u);
        for (size_t i = 0; i < images.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "page " << i + 1);
            EXPECT_EQ(images[i].m_width, c.widths[i]);
            EXPECT_EQ(images[i].m_height, c.heights[i]);
            // The Base64 text must be one unbroken run, with no line breaks or spaces.
            EXPECT_EQ(images[i].m_base64.find_first_of("\r\n "), std::string::npos);
            const auto jpeg = DecodeJpeg(base64_decode(images[i].m_base64));
            ASSERT_TRUE(jpeg.ok);
            EXPECT_EQ(jpeg.width, c.widths[i]);
            EXPECT_EQ(jpeg.height, c.heights[i]);
        }
        // Page 1 holds the red picture, page 2 the blue one (frame centres).
        const double k = c.dpi / 72;
        // k turns page points into pixels; at 150 dpi the red frame's centre (200, 250) pt is
        // sampled at pixel (416, 520) after int truncation.
        const auto first = DecodeJpeg(base64_decode(images[0].m_base64));
        const auto second = DecodeJpeg(base64_decode(images[1].m_base64));
        EXPECT_TRUE(Near(first.At(int(200 * k), int(250 * k)), 0xFF0000));
        EXPECT_TRUE(Near(second.At(int(200 * k), int(300 * k)), 0x0000FF));
    }
}

TEST_F(PreviewTest, EachRunReplacesTheList) {
    CreatePagesPreview previews;
    ASSERT_EQ(previews.Run(fDocument, DocumentRef()).size(), 3u);
    // The first page's text is copied out because the check is that another Run gives a fresh list
    // of the same size; the later comparison needs the old data kept.
    const std::string firstPage = previews.Run(fDocument, DocumentRef()).at(0).m_base64;
    EXPECT_EQ(previews.Run(fDocument, DocumentRef()).size(), 3u);

    pagehost::DocumentBuilder builder;
    builder.Spread(1, 100, 50);
    auto other = pagehost::OpenDocument::FromModel(builder.Build(), "/tmp/other.json");
    InterfacePtr<IDocument> otherDocument(other->DocumentRef(), UseDefaultIID());
    // The new document has one 100×50 page, so a run on it gives one image of that size, not four
    // or three.
    const std::vector<ImageData>& images = previews.Run(otherDocument, other->DocumentRef());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].m_width, 100);
    EXPECT_EQ(images[0].m_height, 50);
    EXPECT_NE(images[0].m_base64, firstPage);
}

TEST_F(PreviewTest, NoDocumentOrNoPageListGivesNothingAndAllocatesNothing) {
    CreatePagesPreview previews;
    {
        PointerStreamWatch watch;
        // A null document gives an empty list before any pointer stream is opened, so no capacity
        // is recorded.
        EXPECT_TRUE(previews.Run(nullptr, DocumentRef()).empty());
        EXPECT_TRUE(watch.Capacities().empty());
    }
    ASSERT_EQ(previews.Run(fDocument, DocumentRef()).size(), 3u);
    {
        ScopedFault noPageList("missing-interface:0x52c");
        PointerStreamWatch watch;
        // The list left by the previous three-page run is emptied, not returned again.
        EXPECT_TRUE(previews.Run(fDocument, DocumentRef()).empty())
            << "the previews of the last run are gone too";
        EXPECT_TRUE(watch.Capacities().empty());
    }
    // A UIDRef with no database cannot name any page, so even a valid document yields nothing.
    EXPECT_TRUE(previews.Run(fDocument, UIDRef()).empty()) << "no database: no page can be named";
}

TEST_F(PreviewTest, ASnapshotThatCannotBeMadeEndsTheRun) {
    // With the snapshot failing at page 2, only page 1's preview is kept. Only the single 8 MiB
    // buffer from page 1 is ever opened.
    ScopedFault secondPage(pagehost::faults::kSnapshotFailsAtPage, 2);
    PointerStreamWatch watch;
    CreatePagesPreview previews;
    const std::vector<ImageData>& images = previews.Run(fDocument, DocumentRef());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].m_width, 612);
    EXPECT_EQ(watch.Capacities(), std::vector<uint32>{k8MiB}) << "page 3 is never tried";
}

// Page 1 fills the 8 MiB buffer exactly and is exported again at 16 MiB. Pages 2 and 3 each open
// one 16 MiB stream, so four streams are opened for three pages.
TEST_F(PreviewTest, AJpegOfExactlyTheCapacityIsRepeatedWithTwiceTheRoom) {
    // A full buffer cannot be told from one too small, so the page is
    // exported again at 16 MiB, and the pages after it start there.
    ScopedFault exact(pagehost::faults::kJpegExportNeedsBytes, k8MiB);
    PointerStreamWatch watch;
    CreatePagesPreview previews;
    const std::vector<ImageData>& images = previews.Run(fDocument, DocumentRef());
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(watch.Capacities(), (std::vector<uint32>{k8MiB, 2 * k8MiB, 2 * k8MiB, 2 * k8MiB}));
    for (const ImageData& image : images) {
        const std::string jpeg = base64_decode(image.m_base64);
        EXPECT_EQ(jpeg.size(), k8MiB);
        const auto decoded = DecodeJpeg(jpeg);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, image.m_width);
        EXPECT_EQ(decoded.height, image.m_height);
    }
}

// A page 14400 pt wide at 200 dpi is 14400 × 200 / 72 = 40000 pixels, which is above the signed
// 16-bit limit of 32767. The 1 pt height gives 2.78, which rounds to 3.
TEST_F(PreviewTest, WidthAndHeightKeep32Bits) {
    pagehost::DocumentBuilder builder;
    builder.Spread(1, 14400, 1);
    Use(pagehost::OpenDocument::FromModel(builder.Build(), "/tmp/wide.json"));
    ScopedResolution resolution(200);
    CreatePagesPreview previews;
    const std::vector<ImageData>& images = previews.Run(fDocument, DocumentRef());
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].m_width, 40000);
    EXPECT_EQ(images[0].m_height, 3);
}

TEST_F(PreviewTest, SnapshotsAreMadeWithTheScalesAndResolution) {
    ScopedResolution resolution(96);
    // PreviewProbe only re-exposes m_snapshot, so the snapshot's creation and replacement can be
    // watched directly.
    PreviewProbe previews;
    EXPECT_EQ(previews.m_snapshot, nullptr);
    ASSERT_EQ(previews.SetPageToSnapshot(PageRef(1)), kSuccess);
    ASSERT_NE(previews.m_snapshot, nullptr);
    // Scales 1, 96 dpi both ways, no bleed, drawing flags 0x200, anti-aliased,
    // not grey, not full-resolution images, high transparency, at least 7 dpi,
    // overprint preview on, colour management off.
    pagelume::test::ExpectSnapshotArguments(previews.m_snapshot->GetArguments(),
                                            {PageRef(1), 1.0, 1.0, 96, 96, 0.0, 0x200, 1, 0, 0,
                                             SnapshotUtils::kTransparencyHigh, 7.0, 1, 0});

    // The pointer is kept so each refused call can be checked to leave the very same snapshot
    // object in place.
    SnapshotUtils* held = previews.m_snapshot;
    static const struct {
        const char* what;
        bool database;
        UID uid;
    } refused[] = {
        {"no database", false, UID(2)},
        {"an invalid UID", true, kInvalidUID},
        {"a UID that names nothing", true, UID(0x7FFFFFF0)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(previews.SetPageToSnapshot(UIDRef(r.database ? &fDoc->DB() : nullptr, r.uid)),
                  kFailure);
        EXPECT_EQ(previews.m_snapshot, held) << "the held snapshot stays";
    }

    // A valid page replaces the held snapshot with one aimed at page 2.
    ASSERT_EQ(previews.SetPageToSnapshot(PageRef(2)), kSuccess);
    EXPECT_EQ(previews.m_snapshot->GetArguments().page, PageRef(2));
    previews.Run(fDocument, DocumentRef());
    EXPECT_EQ(previews.m_snapshot, nullptr) << "a run deletes the last snapshot";
}

}  // namespace
}  // namespace pagelume_test
