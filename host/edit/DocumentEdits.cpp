/*
 * Edits the document model in place and reports, in an EditResult, the stories whose frames must
 * be composed again; textOnly marks edits that touch only stories' text and inline frames. Item
 * lookups walk spreads, master spreads and inline frames through VisitAll, and thread order comes
 * from each text frame's thread position. An edit of text or threading calls Recompose on each
 * story it touches, which clears the fixed span and out-of-date mark of that story's frames. Story
 * indices are positions in doc.stories, so RemoveStory shifts later frames down. Arguments are
 * checked before the model changes, and ReplaceText puts back a copy of the story when its insert
 * half is refused.
 */
#include "edit/DocumentEdits.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Unicode.h"
#include "format/Limits.h"

namespace pagehost {

namespace {

// Calls `visit` on every page item of the document, group children and
// inline items included, until it answers true.
bool VisitItems(std::vector<PageItem>& items, const std::function<bool(PageItem&)>& visit) {
    // The walk is depth-first: an item is visited before its children, and a true answer stops the
    // whole walk.
    for (PageItem& item : items) {
        if (visit(item) || VisitItems(item.children, visit))
            return true;
    }
    return false;
}

bool VisitAll(Document& doc, const std::function<bool(PageItem&)>& visit) {
    for (Spread& spread : doc.spreads) {
        if (VisitItems(spread.items, visit))
            return true;
    }
    for (MasterSpread& spread : doc.masterSpreads) {
        if (VisitItems(spread.items, visit))
            return true;
    }
    for (Story& story : doc.stories) {
        for (InlineFrame& frame : story.inlines) {
            // Only the inline frame's own item goes to visit here; its children are not walked.
            if (visit(frame.item))
                return true;
        }
    }
    return false;
}

bool ValidStory(const Document& doc, int story) {
    return story >= 0 && story < static_cast<int>(doc.stories.size());
}

// An edit of the story's text or thread: its frames are composed again.
void Recompose(Document& doc, int story) {
    VisitAll(doc, [story](PageItem& item) {
        if (item.type == ItemType::TextFrame && item.text.story == story) {
            // With span and mark cleared, every frame of the story reads as neither fixed nor out
            // of date.
            item.text.span.reset();
            item.text.outOfDate = false;
        }
        return false;
    });
}

EditResult Done(std::set<int> stories) {
    EditResult result;
    result.ok = true;
    result.stories = std::move(stories);
    return result;
}

// An edit of the stories' text and inline frames alone.
EditResult TextDone(std::set<int> stories) {
    EditResult result = Done(std::move(stories));
    result.textOnly = true;
    return result;
}

// The new id is one past the largest id among items and inline frames, so ids 3, 7 and 5 give 8
// and gaps are not reused.
ItemId NextId(Document& doc) {
    ItemId top = 0;
    VisitAll(doc, [&top](PageItem& item) {
        top = std::max(top, item.id);
        return false;
    });
    for (const Story& story : doc.stories) {
        for (const InlineFrame& frame : story.inlines)
            top = std::max(top, frame.id);
    }
    return top + 1;
}

// Removes story `index`; frames of later stories move down one.
void RemoveStory(Document& doc, int index) {
    // Only frames of later stories are renumbered; the callers give it stories that no frame shows
    // any longer.
    doc.stories.erase(doc.stories.begin() + index);
    VisitAll(doc, [index](PageItem& item) {
        if (item.type == ItemType::TextFrame && item.text.story > index)
            --item.text.story;
        return false;
    });
}

// Thread positions 0..n-1 in their present order.
void Renumber(Document& doc, int story) {
    // Thread positions 0, 2, 5 become 0, 1, 2, keeping their order.
    std::vector<PageItem*> frames;
    VisitAll(doc, [&](PageItem& item) {
        if (item.type == ItemType::TextFrame && item.text.story == story)
            frames.push_back(&item);
        return false;
    });
    std::sort(frames.begin(), frames.end(),
              [](const PageItem* a, const PageItem* b) { return a->text.thread < b->text.thread; });
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i]->text.thread = static_cast<int>(i);
}

// The stories that text frames in `item` (itself or inside it) show.
void StoriesShownIn(const PageItem& item, std::set<int>& stories) {
    if (item.type == ItemType::TextFrame)
        stories.insert(item.text.story);
    for (const PageItem& child : item.children)
        StoriesShownIn(child, stories);
}

bool BadUnits(const std::u16string& text) {
    return !IsWellFormedUtf16(text);
}

}  // namespace

