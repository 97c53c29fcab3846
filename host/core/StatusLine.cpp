/*
 * Implements the terminal status line with two pieces of process-wide state: a mutex that
 * serializes every write to standard error here, and the width drawn last. Draw, Clear and
 * PrintAbove each read and update that width, so that every overwrite blanks exactly what was on
 * the line.
 */
#include "core/StatusLine.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace pagehost {

namespace {

// Guards gDrawn together with the writes that it describes.
std::mutex gMutex;
// Columns drawn last; 0 when the line is clear.
size_t gDrawn = 0;

void ClearLocked() {
    if (gDrawn == 0)
        return;
    // Blanks rather than an escape sequence: every terminal understands them.
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(gDrawn), "");
    std::fflush(stderr);
    gDrawn = 0;
}

}  // namespace

bool StatusLine::Shown() {
    // Decided at the first call only; a later redirection of standard error is not seen.
    static const bool shown = ::isatty(STDERR_FILENO) != 0;
    return shown;
}

void StatusLine::Draw(const std::string& text) {
    if (!Shown())
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    const size_t drawn = gDrawn;
    std::fprintf(stderr, "\r%s", text.c_str());
    // Example: after 20 drawn columns, a 12-character text leaves 8 old columns behind, so 8
    // blanks overwrite them and the text is drawn again to put the cursor after it.
    if (text.size() < drawn)
        std::fprintf(stderr, "%*s\r%s", static_cast<int>(drawn - text.size()), "", text.c_str());
    std::fflush(stderr);
    gDrawn = text.size();
}

void StatusLine::Clear() {
    if (!Shown())
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    ClearLocked();
}

void StatusLine::PrintAbove(const std::string& line) {
    // Shown is not checked here; when the line is not shown gDrawn stays 0, so ClearLocked does
    // nothing and the line is simply printed.
    std::lock_guard<std::mutex> lock(gMutex);
    ClearLocked();
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace pagehost
