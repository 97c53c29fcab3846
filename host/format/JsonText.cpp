#include "format/JsonText.h"

#include <cstdint>
#include <cstring>

#include "core/HugePages.h"
#include "core/Unicode.h"

namespace pagehost {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// High bit set in each byte of `word` that is zero (and possibly in bytes
// above one that is; only whether any is set is used).
inline std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - kOnes) & ~word & kHighs;
}

// Whether any of the eight bytes at `bytes` needs a look of its own: a
// control character, a quote, a backslash or a byte of a non-ASCII
// character.
inline bool NeedsCare(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const std::uint64_t control = (word - 0x2020202020202020ULL) & ~word & kHighs;
    const std::uint64_t quote = ZeroBytes(word ^ (kOnes * '"'));
    const std::uint64_t backslash = ZeroBytes(word ^ (kOnes * '\\'));
    return ((word & kHighs) | control | quote | backslash) != 0;
}

// The escape of an ASCII byte, or null when it stands as it is.
const char* EscapeOf(unsigned char c, char (&buffer)[8]) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default:
            break;
    }
    if (c >= 0x20)
        return nullptr;
    static const char kHex[] = "0123456789abcdef";
    std::memcpy(buffer, "\\u00", 4);
    buffer[4] = kHex[c >> 4];
    buffer[5] = kHex[c & 15];
    buffer[6] = '\0';
    return buffer;
}

// Walks `text`, handing each run of bytes that stand as they are to
// `plain(begin, count)` and each escape to `escaped(text)`. False at the
// first byte that is not well-formed UTF-8.
template <typename Plain, typename Escaped>
bool Walk(std::string_view text, Plain plain, Escaped escaped) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t run = 0;  // start of the current run of plain bytes
    std::size_t i = 0;
    char buffer[8];
    while (i < n) {
        if (i + 8 <= n && !NeedsCare(bytes + i)) {
            i += 8;
            continue;
        }
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            const std::size_t length = DecodeUtf8(text, i).length;
            if (length == 0)
                return false;
            i += length;
            continue;
        }
        const char* escape = EscapeOf(c, buffer);
        if (!escape) {
            ++i;
            continue;
        }
        plain(run, i - run);
        escaped(escape);
        run = ++i;
    }
    plain(run, n - run);
    return true;
}

}  // namespace

std::optional<std::size_t> JsonStringLength(std::string_view text) {
    std::size_t length = 0;
    const bool wellFormed = Walk(
        text, [&](std::size_t, std::size_t count) { length += count; },
        [&](const char* escape) { length += std::strlen(escape); });
    if (!wellFormed)
        return std::nullopt;
    return length;
}

void AppendJsonString(std::string& out, std::string_view text) {
    Walk(
        text, [&](std::size_t begin, std::size_t count) { out.append(text.data() + begin, count); },
        [&](const char* escape) { out += escape; });
}

