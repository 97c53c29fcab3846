// The lumaInfo envelope with its self-counting bytes value.
#include <gtest/gtest.h>

#include <string>

#include "export/LumaInfoEnvelope.h"

namespace {

// A power of ten here means decimal text that is "1" followed only by zeros. For example, 1000
// qualifies and 1001 does not; 1 itself also qualifies.
bool IsPowerOfTen(size_t value) {
    const std::string text = std::to_string(value);
    return text[0] == '1' && text.find_first_not_of('0', 1) == std::string::npos;
}

// The value of the bytes attribute of a finished envelope.
size_t BytesValue(const std::string& text) {
    const std::string key = "<LIContent bytes=\"";
    // std::stoul reads the digits after the key and stops at the closing quote. If the key is
    // missing, the failure is recorded and 0 is returned.
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? 0 : std::stoul(text.substr(at + key.size()));
}

// The value is base + 1, and the finished length is the length without the value plus the value's
// digit count. For {97, 99, 100, 100}: 97 + 3 digits = 100, which equals the value. For {98, 101,
// 102, 101}: 98 + 3 = 101, one less than the value.
TEST(LumaInfoEnvelope, BytesValueAcrossPowersOfTen) {
    static const struct {
        size_t length;    // the text's length without its value
        size_t base;      // N
        size_t value;     // what the attribute reads
        size_t finished;  // the finished text's length
    } cases[] = {
        {8, 9, 10, 10},
        {9, 11, 12, 11},
        {97, 99, 100, 100},
        {98, 101, 102, 101},
        {99, 102, 103, 102},
        {996, 999, 1000, 1000},
        {997, 1001, 1002, 1001},
        {1230, 1234, 1235, 1234},
        {9995, 9999, 10000, 10000},
        {9996, 10001, 10002, 10001},
        {123456789, 123456798, 123456799, 123456798},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const size_t base = lumainfo_bytes_base(c.length);
        EXPECT_EQ(base, c.base);
        PMString text;
        text.AppendNumber(static_cast<int32>(base));
        // The base goes through PMString and add_size_by, so that this path produces the written
        // value.
        const PMString value = add_size_by(text, 1);
        EXPECT_EQ(value.GetPlatformString(), std::to_string(c.value));
        EXPECT_EQ(c.length + value.GetPlatformString().size(), c.finished);
    }
}

// The number the text holds is parsed and `add` is added. Empty text counts as 0, negative results
// keep their sign, and 2147483646 + 1 reaches the int32 maximum without wrapping.
TEST(LumaInfoEnvelope, AddSizeByAddsToTheNumberTheTextHolds) {
    static const struct {
        const char* text;
        long add;
        const char* sum;
    } cases[] = {{"99", 1, "100"}, {"1234", 1, "1235"}, {"0", 1, "1"},
                 {"", 1, "1"},     {"41", -42, "-1"},   {"2147483646", 1, "2147483647"}};
    for (const auto& c : cases) {
        EXPECT_EQ(add_size_by(c.text, c.add).GetPlatformString(), c.sum) << c.text;
    }
}

TEST(LumaInfoEnvelope, WrapsBothPartsLineByLine) {
    std::string out;
    append_lumainfo_envelope("<Title>\nT\n</Title>\n", "<DocumentWidth>612</DocumentWidth>\n", out);
    const std::string body =
        "<Title>\nT\n</Title>\n"
        "<DocumentWidth>612</DocumentWidth>\n";
    const std::string rest =
        "\" ID=\"#ZBQX_UID_12345#\" Version=\"INDD 1.0\" >\n"
        "<Asset SchemaName=\"LIDocument\" Version=\"1.0\" >\n"
        "<LIDocument>\n" +
        body + "</LIDocument>\n</Asset>\n</LIContent>\n</lumaInfo>";
    // The expected text takes its number from `out` itself, so this comparison fixes only the
    // layout around the number. The next line checks the number.
    const std::string expected =
        "<lumaInfo>\n<LIContent bytes=\"" + std::to_string(BytesValue(out)) + rest;
    EXPECT_EQ(out, expected);
    EXPECT_EQ(BytesValue(out), out.size() + 1);
}

TEST(LumaInfoEnvelope, TheValueCountsTheFinishedTextAtEveryLength) {
    // Bodies whose envelopes run across 1000, 10000 and 100000 bytes, with
    // the layout part empty, ASCII, or Greek (two UTF-8 bytes per letter).
    for (size_t around : {1000u, 10000u, 100000u}) {
        // Fills from around−260 to around−140 make the finished envelope's length cross 1000,
        // 10000 and 100000. This hits both the power-of-ten case, where the value equals the size,
        // and the ordinary case, where it is size + 1.
        for (size_t fill = around - 260; fill < around - 140; ++fill) {
            for (int kind = 0; kind < 3; ++kind) {
                PMString metadata(std::string(fill, 'm').c_str());
                PMString layout;
                if (kind == 1) {
                    layout = PMString("<x>1</x>\n");
                } else if (kind == 2) {
                    layout = PMString("\xCE\xB1\xCE\xB2\n");
                }
                std::string out;
                append_lumainfo_envelope(metadata, layout, out);
                const size_t value = BytesValue(out);
                if (IsPowerOfTen(value)) {
                    // ASSERT stops the three nested loops at the first bad length instead of
                    // reporting thousands of failures.
                    ASSERT_EQ(value, out.size()) << fill << " " << kind;
                } else {
                    ASSERT_EQ(value, out.size() + 1) << fill << " " << kind;
                }
                // The last 11 bytes must be the closing tag.
                ASSERT_EQ(out.compare(out.size() - 11, 11, "</lumaInfo>"), 0);
            }
        }
    }
}

TEST(LumaInfoEnvelope, AppendsAfterWhatTheOutputHeldAndCountsOnlyItself) {
    const PMString metadata(
        "<Title>\n\xCE\xA4\xCE\xAF\xCF\x84\xCE\xBB\xCE\xBF\xCF\x82\n</Title>\n");
    const PMString layout("<DocumentWidth>595</DocumentWidth>\n");
    // The same parts are wrapped once into empty output and once after "kept". The two results
    // must be identical apart from the prefix, so earlier output is neither counted nor changed.
    std::string alone;
    append_lumainfo_envelope(metadata, layout, alone);
    std::string out = "kept";
    append_lumainfo_envelope(metadata, layout, out);
    EXPECT_EQ(out, "kept" + alone);
    // std::string::size counts UTF-8 bytes, so the six Greek letters add twelve to the value.
    EXPECT_EQ(BytesValue(alone), alone.size() + 1) << "Greek letters count two bytes each";
}

}  // namespace
