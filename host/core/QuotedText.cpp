/*
 * Renders text for quoting in a one-line message. AppendCharacter turns one character into its
 * escaped, replaced or unchanged form. Quote either escapes the whole text or, when the result
 * would pass 2 * endBytes plus the ellipsis, keeps a head and a tail of at most endBytes escaped
 * bytes each around "…". The two public functions differ only in whether the quote and the
 * backslash are escaped for JSON.
 */
#include "core/QuotedText.h"

#include <algorithm>
#include <vector>

#include "core/Unicode.h"

namespace pagehost {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

void AppendEscape(std::string& out, char32_t code) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(code >> shift) & 0xF];
}

// Appends how the character at `text[at]` reads in a message; answers the
// bytes it takes in `text`. No character reads shorter than it is written.
std::size_t AppendCharacter(std::string& out, std::string_view text, std::size_t at, bool json) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
        switch (c) {
            case '\b':
                out += "\\b";
                return 1;
            case '\t':
                out += "\\t";
                return 1;
            case '\n':
                out += "\\n";
                return 1;
            case '\f':
                out += "\\f";
                return 1;
            case '\r':
                out += "\\r";
                return 1;
            case '"':
            case '\\':
                if (json)
                    out += '\\';
                out += static_cast<char>(c);
                return 1;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7F)
            AppendEscape(out, c);
        else
            out += static_cast<char>(c);
        return 1;
    }
    // A byte that starts no well-formed sequence becomes one U+FFFD and consumes only itself, so
    // the next byte is tried afresh.
    const Decoded decoded = DecodeUtf8(text, at);
    if (decoded.length == 0) {
        AppendUtf8(out, kReplacementCharacter);
        return 1;
    }
    const char32_t code = decoded.codePoint;
    // Catches the C1 controls, which sit at 0x80 to 0x9F, and the line and paragraph separators.
    if (code <= 0x9F || code == 0x2028 || code == 0x2029)
        AppendEscape(out, code);
    else
        out.append(text.data() + at, decoded.length);
    return decoded.length;
}

std::string Quote(std::string_view text, std::size_t endBytes, bool json) {
    // The ellipsis is three UTF-8 bytes, so with endBytes 24 a quote holds at most 51 bytes.
    const std::size_t most = 2 * endBytes + kEllipsis.size();
    std::string out;
    // Escaped text can only fit if the raw text does, since no character reads shorter. If
    // escaping made it too long, the result is rebuilt as a head and a tail.
    if (text.size() <= most) {
        for (std::size_t at = 0; at < text.size();)
            at += AppendCharacter(out, text, at, json);
        if (out.size() <= most)
            return out;
        out.clear();
    }
    std::string one;
    std::size_t headEnd = 0;
    // The head grows one whole character at a time while it stays within endBytes, so an escape is
    // never split.
    while (headEnd < text.size()) {
        one.clear();
        const std::size_t length = AppendCharacter(one, text, headEnd, json);
        if (out.size() + one.size() > endBytes)
            break;
        out += one;
        headEnd += length;
    }
    // The last `endBytes` bytes read as at least `endBytes` bytes; the three
    // before them let the reading start where a character does.
    std::size_t from = text.size() - std::min(text.size(), endBytes + 3);
    // When the tail window reaches back into the head, the tail starts where the head stopped, so
    // no byte is quoted twice.
    if (from <= headEnd) {
        from = headEnd;
    } else {
        // Otherwise up to three bytes that start no character are skipped, so the tail begins on a
        // character boundary.
        for (int k = 0; k < 3 && DecodeUtf8(text, from).length == 0; ++k)
            ++from;
    }
    std::vector<std::string> tail;
    for (std::size_t at = from; at < text.size();) {
        tail.emplace_back();
        at += AppendCharacter(tail.back(), text, at, json);
    }
    std::size_t kept = tail.size();
    std::size_t bytes = 0;
    // Keeps the longest run of whole characters at the end whose escaped size fits in endBytes.
    while (kept > 0 && bytes + tail[kept - 1].size() <= endBytes) {
        --kept;
        bytes += tail[kept].size();
    }
    out += kEllipsis;
    for (std::size_t i = kept; i < tail.size(); ++i)
        out += tail[i];
    return out;
}

}  // namespace

std::string QuotedPiece(std::string_view text, std::size_t endBytes) {
    return Quote(text, endBytes, false);
}

std::string QuotedJsonPiece(std::string_view text, std::size_t endBytes) {
    return Quote(text, endBytes, true);
}

}  // namespace pagehost
