// Base64 encoding held against memcpy of the same bytes in the same run. Every
// benchmark reports the input bytes per second, so the encoder's share of
// memcpy's speed is the ratio of the two rates for one size. Sizes: a typical
// page preview (120 KiB) and a large PDF rendition (8 MiB). Inputs, the
// copy's destination and the paths' outputs start on page boundaries.
//
// Targets at 120 KiB: the portable path at least 0.1 of memcpy's rate, the
// AVX2 path at least 0.4.
#include "export/Base64.h"

#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        base64_encode(bytes->data(), static_cast<unsigned int>(bytes->size()), out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// A new string every time, as for a new page preview: adds the allocation and
// the first touch of its memory.
void BM_Base64EncodeFreshString(benchmark::State& state) {
    const auto bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out;
        base64_encode(bytes->data(), static_cast<unsigned int>(bytes->size()), out);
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
    const auto bytes = RandomBytes(static_cast<std::size_t>(state.range(0)));
    AlignedBytes text(base64_encoded_size(bytes->size()));
    std::memset(text.data(), 0, text.size());
    for (auto _ : state) {
        Encode(bytes->data(), bytes->size(), reinterpret_cast<char*>(text.data()));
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
