// Builds documents in memory for tests, without files. Calls chain:
//
//   Document doc = DocumentBuilder()
//                      .Story("Hello")
//                      .Spread(2)
//                      .TextFrame({36, 36, 300, 200}, 0)
//                      .OnPage(1).ImageFrame({0, 0, 100, 100}, {"/tmp/a.png"})
//                      .Rotated(30)
//                      .Build();
//
// Items go to the spread or master spread added last, on the page chosen
// with OnPage (page 0 after each new spread) or on the pasteboard, and on
// the layer chosen with OnLayer; inside BeginGroup/EndGroup they go into the
// group. Ids are given out from 1 in the order of the calls. Build() checks
// the result exactly as a file is checked. Misuse (an item before any
// spread, EndGroup without BeginGroup) throws std::logic_error.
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

    DocumentBuilder& Layer(const std::string& name, bool visible = true);
    DocumentBuilder& Story(const std::string& utf8Text, double pointSize = kDefaultPointSize);
    DocumentBuilder& MasterSpread(const std::string& name, int pages = 1, double width = 612,
                                  double height = 792);
    DocumentBuilder& Spread(int pages = 1, double width = 612, double height = 792);
    // Adds a page to the spread added last.
    DocumentBuilder& Page(double width, double height);
    // Bases the pages of the spread added last on a master spread.
    DocumentBuilder& Master(const std::string& name);
    DocumentBuilder& Xmp(std::string packet);

    DocumentBuilder& OnPage(int index);
    DocumentBuilder& OnPasteboard();
    DocumentBuilder& OnLayer(int index);

    DocumentBuilder& TextFrame(const Rect& bounds, int story, int thread = 0);
    DocumentBuilder& ImageFrame(const Rect& bounds, std::vector<std::string> links = {},
                                ImageKind kind = ImageKind::Image);
    DocumentBuilder& Guide(GuideOrientation orientation, double position);
    DocumentBuilder& BeginGroup();
    DocumentBuilder& EndGroup();
    // Anchors an image frame at `anchor` of a story, whose text must hold
    // the anchor character (U+FFFC) there.
    DocumentBuilder& InlineImage(int story, std::int32_t anchor, const Rect& bounds,
                                 std::vector<std::string> links = {});
    // Anchors a text frame showing `frameStory` (at `thread` in its thread)
    // at `anchor` of `story`.
    DocumentBuilder& InlineTextFrame(int story, std::int32_t anchor, const Rect& bounds,
                                     int frameStory, int thread = 0);

    // These change the item added last.
    DocumentBuilder& Rotated(double degrees);
    DocumentBuilder& Span(std::int32_t characters);
    DocumentBuilder& Columns(int count);
    DocumentBuilder& OutOfDate();

    // Id of the item added last; 0 before the first.
    ItemId LastId() const { return fLast; }

    // The document with its geometry computed. Throws DocumentError when the
    // document would not pass as a file.
    Document Build() const;
    // The document as the text of a file.
    std::string Json() const;

private:
    pagehost::Spread& CurrentSpread();
    std::vector<PageItem>& CurrentItems();
    PageItem& Add(PageItem item);
    PageItem& Last();

    Document fDocument;
    bool fOnMaster = false;
    int fPage = 0;
    int fLayer = 0;
    std::vector<std::size_t> fOpenGroups;
    ItemId fNextId = 1;
    ItemId fLast = 0;
};

}  // namespace pagehost
