// The object model's registries: every implementation's factory record (the
// host's own and the plug-ins'), and the class table (boss class -> ordered
// (interface, implementation) pairs, from the host's own table, from plug-in
// resource files and from add-ins).
//
// Plug-in loading stages its records and classes and commits them together,
// so that a plug-in that fails to load leaves nothing registered.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IDType.h"
#include "InterfaceFactory.h"

class IDataBase;

namespace pagehost {

class Boss;

struct InterfacePair {
    PMIID iid;
    ImplementationID impl;
};

struct ClassDef {
    ClassID id;
    std::string name;
    std::vector<InterfacePair> pairs;
    PluginID owner = kInvalidPlugin;
};

struct ImplementationEntry {
    const InterfaceFactory* factory = nullptr;
    PluginID owner = kInvalidPlugin;
};

// A row of the host's own class table (core/HostClasses.cpp).
struct HostClassRow {
    ClassID id;
    const char* name;
    std::vector<InterfacePair> pairs;
};

class ObjectModel {
public:
    static ObjectModel& Instance();

    // The host's own records and classes; idempotent.
    void RegisterHostClasses();

    const ImplementationEntry* FindImplementation(ImplementationID id) const;
    const ClassDef* FindClass(ClassID id) const;
    bool HasInterface(ClassID cls, PMIID iid) const;
    std::vector<ClassID> ClassesWithInterface(PMIID iid) const;

    // Staging for one plug-in; Commit registers all of it at once.
    struct Staging {
        PluginID plugin;
        std::vector<ImplementationEntry> implementations;
        std::vector<ClassDef> classes;
        std::vector<std::pair<ClassID, std::vector<InterfacePair>>> addIns;
    };
    // Answers the first fault ("" when the staging can be committed).
    std::string Check(const Staging& staging) const;
    void Commit(Staging staging);
    // Forgets everything a plug-in registered (before its library unloads).
    void RemovePlugin(PluginID plugin);

    const std::map<ImplementationID, ImplementationEntry>& Implementations() const {
        return fImpls;
    }
    const std::map<ClassID, ClassDef>& Classes() const { return fClasses; }

    // Creates a boss of `cls`. Its implementations are constructed when first
    // queried. Inside a database (db non-null) the database owns it; outside,
    // it deletes itself when its last reference goes.
    std::unique_ptr<Boss> CreateBoss(ClassID cls, IDataBase* db, UID uid) const;
    // Creates a free-standing boss; the caller holds the one reference.
    Boss* CreateFreeBoss(ClassID cls) const;

private:
    std::map<ImplementationID, ImplementationEntry> fImpls;
    std::map<ClassID, ClassDef> fClasses;
    bool fHostRegistered = false;
};

std::string HexID(uint32_t id);

}  // namespace pagehost
