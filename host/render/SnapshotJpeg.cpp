// SnapshotUtils::ExportImageToJPEG: renders the page in strips (so that no
// picture of the whole page is ever held and no cairo surface passes its
// size limit) and encodes them with libjpeg-turbo.
//
// The strip's pixels and the encoder's output live in blocks that the
// rendering thread keeps from page to page: a save renders hundreds of pages
// of one size, and fresh blocks of megabytes for each would have the kernel
// hand out and zero new memory every time.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/HostTiming.h"
#include "SnapshotUtils.h"
#include "core/FaultSwitches.h"
#include "document/OpenDocument.h"
#include "render/JpegErrors.h"
#include "render/PageDrawing.h"
#include "render/SnapshotImpl.h"

namespace pagehost {

namespace {

// Pixels rendered at a time, and the widest piece cairo is asked to draw.
constexpr std::int64_t kStripPixels = 4 << 20;
constexpr int kTileWidth = 8192;

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE kCairoPixels = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kCairoPixels = JCS_EXT_XRGB;
#endif

struct EncodeJob {
    const OpenDocument* doc;
    int pageIndex;
    int width;
    int height;
    double xFactor;  // pixels per point
    double yFactor;
    bool antiAlias;
    bool grayscale;
    bool progressive;
    int quality;
    double xResolution;
    double yResolution;
    ImageCache* pictures;
};

// A block of bytes kept for reuse. It is never zero-filled: every user
// writes what it later reads.
class ScratchBytes {
public:
    // A block of at least `size` bytes, its old contents dropped; null when
    // the memory is refused.
    unsigned char* Reserve(std::size_t size) {
        if (size > fCapacity) {
            fBytes.reset();
            fCapacity = 0;
            fBytes.reset(static_cast<unsigned char*>(std::malloc(size)));
            if (fBytes)
                fCapacity = size;
        }
        return fBytes.get();
    }
    // Grows the block to `size` bytes, keeping its contents; null when the
    // memory is refused (the old block then stays).
    unsigned char* Grow(std::size_t size) {
        if (size <= fCapacity)
            return fBytes.get();
        auto* grown = static_cast<unsigned char*>(std::realloc(fBytes.get(), size));
        if (!grown)
            return nullptr;
        (void)fBytes.release();
        fBytes.reset(grown);
        fCapacity = size;
        return grown;
    }
    unsigned char* Data() const { return fBytes.get(); }
    std::size_t Capacity() const { return fCapacity; }

private:
    struct Free {
        void operator()(unsigned char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<unsigned char, Free> fBytes;
    std::size_t fCapacity = 0;
};

// What the rendering thread keeps from page to page.
struct RenderScratch {
    ScratchBytes pixels;  // one strip: 4 bytes a pixel, rows packed
    ScratchBytes jpeg;    // the encoder's output
};

RenderScratch& Scratch() {
    static thread_local RenderScratch scratch;
    return scratch;
}

// Renders rows [top, top + rows) into `pixels` (4 bytes a pixel, rows
// packed); each tile is a cairo surface over its own columns of the strip.
bool RenderStrip(const EncodeJob& job, int top, int rows, unsigned char* pixels) {
    // At most kMaxSnapshotPixels pixels in all, so a row's bytes fit an int.
    const int rowBytes = job.width * 4;
    for (int left = 0; left < job.width; left += kTileWidth) {
        const int tile = std::min(kTileWidth, job.width - left);
        SurfacePtr surface(cairo_image_surface_create_for_data(
            pixels + static_cast<size_t>(left) * 4, CAIRO_FORMAT_RGB24, tile, rows, rowBytes));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return false;
        cairo_t* cr = cairo_create(surface.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        if (!job.antiAlias)
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_translate(cr, -left, -top);
        cairo_scale(cr, job.xFactor, job.yFactor);
        DrawPage(cr, *job.doc, job.pageIndex, 1.0, job.pictures);
        const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        if (!drawn)
            return false;
        cairo_surface_flush(surface.get());
    }
    return true;
}

// libjpeg's destination over the thread's kept output block, which doubles
// when full and keeps its size for the next page.
struct ScratchDestination {
    jpeg_destination_mgr manager;
    ScratchBytes* bytes;
    std::size_t size;  // the JPEG's length, once finished
};

constexpr std::size_t kFirstJpegBlock = 256 << 10;

void StartScratch(j_compress_ptr info) {
    auto* dest = reinterpret_cast<ScratchDestination*>(info->dest);
    const std::size_t size = std::max(kFirstJpegBlock, dest->bytes->Capacity());
    unsigned char* block = dest->bytes->Reserve(size);
    if (!block)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    dest->manager.next_output_byte = block;
    dest->manager.free_in_buffer = size;
}

// Called with the whole block full.
boolean GrowScratch(j_compress_ptr info) {
    auto* dest = reinterpret_cast<ScratchDestination*>(info->dest);
    const std::size_t used = dest->bytes->Capacity();
    unsigned char* block = dest->bytes->Grow(used * 2);
    if (!block)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    dest->manager.next_output_byte = block + used;
    dest->manager.free_in_buffer = used;
    return TRUE;
}

void EndScratch(j_compress_ptr info) {
    auto* dest = reinterpret_cast<ScratchDestination*>(info->dest);
    dest->size = dest->bytes->Capacity() - dest->manager.free_in_buffer;
}

UINT16 Density(double resolution) {
    return static_cast<UINT16>(std::clamp(resolution + 0.5, 1.0, 65535.0));
}

// Encodes the page into the thread's kept output block and sets `length` to
// the JPEG's size. Only plain C objects live in this frame across setjmp, so
// a jump skips no destructor.
bool Encode(const EncodeJob& job, RenderScratch& scratch, std::size_t& length) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = UseJpegError(error);
    ScratchDestination dest;
    dest.bytes = &scratch.jpeg;
    dest.size = 0;
    dest.manager.init_destination = StartScratch;
    dest.manager.empty_output_buffer = GrowScratch;
    dest.manager.term_destination = EndScratch;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &dest.manager;
    info.image_width = static_cast<JDIMENSION>(job.width);
    info.image_height = static_cast<JDIMENSION>(job.height);
    info.input_components = 4;
    info.in_color_space = kCairoPixels;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, job.quality, TRUE);
    if (job.grayscale)
        jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (job.progressive)
        jpeg_simple_progression(&info);
    info.density_unit = 1;  // dots per inch
    info.X_density = Density(job.xResolution);
    info.Y_density = Density(job.yResolution);

