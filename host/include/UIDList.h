// UIDList: objects of one database named by their UIDs, in order: the item
// list of a command, the layout selection. Value type; it holds no
// reference to the objects, only their names.
#pragma once

#include <algorithm>
#include <vector>

#include "IDType.h"
#include "PMTypes.h"
#include "UIDRef.h"

class IDataBase;

class UIDList {
public:
    // An empty list of no database.
    UIDList() = default;
    // An empty list of `db`.
    explicit UIDList(IDataBase* db) : fDataBase(db) {}
    // A list of one object (empty for UIDRef::gNull's UID).
    explicit UIDList(const UIDRef& ref) : fDataBase(ref.GetDataBase()) {
        if (ref.GetUID() != kInvalidUID)
            fUIDs.push_back(ref.GetUID());
    }
    UIDList(IDataBase* db, UID uid) : UIDList(UIDRef(db, uid)) {}

    IDataBase* GetDataBase() const { return fDataBase; }
    int32 Length() const { return static_cast<int32>(fUIDs.size()); }
    bool16 IsEmpty() const { return fUIDs.empty() ? kTrue : kFalse; }
    // kInvalidUID outside 0..Length()-1.
    UID At(int32 index) const {
        return index >= 0 && index < Length() ? fUIDs[static_cast<size_t>(index)] : kInvalidUID;
    }
    UID operator[](int32 index) const { return At(index); }
    // The object at `index` in the list's database; UIDRef::gNull outside
    // the list.
    UIDRef GetRef(int32 index) const {
        const UID uid = At(index);
        return uid == kInvalidUID ? UIDRef::gNull : UIDRef(fDataBase, uid);
    }
    // The UID's index, or -1.
    int32 Location(UID uid) const {
        const auto at = std::find(fUIDs.begin(), fUIDs.end(), uid);
        return at == fUIDs.end() ? -1 : static_cast<int32>(at - fUIDs.begin());
    }
    bool16 Contains(UID uid) const { return Location(uid) >= 0 ? kTrue : kFalse; }

    void Append(UID uid) { fUIDs.push_back(uid); }
    void Remove(int32 index) {
        if (index >= 0 && index < Length())
            fUIDs.erase(fUIDs.begin() + index);
    }
    void Clear() { fUIDs.clear(); }

    bool operator==(const UIDList& other) const {
        return fDataBase == other.fDataBase && fUIDs == other.fUIDs;
    }
    bool operator!=(const UIDList& other) const { return !(*this == other); }

private:
    IDataBase* fDataBase = nullptr;
    std::vector<UID> fUIDs;
};
