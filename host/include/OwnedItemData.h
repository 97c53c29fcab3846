// OwnedItemData: one object that a story owns at a place in its text (an
// inline frame at its anchor character), as its owned-item strand lists it.
#pragma once

#include "IDType.h"
#include "PMTypes.h"

struct OwnedItemData {
    OwnedItemData() = default;
    OwnedItemData(TextIndex at, UID uid, ClassID cls) : fAt(at), fUID(uid), fClassID(cls) {}

    TextIndex fAt = 0;
    UID fUID = kInvalidUID;
    ClassID fClassID = kInvalidClass;
};
