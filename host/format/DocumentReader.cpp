#include "format/DocumentReader.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Unicode.h"
#include "format/Limits.h"
#include "format/StrictJson.h"
#include "format/XmpCheck.h"
#include "format/XmpCost.h"

namespace pagehost {

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string field(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

[[noreturn]] void fail(const std::string& path, const std::string& message) {
    throw DocumentError(path, message);
}

// A user's text inside a message, quoted and escaped.
std::string quote(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Limits as people write them: 100000000, 0.1.
std::string formatNumber(double value) {
    std::ostringstream out;
    out.precision(15);
    out << std::fixed << value;
    std::string text = out.str();
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Where an item stands decides which fields it may carry.
enum class Place { Spread, Group, Inline };

class Reader {
public:
    Reader(fs::path baseDirectory, std::uintmax_t fileSize)
        : fBase(std::move(baseDirectory)), fFileSize(fileSize) {}

    // Takes the packet out of `root` rather than copying it.
    Document read(json& root) {
        requireObject(root, "", "expected a JSON object at the top level");
        checkFields(root, "", {"format", "layers", "stories", "masterSpreads", "spreads", "xmp"});
        const json& format = require(root, "", "format");
        if (!format.is_string() || format.get<std::string>() != kDocumentFormat) {
            fail("format", std::string("expected \"") + kDocumentFormat + "\"");
        }
        readLayers(require(root, "", "layers"));
        if (const json* stories = find(root, "stories")) {
            readStories(*stories);
        }
        if (const json* masters = find(root, "masterSpreads")) {
            readMasterSpreads(*masters);
        }
        if (const json* spreads = find(root, "spreads")) {
            readSpreads(*spreads);
        }
        checkThreads();
        if (const auto xmp = root.find("xmp"); xmp != root.end()) {
            if (!xmp->is_string()) {
                fail("xmp", "expected a string");
            }
            fDocument.xmp = std::move(xmp->get_ref<std::string&>());
            if (!fDocument.xmp.empty()) {
                checkXmpCost(fDocument.xmp, fFileSize);
                if (!isWellFormedXmp(fDocument.xmp)) {
                    fail("xmp", "expected an XMP packet that the XMP toolkit can parse");
                }
            }
        }
        computeGeometry(fDocument);
        return std::move(fDocument);
    }

private:
    // A text frame as the thread check needs it.
    struct FrameRef {
        std::string path;
        int story;
        int thread;
        std::optional<std::int32_t> span;
    };

    // ---- Shapes and scalars ------------------------------------------------

    static void requireObject(const json& value, const std::string& path, const char* message) {
        if (!value.is_object()) {
            fail(path, message);
        }
    }

    static void checkFields(const json& object, const std::string& path,
                            std::initializer_list<const char*> allowed) {
        for (const auto& entry : object.items()) {
            bool known = false;
            for (const char* name : allowed) {
                known = known || entry.key() == name;
            }
            if (!known) {
                fail(path.empty() ? entry.key() : path + "." + entry.key(), "unknown field");
            }
        }
    }

    static const json* find(const json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    static const json& require(const json& object, const std::string& path, const char* key) {
        const json* value = find(object, key);
        if (value == nullptr) {
            fail(field(path, key), "missing");
        }
        return *value;
    }

    static const json& array(const json& value, const std::string& path) {
        if (!value.is_array()) {
            fail(path, "expected an array");
        }
        return value;
    }

    static std::string string(const json& value, const std::string& path) {
        if (!value.is_string()) {
            fail(path, "expected a string");
        }
        return value.get<std::string>();
    }

    static bool boolean(const json& value, const std::string& path) {
        if (!value.is_boolean()) {
            fail(path, "expected true or false");
        }
        return value.get<bool>();
    }

    static double number(const json& value, const std::string& path, double low, double high) {
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            fail(path, "expected a number");
        }
        const double number = value.get<double>();
        if (number < low || number > high) {
            fail(path, "expected a number from " + formatNumber(low) + " to " + formatNumber(high));
        }
        return number;
    }

    static long long integer(const json& value, const std::string& path, long long low,
                             long long high) {
        const std::string range =
            "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
        if (value.is_number_unsigned()) {
            const auto number = value.get<unsigned long long>();
            if (number > static_cast<unsigned long long>(high) ||
                static_cast<long long>(number) < low) {
                fail(path, range);
            }
            return static_cast<long long>(number);
        }
        if (!value.is_number_integer()) {
            fail(path, "expected an integer");
        }
        const auto number = value.get<long long>();
        if (number < low || number > high) {
            fail(path, range);
        }
        return number;
    }

    static int index(const json& value, const std::string& path, std::size_t count,
                     const std::string& what) {
        const std::string expected = "expected the index of " + what;
        if (count == 0) {
            fail(path, expected + ", and there is none");
        }
        const std::string range = " (0 to " + std::to_string(count - 1) + ")";
        if (!value.is_number_integer()) {
            fail(path, expected + range);
        }
        const bool inRange = value.is_number_unsigned()
                                 ? value.get<unsigned long long>() < count
                                 : value.get<long long>() >= 0 &&
                                       value.get<long long>() < static_cast<long long>(count);
        if (!inRange) {
            fail(path, expected + range);
        }
        return static_cast<int>(value.get<long long>());
    }

    static Rect bounds(const json& value, const std::string& path) {
        if (!value.is_array() || value.size() != 4) {
            fail(path, "expected 4 numbers");
        }
        for (const json& edge : value) {
            if (!edge.is_number()) {
                fail(path, "expected 4 numbers");
            }
        }
        double edges[4];
        for (std::size_t i = 0; i < 4; ++i) {
            edges[i] = number(value[i], element(path, i), -kMaxCoordinate, kMaxCoordinate);
        }
        const Rect rect{edges[0], edges[1], edges[2], edges[3]};
        if (rect.right < rect.left || rect.bottom < rect.top) {
            fail(path, "expected left, top, right, bottom with left <= right and top <= bottom");
        }
        return rect;
    }

    static std::u16string text(const json& value, const std::string& path) {
        const auto units = Utf8ToUtf16(string(value, path), Malformed::kRefuse);
        if (!units) {
            fail(path, "expected UTF-8 text");
        }
        if (units->size() > static_cast<std::size_t>(kMaxStoryUnits)) {
            fail(path, "the text is longer than " + std::to_string(kMaxStoryUnits) + " units");
        }
        return *units;
    }

    // ---- Document parts ----------------------------------------------------

    void readLayers(const json& value) {
        const std::string path = "layers";
        array(value, path);
        if (value.empty()) {
            fail(path, "expected at least one layer");
        }
        std::map<std::string, std::string> names;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = element(path, i);
            const json& entry = value[i];
            requireObject(entry, at, "expected an object");
            checkFields(entry, at, {"name", "visible"});
            DocumentLayer layer;
            layer.name = nonEmptyName(require(entry, at, "name"), field(at, "name"));
            const auto taken = names.emplace(layer.name, at);
            if (!taken.second) {
                fail(field(at, "name"),
                     quote(layer.name) + " already names " + taken.first->second);
            }
            if (const json* visible = find(entry, "visible")) {
                layer.visible = boolean(*visible, field(at, "visible"));
            }
            fDocument.layers.push_back(std::move(layer));
        }
    }

    static std::string nonEmptyName(const json& value, const std::string& path) {
        std::string name = string(value, path);
        if (name.empty()) {
            fail(path, "expected a name");
        }
        return name;
    }

    void readStories(const json& value) {
        const std::string path = "stories";
        array(value, path);
        fStoryCount = value.size();
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = element(path, i);
            const json& entry = value[i];
            requireObject(entry, at, "expected an object");
            checkFields(entry, at, {"text", "pointSize", "inlines"});
            Story story;
            story.text = text(require(entry, at, "text"), field(at, "text"));
            if (const json* size = find(entry, "pointSize")) {
                story.pointSize =
                    number(*size, field(at, "pointSize"), kMinPointSize, kMaxPointSize);
            }
            if (const json* inlines = find(entry, "inlines")) {
                readInlines(*inlines, field(at, "inlines"), story);
            }
            fDocument.stories.push_back(std::move(story));
        }
    }

    void readInlines(const json& value, const std::string& path, Story& story) {
        array(value, path);
        std::map<std::int32_t, std::string> anchors;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = element(path, i);
            const json& entry = value[i];
            requireObject(entry, at, "expected an object");
            checkFields(entry, at, {"id", "anchor", "item"});
            InlineFrame frame;
            frame.id = readId(entry, at);
            const std::string anchorPath = field(at, "anchor");
            frame.anchor = static_cast<std::int32_t>(
                integer(require(entry, at, "anchor"), anchorPath, 0, kMaxStoryUnits));
            if (static_cast<std::size_t>(frame.anchor) >= story.text.size() ||
                story.text[frame.anchor] != kAnchorCharacter) {
                fail(anchorPath, "expected the index of an anchor character (U+FFFC) in the text");
            }
            const auto taken = anchors.emplace(frame.anchor, at);
            if (!taken.second) {
                fail(anchorPath, "the anchor already holds " + taken.first->second);
            }
            frame.item =
                readItem(require(entry, at, "item"), field(at, "item"), Place::Inline, nullptr, 0);
            story.inlines.push_back(std::move(frame));
        }
    }

    void readMasterSpreads(const json& value) {
        const std::string path = "masterSpreads";
        array(value, path);
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = element(path, i);
            const json& entry = value[i];
            requireObject(entry, at, "expected an object");
            checkFields(entry, at, {"name", "pages", "items"});
            MasterSpread master;
            master.name = nonEmptyName(require(entry, at, "name"), field(at, "name"));
            const auto taken = fMasterNames.emplace(master.name, at);
            if (!taken.second) {
                fail(field(at, "name"),
                     quote(master.name) + " already names " + taken.first->second);
            }
            readSpreadBody(entry, at, true, master);
            fDocument.masterSpreads.push_back(std::move(master));
        }
    }

