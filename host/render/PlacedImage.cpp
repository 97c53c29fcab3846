#include "render/PlacedImage.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/JpegErrors.h"

namespace pagehost {

namespace {

using Bytes = std::vector<unsigned char>;

// Cairo's RGB24 pixel as bytes in memory.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE kCairoPixels = JCS_EXT_BGRX;
constexpr int kRed = 2, kGreen = 1, kBlue = 0, kUnused = 3;
#else
constexpr J_COLOR_SPACE kCairoPixels = JCS_EXT_XRGB;
constexpr int kRed = 1, kGreen = 2, kBlue = 3, kUnused = 0;
#endif

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// Only a regular file is ever read: opening a named pipe would wait for a
// writer for ever, and a device or a directory is no picture. The open does
// not block, and what was opened is checked again, so a file swapped for a
// pipe between the two looks cannot hang the drawing either.
bool ReadFile(const std::string& path, Bytes& bytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const FileCloser closer{fd};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > kMaxPlacedFileBytes)
        return false;
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;  // an error, or the file was cut short while read
        done += static_cast<size_t>(got);
    }
    return true;
}

bool SizeAllowed(unsigned long long width, unsigned long long height) {
    return width > 0 && height > 0 && width <= kMaxPlacedEdge && height <= kMaxPlacedEdge &&
           width * height <= static_cast<unsigned long long>(kMaxPlacedPixels);
}

bool IsPng(const Bytes& b) {
    static const unsigned char kMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 24 && std::memcmp(b.data(), kMagic, sizeof kMagic) == 0;
}

bool IsJpeg(const Bytes& b) {
    return b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

unsigned long BigEndian32(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

// ---- PNG ----------------------------------------------------------------------

struct PngReader {
    const Bytes* bytes;
    size_t pos;
};

cairo_status_t ReadPngChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes->size() - reader->pos < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->pos, length);
    reader->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

SurfacePtr DecodePng(const Bytes& bytes) {
    // The header chunk comes first; its size is checked before cairo
    // allocates by it.
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return nullptr;
    if (!SizeAllowed(BigEndian32(bytes.data() + 16), BigEndian32(bytes.data() + 20)))
        return nullptr;
    PngReader reader{&bytes, 0};
    SurfacePtr surface(cairo_image_surface_create_from_png_stream(ReadPngChunk, &reader));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return surface;
}

// ---- JPEG ---------------------------------------------------------------------

// Writes the decoded rows into `surface` (RGB24). Only plain C objects live
// between setjmp and longjmp, so the jump skips no destructor.
bool DecodeJpegInto(const Bytes& bytes, cairo_surface_t** surface) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = UseJpegError(error);
    cairo_surface_t* volatile made = nullptr;
    unsigned char* volatile row = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(row);
        if (made)
            cairo_surface_destroy(made);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!SizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kCairoPixels;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    made = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS)
        longjmp(error.jump, 1);
    row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * 4));
    if (!row)
        longjmp(error.jump, 1);
    unsigned char* data = cairo_image_surface_get_data(made);
    const int stride = cairo_image_surface_get_stride(made);
    // Adobe writes CMYK JPEGs inverted; that is the kind found in layouts.
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        unsigned char* out = data + static_cast<size_t>(info.output_scanline) * stride;
        JSAMPROW target = row;
        jpeg_read_scanlines(&info, &target, 1);
        if (!cmyk) {
            std::memcpy(out, row, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + 4 * x;
            unsigned c = p[0], m = p[1], y = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            }
            out[4 * x + kRed] = static_cast<unsigned char>(c * k / 255);
            out[4 * x + kGreen] = static_cast<unsigned char>(m * k / 255);
            out[4 * x + kBlue] = static_cast<unsigned char>(y * k / 255);
            out[4 * x + kUnused] = 0xFF;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(row);
    cairo_surface_mark_dirty(made);
    *surface = made;
    return true;
}

SurfacePtr DecodeJpeg(const Bytes& bytes) {
    cairo_surface_t* decoded = nullptr;
    if (!DecodeJpegInto(bytes, &decoded))
        return nullptr;
    SurfacePtr surface(decoded);
    // A PDF surface embeds these bytes as they are instead of re-encoding.
    auto* copy = static_cast<unsigned char*>(std::malloc(bytes.size()));
    if (copy) {
        std::memcpy(copy, bytes.data(), bytes.size());
        if (cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG, copy, bytes.size(),
                                        std::free, copy) != CAIRO_STATUS_SUCCESS)
            std::free(copy);
    }
    return surface;
}

}  // namespace

SurfacePtr LoadPlacedImage(const std::string& path) {
    Bytes bytes;
    if (!ReadFile(path, bytes))
        return nullptr;
    if (IsPng(bytes))
        return DecodePng(bytes);
    if (IsJpeg(bytes))
        return DecodeJpeg(bytes);
    return nullptr;
}

cairo_surface_t* ImageCache::Get(const std::string& path) {
    auto it = fSurfaces.find(path);
    if (it == fSurfaces.end())
        it = fSurfaces.emplace(path, LoadPlacedImage(path)).first;
    return it->second.get();
}

}  // namespace pagehost
