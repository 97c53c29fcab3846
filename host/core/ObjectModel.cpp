/*
 * Process-wide registry of implementation factories and boss classes. RegisterHostClasses seeds it
 * once from the host's own factory list and class table. A plug-in's records go first through
 * Check, which reports the first conflict without changing anything, and then through Commit.
 * RemovePlugin drops what a plug-in owns and strips the pairs left naming removed implementations,
 * and CreateBoss and CreateFreeBoss build bosses from the class definitions.
 */
#include "core/ObjectModel.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/Boss.h"
#include "core/HostClasses.h"

namespace pagehost {

// Lower-case hex with a 0x prefix; e.g. 255 gives "0xff".
std::string HexID(uint32_t id) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", id);
    return buffer;
}

ObjectModel& ObjectModel::Instance() {
    static ObjectModel model;
    return model;
}

void ObjectModel::RegisterHostClasses() {
    if (fHostRegistered)
        return;
    fHostRegistered = true;
    // This library's own list: the host registers through the same records
    // as the plug-ins.
    for (const InterfaceFactory* record = InterfaceFactory::GetFirst(); record;
         record = record->GetNext()) {
        // Host records carry kInvalidPlugin as their owner.
        fImpls[record->GetImplementationID()] = ImplementationEntry{record, kInvalidPlugin};
    }
    for (const HostClassRow& row : HostClassTable()) {
        fClasses[row.id] = ClassDef{row.id, row.name, row.pairs, kInvalidPlugin};
    }
}

const ImplementationEntry* ObjectModel::FindImplementation(ImplementationID id) const {
    auto it = fImpls.find(id);
    return it == fImpls.end() ? nullptr : &it->second;
}

const ClassDef* ObjectModel::FindClass(ClassID id) const {
    auto it = fClasses.find(id);
    return it == fClasses.end() ? nullptr : &it->second;
}

bool ObjectModel::HasInterface(ClassID cls, PMIID iid) const {
    const ClassDef* def = FindClass(cls);
    return def && std::any_of(def->pairs.begin(), def->pairs.end(),
                              [iid](const InterfacePair& p) { return p.iid == iid; });
}

std::vector<ClassID> ObjectModel::ClassesWithInterface(PMIID iid) const {
    std::vector<ClassID> found;
    for (const auto& [id, def] : fClasses) {
        if (HasInterface(id, iid))
            found.push_back(id);
    }
    return found;
}

std::string ObjectModel::Check(const Staging& staging) const {
    // Implementations are checked first, so that classes and add-ins may name implementations
    // staged alongside them. Any ID repeated within the staging or already registered fails.
    std::set<ImplementationID> staged;
    for (const ImplementationEntry& entry : staging.implementations) {
        const ImplementationID id = entry.factory->GetImplementationID();
        if (fImpls.count(id) || !staged.insert(id).second) {
            return "duplicate implementation ID " + HexID(id.Get());
        }
    }
    auto known = [&](ImplementationID id) { return staged.count(id) || fImpls.count(id); };
    std::set<ClassID> stagedClasses;
    for (const ClassDef& def : staging.classes) {
        if (fClasses.count(def.id) || !stagedClasses.insert(def.id).second) {
            return "duplicate class ID " + HexID(def.id.Get()) + " (" + def.name + ")";
        }
        for (const InterfacePair& pair : def.pairs) {
            if (!known(pair.impl)) {
                return "class " + def.name + " names unknown implementation ID " +
                       HexID(pair.impl.Get());
            }
        }
    }
    // An add-in may target a class already registered or one staged in this same batch.
    for (const auto& [cls, pairs] : staging.addIns) {
        if (!fClasses.count(cls) && !stagedClasses.count(cls)) {
            return "add-in to unknown class " + HexID(cls.Get());
        }
        for (const InterfacePair& pair : pairs) {
            if (!known(pair.impl)) {
                return "add-in to class " + HexID(cls.Get()) + " names unknown implementation ID " +
                       HexID(pair.impl.Get());
            }
        }
    }
    return "";
}

// Commit relies on Check having passed: a repeated ID here replaces the earlier entry. Classes go
// in before add-ins so that an add-in finds a class staged with it.
void ObjectModel::Commit(Staging staging) {
    for (ImplementationEntry& entry : staging.implementations) {
        entry.owner = staging.plugin;
        fImpls[entry.factory->GetImplementationID()] = entry;
    }
    for (ClassDef& def : staging.classes) {
        def.owner = staging.plugin;
        fClasses[def.id] = std::move(def);
    }
    for (auto& [cls, pairs] : staging.addIns) {
        // Added pairs carry no owner; they leave only when RemovePlugin's sweep finds their
        // implementation gone.
        auto& target = fClasses[cls].pairs;
        target.insert(target.end(), pairs.begin(), pairs.end());
    }
}

void ObjectModel::RemovePlugin(PluginID plugin) {
    // Implementations go first, so the class sweep below can drop every pair, added ones included,
    // whose implementation was removed.
    for (auto it = fImpls.begin(); it != fImpls.end();) {
        it = it->second.owner == plugin ? fImpls.erase(it) : std::next(it);
    }
    for (auto it = fClasses.begin(); it != fClasses.end();) {
        if (it->second.owner == plugin) {
            it = fClasses.erase(it);
            continue;
        }
        auto& pairs = it->second.pairs;
        pairs.erase(
            std::remove_if(pairs.begin(), pairs.end(),
                           [this](const InterfacePair& p) { return !fImpls.count(p.impl); }),
            pairs.end());
        ++it;
    }
}

std::unique_ptr<Boss> ObjectModel::CreateBoss(ClassID cls, IDataBase* db, UID uid) const {
    const ClassDef* def = FindClass(cls);
    if (!def)
        return nullptr;
    // The boss is told it belongs to a database exactly when db is non-null.
    return std::make_unique<Boss>(*def, db, uid, db != nullptr);
}

Boss* ObjectModel::CreateFreeBoss(ClassID cls) const {
    const ClassDef* def = FindClass(cls);
    if (!def)
        return nullptr;
    // A free boss has no database and no UID; the AddRef gives the caller its one reference.
    auto* boss = new Boss(*def, nullptr, kInvalidUID, false);
    boss->AddRef();
    return boss;
}

}  // namespace pagehost
