// Builds PNG files by hand in tests: one chunk as a file holds it.
#pragma once

#include <string>

namespace pagelume::test {

// The chunk of `type` (four letters) holding `data`: its length, type, data
// and CRC, the numbers big-endian.
std::string PngChunk(const std::string& type, const std::string& data);

}  // namespace pagelume::test
