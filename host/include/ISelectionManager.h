// ISelectionManager: the session's selection (on kSessionBoss): either page
// items of one document (a layout selection) or a stretch of one story (a
// text selection), never both. Its suites are queried from it:
// ILayoutSelectionSuite and ITextSelectionSuite.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ISelectionManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISELECTIONMANAGER;

    // What SelectionExists looks for.
    enum SelectionScope { kLayoutScope = 0, kTextScope = 1, kAnyScope = 2 };

    // Whether something is selected in `scope`. `selectionClass` narrows it
    // to the selection of that class; kInvalidClass takes any.
    virtual bool16 SelectionExists(ClassID selectionClass, int32 scope) const = 0;
    // Clears the selection. `keep` is taken as given (the host keeps one
    // selection).
    virtual void DeselectAll(IPMUnknown* keep) = 0;
};