PageItem* FindItem(Document& doc, ItemId id) {
    PageItem* found = nullptr;
    VisitAll(doc, [&](PageItem& item) {
        // The first match stops the walk.
        if (item.id == id)
            found = &item;
        return found != nullptr;
    });
    return found;
}

const PageItem* FindItem(const Document& doc, ItemId id) {
    // The shared walker takes a mutable document, and the visitor here only reads.
    return FindItem(const_cast<Document&>(doc), id);
}

std::vector<ItemId> ThreadOf(const Document& doc, int story) {
    std::vector<std::pair<int, ItemId>> frames;
    VisitAll(const_cast<Document&>(doc), [&](PageItem& item) {
        if (item.type == ItemType::TextFrame && item.text.story == story)
            frames.emplace_back(item.text.thread, item.id);
        return false;
    });
    // Pairs sort by thread position, then by id.
    std::sort(frames.begin(), frames.end());
    std::vector<ItemId> ids;
    for (const auto& frame : frames)
        ids.push_back(frame.second);
    return ids;
}

EditResult InsertText(Document& doc, int story, std::int32_t at, const std::u16string& text) {
    if (!ValidStory(doc, story))
        return EditResult::Fail("no such story");
    Story& s = doc.stories[static_cast<std::size_t>(story)];
    const auto size = static_cast<std::int32_t>(s.text.size());
    if (at < 0 || at > size)
        return EditResult::Fail("the position lies outside the story's text");
    if (text.empty())
        return EditResult::Fail("nothing to insert");
    if (BadUnits(text))
        return EditResult::Fail("the text holds a lone surrogate");
    if (SplitsSurrogatePair(s.text, static_cast<std::size_t>(at)))
        return EditResult::Fail("the position splits a surrogate pair");
    // The sum is taken in 64 bits so a long insert cannot wrap before the comparison.
    if (static_cast<std::int64_t>(size) + static_cast<std::int64_t>(text.size()) >= kMaxStoryUnits)
        return EditResult::Fail("the story would grow too long");
    s.text.insert(static_cast<std::size_t>(at), text);
    // An anchor at or after `at` moves with the text: inserting 3 units at 5 moves an anchor at 5
    // to 8 and leaves one at 4.
    for (InlineFrame& frame : s.inlines) {
        if (frame.anchor >= at)
            frame.anchor += static_cast<std::int32_t>(text.size());
    }
    Recompose(doc, story);
    return TextDone({story});
}

EditResult DeleteText(Document& doc, int story, std::int32_t at, std::int32_t length) {
    if (!ValidStory(doc, story))
        return EditResult::Fail("no such story");
    Story& s = doc.stories[static_cast<std::size_t>(story)];
    const auto size = static_cast<std::int32_t>(s.text.size());
    // Comparing length with size - at avoids at + length wrapping past int32.
    if (at < 0 || length <= 0 || at > size || length > size - at)
        return EditResult::Fail("the stretch lies outside the story's text");
    if (SplitsSurrogatePair(s.text, static_cast<std::size_t>(at)) ||
        SplitsSurrogatePair(s.text, static_cast<std::size_t>(at + length)))
        return EditResult::Fail("the stretch splits a surrogate pair");
    s.text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
    std::vector<InlineFrame> kept;
    // A text frame anchored in the stretch goes with it; the thread it was
    // part of closes up.
    std::set<int> threads;
    // Anchors inside [at, at + length) go with their frames, and later ones shift back: deleting 4
    // units at 10 drops an anchor at 12 and moves one at 14 to 10.
    for (InlineFrame& frame : s.inlines) {
        if (frame.anchor >= at && frame.anchor < at + length) {
            StoriesShownIn(frame.item, threads);
            continue;
        }
        if (frame.anchor >= at + length)
            frame.anchor -= length;
        kept.push_back(std::move(frame));
    }
    s.inlines = std::move(kept);
    // Threads that lost inline frames close their gaps before they are composed.
    for (int shown : threads)
        Renumber(doc, shown);
    // The edited story is composed again too, and the result lists it with the stories that lost
    // frames.
    threads.insert(story);
    for (int changed : threads)
        Recompose(doc, changed);
    return TextDone(std::move(threads));
}

