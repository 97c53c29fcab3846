// _SnpRunnerInspectLayoutModel: the entry point of the layout walk that the
// save responder calls. No state; the static instances live from the
// plug-in's load to its unload.
#pragma once

#include <cstddef>

#include "IDocument.h"
#include "InterfacePtr.h"
#include "K2Memory.h"
#include "PMTypes.h"

class _SnpRunnerInspectLayoutModel {
public:
    _SnpRunnerInspectLayoutModel() {}
    virtual ~_SnpRunnerInspectLayoutModel() {}

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    // Walks `document` into the collector of the save in progress
    // (SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector). Always 0.
    int32 Run(InterfacePtr<IDocument>& document);
    // Always true.
    bool16 CanRun(InterfacePtr<IDocument>& document);
};

// Keeps the walker's object file in a static link; does nothing.
void ReferenceSnp_SnpRunnerInspectLayoutModel();
