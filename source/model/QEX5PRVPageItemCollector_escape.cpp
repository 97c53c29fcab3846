// The XML text sanitiser of QEX5PRVPageItemCollector and its statics.
//
// The sanitised text is what the UTF-8 form of the input gives once control
// bytes are removed and the four special characters replaced by entities.
// Both steps touch ASCII characters only, whose UTF-8 bytes and UTF-16 units
// are the same values, so the text is sanitised on its UTF-16 units directly,
// in one pass whose cost grows with the length of the text alone (frame texts
// can be megabytes full of ampersands). Blocks of eight units without a
// special one are copied whole (SSE2); a block with one is expanded through a
// table, without a branch per unit that the processor would mispredict.
#include "model/QEX5PRVPageItemCollector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/MacToUnc.h"
#include "model/TextEncoding.h"

const std::string QEX5PRVPageItemCollector::m_allowed_symbol_amp = "&amp;";
const std::string QEX5PRVPageItemCollector::m_allowed_symbol_lt = "&lt;";
const std::string QEX5PRVPageItemCollector::m_allowed_symbol_gt = "&gt;";
const std::string QEX5PRVPageItemCollector::m_allowed_symbol_quote = "&quot;";
bool QEX5PRVPageItemCollector::m_convert_unc_path = false;

namespace {

// Input units per chunk; the chunk's output, at most eight units for each
// input unit, stays in the L1 cache.
constexpr size_t kChunk = 2048;
constexpr size_t kMaxUnits = 8;  // longest replacement of one unit
constexpr size_t kSlack = 16;

// What one unit below 0x40 becomes; kOrdinary stands for every unit from 0x40
// up that is no surrogate. Every replacement is written with one 16-byte
// store and counted by `length`, so that a block of units is expanded without
// a branch per unit.
struct UnitAction {
    char16_t units[kMaxUnits] = {};  // the replacement, zero-padded
    uint16_t self_mask = 0;          // 0xFFFF: the unit stands for itself
    uint8_t length = 0;              // units of the replacement that count
    uint8_t changed = 0;             // removed or replaced
    uint8_t stop = 0;                // U+0000: the text ends here
};
constexpr size_t kOrdinary = 0x40;

struct ActionTable {
    UnitAction action[kOrdinary + 1];
};

UnitAction replacement(const std::string& entity) {
    UnitAction a;
    const size_t length = entity.size() < kMaxUnits ? entity.size() : kMaxUnits;
    for (size_t k = 0; k < length; ++k) {
        a.units[k] = static_cast<unsigned char>(entity[k]);
    }
    a.length = static_cast<uint8_t>(length);
    a.changed = 1;
    return a;
}

ActionTable build_actions() {
    ActionTable t;
    for (size_t u = 0; u <= kOrdinary; ++u) {
        UnitAction& a = t.action[u];
        if (u == 0) {
            a.stop = 1;
        } else if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') {
            a.changed = 1;  // removed: length 0
        } else {
            a.self_mask = 0xFFFF;
            a.length = 1;
        }
    }
    t.action[u'&'] = replacement(QEX5PRVPageItemCollector::m_allowed_symbol_amp);
    t.action[u'<'] = replacement(QEX5PRVPageItemCollector::m_allowed_symbol_lt);
    t.action[u'>'] = replacement(QEX5PRVPageItemCollector::m_allowed_symbol_gt);
    t.action[u'"'] = replacement(QEX5PRVPageItemCollector::m_allowed_symbol_quote);
    return t;
}

// The entity statics never change after load, so the table is built once.
const ActionTable& actions() {
    static const ActionTable table = build_actions();
    return table;
}

// Writes what the non-surrogate unit u becomes at o and moves o past it; no
// branch depends on u. REQUIRES: u is not U+0000; o has room for kMaxUnits.
inline void expand(char16_t u, const ActionTable& t, char16_t*& o, uint8_t& changed) {
    const UnitAction& a = t.action[u < kOrdinary ? u : kOrdinary];
    std::memcpy(o, a.units, sizeof(a.units));
    o[0] = static_cast<char16_t>(a.units[0] | (u & a.self_mask));
    o += a.length;
    changed |= a.changed;
}

struct ChunkResult {
    size_t used = 0;
    size_t written = 0;
    bool stop = false;     // the text ended inside the chunk
    bool changed = false;  // a unit was removed or an entity inserted
};

