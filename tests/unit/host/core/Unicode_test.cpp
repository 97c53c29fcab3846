// The host's text encoding: which UTF-8 and UTF-16 is well-formed, what each
// policy makes of the rest, and the surrogate arithmetic the text model
// leans on.
#include "core/Unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace pagehost {
namespace {

// Shows units as hex, so a failure says which unit differs.
std::string Hex(const std::u16string& units) {
    std::string out;
    // Each entry is four hex digits and a space, six characters with the terminating NUL, so eight
    // bytes are enough for any char16_t.
    char buffer[8];
    for (char16_t unit : units) {
        std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(unit));
        out += buffer;
    }
    return out;
}

// U+FFFD, the replacement character that the replacing policy puts in place of malformed input.
constexpr char16_t R = u'\uFFFD';

TEST(Unicode, Utf8ToUtf16UnderBothPolicies) {
    // `strict` is empty where the bytes are refused; `replaced` is what the
    // replacing policy makes of them (one U+FFFD per byte that starts no
    // well-formed sequence).
    static const struct {
        const char* name;
        std::string bytes;
        std::optional<std::u16string> strict;
        std::u16string replaced;
    } cases[] = {
        {"empty", "", u"", u""},
        {"ascii", "Az~", u"Az~", u"Az~"},
        {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3),
         std::u16string(u"a\0b", 3)},
        {"2 bytes, lowest", "\xC2\x80", u"\u0080", u"\u0080"},
        {"2 bytes, highest", "\xDF\xBF", u"\u07FF", u"\u07FF"},
        {"3 bytes, lowest", "\xE0\xA0\x80", u"\u0800", u"\u0800"},
        {"3 bytes, euro", "\xE2\x82\xAC", u"\u20AC", u"\u20AC"},
        {"3 bytes, before surrogates", "\xED\x9F\xBF", u"\uD7FF", u"\uD7FF"},
        {"3 bytes, after surrogates", "\xEE\x80\x80", u"\uE000", u"\uE000"},
        {"3 bytes, highest", "\xEF\xBF\xBF", u"\uFFFF", u"\uFFFF"},
        {"4 bytes, lowest", "\xF0\x90\x80\x80", u"\U00010000", u"\U00010000"},
        {"4 bytes, emoji", "\xF0\x9F\x98\x80", u"\U0001F600", u"\U0001F600"},
        {"4 bytes, highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", u"\U0010FFFF"},
        {"mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", u"a\u00E9\u20AC\U0001F600z",
         u"a\u00E9\u20AC\U0001F600z"},
        {"overlong 2 (C0)", "\xC0\xAF", std::nullopt, {R, R}},
        {"overlong 2 (C1)", "\xC1\xBF", std::nullopt, {R, R}},
        {"overlong 3", "\xE0\x80\xAF", std::nullopt, {R, R, R}},
        {"overlong 3, highest", "\xE0\x9F\xBF", std::nullopt, {R, R, R}},
        {"overlong 4", "\xF0\x80\x80\xAF", std::nullopt, {R, R, R, R}},
        {"overlong 4, highest", "\xF0\x8F\xBF\xBF", std::nullopt, {R, R, R, R}},
        {"encoded high surrogate", "\xED\xA0\x80", std::nullopt, {R, R, R}},
        {"encoded low surrogate", "\xED\xBF\xBF", std::nullopt, {R, R, R}},
        {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", std::nullopt, {R, R, R, R, R, R}},
        {"past U+10FFFF (F4 90)", "\xF4\x90\x80\x80", std::nullopt, {R, R, R, R}},
        {"past U+10FFFF (F5)", "\xF5\x80\x80\x80", std::nullopt, {R, R, R, R}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", std::nullopt, {R, R, R, R, R}},
        {"FE and FF", "\xFE\xFF", std::nullopt, {R, R}},
        {"stray continuation", "a\x80z", std::nullopt, {u'a', R, u'z'}},
        {"truncated 2 at end", "a\xC3", std::nullopt, {u'a', R}},
        {"truncated 3 at end", "\xE2\x82", std::nullopt, {R, R}},
        {"truncated 4 at end", "\xF0\x9F\x98", std::nullopt, {R, R, R}},
        {"truncated 3 before ascii", "\xE2\x82z", std::nullopt, {R, R, u'z'}},
        {"truncated 4 before a character", "\xF0\x9F\xC3\xA9", std::nullopt, {R, R, u'\u00E9'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto strict = Utf8ToUtf16(c.bytes, Malformed::kRefuse);
        // An ASSERT here ends the whole test at the first case whose strict result is present when
        // it should be absent, or the other way round, so the cases after it are not run.
        ASSERT_EQ(strict.has_value(), c.strict.has_value());
        if (strict) {
            EXPECT_EQ(Hex(*strict), Hex(*c.strict));
        }
        // The checker and the refusing conversion must agree on every input.
        EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.strict.has_value());
        // In "truncated 4 before a character", F0 and 9F each start nothing well-formed and become
        // one R each, while C3 A9 still decodes, giving R, R, U+00E9.
        const auto replaced = Utf8ToUtf16(c.bytes, Malformed::kReplace);
        // The replacing policy always gives a value, however malformed the bytes.
        ASSERT_TRUE(replaced.has_value());
        EXPECT_EQ(Hex(*replaced), Hex(c.replaced));
    }
}

TEST(Unicode, Utf16ToUtf8UnderBothPolicies) {
    // The UTF-8 bytes of U+FFFD, which is what each unpaired surrogate becomes.
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::u16string units;
        bool wellFormed;
        std::string replaced;
    } cases[] = {
        {"empty", u"", true, ""},
        {"ascii and nul", std::u16string(u"a\0b", 3), true, std::string("a\0b", 3)},
        {"every length", u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", true,
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"lone high at end", {u'a', 0xD83D}, false, "a" + r},
        {"lone high before a character", {0xD83D, u'z'}, false, r + "z"},
        {"two highs then a low", {0xD83D, 0xD83D, 0xDE00}, false, r + "\xF0\x9F\x98\x80"},
        {"lone low", {u'a', 0xDE00, u'z'}, false, "a" + r + "z"},
        {"pair the wrong way round", {0xDE00, 0xD83D}, false, r + r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Well-formed here means every surrogate sits in a high-then-low pair. In "two highs then
        // a low" the first high is lone and becomes r, while the second pairs with the low.
        EXPECT_EQ(IsWellFormedUtf16(c.units), c.wellFormed);
        const auto strict = Utf16ToUtf8(c.units, Malformed::kRefuse);
        EXPECT_EQ(strict.has_value(), c.wellFormed);
        if (strict) {
            // On well-formed input the refusing and replacing policies give the same bytes, so one
            // expected string serves both.
            EXPECT_EQ(*strict, c.replaced);
        }
        // value() throws std::bad_optional_access if the replacing policy gave nothing, and that
        // fails the test.
        EXPECT_EQ(Utf16ToUtf8(c.units, Malformed::kReplace).value(), c.replaced);
    }
}

// Every scalar value goes out and comes back as itself, in the number of
// bytes and units its size calls for.
TEST(Unicode, EveryScalarValueRoundTrips) {
    // Surrogate code points are skipped because they are not scalar values, and no encoding
    // carries them, as the next test shows.
    for (char32_t c = 0; c <= kMaxCodePoint; ++c) {
        if (IsSurrogate(c)) {
            continue;
        }
        std::string bytes;
        AppendUtf8(bytes, c);
        // The UTF-8 length by range: U+007F needs 1 byte, U+07FF needs 2, U+0800 needs 3 and
        // U+10000 needs 4.
        const std::size_t want = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        const Decoded fromBytes = DecodeUtf8(bytes, 0);
        std::u16string units;
        AppendUtf16(units, c);
        const Decoded fromUnits = DecodeUtf16(units, 0);
        // All checks share one condition, so a mismatch is reported once with its code point in
        // hex and ends the test, instead of one failure for each of a million values.
        if (bytes.size() != want || fromBytes.length != want || fromBytes.codePoint != c ||
            units.size() != (c > 0xFFFF ? 2u : 1u) || fromUnits.length != units.size() ||
            fromUnits.codePoint != c) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
            return;
        }
    }
}

TEST(Unicode, AppendingWhatNoEncodingCarries) {
    std::string bytes;
    AppendUtf8(bytes, 0xD800);
    AppendUtf8(bytes, 0xDFFF);
    // 0x110000 and 0xFFFFFFFF lie past the last code point and, like the two surrogates, each
    // become the three bytes of U+FFFD, twelve bytes in all.
    AppendUtf8(bytes, 0x110000);
    AppendUtf8(bytes, 0xFFFFFFFF);
    EXPECT_EQ(bytes, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");

    // UTF-16 keeps a surrogate value as the unit it names.
    std::u16string units;
    AppendUtf16(units, 0xD800);
    // UTF-16 has no unit for a value past the last code point either, so 0x110000 becomes U+FFFD.
    AppendUtf16(units, 0x110000);
    EXPECT_EQ(Hex(units), Hex({0xD800, R}));
}

TEST(Unicode, SurrogatesAndPairs) {
    EXPECT_FALSE(IsHighSurrogate(0xD7FF));
    EXPECT_TRUE(IsHighSurrogate(0xD800));
    EXPECT_TRUE(IsHighSurrogate(0xDBFF));
    EXPECT_FALSE(IsHighSurrogate(0xDC00));
    EXPECT_TRUE(IsLowSurrogate(0xDC00));
    EXPECT_TRUE(IsLowSurrogate(0xDFFF));
    EXPECT_FALSE(IsLowSurrogate(0xE000));
    // Its low sixteen bits are 0xD800, so a check that narrowed the value to a unit first would
    // call it a surrogate.
    EXPECT_FALSE(IsSurrogate(0x1D800));  // not a unit: no surrogate
    // A pair combines as ((high - 0xD800) << 10) + (low - 0xDC00) + 0x10000. For 0xDBFF and 0xDFFF
    // that is 0xFFC00 + 0x3FF + 0x10000 = 0x10FFFF.
    EXPECT_EQ(CombineSurrogates(0xD800, 0xDC00), 0x10000u);
    EXPECT_EQ(CombineSurrogates(0xDBFF, 0xDFFF), 0x10FFFFu);

    // "a", a pair, a lone high, "b", a lone low.
    const std::u16string text = {u'a', 0xD83D, 0xDE00, 0xD83D, u'b', 0xDE00};
    static const struct {
        std::size_t at;
        bool splits;
        char32_t codePoint;
        std::size_t length;
    } cases[] = {
        {0, false, u'a', 1},   {1, false, 0x1F600, 2}, {2, true, 0xDE00, 1},
        {3, false, 0xD83D, 1}, {4, false, u'b', 1},    {5, false, 0xDE00, 1},
    };
    // At 2 the position lies between the halves of the pair, so it splits the pair, and decoding
    // from there sees the low half alone. At 3 the high is followed by 'b', so it decodes as
    // itself with length 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(SplitsSurrogatePair(text, c.at), c.splits);
        const Decoded d = DecodeUtf16(text, c.at);
        EXPECT_EQ(d.codePoint, c.codePoint);
        EXPECT_EQ(d.length, c.length);
    }
    // The end of the text follows a whole unit, so it splits nothing.
    EXPECT_FALSE(SplitsSurrogatePair(text, text.size()));
    // Six units hold five code points: 'a', the pair counted once, the lone high, 'b' and the lone
    // low.
    EXPECT_EQ(CountCodePoints(text), 5u);
    EXPECT_TRUE(HoldsSurrogatePair(text));
    // Here the low comes before the high, and the second high is followed by 'x', so no
    // high-then-low pair is present.
    EXPECT_FALSE(HoldsSurrogatePair(std::u16string{0xDE00, 0xD83D, u'x', 0xD83D}));
    EXPECT_FALSE(HoldsSurrogatePair(u""));
    // A view that ends between the two units of a pair holds a lone high.
    EXPECT_EQ(DecodeUtf16(std::u16string_view(text.data(), 2), 1).length, 1u);
}

}  // namespace
}  // namespace pagehost
