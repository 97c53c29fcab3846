// The escaped body of a long JSON string must be what nlohmann-json writes
// for the same text, so a saved document reads back as it was written, and
// text that is not UTF-8 must be refused as nlohmann refuses it.
#include "format/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"
#include "testing/TestHost.h"

namespace pagehost {
namespace {

std::string Escaped(const std::string& text) {
    std::string out = "[";  // something before, which must stay
    AppendJsonString(out, text);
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
        ASSERT_TRUE(JsonStringLength(text).has_value());
        EXPECT_EQ(*JsonStringLength(text), expected.size());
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
        EXPECT_FALSE(JsonStringLength(text).has_value());
        EXPECT_THROW(nlohmann::json(text).dump(), nlohmann::json::exception)
            << "the reference refuses it too";
    }
}

TEST(JsonText, ADocumentWithAPacketIsFormattedAsNlohmannFormatsIt) {
    Document document =
        ReadDocumentFile(std::filesystem::path(PAGELUME_FIXTURES) / "every_kind.json");
    document.xmp =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n <a>\t\"\\\" \xC3\xA9</a>\n</x:xmpmeta>";
    const std::string text = FormatDocument(document);
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(2) + "\n", text);
    EXPECT_TRUE(ParseDocument(text) == document);

    document.xmp = "bad \xC3";
    EXPECT_THROW(FormatDocument(document), DocumentError);
}

// nlohmann's reading of a string body; nothing when it refuses the body.
std::optional<std::string> ReferenceRead(const std::string& body) {
    try {
        return nlohmann::json::parse("\"" + body + "\"").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

TEST(JsonText, ReadsWhatNlohmannReadsAndRefusesWhatItRefuses) {
    std::vector<std::string> cases = {
        "",
        "plain text that runs past one block of eight bytes",
        "\\\"\\\\\\/\\b\\f\\n\\r\\t",
        "\\u0000\\u001f\\u00e9\\u20AC\\uD83D\\uDE00 mixed \\uFfFf",
        "T\xC3\xA4st \xE2\x80\x94 \xF0\x9F\x98\x80",
        // Refused.
        "raw \n line break",
        "raw \x01 control",
        "bare \" quote",
        "unknown \\x escape",
        "short \\u12",
        "not hex \\u12G4",
        "lone high \\uD83D",
        "high then text \\uD83Dabcdef",
        "high then high \\uD83D\\uD83D",
        "lone low \\uDE00",
        "ends in a backslash \\",
        "stray \x80 continuation",
        "overlong \xC0\xAF",
        "surrogate \xED\xA0\x80",
        "past \xF4\x90\x80\x80",
        "truncated \xF0\x9F\x98",
    };
    // Texts made of the pieces that matter, at every alignment.
    const std::vector<std::string> pieces = {"a",
                                             "12345678",
                                             "\\n",
                                             "\\\"",
                                             "\\\\",
                                             "\\u00e9",
                                             "\\u001f",
                                             "\\u001F",
                                             "\\/",
                                             "\\uD83D\\uDE00",
                                             "\\uD83D",
                                             "\xC3\xA9",
                                             "\xF0\x9F\x98\x80",
                                             "\xED\xA0\x80",
                                             "\x80",
                                             "\"",
                                             "\t",
                                             "\\"};
    std::mt19937 random(19);
    for (int n = 0; n < 3000; ++n) {
        std::string body;
        const int count = static_cast<int>(random() % 12);
        for (int k = 0; k < count; ++k)
            body += pieces[random() % pieces.size()];
        cases.push_back(body);
    }
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        const std::optional<std::string> expected = ReferenceRead(body);
        EXPECT_EQ(ReadJsonString(body), expected);
        // Read over the text that holds it, with text before and after.
        std::string text = "{\"head\": 1, \"xmp\": \"" + body + "\"}";
        const JsonSpan span{text.find(body, 10), body.size()};
        bool writersOwnInPlace = false;
        const bool readInPlace = ReadJsonStringInPlace(text, span, &writersOwnInPlace);
        EXPECT_EQ(readInPlace, expected.has_value());
        if (readInPlace && expected) {
            EXPECT_EQ(text, *expected);
            EXPECT_EQ(writersOwnInPlace, Escaped(*expected) == body);
        }
        // Asked whether the body is the writer's own, it reads the same, and
        // the answer is whether writing the text gives the body back.
        bool writersOwn = false;
        const std::optional<std::string> read = ReadJsonString(body, &writersOwn);
        EXPECT_EQ(read, ReferenceRead(body));
        if (read) {
            EXPECT_EQ(writersOwn, Escaped(*read) == body);
        }
    }
}

// Every way JSON lets a character be spelled, against the one the writer
// uses.
TEST(JsonText, TellsWhetherABodyIsEscapedAsTheWriterEscapes) {
    const struct {
        const char* body;
        bool writersOwn;
    } cases[] = {
        {"", true},
        {"plain text past eight bytes", true},
        {R"(\" \\ \b \f \n \r \t)", true},
        {R"(\u0000 \u0001 \u000b \u001f)", true},
        {"raw \xC3\xA9 \xF0\x9F\x98\x80 \x7F", true},
        {R"(a\/b)", false},
        {R"(\u0041)", false},
        {R"(\u001F)", false},
        {R"(\u000B)", false},
        {R"(\u0008)", false},
        {R"(\u0009)", false},
        {R"(\u000a)", false},
        {R"(\u000c)", false},
        {R"(\u000d)", false},
        {R"(\u0022)", false},
        {R"(\u005c)", false},
        {R"(\u007f)", false},
        {R"(\u00e9)", false},
        {R"(\u00E9)", false},
        {R"(\uD83D\uDE00)", false},
        // One foreign escape anywhere is enough, before or after long runs.
        {R"(12345678901234567890\/)", false},
        {R"(\/12345678901234567890\n)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        bool writersOwn = !c.writersOwn;
        const std::optional<std::string> read = ReadJsonString(c.body, &writersOwn);
        ASSERT_EQ(read, ReferenceRead(c.body));
        EXPECT_EQ(writersOwn, c.writersOwn);
        EXPECT_EQ(Escaped(*read) == c.body, c.writersOwn);
    }
}

TEST(JsonText, FindsTheTopLevelMembersString) {
    struct Case {
        std::string text;
        bool found;
        std::string body;
    };
    const Case cases[] = {
        {R"({"format": "f", "xmp": "pa\"ck\\et"})", true, R"(pa\"ck\\et)"},
        {"{\"xmp\"\n :\t\"\"}", true, ""},
        // Names and nesting that look alike.
        {R"({"a": {"xmp": "inner"}, "b": ["xmp", "x"], "c": "\"xmp\": \"s\""})", false, ""},
        {R"({"a": {"xmp": "inner"}, "xmp": "outer"})", true, "outer"},
        {R"({"xm\u0070": "escaped name"})", false, ""},
        // Not once, or not a string, or not closed.
        {R"({"xmp": "one", "xmp": "two"})", false, ""},
        {R"({"xmp": 3})", false, ""},
        {R"({"xmp": "open)", false, ""},
        {R"(["xmp": "in an array"])", true, "in an array"},  // the reader refuses the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<JsonSpan> span = FindTopLevelString(c.text, "xmp");
        ASSERT_EQ(span.has_value(), c.found);
        if (span) {
            EXPECT_EQ(c.text.substr(span->begin, span->length), c.body);
        }
    }
}

