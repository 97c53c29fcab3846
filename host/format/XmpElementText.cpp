/*
 * Writes, measures and checks element text the way the XMP toolkit escapes a property's value. One
 * walker splits a value into runs kept as they are and single bytes replaced by an escape.
 * Appending and measuring both go through that walker, so the text written and its counted shape
 * cannot disagree. A one-time probe of the toolkit tells whether its own escaping matches.
 */
#include "format/XmpElementText.h"

#include <exempi/xmp.h>

#include <algorithm>

#include "format/ByteWords.h"
#include "format/XmpSerialise.h"

namespace pagehost {

namespace {

// Hands each run of bytes that stand as they are to `plain(begin, count)`
// and each escape to `escaped(text)`.
template <typename Plain, typename Escaped>
void WalkElementText(std::string_view value, Plain plain, Escaped escaped) {
    using namespace bytewords;
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        // A word of eight bytes with none flagged holds no escape and is skipped whole; otherwise
        // only byte i is tested, and the next word starts one byte on.
        if (i + 8 <= value.size()) {
            const std::uint64_t word = Load(value.data() + i);
            if ((Control(word) | Equal(word, '&') | Equal(word, '<') | Equal(word, '>')) == 0) {
                i += 8;
                continue;
            }
        }
        if (const char* escape = XmpElementEscape(static_cast<unsigned char>(value[i]))) {
            // The run before an escape may be empty (two escapes in a row, or one at the start),
            // so `plain` can get a count of zero.
            plain(run, i - run);
            escaped(escape);
            run = i + 1;
        }
        ++i;
    }
    plain(run, value.size() - run);
}

}  // namespace

const char* XmpElementEscape(unsigned char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '\t':
            return "&#x9;";
        case '\n':
            return "&#xA;";
        case '\r':
            return "&#xD;";
        default:
            return nullptr;
    }
}

void AppendXmpElementText(std::string& out, std::string_view value) {
    WalkElementText(
        value,
        [&](std::size_t begin, std::size_t count) { out.append(value.data() + begin, count); },
        [&](const char* escape) { out += escape; });
}

ElementTextShape XmpElementTextShape(std::string_view value) {
    ElementTextShape shape;
    WalkElementText(
        value,
        [&](std::size_t, std::size_t count) {
            shape.bytes += count;
            // Empty runs add no piece. For "a&b": bytes 1 + 5 + 1 = 7, pieces 3.
            shape.pieces += count != 0 ? 1 : 0;
        },
        [&](const char* escape) {
            shape.bytes += std::char_traits<char>::length(escape);
            ++shape.pieces;
        });
    return shape;
}

bool IsPlainElementText(std::string_view value) {
    using namespace bytewords;
    std::size_t i = 0;
    for (; i + 8 <= value.size(); i += 8) {
        const std::uint64_t word = Load(value.data() + i);
        if ((Control(word) | Equal(word, 0x7F)) != 0)
            break;
    }
    // The word scan stops at the first word holding a control byte or delete; from there on each
    // byte is checked alone, with tab, line feed and carriage return allowed.
    return std::none_of(value.begin() + static_cast<std::ptrdiff_t>(i), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
    });
}

bool ToolkitEscapesAlike() {
    // Worked out once per process by a function-local static. A toolkit that cannot create the
    // object or set the property counts as unlike, as `text` then stays empty.
    static const bool alike = [] {
        std::string value = "\t\n\r";
        for (int c = 0x20; c < 0x7F; ++c)
            value += static_cast<char>(c);
        value += "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80]]>";
        XmpPtr probe = xmp_new_empty();
        if (!probe)
            return false;
        constexpr const char* kBasic = "http://ns.adobe.com/xap/1.0/";
        std::string text;
        if (xmp_set_property(probe, kBasic, "Nickname", value.c_str(), 0))
            text = SerialiseXmp(probe);
        xmp_free(probe);
        std::string expected = "<xmp:Nickname>";
        AppendXmpElementText(expected, value);
        expected += "</xmp:Nickname>";
        return !text.empty() && text.find(expected) != std::string::npos;
    }();
    return alike;
}

}  // namespace pagehost
