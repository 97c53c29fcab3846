// Reads JPEGs in tests with libjpeg-turbo: the size a JPEG declares, and its
// pixels decoded to RGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pagelume::test {

struct DecodedJpeg {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top down, 3 bytes a pixel

    // The pixel at (x, y) as 0xRRGGBB.
    std::uint32_t At(int x, int y) const;
};

// Decodes the whole image; ok is false for anything that is not a JPEG.
DecodedJpeg DecodeJpeg(const std::string& bytes);

// Reads only the header: false for anything that is not a JPEG.
bool JpegSize(const std::string& bytes, int& width, int& height);

}  // namespace pagelume::test
