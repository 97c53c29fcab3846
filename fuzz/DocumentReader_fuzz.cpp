// The document reader on any text: it either refuses the text with a
// DocumentError or gives a model that the writer can write and that reads
// back as an equal model, whose text the writer then writes again the same;
// and it knows the text for the writer's own exactly when it is. The text
// read as a string's body reads the same over its own buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "format/DocumentError.h"
#include "format/DocumentModel.h"
#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"
#include "format/JsonText.h"
#include "format/WrittenForm.h"

namespace {

// Relative links are taken from here; nothing is looked up on disk.
const char kBase[] = "/pagelume-fuzz/documents";

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "DocumentReader: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        const std::optional<std::string> copied = pagehost::ReadJsonString(text);
        std::string buffer = "{\"xmp\": \"" + std::string(text);
        const bool read = pagehost::ReadJsonStringInPlace(buffer, pagehost::JsonSpan{9, size});
        if (read != copied.has_value() || (read && buffer != *copied))
            Fail("a string body reads otherwise over its own buffer");
    }
    pagehost::Document first;
    bool writersOwn = false;
    try {
        first = pagehost::ParseDocument(text, kBase, &writersOwn);
    } catch (const pagehost::DocumentError&) {
        return 0;  // refused, as it may be
    } catch (const std::exception& e) {
        Fail(std::string("refused with something else than a DocumentError: ") + e.what());
    }

    std::string written;
    pagehost::Document second;
    try {
        written = pagehost::FormatDocument(first);
        second = pagehost::ParseDocument(written, kBase);
    } catch (const std::exception& e) {
        Fail(std::string("a document it read cannot be written and read again: ") + e.what());
    }
    if (first != second)
        Fail("read, written and read again, the model differs:\n" + written);
    if (pagehost::FormatDocument(second) != written)
        Fail("the model read back is written differently:\n" + written);
    // A save copies a text taken for the writer's own instead of writing it.
    // (A large text that is mostly not packet is not looked at.)
    if (writersOwn && text != written)
        Fail("a text taken for the writer's own is not what it writes");
    if (!writersOwn && text == written && text.size() <= pagehost::kSmallTextOutsidePacket)
        Fail("the writer's own text is not known for it");
    return 0;
}
