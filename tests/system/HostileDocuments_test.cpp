// Documents made to break the reader, through every command that opens one:
// nesting deeper than anything a real file holds, in the JSON and in the
// XMP packet, and a bad byte at the end of a long packet. Each is refused
// with one short line that names the file, exit status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/PngChunk.h"
#include "support/Process.h"
#include "testing/TestHost.h"

using pagelume::test::ReadFile;
using pagelume::test::RunPagehost;
using pagelume::test::WriteFile;

namespace {

std::string Repeated(const std::string& unit, std::size_t count) {
    std::string text;
    text.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}

std::string Packet(const std::string& body) {
    return "<x:xmpmeta xmlns:x=\\\"adobe:ns:meta/\\\"><rdf:RDF "
           "xmlns:rdf=\\\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\\\"><rdf:Description "
           "rdf:about=\\\"\\\" xmlns:v=\\\"http://example.com/v/\\\">" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

TEST(HostileDocuments, AreRefusedWithOneShortLineByEveryCommand) {
    pagehost::testing::TempDir home;
    const std::string head = R"({"format":"pagehost-document/1","layers":)";
    const std::string layer = R"([{"name":"L"}])";
    // Room for the deep packet's memory, which is no fault.
    const std::string story = R"(,"stories":[{"text":")" + std::string(4u << 20, 's') + R"("}])";
    std::string badByte = Packet("<v:a>" + std::string(4u << 20, 'p') + "</v:a>");
    badByte[badByte.size() - 60] = '\xff';
    const struct {
        const char* name;
        std::string text;
        const char* fault;
    } cases[] = {
        {"deep.json", head + Repeated("[", 100000) + Repeated("]", 100000) + R"(,"xmp":""})",
         "layers[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]\u2026[0][0][0][0][0][0]"
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0]: nested deeper than 512 levels"},
        {"deep-packet.json",
         head + layer + story + R"(,"xmp":")" +
             Packet(Repeated("<v:a>", 60000) + Repeated("</v:a>", 60000)) + R"("})",
         "xmp: the XMP packet nests elements deeper than 512 levels"},
        {"bad-byte.json", head + layer + R"(,"xmp":")" + badByte + R"("})",
         "not a JSON document: parse error at line 1, column "},
        // The XMP toolkit refuses it, and would say so itself too.
        {"no-namespace.json", head + layer + R"(,"xmp":")" + Packet("<a>1</a>") + R"("})",
         "xmp: expected an XMP packet that the XMP toolkit can parse"},
    };
    for (const auto& c : cases) {
        const std::string file = (home.Path() / c.name).string();
        WriteFile(file, c.text);
        for (const char* command : {"xmp", "describe", "save"}) {
            const auto r = RunPagehost(home.Path().string(), {command, file});
            EXPECT_EQ(r.status, 1) << c.name << ", " << command << ": " << r.err.substr(0, 500);
            EXPECT_EQ(r.out, "") << c.name << ", " << command;
            const std::string start = "pagehost: " + file + ": ";
            ASSERT_EQ(r.err.rfind(start, 0), 0u)
                << c.name << ", " << command << ": " << r.err.substr(0, 500);
            const std::string fault = r.err.substr(start.size());
            EXPECT_NE(fault.find(c.fault), std::string::npos)
                << c.name << ", " << command << ": " << fault.substr(0, 500);
            EXPECT_EQ(fault.find('\n'), fault.size() - 1)
                << c.name << ", " << command << ": one line: " << fault.substr(0, 500);
            EXPECT_LT(fault.size(), 300u) << c.name << ", " << command;
        }
    }
}

// A placed picture whose XMP packet the toolkit refuses has no GUID; the
// save goes on, and nothing but the host speaks on standard error.
TEST(HostileDocuments, APlacedFileWithABrokenPacketSavesWithoutAWord) {
    namespace fs = std::filesystem;
    pagehost::testing::TempDir home;
    for (const char* name : {"three_pages.json", "three_pages-red.png", "three_pages-blue.jpg"})
        fs::copy_file(fs::path(PAGELUME_FIXTURES) / name, home.Path() / name);
    // An iTXt chunk with an XMP packet right after the PNG's header chunk.
    const std::string chunk = pagelume::test::PngChunk(
        "iTXt", std::string("XML:com.adobe.xmp") + std::string(5, '\0') +
                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                    "rdf:about=\"\"><a>1</a></rdf:Description></rdf:RDF></x:xmpmeta>");
    const std::string file = (home.Path() / "three_pages-red.png").string();
    const std::string png = ReadFile(file);
    const std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    WriteFile(file, png.substr(0, afterHeader) + chunk + png.substr(afterHeader));
    const auto r = RunPagehost(home.Path().string(),
                               {"--plugin", std::string(PAGELUME_PLUGIN_DIR) + "/libPagelume6.so",
                                "save", (home.Path() / "three_pages.json").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("description stored"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

}  // namespace
