#include "document/DocumentNodes.h"

namespace pagehost {

const DocNode* DocumentNodes::Find(UID uid) const {
    auto it = fNodes.find(uid);
    return it == fNodes.end() ? nullptr : &it->second;
}

DocNode& DocumentNodes::Add(DocNode node) {
    const UID uid = node.uid;
    return fNodes[uid] = std::move(node);
}

}  // namespace pagehost