EditResult ReplaceText(Document& doc, int story, std::int32_t at, std::int32_t length,
                       const std::u16string& text) {
    // An empty replacement is a plain deletion.
    if (text.empty())
        return DeleteText(doc, story, at, length);
    // Both halves are checked on a copy of the story, so a refused insert
    // leaves the deletion undone.
    if (!ValidStory(doc, story))
        return EditResult::Fail("no such story");
    // The copy restores this story's text and inline frames when the insert fails.
    Story kept = doc.stories[static_cast<std::size_t>(story)];
    EditResult deleted = DeleteText(doc, story, at, length);
    if (!deleted.ok)
        return deleted;
    EditResult inserted = InsertText(doc, story, at, text);
    if (!inserted.ok)
        doc.stories[static_cast<std::size_t>(story)] = std::move(kept);
    return inserted;
}

EditResult CopyStoryRange(Document& doc, int source, std::int32_t sourceStart,
                          std::int32_t sourceEnd, int target, std::int32_t targetStart,
                          std::int32_t targetEnd) {
    if (!ValidStory(doc, source) || !ValidStory(doc, target))
        return EditResult::Fail("no such story");
    const std::u16string& from = doc.stories[static_cast<std::size_t>(source)].text;
    const auto size = static_cast<std::int32_t>(from.size());
    if (sourceStart < 0 || sourceEnd <= sourceStart || sourceEnd > size)
        return EditResult::Fail("the source stretch lies outside its story's text");
    if (SplitsSurrogatePair(from, static_cast<std::size_t>(sourceStart)) ||
        SplitsSurrogatePair(from, static_cast<std::size_t>(sourceEnd)))
        return EditResult::Fail("the source stretch splits a surrogate pair");
    // The stretch is copied out before the target changes, so copying within one story reads the
    // text as it was.
    const std::u16string text = from.substr(static_cast<std::size_t>(sourceStart),
                                            static_cast<std::size_t>(sourceEnd - sourceStart));
    if (targetEnd < targetStart)
        return EditResult::Fail("the target stretch ends before it starts");
    // Target 4..4 inserts at 4, and 4..9 replaces five units.
    if (targetEnd == targetStart)
        return InsertText(doc, target, targetStart, text);
    return ReplaceText(doc, target, targetStart, targetEnd - targetStart, text);
}

EditResult MoveStoryText(Document& doc, int from, int into) {
    if (!ValidStory(doc, from) || !ValidStory(doc, into) || from == into)
        return EditResult::Fail("two different stories are needed");
    Story& source = doc.stories[static_cast<std::size_t>(from)];
    Story& target = doc.stories[static_cast<std::size_t>(into)];
    if (static_cast<std::int64_t>(source.text.size()) + target.text.size() >= kMaxStoryUnits)
        return EditResult::Fail("the story would grow too long");
    // A target of 10 units moves a source anchor at 3 to 13.
    const auto shift = static_cast<std::int32_t>(target.text.size());
    target.text += source.text;
    for (InlineFrame& frame : source.inlines) {
        frame.anchor += shift;
        target.inlines.push_back(std::move(frame));
    }
    // The source story stays in place, empty, so story indices hold.
    source.text.clear();
    source.inlines.clear();
    Recompose(doc, from);
    Recompose(doc, into);
    return TextDone({from, into});
}

