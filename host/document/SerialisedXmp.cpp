#include "document/SerialisedXmp.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "document/DeferredXmp.h"
#include "format/ByteWords.h"
#include "format/DocumentError.h"
#include "format/ToolkitString.h"
#include "format/XmpParse.h"

namespace pagehost {

namespace {

// Values shorter than this go through the toolkit as they are.
constexpr std::size_t kLiftBytes = 4096;

// The escape of a byte of element text, or null when it stands as it is.
const char* EscapeOf(unsigned char c) {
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

}  // namespace

bool IsPlainElementText(std::string_view value) {
    using namespace bytewords;
    std::size_t i = 0;
    for (; i + 8 <= value.size(); i += 8) {
        const std::uint64_t word = Load(value.data() + i);
        if ((Control(word) | Equal(word, 0x7F)) != 0)
            break;
    }
    return std::none_of(value.begin() + static_cast<std::ptrdiff_t>(i), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
    });
}

namespace {

std::string Serialise(XmpPtr xmp) {
    ToolkitString buffer;
    if (!xmp_serialize(xmp, buffer.get(), 0, 0))
        return {};
    return std::string(buffer.view());
}

// Whether the toolkit writes element text as AppendXmpElementText does,
// tried on every character that may be lifted.
bool ToolkitEscapesAlike() {
    static const bool alike = [] {
        std::string value = "\t\n\r";
        for (int c = 0x20; c < 0x7F; ++c)
            value += static_cast<char>(c);
        value += "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80]]>";
        XmpPtr probe = xmp_new_empty();
        if (!probe)
            return false;
        constexpr const char* kBasic = "http://ns.adobe.com/xap/1.0/";
        const bool set = xmp_set_property(probe, kBasic, "Nickname", value.c_str(), 0);
        const std::string text = set ? Serialise(probe) : std::string();
        xmp_free(probe);
        std::string expected = "<xmp:Nickname>";
        AppendXmpElementText(expected, value);
        expected += "</xmp:Nickname>";
        return !text.empty() && text.find(expected) != std::string::npos;
    }();
    return alike;
}

}  // namespace

namespace {

// Hands each run of bytes that stand as they are to `plain(begin, count)`
// and each escape to `escaped(text)`.
template <typename Plain, typename Escaped>
void WalkElementText(std::string_view value, Plain plain, Escaped escaped) {
    using namespace bytewords;
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        if (i + 8 <= value.size()) {
            const std::uint64_t word = Load(value.data() + i);
            if ((Control(word) | Equal(word, '&') | Equal(word, '<') | Equal(word, '>')) == 0) {
                i += 8;
                continue;
            }
        }
        if (const char* escape = EscapeOf(static_cast<unsigned char>(value[i]))) {
            plain(run, i - run);
            escaped(escape);
            run = i + 1;
        }
        ++i;
    }
    plain(run, value.size() - run);
}

// The places in `text` of the markers made with `nonce`, each with its index
// (below `count`): none when one does not stand alone as the text of its
// element, or the nonce stands anywhere else.
std::optional<std::map<std::size_t, std::size_t>> MarkerPlaces(const std::string& text,
                                                               std::string_view nonce,
                                                               std::size_t count) {
    std::map<std::size_t, std::size_t> places;  // place in `text` -> index
    for (std::size_t at = text.find(nonce); at != std::string::npos;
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
        if (digits == 0 || index >= count || text[start - 1] != '>' ||
            text.compare(end, 2, "</") != 0 || MarkerText(nonce, index).size() != end - start)
            return std::nullopt;
        places[start] = index;
    }
    return places;
}

std::size_t ElementTextSize(std::string_view value) {
    std::size_t size = 0;
    WalkElementText(
        value, [&](std::size_t, std::size_t count) { size += count; },
        [&](const char* escape) { size += std::strlen(escape); });
    return size;
}

}  // namespace

void AppendXmpElementText(std::string& out, std::string_view value) {
    WalkElementText(
        value,
        [&](std::size_t begin, std::size_t count) { out.append(value.data() + begin, count); },
        [&](const char* escape) { out += escape; });
}

SerialisedXmp::SerialisedXmp(XmpPtr xmp) : fXmp(xmp) {
    std::vector<Lifted> candidates;
    if (ToolkitEscapesAlike()) {
        // Long simple properties at the top of their schema, with no
        // qualifiers and no options: written as element text.
        XmpIteratorPtr iterator = xmp_iterator_new(xmp, nullptr, nullptr, XMP_ITER_PROPERTIES);
        ToolkitString schema, path, value;
        std::uint32_t options = 0;
        while (iterator &&
               xmp_iterator_next(iterator, schema.get(), path.get(), value.get(), &options)) {
            if (path.view().empty())
                continue;  // a schema's own node
            const bool top = path.view().find_first_of("/[?") == std::string_view::npos;
            if (top && options == 0 && value.view().size() >= kLiftBytes &&
                IsPlainElementText(value.view()))
                candidates.push_back(
                    Lifted{std::string(schema.view()), std::string(path.view()), 0, 0});
            if (top)
                xmp_iterator_skip(iterator, XMP_ITER_SKIPSUBTREE);
        }
        if (iterator)
            xmp_iterator_free(iterator);
    }
    if (candidates.empty() || !SerialiseLifted(candidates))
        SerialisePlainly();
}

void SerialisedXmp::SerialisePlainly() {
    fLifted.clear();
    fFrame = Serialise(fXmp);
    fSize = fFrame.size();
}

