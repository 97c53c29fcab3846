// Page snapshots: pixel size, JPEG export through a pointer stream, the
// accessor's bounds, failures, and the fault switches that tests of the
// plug-in rely on.
#include "SnapshotUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "InterfacePtr.h"
#include "StreamUtil.h"
#include "document/OpenDocument.h"
#include "support/JpegProbe.h"
#include "support/SnapshotArguments.h"
#include "testing/DocumentBuilder.h"
#include "testing/FaultSwitch.h"
#include "testing/PointerStreamWatch.h"
#include "testing/TestHost.h"

namespace pagehost {
namespace {

using pagelume::test::DecodeJpeg;
using pagelume::test::JpegSize;

// 4 << 20 is 4 MiB, 4194304 bytes.
constexpr uint32 kRoomy = 4u << 20;

// Snap fixes every other constructor argument. A yResolution below 0, the default -1, means the
// vertical resolution is the same as the horizontal one.
std::unique_ptr<SnapshotUtils> Snap(const UIDRef& page, double resolution, double xScale = 1,
                                    double yScale = 1, double yResolution = -1) {
    return std::unique_ptr<SnapshotUtils>(new SnapshotUtils(
        page, xScale, yScale, resolution, yResolution < 0 ? resolution : yResolution, 0.0, 0x200, 1,
        0, 0, SnapshotUtils::kTransparencyHigh, 7.0, 1, 0));
}

// The error starts as kFailure, so a result that was never assigned reads as a failure.
struct Exported {
    ErrorCode error = kFailure;
    uint32 position = 0;
    std::string bytes;  // what the stream holds up to its position
};

// Export writes into a pointer stream over a zeroed buffer of capacity bytes. It reads the write
// position with a zero seek from the current position, closes the stream, and keeps only the bytes
// up to that position.
Exported Export(SnapshotUtils& snapshot, uint32 capacity,
                SnapshotUtils::SSJPEGEncoding encoding = SnapshotUtils::kSSJPEGBaseline,
                SnapshotUtils::SSJPEGQuality quality = SnapshotUtils::kSSJPEGHighQuality) {
    std::vector<char> buffer(capacity);
    InterfacePtr<IPMStream> stream(StreamUtil::CreatePointerStreamWrite(buffer.data(), capacity));
    Exported out;
    out.error = snapshot.ExportImageToJPEG(stream, encoding, quality);
    out.position = stream->Seek(0, kSeekFromCurrent);
    stream->Close();
    out.bytes.assign(buffer.data(), out.position);
    return out;
}

AGMImageBounds BoundsOf(const SnapshotUtils& snapshot) {
    std::unique_ptr<AGMImageAccessor> accessor(snapshot.CreateAGMImageAccessor());
    // A missing accessor is reported as all -1, a value no real bounds check expects. The
    // unique_ptr deletes the accessor on return.
    return accessor ? accessor->GetBounds() : AGMImageBounds{-1, -1, -1, -1};
}

// Near allows each of red, green and blue to differ by up to 40, for lossy JPEG colours. For
// example, 0xF0 against 0xFF differs by 15 and passes.
bool Near(std::uint32_t pixel, std::uint32_t want) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > 40)
            return false;
    }
    return true;
}

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        fDoc = OpenDocument::Open(std::string(PAGELUME_FIXTURES) + "/three_pages.json");
    }
    UIDRef Page(int index) {
        // at() throws for an index past the fixture's three pages.
        return UIDRef(&fDoc->DB(), fDoc->Nodes().pageList.at(static_cast<size_t>(index)));
    }

    testing::TestHost fHost;
    std::unique_ptr<OpenDocument> fDoc;
};

