// CPMUnknown<T>: base of every implementation. It remembers the boss that owns
// it and forwards QueryInterface, AddRef and Release there, so all interfaces
// of one boss share one reference count.
#pragma once

#include "IPMUnknown.h"

// Marks the boss that owns `boss` changed, so that the end of the current
// transaction on its database writes it (persistent databases only).
void PageHost_PreDirty(const IPMUnknown* boss, ImplementationID prop, bool16 markDirty);

template <class T>
class CPMUnknown : public T {
public:
    explicit CPMUnknown(IPMUnknown* boss) : fBoss(boss) {}

    IPMUnknown* QueryInterface(PMIID interfaceID) const override {
        return fBoss->QueryInterface(interfaceID);
    }
    void AddRef() const override { fBoss->AddRef(); }
    void Release() const override { fBoss->Release(); }

    // Marks the object changed within the current transaction.
    void PreDirty(ImplementationID prop = kInvalidImpl, bool16 markDirty = kTrue) {
        PageHost_PreDirty(fBoss, prop, markDirty);
    }

protected:
    IPMUnknown* Boss() const { return fBoss; }

private:
    IPMUnknown* fBoss;
};

// Implementations that live outside any boss (streams, host helpers): they
// keep their own reference count and delete themselves at zero.
template <class T>
class CRefCounted : public T {
public:
    IPMUnknown* QueryInterface(PMIID interfaceID) const override {
        if (interfaceID == T::kDefaultIID) {
            AddRef();
            return const_cast<CRefCounted*>(this);
        }
        return nullptr;
    }
    void AddRef() const override { ++fRefCount; }
    void Release() const override {
        if (--fRefCount == 0)
            delete this;
    }

private:
    mutable int32 fRefCount = 1;
};
