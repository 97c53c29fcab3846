/*
 * Keeps the long XMP values that the exempi object holds only as markers, all in one index space.
 * Indices below the stored packet's text count are decoded from fPacket when asked for, and later
 * ones come from fHeld in the order Hold added them. fByName maps schema plus local name to an
 * index, and fForgotten, fWanted and fWantedFromPacket track which values are still needed. Forget
 * releases fPacket once none of its texts is wanted. PutInto writes each wanted marked value back
 * into the object and then forgets it.
 */
#include "document/DeferredXmp.h"

#include <utility>

#include "format/ToolkitString.h"

namespace pagehost {

// An empty packet and a parse with no object and no texts give zero stored texts, so every marker
// index is a held one.
DeferredXmp::DeferredXmp() : DeferredXmp(std::string(), ParsedPacket(nullptr, MarkerNonce(), {})) {}

// The initialisers rely on member order: fMarkers is built before fForgotten and fWanted read its
// text count, and fWanted is set before fWantedFromPacket copies it, so every stored text starts
// wanted.
DeferredXmp::DeferredXmp(std::string packet, ParsedPacket parsed)
    : fPacket(std::move(packet)),
      fMarkers(std::move(parsed)),
      fForgotten(fMarkers.Texts().size(), false),
      fWanted(fMarkers.Texts().size()),
      fWantedFromPacket(fWanted) {
    const std::vector<DeferredText>& texts = fMarkers.Texts();
    fByName.reserve(texts.size());
    // emplace does not overwrite, so when two stored texts share a schema and local name the first
    // index is the one found by name.
    for (std::size_t i = 0; i < texts.size(); ++i)
        fByName.emplace(Key(texts[i].schema, LocalName(texts[i].path)), i);
}

// Drops everything up to and including the first colon, so "dc:title" gives "title"; a name
// without a colon comes back whole.
std::string_view DeferredXmp::LocalName(std::string_view path) {
    const std::size_t colon = path.find(':');
    return colon == std::string_view::npos ? path : path.substr(colon + 1);
}

// For example, schema "ns" and local name "title" give the key "ns\ntitle".
std::string DeferredXmp::Key(std::string_view schema, std::string_view local) {
    std::string key(schema);
    key += '\n';
    key += local;
    return key;
}

// Indices at or past the stored count point into fHeld: with 3 stored texts, index 4 is fHeld[1].
// Callers keep index below Count().
const std::string& DeferredXmp::SchemaOf(std::size_t index) const {
    const std::size_t stored = fMarkers.Texts().size();
    return index < stored ? fMarkers.Texts()[index].schema : fHeld[index - stored].schema;
}

const std::string& DeferredXmp::PathOf(std::size_t index) const {
    const std::size_t stored = fMarkers.Texts().size();
    return index < stored ? fMarkers.Texts()[index].path : fHeld[index - stored].path;
}

// A held value is copied out, while a stored one is decoded again from fPacket on each call.
std::optional<std::string> DeferredXmp::Value(std::size_t index) const {
    const std::size_t stored = fMarkers.Texts().size();
    if (index >= stored)
        return fHeld[index - stored].value;
    // The reader found every text plain: it decodes.
    return DeferredValue(fPacket, fMarkers.Texts()[index]);
}

// A held value goes to take without a copy, and this returns true for every held index; a stored
// one goes through Value's decoded temporary.
bool DeferredXmp::WithValue(std::size_t index,
                            const std::function<void(std::string_view)>& take) const {
    const std::size_t stored = fMarkers.Texts().size();
    if (index >= stored) {
        take(fHeld[index - stored].value);
        return true;
    }
    const std::optional<std::string> value = Value(index);
    if (value)
        take(*value);
    return value.has_value();
}

// Passing Count() means only markers of indices already issued are recognised. This does not check
// fForgotten, and a marker whose text gives no value becomes the empty string.
std::string DeferredXmp::ValueOf(std::string_view value) const {
    const std::size_t index = MarkerIndex(Nonce(), value, Count());
    if (index == ParsedPacket::kNoText)
        return std::string(value);
    return Value(index).value_or(std::string());
}

// Forget runs first, so holding the same property again drops the earlier value and its want
// count. The new value then takes index Count(), the marker the caller just set, and assigning
// into fByName makes this latest index the one found by name.
void DeferredXmp::Hold(std::string schema, std::string path, std::string value) {
    Forget(schema, path);
    const std::size_t index = Count();
    fByName[Key(schema, LocalName(path))] = index;
    fHeld.push_back(HeldValue{std::move(schema), std::move(path), std::move(value)});
    fForgotten.push_back(false);
    ++fWanted;
}

// Lookup is by local name, so "title" and "dc:title" reach the same entry; a forgotten entry
// answers as missing.
std::size_t DeferredXmp::Find(std::string_view schema, std::string_view name) const {
    const auto found = fByName.find(Key(schema, LocalName(name)));
    if (found == fByName.end() || fForgotten[found->second])
        return ParsedPacket::kNoText;
    // "prefix:name" names the property only with the schema's own prefix.
    if (name.find(':') != std::string_view::npos && name != PathOf(found->second))
        return ParsedPacket::kNoText;
    return found->second;
}

// Returns without change when the name is missing or already forgotten, so fWanted is decremented
// once per index. Swapping with an empty string releases the held value's memory, and the last
// wanted stored text releases fPacket the same way.
void DeferredXmp::Forget(std::string_view schema, std::string_view name) {
    const std::size_t index = Find(schema, name);
    if (index == ParsedPacket::kNoText)
        return;
    fForgotten[index] = true;
    --fWanted;
    const std::size_t stored = fMarkers.Texts().size();
    if (index >= stored)
        std::string().swap(fHeld[index - stored].value);
    else if (--fWantedFromPacket == 0)
        std::string().swap(fPacket);  // a changed packet is no longer the stored one
}

bool DeferredXmp::WithWantedValue(std::string_view schema, std::string_view name,
                                  const std::function<void(std::string_view)>& take) const {
    const std::size_t index = Find(schema, name);
    return index != ParsedPacket::kNoText && WithValue(index, take);
}

// Every wanted index is forgotten afterwards, so a second call changes nothing. fWantedFromPacket
// and fPacket are left untouched, so Packet() still gives the stored text.
void DeferredXmp::PutInto(XmpPtr xmp) {
    ToolkitString value;
    for (std::size_t i = 0; i < Count(); ++i) {
        if (fForgotten[i])
            continue;
        // A property deleted or set under another name (an alias) no
        // longer holds its marker, and stays as it is.
        std::uint32_t options = 0;
        const std::string& schema = SchemaOf(i);
        const std::string& path = PathOf(i);
        const bool marked =
            xmp_get_property(xmp, schema.c_str(), path.c_str(), value.get(), &options) &&
            MarkerIndex(Nonce(), value.view(), Count()) == i;
        if (marked) {
            const std::optional<std::string> text = Value(i);
            // A plain text is a value the toolkit takes; were one refused,
            // the property would go rather than keep a marker that a save
            // writes.
            if (!text || !xmp_set_property(xmp, schema.c_str(), path.c_str(), text->c_str(), 0))
                xmp_delete_property(xmp, schema.c_str(), path.c_str());
        }
        fForgotten[i] = true;
        --fWanted;
        const std::size_t stored = fMarkers.Texts().size();
        if (i >= stored)
            std::string().swap(fHeld[i - stored].value);
    }
}

}  // namespace pagehost
