// SDKFileHelper: the SDK's sample file wrapper, a host path text together
// with the file object it names. Plain value; no host object is held.
#pragma once

#include "IDFile.h"
#include "PMString.h"
#include "PMTypes.h"

class SDKFileHelper {
public:
    // The file that the host path text `path` names (FileUtils); an empty
    // file when the text names none.
    explicit SDKFileHelper(const PMString& path);
    explicit SDKFileHelper(const IDFile& file);

    const IDFile& GetIDFile() const { return fFile; }
    // The host's path text of the file (FileUtils::SysFileToPMString).
    PMString GetPath() const;
    // Whether the file exists on disk.
    bool16 IsExisting() const;

private:
    IDFile fFile;
};
