// The model of one save and its per-page XML, on the collector alone.
#include "model/QEX5PRVPageItemCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "unit/model/FakeCommands.h"

namespace {

// The default page is 612 by 792 points, which the Size element gives as 215 by 279 millimetres.
QEX5PRVPageItem Page(uint32 sn, uint32 pn, PMRect pasteboard = PMRect(),
                     PMRect page = PMRect(0, 0, 612, 792)) {
    QEX5PRVPageItem item;
    item.m_sn = sn;
    item.m_pn = pn;
    item.m_pasteboard_bounds = pasteboard;
    item.m_page_bounds = page;
    return item;
}

QEX5PRVImageItem Image(uint32 pn, const char* name, const char* path, PMRect bounds) {
    QEX5PRVImageItem item;
    item.m_pn = pn;
    item.m_name = PMString(name);
    item.m_path = PMString(path);
    item.m_bounds = bounds;
    return item;
}

QEX5PRVTextItem Text(uint32 pn, const PMString& text, PMRect bounds) {
    QEX5PRVTextItem item;
    item.m_pn = pn;
    item.m_text = text;
    item.m_bounds = bounds;
    return item;
}

// The XML is compared as UTF-8 bytes.
std::string Utf8(const PMString& text) {
    return text.GetPlatformString();
}

// Every element of the per-page XML is written on a line of its own ending in LF.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(QEX5PRVPageItemCollector, WritesTheWorkedExampleLineForLine) {
    QEX5PRVPageItemCollector collector;
    QEX5PRVPageItem page = Page(1, 2);
    collector.add_page_item(2, page);
    QEX5PRVImageItem image = Image(2, "a.tif", "/Images/a.tif", PMRect(36, 36, 144, 108));
    collector.add_image_item(image);
    QEX5PRVTextItem text = Text(2, PMString("Hello & bye"), PMRect(72, 216, 540, 288));
    collector.add_text_item(text);

    // The preview text goes between the Preview tags exactly as passed.
    const std::string preview = "<JPEG>\nAAAA\n</JPEG>\n";
    const std::string expected =
        Lines({"<Page ID=\"2\">", "<Size>", "<x>215</x>", "<y>279</y>", "</Size>", "<Preview>"}) +
        preview +
        Lines({"</Preview>",
               "<Images Count=\"1\">",
               "<Image>",
               "<QEX5_Layout_GUID></QEX5_Layout_GUID>",
               "<Name>a.tif</Name>",
               "<Path>/Images/a.tif</Path>",
               "<Location>",
               "<x>12</x>",
               "<y>12</y>",
               "<xx>50</xx>",
               "<yy>38</yy>",
               "</Location>",
               "</Image>",
               "</Images>",
               "<Text Count=\"1\">",
               "<Story bytes=\"15\">",
               "<Data>Hello &amp; bye</Data>",
               "<Location>",
               "<x>25</x>",
               "<y>76</y>",
               "<xx>190</xx>",
               "<yy>101</yy>",
               "</Location>",
               "</Story>",
               "</Text>",
               "</Page>"});
    // Only items whose page number is 2 are written into page 2's element.
    EXPECT_EQ(Utf8(collector.get_xml_string_for_page(2, PMString(preview.c_str()))), expected);
}

// Each case goes through convert_pt_to_mm directly and through append_location. For example,
// -2.8346pt is -0.99998 mm and gives 0, while -2.8347pt gives -1. 1e8pt is 35277777.7 mm, and
// values past the int32 range take its limits.
TEST(QEX5PRVPageItemCollector, TurnsPointsIntoWholeMillimetresTowardZero) {
    static const struct {
        double points;
        int32 mm;
    } cases[] = {
        {612, 215},
        {792, 279},
        {100, 35},
        {283.4645669, 99},  // 99.99999...: truncated, not rounded
        {283.46456693, 100},
        {0, 0},
        {-0.5, 0},  // never -0
        {-14.17, -4},
        {-2.8346, 0},
        {-2.8347, -1},
        {1e8, 35277777},
        {1e300, std::numeric_limits<int32>::max()},
        {-1e300, std::numeric_limits<int32>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert_pt_to_mm(c.points), c.mm) << c.points;
        PMString location;
        // "<Location>\n<x>" is 14 characters, so the compared prefix ends right after the x value.
        append_location(location, PMRect(c.points, 0, 0, 0));
        EXPECT_EQ(Utf8(location).substr(0, 14 + std::to_string(c.mm).size()),
                  "<Location>\n<x>" + std::to_string(c.mm))
            << c.points;
    }
}

