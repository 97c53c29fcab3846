// The metadata part of the description and the lumaInfo envelope around it.

#include "IMetaDataAccess.h"
#include "InterfacePtr.h"
#include "export/LumaInfoEnvelope.h"
#include "export/QEX5PRVResponder.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/TextEncoding.h"

namespace {

// The schemas of the descriptive metadata, by their standard URIs.
const char* const kDublinCoreNS = "http://purl.org/dc/elements/1.1/";
const char* const kXMPBasicNS = "http://ns.adobe.com/xap/1.0/";

// One element of the metadata part: the element, where its value lives in
// the document's XMP, and how to iterate that property.
struct MetaDataElement {
    const char* element;
    const char* nameSpace;
    const char* path;
    IMetaDataAccess::IteratorOptions options;
};

const MetaDataElement kMetaDataElements[] = {
    {"Title", kDublinCoreNS, "dc:title", IMetaDataAccess::kIterNodeAndItems},
    {"Topic", kDublinCoreNS, "dc:subject", IMetaDataAccess::kIterNodeAndItems},
    {"Author", kDublinCoreNS, "dc:creator", IMetaDataAccess::kIterNodeAndItems},
    {"SearchDescription", kDublinCoreNS, "dc:description", IMetaDataAccess::kIterNodeAndItems},
    {"SourceApplication", kXMPBasicNS, "xmp:CreatorTool", IMetaDataAccess::kIterNodeAndAllBelow},
};

// The envelope's fixed lines. The head's second line is cut where its value
// goes.
const char kHeadBeforeValue[] = "<lumaInfo>\n<LIContent bytes=\"";
const char kHeadAfterValue[] =
    "\" ID=\"#ZBQX_UID_12345#\" Version=\"INDD 1.0\" >\n"
    "<Asset SchemaName=\"LIDocument\" Version=\"1.0\" >\n"
    "<LIDocument>\n";
const char kFoot[] = "</LIDocument>\n</Asset>\n</LIContent>\n</lumaInfo>";

size_t decimal_digits(size_t value) {
    size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

PMString add_size_by(PMString const& text, long add) {
    PMString sum;
    sum.AppendNumber(static_cast<int32>(text.GetAsNumber() + add));
    return sum;
}

size_t lumainfo_bytes_base(size_t length) {
    const size_t digits = decimal_digits(length);
    const size_t base = length + digits;
    return decimal_digits(base) == digits ? base : base + 1;
}

size_t lumainfo_head_room(PMString const& metadataPart) {
    // The value has at most 20 digits; a character takes at most three bytes
    // for each of its units.
    return sizeof kHeadBeforeValue + sizeof kHeadAfterValue + 20 +
           3 * static_cast<size_t>(metadataPart.Length()) + sizeof kFoot;
}

void wrap_lumainfo_envelope(PMString const& metadataPart, std::string& out, size_t layoutStart) {
    std::string metadata;
    convert_pm_to_strutf(metadataPart, metadata);
    const size_t layoutBytes = out.size() - layoutStart;
    const size_t lengthWithoutValue = (sizeof kHeadBeforeValue - 1) + (sizeof kHeadAfterValue - 1) +
                                      metadata.size() + layoutBytes + (sizeof kFoot - 1);
    PMString base;
    base.AppendNumber(static_cast<int32>(lumainfo_bytes_base(lengthWithoutValue)));
    PMString head(kHeadBeforeValue);
    head.Append(add_size_by(base, 1));
    head.Append(kHeadAfterValue);
    std::string front;
    convert_pm_to_strutf(head, front);
    front += metadata;

    // The layout part moves back once, within the room the caller reserved.
    out.reserve(out.size() + front.size() + sizeof kFoot);
    out.insert(layoutStart, front);
    out.append(kFoot, sizeof kFoot - 1);
}

void append_lumainfo_envelope(PMString const& metadataPart, PMString const& layoutPart,
                              std::string& out) {
    const size_t layoutStart = out.size();
    out.reserve(layoutStart + static_cast<size_t>(layoutPart.Length()) +
                lumainfo_head_room(metadataPart));
    append_pm_as_strutf(layoutPart, out);
    wrap_lumainfo_envelope(metadataPart, out, layoutStart);
}

PMString QEX5PRVResponder::AddSizeBy(PMString const& text, long add) {
    return add_size_by(text, add);
}

PMString QEX5PRVResponder::ExtractMetaData(IPMUnknown* object) {
    PMString result;
    for (const MetaDataElement& row : kMetaDataElements) {
        PMString value =
            MetaDataInspectNode(object, PMString(row.nameSpace), PMString(row.path), row.options);
        QEX5PRVPageItemCollector::check_for_unallowed_symb(value, value);
        result.Append("<");
        result.Append(row.element);
        result.Append(">\n");
        result.Append(value);
        result.Append("\n</");
        result.Append(row.element);
        result.Append(">\n");
    }
    return result;
}

PMString QEX5PRVResponder::MetaDataInspectNode(IPMUnknown* object, PMString const& nameSpace,
                                               PMString const& path,
                                               IMetaDataAccess::IteratorOptions const& options) {
    if (object == nullptr) {
        return PMString();
    }
    InterfacePtr<IMetaDataAccess> metaData(object, UseDefaultIID());
    if (!metaData) {
        return PMString();
    }
    const bool oneProperty = !nameSpace.IsEmpty() && !path.IsEmpty();
    InterfacePtr<IMetaDataIterator> iterator(
        oneProperty ? metaData->CreateIterator(nameSpace, path, options)
                    : metaData->CreateIterator());
    if (!iterator) {
        return PMString();
    }
    // For a property the value sits in its second node (the first is the
    // array that holds it) or, for a simple property, in its only one.
    PMString result;
    PMString nodeNameSpace, nodePath, nodeValue;
    uint32 nodeOptions = 0;
    for (int32 k = 1; iterator->Next(nodeNameSpace, nodePath, nodeValue, nodeOptions); ++k) {
        result = nodeValue;
        if (k >= 2 && oneProperty) {
            break;
        }
    }
    return result;
}
