// Streams. IXferBytes moves raw bytes to and from some medium (memory, a
// file); IPMStream sits on top and transfers typed values, big-endian, in the
// direction it was made for. A stream that ends early goes to a failed state
// and transfers nothing more.
#pragma once

#include <memory>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IPMUnknown.h"

enum StreamState : int32 { kStreamStateGood = 0, kStreamStateEOF = 1, kStreamStateFailure = 2 };
enum SeekFromWhere : int32 { kSeekFromStart = 1, kSeekFromCurrent = 2, kSeekFromEnd = 4 };

class IXferBytes {
public:
    virtual ~IXferBytes() = default;
    // Answers the number of bytes copied.
    virtual uint32 Read(void* destination, uint32 count) = 0;
    // Answers the number of bytes accepted.
    virtual uint32 Write(void* source, uint32 count) = 0;
    // Answers the new position.
    virtual uint32 Seek(int32 offset, SeekFromWhere origin) = 0;
    virtual void Flush() = 0;
    virtual StreamState GetStreamState() = 0;
    virtual void SetEndOfStream() = 0;
};

class IPMStream : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPMSTREAM;

    virtual bool16 IsReading() const = 0;
    virtual bool16 IsWriting() const = 0;
    virtual StreamState GetStreamState() const = 0;
    virtual void SetStreamState(StreamState state) = 0;

    // Bulk transfer; answers the number of bytes moved.
    virtual int32 XferByte(uchar* buffer, int32 count) = 0;
    virtual void XferByte(uchar& value) = 0;
    virtual void XferBool(bool16& value) = 0;
    virtual void XferInt16(int16& value) = 0;
    virtual void XferInt32(int32& value) = 0;
    virtual void XferInt64(int64& value) = 0;
    virtual void XferReal(PMReal& value) = 0;

    // Answers the new position.
    virtual uint32 Seek(int32 offset, SeekFromWhere origin) = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;
};

// An IPMStream over an IXferBytes that it owns.
class PAGEHOST_EXPORT CXferStream : public CRefCounted<IPMStream> {
public:
    CXferStream(std::unique_ptr<IXferBytes> bytes, bool reading);

    bool16 IsReading() const override { return fReading; }
    bool16 IsWriting() const override { return !fReading; }
    StreamState GetStreamState() const override { return fState; }
    void SetStreamState(StreamState state) override { fState = state; }

    int32 XferByte(uchar* buffer, int32 count) override;
    void XferByte(uchar& value) override;
    void XferBool(bool16& value) override;
    void XferInt16(int16& value) override;
    void XferInt32(int32& value) override;
    void XferInt64(int64& value) override;
    void XferReal(PMReal& value) override;

    uint32 Seek(int32 offset, SeekFromWhere origin) override;
    void Flush() override;
    void Close() override;

    IXferBytes* GetXferBytes() const { return fBytes.get(); }

private:
    void XferBigEndian(uchar* bytes, int32 size);

    std::unique_ptr<IXferBytes> fBytes;
    bool fReading;
    StreamState fState = kStreamStateGood;
};
