#include "text/TextComposer.h"

#include <pango/pango.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "core/Unicode.h"
#include "text/TextEngine.h"

namespace pagehost {

namespace {

// Pango measures in 1/1024 points in an int; wider columns change nothing.
constexpr double kMaxColumnWidth = double(INT_MAX / PANGO_SCALE) - 1;
// Units of a paragraph shaped at a time; a line that runs past them has the
// stretch shaped again, twice as long.
constexpr std::int32_t kShapeUnits = 2048;

bool EndsLine(char16_t unit) {
    return unit == u'\r' || unit == u'\n' || unit == u'\u2028' || unit == u'\u2029';
}

// Units [from, to) of a story as Pango gets them: control characters and
// line ends as blanks, a surrogate without its partner as U+FFFD, so that
// every character of the UTF-8 stands for one unit or one pair. `units`
// gets the story index of each character. `to` never falls inside a pair
// (the callers see to that).
void ToPangoText(const std::u16string& text, std::int32_t from, std::int32_t to, std::string& utf8,
                 std::vector<std::int32_t>& units) {
    utf8.clear();
    units.clear();
    const std::u16string_view upTo(text.data(), static_cast<std::size_t>(to));
    for (std::int32_t i = from; i < to;) {
        units.push_back(i);
        const Decoded d = DecodeUtf16(upTo, static_cast<std::size_t>(i));
        char32_t c = d.codePoint;
        if ((c < 0x20 && c != u'\t') || (c >= 0x7F && c < 0xA0) ||
            (d.length == 1 && EndsLine(static_cast<char16_t>(c)))) {
            c = u' ';
        }
        AppendUtf8(utf8, c);  // a lone surrogate becomes U+FFFD
        i += static_cast<std::int32_t>(d.length);
    }
}

int PangoWidth(double points) {
    return static_cast<int>(std::lround(std::clamp(points, 0.0, kMaxColumnWidth) * PANGO_SCALE));
}

// Widths of the inline frames by their anchor's index.
class InlineWidths {
public:
    explicit InlineWidths(const Story& story) {
        for (const InlineFrame& frame : story.inlines)
            fWidths[frame.anchor] = frame.item.bounds.width();
    }
    double At(std::int32_t index) const {
        auto found = fWidths.find(index);
        return found == fWidths.end() ? 0 : found->second;
    }

private:
    std::unordered_map<std::int32_t, double> fWidths;
};

// Breaks the story into lines, greedily, as a layout application does.
// Pango finds the break opportunities (Unicode line breaking) and the
// grapheme boundaries, and shapes the text with the host font; the widths
// of a stretch of a paragraph are shaped once and serve every column width,
// so a thread whose columns differ in width shapes each paragraph once.
class LineBreaker {
public:
    LineBreaker(const Story& story, TextEngine& engine, const FontMetrics& metrics)
        : fStory(story),
          fText(story.text + kStoryEnd),
          fInlines(story),
          fEngine(engine),
          fTabWidth(metrics.tabWidth) {}

    std::int32_t Total() const { return static_cast<std::int32_t>(fText.size()); }
    bool EndsInsidePair(std::int32_t end) const {
        return end > 0 && SplitsSurrogatePair(fText, static_cast<std::size_t>(end));
    }

    // The line that starts at `start` in a column `width` points wide,
    // taking no unit at or past `limit`.
    ComposedLine Next(std::int32_t start, double width, std::int32_t limit) {
        if (start >= limit)
            return ComposedLine{start, 0};
        if (EndsLine(fText[static_cast<std::size_t>(start)]))
            return ComposedLine{start, 1};
        if (fShaped.limit != limit || start < fShaped.from || start >= fShaped.to)
            Shape(start, limit, kShapeUnits);
        const int room = std::max(1, PangoWidth(width));
        std::int32_t end = Break(start, room);
        while (end < 0) {
            Shape(start, limit, std::max<std::int64_t>(kShapeUnits, 2 * (fShaped.to - start)));
            end = Break(start, room);
        }
        std::int32_t length = end - start;
        // The return that ends the paragraph belongs to its last line.
        if (end == fShaped.to && fShaped.whole && end < limit)
            ++length;
        return ComposedLine{start, length};
    }

private:
    enum : std::uint8_t {
        kCharStart = 1,  // the unit starts a character
        kBreak = 2,      // a line may break before it
        kCluster = 4,    // a grapheme starts with it
        kWhite = 8,      // white space: hangs at the end of a line
        kTab = 16,
    };

    // A stretch of a paragraph, shaped: per unit from `from`, its advance in
    // Pango units (0 for the second unit of a pair) and its flags.
    struct Shaped {
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::int32_t limit = -1;
        bool whole = false;  // `to` ends the paragraph, or is the limit
        std::vector<int> width;
        std::vector<std::uint8_t> flags;
    };

