// The status line: one line on standard error, redrawn in place, that shows
// what the host is busy with ("| rendering page 3 of 40"). It exists only
// when standard error is a terminal; on a pipe or a file every call does
// nothing, so logs and captured output never see it. The host's messages
// clear it before they print, and it is drawn again at its next change.
#pragma once

#include <string>

namespace pagehost {

class StatusLine {
public:
    // Whether the line is drawn at all (standard error is a terminal).
    static bool Shown();
    // Draws `text` in place of what the line showed.
    static void Draw(const std::string& text);
    // Removes the line from the screen; the cursor is back at its start.
    static void Clear();
    // Prints `line` and a line feed on standard error where the status line
    // stood, which is drawn again at its next change or turn.
    static void PrintAbove(const std::string& line);
};

}  // namespace pagehost
