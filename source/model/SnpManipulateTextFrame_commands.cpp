// Commands that change a document: text wrap, insets, columns, threads, and
// deleting and making text frames.
#include "model/SnpManipulateTextFrame.h"

#include "BossUtils.h"
#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "ICommandSequence.h"
#include "IFrameList.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "IMultiColumnTextFrame.h"
#include "ITextColumnData.h"
#include "ITextColumnSizer.h"
#include "ITextInset.h"
#include "ITextModel.h"
#include "ITextParcelList.h"
#include "ITextUtils.h"
#include "ITextWrapUtils.h"
#include "ITransform.h"
#include "SDKLayoutHelper.h"
#include "UIDList.h"
#include "UtilsBoss.h"

namespace {

// A command sequence from construction to the end of the scope; whatever
// the operation reports through the global error code is read when it ends.
class CommandSequenceScope {
public:
    // Begins the sequence at construction, so the commands processed in the enclosing function run
    // inside it.
    CommandSequenceScope() : fSequence(CmdUtils::BeginCommandSequence()) {}
    ~CommandSequenceScope() {
        // A sequence that failed to begin is never ended.
        if (fSequence)
            CmdUtils::EndCommandSequence(fSequence);
    }
    // Copying is disabled so that the sequence is ended once, by a single owner.
    CommandSequenceScope(const CommandSequenceScope&) = delete;
    CommandSequenceScope& operator=(const CommandSequenceScope&) = delete;

private:
    ICommandSequence* fSequence;
};

// The set-columns command's four values, -1 keeping what the frame has, so
// that only the column count (or nothing) changes.
void SetColumnData(ITextColumnData* data, int32 columns) {
    // Example: a two-column frame given 3 gets three columns with its gutter and fixed-width
    // settings untouched; given -1 the count is kept as well, and the command only lays the
    // columns out again.
    data->SetNumberOfColumns(columns);
    data->SetGutterWidth(-1.0);
    data->SetFixedColumnMode(-1);
    data->SetFixedColumnWidth(-1.0);
}

}  // namespace

ErrorCode SnpManipulateTextFrame::ChangeTextWrapMode(const UIDRef& item, IStandOff::mode mode) {
    InterfacePtr<ITextWrapUtils> wrapUtils(
        static_cast<ITextWrapUtils*>(UtilsBoss::QueryUtils(IID_ITEXTWRAPUTILS)));
    if (!wrapUtils)
        return kFailure;
    // Asking for the mode the item already has is reported as kFailure, and nothing is changed.
    if (wrapUtils->GetWrapMode(item) == mode)
        return kFailure;
    return wrapUtils->SetWrapMode(UIDList(item), mode, 0);
}

ErrorCode SnpManipulateTextFrame::IncrementTextInset(const UIDRef& frame, PMReal amount) {
    InterfacePtr<ITextInset> inset(frame, UseDefaultIID());
    if (!inset)
        return kFailure;
    const PMRect old = inset->GetRectInset();
    // Each side grows by the same amount: insets of 4 on every side with an amount of 2 become 6
    // on every side; a negative amount shrinks them.
    const PMRect insets(old.Left() + amount, old.Top() + amount, old.Right() + amount,
                        old.Bottom() + amount);

    InterfacePtr<ICommand> insetCommand(CmdUtils::CreateCommand(kSetTextInsetCmdBoss));
    if (!insetCommand)
        return kFailure;
    InterfacePtr<ITextInset> insetData(insetCommand, UseDefaultIID());
    if (!insetData)
        return kFailure;
    // The single inset value gets the new top inset, alongside the full rectangle.
    insetData->SetInset(insets.Top());
    insetData->SetRectInset(insets);
    const UIDList items(frame);
    insetCommand->SetItemList(items);
    ErrorCode result = CmdUtils::ProcessCommand(insetCommand);
    // A failed inset command returns at once, so the columns are not touched.
    if (result != kSuccess)
        return result;

    // The columns are laid out again within the new insets.
    InterfacePtr<ICommand> columnCommand(CmdUtils::CreateCommand(kSetTextColumnsCmdBoss));
    // The insets have already changed by now, so a missing column command or column data still
    // returns the inset command's success.
    if (!columnCommand)
        return result;
    InterfacePtr<ITextColumnData> columnData(columnCommand, UseDefaultIID());
    if (!columnData)
        return result;
    SetColumnData(columnData, -1);
    columnCommand->SetItemList(items);
    result = CmdUtils::ProcessCommand(columnCommand);
    return result;
}

