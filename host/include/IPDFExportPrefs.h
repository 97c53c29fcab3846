// IPDFExportPrefs: the data of the set-PDF-export-preferences command
// (kSetPDFExportPrefsCmdBoss). Each setter stages one setting; processing the
// command makes the staged settings the session's, which the host's PDF
// export uses from then on. Settings not staged keep their session value.
//
// Resolutions are in dots per inch. Compression 4 is JPEG, 0 none.
// Compatibility level 14 is PDF 1.4, 15 PDF 1.5.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IPDFExportPrefs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPDFEXPORTPREFS;

    virtual void SetExportAllPages(int32 allPages) = 0;     // 1: all pages
    virtual void SetCompatibilityLevel(int32 level) = 0;    // 14: PDF 1.4
    virtual void SetIncludeCropMarks(int32 cropMarks) = 0;  // 0: none
    virtual void SetColorImageResolution(int32 dpi) = 0;
    virtual void SetGrayImageResolution(int32 dpi) = 0;
    virtual void SetMonoImageResolution(int32 dpi) = 0;
    virtual void SetFallbackResolution(int32 dpi) = 0;  // rasterised parts
    virtual void SetColorImageCompression(int32 compression) = 0;
    virtual void SetGrayImageCompression(int32 compression) = 0;
    virtual void SetMonoImageCompression(int32 compression) = 0;
    virtual void SetColorDownsampleTo(int32 dpi) = 0;
    virtual void SetColorDownsampleAbove(int32 dpi) = 0;
    virtual void SetGrayDownsampleTo(int32 dpi) = 0;
    virtual void SetGrayDownsampleAbove(int32 dpi) = 0;
    virtual void SetMonoDownsampleTo(int32 dpi) = 0;
    virtual void SetMonoDownsampleAbove(int32 dpi) = 0;
    virtual void SetSubsetFonts(int32 subset) = 0;  // 1: subset
};
