// IMetaDataAccess on the document boss, over the document's exempi object.
//
// Every call that would make the toolkit complain is refused here first: the
// toolkit prints its complaints, and a refused set of a new property leaves
// an empty property behind. Every change marks the packet changed, so that
// the next save writes it.
#include <exempi/xmp.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IMetaDataAccess.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"
#include "core/HostTiming.h"
#include "document/DocumentMetadata.h"
#include "document/OpenDocument.h"
#include "format/ToolkitString.h"
#include "format/XmpText.h"

namespace pagehost {
namespace {

bool IsRegistered(const std::string& nameSpace) {
    if (nameSpace.empty())
        return false;
    ToolkitString prefix;
    return xmp_namespace_prefix(nameSpace.c_str(), prefix.get());
}

// A path that names a property at the top of a schema ("dc:title",
// "lumaInfo1", "dc:title[1]"): non-empty and free of what would make the
// toolkit parse it as something else.
bool IsUsablePath(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// A name at the top of a schema, which a long value left out of the object
// may have; a deeper path goes to the object with every value in it.
bool IsTopName(const std::string& path) {
    return path.find_first_of("/[?") == std::string::npos;
}

class HostMetaDataIterator : public CRefCounted<IMetaDataIterator> {
public:
    // Takes ownership of `iterator`. `values` tells what markers in the
    // object stand for.
    HostMetaDataIterator(XmpIteratorPtr iterator, bool itemsOnly,
                         std::shared_ptr<const DeferredXmp> values)
        : fIterator(iterator), fItemsOnly(itemsOnly), fValues(std::move(values)) {}
    ~HostMetaDataIterator() override { xmp_iterator_free(fIterator); }

    bool16 Next(PMString& nameSpace, PMString& path, PMString& value, uint32& options) override {
        uint32_t nodeOptions = 0;
        if (!xmp_iterator_next(fIterator, fSchema.get(), fPath.get(), fValue.get(), &nodeOptions))
            return kFalse;
        // Below the property's own node, an items-only walk gives each item
        // and skips what lies under it.
        if (fItemsOnly && fYielded > 0)
            xmp_iterator_skip(fIterator, XMP_ITER_SKIPSUBTREE);
        ++fYielded;
        nameSpace = PMString(fSchema.c_str());
        path = PMString(fPath.c_str());
        value =
            fValues ? PMString(fValues->ValueOf(fValue.view()).c_str()) : PMString(fValue.c_str());
        options = nodeOptions;
        return kTrue;
    }

private:
    XmpIteratorPtr fIterator;
    bool fItemsOnly;
    std::shared_ptr<const DeferredXmp> fValues;
    int fYielded = 0;
    ToolkitString fSchema;
    ToolkitString fPath;
    ToolkitString fValue;
};

class HostMetaDataAccess : public CPMUnknown<IMetaDataAccess> {
public:
    explicit HostMetaDataAccess(IPMUnknown* boss) : CPMUnknown<IMetaDataAccess>(boss) {}

    bool16 RegisterNamespace(const PMString& nameSpace, const PMString& suggestedPrefix,
                             PMString& registeredPrefix) override {
        // Read both before writing: the prefixes may be one string.
        const std::string uri = nameSpace.GetPlatformString();
        const std::string suggested = suggestedPrefix.GetPlatformString();
        if (uri.empty() || !IsXmlName(suggested))
            return kFalse;
        ToolkitString actual;
        xmp_register_namespace(uri.c_str(), suggested.c_str(), actual.get());
        // The toolkit answers the prefix with its colon, and answers false
        // when it had to choose another prefix; the namespace is registered
        // either way.
        std::string prefix = actual.c_str();
        if (!prefix.empty() && prefix.back() == ':')
            prefix.pop_back();
        if (prefix.empty())
            return kFalse;
        registeredPrefix = PMString(prefix.c_str());
        return kTrue;
    }

    bool16 PropertyExists(const PMString& nameSpace, const PMString& path) const override {
        ScopedHostWork timing(HostWork::Metadata);
        const std::string uri = nameSpace.GetPlatformString();
        const std::string name = path.GetPlatformString();
        XmpPtr xmp = XmpWithMarkers();
        if (!xmp || !IsRegistered(uri) || !IsUsablePath(name))
            return kFalse;
        return xmp_has_property(xmp, uri.c_str(), name.c_str()) ? kTrue : kFalse;
    }

    bool16 RemoveProperty(const PMString& nameSpace, const PMString& path) override {
        ScopedHostWork timing(HostWork::Metadata);
        if (!PropertyExists(nameSpace, path))
            return kFalse;
        const std::string uri = nameSpace.GetPlatformString();
        const std::string name = path.GetPlatformString();
        if (!xmp_delete_property(IsTopName(name) ? XmpWithMarkers() : Xmp(), uri.c_str(),
                                 name.c_str()))
            return kFalse;
        Metadata()->XmpPropertyReplaced(uri, name);
        return kTrue;
    }

    bool16 SetProperty(const PMString& nameSpace, const PMString& path, const std::string& value,
                       PropertyOptions options) override {
        ScopedHostWork timing(HostWork::Metadata);
        const std::string uri = nameSpace.GetPlatformString();
        const std::string name = path.GetPlatformString();
        const bool top = IsTopName(name);
        XmpPtr xmp = top ? XmpWithMarkers() : Xmp();
        if (!xmp || !IsRegistered(uri) || !IsUsablePath(name) || !IsXmpText(value))
            return kFalse;
        if (top && options == 0 && Metadata()->HoldXmpValue(uri, name, value))
            return kTrue;
        if (!xmp_set_property(xmp, uri.c_str(), name.c_str(), value.c_str(), options))
            return kFalse;
        Metadata()->XmpPropertyReplaced(uri, name);
        return kTrue;
    }

    IMetaDataIterator* CreateIterator(const PMString& nameSpace, const PMString& path,
                                      const IteratorOptions& options) override {
        const std::string uri = nameSpace.GetPlatformString();
        const std::string name = path.GetPlatformString();
        XmpPtr xmp = XmpWithMarkers();
        if (!xmp || !IsRegistered(uri) || !IsUsablePath(name) ||
            !xmp_has_property(xmp, uri.c_str(), name.c_str()))
            return nullptr;
        XmpIteratorPtr iterator =
            xmp_iterator_new(xmp, uri.c_str(), name.c_str(), XMP_ITER_OMITQUALIFIERS);
        if (!iterator)
            return nullptr;
        return new HostMetaDataIterator(iterator, (options & kIterNodeAndItems) != 0, Values());
    }

    IMetaDataIterator* CreateIterator() override {
        XmpPtr xmp = XmpWithMarkers();
        if (!xmp)
            return nullptr;
        XmpIteratorPtr iterator = xmp_iterator_new(xmp, nullptr, nullptr, XMP_ITER_OMITQUALIFIERS);
        if (!iterator)
            return nullptr;
        return new HostMetaDataIterator(iterator, false, Values());
    }

private:
    // The metadata of the document whose boss this is; null for another boss.
    DocumentMetadata* Metadata() const {
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(Boss()));
        return doc ? &doc->Metadata() : nullptr;
    }
    XmpPtr Xmp() const {
        DocumentMetadata* metadata = Metadata();
        return metadata ? metadata->Xmp() : nullptr;
    }
    XmpPtr XmpWithMarkers() const {
        DocumentMetadata* metadata = Metadata();
        return metadata ? metadata->XmpWithMarkers() : nullptr;
    }
    std::shared_ptr<const DeferredXmp> Values() const {
        DocumentMetadata* metadata = Metadata();
        return metadata ? metadata->XmpValues() : nullptr;
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostMetaDataAccess;

CREATE_PMINTERFACE(HostMetaDataAccess, kHostMetaDataAccessImpl)
