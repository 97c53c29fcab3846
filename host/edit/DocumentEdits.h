// Edits of the plain document model: each is a function over a Document
// that checks everything first and then changes the model whole, keeping
// every file rule (thread positions 0..n-1, spans inside their story and
// never inside a surrogate pair, inline anchors on U+FFFC, no empty group,
// unique ids), or changes nothing and says why. The command layer runs them
// and rebinds the open document after a change.
//
// Stories are named by index and items by id. An edit of a story's text or
// thread drops the fixed spans and out-of-date marks of that story's frames,
// so the host composes the thread again; it reports the stories it touched
// (indices in the edited model).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "format/DocumentModel.h"

namespace pagehost {

struct EditResult {
    bool ok = false;
    std::string error;      // why nothing changed
    std::set<int> stories;  // stories whose text or thread changed
    bool allStories = false;
    // Only the text and inline frames of `stories` changed (and the text
    // marks and thread positions of their frames): the rebind walks those
    // alone.
    bool textOnly = false;
    ItemId newItem = 0;  // the item a create edit made
    int newStory = -1;   // the story an edit made

    static EditResult Fail(std::string why) {
        EditResult r;
        r.error = std::move(why);
        return r;
    }
};

// ---- Text --------------------------------------------------------------------
// Inserts before `at` (0 up to the text's length: never after the final
// return).
EditResult InsertText(Document& doc, int story, std::int32_t at, const std::u16string& text);
// Deletes `length` (> 0) units from `at`; the final return stays. Inline
// frames anchored in the stretch go with it (the thread of a text frame
// among them closes up).
EditResult DeleteText(Document& doc, int story, std::int32_t at, std::int32_t length);
EditResult ReplaceText(Document& doc, int story, std::int32_t at, std::int32_t length,
                       const std::u16string& text);
// Replaces [targetStart, targetEnd) of `target` by [sourceStart, sourceEnd)
// of `source` (anchor characters come as plain characters, their frames
// stay where they are).
EditResult CopyStoryRange(Document& doc, int source, std::int32_t sourceStart,
                          std::int32_t sourceEnd, int target, std::int32_t targetStart,
                          std::int32_t targetEnd);
// Moves the whole text (and inline frames) of `from` to the end of `into`;
// `from` is left empty.
EditResult MoveStoryText(Document& doc, int from, int into);

// ---- Threads -----------------------------------------------------------------
// Breaks the thread after the text frame `frame`: the frames after it form a
// thread of their own over a new empty story.
EditResult UnthreadAfter(Document& doc, ItemId frame);
// Links `target` (the first frame of its thread) after `source` (the last
// frame of its own): the target's thread joins the source's story, its
// story's text goes to the end of the source's story, and its story goes.
EditResult ThreadFrames(Document& doc, ItemId source, ItemId target);

// ---- Items -------------------------------------------------------------------
// Deletes page items (anywhere: spreads, master spreads, groups, inline
// frames). A group left empty goes too; a story left without frames goes
// with its inline frames; the threads that lost a frame close up.
EditResult DeleteItems(Document& doc, const std::vector<ItemId>& items);
enum class NewFrame { Text, Rectangle };
// A new frame with `bounds` in the spread's own coordinates on document
// layer `layer` of spread `spread` (of the master spreads when `master`),
// on the page that holds its centre (else on the pasteboard). A text frame
// gets a new empty story.
EditResult CreateFrame(Document& doc, int spread, bool master, int layer, const Rect& bounds,
                       NewFrame kind, int columns);
// Insets of a text frame (left, top, right, bottom), each 0 or more, the
// frame's columns keeping some room.
EditResult SetInsets(Document& doc, ItemId frame, const Rect& insets);
// Columns of a text frame; -1 keeps a value. `fixedMode` 1 with a width
// makes every column that wide and the frame follows.
EditResult SetColumns(Document& doc, ItemId frame, int columns, double gutter, int fixedMode,
                      double fixedWidth);
EditResult SetWrap(Document& doc, const std::vector<ItemId>& items, int mode);

// ---- Lookups -----------------------------------------------------------------
// The item with `id` anywhere in the document (inline items included); null
// for none. Valid until the next edit.
PageItem* FindItem(Document& doc, ItemId id);
const PageItem* FindItem(const Document& doc, ItemId id);
// The ids of the story's frames in thread order.
std::vector<ItemId> ThreadOf(const Document& doc, int story);

}  // namespace pagehost
