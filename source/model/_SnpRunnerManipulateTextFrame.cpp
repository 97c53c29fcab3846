/*
 * Runs the text-frame inspection on the one selected text frame. CanRun and Run each find it
 * through SelectedTextFrame, with their own SnpManipulateTextFrame, so Run checks the selection
 * again and answers kFailure if it is no longer exactly one text frame.
 */
#include "model/_SnpRunnerManipulateTextFrame.h"

#include "ISession.h"
#include "InterfacePtr.h"
#include "MLocaleSetting.h"
#include "UIDList.h"
#include "model/SnpManipulateTextFrame.h"

namespace {

// The one selected item when it is a text frame; UIDRef::gNull otherwise
// (no session, no layout target, no selection or more than one item).
UIDRef SelectedTextFrame(SnpManipulateTextFrame& frames) {
    ISession* session = GetExecutionContextSession();
    if (!session)
        return UIDRef::gNull;
    InterfacePtr<ILayoutTarget> layoutTarget(session, UseDefaultIID());
    if (!layoutTarget)
        return UIDRef::gNull;
    const UIDList items = layoutTarget->GetUIDList(kStripStandoffs, kDontStripIfParentLocked);
    if (items.Length() != 1)
        return UIDRef::gNull;
    const UIDRef item = items.GetRef(0);
    return frames.IsTextFrame(item) ? item : UIDRef::gNull;
}

}  // namespace

bool16 _SnpRunnerManipulateTextFrame::CanRun() {
    SnpManipulateTextFrame frames;
    return SelectedTextFrame(frames) != UIDRef::gNull ? kTrue : kFalse;
}

ErrorCode _SnpRunnerManipulateTextFrame::Run() {
    SnpManipulateTextFrame frames;
    const UIDRef frame = SelectedTextFrame(frames);
    if (frame == UIDRef::gNull)
        return kFailure;
    return frames.InspectTextFrame(frame);
}

bool16 _SnpRunnerManipulateTextFrame::CanLoad() const {
    // Only the high byte of the feature set is compared; the mask drops the low byte, so 0x0213
    // counts as 0x0200.
    const uint16 script = MLocaleSetting::GetLocale().GetFeatureSet() & 0xFF00;
    return script == 0x0200 || script == 0xFF00 ? kFalse : kTrue;
}

void ReferenceSnp_SnpRunnerManipulateTextFrame() {}

// Built at static initialisation; calling ReferenceSnp_SnpRunnerManipulateTextFrame pulls this
// object file, and with it this instance, into a static link.
static _SnpRunnerManipulateTextFrame instance_SnpRunnerManipulateTextFrame;
