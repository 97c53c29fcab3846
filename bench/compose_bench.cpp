// The host's text composition against the page drawing it feeds.
//
// - BM_ComposePage: one page with a two-column frame of 1,500 characters of
//   running text in paragraphs, composed afresh each run; compare with
//   BM_RenderPage (the same page rendered and encoded as a JPEG at 72 dpi,
//   its composition already made): composing must take at most 0.2 of it.
// - BM_ComposeDocument/20 and /2000: one story threaded through a
//   two-column frame on every page, 1,500 characters a page, composed afresh
//   each run; compare the "per_page" counters: the work per page must stay
//   within 1.2 of the small document's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "SnapshotUtils.h"
#include "StreamUtil.h"
#include "document/TextLayout.h"
#include "unit/host/document/OpenTestDocument.h"
#include "RunningText.h"

namespace {

using pagehost::DocumentBuilder;
using pagehost::OpenDocument;
using pagehost::TextLayout;
using pagehost::testing::OpenTestDocuments;

constexpr std::size_t kUnitsPerPage = 1500;

// `pages` pages, each with a two-column frame of the one story's thread,
// `height` points high (174 points: 15 lines a column, about 1,500
// characters).
DocumentBuilder MakeDocument(int pages, double height) {
    DocumentBuilder builder;
    builder.Story(RunningText(kUnitsPerPage * static_cast<std::size_t>(pages)), 10);
    for (int p = 0; p < pages; ++p) {
        builder.Spread(1, 612, 792);
        builder.TextFrame({36, 36, 576, 36 + height}, 0, p).Columns(2);
    }
    return builder;
}

UID ContainerOf(OpenDocument& doc, pagehost::ItemId frame) {
    return doc.Nodes().Find(doc.Nodes().items.at(frame))->children.front();
}

// Composes the thread afresh and asks for its last frame.
std::int32_t Compose(OpenDocument& doc, UID last) {
    TextLayout layout(doc);
    return layout.Frame(last).span;
}

void BM_ComposePage(benchmark::State& state) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(MakeDocument(1, 400));
    const UID frame = ContainerOf(doc, 1);
    std::int32_t span = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(span = Compose(doc, frame));
    state.counters["shown"] = span;
}
BENCHMARK(BM_ComposePage)->Unit(benchmark::kMillisecond);

void BM_RenderPage(benchmark::State& state) {
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(MakeDocument(1, 400));
    const UIDRef page(&doc.DB(), doc.Nodes().pageList.front());
    std::vector<char> buffer(4u << 20);
    uint32 bytes = 0;
    for (auto _ : state) {
        SnapshotUtils snapshot(page, 1, 1, 72, 72, 0.0, 0x200, 1, 0, 0,
                               SnapshotUtils::kTransparencyHigh, 7.0, 1, 0);
        InterfacePtr<IPMStream> stream(StreamUtil::CreatePointerStreamWrite(
            buffer.data(), static_cast<uint32>(buffer.size())));
        if (snapshot.ExportImageToJPEG(stream, SnapshotUtils::kSSJPEGBaseline,
                                       SnapshotUtils::kSSJPEGHighQuality) != kSuccess) {
            state.SkipWithError("the page did not export");
            break;
        }
        bytes = stream->Seek(0, kSeekFromCurrent);
        stream->Close();
    }
    state.counters["jpeg_bytes"] = bytes;
}
BENCHMARK(BM_RenderPage)->Unit(benchmark::kMillisecond);

void BM_ComposeDocument(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    OpenTestDocuments docs;
    OpenDocument& doc = docs.Open(MakeDocument(pages, 175));
    const UID last = ContainerOf(doc, static_cast<pagehost::ItemId>(pages));
    std::int32_t span = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(span = Compose(doc, last));
    state.counters["last_page_shows"] = span;
    state.counters["per_page"] = benchmark::Counter(
        pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComposeDocument)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
