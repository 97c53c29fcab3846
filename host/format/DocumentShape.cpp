#include "format/DocumentReading.h"

namespace pagehost {

const JsonShape& DocumentShape() {
    using S = JsonShape;
    // Which fields an item may hold depends on its type, which may come
    // after them: parsing knows the fields of every type, the item reader
    // those of each.
    static const S item{{
        S::Plain("id"),       S::Plain("type"),           S::Plain("layer"),
        S::Plain("page"),     S::Plain("bounds"),         S::Plain("rotation"),
        S::Plain("wrap"),     S::Plain("story"),          S::Plain("thread"),
        S::Plain("span"),     S::Plain("columns"),        S::Plain("outOfDate"),
        S::Plain("insets"),   S::Plain("gutter"),         S::Plain("kind"),
        S::Plain("links"),    S::ArrayOf("items", &item), S::Plain("orientation"),
        S::Plain("position"),
    }};
    static const S inlineFrame{{S::Plain("id"), S::Plain("anchor"), S::ObjectOf("item", &item)}};
    static const S story{
        {S::Plain("text"), S::Plain("pointSize"), S::ArrayOf("inlines", &inlineFrame)}};
    static const S layer{{S::Plain("name"), S::Plain("visible")}};
    static const S masterPage{{S::Plain("width"), S::Plain("height")}};
    static const S page{{S::Plain("width"), S::Plain("height"), S::Plain("master")}};
    static const S masterSpread{
        {S::Plain("name"), S::ArrayOf("pages", &masterPage), S::ArrayOf("items", &item)}};
    static const S spread{{S::ArrayOf("pages", &page), S::ArrayOf("items", &item)}};
    static const S document{{
        S::Plain("format"),
        S::ArrayOf("layers", &layer),
        S::ArrayOf("stories", &story),
        S::ArrayOf("masterSpreads", &masterSpread),
        S::ArrayOf("spreads", &spread),
        S::Plain("xmp"),
    }};
    return document;
}

}  // namespace pagehost
