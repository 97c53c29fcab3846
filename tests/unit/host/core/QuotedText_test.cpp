// What a message quotes of its input: short, on one line, well-formed UTF-8,
// whatever the input holds.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/QuotedText.h"
#include "core/Unicode.h"

namespace {

using pagehost::QuotedJsonPiece;
using pagehost::QuotedPiece;

// One line of well-formed UTF-8 without a control character.
void ExpectOneCleanLine(const std::string& text, const std::string& what) {
    // This reports malformed UTF-8 but still goes on. Decoding with kReplace lets the control scan
    // run over the same text.
    EXPECT_TRUE(pagehost::IsWellFormedUtf8(text)) << what << ": " << text;
    const auto units = pagehost::Utf8ToUtf16(text, pagehost::Malformed::kReplace);
    for (char16_t unit : *units) {
        // The forbidden units are C0 (below 0x20), DEL and C1 (0x7F to 0x9F), and U+2028/U+2029.
        // Surrogate halves of astral characters lie above these and pass.
        const bool control =
            unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029;
        EXPECT_FALSE(control) << what << ": U+" << std::hex << unsigned(unit) << " in " << text;
    }
}

// The two quoting forms differ only for quote and backslash, which JSON escapes and plain text
// keeps. Each invalid byte, including each byte of an encoded surrogate, becomes one U+FFFD.
TEST(QuotedText, KeepsShortPlainTextAndEscapesWhatWouldBreakTheLine) {
    static const struct {
        const char* name;
        std::string text;
        const char* plain;
        const char* json;
    } cases[] = {
        {"plain", "Layer 1", "Layer 1", "Layer 1"},
        {"empty", "", "", ""},
        {"non-ASCII", "Ebene \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "Ebene \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "Ebene \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"quote and backslash", "a\"b\\c", "a\"b\\c", "a\\\"b\\\\c"},
        {"line breaks", "a\nb\r\tc", "a\\nb\\r\\tc", "a\\nb\\r\\tc"},
        {"other C0", std::string("a\0b\x1b", 4), "a\\u0000b\\u001b", "a\\u0000b\\u001b"},
        {"DEL and C1", "a\x7f\xc2\x85", "a\\u007f\\u0085", "a\\u007f\\u0085"},
        {"line separator",
         "a\xe2\x80\xa8"
         "b",
         "a\\u2028b", "a\\u2028b"},
        {"bad bytes", "a\xff\xc3", "a\xef\xbf\xbd\xef\xbf\xbd", "a\xef\xbf\xbd\xef\xbf\xbd"},
        {"encoded surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedPiece(c.text), c.plain) << c.name;
        EXPECT_EQ(QuotedJsonPiece(c.text), c.json) << c.name;
    }
}

// The default keeps 24 bytes at each end around a three-byte ellipsis; the second argument sets
// the count per end, as with 4 here.
TEST(QuotedText, CutsLongTextToItsHeadAndTail) {
    const std::string digits = "0123456789";
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += digits;
    EXPECT_EQ(QuotedPiece(text), "012345678901234567890123\u2026678901234567890123456789");
    EXPECT_EQ(QuotedPiece(text, 4), "0123\u20266789");
    // 51 bytes are kept whole: the cut would be no shorter.
    EXPECT_EQ(QuotedPiece(text.substr(0, 51)), text.substr(0, 51));
    EXPECT_EQ(QuotedPiece(text.substr(0, 52)),
              "012345678901234567890123\u2026890123456789012345678901");
    // Characters are not split: three-byte characters, 24 bytes at each end.
    std::string euros;
    for (int i = 0; i < 100; ++i)
        euros += "\xe2\x82\xac";
    std::string ends;
    for (int i = 0; i < 8; ++i)
        ends += "\xe2\x82\xac";
    EXPECT_EQ(QuotedPiece(euros), ends + "\u2026" + ends);
    // A text that grows past the bound only once escaped is cut too.
    EXPECT_EQ(QuotedPiece(std::string(30, '\n')),
              "\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\u2026\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n");
}

TEST(QuotedText, AnyBytesGiveOneShortCleanLine) {
    // A fixed seed makes every run the same. About a third of the bytes are random, and the rest
    // come from the troublesome alphabet. NUL is appended separately because the literal would
    // stop at it.
    std::mt19937 random(7);
    const std::string alphabet =
        std::string("ab\n\r\t\"\\\x7f\xc2\x85\xe2\x80\xa8\xff\xf0\x9f\x98\x80") + '\0';
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i) {
            text += random() % 3 == 0 ? static_cast<char>(random() % 256)
                                      : alphabet[random() % alphabet.size()];
        }
        const std::string plain = QuotedPiece(text);
        const std::string json = QuotedJsonPiece(text);
        // The bound is two ends plus the three-byte ellipsis.
        EXPECT_LE(plain.size(), 2 * pagehost::kQuotedEndBytes + 3) << round;
        EXPECT_LE(json.size(), 2 * pagehost::kQuotedEndBytes + 3) << round;
        ExpectOneCleanLine(plain, "plain");
        ExpectOneCleanLine(json, "json");
        // Stopping at the first failing round keeps 2000 rounds from repeating the same report.
        if (HasFailure())
            break;
    }
    // Tens of megabytes quoted cost a few dozen bytes.
    std::string large(30u << 20, 'x');
    // The 0xFF is replaced before the cut. It becomes a three-byte U+FFFD, so the 24-byte tail
    // holds 12 x, U+FFFD and the final 9 x, not the input's last 24 bytes.
    large[large.size() - 10] = '\xff';
    EXPECT_EQ(QuotedPiece(large), std::string(24, 'x') + "\u2026" + std::string(12, 'x') +
                                      "\xef\xbf\xbd" + std::string(9, 'x'));
}

}  // namespace
