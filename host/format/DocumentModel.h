// The plain document model of the stand-in host: document layers, spreads
// with their pages and page items, master spreads, stories and the XMP
// packet. It knows nothing of bosses or UIDs; the object-model layer maps
// its nodes to UIDs through their stable handles:
//   - layers, stories, spreads, master spreads and pages by their position
//     (a page by spread and position within the spread),
//   - page items and inline frames by their `id`, unique in the document.
// Values only: a Document owns everything below it. Not thread-safe.
//
// Geometry is in points, y pointing down. Pages of a spread stand side by
// side from the spread's left edge, tops aligned; spreads stand one below the
// other on the pasteboard, `kSpreadGap` apart, the first at (0, 0). Master
// spreads stack the same way on a pasteboard of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/Geometry.h"

namespace pagehost {

using ItemId = std::uint32_t;

constexpr double kSpreadGap = 36;
constexpr double kDefaultPointSize = 12;
constexpr double kDefaultGutter = 12;
constexpr int kMaxWrapMode = 5;
constexpr int kNoPage = -1;
constexpr int kNoLayer = -1;
// Stands in the story's text where an inline frame is anchored.
constexpr char16_t kAnchorCharacter = u'\uFFFC';
// The last character of every story, counted by its length.
constexpr char16_t kStoryEnd = u'\r';

struct DocumentLayer {
    std::string name;
    bool visible = true;

    bool operator==(const DocumentLayer& o) const;
};

// A rectangle is a graphic frame without content, as a layout application
// makes one before anything is placed in it.
enum class ItemType { TextFrame, ImageFrame, Group, Guide, Rectangle };
enum class ImageKind { Image, Pdf, Eps, Pict, Wmf, Dcs };
enum class GuideOrientation { Horizontal, Vertical };

struct TextFrameData {
    int story = 0;
    // Position in the thread of frames that show the story, from 0.
    int thread = 0;
    // Story characters the frame shows, when fixed; otherwise the host
    // composes the frame.
    std::optional<std::int32_t> span;
    int columns = 1;
    // The frame's composition is stale; the composer recomposes it.
    bool outOfDate = false;
    // Space between the frame's edges and its columns (left, top, right,
    // bottom), each 0 or more.
    Rect insets;
    // Points between two columns.
    double gutter = kDefaultGutter;

    bool operator==(const TextFrameData& o) const;
};

struct ImageFrameData {
    ImageKind kind = ImageKind::Image;
    // Full paths of the linked files, first link first. May be empty.
    std::vector<std::string> links;

    bool operator==(const ImageFrameData& o) const;
};

struct GuideData {
    GuideOrientation orientation = GuideOrientation::Horizontal;
    // y of a horizontal guide, x of a vertical one.
    double position = 0;

    bool operator==(const GuideData& o) const;
};

struct PageItem {
    ItemId id = 0;
    ItemType type = ItemType::ImageFrame;
    // Index of the document layer; a group's children share the group's
    // layer; kNoLayer for the item of an inline frame.
    int layer = 0;
    // Index, within the spread, of the page whose top-left corner is the
    // origin of `bounds`; kNoPage for pasteboard coordinates. Children of a
    // group share the group's page.
    int page = kNoPage;
    // The frame before rotation. For a group the union of its children's
    // boxes, for a guide the guide's line; both derived.
    Rect bounds;
    // Degrees, counter-clockwise, about the centre of `bounds`.
    double rotation = 0;
    // How text keeps clear of a frame (0 none ... kMaxWrapMode; the numbers
    // of the text-wrap utility's modes). Frames only.
    int wrap = 0;

    TextFrameData text;              // ItemType::TextFrame
    ImageFrameData image;            // ItemType::ImageFrame
    GuideData guide;                 // ItemType::Guide
    std::vector<PageItem> children;  // ItemType::Group, in z-order

    // Derived by computeGeometry(): the item's own coordinates and the
    // matrix from them to the parent's (the spread's for a top-level item,
    // the group's for a child, the inline frame's for an inline item).
    Rect innerBounds;
    Matrix innerToParent;

    bool operator==(const PageItem& o) const;
    bool operator!=(const PageItem& o) const { return !(*this == o); }
};

// A frame anchored in a story's text. Its item's coordinates are relative to
// the anchor.
struct InlineFrame {
    ItemId id = 0;
    // Story index of the anchor character (kAnchorCharacter).
    std::int32_t anchor = 0;
    PageItem item;

    bool operator==(const InlineFrame& o) const;
};

struct Story {
    // The text without the final carriage return; indices count UTF-16 units.
    std::u16string text;
    double pointSize = kDefaultPointSize;
    std::vector<InlineFrame> inlines;
    // Names the story in an open document while stories before it come and
    // go; 0 until the document gives it one. Not stored, not compared.
    std::uint32_t key = 0;

    // The story's length, its final carriage return included.
    std::int32_t length() const { return static_cast<std::int32_t>(text.size()) + 1; }

    bool operator==(const Story& o) const;
};

struct Page {
    double width = 612;
    double height = 792;
    // Name of the master spread the page is based on; empty for none.
    std::string master;

    // Derived: (0, 0, width, height) and the matrix to the spread.
    Rect innerBounds;
    Matrix innerToParent;

    bool operator==(const Page& o) const;
};

struct Spread {
    std::vector<Page> pages;
    // Page items and guides, in z-order.
    std::vector<PageItem> items;

    // Derived: the pages' extent and the matrix to the pasteboard.
    Rect innerBounds;
    Matrix innerToPasteboard;

    bool operator==(const Spread& o) const;
};

struct MasterSpread : Spread {
    std::string name;

    bool operator==(const MasterSpread& o) const;
};

// A page of the document's page list.
struct PageRef {
    int spread = 0;
    int page = 0;

    bool operator==(const PageRef& o) const { return spread == o.spread && page == o.page; }
};

struct Document {
    std::vector<DocumentLayer> layers;
    std::vector<Story> stories;
    std::vector<MasterSpread> masterSpreads;
    std::vector<Spread> spreads;
    // The document's XMP packet; empty for none.
    std::string xmp;

    // The document's pages in page-list order: spread by spread, left to
    // right. Master pages are not in it.
    std::vector<PageRef> pageList() const;

    bool operator==(const Document& o) const;
    bool operator!=(const Document& o) const { return !(*this == o); }
};

// Fills the derived geometry of every spread, page and item from their
// given sizes, bounds and rotations. The reader and the builder call it;
// call it again after changing the model by hand.
void computeGeometry(Document& document);

// Names as the file writes them.
const char* itemTypeName(ItemType type);
const char* imageKindName(ImageKind kind);
const char* guideOrientationName(GuideOrientation orientation);
const char* wrapModeName(int mode);

}  // namespace pagehost
