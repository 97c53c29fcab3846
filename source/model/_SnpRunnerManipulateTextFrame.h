// _SnpRunnerManipulateTextFrame: runs the text-frame inspection on the one
// text frame the user selected. No state; the static instance lives from the
// plug-in's load to its unload. Host thread only.
#pragma once

#include <cstddef>

#include "ILayoutTarget.h"
#include "K2Memory.h"
#include "PMTypes.h"

// How the runner asks the layout target for the selected items.
constexpr ILayoutTarget::StandoffHandling kStripStandoffs = ILayoutTarget::kStripStandoffs;
constexpr ILayoutTarget::LockHandling kDontStripIfParentLocked =
    ILayoutTarget::kDontStripIfParentLocked;

class _SnpRunnerManipulateTextFrame {
public:
    _SnpRunnerManipulateTextFrame() {}
    virtual ~_SnpRunnerManipulateTextFrame() {}

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    // kTrue when the session's layout selection holds exactly one item and
    // it is a text frame.
    bool16 CanRun();
    // SnpManipulateTextFrame::InspectTextFrame of that one text frame; 1
    // when there is no session or layout target, or the selection is not
    // exactly one text frame.
    ErrorCode Run();
    // kFalse in a Japanese (feature set 0x02xx) or any-script (0xFFxx)
    // host, else kTrue.
    bool16 CanLoad() const;
};

// Keeps the runner's object file in a static link; does nothing.
void ReferenceSnp_SnpRunnerManipulateTextFrame();
