/*
 * Checks the XMP toolkit's client calls as this program uses them. Paired Initialize and Terminate
 * calls are counted. OpenFile is tried on many kinds of file with smart-handler or packet-scanning
 * options. GetXMP must give the tree, the raw packet and its offset in the file. SerializeToBuffer
 * must honour its layout options. Each test gets its own temporary folder from the fixture.
 * TaggedJpeg writes a JPEG there and puts a packet holding the guid element into it. A file must
 * be opened before GetXMP, and one SXMPFiles object takes only one file.
 */
#include "model/XmpClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "unit/model/XmpFixtures.h"

namespace {

using namespace xmpfixtures;

// Tests search for this exact element text in a serialized tree, and for its attribute form in
// compact output.
const char kGuidElement[] = "<QEX5_Layout_Tag:guid>G-1</QEX5_Layout_Tag:guid>";

class XmpClient : public XmpToolkitTest {
protected:
    std::string TaggedJpeg(const std::string& name) {
        const std::string path = fDir.Path(name);
        WriteJpeg(path);
        PutXmp(path, Packet(kGuidElement));
        return path;
    }

    TempDir fDir;
};

// Initializing SXMPMeta and then SXMPFiles each add one to the count, and each Terminate takes one
// away, ending at the count seen before.
TEST_F(XmpClient, InitializeAndTerminateEachHoldOneCount) {
    const int before = ToolkitInitCount();
    ASSERT_TRUE(SXMPMeta::Initialize());
    EXPECT_EQ(ToolkitInitCount(), before + 1);
    ASSERT_TRUE(SXMPFiles::Initialize());
    EXPECT_EQ(ToolkitInitCount(), before + 2);
    SXMPFiles::Terminate();
    EXPECT_EQ(ToolkitInitCount(), before + 1);
    SXMPMeta::Terminate();
    EXPECT_EQ(ToolkitInitCount(), before);
}

// The cut file holds the first half of the tagged JPEG's bytes. The directory and the pipe exist
// but are not regular files.
TEST_F(XmpClient, OpenFileAnswersByFileAndHandler) {
    enum Outcome { kOpens, kDoesNotOpen, kThrows };
    const std::string jpeg = TaggedJpeg("tagged.jpg");
    const std::string cut = fDir.Path("cut.jpg");
    const std::string bytes = ReadBytes(jpeg);
    WriteBytes(cut, bytes.substr(0, bytes.size() / 2));
    const std::string pdf = fDir.Path("placed.pdf");
    WriteBytes(pdf, Pdf(WrappedPacket(kGuidElement)));
    const std::string text = fDir.Path("notes.txt");
    WriteBytes(text, "plain text\n");
    const std::string empty = fDir.Path("empty.jpg");
    WriteBytes(empty, "");
    const std::string folder = fDir.Path("folder");
    ::mkdir(folder.c_str(), 0755);
    const std::string pipe = fDir.Path("pipe");
    ::mkfifo(pipe.c_str(), 0644);
    const std::string link = fDir.Path("link.jpg");
    std::filesystem::create_symlink(jpeg, link);

    // Every option set opens for reading and only for XMP; `smart` asks for a format handler and
    // `scan` asks for a search of the bytes for a packet.
    const XMP_OptionBits read = kXMPFiles_OpenForRead | kXMPFiles_OpenOnlyXMP;
    const XMP_OptionBits smart = read | kXMPFiles_OpenUseSmartHandler;
    const XMP_OptionBits scan = read | kXMPFiles_OpenUsePacketScanning;
    const struct {
        const char* name;
        std::string path;
        XMP_OptionBits options;
        Outcome outcome;
    } cases[] = {
        {"JPEG, smart handler", jpeg, smart, kOpens},
        {"link to a JPEG", link, smart, kOpens},
        {"PDF has no smart handler", pdf, smart, kDoesNotOpen},
        {"PDF, packet scanning", pdf, scan, kOpens},
        {"text, smart handler", text, smart, kDoesNotOpen},
        {"text, packet scanning", text, scan, kOpens},
        {"empty file", empty, smart, kDoesNotOpen},
        {"missing file", fDir.Path("gone.jpg"), scan, kDoesNotOpen},
        {"directory", folder, scan, kDoesNotOpen},
        {"pipe", pipe, scan, kDoesNotOpen},
        {"truncated JPEG", cut, smart, kThrows},
    };
    // Each case uses a fresh SXMPFiles. A case that throws must carry a nonzero error ID and a
    // message naming the path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SXMPFiles file;
        try {
            const bool opened = file.OpenFile(c.path.c_str(), kXMP_UnknownFile, c.options);
            EXPECT_NE(c.outcome, kThrows);
            EXPECT_EQ(opened, c.outcome == kOpens);
        } catch (const XMP_Error& e) {
            EXPECT_EQ(c.outcome, kThrows) << e.GetErrMsg();
            EXPECT_NE(e.GetID(), 0);
            EXPECT_NE(std::string(e.GetErrMsg()).find(c.path), std::string::npos);
        }
    }
}

