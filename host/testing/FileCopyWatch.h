// Records the targets that the host wrote by copying a file held open
// (core/AtomicFile.h CopyFileAtomically) while the object lives, so a test
// can tell a copied save from a formatted one by more than its bytes.
#pragma once

#include <filesystem>
#include <vector>

#include "core/AtomicFile.h"

namespace pagehost::testing {

class FileCopyWatch {
public:
    FileCopyWatch() { SetFileCopySink(&fTargets); }
    ~FileCopyWatch() { SetFileCopySink(nullptr); }
    FileCopyWatch(const FileCopyWatch&) = delete;
    FileCopyWatch& operator=(const FileCopyWatch&) = delete;

    const std::vector<std::filesystem::path>& Targets() const { return fTargets; }

private:
    std::vector<std::filesystem::path> fTargets;
};

}  // namespace pagehost::testing
