// FileUtils: host path texts and file objects.
//
// A host path text is colon-separated, volume first. The one volume,
// "pagehost", stands for the root folder "/": "pagehost:tmp:a.pdf" is
// /tmp/a.pdf. A text whose first name is not a volume ("Library:Caches:a.pdf",
// or a bare "a.pdf") is relative to the host's home folder. A "/" inside a
// name stands for a ":" in the POSIX name, as on the Mac.
#pragma once

#include "IDFile.h"
#include "PMString.h"
#include "PMTypes.h"

class PAGEHOST_EXPORT FileUtils {
public:
    // Sets `file` to the file that `path` names and answers kTrue. Answers
    // kFalse and empties `file` when the text is empty or malformed (an empty
    // name inside it, a name "." or ".."), or is relative while no host runs.
    static bool16 PMStringToIDFile(const PMString& path, IDFile& file);
    // The full host path text of `file`, volume first ("pagehost:tmp:a.pdf");
    // empty for an empty file.
    static PMString SysFileToPMString(const IDFile& file);
};
