/*
 * Draws one page with cairo, working from the document model. DrawPage finds the page by counting
 * through the spreads and paints white paper clipped to the page. It then hands the master spread,
 * followed by the page's own spread, to a PageDrawer. PageDrawer moves into spread coordinates
 * through the inverse of the page's transform and skips items on hidden layers. It recurses into
 * groups under their transforms, draws text frames from the host's composition, and draws image
 * frames through the picture cache. Each step wraps its cairo changes in SavedState, so transforms
 * and clips do not leak into sibling items.
 */
#include "render/PageDrawing.h"

#include <algorithm>

#include "InterfacePtr.h"
#include "document/OpenDocument.h"
#include "document/TextLayout.h"
#include "render/FrameLines.h"
#include "render/PlacedImage.h"

namespace pagehost {

namespace {

cairo_matrix_t ToCairo(const Matrix& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return out;
}

// Restores the cairo state on every way out of a scope.
class SavedState {
public:
    explicit SavedState(cairo_t* cr) : fCr(cr) { cairo_save(cr); }
    ~SavedState() { cairo_restore(fCr); }
    // Copying is removed, so one save is never restored twice.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* fCr;
};

// cairo_clip intersects with the clip already in force, so a frame's clip stays inside the page's
// clip.
void ClipTo(cairo_t* cr, const Rect& r) {
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr);
}

// Lives for one DrawPage call only. A null fText means text frames draw nothing, and a null fDrawn
// means drawn lines are not recorded.
class PageDrawer {
public:
    PageDrawer(cairo_t* cr, const OpenDocument& doc, TextLayout* text, ImageCache& cache,
               std::vector<DrawnLine>* drawn)
        : fCr(cr), fDoc(doc), fDocument(doc.Model()), fText(text), fCache(cache), fDrawn(drawn) {}

    // Draws the items of `spread` lying over `page` (one of its pages).
    void DrawSpreadItems(const Spread& spread, const Page& page) {
        SavedState state(fCr);
        // innerToParent maps page coordinates to spread coordinates. Its inverse lets items given
        // in spread coordinates land relative to the page's top-left corner. A matrix that cannot
        // be inverted leaves the spread undrawn.
        cairo_matrix_t toSpread = ToCairo(page.innerToParent);
        if (cairo_matrix_invert(&toSpread) != CAIRO_STATUS_SUCCESS)
            return;
        cairo_transform(fCr, &toSpread);
        for (const PageItem& item : spread.items) {
            if (LayerVisible(item.layer))
                DrawItem(item);
        }
    }

private:
    bool LayerVisible(int layer) const {
        // An item whose layer index names no layer is drawn as visible.
        if (layer < 0 || layer >= static_cast<int>(fDocument.layers.size()))
            return true;
        return fDocument.layers[static_cast<size_t>(layer)].visible;
    }

    void DrawItem(const PageItem& item) {
        switch (item.type) {
            case ItemType::TextFrame:
                DrawTextFrame(item);
                break;
            case ItemType::ImageFrame:
                DrawImageFrame(item);
                break;
            // A group's transform applies to all its children, but the group adds no clip. Its
            // children's layers are not checked again.
            case ItemType::Group: {
                SavedState state(fCr);
                const cairo_matrix_t m = ToCairo(item.innerToParent);
                cairo_transform(fCr, &m);
                for (const PageItem& child : item.children)
                    DrawItem(child);
                break;
            }
            case ItemType::Guide:
            case ItemType::Rectangle:  // an empty frame draws nothing
                break;
        }
    }

    // Callers save the cairo state first, because the frame's transform and clip stay in force
    // until their SavedState ends.
    void EnterFrame(const PageItem& item) {
        const cairo_matrix_t m = ToCairo(item.innerToParent);
        cairo_transform(fCr, &m);
        ClipTo(fCr, item.innerBounds);
    }

    // Draws the lines the host's composition gave the frame; a frame whose
    // composition is out of date has none.
    void DrawTextFrame(const PageItem& item) {
        if (!fText)
            return;
        // The item id leads to the item's node in the document's node map. The composition is
        // asked for lines by that node's first child.
        auto frame = fDoc.Nodes().items.find(item.id);
        const DocNode* node =
            frame == fDoc.Nodes().items.end() ? nullptr : fDoc.Nodes().Find(frame->second);
        if (!node || node->children.empty())
            return;
        const ComposedFrame* composed = fText->Lines(node->children.front());
        const int story = item.text.story;
        // Nothing is drawn when the composition has no lines for the frame or the story index is
        // out of range.
        if (!composed || story < 0 || story >= static_cast<int>(fDocument.stories.size()))
            return;
        SavedState state(fCr);
        EnterFrame(item);
        cairo_set_source_rgb(fCr, 0, 0, 0);
        DrawFrameLines(fCr, fDocument.stories[static_cast<std::size_t>(story)], *composed,
                       [this, &item](const ComposedLine& line) {
                           if (fDrawn)
                               fDrawn->push_back(DrawnLine{item.id, line});
                       });
    }

    void DrawImageFrame(const PageItem& item) {
        SavedState state(fCr);
        EnterFrame(item);
        cairo_surface_t* picture = nullptr;
        // Only the first link of an image-kind frame is looked up. A null from the cache means the
        // placeholder is drawn.
        if (item.image.kind == ImageKind::Image && !item.image.links.empty())
            picture = fCache.Get(item.image.links.front());
        if (picture)
            DrawPicture(picture, item.innerBounds);
        else
            DrawPlaceholder(item.innerBounds);
    }

