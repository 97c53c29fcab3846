// ILayoutSelectionSuite: selects page items (on the selection manager).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "UIDList.h"

class ILayoutSelectionSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTSELECTIONSUITE;

    enum SelectionHowTo { kReplace = 0, kAddTo = 1 };

    // Selects the items of the list (page items of one open document);
    // kFalse, selecting nothing, when any of them is none.
    virtual bool16 SelectPageItems(const UIDList& items, SelectionHowTo how) = 0;
    virtual void DeselectAllPageItems() = 0;
    // The selected page items (empty when the selection is text).
    virtual UIDList GetSelectedItems() const = 0;
};
