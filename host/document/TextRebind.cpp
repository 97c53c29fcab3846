// The rebind after an edit of story text. Such an edit changes the text and
// the inline frames of a few stories (an inline frame goes with its anchor,
// and one story's text can move to the end of another's) and nothing else,
// so only those stories' inline frames are walked again: on a long document
// the whole walk would cost many times the edit. The guarantees are those of
// the whole walk: a node whose key survives keeps its UID and boss (its
// stored node is overwritten in place), a gone key's boss is deleted, and
// the nodes point into the edited model.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "document/OpenDocument.h"

namespace pagehost {

namespace {

// A page item's key is "I" and its id.
ItemId ItemIdOfKey(const std::string& key) {
    return static_cast<ItemId>(std::strtoul(key.c_str() + 1, nullptr, 10));
}

// The ids of the text frames in `item` (itself or, for a group, inside it).
void TextFramesIn(const PageItem& item, std::set<ItemId>& ids) {
    if (item.type == ItemType::TextFrame)
        ids.insert(item.id);
    for (const PageItem& child : item.children)
        TextFramesIn(child, ids);
}

}  // namespace

bool OpenDocument::RebindStoryText(const std::set<int>& stories) {
    // A text edit leaves the stories where they were; anything else is
    // walked whole.
    bool known = fNodes.inlines.size() == fModel.stories.size();
    for (int s : stories)
        known = known && s >= 0 && static_cast<std::size_t>(s) < fModel.stories.size();
    if (!known) {
        Build();
        return false;
    }

    // Every node under the stories' inline frames leaves the index; its key
    // waits in fOldKeys for the walk below to take it up again.
    std::set<ItemId> framesBefore;
    std::vector<UID> pending;
    for (int s : stories) {
        auto& list = fNodes.inlines[static_cast<std::size_t>(s)];
        pending.insert(pending.end(), list.begin(), list.end());
        list.clear();
    }
    fOldKeys.clear();
    while (!pending.empty()) {
        const UID uid = pending.back();
        pending.pop_back();
        const DocNode* node = fNodes.Find(uid);
        if (!node)
            continue;
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        auto links = fNodes.linksOfPlaced.find(uid);
        if (links != fNodes.linksOfPlaced.end()) {
            pending.insert(pending.end(), links->second.begin(), links->second.end());
            fNodes.linksOfPlaced.erase(links);
        }
        if (IsPageItem(node->kind)) {
            const ItemId id = ItemIdOfKey(node->key);
            fNodes.items.erase(id);
            if (node->kind == NodeKind::TextFrame)
                framesBefore.insert(id);
        }
        fKeys.erase(node->key);
        fOldKeys.emplace(node->key, uid);
        fNodes.Remove(uid);
    }

    std::set<ItemId> framesAfter;
    for (int s : stories) {
        AddInlines(s);
        for (const InlineFrame& frame : fModel.stories[static_cast<std::size_t>(s)].inlines)
            TextFramesIn(frame.item, framesAfter);
    }
    for (const auto& [key, uid] : fOldKeys) {
        fDataBase->DeleteObject(uid);
        fDeadKeys[key] = uid;
    }
    fOldKeys.clear();
    // A text frame kept by key kept its UID, its column container and its
    // columns (a text edit changes no frame), so the threads stand.
    return framesBefore == framesAfter;
}

}  // namespace pagehost