namespace {

// The value of four hex digits at bytes[i]; -1 when they are not.
long HexQuad(const unsigned char* bytes, std::size_t i, std::size_t n) {
    if (n - i < 4)
        return -1;
    long value = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const unsigned c = bytes[k];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = static_cast<int>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<int>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<int>(c - 'A' + 10);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The place of the quote that closes the string whose body starts at
// `from`; npos when it is not closed.
std::size_t StringEnd(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find('"', from); at != std::string_view::npos;
         at = text.find('"', at + 1)) {
        std::size_t backslashes = 0;
        while (at - backslashes > from && text[at - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return at;
    }
    return std::string_view::npos;
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

}  // namespace

namespace {

// Decoded text appended to a string.
class StringOut {
public:
    explicit StringOut(std::size_t capacity) {
        fText.reserve(capacity);
        AdviseHugePages(fText.data(), fText.capacity());
    }
    void Append(const char* data, std::size_t count) { fText.append(data, count); }
    void Put(char c) { fText += c; }
    void PutCode(char32_t code) { AppendUtf8(fText, code); }
    std::string Take() { return std::move(fText); }

private:
    std::string fText;
};

// Decoded text written over the text it is decoded from, from `base` on.
// Every escape is longer than what it stands for, so the writing never
// overtakes the reading.
class InPlaceOut {
public:
    explicit InPlaceOut(char* base) : fBase(base) {}
    void Append(const char* data, std::size_t count) {
        std::memmove(fBase + fSize, data, count);
        fSize += count;
    }
    void Put(char c) { fBase[fSize++] = c; }
    void PutCode(char32_t code) {
        std::string bytes;
        AppendUtf8(bytes, code);
        Append(bytes.data(), bytes.size());
    }
    std::size_t Size() const { return fSize; }

private:
    char* fBase;
    std::size_t fSize = 0;
};

// Decodes `body` into `out`; false for a body that nlohmann-json refuses.
// `canonical`, when given, tells whether the body is what the writer writes
// for the text.
template <typename Out>
bool Decode(std::string_view body, Out& out, bool* canonical) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    const std::size_t n = body.size();
    // Raw bytes that the reader takes are all ones the writer leaves as they
    // are, and the escapes of the quote, the backslash and \b \f \n \r \t
    // are the writer's own; only the others need a look.
    bool writersOwn = true;
    char escape[8];
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n && !NeedsCare(bytes + i)) {
            i += 8;
            continue;
        }
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            const std::size_t length = DecodeUtf8(body, i).length;
            if (length == 0)
                return false;
            i += length;
            continue;
        }
        if (c < 0x20 || c == '"')
            return false;
        if (c != '\\') {
            ++i;
            continue;
        }
        out.Append(body.data() + run, i - run);
        if (i + 1 >= n)
            return false;
        std::size_t length = 2;
        switch (bytes[i + 1]) {
            case '"':
                out.Put('"');
                break;
            case '\\':
                out.Put('\\');
                break;
            case '/':
                out.Put('/');
                writersOwn = false;
                break;
            case 'b':
                out.Put('\b');
                break;
            case 'f':
                out.Put('\f');
                break;
            case 'n':
                out.Put('\n');
                break;
            case 'r':
                out.Put('\r');
                break;
            case 't':
                out.Put('\t');
                break;
            case 'u': {
                const long unit = HexQuad(bytes, i + 2, n);
                if (unit < 0 || IsLowSurrogate(static_cast<char32_t>(unit)))
                    return false;
                char32_t code = static_cast<char32_t>(unit);
                length = 6;
                if (IsHighSurrogate(code)) {
                    // A high surrogate stands only before a low one.
                    if (n - i < 12 || bytes[i + 6] != '\\' || bytes[i + 7] != 'u')
                        return false;
                    const long low = HexQuad(bytes, i + 8, n);
                    if (low < 0 || !IsLowSurrogate(static_cast<char32_t>(low)))
                        return false;
                    code =
                        CombineSurrogates(static_cast<char16_t>(unit), static_cast<char16_t>(low));
                    length = 12;
                }
                // The writer spells a character with \u only when it is a
                // control character without a short escape, and in lower case.
                // (Read before the decoded text is put: in place, it may go
                // where the escape stood.)
                const char* own =
                    unit < 0x80 ? EscapeOf(static_cast<unsigned char>(unit), escape) : nullptr;
                writersOwn = writersOwn && own && body.compare(i, length, own) == 0;
                out.PutCode(code);
                break;
            }
            default:
                return false;
        }
        i += length;
        run = i;
    }
    out.Append(body.data() + run, n - run);
    if (canonical)
        *canonical = writersOwn;
    return true;
}

}  // namespace

std::optional<std::string> ReadJsonString(std::string_view body, bool* canonical) {
    StringOut out(body.size());
    if (!Decode(body, out, canonical))
        return std::nullopt;
    return out.Take();
}

bool ReadJsonStringInPlace(std::string& text, JsonSpan body, bool* canonical) {
    InPlaceOut out(text.data());
    if (!Decode(std::string_view(text).substr(body.begin, body.length), out, canonical))
        return false;
    text.resize(out.Size());
    return true;
}

std::optional<JsonSpan> FindTopLevelString(std::string_view text, std::string_view key) {
    std::optional<JsonSpan> found;
    // Counts down as well as up in a text that is no JSON.
    std::ptrdiff_t depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '"') {
            const std::size_t end = StringEnd(text, i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            const std::size_t colon = SkipSpace(text, end + 1);
            if (depth == 1 && colon < text.size() && text[colon] == ':' &&
                text.substr(i + 1, end - i - 1) == key) {
                const std::size_t value = SkipSpace(text, colon + 1);
                if (found || value >= text.size() || text[value] != '"')
                    return std::nullopt;
                const std::size_t valueEnd = StringEnd(text, value + 1);
                if (valueEnd == std::string_view::npos)
                    return std::nullopt;
                found = JsonSpan{value + 1, valueEnd - value - 1};
                i = valueEnd + 1;
                continue;
            }
            i = end + 1;
            continue;
        }
        ++i;
    }
    return found;
}

}  // namespace pagehost
