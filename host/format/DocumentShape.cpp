#include <algorithm>
#include <initializer_list>

#include "format/DocumentFieldNames.h"
#include "format/DocumentReading.h"

namespace pagehost {

namespace {

using S = JsonShape;

// Adds the fields of `names` that `shape` lacks: each plain, but for those
// in `nested`, whose values parsing looks into.
template <std::size_t N>
void AddFields(S& shape, const std::string_view (&names)[N],
               std::initializer_list<S::Field> nested = {}) {
    for (std::string_view name : names) {
        if (shape.Find(name))
            continue;
        const auto named = [name](const S::Field& field) { return field.name == name; };
        const auto found = std::find_if(nested.begin(), nested.end(), named);
        shape.fields.push_back(found == nested.end() ? S::Plain(name) : *found);
    }
}

template <std::size_t N>
S ShapeOf(const std::string_view (&names)[N], std::initializer_list<S::Field> nested = {}) {
    S shape;
    AddFields(shape, names, nested);
    return shape;
}

}  // namespace

const JsonShape& DocumentShape() {
    namespace fields = documentfields;
    // Which fields an item may hold depends on its type, which may come
    // after them: parsing knows the fields of every type, the item reader
    // those of each.
    static const S item = [] {
        S shape;
        AddFields(shape, fields::kTextFrame);
        AddFields(shape, fields::kImageFrame);
        AddFields(shape, fields::kRectangle);
        AddFields(shape, fields::kGroup, {S::ArrayOf("items", &item)});
        AddFields(shape, fields::kGuide);
        return shape;
    }();
    static const S inlineFrame = ShapeOf(fields::kInlineFrame, {S::ObjectOf("item", &item)});
    static const S story = ShapeOf(fields::kStory, {S::ArrayOf("inlines", &inlineFrame)});
    static const S layer = ShapeOf(fields::kLayer);
    static const S masterPage = ShapeOf(fields::kMasterPage);
    static const S page = ShapeOf(fields::kPage);
    static const S masterSpread = ShapeOf(
        fields::kMasterSpread, {S::ArrayOf("pages", &masterPage), S::ArrayOf("items", &item)});
    static const S spread =
        ShapeOf(fields::kSpread, {S::ArrayOf("pages", &page), S::ArrayOf("items", &item)});
    static const S document =
        ShapeOf(fields::kDocument,
                {S::ArrayOf("layers", &layer), S::ArrayOf("stories", &story),
                 S::ArrayOf("masterSpreads", &masterSpread), S::ArrayOf("spreads", &spread)});
    return document;
}

}  // namespace pagehost
