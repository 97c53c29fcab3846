// The process-wide settings and their loaders, per deliverable: what they
// load from the option list, which defaults they write back, what they do
// when the host lets them down, and that the defaults survive into the next
// host session through the real plug-in library.
#include <gtest/gtest.h>

#include "export/CreatePagesPreview.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#include "testing/FaultSwitch.h"
#include "unit/export/PreferencesStreams.h"

namespace {

using pagelume_test::Options;
using pagelume_test::OptionsOf;
using pagelume_test::PluginTestHost;
using pagelume_test::PreferencesSetup;
using pagelume_test::Seed;

struct Settings {
    double previewRes;
    bool16 saveXML;
    double pdfRes;
    bool16 generatePdf;
};

// Values no loader writes, so a test sees which settings a loader touched.
constexpr Settings kUntouched = {-1.0, 7, -1.0, 7};

void SetSettings(const Settings& s) {
    CreatePagesPreview::desiredRes_m = s.previewRes;
    CreatePagesPreview::doSaveXML_m = s.saveXML;
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF::desiredRes_m = s.pdfRes;
    _SnpRunnerExportDocAsPDF::generateAsPdf_m = s.generatePdf;
#endif
}

// Compares the settings that this deliverable has.
void ExpectSettings(const Settings& expected) {
    EXPECT_DOUBLE_EQ(CreatePagesPreview::desiredRes_m, expected.previewRes);
    EXPECT_EQ(CreatePagesPreview::doSaveXML_m, expected.saveXML);
#if PAGELUME_WITH_PDF
    EXPECT_DOUBLE_EQ(_SnpRunnerExportDocAsPDF::desiredRes_m, expected.pdfRes);
    EXPECT_EQ(_SnpRunnerExportDocAsPDF::generateAsPdf_m, expected.generatePdf);
#endif
}

// The loaders in the order in which a new responder runs them.
void RunLoaders() {
    CreatePagesPreview::processData();
#if PAGELUME_WITH_PDF
    _SnpRunnerExportDocAsPDF::processData();
#endif
}

Settings CurrentSettings() {
#if PAGELUME_WITH_PDF
    return {CreatePagesPreview::desiredRes_m, CreatePagesPreview::doSaveXML_m,
            _SnpRunnerExportDocAsPDF::desiredRes_m, _SnpRunnerExportDocAsPDF::generateAsPdf_m};
#else
    return {CreatePagesPreview::desiredRes_m, CreatePagesPreview::doSaveXML_m, 72.0, kFalse};
#endif
}

// The settings are constants until a loader runs, so they are already set
// when this file's statics are built, before any test.
const Settings gSettingsAtLoad = CurrentSettings();

TEST(Settings, HoldTheirInitialValuesAtLoad) {
    SetSettings(gSettingsAtLoad);
    ExpectSettings({72.0, kTrue, 72.0, kFalse});
}

TEST(Settings, LoadersReadTheListAndWriteOnlyMissingDefaults) {
    static const struct {
        const char* name;
        Options stored;
        Options expectedWithPdf;  // Pagelume6, Pagelume55
        Options expectedNoPdf;    // Pagelume4
        Settings settings;
        bool written;
    } cases[] = {
        {"a fresh list",
         {},
         {"72", "true", "false"},
         {"72", "true"},
         {72, kTrue, 72, kFalse},
         true},
        {"stored values",
         {"150", "false", "true"},
         {"150", "false", "true"},
         {"150", "false", "true"},
         {150, kFalse, 150, kTrue},
         false},
        {"an empty resolution",
         {"", "true"},
         {"72", "true", "false"},
         {"72", "true"},
         {72, kTrue, 72, kFalse},
         true},
        {"a stored resolution at which no preview can be made",
         {"abc", "false", "true"},
         {"72", "false", "true"},
         {"72", "false", "true"},
         {72, kFalse, 72, kTrue},
         true},
        {"a number followed by a word, as the host reads it",
         {"96 dpi", "true", "false"},
         {"96 dpi", "true", "false"},
         {"96 dpi", "true", "false"},
         {96, kTrue, 96, kFalse},
         false},
        {"texts other than true",
         {"96.5", "TRUE", "yes"},
         {"96.5", "TRUE", "yes"},
         {"96.5", "TRUE", "yes"},
         {96.5, kFalse, 96.5, kFalse},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginTestHost host(PreferencesSetup());
        Seed(host, c.stored);
        SetSettings(kUntouched);
        RunLoaders();
        ExpectSettings(c.settings);
        EXPECT_EQ(OptionsOf(host.Preferences()),
                  PAGELUME_WITH_PDF ? c.expectedWithPdf : c.expectedNoPdf);
        EXPECT_EQ(host.Workspace().IsModified() != 0, c.written);
        EXPECT_EQ(std::filesystem::exists(host.WorkspaceFile()), c.written)
            << "a written default reaches the workspace file at once";
        EXPECT_EQ(host.Workspace().GetTransactionDepth(), 0);
    }
}

// An older session stored whatever the dialog was given; a resolution at
// which no preview can be made counts as missing.
TEST(Settings, AStoredResolutionOutsideOneTo2400CountsAsMissing) {
    static const struct {
        const char* stored;
        double loaded;
    } cases[] = {
        {"0", 72},    {"-5", 72},   {"nan", 72}, {"inf", 72},    {"1e9", 72},        {"0.5", 72},
        {"2401", 72}, {"high", 72}, {"1", 1},    {"2400", 2400}, {"150.25", 150.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PluginTestHost host(PreferencesSetup());
        Seed(host, {c.stored, "true", "false"});
        SetSettings(kUntouched);
        RunLoaders();
        ExpectSettings({c.loaded, kTrue, c.loaded, kFalse});
        const bool usable = c.loaded != 72;
        EXPECT_EQ(OptionsOf(host.Preferences()),
                  Options({usable ? c.stored : "72", "true", "false"}))
            << "Pagelume4 keeps the third option it never reads";
        EXPECT_EQ(host.Workspace().IsModified() != 0, !usable);
    }
}

#if PAGELUME_WITH_PDF
TEST(Settings, PdfLoaderAloneAppendsItsDefaultAtTheEnd) {
    PluginTestHost host(PreferencesSetup());
    Seed(host, {"72"});
    _SnpRunnerExportDocAsPDF::processData();
    EXPECT_EQ(OptionsOf(host.Preferences()), Options({"72", "false"}))
        << "the loaders rely on running in order";
}
#endif

TEST(Settings, LoadersWithoutAUsableWorkspace) {
    static const struct {
        const char* name;
        bool host;
        const char* fault;
        Settings settings;
    } cases[] = {
        {"no host session", false, nullptr, kUntouched},
        {"no preferences on the workspace", true, "missing-interface", kUntouched},
        {"a transaction that will not begin",
         true,
         pagehost::faults::kTransactionBeginFails,
         {72, kTrue, 72, kFalse}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PluginTestHost> host;
        if (c.host)
            host = std::make_unique<PluginTestHost>(PreferencesSetup());
        std::string fault = c.fault ? c.fault : "";
        if (fault == "missing-interface") {
            fault = pagehost::faults::kMissingInterfacePrefix +
                    pagehost::HexID(IID_IQEX5PRVPREFERENCES.Get());
        }
        std::unique_ptr<pagehost::testing::ScopedFault> scoped;
        if (!fault.empty())
            scoped = std::make_unique<pagehost::testing::ScopedFault>(fault);
        SetSettings(kUntouched);
        RunLoaders();
        ExpectSettings(c.settings);
        scoped.reset();
        if (host) {
            EXPECT_TRUE(OptionsOf(host->Preferences()).empty()) << "nothing was written";
            EXPECT_FALSE(host->Workspace().IsModified());
            EXPECT_EQ(host->Workspace().GetTransactionDepth(), 0);
        }
    }
}

// Through the deliverable's own library: its resource file adds the
// preferences to the workspace, the host writes workspace.db, and the next
// session reads the defaults back and has nothing left to write.
TEST(Settings, DefaultsPersistIntoTheNextHostSession) {
    const std::filesystem::path plugin =
        std::filesystem::path(PAGELUME_PLUGIN_DIR) / ("lib" PAGELUME_DELIVERABLE ".so");
    const Options expected =
        PAGELUME_WITH_PDF ? Options{"72", "true", "false"} : Options{"72", "true"};
    pagehost::testing::TempDir home;
    {
        pagehost::testing::TestHost first({plugin}, home.Path());
        SetSettings(kUntouched);
        RunLoaders();
        ExpectSettings({72, kTrue, 72, kFalse});
    }
    ASSERT_TRUE(std::filesystem::exists(home.Path() / "workspace.db"));

    pagehost::testing::TestHost second({plugin}, home.Path());
    InterfacePtr<IQEX5PRVPreferences> prefs(query_workspace_preferences());
    ASSERT_TRUE(prefs);
    EXPECT_EQ(OptionsOf(prefs), expected);
    EXPECT_EQ(pagelume_test::CountReports("damaged"), 0);
    SetSettings(kUntouched);
    RunLoaders();
    ExpectSettings({72, kTrue, 72, kFalse});
    EXPECT_FALSE(second.host().Workspace().IsModified());
}

}  // namespace
