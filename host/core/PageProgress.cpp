#include "core/PageProgress.h"

#include <utility>

namespace pagehost {
namespace {

// Set and used on the host's thread only.
PageProgress::Sink& TheSink() {
    static PageProgress::Sink sink;
    return sink;
}

}  // namespace

void PageProgress::SetSink(Sink sink) {
    TheSink() = std::move(sink);
}

void PageProgress::Report(const std::string& what, int index, int count) {
    if (index < 0 || index >= count || !TheSink())
        return;
    TheSink()(what + ": page " + std::to_string(index + 1) + " of " + std::to_string(count));
}

}  // namespace pagehost
