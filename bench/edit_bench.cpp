// Editing an open document against opening and saving it, in the host
// alone (no plug-in: the host's own work is what is measured). The document
// has 2,000 pages; each page holds a two-column body frame of an article
// that runs over four pages (1,500 characters a page), a caption frame with
// a story of its own and a picture frame.
//
// - BM_EditInsert: opens the file (read, checked, bosses built), composes
//   the thread of the middle article as a window showing it would, then
//   inserts a word into that article through the story's text command
//   (0x2FE insert, processed as a plug-in processes it) and asks the
//   thread's last frame what it shows, which composes the thread again.
//   Counters: open_ms, insert_ms (command and recomposition together) and
//   insert_x_open, their ratio in the same run. Target: at most 0.10.
// - BM_EditedSave: opens the document twice (from two copies of the file),
//   edits one (a word into each of ten stories, a caption deleted, a frame
//   given three columns, all through commands) and saves both, taking turns
//   at going first. Counters per page, and edited_save_x_fresh_save, their
//   ratio in the same run. Target: at most 1.05 (the edited file is a few
//   words longer).
#include <benchmark/benchmark.h>

#include <boost/shared_ptr.hpp>
#include <chrono>
#include <filesystem>
#include <string>

#include "CmdUtils.h"
#include "ICommand.h"
#include "IMultiColumnTextFrame.h"
#include "ITextColumnData.h"
#include "ITextModelCmds.h"
#include "InterfacePtr.h"
#include "document/DocumentService.h"
#include "edit/DocumentEdits.h"
#include "format/DocumentWriter.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"
#include "RunningText.h"

