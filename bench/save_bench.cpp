// A whole save through the real host with the Pagelume6 plug-in library:
// 100 and 1,000 pages at 72 dpi, with the XML description and the PDF
// rendition on. Each page holds two text frames and two placed pictures
// (a PNG and a JPEG). The counters give, per page, the host's own work
// (rendering with JPEG encoding, PDF writing, metadata, the file write) and
// the plug-in's own work (the rest of the save).
//
// Targets: plugin_per_page at most 10% of render_jpeg_per_page
// (plugin_share_of_render); the host's file writing and metadata work
// together at most 30% of it (file_and_metadata_share_of_render); the
// per-page figures of 1,000 pages within 1.3x of those of 100 pages.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "HostIDs.h"
#include "PagedDocument.h"
#include "BossUtils.h"
#include "IDataBase.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "core/HostTiming.h"
#include "document/DocumentService.h"
#include "format/DocumentWriter.h"
#include "export/IQEX5PRVPreferences.h"
#include "shell/QEX5PRVID.h"
#include "testing/TestHost.h"

namespace {

namespace fs = std::filesystem;
using pagehost::HostTiming;
using pagehost::HostWork;

pagehost::Document MakeDocument(int pages, const fs::path& dir) {
    const std::string text =
        "The harbour wall was built in 1842 from stone quarried on the hill behind the town. ";
    return PagedDocument(pages, text + text, (dir / "three_pages-red.png").string(),
                         (dir / "three_pages-blue.jpg").string());
}

// The PDF rendition on, at 72 dpi, as the options dialog would store it.
void SetOptions() {
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<IQEX5PRVPreferences> prefs(workspace, IID_IQEX5PRVPREFERENCES);
    IDataBase* db = ::GetDataBase(workspace);
    db->BeginTransaction();
    prefs->AddOption(PMString("72"), 0);
    prefs->AddOption(PMString("true"), 1);
    prefs->AddOption(PMString("true"), 2);
    db->EndTransaction();
}

void BM_Save(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    pagehost::testing::TempDir dir;
    for (const char* name : {"three_pages-red.png", "three_pages-blue.jpg"}) {
        fs::copy_file(fs::path(PAGELUME_FIXTURES) / name, dir.Path() / name);
    }
    const fs::path file = dir.Path() / "bench.json";
    pagehost::WriteDocumentFile(MakeDocument(pages, dir.Path()), file);
    pagehost::testing::TestHost testHost({fs::path(PAGELUME_PLUGIN_DIR) / "libPagelume6.so"});
    SetOptions();
    auto& documents = pagehost::DocumentService::Of(testHost.host());
    pagehost::OpenDocument& doc = documents.Open(file);

    HostTiming::Totals host{};
    double total = 0;
    for (auto _ : state) {
        HostTiming::Reset();
        const auto start = std::chrono::steady_clock::now();
        documents.Save(doc);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto now = HostTiming::Get();
        for (size_t i = 0; i < host.size(); ++i)
            host[i] += now[i];
    }
    const double n = static_cast<double>(state.iterations()) * pages;
    auto perPage = [&](double seconds) { return benchmark::Counter(seconds * 1e6 / n); };
    auto hostSeconds = [&](HostWork kind) { return host[static_cast<size_t>(kind)] / 1e9; };
    double hostAll = 0;
    for (auto value : host)
        hostAll += value / 1e9;
    const double render = hostSeconds(HostWork::RenderingAndJpeg);
    const double plugin = total - hostAll;
    state.counters["total_us_per_page"] = perPage(total);
    state.counters["render_jpeg_us_per_page"] = perPage(render);
    state.counters["pdf_us_per_page"] = perPage(hostSeconds(HostWork::PdfWriting));
    state.counters["metadata_us_per_page"] = perPage(hostSeconds(HostWork::Metadata));
    state.counters["file_write_us_per_page"] = perPage(hostSeconds(HostWork::FileWrite));
    state.counters["plugin_us_per_page"] = perPage(plugin);
    state.counters["plugin_share_of_render"] = benchmark::Counter(render > 0 ? plugin / render : 0);
    const double fileAndMetadata =
        hostSeconds(HostWork::FileWrite) + hostSeconds(HostWork::Metadata);
    state.counters["file_and_metadata_share_of_render"] =
        benchmark::Counter(render > 0 ? fileAndMetadata / render : 0);
}

BENCHMARK(BM_Save)->Arg(100)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
