/*
 * Stores document nodes by UID: fNodes holds them, fPlace remembers each UID's slot, and fByUID is
 * the lookup that Find reads. Remove clears only the lookup, and the slot stays.
 */
#include "document/DocumentNodes.h"

namespace pagehost {

bool IsPageItem(NodeKind kind) {
    return kind == NodeKind::TextFrame || kind == NodeKind::ImageFrame ||
           kind == NodeKind::Rectangle || kind == NodeKind::Group || kind == NodeKind::Guide;
}

const DocNode* DocumentNodes::Find(UID uid) const {
    return uid.Get() < fByUID.size() ? fByUID[uid.Get()] : nullptr;
}

DocNode& DocumentNodes::Add(DocNode node) {
    const uint32_t uid = node.uid.Get();
    if (uid >= fByUID.size()) {
        fByUID.resize(uid + 1, nullptr);
        fPlace.resize(uid + 1, nullptr);
    }
    // A UID added before, even one removed since, is overwritten in its old slot rather than given
    // a new node.
    if (DocNode* place = fPlace[uid]) {
        *place = std::move(node);
    } else {
        fPlace[uid] = &fNodes.emplace_back(std::move(node));
    }
    fByUID[uid] = fPlace[uid];
    return *fByUID[uid];
}

void DocumentNodes::Remove(UID uid) {
    if (uid.Get() < fByUID.size())
        fByUID[uid.Get()] = nullptr;
}

}  // namespace pagehost
