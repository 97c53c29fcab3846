/*
 * Checks check_for_unallowed_symb, which copies text while escaping & < > " as entities and
 * dropping control units other than tab, LF and CR, as well as U+FFFE and U+FFFF. Its return value
 * says whether escaping or dropping changed anything. The text stops at the first unit with no
 * UTF-8 form, such as U+0000 or a lone surrogate, and that stop alone is no change. Every case
 * runs behind prefixes of many lengths, with and without trailing text, into a new, the same or an
 * already used output. The one-shot static m_convert_unc_path, when set, makes the next call first
 * turn a server volume path into UNC form using the fake `mount`, and that call clears it.
 */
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
    // The flag is a static shared by every test, so it is cleared on both sides to keep one test's
    // request from reaching another.
    void SetUp() override { QEX5PRVPageItemCollector::m_convert_unc_path = false; }
    void TearDown() override { QEX5PRVPageItemCollector::m_convert_unc_path = false; }
};

TEST_F(CheckForUnallowedSymb, EscapesSpecialsAndRemovesControlBytes) {
    static const struct {
        std::u16string in;
        std::u16string expected;
        bool changed;
        bool ends;  // the text ends inside the case
    } cases[] = {
        {u"black & white", u"black &amp; white", true, false},
        {u"a<b>", u"a&lt;b&gt;", true, false},
        {u"\"", u"&quot;", true, false},
        {u"&amp;", u"&amp;amp;", true, false},
        {u"&lt;", u"&amp;lt;", true, false},
        {u"&&<<>>\"\"", u"&amp;&amp;&lt;&lt;&gt;&gt;&quot;&quot;", true, false},
        {u"a&b&c&d&e&f&g&h&", u"a&amp;b&amp;c&amp;d&amp;e&amp;f&amp;g&amp;h&amp;", true, false},
        {u"it's", u"it's", false, false},
        {u"tab\tline\ncarriage\r", u"tab\tline\ncarriage\r", false, false},
        {u"a\x01"
         u"b\x0B\x0C"
         u"c\x1F",
         u"abc", true, false},
        {u"\x7F", u"\x7F", false, false},
        {u"\u0126\u0122\u013C\u013E", u"\u0126\u0122\u013C\u013E", false, false},
        {u"\u8000&\uFFFD<\uAC00\u9F26\uE03C", u"\u8000&amp;\uFFFD&lt;\uAC00\u9F26\uE03C", true,
         false},
        // No XML text may hold the two noncharacters; full-width forms stay.
        {u"a\uFFFE\uFF21\uFFFFb", u"a\uFF21b", true, false},
        {u"\uFF01\uFF5E", u"\uFF01\uFF5E", false, false},
        {u"Gr\u00F6\u00DFe \U0001F600", u"Gr\u00F6\u00DFe \U0001F600", false, false},
        {u"\U0001F600&\U0001F600", u"\U0001F600&amp;\U0001F600", true, false},
        {u"\\\\fs1\\Share", u"\\\\fs1\\Share", false, false},
        {u"", u"", false, false},
        {u"\x01\x02\x1B", u"", true, false},
        // The text ends where its UTF-8 form ends.
        {std::u16string(u"a&\0<\x01", 5), u"a&amp;", true, true},
        {std::u16string(u"a\0<\x01", 4), u"a", false, true},
        {u"a&\xD800<", u"a&amp;", true, true},
        {u"a\xDC00<", u"a", false, true},
        {u"a\xD800", u"a", false, true},
    };
    // Prefixes put each case at every place of a block and across the chunk
    // boundary; the text after it puts it where whole blocks are read.
    static const size_t offsets[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 2047, 2048};
    // 80 units after each case carry the text past the case and through whole blocks.
    const std::u16string suffix(80, u'y');
    for (size_t k = 0; k < sizeof(cases) / sizeof(cases[0]); ++k) {
        const auto& c = cases[k];
        for (size_t offset : offsets) {
            const std::u16string prefix(offset, u'x');
            SCOPED_TRACE(::testing::Message() << "case " << k << ", offset " << offset);
            // When the case ends the text, the suffix is dropped from the expected result, since
            // nothing after the cut is copied.
            const std::u16string expected = prefix + c.expected + (c.ends ? u"" : suffix);
            const PMString in(prefix + c.in + suffix);
            PMString fresh;
            // A case like "a\0<" returns false: the text stops before the "<", and stopping is not
            // a change.
            EXPECT_EQ(QEX5PRVPageItemCollector::check_for_unallowed_symb(in, fresh), c.changed);
            EXPECT_EQ(fresh.Units(), expected);

            // The input and output are the same object, so the function must not overwrite text it
            // still has to read.
            PMString in_place(prefix + c.in + suffix);
            EXPECT_EQ(QEX5PRVPageItemCollector::check_for_unallowed_symb(in_place, in_place),
                      c.changed);
            EXPECT_EQ(in_place.Units(), expected);

            // An output that already holds text must end up with the result alone, not the old
            // text followed by it.
            PMString used(u"earlier text");
            QEX5PRVPageItemCollector::check_for_unallowed_symb(in, used);
            EXPECT_EQ(used.Units(), expected);

            // The case at the very end of the text.
            PMString at_end;
            // Without the suffix, a case that ends inside a block meets the end of the text
            // itself.
            QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(prefix + c.in), at_end);
            EXPECT_EQ(at_end.Units(), prefix + c.expected);
        }
    }
}

