// Time the host spends on its own heavy work, by kind, so a benchmark can
// tell the host's share of a save from the plug-in's. Only the outermost
// scope on a thread counts: PDF writing that draws pages is PDF writing.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace pagehost {

enum class HostWork : int {
    RenderingAndJpeg,  // a page snapshot drawn and encoded as JPEG
    PdfWriting,        // a document exported to PDF
    Metadata,          // XMP properties set, removed, serialised
    FileWrite,         // a document formatted and written to disk
    kCount,
};

class HostTiming {
public:
    using Totals = std::array<std::int64_t, static_cast<int>(HostWork::kCount)>;  // nanoseconds

    static Totals Get();
    static void Reset();
    static void Add(HostWork kind, std::int64_t nanoseconds);
};

class ScopedHostWork {
public:
    explicit ScopedHostWork(HostWork kind);
    ~ScopedHostWork();
    ScopedHostWork(const ScopedHostWork&) = delete;
    ScopedHostWork& operator=(const ScopedHostWork&) = delete;

private:
    HostWork fKind;
    bool fOutermost;
    std::chrono::steady_clock::time_point fStart;
};

}  // namespace pagehost
