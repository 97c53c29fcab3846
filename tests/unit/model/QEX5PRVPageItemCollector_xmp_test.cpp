/*
 * Tests the tag-text helper get_tag_string and the collector's read_xmp. The get_tag_string test
 * runs a table of cases. The read_xmp fixture sets up the collector's static SXMPMeta and
 * SXMPFiles objects before each test and deletes them afterwards, because read_xmp works through
 * those statics. A separate test leaves them null and checks that read_xmp then changes nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/QEX5PRVPageItemCollector.h"
#include "unit/model/XmpFixtures.h"

namespace {

using namespace xmpfixtures;

TEST(GetTagString, GivesTheTextBetweenOpeningAndNextClosing) {
    // Each row holds a label, the input, the opening and closing markers, and the expected text.
    // The zero-byte row builds its strings with explicit lengths (5 + 3 + 6 = 14 bytes), so the
    // embedded NUL is kept and counted.
    static const struct {
        const char* name;
        std::string text;
        const char* open;
        const char* close;
        std::string expected;
    } cases[] = {
        {"element", "a<t:g>G-1</t:g>b", "<t:g>", "</t:g>", "G-1"},
        {"the first opening wins", "<t:g>1</t:g><t:g>2</t:g>", "<t:g>", "</t:g>", "1"},
        {"a closing before the opening is passed over", "</t:g>x<t:g>G</t:g>", "<t:g>", "</t:g>",
         "G"},
        {"blanks stay", "<t:g>  G  </t:g>", "<t:g>", "</t:g>", "  G  "},
        {"entities stay", "<t:g>a&amp;b</t:g>", "<t:g>", "</t:g>", "a&amp;b"},
        {"empty element", "<t:g></t:g>", "<t:g>", "</t:g>", ""},
        {"no opening", "<t:h>G</t:h>", "<t:g>", "</t:g>", ""},
        {"no text", "", "<t:g>", "</t:g>", ""},
        {"an opening without closing gives the rest", "x<t:g>rest\nof it", "<t:g>", "</t:g>",
         "rest\nof it"},
        {"an opening at the very end", "x<t:g>", "<t:g>", "</t:g>", ""},
        {"attribute up to the next quote", "<d m:g=\"G-3\" n=\"x\"/>", "m:g=\"", "\"", "G-3"},
        {"the closing is searched after the whole opening", "m:g=\"\"", "m:g=\"", "\"", ""},
        {"bytes past zero count", std::string("<t:g>a\0b</t:g>", 14), "<t:g>", "</t:g>",
         std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        // One test runs every row, so SCOPED_TRACE tags any failure with that row's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get_tag_string(c.text, c.open, c.close), c.expected);
    }
}

// read_xmp with the toolkit objects that a lookup would create.
class ReadXmp : public XmpToolkitTest {
protected:
    void SetUp() override {
        QEX5PRVPageItemCollector::m_xmp_meta = new SXMPMeta;
        QEX5PRVPageItemCollector::m_xmp_file = new SXMPFiles;
    }
    void TearDown() override {
        delete QEX5PRVPageItemCollector::m_xmp_meta;
        delete QEX5PRVPageItemCollector::m_xmp_file;
        // Both statics are reset to null so that ReadXmpOutsideALookup, which asserts m_xmp_file
        // is null, holds whatever order the tests run in.
        QEX5PRVPageItemCollector::m_xmp_meta = nullptr;
        QEX5PRVPageItemCollector::m_xmp_file = nullptr;
    }

    TempDir fDir;
};

const char kGuidElement[] = "<QEX5_Layout_Tag:guid>G-1</QEX5_Layout_Tag:guid>";

TEST_F(ReadXmp, PathAndOutputMayBeOneString) {
    std::string t = fDir.Path("tagged.tif");
    WriteTiff(t);
    PutXmp(t, Packet(kGuidElement));
    // The same string serves as the input path and as the output. The test checks that read_xmp
    // reads the path before it overwrites the string, and that the result starts with the packet
    // header.
    QEX5PRVPageItemCollector::read_xmp(t.c_str(), kXMPFiles_OpenForRead | kXMPFiles_OpenOnlyXMP, t);
    EXPECT_EQ(t.rfind("<?xpacket begin=", 0), 0u) << t;
    EXPECT_NE(t.find(kGuidElement), std::string::npos) << t;
}

TEST_F(ReadXmp, FallsBackToScanningAndLeavesOutputWithoutPacket) {
    const std::string pdf = fDir.Path("placed.pdf");
    WriteBytes(pdf, Pdf(WrappedPacket(kGuidElement)));
    const std::string text = fDir.Path("notes.txt");
    WriteBytes(text, "no packet in here\n");
    const std::string packed = fDir.Path("packed.pdf");
    WriteBytes(packed, Pdf("x\x9C compressed"));
    const struct {
        const char* name;
        std::string path;
        bool packet;
    } cases[] = {
        {"PDF: no smart handler, found by scanning", pdf, true},
        {"text without XMP", text, false},
        {"PDF without a readable packet", packed, false},
        {"missing file", fDir.Path("gone.pdf"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file object for every file, as each lookup has.
        delete QEX5PRVPageItemCollector::m_xmp_file;
        QEX5PRVPageItemCollector::m_xmp_file = new SXMPFiles;
        // The sentinel shows that the cases without a packet leave the output as it was, rather
        // than clearing it.
        std::string out = "previous";
        QEX5PRVPageItemCollector::read_xmp(c.path.c_str(), kXMPFiles_OpenForRead, out);
        if (c.packet) {
            EXPECT_NE(out.find(kGuidElement), std::string::npos) << out;
        } else {
            EXPECT_EQ(out, "previous");
        }
    }
}

TEST(ReadXmpOutsideALookup, LeavesOutputUntouched) {
    // This test relies on TearDown of the fixture tests having nulled the static.
    ASSERT_EQ(QEX5PRVPageItemCollector::m_xmp_file, nullptr);
    std::string out = "previous";
    QEX5PRVPageItemCollector::read_xmp("/nonexistent/file.jpg", 5, out);
    EXPECT_EQ(out, "previous");
}

}  // namespace
