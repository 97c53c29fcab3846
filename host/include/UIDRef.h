// UIDRef: an object named by its database and its UID.
#pragma once

#include "IDType.h"

class IDataBase;
class IPMUnknown;

class UIDRef {
public:
    constexpr UIDRef() = default;
    constexpr UIDRef(IDataBase* db, UID uid) : fDataBase(db), fUID(uid) {}

    IDataBase* GetDataBase() const { return fDataBase; }
    UID GetUID() const { return fUID; }
    bool ExistsInDB() const;
    // Instantiates the object and answers the interface with a reference added,
    // or null when the object or the interface does not exist.
    IPMUnknown* Instantiate(PMIID iid) const;

    bool operator==(const UIDRef& other) const {
        return fDataBase == other.fDataBase && fUID == other.fUID;
    }
    bool operator!=(const UIDRef& other) const { return !(*this == other); }

    static const UIDRef gNull;

private:
    IDataBase* fDataBase = nullptr;
    UID fUID = kInvalidUID;
};
