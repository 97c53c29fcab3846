/*
 * Parses JSON with nlohmann-json's callback parser while a PathTracker mirrors the nesting: one
 * frame per open object or array, holding the keys seen and the current key or element index. A
 * second occurrence of a key in one object throws a DocumentError naming its path. Parse errors
 * from the library are thrown again as DocumentError, with the library's bracketed prefix removed.
 */
#include "format/StrictJson.h"

#include <set>
#include <string>
#include <vector>

#include "format/DocumentError.h"

namespace pagehost {

namespace {

using json = nlohmann::ordered_json;

// Follows the parser through the nesting so that a repeated field can be
// named by its path.
class PathTracker {
public:
    bool onEvent(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                fFrames.push_back(Frame{true, {}, {}, 0});
                break;
            case json::parse_event_t::array_start:
                fFrames.push_back(Frame{false, {}, {}, 0});
                break;
            case json::parse_event_t::key: {
                Frame& frame = fFrames.back();
                frame.key = parsed.get<std::string>();
                // insert fails only for a repeated key; the frame already holds that key, so the
                // path ends with it, e.g. "pages[2].id".
                if (!frame.keys.insert(frame.key).second) {
                    throw DocumentError(path(), "the field appears twice");
                }
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // The closed container is popped first, so completing it advances the index of the
                // array that holds it.
                fFrames.pop_back();
                completeElement();
                break;
            case json::parse_event_t::value:
                // Only an array's index moves; in an object the next key event replaces the key.
                completeElement();
                break;
        }
        // Returning true keeps every element in the result.
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        std::size_t index;
    };

    void completeElement() {
        if (!fFrames.empty() && !fFrames.back().object) {
            ++fFrames.back().index;
        }
    }

    std::string path() const {
        std::string out;
        for (const Frame& frame : fFrames) {
            if (frame.object) {
                // The first part has no leading dot.
                out += out.empty() ? frame.key : "." + frame.key;
            } else {
                out += "[" + std::to_string(frame.index) + "]";
            }
        }
        return out;
    }

    std::vector<Frame> fFrames;
};

// nlohmann-json prefixes its messages with "[json.exception.NAME.ID] ".
std::string plainMessage(const std::exception& e) {
    std::string message = e.what();
    // "[json.exception.parse_error.101] parse error ..." becomes "parse error ...".
    if (!message.empty() && message[0] == '[') {
        const auto end = message.find("] ");
        if (end != std::string::npos) {
            message.erase(0, end + 2);
        }
    }
    return message;
}

}  // namespace

json parseStrictJson(std::string_view text) {
    // Empty or whitespace-only text gets its own message instead of the parser's.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        throw DocumentError("", "the document is empty");
    }
    PathTracker tracker;
    try {
        return json::parse(
            text.begin(), text.end(),
            [&tracker](int, json::parse_event_t event, json& parsed) {
                return tracker.onEvent(event, parsed);
            },
            true, false);
    } catch (const json::exception& e) {
        throw DocumentError("", "not a JSON document: " + plainMessage(e));
    }
}

}  // namespace pagehost
