#include "model/QEX5PRVPageItemCollector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TextEncoding.h"
#include "unit/model/FakeCommands.h"

namespace {

using Calls = std::vector<FakeCommands::Call>;

// Each flag test starts and ends with the one-shot request cleared.
class CheckForUnallowedSymb : public ::testing::Test {
protected:
    void SetUp() override { QEX5PRVPageItemCollector::m_convert_unc_path = false; }
    void TearDown() override { QEX5PRVPageItemCollector::m_convert_unc_path = false; }
};

TEST_F(CheckForUnallowedSymb, EscapesSpecialsAndRemovesControlBytes) {
    static const struct {
        std::u16string in;
        std::u16string expected;
        bool changed;
    } cases[] = {
        {u"black & white", u"black &amp; white", true},
        {u"a<b>", u"a&lt;b&gt;", true},
        {u"\"", u"&quot;", true},
        {u"&amp;", u"&amp;amp;", true},
        {u"&lt;", u"&amp;lt;", true},
        {u"&&<<>>\"\"", u"&amp;&amp;&lt;&lt;&gt;&gt;&quot;&quot;", true},
        {u"it's", u"it's", false},
        {u"tab\tline\ncarriage\r", u"tab\tline\ncarriage\r", false},
        {u"a\x01"
         u"b\x0B\x0C"
         u"c\x1F",
         u"abc", true},
        {u"\x7F", u"\x7F", false},
        {u"Gr\u00F6\u00DFe \U0001F600", u"Gr\u00F6\u00DFe \U0001F600", false},
        {u"\\\\fs1\\Share", u"\\\\fs1\\Share", false},
        {u"", u"", false},
        {u"\x01\x02\x1B", u"", true},
        // The text ends where its UTF-8 form ends.
        {std::u16string(u"a&\0<\x01", 5), u"a&amp;", true},
        {std::u16string(u"a\0<\x01", 4), u"a", false},
        {u"a&\xD800<", u"a&amp;", true},
        {u"a\xDC00<", u"a", false},
    };
    // Prefixes put each case at every place of a vector block and across the
    // chunk boundary.
    static const size_t offsets[] = {0, 1, 7, 8, 9, 15, 2047, 2048};
    for (size_t k = 0; k < sizeof(cases) / sizeof(cases[0]); ++k) {
        const auto& c = cases[k];
        for (size_t offset : offsets) {
            const std::u16string prefix(offset, u'x');
            SCOPED_TRACE(::testing::Message() << "case " << k << ", offset " << offset);
            const PMString in(prefix + c.in);
            PMString fresh;
            EXPECT_EQ(QEX5PRVPageItemCollector::check_for_unallowed_symb(in, fresh), c.changed);
            EXPECT_EQ(fresh.Units(), prefix + c.expected);

            PMString in_place(prefix + c.in);
            EXPECT_EQ(QEX5PRVPageItemCollector::check_for_unallowed_symb(in_place, in_place),
                      c.changed);
            EXPECT_EQ(in_place.Units(), prefix + c.expected);

            PMString used(u"earlier text");
            QEX5PRVPageItemCollector::check_for_unallowed_symb(in, used);
            EXPECT_EQ(used.Units(), prefix + c.expected);
        }
    }
}

TEST_F(CheckForUnallowedSymb, StoryByteCountOfGroesse) {
    PMString escaped;
    QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(u"Gr\u00F6\u00DFe"), escaped);
    std::string utf8;
    convert_pm_to_strutf(escaped, utf8);
    EXPECT_EQ(utf8,
              "Gr\xC3\xB6\xC3\x9F"
              "e");
    EXPECT_EQ(utf8.size(), 7u);
}

TEST_F(CheckForUnallowedSymb, ConvertsAPathOnAServerVolumeBeforeEscaping) {
    FakeCommands fake;
    fake.SetOutput("mount", "//user@fs1/Share on /Volumes/Share (smbfs, nodev)\n");
    QEX5PRVPageItemCollector::m_convert_unc_path = true;
    PMString out;
    EXPECT_TRUE(QEX5PRVPageItemCollector::check_for_unallowed_symb(
        PMString(u"/Volumes/Share/R&D/\"x\".tif"), out));
    EXPECT_EQ(out.Units(), u"\\\\fs1\\Share\\R&amp;D\\&quot;x&quot;.tif");
    EXPECT_FALSE(QEX5PRVPageItemCollector::m_convert_unc_path);

    // The conversion alone does not count as a change.
    QEX5PRVPageItemCollector::m_convert_unc_path = true;
    EXPECT_FALSE(
        QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(u"/Volumes/Share/a.tif"), out));
    EXPECT_EQ(out.Units(), u"\\\\fs1\\Share\\a.tif");
}

TEST_F(CheckForUnallowedSymb, RequestIsConsumedByOneCallWhateverItsInput) {
    static const struct {
        const char* what;
        std::u16string first;
        std::u16string first_expected;
    } cases[] = {
        {"empty input", u"", u""},
        {"no path at all", u"black & white", u"black &amp; white"},
        {"path outside /Volumes", u"/Users/me/a.tif", u"/Users/me/a.tif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCommands fake;
        fake.SetOutput("mount", "//user@fs1/Share on /Volumes/Share (smbfs)\n");
        QEX5PRVPageItemCollector::m_convert_unc_path = true;
        PMString out;
        QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(c.first), out);
        EXPECT_EQ(out.Units(), c.first_expected);
        EXPECT_FALSE(QEX5PRVPageItemCollector::m_convert_unc_path);

        // The next call leaves a server path as it stands and runs nothing.
        QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(u"/Volumes/Share/a.tif"), out);
        EXPECT_EQ(out.Units(), u"/Volumes/Share/a.tif");
        EXPECT_EQ(fake.Calls(), Calls{});
    }
}

TEST_F(CheckForUnallowedSymb, ServerNameThatIsNotUtf8KeepsThePath) {
    FakeCommands fake;
    fake.SetOutput("mount", "afp_0TQRsN0D-1.2d000006 on /Volumes/Pictures (afpfs)\n");
    fake.SetOutput("mnthome", "The sharepoint (Pictures)\nAFP Server Name: fs\xFF\n");
    QEX5PRVPageItemCollector::m_convert_unc_path = true;
    PMString out(u"earlier text");
    QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(u"/Volumes/Pictures/a&b.tif"), out);
    EXPECT_EQ(out.Units(), u"/Volumes/Pictures/a&amp;b.tif");
}

}  // namespace
