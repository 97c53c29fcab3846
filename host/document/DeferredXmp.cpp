#include "document/DeferredXmp.h"

#include <utility>

#include "format/ToolkitString.h"

namespace pagehost {

DeferredXmp::DeferredXmp(std::string packet, ParsedPacket parsed)
    : fPacket(std::move(packet)),
      fMarkers(std::move(parsed)),
      fForgotten(fMarkers.Texts().size(), false),
      fWanted(fMarkers.Texts().size()) {
    const std::vector<DeferredText>& texts = fMarkers.Texts();
    fByName.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        fByName.emplace(Key(texts[i].schema, LocalName(texts[i].path)), i);
}

std::string_view DeferredXmp::LocalName(std::string_view path) {
    const std::size_t colon = path.find(':');
    return colon == std::string_view::npos ? path : path.substr(colon + 1);
}

std::string DeferredXmp::Key(std::string_view schema, std::string_view local) {
    std::string key(schema);
    key += '\n';
    key += local;
    return key;
}

std::string DeferredXmp::ValueOf(std::string_view value) const {
    const std::size_t index = fMarkers.IndexOfMarker(value);
    if (index == ParsedPacket::kNoText)
        return std::string(value);
    // The reader found every text plain: it decodes.
    return DeferredValue(fPacket, fMarkers.Texts()[index]).value_or(std::string());
}

void DeferredXmp::Forget(std::string_view schema, std::string_view name) {
    const auto found = fByName.find(Key(schema, LocalName(name)));
    if (found == fByName.end() || fForgotten[found->second])
        return;
    // "prefix:name" names the property only with the schema's own prefix.
    const std::string& path = fMarkers.Texts()[found->second].path;
    if (name.find(':') != std::string_view::npos && name != path)
        return;
    fForgotten[found->second] = true;
    --fWanted;
}

void DeferredXmp::PutInto(XmpPtr xmp) {
    const std::vector<DeferredText>& texts = fMarkers.Texts();
    ToolkitString value;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (fForgotten[i])
            continue;
        fForgotten[i] = true;
        --fWanted;
        // A property deleted or set under another name (an alias) no
        // longer holds its marker, and stays as it is.
        std::uint32_t options = 0;
        if (!xmp_get_property(xmp, texts[i].schema.c_str(), texts[i].path.c_str(), value.get(),
                              &options) ||
            fMarkers.IndexOfMarker(value.view()) != i)
            continue;
        const std::optional<std::string> text = DeferredValue(fPacket, texts[i]);
        // A plain text is a value the toolkit takes; were one refused, the
        // property would go rather than keep a marker that a save writes.
        if (!text || !xmp_set_property(xmp, texts[i].schema.c_str(), texts[i].path.c_str(),
                                       text->c_str(), 0))
            xmp_delete_property(xmp, texts[i].schema.c_str(), texts[i].path.c_str());
    }
}

}  // namespace pagehost