    const int rowsPerStrip =
        static_cast<int>(std::clamp<std::int64_t>(kStripPixels / job.width, 1, job.height));
    const size_t rowBytes = static_cast<size_t>(job.width) * 4;
    unsigned char* strip = scratch.pixels.Reserve(rowBytes * rowsPerStrip);
    if (!strip)
        std::longjmp(error.jump, 1);
    jpeg_start_compress(&info, TRUE);
    for (int top = 0; top < job.height; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, job.height - top);
        if (!RenderStrip(job, top, rows, strip))
            std::longjmp(error.jump, 1);
        for (int r = 0; r < rows; ++r) {
            JSAMPROW row = strip + r * rowBytes;
            jpeg_write_scanlines(&info, &row, 1);
        }
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    length = dest.size;
    return true;
}

int LibjpegQuality(SnapshotUtils::SSJPEGQuality quality) {
    switch (quality) {
        case SnapshotUtils::kSSJPEGLowQuality:
            return 30;
        case SnapshotUtils::kSSJPEGMediumQuality:
            return 60;
        case SnapshotUtils::kSSJPEGHighQuality:
            return 85;
        case SnapshotUtils::kSSJPEGMaximumQuality:
            return 100;
    }
    return -1;
}

// Hands bytes to the stream until it stops taking them.
bool WriteAll(IPMStream* stream, const unsigned char* bytes, std::size_t count) {
    constexpr std::size_t kChunk = 1 << 20;
    while (count > 0) {
        if (stream->GetStreamState() != kStreamStateGood)
            return false;
        const auto piece = static_cast<int32>(std::min(count, kChunk));
        const int32 moved = stream->XferByte(const_cast<unsigned char*>(bytes), piece);
        if (moved < piece)
            return false;
        bytes += moved;
        count -= static_cast<std::size_t>(moved);
    }
    return true;
}

bool WriteFiller(IPMStream* stream, std::size_t count) {
    static const std::vector<unsigned char> blanks(65535, ' ');
    while (count > 0) {
        const std::size_t piece = std::min(count, blanks.size());
        if (!WriteAll(stream, blanks.data(), piece))
            return false;
        count -= piece;
    }
    return true;
}

// Writes the JPEG grown to `need` bytes with comment segments right after
// its start marker (a gap of under four bytes goes after its end instead).
void WritePadded(IPMStream* stream, const std::vector<unsigned char>& jpeg, std::size_t need) {
    const std::size_t pad = need - jpeg.size();
    if (!WriteAll(stream, jpeg.data(), 2))
        return;
    if (pad >= 4) {
        constexpr std::size_t kLargestSegment = 65537;  // marker, length, 65533 bytes
        const std::size_t segments = (pad + kLargestSegment - 1) / kLargestSegment;
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t size = pad / segments + (i < pad % segments ? 1 : 0);
            const std::size_t length = size - 2;
            const unsigned char head[] = {0xFF, 0xFE, static_cast<unsigned char>(length >> 8),
                                          static_cast<unsigned char>(length & 0xFF)};
            if (!WriteAll(stream, head, sizeof head) || !WriteFiller(stream, size - 4))
                return;
        }
    }
    if (!WriteAll(stream, jpeg.data() + 2, jpeg.size() - 2))
        return;
    if (pad < 4)
        WriteFiller(stream, pad);
}

}  // namespace

}  // namespace pagehost

