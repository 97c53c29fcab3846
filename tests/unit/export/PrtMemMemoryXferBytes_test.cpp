/*
 * Tests the in-memory transfer stream's contract: its zero-filled buffer, the data end as distinct
 * from the buffer size, the read, write and seek rules, buffer growth, and the limits at the top
 * of the 32-bit range. The fixture makes one stream per test and reaches it both through the host
 * interface that owns it and through a reference of the concrete type. The table-driven tests make
 * a fresh local stream for each case, so no case sees another's data or position.
 */
#include "export/PrtMemMemoryXferBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The tests read bytes up to kMiB - 1 of a fresh buffer and expect growth to add this much
// headroom.
constexpr uint32 kMiB = 0x100000;

class PrtMemMemoryXferBytesTest : public ::testing::Test {
protected:
    // Made through the host allocator and held through the host interface,
    // as the host's stream machinery would hold it.
    std::unique_ptr<IXferBytes> fOwner{new PrtMemMemoryXferBytes};
    // Must stay declared after fOwner, because members are initialised in declaration order;
    // declared first, it would bind through a pointer not yet set.
    PrtMemMemoryXferBytes& fStream = static_cast<PrtMemMemoryXferBytes&>(*fOwner);

    // Leaves out the terminating NUL, so the count written is strlen(text), e.g. 5 for "hello".
    uint32 WriteText(char const* text) {
        std::vector<char> bytes(text, text + std::strlen(text));
        return fStream.Write(bytes.data(), static_cast<uint32>(bytes.size()));
    }
};

TEST_F(PrtMemMemoryXferBytesTest, FreshStreamIsZeroFilledAndEmpty) {
    uchar const* buffer = fStream.getBufferPtr();
    ASSERT_NE(buffer, nullptr);
    // Samples every 4093rd byte rather than all of them; the step does not land on the last byte,
    // so the next line checks that one separately.
    for (uint32 i = 0; i < kMiB; i += 4093) {
        ASSERT_EQ(buffer[i], 0) << "byte " << i;
    }
    EXPECT_EQ(buffer[kMiB - 1], 0);
    EXPECT_EQ(fStream.GetStreamState(), kStreamStateGood);
    // Seeking 0 from the end answers the data length, which is 0 here even though the buffer
    // already holds a megabyte.
    EXPECT_EQ(fStream.Seek(0, kSeekFromEnd), 0u);
}

TEST_F(PrtMemMemoryXferBytesTest, ReadsBackWhatWasWrittenAndStopsAtTheEnd) {
    ASSERT_EQ(WriteText("hello"), 5u);
    EXPECT_EQ(fStream.Seek(0, kSeekFromStart), 0u);

    char out[10] = {};
    EXPECT_EQ(fStream.Read(out, 10), 5u);
    EXPECT_EQ(std::memcmp(out, "hello", 5), 0);
    EXPECT_EQ(fStream.GetStreamState(), kStreamStateEOF);
    EXPECT_EQ(fStream.Seek(0, kSeekFromCurrent), 5u);
    // Any seek clears the short-read state, whatever its origin.
    EXPECT_EQ(fStream.GetStreamState(), kStreamStateGood);
}

// Positions 1 to 4 end exactly at the data end (1 + 4 = 5), so the read is not short and the state
// stays good; EOF comes only from a read that gets fewer bytes than asked.
TEST_F(PrtMemMemoryXferBytesTest, FullReadLeavesTheStateGood) {
    ASSERT_EQ(WriteText("hello"), 5u);
    fStream.Seek(1, kSeekFromStart);
    char out[4] = {};
    EXPECT_EQ(fStream.Read(out, 4), 4u);
    EXPECT_EQ(std::memcmp(out, "ello", 4), 0);
    EXPECT_EQ(fStream.GetStreamState(), kStreamStateGood);
}

TEST_F(PrtMemMemoryXferBytesTest, NullPointersMoveNothing) {
    ASSERT_EQ(WriteText("abc"), 3u);
    fStream.Seek(0, kSeekFromStart);
    EXPECT_EQ(fStream.Write(nullptr, 3), 0u);
    EXPECT_EQ(fStream.Read(nullptr, 3), 0u);
    EXPECT_EQ(fStream.GetStreamState(), kStreamStateGood);
    // The position stays at 0 and the data end at 3, so a null pointer moves nothing whatever
    // count comes with it.
    EXPECT_EQ(fStream.Seek(0, kSeekFromCurrent), 0u);
    EXPECT_EQ(fStream.Seek(0, kSeekFromEnd), 3u);
}

