// The one checked reader of the host's JSON files: documents, the plug-ins'
// resource files (their user-interface sections included) and
// shortcuts.json. Each refuses, alike, what nlohmann-json would let pass:
// a field given twice, a field the format does not know, a value of the
// wrong type. A fault is a JsonError naming the JSON path of the value and
// what was expected of it, "spreads[1].items[3].bounds: expected 4 numbers";
// a fault of the text as a whole has an empty path. The callers add the
// file's name. A message is one short line, whatever the text: what it
// quotes of the text, keys and paths included, is cut (core/QuotedText.h).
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
#include <vector>

#include <nlohmann/json.hpp>

namespace pagehost {

// Fields keep their file order, so that the first fault of a file is the
// first in reading order.
using Json = nlohmann::ordered_json;

// A JSON path inside a message: cut to its head and tail when long.
std::string ShortJsonPath(const std::string& path);

class JsonError : public std::runtime_error {
public:
    // `path` is the JSON path of the fault ("spreads[1].items[3].bounds"),
    // empty for a fault of the text as a whole.
    JsonError(std::string path, const std::string& message)
        : std::runtime_error(path.empty() ? message : ShortJsonPath(path) + ": " + message),
          fPath(std::move(path)),
          fMessage(message) {}

    const std::string& Path() const { return fPath; }
    // What was wrong, without the path.
    const std::string& Message() const { return fMessage; }

private:
    std::string fPath;
    std::string fMessage;
};

// How deep values may nest, arrays and objects alike: far more than any of
// the host's files needs (a document's groups nest at most 32 deep), and
// little enough that nothing done with a value runs short of stack.
constexpr std::size_t kMaxJsonDepth = 512;

// The fields of a format's objects, as parsing checks them: a field the
// format does not know is refused at its key, before its value is read, as
// the format's reader would refuse it ("PATH.key: unknown field"). Each
// field tells what its value holds, when parsing is to look into it: an
// object of a shape, or an array of objects of a shape. A value of another
// form than its field says (an array where an object belongs), and anything
// no shape describes, is left to the format's reader, which tells what was
// expected.
struct JsonShape {
    enum class Holds { kAnything, kObject, kObjects };
    struct Field {
        std::string_view name;
        Holds holds = Holds::kAnything;
        const JsonShape* shape = nullptr;
    };
    // A field whose value parsing does not look into.
    static constexpr Field Plain(std::string_view name) { return Field{name, Holds::kAnything}; }
    // A field whose value is an object of `shape`.
    static constexpr Field ObjectOf(std::string_view name, const JsonShape* shape) {
        return Field{name, Holds::kObject, shape};
    }
    // A field whose value is an array of objects of `shape`.
    static constexpr Field ArrayOf(std::string_view name, const JsonShape* shape) {
        return Field{name, Holds::kObjects, shape};
    }

    const Field* Find(std::string_view key) const;

    std::vector<Field> fields;
};

// Parses `text`, without recursion, in time linear in its length. Throws
// JsonError: "not a JSON document: ..." with an empty path, "nested deeper
// than 512 levels" at the value that would nest deeper, "the field appears
// twice" at the repeated field. With a `shape` the text is the object it
// describes: a top level that is an array is refused at its start ("expected
// a JSON object at the top level"), and an unknown field at its key.
Json ParseCheckedJson(std::string_view text, const JsonShape* shape = nullptr);

// ---- Paths ---------------------------------------------------------------

// "PATH.key", or "key" at the top level.
std::string JsonField(const std::string& path, std::string_view key);
// "PATH[index]".
std::string JsonElement(const std::string& path, std::size_t index);
[[noreturn]] void FailAt(const std::string& path, const std::string& message);
// A text of the file inside a message: quoted and escaped as JSON, and cut
// to a few dozen bytes (core/QuotedText.h).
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
