// Stories and what they own: the document's story list, the inline objects
// anchored in a story's text, and the story's strand of owned items that
// lists them by anchor.
#include <algorithm>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IInlineData.h"
#include "IItemStrand.h"
#include "IStoryList.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"
#include "document/OpenDocument.h"

namespace pagehost {
namespace {

// The open document that owns the boss's database, or null when the database belongs to no open
// document. Every answer below falls back to an empty result when this is null.
OpenDocument* DocOf(const IPMUnknown* boss) {
    return OpenDocument::FromDataBase(::GetDataBase(boss));
}

// Reads the document's story list from the node table's story UIDs, so index i here is story index
// i of the model.
class HostStoryList : public CPMUnknown<IStoryList> {
public:
    explicit HostStoryList(IPMUnknown* boss) : CPMUnknown<IStoryList>(boss) {}

    int32 GetAllTextModelCount() const override {
        OpenDocument* doc = DocOf(Boss());
        return doc ? static_cast<int32>(doc->Nodes().stories.size()) : 0;
    }
    // An index outside 0..count-1 (for example 3 when there are three stories) gives the null
    // UIDRef. Otherwise the result names the story in the boss's own database.
    UIDRef GetNthTextModelUID(int32 index) const override {
        OpenDocument* doc = DocOf(Boss());
        if (!doc || index < 0 || index >= GetAllTextModelCount())
            return UIDRef::gNull;
        return UIDRef(::GetDataBase(Boss()), doc->Nodes().stories[static_cast<std::size_t>(index)]);
    }
};

// On an inline frame boss: which story the frame sits in and where its anchor is in that story's
// text.
class HostInlineData : public CPMUnknown<IInlineData> {
public:
    explicit HostInlineData(IPMUnknown* boss) : CPMUnknown<IInlineData>(boss) {}

    UID GetStoryUID() const override {
        OpenDocument* doc = DocOf(Boss());
        const DocNode* node = Mine();
        if (!doc || !node || node->story < 0)
            return kInvalidUID;
        return doc->Nodes().stories[static_cast<std::size_t>(node->story)];
    }
    // Returns -1 when the boss is not an inline frame node.
    TextIndex GetAnchorPosition() const override {
        const DocNode* node = Mine();
        return node ? node->inlineFrame->anchor : -1;
    }

private:
    // Only an InlineFrame node whose model frame is set counts, so the anchor read above never
    // follows a null frame.
    const DocNode* Mine() const {
        const DocNode* node = OpenDocument::NodeOf(Boss());
        return node && node->kind == NodeKind::InlineFrame && node->inlineFrame ? node : nullptr;
    }
};

// On the story boss: the strand that ITextModel::QueryStrand hands out.
class HostOwnedItemStrand : public CPMUnknown<IItemStrand> {
public:
    explicit HostOwnedItemStrand(IPMUnknown* boss) : CPMUnknown<IItemStrand>(boss) {}

    // Appends rather than replaces: entries already in items stay in front of those found here.
    // Nothing is added for a non-story boss or a length of zero or less.
    void CollectOwnedItems(TextIndex start, int32 length,
                           K2Vector<OwnedItemData>* items) const override {
        OpenDocument* doc = DocOf(Boss());
        const DocNode* node = OpenDocument::NodeOf(Boss());
        if (!items || !doc || !node || node->kind != NodeKind::Story || length <= 0)
            return;
        const Story& story = doc->Model().stories[static_cast<std::size_t>(node->story)];
        // The inline boss is the parent of its item, found by the item's id.
        K2Vector<OwnedItemData> found;
        for (const InlineFrame& frame : story.inlines) {
            // Keeps anchors in [start, start + length) without forming start + length. With start
            // 10 and length 5, anchor 14 passes (4 < 5) and anchor 15 is skipped (5 >= 5).
            if (frame.anchor < start || frame.anchor - start >= length)
                continue;
            auto item = doc->Nodes().items.find(frame.item.id);
            const DocNode* itemNode =
                item == doc->Nodes().items.end() ? nullptr : doc->Nodes().Find(item->second);
            // A frame whose item has no node, or whose item node has no parent, has no inline boss
            // to report and is left out.
            if (!itemNode || itemNode->parent == kInvalidUID)
                continue;
            found.push_back(OwnedItemData(frame.anchor, itemNode->parent, kInlineBoss));
        }
        // The sort is stable, so frames anchored at the same index keep the order of the story's
        // inline list.
        std::stable_sort(
            found.begin(), found.end(),
            [](const OwnedItemData& a, const OwnedItemData& b) { return a.fAt < b.fAt; });
        items->insert(items->end(), found.begin(), found.end());
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostInlineData;
using pagehost::HostOwnedItemStrand;
using pagehost::HostStoryList;

// Each CREATE_PMINTERFACE ties one class to the implementation ID by which bosses name it.
CREATE_PMINTERFACE(HostStoryList, kHostStoryListImpl)
CREATE_PMINTERFACE(HostInlineData, kHostInlineDataImpl)
CREATE_PMINTERFACE(HostOwnedItemStrand, kHostOwnedItemStrandImpl)
