// UTF-16 <-> UTF-8 for the description. Frame texts can run to many
// megabytes, so both directions work chunk by chunk with SSE2 (present on
// every x86-64), each chunk in the way that suited the mix of scripts of the
// chunk before: blocks of sixteen (ASCII packed or widened whole, Greek and
// the like written without a branch per character), or, for text with
// scattered accented letters, the positions of the non-ASCII characters first
// and then the ASCII runs between them copied whole. Work goes through a
// small buffer on the stack that stays in the first-level cache and is
// appended to the result, so the result is never zero-filled first and never
// sized for the worst case.
#include "model/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/TextScan.h"

namespace {

// Units (or bytes) per chunk: the chunk and its output stay in the L1 cache.
constexpr size_t kChunk = 4096;
// Room after a chunk's output for the whole-step stores past its end.
constexpr size_t kSlack = 32;

// The UTF-8 form of one character starting at src[i] is written at o; i and o
// move past it. False, with nothing written, when the unit ends the text: a
// U+0000 or a surrogate without its partner. A pair may read src[i + 1] up to
// src[avail - 1].
// Latin and Greek texts mix one- and two-byte characters at random, so both
// are written without a branch between them.
__attribute__((always_inline)) inline bool put_utf8(const char16_t* src, size_t& i, size_t avail,
                                                    unsigned char*& o) {
    const uint32_t u = src[i];
    if (u - 1 < 0x7FF) {  // U+0001 to U+07FF
        const uint32_t two = u >= 0x80 ? 1 : 0;
        const uint32_t lead = two != 0 ? 0xC0 | (u >> 6) : u;
        o[0] = static_cast<unsigned char>(lead);
        o[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        o += 1 + two;
        i += 1;
        return true;
    }
    if (u == 0) {
        return false;
    }
    if ((u & 0xF800) != 0xD800) {
        o[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        o += 3;
        i += 1;
        return true;
    }
    if (u >= 0xDC00 || i + 1 >= avail) {
        return false;
    }
    const uint32_t low = src[i + 1];
    if ((low & 0xFC00) != 0xDC00) {
        return false;
    }
    const uint32_t cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    o[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    o += 4;
    i += 2;
    return true;
}

#if defined(__SSE2__)
// All ones in each 16-bit lane of v whose unit u lies in 1..max + 1, zero in
// the others: u - 1 wraps U+0000 round to U+FFFF, so the one unsigned test
// u - 1 <= max keeps the zero out as well.
inline __m128i in_one_to(__m128i v, __m128i max) {
    return _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(1)), max),
                           _mm_setzero_si128());
}

// Writes sixteen units that all lie in U+0001..U+07FF, one or two bytes each.
// Latin and Greek texts mix the two at random, so the choice is made with
// arithmetic, not with a branch that the processor would mispredict; each unit
// is stored as two bytes (little-endian, as on every SSE2 processor) and the
// second counts only for a two-byte form.
inline void put_short_block(const char16_t* s, unsigned char*& o) {
    for (size_t k = 0; k < 16; ++k) {
        const uint32_t u = s[k];
        const uint32_t two = (u + 0x7F80) >> 15;  // 1 from U+0080 up
        const uint32_t mask = 0 - two;
        const uint32_t pair = (0xC0 | (u >> 6)) | ((0x80 | (u & 0x3F)) << 8);
        const uint16_t form = static_cast<uint16_t>((u & ~mask) | (pair & mask));
        std::memcpy(o, &form, sizeof(form));
        o += 1 + two;
    }
}
#endif

struct ChunkResult {
    size_t used = 0;     // input consumed
    size_t written = 0;  // output produced
    bool stop = false;   // the text ended inside the chunk
};

// Converts about `count` units of src (`avail` readable) into dst, which has
// room for 3 * count + kSlack bytes, sixteen units at a time: runs of ASCII are
// packed, blocks of one- and two-byte characters (Greek, say) written without
// branches, anything else one character at a time.
ChunkResult utf16_blocks_to_utf8(const char16_t* src, size_t count, size_t avail,
                                 unsigned char* dst) {
    size_t i = 0;
    unsigned char* o = dst;
#if defined(__SSE2__)
    const __m128i max_ascii = _mm_set1_epi16(0x7E);
    const __m128i max_short = _mm_set1_epi16(0x7FE);
    while (i + 16 <= count) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        // A unit u is plain ASCII when u - 1 (wrapping) <= 0x7E, i.e. 1..0x7F.
        const __m128i ok_a = in_one_to(a, max_ascii);
        const __m128i ok_b = in_one_to(b, max_ascii);
        const unsigned ok = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ok_a, ok_b)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
        if (ok == 0xFFFF) {
            i += 16;
            o += 16;
            continue;
        }
        const __m128i short_a = in_one_to(a, max_short);
        const __m128i short_b = in_one_to(b, max_short);
        if (_mm_movemask_epi8(_mm_and_si128(short_a, short_b)) == 0xFFFF) {
            put_short_block(src + i, o);
            i += 16;
            continue;
        }
        // Keep the ASCII prefix just stored, then go one character at a time
        // to the end of this block.
        const unsigned prefix = static_cast<unsigned>(__builtin_ctz(~ok));
        i += prefix;
        o += prefix;
        const size_t block_end = i - prefix + 16;
        while (i < block_end) {
            if (!put_utf8(src, i, avail, o)) {
                return {i, static_cast<size_t>(o - dst), true};
            }
        }
    }
