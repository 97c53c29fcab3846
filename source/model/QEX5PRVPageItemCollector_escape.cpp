// The XML text sanitiser of QEX5PRVPageItemCollector and its statics.
//
// The sanitised text is what the UTF-8 form of the input gives once control
// bytes are removed and the four special characters replaced by entities.
// Both steps touch ASCII characters only, whose UTF-8 bytes and UTF-16 units
// are the same values, so the text is sanitised on its UTF-16 units directly,
// in one pass whose cost grows with the length of the text alone (frame texts
// can be megabytes full of ampersands). The units that need a decision are
// found sixteen at a time (SSE2), the runs between them copied whole, and each
// of them replaced from a table with one store.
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
#include "model/TextScan.h"

const std::string QEX5PRVPageItemCollector::m_allowed_symbol_amp = "&amp;";
const std::string QEX5PRVPageItemCollector::m_allowed_symbol_lt = "&lt;";
const std::string QEX5PRVPageItemCollector::m_allowed_symbol_gt = "&gt;";
const std::string QEX5PRVPageItemCollector::m_allowed_symbol_quote = "&quot;";
bool QEX5PRVPageItemCollector::m_convert_unc_path = false;

namespace {

#if defined(__SSE2__)
using text_scan::load8;
using text_scan::store8;
#endif

// Input units per chunk; the chunk and its output stay in the L1 cache.
constexpr size_t kChunk = 2048;
constexpr size_t kMaxUnits = 8;  // longest replacement of one unit
constexpr size_t kSlack = 32;    // room for whole-step stores past the end

// What one unit becomes. Indexed by the unit for units below 0x40; kOrdinary
// stands for every unit from 0x40 up that is no surrogate. Every replacement
// is written with one 16-byte store and counted by its length, so that units
// are replaced without branching on them.
struct UnitAction {
    char16_t units[kMaxUnits] = {};  // the replacement, zero-padded
    uint32_t meta = 0;               // length | kChanged | kStop
    uint16_t self_mask = 0;          // kOrdinary: the unit stands for itself
};
constexpr uint32_t kLengthMask = 0xFF;
constexpr uint32_t kChanged = 0x100;  // removed or replaced
constexpr uint32_t kStop = 0x200;     // U+0000: the text ends here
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
    a.meta = static_cast<uint32_t>(length) | kChanged;
    return a;
}

ActionTable build_actions() {
    ActionTable t;
    for (size_t u = 0; u < kOrdinary; ++u) {
        UnitAction& a = t.action[u];
        if (u == 0) {
            a.meta = kStop;
        } else if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') {
            a.meta = kChanged;  // removed: length 0
        } else {
            a.units[0] = static_cast<char16_t>(u);
            a.meta = 1;
        }
    }
    t.action[kOrdinary].meta = 1;
    t.action[kOrdinary].self_mask = 0xFFFF;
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

// Writes action `a` at o and moves o past it; `seen` gathers the action's
// flags. REQUIRES: o has room for kMaxUnits; `a` is not kOrdinary's.
inline void put_action(const UnitAction& a, char16_t*& o, uint32_t& seen) {
    std::memcpy(o, a.units, sizeof(a.units));
    o += a.meta & kLengthMask;
    seen |= a.meta;
}

// The same for any unit that is neither U+0000 nor a surrogate.
inline void expand(char16_t u, const ActionTable& t, char16_t*& o, uint32_t& seen) {
    const UnitAction& a = t.action[u < kOrdinary ? u : kOrdinary];
    std::memcpy(o, a.units, sizeof(a.units));
    o[0] = static_cast<char16_t>(a.units[0] | (u & a.self_mask));
    o += a.meta & kLengthMask;
    seen |= a.meta;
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
                     char16_t*& o, uint32_t& seen) {
    const char16_t u = src[i];
    if (u == 0) {
        return false;
    }
    if (u >= 0xFFFE) {
        // U+FFFE and U+FFFF are no characters XML may hold; the metadata
        // toolkit refuses a stored piece that has one, which would cut the
        // description short there.
        seen |= kChanged;
        ++i;
        return true;
    }
    if ((u & 0xF800) != 0xD800) {
        expand(u, t, o, seen);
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

#if defined(__SSE2__)
// Classifies sixteen units by their two bytes: a unit is special for its low
// byte only when its high byte is zero, and a surrogate by its high byte.
class Classifier {
public:
    // Bit k set: unit k is one of the four special characters, below 0x20
    // (U+0000 included), a surrogate, or from U+FF00 up.
    uint32_t Decisions(const char16_t* s) const {
        const __m128i lo = load8(s);
        const __m128i hi = load8(s + 8);
        // Units from 0x100 up pack to 0xFF or 0 here; the high bytes below
        // rule them out.
        const __m128i low = _mm_packus_epi16(lo, hi);
        const __m128i high = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        // '"' (0x22) and '&' (0x26) are the bytes that bit 2 makes 0x26;
        // '<' (0x3C) and '>' (0x3E) those that bit 1 makes 0x3E.
        const __m128i special =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(low, fLastControl), fZero),
                         _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(low, fBit2), fAmp),
                                      _mm_cmpeq_epi8(_mm_or_si128(low, fBit1), fGt)));
        const __m128i ascii_special = _mm_and_si128(special, _mm_cmpeq_epi8(high, fZero));
        const __m128i surrogate = _mm_cmpeq_epi8(_mm_and_si128(high, fSurrogateMask), fSurrogate);
        // Units from U+FF00 up: among them the two noncharacters.
        const __m128i top = _mm_cmpeq_epi8(high, fAllOnes);
        return static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(ascii_special, _mm_or_si128(surrogate, top))));
    }

