// InterfacePtr<T>: holds one reference to a host interface and releases it.
//
// Built from an interface and an interface ID (a query), from a UIDRef or a
// database and UID (instantiating the object), with UseDefaultIID() to take the
// ID from T::kDefaultIID, or by adopting a reference a Query... call returned.
#pragma once

#include <utility>

#include "IPMUnknown.h"
#include "UIDRef.h"

struct UseDefaultIID {};

template <class T>
class InterfacePtr {
public:
    InterfacePtr() = default;
    // Adopts a reference that the caller already holds.
    explicit InterfacePtr(T* adopted) : fFace(adopted) {}
    InterfacePtr(const IPMUnknown* from, PMIID iid) : fFace(Query(from, iid)) {}
    InterfacePtr(const IPMUnknown* from, UseDefaultIID) : fFace(Query(from, T::kDefaultIID)) {}
    template <class U>
    InterfacePtr(const InterfacePtr<U>& from, PMIID iid) : fFace(Query(from.get(), iid)) {}
    template <class U>
    InterfacePtr(const InterfacePtr<U>& from, UseDefaultIID)
        : fFace(Query(from.get(), T::kDefaultIID)) {}
    InterfacePtr(const UIDRef& ref, PMIID iid) : fFace(Instantiate(ref, iid)) {}
    InterfacePtr(const UIDRef& ref, UseDefaultIID) : fFace(Instantiate(ref, T::kDefaultIID)) {}
    InterfacePtr(IDataBase* db, UID uid, PMIID iid) : fFace(Instantiate(UIDRef(db, uid), iid)) {}
    InterfacePtr(IDataBase* db, UID uid, UseDefaultIID)
        : fFace(Instantiate(UIDRef(db, uid), T::kDefaultIID)) {}

    InterfacePtr(const InterfacePtr& other) : fFace(other.fFace) {
        if (fFace)
            fFace->AddRef();
    }
    InterfacePtr(InterfacePtr&& other) noexcept : fFace(std::exchange(other.fFace, nullptr)) {}
    InterfacePtr& operator=(InterfacePtr other) noexcept {
        std::swap(fFace, other.fFace);
        return *this;
    }
    ~InterfacePtr() {
        if (fFace)
            fFace->Release();
    }

    T* get() const { return fFace; }
    T* operator->() const { return fFace; }
    T& operator*() const { return *fFace; }
    operator T*() const { return fFace; }  // NOLINT: the SDK passes these as raw pointers
    explicit operator bool() const { return fFace != nullptr; }
    bool operator!() const { return fFace == nullptr; }

    // Releases the held reference and adopts another one.
    void reset(T* adopted = nullptr) {
        if (fFace)
            fFace->Release();
        fFace = adopted;
    }
    // Gives up the reference without releasing it.
    T* forget() { return std::exchange(fFace, nullptr); }

private:
    static T* Query(const IPMUnknown* from, PMIID iid) {
        return from ? static_cast<T*>(from->QueryInterface(iid)) : nullptr;
    }
    static T* Instantiate(const UIDRef& ref, PMIID iid) {
        return static_cast<T*>(ref.Instantiate(iid));
    }

    T* fFace = nullptr;
};
