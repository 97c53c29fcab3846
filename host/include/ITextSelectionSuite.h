// ITextSelectionSuite: selects text (on the selection manager).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "RangeData.h"
#include "UIDRef.h"

class ITextSelectionSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTSELECTIONSUITE;

    // Selects `range` of the story, replacing the selection; kTrue when
    // selected. kFalse, selecting nothing, for a reference that names no
    // story or a range outside its text. `scrollIntoView` and `highlight`
    // are taken as given (the host shows nothing).
    virtual bool16 SetTextSelection(const UIDRef& story, const RangeData& range,
                                    int32 scrollIntoView, const RangeData* highlight) = 0;
    // The selected story and range; UIDRef::gNull when no text is selected.
    virtual UIDRef GetTextSelection(RangeData* range) const = 0;
};