    void DrawPicture(cairo_surface_t* picture, const Rect& box) {
        const double w = cairo_image_surface_get_width(picture);
        const double h = cairo_image_surface_get_height(picture);
        if (w <= 0 || h <= 0 || box.Width() <= 0 || box.Height() <= 0)
            return;
        // Example: a 400x200 picture in a 100x100 box gives fit = min(0.25, 0.5) = 0.25. The
        // picture is drawn 100x50 and shifted by 50 and 25 so its centre meets the box's centre.
        const double fit = std::min(box.Width() / w, box.Height() / h);
        cairo_translate(fCr, box.CentreX() - w * fit / 2, box.CentreY() - h * fit / 2);
        cairo_scale(fCr, fit, fit);
        cairo_set_source_surface(fCr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(fCr), CAIRO_FILTER_GOOD);
        cairo_rectangle(fCr, 0, 0, w, h);
        cairo_fill(fCr);
    }

    void DrawPlaceholder(const Rect& box) {
        cairo_rectangle(fCr, box.left, box.top, box.Width(), box.Height());
        cairo_set_source_rgb(fCr, 0.85, 0.85, 0.85);
        // The preserved rectangle stays in the path, so the stroke below outlines the box as well
        // as drawing the cross.
        cairo_fill_preserve(fCr);
        cairo_move_to(fCr, box.left, box.top);
        cairo_line_to(fCr, box.right, box.bottom);
        cairo_move_to(fCr, box.right, box.top);
        cairo_line_to(fCr, box.left, box.bottom);
        cairo_set_source_rgb(fCr, 0.5, 0.5, 0.5);
        cairo_set_line_width(fCr, 1);
        cairo_stroke(fCr);
    }

    cairo_t* fCr;
    const OpenDocument& fDoc;
    const Document& fDocument;
    TextLayout* fText;
    ImageCache& fCache;
    std::vector<DrawnLine>* fDrawn;
};

// Null when the page names no master, when no master spread has that name, or when the master
// spread has no pages. The first master spread with the name wins.
const MasterSpread* MasterOf(const Document& document, const Page& page) {
    if (page.master.empty())
        return nullptr;
    for (const MasterSpread& master : document.masterSpreads) {
        if (master.name == page.master)
            return master.pages.empty() ? nullptr : &master;
    }
    return nullptr;
}

// Counts its way through the spreads without building the list of every
// page: a save asks for each page in turn, and a list built per question
// cost a 5,000-page save some 2% of its time.
const Page* PageAt(const Document& document, int pageListIndex, PageRef* where = nullptr) {
    // Example: with spreads of 1, 2 and 2 pages, index 2 passes the first spread (rest becomes 1)
    // and lands on spread 1, page 1.
    if (pageListIndex < 0)
        return nullptr;
    size_t rest = static_cast<size_t>(pageListIndex);
    for (size_t s = 0; s < document.spreads.size(); ++s) {
        const std::vector<Page>& pages = document.spreads[s].pages;
        if (rest < pages.size()) {
            if (where)
                *where = PageRef{static_cast<int>(s), static_cast<int>(rest)};
            return &pages[rest];
        }
        rest -= pages.size();
    }
    return nullptr;
}

}  // namespace

int PageCount(const OpenDocument& doc) {
    return static_cast<int>(doc.Nodes().pageList.size());
}

int PageListIndex(const OpenDocument& doc, UID page) {
    const auto& list = doc.Nodes().pageList;
    auto it = std::find(list.begin(), list.end(), page);
    // kInvalidUID gives -1 even if the list happens to hold it.
    return it == list.end() || page == kInvalidUID ? -1 : static_cast<int>(it - list.begin());
}

bool PageSizeOf(const OpenDocument& doc, int pageListIndex, PageSize& size) {
    const Page* page = PageAt(doc.Model(), pageListIndex);
    if (!page)
        return false;
    size = PageSize{page->width, page->height};
    return true;
}

bool DrawPage(cairo_t* cr, const OpenDocument& doc, int pageListIndex, double scale,
              ImageCache* cache, std::vector<DrawnLine>* drawn) {
    const Document& document = doc.Model();
    PageRef where;
    const Page* page = PageAt(document, pageListIndex, &where);
    if (!page)
        return false;
    // Used only when the caller gives no cache, so this page's pictures are decoded afresh.
    ImageCache ownCache;
    // The composition caches what it works out; drawing changes no document
    // state beyond that.
    IDataBase* db = &const_cast<OpenDocument&>(doc).DB();
    // With no text-layout interface on the document object, fText is null and text frames draw
    // nothing.
    InterfacePtr<IHostTextLayout> text(db, doc.Nodes().documentUID, UseDefaultIID());
    PageDrawer drawer(cr, doc, text ? text->Layout() : nullptr, cache ? *cache : ownCache, drawn);

    // The scale, the paper clip and the paint below are all undone when DrawPage returns.
    SavedState state(cr);
    cairo_scale(cr, scale, scale);
    const Rect paper{0, 0, page->width, page->height};
    ClipTo(cr, paper);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // The master page in the same place of its spread, or its last page.
    if (const MasterSpread* master = MasterOf(document, *page)) {
        // MasterOf returns only masters with pages, so size() - 1 cannot wrap. Example: the third
        // page of a spread (index 2) with a two-page master uses master page 1.
        const size_t index = std::min(static_cast<size_t>(where.page), master->pages.size() - 1);
        drawer.DrawSpreadItems(*master, master->pages[index]);
    }
    // The page's own spread is drawn after the master, so its items paint over the master's.
    drawer.DrawSpreadItems(document.spreads[static_cast<size_t>(where.spread)], *page);
    return true;
}

}  // namespace pagehost