bool SerialisedXmp::SerialiseLifted(const std::vector<Lifted>& candidates) {
    const std::string nonce = MarkerNonce();
    // Out of the object while the toolkit writes; back whatever happens.
    std::vector<std::string> kept;
    kept.reserve(candidates.size());
    struct PutBack {
        XmpPtr xmp;
        const std::vector<Lifted>& candidates;
        std::vector<std::string>& kept;
        ~PutBack() {
            for (std::size_t i = 0; i < kept.size(); ++i) {
                xmp_set_property(xmp, candidates[i].schema.c_str(), candidates[i].path.c_str(),
                                 kept[i].c_str(), 0);
                std::string().swap(kept[i]);
            }
        }
    };
    std::string text;
    std::size_t valueBytes = 0;
    {
        PutBack putBack{fXmp, candidates, kept};
        ToolkitString value;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            std::uint32_t options = 0;
            if (!xmp_get_property(fXmp, candidates[i].schema.c_str(), candidates[i].path.c_str(),
                                  value.get(), &options))
                return false;
            kept.emplace_back(value.view());
            valueBytes += ElementTextSize(kept.back());
            if (!xmp_set_property(fXmp, candidates[i].schema.c_str(), candidates[i].path.c_str(),
                                  MarkerText(nonce, i).c_str(), 0))
                return false;
        }
        text = Serialise(fXmp);
    }
    const std::optional<std::map<std::size_t, std::size_t>> places =
        MarkerPlaces(text, nonce, candidates.size());
    // Each marker must stand once.
    if (!places || places->size() != candidates.size() ||
        !CutMarkers(text, nonce, *places, candidates.size(), &candidates))
        return false;
    fSize = fFrame.size() + valueBytes;
    fInObjectOrder =
        std::is_sorted(places->begin(), places->end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return true;
}

SerialisedXmp::SerialisedXmp(XmpPtr xmp, const DeferredXmp& held) : fXmp(xmp) {
    if (!ToolkitEscapesAlike())
        return;
    const std::string text = Serialise(xmp);
    const std::optional<std::map<std::size_t, std::size_t>> places =
        MarkerPlaces(text, held.Nonce(), held.Count());
    if (text.empty() || !places)
        return;
    std::size_t valueBytes = 0;
    for (const auto& [start, index] : *places) {
        bool plain = false;
        if (!held.IsWanted(index) ||
            !held.WithValue(index,
                            [&](std::string_view value) {
                                plain = IsPlainElementText(value);
                                valueBytes += ElementTextSize(value);
                            }) ||
            !plain)
            return;
    }
    if (!CutMarkers(text, held.Nonce(), *places, held.Count(), nullptr)) {
        fLifted.clear();
        fFrame.clear();
        return;
    }
    fSize = fFrame.size() + valueBytes;
    fHeld = &held;
}

bool SerialisedXmp::CutMarkers(const std::string& text, std::string_view nonce,
                               const std::map<std::size_t, std::size_t>& places, std::size_t count,
                               const std::vector<Lifted>* candidates) {
    std::vector<bool> seen(count, false);
    fFrame.clear();
    fFrame.reserve(text.size());
    fLifted.clear();
    std::size_t copied = 0;
    for (const auto& [start, index] : places) {
        if (seen[index])
            return false;
        seen[index] = true;
        fFrame.append(text, copied, start - copied);
        Lifted lifted{{}, {}, fFrame.size(), index};
        if (candidates) {
            lifted.schema = (*candidates)[index].schema;
            lifted.path = (*candidates)[index].path;
        }
        fLifted.push_back(std::move(lifted));
        copied = start + MarkerText(nonce, index).size();
    }
    fFrame.append(text, copied, std::string::npos);
    return true;
}

void SerialisedXmp::ForEachPiece(const std::function<void(std::string_view)>& take) const {
    std::string escaped;
    std::size_t at = 0;
    std::size_t next = 0;
    auto hand = [&](std::string_view value) {
        const Lifted& lifted = fLifted[next++];
        take(std::string_view(fFrame).substr(at, lifted.at - at));
        at = lifted.at;
        escaped.clear();
        AppendXmpElementText(escaped, value);
        take(escaped);
    };
    ToolkitString schema, path, value;
    if (fHeld) {
        for (const Lifted& lifted : fLifted) {
            if (!fHeld->WithValue(lifted.index, hand))
                break;
        }
    } else if (fInObjectOrder) {
        // One walk over the object gives the values in their order; the
        // toolkit finds a property by name only by going through its
        // siblings.
        XmpIteratorPtr iterator = xmp_iterator_new(fXmp, nullptr, nullptr, XMP_ITER_PROPERTIES);
        std::uint32_t options = 0;
        while (iterator && next < fLifted.size() &&
               xmp_iterator_next(iterator, schema.get(), path.get(), value.get(), &options)) {
            if (path.view().empty())
                continue;
            if (path.view() == fLifted[next].path && schema.view() == fLifted[next].schema)
                hand(value.view());
            if (path.view().find_first_of("/[?") == std::string_view::npos)
                xmp_iterator_skip(iterator, XMP_ITER_SKIPSUBTREE);
        }
        if (iterator)
            xmp_iterator_free(iterator);
    } else {
        for (const Lifted& lifted : fLifted) {
            std::uint32_t options = 0;
            if (!xmp_get_property(fXmp, lifted.schema.c_str(), lifted.path.c_str(), value.get(),
                                  &options))
                break;
            hand(value.view());
        }
    }
    if (next != fLifted.size())
        throw DocumentError("xmp", "the metadata changed while it was written");
    take(std::string_view(fFrame).substr(at));
}

bool SerialisedXmp::Matches(std::string_view text) const {
    if (Size() != text.size())
        return false;
    std::size_t at = 0;
    bool same = true;
    ForEachPiece([&](std::string_view piece) {
        same = same && text.compare(at, piece.size(), piece) == 0;
        at += piece.size();
    });
    return same;
}

}  // namespace pagehost
