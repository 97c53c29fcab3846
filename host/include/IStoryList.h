// IStoryList: the document's stories in order (on kDocBoss).
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "UIDRef.h"

class IStoryList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTORYLIST;

    virtual int32 GetAllTextModelCount() const = 0;
    // The story at `index`; UIDRef::gNull when out of range.
    virtual UIDRef GetNthTextModelUID(int32 index) const = 0;
};
