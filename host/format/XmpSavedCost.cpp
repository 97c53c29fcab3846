#include "format/XmpSavedCost.h"

#include <exempi/xmp.h>

#include <optional>
#include <vector>

#include "format/JsonText.h"
#include "format/XmpElementText.h"
#include "format/XmpSerialise.h"

namespace pagehost {

namespace {

std::uint64_t JsonLength(std::string_view text) {
    return JsonStringLength(text).value_or(text.size());
}

}  // namespace

SavedXmpCost::SavedXmpCost(const ParsedPacket& parsed, std::string_view stored,
                           const XmpCost& storedCost)
    : fParsed(parsed), fStored(stored) {
    fText = SerialiseXmp(parsed.Object());
    const std::vector<DeferredText>& texts = parsed.Texts();
    if (texts.empty()) {
        fSame = fText == stored;
        fCost = storedCost;
        CostWhole();
        return;
    }
    // Each long text stands in the toolkit's text as its marker, the text
    // of its element alone: its value, escaped as the toolkit escapes it,
    // takes the marker's place and counts by its bytes and pieces.
    const auto places =
        ToolkitEscapesAlike() ? MarkerPlaces(fText, parsed.Nonce(), texts.size()) : std::nullopt;
    if (!places || places->size() != texts.size()) {
        // The toolkit writes it otherwise: it is asked for the text whole,
        // of a copy that holds every value.
        XmpPtr whole = xmp_copy(parsed.Object());
        for (const DeferredText& text : texts) {
            const std::optional<std::string> value = DeferredValue(stored, text);
            if (whole && value)
                xmp_set_property(whole, text.schema.c_str(), text.path.c_str(), value->c_str(), 0);
        }
        fText = SerialiseXmp(whole);
        if (whole)
            xmp_free(whole);
        CostWhole();
        return;
    }
    fMarked = true;
    fCost = EstimateXmpCost(fText);
    fBytes = fText.size();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t marker = parsed.Marker(i).size();
        const ElementTextShape& written = texts[i].written;
        fCost.bytes += XmpTextCost(written.bytes, written.pieces);
        fCost.bytes -= XmpTextCost(marker, 1);
        fBytes += written.bytes;
        fBytes -= marker;
    }
}

void SavedXmpCost::CostWhole() {
    fMarked = false;
    fBytes = fText.size();
    if (!fSame)
        fCost = EstimateXmpCost(fText);
}

std::uint64_t SavedXmpCost::JsonBytes() const {
    std::uint64_t bytes = JsonLength(fText);
    if (!fMarked)
        return bytes;
    const std::vector<DeferredText>& texts = fParsed.Texts();
    std::string written;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        bytes -= fParsed.Marker(i).size();
        written.clear();
        if (const std::optional<std::string> value = DeferredValue(fStored, texts[i]))
            AppendXmpElementText(written, *value);
        bytes += JsonLength(written);
    }
    return bytes;
}

}  // namespace pagehost
