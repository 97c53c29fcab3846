#include "render/FontCleanup.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace pagehost {

namespace {

// Destroyed with the host library's other statics, after every user of the
// caches (test programs and plug-ins included) is gone.
class FontCaches {
public:
    ~FontCaches() {
        if (!fUsed)
            return;
        cairo_debug_reset_static_data();
        FcFini();
    }
    void Use() { fUsed = true; }

private:
    bool fUsed = false;
};

FontCaches gFontCaches;

}  // namespace

void NoteFontsInUse() {
    gFontCaches.Use();
}

}  // namespace pagehost
