// The cost of an XMP packet on any text that is well-formed XML (any other
// the XMP toolkit refuses, whatever it costs): told the same however the
// text is handed on (in one piece, byte by byte, or split anywhere), and an
// estimate told a budget refuses exactly what the whole estimate refuses.
#include <expat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "format/DocumentError.h"
#include "format/PacketText.h"
#include "format/XmpCost.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "XmpCost: %s\n", what.c_str());
    std::abort();
}

// The text in two pieces, the second handed on byte by byte.
class Split final : public pagehost::PacketText {
public:
    Split(std::string_view text, std::size_t at) : fText(text), fAt(at) {}
    void ForEachPiece(const std::function<void(std::string_view)>& take) const override {
        take(fText.substr(0, fAt));
        for (std::size_t i = fAt; i < fText.size(); ++i)
            take(fText.substr(i, 1));
    }

private:
    std::string_view fText;
    std::size_t fAt;
};

bool WellFormed(std::string_view text) {
    XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
    const bool wellFormed =
        parser && XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    if (parser)
        XML_ParserFree(parser);
    return wellFormed;
}

bool Refused(const pagehost::XmpCost& cost, std::size_t packetBytes, std::uintmax_t document) {
    try {
        pagehost::CheckXmpCost(cost, packetBytes, document);
        return false;
    } catch (const pagehost::DocumentError&) {
        return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose where the text splits and the size of the
    // document that holds it, near the packet's own edge.
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (!WellFormed(text))
        return 0;
    const std::size_t at = data[0] % (text.size() + 1);
    const pagehost::XmpCost whole = pagehost::EstimateXmpCost(text);
    const pagehost::XmpCost split = pagehost::EstimateXmpCost(Split(text, at));
    if (!whole.complete || !split.complete)
        Fail("an estimate without a budget stopped");
    if (split.bytes != whole.bytes || split.lookups != whole.lookups)
        Fail("the text split at " + std::to_string(at) + " costs otherwise");

    const std::uintmax_t least = pagehost::LeastDocumentBytes(whole, text.size());
    const std::uintmax_t document = least > 128 ? least - 128 + data[1] : data[1];
    const pagehost::XmpCost bounded =
        pagehost::EstimateXmpCost(text, pagehost::XmpBudgetFor(text.size(), document));
    const bool refused = Refused(whole, text.size(), document);
    if (Refused(bounded, text.size(), document) != refused)
        Fail("the estimate told a budget gives another verdict for a document of " +
             std::to_string(document) + " bytes");
    if (refused != (document < least))
        Fail("the least document size is not the edge of the verdict");
    if (!refused && (!bounded.complete || bounded.bytes != whole.bytes ||
                     bounded.lookups != whole.lookups))
        Fail("an estimate within its budget costs otherwise");
    return 0;
}