    void readSpreads(const json& value) {
        const std::string path = "spreads";
        array(value, path);
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = element(path, i);
            const json& entry = value[i];
            requireObject(entry, at, "expected an object");
            checkFields(entry, at, {"pages", "items"});
            Spread spread;
            readSpreadBody(entry, at, false, spread);
            fDocument.spreads.push_back(std::move(spread));
        }
    }

    void readSpreadBody(const json& entry, const std::string& at, bool master, Spread& spread) {
        const std::string pagesPath = field(at, "pages");
        const json& pages = array(require(entry, at, "pages"), pagesPath);
        if (pages.empty()) {
            fail(pagesPath, "expected at least one page");
        }
        for (std::size_t p = 0; p < pages.size(); ++p) {
            spread.pages.push_back(readPage(pages[p], element(pagesPath, p), master));
        }
        if (const json* items = find(entry, "items")) {
            const std::string itemsPath = field(at, "items");
            array(*items, itemsPath);
            for (std::size_t k = 0; k < items->size(); ++k) {
                spread.items.push_back(
                    readItem((*items)[k], element(itemsPath, k), Place::Spread, &spread.pages, 0));
            }
        }
    }

    Page readPage(const json& entry, const std::string& at, bool onMaster) {
        requireObject(entry, at, "expected an object");
        if (onMaster) {
            checkFields(entry, at, {"width", "height"});
        } else {
            checkFields(entry, at, {"width", "height", "master"});
        }
        Page page;
        page.width =
            number(require(entry, at, "width"), field(at, "width"), kMinPageSize, kMaxPageSize);
        page.height =
            number(require(entry, at, "height"), field(at, "height"), kMinPageSize, kMaxPageSize);
        if (const json* master = find(entry, "master")) {
            page.master = string(*master, field(at, "master"));
            if (fMasterNames.count(page.master) == 0) {
                fail(field(at, "master"), "no master spread is named " + quote(page.master));
            }
        }
        return page;
    }

    // ---- Page items --------------------------------------------------------

    // Ids are unique across the document, inline frames included.
    ItemId readId(const json& owner, const std::string& ownerPath) {
        const std::string path = field(ownerPath, "id");
        const auto id =
            static_cast<ItemId>(integer(require(owner, ownerPath, "id"), path, 1, kMaxItemId));
        const auto taken = fIdPaths.emplace(id, ownerPath);
        if (!taken.second) {
            fail(path, std::to_string(id) + " is already the id of " + taken.first->second);
        }
        return id;
    }

    static ItemType itemType(const json& value, const std::string& path, Place place) {
        const std::string name = string(value, path);
        if (place == Place::Inline) {
            if (name != "image") {
                fail(path, "expected \"image\": an inline frame holds an image frame");
            }
            return ItemType::ImageFrame;
        }
        for (ItemType type : {ItemType::TextFrame, ItemType::ImageFrame, ItemType::Group,
                              ItemType::Guide, ItemType::Rectangle}) {
            if (name == itemTypeName(type)) {
                if (type == ItemType::Guide && place == Place::Group) {
                    fail(path, "a group cannot hold a guide");
                }
                return type;
            }
        }
        fail(path, "unknown item type " + quote(name));
    }

    static void checkItemFields(const json& entry, const std::string& at, ItemType type,
                                Place place) {
        // Layer and page belong to top-level items; a group's children
        // share their group's.
        const bool top = place == Place::Spread;
        switch (type) {
            case ItemType::TextFrame:
                top ? checkFields(
                          entry, at,
                          {"id", "type", "layer", "page", "bounds", "rotation", "wrap", "story",
                           "thread", "span", "columns", "outOfDate", "insets", "gutter"})
                    : checkFields(entry, at,
                                  {"id", "type", "bounds", "rotation", "wrap", "story", "thread",
                                   "span", "columns", "outOfDate", "insets", "gutter"});
                break;
            case ItemType::ImageFrame:
                top ? checkFields(entry, at,
                                  {"id", "type", "layer", "page", "bounds", "rotation", "wrap",
                                   "kind", "links"})
                    : checkFields(entry, at,
                                  {"id", "type", "bounds", "rotation", "wrap", "kind", "links"});
                break;
            case ItemType::Rectangle:
                top ? checkFields(entry, at,
                                  {"id", "type", "layer", "page", "bounds", "rotation", "wrap"})
                    : checkFields(entry, at, {"id", "type", "bounds", "rotation", "wrap"});
                break;
            case ItemType::Group:
                top ? checkFields(entry, at, {"id", "type", "layer", "page", "items"})
                    : checkFields(entry, at, {"id", "type", "items"});
                break;
            case ItemType::Guide:
                checkFields(entry, at, {"id", "type", "layer", "page", "orientation", "position"});
                break;
        }
    }

    // `pages` are the pages of the spread a top-level item stands on.
    PageItem readItem(const json& entry, const std::string& at, Place place,
                      const std::vector<Page>* pages, int depth) {
        requireObject(entry, at, "expected an object");
        PageItem item;
        item.type = itemType(require(entry, at, "type"), field(at, "type"), place);
        checkItemFields(entry, at, item.type, place);
        item.id = readId(entry, at);
        if (place == Place::Inline) {
            item.layer = kNoLayer;
        }
        if (place == Place::Spread) {
            if (const json* layer = find(entry, "layer")) {
                item.layer = index(*layer, field(at, "layer"), fDocument.layers.size(), "a layer");
            }
            if (const json* page = find(entry, "page")) {
                item.page = index(*page, field(at, "page"), pages->size(), "a page of this spread");
            }
        }
        switch (item.type) {
            case ItemType::TextFrame:
                readFrameGeometry(entry, at, item);
                readTextFrame(entry, at, item);
                break;
            case ItemType::ImageFrame:
                readFrameGeometry(entry, at, item);
                readImageFrame(entry, at, item);
                break;
            case ItemType::Group:
                readGroup(entry, at, item, depth);
                break;
            case ItemType::Guide:
                readGuide(entry, at, item);
                break;
            case ItemType::Rectangle:
                readFrameGeometry(entry, at, item);
                break;
        }
        return item;
    }

    static void readFrameGeometry(const json& entry, const std::string& at, PageItem& item) {
        item.bounds = bounds(require(entry, at, "bounds"), field(at, "bounds"));
        if (const json* rotation = find(entry, "rotation")) {
            item.rotation = number(*rotation, field(at, "rotation"), -360, 360);
        }
        if (const json* wrap = find(entry, "wrap")) {
            const std::string name = string(*wrap, field(at, "wrap"));
            int mode = 0;
            while (mode <= kMaxWrapMode && name != wrapModeName(mode))
                ++mode;
            if (mode > kMaxWrapMode) {
                fail(field(at, "wrap"), "unknown wrap mode " + quote(name));
            }
            item.wrap = mode;
        }
    }

    void readTextFrame(const json& entry, const std::string& at, PageItem& item) {
        TextFrameData& frame = item.text;
        frame.story =
            index(require(entry, at, "story"), field(at, "story"), fStoryCount, "a story");
        if (const json* thread = find(entry, "thread")) {
            frame.thread = static_cast<int>(integer(*thread, field(at, "thread"), 0, kMaxThread));
        }
        if (const json* span = find(entry, "span")) {
            frame.span =
                static_cast<std::int32_t>(integer(*span, field(at, "span"), 0, kMaxStoryUnits + 1));
        }
        if (const json* columns = find(entry, "columns")) {
            frame.columns =
                static_cast<int>(integer(*columns, field(at, "columns"), 1, kMaxColumns));
        }
        if (const json* outOfDate = find(entry, "outOfDate")) {
            frame.outOfDate = boolean(*outOfDate, field(at, "outOfDate"));
        }
        if (const json* insets = find(entry, "insets")) {
            const std::string path = field(at, "insets");
            if (!insets->is_array() || insets->size() != 4) {
                fail(path, "expected 4 numbers");
            }
            double edges[4];
            for (std::size_t i = 0; i < 4; ++i) {
                edges[i] = number((*insets)[i], element(path, i), 0, kMaxCoordinate);
            }
            frame.insets = Rect{edges[0], edges[1], edges[2], edges[3]};
            const Rect& in = frame.insets;
            if (in.left + in.right > item.bounds.width() ||
                in.top + in.bottom > item.bounds.height()) {
                fail(field(at, "insets"),
                     "expected 4 insets of 0 or more that leave room inside the frame");
            }
        }
        if (const json* gutter = find(entry, "gutter")) {
            frame.gutter = number(*gutter, field(at, "gutter"), 0, 15552);
        }
        fFrames.push_back(FrameRef{at, frame.story, frame.thread, frame.span});
    }

    void readImageFrame(const json& entry, const std::string& at, PageItem& item) {
        if (const json* kind = find(entry, "kind")) {
            item.image.kind = imageKind(*kind, field(at, "kind"));
        }
        if (const json* links = find(entry, "links")) {
            const std::string linksPath = field(at, "links");
            array(*links, linksPath);
            for (std::size_t i = 0; i < links->size(); ++i) {
                item.image.links.push_back(linkPath((*links)[i], element(linksPath, i)));
            }
        }
    }

    static ImageKind imageKind(const json& value, const std::string& path) {
        const std::string name = string(value, path);
        for (ImageKind kind : {ImageKind::Image, ImageKind::Pdf, ImageKind::Eps, ImageKind::Pict,
                               ImageKind::Wmf, ImageKind::Dcs}) {
            if (name == imageKindName(kind)) {
                return kind;
            }
        }
        fail(path, "unknown image kind " + quote(name));
    }

    std::string linkPath(const json& value, const std::string& path) const {
        const std::string link = string(value, path);
        if (link.empty() || link.find('\0') != std::string::npos) {
            fail(path, "expected a file path");
        }
        const fs::path file(link);
        if (file.is_absolute()) {
            return link;
        }
        if (fBase.empty()) {
            fail(path, "expected a full path");
        }
        return (fBase / file).lexically_normal().string();
    }

    void readGroup(const json& entry, const std::string& at, PageItem& item, int depth) {
        const std::string itemsPath = field(at, "items");
        const json& items = array(require(entry, at, "items"), itemsPath);
        if (items.empty()) {
            fail(itemsPath, "expected at least one item");
        }
        if (depth >= kMaxGroupDepth) {
            fail(itemsPath,
                 "groups nest deeper than " + std::to_string(kMaxGroupDepth) + " levels");
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            PageItem child =
                readItem(items[i], element(itemsPath, i), Place::Group, nullptr, depth + 1);
            item.children.push_back(std::move(child));
        }
        shareLayerAndPage(item);
    }

    static void shareLayerAndPage(PageItem& group) {
        for (PageItem& child : group.children) {
            child.layer = group.layer;
            child.page = group.page;
            shareLayerAndPage(child);
        }
    }

    static void readGuide(const json& entry, const std::string& at, PageItem& item) {
        const std::string orientationPath = field(at, "orientation");
        const std::string orientation = string(require(entry, at, "orientation"), orientationPath);
        if (orientation == "horizontal") {
            item.guide.orientation = GuideOrientation::Horizontal;
        } else if (orientation == "vertical") {
            item.guide.orientation = GuideOrientation::Vertical;
        } else {
            fail(orientationPath, "expected \"horizontal\" or \"vertical\"");
        }
        item.guide.position = number(require(entry, at, "position"), field(at, "position"),
                                     -kMaxCoordinate, kMaxCoordinate);
    }

    // ---- Threads -----------------------------------------------------------

    // Frames of a story show consecutive ranges in thread order. Where the
    // spans of all earlier frames are fixed, the start of a frame is known
    // and its span must end inside the story and between two characters.
    void checkThreads() const {
        std::vector<std::vector<const FrameRef*>> threads(fStoryCount);
        for (const FrameRef& frame : fFrames) {
            threads[frame.story].push_back(&frame);
        }
        for (std::size_t story = 0; story < fStoryCount; ++story) {
            const std::vector<const FrameRef*>& thread = threads[story];
            std::vector<const FrameRef*> byPosition(thread.size(), nullptr);
            for (const FrameRef* frame : thread) {
                const std::string at = field(frame->path, "thread");
                if (static_cast<std::size_t>(frame->thread) >= thread.size()) {
                    fail(at, "position " + std::to_string(frame->thread) +
                                 " does not fit a thread of " + std::to_string(thread.size()) +
                                 (thread.size() == 1 ? " frame" : " frames"));
                }
                if (byPosition[frame->thread] != nullptr) {
                    fail(at, "position " + std::to_string(frame->thread) + " is already taken by " +
                                 byPosition[frame->thread]->path);
                }
                byPosition[frame->thread] = frame;
            }
            checkSpans(fDocument.stories[story], byPosition);
        }
    }

    static void checkSpans(const Story& story, const std::vector<const FrameRef*>& byPosition) {
        const std::int32_t length = story.length();
        bool startKnown = true;
        std::int64_t start = 0;
        for (const FrameRef* frame : byPosition) {
            if (!frame->span) {
                startKnown = false;
                continue;
            }
            const std::int64_t span = *frame->span;
            const std::string at = field(frame->path, "span");
            if (!startKnown) {
                if (span > length) {
                    fail(at, "a span of " + std::to_string(span) + " is longer than the story (" +
                                 std::to_string(length) + ")");
                }
                continue;
            }
            const std::int64_t end = start + span;
            if (end > length) {
                fail(at, "a span of " + std::to_string(span) + " from " + std::to_string(start) +
                             " runs past the story's end (" + std::to_string(length) + ")");
            }
            if (end < static_cast<std::int64_t>(story.text.size()) && end > 0 &&
                IsLowSurrogate(story.text[end])) {
                fail(at, "a span of " + std::to_string(span) + " from " + std::to_string(start) +
                             " ends inside a surrogate pair");
            }
            start = end;
        }
    }

    fs::path fBase;
    std::uintmax_t fFileSize;
    Document fDocument;
    std::size_t fStoryCount = 0;
    std::map<ItemId, std::string> fIdPaths;
    std::map<std::string, std::string> fMasterNames;
    std::vector<FrameRef> fFrames;
};

}  // namespace

