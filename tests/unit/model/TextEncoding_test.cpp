#include "model/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Prefix lengths that put a case at every place of the vector blocks and
// across the chunk boundaries of the conversions.
const size_t kOffsets[] = {0, 1, 7, 8, 15, 16, 17, 31, 4095, 4096, 8191};

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
        hex += ' ';
    }
    return hex;
}

TEST(ConvertPmToStrutf, EncodesAndStopsWhereUtf8HasNoForm) {
    static const struct {
        std::u16string in;
        std::string expected;
    } cases[] = {
        {u"plain text", "plain text"},
        {u"Gr\u00F6\u00DFe",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {u"\u0080\u07FF\u0800\uFFFF", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"\u20AC 5", "\xE2\x82\xAC 5"},
        {u"\U0001F600!", "\xF0\x9F\x98\x80!"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {u"\x7F\t\n", "\x7F\t\n"},
        {std::u16string(u"ab\0cd", 5), "ab"},
        {std::u16string(u"\0cd", 3), ""},
        {u"ab\xD800", "ab"},  // high surrogate at the end
        {u"ab\xD800"
         "cd",
         "ab"},                     // high surrogate before an ordinary unit
        {u"ab\xD800\xD800", "ab"},  // two high surrogates
        {u"ab\xDC00"
         "cd",
         "ab"},                 // low surrogate alone
        {u"\xDC00\xD800", ""},  // a pair the wrong way round
    };
    for (const auto& c : cases) {
        for (size_t offset : kOffsets) {
            SCOPED_TRACE(Hex(c.expected) + "at offset " + std::to_string(offset));
            const PMString in(std::u16string(offset, u'x') + c.in);
            std::string out = "previous";
            convert_pm_to_strutf(in, out);
            EXPECT_EQ(out, std::string(offset, 'x') + c.expected);
        }
    }
}

TEST(ConvertPmToStrutf, EmptyInputLeavesOutputUntouched) {
    std::string out = "previous";
    convert_pm_to_strutf(PMString(), out);
    EXPECT_EQ(out, "previous");
}

TEST(ConvertStrutfToPm, DecodesUpToTheFirstZeroByte) {
    static const struct {
        std::string in;
        std::u16string expected;
    } cases[] = {
        {"plain text", u"plain text"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         u"Gr\u00F6\u00DFe"},
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\u0080\u07FF\u0800\uFFFF"},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBB\xBF"
         "a",
         u"\uFEFF"
         "a"},  // a leading U+FEFF is text, not a mark
        {std::string("ab\0cd", 5), u"ab"},
        {std::string("ab\0\xFF", 4), u"ab"},  // bytes after the zero are not read
        {std::string("\0\xFF", 2), u""},
    };
    for (const auto& c : cases) {
        for (size_t offset : kOffsets) {
            SCOPED_TRACE(Hex(c.in) + "at offset " + std::to_string(offset));
            PMString out(u"previous");
            convert_strutf_to_pm(std::string(offset, 'x') + c.in, out);
            EXPECT_EQ(out.Units(), std::u16string(offset, u'x') + c.expected);
        }
    }
}

TEST(ConvertStrutfToPm, InvalidUtf8LeavesOutputUntouched) {
    static const std::string cases[] = {
        "\x80",                    // continuation byte without a lead
        "a\xBF",                   //
        "\xC3",                    // sequence cut short at the end
        "\xC3(",                   // lead byte before an ordinary byte
        "\xE2\x82",                //
        "\xF0\x9F\x98",            //
        std::string("\xC3\0", 2),  // cut short by the zero byte
        "\xC0\xAF",                // overlong forms
        "\xC1\xBF",                //
        "\xE0\x80\xAF",            //
        "\xE0\x9F\xBF",            //
        "\xF0\x8F\xBF\xBF",        //
        "\xED\xA0\x80",            // an encoded surrogate
        "\xED\xBF\xBF",            //
        "\xF4\x90\x80\x80",        // past U+10FFFF
        "\xF5\x80\x80\x80",        //
        "\xFE",                    //
        "\xFF",                    //
    };
    for (const std::string& c : cases) {
        for (size_t offset : kOffsets) {
            SCOPED_TRACE(Hex(c) + "at offset " + std::to_string(offset));
            PMString out(u"previous");
            convert_strutf_to_pm(std::string(offset, 'x') + c + "tail", out);
            EXPECT_EQ(out.Units(), u"previous");
        }
    }
    PMString out(u"previous");
    convert_strutf_to_pm("", out);
    EXPECT_EQ(out.Units(), u"previous");
}

TEST(ConvertStrutfToPm, KeepsTheTranslationFlags) {
    PMString out(u"old");
    out.SetTranslatable(kTrue);
    convert_strutf_to_pm("new", out);
    EXPECT_EQ(out.Units(), u"new");
    EXPECT_EQ(out.GetTranslatable(), kTrue);
}

TEST(TextEncoding, LongTextMakesTheRoundTripUnchanged) {
    // 14,000 times a, Omega, euro sign and an emoji: 70,000 units, 140,000 bytes.
    std::u16string units;
    for (int k = 0; k < 14000; ++k) {
        units += u"a\u03A9\u20AC\U0001F600";
    }
    ASSERT_EQ(units.size(), 70000u);
    std::string utf8;
    convert_pm_to_strutf(PMString(units), utf8);
    EXPECT_EQ(utf8.size(), 140000u);
    PMString back;
    convert_strutf_to_pm(utf8, back);
    EXPECT_EQ(back.Units(), units);

    // The same length mostly ASCII with a few others, through the fast path.
    std::u16string mixed(70000, u'e');
    for (size_t k = 37; k < mixed.size(); k += 1009) {
        mixed[k] = u'\u00E9';
    }
    convert_pm_to_strutf(PMString(mixed), utf8);
    convert_strutf_to_pm(utf8, back);
    EXPECT_EQ(back.Units(), mixed);
}

}  // namespace
