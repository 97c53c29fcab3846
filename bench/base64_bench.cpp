// Base64 encoding held against memcpy of the same bytes in the same run. Every
// benchmark reports the input bytes per second, and every encoder benchmark
// also its share of memcpy's rate as the counter of_memcpy, measured inside
// the benchmark by turns with the copy (see ShareOfMemcpy). Sizes: a typical
// page preview (120 KiB) and a large PDF rendition (8 MiB). Inputs, the copy's
// destination and the paths' outputs start on page boundaries.
//
// Targets at 120 KiB: the portable path at least 0.1 of memcpy's rate, the
// AVX2 path at least 0.4.
#include "export/Base64.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// A block that starts on a page boundary. The reference must not pay for an
// odd alignment: glibc's memcpy runs many times slower into a destination 16
// bytes off a 64-byte boundary (where a 120 KiB std::vector lands), which
// would flatter every ratio held against it.
class AlignedBytes {
public:
    explicit AlignedBytes(std::size_t count)
        : fBytes(static_cast<unsigned char*>(std::aligned_alloc(kAlignment, Rounded(count)))),
          fCount(count) {
        if (!fBytes)
            throw std::bad_alloc();
    }
    ~AlignedBytes() { std::free(fBytes); }
    AlignedBytes(const AlignedBytes&) = delete;
    AlignedBytes& operator=(const AlignedBytes&) = delete;

    unsigned char* data() const { return fBytes; }
    std::size_t size() const { return fCount; }

private:
    static constexpr std::size_t kAlignment = 4096;
    static std::size_t Rounded(std::size_t count) {
        return (count + kAlignment - 1) / kAlignment * kAlignment + kAlignment;
    }
    unsigned char* fBytes;
    std::size_t fCount;
};

std::unique_ptr<AlignedBytes> RandomBytes(std::size_t count) {
    std::mt19937 generator(42);
    auto bytes = std::make_unique<AlignedBytes>(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes->data()[i] = static_cast<unsigned char>(generator());
    }
    return bytes;
}

// The rate of `encode` over `bytes` as a share of memcpy's rate over the same
// bytes. The two are timed by turns in rounds of a few milliseconds, and the
// median of the rounds' ratios is the share: a load on the machine that comes
// and goes meets both alike, where two separate benchmarks would each meet it
// at another time.
template <typename Encode>
double ShareOfMemcpy(AlignedBytes const& bytes, Encode encode) {
    AlignedBytes copy(bytes.size());
    std::memset(copy.data(), 0, copy.size());
    auto const secondsFor = [](int repeats, auto&& work) {
        auto const start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i) {
            work();
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto const copyOnce = [&] {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    };
    double const once = secondsFor(1, encode) + secondsFor(1, copyOnce);  // and warm up
    int const repeats = std::max(1, static_cast<int>(0.002 / std::max(once, 1e-9)));
    std::vector<double> ratios;
    for (int round = 0; round < 11; ++round) {
        double const copySeconds = secondsFor(repeats, copyOnce);
        double const encodeSeconds = secondsFor(repeats, encode);
        ratios.push_back(copySeconds / encodeSeconds);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

void BM_Memcpy(benchmark::State& state) {
    const auto bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    AlignedBytes copy(bytes->size());
    std::memset(copy.data(), 0, copy.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes->data(), bytes->size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The encoder as the save calls it: a reused output string, path chosen at run time.
void BM_Base64Encode(benchmark::State& state) {
    const auto bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    std::string out;
    auto const encode = [&] {
        base64_encode(bytes->data(), static_cast<unsigned int>(bytes->size()), out);
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state) {
        encode();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["of_memcpy"] = ShareOfMemcpy(*bytes, encode);
}

// A new string every time, as for a new page preview: adds the allocation and
// the first touch of its memory.
void BM_Base64EncodeFreshString(benchmark::State& state) {
    const auto bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    auto const encode = [&] {
        std::string out;
        base64_encode(bytes->data(), static_cast<unsigned int>(bytes->size()), out);
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state) {
        encode();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["of_memcpy"] = ShareOfMemcpy(*bytes, encode);
}

// One path on its own, into a preallocated buffer.
template <void (*Encode)(unsigned char const*, std::size_t, char*)>
void BM_Base64Path(benchmark::State& state) {
    if (Encode == &base64_encode_avx2 && !base64_avx2_supported()) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    const auto bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    AlignedBytes text(base64_encoded_size(bytes->size()));
    std::memset(text.data(), 0, text.size());
    auto const encode = [&] {
        Encode(bytes->data(), bytes->size(), reinterpret_cast<char*>(text.data()));
        benchmark::DoNotOptimize(text.data());
    };
    for (auto _ : state) {
        encode();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["of_memcpy"] = ShareOfMemcpy(*bytes, encode);
}

constexpr int64_t kPreview = 120 << 10;
constexpr int64_t kLargePdf = 8 << 20;

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK(BM_Base64Encode)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK(BM_Base64EncodeFreshString)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK_TEMPLATE(BM_Base64Path, base64_encode_scalar)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK_TEMPLATE(BM_Base64Path, base64_encode_portable)->Arg(kPreview)->Arg(kLargePdf);
BENCHMARK_TEMPLATE(BM_Base64Path, base64_encode_avx2)->Arg(kPreview)->Arg(kLargePdf);
