// Opening a document whose XMP packet holds one long token: an attribute
// value of 8, 32 and 64 MiB (read), and a start tag of one and of four
// million attributes (refused). expat reads a token that it has not
// finished again at each call: fed in slices of the same size, such tokens
// took time that grew with the square of their length.
//
// Targets: ns_per_byte of the 64 MiB value within 2.5x of that of the 8 MiB
// one (the reading's instructions grow as the value does; the toolkit's own
// copies of a value of 64 MiB make each byte dearer in time); each refusal
// of a start tag's attributes within a second, what the step adds to the
// resident size at its peak (peak_MB, from the process's high-water mark
// reset before the step) within 3 times the document's text (text_MB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "format/DocumentError.h"
#include "format/DocumentReader.h"

namespace {

std::string Document(const std::string& descriptionAttributes) {
    const std::string packet =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"" +
        descriptionAttributes + "/></rdf:RDF></x:xmpmeta>";
    const nlohmann::ordered_json doc = {
        {"format", "pagehost-document/1"}, {"layers", {{{"name", "Layer 1"}}}}, {"xmp", packet}};
    return doc.dump();
}

long long Status(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::atoll(line.c_str() + std::char_traits<char>::length(field)) * 1024;
    }
    return 0;
}

void ResetHighWater() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ReadLongAttributeValue(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::string text = Document(" xmp:Label=\"" + std::string(bytes, 'v') + "\"");
    for (auto _ : state) {
        pagehost::Document document = pagehost::ParseDocument(text);
        benchmark::DoNotOptimize(document.xmp.data());
    }
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(text.size()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadLongAttributeValue)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_RefuseManyAttributes(benchmark::State& state) {
    std::string attributes;
    for (long i = 0; i < state.range(0); ++i)
        attributes += " xmp:a" + std::to_string(i) + "=\"\"";
    const std::string text = Document(attributes);
    std::string().swap(attributes);
    long long peak = 0;
    for (auto _ : state) {
        ResetHighWater();
        const long long before = Status("VmRSS:");
        try {
            pagehost::ParseDocument(text);
            state.SkipWithError("the start tag was read");
        } catch (const pagehost::DocumentError&) {
        }
        peak = Status("VmHWM:") - before;
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(BM_RefuseManyAttributes)
    ->Arg(1000000)
    ->Arg(4000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
