// SnapshotUtils: construction, the host's allocator, pixel bounds.
#include <cmath>
#include <limits>
#include <new>

#include "SnapshotUtils.h"
#include "core/FaultSwitches.h"
#include "core/PageProgress.h"
#include "document/OpenDocument.h"
#include "render/PageDrawing.h"
#include "render/SnapshotImpl.h"

namespace pagehost {

std::int64_t PixelEdge(double points, double scale, double resolution) {
    // Converts points to pixels at 72 points an inch: 612 points at scale 1 and 144 dpi give 1224,
    // while 0.3 pixels round to 0 and are raised to 1. NaN fails the > 0 tests, so it returns -1
    // just like zero, negative or infinite factors.
    const double pixels = points * scale * resolution / 72.0;
    if (!(scale > 0) || !(resolution > 0) || !std::isfinite(scale) || !std::isfinite(resolution) ||
        !std::isfinite(pixels))
        return -1;
    const double rounded = std::max(1.0, std::round(pixels));
    // An edge above the int32 range is refused because CreateAGMImageAccessor stores it in an
    // int32.
    if (rounded > std::numeric_limits<int32>::max())
        return -1;
    return static_cast<std::int64_t>(rounded);
}

}  // namespace pagehost

pagehost::OpenDocument* SnapshotUtils::Impl::Document() const {
    return pagehost::OpenDocument::FromDataBase(page.GetDataBase());
}

int SnapshotUtils::Impl::PageIndex() const {
    const pagehost::OpenDocument* doc = Document();
    return doc ? pagehost::PageListIndex(*doc, page.GetUID()) : -1;
}

AGMImageAccessor::~AGMImageAccessor() = default;

SnapshotUtils::SnapshotUtils(const UIDRef& page, const PMReal& xScale, const PMReal& yScale,
                             const PMReal& xResolution, const PMReal& yResolution,
                             const PMReal& bleed, long drawingFlags, unsigned char antiAlias,
                             unsigned char grayscale, unsigned char fullResolutionImages,
                             Transparencies transparency, const PMReal& minimumResolution,
                             unsigned char overprintPreview, unsigned char colorManaged)
    : fArguments{page,
                 xScale,
                 yScale,
                 xResolution,
                 yResolution,
                 bleed,
                 drawingFlags,
                 antiAlias,
                 grayscale,
                 fullResolutionImages,
                 transparency,
                 minimumResolution,
                 overprintPreview,
                 colorManaged},
      fImpl(std::make_unique<Impl>()) {
    // Only the page, a progress report and the pixel size are set up here; drawing waits for
    // ExportImageToJPEG. width and height stay -1 when the document, the page's size or either
    // edge cannot be found, and CreateAGMImageAccessor then returns null.
    fImpl->page = page;
    const pagehost::OpenDocument* doc = fImpl->Document();
    const int index = fImpl->PageIndex();
    if (doc)
        pagehost::PageProgress::Report("rendering page previews", index, pagehost::PageCount(*doc));
    pagehost::PageSize size;
    if (!doc || !pagehost::PageSizeOf(*doc, index, size))
        return;
    const std::int64_t w = pagehost::PixelEdge(size.width, xScale, xResolution);
    const std::int64_t h = pagehost::PixelEdge(size.height, yScale, yResolution);
    if (w > 0 && h > 0) {
        fImpl->width = w;
        fImpl->height = h;
    }
}

SnapshotUtils::~SnapshotUtils() = default;

// Because it is noexcept, a null return makes the new-expression yield null without running the
// constructor. While the snapshot-fails-at-page switch is positive, each allocation lowers it by
// one. The allocation that finds 1 fails and sets it to -1: set to 3, the third snapshot gets null
// and later ones succeed.
void* SnapshotUtils::operator new(std::size_t size) noexcept {
    auto& switches = pagehost::FaultSwitches::Instance();
    const char* name = pagehost::faults::kSnapshotFailsAtPage;
    const long countdown = switches.Value(name);
    if (countdown > 0) {
        // -1 keeps the switch set but spent.
        switches.Set(name, countdown == 1 ? -1 : countdown - 1);
        if (countdown == 1)
            return nullptr;
    }
    return ::operator new(size, std::nothrow);
}

void SnapshotUtils::operator delete(void* block) noexcept {
    ::operator delete(block);
}

AGMImageAccessor* SnapshotUtils::CreateAGMImageAccessor() const {
    // PageIndex is looked up again, so a page removed after construction yields no accessor. Only
    // bottom and right are set, to the pixel height and width.
    if (fImpl->width <= 0 || fImpl->height <= 0 || fImpl->PageIndex() < 0)
        return nullptr;
    AGMImageBounds bounds;
    bounds.bottom = static_cast<int32>(fImpl->height);
    bounds.right = static_cast<int32>(fImpl->width);
    return new AGMImageAccessor(bounds);
}
