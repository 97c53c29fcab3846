/*
 * Implements the boss. Interface queries resolve through the class's pairs to implementation
 * objects, which their factories build lazily into memory the boss owns; these are kept in
 * fInstances in creation order and destroyed last-first. One reference count covers the boss and
 * every interface it hands out. The free functions at the end recover a boss's database, UID, UID
 * reference and class from any interface through the IID_IHOSTBOSS query.
 */
#include "core/Boss.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "BossUtils.h"
#include "HostIDs.h"
#include "core/FaultSwitches.h"
#include "core/QueryWatch.h"

namespace pagehost {

Boss::Boss(const ClassDef& def, IDataBase* db, UID uid, bool ownedByDatabase)
    : fClass(def.id),
      fPairs(def.pairs),
      fDataBase(db),
      fUID(uid),
      fOwnedByDatabase(ownedByDatabase) {}

Boss::~Boss() {
    // Later implementations may lean on earlier ones: undo in reverse.
    while (!fInstances.empty()) {
        Instance& last = fInstances.back();
        last.factory->GetDestroyFunc()(last.object);
        fInstances.pop_back();
    }
}

void Boss::Release() const {
    // Implementations may take and drop references while they are destroyed.
    if (--fRefCount <= 0 && !fOwnedByDatabase && !fDying) {
        fDying = true;
        delete this;
    }
}

IPMUnknown* Boss::GetImplementation(ImplementationID impl) const {
    // An implementation is built once and then reused by every interface paired with it.
    for (const Instance& instance : fInstances) {
        if (instance.impl == impl)
            return instance.object;
    }
    const ImplementationEntry* entry = ObjectModel::Instance().FindImplementation(impl);
    if (!entry || !entry->factory)
        return nullptr;
    const InterfaceFactory* factory = entry->factory;
    const std::size_t size = factory->GetSizeFunc()();
    // The memory moves into an Instance only when construction succeeds; if the factory answers
    // null, the unique_ptr frees it on return.
    auto memory = std::make_unique<unsigned char[]>(size);
    // The constructor may call back into the boss (queries of siblings), so
    // the slot is reserved only once the object exists.
    IPMUnknown* object = factory->GetCreateFunc()(memory.get(), const_cast<Boss*>(this));
    if (!object)
        return nullptr;
    fInstances.push_back(Instance{impl, factory, std::move(memory), object});
    return object;
}

IPMUnknown* Boss::QueryInterface(PMIID iid) const {
    if (iid == IID_IHOSTBOSS) {
        AddRef();
        return const_cast<Boss*>(this);
    }
    IPMUnknown* object = Answer(iid);
    // Only queries that reach Answer are reported; a query for IID_IHOSTBOSS is not.
    if (QueryWatched())
        NotifyQuery(QueryEvent{fDataBase, fUID, fClass, iid, object != nullptr});
    return object;
}

IPMUnknown* Boss::Answer(PMIID iid) const {
    // IID_IUNKNOWN answers the boss itself even when no pair lists it.
    const bool base = iid == IID_IUNKNOWN;
    auto pair = std::find_if(fPairs.begin(), fPairs.end(),
                             [iid](const InterfacePair& p) { return p.iid == iid; });
    if (!base && pair == fPairs.end())
        return nullptr;
    auto& faults = FaultSwitches::Instance();
    // A fault switch can hide an interface by name, either for every boss or, with "@" and the UID
    // appended, only for the boss with that UID in a database.
    if (faults.AnyOn()) {
        const std::string name = faults::kMissingInterfacePrefix + HexID(iid.Get());
        if (faults.IsOn(name) ||
            (fDataBase && faults.IsOn(name + "@" + std::to_string(fUID.Get()))))
            return nullptr;
    }
    if (base) {
        AddRef();
        return const_cast<Boss*>(this);
    }
    IPMUnknown* object = GetImplementation(pair->impl);
    if (object)
        AddRef();
    return object;
}

std::vector<ImplementationID> Boss::ImplementationIDs() const {
    std::vector<ImplementationID> ids;
    for (const InterfacePair& pair : fPairs) {
        // Several interfaces may share one implementation; only its first occurrence is kept.
        if (std::find(ids.begin(), ids.end(), pair.impl) == ids.end())
            ids.push_back(pair.impl);
    }
    return ids;
}

const Boss* Boss::From(const IPMUnknown* face) {
    if (!face)
        return nullptr;
    IPMUnknown* boss = face->QueryInterface(IID_IHOSTBOSS);
    if (!boss)
        return nullptr;
    // The reference the query added is dropped at once, so the pointer stays valid only while the
    // caller holds `face`.
    boss->Release();
    return static_cast<const Boss*>(boss);
}

}  // namespace pagehost

IDataBase* GetDataBase(const IPMUnknown* face) {
    const auto* boss = pagehost::Boss::From(face);
    return boss ? boss->GetDataBase() : nullptr;
}

UID GetUID(const IPMUnknown* face) {
    const auto* boss = pagehost::Boss::From(face);
    // A boss without a database answers kInvalidUID even though it holds a UID.
    return boss && boss->GetDataBase() ? boss->GetUID() : kInvalidUID;
}

UIDRef GetUIDRef(const IPMUnknown* face) {
    const auto* boss = pagehost::Boss::From(face);
    return boss && boss->GetDataBase() ? boss->GetUIDRef() : UIDRef::gNull;
}

ClassID GetClass(const IPMUnknown* face) {
    const auto* boss = pagehost::Boss::From(face);
    return boss ? boss->GetClass() : kInvalidClass;
}
