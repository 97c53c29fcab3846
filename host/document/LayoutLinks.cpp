// Links of placed items: the document's link manager, each link, and the
// link resource (the linked file) with its short name (the file name) and
// long name (the full path as the document stores it).
#include <string>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IDataBase.h"
#include "ILink.h"
#include "ILinkManager.h"
#include "ILinkResource.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"
#include "core/ObjectModel.h"
#include "core/Unicode.h"
#include "document/OpenDocument.h"

namespace pagehost {
namespace {

class HostLinkManager : public CPMUnknown<ILinkManager> {
public:
    explicit HostLinkManager(IPMUnknown* boss) : CPMUnknown<ILinkManager>(boss) {}

    int32 QueryLinksByObjectUID(UID object, K2Vector<UID>& links) const override {
        links.clear();
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(Boss()));
        if (!doc)
            return 0;
        const auto& byObject = doc->Nodes().linksOfPlaced;
        auto it = byObject.find(object);
        if (it != byObject.end())
            links.assign(it->second.begin(), it->second.end());
        return links.Length();
    }
    ILinkResource* QueryResourceByUID(UID resource) const override {
        IDataBase* db = ::GetDataBase(Boss());
        if (!db || resource == kInvalidUID || db->GetClass(resource) != kLinkResourceBoss)
            return nullptr;
        return static_cast<ILinkResource*>(db->Instantiate(resource, IID_ILINKRESOURCE));
    }
};

class HostLink : public CPMUnknown<ILink> {
public:
    explicit HostLink(IPMUnknown* boss) : CPMUnknown<ILink>(boss) {}

    // The document keeps a link's resource as the link node's one child.
    UID GetResource() const override {
        const DocNode* node = OpenDocument::NodeOf(Boss());
        return node && node->kind == NodeKind::Link && !node->children.empty()
                   ? node->children.front()
                   : kInvalidUID;
    }
    // The placed item is the only child of the image frame the link serves.
    UID GetObject() const override {
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(Boss()));
        const DocNode* node = OpenDocument::NodeOf(Boss());
        if (!doc || !node || !node->item)
            return kInvalidUID;
        auto frame = doc->Nodes().items.find(node->item->id);
        const DocNode* frameNode =
            frame == doc->Nodes().items.end() ? nullptr : doc->Nodes().Find(frame->second);
        return frameNode && !frameNode->children.empty() ? frameNode->children.front()
                                                         : kInvalidUID;
    }
};

class HostLinkResource : public CPMUnknown<ILinkResource> {
public:
    explicit HostLinkResource(IPMUnknown* boss) : CPMUnknown<ILinkResource>(boss) {}

    WideString GetShortName(bool16 /*forDisplay*/) const override {
        const std::string path = Path();
        const auto slash = path.find_last_of('/');
        return FromPath(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    WideString GetLongName(bool16 /*forDisplay*/) const override { return FromPath(Path()); }

private:
    // Paths are bytes; what is not UTF-8 shows as U+FFFD.
    static WideString FromPath(std::string_view path) {
        return WideString(*Utf8ToUtf16(path, Malformed::kReplace));
    }
    std::string Path() const {
        const DocNode* node = OpenDocument::NodeOf(Boss());
        if (!node || !node->item || node->link < 0)
            return std::string();
        const auto& links = node->item->image.links;
        const auto index = static_cast<std::size_t>(node->link);
        return index < links.size() ? links[index] : std::string();
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostLink;
using pagehost::HostLinkManager;
using pagehost::HostLinkResource;

CREATE_PMINTERFACE(HostLinkManager, kHostLinkManagerImpl)
CREATE_PMINTERFACE(HostLink, kHostLinkImpl)
CREATE_PMINTERFACE(HostLinkResource, kHostLinkResourceImpl)
