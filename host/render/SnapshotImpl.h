// The inside of a SnapshotUtils: which page it shows, its size in pixels,
// the pictures decoded for it and the JPEG it encoded last.
#pragma once

#include <cstdint>
#include <vector>

#include "SnapshotUtils.h"
#include "render/PlacedImage.h"

namespace pagehost {

class OpenDocument;

// Largest snapshot exported, in pixels.
constexpr std::int64_t kMaxSnapshotPixels = 200'000'000;

// The pixel edge for `points` at `scale` and `resolution` dpi: rounded, at
// least 1; -1 when a factor is not a positive finite number or the edge
// does not fit 32 bits.
std::int64_t PixelEdge(double points, double scale, double resolution);

}  // namespace pagehost

struct SnapshotUtils::Impl {
    // The page's document is looked up by its database at each use, so a
    // snapshot that outlives its document fails instead of reading freed
    // memory.
    pagehost::OpenDocument* Document() const;
    // -1 when the page is gone.
    int PageIndex() const;

    UIDRef page;
    std::int64_t width = -1;  // pixels; -1 when the snapshot has no size
    std::int64_t height = -1;

    pagehost::ImageCache pictures;
    // The last JPEG encoded, and how.
    std::vector<unsigned char> jpeg;
    int jpegEncoding = -1;
    int jpegQuality = -1;
};
