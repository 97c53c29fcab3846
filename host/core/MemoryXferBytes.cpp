/*
 * Byte movers behind StreamUtil's memory streams. PointerXferBytes reads and writes a fixed block
 * and keeps every move inside it, while VectorXferBytes writes into a caller's vector and grows it
 * as needed. Both seek through SeekWithin, which clamps the target. The Create functions wrap them
 * in CXferStream, and a test hook records each write capacity requested.
 */
#include "core/MemoryXferBytes.h"

#include <algorithm>
#include <cstring>

#include "StreamUtil.h"

namespace pagehost {

namespace {
// Seeks within [0, limit]; anything outside clamps, so a later read or write
// can never leave the block.
uint32 SeekWithin(uint32 pos, uint32 end, uint32 limit, int32 offset, SeekFromWhere origin) {
    // An unknown origin leaves the position as it is. Example: pos 10, end 20, limit 32, offset
    // -25 from the end gives -5, which clamps to 0.
    int64 target = pos;
    switch (origin) {
        case kSeekFromStart:
            target = offset;
            break;
        case kSeekFromCurrent:
            target = static_cast<int64>(pos) + offset;
            break;
        case kSeekFromEnd:
            target = static_cast<int64>(end) + offset;
            break;
        default:
            return pos;
    }
    return static_cast<uint32>(std::clamp<int64>(target, 0, limit));
}
}  // namespace

uint32 PointerXferBytes::Read(void* destination, uint32 count) {
    if (!destination)
        return 0;
    // fEnd is the readable length, and a read past it returns fewer bytes and sets EOF; e.g. fPos
    // 8, fEnd 10, count 4 copies 2.
    const uint32 left = fPos < fEnd ? fEnd - fPos : 0;
    const uint32 n = std::min(count, left);
    if (n < count)
        fState = kStreamStateEOF;
    if (n)
        std::memcpy(destination, fBlock + fPos, n);
    fPos += n;
    return n;
}

uint32 PointerXferBytes::Write(void* source, uint32 count) {
    if (!source)
        return 0;
    // Writes stop at the block's size; a short write sets failure, and fEnd grows to the furthest
    // byte written.
    const uint32 room = fPos < fSize ? fSize - fPos : 0;
    const uint32 n = std::min(count, room);
    if (n < count)
        fState = kStreamStateFailure;
    if (n)
        std::memcpy(fBlock + fPos, source, n);
    fPos += n;
    fEnd = std::max(fEnd, fPos);
    return n;
}

uint32 PointerXferBytes::Seek(int32 offset, SeekFromWhere origin) {
    // A seek clears EOF so reading can go on, but leaves a write failure set.
    if (fState == kStreamStateEOF)
        fState = kStreamStateGood;
    fPos = SeekWithin(fPos, fEnd, fSize, offset, origin);
    return fPos;
}

uint32 VectorXferBytes::Write(void* source, uint32 count) {
    if (!source || count == 0)
        return 0;
    const auto* bytes = static_cast<const uchar*>(source);
    // Grows the vector only when the write runs past its end; otherwise bytes are overwritten in
    // place.
    if (fPos + static_cast<size_t>(count) > fSink->size())
        fSink->resize(fPos + size_t{count});
    std::memcpy(fSink->data() + fPos, bytes, count);
    fPos += count;
    return count;
}

uint32 VectorXferBytes::Seek(int32 offset, SeekFromWhere origin) {
    const auto size = static_cast<uint32>(fSink->size());
    // For a vector, end and limit are both its size, so a seek never lands past the data.
    fPos = SeekWithin(fPos, size, size, offset, origin);
    return fPos;
}

namespace {
std::vector<uint32>* gCapacitySink = nullptr;
}  // namespace

void SetPointerStreamCapacitySink(std::vector<uint32>* sink) {
    gCapacitySink = sink;
}

}  // namespace pagehost

namespace StreamUtil {

IPMStream* CreatePointerStreamWrite(char* buffer, uint32 capacity) {
    // The capacity is recorded as given, before a null buffer turns it into 0.
    if (pagehost::gCapacitySink)
        pagehost::gCapacitySink->push_back(capacity);
    if (!buffer)
        capacity = 0;
    return new CXferStream(
        std::make_unique<pagehost::PointerXferBytes>(reinterpret_cast<uchar*>(buffer), capacity, 0),
        false);
}

IPMStream* CreatePointerStreamRead(const char* buffer, uint32 size) {
    if (!buffer)
        size = 0;
    // The read side never writes through the block.
    return new CXferStream(std::make_unique<pagehost::PointerXferBytes>(
                               reinterpret_cast<uchar*>(const_cast<char*>(buffer)), size, size),
                           true);
}

IPMStream* CreateVectorStreamWrite(std::vector<uchar>* sink) {
    return new CXferStream(std::make_unique<pagehost::VectorXferBytes>(sink), false);
}

}  // namespace StreamUtil
