// SnapshotUtils: the host's snapshot of a page, rendered to pixels and
// exported as a JPEG; and the image accessor that tells its pixel bounds.
//
// A snapshot is made for one page at a horizontal and vertical scale and
// resolution (dots per inch). Its pixel size is the page's size in points
// times scale times resolution / 72, rounded, in each direction. It is
// rendered when first exported. The other constructor arguments are kept as
// given; this host does not act on them.
//
// Objects come from the host's allocator: `new SnapshotUtils(...)` yields
// null when the host refuses the memory, and `delete` returns it. The caller
// owns the snapshot, and the accessor that CreateAGMImageAccessor gives.
// One thread at a time; the document must stay open while the snapshot
// lives.
#pragma once

#include <cstddef>
#include <memory>

#include "IPMStream.h"
#include "PMTypes.h"
#include "UIDRef.h"

// The pixel bounds of an image, edges in pixels; the height is bottom - top,
// the width right - left.
struct AGMImageBounds {
    int32 top = 0;
    int32 left = 0;
    int32 bottom = 0;
    int32 right = 0;
};

class PAGEHOST_EXPORT AGMImageAccessor {
public:
    explicit AGMImageAccessor(const AGMImageBounds& bounds) : fBounds(bounds) {}
    virtual ~AGMImageAccessor();

    const AGMImageBounds& GetBounds() const { return fBounds; }

private:
    AGMImageBounds fBounds;
};

class PAGEHOST_EXPORT SnapshotUtils {
public:
    enum SSJPEGEncoding { kSSJPEGBaseline = 0, kSSJPEGProgressive = 1 };
    enum SSJPEGQuality {
        kSSJPEGLowQuality = 0,
        kSSJPEGMediumQuality = 1,
        kSSJPEGHighQuality = 2,
        kSSJPEGMaximumQuality = 3
    };
    enum Transparencies {
        kTransparencyNone = 0,
        kTransparencyLow = 1,
        kTransparencyMedium = 2,
        kTransparencyHigh = 3
    };

    // What the snapshot was made with, in constructor order.
    struct Arguments {
        UIDRef page;
        PMReal xScale = 1;
        PMReal yScale = 1;
        PMReal xResolution = 72;
        PMReal yResolution = 72;
        PMReal bleed = 0;
        long drawingFlags = 0;
        unsigned char antiAlias = 1;
        unsigned char grayscale = 0;
        unsigned char fullResolutionImages = 0;
        Transparencies transparency = kTransparencyNone;
        PMReal minimumResolution = 0;
        unsigned char overprintPreview = 0;
        unsigned char colorManaged = 0;
    };

    // Never throws for a page it cannot find: such a snapshot has no pixels,
    // fails its export and gives no accessor.
    SnapshotUtils(const UIDRef& page, const PMReal& xScale, const PMReal& yScale,
                  const PMReal& xResolution, const PMReal& yResolution, const PMReal& bleed,
                  long drawingFlags, unsigned char antiAlias, unsigned char grayscale,
                  unsigned char fullResolutionImages, Transparencies transparency,
                  const PMReal& minimumResolution, unsigned char overprintPreview,
                  unsigned char colorManaged);
    virtual ~SnapshotUtils();
    SnapshotUtils(const SnapshotUtils&) = delete;
    SnapshotUtils& operator=(const SnapshotUtils&) = delete;

    // The host's allocator. Null when it refuses; the new-expression then
    // yields null and constructs nothing.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Renders the snapshot (once) and writes it as a JPEG through `stream`,
    // starting at the stream's position. kSuccess once every byte was handed
    // to the stream: a stream that stops accepting bytes (a full pointer
    // stream) shows it in its position, not here. A failure code, writing
    // nothing, for an unknown encoding or quality, a snapshot without a page,
    // a resolution or scale that is not a positive finite number, or an image
    // of more than 200 million pixels.
    ErrorCode ExportImageToJPEG(IPMStream* stream, SSJPEGEncoding encoding = kSSJPEGBaseline,
                                SSJPEGQuality quality = kSSJPEGHighQuality);

    // A new accessor of the snapshot's pixel bounds (top 0, left 0, bottom the
    // height, right the width), owned by the caller; null for a snapshot
    // without a page or whose size does not fit 32 bits.
    AGMImageAccessor* CreateAGMImageAccessor() const;

    const Arguments& GetArguments() const { return fArguments; }

private:
    struct Impl;
    Arguments fArguments;
    std::unique_ptr<Impl> fImpl;
};
