// The page previews of a save: every page rendered through a host snapshot
// into a JPEG in memory, kept as Base64 text with its pixel size.
#include "export/CreatePagesPreview.h"

#include <cstdlib>
#include <utility>

#include "IDataBase.h"
#include "IDocument.h"
#include "IPMStream.h"
#include "IPageList.h"
#include "InterfacePtr.h"
#include "SnapshotUtils.h"
#include "StreamUtil.h"
#include "export/Base64.h"

double CreatePagesPreview::xScale_m = 1.0;
double CreatePagesPreview::yScale_m = 1.0;

namespace {

// Every run starts with this buffer; it grows by doubling up to the largest
// power of two that its 32-bit capacity holds.
constexpr uint32 kPreviewBufferStart = 0x800000;
constexpr uint32 kPreviewBufferLimit = 0x80000000;

// Owns the JPEG buffer of one run. malloc leaves a large block uncommitted
// until it is written, and tells failure by null.
class PreviewBuffer {
public:
    explicit PreviewBuffer(uint32 capacity)
        : fBytes(static_cast<unsigned char*>(std::malloc(capacity))), fCapacity(capacity) {}
    ~PreviewBuffer() { std::free(fBytes); }
    PreviewBuffer(const PreviewBuffer&) = delete;
    PreviewBuffer& operator=(const PreviewBuffer&) = delete;

    unsigned char* Bytes() const { return fBytes; }
    unsigned int& Capacity() { return fCapacity; }

    // Frees the block and allocates one of twice the capacity; false when
    // the limit is reached or the memory is refused.
    bool Double() {
        if (fCapacity >= kPreviewBufferLimit)
            return false;
        std::free(fBytes);
        fCapacity *= 2;
        fBytes = static_cast<unsigned char*>(std::malloc(fCapacity));
        return fBytes != nullptr;
    }

private:
    unsigned char* fBytes;
    unsigned int fCapacity;
};

// The pixel extent between two edges, in 32 bits as the host gives them.
int32 Extent(int32 from, int32 to) {
    return static_cast<int32>(static_cast<uint32>(to) - static_cast<uint32>(from));
}

bool NamesObject(IDataBase* db, UID uid) {
    return db && uid != kInvalidUID && db->GetClass(uid) != kInvalidClass;
}

}  // namespace

CreatePagesPreview::CreatePagesPreview() : m_images(), m_snapshot(nullptr) {}

CreatePagesPreview::~CreatePagesPreview() {
    CleanUp();
}

const std::vector<ImageData>& CreatePagesPreview::Run(IDocument const* document,
                                                      UIDRef const& documentRef) {
    m_images.clear();
    if (!document) {
        return m_images;
    }
    InterfacePtr<IPageList> pageList(document, UseDefaultIID());
    if (!pageList) {
        return m_images;
    }
    PreviewBuffer buffer(kPreviewBufferStart);
    if (!buffer.Bytes()) {
        return m_images;
    }
    IDataBase* db = documentRef.GetDataBase();

    const int32 pageCount = pageList->GetPageCount();
    for (int32 i = 0; i < pageCount; ++i) {
        const UID uid = pageList->GetNthPageUID(i);
        if (!NamesObject(db, uid)) {
            break;
        }
        if (SetPageToSnapshot(UIDRef(db, uid)) != kSuccess) {
            break;
        }

        uint32 length = ExportImageToJPEG(buffer.Bytes(), buffer.Capacity());
#if QEX5PRV_FIXED_PREVIEW_BUFFER
        if (length == 0) {
            break;
        }
#else
        // A failed export looks like a buffer too small: both are tried again
        // with twice the room.
        bool exported = true;
        while (length == 0 || length == buffer.Capacity()) {
            if (!buffer.Double()) {
                exported = false;
                break;
            }
            length = ExportImageToJPEG(buffer.Bytes(), buffer.Capacity());
        }
        if (!exported) {
            break;
        }
#endif

        ImageData preview;
        base64_encode(buffer.Bytes(), length, preview.m_base64);

        AGMImageAccessor* accessor = m_snapshot->CreateAGMImageAccessor();
        if (!accessor) {
            break;
        }
        const AGMImageBounds bounds = accessor->GetBounds();
        delete accessor;
        preview.m_height = Extent(bounds.top, bounds.bottom);
        preview.m_width = Extent(bounds.left, bounds.right);
        m_images.push_back(std::move(preview));
    }

    CleanUp();
    return m_images;
}

ErrorCode CreatePagesPreview::SetPageToSnapshot(UIDRef const& page) {
    if (!NamesObject(page.GetDataBase(), page.GetUID())) {
        return kFailure;
    }
    CleanUp();
    const PMReal bleed = 0.0;
    const PMReal minimumResolution = 7.0;
    m_snapshot =
        new SnapshotUtils(page, xScale_m, yScale_m, desiredRes_m, desiredRes_m, bleed, 0x200, 1, 0,
                          0, SnapshotUtils::kTransparencyHigh, minimumResolution, 1, 0);
    return m_snapshot ? kSuccess : kFailure;
}

#if QEX5PRV_FIXED_PREVIEW_BUFFER
uint32 CreatePagesPreview::ExportImageToJPEG(unsigned char* buffer, unsigned int& capacity)
#else
uint32 CreatePagesPreview::ExportImageToJPEG(unsigned char* buffer, unsigned int capacity)
#endif
{
    if (!m_snapshot) {
        return 0;
    }
    InterfacePtr<IPMStream> stream(
        StreamUtil::CreatePointerStreamWrite(reinterpret_cast<char*>(buffer), capacity));
    if (!stream) {
        return 0;
    }
    uint32 length = 0;
    const ErrorCode error = m_snapshot->ExportImageToJPEG(stream, SnapshotUtils::kSSJPEGBaseline,
                                                          SnapshotUtils::kSSJPEGHighQuality);
    if (error != kSuccess) {
#if !QEX5PRV_FIXED_PREVIEW_BUFFER
        stream->Close();
#endif
        return 0;
    }
    // After the export the position is the number of bytes written.
    length = stream->Seek(0, kSeekFromCurrent);
    stream->Close();
    return length;
}

std::vector<ImageData> CreatePagesPreview::TakeImages() {
    std::vector<ImageData> images;
    images.swap(m_images);
    return images;
}

void CreatePagesPreview::CleanUp() {
    if (m_snapshot) {
        delete m_snapshot;
        m_snapshot = nullptr;
    }
}