// Decides the unit at src[i] (`avail` readable), the careful way: U+0000 and
// surrogates included. False when the text ends there (U+0000, a surrogate
// without its partner); else writes what it becomes and moves i and o past it.
inline bool put_unit(const char16_t* src, size_t& i, size_t avail, const ActionTable& t,
                     char16_t*& o, uint8_t& changed) {
    const char16_t u = src[i];
    if (u == 0) {
        return false;
    }
    if ((u & 0xF800) != 0xD800) {
        expand(u, t, o, changed);
        ++i;
        return true;
    }
    if (u >= 0xDC00 || i + 1 >= avail || (src[i + 1] & 0xFC00) != 0xDC00) {
        return false;
    }
    o[0] = u;
    o[1] = src[i + 1];
    o += 2;
    i += 2;
    return true;
}

// Sanitises about `count` units of src (`avail` readable) into dst, which has
// room for kMaxUnits * count + kSlack units.
ChunkResult escape_chunk(const char16_t* src, size_t count, size_t avail, const ActionTable& t,
                         char16_t* dst) {
    size_t i = 0;
    char16_t* o = dst;
    uint8_t changed = 0;
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi16(u'&');
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i gt = _mm_set1_epi16(u'>');
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i last_control = _mm_set1_epi16(0x1F);
    const __m128i surrogate_mask = _mm_set1_epi16(static_cast<int16_t>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<int16_t>(0xD800));
    const __m128i zero = _mm_setzero_si128();
    while (i + 8 <= count) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, lt)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, gt), _mm_cmpeq_epi16(v, quote)),
                         _mm_cmpeq_epi16(_mm_subs_epu16(v, last_control), zero)));
        const __m128i careful = _mm_or_si128(
            _mm_cmpeq_epi16(v, zero), _mm_cmpeq_epi16(_mm_and_si128(v, surrogate_mask), surrogate));
        if (_mm_movemask_epi8(_mm_or_si128(special, careful)) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            i += 8;
            o += 8;
            continue;
        }
        if (_mm_movemask_epi8(careful) != 0) {
            // Rare: the text may end in this block, or hold surrogate pairs.
            const size_t block_end = i + 8;
            while (i < block_end) {
                if (!put_unit(src, i, avail, t, o, changed)) {
                    return {i, static_cast<size_t>(o - dst), true, changed != 0};
                }
            }
            continue;
        }
        for (size_t k = 0; k < 8; ++k) {
            expand(src[i + k], t, o, changed);
        }
        i += 8;
    }
#endif
    while (i < count) {
        if (!put_unit(src, i, avail, t, o, changed)) {
            return {i, static_cast<size_t>(o - dst), true, changed != 0};
        }
    }
    return {i, static_cast<size_t>(o - dst), false, changed != 0};
}

// Sanitises `units` into `out`; `units` may be out's own.
bool escape_xml_text(const std::u16string& units, PMString& out) {
    const ActionTable& t = actions();
    const size_t n = units.size();
    const char16_t* src = units.data();
    char16_t chunk[kMaxUnits * kChunk + kSlack];
    std::u16string result;
    bool changed = false;
    size_t pos = 0;
    while (pos < n) {
        const size_t count = n - pos < kChunk ? n - pos : kChunk;
        const ChunkResult r = escape_chunk(src + pos, count, n - pos, t, chunk);
        if (pos == 0 && r.used > 0) {
            // Size the result after the first chunk; a text whose special
            // characters thicken later on grows it by doubling.
            const double ratio = static_cast<double>(r.written) / static_cast<double>(r.used);
            result.reserve(static_cast<size_t>(ratio * static_cast<double>(n)) + 64);
        }
        result.append(chunk, r.written);
        changed = changed || r.changed;
        pos += r.used;
        if (r.stop) {
            break;
        }
    }
    assign_pm_units(out, std::move(result));
    return changed;
}

}  // namespace

bool QEX5PRVPageItemCollector::check_for_unallowed_symb(const PMString& in, PMString& out) {
    // The request is consumed here whatever the input.
    const bool to_unc = m_convert_unc_path;
    m_convert_unc_path = false;
    if (to_unc) {
        std::string path;
        convert_pm_to_strutf(in, path);
        std::string unc = path;
        converrt_mac2unc_path(unc);
        if (unc != path) {
            // The UNC form begins with a backslash, so an empty result means
            // that the server or share text of the command output was not
            // UTF-8: the path then stays as the link stores it rather than
            // vanish from the description.
            PMString converted;
            convert_strutf_to_pm(unc, converted);
            if (!converted.IsEmpty()) {
                return escape_xml_text(converted.Units(), out);
            }
        }
    }
    return escape_xml_text(in.Units(), out);
}
