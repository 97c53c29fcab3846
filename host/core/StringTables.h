// The string tables of the loaded plug-ins: translatable keys to the text
// shown for them. A key defined twice keeps its first text.
#pragma once

#include <map>
#include <string>

namespace pagehost {

class StringTables {
public:
    static StringTables& Instance();

    void Add(const std::u16string& key, const std::u16string& text);
    // The text stored under key, or null.
    const std::u16string* Lookup(const std::u16string& key) const;
    void Clear() { fTable.clear(); }

private:
    std::map<std::u16string, std::u16string> fTable;
};

}  // namespace pagehost
