// Reading JSON: a document of 1,000 to 100,000 pages (each with two text
// frames and two placed pictures, as in the save benchmark) from its text;
// the checked reader alone on an array of many empty objects and on an
// object of many fields; and a document whose unknown field holds many
// objects, at 100,000 and 400,000 of them.
//
// Targets: the time per page and per object within 1.5x across the sizes
// (parsing is linear in the text; nlohmann-json's own builders took 43 us
// per object at 100,000 and 174 us at 400,000). Per field within 3x: the
// set of names that finds a field given twice outgrows the caches, as any
// hash set of 400,000 strings does. The unknown field is refused in the
// time of one look over the text for the packet (a few milliseconds at
// 400,000), its value never built.
#include <benchmark/benchmark.h>

#include <string>

#include "core/CheckedJson.h"
#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"
#include "PagedDocument.h"

namespace {

std::string DocumentText(int pages) {
    const std::string text =
        "The harbour wall was built in 1842 from stone quarried on the hill behind the town. ";
    return pagehost::FormatDocument(
        PagedDocument(pages, text, "/pictures/red.png", "/pictures/blue.jpg"));
}

void BM_ReadDocument(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    const std::string text = DocumentText(pages);
    for (auto _ : state) {
        pagehost::Document document = pagehost::ParseDocument(text, "/documents");
        benchmark::DoNotOptimize(document);
    }
    state.counters["time_per_page"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * pages,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

std::string Repeated(const std::string& unit, std::int64_t count) {
    std::string text;
    text.reserve(unit.size() * static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        text += unit;
    text.pop_back();  // the last separator
    return text;
}

void BM_ParseObjects(benchmark::State& state) {
    const std::string text = "[" + Repeated("{},", state.range(0)) + "]";
    for (auto _ : state)
        benchmark::DoNotOptimize(pagehost::ParseCheckedJson(text));
    state.counters["time_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ParseFields(benchmark::State& state) {
    std::string text = "{";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += "\"field" + std::to_string(i) + "\": 0,";
    text.back() = '}';
    for (auto _ : state)
        benchmark::DoNotOptimize(pagehost::ParseCheckedJson(text));
    state.counters["time_per_field"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RefuseUnknownField(benchmark::State& state) {
    const std::string text =
        R"({"format": "pagehost-document/1", "layers": [{"name": "L"}], "x": [)" +
        Repeated("{},", state.range(0)) + "]}";
    for (auto _ : state) {
        try {
            pagehost::ParseDocument(text);
            state.SkipWithError("read without error");
        } catch (const pagehost::DocumentError&) {
        }
    }
}

}  // namespace

BENCHMARK(BM_ReadDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseObjects)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFields)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseUnknownField)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