private:
    const __m128i fLastControl = _mm_set1_epi8(0x1F);
    const __m128i fBit2 = _mm_set1_epi8(0x04);
    const __m128i fAmp = _mm_set1_epi8(0x26);
    const __m128i fBit1 = _mm_set1_epi8(0x02);
    const __m128i fGt = _mm_set1_epi8(0x3E);
    const __m128i fSurrogateMask = _mm_set1_epi8(static_cast<char>(0xF8));
    const __m128i fSurrogate = _mm_set1_epi8(static_cast<char>(0xD8));
    const __m128i fAllOnes = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i fZero = _mm_setzero_si128();
};

// Finds the units of src[0, 16 * blocks) that need a decision: the four
// special characters, the units below 0x20 (U+0000 included) and surrogates.
size_t find_decisions(const char16_t* src, size_t blocks, uint16_t* pos) {
    const Classifier classifier;
    return text_scan::find_hits(
        src, blocks, [&classifier](const char16_t* s) { return classifier.Decisions(s); }, pos);
}

// Copies src[0, length) to o in whole steps of 32 units, writing up to 31
// units past o + length and reading as far past src + length. Runs between
// special characters are mostly shorter than one step, so the loop seldom
// goes round and seldom costs a mispredicted branch.
inline void copy_run(char16_t* o, const char16_t* src, size_t length) {
    size_t c = 0;
    do {
        store8(o + c, load8(src + c));
        store8(o + c + 8, load8(src + c + 8));
        store8(o + c + 16, load8(src + c + 16));
        store8(o + c + 24, load8(src + c + 24));
        c += 32;
    } while (c < length);
}
#endif

// Sanitises about `count` units of src (`avail` readable) into dst, which has
// room for kMaxUnits * count + kSlack units. The positions of the units that
// need a decision are found first, sixteen units at a time; the runs between
// them are then copied whole and each such unit is replaced by one store.
ChunkResult escape_chunk(const char16_t* src, size_t count, size_t avail, const ActionTable& t,
                         char16_t* dst) {
    size_t i = 0;
    char16_t* o = dst;
    uint32_t seen = 0;
#if defined(__SSE2__)
    const size_t blocks = text_scan::scan_blocks(count, avail);
    uint16_t pos[kChunk + 16];
    const size_t found = find_decisions(src, blocks, pos);
    for (size_t k = 0; k < found; ++k) {
        const size_t p = pos[k];
        if (p < i) {
            continue;  // the second half of a surrogate pair, already written
        }
        copy_run(o, src + i, p - i);
        o += p - i;
        i = p;
        const char16_t u = src[p];
        if (u == 0 || u >= kOrdinary) {
            // U+0000, a surrogate or a unit from U+FF00 up: the text may end
            // here, or the unit go.
            if (!put_unit(src, i, avail, t, o, seen)) {
                return {i, static_cast<size_t>(o - dst), true, (seen & kChanged) != 0};
            }
            continue;
        }
        put_action(t.action[u], o, seen);
        i = p + 1;
    }
    const size_t scanned = 16 * blocks;
    if (i < scanned) {
        copy_run(o, src + i, scanned - i);
        o += scanned - i;
        i = scanned;
    }
#endif
    while (i < count) {
        if (!put_unit(src, i, avail, t, o, seen)) {
            return {i, static_cast<size_t>(o - dst), true, (seen & kChanged) != 0};
        }
    }
    return {i, static_cast<size_t>(o - dst), false, (seen & kChanged) != 0};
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
        if (pos == 0 && !r.stop && r.used < n) {
            // Room for the whole text at the first chunk's rate and a
            // sixteenth more; a text whose special characters thicken later
            // on grows it by doubling.
            const double rate = static_cast<double>(r.written) / static_cast<double>(r.used);
            result.reserve(static_cast<size_t>(rate * static_cast<double>(n) * 17.0 / 16.0) + 64);
        }
        result.append(chunk, r.written);
        changed = changed || r.changed;
        pos += r.used;
        if (r.stop) {
            break;
        }
    }
    if (result.capacity() - result.size() > result.size() / 4 + 64) {
        result.shrink_to_fit();  // the text ended well before its estimate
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