TEST_F(PrtMemMemoryXferBytesTest, SeekOriginsMoveThePosition) {
    ASSERT_EQ(WriteText("0123456789"), 10u);
    // Each case first seeks to startPos from the start. For example, 50 past the end of 10 bytes
    // gives 60, and an origin that is not one of the three leaves the position at 6.
    static const struct {
        char const* name;
        uint32 startPos;
        int32 offset;
        SeekFromWhere origin;
        uint32 expected;
    } cases[] = {
        {"from start", 7, 3, kSeekFromStart, 3},
        {"forward from current", 2, 5, kSeekFromCurrent, 7},
        {"back from current", 7, -3, kSeekFromCurrent, 4},
        {"end of data", 2, 0, kSeekFromEnd, 10},
        {"back from end", 2, -4, kSeekFromEnd, 6},
        {"past the data is allowed", 0, 50, kSeekFromEnd, 60},
        {"unknown origin 0 stays", 6, 1, static_cast<SeekFromWhere>(0), 6},
        {"unknown origin 3 stays", 6, 1, static_cast<SeekFromWhere>(3), 6},
        {"unknown origin 8 stays", 6, 1, static_cast<SeekFromWhere>(8), 6},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        fStream.Seek(static_cast<int32>(c.startPos), kSeekFromStart);
        EXPECT_EQ(fStream.Seek(c.offset, c.origin), c.expected);
        // Confirms that the position was actually stored, not merely answered by the seek.
        EXPECT_EQ(fStream.Seek(0, kSeekFromCurrent), c.expected);
    }
}

TEST_F(PrtMemMemoryXferBytesTest, SetEndOfStreamTruncatesTheData) {
    ASSERT_EQ(WriteText("abcdefgh"), 8u);
    fStream.Seek(3, kSeekFromStart);
    // Cuts the data end to the current position, 3, so the later read of 8 bytes yields only
    // "abc".
    fStream.SetEndOfStream();
    EXPECT_EQ(fStream.Seek(0, kSeekFromEnd), 3u);

    fStream.Seek(0, kSeekFromStart);
    char out[8] = {};
    EXPECT_EQ(fStream.Read(out, 8), 3u);
    EXPECT_EQ(std::memcmp(out, "abc", 3), 0);
    EXPECT_EQ(fStream.GetStreamState(), kStreamStateEOF);
}

TEST_F(PrtMemMemoryXferBytesTest, WriteOverTheMiddleKeepsTheLength) {
    ASSERT_EQ(WriteText("abcdefgh"), 8u);
    fStream.Seek(2, kSeekFromStart);
    ASSERT_EQ(WriteText("XY"), 2u);
    // The write advances the position by 2, to 4, while the data end stays at 8 because the write
    // ends inside the data.
    EXPECT_EQ(fStream.Seek(0, kSeekFromCurrent), 4u);
    EXPECT_EQ(fStream.Seek(0, kSeekFromEnd), 8u);
    EXPECT_EQ(std::memcmp(fStream.getBufferPtr(), "abXYefgh", 8), 0);
}

TEST_F(PrtMemMemoryXferBytesTest, WritePastTheDataLeavesAZeroGap) {
    ASSERT_EQ(WriteText("abc"), 3u);
    // The position may pass the data end. Writing there extends the end to 12, and bytes 3 to 9
    // read back as zero because the buffer was zero-filled.
    fStream.Seek(10, kSeekFromStart);
    ASSERT_EQ(WriteText("xy"), 2u);
    EXPECT_EQ(fStream.Seek(0, kSeekFromEnd), 12u);

    fStream.Seek(0, kSeekFromStart);
    char out[12] = {};
    ASSERT_EQ(fStream.Read(out, 12), 12u);
    EXPECT_EQ(std::memcmp(out, "abc\0\0\0\0\0\0\0xy", 12), 0);
}

// The buffer grows to what a write needs plus 1 MiB, and keeps what it held.
TEST_F(PrtMemMemoryXferBytesTest, GrowsToTheNeededSizePlusOneMiB) {
    // With i * 7 + 1, neighbouring bytes differ, so the memcmp checks catch a lost or shifted byte
    // after a move.
    std::vector<uchar> data(kMiB);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uchar>(i * 7 + 1);
    }
    uchar const* first = fStream.getBufferPtr();
    ASSERT_EQ(fStream.Write(data.data(), kMiB), kMiB);
    uchar const* grown = fStream.getBufferPtr();
    // The test expects even this first 1 MiB write to move the buffer.
    EXPECT_NE(grown, first);
    EXPECT_EQ(fStream.Seek(0, kSeekFromCurrent), kMiB);
    EXPECT_EQ(fStream.Seek(0, kSeekFromEnd), kMiB);
    EXPECT_EQ(std::memcmp(grown, data.data(), kMiB), 0);

    // 0x200001 bytes: a write ending at 0x200000 still fits...
    uchar const tail[] = {0xAB, 0xCD};
    // This write covers 0x1FFFFE to 0x1FFFFF and ends at 2 * kMiB, the 1 MiB of data plus 1 MiB of
    // headroom, so the buffer pointer must not change.
    fStream.Seek(2 * kMiB - 2, kSeekFromStart);
    ASSERT_EQ(fStream.Write(const_cast<uchar*>(tail), 2), 2u);
    EXPECT_EQ(fStream.getBufferPtr(), grown);
    EXPECT_EQ(grown[2 * kMiB - 1], 0xCD);
    // ...and the headroom past the old data reads as zero.
    EXPECT_EQ(grown[kMiB + 12345], 0);

    // ...one byte more does not, and the data moves along.
    ASSERT_EQ(fStream.Write(const_cast<uchar*>(tail), 1), 1u);
    // From position 2 * kMiB, one byte needs 0x200001 bytes of buffer, so the buffer moves and all
    // earlier bytes must come along.
    uchar const* again = fStream.getBufferPtr();
    EXPECT_NE(again, grown);
    EXPECT_EQ(fStream.Seek(0, kSeekFromEnd), 2 * kMiB + 1);
    EXPECT_EQ(std::memcmp(again, data.data(), kMiB), 0);
    EXPECT_EQ(again[2 * kMiB - 1], 0xCD);
    EXPECT_EQ(again[2 * kMiB], 0xAB);
}

