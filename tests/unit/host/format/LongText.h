// Texts long enough that the host reads them apart from the XMP toolkit
// (4096 bytes and more), for the tests of the packet's readers and writers.
#pragma once

#include <cstddef>
#include <string>

namespace pagehost::testing {

// `unit` repeated until the text holds at least `bytes` bytes.
inline std::string Long(const std::string& unit, std::size_t bytes = 6000) {
    std::string text;
    while (text.size() < bytes)
        text += unit;
    return text;
}

}  // namespace pagehost::testing
