// PdfExportSettings: the session's PDF export settings. The set-PDF-export-
// preferences command (kSetPDFExportPrefsCmdBoss) changes them; the host's
// PDF export provider reads them at every export. They are not persistent:
// each host session starts from the defaults. Host thread only.
//
// Of the settings, the export honours the compatibility level (14: PDF 1.4,
// 15 and above: PDF 1.5) and the fallback resolution (the resolution at
// which cairo rasterises what PDF cannot draw); the rest are kept and
// reported, but placed pictures are always embedded as they are.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "PMTypes.h"

namespace pagehost {

class Host;

enum class PdfSetting : int {
    ExportAllPages,
    CompatibilityLevel,
    IncludeCropMarks,
    ColorImageResolution,
    GrayImageResolution,
    MonoImageResolution,
    FallbackResolution,
    ColorImageCompression,
    GrayImageCompression,
    MonoImageCompression,
    ColorDownsampleTo,
    ColorDownsampleAbove,
    GrayDownsampleTo,
    GrayDownsampleAbove,
    MonoDownsampleTo,
    MonoDownsampleAbove,
    SubsetFonts,
    Count
};

constexpr int kPdfSettingCount = static_cast<int>(PdfSetting::Count);

class PdfExportSettings {
public:
    // The settings of the running host (made on first use, gone with it).
    static PdfExportSettings& Of(Host& host);
    PdfExportSettings();

    int32 Get(PdfSetting setting) const { return fValues[static_cast<size_t>(setting)]; }
    // Sets one value and notes it in the history.
    void Set(PdfSetting setting, int32 value);

    // Every value set in this session, in order.
    const std::vector<std::pair<PdfSetting, int32>>& History() const { return fHistory; }

private:
    std::array<int32, kPdfSettingCount> fValues;
    std::vector<std::pair<PdfSetting, int32>> fHistory;
};

}  // namespace pagehost
