// Base64 encoding held against memcpy of the same bytes in the same run. Every
// benchmark reports the input bytes per second, so the encoder's share of
// memcpy's speed is the ratio of the two rates for one size. Sizes: a typical
// page preview (120 KiB) and a large PDF rendition (8 MiB).
#include "export/Base64.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> RandomBytes(std::size_t count) {
    std::mt19937 generator(42);
    std::vector<unsigned char> bytes(count);
    for (unsigned char& b : bytes) {
        b = static_cast<unsigned char>(generator());
    }
    return bytes;
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<unsigned char> const bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    std::vector<unsigned char> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The encoder as the save calls it: a reused output string, path chosen at run time.
void BM_Base64Encode(benchmark::State& state) {
    std::vector<unsigned char> const bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    std::string out;
    for (auto _ : state) {
        base64_encode(bytes.data(), static_cast<unsigned int>(bytes.size()), out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// A new string every time, as for a new page preview: adds the allocation and
// the first touch of its memory.
void BM_Base64EncodeFreshString(benchmark::State& state) {
    std::vector<unsigned char> const bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out;
        base64_encode(bytes.data(), static_cast<unsigned int>(bytes.size()), out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// One path on its own, into a preallocated buffer.
template <void (*Encode)(unsigned char const*, std::size_t, char*)>
void BM_Base64Path(benchmark::State& state) {
    if (Encode == &base64_encode_avx2 && !base64_avx2_supported()) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    std::vector<unsigned char> const bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    std::vector<char> text(base64_encoded_size(bytes.size()));
    for (auto _ : state) {
        Encode(bytes.data(), bytes.size(), text.data());
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

constexpr int64_t kPreview = 120 << 10;
constexpr int64_t kLargePdf = 8 << 20;

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK(BM_Base64Encode)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK(BM_Base64EncodeFreshString)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK_TEMPLATE(BM_Base64Path, base64_encode_portable)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK_TEMPLATE(BM_Base64Path, base64_encode_avx2)->Arg(kPreview)->Arg(kLargePdf);
