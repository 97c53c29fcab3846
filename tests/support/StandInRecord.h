// Factory records for the stand-in implementations that tests register in
// process, as a test plug-in would bring them.
#pragma once

#include <cstddef>
#include <new>

#include "InterfaceFactory.h"

namespace pagelume::test {

template <class T>
IPMUnknown* CreateStandIn(void* memory, IPMUnknown* boss) {
    return memory ? new (memory) T(boss) : nullptr;
}
template <class T>
void DestroyStandIn(IPMUnknown* object) {
    static_cast<T*>(object)->~T();
}
template <class T>
std::size_t SizeOfStandIn() {
    return sizeof(T);
}
// The record of the stand-in class T; each class has one implementation ID.
template <class T>
const InterfaceFactory* StandInRecord(ImplementationID id) {
    static InterfaceFactory record(id, CreateStandIn<T>, DestroyStandIn<T>, SizeOfStandIn<T>,
                                   nullptr);
    return &record;
}

}  // namespace pagelume::test