ErrorCode SnapshotUtils::ExportImageToJPEG(IPMStream* stream, SSJPEGEncoding encoding,
                                           SSJPEGQuality quality) {
    using namespace pagehost;
    ScopedHostWork timing(HostWork::RenderingAndJpeg);
    if (!stream || !stream->IsWriting())
        return kFailure;
    if (FaultSwitches::Instance().IsOn(faults::kJpegExportFails))
        return kFailure;
    const int libjpegQuality = LibjpegQuality(quality);
    if (libjpegQuality < 0 || (encoding != kSSJPEGBaseline && encoding != kSSJPEGProgressive))
        return kFailure;
    const OpenDocument* doc = fImpl->Document();
    const int index = fImpl->PageIndex();
    PageSize size;
    if (!doc || !PageSizeOf(*doc, index, size) || fImpl->width <= 0 || fImpl->height <= 0 ||
        fImpl->width * fImpl->height > kMaxSnapshotPixels)
        return kFailure;

    if (fImpl->jpeg.empty() || fImpl->jpegEncoding != encoding || fImpl->jpegQuality != quality) {
        const EncodeJob job{doc,
                            index,
                            static_cast<int>(fImpl->width),
                            static_cast<int>(fImpl->height),
                            static_cast<double>(fImpl->width) / size.width,
                            static_cast<double>(fImpl->height) / size.height,
                            fArguments.antiAlias != 0,
                            fArguments.grayscale != 0,
                            encoding == kSSJPEGProgressive,
                            libjpegQuality,
                            fArguments.xResolution * fArguments.xScale,
                            fArguments.yResolution * fArguments.yScale,
                            &fImpl->pictures};
        RenderScratch& scratch = Scratch();
        std::size_t length = 0;
        fImpl->jpeg.clear();
        if (!Encode(job, scratch, length))
            return kFailure;
        fImpl->jpeg.assign(scratch.jpeg.Data(), scratch.jpeg.Data() + length);
        fImpl->jpegEncoding = encoding;
        fImpl->jpegQuality = quality;
    }

    const long need = FaultSwitches::Instance().Value(faults::kJpegExportNeedsBytes);
    if (need > 0 && static_cast<std::size_t>(need) > fImpl->jpeg.size())
        WritePadded(stream, fImpl->jpeg, static_cast<std::size_t>(need));
    else
        WriteAll(stream, fImpl->jpeg.data(), fImpl->jpeg.size());
    // A stream that filled up shows it in its position; the caller reads that.
    return kSuccess;
}
