// The PDF step's failures, each with its alerts in order, driven through the
// host's fault switches and test stand-ins; the preferences it sets; the
// read-back of the written file; and the snippet operations around it.
#include "export/SnpExportDocAsPDF.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/FaultSwitches.h"
#include "core/ObjectModel.h"
#include "export/Base64.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#include "model/SnipRunLog.h"
#include "render/PdfExportSettings.h"
#include "support/Process.h"
#include "testing/FaultSwitch.h"
#include "ui/LocaleSetting.h"
#include "ui/Panels.h"
#include "unit/export/PdfStepFixture.h"

namespace pagelume_test {
namespace {

using pagehost::CommandLog;
using pagehost::PdfSetting;
using pagehost::testing::ScopedFault;
using AlertList = std::vector<std::string>;
namespace faults = pagehost::faults;

// The exact alert texts the step and the reader raise; tests compare the recorded alerts with
// these lists in order.
constexpr const char* kExportFailed = "failed to export the document to the pdf";
constexpr const char* kBytesEmpty = "bytearray is empty or null";
constexpr const char* kBase64Empty = "base64 bytearray is empty";
constexpr const char* kCannotOpen = "failed to open the generated pdf-file";
constexpr const char* kSizeZero = "failed to read the generated pdf-file: file size is 0";
constexpr const char* kMemory = "failed to read the generated pdf-file: memory error";
constexpr const char* kPreconditions = "One or more preconditions are not met - exiting";
constexpr const char* kNoProviders = "the export providers if not found";
constexpr const char* kNoCommand = "Failed to get setPDFExportPrefsCmd";
constexpr const char* kNoPrefs = "Failed to get IPDFExportPrefs/pdfExportPrefs";

// The temporary file of this deliverable (Pagelume6).
fs::path TempPdf(const fs::path& home) {
    // The step's temporary PDF, under the test home; tests read it back and compare it with the
    // decoded base64.
    return home / "Library" / "Caches" / "KDF_PREVIEW_PDF_TEMPORARY_FILE.pdf";
}

std::string MissingInterface(PMIID iid) {
    // Builds the fault name that hides one interface: the prefix followed by the interface ID in
    // hex.
    return faults::kMissingInterfacePrefix + pagehost::HexID(iid);
}

TEST_F(PdfStepTest, EveryExportFailureShowsItsAlertsInOrderAndYieldsNothing) {
    IDocument* document = OpenBrochure();
    // A file from an earlier save stays on disk and is never read back.
    fs::create_directories(TempPdf(Home()).parent_path());
    // This earlier file must still read "earlier" after each failing case, so a failed export
    // neither rewrites nor removes it.
    pagelume::test::WriteFile(TempPdf(Home()).string(), "earlier");

    static const struct {
        const char* name;
        std::vector<std::pair<std::string, long>> switches;
        AlertList alerts;
        int commandsProcessed;
    } cases[] = {
        {"no provider registered",
         {{faults::kNoExportProvider, 1}},
         {kNoProviders, kExportFailed},
         0},
        {"empty path text", {{faults::kFilePathTextEmpty, 1}}, {kPreconditions, kExportFailed}, 0},
        {"no preferences command",
         {{faults::kCommandCreateFailsPrefix + pagehost::HexID(kSetPDFExportPrefsCmdBoss), 1}},
         {kNoCommand, kExportFailed},
         0},
        {"command without preferences",
         {{MissingInterface(IID_IPDFEXPORTPREFS), 1}},
         {kNoPrefs, kExportFailed},
         0},
        {"no provider accepts the format",
         {{faults::kExportProviderRefuses, 1}, {faults::kNoExportProvider, 1}},
         {kExportFailed},
         1},
        {"the only provider throws while exporting",
         {{faults::kExportProviderThrows, 1}, {faults::kNoExportProvider, 1}},
         {kExportFailed, kExportFailed},
         1},
        {"the only provider throws while asked about the format",
         {{faults::kExportProviderThrows, 2}, {faults::kNoExportProvider, 1}},
         {kExportFailed, kExportFailed},
         1},
        {"a service without an export interface",
         {{MissingInterface(IID_IEXPORTPROVIDER), 1}},
         {kExportFailed},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagehost::AlertRecorder::Instance().Clear();
        // Command counts build up across the cases in one document, so each case measures the
        // difference from this count.
        const int processedBefore = PrefsCommands(CommandLog::Event::Processed);
        // The faults are held in a vector, so they stay on for the whole case and switch off when
        // the vector is destroyed at the end of the iteration.
        std::vector<std::unique_ptr<ScopedFault>> switches;
        for (const auto& [name, value] : c.switches)
            switches.push_back(std::make_unique<ScopedFault>(name, value));

        _SnpRunnerExportDocAsPDF step;
        const PdfData pdf = step.Work(document);
        EXPECT_EQ(Alerts(), c.alerts);
        EXPECT_TRUE(pdf.m_base64.empty());
        EXPECT_EQ(pdf.m_reserved1, 0);
        EXPECT_EQ(pdf.m_reserved2, 0);
        EXPECT_EQ(PrefsCommands(CommandLog::Event::Processed) - processedBefore,
                  c.commandsProcessed);
        EXPECT_EQ(pagelume::test::ReadFile(TempPdf(Home()).string()), "earlier");
    }
}

// A null document fails the preconditions and gives two alerts, and no preferences command is ever
// created.
TEST_F(PdfStepTest, WithoutADocumentThePreconditionsFail) {
    _SnpRunnerExportDocAsPDF step;
    EXPECT_TRUE(step.Work(nullptr).m_base64.empty());
    EXPECT_EQ(Alerts(), (AlertList{kPreconditions, kExportFailed}));
    EXPECT_EQ(PrefsCommands(CommandLog::Event::Created), 0);
}

TEST_F(PdfStepTest, SwitchedOffItTouchesNothing) {
    IDocument* document = OpenBrochure();
    // With the PDF switch off, no alert is raised and no command is created, even though a
    // no-provider fault would otherwise give alerts.
    _SnpRunnerExportDocAsPDF::generateAsPdf_m = kFalse;
    pagehost::testing::ScopedFault noProvider(faults::kNoExportProvider);
    _SnpRunnerExportDocAsPDF step;
    const PdfData pdf = step.Work(document);
    EXPECT_TRUE(pdf.m_base64.empty());
    EXPECT_TRUE(Alerts().empty());
    EXPECT_FALSE(fs::exists(TempPdf(Home())));
    EXPECT_EQ(PrefsCommands(CommandLog::Event::Created), 0);
}

// The first provider refuses and the next one exports. There is one preferences command per
// provider tried, so 2 are created and 2 are processed, and no alert is raised.
TEST_F(PdfStepTest, ARefusingProviderIsPassedAndTheNextOneWritesTheFile) {
    IDocument* document = OpenBrochure();
    pagehost::testing::ScopedFault refuses(faults::kExportProviderRefuses);
    _SnpRunnerExportDocAsPDF step;
    const PdfData pdf = step.Work(document);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(PrefsCommands(CommandLog::Event::Created), 2);
    EXPECT_EQ(PrefsCommands(CommandLog::Event::Processed), 2);
    const std::string written = pagelume::test::ReadFile(TempPdf(Home()).string());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(base64_decode(pdf.m_base64), written);
}

// A provider that throws costs one alert, but the next provider still writes the file that becomes
// the base64.
TEST_F(PdfStepTest, AThrowingProviderIsReportedAndTheNextOneWritesTheFile) {
    IDocument* document = OpenBrochure();
    pagehost::testing::ScopedFault throws(faults::kExportProviderThrows);
    _SnpRunnerExportDocAsPDF step;
    const PdfData pdf = step.Work(document);
    EXPECT_EQ(Alerts(), AlertList{kExportFailed});
    EXPECT_EQ(base64_decode(pdf.m_base64), pagelume::test::ReadFile(TempPdf(Home()).string()));
}

// 150.9 becomes 150 in every resolution setting. The refusing provider makes two providers get
// tried, so the host records the seventeen settings twice, in the same order each time.
TEST_F(PdfStepTest, SetsTheSeventeenPreferencesInOrderForEveryProviderTried) {
    IDocument* document = OpenBrochure();
    _SnpRunnerExportDocAsPDF::desiredRes_m = 150.9;  // truncated toward zero
    pagehost::testing::ScopedFault refuses(faults::kExportProviderRefuses);
    _SnpRunnerExportDocAsPDF step;
    EXPECT_FALSE(step.Work(document).m_base64.empty());

    const int32 r = 150;
    const std::vector<std::pair<PdfSetting, int32>> once = {
        {PdfSetting::ExportAllPages, 1},       {PdfSetting::CompatibilityLevel, 14},
        {PdfSetting::IncludeCropMarks, 0},     {PdfSetting::ColorImageResolution, r},
        {PdfSetting::GrayImageResolution, r},  {PdfSetting::MonoImageResolution, r},
        {PdfSetting::FallbackResolution, r},   {PdfSetting::ColorImageCompression, 4},
        {PdfSetting::GrayImageCompression, 4}, {PdfSetting::MonoImageCompression, 4},
        {PdfSetting::ColorDownsampleTo, r},    {PdfSetting::ColorDownsampleAbove, r},
        {PdfSetting::GrayDownsampleTo, r},     {PdfSetting::GrayDownsampleAbove, r},
        {PdfSetting::MonoDownsampleTo, r},     {PdfSetting::MonoDownsampleAbove, r},
        {PdfSetting::SubsetFonts, 1}};
    std::vector<std::pair<PdfSetting, int32>> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(pagehost::PdfExportSettings::Of(host()).History(), twice);
}

// The double is clamped to the int32 range and then truncated: 1e300 becomes INT32_MAX, -1e300
// becomes INT32_MIN, and both NaN and 0.5 become 0. Only the first case exports; the others raise
// two alerts.
TEST_F(PdfStepTest, ResolutionsOutsideTheIntegerRangeAreHeldToItsEnds) {
    IDocument* document = OpenBrochure();
    static const struct {
        double resolution;
        int32 setting;
        bool exported;
    } cases[] = {
        {1e300, std::numeric_limits<int32>::max(), true},
        {-1e300, std::numeric_limits<int32>::min(), false},
        {std::nan(""), 0, false},
        {0.5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        pagehost::AlertRecorder::Instance().Clear();
        _SnpRunnerExportDocAsPDF::desiredRes_m = c.resolution;
        _SnpRunnerExportDocAsPDF step;
        const PdfData pdf = step.Work(document);
        EXPECT_EQ(pagehost::PdfExportSettings::Of(host()).Get(PdfSetting::FallbackResolution),
                  c.setting);
        EXPECT_EQ(!pdf.m_base64.empty(), c.exported);
        // The host refuses a resolution below 1 dpi: the provider throws.
        EXPECT_EQ(Alerts(), (c.exported ? AlertList{} : AlertList{kExportFailed, kExportFailed}));
    }
}

TEST_F(PdfStepWithStandIns, ReadBackFailuresShowTheReaderAndStepAlertsInOrder) {
    IDocument* document = OpenBrochure();
    // The no-provider fault leaves only the test provider, so each case's mode and bytes decide
    // what ends up on disk.
    pagehost::testing::ScopedFault onlyTheTestProvider(faults::kNoExportProvider);
    static const struct {
        const char* name;
        TestProviderScript::Mode mode;
        const char* bytes;
        AlertList alerts;
    } cases[] = {
        {"the file is missing",
         TestProviderScript::Mode::WriteNothing,
         "",
         {kCannotOpen, kBytesEmpty, kBase64Empty}},
        {"the file is empty",
         TestProviderScript::Mode::WriteBytes,
         "",
         {kSizeZero, kBytesEmpty, kBase64Empty}},
        {"one byte", TestProviderScript::Mode::WriteBytes, "%", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagehost::AlertRecorder::Instance().Clear();
        gTestProvider.mode = c.mode;
        gTestProvider.bytes = c.bytes;
        _SnpRunnerExportDocAsPDF step;
        const PdfData pdf = step.Work(document);
        EXPECT_EQ(Alerts(), c.alerts);
        EXPECT_EQ(base64_decode(pdf.m_base64), c.bytes);
    }
}

// Every save in every process exports to the one temporary file and reads it
// back; the folder's lock makes them take turns. The folder is made first when
// missing (in a fresh home), so that every process locks the same one.
TEST_F(PdfStepWithStandIns, WorkHoldsTheTemporaryFilesFolderLockedUntilItIsDone) {
    IDocument* document = OpenBrochure();
    pagehost::testing::ScopedFault onlyTheTestProvider(faults::kNoExportProvider);
    const fs::path folder = TempPdf(Home()).parent_path();
    // The test needs a fresh home so that the step itself must create the folder before locking
    // it.
    ASSERT_FALSE(fs::exists(folder)) << "a fresh home";
    gTestProvider.bytes = "%PDF-1.4";
    _SnpRunnerExportDocAsPDF step;
    const PdfData pdf = step.Work(document);
    EXPECT_EQ(base64_decode(pdf.m_base64), "%PDF-1.4");
    // The test provider records whether the folder was locked while it exported; afterwards the
    // lock must already be free.
    EXPECT_TRUE(gTestProvider.folderLocked) << "the export ran without the lock";
    EXPECT_EQ(pagelume::test::ProbeFolderLock(folder), pagelume::test::FolderLockState::kFree)
        << "the lock outlived the step";

    // Where the folder cannot be had, the step goes on without the lock: the
    // provider is still asked, and the export fails (the provider throws).
    fs::remove_all(Home() / "Library");
    // A plain file named Library makes the folder impossible to create. The provider must still be
    // called once, and the export must fail with two alerts.
    pagelume::test::WriteFile((Home() / "Library").string(), "a file where a folder should be");
    const int exportsBefore = gTestProvider.exports;
    EXPECT_TRUE(step.Work(document).m_base64.empty());
    EXPECT_EQ(gTestProvider.exports, exportsBefore + 1) << "the step gave up without the lock";
    EXPECT_EQ(Alerts(), (AlertList{kExportFailed, kExportFailed}));
}

TEST_F(PdfStepTest, TheReaderAnswersTheWholeFileOrNothing) {
    const fs::path folder = Home() / "reader";
    fs::create_directories(folder);
    // Byte i holds i * 7 mod 256, so every byte value, NUL included, appears, and the read-back
    // must be binary-exact.
    std::string binary(70000, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7);
    pagelume::test::WriteFile((folder / "binary.pdf").string(), binary);
    pagelume::test::WriteFile((folder / "empty.pdf").string(), "");
    // A sparse file past what 32 bits can count.
    {
        FILE* big = std::fopen((folder / "big.pdf").c_str(), "wb");
        ASSERT_NE(big, nullptr);
        // Extends the file to 2^32 + 10 bytes without writing any data. The reader must answer 0
        // and no buffer with the memory alert, not a size cut to 32 bits.
        ASSERT_EQ(::ftruncate(::fileno(big), (1LL << 32) + 10), 0);
        std::fclose(big);
    }
    static const struct {
        const char* file;
        uint32 size;
        bool buffer;
        AlertList alerts;
    } cases[] = {
        {"binary.pdf", 70000, true, {}},
        {"empty.pdf", 0, true, {kSizeZero}},
        {"missing.pdf", 0, false, {kCannotOpen}},
        {"big.pdf", 0, false, {kMemory}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        pagehost::AlertRecorder::Instance().Clear();
        SnpExportDocAsPDF reader;
        unsigned char* bytes = nullptr;
        EXPECT_EQ(reader.ExportPDFToBytesArray(bytes, (folder / c.file).string()), c.size);
        EXPECT_EQ(bytes != nullptr, c.buffer);
        EXPECT_EQ(Alerts(), c.alerts);
        // Only the binary case has content to compare.
        if (c.size > 0) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), c.size), binary);
        }
        // Every buffer, including the empty file's, is released with std::free.
        std::free(bytes);
    }
}

TEST(PdfStepPaths, HostPathsBecomePosixPaths) {
    static const struct {
        const char* host;
        const char* posix;
    } cases[] = {
        {"Macintosh HD:Library:Caches:KDF_PREVIEW_PDF_TEMPORARY_FILE.pdf",
         "/Library/Caches/KDF_PREVIEW_PDF_TEMPORARY_FILE.pdf"},
        {"pagehost:tmp:home:Library:Caches:a.pdf", "/tmp/home/Library/Caches/a.pdf"},
        {"KDF_PREVIEW_PDF_TEMPORARY_FILE.pdf", "KDF_PREVIEW_PDF_TEMPORARY_FILE.pdf"},
        {"pagehost:", "/"},
        {":a:b", "/a/b"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert_host_path_to_posix(c.host), c.posix) << c.host;
}

TEST_F(PdfStepWithStandIns, RunExportsTheChosenDocumentAndLogsTheFile) {
    // The snippet runner's panel, so that the log is bound.
    SnipRunLog::DeleteInstance();
    // The log text only shows up in SnipRunLog once this panel, with its log and scroll widgets,
    // is shown.
    InterfacePtr<IControlView> panel = pagehost::CreatePanelWidget(kSnipRunPanelWidgetID);
    pagehost::AddChildWidget(panel, pagehost::CreateTextWidget(kSnipRunLogWidgetID));
    pagehost::AddChildWidget(panel, pagehost::CreateCounterWidget(kSnipRunScrollWidgetID, 0, 9, 0));
    pagehost::PanelRegistry::Of(host()).Show(panel);
    auto logged = [] {
        std::string text = SnipRunLog::Instance()->GetLogText().GetPlatformString();
        // Clears the log after reading it, so each check sees only what the last Run wrote.
        SnipRunLog::Instance()->Clear();
        return text;
    };

    _SnpRunnerExportDocAsPDF snippet;
    EXPECT_FALSE(snippet.CanRun(nullptr));
    EXPECT_EQ(snippet.Run(nullptr), kCancel);
    EXPECT_EQ(logged(),
              "There is no document open. You must first open a document before running this "
              "snippet.\n");

    Open(pagehost::DocumentBuilder().Spread(), "first.json");
    Open(pagehost::DocumentBuilder().Spread(), "second.json");
    EXPECT_TRUE(snippet.CanRun(nullptr));
    // A choice of -1 cancels: the chooser is shown with both document names, but nothing is
    // exported and nothing is logged.
    gTestChoice.choice = -1;
    EXPECT_EQ(snippet.Run(nullptr), kCancel);
    EXPECT_EQ(gTestChoice.title, "Which document do you want to export?");
    EXPECT_EQ(gTestChoice.choices, (std::vector<std::string>{"first.json", "second.json"}));
    EXPECT_EQ(gTestProvider.exports, 0);
    EXPECT_EQ(logged(), "");

    gTestChoice.choice = 1;
    EXPECT_EQ(snippet.Run(nullptr), kSuccess);
    EXPECT_EQ(gTestProvider.exports, 1);
    const fs::path output = fs::absolute(Home()) / "SnippetRunnerOutput" / "ExportDocAsPDF.pdf";
    EXPECT_TRUE(fs::exists(output));
    // Rebuilds the host form of the output path. For example,
    // /tmp/h/SnippetRunnerOutput/ExportDocAsPDF.pdf becomes
    // "pagehost:tmp:h:SnippetRunnerOutput:ExportDocAsPDF.pdf", because relative_path drops the
    // root.
    std::string colonPath = "pagehost";
    for (const auto& name : output.lexically_normal().relative_path())
        colonPath += ":" + name.string();
    EXPECT_EQ(logged(), "Successfully exported document to \"" + colonPath + "\".\n");

    // A refusing test provider that is also the only provider makes Run answer kFailure and log
    // the failure line.
    gTestProvider.mode = TestProviderScript::Mode::Refuse;
    pagehost::testing::ScopedFault onlyTheTestProvider(faults::kNoExportProvider);
    EXPECT_EQ(snippet.Run(nullptr), kFailure);
    EXPECT_EQ(logged(), "ExportDocAsPDF failed!\n");
    // Deletes the log singleton so it does not stay bound to this test's panel.
    SnipRunLog::DeleteInstance();
}

TEST_F(PdfStepTest, SnippetOperations) {
    _SnpRunnerExportDocAsPDF snippet;
    EXPECT_EQ(snippet.GetContext(), 7);
    EXPECT_EQ(snippet.SetupContext(nullptr), kSuccess);
    EXPECT_EQ(snippet.RunUnitTest(nullptr), kSuccess);
    EXPECT_STREQ(snippet.GetName(), "ExportDocAsPDF");

    static const struct {
        uint16 featureSet;
        bool16 loads;
    } locales[] = {{0x0100, kTrue},  {0x0200, kFalse}, {0x02FF, kFalse},
                   {0xFF00, kFalse}, {0x0300, kTrue},  {0x0002, kTrue}};
    for (const auto& l : locales) {
        pagehost::SetLocale(PMLocaleId(l.featureSet, 0));
        EXPECT_EQ(snippet.CanLoad(), l.loads) << std::hex << l.featureSet;
    }
    // Restores the locale so later tests run with the default.
    pagehost::ResetLocale();

    SnpExportDocAsPDF exporter;
    EXPECT_TRUE(exporter.GetDocNames(nullptr).empty());
    IDFile file;
    PMString format;
    // The save location is fixed: the PDF print format, written to
    // SnippetRunnerOutput/ExportDocAsPDF.pdf under the home.
    EXPECT_EQ(exporter.ChooseSaveLocation(file, format), kSuccess);
    EXPECT_EQ(format.GetPlatformString(), "Adobe PDF (Print)");
    EXPECT_EQ(file.GetPosixPath(),
              (fs::absolute(Home()) / "SnippetRunnerOutput" / "ExportDocAsPDF.pdf")
                  .lexically_normal()
                  .string());
}

}  // namespace
}  // namespace pagelume_test
