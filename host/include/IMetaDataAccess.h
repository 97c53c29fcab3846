// IMetaDataAccess: a document's XMP metadata (on the document boss).
//
// Namespaces are given by URI and properties by path ("dc:title",
// "lumaInfo1"); values pass as UTF-8. Every change is made at once and is
// written with the document's next save. Runs on the host's thread.
#pragma once

#include <string>

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

// One walk over metadata nodes. Owned through InterfacePtr; it reads the
// metadata as it stands while it walks, so the metadata must not change
// until the walk is done.
class IMetaDataIterator : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMETADATAITERATOR;

    // The next node: its namespace URI, its path, its value (empty for arrays
    // and structures) and its option bits. kFalse, leaving the arguments
    // untouched, when there is no further node.
    virtual bool16 Next(PMString& nameSpace, PMString& path, PMString& value, uint32& options) = 0;
};

class IMetaDataAccess : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMETADATAACCESS;

    // Which nodes an iteration over a property yields. It always starts with
    // the property's own node, then gives the nodes below it in document
    // order; qualifiers (such as xml:lang) are never yielded.
    enum IteratorOptions : uint32 {
        kIterDefault = 0,              // the property's node and every node below it
        kIterNodeAndItems = 0x100,     // the property's node and its direct items only
        kIterNodeAndAllBelow = 0x200,  // the same as kIterDefault
    };
    // Option bits of a property; 0 is a simple text property.
    typedef uint32 PropertyOptions;

    // Registers `nameSpace` with the suggested prefix and answers in
    // `registeredPrefix` the prefix it has (another one when the suggested
    // prefix names another namespace). The two prefix arguments may be the
    // same string. kFalse for an empty URI or prefix, or a prefix that is not
    // an XML name.
    virtual bool16 RegisterNamespace(const PMString& nameSpace, const PMString& suggestedPrefix,
                                     PMString& registeredPrefix) = 0;

    virtual bool16 PropertyExists(const PMString& nameSpace, const PMString& path) const = 0;

    // kFalse when there was no such property.
    virtual bool16 RemoveProperty(const PMString& nameSpace, const PMString& path) = 0;

    // Sets a text property to `value`, UTF-8. kFalse, changing nothing, for
    // an unregistered namespace, a value that is not UTF-8 or holds a
    // character that XML cannot carry (U+0000, U+FFFE, U+FFFF), and the
    // like.
    virtual bool16 SetProperty(const PMString& nameSpace, const PMString& path,
                               const std::string& value, PropertyOptions options) = 0;

    // An iteration over the property at `nameSpace` and `path`, or null when
    // there is no such property.
    virtual IMetaDataIterator* CreateIterator(const PMString& nameSpace, const PMString& path,
                                              const IteratorOptions& options) = 0;
    // An iteration over every node of the metadata, schema by schema, in
    // document order (qualifiers left out); null only when the host cannot
    // make one.
    virtual IMetaDataIterator* CreateIterator() = 0;
};
