// The boss layer of an open document: every node of the plain model becomes
// a boss in the document's database, and this table maps each UID back to
// its node. Host implementations on document bosses (hierarchy, geometry,
// text, links) answer from here.
//
// The tree, as the layout gives it:
//   document (kDocBoss)
//   spread (kSpreadBoss) / master spread (kMasterPagesBoss)
//     pages layer (kSpreadLayerBoss) -> pages (kPageBoss)
//     per document layer: content layer (kSpreadLayerBoss) -> page items,
//                         guide layer (kSpreadLayerBoss) -> guides
//   text frame: kSplineItemBoss -> kMultiColumnItemBoss -> kFrameItemBoss per column
//   image frame: kSplineItemBoss -> placed item of its kind
//   group: kGroupItemBoss -> its items
//   guide: kGuideItemBoss
// Stories (kTextStoryBoss), document layers (kDocumentLayerBoss), inline
// frames (kInlineBoss, holding their item) and links (kLinkBoss with a
// kLinkResourceBoss) are bosses of the database outside that tree.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "IDType.h"
#include "format/DocumentModel.h"

namespace pagehost {

enum class NodeKind {
    Document,
    DocumentLayer,
    Story,
    Spread,
    MasterSpread,
    PagesLayer,
    ContentLayer,
    GuideLayer,
    Page,
    TextFrame,
    ImageFrame,
    Rectangle,
    Group,
    Guide,
    ColumnContainer,
    Column,
    PlacedItem,
    InlineFrame,
    Link,
    LinkResource,
};

// Whether nodes of `kind` are page items of the model: frames (text, image,
// rectangle), groups and guides, each an item with an id of its own. The
// parts of a frame (column container, column, placed item) are not.
bool IsPageItem(NodeKind kind);

struct DocNode {
    explicit DocNode(NodeKind k = NodeKind::Document) : kind(k) {}

    NodeKind kind;
    UID uid;
    UID parent;  // kInvalidUID for the document and nodes outside the tree
    std::vector<UID> children;
    int spread = -1;  // index in the spread list, or in the master-spread list
    bool master = false;
    int page = -1;   // index within the spread
    int layer = -1;  // document layer
    int story = -1;
    int column = -1;
    int link = -1;                   // index in the image frame's link list
    const PageItem* item = nullptr;  // the page item a frame part belongs to
    const InlineFrame* inlineFrame = nullptr;
    // The stable key that keeps the node's UID and boss across rebinds.
    std::string key;
};

class DocumentNodes {
public:
    const DocNode* Find(UID uid) const;
    // Stores the node under its UID; a UID stored before (and perhaps
    // removed since) gets its old place again, so the boss's host data keeps
    // pointing at it.
    DocNode& Add(DocNode node);
    // The UID names no node from now on.
    void Remove(UID uid);

    UID documentUID;
    std::vector<UID> layers;
    std::vector<UID> stories;
    std::vector<UID> spreads;
    std::vector<UID> masterSpreads;
    std::vector<UID> pageList;  // the document's pages, in page-list order
    std::map<ItemId, UID> items;
    // Links of each placed item (the UID of the kImageItem etc.), in order.
    std::map<UID, std::vector<UID>> linksOfPlaced;
    // The inline frame nodes (kInlineBoss) of each story, by story index.
    std::vector<std::vector<UID>> inlines;

private:
    // Nodes keep their addresses (bosses point at them); the index by UID
    // makes every lookup constant-time. fPlace keeps the place of removed
    // nodes for their UID's return.
    std::deque<DocNode> fNodes;
    std::vector<DocNode*> fByUID;
    std::vector<DocNode*> fPlace;
};

}  // namespace pagehost