ErrorCode SnpManipulateTextFrame::IncrementNumberOfColumns(const UIDRef& frame) {
    // The column sizer lives on the frame's text content, not on the graphic frame itself.
    InterfacePtr<ITextColumnSizer> sizer(frame.GetDataBase(), GetTextContentUID(frame),
                                         UseDefaultIID());
    if (!sizer)
        return kFailure;
    InterfacePtr<ICommand> columnCommand(CmdUtils::CreateCommand(kSetTextColumnsCmdBoss));
    if (!columnCommand)
        return kFailure;
    InterfacePtr<ITextColumnData> columnData(columnCommand, UseDefaultIID());
    if (!columnData)
        return kFailure;
    // Example: a frame with 2 columns gets 3.
    SetColumnData(columnData, sizer->GetNumberOfColumns() + 1);
    columnCommand->SetItemList(UIDList(frame));
    return CmdUtils::ProcessCommand(columnCommand);
}

ErrorCode SnpManipulateTextFrame::UnthreadTextFrame(const UIDRef& frame) {
    InterfacePtr<ICommand> unthread(CmdUtils::CreateCommand(kUnthreadTextFrameCmdBoss));
    if (!unthread)
        return kFailure;
    // The command is given the text content's UID, not the graphic frame's.
    unthread->SetItemList(UIDList(frame.GetDataBase(), GetTextContentUID(frame)));
    return CmdUtils::ProcessCommand(unthread);
}

ErrorCode SnpManipulateTextFrame::DeleteTextFrame(const UIDRef& frame) {
    // Only text frames are deleted; any other page item fails before a command is created.
    if (!IsTextFrame(frame))
        return kFailure;
    InterfacePtr<ICommand> deleteFrame(CmdUtils::CreateCommand(kDeletePageItemCmdBoss));
    if (!deleteFrame)
        return kFailure;
    deleteFrame->SetItemList(UIDList(frame));
    return CmdUtils::ProcessCommand(deleteFrame);
}

