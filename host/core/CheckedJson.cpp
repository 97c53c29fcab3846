/*
 * Helpers that check a parsed Json value against the host's formats and throw a JsonError carrying
 * the value's path at the first mismatch. Readers build those paths with JsonField and JsonElement
 * as they descend. ShortJsonPath keeps long paths short in messages, and FormatLimit prints range
 * limits without trailing zeros.
 */
#include "core/CheckedJson.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/QuotedText.h"

namespace pagehost {

namespace {

// Limits as people write them: 100000000, 0.1.
std::string FormatLimit(double value) {
    std::ostringstream out;
    out.precision(15);
    out << std::fixed << value;
    std::string text = out.str();
    // Fixed notation with precision 15 pads every limit. Trailing zeros are erased and then a bare
    // dot: 0.1 gives "0.100000000000000", then "0.1"; 100000000 gives "100000000.000000000000000",
    // then "100000000.", then "100000000". The dot stops the erasure, so integer zeros stay.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

const JsonShape::Field* JsonShape::Find(std::string_view key) const {
    for (const Field& field : fields) {
        if (field.name == key)
            return &field;
    }
    return nullptr;
}

std::string JsonField(const std::string& path, std::string_view key) {
    // The key is quoted as a cut piece, so a long or odd key cannot stretch the path.
    const std::string name = QuotedPiece(key);
    return path.empty() ? name : path + "." + name;
}

std::string JsonElement(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void FailAt(const std::string& path, const std::string& message) {
    throw JsonError(path, message);
}

std::string QuoteJson(const std::string& text) {
    return "\"" + QuotedJsonPiece(text) + "\"";
}

std::string ShortJsonPath(const std::string& path) {
    // Room for a few steps at each end: where the value is, and what it is.
    constexpr std::size_t kPathEndBytes = 60;
    // Paths of up to 120 bytes stay whole.
    if (path.size() <= 2 * kPathEndBytes) {
        return path;
    }
    // Each end keeps whole steps (".key", "[index]"); the keys are quoted
    // pieces already, so a step's start is never inside a character.
    const std::size_t head = path.find_last_of(".[", kPathEndBytes);
    const std::size_t tail = path.find_first_of(".[", path.size() - kPathEndBytes);
    // A head of 0 would keep nothing before the ellipsis; then, or without a step start at either
    // end, the path is cut as a plain 60-byte piece.
    if (head == std::string::npos || head == 0 || tail == std::string::npos) {
        return QuotedPiece(path, kPathEndBytes);
    }
    return path.substr(0, head) + "\u2026" + path.substr(tail);
}

void ExpectObjectShape(const Json& value, const std::string& path) {
    if (!value.is_object()) {
        FailAt(path,
               path.empty() ? "expected a JSON object at the top level" : "expected an object");
    }
}

const Json& ExpectObject(const Json& value, const std::string& path,
                         std::initializer_list<std::string_view> fields) {
    return ExpectObjectOf(value, path, [fields](const std::string& key) {
        // A key is known only if it equals one of `fields`.
        return std::find(fields.begin(), fields.end(), key) != fields.end();
    });
}

const Json* FindField(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& RequireField(const Json& object, const std::string& path, std::string_view key) {
    const Json* value = FindField(object, key);
    if (value == nullptr) {
        FailAt(JsonField(path, key), "missing");
    }
    return *value;
}

void ExpectFormat(const Json& root, const char* format) {
    // A missing "format" fails as "format: missing", because the path is empty at the top level.
    const Json& value = RequireField(root, "", "format");
    // A non-string value and a different string give the same message.
    if (!value.is_string() || value.get_ref<const std::string&>() != format) {
        FailAt("format", std::string("expected \"") + format + "\"");
    }
}

const Json& ExpectArray(const Json& value, const std::string& path) {
    if (!value.is_array()) {
        FailAt(path, "expected an array");
    }
    return value;
}

std::string ExpectString(const Json& value, const std::string& path) {
    if (!value.is_string()) {
        FailAt(path, "expected a string");
    }
    return value.get<std::string>();
}

std::string ExpectNonEmptyString(const Json& value, const std::string& path) {
    std::string text = ExpectString(value, path);
    if (text.empty()) {
        FailAt(path, "expected a non-empty string");
    }
    return text;
}

bool ExpectBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) {
        FailAt(path, "expected true or false");
    }
    return value.get<bool>();
}

double ExpectNumber(const Json& value, const std::string& path, double low, double high) {
    // isfinite also refuses NaN and infinities, which a value not parsed from text can hold.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        FailAt(path, "expected a number");
    }
    const double number = value.get<double>();
    if (number < low || number > high) {
        FailAt(path, "expected a number from " + FormatLimit(low) + " to " + FormatLimit(high));
    }
    return number;
}

long long ExpectInteger(const Json& value, const std::string& path, long long low, long long high) {
    // The range message is built once, for either failing branch.
    const std::string range =
        "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
    // nlohmann-json stores parsed non-negative integers as unsigned. These are compared unsigned
    // first, so a value above the long long range fails against `high` before the cast could make
    // it negative; for example, 2^64-1 with a high of 40 fails at the first test.
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(high) ||
            static_cast<long long>(number) < low) {
            FailAt(path, range);
        }
        return static_cast<long long>(number);
    }
    // A float such as 3.0 is refused here, because is_number_integer is false for floats.
    if (!value.is_number_integer()) {
        FailAt(path, "expected an integer");
    }
    const auto number = value.get<long long>();
    if (number < low || number > high) {
        FailAt(path, range);
    }
    return number;
}

}  // namespace pagehost
