// PMString: text in from UTF-8 and raw units, out as UTF-8, numbers both
// ways, translation, and the serialised form read back from damaged or
// hostile streams.
#include "PMString.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "IPMStream.h"
#include "InterfacePtr.h"
#include "StreamUtil.h"
#include "WideString.h"
#include "core/StringTables.h"

namespace {

TEST(PMString, FromUtf8AndBack) {
    const PMString text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(text.Units(), u"a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(text.NumUTF16TextChars(), 5);
    EXPECT_EQ(text.CharCount(), 4);
    EXPECT_EQ(text.GetPlatformString(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");

    // Strings from plug-ins are never refused: each byte that starts no
    // character becomes U+FFFD.
    EXPECT_EQ(PMString("a\xC0\xAF"
                       "b\xED\xA0\x80"
                       "c\xE2\x82")
                  .Units(),
              u"a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFD\uFFFD");
    EXPECT_TRUE(PMString(static_cast<const char*>(nullptr)).IsEmpty());

    PMString set("old");
    set.SetCString("\xF4\x90\x80\x80");
    EXPECT_EQ(set.Units(), u"\uFFFD\uFFFD\uFFFD\uFFFD");
    set.SetCString(nullptr);
    EXPECT_TRUE(set.IsEmpty());

    // A WideString made from UTF-8 reads it the same way.
    EXPECT_EQ(WideString("x\xFFy").Units(), u"x\uFFFDy");
    EXPECT_EQ(PMString(WideString(u"\U0001F600")).Units(), u"\U0001F600");
}

TEST(PMString, RawUnitsKeepLoneSurrogates) {
    const UTF16TextChar units[] = {u'a', 0xD83D, 0xDE00, 0xDE00, 0xD83D};
    PMString text;
    text.SetXString(units, 5);
    EXPECT_EQ(text.NumUTF16TextChars(), 5);
    // The pair counts once, each lone surrogate once.
    EXPECT_EQ(text.CharCount(), 4);
    // The UTF-8 form cannot carry a lone surrogate: U+FFFD stands for it.
    EXPECT_EQ(text.GetPlatformString(), "a\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");

    text.SetXString(units, 0);
    EXPECT_TRUE(text.IsEmpty());
    text.SetXString(units, 2);
    text.SetXString(units, -1);
    EXPECT_TRUE(text.IsEmpty());
    text.SetXString(nullptr, 3);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(PMString, AppendingAndComparing) {
    PMString text("ab");
    text.Append(PMString("c"));
    text.Append("\xC3\xA9");
    text.Append(UTF16TextChar(0xD83D));
    text.Append(UTF16TextChar(0xDE00));
    EXPECT_EQ(text.Units(), u"abc\u00E9\U0001F600");

    EXPECT_TRUE(PMString("abc") == "abc");
    EXPECT_FALSE(PMString("abc") == "abd");
    EXPECT_TRUE(PMString("abc") != PMString("ab"));
    EXPECT_TRUE(PMString("ab") < PMString("abc"));
    EXPECT_TRUE(PMString("B") < PMString("a"));  // unit order, not a collation
    EXPECT_FALSE(PMString("") < PMString(""));
    // The flags are no part of the value.
    EXPECT_TRUE(PMString("k", PMString::kTranslateDuringCall) == PMString("k"));
}

TEST(PMString, NumbersOut) {
    struct Case {
        double number;
        int32 digits;
        const char* text;
    };
    const Case cases[] = {
        {1.5, 3, "1.500"},
        {2.0 / 3.0, 2, "0.67"},
        {-2.75, 1, "-2.8"},
        {12.6, 0, "13"},
        // -1: as few digits as read back the same number.
        {150, -1, "150"},
        {150.5, -1, "150.5"},
        {0.1, -1, "0.1"},
        {-0.001, -1, "-0.001"},
        {1e20, -1, "1e+20"},
        {std::numeric_limits<double>::infinity(), -1, "inf"},
        // A large number in fixed notation keeps every digit.
        {1e100, 0,
         "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813"
         "469985856815104"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PMString out("=");
        out.AppendNumber(c.number, c.digits);
        EXPECT_EQ(out.GetPlatformString(), std::string("=") + c.text);
    }
    PMString whole;
    whole.AppendNumber(INT32_MIN);
    whole.AppendNumber(int32(7));
    EXPECT_EQ(whole.GetPlatformString(), "-21474836487");

    // The shortest form reads back as the number it came from.
    for (double number : {0.3, 1.0 / 3.0, 123456.789, 5e-324, 1.7976931348623157e308}) {
        PMString text;
        text.AppendNumber(number, -1);
        int32 error = -1;
        EXPECT_EQ(text.GetAsDouble(&error), number) << text.GetPlatformString();
        EXPECT_EQ(error, 0);
    }
}

TEST(PMString, NumbersIn) {
    struct Case {
        const char* text;
        int32 number;
        double real;
        bool numberOk;
        bool realOk;
    };
    const Case cases[] = {
        {"42", 42, 42, true, true},
        {"  -17 apples", -17, -17, true, true},
        {"2.5", 2, 2.5, true, true},
        {"2147483647", INT32_MAX, 2147483647.0, true, true},
        {"-2147483648", INT32_MIN, -2147483648.0, true, true},
        {"2147483648", 0, 2147483648.0, false, true},
        {"-99999999999999999999", 0, -1e20, false, true},
        {"1e400", 1, 0, true, false},  // past a double's range
        {"nan", 0, 0, false, false},
        {"inf", 0, 0, false, false},
        {"", 0, 0, false, false},
        {"apples", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PMString text(c.text);
        int32 error = -1;
        EXPECT_EQ(text.GetAsNumber(&error), c.number);
        EXPECT_EQ(error == 0, c.numberOk);
        error = -1;
        EXPECT_EQ(text.GetAsDouble(&error), c.real);
        EXPECT_EQ(error == 0, c.realOk);
    }
    EXPECT_EQ(PMString("9").GetAsNumber(), 9);  // the error out is optional
}

TEST(PMString, TranslationGoesThroughTheStringTables) {
    pagehost::StringTables::Instance().Add(u"PMString_test greeting", u"Hello");

    PMString key("PMString_test greeting", PMString::kTranslateDuringCall);
    EXPECT_TRUE(key.GetTranslatable());
    key.Translate();
    EXPECT_EQ(key.GetPlatformString(), "Hello");
    EXPECT_TRUE(key.HasTranslated());
    key.Translate();  // once only: the text is not looked up as a key again
    EXPECT_EQ(key.GetPlatformString(), "Hello");

    PMString plain("PMString_test greeting", PMString::kDontTranslateDuringCall);
    plain.Translate();
    EXPECT_EQ(plain.GetPlatformString(), "PMString_test greeting");
    EXPECT_FALSE(plain.HasTranslated());

    PMString unknown("PMString_test unknown key", PMString::kTranslateDuringCall);
    unknown.Translate();
    EXPECT_EQ(unknown.GetPlatformString(), "PMString_test unknown key");
}

std::vector<uchar> Written(PMString text) {
    std::vector<uchar> bytes;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateVectorStreamWrite(&bytes));
    text.ReadWrite(stream);
    EXPECT_EQ(stream->GetStreamState(), kStreamStateGood);
    return bytes;
}

// Reads `bytes` into a string that holds "kept" before; gives the stream's
// state after.
StreamState ReadInto(PMString& text, const std::vector<uchar>& bytes) {
    text = PMString("kept");
    InterfacePtr<IPMStream> stream(StreamUtil::CreatePointerStreamRead(
        reinterpret_cast<const char*>(bytes.data()), static_cast<uint32>(bytes.size())));
    text.ReadWrite(stream);
    return stream->GetStreamState();
}

TEST(PMString, StreamRoundTrip) {
    PMString lone;
    const UTF16TextChar units[] = {u'a', 0xD83D, 0xDE00, 0xDE00};
    lone.SetXString(units, 4);
    // The count of units, then the units, big-endian; lone surrogates travel
    // as they are.
    EXPECT_EQ(Written(lone),
              (std::vector<uchar>{0, 0, 0, 4, 0x00, 0x61, 0xD8, 0x3D, 0xDE, 0x00, 0xDE, 0x00}));
    for (const PMString& text : {lone, PMString(""), PMString("\xC3\xA9t\xC3\xA9")}) {
        PMString back;
        EXPECT_EQ(ReadInto(back, Written(text)), kStreamStateGood);
        EXPECT_EQ(back, text);
    }
    PMString ignored("x");
    ignored.ReadWrite(nullptr);
    EXPECT_EQ(ignored, "x");
}

TEST(PMString, HostileStreamsLeaveTheStringAsItWas) {
    const struct {
        const char* name;
        std::vector<uchar> bytes;
    } cases[] = {
        // More damaged counts: see PMStringStream in
        // WorkspaceStore_test.cpp.
        {"empty stream", {}},
        {"count cut short", {0, 0, 0}},
        {"largest count, one unit", {0x7F, 0xFF, 0xFF, 0xFF, 0, 0x61}},
        {"count of -1", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"unit cut short", {0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PMString text;
        EXPECT_NE(ReadInto(text, c.bytes), kStreamStateGood);
        EXPECT_EQ(text, "kept");
    }
}

}  // namespace
