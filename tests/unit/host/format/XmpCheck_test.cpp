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
    ASSERT_TRUE(IsWellFormedXmp(packet));
    const std::string equalCopy = packet;
    EXPECT_EQ(TakeCheckedPacket(equalCopy).Object(), nullptr)
        << "an equal text elsewhere is not the one checked";

    const std::string moved = std::move(packet);
    const ParsedPacket taken = TakeCheckedPacket(moved);
    ASSERT_NE(taken.Object(), nullptr);
    EXPECT_EQ(CreatorTool(taken.Object()), "first");
    EXPECT_EQ(TakeCheckedPacket(moved).Object(), nullptr) << "handed out once";
}

TEST(XmpCheck, ALaterCheckOrAChangedTextLeavesNothingToTake) {
    std::string first = Packet("first");
    ASSERT_TRUE(IsWellFormedXmp(first));
    std::string second = Packet("second");
    ASSERT_TRUE(IsWellFormedXmp(second));
    EXPECT_EQ(TakeCheckedPacket(first).Object(), nullptr);

    second[second.find("second")] = 'S';  // same place, same size, other text
    EXPECT_EQ(TakeCheckedPacket(second).Object(), nullptr);

    std::string broken = Packet("x") + "<";
    ASSERT_TRUE(IsWellFormedXmp(first));
    EXPECT_FALSE(IsWellFormedXmp(broken));
    EXPECT_EQ(TakeCheckedPacket(first).Object(), nullptr)
        << "a failed check drops what an earlier one kept";
}

}  // namespace
}  // namespace pagehost
