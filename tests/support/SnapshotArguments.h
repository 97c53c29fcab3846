// Compares the arguments a snapshot was made with, field by field, so that a
// failure names the field that differs.
#pragma once

#include <gtest/gtest.h>

#include "SnapshotUtils.h"

namespace pagelume::test {

inline void ExpectSnapshotArguments(const SnapshotUtils::Arguments& actual,
                                    const SnapshotUtils::Arguments& expected) {
    EXPECT_EQ(actual.page, expected.page);
    EXPECT_EQ(actual.xScale, expected.xScale);
    EXPECT_EQ(actual.yScale, expected.yScale);
    EXPECT_EQ(actual.xResolution, expected.xResolution);
    EXPECT_EQ(actual.yResolution, expected.yResolution);
    EXPECT_EQ(actual.bleed, expected.bleed);
    EXPECT_EQ(actual.drawingFlags, expected.drawingFlags);
    EXPECT_EQ(actual.antiAlias, expected.antiAlias);
    EXPECT_EQ(actual.grayscale, expected.grayscale);
    EXPECT_EQ(actual.fullResolutionImages, expected.fullResolutionImages);
    EXPECT_EQ(actual.transparency, expected.transparency);
    EXPECT_EQ(actual.minimumResolution, expected.minimumResolution);
    EXPECT_EQ(actual.overprintPreview, expected.overprintPreview);
    EXPECT_EQ(actual.colorManaged, expected.colorManaged);
}

}  // namespace pagelume::test
