// Large documents: what the host writes it can read again, and opening a
// document stays within ten times its size in memory or is refused, naming
// the XMP packet, before the XMP toolkit holds it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <nlohmann/json.hpp>

#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"
#include "format/Limits.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

using pagehost::testing::TempDir;
using pagehost_test::readFile;
using pagehost_test::writeFile;

// A packet that carries `body` among the Dublin Core properties.
std::string packetWith(const std::string& body) {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// A document without pages whose packet carries `body`.
std::string documentWithPacket(const std::string& body) {
    nlohmann::ordered_json doc = {{"format", "pagehost-document/1"},
                                  {"layers", {{{"name", "Layer 1"}}}},
                                  {"xmp", packetWith(body)}};
    return doc.dump();
}

std::string repeated(const std::string& unit, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + unit.size());
    while (out.size() < bytes)
        out += unit;
    return out;
}

std::string description(const std::string& text) {
    return "<dc:format>" + text + "</dc:format>";
}

// Packets of 4 MB that the toolkit holds in some 40 to 200 times their size
// (a node per reference, per line break, per element) are refused; plain
// text of the same size, and the same references sparse, are read.
TEST(DocumentSize, APacketTheToolkitWouldBlowUpIsRefusedNamingThePacket) {
    constexpr std::size_t kBytes = 4 << 20;
    std::string bag = "<dc:subject><rdf:Bag>";
    bag += repeated("\n <rdf:li>k</rdf:li>", kBytes);
    bag += "</rdf:Bag></dc:subject>";
    static const std::string kRefusal = "xmp: the XMP packet would take about ";
    const struct {
        const char* what;
        std::string body;
        bool read;
    } cases[] = {
        {"plain text", description(repeated("plain text ", kBytes)), true},
        {"a reference now and then", description(repeated(std::string(200, 'a') + "&amp;", kBytes)),
         true},
        {"named references", description(repeated("&amp;", kBytes)), false},
        {"numeric references", description(repeated("&#65;", kBytes)), false},
        {"line breaks", description(repeated("a\n", kBytes)), false},
        {"array items", bag, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = documentWithPacket(c.body);
        try {
            const Document document = parseDocument(text);
            EXPECT_TRUE(c.read) << "read a packet that takes more than 10 times its size";
            EXPECT_GT(document.xmp.size(), kBytes);
        } catch (const DocumentError& e) {
            EXPECT_FALSE(c.read) << e.what();
            EXPECT_EQ(e.path(), "xmp");
            EXPECT_EQ(std::string(e.what()).rfind(kRefusal, 0), 0u) << e.what();
        }
    }
}

// The toolkit finds a property among its siblings one by one: tens of
// thousands of properties in one element would take it minutes.
TEST(DocumentSize, APacketWithTooManyPropertiesInOneElementIsRefused) {
    const auto properties = [](int count) {
        std::string body;
        for (int i = 0; i < count; ++i)
            body += "<dc:p" + std::to_string(i) + ">v</dc:p" + std::to_string(i) + ">";
        return documentWithPacket(body);
    };
    EXPECT_NO_THROW(parseDocument(properties(1000)));
    try {
        parseDocument(properties(40000));
        ADD_FAILURE() << "read 40000 properties of one element";
    } catch (const DocumentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "xmp: the XMP packet holds too many properties in one element to be read in "
                  "reasonable time");
    }
}

// An open document is saved without reading its text back, yet a packet
// that a plug-in set since it was opened must not make a file this host
// refuses to open: the save fails and the earlier file stays as it was.
TEST(DocumentSize, AnOpenDocumentIsNeverSavedIntoAFileTheHostWouldRefuse) {
    TempDir dir;
    const auto file = dir.Path() / "doc.json";
    const std::string before = documentWithPacket(description("plain"));
    writeFile(file, before);
    Document document = readDocumentFile(file);
    document.xmp = packetWith(description(repeated("&amp;", 4 << 20)));
    try {
        writeDocumentFile(document, file, ReadBack::No);
        ADD_FAILURE() << "saved a packet the reader refuses";
    } catch (const DocumentError& e) {
        EXPECT_EQ(e.path(), "xmp") << e.what();
    }
    EXPECT_EQ(readFile(file), before);
}

// A saved catalogue with its PDF passes 256 MiB; the limit follows the
// memory the host has. The file here is sparse: it is read, and only then
// found to be no JSON, instead of being refused by its size.
TEST(DocumentSize, AFileOverTheOldLimitIsRead) {
    constexpr off_t kSize = off_t{300} << 20;
    if (maxDocumentBytes() < static_cast<std::uintmax_t>(kSize))
        GTEST_SKIP() << "this machine reads at most " << (maxDocumentBytes() >> 20) << " MiB";
    EXPECT_GE(maxDocumentBytes(), kMinDocumentLimitBytes);
    TempDir dir;
    const auto file = dir.Path() / "catalogue.json";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "{", 1), 1);
    ASSERT_EQ(::ftruncate(fd, kSize), 0);
    ::close(fd);
    try {
        readDocumentFile(file);
        ADD_FAILURE() << "read a file of zeros";
    } catch (const DocumentError& e) {
        EXPECT_EQ(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a JSON document"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace pagehost