// Page 1 has no items of its own, so its element has no Images or Text part. 283.4645669pt gives a
// height of 99.
TEST(QEX5PRVPageItemCollector, LeavesOutEmptyImagesAndTextElements) {
    QEX5PRVPageItemCollector collector;
    QEX5PRVPageItem page = Page(1, 1, PMRect(), PMRect(0, 0, 100, 283.4645669));
    collector.add_page_item(1, page);
    // Another page's items do not show.
    QEX5PRVImageItem image = Image(2, "b.tif", "/b.tif", PMRect());
    collector.add_image_item(image);
    EXPECT_EQ(Utf8(collector.get_xml_string_for_page(1, PMString())),
              Lines({"<Page ID=\"1\">", "<Size>", "<x>35</x>", "<y>99</y>", "</Size>", "<Preview>",
                     "</Preview>", "</Page>"}));
    // A page the collector does not hold has no element, even with items.
    EXPECT_EQ(Utf8(collector.get_xml_string_for_page(2, PMString("x\n"))), "");
}

// Pages 3 and 1 each get an image and a text in every round. The image tops fall, rise and fall,
// so only order of addition can explain i0, i1, i2.
TEST(QEX5PRVPageItemCollector, ListsAPagesItemsInOrderOfAddition) {
    QEX5PRVPageItemCollector collector;
    for (uint32 pn : {3u, 1u}) {
        QEX5PRVPageItem page = Page(1, pn);
        collector.add_page_item(pn, page);
    }
    // Added bottom first; written as added, not by position.
    const double tops[] = {700, 100, 400};
    for (int round = 0; round < 3; ++round) {
        for (uint32 pn : {1u, 3u}) {
            QEX5PRVImageItem image =
                Image(pn, ("i" + std::to_string(round)).c_str(), "", PMRect(0, tops[round], 0, 0));
            collector.add_image_item(image);
            QEX5PRVTextItem text =
                Text(pn, PMString(("t" + std::to_string(round)).c_str()), PMRect());
            collector.add_text_item(text);
        }
    }
    // Page 3's XML must list three images and three texts, none of page 1's.
    const std::string xml = Utf8(collector.get_xml_string_for_page(3, PMString()));
    EXPECT_NE(xml.find("<Images Count=\"3\">\n<Image>"), std::string::npos);
    EXPECT_NE(xml.find("<Text Count=\"3\">\n<Story"), std::string::npos);
    const std::size_t i0 = xml.find("<Name>i0</Name>");
    const std::size_t i1 = xml.find("<Name>i1</Name>");
    const std::size_t i2 = xml.find("<Name>i2</Name>");
    EXPECT_LT(i0, i1);
    EXPECT_LT(i1, i2);
    EXPECT_NE(i2, std::string::npos);
    EXPECT_LT(xml.find("<Data>t0</Data>"), xml.find("<Data>t1</Data>"));
    EXPECT_LT(xml.find("<Data>t1</Data>"), xml.find("<Data>t2</Data>"));
    EXPECT_NE(xml.find("<Data>t2</Data>"), std::string::npos);
    // An empty path gives an empty Path element.
    EXPECT_NE(xml.find("<Path></Path>\n"), std::string::npos);
    // The counts match the elements that follow.
    std::size_t images = 0;
    // Counting the Image tags checks that the Count attribute of 3 matches what follows.
    for (std::size_t at = xml.find("<Image>"); at != std::string::npos;
         at = xml.find("<Image>", at + 1))
        ++images;
    EXPECT_EQ(images, 3u);
}

// The bytes attribute counts the Data text after escaping and dropping, in UTF-8. For example,
// <"x"> becomes &lt;&quot;x&quot;&gt;, which is 4+6+1+6+4 = 21 bytes, and a surrogate pair becomes
// one 4-byte character.
TEST(QEX5PRVPageItemCollector, CountsTheStorysEscapedUtf8Bytes) {
    static const struct {
        std::u16string text;
        int bytes;
        const char* data;
    } cases[] = {
        {u"Hello & bye", 15, "Hello &amp; bye"},    {u"\n", 1, "\n"},
        {u"Gr\u00F6\u00DFe", 7, "Gr\u00F6\u00DFe"}, {u"", 0, ""},
        {u"a\u0001b\tc\r", 5, "ab\tc\r"},           {u"<\"x\">", 21, "&lt;&quot;x&quot;&gt;"},
        {u"\xD834\xDD1E", 4, "\xF0\x9D\x84\x9E"},
    };
    for (const auto& c : cases) {
        QEX5PRVTextItem item = Text(1, PMString(c.text), PMRect(0, 0, 0, 0));
        const std::string xml = Utf8(item.get_xml_string());
        const std::string head =
            "<Story bytes=\"" + std::to_string(c.bytes) + "\">\n<Data>" + c.data + "</Data>\n";
        EXPECT_EQ(xml.substr(0, head.size()), head);
        EXPECT_EQ(xml.substr(head.size()),
                  Lines({"<Location>", "<x>0</x>", "<y>0</y>", "<xx>0</xx>", "<yy>0</yy>",
                         "</Location>", "</Story>"}));
        // The item keeps its plain text.
        EXPECT_EQ(item.m_text.Units(), c.text);
    }
}