#endif
    while (i < count) {
        if (!put_utf8(src, i, avail, o)) {
            return {i, static_cast<size_t>(o - dst), true};
        }
    }
    return {i, static_cast<size_t>(o - dst), false};
}

#if defined(__SSE2__)
// Bit k set: unit k of s[0, 16) is no plain ASCII character (U+0001..U+007F).
inline uint32_t non_ascii(const char16_t* s) {
    const __m128i max_ascii = _mm_set1_epi16(0x7E);
    const __m128i ok_a = in_one_to(text_scan::load8(s), max_ascii);
    const __m128i ok_b = in_one_to(text_scan::load8(s + 8), max_ascii);
    return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(ok_a, ok_b))) & 0xFFFF;
}

// Copies the ASCII units src[0, length) to o as bytes, 32 at a time, writing
// up to 31 bytes past o + length and reading as many units past the run.
inline void copy_ascii_run(unsigned char* o, const char16_t* src, size_t length) {
    size_t c = 0;
    do {
        const __m128i first =
            _mm_packus_epi16(text_scan::load8(src + c), text_scan::load8(src + c + 8));
        const __m128i second =
            _mm_packus_epi16(text_scan::load8(src + c + 16), text_scan::load8(src + c + 24));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + c), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + c + 16), second);
        c += 32;
    } while (c < length);
}
#endif

// The same as utf16_blocks_to_utf8 for text with scattered non-ASCII
// characters (European languages): their positions are found first, then the
// ASCII runs between them are copied whole and each of them is written alone.
ChunkResult utf16_runs_to_utf8(const char16_t* src, size_t count, size_t avail,
                               unsigned char* dst) {
    size_t i = 0;
    unsigned char* o = dst;
#if defined(__SSE2__)
    const size_t blocks = text_scan::scan_blocks(count, avail);
    uint16_t pos[kChunk + 16];
    const size_t found = text_scan::find_hits(
        src, blocks, [](const char16_t* s) { return non_ascii(s); }, pos);
    for (size_t k = 0; k < found; ++k) {
        const size_t p = pos[k];
        if (p < i) {
            continue;  // the second half of a surrogate pair, already written
        }
        copy_ascii_run(o, src + i, p - i);
        o += p - i;
        i = p;
        if (!put_utf8(src, i, avail, o)) {
            return {i, static_cast<size_t>(o - dst), true};
        }
    }
    const size_t scanned = 16 * blocks;
    if (i < scanned) {
        copy_ascii_run(o, src + i, scanned - i);
        o += scanned - i;
        i = scanned;
    }
#endif
    while (i < count) {
        if (!put_utf8(src, i, avail, o)) {
            return {i, static_cast<size_t>(o - dst), true};
        }
    }
    return {i, static_cast<size_t>(o - dst), false};
}

enum class Decode { kOk, kEnd, kInvalid };

