// SnapshotUtils::ExportImageToJPEG: renders the page in strips (so that no
// picture of the whole page is ever held and no cairo surface passes its
// size limit) and encodes them with libjpeg-turbo.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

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

// Renders rows [top, top + rows) into `pixels` (4 bytes a pixel, rows packed).
bool RenderStrip(const EncodeJob& job, int top, int rows, unsigned char* pixels) {
    const size_t rowBytes = static_cast<size_t>(job.width) * 4;
    for (int left = 0; left < job.width; left += kTileWidth) {
        const int tile = std::min(kTileWidth, job.width - left);
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, tile, rows));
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
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (int r = 0; r < rows; ++r) {
            std::memcpy(pixels + r * rowBytes + static_cast<size_t>(left) * 4,
                        data + static_cast<size_t>(r) * stride, static_cast<size_t>(tile) * 4);
        }
    }
    return true;
}

// libjpeg's memory destination; freed by the owner, also after a failure.
struct JpegOutput {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    ~JpegOutput() { std::free(data); }
};

UINT16 Density(double resolution) {
    return static_cast<UINT16>(std::clamp(resolution + 0.5, 1.0, 65535.0));
}

// Only plain C objects live in this frame across setjmp, so a jump skips no
// destructor.
bool Encode(const EncodeJob& job, JpegOutput& out) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = UseJpegError(error);
    unsigned char* volatile strip = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(strip);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out.data, &out.size);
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
    jpeg_start_compress(&info, TRUE);

    const int rowsPerStrip =
        static_cast<int>(std::clamp<std::int64_t>(kStripPixels / job.width, 1, job.height));
    const size_t rowBytes = static_cast<size_t>(job.width) * 4;
    strip = static_cast<unsigned char*>(std::malloc(rowBytes * rowsPerStrip));
    if (!strip)
        std::longjmp(error.jump, 1);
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
    std::free(strip);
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
        JpegOutput out;
        fImpl->jpeg.clear();
        if (!Encode(job, out))
            return kFailure;
        fImpl->jpeg.assign(out.data, out.data + out.size);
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