EditResult UnthreadAfter(Document& doc, ItemId frame) {
    PageItem* item = FindItem(doc, frame);
    if (!item || item->type != ItemType::TextFrame)
        return EditResult::Fail("no such text frame");
    const int story = item->text.story;
    const std::vector<ItemId> thread = ThreadOf(doc, story);
    const auto at = std::find(thread.begin(), thread.end(), frame);
    if (at + 1 == thread.end())
        return EditResult::Fail("the frame ends its thread");
    // The new story takes the old one's point size and no text; the frames after `frame` move into
    // it, renumbered from 0.
    Story fresh;
    fresh.pointSize = doc.stories[static_cast<std::size_t>(story)].pointSize;
    doc.stories.push_back(std::move(fresh));
    const int newStory = static_cast<int>(doc.stories.size()) - 1;
    int position = 0;
    for (auto it = at + 1; it != thread.end(); ++it) {
        PageItem* later = FindItem(doc, *it);
        later->text.story = newStory;
        later->text.thread = position++;
    }
    Recompose(doc, story);
    Recompose(doc, newStory);
    // Threads changed, so the result is not textOnly and the layout rebuilds its index.
    EditResult result = Done({story, newStory});
    result.newStory = newStory;
    return result;
}

EditResult ThreadFrames(Document& doc, ItemId source, ItemId target) {
    PageItem* from = FindItem(doc, source);
    PageItem* to = FindItem(doc, target);
    if (!from || !to || from->type != ItemType::TextFrame || to->type != ItemType::TextFrame)
        return EditResult::Fail("two text frames are needed");
    const int sourceStory = from->text.story;
    const int targetStory = to->text.story;
    if (sourceStory == targetStory)
        return EditResult::Fail("the frames share a thread already");
    const std::vector<ItemId> sourceThread = ThreadOf(doc, sourceStory);
    const std::vector<ItemId> targetThread = ThreadOf(doc, targetStory);
    // Only the last frame of one thread may be joined to the first frame of another.
    if (sourceThread.back() != source || targetThread.front() != target)
        return EditResult::Fail("the source must end its thread and the target begin its own");
    // The target story's text and inline frames are appended to the source story.
    EditResult moved = MoveStoryText(doc, targetStory, sourceStory);
    if (!moved.ok)
        return moved;
    // The target frames follow the source frames: a source thread of 2 frames and a target thread
    // of 3 give positions 2, 3, 4.
    int position = static_cast<int>(sourceThread.size());
    for (ItemId id : targetThread) {
        PageItem* frame = FindItem(doc, id);
        frame->text.story = sourceStory;
        frame->text.thread = position++;
    }
    RemoveStory(doc, targetStory);
    // Removing the target story shifts a later source story down one: source 5 and target 2 give
    // 4.
    const int joined = sourceStory > targetStory ? sourceStory - 1 : sourceStory;
    Recompose(doc, joined);
    return Done({joined});
}

EditResult DeleteItems(Document& doc, const std::vector<ItemId>& ids) {
    if (ids.empty())
        return EditResult::Fail("no items");
    // Every id is checked first, so one unknown id deletes nothing.
    for (ItemId id : ids) {
        if (!FindItem(doc, id))
            return EditResult::Fail("no item " + std::to_string(id));
    }
    std::set<ItemId> gone(ids.begin(), ids.end());
    std::set<int> touched;
    std::function<void(std::vector<PageItem>&)> prune = [&](std::vector<PageItem>& items) {
        std::vector<PageItem> kept;
        for (PageItem& item : items) {
            // A group that is not deleted is pruned inside, and it is dropped when nothing is left
            // in it.
            if (gone.count(item.id) == 0 && item.type == ItemType::Group) {
                prune(item.children);
                if (item.children.empty())
                    continue;  // a group left empty goes
            }
            if (gone.count(item.id) != 0) {
                // A deleted item takes its children with it, and the stories of any text frames
                // among them lose frames.
                VisitItems(item.children, [&](PageItem& child) {
                    if (child.type == ItemType::TextFrame)
                        touched.insert(child.text.story);
                    return false;
                });
                if (item.type == ItemType::TextFrame)
                    touched.insert(item.text.story);
                continue;
            }
            kept.push_back(std::move(item));
        }
        items = std::move(kept);
    };
    for (Spread& spread : doc.spreads)
        prune(spread.items);
    for (MasterSpread& spread : doc.masterSpreads)
        prune(spread.items);
    // Inline frames are not page items of a spread: deleting their item
    // deletes the inline frame and its anchor stays a plain character.
    for (Story& story : doc.stories) {
        auto end = std::remove_if(story.inlines.begin(), story.inlines.end(),
                                  [&](const InlineFrame& frame) {
                                      if (gone.count(frame.item.id) == 0)
                                          return false;
                                      StoriesShownIn(frame.item, touched);
                                      return true;
                                  });
        story.inlines.erase(end, story.inlines.end());
    }
    // Stories left without frames go, one at a time, so indices hold; the
    // frames anchored in a story that goes go with it, and their stories
    // are looked at in turn.
    for (bool removed = true; removed;) {
        removed = false;
        // Stories are tried from the highest index, and the scan starts over after each removal
        // because indices shift: from {2, 5}, removing 2 leaves {4}.
        for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
            const int story = *it;
            if (!ThreadOf(doc, story).empty())
                continue;
            // The removed story's inline frames go with it, so the stories they showed are added
            // for checking.
            for (const InlineFrame& frame : doc.stories[static_cast<std::size_t>(story)].inlines)
                StoriesShownIn(frame.item, touched);
            touched.erase(story);
            RemoveStory(doc, story);
            std::set<int> shifted;
            for (int s : touched)
                shifted.insert(s > story ? s - 1 : s);
            touched = std::move(shifted);
            removed = true;
            break;
        }
    }
    // Stories that keep frames close their thread gaps and are composed again.
    for (int s : touched) {
        Renumber(doc, s);
        Recompose(doc, s);
    }
    return Done(touched);
}

