/*
 * Sums the host's time per kind of work into totals shared by all threads, one atomic per HostWork
 * kind; a ScopedHostWork times its scope and adds the result when destroyed, but only if it was
 * the outermost scope on its thread.
 */
#include "core/HostTiming.h"

#include <atomic>

namespace pagehost {

namespace {
std::array<std::atomic<std::int64_t>, static_cast<int>(HostWork::kCount)> gTotals{};
thread_local int tDepth = 0;
}  // namespace

HostTiming::Totals HostTiming::Get() {
    Totals totals{};
    for (size_t i = 0; i < totals.size(); ++i)
        totals[i] = gTotals[i].load();
    return totals;
}

void HostTiming::Reset() {
    for (auto& total : gTotals)
        total = 0;
}

void HostTiming::Add(HostWork kind, std::int64_t nanoseconds) {
    gTotals[static_cast<size_t>(kind)] += nanoseconds;
}

// tDepth++ == 0 marks the outermost scope; inner scopes still raise the depth, so the destructor
// lowers it for every scope.
ScopedHostWork::ScopedHostWork(HostWork kind) : fKind(kind), fOutermost(tDepth++ == 0) {
    if (fOutermost)
        fStart = std::chrono::steady_clock::now();
}

ScopedHostWork::~ScopedHostWork() {
    --tDepth;
    if (!fOutermost)
        return;
    const auto elapsed = std::chrono::steady_clock::now() - fStart;
    HostTiming::Add(fKind, std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

}  // namespace pagehost
