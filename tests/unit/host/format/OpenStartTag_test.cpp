// The attributes of a start tag, counted from its bytes however they come,
// are those expat reports for it, never more.
#include "format/OpenStartTag.h"

#include <gtest/gtest.h>

#include <string>

namespace pagehost {
namespace {

TEST(OpenStartTag, CountsWhatTheParserWouldReport) {
    const struct {
        const char* bytes;
        bool startTag;
        std::uint64_t attributes;
        std::uint64_t declarations;
        bool mayBeArray;
    } cases[] = {
        {"<rdf:Description rdf:about=\"\" p:a=\"1\"/>", true, 2, 0, false},
        {"<a x = 'one \"=\" two' y=\"a>b\" z='c=d'>", true, 3, 0, false},
        {"<a xmlns=\"u\" xmlns:p=\"v\" xmlnsx=\"w\" xml:lang=\"en\">", true, 2, 2, false},
        {"<rdf:Bag p:a=\"1\">", true, 1, 0, true},
        {"<p:Seq>", true, 0, 0, true},
        {"<Alt >", true, 0, 0, true},
        {"<p:Bags>", true, 0, 0, false},
        {"<p:Bag", true, 0, 0, true},  // the name not yet read whole
        {"</a>", false, 0, 0, true},
        {"<!-- a=\"1\" -->", false, 0, 0, true},
        {"<?pi a=\"1\"?>", false, 0, 0, true},
        {"text a=\"1\"", false, 0, 0, true},
        {"<a b=\"1\">c=\"2\" <d e=\"3\">", true, 1, 0, false},  // the tag ends at its ">"
    };
    for (const auto& c : cases) {
        const std::string bytes = c.bytes;
        for (std::size_t split = 0; split <= bytes.size(); ++split) {
            SCOPED_TRACE(bytes + " split at " + std::to_string(split));
            OpenStartTag tag;
            tag.Restart(7);
            tag.Read(bytes.substr(0, split));
            tag.Read(bytes.substr(split));
            EXPECT_EQ(tag.Start(), 7u);
            EXPECT_EQ(tag.IsStartTag(), c.startTag);
            EXPECT_EQ(tag.Attributes(), c.attributes);
            EXPECT_EQ(tag.Declarations(), c.declarations);
            if (c.startTag) {
                EXPECT_EQ(tag.MayBeArray(), c.mayBeArray);
            }
        }
    }
}

}  // namespace
}  // namespace pagehost
