// What the host tells its user while a wait cursor is up. On a terminal a
// spinner turns on standard error, followed by what the host is doing and
// how far it is; nothing is shown on a pipe or a file.
#pragma once

#include <string>

namespace pagehost {

// Sets the text beside the spinner ("rendering page 3 of 40") and draws it at
// once. Ignored while no wait cursor is up; cleared when the last goes down.
void ShowWaitStatus(const std::string& text);

// ShowWaitStatus("WHAT: page N of M") for the page at `index` (from 0) of
// `count` pages; nothing for an index outside them.
void ShowPageProgress(const std::string& what, int index, int count);

}  // namespace pagehost
