#include "testing/DocumentBuilder.h"

#include <stdexcept>

#include "core/Unicode.h"
#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"

namespace pagehost {

namespace {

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
    return std::vector<Page>(static_cast<std::size_t>(count < 0 ? 0 : count), page);
}

}  // namespace

DocumentBuilder::DocumentBuilder() {
    fDocument.layers.push_back(DocumentLayer{"Layer 1", true});
}

DocumentBuilder& DocumentBuilder::layer(const std::string& name, bool visible) {
    fDocument.layers.push_back(DocumentLayer{name, visible});
    return *this;
}

DocumentBuilder& DocumentBuilder::story(const std::string& utf8Text, double pointSize) {
    const auto text = Utf8ToUtf16(utf8Text, Malformed::kRefuse);
    if (!text) {
        throw std::logic_error("DocumentBuilder::story: the text is not UTF-8");
    }
    Story story;
    story.text = *text;
    story.pointSize = pointSize;
    fDocument.stories.push_back(std::move(story));
    return *this;
}

DocumentBuilder& DocumentBuilder::masterSpread(const std::string& name, int pages, double width,
                                               double height) {
    MasterSpread master;
    master.name = name;
    master.pages = pagesOf(pages, width, height);
    fDocument.masterSpreads.push_back(std::move(master));
    fOnMaster = true;
    fPage = 0;
    fOpenGroups.clear();
    return *this;
}

DocumentBuilder& DocumentBuilder::spread(int pages, double width, double height) {
    Spread spread;
    spread.pages = pagesOf(pages, width, height);
    fDocument.spreads.push_back(std::move(spread));
    fOnMaster = false;
    fPage = 0;
    fOpenGroups.clear();
    return *this;
}

DocumentBuilder& DocumentBuilder::page(double width, double height) {
    currentSpread().pages.push_back(pagesOf(1, width, height).front());
    return *this;
}

DocumentBuilder& DocumentBuilder::master(const std::string& name) {
    for (Page& page : currentSpread().pages) {
        page.master = name;
    }
    return *this;
}

DocumentBuilder& DocumentBuilder::xmp(std::string packet) {
    fDocument.xmp = std::move(packet);
    return *this;
}

DocumentBuilder& DocumentBuilder::onPage(int index) {
    fPage = index;
    return *this;
}

DocumentBuilder& DocumentBuilder::onPasteboard() {
    fPage = kNoPage;
    return *this;
}

DocumentBuilder& DocumentBuilder::onLayer(int index) {
    fLayer = index;
    return *this;
}

DocumentBuilder& DocumentBuilder::textFrame(const Rect& bounds, int story, int thread) {
    PageItem item;
    item.type = ItemType::TextFrame;
    item.bounds = bounds;
    item.text.story = story;
    item.text.thread = thread;
    add(std::move(item));
    return *this;
}

DocumentBuilder& DocumentBuilder::imageFrame(const Rect& bounds, std::vector<std::string> links,
                                             ImageKind kind) {
    PageItem item;
    item.type = ItemType::ImageFrame;
    item.bounds = bounds;
    item.image.kind = kind;
    item.image.links = std::move(links);
    add(std::move(item));
    return *this;
}

DocumentBuilder& DocumentBuilder::guide(GuideOrientation orientation, double position) {
    PageItem item;
    item.type = ItemType::Guide;
    item.guide = GuideData{orientation, position};
    add(std::move(item));
    return *this;
}

DocumentBuilder& DocumentBuilder::beginGroup() {
    PageItem group;
    group.type = ItemType::Group;
    add(std::move(group));
    fOpenGroups.push_back(currentItems().size() - 1);
    return *this;
}

DocumentBuilder& DocumentBuilder::endGroup() {
    if (fOpenGroups.empty()) {
        throw std::logic_error("DocumentBuilder::endGroup: no group is open");
    }
    fOpenGroups.pop_back();
    return *this;
}

DocumentBuilder& DocumentBuilder::inlineImage(int story, std::int32_t anchor, const Rect& bounds,
                                              std::vector<std::string> links) {
    if (story < 0 || story >= static_cast<int>(fDocument.stories.size())) {
        throw std::logic_error("DocumentBuilder::inlineImage: no such story");
    }
    InlineFrame frame;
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

DocumentBuilder& DocumentBuilder::rotated(double degrees) {
    last().rotation = degrees;
    return *this;
}

DocumentBuilder& DocumentBuilder::span(std::int32_t characters) {
    last().text.span = characters;
    return *this;
}

DocumentBuilder& DocumentBuilder::columns(int count) {
    last().text.columns = count;
    return *this;
}

DocumentBuilder& DocumentBuilder::outOfDate() {
    last().text.outOfDate = true;
    return *this;
}

Document DocumentBuilder::build() const {
    return parseDocument(json());
}

std::string DocumentBuilder::json() const {
    return formatDocument(fDocument);
}

Spread& DocumentBuilder::currentSpread() {
    if (fOnMaster && !fDocument.masterSpreads.empty()) {
        return fDocument.masterSpreads.back();
    }
    if (!fOnMaster && !fDocument.spreads.empty()) {
        return fDocument.spreads.back();
    }
    throw std::logic_error("DocumentBuilder: add a spread before its pages and items");
}

std::vector<PageItem>& DocumentBuilder::currentItems() {
    std::vector<PageItem>* items = &currentSpread().items;
    for (std::size_t index : fOpenGroups) {
        items = &(*items)[index].children;
    }
    return *items;
}

PageItem& DocumentBuilder::add(PageItem item) {
    item.id = fNextId++;
    item.layer = fLayer;
    item.page = fPage;
    fLast = item.id;
    std::vector<PageItem>& items = currentItems();
    items.push_back(std::move(item));
    return items.back();
}

PageItem& DocumentBuilder::last() {
    PageItem* item = nullptr;
    for (Spread& spread : fDocument.spreads) {
        item = item ? item : findItem(spread.items, fLast);
    }
    for (Spread& spread : fDocument.masterSpreads) {
        item = item ? item : findItem(spread.items, fLast);
    }
    for (Story& story : fDocument.stories) {
        for (InlineFrame& frame : story.inlines) {
            item = item ? item : (frame.item.id == fLast ? &frame.item : nullptr);
        }
    }
    if (item == nullptr) {
        throw std::logic_error("DocumentBuilder: no item has been added yet");
    }
    return *item;
}

}  // namespace pagehost
