// Text conversion and the XML sanitiser on 16 MiB of UTF-16 text.
//
// Every benchmark reports bytes per second of its own input; compare them
// within one run:
//   BM_TextUtf16ToUtf8/<text> against BM_TextMemcpy16MiB (the same number of
//   input bytes); BM_TextSanitiser (frame_text) against BM_TextUtf16ToUtf8/3
//   (frame_text, the same text).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/QEX5PRVPageItemCollector.h"
#include "model/TextEncoding.h"

namespace {

constexpr size_t kUnits = 8 * 1024 * 1024;  // 16 MiB of UTF-16

// A small deterministic generator, so every run sees the same texts.
class Lcg {
public:
    explicit Lcg(uint64_t seed = 0x5EED) : fState(seed) {}
    uint32_t Next() {
        fState = fState * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(fState >> 33);
    }
    size_t Below(size_t n) { return Next() % n; }

private:
    uint64_t fState;
};

// Words of `letters` separated by blanks, with a full stop and a line feed now
// and then; `odd` characters replace one letter in every `odd_every`.
std::u16string MakeText(const std::u16string& letters, const std::u16string& odd,
                        size_t odd_every) {
    Lcg rng;
    std::u16string text;
    text.reserve(kUnits + 16);
    while (text.size() < kUnits) {
        const size_t word = 2 + rng.Below(9);
        for (size_t k = 0; k < word; ++k) {
            if (odd_every != 0 && rng.Below(odd_every) == 0) {
                text += odd[rng.Below(odd.size())];
            } else {
                text += letters[rng.Below(letters.size())];
            }
        }
        const size_t end = rng.Below(40);
        text += end == 0 ? u'\n' : end == 1 ? u'.' : u' ';
    }
    text.resize(kUnits);
    return text;
}

const std::u16string kLatin = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// English text with a rare typographic character (one letter in 2,000).
const std::u16string& MostlyAscii() {
    static const std::u16string text = MakeText(kLatin, u"\u00E9\u2019\u2014\u00FC\u20AC", 2000);
    return text;
}

// German and French text: about one letter in twelve is not ASCII.
const std::u16string& Scattered() {
    static const std::u16string text =
        MakeText(kLatin, u"\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8\u00E7\u00C4\u00DC", 12);
    return text;
}

// Greek words: every letter takes two UTF-8 bytes.
const std::u16string& Greek() {
    static const std::u16string text = MakeText(
        u"\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6\u03B7\u03B8\u03B9\u03BA\u03BB\u03BC\u03BD\u03BE"
        u"\u03BF\u03C0\u03C1\u03C3\u03C2\u03C4\u03C5\u03C6\u03C7\u03C8\u03C9\u0391\u0395\u039F",
        u"", 0);
    return text;
}

// A frame text in which one character in ten is an XML-special one.
const std::u16string& FrameText() {
    static const std::u16string text = [] {
        std::u16string t = MakeText(kLatin, u"", 0);
        const std::u16string specials = u"&<>\"";
        Lcg rng(0xF4A3E);
        for (char16_t& u : t) {
            if (rng.Below(10) == 0) {
                u = specials[rng.Below(specials.size())];
            }
        }
        return t;
    }();
    return text;
}

const std::u16string& TextOf(int kind) {
    switch (kind) {
        case 0:
            return MostlyAscii();
        case 1:
            return Scattered();
        case 2:
            return Greek();
        default:
            return FrameText();
    }
}

const char* const kKindNames[] = {"mostly_ascii", "scattered", "greek", "frame_text"};

void BM_TextMemcpy16MiB(benchmark::State& state) {
    const std::u16string& text = MostlyAscii();
    const size_t bytes = text.size() * sizeof(char16_t);
    std::vector<char> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), text.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_TextMemcpy16MiB)->Unit(benchmark::kMillisecond);

// The caller's string is reused from one call to the next, as memcpy reuses
// its target.
void BM_TextUtf16ToUtf8(benchmark::State& state) {
    const PMString in(TextOf(static_cast<int>(state.range(0))));
    state.SetLabel(kKindNames[state.range(0)]);
    std::string out;
    for (auto _ : state) {
        convert_pm_to_strutf(in, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * in.Units().size() * sizeof(char16_t)));
    state.counters["utf8_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_TextUtf16ToUtf8)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_TextUtf8ToUtf16(benchmark::State& state) {
    std::string in;
    convert_pm_to_strutf(PMString(TextOf(static_cast<int>(state.range(0)))), in);
    state.SetLabel(kKindNames[state.range(0)]);
    PMString out;
    for (auto _ : state) {
        convert_strutf_to_pm(in, out);
        benchmark::DoNotOptimize(out.GrabUTF16Buffer());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_TextUtf8ToUtf16)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_TextSanitiser(benchmark::State& state) {
    const PMString in(FrameText());
    state.SetLabel("frame_text");
    PMString out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QEX5PRVPageItemCollector::check_for_unallowed_symb(in, out));
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * in.Units().size() * sizeof(char16_t)));
    state.counters["out_units"] = static_cast<double>(out.Units().size());
}
BENCHMARK(BM_TextSanitiser)->Unit(benchmark::kMillisecond);

}  // namespace
