/*
 * A process-wide string table held as an ordered map from key to text.
 */
#include "StringTables.h"

namespace pagehost {

StringTables& StringTables::Instance() {
    static StringTables tables;
    return tables;
}

void StringTables::Add(const std::u16string& key, const std::u16string& text) {
    fTable.emplace(key, text);
}

const std::u16string* StringTables::Lookup(const std::u16string& key) const {
    auto it = fTable.find(key);
    // The pointer points into the map and stays valid until Clear.
    return it == fTable.end() ? nullptr : &it->second;
}

}  // namespace pagehost
