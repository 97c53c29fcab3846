/*
 * Wraps an IDFile, made from a path string or given directly, and turns it back into a path or
 * checks with POSIX stat whether it exists.
 */
#include "SDKFileHelper.h"

#include <sys/stat.h>

#include "FileUtils.h"

SDKFileHelper::SDKFileHelper(const PMString& path) {
    FileUtils::PMStringToIDFile(path, fFile);
}

SDKFileHelper::SDKFileHelper(const IDFile& file) : fFile(file) {}

PMString SDKFileHelper::GetPath() const {
    return FileUtils::SysFileToPMString(fFile);
}

bool16 SDKFileHelper::IsExisting() const {
    struct stat info {};
    // An empty file gives kFalse without calling stat, and any stat failure, not only a missing
    // file, also gives kFalse.
    return !fFile.IsEmpty() && ::stat(fFile.GetPosixPath().c_str(), &info) == 0 ? kTrue : kFalse;
}