ErrorCode SnpManipulateTextFrame::ThreadTextFrames(IDataBase* database, UID source, UID target) {
    // The text move and the thread command below run in this one sequence, which ends when the
    // function returns.
    CommandSequenceScope sequence;
    ErrorCode result = kFailure;
    // The do/while(false) lets each failed lookup break to the shared error handling below while
    // result is still kFailure.
    do {
        const UID sourceContentUID = GetTextContentUID(UIDRef(database, source));
        if (sourceContentUID == kInvalidUID)
            break;
        InterfacePtr<ITextColumnSizer> sourceSizer(database, sourceContentUID, UseDefaultIID());
        if (!sourceSizer)
            break;
        InterfacePtr<IMultiColumnTextFrame> sourceContent(sourceSizer, UseDefaultIID());
        if (!sourceContent)
            break;
        InterfacePtr<ITextModel> sourceStory(sourceContent->QueryTextModel());
        if (!sourceStory)
            break;

        const UID targetContentUID = GetTextContentUID(UIDRef(database, target));
        if (targetContentUID == kInvalidUID)
            break;
        InterfacePtr<ITextColumnSizer> targetSizer(database, targetContentUID, UseDefaultIID());
        if (!targetSizer)
            break;
        InterfacePtr<IMultiColumnTextFrame> targetContent(targetSizer, UseDefaultIID());
        if (!targetContent)
            break;
        InterfacePtr<ITextModel> targetStory(targetContent->QueryTextModel());
        if (!targetStory)
            break;

        // A span below 2 is an empty story that holds only its final position (span 1): no text is
        // moved, and result is set again by the thread command below.
        if (targetStory->GetPrimaryStoryThreadSpan() < 2) {
            result = kFailure;
        } else {
            // The target's text goes first to the end of the source's story,
            // so that linking loses none of it.
            InterfacePtr<ITextUtils> textUtils(
                static_cast<ITextUtils*>(UtilsBoss::QueryUtils(IID_ITEXTUTILS)));
            if (!textUtils)
                break;
            InterfacePtr<ICommand> moveText(textUtils->QueryMoveStoryTextCmd(
                ::GetUIDRef(targetStory), ::GetUIDRef(sourceStory), kFalse));
            if (!moveText)
                break;
            result = CmdUtils::ProcessCommand(moveText);
            if (result != kSuccess)
                break;
        }

        // Without the thread command nothing is linked, even when the text
        // moved: that is a failure, and the sequence puts the text back.
        InterfacePtr<ICommand> thread(CmdUtils::CreateCommand(kThreadTextFramesCmdBoss));
        if (!thread) {
            result = kFailure;
            break;
        }
        // The list holds the two text contents, source before target, not the graphic frames.
        UIDList items(database);
        items.Append(sourceContentUID);
        items.Append(targetContentUID);
        thread->SetItemList(items);
        result = CmdUtils::ProcessCommand(thread);
    } while (false);

    // The scope's end reads this code, so a failure at any step makes the whole sequence fail.
    if (result != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(result, nullptr, nullptr, nullptr);
    return result;
}

UIDRef SnpManipulateTextFrame::CreateAndThreadTextFrame(const UIDRef& frame) {
    // The sequence covers the new frame's creation and the nested ThreadTextFrames call, which
    // opens its own sequence inside this one.
    CommandSequenceScope sequence;
    UIDRef result = UIDRef::gNull;
    do {
        InterfacePtr<IGeometry> geometry(frame, UseDefaultIID());
        if (!geometry)
            break;
        // The bounds are in the parent's coordinates, so the new frame is placed beside this one
        // in the same space.
        PMRect bounds = geometry->GetBoundingBox(InnerToParentMatrix(geometry));
        // The frame is shifted right by its width plus 10: a frame from 0 to 100 gives a dx of
        // 110, so the new one spans 110 to 210 with a gap of 10 and the same top and bottom.
        const PMReal dx = bounds.Right() - bounds.Left() + 10.0;
        bounds.Left(bounds.Left() + dx);
        bounds.Right(bounds.Right() + dx);

        InterfacePtr<IHierarchy> hierarchy(frame, UseDefaultIID());
        if (!hierarchy)
            break;
        // The new frame goes under the parent that the hierarchy gives for new items.
        const UIDRef parent(frame.GetDataBase(), hierarchy->GetParentUIDForNewItems());

        InterfacePtr<ITextColumnSizer> sizer(frame.GetDataBase(), GetTextContentUID(frame),
                                             UseDefaultIID());
        if (!sizer)
            break;
        // The new frame copies the source's column count, and below its vertical setting.
        const int32 columns = sizer->GetNumberOfColumns();
        InterfacePtr<IMultiColumnTextFrame> content(sizer, UseDefaultIID());
        if (!content)
            break;
        InterfacePtr<IFrameList> frameList(content->QueryFrameList());
        if (!frameList)
            break;
        InterfacePtr<ITextParcelList> parcels(frameList, UseDefaultIID());
        if (!parcels)
            break;
        const bool16 vertical = parcels->GetIsVertical();

        SDKLayoutHelper layoutHelper;
        const UIDRef newFrame =
            layoutHelper.CreateTextFrame(parent, bounds, columns, vertical, nullptr, kTrue);
        if (newFrame == UIDRef::gNull)
            break;
        // CanThreadTextFrames is checked first, so ThreadTextFrames runs only when both stories
        // are unlocked and the frames' positions in their threads fit.
        if (CanThreadTextFrames(frame.GetDataBase(), frame.GetUID(), newFrame.GetUID()) &&
            ThreadTextFrames(frame.GetDataBase(), frame.GetUID(), newFrame.GetUID()) == kSuccess) {
            result = newFrame;
        }
    } while (false);

    // A frame that was made but could not be linked goes with the sequence.
    if (result == UIDRef::gNull)
        ErrorUtils::PMSetGlobalErrorCode(kFailure, nullptr, nullptr, nullptr);
    return result;
}
