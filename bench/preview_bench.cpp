// Page previews of the three-page fixture: rendering, JPEG encoding and
// Base64 together, per run, at the default and at a print resolution.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "IDocument.h"
#include "InterfacePtr.h"
#include "document/OpenDocument.h"
#include "export/CreatePagesPreview.h"
#include "testing/TestHost.h"

namespace {

void BM_PagesPreview(benchmark::State& state) {
    pagehost::testing::TestHost host;
    auto doc = pagehost::OpenDocument::Open(std::string(PAGELUME_FIXTURES) + "/three_pages.json");
    InterfacePtr<IDocument> document(doc->DocumentRef(), UseDefaultIID());
    const double saved = CreatePagesPreview::desiredRes_m;
    CreatePagesPreview::desiredRes_m = static_cast<double>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        CreatePagesPreview previews;
        const auto& images = previews.Run(document, doc->DocumentRef());
        bytes = 0;
        for (const auto& image : images)
            bytes += image.m_base64.size();
        benchmark::DoNotOptimize(bytes);
    }
    CreatePagesPreview::desiredRes_m = saved;
    state.counters["base64_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PagesPreview)->Arg(72)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