    // Shapes up to `units` units of the paragraph from `start`.
    void Shape(std::int32_t start, std::int32_t limit, std::int64_t units) {
        std::int32_t cap = static_cast<std::int32_t>(std::min<std::int64_t>(limit, start + units));
        if (cap < limit && EndsInsidePair(cap))
            --cap;
        std::int32_t end = start;
        while (end < cap && !EndsLine(fText[static_cast<std::size_t>(end)]))
            ++end;
        fShaped.from = start;
        fShaped.to = end;
        fShaped.limit = limit;
        fShaped.whole = end < cap || cap == limit;
        fShaped.width.assign(static_cast<std::size_t>(end - start), 0);
        fShaped.flags.assign(static_cast<std::size_t>(end - start), 0);
        ToPangoText(fText, start, end, fUtf8, fUnits);
        const auto chars = static_cast<int>(fUnits.size());

        std::lock_guard<std::mutex> lock(fEngine.Lock());
        GList* items =
            fEngine.Itemize(fUtf8.data(), static_cast<int>(fUtf8.size()), fStory.pointSize);
        PangoGlyphString* glyphs = pango_glyph_string_new();
        std::vector<int> widths;
        int first = 0;  // the item's first character
        for (GList* l = items; l; l = l->next) {
            auto* item = static_cast<PangoItem*>(l->data);
            pango_shape_full(fUtf8.data() + item->offset, item->length, fUtf8.data(),
                             static_cast<int>(fUtf8.size()), &item->analysis, glyphs);
            PangoGlyphItem glyphItem{item, glyphs, 0, 0, 0};
            widths.assign(static_cast<std::size_t>(item->num_chars), 0);
            pango_glyph_item_get_logical_widths(&glyphItem, fUtf8.data(), widths.data());
            for (int k = 0; k < item->num_chars && first + k < chars; ++k)
                fShaped.width[static_cast<std::size_t>(fUnits[first + k] - start)] = widths[k];
            first += item->num_chars;
        }
        pango_glyph_string_free(glyphs);
        g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));

        fAttrs.resize(static_cast<std::size_t>(chars) + 1);
        pango_get_log_attrs(fUtf8.data(), static_cast<int>(fUtf8.size()), -1,
                            pango_language_from_string("en"), fAttrs.data(), chars + 1);
        for (int k = 0; k < chars; ++k) {
            const auto at = static_cast<std::size_t>(fUnits[k] - start);
            const PangoLogAttr& attr = fAttrs[static_cast<std::size_t>(k)];
            std::uint8_t flags = kCharStart;
            if (attr.is_line_break)
                flags |= kBreak;
            if (attr.is_cursor_position)
                flags |= kCluster;
            if (attr.is_white)
                flags |= kWhite;
            const char16_t unit = fText[static_cast<std::size_t>(fUnits[k])];
            if (unit == u'\t')
                flags |= kTab;
            if (unit == kAnchorCharacter)
                fShaped.width[at] = PangoWidth(fInlines.At(fUnits[k]));
            fShaped.flags[at] = flags;
        }
    }

    // Where the line from `start` ends in `room` Pango units: before the
    // last break opportunity ahead of the first character that does not
    // fit (white space hangs and never overflows); in a word longer than
    // the line, before the first grapheme that does not fit, a line holding
    // at least one. -1 when the shaped stretch ends first and more of the
    // paragraph follows.
    std::int32_t Break(std::int32_t start, int room) const {
        const Shaped& s = fShaped;
        const auto flags = [&s](std::int32_t i) {
            return s.flags[static_cast<std::size_t>(i - s.from)];
        };
        std::int64_t x = 0;
        std::int32_t lastBreak = -1;
        for (std::int32_t i = start; i < s.to; ++i) {
            const std::uint8_t f = flags(i);
            if (!(f & kCharStart))
                continue;
            if (i > start && (f & kBreak))
                lastBreak = i;
            const int advance = (f & kTab) ? fTabWidth - static_cast<int>(x % fTabWidth)
                                           : s.width[static_cast<std::size_t>(i - s.from)];
            if (i > start && !(f & kWhite) && x + advance > room) {
                if (lastBreak > start)
                    return lastBreak;
                std::int32_t at = i;
                while (at > start && !(flags(at) & kCluster))
                    --at;
                if (at > start)
                    return at;
                for (at = start + 1; at < s.to; ++at) {
                    if (flags(at) & kCluster)
                        return at;
                }
                return s.whole ? s.to : -1;
            }
            x += advance;
        }
        return s.whole ? s.to : -1;
    }

    const Story& fStory;
    const std::u16string fText;  // the story with its final return
    const InlineWidths fInlines;
    TextEngine& fEngine;
    const int fTabWidth;
    Shaped fShaped;
    std::string fUtf8;
    std::vector<std::int32_t> fUnits;
    std::vector<PangoLogAttr> fAttrs;
};

