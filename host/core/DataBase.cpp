/*
 * Keeps a database's bosses in a vector indexed by UID and registers every database in a set of
 * live ones, so code holding a pointer can check it before use. Transactions only count nesting:
 * PreDirty marks gather in a dirty set, and the end of the outermost transaction hands that set to
 * the commit hook. Deleted bosses move to a side list, and their UIDs are refused for good.
 */
#include "core/DataBase.h"

#include "CPMUnknown.h"
#include "core/FaultSwitches.h"

namespace pagehost {

namespace {
// The databases alive now. Host thread only.
std::set<const IDataBase*>& Alive() {
    // A function-local static, built on first use.
    static std::set<const IDataBase*> alive;
    return alive;
}
}  // namespace

DataBase::DataBase(std::string name) : fName(std::move(name)) {
    Alive().insert(this);
}

DataBase::~DataBase() {
    // Leaving the live set before the bosses go means IsAlive already answers false while the
    // database tears down.
    Alive().erase(this);
    Clear();
}

bool DataBase::IsAlive(const IDataBase* db) {
    return db && Alive().count(db) != 0;
}

void DataBase::Clear() {
    // Newest first: children are created after the objects that hold them.
    while (!fObjects.empty()) {
        // Popping from the back destroys the newest bosses first.
        fObjects.pop_back();
    }
    while (!fDeleted.empty()) {
        fDeleted.pop_back();
    }
}

bool DataBase::DeleteObject(UID uid) {
    // The slot is null both for a UID never used and for one already deleted, so deleting twice
    // answers false.
    if (uid.Get() >= fObjects.size() || !fObjects[uid.Get()])
        return false;
    fObjects[uid.Get()]->SetHostData(nullptr);
    // The slot left behind is null, so GetBoss answers null and GetClass kInvalidClass for this
    // UID.
    fDeleted.push_back(std::move(fObjects[uid.Get()]));
    fDeletedUIDs.insert(uid);
    return true;
}

UID DataBase::NewObject(ClassID cls, UID uid) {
    // With objects at 1 to 3, fNextUID is 4; NewObject(cls, 10) grows the vector to 11 slots,
    // leaves 4 to 9 empty, and moves fNextUID to 11.
    if (uid == kInvalidUID)
        uid = fNextUID;
    // A deleted object's UID is never handed out again.
    if (fDeletedUIDs.count(uid) != 0)
        return kInvalidUID;
    // An occupied UID is refused rather than replaced.
    if (uid.Get() < fObjects.size() && fObjects[uid.Get()])
        return kInvalidUID;
    auto boss = ObjectModel::Instance().CreateBoss(cls, this, uid);
    if (!boss)
        return kInvalidUID;
    if (uid.Get() >= fObjects.size())
        fObjects.resize(uid.Get() + 1);
    fObjects[uid.Get()] = std::move(boss);
    if (uid.Get() >= fNextUID)
        fNextUID = uid.Get() + 1;
    return uid;
}

Boss* DataBase::GetBoss(UID uid) const {
    return uid.Get() < fObjects.size() ? fObjects[uid.Get()].get() : nullptr;
}

IPMUnknown* DataBase::Instantiate(UID uid, PMIID iid) {
    Boss* boss = GetBoss(uid);
    return boss ? boss->QueryInterface(iid) : nullptr;
}

ClassID DataBase::GetClass(UID uid) const {
    Boss* boss = GetBoss(uid);
    return boss ? boss->GetClass() : kInvalidClass;
}

bool16 DataBase::BeginTransaction() {
    if (FaultSwitches::Instance().IsOn(faults::kTransactionBeginFails))
        return kFalse;
    ++fDepth;
    return kTrue;
}

bool16 DataBase::EndTransaction() {
    if (fDepth <= 0)
        return kFalse;
    // The dirty set is swapped out before the hook runs, so marks made during the hook start a
    // fresh set.
    if (--fDepth == 0 && !fDirty.empty()) {
        std::set<UID> dirty;
        dirty.swap(fDirty);
        fModified = true;
        if (fCommitHook)
            fCommitHook(dirty);
    }
    return kTrue;
}

void DataBase::MarkDirty(UID uid) {
    fDirty.insert(uid);
    fModified = true;
}

void DataBase::CommitPending() {
    if (fDepth == 0 && !fDirty.empty()) {
        // Raising the depth to 1 lets EndTransaction take its outermost path and run the commit
        // hook.
        ++fDepth;
        EndTransaction();
    }
}

}  // namespace pagehost

void PageHost_PreDirty(const IPMUnknown* boss, ImplementationID, bool16 markDirty) {
    if (!markDirty)
        return;
    const auto* owner = pagehost::Boss::From(boss);
    if (!owner || !owner->GetDataBase())
        return;
    // Assumes every database a boss names is this host's DataBase.
    static_cast<pagehost::DataBase*>(owner->GetDataBase())->MarkDirty(owner->GetUID());
}

const UIDRef UIDRef::gNull;

bool UIDRef::ExistsInDB() const {
    return fDataBase && fDataBase->GetClass(fUID) != kInvalidClass;
}

IPMUnknown* UIDRef::Instantiate(PMIID iid) const {
    return fDataBase ? fDataBase->Instantiate(fUID, iid) : nullptr;
}
