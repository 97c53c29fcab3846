/*
 * Parses an XMP packet with the toolkit while keeping its long plain element texts out of the
 * parse. PlanPacket finds each long text of an element without attributes and checks that it is
 * plain character data. It then writes a reduced packet in which a marker (marker word, a random
 * nonce, 'n' and an index) stands in the text's place. ParsePlanned parses the reduced packet and
 * accepts it only when every marker comes back once, unchanged, as a simple top-level property;
 * otherwise it parses the whole packet. ParsedPacket owns the toolkit object together with the
 * nonce and the places of the lifted texts, which CompleteParsedPacket later decodes from the same
 * packet and sets.
 */
#include "format/XmpParse.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Unicode.h"
#include "format/ByteWords.h"
#include "format/ToolkitString.h"
#include "format/XmpElementText.h"

namespace pagehost {

namespace {

// Texts shorter than this go through the toolkit as they are.
constexpr std::size_t kLiftBytes = 4096;

// Texts lifted by the last ParsePlanned on this thread: reset to zero as each call starts, and set
// only when a reduced parse is accepted.
thread_local std::size_t tLastLifted = 0;

constexpr std::string_view kExifNamespace = "http://ns.adobe.com/exif/1.0/";

struct Span {
    std::size_t begin;
    std::size_t end;
};

// ASCII only: an element whose name starts or goes on otherwise is not matched by LongTexts, and
// its text stays in the packet.
bool NameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool NameChar(char c) {
    return NameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
}

// The references the toolkit writes, with what they stand for.
struct Reference {
    std::string_view text;
    char value;
};
// Only these spellings are recognised: any other reference (decimal, lower-case hex, another named
// entity) makes ScanText refuse the text. ReferenceAt tests the second byte before comparing the
// whole spelling.
constexpr Reference kReferences[] = {{"&lt;", '<'},   {"&gt;", '>'},    {"&amp;", '&'},
                                     {"&quot;", '"'}, {"&apos;", '\''}, {"&#x9;", '\t'},
                                     {"&#xA;", '\n'}, {"&#xD;", '\r'}};

// The reference that starts at text[i] ("&"), or null.
const Reference* ReferenceAt(std::string_view text, std::size_t i) {
    // At the end of the text the second byte is taken as NUL, which no reference has, so a
    // trailing '&' finds nothing.
    const char second = i + 1 < text.size() ? text[i + 1] : '\0';
    for (const Reference& reference : kReferences) {
        if (reference.text[1] == second &&
            text.compare(i, reference.text.size(), reference.text) == 0)
            return &reference;
    }
    return nullptr;
}

// The length of the well-formed UTF-8 character at text[i] that XML may
// carry; 0 otherwise.
std::size_t CharacterLength(std::string_view text, std::size_t i) {
    const Decoded c = DecodeUtf8(text, i);
    // U+FFFE and U+FFFF are no XML characters.
    return c.codePoint == 0xFFFE || c.codePoint == 0xFFFF ? 0 : c.length;
}

// Default-constructed, as the early returns of ScanText give it, it says not plain, with no
// pieces.
struct TextScan {
    bool plain = false;
    // The pieces of character data that expat reports for the text: each
    // reference, each line break and each run between them.
    std::size_t pieces = 0;
    // The text as the toolkit writes its value.
    ElementTextShape written;
};

// The shape of a value's text as the toolkit writes it, one character of
// the value after the other.
class WrittenShape {
public:
    // `bytes` of the value that the toolkit writes as they are.
    void Plain(std::size_t bytes) {
        // A new piece begins only at the start or after an escape; consecutive plain calls extend
        // one run. For "ab<c": "ab" is one piece of 2 bytes, "&lt;" one of 4 and "c" one of 1,
        // which gives 7 bytes and 3 pieces.
        if (!fInRun)
            ++fShape.pieces;
        fInRun = true;
        fShape.bytes += bytes;
    }
    // One byte of the value, ASCII.
    void Byte(unsigned char c) {
        // A line feed read from the packet is written back by the toolkit as a character
        // reference, so here it counts as an escape piece.
        if (const char* escape = XmpElementEscape(c)) {
            ++fShape.pieces;
            fShape.bytes += std::strlen(escape);
            fInRun = false;
        } else {
            Plain(1);
        }
    }
    const ElementTextShape& Shape() const { return fShape; }

private:
    ElementTextShape fShape;
    bool fInRun = false;
};

// Whether element text is plain character data: UTF-8 text with no markup,
// no carriage return (which XML turns into a line feed), no "]]>", and only
// the references above; and not white space alone. Its value goes to
// `value` when that is given.
TextScan ScanText(std::string_view text, std::string* value) {
    using namespace bytewords;
    // The decoded value is never longer than the text, as each reference shrinks to one byte, so
    // one reservation avoids regrowth.
    if (value)
        value->reserve(text.size());
    TextScan scan;
    WrittenShape written;
    bool visible = false;
    std::size_t run = 0;    // the bytes not yet in `value`
    std::size_t piece = 0;  // the start of the piece being read
    // Counts the bytes from `piece` up to `at` as one piece, if there are any.
    auto endPiece = [&](std::size_t at) {
        if (at > piece)
            ++scan.pieces;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        // A word of eight printable ASCII bytes other than '&', '<' and '>' needs no decoding and
        // stays in the current run. With every byte below 0x7F, adding 0x80 - 0x21 to each cannot
        // carry into the next byte, and it lifts exactly the bytes from '!' upward past 0x7F.
        if (i + 8 <= text.size()) {
            const std::uint64_t word = Load(text.data() + i);
            if ((Control(word) | High(word) | Equal(word, '&') | Equal(word, '<') |
                 Equal(word, '>') | Equal(word, 0x7F)) == 0) {
                // Not all white space: a space is the highest of it.
                visible = visible || ((word + kOnes * (0x80 - 0x21)) & kHighs) != 0;
                written.Plain(8);
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        // A byte above ASCII must begin a whole UTF-8 character that XML allows; a bad one refuses
        // the text.
        if (c >= 0x80) {
            const std::size_t length = CharacterLength(text, i);
            if (length == 0)
                return {};
            visible = true;
            written.Plain(length);
            i += length;
            continue;
        }
        // A reference ends the run before it and is a piece of its own. Its single byte goes into
        // `value`, and the raw bytes after it start the next run. For example, "&amp;" adds '&'
        // and one piece.
        if (c == '&') {
            const Reference* found = ReferenceAt(text, i);
            if (!found)
                return {};
            if (value) {
                value->append(text.data() + run, i - run);
                *value += found->value;
            }
            endPiece(i);
            ++scan.pieces;
            written.Byte(static_cast<unsigned char>(found->value));
            visible = visible || found->value > ' ';
            i += found->text.size();
            run = piece = i;
            continue;
        }
        // The "]]>" test looks back two bytes, so it holds whether the brackets were passed by the
        // word path or one by one.
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F || c == '<' ||
            (c == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']'))
            return {};
        // A line feed ends the piece before it and counts as one piece itself, but it stays in
        // `value` as it is. For "ab&amp;c\nd" the pieces are "ab", "&amp;", "c", the line feed and
        // "d": 5 in all.
        if (c == '\n') {
            endPiece(i);
            ++scan.pieces;
            piece = i + 1;
        }
        written.Byte(c);
        visible = visible || c > ' ';
        ++i;
    }
    if (value)
        value->append(text.data() + run, text.size() - run);
    // `plain` stays false for white space alone, so such a text is never lifted.
    endPiece(text.size());
    scan.plain = visible;
    scan.written = written.Shape();
    return scan;
}

bool PlainText(std::string_view text, std::string* value) {
    return ScanText(text, value).plain;
}

// The long texts of elements without attributes whose content is text
// alone: "<NAME>TEXT</NAME>".
std::vector<Span> LongTexts(std::string_view packet) {
    std::vector<Span> texts;
    std::size_t i = packet.find('<');
    while (i != std::string_view::npos) {
        std::size_t j = i + 1;
        if (j < packet.size() && NameStart(packet[j])) {
            while (j < packet.size() && NameChar(packet[j]))
                ++j;
            // Only a tag closed right after its name, with no attributes or space, is taken. Its
            // text runs to the next '<'; when there is none, the rest of the packet holds no
            // complete element.
            if (j < packet.size() && packet[j] == '>') {
                const std::string_view name = packet.substr(i + 1, j - i - 1);
                const std::size_t begin = j + 1;
                const std::size_t end = packet.find('<', begin);
                if (end == std::string_view::npos)
                    break;
                // Each test runs only after the one before it has proved that enough bytes exist,
                // so no substr starts past the packet's end. A text followed by "</NAME >" or by a
                // child element does not match.
                if (end - begin >= kLiftBytes && packet.substr(end, 2) == "</" &&
                    packet.substr(end + 2, name.size()) == name &&
                    packet.substr(end + 2 + name.size(), 1) == ">")
                    texts.push_back(Span{begin, end});
                // Scanning resumes at the '<' that ended the text, so the text itself is never
                // searched for tags.
                i = end;
                continue;
            }
        }
        i = packet.find('<', i + 1);
    }
    return texts;
}

XmpPtr ParseWhole(std::string_view packet) {
    // Null when the toolkit refuses the packet.
    return xmp_new(packet.data(), packet.size());
}

// Frees the object unless released.
struct Owned {
    XmpPtr xmp;
    // Holds the reduced parse in ParsePlanned, so that each early return frees it; Release hands
    // it to a ParsedPacket once it is accepted.
    ~Owned() {
        if (xmp)
            xmp_free(xmp);
    }
    XmpPtr Release() {
        XmpPtr out = xmp;
        xmp = nullptr;
        return out;
    }
};

}  // namespace

ParsedPacket::ParsedPacket(XmpPtr xmp) : fXmp(xmp) {}

ParsedPacket::ParsedPacket(XmpPtr xmp, std::string nonce, std::vector<DeferredText> texts)
    : fXmp(xmp), fNonce(std::move(nonce)), fTexts(std::move(texts)) {}

ParsedPacket::~ParsedPacket() {
    if (fXmp)
        xmp_free(fXmp);
}

// The moved-from packet keeps a null object, so its destructor frees nothing.
ParsedPacket::ParsedPacket(ParsedPacket&& other) noexcept
    : fXmp(std::exchange(other.fXmp, nullptr)),
      fNonce(std::move(other.fNonce)),
      fTexts(std::move(other.fTexts)) {}

ParsedPacket& ParsedPacket::operator=(ParsedPacket&& other) noexcept {
    // The self-check keeps a packet from freeing the object it is about to take back.
    if (this != &other) {
        if (fXmp)
            xmp_free(fXmp);
        fXmp = std::exchange(other.fXmp, nullptr);
        fNonce = std::move(other.fNonce);
        fTexts = std::move(other.fTexts);
    }
    return *this;
}

// The caller takes over the object; the nonce and texts stay, so markers can still be matched.
XmpPtr ParsedPacket::Release() {
    return std::exchange(fXmp, nullptr);
}

std::string ParsedPacket::Marker(std::size_t index) const {
    return MarkerText(fNonce, index);
}

std::size_t ParsedPacket::IndexOfMarker(std::string_view value) const {
    return MarkerIndex(fNonce, value, fTexts.size());
}

// The span is checked against `packet` and its bytes scanned again, with references decoded into
// the value. The result is nullopt when the span lies outside the packet or its bytes are not
// plain.
std::optional<std::string> DeferredValue(std::string_view packet, const DeferredText& text) {
    std::string value;
    if (text.end > packet.size() || text.begin > text.end ||
        !PlainText(packet.substr(text.begin, text.end - text.begin), &value))
        return std::nullopt;
    return value;
}

std::size_t LastParseLiftedCount() {
    return tLastLifted;
}

std::string MarkerNonce() {
    // Two draws of the system's random source, printed as eight hex digits each, fill 16 of the 32
    // bytes of the buffer.
    std::random_device random;
    char text[32];
    std::snprintf(text, sizeof text, "%08x%08x", random(), random());
    return text;
}

std::size_t MarkerIndex(std::string_view nonce, std::string_view value, std::size_t count) {
    // The prefix is the marker word, the nonce and 'n'. Between one and 19 digits follow, which
    // keeps index * 10 + digit from overflowing a 64-bit size. A leading zero is refused unless it
    // is the only digit, so each index has one spelling, the one MarkerText writes. With count 3,
    // "2" gives 2, while "02" and "3" give kNoText.
    const std::size_t prefix = kMarkerWord.size() + nonce.size() + 1;
    if (value.size() <= prefix || value.size() > prefix + 19 ||
        value.substr(0, kMarkerWord.size()) != kMarkerWord ||
        value.substr(kMarkerWord.size(), nonce.size()) != nonce || value[prefix - 1] != 'n' ||
        (value[prefix] == '0' && value.size() > prefix + 1))
        return ParsedPacket::kNoText;
    std::size_t index = 0;
    for (const char c : value.substr(prefix)) {
        if (c < '0' || c > '9')
            return ParsedPacket::kNoText;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    return index < count ? index : ParsedPacket::kNoText;
}

std::string MarkerText(std::string_view nonce, std::size_t index) {
    std::string marker(kMarkerWord);
    marker += nonce;
    marker += 'n';
    marker += std::to_string(index);
    return marker;
}

std::optional<std::map<std::size_t, std::size_t>> MarkerPlaces(std::string_view text,
                                                               std::string_view nonce,
                                                               std::size_t count) {
    std::map<std::size_t, std::size_t> places;  // place in `text` -> index
    std::vector<bool> seen(count, false);
    // Every occurrence of the nonce must be a whole marker: the marker word before it, a '>'
    // before that, then 'n', digits and "</" after it. Any other occurrence makes the result
    // nullopt.
    for (std::size_t at = text.find(nonce); at != std::string_view::npos;
         at = text.find(nonce, at + 1)) {
        const std::size_t start = at - kMarkerWord.size();
        std::size_t end = at + nonce.size();
        if (at < kMarkerWord.size() + 1 ||
            text.compare(start, kMarkerWord.size(), kMarkerWord) != 0 || end >= text.size() ||
            text[end] != 'n')
            return std::nullopt;
        std::size_t index = 0;
        std::size_t digits = 0;
        for (++end; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end, ++digits)
            index = index * 10 + static_cast<std::size_t>(text[end] - '0');
        // The length check against MarkerText refuses leading zeros, which would be a second
        // spelling of one index; an index seen twice is refused as well.
        if (digits == 0 || index >= count || text[start - 1] != '>' ||
            text.compare(end, 2, "</") != 0 || MarkerText(nonce, index).size() != end - start ||
            seen[index])
            return std::nullopt;
        seen[index] = true;
        // Keyed by place in `text`, so iteration follows the text; indices not found are simply
        // absent.
        places[start] = index;
    }
    return places;
}

PacketPlan PlanPacket(std::string_view packet) {
    PacketPlan plan;
    // Declarations (an encoding, entities) and comments or CDATA sections
    // change what the bytes of a text mean: such packets go whole.
    if (packet.find("<?xml") != std::string_view::npos ||
        packet.find("<!") != std::string_view::npos)
        return plan;
    const std::vector<Span> texts = LongTexts(packet);
    if (texts.empty())
        return plan;
    std::string nonce = MarkerNonce();
    // A nonce already in the packet could let the packet's own text pass for a marker, so such a
    // packet goes whole.
    if (packet.find(nonce) != std::string_view::npos)
        return plan;
    // `reduced` is built from the bytes between lifted texts. A long text that is not plain is
    // copied with those bytes, and indices count lifted texts only.
    std::size_t copied = 0;
    for (const Span& text : texts) {
        const TextScan scan = ScanText(packet.substr(text.begin, text.end - text.begin), nullptr);
        if (!scan.plain)
            continue;
        plan.reduced.append(packet.substr(copied, text.begin - copied));
        plan.reduced += MarkerText(nonce, plan.texts.size());
        copied = text.end;
        plan.texts.push_back(LiftedText{text.begin, text.end, scan.pieces, scan.written});
    }
    // No text qualified: the plan is empty, which ParsePlanned reads as parsing the packet whole.
    if (plan.texts.empty()) {
        plan.reduced.clear();
        return plan;
    }
    plan.reduced.append(packet.substr(copied));
    plan.nonce = std::move(nonce);
    return plan;
}

ParsedPacket ParsePlanned(std::string_view packet, PacketPlan plan) {
    tLastLifted = 0;
    if (plan.texts.empty())
        return ParsedPacket(ParseWhole(packet));
    const std::vector<LiftedText>& lifted = plan.texts;
    const std::string& nonce = plan.nonce;
    Owned xmp{xmp_new(plan.reduced.data(), plan.reduced.size())};
    // `plan` is taken by value, so the reduced text's memory can be released here, once parsed and
    // before the properties are walked.
    std::string().swap(plan.reduced);
    // When the reduced packet fails, the whole packet is tried, so the verdict is the toolkit's on
    // the full text.
    if (!xmp.xmp)
        return ParsedPacket(ParseWhole(packet));

    // Each marker once, unchanged, as a simple top-level property's value.
    std::vector<std::optional<DeferredText>> places(lifted.size());
    std::size_t found = 0;
    {
        // Walks every property of the reduced parse. A value that holds the nonce must be a
        // marker, seen once, with options 0 and a path without '/', '[' or '?' (a simple top-level
        // property), outside the exif namespace. One miss stops the walk.
        XmpIteratorPtr iterator = xmp_iterator_new(xmp.xmp, nullptr, nullptr, XMP_ITER_PROPERTIES);
        if (!iterator)
            return ParsedPacket(ParseWhole(packet));
        ToolkitString schema, path, value;
        std::uint32_t options = 0;
        bool alike = true;
        while (alike &&
               xmp_iterator_next(iterator, schema.get(), path.get(), value.get(), &options)) {
            const std::string_view text = value.view();
            if (text.find(nonce) == std::string_view::npos)
                continue;
            const std::size_t index = MarkerIndex(nonce, text, lifted.size());
            // The toolkit's repairs after parsing read the exif dates (a GPS
            // time stamp takes its date from another): a marker there would
            // not be repaired as the text is.
            alike = index != ParsedPacket::kNoText && options == 0 &&
                    path.view().find_first_of("/[?") == std::string_view::npos &&
                    schema.view() != kExifNamespace && !places[index];
            if (alike) {
                places[index] =
                    DeferredText{std::string(schema.view()), std::string(path.view()),
                                 lifted[index].begin, lifted[index].end, lifted[index].written};
                ++found;
            }
        }
        xmp_iterator_free(iterator);
        // Each lifted text must come back exactly once, or its text would be missing from the
        // object; otherwise the whole packet is parsed instead.
        if (!alike || found != lifted.size())
            return ParsedPacket(ParseWhole(packet));
    }
    std::vector<DeferredText> deferred;
    deferred.reserve(places.size());
    // `found` equals the number of texts and no index repeats, so every slot is filled and the
    // dereference holds. The deferred texts stay in index order, matching their markers.
    for (std::optional<DeferredText>& place : places)
        deferred.push_back(std::move(*place));
    tLastLifted = lifted.size();
    return ParsedPacket(xmp.Release(), std::move(plan.nonce), std::move(deferred));
}

ParsedPacket ParsePacketDeferred(std::string_view packet) {
    return ParsePlanned(packet, PlanPacket(packet));
}

bool CompleteParsedPacket(ParsedPacket& parsed, std::string_view packet) {
    // `packet` must be the text the plan was made from, as the spans index into it. On the first
    // failure the object keeps the texts already set.
    for (const DeferredText& text : parsed.Texts()) {
        const std::optional<std::string> value = DeferredValue(packet, text);
        if (!value || !xmp_set_property(parsed.Object(), text.schema.c_str(), text.path.c_str(),
                                        value->c_str(), 0))
            return false;
    }
    return true;
}

XmpPtr ParsePacket(std::string_view packet) {
    ParsedPacket parsed = ParsePacketDeferred(packet);
    if (!parsed.Object())
        return nullptr;
    // A failed completion drops the deferred parse, which `parsed` frees, and parses the whole
    // packet; the caller owns whatever is returned.
    if (!CompleteParsedPacket(parsed, packet))
        return ParseWhole(packet);
    return parsed.Release();
}

}  // namespace pagehost
