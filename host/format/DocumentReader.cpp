#include "format/DocumentReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "core/AtomicFile.h"
#include "core/HugePages.h"
#include "format/DocumentFieldNames.h"
#include "format/DocumentReading.h"
#include "format/DocumentWriter.h"
#include "format/JsonText.h"
#include "format/Limits.h"
#include "format/XmpCheck.h"
#include "format/XmpCost.h"
#include "format/WrittenForm.h"
#include "format/XmpSavedCost.h"

namespace pagehost {

namespace fs = std::filesystem;

Document DocumentReading::Read(Json& root) {
    ExpectFields(root, "", documentfields::kDocument);
    ExpectFormat(root, kDocumentFormat);
    ReadLayers(RequireField(root, "", "layers"));
    if (const Json* stories = FindField(root, "stories")) {
        ReadStories(*stories);
    }
    if (const Json* masters = FindField(root, "masterSpreads")) {
        ReadMasterSpreads(*masters);
    }
    if (const Json* spreads = FindField(root, "spreads")) {
        ReadSpreads(*spreads);
    }
    CheckThreads();
    ReadXmp(root);
    ComputeGeometry(fDocument);
    return std::move(fDocument);
}

void DocumentReading::ReadXmp(Json& root) {
    const auto xmp = root.find("xmp");
    if (xmp == root.end()) {
        return;
    }
    if (!xmp->is_string()) {
        FailAt("xmp", "expected a string");
    }
    fDocument.xmp = std::move(xmp->get_ref<std::string&>());
    if (fDocument.xmp.empty()) {
        return;
    }
    // The plan tells the cost without expat reading the long texts.
    PacketPlan plan = PlanPacket(fDocument.xmp);
    const XmpCost cost =
        EstimateXmpCost(plan, fDocument.xmp, XmpBudgetFor(fDocument.xmp.size(), fFileSize));
    CheckXmpCost(cost, fDocument.xmp.size(), fFileSize);
    ParsedPacket parsed = ParseCheckedXmp(fDocument.xmp, std::move(plan));
    if (!parsed.Object()) {
        FailAt("xmp", "expected an XMP packet that the XMP toolkit can parse");
    }
    CheckSavedXmp(cost, parsed);
    if (fParsedXmp) {
        *fParsedXmp = std::move(parsed);
    } else {
        KeepCheckedPacket(fDocument.xmp, std::move(parsed));
    }
}

// What this host opens it can save, and open again: the packet as it
// stands, and as the toolkit writes it once the metadata changes, each
// within the budget of the document the writer writes (no larger than the
// file read, when that holds more than the writer writes).
void DocumentReading::CheckSavedXmp(const XmpCost& cost, const ParsedPacket& parsed) {
    const std::string& packet = fDocument.xmp;
    // A saved document holds at least the packet's bytes: the document as
    // the writer writes it is formatted only when more is needed.
    std::optional<std::uintmax_t> rest;
    const auto savedDocument = [&](std::uintmax_t packetJson) {
        if (!rest) {
            // The writer's text without a packet ends "\n}\n"; the packet's
            // member goes before the "\n}".
            rest = FormatDocument(fDocument, WholePacket({})).size() - 2 +
                   kPacketMemberStart.size() + kPacketMemberEnd.size();
        }
        return *rest + packetJson;
    };
    std::optional<std::uintmax_t> storedJson;
    const auto storedJsonBytes = [&] {
        if (!storedJson)
            storedJson = JsonStringLength(packet).value_or(packet.size());
        return *storedJson;
    };
    std::uintmax_t needs = LeastDocumentBytes(cost, packet.size());
    if (needs > packet.size())
        CheckXmpCost(cost, packet.size(), savedDocument(storedJsonBytes()), true);
    const SavedXmpCost saved(parsed, packet, cost);
    if (!saved.Same()) {
        const std::uintmax_t savedNeeds = LeastDocumentBytes(saved.Cost(), saved.Bytes());
        // Its own bytes are the least document that holds it.
        std::uintmax_t savedBytes = saved.Bytes();
        if (savedNeeds > saved.Bytes()) {
            const std::uintmax_t savedJson = saved.JsonBytes();
            savedBytes = savedDocument(savedJson);
            // The same document with the packet as it stands is this much
            // smaller or larger.
            const std::uintmax_t lifted = savedNeeds + storedJsonBytes();
            needs = std::max(needs, lifted > savedJson ? lifted - savedJson : 0);
        }
        CheckXmpCost(saved.Cost(), saved.Bytes(), savedBytes, true);
    }
    fPacketNeeds = std::max<std::uintmax_t>(needs, 1);
}

namespace {

[[noreturn]] void TooLarge(const std::string& what) {
    throw DocumentError("", what + " is larger than " + std::to_string(MaxDocumentBytes() >> 20) +
                                " MiB, the most this host reads");
}

// The packet is most of a document that holds a description. Its string is
// read apart, in one pass, while nlohmann-json reads the rest of the text
// with an empty string in its place: a packet of tens of megabytes is
// neither read character by character nor copied through the parser's
// buffers. A text whose rest is refused, or whose packet nlohmann-json would
// not read as it is, goes through nlohmann-json whole, so that its faults
// are told as ever.
void RefuseEmpty(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        throw DocumentError("", "the document is empty");
    }
}

// The text without the packet's string, parsed; none when that is no JSON
// or the span is not the packet's place.
std::optional<Json> ParseRest(std::string_view text, JsonSpan span) {
    std::string rest;
    rest.reserve(text.size() - span.length);
    rest.append(text.substr(0, span.begin));
    rest.append(text.substr(span.begin + span.length));
    try {
        Json root = ParseCheckedJson(rest, &DocumentShape());
        // In a text that is JSON the span is the packet's place.
        const auto xmp = root.is_object() ? root.find("xmp") : root.end();
        if (xmp != root.end() && xmp->is_string() && xmp->get_ref<const std::string&>().empty())
            return root;
    } catch (const JsonError&) {
        // Told by the whole text.
    }
    return std::nullopt;
}

//
// `place`, when given, learns where the packet stood and whether it was
// escaped as the writer escapes it (WrittenForm.h).
Json ParseDocumentText(std::string_view text, PacketPlace* place = nullptr) {
    RefuseEmpty(text);
    const std::optional<JsonSpan> span = FindTopLevelString(text, "xmp");
    if (place)
        *place = PacketPlace{span, false};
    if (span) {
        bool writersOwn = false;
        std::optional<std::string> packet =
            ReadJsonString(text.substr(span->begin, span->length), &writersOwn);
        std::optional<Json> root;
        if (packet && (root = ParseRest(text, *span))) {
            (*root)["xmp"].get_ref<std::string&>() = std::move(*packet);
            if (place)
                place->writersOwn = writersOwn;
            return std::move(*root);
        }
    }
    return ParseCheckedJson(text, &DocumentShape());
}

// The same for a file's text, whose buffer becomes the packet's. Reading
// the packet overwrites the text: a packet that turns out faulty is told by
// `tellFault`, which throws. `form`, when given, gets what the check of the
// text's form needs, taken before the text is overwritten.
Json ParseDocumentText(std::string&& text, const std::function<void()>& tellFault,
                       std::optional<WrittenForm>* form) {
    RefuseEmpty(text);
    const std::optional<JsonSpan> span = FindTopLevelString(text, "xmp");
    if (span) {
        if (std::optional<Json> root = ParseRest(text, *span)) {
            if (form)
                form->emplace(text, PacketPlace{span, true});
            bool writersOwn = false;
            if (ReadJsonStringInPlace(text, *span, &writersOwn)) {
                if (form && !writersOwn)
                    form->emplace();
                (*root)["xmp"].get_ref<std::string&>() = std::move(text);
                return std::move(*root);
            }
            tellFault();
            throw DocumentError("xmp", "expected a JSON string");
        }
    }
    Json root = ParseCheckedJson(text, &DocumentShape());
    if (form)
        form->emplace(text, PacketPlace{span, false});
    return root;
}

// The checked reader's faults are the document's.
template <typename Read>
Document AsDocumentError(Read read) {
    try {
        return read();
    } catch (const JsonError& e) {
        throw DocumentError(e.Path(), e.Message());
    }
}

}  // namespace

