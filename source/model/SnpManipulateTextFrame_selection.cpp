// The text tool, and selecting the text that a frame shows.
#include "model/SnpManipulateTextFrame.h"

#include "BossUtils.h"
#include "HostIDs.h"
#include "IGraphicFrameData.h"
#include "ILayoutSelectionSuite.h"
#include "ISelectionManager.h"
#include "ITextModel.h"
#include "ITextSelectionSuite.h"
#include "ITool.h"
#include "IToolBoxUtils.h"
#include "SDKLayoutHelper.h"
#include "UtilsBoss.h"

namespace {

// What the two checking "select" operations share: a text frame, a manager
// with the suite, a graphic frame and a story that can be had.
template <class Suite>
ErrorCode CheckFrameForSuite(SnpManipulateTextFrame& frames, const UIDRef& frame,
                             ISelectionManager* manager) {
    // A null manager or an item that is not a text frame fails before any interface is queried.
    if (!frames.IsTextFrame(frame) || !manager)
        return kFailure;
    InterfacePtr<Suite> suite(manager, UseDefaultIID());
    if (!suite)
        return kFailure;
    InterfacePtr<IGraphicFrameData> frameData(frame, UseDefaultIID());
    if (!frameData)
        return kFailure;
    SDKLayoutHelper layoutHelper;
    // The story comes from the layout helper's text model reference for the frame; the result is
    // kSuccess only when it can be had.
    InterfacePtr<ITextModel> story(layoutHelper.GetTextModelRef(frame), UseDefaultIID());
    return story ? kSuccess : kFailure;
}

}  // namespace

bool16 SnpManipulateTextFrame::ActivateTextEditor() {
    InterfacePtr<IToolBoxUtils> toolUtils(
        static_cast<IToolBoxUtils*>(UtilsBoss::QueryUtils(IID_ITOOLBOXUTILS)));
    if (!toolUtils)
        return kFalse;
    InterfacePtr<ITool> textTool(toolUtils->QueryTool(kIBeamToolBoss));
    if (!textTool)
        return kFalse;
    // When the text tool is already active, nothing is switched and the answer is kTrue.
    if (textTool->IsCurrentTool())
        return kTrue;
    InterfacePtr<IToolManager> toolManager(toolUtils->QueryToolManager(kToolManagerBoss));
    if (!toolManager)
        return kFalse;
    // The result is whatever SetActiveTool reports.
    return toolUtils->SetActiveTool(toolManager, kIBeamToolBoss);
}

ErrorCode SnpManipulateTextFrame::SelectFrameDisplayingTextIndex(const UIDRef& frame,
                                                                 ISelectionManager* manager) {
    return CheckFrameForSuite<ILayoutSelectionSuite>(*this, frame, manager);
}

ErrorCode SnpManipulateTextFrame::SelectTextAtTextIndex(const UIDRef& frame,
                                                        ISelectionManager* manager) {
    return CheckFrameForSuite<ITextSelectionSuite>(*this, frame, manager);
}

ErrorCode SnpManipulateTextFrame::SelectTextInFrame(const UIDRef& frame,
                                                    ISelectionManager* manager) {
    if (!IsTextFrame(frame) || !manager)
        return kFailure;
    InterfacePtr<ITextSelectionSuite> textSelection(manager, UseDefaultIID());
    if (!textSelection)
        return kFailure;
    // The range covers the text the frame shows; a frame without text content gives an invalid
    // range and fails here.
    const InDesign::TextRange range = GetFrameTextRange(frame);
    if (!range.IsValid())
        return kFailure;
    InterfacePtr<ITextModel> story(range.QueryModel());
    if (!story)
        return kFailure;

    // Any existing selection, of any class and scope, is cleared first so that the text selection
    // replaces it.
    if (manager->SelectionExists(kInvalidClass, ISelectionManager::kAnyScope))
        manager->DeselectAll(nullptr);
    const UIDRef storyRef(::GetDataBase(story), range.GetTextModelUID());
    // SetTextSelection's boolean answer becomes the ErrorCode.
    return textSelection->SetTextSelection(storyRef, range.GetRange(), 1, nullptr) ? kSuccess
                                                                                   : kFailure;
}
