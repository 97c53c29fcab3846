// The long values of an opened document's packet that its exempi object
// holds as markers until they are asked for, with the stored packet they
// are read from.
//
// A document that holds a description opens with tens of megabytes of it in
// its packet, and a save replaces every piece without reading one: setting
// the old pieces into the object at the opening (and the memory they take
// there) would be work for nothing. The stored text stays as it is read;
// a value is decoded from it when it is read through the metadata
// interface, and every value still marked is put into the object before
// the object is written or handed out whole.
#pragma once

#include <exempi/xmp.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "format/XmpParse.h"

namespace pagehost {

class DeferredXmp {
public:
    // `parsed` is the parse of `packet`, its object already taken
    // (Release) by the caller.
    DeferredXmp(std::string packet, ParsedPacket parsed);

    // The stored packet, as read.
    const std::string& Packet() const { return fPacket; }

    // The value that `value`, read from the object, stands for: the text
    // when it is one of the markers, else `value` itself.
    std::string ValueOf(std::string_view value) const;

    // Tells that property `name` of `schema` ("prefix:name" or "name") was
    // deleted or set again: its text is no longer wanted.
    void Forget(std::string_view schema, std::string_view name);
    // Whether a text is still wanted.
    bool Wanted() const { return fWanted != 0; }

    // Puts the value of every property of `xmp` that still holds its marker
    // into it.
    void PutInto(XmpPtr xmp);

private:
    static std::string_view LocalName(std::string_view path);
    static std::string Key(std::string_view schema, std::string_view local);

    std::string fPacket;
    ParsedPacket fMarkers;  // the texts and their markers, without the object
    std::vector<bool> fForgotten;
    std::size_t fWanted;
    // Index of each text by schema and name without prefix.
    std::unordered_map<std::string, std::size_t> fByName;
};

}  // namespace pagehost
