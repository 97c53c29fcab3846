/*
 * Implements the chained builder by editing the in-memory Document directly. Build formats it to
 * JSON and parses that back. Placement state (fOnMaster, fPage, fLayer, fOpenGroups) decides where
 * Add puts an item, and CurrentSpread and CurrentItems resolve it afresh on each call. fLast holds
 * the id of the latest item, which Last looks up for the modifier calls such as Rotated.
 */
#include "testing/DocumentBuilder.h"

#include <stdexcept>

#include "core/Unicode.h"
#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"

namespace pagehost {

namespace {

// Depth-first: an item is checked before its children. The pointer stays valid only until its
// vector grows.
PageItem* findItem(std::vector<PageItem>& items, ItemId id) {
    for (PageItem& item : items) {
        if (item.id == id) {
            return &item;
        }
        if (PageItem* child = findItem(item.children, id)) {
            return child;
        }
    }
    return nullptr;
}

std::vector<Page> pagesOf(int count, double width, double height) {
    Page page;
    page.width = width;
    page.height = height;
    // A negative count gives no pages rather than a huge size_t.
    return std::vector<Page>(static_cast<std::size_t>(count < 0 ? 0 : count), page);
}

}  // namespace

DocumentBuilder::DocumentBuilder() {
    // Puts a layer at index 0, which fLayer starts at, so items added without OnLayer have a layer
    // to refer to.
    fDocument.layers.push_back(DocumentLayer{"Layer 1", true});
}

DocumentBuilder& DocumentBuilder::Layer(const std::string& name, bool visible) {
    fDocument.layers.push_back(DocumentLayer{name, visible});
    return *this;
}

DocumentBuilder& DocumentBuilder::Story(const std::string& utf8Text, double pointSize) {
    // kRefuse makes malformed input yield no value, so a bad test string throws instead of
    // becoming a story.
    const auto text = Utf8ToUtf16(utf8Text, Malformed::kRefuse);
    if (!text) {
        throw std::logic_error("DocumentBuilder::Story: the text is not UTF-8");
    }
    pagehost::Story story;
    story.text = *text;
    story.pointSize = pointSize;
    fDocument.stories.push_back(std::move(story));
    return *this;
}

DocumentBuilder& DocumentBuilder::MasterSpread(const std::string& name, int pages, double width,
                                               double height) {
    pagehost::MasterSpread master;
    master.name = name;
    master.pages = pagesOf(pages, width, height);
    fDocument.masterSpreads.push_back(std::move(master));
    // Group indices point into the previous spread's items, so they are dropped along with the
    // page choice.
    fOnMaster = true;
    fPage = 0;
    fOpenGroups.clear();
    return *this;
}

DocumentBuilder& DocumentBuilder::Spread(int pages, double width, double height) {
    pagehost::Spread spread;
    spread.pages = pagesOf(pages, width, height);
    fDocument.spreads.push_back(std::move(spread));
    fOnMaster = false;
    fPage = 0;
    fOpenGroups.clear();
    return *this;
}

DocumentBuilder& DocumentBuilder::Page(double width, double height) {
    CurrentSpread().pages.push_back(pagesOf(1, width, height).front());
    return *this;
}

DocumentBuilder& DocumentBuilder::Master(const std::string& name) {
    // Only pages that exist now get the name; pages added later with Page are not changed.
    for (pagehost::Page& page : CurrentSpread().pages) {
        page.master = name;
    }
    return *this;
}

DocumentBuilder& DocumentBuilder::Xmp(std::string packet) {
    fDocument.xmp = std::move(packet);
    return *this;
}

DocumentBuilder& DocumentBuilder::OnPage(int index) {
    // The index is not checked against the spread's page count here.
    fPage = index;
    return *this;
}

DocumentBuilder& DocumentBuilder::OnPasteboard() {
    fPage = kNoPage;
    return *this;
}

DocumentBuilder& DocumentBuilder::OnLayer(int index) {
    fLayer = index;
    return *this;
}

DocumentBuilder& DocumentBuilder::TextFrame(const Rect& bounds, int story, int thread) {
    PageItem item;
    item.type = ItemType::TextFrame;
    item.bounds = bounds;
    item.text.story = story;
    item.text.thread = thread;
    Add(std::move(item));
    return *this;
}

DocumentBuilder& DocumentBuilder::ImageFrame(const Rect& bounds, std::vector<std::string> links,
                                             ImageKind kind) {
    PageItem item;
    item.type = ItemType::ImageFrame;
    item.bounds = bounds;
    item.image.kind = kind;
    item.image.links = std::move(links);
    Add(std::move(item));
    return *this;
}

DocumentBuilder& DocumentBuilder::Guide(GuideOrientation orientation, double position) {
    PageItem item;
    item.type = ItemType::Guide;
    item.guide = GuideData{orientation, position};
    Add(std::move(item));
    return *this;
}

DocumentBuilder& DocumentBuilder::BeginGroup() {
    PageItem group;
    group.type = ItemType::Group;
    Add(std::move(group));
    // The group's position in its list is recorded after Add. While it is open, items go only into
    // its children, never into that list, so the index stays right.
    fOpenGroups.push_back(CurrentItems().size() - 1);
    return *this;
}

DocumentBuilder& DocumentBuilder::EndGroup() {
    if (fOpenGroups.empty()) {
        throw std::logic_error("DocumentBuilder::EndGroup: no group is open");
    }
    fOpenGroups.pop_back();
    return *this;
}

DocumentBuilder& DocumentBuilder::InlineImage(int story, std::int32_t anchor, const Rect& bounds,
                                              std::vector<std::string> links) {
    // The story must already exist; neither the anchor nor its text is checked here.
    if (story < 0 || story >= static_cast<int>(fDocument.stories.size())) {
        throw std::logic_error("DocumentBuilder::InlineImage: no such story");
    }
    InlineFrame frame;
    // Two consecutive ids: with fNextId at 5, the frame gets 5, its item 6, fLast becomes 6 and
    // fNextId 7. fLayer and fPage are not applied, since the item lives in the story, not a
    // spread.
    frame.id = fNextId++;
    frame.anchor = anchor;
    frame.item.id = fNextId++;
    frame.item.type = ItemType::ImageFrame;
    frame.item.layer = kNoLayer;
    frame.item.bounds = bounds;
    frame.item.image.links = std::move(links);
    fLast = frame.item.id;
    fDocument.stories[story].inlines.push_back(std::move(frame));
    return *this;
}

DocumentBuilder& DocumentBuilder::InlineTextFrame(int story, std::int32_t anchor,
                                                  const Rect& bounds, int frameStory, int thread) {
    if (story < 0 || story >= static_cast<int>(fDocument.stories.size())) {
        throw std::logic_error("DocumentBuilder::InlineTextFrame: no such story");
    }
    InlineFrame frame;
    frame.id = fNextId++;
    frame.anchor = anchor;
    frame.item.id = fNextId++;
    frame.item.type = ItemType::TextFrame;
    frame.item.layer = kNoLayer;
    frame.item.bounds = bounds;
    // frameStory is not range-checked, unlike story.
    frame.item.text.story = frameStory;
    frame.item.text.thread = thread;
    fLast = frame.item.id;
    fDocument.stories[story].inlines.push_back(std::move(frame));
    return *this;
}

DocumentBuilder& DocumentBuilder::Rotated(double degrees) {
    // Acts on whatever item fLast names, on a spread or inline; Span, Columns and OutOfDate write
    // text fields whatever the item's type.
    Last().rotation = degrees;
    return *this;
}

DocumentBuilder& DocumentBuilder::Span(std::int32_t characters) {
    Last().text.span = characters;
    return *this;
}

DocumentBuilder& DocumentBuilder::Columns(int count) {
    Last().text.columns = count;
    return *this;
}

DocumentBuilder& DocumentBuilder::OutOfDate() {
    Last().text.outOfDate = true;
    return *this;
}

Document DocumentBuilder::Build() const {
    // fDocument is left untouched, so Build and Json can be called again after more changes.
    return ParseDocument(Json());
}

std::string DocumentBuilder::Json() const {
    return FormatDocument(fDocument);
}

Spread& DocumentBuilder::CurrentSpread() {
    // Before any spread, fOnMaster is false and spreads is empty, so this throws.
    if (fOnMaster && !fDocument.masterSpreads.empty()) {
        return fDocument.masterSpreads.back();
    }
    if (!fOnMaster && !fDocument.spreads.empty()) {
        return fDocument.spreads.back();
    }
    throw std::logic_error("DocumentBuilder: add a spread before its pages and items");
}

std::vector<PageItem>& DocumentBuilder::CurrentItems() {
    std::vector<PageItem>* items = &CurrentSpread().items;
    // Descends through open groups: fOpenGroups {1, 0} yields items[1].children[0].children.
    for (std::size_t index : fOpenGroups) {
        items = &(*items)[index].children;
    }
    return *items;
}

PageItem& DocumentBuilder::Add(PageItem item) {
    // Id, layer and page always come from the builder's state, overriding anything the caller set.
    item.id = fNextId++;
    item.layer = fLayer;
    item.page = fPage;
    fLast = item.id;
    std::vector<PageItem>& items = CurrentItems();
    items.push_back(std::move(item));
    return items.back();
}

// Searches spreads, then master spreads, then story inlines, once per modifier call, keeping the
// first match.
PageItem& DocumentBuilder::Last() {
    PageItem* item = nullptr;
    for (pagehost::Spread& spread : fDocument.spreads) {
        item = item ? item : findItem(spread.items, fLast);
    }
    for (pagehost::Spread& spread : fDocument.masterSpreads) {
        item = item ? item : findItem(spread.items, fLast);
    }
    for (pagehost::Story& story : fDocument.stories) {
        for (InlineFrame& frame : story.inlines) {
            item = item ? item : (frame.item.id == fLast ? &frame.item : nullptr);
        }
    }
    // Ids start at 1, so while fLast is still 0 nothing matches and this throws.
    if (item == nullptr) {
        throw std::logic_error("DocumentBuilder: no item has been added yet");
    }
    return *item;
}

}  // namespace pagehost
