// XmpClient: the plug-in's client of the XMP toolkit. The toolkit itself is a
// dependency (Debian's exempi, a C interface over the toolkit's own code); this
// layer gives plug-in code the toolkit's client templates over a string type,
// TXMPMeta and TXMPFiles, with their failures thrown as XMP_Error.
//
// Ownership: a TXMPMeta owns one metadata object of the toolkit and a
// TXMPFiles one file object, both released by the destructor; deleting a file
// object closes its file. Neither is copied.
//
// Initialisation: Initialize and Terminate of both templates are counted by
// the toolkit. Every Initialize that answers true, and every one that fails,
// is balanced by one Terminate; the toolkit stays up while any holder (the
// host holds one for its whole life) has not terminated.
//
// Threads: the toolkit keeps its last error per process, so everything here
// runs on the host thread that delivers signals, like all callers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

using XMP_Int32 = std::int32_t;
using XMP_Index = std::int32_t;
using XMP_OptionBits = std::uint32_t;
using XMP_StringLen = std::uint32_t;
using XMP_FileFormat = std::uint32_t;
using XMP_StringPtr = const char*;

// File format "four blanks": the toolkit finds the format from the file.
constexpr XMP_FileFormat kXMP_UnknownFile = 0x20202020UL;

// Open options of TXMPFiles::OpenFile.
enum : XMP_OptionBits {
    kXMPFiles_OpenForRead = 0x00000001UL,
    kXMPFiles_OpenOnlyXMP = 0x00000004UL,
    kXMPFiles_OpenUseSmartHandler = 0x00000020UL,
    kXMPFiles_OpenUsePacketScanning = 0x00000040UL,
};

// Error numbers of XMP_Error that this layer raises itself; the toolkit's own
// failures carry the toolkit's number.
enum : XMP_Int32 {
    kXMPErr_Unknown = 0,
    kXMPErr_BadObject = -3,
    kXMPErr_BadParam = -4,
    kXMPErr_NoMemory = -15,
    kXMPErr_BadSerialize = -107,
};

// A failure of the toolkit: its error number and a text that names the
// operation (and the file, for file operations).
class XMP_Error {
public:
    XMP_Error(XMP_Int32 id, std::string message) : fID(id), fMessage(std::move(message)) {}
    XMP_Int32 GetID() const { return fID; }
    XMP_StringPtr GetErrMsg() const { return fMessage.c_str(); }

private:
    XMP_Int32 fID;
    std::string fMessage;
};

// Where the packet lies in the file, as TXMPFiles::GetXMP reports it.
struct XMP_PacketInfo {
    std::int64_t offset = -1;  // bytes from the start of the file; -1 when unknown
    XMP_Int32 length = -1;     // bytes; -1 when unknown
    XMP_Int32 padSize = 0;     // bytes of padding; 0 when unknown
};

// The toolkit's metadata: one XMP tree. tStringObj is a string type with
// assign(const char*, size_t); std::string is the one instantiated.
template <class tStringObj>
class TXMPMeta {
public:
    // Take and give back one initialisation of the toolkit (see above).
    // Initialize answers false when the toolkit cannot start.
    static bool Initialize();
    static void Terminate();

    // An empty tree. Throws XMP_Error when the toolkit cannot make one.
    TXMPMeta();
    ~TXMPMeta();
    TXMPMeta(const TXMPMeta&) = delete;
    TXMPMeta& operator=(const TXMPMeta&) = delete;

    // Writes the tree as a serialised packet into *rdfString (replacing what
    // it held). options 0 gives the toolkit's default layout with the packet
    // wrapper; padding 0 the default padding; an empty newline or indent text
    // the default ones. Throws XMP_Error on failure, *rdfString then unchanged.
    void SerializeToBuffer(tStringObj* rdfString, XMP_OptionBits options = 0,
                           XMP_StringLen padding = 0, XMP_StringPtr newline = "",
                           XMP_StringPtr indent = "", XMP_Index baseIndent = 0) const;

private:
    template <class>
    friend class TXMPFiles;

    void* fRef = nullptr;  // the toolkit's metadata object
};

// The toolkit's file access: opens one file and reads its XMP packet.
template <class tStringObj>
class TXMPFiles {
public:
    static bool Initialize();
    static void Terminate();

    // An object with no file open. Throws XMP_Error when the toolkit cannot
    // make one.
    TXMPFiles();
    // Closes the open file, if any, without writing to it.
    ~TXMPFiles();
    TXMPFiles(const TXMPFiles&) = delete;
    TXMPFiles& operator=(const TXMPFiles&) = delete;

    // Opens the file at `filePath` (UTF-8) with the kXMPFiles_Open… options.
    // The toolkit always finds the file's format itself; `format` is a hint it
    // does not need. Answers false when the file cannot be opened as asked:
    // no such file, not a regular file (a directory, a device, a pipe: these
    // never reach the toolkit), no smart handler for its format when one is
    // required. Throws XMP_Error when the toolkit fails on the file (a damaged
    // file, for instance) or when `filePath` is null.
    bool OpenFile(XMP_StringPtr filePath, XMP_FileFormat format = kXMP_UnknownFile,
                  XMP_OptionBits openFlags = 0);

    // Reads the open file's packet: parsed into *xmpObj, as raw text into
    // *xmpPacket, and its place into *packetInfo, each only when given.
    // Answers false when the file holds no XMP (the outputs then unchanged).
    // Throws XMP_Error when no file is open or the toolkit fails.
    bool GetXMP(TXMPMeta<tStringObj>* xmpObj = nullptr, tStringObj* xmpPacket = nullptr,
                XMP_PacketInfo* packetInfo = nullptr);

private:
    void* fRef = nullptr;  // the toolkit's file object
    bool fOpen = false;
};

extern template class TXMPMeta<std::string>;
extern template class TXMPFiles<std::string>;

using SXMPMeta = TXMPMeta<std::string>;
using SXMPFiles = TXMPFiles<std::string>;
