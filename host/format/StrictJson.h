// JSON parsing that refuses what nlohmann-json would let pass silently: an
// object with the same field twice (the first value would be lost).
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace pagehost {

// Parses `text`, keeping the fields of objects in file order. Throws
// DocumentError: with an empty path when the text is not JSON, with the
// field's path when an object repeats a field.
nlohmann::ordered_json parseStrictJson(std::string_view text);

}  // namespace pagehost
