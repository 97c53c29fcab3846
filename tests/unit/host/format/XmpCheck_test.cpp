// The check of a packet keeps the toolkit's object of the last packet that
// passed, for the document made from that very text, and for nothing else.
#include "format/XmpCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace pagehost {
namespace {

// Long enough that the string keeps its text on the heap when moved.
std::string Packet(const std::string& title) {
    return R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
           R"(<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/">)"
           "<xmp:CreatorTool>" +
           title + "</xmp:CreatorTool></rdf:Description></rdf:RDF></x:xmpmeta>";
}

std::string CreatorTool(XmpPtr xmp) {
    XmpStringPtr value = xmp_string_new();
    std::string text;
    if (xmp_get_property(xmp, "http://ns.adobe.com/xap/1.0/", "xmp:CreatorTool", value, nullptr))
        text = xmp_string_cstr(value);
    xmp_string_free(value);
    return text;
}

TEST(XmpCheck, TheObjectOfTheLastPassedPacketGoesOnceToThatText) {
    std::string packet = Packet("first");
    ASSERT_TRUE(isWellFormedXmp(packet));
    const std::string equalCopy = packet;
    EXPECT_EQ(takeCheckedXmp(equalCopy), nullptr)
        << "an equal text elsewhere is not the one checked";

    const std::string moved = std::move(packet);
    XmpPtr xmp = takeCheckedXmp(moved);
    ASSERT_NE(xmp, nullptr);
    EXPECT_EQ(CreatorTool(xmp), "first");
    xmp_free(xmp);
    EXPECT_EQ(takeCheckedXmp(moved), nullptr) << "handed out once";
}

TEST(XmpCheck, ALaterCheckOrAChangedTextLeavesNothingToTake) {
    std::string first = Packet("first");
    ASSERT_TRUE(isWellFormedXmp(first));
    std::string second = Packet("second");
    ASSERT_TRUE(isWellFormedXmp(second));
    EXPECT_EQ(takeCheckedXmp(first), nullptr);

    second[second.find("second")] = 'S';  // same place, same size, other text
    EXPECT_EQ(takeCheckedXmp(second), nullptr);

    std::string broken = Packet("x") + "<";
    ASSERT_TRUE(isWellFormedXmp(first));
    EXPECT_FALSE(isWellFormedXmp(broken));
    EXPECT_EQ(takeCheckedXmp(first), nullptr) << "a failed check drops what an earlier one kept";
}

}  // namespace
}  // namespace pagehost
