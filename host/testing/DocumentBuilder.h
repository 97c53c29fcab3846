// Builds documents in memory for tests, without files. Calls chain:
//
//   Document doc = DocumentBuilder()
//                      .story("Hello")
//                      .spread(2)
//                      .textFrame({36, 36, 300, 200}, 0)
//                      .onPage(1).imageFrame({0, 0, 100, 100}, {"/tmp/a.png"})
//                      .rotated(30)
//                      .build();
//
// Items go to the spread or master spread added last, on the page chosen
// with onPage (page 0 after each new spread) or on the pasteboard, and on
// the layer chosen with onLayer; inside beginGroup/endGroup they go into the
// group. Ids are given out from 1 in the order of the calls. build() checks
// the result exactly as a file is checked. Misuse (an item before any
// spread, endGroup without beginGroup) throws std::logic_error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/DocumentModel.h"

namespace pagehost {

class DocumentBuilder {
public:
    // A document with one layer, "Layer 1", and nothing else.
    DocumentBuilder();

    DocumentBuilder& layer(const std::string& name, bool visible = true);
    DocumentBuilder& story(const std::string& utf8Text, double pointSize = kDefaultPointSize);
    DocumentBuilder& masterSpread(const std::string& name, int pages = 1, double width = 612,
                                  double height = 792);
    DocumentBuilder& spread(int pages = 1, double width = 612, double height = 792);
    // Adds a page to the spread added last.
    DocumentBuilder& page(double width, double height);
    // Bases the pages of the spread added last on a master spread.
    DocumentBuilder& master(const std::string& name);
    DocumentBuilder& xmp(std::string packet);

    DocumentBuilder& onPage(int index);
    DocumentBuilder& onPasteboard();
    DocumentBuilder& onLayer(int index);

    DocumentBuilder& textFrame(const Rect& bounds, int story, int thread = 0);
    DocumentBuilder& imageFrame(const Rect& bounds, std::vector<std::string> links = {},
                                ImageKind kind = ImageKind::Image);
    DocumentBuilder& guide(GuideOrientation orientation, double position);
    DocumentBuilder& beginGroup();
    DocumentBuilder& endGroup();
    // Anchors an image frame at `anchor` of a story, whose text must hold
    // the anchor character (U+FFFC) there.
    DocumentBuilder& inlineImage(int story, std::int32_t anchor, const Rect& bounds,
                                 std::vector<std::string> links = {});

    // These change the item added last.
    DocumentBuilder& rotated(double degrees);
    DocumentBuilder& span(std::int32_t characters);
    DocumentBuilder& columns(int count);
    DocumentBuilder& outOfDate();

    // Id of the item added last; 0 before the first.
    ItemId lastId() const { return fLast; }

    // The document with its geometry computed. Throws DocumentError when the
    // document would not pass as a file.
    Document build() const;
    // The document as the text of a file.
    std::string json() const;

private:
    Spread& currentSpread();
    std::vector<PageItem>& currentItems();
    PageItem& add(PageItem item);
    PageItem& last();

    Document fDocument;
    bool fOnMaster = false;
    int fPage = 0;
    int fLayer = 0;
    std::vector<std::size_t> fOpenGroups;
    ItemId fNextId = 1;
    ItemId fLast = 0;
};

}  // namespace pagehost
