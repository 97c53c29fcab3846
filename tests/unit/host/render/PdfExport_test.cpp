// The host's PDF export: its provider as plug-ins reach it, the PDF it
// writes (read back with poppler), the settings it honours and its refusals.
#include "render/PdfExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "CmdUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IExportProvider.h"
#include "IK2ServiceProvider.h"
#include "IK2ServiceRegistry.h"
#include "IPDFExportPrefs.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "render/PdfExportSettings.h"
#include "support/PdfProbe.h"
#include "support/Process.h"
#include "unit/host/document/OpenTestDocument.h"

namespace pagehost {
namespace {

namespace fs = std::filesystem;
using pagelume::test::ProbePdf;

// Two spreads of different page sizes, with text on the first page.
DocumentBuilder TwoSizes() {
    // TwoSizes has three pages: a one-page 612 by 792 spread with a text frame, then a two-page
    // 300 by 400 spread.
    DocumentBuilder builder;
    builder.Story("Hello from the page")
        .Spread(1, 612, 792)
        .TextFrame({36, 36, 400, 200}, 0)
        .Spread(2, 300, 400);
    return builder;
}

class PdfExportTest : public ::testing::Test {
protected:
    // Provider returns the first export provider registered with the session's service registry;
    // the result is null if the interface cannot be obtained.
    InterfacePtr<IExportProvider> Provider() {
        InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), UseDefaultIID());
        InterfacePtr<IK2ServiceProvider> service(
            registry->QueryNthServiceProvider(kExportProviderService, 0));
        return InterfacePtr<IExportProvider>(service, UseDefaultIID());
    }
    // Every output goes under the test host's home folder.
    fs::path Target(const std::string& name) { return fDocs.host().Home() / name; }

    testing::OpenTestDocuments fDocs;
};

TEST_F(PdfExportTest, WritesOnePageOfItsSizePerDocumentPage) {
    OpenDocument& doc = fDocs.Open(TwoSizes().Build(), "brochure.json");
    InterfacePtr<IDocument> face = testing::OpenTestDocuments::DocumentOf(doc);
    InterfacePtr<IExportProvider> provider = Provider();
    ASSERT_TRUE(provider);
    // Both format names go through the same provider and overwrite the same file, so each probe
    // sees only its own export.
    for (const char* format : {"Adobe PDF (Print)", "Adobe PDF (Interactive)"}) {
        SCOPED_TRACE(format);
        EXPECT_TRUE(provider->CanExport(face, nullptr, PMString(format)));
        const fs::path target = Target("out.pdf");
        provider->ExportDocument(IDFile(target.string()), face, nullptr, PMString(format), 0);
        const auto info = ProbePdf(target.string());
        ASSERT_TRUE(info.ok) << info.error;
        // Only the first and last sizes are checked; the second page shares the last page's
        // spread.
        EXPECT_EQ(info.pages, 3);
        ASSERT_EQ(info.sizes.size(), 3u);
        EXPECT_DOUBLE_EQ(info.sizes[0].width, 612);
        EXPECT_DOUBLE_EQ(info.sizes[0].height, 792);
        EXPECT_DOUBLE_EQ(info.sizes[2].width, 300);
        EXPECT_DOUBLE_EQ(info.sizes[2].height, 400);
        // The title is the document's file name without its extension, from "brochure.json".
        EXPECT_EQ(info.title, "brochure");
    }
    // Only the interactive PDF carries bookmarks.
    const std::string print = RenderPdf(doc, PdfExportSettings::Of(fDocs.host()), false);
    const std::string interactive = RenderPdf(doc, PdfExportSettings::Of(fDocs.host()), true);
    EXPECT_EQ(print.find("/Outlines"), std::string::npos);
    EXPECT_NE(interactive.find("/Outlines"), std::string::npos);
}

TEST_F(PdfExportTest, PagesAreDrawnByThePageDrawing) {
    OpenDocument& doc = fDocs.Open(TwoSizes());
    const fs::path target = Target("text.pdf");
    ExportPdf(doc, PdfExportSettings::Of(fDocs.host()), kPdfPrintFormat, target);
    // pdftotext -f 1 -l 1 extracts only page 1 and writes it to standard output ("-").
    const auto text = pagelume::test::RunProcess(
        {"/usr/bin/pdftotext", "-f", "1", "-l", "1", target.string(), "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Hello from the page"), std::string::npos) << text.out;
}