// Fills `column` with lines from `pos` up to `limit`; gives the new position.
std::int32_t FillColumn(LineBreaker& breaker, const FontMetrics& metrics, ComposedColumn& column,
                        std::int32_t pos, std::int32_t limit) {
    column.start = pos;
    const double width = column.box.width();
    const double height = column.box.height();
    if (width > 0 && height > 0) {
        // A line fits while its line height ends within the column; the
        // tolerance keeps a column made to hold n lines from losing one to
        // rounding.
        const double fits = std::floor(height / metrics.lineHeight + 1e-9);
        for (double row = 0; row < fits && pos < limit; ++row) {
            ComposedLine line = breaker.Next(pos, width, limit);
            if (line.length <= 0)
                break;
            line.x = column.box.left;
            line.baseline = column.box.top + row * metrics.lineHeight + metrics.ascent;
            column.lines.push_back(line);
            pos += line.length;
        }
    }
    column.span = pos - column.start;
    return pos;
}

}  // namespace

std::vector<Rect> ColumnBoxes(const Rect& frame, int columns, const Rect& insets, double gutter) {
    const int count = std::max(1, columns);
    const double left = std::min(frame.right, frame.left + insets.left);
    const double right = std::max(left, frame.right - insets.right);
    const double top = std::min(frame.bottom, frame.top + insets.top);
    const double bottom = std::max(top, frame.bottom - insets.bottom);
    const double width = std::max(0.0, (right - left - (count - 1) * gutter) / count);
    std::vector<Rect> boxes;
    boxes.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double at = std::min(right, left + k * (width + gutter));
        // The last column ends exactly on the frame's edge.
        const double end = k + 1 == count && width > 0 ? right : std::min(right, at + width);
        boxes.push_back(Rect{at, top, end, bottom});
    }
    return boxes;
}

std::vector<ComposedFrame> ComposeStory(const Story& story, const std::vector<FrameSetup>& frames) {
    std::vector<ComposedFrame> composed(frames.size());
    if (frames.empty())
        return composed;
    TextEngine& engine = TextEngine::Get();
    FontMetrics metrics;
    {
        std::lock_guard<std::mutex> lock(engine.Lock());
        metrics = engine.MetricsAt(story.pointSize);
    }
    LineBreaker breaker(story, engine, metrics);
    const std::int32_t total = breaker.Total();
    std::int32_t pos = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const FrameSetup& setup = frames[k];
        ComposedFrame& frame = composed[k];
        frame.start = pos;
        frame.pointSize = story.pointSize;
        frame.damaged = setup.damaged;
        for (const Rect& box :
             ColumnBoxes(setup.bounds, setup.columns, setup.insets, setup.gutter)) {
            frame.columns.emplace_back();
            frame.columns.back().box = box;
            frame.columns.back().start = pos;
        }
        if (setup.damaged)
            continue;
        std::int32_t limit = total;
        if (setup.fixedSpan) {
            std::int64_t span = std::max<std::int32_t>(0, *setup.fixedSpan);
            span = std::min<std::int64_t>(span, total - pos);
            if (span > 0 && breaker.EndsInsidePair(static_cast<std::int32_t>(pos + span)))
                --span;
            limit = static_cast<std::int32_t>(pos + span);
        }
        for (ComposedColumn& column : frame.columns)
            pos = FillColumn(breaker, metrics, column, pos, limit);
        if (setup.fixedSpan) {
            frame.columns.back().span += limit - pos;
            pos = limit;
        }
        frame.span = pos - frame.start;
    }
    return composed;
}

void SetLineText(PangoLayout* layout, const Story& story, std::int32_t from, std::int32_t to) {
    const std::int32_t units = static_cast<std::int32_t>(story.text.size());
    from = std::clamp(from, 0, units);
    to = std::clamp(to, from, units);
    std::string utf8;
    std::vector<std::int32_t> starts;
    ToPangoText(story.text, from, to, utf8, starts);
    // An inline frame's anchor takes its frame's width and shows nothing.
    PangoAttrList* attributes = pango_attr_list_new();
    const char* at = utf8.data();
    for (const std::int32_t unit : starts) {
        const char* next = g_utf8_next_char(at);
        if (story.text[static_cast<std::size_t>(unit)] == kAnchorCharacter) {
            double width = 0;
            for (const InlineFrame& frame : story.inlines) {
                if (frame.anchor == unit)
                    width = frame.item.bounds.width();
            }
            PangoRectangle box{0, 0, PangoWidth(width), 0};
            PangoAttribute* shape = pango_attr_shape_new(&box, &box);
            shape->start_index = static_cast<guint>(at - utf8.data());
            shape->end_index = static_cast<guint>(next - utf8.data());
            pango_attr_list_insert(attributes, shape);
        }
        at = next;
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
}

}  // namespace pagehost
