// Saves with the PDF rendition on, run at once by separate pagehost
// processes that share one home: every save exports to the one temporary
// file of that home and reads it back, and each must still store its own
// document's PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "support/PdfProbe.h"
#include "support/Process.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"

namespace fs = std::filesystem;
using pagelume::test::ProbePdf;
using pagelume::test::ProcessResult;
using pagelume::test::ReadFile;
using pagelume::test::RunPagehost;
using pagelume::test::WriteFile;

namespace {

const std::string kPlugin = std::string(PAGELUME_PLUGIN_DIR) + "/libPagelume6.so";

// Twelve processes, each saving its document into three copies in one
// session: the exports of one process follow each other closely, so without
// turns at the temporary file about a third of the copies hold a stray PDF.
constexpr int kDocuments = 12;
constexpr int kCopies = 3;

// The title that cairo writes into a PDF's information dictionary, as a
// literal string: "/Title (doc3)".
std::string TitleOf(const std::string& pdf) {
    const std::string key = "/Title (";
    const auto at = pdf.find(key);
    if (at == std::string::npos)
        return "(no title)";
    const auto end = pdf.find(')', at + key.size());
    return pdf.substr(at + key.size(), end == std::string::npos ? 0 : end - at - key.size());
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

TEST(ConcurrentPdf, EachOfManySavesAtOnceStoresItsOwnDocumentsPdf) {
    pagehost::testing::TempDir home;
    const fs::path dir = home.Path() / "docs";
    fs::create_directories(dir);
    auto pdfOn = RunPagehost(home.Path().string(),
                             {"--plugin", kPlugin, "dialog", "--set", "generate-pdf=on", "--ok"});
    ASSERT_EQ(pdfOn.status, 0) << pdfOn.err;

    // Document i has 1 + i % 4 pages; the PDF of each of its copies is
    // titled with its name (a save of a copy keeps the document's file).
    auto name = [](int i) { return "doc" + std::to_string(i); };
    auto pages = [](int i) { return 1 + i % 4; };
    auto copy = [&](int i, int k) {
        return dir / (name(i) + "-copy" + std::to_string(k) + ".json");
    };
    auto pdfOf = [&](int i, int k) { return fs::path(copy(i, k)).replace_extension(".pdf"); };
    std::vector<fs::path> scripts;
    for (int i = 0; i < kDocuments; ++i) {
        const fs::path doc = dir / (name(i) + ".json");
        WriteFile(doc.string(), pagehost::DocumentBuilder()
                                    .Story("Document " + std::to_string(i))
                                    .Spread(pages(i))
                                    .TextFrame({36, 36, 300, 100}, 0)
                                    .Json());
        std::string script;
        for (int k = 0; k < kCopies; ++k)
            script += "save " + Quoted(doc) + " --copy " + Quoted(copy(i, k)) + "\n";
        scripts.push_back(dir / (name(i) + ".txt"));
        WriteFile(scripts.back().string(), script);
    }

    std::vector<std::future<ProcessResult>> running;
    for (const fs::path& script : scripts) {
        running.push_back(std::async(std::launch::async, [&, script] {
            return RunPagehost(home.Path().string(), {"--plugin", kPlugin, "run", script.string()});
        }));
    }
    for (auto& run : running) {
        const ProcessResult saved = run.get();
        EXPECT_EQ(saved.status, 0) << saved.err;
    }
    EXPECT_TRUE(fs::is_regular_file(home.Path() / "Library" / "Caches" /
                                    "KDF_PREVIEW_PDF_TEMPORARY_FILE.pdf"))
        << "the temporary file keeps its place";

    std::string describe;
    for (int i = 0; i < kDocuments; ++i) {
        for (int k = 0; k < kCopies; ++k) {
            describe += "describe " + Quoted(copy(i, k)) + " --pdf " + Quoted(pdfOf(i, k)) + "\n";
        }
    }
    WriteFile((dir / "describe.txt").string(), describe);
    const ProcessResult described =
        RunPagehost(home.Path().string(), {"run", (dir / "describe.txt").string()});
    ASSERT_EQ(described.status, 0) << described.err;
    for (int i = 0; i < kDocuments; ++i) {
        for (int k = 0; k < kCopies; ++k) {
            SCOPED_TRACE(copy(i, k).filename().string());
            EXPECT_EQ(TitleOf(ReadFile(pdfOf(i, k).string())), name(i))
                << "another document's PDF was stored";
        }
        // pdfinfo is slow to start: one copy of each document is enough to
        // show that what was stored is a whole PDF of the right pages.
        const auto pdf = ProbePdf(pdfOf(i, kCopies - 1).string());
        ASSERT_TRUE(pdf.ok) << pdf.error;
        EXPECT_EQ(pdf.title, name(i));
        EXPECT_EQ(pdf.pages, pages(i));
    }
}

}  // namespace
