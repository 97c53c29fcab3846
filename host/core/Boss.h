// Boss: one object of the host's object model: a class ID plus its ordered
// (interface, implementation) pairs. All interfaces share one reference count.
// Implementations are constructed in place, in memory sized by their factory
// record, when first queried, and destroyed in reverse order with the boss.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "IPMUnknown.h"
#include "UIDRef.h"
#include "core/ObjectModel.h"

namespace pagehost {

class Boss final : public IPMUnknown {
public:
    Boss(const ClassDef& def, IDataBase* db, UID uid, bool ownedByDatabase);
    ~Boss() override;
    Boss(const Boss&) = delete;
    Boss& operator=(const Boss&) = delete;

    IPMUnknown* QueryInterface(PMIID iid) const override;
    void AddRef() const override { ++fRefCount; }
    void Release() const override;

    ClassID GetClass() const { return fClass; }
    IDataBase* GetDataBase() const { return fDataBase; }
    UID GetUID() const { return fUID; }
    UIDRef GetUIDRef() const { return UIDRef(fDataBase, fUID); }
    int32 RefCount() const { return fRefCount; }

    // The implementation object, constructed on first use; null when the
    // class does not carry it. No reference is added.
    IPMUnknown* GetImplementation(ImplementationID impl) const;
    // Implementation IDs of the class, in pair order, without repeats.
    std::vector<ImplementationID> ImplementationIDs() const;

    // Data of the host's room that made the boss (a document node, say), so
    // host implementations reach it without a lookup. Not owned.
    void SetHostData(const void* data) { fHostData = data; }
    const void* HostData() const { return fHostData; }

    // The boss behind any interface (null for non-boss objects).
    static const Boss* From(const IPMUnknown* face);

private:
    // The interface without the query's bookkeeping.
    IPMUnknown* Answer(PMIID iid) const;

    struct Instance {
        ImplementationID impl;
        const InterfaceFactory* factory;
        std::unique_ptr<unsigned char[]> memory;
        IPMUnknown* object;
    };

    ClassID fClass;
    std::vector<InterfacePair> fPairs;
    IDataBase* fDataBase;
    UID fUID;
    bool fOwnedByDatabase;
    mutable int32 fRefCount = 0;
    mutable bool fDying = false;
    const void* fHostData = nullptr;
    mutable std::vector<Instance> fInstances;
};

}  // namespace pagehost
