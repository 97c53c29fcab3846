// XmpClient over exempi's C interface. exempi reports a failure by a false or
// null answer and keeps the toolkit's error number for xmp_get_error(); this
// layer turns those into XMP_Error, except where the toolkit answers "no" with
// error number 0 (no handler for the file, no XMP in it), which the client
// templates answer with false.
#include "model/XmpClient.h"

#include <exempi/xmp.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <type_traits>

namespace {

// The toolkit's string, released on every path.
struct XmpStringFree {
    void operator()(XmpStringPtr s) const { xmp_string_free(s); }
};
using XmpString = std::unique_ptr<std::remove_pointer_t<XmpStringPtr>, XmpStringFree>;

XmpString NewXmpString(const char* operation) {
    XmpString s(xmp_string_new());
    if (!s)
        throw XMP_Error(kXMPErr_NoMemory, std::string(operation) + ": no memory for a string");
    return s;
}

// Throws the toolkit's last error, or `fallback` when it kept none.
[[noreturn]] void ThrowLastError(XMP_Int32 fallback, const std::string& what) {
    const int id = xmp_get_error();
    throw XMP_Error(id != 0 ? id : fallback,
                    what + " (XMP toolkit error " + std::to_string(id != 0 ? id : fallback) + ")");
}

XmpPtr MetaOf(void* ref) {
    return static_cast<XmpPtr>(ref);
}

XmpFilePtr FileOf(void* ref) {
    return static_cast<XmpFilePtr>(ref);
}

// True for a path that names an existing regular file (after links). Anything
// else is kept away from the toolkit: it would report a missing file on
// standard error, and opening a pipe or a device could block the host.
bool IsRegularFile(const char* path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec) && !ec;
}

}  // namespace

// ---- TXMPMeta --------------------------------------------------------------

template <class tStringObj>
bool TXMPMeta<tStringObj>::Initialize() {
    return xmp_init();
}

template <class tStringObj>
void TXMPMeta<tStringObj>::Terminate() {
    xmp_terminate();
}

template <class tStringObj>
TXMPMeta<tStringObj>::TXMPMeta() : fRef(xmp_new_empty()) {
    if (fRef == nullptr)
        ThrowLastError(kXMPErr_NoMemory, "cannot create XMP metadata");
}

template <class tStringObj>
TXMPMeta<tStringObj>::~TXMPMeta() {
    xmp_free(MetaOf(fRef));
}

template <class tStringObj>
void TXMPMeta<tStringObj>::SerializeToBuffer(tStringObj* rdfString, XMP_OptionBits options,
                                             XMP_StringLen padding, XMP_StringPtr newline,
                                             XMP_StringPtr indent, XMP_Index baseIndent) const {
    if (rdfString == nullptr)
        throw XMP_Error(kXMPErr_BadParam, "SerializeToBuffer: no output string");
    XmpString s = NewXmpString("SerializeToBuffer");
    if (!xmp_serialize_and_format(MetaOf(fRef), s.get(), options, padding,
                                  newline != nullptr ? newline : "",
                                  indent != nullptr ? indent : "", baseIndent)) {
        ThrowLastError(kXMPErr_BadSerialize, "cannot serialise XMP metadata");
    }
    rdfString->assign(xmp_string_cstr(s.get()), xmp_string_len(s.get()));
}

// ---- TXMPFiles -------------------------------------------------------------

template <class tStringObj>
bool TXMPFiles<tStringObj>::Initialize() {
    return xmp_init();
}

template <class tStringObj>
void TXMPFiles<tStringObj>::Terminate() {
    xmp_terminate();
}

template <class tStringObj>
TXMPFiles<tStringObj>::TXMPFiles() : fRef(xmp_files_new()) {
    if (fRef == nullptr)
        ThrowLastError(kXMPErr_NoMemory, "cannot create an XMP file object");
}

template <class tStringObj>
TXMPFiles<tStringObj>::~TXMPFiles() {
    // Freeing the toolkit's file object closes its file unwritten.
    xmp_files_free(FileOf(fRef));
}

template <class tStringObj>
bool TXMPFiles<tStringObj>::OpenFile(XMP_StringPtr filePath, XMP_FileFormat /*format*/,
                                     XMP_OptionBits openFlags) {
    if (filePath == nullptr)
        throw XMP_Error(kXMPErr_BadParam, "OpenFile: no file path");
    if (fOpen)
        throw XMP_Error(kXMPErr_BadObject, std::string("OpenFile: ") + filePath +
                                               ": this object has a file open already");
    if (!IsRegularFile(filePath))
        return false;
    // exempi's xmp_files_open_new would hide the reason of a failed open;
    // opening into an existing object keeps it for xmp_get_error().
    if (xmp_files_open(FileOf(fRef), filePath, static_cast<XmpOpenFileOptions>(openFlags))) {
        fOpen = true;
        return true;
    }
    if (xmp_get_error() != 0)
        ThrowLastError(kXMPErr_Unknown, std::string("cannot open ") + filePath);
    return false;
}

template <class tStringObj>
bool TXMPFiles<tStringObj>::GetXMP(TXMPMeta<tStringObj>* xmpObj, tStringObj* xmpPacket,
                                   XMP_PacketInfo* packetInfo) {
    if (!fOpen)
        throw XMP_Error(kXMPErr_BadObject, "GetXMP: no file is open");
    if (xmpObj != nullptr && !xmp_files_get_xmp(FileOf(fRef), MetaOf(xmpObj->fRef))) {
        if (xmp_get_error() != 0)
            ThrowLastError(kXMPErr_Unknown, "cannot read the XMP of the file");
        return false;
    }
    if (xmpObj != nullptr && xmpPacket == nullptr && packetInfo == nullptr)
        return true;

    XmpString packet = NewXmpString("GetXMP");
    XmpPacketInfo info{};
    if (!xmp_files_get_xmp_xmpstring(FileOf(fRef), packet.get(), &info)) {
        if (xmp_get_error() != 0)
            ThrowLastError(kXMPErr_Unknown, "cannot read the XMP packet of the file");
        return false;
    }
    if (xmpPacket != nullptr)
        xmpPacket->assign(xmp_string_cstr(packet.get()), xmp_string_len(packet.get()));
    if (packetInfo != nullptr) {
        packetInfo->offset = info.offset;
        packetInfo->length = info.length;
        packetInfo->padSize = info.padSize;
    }
    return true;
}

template class TXMPMeta<std::string>;
template class TXMPFiles<std::string>;
