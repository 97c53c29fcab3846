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

// The text in one piece up to `at`, the rest in pieces of `step` bytes.
class Split final : public pagehost::PacketText {
public:
    Split(std::string_view text, std::size_t at, std::size_t step)
        : fText(text), fAt(at), fStep(step) {}
    void ForEachPiece(const std::function<void(std::string_view)>& take) const override {
        take(fText.substr(0, fAt));
        for (std::size_t i = fAt; i < fText.size(); i += fStep)
            take(fText.substr(i, fStep));
    }

private:
    std::string_view fText;
    std::size_t fAt;
    std::size_t fStep;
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

// The input with a span of it repeated: tokens longer than the slices expat
// is given (an attribute value, a tag of many attributes, a comment) from
// inputs of a few bytes.
std::string Stretched(std::string_view input, uint8_t times, uint8_t span) {
    if (times == 0 || input.empty())
        return std::string(input);
    const std::size_t at = (times * 131u + span) % input.size();
    const std::string_view unit = input.substr(at, 1 + span % 16);
    const std::size_t repeats = std::size_t{1} << (times % 15);
    std::string stretched;
    stretched.reserve(input.size() + unit.size() * repeats);
    stretched.append(input.substr(0, at));
    for (std::size_t i = 0; i < repeats; ++i)
        stretched.append(unit);
    stretched.append(input.substr(at));
    return stretched;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    // The first bytes choose where the text splits, the size of the document
    // that holds it (near the packet's own edge), and a span repeated.
    const std::string stretched = Stretched(
        std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4), data[2], data[3]);
    const std::string_view text(stretched);
    if (!WellFormed(text))
        return 0;
    const std::size_t at = data[0] % (text.size() + 1);
    const pagehost::XmpCost whole = pagehost::EstimateXmpCost(text);
    const std::size_t step = 1 + data[1] % 5;
    const pagehost::XmpCost split = pagehost::EstimateXmpCost(Split(text, at, step));
    // A packet that nests too deep is refused as soon as that is seen.
    if ((!whole.complete || !split.complete) && whole.depth <= pagehost::kMaxXmpDepth)
        Fail("an estimate without a budget stopped");
    if (split.bytes != whole.bytes || split.lookups != whole.lookups)
        Fail("the text split at " + std::to_string(at) + ", then every " + std::to_string(step) +
             " bytes, costs otherwise");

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
    if (!refused &&
        (!bounded.complete || bounded.bytes != whole.bytes || bounded.lookups != whole.lookups))
        Fail("an estimate within its budget costs otherwise");
    return 0;
}
