#include "core/CheckedJson.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <vector>

namespace pagehost {

namespace {

// Follows the parser through the nesting so that a repeated field can be
// named by its path.
class PathTracker {
public:
    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                fFrames.push_back(Frame{true, {}, {}, 0});
                break;
            case Json::parse_event_t::array_start:
                fFrames.push_back(Frame{false, {}, {}, 0});
                break;
            case Json::parse_event_t::key: {
                Frame& frame = fFrames.back();
                frame.key = parsed.get<std::string>();
                if (!frame.keys.insert(frame.key).second) {
                    FailAt(Path(), "the field appears twice");
                }
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                fFrames.pop_back();
                CompleteElement();
                break;
            case Json::parse_event_t::value:
                CompleteElement();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        std::size_t index;
    };

    void CompleteElement() {
        if (!fFrames.empty() && !fFrames.back().object) {
            ++fFrames.back().index;
        }
    }

    std::string Path() const {
        std::string out;
        for (const Frame& frame : fFrames) {
            out = frame.object ? JsonField(out, frame.key) : JsonElement(out, frame.index);
        }
        return out;
    }

    std::vector<Frame> fFrames;
};

// nlohmann-json prefixes its messages with "[json.exception.NAME.ID] ".
std::string PlainMessage(const std::exception& e) {
    std::string message = e.what();
    if (!message.empty() && message[0] == '[') {
        const auto end = message.find("] ");
        if (end != std::string::npos) {
            message.erase(0, end + 2);
        }
    }
    return message;
}

// Limits as people write them: 100000000, 0.1.
std::string FormatLimit(double value) {
    std::ostringstream out;
    out.precision(15);
    out << std::fixed << value;
    std::string text = out.str();
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

Json ParseCheckedJson(std::string_view text) {
    PathTracker tracker;
    try {
        return Json::parse(
            text.begin(), text.end(),
            [&tracker](int, Json::parse_event_t event, Json& parsed) {
                return tracker.OnEvent(event, parsed);
            },
            true, false);
    } catch (const Json::exception& e) {
        throw JsonError("", "not a JSON document: " + PlainMessage(e));
    }
}

std::string JsonField(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonElement(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void FailAt(const std::string& path, const std::string& message) {
    throw JsonError(path, message);
}

std::string QuoteJson(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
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
    const Json& value = RequireField(root, "", "format");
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
    const std::string range =
        "expected an integer from " + std::to_string(low) + " to " + std::to_string(high);
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(high) ||
            static_cast<long long>(number) < low) {
            FailAt(path, range);
        }
        return static_cast<long long>(number);
    }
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
