// A document's text is the writer's own when, and only when, it is byte for
// byte what the writer writes for the model read from it: every other
// spelling of the same model (whitespace, escapes, order, a relative link,
// an empty packet written out) is told apart, or a save that copies the file
// would keep bytes the writer never writes.
#include "format/WrittenForm.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

using json = nlohmann::ordered_json;
using testing::TempDir;

// A packet with a slash, a non-ASCII letter, quotes and a line break: each
// has another spelling in JSON.
const char* const kPacket =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:format>cr\xC3\xA8me/tea\n"
    "</dc:format></rdf:Description></rdf:RDF></x:xmpmeta>";

Document Model(bool withPacket) {
    DocumentBuilder builder;
    builder.Story("Caf\xC3\xA9 / bar")
        .Spread(1)
        .TextFrame({36, 36, 300, 200}, 0)
        .ImageFrame({0, 0, 100, 100}, {"/pictures/a.png"});
    if (withPacket)
        builder.Xmp(kPacket);
    return builder.Build();
}

// `text` with its one `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A document text, and whether it is the writer's own.
struct FormCase {
    const char* what;
    std::string text;
    bool writersOwn;
};

TEST(WrittenForm, TellsTheWritersOwnTextFromEveryOtherSpelling) {
    const std::string own = FormatDocument(Model(true));
    const std::string bare = FormatDocument(Model(false));
    const json parsed = json::parse(own);
    json packetFirst = json::object();
    packetFirst["xmp"] = kPacket;
    for (const auto& [key, value] : parsed.items()) {
        if (key != "xmp")
            packetFirst[key] = value;
    }
    const FormCase cases[] = {
        {"the writer's text", own, true},
        {"the writer's text without a packet", bare, true},
        {"an empty packet written out", Replaced(bare, "\n}\n", ",\n  \"xmp\": \"\"\n}\n"), false},
        {"another indentation", parsed.dump(4) + "\n", false},
        {"no last line break", own.substr(0, own.size() - 1), false},
        {"a blank line at the end", own + "\n", false},
        {"a blank line at the end, no packet", bare + "\n", false},
        {"space before the packet", Replaced(own, "\"xmp\": \"", "\"xmp\":  \""), false},
        {"the packet first", packetFirst.dump(2) + "\n", false},
        {"\\/ in the packet", Replaced(own, "me/tea", "me\\/tea"), false},
        {"\\u00e8 in the packet", Replaced(own, "cr\xC3\xA8me", "cr\\u00e8me"), false},
        {"\\u000a in the packet", Replaced(own, "tea\\n", "tea\\u000a"), false},
        {"\\u0022 in the packet", Replaced(own, "about=\\\"\\\"", "about=\\u0022\\\""), false},
        {"\\/ in a story", Replaced(own, "Caf\xC3\xA9 / bar", "Caf\xC3\xA9 \\/ bar"), false},
        {"\\u00e9 in a story", Replaced(own, "Caf\xC3\xA9", "Caf\\u00e9"), false},
        {"a relative link", Replaced(own, "\"/pictures/a.png\"", "\"a.png\""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool writersOwn = !c.writersOwn;
        const Document read = ParseDocument(c.text, "/pictures", &writersOwn);
        EXPECT_EQ(writersOwn, c.writersOwn);
        EXPECT_EQ(writersOwn, FormatDocument(read) == c.text);
    }
}

// The rest of the text is formatted again only where that is cheap beside
// what a copy saves: where it is small, or the packet is most of the file.
TEST(WrittenForm, IsToldWhereTheRestIsSmallOrThePacketMostOfTheFile) {
    const std::string longStory(kSmallTextOutsidePacket, 'a');
    const auto packetOf = [](std::size_t length) {
        return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
               "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:format>" +
               std::string(length, 'b') + "</dc:format></rdf:Description></rdf:RDF></x:xmpmeta>";
    };
    const struct {
        const char* what;
        std::string story;
        std::size_t packet;
        bool told;
    } cases[] = {
        {"a short story, no packet", "short", 0, true},
        {"a long story, no packet", longStory, 0, false},
        {"a long story, a packet five times as long", longStory, 5 * longStory.size(), true},
        {"a long story, a packet three times as long", longStory, 3 * longStory.size(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentBuilder builder;
        builder.Story(c.story).Spread(1).TextFrame({36, 36, 300, 200}, 0);
        if (c.packet != 0)
            builder.Xmp(packetOf(c.packet));
        const std::string text = FormatDocument(builder.Build());
        bool writersOwn = !c.told;
        ParseDocument(text, {}, &writersOwn);
        EXPECT_EQ(writersOwn, c.told);
    }
}

// The file read is held open for the document, and the bytes whose form was
// told are that file's.
TEST(WrittenForm, AFileReadTellsItsFormAndStaysHeld) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "doc.json";
    const std::string own = FormatDocument(Model(true));
    const FormCase cases[] = {
        {"the writer's text", own, true},
        {"a blank line at the end", own + "\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pagehost_test::writeFile(file, c.text);
        DocumentSource source;
        std::uintmax_t packetNeeds = 0;
        ReadDocumentFile(file, &packetNeeds, &source);
        EXPECT_EQ(source.writersOwn, c.writersOwn);
        ASSERT_TRUE(source.file.IsOpen());
        EXPECT_EQ(source.file.NotedSize(), c.text.size());
        // A packet this small is read again in a document of any size.
        EXPECT_EQ(packetNeeds, 1u);
        EXPECT_TRUE(source.file.Unchanged());

        // Its name may go; the file held is still the one read.
        std::filesystem::remove(file);
        std::string held(c.text.size() + 1, '\0');
        EXPECT_EQ(::pread(source.file.Fd(), held.data(), held.size(), 0),
                  static_cast<ssize_t>(c.text.size()));
        held.pop_back();
        EXPECT_EQ(held, c.text);
    }
}

}  // namespace
}  // namespace pagehost
