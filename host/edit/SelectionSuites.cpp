// The session's selection interfaces: the selection manager with its layout
// and text suites, and the layout target, all over the one Selection.
#include <new>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "ILayoutSelectionSuite.h"
#include "ILayoutTarget.h"
#include "ISelectionManager.h"
#include "ITextSelectionSuite.h"
#include "InterfaceFactory.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "edit/Selection.h"

namespace pagehost {
namespace {

// Null when no host is current. Every selection face then refuses to set anything and answers as
// if nothing were selected.
Selection* Current() {
    Host* host = Host::Current();
    return host ? &Selection::Of(*host) : nullptr;
}

class HostSelectionManager : public CPMUnknown<ISelectionManager> {
public:
    explicit HostSelectionManager(IPMUnknown* boss) : CPMUnknown<ISelectionManager>(boss) {}

    // The class id is ignored; only the scope picks which kind of selection counts.
    bool16 SelectionExists(ClassID, int32 scope) const override {
        const Selection* selection = Current();
        if (!selection)
            return kFalse;
        const bool layout = selection->HasItems();
        const bool text = selection->HasText();
        switch (scope) {
            case kLayoutScope:
                return layout ? kTrue : kFalse;
            case kTextScope:
                return text ? kTrue : kFalse;
            // Any other scope counts either kind of selection.
            default:
                return layout || text ? kTrue : kFalse;
        }
    }
    // Clears the whole selection, whichever kind it is and whatever argument is passed.
    void DeselectAll(IPMUnknown*) override {
        if (Selection* selection = Current())
            selection->Clear();
    }
};

class HostLayoutSelectionSuite : public CPMUnknown<ILayoutSelectionSuite> {
public:
    explicit HostLayoutSelectionSuite(IPMUnknown* boss) : CPMUnknown<ILayoutSelectionSuite>(boss) {}

    // kAddTo merges the given items into the current ones; any other value of how replaces the
    // selection with the given items.
    bool16 SelectPageItems(const UIDList& items, SelectionHowTo how) override {
        Selection* selection = Current();
        if (!selection)
            return kFalse;
        UIDList all = items;
        if (how == kAddTo) {
            const UIDList held = selection->Items();
            // A selection holds items of one database only, so adding items from another database
            // fails and leaves the current selection as it was.
            if (held.Length() > 0 && held.GetDataBase() != items.GetDataBase())
                return kFalse;
            // The held items come first, then each new item not already present. For example, held
            // {A, B} plus {B, C} gives {A, B, C}.
            all = held.Length() > 0 ? held : UIDList(items.GetDataBase());
            for (int32 i = 0; i < items.Length(); ++i) {
                if (!all.Contains(items.At(i)))
                    all.Append(items.At(i));
            }
        }
        // SelectItems checks the merged list again; one item that is not selectable rejects the
        // whole list and leaves the old selection in place.
        return selection->SelectItems(all) ? kTrue : kFalse;
    }
    void DeselectAllPageItems() override {
        Selection* selection = Current();
        // Clears only a layout selection, so a text selection survives this call.
        if (selection && selection->HasItems())
            selection->Clear();
    }
    UIDList GetSelectedItems() const override {
        const Selection* selection = Current();
        return selection ? selection->Items() : UIDList();
    }
};

class HostTextSelectionSuite : public CPMUnknown<ITextSelectionSuite> {
public:
    explicit HostTextSelectionSuite(IPMUnknown* boss) : CPMUnknown<ITextSelectionSuite>(boss) {}

    // The trailing arguments are ignored; only the story and the range are checked and stored.
    bool16 SetTextSelection(const UIDRef& story, const RangeData& range, int32,
                            const RangeData*) override {
        Selection* selection = Current();
        return selection && selection->SelectText(story, range) ? kTrue : kFalse;
    }
    UIDRef GetTextSelection(RangeData* range) const override {
        const Selection* selection = Current();
        if (!selection) {
            if (range)
                *range = RangeData();
            return UIDRef::gNull;
        }
        // Selection::Text fills the range itself, including the empty range when no text is
        // selected.
        return selection->Text(range);
    }
};

class HostLayoutTarget : public CPMUnknown<ILayoutTarget> {
public:
    explicit HostLayoutTarget(IPMUnknown* boss) : CPMUnknown<ILayoutTarget>(boss) {}

    // Standoff and lock handling are ignored, so the target is the same list that GetSelectedItems
    // returns.
    UIDList GetUIDList(StandoffHandling, LockHandling) const override {
        const Selection* selection = Current();
        return selection ? selection->Items() : UIDList();
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostLayoutSelectionSuite;
using pagehost::HostLayoutTarget;
using pagehost::HostSelectionManager;
using pagehost::HostTextSelectionSuite;

CREATE_PMINTERFACE(HostSelectionManager, kHostSelectionManagerImpl)
CREATE_PMINTERFACE(HostLayoutSelectionSuite, kHostLayoutSelectionSuiteImpl)
CREATE_PMINTERFACE(HostTextSelectionSuite, kHostTextSelectionSuiteImpl)
CREATE_PMINTERFACE(HostLayoutTarget, kHostLayoutTargetImpl)
