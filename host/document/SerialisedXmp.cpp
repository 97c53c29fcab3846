/*
 * Produces the serialised packet of an exempi object in pieces. It is the toolkit's text with long
 * simple property values cut out, and those values are escaped and streamed back into their places
 * each time the pieces are handed out. The first constructor swaps each long top-level value for a
 * nonce marker while the toolkit serialises, then puts the values back; the second works on an
 * object whose markers DeferredXmp already placed. CutMarkers turns the marked text into fFrame
 * and fLifted, and ForEachPiece interleaves the two. When a marker is missing or repeated, the
 * first constructor falls back to the toolkit's whole text and the second leaves Held() false.
 */
#include "document/SerialisedXmp.h"

#include <algorithm>
#include <map>
#include <optional>

#include "document/DeferredXmp.h"
#include "format/DocumentError.h"
#include "format/ToolkitString.h"
#include "format/XmpElementText.h"
#include "format/XmpParse.h"
#include "format/XmpSerialise.h"

namespace pagehost {

namespace {

// Values shorter than this go through the toolkit as they are.
constexpr std::size_t kLiftBytes = 4096;

}  // namespace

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
            // A path with a slash, bracket or question mark names a struct field, array item or
            // qualifier, so only paths without them are top-level properties of their schema.
            const bool top = path.view().find_first_of("/[?") == std::string_view::npos;
            if (top && options == 0 && value.view().size() >= kLiftBytes &&
                IsPlainElementText(value.view()))
                candidates.push_back(
                    Lifted{std::string(schema.view()), std::string(path.view()), 0, 0});
            // Skipping every top-level subtree keeps the walk off nested nodes, so candidate
            // indices follow object order.
            if (top)
                xmp_iterator_skip(iterator, XMP_ITER_SKIPSUBTREE);
        }
        if (iterator)
            xmp_iterator_free(iterator);
    }
    // An object with no long plain values, or one whose markers did not come out once each, is
    // serialised whole by the toolkit.
    if (candidates.empty() || !SerialiseLifted(candidates))
        SerialisePlainly();
}

void SerialisedXmp::SerialisePlainly() {
    fLifted.clear();
    fFrame = SerialiseXmp(fXmp);
    fSize = fFrame.size();
}

bool SerialisedXmp::SerialiseLifted(const std::vector<Lifted>& candidates) {
    const std::string nonce = MarkerNonce();
    // Out of the object while the toolkit writes; back whatever happens.
    std::vector<std::string> kept;
    kept.reserve(candidates.size());
    // The destructor runs on every exit from the block below, including the early false returns
    // and a throw from SerialiseXmp. It writes each kept value back with options 0, which every
    // candidate had. kept[i] pairs with candidates[i] because values are pushed in candidate
    // order, so only values already taken out are restored.
    struct PutBack {
        XmpPtr xmp;
        const std::vector<Lifted>& candidates;
        std::vector<std::string>& kept;
        ~PutBack() {
            for (std::size_t i = 0; i < kept.size(); ++i) {
                xmp_set_property(xmp, candidates[i].schema.c_str(), candidates[i].path.c_str(),
                                 kept[i].c_str(), 0);
                // Swapping with an empty string frees each large copy as soon as it is back in the
                // object.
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
            // Escaped lengths are summed, so fSize counts the bytes as ForEachPiece will write
            // them, not the raw values.
            valueBytes += XmpElementTextShape(kept.back()).bytes;
            if (!xmp_set_property(fXmp, candidates[i].schema.c_str(), candidates[i].path.c_str(),
                                  MarkerText(nonce, i).c_str(), 0))
                return false;
        }
        text = SerialiseXmp(fXmp);
    }
    const std::optional<std::map<std::size_t, std::size_t>> places =
        MarkerPlaces(text, nonce, candidates.size());
    // Each marker must stand once.
    if (!places || places->size() != candidates.size())
        return false;
    CutMarkers(text, nonce, *places, &candidates);
    fSize = fFrame.size() + valueBytes;
    // The map is sorted by place, and this checks that marker indices rise with it. Places {10→0,
    // 500→1} give true; {10→1, 500→0} give false, and ForEachPiece then looks each value up by
    // name.
    fInObjectOrder =
        std::is_sorted(places->begin(), places->end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return true;
}

SerialisedXmp::SerialisedXmp(XmpPtr xmp, const DeferredXmp& held) : fXmp(xmp) {
    // On every early return here fHeld stays null and fSize 0, which Held() reports so the caller
    // fills the object instead.
    if (!ToolkitEscapesAlike())
        return;
    const std::string text = SerialiseXmp(xmp);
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
                                valueBytes += XmpElementTextShape(value).bytes;
                            }) ||
            !plain)
            return;
    }
    CutMarkers(text, held.Nonce(), *places, nullptr);
    fSize = fFrame.size() + valueBytes;
    fHeld = &held;
}

// Walks places in rising position, copying the text between markers and noting where each value
// belongs in fFrame. For "<a>MMMM</a>" with a four-byte marker at 3, fFrame becomes "<a></a>" and
// the entry's at is 3.
void SerialisedXmp::CutMarkers(const std::string& text, std::string_view nonce,
                               const std::map<std::size_t, std::size_t>& places,
                               const std::vector<Lifted>* candidates) {
    fFrame.clear();
    fFrame.reserve(text.size());
    fLifted.clear();
    std::size_t copied = 0;
    for (const auto& [start, index] : places) {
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
            // Only the next expected entry is matched, so this walk relies on fInObjectOrder; a
            // value met out of turn is passed over.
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
    // A property gone or not found leaves fewer values than places, and the packet would be
    // incomplete, so this throws instead.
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
