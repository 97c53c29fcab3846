// PrtMemMemoryXferBytes: a growable in-memory byte stream behind the host's
// IXferBytes, so that the host's stream machinery can read and write a block
// of memory through it.
//
// The stream owns one buffer, 1 MiB at construction and only ever replaced by
// a larger one. The bytes from 0 up to the end of the data are the content;
// writes keep at least one byte of buffer beyond the data. A seek may move
// the position anywhere (it is not checked against the data or the buffer),
// so reads and writes check their own bounds: no byte outside the buffer is
// ever read or written.
//
// Nothing is reported beyond the results: a short read shows in its smaller
// result and in the EOF state, and a write whose buffer cannot grow to hold it
// answers its count although nothing was written.
//
// Not thread-safe; one owner at a time. Not copyable: it owns its buffer.
#pragma once

#include <cstddef>

#include "IPMStream.h"
#include "K2Memory.h"
#include "PMTypes.h"

class PrtMemMemoryXferBytes : public IXferBytes {
public:
    // Allocates the first buffer, zero-filled. An allocation failure (the
    // allocator's exception) passes to the caller.
    PrtMemMemoryXferBytes();
    ~PrtMemMemoryXferBytes() override;

    PrtMemMemoryXferBytes(PrtMemMemoryXferBytes const&) = delete;
    PrtMemMemoryXferBytes& operator=(PrtMemMemoryXferBytes const&) = delete;

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    // Copies up to `count` bytes from the position to `destination` and moves
    // the position on by as many. When fewer are left (in the data and in the
    // buffer), copies those, 0 when the position is at or past the end, and
    // sets the state to kStreamStateEOF. A null destination reads nothing and
    // answers 0.
    uint32 Read(void* destination, uint32 count) override;

    // Copies `count` bytes from `source` to the position, growing the buffer
    // when needed, moves the position past them and raises the end of the
    // data to there. Answers `count`, also when the buffer could not grow (or
    // the write would end beyond 32 bits) and nothing was written. A null
    // source writes nothing and answers 0.
    uint32 Write(void* source, uint32 count) override;

    // Resets an EOF state, then moves the position: to `offset`
    // (kSeekFromStart), by `offset` (kSeekFromCurrent) or to the end of the
    // data plus `offset` (kSeekFromEnd); any other origin leaves it. Answers
    // the position. Positions wrap modulo 2^32 and are not bounded here.
    uint32 Seek(int32 offset, SeekFromWhere origin) override;

    void Flush() override;
    StreamState GetStreamState() override;

    // Makes the current position the end of the data.
    void SetEndOfStream() override;

    // The buffer; valid until the next write that grows it or destruction.
    uchar* getBufferPtr() const;

private:
    // Replaces the buffer by a zero-filled one of `needed` bytes plus 1 MiB,
    // holding the old bytes at its start. Changes nothing for a size at or
    // below the first buffer's, for a size the 32-bit capacity cannot hold,
    // or when the allocator returns no block.
    void resizeBuffer(uint64 needed);

    // Takes a look at the head of the buffer as a host string and drops it.
    void dumpState() const;

    StreamState m_state;
    uint32 m_end;
    uint32 m_pos;
    uchar* m_buffer;
    uint32 m_capacity;
};