namespace {

namespace fs = std::filesystem;
using pagehost::DocumentService;
using pagehost::OpenDocument;

constexpr int kArticlePages = 4;
constexpr std::size_t kUnitsPerPage = 1500;

// Stories: the articles first (one per four pages), then a caption per page.
int Articles(int pages) {
    return (pages + kArticlePages - 1) / kArticlePages;
}

void WriteDocument(int pages, const fs::path& file) {
    pagehost::DocumentBuilder builder;
    const int articles = Articles(pages);
    for (int a = 0; a < articles; ++a)
        builder.Story(RunningText(kUnitsPerPage * kArticlePages, static_cast<std::size_t>(a)), 10);
    for (int p = 0; p < pages; ++p)
        builder.Story("Figure " + std::to_string(p + 1) + ": the harbour wall at low tide.", 8);
    const std::string picture = (fs::path(PAGELUME_FIXTURES) / "three_pages-red.png").string();
    for (int p = 0; p < pages; ++p) {
        builder.Spread(1)
            .TextFrame({36, 36, 576, 210}, p / kArticlePages, p % kArticlePages)
            .Columns(2)
            .ImageFrame({36, 230, 576, 700}, {picture})
            .TextFrame({36, 710, 576, 756}, articles + p);
    }
    pagehost::WriteDocumentFile(builder.Build(), file);
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

UIDRef StoryRef(OpenDocument& doc, int story) {
    return UIDRef(&doc.DB(), doc.Nodes().stories.at(static_cast<std::size_t>(story)));
}

// Inserts `word` at `at` of the story through its text command.
bool Insert(OpenDocument& doc, int story, int32 at, const char* word) {
    InterfacePtr<ITextModelCmds> cmds(StoryRef(doc, story), UseDefaultIID());
    if (!cmds)
        return false;
    boost::shared_ptr<WideString> text(new WideString(PMString(word)));
    InterfacePtr<ICommand> command(cmds->InsertCmd(at, text, kFalse));
    return command && CmdUtils::ProcessCommand(command) == kSuccess;
}

// What the story's last frame shows, composing its thread as needed.
int32 LastFrameSpan(OpenDocument& doc, int story) {
    const auto thread = pagehost::ThreadOf(doc.Model(), story);
    if (thread.empty())
        return -1;
    const UID frame = doc.Nodes().items.at(thread.back());
    const UID container = doc.Nodes().Find(frame)->children.front();
    InterfacePtr<IMultiColumnTextFrame> shown(&doc.DB(), container, UseDefaultIID());
    return shown ? shown->TextSpan() : -1;
}

struct BenchFile {
    explicit BenchFile(int pages) : file(dir.Path() / "edit-bench.json") {
        WriteDocument(pages, file);
    }
    pagehost::testing::TempDir dir;
    fs::path file;
};

void BM_EditInsert(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    BenchFile bench(pages);
    pagehost::testing::TestHost host;
    auto& documents = DocumentService::Of(host.host());
    const int story = Articles(pages) / 2;
    double open = 0;
    double insert = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        OpenDocument& doc = documents.Open(bench.file);
        open += Since(start);
        benchmark::DoNotOptimize(LastFrameSpan(doc, story));

        start = std::chrono::steady_clock::now();
        if (!Insert(doc, story, 100, "newly "))
            state.SkipWithError("the insert failed");
        benchmark::DoNotOptimize(LastFrameSpan(doc, story));
        insert += Since(start);
        documents.Close(doc);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_ms"] = benchmark::Counter(open * 1e3 / n);
    state.counters["insert_ms"] = benchmark::Counter(insert * 1e3 / n);
    state.counters["insert_x_open"] = benchmark::Counter(open > 0 ? insert / open : 0);
}
BENCHMARK(BM_EditInsert)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Ten inserts, a caption frame deleted (its story goes with it) and three
// columns for a body frame, all through commands.
bool Edit(OpenDocument& doc, int pages) {
    const int articles = Articles(pages);
    for (int k = 0; k < 10; ++k) {
        const int story = k % 2 == 0 ? k * articles / 10 : articles + k * pages / 10;
        if (!Insert(doc, story, 7, "edited "))
            return false;
    }
    const auto caption = pagehost::ThreadOf(doc.Model(), articles + pages / 2);
    const auto body = pagehost::ThreadOf(doc.Model(), articles / 3);
    if (caption.empty() || body.empty())
        return false;
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeletePageItemCmdBoss));
    if (!remove)
        return false;
    remove->SetItemList(UIDList(UIDRef(&doc.DB(), doc.Nodes().items.at(caption.front()))));
    if (CmdUtils::ProcessCommand(remove) != kSuccess)
        return false;
    InterfacePtr<ICommand> columns(CmdUtils::CreateCommand(kSetTextColumnsCmdBoss));
    InterfacePtr<ITextColumnData> data(columns, UseDefaultIID());
    if (!columns || !data)
        return false;
    data->SetNumberOfColumns(3);
    data->SetGutterWidth(-1.0);
    data->SetFixedColumnMode(-1);
    data->SetFixedColumnWidth(-1.0);
    columns->SetItemList(UIDList(UIDRef(&doc.DB(), doc.Nodes().items.at(body.front()))));
    return CmdUtils::ProcessCommand(columns) == kSuccess;
}

void BM_EditedSave(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    BenchFile bench(pages);
    const fs::path copy = bench.dir.Path() / "edited.json";
    pagehost::testing::TestHost host;
    auto& documents = DocumentService::Of(host.host());
    double fresh = 0;
    double edited = 0;
    int round = 0;
    for (auto _ : state) {
        // Both saves write a document that was opened from the same text;
        // they take turns at going first, so neither gains from the other.
        fs::copy_file(bench.file, copy, fs::copy_options::overwrite_existing);
        OpenDocument& plain = documents.Open(bench.file);
        OpenDocument& changed = documents.Open(copy);
        if (!Edit(changed, pages))
            state.SkipWithError("an edit failed");
        for (int turn = 0; turn < 2; ++turn) {
            const bool freshTurn = (turn + round) % 2 == 0;
            const auto start = std::chrono::steady_clock::now();
            documents.Save(freshTurn ? plain : changed);
            (freshTurn ? fresh : edited) += Since(start);
        }
        documents.Close(changed);
        documents.Close(plain);
        ++round;
    }
    const double n = static_cast<double>(state.iterations()) * pages;
    state.counters["fresh_save_us_per_page"] = benchmark::Counter(fresh * 1e6 / n);
    state.counters["edited_save_us_per_page"] = benchmark::Counter(edited * 1e6 / n);
    state.counters["edited_save_x_fresh_save"] = benchmark::Counter(fresh > 0 ? edited / fresh : 0);
}
BENCHMARK(BM_EditedSave)->Arg(2000)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
