// The layout walk and the Page elements of every page, for a document of 20
// and one of 2,000 pages (spreads of two pages, each page with 10 text frames
// and 10 placed images whose files are absent).
//
// Compare the "per_page" counters of the two sizes: the work per page must
// not grow with the number of pages.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpInspectLayoutModel.h"
#include "model/_SnpRunnerInspectLayoutModel.h"
#include "unit/host/document/OpenTestDocument.h"

namespace {

using pagehost::Document;
using pagehost::DocumentBuilder;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;

constexpr int kFramesPerPage = 10;
constexpr int kImagesPerPage = 10;

Document MakeDocument(int pages) {
    DocumentBuilder builder;
    const std::string text(300, 'x');
    for (int s = 0; s < pages * kFramesPerPage; ++s)
        builder.Story(text + " & <" + std::to_string(s) + ">");
    int story = 0;
    for (int p = 0; p < pages; ++p) {
        if (p % 2 == 0)
            builder.Spread(2);
        builder.OnPage(p % 2);
        for (int f = 0; f < kFramesPerPage; ++f) {
            const double top = 20 + 70 * f;
            builder.TextFrame({36, top, 300, top + 60}, story++);
        }
        for (int i = 0; i < kImagesPerPage; ++i) {
            const double top = 20 + 70 * i;
            builder.ImageFrame(
                {320, top, 576, top + 60},
                {"/nonexistent/pictures/p" + std::to_string(p) + "-" + std::to_string(i) + ".tif"});
        }
    }
    return builder.Build();
}

void BM_WalkAndPageElements(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(MakeDocument(pages));
    InterfacePtr<IDocument> document = OpenTestDocuments::DocumentOf(doc);
    _SnpRunnerInspectLayoutModel runner;
    // The host makes each boss's implementations and composes each thread on
    // first use; measure the walks that follow.
    {
        QEX5PRVPageItemCollector warmUp;
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = &warmUp;
        runner.Run(document);
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr;
    }
    std::size_t units = 0;
    for (auto _ : state) {
        auto collector = std::make_unique<QEX5PRVPageItemCollector>();
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = collector.get();
        runner.Run(document);
        for (int pn = 1; pn <= pages; ++pn) {
            const PMString page = collector->get_xml_string_for_page(static_cast<unsigned long>(pn),
                                                                     PMString("<JPEG/>\n"));
            units += static_cast<std::size_t>(page.NumUTF16TextChars());
        }
        SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector = nullptr;
    }
    benchmark::DoNotOptimize(units);
    state.counters["per_page"] = benchmark::Counter(
        pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WalkAndPageElements)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