// The fake mount table lets the path become \\fs1\Share\R&amp;D.tif, while the name is only
// escaped. The Location gives -14.17pt as -4 and -0.5pt as 0.
TEST(QEX5PRVPageItemCollector, WritesAServerPathInUncFormAndTheNameAsItIs) {
    FakeCommands fake;
    fake.SetOutput("mount", "//user@fs1/Share on /Volumes/Share (smbfs, nodev)\n");
    QEX5PRVImageItem item =
        Image(1, "R&D.tif", "/Volumes/Share/R&D.tif", PMRect(-14.17, -0.5, 612, 792));
    const std::string xml = Utf8(item.get_xml_string());
    EXPECT_EQ(xml,
              Lines({"<Image>", "<QEX5_Layout_GUID></QEX5_Layout_GUID>", "<Name>R&amp;D.tif</Name>",
                     "<Path>\\\\fs1\\Share\\R&amp;D.tif</Path>", "<Location>", "<x>-4</x>",
                     "<y>0</y>", "<xx>215</xx>", "<yy>279</yy>", "</Location>", "</Image>"}));
    // Writing the element leaves the one-shot conversion request cleared.
    EXPECT_FALSE(QEX5PRVPageItemCollector::m_convert_unc_path);
    // The stored path stays the Mac path.
    EXPECT_EQ(item.m_path, PMString("/Volumes/Share/R&D.tif"));
}

// Spread count and current spread number start at zero and are simply stored by their setters.
TEST(QEX5PRVPageItemCollector, KeepsPagesBySpreadInOrderOfAddition) {
    QEX5PRVPageItemCollector collector;
    EXPECT_EQ(collector.get_sc(), 0u);
    EXPECT_EQ(collector.get_cur_sn(), 0u);
    collector.set_sc(3);
    collector.set_cur_sn(2);
    EXPECT_EQ(collector.get_sc(), 3u);
    EXPECT_EQ(collector.get_cur_sn(), 2u);

    const struct {
        uint32 sn;
        uint32 pn;
    } adds[] = {{1, 1}, {2, 3}, {2, 2}, {2, 4}, {2, 4}};
    // The pasteboard's left edge is set to the page number, so the item fetched later shows which
    // add stored it.
    for (const auto& a : adds) {
        QEX5PRVPageItem page = Page(a.sn, a.pn, PMRect(a.pn, 0, 0, 0));
        collector.add_page_item(a.pn, page);
    }
    // Added twice: the second item replaces the first, the list holds it twice.
    EXPECT_EQ(collector.get_pc_by_sn(2), 4);
    // The 99 in the list shows that the copy replaces the list's content rather than adding to it.
    QEX5PRVPageItemCollector::PageNumberList list{99};
    ASSERT_TRUE(collector.get_copy_pn_by_sn(2, list));
    EXPECT_EQ(list, (QEX5PRVPageItemCollector::PageNumberList{3, 2, 4, 4}));
    EXPECT_EQ(collector.get_page_count(), 4);
    EXPECT_EQ(collector.get_sn_by_pn(3), 2u);

    // Numbers the collector does not hold.
    list = {7};
    // On failure the list keeps what it held.
    EXPECT_FALSE(collector.get_copy_pn_by_sn(3, list));
    EXPECT_EQ(list, QEX5PRVPageItemCollector::PageNumberList{7});
    EXPECT_EQ(collector.get_pc_by_sn(3), 0);
    EXPECT_EQ(collector.get_sn_by_pn(5), 0u);
    // A failed get_page must leave `out` as it was, page number 9.
    QEX5PRVPageItem out = Page(9, 9);
    EXPECT_FALSE(collector.get_page(5, out));
    EXPECT_EQ(out.m_pn, 9u);
    EXPECT_FALSE(collector.get_page(0, out));
    // 0x100000003 cut to 32 bits would be 3, a page the collector holds. The lookup must still
    // fail.
    if (sizeof(unsigned long) > 4) {
        EXPECT_FALSE(collector.get_page(static_cast<unsigned long>(0x100000003ULL), out));
    }
    ASSERT_TRUE(collector.get_page(3, out));
    EXPECT_EQ(out.m_sn, 2u);
    EXPECT_EQ(out.m_pasteboard_bounds.Left(), 3);

    QEX5PRVPageItemCollector::PageMap pages;
    collector.get_copy_page_items(pages);
    EXPECT_EQ(pages.size(), 4u);
    QEX5PRVImageItem image = Image(1, "a", "b", PMRect());
    collector.add_image_item(image);
    QEX5PRVTextItem text = Text(1, PMString("t"), PMRect());
    collector.add_text_item(text);
    // A list of 3 default items that the copy must replace with the single image.
    QEX5PRVPageItemCollector::ImageItemList images(3);
    collector.get_copy_image_items(images);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].m_name, PMString("a"));
    QEX5PRVPageItemCollector::TextItemList texts;
    collector.get_copy_text_items(texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].m_text, PMString("t"));
}

}  // namespace
