#include "export/PrtMemMemoryXferBytes.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "PMString.h"

namespace {

// The first buffer's size, and the headroom that every growth adds.
constexpr uint32 kGrowthBytes = 0x100000;

// How much of the buffer dumpState looks at.
constexpr std::size_t kDumpBytes = 2048;

constexpr uint64 kLargest32 = 0xFFFFFFFFu;

}  // namespace

PrtMemMemoryXferBytes::PrtMemMemoryXferBytes()
    : m_state(kStreamStateGood),
      m_end(0),
      m_pos(0),
      m_buffer(new uchar[kGrowthBytes]()),
      m_capacity(kGrowthBytes) {}

PrtMemMemoryXferBytes::~PrtMemMemoryXferBytes() {
    dumpState();
    delete[] m_buffer;
}

uint32 PrtMemMemoryXferBytes::Read(void* destination, uint32 count) {
    if (destination == nullptr) {
        return 0;
    }
    // A seek or SetEndOfStream may have put the position or the end of the
    // data anywhere; only bytes inside both the data and the buffer are read.
    uint32 const readableEnd = std::min(m_end, m_capacity);
    uint32 const left = m_pos < readableEnd ? readableEnd - m_pos : 0;
    uint32 n = count;
    if (n > left) {
        m_state = kStreamStateEOF;
        n = left;
    }
    if (n > 0) {
        std::memcpy(destination, m_buffer + m_pos, n);
        m_pos += n;
    }
    return n;
}

uint32 PrtMemMemoryXferBytes::Write(void* source, uint32 count) {
    if (source == nullptr) {
        return 0;
    }
    // Computed wide so that a position near the top of the 32-bit range
    // cannot wrap round into the buffer.
    uint64 const end = static_cast<uint64>(m_pos) + count;
    if (end > kLargest32) {
        return count;
    }
    if (end >= m_capacity) {
        resizeBuffer(end + 1);
    }
    if (count == 0 || end >= m_capacity) {
        return count;
    }
    std::memcpy(m_buffer + m_pos, source, count);
    m_pos = static_cast<uint32>(end);
    m_end = std::max(m_end, m_pos);
    return count;
}

uint32 PrtMemMemoryXferBytes::Seek(int32 offset, SeekFromWhere origin) {
    if (m_state == kStreamStateEOF) {
        m_state = kStreamStateGood;
    }
    // Unsigned arithmetic: a negative offset moves back, modulo 2^32.
    uint32 const delta = static_cast<uint32>(offset);
    switch (origin) {
        case kSeekFromStart:
            m_pos = delta;
            break;
        case kSeekFromCurrent:
            m_pos += delta;
            break;
        case kSeekFromEnd:
            m_pos = m_end + delta;
            break;
        default:
            break;
    }
    return m_pos;
}

void PrtMemMemoryXferBytes::Flush() {}

StreamState PrtMemMemoryXferBytes::GetStreamState() {
    return m_state;
}

void PrtMemMemoryXferBytes::SetEndOfStream() {
    m_end = m_pos;
}

uchar* PrtMemMemoryXferBytes::getBufferPtr() const {
    return m_buffer;
}

void PrtMemMemoryXferBytes::resizeBuffer(uint64 needed) {
    if (needed <= kGrowthBytes) {
        return;
    }
    uint64 const size = needed + kGrowthBytes;
    if (size > kLargest32) {
        return;
    }
    uchar* block = new (std::nothrow) uchar[size];
    if (block == nullptr) {
        return;
    }
    // The whole block is cleared, headroom included, so that bytes a later
    // seek-and-write skips over read back as zero rather than stale heap.
    std::memset(block, 0, size);
    std::memcpy(block, m_buffer, m_capacity);
    delete[] m_buffer;
    m_buffer = block;
    m_capacity = static_cast<uint32>(size);
}

void PrtMemMemoryXferBytes::dumpState() const {
    UTF16TextChar units[kDumpBytes / sizeof(UTF16TextChar)] = {};
    std::memcpy(units, m_buffer, kDumpBytes);
    PMString head;
    head.SetXString(units, static_cast<int32>(kDumpBytes / sizeof(UTF16TextChar)));
}
