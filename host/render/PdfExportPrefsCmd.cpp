// The set-PDF-export-preferences command: its data (IPDFExportPrefs) stages
// settings in the order they are set; processing the command applies them,
// in that order, to the session's PDF export settings.
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "IPDFExportPrefs.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "core/HostService.h"
#include "render/PdfExportSettings.h"

namespace pagehost {

namespace {
HostService<PdfExportSettings> gSettings;
}

// Returns the host's settings and passes the factory that builds them with the default constructor
// when the host has none yet. Later calls for the same host reach that object, so values applied
// by the command are read by each later export.
PdfExportSettings& PdfExportSettings::Of(Host& host) {
    return gSettings.Get(host, [] { return std::make_unique<PdfExportSettings>(); });
}

// Gives each of the 17 settings its default. fValues has no initialiser, so a new PdfSetting needs
// a default here. The local set writes fValues directly instead of calling Set, so defaults stay
// out of History, which then lists only this session's changes.
PdfExportSettings::PdfExportSettings() {
    auto set = [this](PdfSetting setting, int32 value) {
        fValues[static_cast<size_t>(setting)] = value;
    };
    set(PdfSetting::ExportAllPages, 1);
    set(PdfSetting::CompatibilityLevel, 15);
    set(PdfSetting::IncludeCropMarks, 0);
    for (PdfSetting s : {PdfSetting::ColorImageResolution, PdfSetting::GrayImageResolution,
                         PdfSetting::FallbackResolution, PdfSetting::ColorDownsampleTo,
                         PdfSetting::GrayDownsampleTo}) {
        set(s, 300);
    }
    // Colour and gray pictures share the same defaults: 300 dpi resolution and target, with
    // downsampling above 450. Mono pictures use 1200 and 1800 instead.
    for (PdfSetting s : {PdfSetting::ColorDownsampleAbove, PdfSetting::GrayDownsampleAbove}) {
        set(s, 450);
    }
    set(PdfSetting::MonoImageResolution, 1200);
    set(PdfSetting::MonoDownsampleTo, 1200);
    set(PdfSetting::MonoDownsampleAbove, 1800);
    // Compression 4 is applied to all three picture kinds. Placed pictures are embedded as they
    // are, so this value is only kept and reported.
    for (PdfSetting s : {PdfSetting::ColorImageCompression, PdfSetting::GrayImageCompression,
                         PdfSetting::MonoImageCompression}) {
        set(s, 4);
    }
    set(PdfSetting::SubsetFonts, 1);
}

// The last write wins in fValues, while the history keeps every write, duplicates included. For
// example, setting FallbackResolution to 600 and then 1200 leaves Get at 1200 and two entries in
// History.
void PdfExportSettings::Set(PdfSetting setting, int32 value) {
    fValues[static_cast<size_t>(setting)] = value;
    fHistory.emplace_back(setting, value);
}

}  // namespace pagehost

namespace {

using pagehost::PdfSetting;

// The command's data. Each setter only appends to fStaged, so nothing reaches the session's
// settings until the command is processed, and the staged order is the order in which values are
// applied.
class HostPDFExportPrefs : public CPMUnknown<IPDFExportPrefs> {
public:
    explicit HostPDFExportPrefs(IPMUnknown* boss) : CPMUnknown<IPDFExportPrefs>(boss) {}

    void SetExportAllPages(int32 v) override { Stage(PdfSetting::ExportAllPages, v); }
    void SetCompatibilityLevel(int32 v) override { Stage(PdfSetting::CompatibilityLevel, v); }
    void SetIncludeCropMarks(int32 v) override { Stage(PdfSetting::IncludeCropMarks, v); }
    void SetColorImageResolution(int32 v) override { Stage(PdfSetting::ColorImageResolution, v); }
    void SetGrayImageResolution(int32 v) override { Stage(PdfSetting::GrayImageResolution, v); }
    void SetMonoImageResolution(int32 v) override { Stage(PdfSetting::MonoImageResolution, v); }
    void SetFallbackResolution(int32 v) override { Stage(PdfSetting::FallbackResolution, v); }
    void SetColorImageCompression(int32 v) override { Stage(PdfSetting::ColorImageCompression, v); }
    void SetGrayImageCompression(int32 v) override { Stage(PdfSetting::GrayImageCompression, v); }
    void SetMonoImageCompression(int32 v) override { Stage(PdfSetting::MonoImageCompression, v); }
    void SetColorDownsampleTo(int32 v) override { Stage(PdfSetting::ColorDownsampleTo, v); }
    void SetColorDownsampleAbove(int32 v) override { Stage(PdfSetting::ColorDownsampleAbove, v); }
    void SetGrayDownsampleTo(int32 v) override { Stage(PdfSetting::GrayDownsampleTo, v); }
    void SetGrayDownsampleAbove(int32 v) override { Stage(PdfSetting::GrayDownsampleAbove, v); }
    void SetMonoDownsampleTo(int32 v) override { Stage(PdfSetting::MonoDownsampleTo, v); }
    void SetMonoDownsampleAbove(int32 v) override { Stage(PdfSetting::MonoDownsampleAbove, v); }
    void SetSubsetFonts(int32 v) override { Stage(PdfSetting::SubsetFonts, v); }

    // Read by HostSetPDFExportPrefsCmd::Do. Entries are never removed, so the list holds every
    // value staged on this object.
    const std::vector<std::pair<PdfSetting, int32>>& Staged() const { return fStaged; }

private:
    void Stage(PdfSetting setting, int32 value) { fStaged.emplace_back(setting, value); }

    std::vector<std::pair<PdfSetting, int32>> fStaged;
};

class HostSetPDFExportPrefsCmd : public CCommand {
public:
    explicit HostSetPDFExportPrefsCmd(IPMUnknown* boss) : CCommand(boss) {}

    // Fails with no current host or no IPDFExportPrefs on the command's boss, before any setting
    // changes. Otherwise it applies every staged pair through Set, in order, so each one also
    // lands in History. The cast requires that the boss's IPDFExportPrefs is a HostPDFExportPrefs.
    ErrorCode Do() override {
        auto* host = pagehost::Host::Current();
        InterfacePtr<IPDFExportPrefs> data(this, IID_IPDFEXPORTPREFS);
        if (!host || !data)
            return kFailure;
        auto& settings = pagehost::PdfExportSettings::Of(*host);
        for (const auto& [setting, value] : static_cast<HostPDFExportPrefs*>(data.get())->Staged())
            settings.Set(setting, value);
        return kSuccess;
    }
};

}  // namespace

// Registers both classes with the interface factory under their implementation IDs, which is how
// the command boss finds its data and its Do.
CREATE_PMINTERFACE(HostPDFExportPrefs, kHostPDFExportPrefsImpl)
CREATE_PMINTERFACE(HostSetPDFExportPrefsCmd, kHostSetPDFExportPrefsCmdImpl)
