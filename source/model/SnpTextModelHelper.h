// SnpTextModelHelper: reads the text of a story. No state; callers make one
// on the stack for each use. Runs on the host thread that delivers the save
// signal.
#pragma once

#include <cstddef>

#include "K2Memory.h"
#include "TextRange.h"
#include "WideString.h"

class SnpTextModelHelper {
public:
    SnpTextModelHelper() {}
    virtual ~SnpTextModelHelper() {}

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    // The characters of `range`, each as it stands (control characters
    // included); a character outside the Basic Multilingual Plane comes out
    // once, as its surrogate pair. Empty for an invalid range.
    WideString GetWideStringFromTextRange(const InDesign::TextRange& range);
};
