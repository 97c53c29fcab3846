// The fields each kind of object in a document may hold, named once: parsing
// refuses any other at its key (DocumentShape.cpp), and the reader at its
// object (ExpectFields), so a field named here is taken on both roads, and
// one left out is refused on both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/CheckedJson.h"

namespace pagehost::documentfields {

inline constexpr std::string_view kDocument[] = {"format",        "layers",  "stories",
                                                 "masterSpreads", "spreads", "xmp"};
inline constexpr std::string_view kLayer[] = {"name", "visible"};
inline constexpr std::string_view kStory[] = {"text", "pointSize", "inlines"};
inline constexpr std::string_view kInlineFrame[] = {"id", "anchor", "item"};
inline constexpr std::string_view kMasterSpread[] = {"name", "pages", "items"};
inline constexpr std::string_view kSpread[] = {"pages", "items"};
inline constexpr std::string_view kMasterPage[] = {"width", "height"};
inline constexpr std::string_view kPage[] = {"width", "height", "master"};

// Page items, by type. Layer and page belong to an item on a spread: one in
// a group or an inline frame shares its owner's, and holds neither.
inline constexpr std::string_view kPlacement[] = {"layer", "page"};
inline constexpr std::string_view kTextFrame[] = {
    "id",    "type",   "layer", "page",    "bounds",    "rotation", "wrap",
    "story", "thread", "span",  "columns", "outOfDate", "insets",   "gutter"};
inline constexpr std::string_view kImageFrame[] = {"id",       "type", "layer", "page", "bounds",
                                                   "rotation", "wrap", "kind",  "links"};
inline constexpr std::string_view kRectangle[] = {"id",     "type",     "layer", "page",
                                                  "bounds", "rotation", "wrap"};
inline constexpr std::string_view kGroup[] = {"id", "type", "layer", "page", "items"};
inline constexpr std::string_view kGuide[] = {"id",   "type",        "layer",
                                              "page", "orientation", "position"};

// Whether `fields` names `key`.
template <std::size_t N>
constexpr bool Names(const std::string_view (&fields)[N], std::string_view key) {
    for (std::string_view field : fields) {
        if (field == key)
            return true;
    }
    return false;
}

}  // namespace pagehost::documentfields

namespace pagehost {

// An object holding no fields but `fields` (ExpectObject).
template <std::size_t N>
const Json& ExpectFields(const Json& value, const std::string& path,
                         const std::string_view (&fields)[N]) {
    return ExpectObjectOf(value, path, [&fields](const std::string& key) {
        return documentfields::Names(fields, key);
    });
}

}  // namespace pagehost