Document ParseDocument(std::string_view text, const fs::path& baseDirectory, bool* writersOwn) {
    if (text.size() > MaxDocumentBytes()) {
        TooLarge("the document");
    }
    return AsDocumentError([&] {
        PacketPlace place;
        Json root = ParseDocumentText(text, writersOwn ? &place : nullptr);
        Document document = DocumentReading(baseDirectory, text.size()).Read(root);
        if (writersOwn)
            *writersOwn = WrittenForm(text, place).Matches(document);
        return document;
    });
}

namespace {

// Reads `text.size()` bytes of `fd`, from its start, into `text`.
void ReadWhole(int fd, std::string& text, const fs::path& file) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t read =
            ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            const int code = errno;
            throw DocumentError("", "cannot read " + file.string() + ": " + std::strerror(code));
        }
        if (read == 0)
            throw DocumentError("",
                                "cannot read " + file.string() + ": the file changed while read");
        done += static_cast<std::size_t>(read);
    }
}

}  // namespace

Document ReadDocumentFile(const fs::path& file, std::uintmax_t* packetNeeds,
                          DocumentSource* source) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    // The file itself, when `file` is a link: relative links are taken from
    // its folder, where a save writes (core/AtomicFile.h), not from the
    // folder of a link that names it.
    const fs::path real = error ? fs::path() : FileNamedBy(absolute, error);
    if (error) {
        throw DocumentError("", "cannot read " + file.string() + ": " + error.message());
    }
    if (!fs::exists(real, error)) {
        throw DocumentError("", "cannot read " + file.string() + ": no such file");
    }
    // Told by its name first, a special file is never opened: opening a
    // device may do something, opening a pipe lets a writer that waits for
    // a reader go on to find its reader gone, and a socket does not open.
    if (!fs::is_regular_file(real, error)) {
        throw DocumentError("", "cannot read " + file.string() + ": not a regular file");
    }
    // The file is read through the descriptor that the document keeps, so
    // the bytes checked are that file's, whatever its name comes to name.
    HeldFile held(real);
    if (!held.IsOpen() || !held.Note()) {
        const int code = errno;
        throw DocumentError("", "cannot read " + file.string() + ": " + std::strerror(code));
    }
    if (!S_ISREG(held.Noted().st_mode)) {
        throw DocumentError("", "cannot read " + file.string() + ": not a regular file");
    }
    const std::uintmax_t size = held.NotedSize();
    if (size > MaxDocumentBytes()) {
        TooLarge("cannot read " + file.string() + ": the file");
    }
    return AsDocumentError([&] {
        Json root;
        std::optional<WrittenForm> form;
        {
            std::string text;
            text.reserve(static_cast<std::size_t>(size));
            AdviseHugePages(text.data(), text.capacity());
            text.resize(static_cast<std::size_t>(size));
            ReadWhole(held.Fd(), text, file);
            // A faulty packet is told from the file's text read again; a
            // file that reads without the fault has changed meanwhile.
            auto tellFault = [&] {
                std::string again(static_cast<std::size_t>(size), '\0');
                ReadWhole(held.Fd(), again, file);
                ParseDocumentText(std::string_view(again));
                throw DocumentError(
                    "", "cannot read " + file.string() + ": the file changed while read");
            };
            root = ParseDocumentText(std::move(text), tellFault, source ? &form : nullptr);
        }
        DocumentReading reading(real.parent_path(), size);
        if (source)
            reading.KeepParsedXmp(&source->xmp);
        Document document = reading.Read(root);
        if (packetNeeds)
            *packetNeeds = reading.PacketNeeds();
        if (source) {
            // Bytes written while they were read are not the bytes checked.
            source->writersOwn = held.Unchanged() && form && form->Matches(document);
            source->file = std::move(held);
        }
        return document;
    });
}

}  // namespace pagehost