EditResult CreateFrame(Document& doc, int spread, bool master, int layer, const Rect& bounds,
                       NewFrame kind, int columns) {
    const std::size_t count = master ? doc.masterSpreads.size() : doc.spreads.size();
    if (spread < 0 || static_cast<std::size_t>(spread) >= count)
        return EditResult::Fail("no such spread");
    if (layer < 0 || static_cast<std::size_t>(layer) >= doc.layers.size())
        return EditResult::Fail("no such layer");
    const double edges[] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    for (double edge : edges) {
        // Every edge must be finite and within kMaxCoordinate.
        if (!std::isfinite(edge) || std::fabs(edge) > kMaxCoordinate)
            return EditResult::Fail("the bounds are out of range");
    }
    if (bounds.right < bounds.left || bounds.bottom < bounds.top)
        return EditResult::Fail("the bounds are upside down");
    if (kind == NewFrame::Text && (columns < 1 || columns > kMaxColumns))
        return EditResult::Fail("a text frame has 1 to 40 columns");
    Spread& target = master ? doc.masterSpreads[static_cast<std::size_t>(spread)]
                            : doc.spreads[static_cast<std::size_t>(spread)];
    PageItem item;
    item.id = NextId(doc);
    // Ids above kMaxItemId are refused before anything changes.
    if (item.id > kMaxItemId)
        return EditResult::Fail("the document has no item id left");
    item.layer = layer;
    item.type = kind == NewFrame::Text ? ItemType::TextFrame : ItemType::Rectangle;
    // The page whose box (in the spread) holds the frame's centre takes it,
    // in page coordinates; else the pasteboard.
    const double cx = bounds.CentreX();
    const double cy = bounds.CentreY();
    Rect placed = bounds;
    for (std::size_t p = 0; p < target.pages.size(); ++p) {
        const Page& page = target.pages[p];
        // The first page whose box contains the centre, edges included, takes the frame; a page
        // box at left 600 turns a frame left edge of 650 into 50.
        const Rect box = BoundsUnder(page.innerBounds, page.innerToParent);
        if (cx >= box.left && cx <= box.right && cy >= box.top && cy <= box.bottom) {
            item.page = static_cast<int>(p);
            placed = Rect{bounds.left - box.left, bounds.top - box.top, bounds.right - box.left,
                          bounds.bottom - box.top};
            break;
        }
    }
    // When no page took the frame, it is mapped through the spread's innerToPasteboard instead.
    if (item.page == kNoPage) {
        const Matrix& m = target.innerToPasteboard;
        placed = BoundsUnder(bounds, m);
    }
    // The frame is stored relative to its page or the pasteboard, where it
    // must stay within the coordinates a file holds.
    const double placedEdges[] = {placed.left, placed.top, placed.right, placed.bottom};
    for (double edge : placedEdges) {
        if (!std::isfinite(edge) || std::fabs(edge) > kMaxCoordinate)
            return EditResult::Fail("the bounds are out of range");
    }
    item.bounds = placed;
    EditResult result;
    if (kind == NewFrame::Text) {
        // A new text frame gets its own empty story at the end of stories, as the only frame of
        // its thread.
        Story story;
        doc.stories.push_back(std::move(story));
        item.text.story = static_cast<int>(doc.stories.size()) - 1;
        item.text.columns = columns;
        result = Done({item.text.story});
        result.newStory = item.text.story;
    } else {
        result = Done({});
    }
    result.newItem = item.id;
    target.items.push_back(std::move(item));
    return result;
}

