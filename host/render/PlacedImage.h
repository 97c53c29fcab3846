// Placed pictures as the page drawing shows them: PNG and JPEG files decoded
// into cairo image surfaces. Everything else (other formats, missing or
// damaged files, pictures too large to decode safely) yields no surface, and
// the drawing shows its placeholder instead.
//
// Sizes read from a file are checked before anything is allocated by them.
// Not thread-safe; a cache belongs to one drawing job (a snapshot, an export).
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

namespace pagehost {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

// Largest picture decoded, in pixels (width times height), and per edge.
constexpr long long kMaxPlacedPixels = 64LL * 1000 * 1000;
constexpr int kMaxPlacedEdge = 30000;
// Largest picture file read.
constexpr long long kMaxPlacedFileBytes = 256LL << 20;

// Decodes the picture at `path` when it is a PNG or a JPEG (told by its first
// bytes, not its name). JPEG surfaces carry the file's bytes as their JPEG
// data, so a PDF surface embeds them unchanged. Null on any failure.
SurfacePtr LoadPlacedImage(const std::string& path);

// Decoded pictures by path, each decoded at most once (a failure too).
class ImageCache {
public:
    // The surface for `path`, owned by the cache; null when it cannot be shown.
    cairo_surface_t* Get(const std::string& path);

private:
    std::map<std::string, SurfacePtr> fSurfaces;
};

}  // namespace pagehost
