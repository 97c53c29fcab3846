// K2Memory: the host's allocator. Objects that a plug-in creates with new and
// deletes go through it: a class routes its operator new and delete here.
#pragma once

#include <cstddef>
#include <new>

namespace K2Memory {

inline void* RTLCompatibleNewDelegate(std::size_t size) {
    return ::operator new(size);
}

inline void RTLCompatibleDeleteDelegate(void* memory) noexcept {
    ::operator delete(memory);
}

}  // namespace K2Memory
