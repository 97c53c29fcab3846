// The long values of a document's packet that its exempi object holds as
// markers: those of the stored packet until they are asked for, and those
// set since through the metadata interface.
//
// A document that holds a description opens with tens of megabytes of it in
// its packet, and a save replaces every piece without reading one: setting
// the old pieces into the object at the opening (and the memory they take
// there) would be work for nothing. The stored text stays as it is read;
// a value is decoded from it when it is read through the metadata
// interface.
//
// The toolkit finds a property only by going through its siblings, so a
// description of thousands of pieces costs it time that grows with the
// square of their number each time every piece is read or set by name. The
// pieces a save sets are kept here too, the object holding a marker for
// each, and a write reads them from here (SerialisedXmp); only a caller that
// asks for the object whole has every value still marked put into it.
#pragma once

#include <exempi/xmp.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "format/XmpParse.h"

namespace pagehost {

class DeferredXmp {
public:
    // Holds no text of a stored packet; values come only through Hold.
    DeferredXmp();
    // `parsed` is the parse of `packet`, its object already taken
    // (Release) by the caller.
    DeferredXmp(std::string packet, ParsedPacket parsed);

    // The stored packet, as read; empty when none was.
    const std::string& Packet() const { return fPacket; }

    // What the markers are made with, and how many there are: every marker
    // index is below Count().
    std::string_view Nonce() const { return fMarkers.Nonce(); }
    std::size_t Count() const { return fForgotten.size(); }
    // The marker that the next value held gets.
    std::string NextMarker() const { return MarkerText(Nonce(), Count()); }

    // The value that `value`, read from the object, stands for: the text
    // when it is one of the markers, else `value` itself.
    std::string ValueOf(std::string_view value) const;

    // Keeps `value` of property `path` ("prefix:name", with the schema's
    // registered prefix) of `schema`, under NextMarker(), which the caller
    // has just set into the object in its place. A value held before for
    // that property is forgotten.
    void Hold(std::string schema, std::string path, std::string value);

    // Tells that property `name` of `schema` ("prefix:name" or "name") was
    // deleted or set again: its value is no longer wanted. The stored packet
    // goes once none of its texts is.
    void Forget(std::string_view schema, std::string_view name);
    // Whether a value is still wanted, and whether that of marker `index` is.
    bool Wanted() const { return fWanted != 0; }
    bool IsWanted(std::size_t index) const { return index < Count() && !fForgotten[index]; }

    // Hands the value of marker `index` to `take`; false when it cannot be
    // had (the stored text does not decode).
    bool WithValue(std::size_t index, const std::function<void(std::string_view)>& take) const;
    // Hands the wanted value of property `name` of `schema` to `take`;
    // false when none is kept.
    bool WithWantedValue(std::string_view schema, std::string_view name,
                         const std::function<void(std::string_view)>& take) const;

    // Puts the value of every property of `xmp` that still holds its marker
    // into it.
    void PutInto(XmpPtr xmp);

private:
    struct HeldValue {
        std::string schema;
        std::string path;
        std::string value;
    };

    static std::string_view LocalName(std::string_view path);
    static std::string Key(std::string_view schema, std::string_view local);
    const std::string& SchemaOf(std::size_t index) const;
    const std::string& PathOf(std::size_t index) const;
    std::optional<std::string> Value(std::size_t index) const;
    std::size_t Find(std::string_view schema, std::string_view name) const;

    std::string fPacket;
    ParsedPacket fMarkers;  // the stored packet's texts and their markers, without the object
    std::vector<HeldValue> fHeld;  // marker indices from fMarkers.Texts().size() on
    std::vector<bool> fForgotten;
    std::size_t fWanted;
    std::size_t fWantedFromPacket;
    // The latest index of each value by schema and name without prefix.
    std::unordered_map<std::string, std::size_t> fByName;
};

}  // namespace pagehost
