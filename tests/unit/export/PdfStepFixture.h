// The PDF step's fixture: a running host with no plug-in objects but, when
// asked, two stand-ins registered in process as a test plug-in would bring
// them:
//   - a test export provider, standing before the host's own, that does what
//     the test asks (write given bytes, write nothing, refuse);
//   - the snippet runner's choice utility, answering a given choice.
// The PDF rendition is switched on at 72 dpi for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IDocument.h"
#include "IExportProvider.h"
#include "IK2ServiceProvider.h"
#include "core/CommandLog.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#include "model/SnpRunnable.h"
#include "support/FolderLockProbe.h"
#include "support/StandInProvider.h"
#include "unit/PluginTestHost.h"

namespace pagelume_test {

namespace fs = std::filesystem;

constexpr PluginID kPdfStandInPlugin = 0x7E500;
constexpr ClassID kTestExportProviderBoss = 0x7E501;  // sorts before the host's provider
constexpr ImplementationID kTestExportServiceImpl = 0x7E502;
constexpr ImplementationID kTestExportProviderImpl = 0x7E503;
constexpr ImplementationID kTestChoiceUtilsImpl = 0x7E504;

// What the test export provider does when asked to export.
struct TestProviderScript {
    enum class Mode { WriteBytes, WriteNothing, Refuse } mode = Mode::WriteBytes;
    std::string bytes;
    int exports = 0;            // how often it was asked to export
    bool folderLocked = false;  // the file's folder was locked when it was asked
};
inline TestProviderScript gTestProvider;

struct TestChoiceScript {
    int32 choice = -1;
    std::string title;
    std::vector<std::string> choices;
};
inline TestChoiceScript gTestChoice;

class TestExportService : public pagelume::test::StandInProvider {
public:
    explicit TestExportService(IPMUnknown* boss)
        : StandInProvider(boss, "test export", kExportProviderService) {}
};

class TestExportProvider : public CPMUnknown<IExportProvider> {
public:
    explicit TestExportProvider(IPMUnknown* boss) : CPMUnknown<IExportProvider>(boss) {}
    bool16 CanExport(IDocument*, IPMUnknown*, const PMString&) override {
        return gTestProvider.mode == TestProviderScript::Mode::Refuse ? kFalse : kTrue;
    }
    void ExportDocument(const IDFile& file, IDocument*, IPMUnknown*, const PMString&,
                        int32) override {
        ++gTestProvider.exports;
        gTestProvider.folderLocked =
            pagelume::test::ProbeFolderLock(fs::path(file.GetPosixPath()).parent_path()) ==
            pagelume::test::FolderLockState::kLocked;
        std::error_code ec;
        fs::remove(file.GetPosixPath(), ec);
        if (gTestProvider.mode == TestProviderScript::Mode::WriteBytes) {
            fs::create_directories(fs::path(file.GetPosixPath()).parent_path(), ec);
            FILE* out = std::fopen(file.GetPosixPath().c_str(), "wb");
            if (!out)
                throw std::runtime_error("cannot write " + file.GetPosixPath());
            std::fwrite(gTestProvider.bytes.data(), 1, gTestProvider.bytes.size(), out);
            std::fclose(out);
        }
    }
};

class TestChoiceUtils : public CPMUnknown<ISnpRunnerChoiceUtils> {
public:
    explicit TestChoiceUtils(IPMUnknown* boss) : CPMUnknown<ISnpRunnerChoiceUtils>(boss) {}
    int32 AskForChoice(const PMString& title, const K2Vector<PMString>& choices, int32) override {
        gTestChoice.title = title.GetPlatformString();
        gTestChoice.choices.clear();
        for (const PMString& choice : choices)
            gTestChoice.choices.push_back(choice.GetPlatformString());
        return gTestChoice.choice;
    }
};

// The test export provider and the choice utility as a host setup's
// stand-in.
inline pagehost::ObjectModel::Staging PdfStandInPlugin() {
    pagehost::ObjectModel::Staging staging;
    staging.plugin = kPdfStandInPlugin;
    staging.implementations = {
        {StandInRecord<TestExportService>(kTestExportServiceImpl), kPdfStandInPlugin},
        {StandInRecord<TestExportProvider>(kTestExportProviderImpl), kPdfStandInPlugin},
        {StandInRecord<TestChoiceUtils>(kTestChoiceUtilsImpl), kPdfStandInPlugin}};
    staging.classes.push_back({kTestExportProviderBoss,
                               "kTestExportProviderBoss",
                               {{IID_IK2SERVICEPROVIDER, kTestExportServiceImpl},
                                {IID_IEXPORTPROVIDER, kTestExportProviderImpl}},
                               kPdfStandInPlugin});
    staging.addIns.push_back(
        {kUtilsBoss, {{ISnpRunnerChoiceUtils::kDefaultIID, kTestChoiceUtilsImpl}}});
    return staging;
}

inline PluginHostSetup PdfStepSetup(bool standIns) {
    PluginHostSetup setup;
    setup.parts = PluginParts::kNone;
    if (standIns)
        setup.standIns.push_back(PdfStandInPlugin());
    return setup;
}

class PdfStepTest : public ::testing::Test {
protected:
    // `standIns`: register the test export provider and the choice utility.
    explicit PdfStepTest(bool standIns = false) : fTest(PdfStepSetup(standIns)) {
        _SnpRunnerExportDocAsPDF::generateAsPdf_m = kTrue;
        _SnpRunnerExportDocAsPDF::desiredRes_m = 72.0;
        gTestProvider = TestProviderScript();
        gTestChoice = TestChoiceScript();
    }

    // Opens a document (made the front one) and answers its IDocument.
    IDocument* Open(const pagehost::DocumentBuilder& builder,
                    const std::string& name = "doc.json") {
        return fTest.Open(builder, name);
    }
    // Two spreads: a letter page, then two 300 x 400 pages.
    IDocument* OpenBrochure() {
        return Open(pagehost::DocumentBuilder().Spread(1, 612, 792).Spread(2, 300, 400));
    }

    std::vector<std::string> Alerts() const { return fTest.Alerts(); }
    int PrefsCommands(pagehost::CommandLog::Event event) {
        return pagehost::CommandLog::Of(fTest.host()).Count(kSetPDFExportPrefsCmdBoss, event);
    }
    const fs::path& Home() const { return fTest.Home(); }
    pagehost::Host& host() { return fTest.host(); }

private:
    PluginTestHost fTest;
};

class PdfStepWithStandIns : public PdfStepTest {
protected:
    PdfStepWithStandIns() : PdfStepTest(/*standIns=*/true) {}
};

}  // namespace pagelume_test
