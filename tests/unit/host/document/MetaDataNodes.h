// The nodes a metadata iterator yields, as path and value, for tests that
// compare walks.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "IMetaDataAccess.h"

namespace pagehost::testing {

struct MetaDataNode {
    std::string path;
    std::string value;
    bool operator==(const MetaDataNode& o) const { return path == o.path && value == o.value; }
};

// Long values show their start.
inline std::ostream& operator<<(std::ostream& out, const MetaDataNode& node) {
    return out << node.path << "=" << node.value.substr(0, 80);
}

inline std::vector<MetaDataNode> Walk(IMetaDataIterator* iterator) {
    std::vector<MetaDataNode> nodes;
    PMString ns, path, value;
    uint32 options = 0;
    while (iterator && iterator->Next(ns, path, value, options))
        nodes.push_back({path.GetPlatformString(), value.GetPlatformString()});
    return nodes;
}

}  // namespace pagehost::testing