// Decodes one UTF-8 character starting at s[i] (n bytes readable) into o;
// i and o move past it. kEnd at a zero byte, kInvalid at anything that is not
// well-formed UTF-8.
__attribute__((always_inline)) inline Decode get_utf8(const unsigned char* s, size_t& i, size_t n,
                                                      char16_t*& o) {
    const uint32_t c = s[i];
    if (c < 0x80) {
        if (c == 0) {
            return Decode::kEnd;
        }
        *o++ = static_cast<char16_t>(c);
        i += 1;
        return Decode::kOk;
    }
    if (c < 0xC2) {  // a continuation byte, or the lead of an overlong form
        return Decode::kInvalid;
    }
    if (c < 0xE0) {
        if (i + 1 >= n || (s[i + 1] & 0xC0) != 0x80) {
            return Decode::kInvalid;
        }
        *o++ = static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
        i += 2;
        return Decode::kOk;
    }
    if (c < 0xF0) {
        if (i + 2 >= n) {
            return Decode::kInvalid;
        }
        const uint32_t c1 = s[i + 1];
        const uint32_t lo = c == 0xE0 ? 0xA0 : 0x80;  // overlong below U+0800
        const uint32_t hi = c == 0xED ? 0x9F : 0xBF;  // surrogates
        if (c1 < lo || c1 > hi || (s[i + 2] & 0xC0) != 0x80) {
            return Decode::kInvalid;
        }
        *o++ = static_cast<char16_t>(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (s[i + 2] & 0x3F));
        i += 3;
        return Decode::kOk;
    }
    if (c < 0xF5) {
        if (i + 3 >= n) {
            return Decode::kInvalid;
        }
        const uint32_t c1 = s[i + 1];
        const uint32_t lo = c == 0xF0 ? 0x90 : 0x80;  // overlong below U+10000
        const uint32_t hi = c == 0xF4 ? 0x8F : 0xBF;  // past U+10FFFF
        if (c1 < lo || c1 > hi || (s[i + 2] & 0xC0) != 0x80 || (s[i + 3] & 0xC0) != 0x80) {
            return Decode::kInvalid;
        }
        const uint32_t cp =
            ((c & 0x07) << 18) | ((c1 & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
        o[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        o[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        o += 2;
        i += 4;
        return Decode::kOk;
    }
    return Decode::kInvalid;
}

struct DecodeResult {
    size_t used = 0;
    size_t written = 0;
    Decode state = Decode::kOk;  // kOk: the chunk was decoded whole
};

// Decodes about `count` bytes of s (`avail` readable) into dst, which has room
// for count + kSlack units.
DecodeResult utf8_blocks_to_utf16(const unsigned char* s, size_t count, size_t avail,
                                  char16_t* dst) {
    size_t i = 0;
    char16_t* o = dst;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= count) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Bytes with the high bit set, and zero bytes, leave the fast path.
        const unsigned bad = static_cast<unsigned>(_mm_movemask_epi8(v)) |
                             static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
        if (bad == 0) {
            i += 16;
            o += 16;
            continue;
        }
        const unsigned prefix = static_cast<unsigned>(__builtin_ctz(bad));
        i += prefix;
        o += prefix;
        const size_t block_end = i - prefix + 16;
        while (i < block_end) {
            const Decode d = get_utf8(s, i, avail, o);
            if (d != Decode::kOk) {
                return {i, static_cast<size_t>(o - dst), d};
            }
        }
    }
#endif
    while (i < count) {
        const Decode d = get_utf8(s, i, avail, o);
        if (d != Decode::kOk) {
            return {i, static_cast<size_t>(o - dst), d};
        }
    }
    return {i, static_cast<size_t>(o - dst), Decode::kOk};
}

#if defined(__SSE2__)
// Bit k set: byte k of s[0, 16) is no plain ASCII byte (it has its high bit
// set, or is zero).
inline uint32_t non_ascii_bytes(const unsigned char* s) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    return static_cast<uint32_t>(_mm_movemask_epi8(v)) |
           static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
}

// Widens the ASCII bytes s[0, length) to units at o, 32 at a time, writing up
// to 31 units past o + length and reading as many bytes past the run.
inline void widen_ascii_run(char16_t* o, const unsigned char* s, size_t length) {
    const __m128i zero = _mm_setzero_si128();
    size_t c = 0;
    do {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c + 16));
        text_scan::store8(o + c, _mm_unpacklo_epi8(first, zero));
        text_scan::store8(o + c + 8, _mm_unpackhi_epi8(first, zero));
        text_scan::store8(o + c + 16, _mm_unpacklo_epi8(second, zero));
        text_scan::store8(o + c + 24, _mm_unpackhi_epi8(second, zero));
        c += 32;
    } while (c < length);
}
#endif

