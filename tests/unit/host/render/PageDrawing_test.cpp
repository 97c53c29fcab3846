// The page drawing that snapshots and the PDF export share: what lands where
// on the page, drawn straight into a cairo image at one pixel per point.
#include "render/PageDrawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "InterfacePtr.h"
#include "document/OpenDocument.h"
#include "document/TextLayout.h"
#include "support/FifoWatch.h"
#include "support/Process.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"

namespace pagehost {
namespace {

namespace fs = std::filesystem;

// Colours are 0xRRGGBB because At masks off the unused top byte of each RGB24 pixel.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kPlaceholder = 0xD9D9D9;  // 0.85 grey

const fs::path kFixtures = PAGELUME_FIXTURES;

// Canvas owns an RGB24 image surface and a cairo context drawing into it. Members are destroyed in
// reverse order, so cr is released before the surface it draws on.
struct Canvas {
    Canvas(int width, int height)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height),
                  cairo_surface_destroy),
          cr(cairo_create(surface.get()), cairo_destroy) {}

    // At flushes pending drawing first so the pixel data reflects it. It then reads the 4-byte
    // pixel at row offset y * stride and column offset x * 4. It does no bounds check, so x and y
    // must lie inside the surface.
    std::uint32_t At(int x, int y) {
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, data + y * stride + x * 4, 4);
        return pixel & 0xFFFFFF;
    }
    // Whether any pixel of the box is darker than mid grey.
    bool AnyDark(int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                // Only green is tested: a shift of 8 picks the green byte, and anything below 128
                // counts as dark. So pure red 0xFF0000 counts as dark, and white or the 0xD9
                // placeholder grey does not.
                if (((At(x, y) >> 8) & 0xFF) < 128)
                    return true;
            }
        }
        return false;
    }

    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface;
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr;
};

class PageDrawingTest : public ::testing::Test {
protected:
    // Each document is given doc.json inside the test's temporary folder as its path.
    std::unique_ptr<OpenDocument> Open(const DocumentBuilder& builder) {
        return OpenDocument::FromModel(builder.Build(), fDir.Path() / "doc.json");
    }
    // WritePng paints a 10x10 RGB24 surface in one colour, with components running from 0 to 1,
    // and saves it as a PNG in the temporary folder.
    fs::path WritePng(const std::string& name, double r, double g, double b) {
        const fs::path file = fDir.Path() / name;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, file.c_str());
        cairo_surface_destroy(s);
        return file;
    }

    testing::TestHost fHost;
    testing::TempDir fDir;
};

TEST_F(PageDrawingTest, DrawsTheFixturePagesInPageListOrder) {
    auto doc = OpenDocument::Open(kFixtures / "three_pages.json");
    ASSERT_EQ(PageCount(*doc), 3);
    PageSize size;
    // Page indexes are zero-based: index 2 is the third page, at 400 by 300, and index 3 is one
    // past the end, so the call returns false.
    ASSERT_TRUE(PageSizeOf(*doc, 2, size));
    EXPECT_EQ(size.width, 400);
    EXPECT_EQ(size.height, 300);
    EXPECT_FALSE(PageSizeOf(*doc, 3, size));

    // The canvas matches the page's size in points because the scale is 1.0, which makes one pixel
    // one point.
    Canvas page1(612, 792);
    ASSERT_TRUE(DrawPage(page1.cr.get(), *doc, 0, 1.0));
    EXPECT_EQ(page1.At(5, 5), kWhite);
    EXPECT_EQ(page1.At(200, 250), kRed) << "the PNG fills its frame";
    EXPECT_EQ(page1.At(200, 350), kWhite);
    EXPECT_TRUE(page1.AnyDark(36, 36, 300, 70)) << "the frame's text is drawn";
    EXPECT_FALSE(page1.AnyDark(36, 120, 576, 190));

    Canvas page2(612, 792);
    ASSERT_TRUE(DrawPage(page2.cr.get(), *doc, 1, 1.0));
    const std::uint32_t blue = page2.At(200, 300);
    // blue >> 16 is the red byte and & 0xFF the blue byte. The JPEG is lossy, so the test only
    // asks for red under 40 and blue over 215 rather than exact blue.
    EXPECT_LT(blue >> 16, 40u) << std::hex << blue;
    EXPECT_GT(blue & 0xFF, 215u) << "the JPEG fills its frame: " << std::hex << blue;
    EXPECT_FALSE(page2.AnyDark(36, 36, 300, 70)) << "page 1's text stays on page 1";

    Canvas page3(400, 300);
    ASSERT_TRUE(DrawPage(page3.cr.get(), *doc, 2, 1.0));
    EXPECT_EQ(page3.At(100, 60), kPlaceholder) << "an EPS is shown as a grey box";
    // The green byte at the centre falls below the placeholder's 0xD9, so something darker than
    // the grey box crosses there.
    EXPECT_LT((page3.At(150, 150) >> 8) & 0xFF, 0xD9u) << "with a cross through it";

    Canvas none(10, 10);
    // Both 3, one past the last page, and -1 are refused without drawing.
    EXPECT_FALSE(DrawPage(none.cr.get(), *doc, 3, 1.0));
    EXPECT_FALSE(DrawPage(none.cr.get(), *doc, -1, 1.0));
}