// Pixels equal points times dpi over 72, times the scale, rounded to nearest with a minimum of 1.
// For example, 400 * 150 / 72 = 833.3 gives 833; 792 * 144 / 72 gives 1584; 612 * 0.5 gives 306;
// and 400 * 0.01 / 72 = 0.06 still gives 1.
TEST_F(SnapshotTest, PixelSizeFollowsPageScaleAndResolution) {
    static const struct {
        int page;
        double xRes, yRes, xScale, yScale;
        int32 width, height;
    } cases[] = {
        {0, 72, 72, 1, 1, 612, 792},   {0, 150, 150, 1, 1, 1275, 1650},
        {2, 72, 72, 1, 1, 400, 300},   {2, 150, 150, 1, 1, 833, 625},
        {1, 72, 144, 1, 1, 612, 1584}, {1, 72, 72, 0.5, 2, 306, 1584},
        {2, 0.01, 0.01, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.page << " at " << c.xRes << "x" << c.yRes
                                          << " dpi, scale " << c.xScale << "x" << c.yScale);
        auto snapshot = Snap(Page(c.page), c.xRes, c.xScale, c.yScale, c.yRes);
        const AGMImageBounds bounds = BoundsOf(*snapshot);
        EXPECT_EQ(bounds.top, 0);
        EXPECT_EQ(bounds.left, 0);
        EXPECT_EQ(bounds.bottom, c.height);
        EXPECT_EQ(bounds.right, c.width);
        const Exported jpeg = Export(*snapshot, kRoomy);
        ASSERT_EQ(jpeg.error, kSuccess);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(JpegSize(jpeg.bytes, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(SnapshotTest, TheJpegShowsThePage) {
    for (auto encoding : {SnapshotUtils::kSSJPEGBaseline, SnapshotUtils::kSSJPEGProgressive}) {
        // At 36 dpi, pixel (100, 125) maps to point (200, 250), the spot PageDrawing_test finds
        // red on this fixture page.
        auto snapshot = Snap(Page(0), 36);  // half size
        const auto image = DecodeJpeg(Export(*snapshot, kRoomy, encoding).bytes);
        ASSERT_TRUE(image.ok);
        EXPECT_TRUE(Near(image.At(3, 3), 0xFFFFFF));
        EXPECT_TRUE(Near(image.At(100, 125), 0xFF0000)) << std::hex << image.At(100, 125);
    }
    auto second = Snap(Page(1), 36);
    const auto image = DecodeJpeg(Export(*second, kRoomy).bytes);
    ASSERT_TRUE(image.ok);
    // Pixel (100, 150) maps to point (200, 300) on the second page, which is filled by the blue
    // JPEG.
    EXPECT_TRUE(Near(image.At(100, 150), 0x0000FF)) << std::hex << image.At(100, 150);
}

TEST_F(SnapshotTest, GrayscaleGivesAGreyJpeg) {
    // This differs from Snap's arguments only in the ninth argument, 1 instead of 0.
    std::unique_ptr<SnapshotUtils> snapshot(new SnapshotUtils(
        Page(0), 1, 1, 36, 36, 0.0, 0x200, 1, 1, 0, SnapshotUtils::kTransparencyHigh, 7.0, 1, 0));
    const auto image = DecodeJpeg(Export(*snapshot, kRoomy).bytes);
    ASSERT_TRUE(image.ok);
    const std::uint32_t red = image.At(100, 125);
    // A grey pixel has equal red and blue bytes.
    EXPECT_EQ(red >> 16, red & 0xFF) << std::hex << red;
    EXPECT_LT(red & 0xFF, 0xC0u) << "red turns a mid grey";
}

TEST_F(SnapshotTest, APointerStreamNeverTakesMoreThanItsCapacity) {
    auto snapshot = Snap(Page(0), 72);
    const uint32 whole = Export(*snapshot, kRoomy).position;
    ASSERT_GT(whole, 1000u);

    // The buffer holds 2000 bytes of 0x5A but the stream is given only 1000. Bytes past 1000 act
    // as a sentinel that must stay unchanged.
    std::vector<char> buffer(2000, '\x5A');
    InterfacePtr<IPMStream> stream(StreamUtil::CreatePointerStreamWrite(buffer.data(), 1000));
    EXPECT_EQ(snapshot->ExportImageToJPEG(stream, SnapshotUtils::kSSJPEGBaseline,
                                          SnapshotUtils::kSSJPEGHighQuality),
              kSuccess)
        << "the export does not look at the stream's state";
    EXPECT_EQ(stream->Seek(0, kSeekFromCurrent), 1000u) << "a full stream stops at its capacity";
    // A JPEG begins with the 0xFF of its start-of-image marker, so the stream did receive the
    // start of the image.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0xFF);
    EXPECT_EQ(buffer.at(1000), '\x5A') << "nothing past the capacity is touched";
    EXPECT_EQ(buffer.back(), '\x5A');

    // A capacity of exactly the full size holds the whole JPEG, which still decodes.
    const Exported exact = Export(*snapshot, whole);
    EXPECT_EQ(exact.position, whole);
    EXPECT_TRUE(DecodeJpeg(exact.bytes).ok);
}

TEST_F(SnapshotTest, ExportsThatCannotBeMadeFailAndWriteNothing) {
    const UIDRef documentRef = fDoc->DocumentRef();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    static const struct {
        const char* what;
        bool documentInstead;
        double resolution;
        double xScale;
        int quality;
        int encoding;
        // accessor says whether CreateAGMImageAccessor should still succeed. It does for the pixel
        // limit, quality and encoding cases, which fail only at export.
        bool accessor;
    } cases[] = {
        {"a resolution of 0", false, 0, 1, 2, 0, false},
        {"a negative resolution", false, -72, 1, 2, 0, false},
        {"a resolution that is not a number", false, nan, 1, 2, 0, false},
        {"an infinite resolution", false, inf, 1, 2, 0, false},
        {"a scale of 0", false, 72, 0, 2, 0, false},
        // 20400 x 26400 pixels: far over the limit, so nothing is rendered.
        {"more than 200 million pixels", false, 2400, 1, 2, 0, true},
        {"an unknown quality", false, 72, 1, 7, 0, true},
        {"an unknown encoding", false, 72, 1, 2, 5, true},
        {"an object that is not a page", true, 72, 1, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // documentInstead passes the document's own UIDRef rather than a page's.
        auto snapshot = Snap(c.documentInstead ? documentRef : Page(0), c.resolution, c.xScale);
        const Exported jpeg =
            Export(*snapshot, 4096, static_cast<SnapshotUtils::SSJPEGEncoding>(c.encoding),
                   static_cast<SnapshotUtils::SSJPEGQuality>(c.quality));
        EXPECT_NE(jpeg.error, kSuccess);
        EXPECT_EQ(jpeg.position, 0u);
        std::unique_ptr<AGMImageAccessor> accessor(snapshot->CreateAGMImageAccessor());
        EXPECT_EQ(accessor != nullptr, c.accessor);
    }
}

TEST_F(SnapshotTest, ASnapshotThatOutlivesItsDocumentFailsCleanly) {
    auto snapshot = Snap(Page(0), 72);
    // The snapshot outlives the document it was made from; both the export and the accessor must
    // then fail.
    fDoc.reset();
    EXPECT_NE(Export(*snapshot, 4096).error, kSuccess);
    EXPECT_EQ(snapshot->CreateAGMImageAccessor(), nullptr);
}

TEST_F(SnapshotTest, KeepsTheConstructorArguments) {
    std::unique_ptr<SnapshotUtils> snapshot(
        new SnapshotUtils(Page(1), 0.5, 0.25, 96, 120, 3.0, 0x200, 1, 0, 0,
                          SnapshotUtils::kTransparencyHigh, 7.0, 1, 0));
    pagelume::test::ExpectSnapshotArguments(snapshot->GetArguments(),
                                            {Page(1), 0.5, 0.25, 96, 120, 3.0, 0x200, 1, 0, 0,
                                             SnapshotUtils::kTransparencyHigh, 7.0, 1, 0});
}

// 40000 is above 32767, the largest signed 16-bit value.
TEST_F(SnapshotTest, BoundsKeepEdgesPast16Bits) {
    DocumentBuilder builder;
    builder.Spread(1, 14400, 1);
    auto doc = OpenDocument::FromModel(builder.Build(), "/tmp/wide.json");
    // 14400 points at 200 dpi: 40000 pixels; 1 point: 2.78, so 3 pixels.
    auto snapshot = Snap(UIDRef(&doc->DB(), doc->Nodes().pageList.at(0)), 200);
    const AGMImageBounds bounds = BoundsOf(*snapshot);
    EXPECT_EQ(bounds.right, 40000);
    EXPECT_EQ(bounds.bottom, 3);
    // Only the pixel-size arithmetic is involved here; the wide page holds no items.
    const Exported jpeg = Export(*snapshot, kRoomy);
    ASSERT_EQ(jpeg.error, kSuccess);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(JpegSize(jpeg.bytes, width, height));
    EXPECT_EQ(width, 40000);
    EXPECT_EQ(height, 3);
}

// ScopedFault holds the switch on only for the block; the export after the block succeeds again.
TEST_F(SnapshotTest, FaultSwitchMakesEveryExportFail) {
    auto snapshot = Snap(Page(0), 72);
    {
        testing::ScopedFault fails(faults::kJpegExportFails);
        const Exported jpeg = Export(*snapshot, kRoomy);
        EXPECT_NE(jpeg.error, kSuccess);
        EXPECT_EQ(jpeg.position, 0u);
    }
    EXPECT_EQ(Export(*snapshot, kRoomy).error, kSuccess);
}

TEST_F(SnapshotTest, FaultSwitchMakesTheExportNeedAGivenSize) {
    auto snapshot = Snap(Page(0), 72);
    const Exported plain = Export(*snapshot, kRoomy);
    const uint32 size = plain.position;
    // Short gaps go after the end marker, longer ones into comment segments,
    // more than one when a segment cannot hold them.
    for (uint32 extra : {1u, 3u, 4u, 5000u, 65537u, 65538u, 200000u}) {
        SCOPED_TRACE(extra);
        // The switch asks for size + extra bytes, where size is the plain export's length.
        testing::ScopedFault needs(faults::kJpegExportNeedsBytes, size + extra);
        const Exported padded = Export(*snapshot, kRoomy);
        ASSERT_EQ(padded.error, kSuccess);
        EXPECT_EQ(padded.position, size + extra);
        const auto image = DecodeJpeg(padded.bytes);
        ASSERT_TRUE(image.ok) << "the padded JPEG stays a JPEG";
        EXPECT_EQ(image.width, 612);
        EXPECT_EQ(image.height, 792);

        // With capacity one byte below the need, the export still reports kSuccess and the stream
        // stops full at its capacity.
        const Exported cut = Export(*snapshot, size + extra - 1);
        EXPECT_EQ(cut.error, kSuccess);
        EXPECT_EQ(cut.position, size + extra - 1) << "one byte short fills the stream";
    }
    // Half the natural size is below what the JPEG already takes, so the output is byte-identical
    // to the plain export.
    testing::ScopedFault smaller(faults::kJpegExportNeedsBytes, size / 2);
    EXPECT_EQ(Export(*snapshot, kRoomy).bytes, plain.bytes) << "a smaller need changes nothing";
}

TEST_F(SnapshotTest, FaultSwitchRefusesTheNthSnapshot) {
    // With the switch set to 2, only the second snapshot made while it is on comes out null.
    testing::ScopedFault fails(faults::kSnapshotFailsAtPage, 2);
    auto first = Snap(Page(0), 72);
    auto second = Snap(Page(1), 72);
    auto third = Snap(Page(2), 72);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr) << "only the one snapshot is refused";
}

TEST_F(SnapshotTest, PointerStreamWatchRecordsCapacitiesOnly) {
    std::vector<char> small(16);
    {
        // The watch records the capacity of each pointer stream created during its lifetime; a
        // watch made afterwards starts empty.
        testing::PointerStreamWatch watch;
        InterfacePtr<IPMStream> a(StreamUtil::CreatePointerStreamWrite(small.data(), 16));
        // A capacity far larger than any memory behind it is only recorded.
        InterfacePtr<IPMStream> b(StreamUtil::CreatePointerStreamWrite(small.data(), 0x80000000u));
        EXPECT_EQ(watch.Capacities(), (std::vector<uint32>{16, 0x80000000u}));
    }
    testing::PointerStreamWatch later;
    EXPECT_TRUE(later.Capacities().empty());
}

}  // namespace
}  // namespace pagehost
