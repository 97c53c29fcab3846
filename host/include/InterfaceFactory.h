// InterfaceFactory: one static record per implementation. The record knows how
// to construct the implementation in memory the host allocated, how to destroy
// it, its size and, for persistent implementations, how to stream it.
//
// Each record pushes itself onto the head of its library's list while the
// library loads; the host walks the list when the plug-in loads its factories.
#pragma once

#include <cstddef>

#include "IDType.h"
#include "PMTypes.h"

class IPMUnknown;
class IPMStream;

class InterfaceFactory {
public:
    using CreateFunc = IPMUnknown* (*)(void* memory, IPMUnknown* boss);
    using DestroyFunc = void (*)(IPMUnknown* object);
    using SizeFunc = std::size_t (*)();
    using ReadWriteFunc = void (*)(IPMUnknown* object, IPMStream* stream, ImplementationID prop);

    InterfaceFactory(ImplementationID id, CreateFunc create, DestroyFunc destroy, SizeFunc size,
                     ReadWriteFunc readWrite, int32 reserved1 = 0, int32 reserved2 = 0);
    InterfaceFactory(const InterfaceFactory&) = delete;
    InterfaceFactory& operator=(const InterfaceFactory&) = delete;

    ImplementationID GetImplementationID() const { return fID; }
    CreateFunc GetCreateFunc() const { return fCreate; }
    DestroyFunc GetDestroyFunc() const { return fDestroy; }
    SizeFunc GetSizeFunc() const { return fSize; }
    ReadWriteFunc GetReadWriteFunc() const { return fReadWrite; }
    bool IsPersistent() const { return fReadWrite != nullptr; }
    const InterfaceFactory* GetNext() const { return fNext; }

    // The head of this library's list (the record built last).
    static const InterfaceFactory* GetFirst();

private:
    ImplementationID fID;
    CreateFunc fCreate;
    DestroyFunc fDestroy;
    SizeFunc fSize;
    ReadWriteFunc fReadWrite;
    // Kept as the record's layout has them; nothing reads them.
    [[maybe_unused]] int32 fReserved1;
    [[maybe_unused]] int32 fReserved2;
    const InterfaceFactory* fNext;
};

// Declares the four functions and the record of an implementation, in the
// names the host SDK uses (CreatekFooImpl_, gkFooImpl_Factory, ...).
#define PAGEHOST_FACTORY_FUNCTIONS(ClassName, ImplID)                                     \
    IPMUnknown* Create##ImplID##_(void* memory, IPMUnknown* boss) {                       \
        return memory ? static_cast<IPMUnknown*>(new (memory) ClassName(boss)) : nullptr; \
    }                                                                                     \
    void Destroy##ImplID##_(IPMUnknown* object) {                                         \
        static_cast<ClassName*>(object)->~ClassName();                                    \
    }                                                                                     \
    std::size_t SizeOf##ImplID##_() {                                                     \
        return sizeof(ClassName);                                                         \
    }

#define CREATE_PMINTERFACE(ClassName, ImplID)                                                  \
    PAGEHOST_FACTORY_FUNCTIONS(ClassName, ImplID)                                              \
    static InterfaceFactory g##ImplID##_Factory(ImplID, Create##ImplID##_, Destroy##ImplID##_, \
                                                SizeOf##ImplID##_, nullptr, 0, 0);             \
    const InterfaceFactory* Get##ImplID##_InterfaceFactory() {                                 \
        return &g##ImplID##_Factory;                                                           \
    }

#define CREATE_PERSIST_PMINTERFACE(ClassName, ImplID)                                           \
    PAGEHOST_FACTORY_FUNCTIONS(ClassName, ImplID)                                               \
    void ReadWrite##ImplID##_(IPMUnknown* object, IPMStream* stream, ImplementationID prop) {   \
        static_cast<ClassName*>(object)->ReadWrite(stream, prop);                               \
    }                                                                                           \
    static InterfaceFactory g##ImplID##_Factory(ImplID, Create##ImplID##_, Destroy##ImplID##_,  \
                                                SizeOf##ImplID##_, ReadWrite##ImplID##_, 0, 0); \
    const InterfaceFactory* Get##ImplID##_InterfaceFactory() {                                  \
        return &g##ImplID##_Factory;                                                            \
    }
