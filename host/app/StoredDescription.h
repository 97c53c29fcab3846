// Reading back the description that the plug-in stored in a document's XMP:
// joining its pieces, checking it as XML and summarising it, and decoding
// its Base64 payloads. Plain functions; nothing is kept between calls.
#pragma once

#include <exempi/xmp.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pagehost {
class OpenDocument;
}

namespace pagehost::app {

struct StoredDescription {
    std::string text;  // the pieces joined, byte for byte
    int pieces = 0;
};

// Hands the value of property `name` of the description's namespace to
// `take`; false when there is none.
using StoredPiece =
    std::function<bool(const std::string& name, const std::function<void(std::string_view)>& take)>;

// Joins "lumaInfo1", "lumaInfo2", … up to the first missing number. Nothing
// when "lumaInfo1" is missing (or the namespace is unknown to the toolkit).
std::optional<StoredDescription> ReadStoredDescription(const StoredPiece& piece);
// The pieces of `doc`'s metadata, read where it holds them: asking the
// toolkit for each by name would cost the square of their number.
StoredPiece StoredPiecesOf(OpenDocument& doc);

// Thrown when a description is not well-formed XML; the text names the line
// and column.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PagePreview {
    long page = 0;       // the ID of the Page element that holds it
    std::string base64;  // the Data element's text
};

struct DescriptionSummary {
    long long declaredBytes = -1;  // the LIContent bytes attribute; -1 when missing
    long pages = 0;                // Page elements
    long images = 0;               // Image elements
    long textFrames = 0;           // Story elements
    bool hasPdf = false;           // a PDF element
    long long pdfCharacters = 0;   // length of the PDF's Base64 text
    // Filled only when the payloads are asked for.
    std::vector<PagePreview> previews;  // in document order
    std::string pdfBase64;
};

// What a description holds of the PDF rendition: no PDF element; an element
// whose payload is empty (the rendition was asked for, and failed); a PDF.
enum class StoredPdf { None, Empty, Present };
StoredPdf PdfOf(const DescriptionSummary& summary);

// Parses `xml` with expat. Throws DescriptionError when it is not
// well-formed XML or its root is not lumaInfo.
DescriptionSummary SummariseDescription(std::string_view xml, bool keepPayloads);

// The same over a description handed over piece by piece, never joined.
class DescriptionReader {
public:
    explicit DescriptionReader(bool keepPayloads);
    ~DescriptionReader();
    DescriptionReader(const DescriptionReader&) = delete;
    DescriptionReader& operator=(const DescriptionReader&) = delete;

    // Throws DescriptionError when the text so far is not well-formed.
    void Feed(std::string_view piece);
    // Throws DescriptionError as SummariseDescription does.
    DescriptionSummary Finish();

private:
    class Parsing;
    std::unique_ptr<Parsing> fParsing;
};

// What `pagehost save` tells of a stored description.
struct StoredSummary {
    std::uintmax_t bytes = 0;
    int pieces = 0;
    std::optional<DescriptionSummary> summary;  // none when it is damaged
    std::string fault;                          // why, then
};

// Summarises the pieces "lumaInfo1", "lumaInfo2", … as they are handed
// over, without joining them. Nothing when "lumaInfo1" is missing (or the
// namespace is unknown to the toolkit).
std::optional<StoredSummary> SummariseStoredDescription(const StoredPiece& piece);

// Standard Base64 with "=" padding and no line breaks. Nothing for any other
// text (a stray character, a bad length, padding in the middle).
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace pagehost::app
