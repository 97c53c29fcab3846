/*
 * CXferStream moves bytes through an IXferBytes in the single direction chosen at construction.
 * Every typed transfer funnels into XferByte, and multi-byte values pass through XferBigEndian,
 * which reverses their bytes. A short transfer sets the stream state, after which every transfer
 * moves nothing until a Seek clears an end-of-file state.
 */
#include <cstring>

#include "IPMStream.h"

CXferStream::CXferStream(std::unique_ptr<IXferBytes> bytes, bool reading)
    : fBytes(std::move(bytes)), fReading(reading) {}

int32 CXferStream::XferByte(uchar* buffer, int32 count) {
    // A failed stream, a null buffer or a count of zero or less transfers nothing and answers 0.
    if (fState != kStreamStateGood || !buffer || count <= 0) {
        return 0;
    }
    const uint32 wanted = static_cast<uint32>(count);
    const uint32 moved = fReading ? fBytes->Read(buffer, wanted) : fBytes->Write(buffer, wanted);
    if (moved < wanted) {
        // A short read means end of file; a short write means failure.
        fState = fReading ? kStreamStateEOF : kStreamStateFailure;
    }
    return static_cast<int32>(moved);
}

void CXferStream::XferBigEndian(uchar* bytes, int32 size) {
    // Values travel big-endian whatever the machine's order.
    uchar wire[8];
    if (!fReading) {
        for (int32 i = 0; i < size; ++i)
            wire[i] = bytes[size - 1 - i];
    }
    if (XferByte(wire, size) != size) {
        if (fReading)
            std::memset(bytes, 0, static_cast<size_t>(size));
        return;
    }
    if (fReading) {
        for (int32 i = 0; i < size; ++i)
            bytes[i] = wire[size - 1 - i];
    }
}

void CXferStream::XferByte(uchar& value) {
    XferByte(&value, 1);
}

void CXferStream::XferBool(bool16& value) {
    // bool16 travels as a 16-bit integer.
    XferInt16(value);
}

void CXferStream::XferInt16(int16& value) {
    XferBigEndian(reinterpret_cast<uchar*>(&value), sizeof value);
}

void CXferStream::XferInt32(int32& value) {
    XferBigEndian(reinterpret_cast<uchar*>(&value), sizeof value);
}

void CXferStream::XferInt64(int64& value) {
    XferBigEndian(reinterpret_cast<uchar*>(&value), sizeof value);
}

void CXferStream::XferReal(PMReal& value) {
    static_assert(sizeof(PMReal) == 8, "PMReal travels as 8 bytes");
    XferBigEndian(reinterpret_cast<uchar*>(&value), sizeof value);
}

uint32 CXferStream::Seek(int32 offset, SeekFromWhere origin) {
    // Only an end-of-file state is cleared by a seek; a failure state stays.
    if (fState == kStreamStateEOF) {
        fState = kStreamStateGood;
    }
    return fBytes->Seek(offset, origin);
}

void CXferStream::Flush() {
    fBytes->Flush();
}

// Close only flushes; fBytes stays open.
void CXferStream::Close() {
    fBytes->Flush();
}
