// The one checked reader of the host's JSON files: documents, the plug-ins'
// resource files (their user-interface sections included) and
// shortcuts.json. Each refuses, alike, what nlohmann-json would let pass:
// a field given twice, a field the format does not know, a value of the
// wrong type. A fault is a JsonError naming the JSON path of the value and
// what was expected of it, "spreads[1].items[3].bounds: expected 4 numbers";
// a fault of the text as a whole has an empty path. The callers add the
// file's name.
//
// The checks take a value and its path, so that a format's reader can carry
// the path down as it descends and every message spells types one way:
// "expected an object", "expected an array", "expected a string",
// "expected a non-empty string", "expected true or false", "expected a
// number", "expected an integer from 1 to 40", "missing", "unknown field",
// "the field appears twice".
#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pagehost {

// Fields keep their file order, so that the first fault of a file is the
// first in reading order.
using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    // `path` is the JSON path of the fault ("spreads[1].items[3].bounds"),
    // empty for a fault of the text as a whole.
    JsonError(std::string path, const std::string& message)
        : std::runtime_error(path.empty() ? message : path + ": " + message),
          fPath(std::move(path)),
          fMessage(message) {}

    const std::string& Path() const { return fPath; }
    // What was wrong, without the path.
    const std::string& Message() const { return fMessage; }

private:
    std::string fPath;
    std::string fMessage;
};

// Parses `text`. Throws JsonError: "not a JSON document: ..." with an empty
// path, "the field appears twice" at the repeated field.
Json ParseCheckedJson(std::string_view text);

// ---- Paths ---------------------------------------------------------------

// "PATH.key", or "key" at the top level.
std::string JsonField(const std::string& path, std::string_view key);
// "PATH[index]".
std::string JsonElement(const std::string& path, std::size_t index);
[[noreturn]] void FailAt(const std::string& path, const std::string& message);
// A text of the file inside a message: quoted and escaped as JSON.
std::string QuoteJson(const std::string& text);

// ---- Shapes ----------------------------------------------------------------

// An object holding no fields but `fields`: "expected an object" ("expected
// a JSON object at the top level" at the empty path), "PATH.key: unknown
// field".
const Json& ExpectObject(const Json& value, const std::string& path,
                         std::initializer_list<std::string_view> fields);
// The same for a format whose fields are known elsewhere.
template <typename IsKnown>
const Json& ExpectObjectOf(const Json& value, const std::string& path, IsKnown isKnown);
// A field of an object, or null.
const Json* FindField(const Json& object, std::string_view key);
// A field that must be there: "PATH.key: missing".
const Json& RequireField(const Json& object, const std::string& path, std::string_view key);
// "format": exactly `format`.
void ExpectFormat(const Json& root, const char* format);

const Json& ExpectArray(const Json& value, const std::string& path);
// An array, each element handed to `read(element, elementPath)` in order.
template <typename Read>
void ForEachElement(const Json& value, const std::string& path, Read read) {
    ExpectArray(value, path);
    for (std::size_t i = 0; i < value.size(); ++i) {
        read(value[i], JsonElement(path, i));
    }
}
std::string ExpectString(const Json& value, const std::string& path);
std::string ExpectNonEmptyString(const Json& value, const std::string& path);
bool ExpectBool(const Json& value, const std::string& path);
// A finite number from `low` to `high`.
double ExpectNumber(const Json& value, const std::string& path, double low, double high);
// An integer from `low` to `high`.
long long ExpectInteger(const Json& value, const std::string& path, long long low, long long high);

// ---- Implementation --------------------------------------------------------

void ExpectObjectShape(const Json& value, const std::string& path);

template <typename IsKnown>
const Json& ExpectObjectOf(const Json& value, const std::string& path, IsKnown isKnown) {
    ExpectObjectShape(value, path);
    for (const auto& entry : value.items()) {
        if (!isKnown(entry.key())) {
            FailAt(JsonField(path, entry.key()), "unknown field");
        }
    }
    return value;
}

}  // namespace pagehost
