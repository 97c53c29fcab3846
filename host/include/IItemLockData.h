// IItemLockData: a story's lock states (on kTextStoryBoss). A locked story
// refuses commands that would change its text or its thread.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IItemLockData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IITEMLOCKDATA;

    // Whether text may not be inserted, deleted or replaced.
    virtual bool16 GetInsertLock() const = 0;
    // Whether the story's thread and attributes may not change.
    virtual bool16 GetAttributeLock() const = 0;
};
