/*
 * Builds one PNG chunk: the length of the data alone, then the four-letter type and the data, then
 * zlib's CRC-32 over type and data together. PutBigEndian32 writes the most significant byte
 * first, so a length of 13 becomes 00 00 00 0D.
 */
#include "support/PngChunk.h"

#include <zlib.h>

#include <cstdint>

namespace pagelume::test {

namespace {

void PutBigEndian32(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string covered = type + data;  // the CRC covers the type and the data
    std::string chunk;
    PutBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += covered;
    // crc32 called on a null buffer gives the CRC's starting value, which then seeds the pass over
    // type and data.
    PutBigEndian32(
        chunk, static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0),
                                                  reinterpret_cast<const Bytef*>(covered.data()),
                                                  static_cast<uInt>(covered.size()))));
    return chunk;
}

}  // namespace pagelume::test
