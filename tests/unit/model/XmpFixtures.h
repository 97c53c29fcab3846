// XmpFixtures: placed files for the XMP tests, made at test time in a
// temporary folder of their own (small JPEG, PNG, TIFF and PDF files, with a
// packet put in through the toolkit or written by hand), and a probe of the
// toolkit's initialisation count.
//
// The toolkit counts xmp_init and xmp_terminate. XmpToolkitTest holds one
// initialisation for its test suite, as the host does for its life.
#pragma once

#include <exempi/xmp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <jpeglib.h>

#include "support/PngChunk.h"

namespace xmpfixtures {

// URIs behind the prefixes that the GUID forms use. The toolkit keeps the
// prefix that a URI was first registered with, so every test uses these.
inline const char kLayoutNs[] = "http://ns.pagelume.test/layout/1.0/";
inline const char kMetaNs[] = "http://ns.pagelume.test/metatag/1.0/";

// A folder under /tmp, removed with everything in it.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/pagelume-xmp-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        fDir = made != nullptr ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(fDir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(const std::string& name) const { return (fDir / name).string(); }

private:
    std::filesystem::path fDir;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An 8 x 8 grey JPEG, through libjpeg.
inline void WriteJpeg(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = 8;
    c.image_height = 8;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    unsigned char row[8] = {0, 32, 64, 96, 128, 160, 192, 224};
    for (int y = 0; y < 8; ++y) {
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

inline void PutBE32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>((v >> shift) & 0xFF);
}

inline void PutLE(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 1 x 1 grey PNG; its image data is one stored (uncompressed) deflate block.
inline void WritePng(const std::string& path) {
    std::string ihdr;
    PutBE32(ihdr, 1);                    // width
    PutBE32(ihdr, 1);                    // height
    ihdr += std::string("\x08\x00", 2);  // 8 bits, grey
    ihdr += std::string("\x00\x00\x00", 3);
    const std::string raw("\x00\x80", 2);  // filter type 0, one pixel
    std::string zlib("\x78\x01", 2);
    zlib += std::string("\x01\x02\x00\xFD\xFF", 5) + raw;  // final stored block of 2 bytes
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBE32(zlib, (b << 16) | a);
    using pagelume::test::PngChunk;
    WriteBytes(path, std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", ihdr) +
                         PngChunk("IDAT", zlib) + PngChunk("IEND", ""));
}

// A 1 x 1 grey, uncompressed, little-endian TIFF.
inline void WriteTiff(const std::string& path) {
    std::string s("II*\0", 4);
    PutLE(s, 8, 4);
    const uint32_t entries = 9;
    const uint32_t pixelOffset = 8 + 2 + entries * 12 + 4;
    PutLE(s, entries, 2);
    auto entry = [&s](uint32_t tag, uint32_t type, uint32_t value) {
        PutLE(s, tag, 2);
        PutLE(s, type, 2);
        PutLE(s, 1, 4);
        PutLE(s, value, 4);
    };
    entry(256, 3, 1);            // width
    entry(257, 3, 1);            // height
    entry(258, 3, 8);            // bits per sample
    entry(259, 3, 1);            // no compression
    entry(262, 3, 1);            // black is zero
    entry(273, 4, pixelOffset);  // strip offset
    entry(277, 3, 1);            // samples per pixel
    entry(278, 3, 1);            // rows per strip
    entry(279, 4, 1);            // strip byte count
    PutLE(s, 0, 4);              // no further directory
    s += '\x80';
    WriteBytes(path, s);
}

// An XMP tree with `properties` (RDF property elements) on its one
// description, which declares the GUID prefixes and an extra attribute text.
inline std::string Packet(const std::string& properties, const std::string& attributes = "") {
    return std::string(
               "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
               "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' xmlns:QEX5_Layout_Tag='") +
           kLayoutNs + "' xmlns:mtQEX5='" + kMetaNs +
           "' xmlns:dc='http://purl.org/dc/elements/1.1/'" + attributes + ">" + properties +
           "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// The same inside the packet wrapper that a packet scan looks for.
inline std::string WrappedPacket(const std::string& properties,
                                 const std::string& attributes = "") {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n" +
           Packet(properties, attributes) + "\n<?xpacket end=\"r\"?>";
}

// Puts `packet` into the file through the toolkit's handler for its format.
inline void PutXmp(const std::string& path, const std::string& packet) {
    XmpFilePtr file = xmp_files_new();
    ASSERT_NE(file, nullptr);
    const bool opened = xmp_files_open(
        file, path.c_str(),
        static_cast<XmpOpenFileOptions>(XMP_OPEN_FORUPDATE | XMP_OPEN_USESMARTHANDLER));
    XmpPtr xmp = xmp_new(packet.data(), packet.size());
    const bool put = opened && xmp != nullptr && xmp_files_put_xmp(file, xmp);
    const bool closed = opened && xmp_files_close(file, XMP_CLOSE_NOOPTION);
    if (xmp != nullptr)
        xmp_free(xmp);
    xmp_files_free(file);
    ASSERT_TRUE(opened && put && closed) << path << ": toolkit error " << xmp_get_error();
}

// A one-page PDF whose catalogue points at a metadata stream holding
// `metadata` as it stands (uncompressed when it is a packet).
inline std::string Pdf(const std::string& metadata) {
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] >>",
        "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(metadata.size()) +
            " >>\nstream\n" + metadata + "\nendstream",
    };
    std::string out = "%PDF-1.4\n";
    std::string xref = "xref\n0 5\n0000000000 65535 f \n";
    int number = 1;
    for (const std::string& object : objects) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", out.size());
        xref += line;
        out += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
    }
    const size_t xrefOffset = out.size();
    return out + xref + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xrefOffset) + "\n%%EOF\n";
}

// The number of initialisations that the toolkit holds. Found in a child
// process, which terminates the toolkit once at a time until its file part
// reports itself down; the test process keeps its state.
inline int ToolkitInitCount() {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int count = 0;
        XmpFileFormatOptions options{};
        while (count < 100 && xmp_files_get_format_info(XMP_FT_JPEG, &options)) {
            xmp_terminate();
            ++count;
        }
        ::_exit(count);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A suite that holds one initialisation of the toolkit, as the host does.
class XmpToolkitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(xmp_init()); }
    static void TearDownTestSuite() { xmp_terminate(); }
};

}  // namespace xmpfixtures
