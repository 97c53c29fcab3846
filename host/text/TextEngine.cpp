#include "text/TextEngine.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <stdexcept>

#include "format/DocumentModel.h"

namespace pagehost {

const char* const kTextFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

constexpr const char* kTextFontFamily = "DejaVu Sans";

// Owns the engine, and hands the font caches back when the host library
// goes, so that leak checkers see a clean exit: destroyed with the library's
// other statics, after every user of the fonts (test programs and plug-ins
// included) is gone.
class FontCaches {
public:
    ~FontCaches() {
        if (!fEngine)
            return;
        fEngine.reset();
        cairo_debug_reset_static_data();
        // Pango loaded the system's configuration too (on a thread of its
        // own, which the engine's first font match has waited for).
        FcFini();
    }

    std::mutex mutex;
    std::unique_ptr<TextEngine> fEngine;
};

FontCaches gFontCaches;

}  // namespace

void GObjectUnref::operator()(void* object) const {
    if (object)
        g_object_unref(object);
}

TextEngine& TextEngine::Get() {
    std::lock_guard<std::mutex> lock(gFontCaches.mutex);
    if (!gFontCaches.fEngine)
        gFontCaches.fEngine.reset(new TextEngine());
    return *gFontCaches.fEngine;
}

TextEngine::TextEngine() {
    FcConfig* config = FcConfigCreate();
    if (!config)
        throw std::runtime_error("cannot make a font configuration");
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(kTextFontFile))) {
        FcConfigDestroy(config);
        throw std::runtime_error(std::string("cannot load the text font ") + kTextFontFile +
                                 " (install fonts-dejavu-core)");
    }
    fFontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!fFontMap) {
        FcConfigDestroy(config);
        throw std::runtime_error("cairo has no FreeType fonts");
    }
    // The font map keeps its own reference.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fFontMap), config);
    FcConfigDestroy(config);

    fContext = pango_font_map_create_context(fFontMap);
    pango_cairo_context_set_resolution(fContext, 72.0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(fContext, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(fContext, FALSE);
    PangoLanguage* language = pango_language_from_string("en");
    pango_context_set_language(fContext, language);
    // Loads the font now: Pango's font matching waits for its start-up work.
    MetricsAt(kDefaultPointSize);
}

TextEngine::~TextEngine() {
    if (fContext)
        g_object_unref(fContext);
    if (!fFontMap)
        return;
    // The font map's caches refer back to it; shutting it down breaks the
    // cycle, and it keeps its font configuration until told to let go.
    // Pango's matching thread may still hold it for a moment: wait (a
    // little) until it is gone, so that its fonts are released before the
    // process-wide caches are.
    pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(fFontMap));
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fFontMap), nullptr);
    GWeakRef gone;
    g_weak_ref_init(&gone, fFontMap);
    g_object_unref(fFontMap);
    for (int wait = 0; wait < 1000; ++wait) {
        gpointer still = g_weak_ref_get(&gone);
        if (!still)
            break;
        g_object_unref(still);
        g_usleep(1000);
    }
    g_weak_ref_clear(&gone);
}

FontMetrics TextEngine::MetricsAt(double pointSize) {
    auto found = fMetrics.find(pointSize);
    if (found != fMetrics.end())
        return found->second;
    PangoFontDescription* description = pango_font_description_from_string(kTextFontFamily);
    pango_font_description_set_absolute_size(description, pointSize * PANGO_SCALE);
    PangoFontMetrics* metrics = pango_context_get_metrics(fContext, description, nullptr);
    pango_font_description_free(description);
    FontMetrics out;
    out.ascent = double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    out.descent = double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    out.lineHeight = double(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    if (!(out.lineHeight > 0))
        out.lineHeight = out.ascent + out.descent;
    if (!(out.lineHeight > 0))
        out.lineHeight = 1.2 * pointSize;
    // Pango's own default tab stops are 8 spaces apart.
    LayoutPtr space = NewLayout(pointSize);
    pango_layout_set_text(space.get(), " ", 1);
    int width = 0;
    pango_layout_get_size(space.get(), &width, nullptr);
    out.tabWidth = std::max(1, 8 * width);
    fMetrics.emplace(pointSize, out);
    return out;
}

LayoutPtr TextEngine::NewLayout(double pointSize) {
    LayoutPtr layout(pango_layout_new(fContext));
    PangoFontDescription* description = pango_font_description_from_string(kTextFontFamily);
    pango_font_description_set_absolute_size(description, pointSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    return layout;
}

GList* TextEngine::Itemize(const char* text, int length, double pointSize) {
    PangoFontDescription* description = pango_font_description_from_string(kTextFontFamily);
    pango_font_description_set_absolute_size(description, pointSize * PANGO_SCALE);
    pango_context_set_font_description(fContext, description);
    pango_font_description_free(description);
    return pango_itemize(fContext, text, 0, length, nullptr, nullptr);
}

}  // namespace pagehost
