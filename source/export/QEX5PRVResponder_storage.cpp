// Storage of the description in the document's XMP: numbered text properties
// "lumaInfo1", "lumaInfo2", … of the plug-in's own namespace, each holding a
// piece of the UTF-8 text that ends on a whole character.
#include <cstdio>

#include "BossUtils.h"
#include "IDataBase.h"
#include "IMetaDataAccess.h"
#include "InterfacePtr.h"
#include "export/CreatePagesPreview.h"
#include "export/QEX5PRVResponder.h"
#include "export/QEX5PRVTransactionScope.h"
#include "shell/QEX5PRVActionComponent.h"

namespace {

// "lumaInfo" followed by the piece number in decimal.
PMString piece_name(int32 number) {
    char name[32];
    std::snprintf(name, sizeof name, QEX5PRVResponder::kLumaInfoPropertyFormat, number);
    return PMString(name);
}

// The length of the piece that starts at `pos`: the window of at most
// `limit` bytes, shortened, when it does not reach the end of the text, until
// its last byte is ASCII, so no UTF-8 character is split. A window without any
// ASCII byte is cut before the last character that starts in it instead, so
// the piece still ends on a whole character and is never empty.
size_t piece_length(const std::string& text, size_t pos, size_t limit) {
    const size_t rest = text.size() - pos;
    if (rest <= limit) {
        return rest;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    size_t length = limit;
    while (length > 0 && bytes[length - 1] >= 0x80) {
        --length;
    }
    if (length > 0) {
        return length;
    }
    length = limit;
    while (length > 0 && (bytes[length] & 0xC0) == 0x80) {
        --length;
    }
    return length > 0 ? length : limit;
}

}  // namespace

bool QEX5PRVResponder::InsertStreamToXMP(InterfacePtr<IDocument>& document) {
    if (!document) {
        return false;
    }
    InterfacePtr<IMetaDataAccess> metaData(document, UseDefaultIID());
    if (!metaData) {
        return false;
    }
    const PMString nameSpace(kLumaInfoNamespaceURI);
    PMString prefix(kLumaInfoPrefix);

    QEX5PRVTransactionScope transaction(::GetDataBase(document));
    metaData->RegisterNamespace(nameSpace, prefix, prefix);

    for (int32 number = 1; number <= kLumaInfoMaxPieces; ++number) {
        const PMString name = piece_name(number);
        if (!metaData->PropertyExists(nameSpace, name)) {
            break;
        }
        metaData->RemoveProperty(nameSpace, name);
    }

    if (CreatePagesPreview::doSaveXML_m != 0 && !QEX5PRVActionComponent::m_save_wo_preview) {
        // One buffer serves every piece.
        std::string piece;
        const size_t size = m_xmlData.size();
        size_t pos = 0;
        int32 number = 0;
        while (pos < size) {
            ++number;
            const size_t length = piece_length(m_xmlData, pos, kLumaInfoPieceBytes);
            piece.assign(m_xmlData, pos, length);
            metaData->SetProperty(nameSpace, piece_name(number), piece, 0);
            pos += length;
        }
    }
    return true;
}
