// Cairo and fontconfig keep process-wide font caches once text is drawn.
// The host hands them back when the process ends, so that leak checkers see
// a clean exit; nothing else depends on it.
#pragma once

namespace pagehost {

// Called before text is drawn: arms the release at the end of the process.
void NoteFontsInUse();

}  // namespace pagehost