EditResult SetInsets(Document& doc, ItemId frame, const Rect& insets) {
    PageItem* item = FindItem(doc, frame);
    if (!item || item->type != ItemType::TextFrame)
        return EditResult::Fail("no such text frame");
    const double edges[] = {insets.left, insets.top, insets.right, insets.bottom};
    for (double edge : edges) {
        if (!std::isfinite(edge) || edge < 0 || edge > kMaxCoordinate)
            return EditResult::Fail("insets are 0 or more");
    }
    // The insets together may not exceed the frame's width or height.
    if (insets.left + insets.right > item->bounds.Width() ||
        insets.top + insets.bottom > item->bounds.Height())
        return EditResult::Fail("the insets leave no room inside the frame");
    item->text.insets = insets;
    const int story = item->text.story;
    Recompose(doc, story);
    return Done({story});
}

EditResult SetColumns(Document& doc, ItemId frame, int columns, double gutter, int fixedMode,
                      double fixedWidth) {
    PageItem* item = FindItem(doc, frame);
    if (!item || item->type != ItemType::TextFrame)
        return EditResult::Fail("no such text frame");
    // A value of -1 keeps the frame's current column count, and likewise the gutter below;
    // fixedMode -1 or 0 leaves the bounds as they are.
    const int count = columns == -1 ? item->text.columns : columns;
    if (count < 1 || count > kMaxColumns)
        return EditResult::Fail("a text frame has 1 to 40 columns");
    const double gap = gutter == -1.0 ? item->text.gutter : gutter;
    if (!std::isfinite(gap) || gap < 0 || gap > 15552)
        return EditResult::Fail("the gutter is out of range");
    if (fixedMode != -1 && fixedMode != 0 && fixedMode != 1)
        return EditResult::Fail("unknown column mode");
    Rect bounds = item->bounds;
    if (fixedMode == 1) {
        if (!std::isfinite(fixedWidth) || fixedWidth <= 0 || fixedWidth > 15552)
            return EditResult::Fail("a fixed column width is above 0");
        // Three columns of 100 with a gutter of 12 and insets of 6 and 6 give 300 + 24 + 12 = 336.
        const double width = count * fixedWidth + (count - 1) * gap + item->text.insets.left +
                             item->text.insets.right;
        bounds.right = bounds.left + width;
        if (bounds.right > kMaxCoordinate)
            return EditResult::Fail("the frame would grow out of range");
    }
    item->text.columns = count;
    item->text.gutter = gap;
    item->bounds = bounds;
    const int story = item->text.story;
    Recompose(doc, story);
    return Done({story});
}

EditResult SetWrap(Document& doc, const std::vector<ItemId>& ids, int mode) {
    if (mode < 0 || mode > kMaxWrapMode)
        return EditResult::Fail("unknown wrap mode");
    if (ids.empty())
        return EditResult::Fail("no items");
    std::vector<PageItem*> items;
    // Every id is checked before any wrap is set, and the result lists no story.
    for (ItemId id : ids) {
        PageItem* item = FindItem(doc, id);
        if (!item || (item->type != ItemType::TextFrame && item->type != ItemType::ImageFrame &&
                      item->type != ItemType::Rectangle))
            return EditResult::Fail("only frames have a text wrap");
        items.push_back(item);
    }
    for (PageItem* item : items)
        item->wrap = mode;
    return Done({});
}

}  // namespace pagehost