TEST_F(CheckForUnallowedSymb, LongTextDenseWithSpecials) {
    // Runs of every length from 0 to 40 between the special and control
    // characters, over several chunks; the expected text is built alongside.
    static const struct {
        char16_t unit;
        const char16_t* becomes;
    } specials[] = {{u'&', u"&amp;"},  {u'<', u"&lt;"}, {u'>', u"&gt;"},
                    {u'"', u"&quot;"}, {u'\x02', u""},  {u'\n', u"\n"}};
    std::u16string text, expected;
    for (size_t k = 0; text.size() < 50000; ++k) {
        // 7 and 41 share no factor, so every run length from 0 to 40 appears once in each 41
        // steps: k = 0, 1, 6 give runs 0, 7 and 1. The loop stops once the text reaches 50000
        // units.
        const size_t run = (k * 7) % 41;
        text.append(run, u'r');
        expected.append(run, u'r');
        text += specials[k % 6].unit;
        expected += specials[k % 6].becomes;
    }
    PMString out;
    // True, because the text holds specials to escape and a control unit to drop.
    EXPECT_TRUE(QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(text), out));
    EXPECT_EQ(out.Units(), expected);
}

// ö and ß take two UTF-8 bytes each, so the escaped "Größe" is 7 bytes, the count a Story element
// reports.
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

// The conversion comes first and the escaping after it, so the & and quotes within the converted
// path are escaped too.
TEST_F(CheckForUnallowedSymb, ConvertsAPathOnAServerVolumeBeforeEscaping) {
    FakeCommands fake;
    fake.SetOutput("mount", "//user@fs1/Share on /Volumes/Share (smbfs, nodev)\n");
    QEX5PRVPageItemCollector::m_convert_unc_path = true;
    PMString out;
    EXPECT_TRUE(QEX5PRVPageItemCollector::check_for_unallowed_symb(
        PMString(u"/Volumes/Share/R&D/\"x\".tif"), out));
    EXPECT_EQ(out.Units(), u"\\\\fs1\\Share\\R&amp;D\\&quot;x&quot;.tif");
    // The call clears the request it consumed.
    EXPECT_FALSE(QEX5PRVPageItemCollector::m_convert_unc_path);

    // The conversion alone does not count as a change.
    QEX5PRVPageItemCollector::m_convert_unc_path = true;
    // True is returned only for escaping or dropping. A path changed only by the conversion gives
    // false, but the output still holds the UNC form.
    EXPECT_FALSE(
        QEX5PRVPageItemCollector::check_for_unallowed_symb(PMString(u"/Volumes/Share/a.tif"), out));
    EXPECT_EQ(out.Units(), u"\\\\fs1\\Share\\a.tif");
}

// Whatever the first input is, the call consumes the request. So the second call leaves a server
// path alone, and the empty log shows neither call ran `mount`.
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

// Byte 0xFF cannot be part of valid UTF-8, so the conversion is given up. The path keeps its Mac
// form, is still escaped, and replaces the output's earlier text.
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
