// A document handed to expat through the feed, in pieces of any size, reads
// as it does in one call, and a token of megabytes is not read again for
// each slice: expat's work stays a bounded multiple of the document's size.
#include "format/ExpatFeed.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "unit/host/format/LongText.h"

namespace pagehost {
namespace {

using testing::Long;

// Lets a Parser free its expat parser when it goes out of scope, including when an ASSERT leaves
// the test early.
struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserFree>;

// What expat reported of a document.
struct Events {
    int elements = 0;
    int attributes = 0;
    // Expat may split character data over several callbacks depending on where the input is cut,
    // so the byte total is compared rather than the number of calls.
    std::size_t textBytes = 0;
    int comments = 0;
    int instructions = 0;

    bool operator==(const Events& o) const {
        return elements == o.elements && attributes == o.attributes && textBytes == o.textBytes &&
               comments == o.comments && instructions == o.instructions;
    }
};

// The handlers are captureless lambdas, so they convert to expat's plain function pointers; they
// reach `events` only through the user-data pointer, so `events` must outlive the parser.
Parser ParserFor(Events& events) {
    Parser parser(XML_ParserCreate("UTF-8"));
    XML_SetUserData(parser.get(), &events);
    XML_SetStartElementHandler(parser.get(), [](void* data, const XML_Char*, const XML_Char** a) {
        auto* e = static_cast<Events*>(data);
        ++e->elements;
        // Expat passes attributes as a null-terminated array of name, value pairs, so each step of
        // 2 is one attribute.
        for (; *a != nullptr; a += 2)
            ++e->attributes;
    });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char*, int length) {
        static_cast<Events*>(data)->textBytes += static_cast<std::size_t>(length);
    });
    XML_SetCommentHandler(
        parser.get(), [](void* data, const XML_Char*) { ++static_cast<Events*>(data)->comments; });
    XML_SetProcessingInstructionHandler(parser.get(),
                                        [](void* data, const XML_Char*, const XML_Char*) {
                                            ++static_cast<Events*>(data)->instructions;
                                        });
    return parser;
}

// Each kind of token expat reads whole before it reports it, a megabyte
// long, and text, which it reports as it comes.
std::string Document(const std::string& token) {
    // The elements and attributes before and after the token are counted too, so a feed that loses
    // or repeats anything around the token changes the counts.
    return "<?xml version=\"1.0\"?><root a=\"1\"><x/>" + token + "<y b=\"2\">z</y></root>";
}

TEST(ExpatFeed, ALongTokenIsReadABoundedNumberOfTimesHoweverItIsHandedOn) {
    constexpr std::size_t kBytes = 1 << 20;
    std::string attributes = "<many";
    // Each name (a0, a1, …) is distinct, because expat refuses a repeated attribute; the loop
    // stops once the tag passes one megabyte.
    for (int i = 0; attributes.size() < kBytes; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    attributes += "/>";
    const struct {
        const char* what;
        std::string document;
    } cases[] = {
        {"an attribute value", Document("<v value=\"" + Long("v", kBytes) + "\"/>")},
        {"a start tag of many attributes", Document(attributes)},
        {"a comment", Document("<!--" + Long("c", kBytes) + "-->")},
        {"a processing instruction", Document("<?pi " + Long("p", kBytes) + "?>")},
        {"text", Document("<t>" + Long("t &amp; ", kBytes) + "</t>")},
    };
    for (const auto& c : cases) {
        // This is the reference: the whole document in one XML_Parse call marked final. The inner
        // scope frees its parser before the feeds run.
        Events once;
        {
            Parser parser = ParserFor(once);
            ASSERT_EQ(XML_Parse(parser.get(), c.document.data(),
                                static_cast<int>(c.document.size()), true),
                      XML_STATUS_OK)
                << c.what;
        }
        for (std::size_t piece :
             {std::size_t{7}, std::size_t{4096}, std::size_t{70000}, c.document.size()}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            Events fed;
            Parser parser = ParserFor(fed);
            ExpatFeed feed(parser.get());
            for (std::size_t at = 0; at < c.document.size(); at += piece)
                ASSERT_TRUE(feed.Feed(std::string_view(c.document).substr(at, piece)));
            ASSERT_TRUE(feed.Finish());
            EXPECT_TRUE(fed == once);
            // Parsing the unfinished token again for every slice would grow with the square of its
            // length; the bound allows at most three passes over the document.
            EXPECT_LE(feed.Work(), 3 * c.document.size()) << "a token read again and again";
        }
    }
}

TEST(ExpatFeed, TheWatchSeesTheBytesOfEachUnfinishedTokenOnceInOrder) {
    const std::string document = Document("<v value=\"" + Long("v", 300000) + "\"/>");
    Events events;
    Parser parser = ParserFor(events);
    std::map<std::uint64_t, std::string> tokens;
    // The watch receives the offset where an unfinished token starts and the bytes newly added to
    // it; joining the additions per offset rebuilds each token. Returning true lets the feed go
    // on.
    ExpatFeed feed(parser.get(), [&](std::uint64_t start, std::string_view added) {
        tokens[start] += added;
        return true;
    });
    for (std::size_t at = 0; at < document.size(); at += 1000)
        ASSERT_TRUE(feed.Feed(std::string_view(document).substr(at, 1000)));
    ASSERT_TRUE(feed.Finish());
    ASSERT_FALSE(tokens.empty());
    bool sawTheValue = false;
    for (const auto& [start, bytes] : tokens) {
        // Each rebuilt run must match the document at its offset, so its bytes arrived in order
        // with none repeated or skipped.
        EXPECT_EQ(document.compare(start, bytes.size(), bytes), 0) << start;
        // The attribute value is 300,000 bytes, so some token longer than 200,000 bytes must have
        // been watched.
        sawTheValue = sawTheValue || bytes.size() > 200000;
    }
    EXPECT_TRUE(sawTheValue);
}

TEST(ExpatFeed, AFaultOrTheWatchStopsTheFeed) {
    // The closing `</a>` does not match `<b>`, so expat fails before the long tail is reached.
    const std::string broken = "<a><b></a>" + Long("x", 200000);
    Events events;
    Parser parser = ParserFor(events);
    ExpatFeed feed(parser.get());
    EXPECT_FALSE(feed.Feed(broken));
    // A parse fault leaves Stopped false; only a refusal from the watch sets it.
    EXPECT_FALSE(feed.Stopped());
    EXPECT_EQ(XML_GetErrorCode(parser.get()), XML_ERROR_TAG_MISMATCH);
    EXPECT_FALSE(feed.Finish());

    const std::string document = Document("<v value=\"" + Long("v", 300000) + "\"/>");
    Events watched;
    Parser second = ParserFor(watched);
    // A watch that returns false stops the feed while expat itself reports no error.
    ExpatFeed stopped(second.get(), [](std::uint64_t, std::string_view) { return false; });
    EXPECT_FALSE(stopped.Feed(document));
    EXPECT_TRUE(stopped.Stopped());
    EXPECT_EQ(XML_GetErrorCode(second.get()), XML_ERROR_NONE);
}

}  // namespace
}  // namespace pagehost