TEST_F(PageDrawingTest, ShowsOnlyPngAndJpegPicturesOfImageFrames) {
    const fs::path png = WritePng("green.png", 0, 1, 0);
    const fs::path garbage = fDir.Path() / "garbage.png";
    // The file has a .png name but text content.
    pagelume::test::WriteFile(garbage.string(), "not a picture at all, whatever its name");
    const fs::path truncated = fDir.Path() / "truncated.png";
    // The truncated file keeps only the first 40 bytes of a valid PNG.
    pagelume::test::WriteFile(truncated.string(),
                              pagelume::test::ReadFile(png.string()).substr(0, 40));
    const fs::path renamedJpeg = fDir.Path() / "photo.png";
    // JPEG bytes are copied under a .png name, so only the content can identify the file as a
    // JPEG.
    fs::copy_file(kFixtures / "three_pages-blue.jpg", renamedJpeg);
    const fs::path linkToPng = fDir.Path() / "link.png";
    fs::create_symlink(png, linkToPng);
    const fs::path folder = fDir.Path() / "folder.png";
    fs::create_directory(folder);
    // Opening a named pipe would wait for a writer for ever; the watch
    // catches an open and lets the reader go.
    pagelume::test::FifoWatch pipe((fDir.Path() / "pipe.png").string());

    static const struct {
        const char* what;
        ImageKind kind;
        std::string link;  // empty: no link
        bool picture;      // else the placeholder
    } cases[] = {
        {"a PNG", ImageKind::Image, png.string(), true},
        {"a JPEG told by its bytes, not its name", ImageKind::Image, renamedJpeg.string(), true},
        {"a missing file", ImageKind::Image, (fDir.Path() / "gone.png").string(), false},
        {"a file that is no picture", ImageKind::Image, garbage.string(), false},
        {"a cut-off PNG", ImageKind::Image, truncated.string(), false},
        {"no link", ImageKind::Image, "", false},
        {"a symbolic link to a PNG", ImageKind::Image, linkToPng.string(), true},
        {"a folder", ImageKind::Image, folder.string(), false},
        {"a named pipe", ImageKind::Image, pipe.Path(), false},
        {"a device", ImageKind::Image, "/dev/zero", false},
        {"a PNG placed as PDF", ImageKind::Pdf, png.string(), false},
        {"a PNG placed as WMF", ImageKind::Wmf, png.string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentBuilder builder;
        // Each case builds one 200 by 200 page whose single image frame spans 50 to 150 on both
        // axes. The frame's link list is empty when c.link is empty.
        builder.Spread(1, 200, 200)
            .ImageFrame(
                {50, 50, 150, 150},
                c.link.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.link},
                c.kind);
        auto doc = Open(builder);
        Canvas canvas(200, 200);
        ASSERT_TRUE(DrawPage(canvas.cr.get(), *doc, 0, 1.0));
        EXPECT_EQ(canvas.At(10, 10), kWhite);
        // The point (70, 60) lies inside the frame, so it shows either the picture or the
        // placeholder grey.
        const std::uint32_t inside = canvas.At(70, 60);
        if (c.picture)
            EXPECT_NE(inside, kPlaceholder) << std::hex << inside;
        else
            EXPECT_EQ(inside, kPlaceholder) << std::hex << inside;
    }
    // The watch records whether the pipe was ever opened across all the cases, including the one
    // that linked to it.
    EXPECT_FALSE(pipe.Opened()) << "only regular files are opened as pictures";
}

