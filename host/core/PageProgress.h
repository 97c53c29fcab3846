// How far a job over a document's pages has come ("rendering page previews:
// page 3 of 40"). The rooms that do such jobs (render) report each page
// here; the one that shows it to the user (ui's wait cursor) says where the
// reports go while it is up. So the work never reaches up to what shows it.
#pragma once

#include <functional>
#include <string>

namespace pagehost {

class PageProgress {
public:
    // Receives each report as "WHAT: page N of M".
    using Sink = std::function<void(const std::string& text)>;

    // Sends the reports to `sink` from now on; an empty sink drops them, as
    // they are dropped before any sink is set.
    static void SetSink(Sink sink);
    // Reports the page at `index` (from 0) of `count` pages; nothing for an
    // index outside them.
    static void Report(const std::string& what, int index, int count);
};

}  // namespace pagehost
