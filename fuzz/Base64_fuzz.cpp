// Base64: the decoder gives back every input the encoder was given, the
// text holds only the alphabet and its padding, and the scalar, portable and
// AVX2 encoders write the same text. Any text at all decodes without harm.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "export/Base64.h"

namespace {

[[noreturn]] void Fail(const char* what, std::size_t size) {
    std::fprintf(stderr, "Base64: %s (input of %zu bytes)\n", what, size);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    base64_encode(data, static_cast<unsigned int>(size), text);
    if (text.size() != base64_encoded_size(size))
        Fail("the text has the wrong length", size);
    const std::string::size_type padding = text.find('=');
    if (text.find_first_not_of(base64_chars + "=") != std::string::npos ||
        (padding != std::string::npos &&
         (text.size() - padding > 2 || text.find_first_not_of('=', padding) != std::string::npos)))
        Fail("the text holds more than the alphabet and its final padding", size);
    if (base64_decode(text) != std::string(reinterpret_cast<const char*>(data), size))
        Fail("decoding the text does not give the input back", size);

    // Buffers of exactly the text's size, so that a write past it is caught.
    const std::size_t length = base64_encoded_size(size);
    std::unique_ptr<char[]> scalar(new char[length]);
    base64_encode_scalar(data, size, scalar.get());
    if (text.compare(0, length, scalar.get(), length) != 0)
        Fail("the scalar encoder differs from base64_encode", size);
    std::unique_ptr<char[]> portable(new char[length]);
    base64_encode_portable(data, size, portable.get());
    if (std::memcmp(portable.get(), scalar.get(), length) != 0)
        Fail("the portable encoder differs from the scalar one", size);
    if (base64_avx2_supported()) {
        std::unique_ptr<char[]> avx2(new char[length]);
        base64_encode_avx2(data, size, avx2.get());
        if (std::memcmp(avx2.get(), scalar.get(), length) != 0)
            Fail("the AVX2 encoder differs from the scalar one", size);
    }

    // The input read as text: any bytes at all.
    (void)base64_decode(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