TEST_F(PageDrawingTest, ClipsToThePageAndHonoursMastersLayersAndScale) {
    const fs::path png = WritePng("red.png", 1, 0, 0);
    DocumentBuilder builder;
    // One hidden layer, a two-page master M, a two-page spread based on M holding a frame that
    // crosses the fold, a frame on layer 1, and a grouped frame on the second page, followed by a
    // one-page spread.
    builder.Layer("Hidden", false)
        .MasterSpread("M", 2, 300, 200)
        .OnPage(1)
        .ImageFrame({10, 10, 60, 60}, {png.string()})
        .Spread(2, 300, 200)
        .Master("M")
        // Runs from page 1 over the fold onto page 2.
        .ImageFrame({250, 100, 350, 150}, {png.string()})
        .OnLayer(1)
        .ImageFrame({100, 100, 150, 150}, {png.string()})
        .OnLayer(0)
        .OnPage(1)
        .BeginGroup()
        .ImageFrame({200, 20, 240, 60}, {png.string()})
        .EndGroup()
        .Spread(1, 300, 200);
    auto doc = Open(builder);

    Canvas first(300, 200);
    ASSERT_TRUE(DrawPage(first.cr.get(), *doc, 0, 1.0));
    EXPECT_EQ(first.At(30, 30), kWhite) << "master page 1 has nothing there";
    // The fold-crossing frame spans x 250 to 350, so on the 300-point-wide first page its part
    // from 250 to 300 shows.
    EXPECT_EQ(first.At(280, 120), kRed);
    // The frame at 100 to 150 was put on layer 1, and this check expects it to be left out.
    EXPECT_EQ(first.At(120, 120), kWhite) << "items on hidden layers are not drawn";

    Canvas second(300, 200);
    ASSERT_TRUE(DrawPage(second.cr.get(), *doc, 1, 1.0));
    EXPECT_EQ(second.At(15, 120), kRed) << "what hangs over from page 1 shows";
    EXPECT_EQ(second.At(40, 120), kWhite);
    EXPECT_EQ(second.At(220, 40), kRed) << "groups draw their items";
    EXPECT_EQ(second.At(30, 30), kRed) << "page 2 shows master page 2's items";

    Canvas doubled(600, 400);
    // At scale 2.0, pixel (440, 80) maps to point (220, 40), inside the grouped frame at 200 to
    // 240, 20 to 60. Pixel (380, 80) maps to (190, 40), left of that frame.
    ASSERT_TRUE(DrawPage(doubled.cr.get(), *doc, 1, 2.0));
    EXPECT_EQ(doubled.At(440, 80), kRed);
    EXPECT_EQ(doubled.At(380, 80), kWhite);

    // Drawing leaves the cairo state as it found it.
    Canvas again(300, 200);
    // A blue source is set before drawing. If DrawPage restores the state, the later cairo_paint
    // uses blue and fills the whole canvas with 0x0000FF.
    cairo_set_source_rgb(again.cr.get(), 0, 0, 1);
    // Index 2 is the third page, the one-page spread added last.
    ASSERT_TRUE(DrawPage(again.cr.get(), *doc, 2, 1.0));
    cairo_paint(again.cr.get());
    EXPECT_EQ(again.At(150, 100), 0x0000FFu);
}

TEST_F(PageDrawingTest, TextFollowsTheHostsComposition) {
    DocumentBuilder builder;
    // Story 0 runs through three threaded frames and story 1 has only the last frame. The test's
    // expectations treat that last frame as out of date.
    builder.Story("First words\rrun on into the second frame")
        .Story("Never composed")
        .Spread(1, 400, 400)
        .TextFrame({10, 10, 390, 40}, 0)
        .Span(11)
        .TextFrame({10, 110, 390, 140}, 0, 1)
        .TextFrame({10, 210, 390, 240}, 0, 2)  // the thread is used up before it
        .TextFrame({10, 310, 390, 340}, 1)
        .OutOfDate();
    auto doc = Open(builder);
    Canvas canvas(400, 400);
    ASSERT_TRUE(DrawPage(canvas.cr.get(), *doc, 0, 1.0));
    EXPECT_TRUE(canvas.AnyDark(10, 10, 390, 40));
    EXPECT_TRUE(canvas.AnyDark(10, 110, 390, 140));
    // Story 0's text runs out before the third threaded frame.
    EXPECT_FALSE(canvas.AnyDark(10, 210, 390, 240)) << "nothing is left for the third frame";
    EXPECT_FALSE(canvas.AnyDark(10, 310, 390, 340)) << "an out-of-date frame shows nothing";
}

