// ITextParcelList: what the story's text does in its parcels: which parcel
// shows an index, the range a parcel shows, whether the composition is out
// of date and whether text is left over. On the story (kTextStoryBoss),
// reached from the story, its frame list or its parcel list.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "IParcel.h"
#include "RangeData.h"
#include "UIDRef.h"

class ITextParcelList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTPARCELLIST;

    // Whether any parcel of the list must be composed before it answers.
    virtual bool16 GetNeedsComposing() const = 0;
    // Whether the parcel must be composed (kTrue for a key the list does
    // not hold).
    virtual bool16 GetParcelNeedsComposing(ParcelKey key) const = 0;
    // The key of the parcel that shows `index` as the thread stands now;
    // kInvalidParcelKey when no parcel does (overset text, or out of date).
    virtual ParcelKey GetParcelContaining(TextIndex index) const = 0;
    // The range the parcel shows (start and end story indices); an empty
    // range at 0 for a key the list does not hold.
    virtual RangeData GetTextRange(ParcelKey key) const = 0;
    // The story the list belongs to.
    virtual UIDRef GetTextModelRef() const = 0;
    // Whether story text is left after the last parcel. `composeFirst`
    // kTrue composes what is out of date before it answers.
    virtual bool16 GetIsOverset(bool16 composeFirst) const = 0;
    // Whether the thread's text runs vertically; this host's never does.
    virtual bool16 GetIsVertical() const = 0;
};