TEST(JsonText, ThePacketReadApartReadsAsTheWholeTextReads) {
    const std::string head = R"({"format": "pagehost-document/1", "layers": [{"name": "L"}], )";
    const std::string packets[] = {
        R"(<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n\t\u00e9\uD83D\uDE00<\/x:xmpmeta>)",
    };
    for (const std::string& packet : packets) {
        const Document read = ParseDocument(head + R"("xmp": ")" + packet + "\"}");
        EXPECT_EQ(read.xmp, *ReferenceRead(packet));
    }
    // Faults are told as the whole text tells them.
    const struct {
        std::string text;
        std::string message;
    } faults[] = {
        {head + R"("xmp": "a\x"})", "not a JSON document"},
        {head + R"("xmp": "", "xmp": ""})", "xmp: the field appears twice"},
        {head + R"("xmp": "x", "spreads": 3})", "spreads: expected an array"},
        {head + R"("xmp": "x" "spreads": []})", "not a JSON document"},
    };
    testing::TempDir dir;
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.text);
        std::string message;
        try {
            ParseDocument(fault.text);
            ADD_FAILURE() << "read";
        } catch (const DocumentError& e) {
            message = e.what();
            EXPECT_NE(message.find(fault.message), std::string::npos) << e.what();
        }
        // A file's packet is read over the file's text; its fault is told
        // from the text read again.
        const std::filesystem::path file = dir.Path() / "fault.json";
        std::ofstream(file, std::ios::binary) << fault.text;
        try {
            ReadDocumentFile(file);
            ADD_FAILURE() << "read";
        } catch (const DocumentError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

}  // namespace
}  // namespace pagehost