// The drawing shows the composer's lines, all of them and only them, where
// the composer placed them.
TEST_F(PageDrawingTest, DrawsExactlyTheComposedLines) {
    DocumentBuilder builder;
    builder
        .Story(
            "The harbour wall was built in 1842 from stone quarried on the hill behind the "
            "town. Walk its length at low tide and you will see the iron rings where the "
            "fishing fleet once tied up.\rFrom the lighthouse the path climbs through the "
            "dunes to the chapel, whose bell still rings the hours.",
            10)
        .Story("Short\r\rparagraphs", 10)
        .Spread(1, 400, 400)
        .TextFrame({20, 20, 380, 60}, 0)
        .Columns(2)
        .TextFrame({20, 120, 200, 160}, 0, 1)
        .TextFrame({20, 200, 380, 260}, 1);
    auto doc = Open(builder);
    Canvas canvas(400, 400);
    std::vector<DrawnLine> drawn;
    // The last argument collects every line DrawPage draws, in drawing order. The argument before
    // it is left null.
    ASSERT_TRUE(DrawPage(canvas.cr.get(), *doc, 0, 1.0, nullptr, &drawn));

    // The host's text layout is fetched through the document's UID; its composed lines are what
    // the drawing is checked against.
    InterfacePtr<IHostTextLayout> holder(&doc->DB(), doc->Nodes().documentUID, UseDefaultIID());
    ASSERT_TRUE(holder);
    TextLayout* layout = holder->Layout();
    ASSERT_TRUE(layout);
    std::vector<DrawnLine> composed;
    // Frames are visited in item order 1, 2, 3 so that the index-by-index comparison below lines
    // up with the drawing order.
    for (ItemId id : {1u, 2u, 3u}) {
        // The item's node is looked up from its id, and its first child is the container whose
        // composed lines the layout holds. at() throws if an id is missing.
        const UID container = doc->Nodes().Find(doc->Nodes().items.at(id))->children.front();
        const ComposedFrame* frame = layout->Lines(container);
        ASSERT_TRUE(frame);
        for (const ComposedColumn& column : frame->columns) {
            for (const ComposedLine& line : column.lines)
                composed.push_back(DrawnLine{id, line});
        }
    }
    ASSERT_EQ(drawn.size(), composed.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(drawn[k].frame, composed[k].frame);
        EXPECT_EQ(drawn[k].line.start, composed[k].line.start);
        EXPECT_EQ(drawn[k].line.length, composed[k].line.length);
        EXPECT_EQ(drawn[k].line.x, composed[k].line.x);
        EXPECT_EQ(drawn[k].line.baseline, composed[k].line.baseline);
    }
    // Both columns of the first frame and the thread's second frame hold
    // text; the first frame's gutter and what lies below the last lines stay
    // white.
    ASSERT_GE(composed.size(), 8u);
    EXPECT_TRUE(canvas.AnyDark(20, 20, 194, 60));
    EXPECT_TRUE(canvas.AnyDark(206, 20, 380, 60));
    EXPECT_FALSE(canvas.AnyDark(195, 20, 205, 60));
    EXPECT_TRUE(canvas.AnyDark(20, 120, 200, 160));
    // Each drawn line inks its own band of the frame, from its baseline up
    // (the frame's inner coordinates have its centre at 0, 0).
    for (const DrawnLine& line : drawn) {
        // Each rectangle repeats the TextFrame rectangle the builder gave the item with that id.
        const Rect frame = line.frame == 1   ? Rect{20, 20, 380, 60}
                           : line.frame == 2 ? Rect{20, 120, 200, 160}
                                             : Rect{20, 200, 380, 260};
        // Line positions are relative to the frame's centre. For example, for frame 1, centred at
        // (200, 40), x = -170 and baseline = -5 give pixel column 30 and baseline row 35.
        const int x = static_cast<int>(frame.CentreX() + line.line.x);
        const int base = static_cast<int>(frame.CentreY() + line.line.baseline);
        // Frame 3 holds story 1 and the others story 0. A line that starts on '\r' is the empty
        // paragraph in "Short\r\rparagraphs", so it is expected to draw no ink.
        const bool blank = doc->Model()
                               .stories[line.frame == 3 ? 1 : 0]
                               .text[static_cast<std::size_t>(line.line.start)] == u'\r';
        // The band runs from 7 pixels above the baseline to 1 below it and is 170 pixels wide.
        EXPECT_EQ(canvas.AnyDark(x, base - 7, x + 170, base + 1), !blank)
            << "frame " << line.frame << " line at " << line.line.start;
    }
    // Three lines at 12 points each end at y = 236, so everything from there to the frame's bottom
    // at 260 must stay white.
    EXPECT_FALSE(canvas.AnyDark(20, 200 + 3 * 12, 380, 260)) << "three lines in the last frame";
}

}  // namespace
}  // namespace pagehost
