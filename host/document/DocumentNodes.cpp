#include "document/DocumentNodes.h"

namespace pagehost {

const DocNode* DocumentNodes::Find(UID uid) const {
    return uid.Get() < fByUID.size() ? fByUID[uid.Get()] : nullptr;
}

DocNode& DocumentNodes::Add(DocNode node) {
    const uint32_t uid = node.uid.Get();
    DocNode& stored = fNodes.emplace_back(std::move(node));
    if (uid >= fByUID.size())
        fByUID.resize(uid + 1, nullptr);
    fByUID[uid] = &stored;
    return stored;
}

}  // namespace pagehost
