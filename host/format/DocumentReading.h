// The inside of the document reader (format/DocumentReader.h), one concern
// per file:
//   DocumentReader.cpp   the file and the top level, the XMP packet
//   DocumentFields.cpp   the document's own kinds of value (indices, bounds,
//                        story text, ids), on top of core/CheckedJson.h
//   DocumentParts.cpp    layers, stories and their inline frames, spreads,
//                        master spreads, pages
//   DocumentItems.cpp    page items of every type
//   DocumentThreads.cpp  the frames of each story: positions and spans
//   DocumentShape.cpp    the fields of every kind of object, as parsing
//                        checks them
//   DocumentFieldNames.h those fields, named once for parsing and reading
// One reading checks one document; faults are JsonErrors, which the entry
// points hand on as DocumentErrors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CheckedJson.h"
#include "format/DocumentModel.h"
#include "format/XmpCost.h"
#include "format/XmpParse.h"

namespace pagehost {

// The fields of the document's objects, for ParseCheckedJson: an unknown
// field is refused before its value is read.
const JsonShape& DocumentShape();

// ---- The document's own kinds of value ----------------------------------

// An index into `count` things ("expected the index of WHAT (0 to N)").
int ExpectIndex(const Json& value, const std::string& path, std::size_t count,
                const std::string& what);
// [left, top, right, bottom] within the coordinate limits.
Rect ExpectBounds(const Json& value, const std::string& path);
// Story text: UTF-8 in the file, UTF-16 in the model, within the story limit.
std::u16string ExpectStoryText(const Json& value, const std::string& path);

// ---- One reading ------------------------------------------------------------

// Where an item stands decides which fields it may carry.
enum class Place { Spread, Group, Inline };

class DocumentReading {
public:
    DocumentReading(std::filesystem::path baseDirectory, std::uintmax_t fileSize)
        : fBase(std::move(baseDirectory)), fFileSize(fileSize) {}

    // Takes the packet out of `root` rather than copying it.
    Document Read(Json& root);
    // Has the packet's parse go to `parsed` rather than to the check's
    // cache (TakeCheckedPacket), which must hash the packet to know it again.
    void KeepParsedXmp(ParsedPacket* parsed) { fParsedXmp = parsed; }
    // After Read: the least size of a document, as the writer writes it, in
    // which the packet read is read again (ReadDocumentFile); 0 without one.
    std::uintmax_t PacketNeeds() const { return fPacketNeeds; }

private:
    // A text frame as the thread check needs it.
    struct FrameRef {
        std::string path;
        int story;
        int thread;
        std::optional<std::int32_t> span;
    };

    // Document parts.
    void ReadLayers(const Json& value);
    void ReadStories(const Json& value);
    void ReadInlines(const Json& value, const std::string& path, Story& story);
    void ReadMasterSpreads(const Json& value);
    void ReadSpreads(const Json& value);
    void ReadSpreadBody(const Json& entry, const std::string& at, bool master, Spread& spread);
    Page ReadPage(const Json& entry, const std::string& at, bool onMaster);
    void ReadXmp(Json& root);
    void CheckSavedXmp(const XmpCost& cost, const ParsedPacket& parsed);

    // Page items.
    ItemId ReadId(const Json& owner, const std::string& ownerPath);
    PageItem ReadItem(const Json& entry, const std::string& at, Place place,
                      const std::vector<Page>* pages, int depth);
    void ReadTextFrame(const Json& entry, const std::string& at, PageItem& item);
    void ReadImageFrame(const Json& entry, const std::string& at, PageItem& item);
    std::string LinkPath(const Json& value, const std::string& path) const;
    void ReadGroup(const Json& entry, const std::string& at, PageItem& item, int depth);

    // Threads.
    void CheckThreads() const;

    std::filesystem::path fBase;
    std::uintmax_t fFileSize;
    Document fDocument;
    std::size_t fStoryCount = 0;
    std::map<ItemId, std::string> fIdPaths;
    std::map<std::string, std::string> fMasterNames;
    std::vector<FrameRef> fFrames;
    ParsedPacket* fParsedXmp = nullptr;
    std::uintmax_t fPacketNeeds = 0;
};

}  // namespace pagehost
