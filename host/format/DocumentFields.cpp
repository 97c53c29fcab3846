/*
 * Checks single JSON values of a document (an index into a list, a bounds box, a story's text),
 * returning the value or failing through FailAt with the value's path and what was expected.
 */
#include "core/Unicode.h"
#include "format/DocumentReading.h"
#include "format/Limits.h"

namespace pagehost {

int ExpectIndex(const Json& value, const std::string& path, std::size_t count,
                const std::string& what) {
    const std::string expected = "expected the index of " + what;
    // An empty list gets its own message, which also keeps count - 1 below from wrapping round to
    // a huge range.
    if (count == 0) {
        FailAt(path, expected + ", and there is none");
    }
    const std::string range = " (0 to " + std::to_string(count - 1) + ")";
    if (!value.is_number_integer()) {
        FailAt(path, expected + range);
    }
    // Unsigned and signed JSON integers are compared separately; with count 3, 0 to 2 pass, while
    // 3 and -1 fail with "(0 to 2)".
    const bool inRange =
        value.is_number_unsigned()
            ? value.get<unsigned long long>() < count
            : value.get<long long>() >= 0 && value.get<long long>() < static_cast<long long>(count);
    if (!inRange) {
        FailAt(path, expected + range);
    }
    return static_cast<int>(value.get<long long>());
}

Rect ExpectBounds(const Json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 4) {
        FailAt(path, "expected 4 numbers");
    }
    // Every edge is checked for being a number first, so a string edge fails at the bounds path
    // with "expected 4 numbers".
    for (const Json& edge : value) {
        if (!edge.is_number()) {
            FailAt(path, "expected 4 numbers");
        }
    }
    double edges[4];
    for (std::size_t i = 0; i < 4; ++i) {
        edges[i] = ExpectNumber(value[i], JsonElement(path, i), -kMaxCoordinate, kMaxCoordinate);
    }
    const Rect rect{edges[0], edges[1], edges[2], edges[3]};
    // Empty widths and heights pass: {10, 10, 10, 20} is accepted, {10, 10, 5, 20} is refused.
    if (rect.right < rect.left || rect.bottom < rect.top) {
        FailAt(path, "expected left, top, right, bottom with left <= right and top <= bottom");
    }
    return rect;
}

std::u16string ExpectStoryText(const Json& value, const std::string& path) {
    // Malformed UTF-8 is refused, not repaired; the length limit counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    const auto units = Utf8ToUtf16(ExpectString(value, path), Malformed::kRefuse);
    if (!units) {
        FailAt(path, "expected UTF-8 text");
    }
    if (units->size() > static_cast<std::size_t>(kMaxStoryUnits)) {
        FailAt(path, "the text is longer than " + std::to_string(kMaxStoryUnits) + " units");
    }
    return *units;
}

}  // namespace pagehost