TEST_F(PdfExportTest, TheLevelSetThroughThePreferencesCommandIsHonoured) {
    OpenDocument& doc = fDocs.Open(TwoSizes());
    const fs::path target = Target("Library/Caches/level.pdf");  // folders are made
    ExportPdf(doc, PdfExportSettings::Of(fDocs.host()), kPdfPrintFormat, target);
    // With the default settings the file reports PDF version 1.5.
    EXPECT_EQ(ProbePdf(target.string()).version, "1.5");

    // The prefs interface is taken from the command itself, so the values set below are held on
    // the command until it is processed.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPDFExportPrefsCmdBoss));
    InterfacePtr<IPDFExportPrefs> prefs(command, UseDefaultIID());
    ASSERT_TRUE(prefs);
    prefs->SetCompatibilityLevel(14);
    prefs->SetFallbackResolution(150);
    // Staged values count only once the command is processed.
    EXPECT_EQ(PdfExportSettings::Of(fDocs.host()).Get(PdfSetting::FallbackResolution), 300);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    const auto& settings = PdfExportSettings::Of(fDocs.host());
    EXPECT_EQ(settings.Get(PdfSetting::CompatibilityLevel), 14);
    EXPECT_EQ(settings.Get(PdfSetting::FallbackResolution), 150);
    const std::vector<std::pair<PdfSetting, int32>> history = {
        {PdfSetting::CompatibilityLevel, 14}, {PdfSetting::FallbackResolution, 150}};
    // History lists each setting in the order the processed command applied it.
    EXPECT_EQ(settings.History(), history);

    ExportPdf(doc, settings, kPdfPrintFormat, target);
    // Compatibility level 14 produces a file reporting version 1.4.
    EXPECT_EQ(ProbePdf(target.string()).version, "1.4");
}

TEST_F(PdfExportTest, RefusalsNameTheFaultAndLeaveTheOldFile) {
    OpenDocument& empty = fDocs.Open(DocumentBuilder().Build(), "empty.json");
    OpenDocument& doc = fDocs.Open(TwoSizes());
    const fs::path target = Target("kept.pdf");
    // The file's "old" content is what every refused export below must leave in place.
    pagelume::test::WriteFile(target.string(), "old");
    auto& settings = PdfExportSettings::Of(fDocs.host());

    static const struct {
        const char* name;
        bool emptyDocument;
        const char* format;
        int32 resolution;
        const char* message;
    } cases[] = {
        {"no pages", true, "Adobe PDF (Print)", 300, "has no pages"},
        {"unknown format", false, "JPEG", 300, "unknown format"},
        {"zero resolution", false, "Adobe PDF (Print)", 0, "at least 1 dpi"},
        {"negative resolution", false, "Adobe PDF (Print)", -72, "at least 1 dpi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // settings refers to the host's own settings, so each Set stays in effect for the
        // following cases and for the final export.
        settings.Set(PdfSetting::FallbackResolution, c.resolution);
        try {
            ExportPdf(c.emptyDocument ? empty : doc, settings, c.format, target);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error is caught; any other exception escapes and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(pagelume::test::ReadFile(target.string()), "old");
    }
    // A resolution past the highest one is taken down to it, not refused.
    settings.Set(PdfSetting::FallbackResolution, 2147483647);
    ExportPdf(doc, settings, kPdfPrintFormat, target);
    EXPECT_TRUE(ProbePdf(target.string()).ok);
}

TEST_F(PdfExportTest, TheProviderRefusesWhatItCannotExport) {
    OpenDocument& doc = fDocs.Open(TwoSizes());
    InterfacePtr<IDocument> face = testing::OpenTestDocuments::DocumentOf(doc);
    InterfacePtr<IExportProvider> provider = Provider();
    // "Adobe PDF" without a suffix matches neither of the two format names accepted above.
    EXPECT_FALSE(provider->CanExport(face, nullptr, PMString("Adobe PDF")));
    EXPECT_FALSE(provider->CanExport(nullptr, nullptr, PMString("Adobe PDF (Print)")));
    // An empty IDFile and a null document are both refused by throwing.
    EXPECT_THROW(
        provider->ExportDocument(IDFile(), face, nullptr, PMString("Adobe PDF (Print)"), 0),
        std::runtime_error);
    EXPECT_THROW(provider->ExportDocument(IDFile(Target("x.pdf").string()), nullptr, nullptr,
                                          PMString("Adobe PDF (Print)"), 0),
                 std::runtime_error);
    // The null-document export creates no file at its target.
    EXPECT_FALSE(fs::exists(Target("x.pdf")));
}

}  // namespace
}  // namespace pagehost
