// The host's one typesetting font and the Pango machinery around it.
//
// Composition and drawing must give the same answer on every machine, so the
// host never asks the system which fonts it has: a private fontconfig
// configuration holds exactly one font file (DejaVu Sans, Debian's
// fonts-dejavu-core), and every layout the host makes comes from one Pango
// context over it. Metrics are unhinted and glyph positions unrounded, at 72
// dpi, so one Pango unit is 1/1024 point whatever the target's resolution.
//
// One engine per process, made on first use. Pango contexts are not safe
// for use from several threads at once: callers hold Lock() while they make
// or use layouts.
#pragma once

#include <pango/pango.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace pagehost {

// The font file the host typesets with.
extern const char* const kTextFontFile;

struct FontMetrics {
    double ascent = 0;      // points above the baseline
    double descent = 0;     // points below it
    double lineHeight = 0;  // the distance of baselines of two lines
    int tabWidth = 0;       // Pango units between tab stops: 8 spaces
};

struct GObjectUnref {
    void operator()(void* object) const;
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;

class TextEngine {
public:
    // The process's engine; throws std::runtime_error naming the font file
    // when it cannot be loaded.
    static TextEngine& Get();

    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    std::mutex& Lock() { return fMutex; }

    // The font's metrics at `pointSize`. Hold Lock().
    FontMetrics MetricsAt(double pointSize);
    // A layout in the host font at `pointSize`: one line unless given a
    // width. Hold Lock().
    LayoutPtr NewLayout(double pointSize);
    // Pango's items of `length` bytes of UTF-8 in the host font at
    // `pointSize` (free with g_list_free_full and pango_item_free). Hold
    // Lock().
    GList* Itemize(const char* text, int length, double pointSize);

private:
    TextEngine();

    std::mutex fMutex;
    PangoFontMap* fFontMap = nullptr;
    PangoContext* fContext = nullptr;
    std::map<double, FontMetrics> fMetrics;
};

}  // namespace pagehost
