/*
 * Keeps one Selection per host and guards every change to it. The selectors validate their input
 * before replacing the whole state, so a layout selection and a text selection never coexist. The
 * readers check each stored name again against its database, so items that were deleted, or a
 * story that is gone, drop out when the selection is read.
 */
#include "edit/Selection.h"

#include <algorithm>
#include <memory>

#include "HostIDs.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "core/DataBase.h"
#include "core/HostService.h"

namespace pagehost {

namespace {

// Holds one Selection per host, which is made on the first call to Of.
HostService<Selection> gSelection;

// A selectable item is a spline, group or guide boss in a live database; an invalid UID is never
// selectable.
bool IsSelectableItem(const IDataBase* db, UID uid) {
    if (!DataBase::IsAlive(db) || uid == kInvalidUID)
        return false;
    const ClassID cls = db->GetClass(uid);
    return cls == kSplineItemBoss || cls == kGroupItemBoss || cls == kGuideItemBoss;
}

// The story's length without its final character; -1 for no story.
int32 SelectableLength(const UIDRef& story) {
    if (!DataBase::IsAlive(story.GetDataBase()) ||
        story.GetDataBase()->GetClass(story.GetUID()) != kTextStoryBoss) {
        return -1;
    }
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    // TotalLength counts the final character, so a story whose TotalLength is 10 gives 9, and a
    // range may then end at 9 at most.
    return model ? model->TotalLength() - 1 : -1;
}

}  // namespace

Selection& Selection::Of(Host& host) {
    return gSelection.Get(host, [] { return std::make_unique<Selection>(); });
}

bool Selection::SelectItems(const UIDList& items) {
    if (items.Length() == 0)
        return false;
    for (int32 i = 0; i < items.Length(); ++i) {
        if (!IsSelectableItem(items.GetDataBase(), items.At(i)))
            return false;
    }
    // Replacing the item list clears any text selection, so the two kinds never coexist.
    fItems = items;
    fStory = UIDRef::gNull;
    fRange = RangeData();
    return true;
}

bool Selection::SelectText(const UIDRef& story, const RangeData& range) {
    const int32 length = SelectableLength(story);
    if (length < 0 || range.Start() < 0 || range.End() > length)
        return false;
    fItems = UIDList();
    fStory = story;
    fRange = range;
    return true;
}

void Selection::Clear() {
    fItems = UIDList();
    fStory = UIDRef::gNull;
    fRange = RangeData();
}

UIDList Selection::Items() const {
    // The result keeps the stored database even when every item has dropped out.
    UIDList alive(fItems.GetDataBase());
    for (int32 i = 0; i < fItems.Length(); ++i) {
        if (IsSelectableItem(fItems.GetDataBase(), fItems.At(i)))
            alive.Append(fItems.At(i));
    }
    return alive;
}

UIDRef Selection::Text(RangeData* range) const {
    if (range)
        *range = RangeData();
    // A stored range is clamped to the story's current length. For example, a range of 5 to 12
    // over a story now selectable to 8 reads as 5 to 8.
    const int32 length = fStory == UIDRef::gNull ? -1 : SelectableLength(fStory);
    if (length < 0)
        return UIDRef::gNull;
    if (range) {
        *range = RangeData(std::min(fRange.Start(), length), std::min(fRange.End(), length),
                           fRange.GetLean());
    }
    return fStory;
}

}  // namespace pagehost
