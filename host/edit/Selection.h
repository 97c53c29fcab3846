// Selection: the session's one selection: page items of one document (a
// layout selection) or a stretch of one story (a text selection). It keeps
// names, not objects: items that a command deletes, or whose document
// closes, drop out of it when it is read, so it never hands out a dead
// reference. Tests set it through here; plug-ins through the selection
// suites. Host thread only; ends with the host.
#pragma once

#include "IDataBase.h"
#include "RangeData.h"
#include "UIDList.h"
#include "UIDRef.h"

namespace pagehost {

class Host;

class Selection {
public:
    static Selection& Of(Host& host);

    // Selects page items of one database (graphic frames, groups, guides):
    // false, changing nothing, when the list is empty or names anything
    // else.
    bool SelectItems(const UIDList& items);
    // Selects `range` of a story: false, changing nothing, when the
    // reference names no story or the range leaves its text (the final
    // character cannot be selected).
    bool SelectText(const UIDRef& story, const RangeData& range);
    void Clear();

    // The selected items that still exist, in selection order; an empty
    // list when the selection is text or nothing.
    UIDList Items() const;
    // The selected story and its range, or UIDRef::gNull (the range then
    // empty) when no text is selected or the story is gone. A range that a
    // later edit left past the story's end is cut to it.
    UIDRef Text(RangeData* range) const;
    bool HasItems() const { return Items().Length() > 0; }
    bool HasText() const { return Text(nullptr) != UIDRef::gNull; }

private:
    UIDList fItems;
    UIDRef fStory;
    RangeData fRange;
};

}  // namespace pagehost
