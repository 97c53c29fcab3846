/*
 * Reads back a description kept in XMP as numbered pieces, either joining them into one text or
 * streaming them into a DescriptionReader without joining. The reader's Parsing owns an expat
 * parser, an ExpatFeed that hands it the pieces, and a SummaryBuilder that receives expat's
 * callbacks. The builder counts Page, Image and Story elements, tracks whether the Data element it
 * is in belongs to a PDF or a JPEG, and keeps their Base64 text only when asked. Finish closes the
 * parse and checks that the root is lumaInfo; DecodeBase64 is then used on the kept payloads.
 */
#include "app/StoredDescription.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/LumaInfoFormat.h"
#include "document/OpenDocument.h"
#include "format/ExpatFeed.h"

namespace pagehost::app {
namespace {

// An exempi string, freed with the object.
struct XmpStringDeleter {
    void operator()(_XmpString* s) const { xmp_string_free(s); }
};
using XmpString = std::unique_ptr<_XmpString, XmpStringDeleter>;

// expat passes attributes as one null-terminated array of name, value, name, value, so the scan
// steps by two; nullptr means the attribute is absent.
const char* Attribute(const XML_Char** attributes, const char* name) {
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], name) == 0)
            return attributes[i + 1];
    }
    return nullptr;
}

}  // namespace

// The reader's parts, which DescriptionReader holds: of this file alone.
namespace reading {

struct ParserDeleter {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

// Walks the description's elements, counting and collecting as it goes.
class SummaryBuilder {
public:
    explicit SummaryBuilder(bool keepPayloads) : fKeepPayloads(keepPayloads) {}

    // expat calls plain functions with the pointer given to XML_SetUserData, which Parsing sets to
    // the builder; these cast it back and forward to the members.
    static void Start(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<SummaryBuilder*>(self)->OnStart(name, attributes);
    }
    static void End(void* self, const XML_Char* name) {
        static_cast<SummaryBuilder*>(self)->OnEnd(name);
    }
    static void Text(void* self, const XML_Char* text, int length) {
        static_cast<SummaryBuilder*>(self)->OnText(text, length);
    }

    DescriptionSummary& Summary() { return fSummary; }
    bool SawRoot() const { return fSawRoot; }

private:
    // Only the element opened at depth 0, the root, sets fSawRoot. strtoll and strtol give 0 for
    // text that is not a number. The JPEG entry is pushed only when payloads are kept, which
    // OnText relies on when it appends to previews.back().
    void OnStart(const char* name, const XML_Char** attributes) {
        const std::string_view element(name);
        if (fDepth == 0)
            fSawRoot = element == "lumaInfo";
        ++fDepth;
        if (element == "LIContent") {
            if (const char* bytes = Attribute(attributes, "bytes"))
                fSummary.declaredBytes = std::strtoll(bytes, nullptr, 10);
        } else if (element == "Page") {
            ++fSummary.pages;
            const char* id = Attribute(attributes, "ID");
            fPage = id ? std::strtol(id, nullptr, 10) : 0;
        } else if (element == "Image") {
            ++fSummary.images;
        } else if (element == "Story") {
            ++fSummary.textFrames;
        } else if (element == "PDF") {
            fSummary.hasPdf = true;
            fIn = Payload::Pdf;
        } else if (element == "JPEG") {
            fIn = Payload::Jpeg;
            if (fKeepPayloads)
                fSummary.previews.push_back(PagePreview{fPage, {}});
        } else if (element == "Data" && fIn != Payload::None) {
            fInData = true;
        }
    }

    // Closing a Page resets fPage to 0, so a JPEG outside any page is recorded with page 0.
    void OnEnd(const char* name) {
        --fDepth;
        const std::string_view element(name);
        if (element == "Data") {
            fInData = false;
        } else if (element == "PDF" || element == "JPEG") {
            fIn = Payload::None;
        } else if (element == "Page") {
            fPage = 0;
        }
    }

