/*
 * Reads page items from parsed JSON into PageItem values and checks each one as it goes. ReadItem
 * reads an entry's type first, because the type decides which fields are allowed. It then reads
 * the id, then the layer and page (only on a spread), and then the fields of that type. A group's
 * children go back through ReadItem one level deeper. DocumentReading carries state across items:
 * fIdPaths maps each id taken so far to the path that took it, and each text frame adds a FrameRef
 * to fFrames.
 */
#include "format/DocumentFieldNames.h"
#include "format/DocumentReading.h"
#include "format/Limits.h"

namespace pagehost {

namespace {

ItemType ExpectItemType(const Json& value, const std::string& path, Place place) {
    const std::string name = ExpectString(value, path);
    // An inline frame may hold only a text or an image frame; any other name, group included, is
    // refused with that reason.
    if (place == Place::Inline) {
        if (name == ItemTypeName(ItemType::TextFrame)) {
            return ItemType::TextFrame;
        }
        if (name != ItemTypeName(ItemType::ImageFrame)) {
            FailAt(path,
                   "expected \"image\" or \"text\": an inline frame holds an image or a text "
                   "frame");
        }
        return ItemType::ImageFrame;
    }
    for (ItemType type : {ItemType::TextFrame, ItemType::ImageFrame, ItemType::Group,
                          ItemType::Guide, ItemType::Rectangle}) {
        if (name == ItemTypeName(type)) {
            // Inside a group every type but a guide is allowed; a guide is refused there by name
            // rather than as an unknown type.
            if (type == ItemType::Guide && place == Place::Group) {
                FailAt(path, "a group cannot hold a guide");
            }
            return type;
        }
    }
    FailAt(path, "unknown item type " + QuoteJson(name));
}

// An item at `place` holding no fields but `fields`, its layer and page only
// on a spread.
template <std::size_t N>
void ExpectItemFields(const Json& entry, const std::string& at, Place place,
                      const std::string_view (&fields)[N]) {
    // On a spread the allowed keys are exactly `fields`; elsewhere layer and page are removed from
    // them, so a text frame in a group that names "layer" is refused at that key.
    const bool top = place == Place::Spread;
    ExpectObjectOf(entry, at, [&fields, top](const std::string& key) {
        return documentfields::Names(fields, key) &&
               (top || !documentfields::Names(documentfields::kPlacement, key));
    });
}

void CheckItemFields(const Json& entry, const std::string& at, ItemType type, Place place) {
    // The type is already known here, so each type is checked against its own field list.
    switch (type) {
        case ItemType::TextFrame:
            ExpectItemFields(entry, at, place, documentfields::kTextFrame);
            break;
        case ItemType::ImageFrame:
            ExpectItemFields(entry, at, place, documentfields::kImageFrame);
            break;
        case ItemType::Rectangle:
            ExpectItemFields(entry, at, place, documentfields::kRectangle);
            break;
        case ItemType::Group:
            ExpectItemFields(entry, at, place, documentfields::kGroup);
            break;
        case ItemType::Guide:
            ExpectItemFields(entry, at, place, documentfields::kGuide);
            break;
    }
}

void ReadFrameGeometry(const Json& entry, const std::string& at, PageItem& item) {
    // Frames must give bounds; rotation is optional and limited to -360 to 360 degrees.
    item.bounds = ExpectBounds(RequireField(entry, at, "bounds"), JsonField(at, "bounds"));
    if (const Json* rotation = FindField(entry, "rotation")) {
        item.rotation = ExpectNumber(*rotation, JsonField(at, "rotation"), -360, 360);
    }
    if (const Json* wrap = FindField(entry, "wrap")) {
        const std::string path = JsonField(at, "wrap");
        const std::string name = ExpectString(*wrap, path);
        // Counts up from 0 until WrapModeName matches; a name matching no mode leaves mode at
        // kMaxWrapMode + 1 and is refused.
        int mode = 0;
        while (mode <= kMaxWrapMode && name != WrapModeName(mode))
            ++mode;
        if (mode > kMaxWrapMode) {
            FailAt(path, "unknown wrap mode " + QuoteJson(name));
        }
        item.wrap = mode;
    }
}

ImageKind ExpectImageKind(const Json& value, const std::string& path) {
    const std::string name = ExpectString(value, path);
    // Searches the six kinds in order; a name matching none is refused and quoted in the message.
    for (ImageKind kind : {ImageKind::Image, ImageKind::Pdf, ImageKind::Eps, ImageKind::Pict,
                           ImageKind::Wmf, ImageKind::Dcs}) {
        if (name == ImageKindName(kind)) {
            return kind;
        }
    }
    FailAt(path, "unknown image kind " + QuoteJson(name));
}

void ShareLayerAndPage(PageItem& group) {
    // Copies the group's layer and page down to every descendant, overwriting whatever they held;
    // items below a spread cannot name their own, so this is where theirs come from.
    for (PageItem& child : group.children) {
        child.layer = group.layer;
        child.page = group.page;
        ShareLayerAndPage(child);
    }
}

void ReadGuide(const Json& entry, const std::string& at, PageItem& item) {
    const std::string orientationPath = JsonField(at, "orientation");
    const std::string orientation =
        ExpectString(RequireField(entry, at, "orientation"), orientationPath);
    // Only the exact words "horizontal" and "vertical" are taken; case is not folded.
    if (orientation == "horizontal") {
        item.guide.orientation = GuideOrientation::Horizontal;
    } else if (orientation == "vertical") {
        item.guide.orientation = GuideOrientation::Vertical;
    } else {
        FailAt(orientationPath, "expected \"horizontal\" or \"vertical\"");
    }
    item.guide.position = ExpectNumber(RequireField(entry, at, "position"),
                                       JsonField(at, "position"), -kMaxCoordinate, kMaxCoordinate);
}

}  // namespace

// Ids are unique across the document, inline frames included.
ItemId DocumentReading::ReadId(const Json& owner, const std::string& ownerPath) {
    const std::string path = JsonField(ownerPath, "id");
    // Ids run from 1 to kMaxItemId, so 0 is never an id.
    const auto id = static_cast<ItemId>(
        ExpectInteger(RequireField(owner, ownerPath, "id"), path, 1, kMaxItemId));
    // emplace keeps the first path for an id, so a repeat fails and names the item that took the
    // id first.
    const auto taken = fIdPaths.emplace(id, ownerPath);
    if (!taken.second) {
        FailAt(path,
               std::to_string(id) + " is already the id of " + ShortJsonPath(taken.first->second));
    }
    return id;
}

// `pages` are the pages of the spread a top-level item stands on.
PageItem DocumentReading::ReadItem(const Json& entry, const std::string& at, Place place,
                                   const std::vector<Page>* pages, int depth) {
    // The whole entry is checked as an object before any of its fields is looked up.
    ExpectObjectShape(entry, at);
    PageItem item;
    item.type = ExpectItemType(RequireField(entry, at, "type"), JsonField(at, "type"), place);
    CheckItemFields(entry, at, item.type, place);
    item.id = ReadId(entry, at);
    // An inline frame belongs to no layer; a group's children get their layer later from
    // ShareLayerAndPage; an item on a spread keeps its defaults when it names no layer or page.
    if (place == Place::Inline) {
        item.layer = kNoLayer;
    }
    if (place == Place::Spread) {
        if (const Json* layer = FindField(entry, "layer")) {
            item.layer =
                ExpectIndex(*layer, JsonField(at, "layer"), fDocument.layers.size(), "a layer");
        }
        if (const Json* page = FindField(entry, "page")) {
            // `pages` is dereferenced only on a spread, which is why group children can be read
            // with null pages.
            item.page =
                ExpectIndex(*page, JsonField(at, "page"), pages->size(), "a page of this spread");
        }
    }
    switch (item.type) {
        case ItemType::TextFrame:
            // Geometry is read first because the text frame's insets are checked against
            // item.bounds.
            ReadFrameGeometry(entry, at, item);
            ReadTextFrame(entry, at, item);
            break;
        case ItemType::ImageFrame:
            ReadFrameGeometry(entry, at, item);
            ReadImageFrame(entry, at, item);
            break;
        case ItemType::Group:
            // A group has no bounds field of its own, so no frame geometry is read for it.
            ReadGroup(entry, at, item, depth);
            break;
        case ItemType::Guide:
            ReadGuide(entry, at, item);
            break;
        case ItemType::Rectangle:
            ReadFrameGeometry(entry, at, item);
            break;
    }
    return item;
}

void DocumentReading::ReadTextFrame(const Json& entry, const std::string& at, PageItem& item) {
    TextFrameData& frame = item.text;
    // The story is required and must index one of the fStoryCount stories.
    frame.story = ExpectIndex(RequireField(entry, at, "story"), JsonField(at, "story"), fStoryCount,
                              "a story");
    if (const Json* thread = FindField(entry, "thread")) {
        frame.thread =
            static_cast<int>(ExpectInteger(*thread, JsonField(at, "thread"), 0, kMaxThread));
    }
    if (const Json* span = FindField(entry, "span")) {
        // Span may go one past the longest allowed story.
        frame.span = static_cast<std::int32_t>(
            ExpectInteger(*span, JsonField(at, "span"), 0, kMaxStoryUnits + 1));
    }
    if (const Json* columns = FindField(entry, "columns")) {
        frame.columns =
            static_cast<int>(ExpectInteger(*columns, JsonField(at, "columns"), 1, kMaxColumns));
    }
    if (const Json* outOfDate = FindField(entry, "outOfDate")) {
        frame.outOfDate = ExpectBool(*outOfDate, JsonField(at, "outOfDate"));
    }
    if (const Json* insets = FindField(entry, "insets")) {
        const std::string path = JsonField(at, "insets");
        if (!insets->is_array() || insets->size() != 4) {
            FailAt(path, "expected 4 numbers");
        }
        double edges[4];
        for (std::size_t i = 0; i < 4; ++i) {
            edges[i] = ExpectNumber((*insets)[i], JsonElement(path, i), 0, kMaxCoordinate);
        }
        frame.insets = Rect{edges[0], edges[1], edges[2], edges[3]};
        const Rect& in = frame.insets;
        // Opposite insets together may not exceed the frame: in a frame 100 wide, a left inset of
        // 60 and a right inset of 50 make 110 and are refused.
        if (in.left + in.right > item.bounds.Width() || in.top + in.bottom > item.bounds.Height()) {
            FailAt(path, "expected 4 insets of 0 or more that leave room inside the frame");
        }
    }
    if (const Json* gutter = FindField(entry, "gutter")) {
        frame.gutter = ExpectNumber(*gutter, JsonField(at, "gutter"), 0, 15552);
    }
    // Every text frame read adds one FrameRef holding its path, story, thread and span.
    fFrames.push_back(FrameRef{at, frame.story, frame.thread, frame.span});
}

void DocumentReading::ReadImageFrame(const Json& entry, const std::string& at, PageItem& item) {
    if (const Json* kind = FindField(entry, "kind")) {
        item.image.kind = ExpectImageKind(*kind, JsonField(at, "kind"));
    }
    if (const Json* links = FindField(entry, "links")) {
        ForEachElement(*links, JsonField(at, "links"),
                       [&](const Json& link, const std::string& path) {
                           // Each link goes through LinkPath, and the links keep their order from
                           // the file.
                           item.image.links.push_back(LinkPath(link, path));
                       });
    }
}

std::string DocumentReading::LinkPath(const Json& value, const std::string& path) const {
    const std::string link = ExpectString(value, path);
    // An empty path or one holding a NUL byte is refused before it is used as a file path.
    if (link.empty() || link.find('\0') != std::string::npos) {
        FailAt(path, "expected a file path");
    }
    const std::filesystem::path file(link);
    if (file.is_absolute()) {
        return link;
    }
    if (fBase.empty()) {
        FailAt(path, "expected a full path");
    }
    // A relative link is joined to fBase and normalised, so base /docs with "img/../a.png" gives
    // /docs/a.png; without a base only full paths are allowed.
    return (fBase / file).lexically_normal().string();
}

void DocumentReading::ReadGroup(const Json& entry, const std::string& at, PageItem& item,
                                int depth) {
    const std::string itemsPath = JsonField(at, "items");
    const Json& items = ExpectArray(RequireField(entry, at, "items"), itemsPath);
    // An empty group is refused, so every group read here has at least one child.
    if (items.empty()) {
        FailAt(itemsPath, "expected at least one item");
    }
    // `depth` counts the group levels already above; once it reaches kMaxGroupDepth, the group's
    // items are refused before any child is read.
    if (depth >= kMaxGroupDepth) {
        FailAt(itemsPath, "groups nest deeper than " + std::to_string(kMaxGroupDepth) + " levels");
    }
    ForEachElement(items, itemsPath, [&](const Json& child, const std::string& childAt) {
        item.children.push_back(ReadItem(child, childAt, Place::Group, nullptr, depth + 1));
    });
    // Runs after all children are read, so it reaches the whole subtree.
    ShareLayerAndPage(item);
}

}  // namespace pagehost
