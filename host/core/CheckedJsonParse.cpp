// ParseCheckedJson (core/CheckedJson.h): nlohmann-json's SAX parser, which
// keeps its nesting on a stack of its own, building the value here.
//
// nlohmann-json's own builders do not do for outside input: the one with a
// callback looks through all the earlier elements of an array each time an
// object in it ends (an array of objects costs the square of its length),
// and an ordered object copies its earlier values, recursively, each time
// its storage grows (a deep value runs the stack out). Here each open array
// or object collects its values on a frame of its own, and becomes a value
// in one move when it closes; nesting is bounded before anything is built.
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/CheckedJson.h"
#include "core/QuotedText.h"

namespace pagehost {

namespace {

// nlohmann-json's message without its "[json.exception.NAME.ID] " prefix,
// the token it quotes cut.
std::string ShortMessage(const Json::exception& e, const std::string& lastToken) {
    std::string message = e.what();
    if (!message.empty() && message[0] == '[') {
        const auto end = message.find("] ");
        if (end != std::string::npos)
            message.erase(0, end + 2);
    }
    if (lastToken.empty())
        return message;
    const std::string quoted = "'" + lastToken + "'";
    const auto at = message.rfind(quoted);
    if (at != std::string::npos)
        message.replace(at, quoted.size(), "'" + QuotedPiece(lastToken) + "'");
    return message;
}

// A field's value gets an object's fields checked when the field says it
// holds one; the elements of an array when it says it holds objects.
struct Expected {
    JsonShape::Holds holds = JsonShape::Holds::kAnything;
    const JsonShape* shape = nullptr;
};

class CheckedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit CheckedBuilder(const JsonShape* shape) : fRootShape(shape) {}

    Json Take() { return std::move(fRoot); }

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(number_integer_t value) { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return Put(Json(value)); }
    bool string(string_t& value) { return Put(Json(std::move(value))); }
    bool binary(binary_t& value) { return Put(Json(value)); }

    bool start_object(std::size_t) {
        const Expected expected = Open();
        Frame& frame = fFrames.emplace_back();
        frame.object = true;
        if (expected.holds == JsonShape::Holds::kObject)
            frame.shape = expected.shape;
        return true;
    }

    bool key(string_t& name) {
        Frame& frame = fFrames.back();
        const bool repeated = !frame.Claim(name);
        const JsonShape::Field* field = frame.shape ? frame.shape->Find(name) : nullptr;
        frame.key = std::move(name);
        if (repeated)
            FailAt(Path(), "the field appears twice");
        if (frame.shape && !field)
            FailAt(Path(), "unknown field");
        frame.expected = field ? Expected{field->holds, field->shape} : Expected{};
        return true;
    }

    bool end_object() {
        Frame& frame = fFrames.back();
        Json value(Json::value_t::object);
        // The keys are known to differ: no search, and room made once.
        auto& members = static_cast<Json::object_t::Container&>(value.get_ref<Json::object_t&>());
        members.reserve(frame.members.size());
        for (auto& member : frame.members)
            members.emplace_back(std::move(member.first), std::move(member.second));
        fFrames.pop_back();
        return Put(std::move(value));
    }

    bool start_array(std::size_t) {
        const Expected expected = Open();
        if (fFrames.empty() && fRootShape)
            FailAt("", "expected a JSON object at the top level");
        Frame& frame = fFrames.emplace_back();
        if (expected.holds == JsonShape::Holds::kObjects)
            frame.expected = Expected{JsonShape::Holds::kObject, expected.shape};
        return true;
    }

    bool end_array() {
        Json value(Json::value_t::array);
        value.get_ref<Json::array_t&>() = std::move(fFrames.back().elements);
        fFrames.pop_back();
        return Put(std::move(value));
    }

    bool parse_error(std::size_t, const std::string& lastToken, const Json::exception& e) {
        throw JsonError("", "not a JSON document: " + ShortMessage(e, lastToken));
    }

private:
    struct Frame {
        bool object = false;
        // The fields this object may hold; null when any.
        const JsonShape* shape = nullptr;
        // What the next value is to be: the value of the current field, or
        // each element.
        Expected expected;
        // The current field's name.
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> elements;
        // The names of the members and the current field, once there are
        // many.
        std::unordered_set<std::string> names;

        // Whether `name` is new to this object; a new name is noted.
        bool Claim(const std::string& name) {
            constexpr std::size_t kLookedThrough = 8;
            if (members.size() < kLookedThrough) {
                for (const auto& member : members) {
                    if (member.first == name)
                        return false;
                }
                return true;
            }
            if (names.empty()) {
                for (const auto& member : members)
                    names.insert(member.first);
            }
            return names.insert(name).second;
        }
    };

    // The stack of frames grows by moving them, not copying what they hold.
    static_assert(std::is_nothrow_move_constructible_v<Frame>);

    // What a value that starts now is to be; refuses one that would nest
    // too deep.
    Expected Open() {
        if (fFrames.empty())
            return Expected{JsonShape::Holds::kObject, fRootShape};
        if (fFrames.size() >= kMaxJsonDepth)
            FailAt(Path(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return fFrames.back().expected;
    }

    bool Put(Json value) {
        if (fFrames.empty()) {
            fRoot = std::move(value);
            return true;
        }
        Frame& frame = fFrames.back();
        if (!frame.object) {
            frame.elements.push_back(std::move(value));
            return true;
        }
        frame.members.emplace_back(std::move(frame.key), std::move(value));
        return true;
    }

    // The path of the value being read.
    std::string Path() const {
        std::string path;
        for (const Frame& frame : fFrames) {
            path = frame.object ? JsonField(path, frame.key)
                                : JsonElement(path, frame.elements.size());
        }
        return path;
    }

    const JsonShape* fRootShape;
    std::vector<Frame> fFrames;
    Json fRoot;
};

}  // namespace

Json ParseCheckedJson(std::string_view text, const JsonShape* shape) {
    CheckedBuilder builder(shape);
    try {
        Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                        true, false);
    } catch (const Json::exception& e) {
        throw JsonError("", "not a JSON document: " + QuotedPiece(ShortMessage(e, ""), 100));
    }
    return builder.Take();
}

}  // namespace pagehost
