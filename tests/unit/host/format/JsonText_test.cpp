// The escaped body of a long JSON string must be what nlohmann-json writes
// for the same text, so a saved document reads back as it was written, and
// text that is not UTF-8 must be refused as nlohmann refuses it.
#include "format/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"

namespace pagehost {
namespace {

std::string Escaped(const std::string& text) {
    std::string out = "[";  // something before, which must stay
    appendJsonString(out, text);
    return out.substr(1);
}

// nlohmann's text of the string, without its quotes.
std::string Reference(const std::string& text) {
    const std::string quoted = nlohmann::json(text).dump();
    return quoted.substr(1, quoted.size() - 2);
}

TEST(JsonText, WritesWhatNlohmannWrites) {
    std::string every;  // every ASCII byte, and one of each UTF-8 length
    for (int c = 1; c < 128; ++c)
        every += static_cast<char>(c);
    every += "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::string cases[] = {
        "",
        "plain text that runs past one block of eight bytes",
        std::string("\0", 1),
        "\"quoted\" and \\back\\slashed\\",
        "\b\t\n\f\r\x01\x1F\x7F",
        "<rdf:li xml:lang=\"x-default\">T\xC3\xA4st &amp; \xE2\x80\x94 \xF0\x9F\x98\x80</rdf:li>\n",
        "12345678\"2345678\n234567\xC3\xA9",  // escapes at block edges
        every,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(Reference(text));
        const std::string expected = Reference(text);
        EXPECT_EQ(Escaped(text), expected);
        ASSERT_TRUE(jsonStringLength(text).has_value());
        EXPECT_EQ(*jsonStringLength(text), expected.size());
    }
}

TEST(JsonText, RefusesWhatIsNotUtf8) {
    const std::string cases[] = {
        "stray \x80 continuation",
        "truncated \xC3",
        "overlong \xC0\xAF",
        "surrogate \xED\xA0\x80",
        "past \xF4\x90\x80\x80",
        "ends in a lead byte \xF0\x9F\x98",
        "\xFF",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(jsonStringLength(text).has_value());
        EXPECT_THROW(nlohmann::json(text).dump(), nlohmann::json::exception)
            << "the reference refuses it too";
    }
}

TEST(JsonText, ADocumentWithAPacketIsFormattedAsNlohmannFormatsIt) {
    Document document =
        readDocumentFile(std::filesystem::path(PAGELUME_FIXTURES) / "every_kind.json");
    document.xmp =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n <a>\t\"\\\" \xC3\xA9</a>\n</x:xmpmeta>";
    const std::string text = formatDocument(document);
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(2) + "\n", text);
    EXPECT_TRUE(parseDocument(text) == document);

    document.xmp = "bad \xC3";
    EXPECT_THROW(formatDocument(document), DocumentError);
}

}  // namespace
}  // namespace pagehost
