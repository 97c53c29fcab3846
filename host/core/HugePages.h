// Large buffers and the kernel's huge pages.
//
// A buffer of tens of megabytes that is filled once (a document file's text,
// its packet) takes a page fault for every 4 KiB page when it is first
// written. On virtual machines a fault costs microseconds: a description's
// packet took longer to fault in than to copy. Where the kernel hands out
// huge pages on request only, asking for them makes it one fault per 2 MiB.
#pragma once

#include <cstddef>

namespace pagehost {

// Asks for huge pages over the whole 2 MiB pages that [data, data + size)
// holds, before they are written. Buffers under a few megabytes, and
// kernels without huge pages, are left as they are; nothing fails.
void AdviseHugePages(const void* data, std::size_t size);

}  // namespace pagehost
