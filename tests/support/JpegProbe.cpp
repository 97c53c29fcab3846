/*
 * Decodes JPEG bytes with libjpeg for tests, either the header only or the full image as packed
 * RGB. A longjmp error handler turns any libjpeg failure into a false result instead of ending the
 * process.
 */
#include "support/JpegProbe.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

namespace pagelume::test {

namespace {

// manager is the first member, so the pointer libjpeg keeps in info.err can be cast back to the
// whole ErrorJump.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back to the setjmp in
// Read.
void Jump(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// Discards libjpeg's warning and trace messages.
void Quiet(j_common_ptr, int) {}

// Decodes `bytes`; with `pixels` null it reads the header only. Only plain
// C objects live across setjmp.
bool Read(const std::string& bytes, int* width, int* height, std::vector<std::uint8_t>* pixels) {
    if (bytes.empty())
        return false;
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = Jump;
    error.manager.emit_message = Quiet;
    // A nonzero return means Jump fired during a later libjpeg call; the decompressor is then
    // destroyed and decoding reports failure.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    if (pixels) {
        // Requesting RGB output makes every pixel exactly three bytes, whatever colour space the
        // file uses.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        // For example, an output width of 100 gives a 300-byte row.
        const size_t row = static_cast<size_t>(info.output_width) * 3;
        pixels->resize(row * info.output_height);
        while (info.output_scanline < info.output_height) {
            // Each call decodes one scanline straight into its row of the vector.
            JSAMPROW target = pixels->data() + row * info.output_scanline;
            jpeg_read_scanlines(&info, &target, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::uint32_t DecodedJpeg::At(int x, int y) const {
    // For example, with width 4, the pixel x=2, y=1 starts at (1*4+2)*3 = 18; its bytes are packed
    // as red<<16 | green<<8 | blue.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    return (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

DecodedJpeg DecodeJpeg(const std::string& bytes) {
    DecodedJpeg out;
    out.ok = Read(bytes, &out.width, &out.height, &out.rgb);
    return out;
}

bool JpegSize(const std::string& bytes, int& width, int& height) {
    return Read(bytes, &width, &height, nullptr);
}

}  // namespace pagelume::test
