// Where the deliverables' page previews differ: Pagelume6 and Pagelume55
// grow the JPEG buffer by doubling up to 2 GiB; Pagelume4 keeps one buffer of
// 8 MiB, takes a full buffer as the JPEG and ends the run on a failed
// export. The buffers' sizes are read from the capacities the host's pointer
// streams were given; the large blocks are never written.
#include "export/CreatePagesPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/Base64.h"
#include "testing/FaultSwitch.h"
#include "testing/PointerStreamWatch.h"
#include "unit/export/PreviewTestSupport.h"

namespace pagelume_test {
namespace {

using pagehost::testing::PointerStreamWatch;
using pagehost::testing::ScopedFault;

TEST_F(PreviewTest, AnExportThatAlwaysFails) {
    ScopedFault fails(pagehost::faults::kJpegExportFails);
    PointerStreamWatch watch;
    CreatePagesPreview previews;
    EXPECT_TRUE(previews.Run(fDocument, DocumentRef()).empty());
#if QEX5PRV_FIXED_PREVIEW_BUFFER
    EXPECT_EQ(watch.Capacities(), std::vector<uint32>{k8MiB}) << "ends the run at once";
#else
    std::vector<uint32> doubling;
    for (uint64_t capacity = k8MiB; capacity <= 0x80000000u; capacity *= 2)
        doubling.push_back(static_cast<uint32>(capacity));
    ASSERT_EQ(doubling.size(), 9u);
    EXPECT_EQ(watch.Capacities(), doubling) << "nine tries, 8 MiB up to 2 GiB, then the end";
#endif
}

TEST_F(PreviewTest, AJpegLargerThan8MiB) {
    const long need = k8MiB + 1;
    ScopedFault big(pagehost::faults::kJpegExportNeedsBytes, need);
    PointerStreamWatch watch;
    CreatePagesPreview previews;
    const std::vector<ImageData>& images = previews.Run(fDocument, DocumentRef());
    ASSERT_EQ(images.size(), 3u);
#if QEX5PRV_FIXED_PREVIEW_BUFFER
    EXPECT_EQ(watch.Capacities(), (std::vector<uint32>{k8MiB, k8MiB, k8MiB}))
        << "never more than 8 MiB";
    for (const ImageData& image : images)
        EXPECT_EQ(base64_decode(image.m_base64).size(), k8MiB) << "the full buffer is taken";
#else
    EXPECT_EQ(watch.Capacities(), (std::vector<uint32>{k8MiB, 2 * k8MiB, 2 * k8MiB, 2 * k8MiB}));
    for (const ImageData& image : images)
        EXPECT_EQ(base64_decode(image.m_base64).size(), static_cast<size_t>(need));
#endif
    EXPECT_EQ(images[2].m_width, 400);
}

TEST_F(PreviewTest, AFailedSnapshotEndsTheRunInEveryDeliverable) {
    ScopedFault third(pagehost::faults::kSnapshotFailsAtPage, 3);
    CreatePagesPreview previews;
    EXPECT_EQ(previews.Run(fDocument, DocumentRef()).size(), 2u);
}

}  // namespace
}  // namespace pagelume_test