    // expat may split one Data element's text over several calls, and over several fed pieces, so
    // lengths are summed and text appended. pdfCharacters is counted even without payloads, which
    // is what PdfOf needs.
    void OnText(const char* text, int length) {
        if (!fInData)
            return;
        if (fIn == Payload::Pdf) {
            fSummary.pdfCharacters += length;
            if (fKeepPayloads)
                fSummary.pdfBase64.append(text, static_cast<size_t>(length));
        } else if (fIn == Payload::Jpeg && fKeepPayloads) {
            fSummary.previews.back().base64.append(text, static_cast<size_t>(length));
        }
    }

    enum class Payload { None, Jpeg, Pdf };

    bool fKeepPayloads;
    DescriptionSummary fSummary;
    int fDepth = 0;
    bool fSawRoot = false;
    // The ID of the Page being read, 0 outside a page or when it has none.
    long fPage = 0;
    // Which payload element is open; Data counts only inside one of them.
    Payload fIn = Payload::None;
    bool fInData = false;
};

}  // namespace reading

namespace {

// Asking for a property of a namespace the toolkit does not know makes it
// complain; a packet that holds pieces has registered it.
bool KnowsLumaInfoNamespace() {
    // The prefix string is scratch, freed by XmpString; only the boolean result is used.
    XmpString prefix(xmp_string_new());
    return xmp_namespace_prefix(kLumaInfoNamespaceURI, prefix.get());
}

// Pieces are numbered from 1: PieceName(3) is the prefix followed by "3".
std::string PieceName(int number) {
    return kLumaInfoPropertyPrefix + std::to_string(number);
}

// The standard Base64 alphabet: 'a' gives 26, '9' gives 61; '=' and any other character give -1.
int Sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

// Two passes over the pieces: the first counts them up to the first missing number and sums their
// sizes, the second appends. Should a piece be missing on the second pass, joining stops there and
// pieces tells how many were joined.
std::optional<StoredDescription> ReadStoredDescription(const StoredPiece& piece) {
    if (!KnowsLumaInfoNamespace())
        return std::nullopt;
    // Room for the joined pieces comes first: a text grown piece by piece
    // would be copied as it grows, tens of megabytes at a time.
    std::size_t room = 0;
    int pieces = 0;
    while (piece(PieceName(pieces + 1), [&](std::string_view value) { room += value.size(); }))
        ++pieces;
    if (pieces == 0)
        return std::nullopt;
    StoredDescription description;
    description.text.reserve(room);
    for (int number = 1; number <= pieces; ++number) {
        if (!piece(PieceName(number), [&](std::string_view value) { description.text += value; }))
            break;
        description.pieces = number;
    }
    return description;
}

StoredPiece StoredPiecesOf(OpenDocument& doc) {
    // The lambda keeps a reference to doc, so doc must outlive the returned StoredPiece.
    return [&doc](const std::string& name, const std::function<void(std::string_view)>& take) {
        return doc.Metadata().WithXmpTopValue(kLumaInfoNamespaceURI, name, take);
    };
}

using reading::Parser;
using reading::SummaryBuilder;

class DescriptionReader::Parsing {
public:
    // Members are made in declaration order, parser, builder, then feed, so the feed is handed the
    // parser made just before it.
    explicit Parsing(bool keepPayloads)
        : fParser(XML_ParserCreate("UTF-8")), fBuilder(keepPayloads), fFeed(fParser.get()) {
        if (!fParser)
            throw DescriptionError("cannot make an XML parser");
        // The user data points into this object, which therefore must not move; DescriptionReader
        // holds it through a unique_ptr.
        XML_SetUserData(fParser.get(), &fBuilder);
        XML_SetElementHandler(fParser.get(), &SummaryBuilder::Start, &SummaryBuilder::End);
        XML_SetCharacterDataHandler(fParser.get(), &SummaryBuilder::Text);
    }

    // The pieces come as they are stored, some 30000 bytes each; the feed
    // hands them on so that a long token is not read again for each.
    void Feed(std::string_view piece) {
        if (!fFeed.Feed(piece))
            Refuse();
    }

    void Finish() {
        if (!fFeed.Finish())
            Refuse();
    }