// A null path throws kXMPErr_BadParam. The same object then opens the JPEG, and a second OpenFile
// on it throws while the first file is open.
TEST_F(XmpClient, OpenFileRefusesNoPathAndASecondFile) {
    const std::string jpeg = TaggedJpeg("tagged.jpg");
    SXMPFiles file;
    try {
        file.OpenFile(nullptr);
        ADD_FAILURE() << "no path opened";
    } catch (const XMP_Error& e) {
        EXPECT_EQ(e.GetID(), kXMPErr_BadParam);
    }
    ASSERT_TRUE(file.OpenFile(jpeg.c_str(), kXMP_UnknownFile, kXMPFiles_OpenForRead));
    EXPECT_THROW(file.OpenFile(jpeg.c_str(), kXMP_UnknownFile, kXMPFiles_OpenForRead), XMP_Error);
}

// The place given is in the file's bytes: the offset is past the start, the length equals the
// packet's size, and the bytes at that offset are the packet itself.
TEST_F(XmpClient, GetXmpGivesTreePacketAndPlace) {
    const std::string jpeg = TaggedJpeg("tagged.jpg");
    SXMPFiles file;
    ASSERT_TRUE(file.OpenFile(jpeg.c_str(), kXMP_UnknownFile,
                              kXMPFiles_OpenForRead | kXMPFiles_OpenUseSmartHandler));
    SXMPMeta meta;
    std::string packet;
    XMP_PacketInfo info;
    ASSERT_TRUE(file.GetXMP(&meta, &packet, &info));

    std::string text;
    meta.SerializeToBuffer(&text);
    EXPECT_NE(text.find(kGuidElement), std::string::npos) << text;
    EXPECT_NE(packet.find("G-1"), std::string::npos) << packet;
    EXPECT_GT(info.offset, 0);
    EXPECT_EQ(static_cast<size_t>(info.length), packet.size());
    const std::string bytes = ReadBytes(jpeg);
    ASSERT_LE(static_cast<size_t>(info.offset + info.length), bytes.size());
    EXPECT_EQ(bytes.substr(static_cast<size_t>(info.offset), packet.size()), packet);
}

// With no packet in the file, GetXMP answers false, leaves the packet string as it was, and the
// tree serializes the same as a fresh one.
TEST_F(XmpClient, GetXmpWithoutXmpAnswersFalseAndLeavesTheTree) {
    const std::string text = fDir.Path("notes.txt");
    WriteBytes(text, "plain text\n");
    SXMPFiles file;
    ASSERT_TRUE(file.OpenFile(text.c_str(), kXMP_UnknownFile,
                              kXMPFiles_OpenForRead | kXMPFiles_OpenUsePacketScanning));
    SXMPMeta meta, fresh;
    std::string packet = "previous";
    EXPECT_FALSE(file.GetXMP(&meta, &packet));
    EXPECT_EQ(packet, "previous");
    std::string got, expected;
    meta.SerializeToBuffer(&got);
    fresh.SerializeToBuffer(&expected);
    EXPECT_EQ(got, expected);
}

// GetXMP before any OpenFile throws kXMPErr_BadObject.
TEST_F(XmpClient, GetXmpWithoutAnOpenFileThrows) {
    SXMPFiles file;
    SXMPMeta meta;
    try {
        file.GetXMP(&meta);
        ADD_FAILURE() << "read from no file";
    } catch (const XMP_Error& e) {
        EXPECT_EQ(e.GetID(), kXMPErr_BadObject);
    }
}

// By default the guid is written as an element inside the packet wrapper, with no carriage
// returns. Omitting the wrapper leaves no "<?xpacket". The compact format writes the guid as an
// attribute. A "\r" newline replaces every "\n".
TEST_F(XmpClient, SerializeToBufferPassesItsLayoutOn) {
    const std::string jpeg = TaggedJpeg("tagged.jpg");
    SXMPFiles file;
    ASSERT_TRUE(file.OpenFile(jpeg.c_str(), kXMP_UnknownFile,
                              kXMPFiles_OpenForRead | kXMPFiles_OpenUseSmartHandler));
    SXMPMeta meta;
    ASSERT_TRUE(file.GetXMP(&meta));
    static const struct {
        XMP_OptionBits options;
        const char* newline;
        const char* present;
        const char* absent;
    } cases[] = {
        {0, "", kGuidElement, "QEX5_Layout_Tag:guid=\""},
        {0, "", "<?xpacket begin=", "\r"},
        {XMP_SERIAL_OMITPACKETWRAPPER, "", "<x:xmpmeta", "<?xpacket"},
        {XMP_SERIAL_USECOMPACTFORMAT, "", "QEX5_Layout_Tag:guid=\"G-1\"", kGuidElement},
        {0, "\r", "\r", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.options) + " " + c.present);
        std::string text = "previous";
        // The arguments are options, padding 0, the newline, an empty indent and a base indent of
        // 0. The "previous" check shows the buffer is overwritten, not appended to.
        meta.SerializeToBuffer(&text, c.options, 0, c.newline, "", 0);
        EXPECT_NE(text.find(c.present), std::string::npos) << text;
        EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        EXPECT_EQ(text.find("previous"), std::string::npos);
    }
    EXPECT_THROW(meta.SerializeToBuffer(nullptr), XMP_Error);
}

}  // namespace