TEST_F(PrtMemMemoryXferBytesTest, ZeroCountWritesNothing) {
    uchar byte = 1;
    fStream.Seek(5, kSeekFromStart);
    EXPECT_EQ(fStream.Write(&byte, 0), 0u);
    EXPECT_EQ(fStream.Seek(0, kSeekFromCurrent), 5u);
    // A zero-count write past the data leaves the data end at 0 even though the position is 5.
    EXPECT_EQ(fStream.Seek(0, kSeekFromEnd), 0u);
}

// A seek may put the position anywhere; a read then yields only bytes that
// lie inside both the data and the buffer.
TEST_F(PrtMemMemoryXferBytesTest, ReadsNeverLeaveTheDataOrTheBuffer) {
    static const struct {
        char const* name;
        uint32 endOfStream;  // set with SetEndOfStream after writing "abcde"
        uint32 readFrom;
        uint32 count;
        uint32 expected;
    } cases[] = {
        {"at the end", 5, 5, 4, 0},
        {"past the data", 5, 100, 4, 0},
        {"past the buffer", 5, 3 * kMiB, 4, 0},
        {"near the top of 32 bits", 5, 0xFFFFFFF0u, 0x20, 0},
        {"data end past the buffer, read across its edge", 3 * kMiB, kMiB - 3, 10, 3},
        {"data end past the buffer, read beyond it", 3 * kMiB, 2 * kMiB, 10, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PrtMemMemoryXferBytes stream;
        char text[] = "abcde";
        ASSERT_EQ(stream.Write(text, 5), 5u);
        // endOfStream may be set past the buffer, here 3 MiB; the read from kMiB - 3 then yields 3
        // bytes, which shows the buffer still ends at kMiB.
        stream.Seek(static_cast<int32>(c.endOfStream), kSeekFromStart);
        stream.SetEndOfStream();
        stream.Seek(static_cast<int32>(c.readFrom), kSeekFromStart);

        std::vector<char> out(c.count, 'z');
        // The case "near the top of 32 bits" reads from 0xFFFFFFF0 for 0x20 bytes, whose end wraps
        // past 2^32; it must answer 0 rather than wrap.
        EXPECT_EQ(stream.Read(out.data(), c.count), c.expected);
        EXPECT_EQ(stream.GetStreamState(), kStreamStateEOF);
        EXPECT_EQ(stream.Seek(0, kSeekFromCurrent), c.readFrom + c.expected);
        // Bytes beyond the count answered must keep their 'z', so no read copies more than it
        // reports.
        for (uint32 i = c.expected; i < c.count; ++i) {
            ASSERT_EQ(out[i], 'z') << "byte " << i << " was written";
        }
    }
}

// A write that would end past 32 bits, or that needs more buffer than a
// 32-bit size can hold, cannot grow the buffer: it writes nothing and, as for
// any write whose buffer did not grow, answers its count.
TEST_F(PrtMemMemoryXferBytesTest, WritesThatCannotFitChangeNothing) {
    static const struct {
        char const* name;
        uint32 writeAt;
        uint32 count;
    } cases[] = {
        {"end wraps past 32 bits", 0xFFFFFFFEu, 4},
        {"end exactly 2^32", 0xFFFFFFFCu, 4},
        {"largest end", 0xFFFFFFFAu, 4},
        {"no room for the headroom", 0xFFF00000u, 16},
        {"huge count from the start", 0, 0xFFFFFFFFu},
    };
    std::vector<uchar> source(64, 0x5A);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PrtMemMemoryXferBytes stream;
        char text[] = "abc";
        ASSERT_EQ(stream.Write(text, 3), 3u);
        uchar const* buffer = stream.getBufferPtr();
        // The cast turns positions such as 0xFFFFFFFE into negative int32 offsets; the test still
        // expects a seek from the start to land on the unsigned position, as checked below.
        stream.Seek(static_cast<int32>(c.writeAt), kSeekFromStart);

        // Counts past the source's size are safe: nothing may be copied.
        EXPECT_EQ(stream.Write(source.data(), c.count), c.count);
        EXPECT_EQ(stream.getBufferPtr(), buffer);
        // A write that cannot grow the buffer also leaves the position and the data end as they
        // were. In the case "largest end", the end 0xFFFFFFFE fits in 32 bits but adding the 1 MiB
        // headroom does not.
        EXPECT_EQ(stream.Seek(0, kSeekFromCurrent), c.writeAt);
        EXPECT_EQ(stream.Seek(0, kSeekFromEnd), 3u);
        EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);
    }
}

}  // namespace