// The same as utf8_blocks_to_utf16 for text with scattered multi-byte
// characters: their positions are found first, then the ASCII runs between
// them are widened whole and each of them is decoded alone.
DecodeResult utf8_runs_to_utf16(const unsigned char* s, size_t count, size_t avail, char16_t* dst) {
    size_t i = 0;
    char16_t* o = dst;
#if defined(__SSE2__)
    const size_t blocks = text_scan::scan_blocks(count, avail);
    uint16_t pos[kChunk + 16];
    const size_t found = text_scan::find_hits(
        s, blocks, [](const unsigned char* b) { return non_ascii_bytes(b); }, pos);
    for (size_t k = 0; k < found; ++k) {
        const size_t p = pos[k];
        if (p < i) {
            continue;  // a later byte of a sequence already decoded
        }
        widen_ascii_run(o, s + i, p - i);
        o += p - i;
        i = p;
        const Decode d = get_utf8(s, i, avail, o);
        if (d != Decode::kOk) {
            return {i, static_cast<size_t>(o - dst), d};
        }
    }
    const size_t scanned = 16 * blocks;
    if (i < scanned) {
        widen_ascii_run(o, s + i, scanned - i);
        o += scanned - i;
        i = scanned;
    }
#endif
    while (i < count) {
        const Decode d = get_utf8(s, i, avail, o);
        if (d != Decode::kOk) {
            return {i, static_cast<size_t>(o - dst), d};
        }
    }
    return {i, static_cast<size_t>(o - dst), Decode::kOk};
}

// Room for the rest of a text, estimated from the part converted so far.
size_t estimate_total(size_t done_in, size_t done_out, size_t total_in) {
    if (done_in == 0) {
        return total_in;
    }
    const double ratio = static_cast<double>(done_out) / static_cast<double>(done_in);
    return done_out + static_cast<size_t>(ratio * static_cast<double>(total_in - done_in)) + 64;
}

}  // namespace

namespace {

// Appends the UTF-8 form of the n units at src to `out`; false when the text
// ended early. `reserve`: size `out` for the whole text from the first chunk
// (a fresh result); without it `out` grows as it must (the caller has room).
bool append_utf8(const char16_t* src, size_t n, std::string& out, bool reserve) {
    unsigned char chunk[3 * kChunk + kSlack];
    // Texts keep their mix of scripts, so each chunk takes the way that suited
    // the one before: the runs between scattered non-ASCII characters, or
    // blocks of sixteen for ASCII and for texts dense with other characters.
    bool runs = false;
    size_t pos = 0;
    while (pos < n) {
        const size_t count = n - pos < kChunk ? n - pos : kChunk;
        const ChunkResult r = runs ? utf16_runs_to_utf8(src + pos, count, n - pos, chunk)
                                   : utf16_blocks_to_utf8(src + pos, count, n - pos, chunk);
        // Bytes past one a unit: one or two for each non-ASCII character.
        const size_t extra = r.written > r.used ? r.written - r.used : 0;
        runs = 64 * extra > r.used && 3 * extra < r.used;
        if (pos == 0 && reserve) {
            out.reserve(estimate_total(r.used, r.written, n));
        }
        out.append(reinterpret_cast<const char*>(chunk), r.written);
        pos += r.used;
        if (r.stop) {
            return false;
        }
    }
    return true;
}

}  // namespace

void convert_pm_to_strutf(const PMString& in, std::string& out) {
    const std::u16string& units = in.Units();
    if (units.empty()) {
        return;
    }
    out.clear();
    append_utf8(units.data(), units.size(), out, true);
}

bool append_pm_as_strutf(const PMString& in, std::string& out) {
    const std::u16string& units = in.Units();
    return append_utf8(units.data(), units.size(), out, false);
}

void convert_strutf_to_pm(const std::string& in, PMString& out) {
    const size_t n = in.size();
    if (n == 0) {
        return;
    }
    const unsigned char* src = reinterpret_cast<const unsigned char*>(in.data());
    char16_t chunk[kChunk + kSlack];
    std::u16string units;
    // As in convert_pm_to_strutf, each chunk takes the way that suited the
    // one before.
    bool runs = false;
    size_t pos = 0;
    while (pos < n) {
        const size_t count = n - pos < kChunk ? n - pos : kChunk;
        const DecodeResult r = runs ? utf8_runs_to_utf16(src + pos, count, n - pos, chunk)
                                    : utf8_blocks_to_utf16(src + pos, count, n - pos, chunk);
        // Bytes past one a unit: the later bytes of multi-byte characters.
        const size_t extra = r.used > r.written ? r.used - r.written : 0;
        runs = 64 * extra > r.used && 4 * extra < r.used;
        if (r.state == Decode::kInvalid) {
            return;  // nothing of it reaches `out`
        }
        if (pos == 0) {
            units.reserve(estimate_total(r.used, r.written, n));
        }
        units.append(chunk, r.written);
        pos += r.used;
        if (r.state == Decode::kEnd) {
            break;
        }
    }
    assign_pm_units(out, std::move(units));
}

void assign_pm_units(PMString& out, std::u16string&& units) {
    const bool16 translatable = out.GetTranslatable();
    const bool16 translated = out.HasTranslated();
    out = PMString(std::move(units));
    out.SetTranslatable(translatable);
    if (translated) {
        out.SetTranslated();
    }
}
