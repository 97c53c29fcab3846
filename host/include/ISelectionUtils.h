// ISelectionUtils: the utility (UtilsBoss::QueryUtils) that gives the user's
// active selection, which export providers receive as their target.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ISelectionManager;

class ISelectionUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISELECTIONUTILS;
    // The active selection with a reference for the caller, or null when
    // nothing is selected. The stand-in host hands its export providers no
    // target: always null.
    virtual IPMUnknown* QueryActiveSelection() const = 0;
    // The session's selection manager with a reference added; null when no
    // host runs.
    virtual ISelectionManager* QuerySelectionManager() const = 0;
};