    SummaryBuilder& Builder() { return fBuilder; }

private:
    // The message takes expat's current line, column and error text, the position where it
    // stopped.
    [[noreturn]] void Refuse() {
        throw DescriptionError("the description is not well-formed XML: line " +
                               std::to_string(XML_GetCurrentLineNumber(fParser.get())) +
                               ", column " +
                               std::to_string(XML_GetCurrentColumnNumber(fParser.get())) + ": " +
                               XML_ErrorString(XML_GetErrorCode(fParser.get())));
    }

    Parser fParser;
    SummaryBuilder fBuilder;
    ExpatFeed fFeed;
};

DescriptionReader::DescriptionReader(bool keepPayloads)
    : fParsing(std::make_unique<Parsing>(keepPayloads)) {}

DescriptionReader::~DescriptionReader() = default;

void DescriptionReader::Feed(std::string_view piece) {
    fParsing->Feed(piece);
}

// The summary is moved out of the builder, so it is meant to be taken once.
DescriptionSummary DescriptionReader::Finish() {
    fParsing->Finish();
    if (!fParsing->Builder().SawRoot())
        throw DescriptionError("the description's root element is not lumaInfo");
    return std::move(fParsing->Builder().Summary());
}

// Example: a PDF element whose Data is empty sets hasPdf with pdfCharacters 0, giving Empty.
StoredPdf PdfOf(const DescriptionSummary& summary) {
    if (!summary.hasPdf)
        return StoredPdf::None;
    return summary.pdfCharacters > 0 ? StoredPdf::Present : StoredPdf::Empty;
}

DescriptionSummary SummariseDescription(std::string_view xml, bool keepPayloads) {
    DescriptionReader reader(keepPayloads);
    reader.Feed(xml);
    return reader.Finish();
}

// bytes and pieces keep growing after a fault, so a damaged description still reports its full
// size, but once fault is set later pieces are not fed. Finish runs only when feeding raised no
// fault.
std::optional<StoredSummary> SummariseStoredDescription(const StoredPiece& piece) {
    if (!KnowsLumaInfoNamespace())
        return std::nullopt;
    StoredSummary stored;
    DescriptionReader reader(false);
    auto feed = [&](std::string_view value) {
        stored.bytes += value.size();
        if (!stored.fault.empty())
            return;
        try {
            reader.Feed(value);
        } catch (const DescriptionError& e) {
            stored.fault = e.what();
        }
    };
    while (piece(PieceName(stored.pieces + 1), feed))
        ++stored.pieces;
    if (stored.pieces == 0)
        return std::nullopt;
    if (stored.fault.empty()) {
        try {
            stored.summary = reader.Finish();
        } catch (const DescriptionError& e) {
            stored.fault = e.what();
        }
    }
    return stored;
}

// Every quad must be whole; '=' is accepted only in the last quad's final one or two places, and
// elsewhere Sextet rejects it. Empty text gives an empty string.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool lastQuad = i + 4 == text.size();
        int padding = 0;
        if (lastQuad) {
            // One '=' gives padding 1, "==" gives 2; "x=y" in the last quad gives 0 and then fails
            // on the '='.
            padding = (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=');
        }
        // Zeroed so the padded places add no bits to the triple.
        std::array<int, 4> v{};
        for (int k = 0; k < 4 - padding; ++k) {
            v[k] = Sextet(static_cast<unsigned char>(text[i + k]));
            if (v[k] < 0)
                return std::nullopt;
        }
        // Four sextets make 24 bits; bytes are taken from the top. With padding 1 only two bytes
        // are kept, with padding 2 one.
        const unsigned triple = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) |
                                (unsigned(v[2]) << 6) | unsigned(v[3]);
        out.push_back(static_cast<char>(triple >> 16));
        if (padding < 2)
            out.push_back(static_cast<char>((triple >> 8) & 0xFF));
        if (padding < 1)
            out.push_back(static_cast<char>(triple & 0xFF));
    }
    return out;
}

}  // namespace pagehost::app