namespace {

[[noreturn]] void tooLarge(const std::string& what) {
    throw DocumentError("", what + " is larger than " + std::to_string(maxDocumentBytes() >> 20) +
                                " MiB, the most this host reads");
}

}  // namespace

Document parseDocument(std::string_view text, const fs::path& baseDirectory) {
    if (text.size() > maxDocumentBytes()) {
        tooLarge("the document");
    }
    json root = parseStrictJson(text);
    return Reader(baseDirectory, text.size()).read(root);
}

Document readDocumentFile(const fs::path& file) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    if (error) {
        throw DocumentError("", "cannot read " + file.string() + ": " + error.message());
    }
    if (!fs::exists(absolute, error)) {
        throw DocumentError("", "cannot read " + file.string() + ": no such file");
    }
    if (!fs::is_regular_file(absolute, error)) {
        throw DocumentError("", "cannot read " + file.string() + ": not a regular file");
    }
    const auto size = fs::file_size(absolute, error);
    if (error) {
        throw DocumentError("", "cannot read " + file.string() + ": " + error.message());
    }
    if (size > maxDocumentBytes()) {
        tooLarge("cannot read " + file.string() + ": the file");
    }
    json root;
    {
        std::ifstream in(absolute, std::ios::binary);
        if (!in) {
            const int code = errno;
            throw DocumentError("", "cannot read " + file.string() + ": " + std::strerror(code));
        }
        std::string text(static_cast<std::size_t>(size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        if (in.gcount() != static_cast<std::streamsize>(text.size())) {
            throw DocumentError("",
                                "cannot read " + file.string() + ": the file changed while read");
        }
        // The text goes before the model is built: the packet would
        // otherwise be held three times.
        root = parseStrictJson(text);
    }
    return Reader(absolute.parent_path(), size).read(root);
}

}  // namespace pagehost
