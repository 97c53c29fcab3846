#include "model/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Prefix lengths that put a case at every place of the vector blocks and
// across the chunk boundaries of the conversions.
const size_t kOffsets[] = {0, 1, 7, 8, 15, 16, 17, 31, 4095, 4096, 8191};
// Text after a case, so that the case lies where whole blocks are read.
constexpr size_t kSuffix = 80;

// Filler texts in three scripts, in UTF-16 and in the UTF-8 they must give:
// the conversions take other ways through mostly ASCII, scattered accented
// and Greek text.
struct Filler {
    const char* name;
    std::u16string units;  // one period of single-unit characters
    std::string bytes;     // its UTF-8
};
const Filler kFillers[] = {
    {"ascii", u"x", "x"},
    // Runs of 8 and of 36 ASCII characters between accented letters.
    {"scattered", u"abcdefgh\u00E9abcdefghijklmnopqrstuvwxyz0123456789\u00FC",
     "abcdefgh\xC3\xA9"
     "abcdefghijklmnopqrstuvwxyz0123456789\xC3\xBC"},
    {"greek", u"\u03B1\u03B2 ", "\xCE\xB1\xCE\xB2 "},
};

// The first `length` units of the filler's text, and their UTF-8.
void Fill(const Filler& f, size_t length, std::u16string& units, std::string& bytes) {
    units.clear();
    bytes.clear();
    // Byte offset of each unit of the period: ASCII takes one, the others two.
    std::vector<size_t> start;
    size_t at = 0;
    for (char16_t u : f.units) {
        start.push_back(at);
        at += u < 0x80 ? 1 : 2;
    }
    for (size_t k = 0; k < length; ++k) {
        const size_t j = k % f.units.size();
        units += f.units[j];
        bytes += f.bytes.substr(start[j], f.units[j] < 0x80 ? 1 : 2);
    }
}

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
        bool ends;  // the text ends inside the case
    } cases[] = {
        {u"plain text", "plain text", false},
        {u"Gr\u00F6\u00DFe",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         false},
        {u"\u0080\u07FF\u0800\uFFFF", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", false},
        {u"\u20AC 5", "\xE2\x82\xAC 5", false},
        {u"\U0001F600!", "\xF0\x9F\x98\x80!", false},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF", false},
        {u"\x7F\t\n", "\x7F\t\n", false},
        {std::u16string(u"ab\0cd", 5), "ab", true},
        {std::u16string(u"\0cd", 3), "", true},
        {u"ab\xD800", "ab", true},  // high surrogate before the filler
        {u"ab\xD800"
         "cd",
         "ab", true},                     // high surrogate before an ordinary unit
        {u"ab\xD800\xD800", "ab", true},  // two high surrogates
        {u"ab\xDC00"
         "cd",
         "ab", true},                 // low surrogate alone
        {u"\xDC00\xD800", "", true},  // a pair the wrong way round
    };
    for (const Filler& filler : kFillers) {
        for (const auto& c : cases) {
            for (size_t offset : kOffsets) {
                SCOPED_TRACE(Hex(c.expected) + "after " + std::to_string(offset) + " " +
                             filler.name);
                std::u16string prefix, suffix;
                std::string prefix_bytes, suffix_bytes;
                Fill(filler, offset, prefix, prefix_bytes);
                Fill(filler, kSuffix, suffix, suffix_bytes);
                std::string out = "previous";
                convert_pm_to_strutf(PMString(prefix + c.in + suffix), out);
                EXPECT_EQ(out, prefix_bytes + c.expected + (c.ends ? "" : suffix_bytes));
            }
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
        bool ends;  // a zero byte inside the case
    } cases[] = {
        {"plain text", u"plain text", false},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         u"Gr\u00F6\u00DFe", false},
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\u0080\u07FF\u0800\uFFFF", false},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!", false},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", false},
        {"\xEF\xBB\xBF"
         "a",
         u"\uFEFF"
         "a",
         false},  // U+FEFF is text here, not a mark
        {std::string("ab\0cd", 5), u"ab", true},
        {std::string("ab\0\xFF", 4), u"ab", true},  // bytes after the zero are not read
        {std::string("\0\xFF", 2), u"", true},
    };
    for (const Filler& filler : kFillers) {
        for (const auto& c : cases) {
            for (size_t offset : kOffsets) {
                SCOPED_TRACE(Hex(c.in) + "after " + std::to_string(offset) + " " + filler.name);
                std::u16string prefix, suffix;
                std::string prefix_bytes, suffix_bytes;
                Fill(filler, offset, prefix, prefix_bytes);
                Fill(filler, kSuffix, suffix, suffix_bytes);
                PMString out(u"previous");
                convert_strutf_to_pm(prefix_bytes + c.in + suffix_bytes, out);
                EXPECT_EQ(out.Units(), prefix + c.expected + (c.ends ? u"" : suffix));
            }
        }
    }
}

TEST(ConvertStrutfToPm, InvalidUtf8LeavesOutputUntouched) {
    static const std::string cases[] = {
        "\x80",                    // continuation byte without a lead
        "a\xBF",                   //
        "\xC3",                    // sequence cut short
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
    for (const Filler& filler : kFillers) {
        for (const std::string& c : cases) {
            for (size_t offset : kOffsets) {
                SCOPED_TRACE(Hex(c) + "after " + std::to_string(offset) + " " + filler.name);
                std::u16string prefix, suffix;
                std::string prefix_bytes, suffix_bytes;
                Fill(filler, offset, prefix, prefix_bytes);
                Fill(filler, kSuffix, suffix, suffix_bytes);
                PMString out(u"previous");
                convert_strutf_to_pm(prefix_bytes + c + suffix_bytes, out);
                EXPECT_EQ(out.Units(), u"previous");
            }
        }
    }
    // A sequence cut short by the very end of the text.
    PMString out(u"previous");
    convert_strutf_to_pm(std::string(100, 'x') + "\xE2\x82", out);
    EXPECT_EQ(out.Units(), u"previous");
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

    // Each filler at that length, and the three of them one after another.
    std::u16string all;
    std::string all_bytes;
    for (const Filler& filler : kFillers) {
        SCOPED_TRACE(filler.name);
        std::u16string text;
        std::string bytes;
        Fill(filler, 70000, text, bytes);
        convert_pm_to_strutf(PMString(text), utf8);
        EXPECT_EQ(utf8, bytes);
        convert_strutf_to_pm(utf8, back);
        EXPECT_EQ(back.Units(), text);
        all += text;
        all_bytes += bytes;
    }
    convert_pm_to_strutf(PMString(all), utf8);
    EXPECT_EQ(utf8, all_bytes);
    convert_strutf_to_pm(utf8, back);
    EXPECT_EQ(back.Units(), all);
}

}  // namespace
