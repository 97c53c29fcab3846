// ITextUtils: the text utility (UtilsBoss::QueryUtils): tests on threads and
// the command that joins two stories.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "UIDRef.h"

class ICommand;
class IFrameList;

class ITextUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTUTILS;

    // Whether story text is left after the last column of the frame list
    // (composing first what is out of date); kFalse for null.
    virtual bool16 IsOverset(IFrameList* frameList) const = 0;
    // A command (one reference for the caller) that moves the whole text of
    // `fromStory` to the end of `intoStory`'s text, leaving `fromStory`
    // empty. `keepFromStory` is taken as given. Null when either names no
    // story or both name the same one.
    virtual ICommand* QueryMoveStoryTextCmd(const UIDRef& fromStory, const UIDRef& intoStory,
                                            bool16 keepFromStory) const = 0;
};
