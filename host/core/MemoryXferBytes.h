// Byte movers over memory: a fixed block (caller memory) and a growing vector.
#pragma once

#include <vector>

#include "IPMStream.h"

namespace pagehost {

// Reads from or writes into a fixed block; never touches memory past it.
class PointerXferBytes final : public IXferBytes {
public:
    PointerXferBytes(uchar* block, uint32 size, uint32 length)
        : fBlock(block), fSize(size), fEnd(length) {}

    uint32 Read(void* destination, uint32 count) override;
    uint32 Write(void* source, uint32 count) override;
    uint32 Seek(int32 offset, SeekFromWhere origin) override;
    void Flush() override {}
    StreamState GetStreamState() override { return fState; }
    void SetEndOfStream() override { fEnd = fPos; }

    uint32 Position() const { return fPos; }

private:
    uchar* fBlock;
    uint32 fSize;
    uint32 fEnd;
    uint32 fPos = 0;
    StreamState fState = kStreamStateGood;
};

// While a sink is set, every StreamUtil::CreatePointerStreamWrite appends the
// capacity it was given, so tests can see how large the buffers handed to it
// were without touching their memory. Null stops it. One thread.
void SetPointerStreamCapacitySink(std::vector<uint32>* sink);

// Appends to a vector that someone else owns.
class VectorXferBytes final : public IXferBytes {
public:
    explicit VectorXferBytes(std::vector<uchar>* sink) : fSink(sink) {}

    uint32 Read(void*, uint32) override { return 0; }
    uint32 Write(void* source, uint32 count) override;
    uint32 Seek(int32 offset, SeekFromWhere origin) override;
    void Flush() override {}
    StreamState GetStreamState() override { return kStreamStateGood; }
    void SetEndOfStream() override { fSink->resize(fPos); }

private:
    std::vector<uchar>* fSink;
    uint32 fPos = 0;
};

}  // namespace pagehost
