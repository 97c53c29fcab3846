// Commands that change the text of a story.
#include "model/SnpTextModelHelper.h"

#include "CmdUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "IRangeData.h"
#include "ITextModel.h"
#include "ITextModelCmds.h"
#include "IUIDData.h"
#include "UIDList.h"

namespace {

// Whether `position` lies in the story's main text, without its final
// character.
bool PositionInMainText(ITextModel* story, int32 position) {
    // The main length is the primary thread span, so for a main length of 10 positions 0 through 9
    // pass and 10 or any negative position fails.
    return position >= 0 && position < story->GetPrimaryStoryThreadSpan();
}

// Only the length itself is bounded here: with a main length of 10 any length from 1 to 9 passes,
// whatever position it is paired with.
bool LengthBelowMainLength(ITextModel* story, int32 length) {
    return length > 0 && length < story->GetPrimaryStoryThreadSpan();
}

// Adopts the reference the command factory hands back, so the command is released after
// processing; a factory that gave nothing ends in kFailure without running anything.
ErrorCode Process(ICommand* command) {
    InterfacePtr<ICommand> owned(command);
    if (!owned)
        return kFailure;
    return CmdUtils::ProcessCommand(owned);
}

}  // namespace

// Every check runs before the commands interface is asked for, so a rejected call leaves the story
// untouched; the replace command comes from the story's own ITextModelCmds and is processed at
// once.
ErrorCode SnpTextModelHelper::ReplaceText(ITextModel* story, int32 position, int32 length,
                                          const boost::shared_ptr<WideString>& text) {
    if (!story || !PositionInMainText(story, position) || !LengthBelowMainLength(story, length))
        return kFailure;
    InterfacePtr<ITextModelCmds> commands(story, UseDefaultIID());
    if (!commands)
        return kFailure;
    return Process(commands->ReplaceCmd(position, length, text, kFalse, kTrue));
}

ErrorCode SnpTextModelHelper::DeleteText(ITextModel* story, int32 position, int32 length) {
    if (!story || !PositionInMainText(story, position) || !LengthBelowMainLength(story, length))
        return kFailure;
    InterfacePtr<ITextModelCmds> commands(story, UseDefaultIID());
    if (!commands)
        return kFailure;
    return Process(commands->DeleteCmd(position, length, kFalse));
}

// Insertion needs no length, so only the story and the start position are checked.
ErrorCode SnpTextModelHelper::InsertText(ITextModel* story, int32 position,
                                         const boost::shared_ptr<WideString>& text) {
    if (!story || !PositionInMainText(story, position))
        return kFailure;
    InterfacePtr<ITextModelCmds> commands(story, UseDefaultIID());
    if (!commands)
        return kFailure;
    return Process(commands->InsertCmd(position, text, kFalse));
}

ErrorCode SnpTextModelHelper::ProcessCopyStoryRangeCmd(const UIDRef& sourceStory, int32 sourceStart,
                                                       int32 sourceLength,
                                                       const UIDRef& targetStory, int32 targetStart,
                                                       int32 targetLength) {
    // The stretches must lie within each story's main text, before its final
    // character; a negative start names no stretch at all.
    InterfacePtr<ITextModel> source(sourceStory, UseDefaultIID());
    if (!source)
        return kFailure;
    // With a source main length of 10, start plus length may reach at most 9: start 2 with length
    // 7 passes, while start 2 with length 8 fails.
    const int32 sourceMain = source->GetPrimaryStoryThreadSpan();
    if (sourceStart < 0 || sourceStart > sourceMain - 1 || sourceLength <= 0 ||
        sourceStart + sourceLength > sourceMain - 1)
        return kFailure;
    InterfacePtr<ITextModel> target(targetStory, UseDefaultIID());
    if (!target)
        return kFailure;
    const int32 targetMain = target->GetPrimaryStoryThreadSpan();
    // A target length of 0 passes, which makes the copy an insertion at targetStart.
    if (targetStart < 0 || targetStart > targetMain - 1 || targetLength < 0 ||
        targetStart + targetLength > targetMain - 1)
        return kFailure;

    // The command is filled through three interfaces in turn: the source story's UID, then the
    // source range, then the target story as the item list with its range in the target range
    // data. Any missing interface ends in kFailure before the command runs.
    InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kCopyStoryRangeCmdBoss));
    if (!copy)
        return kFailure;
    InterfacePtr<IUIDData> sourceData(copy, IID_IUIDDATA);
    if (!sourceData)
        return kFailure;
    sourceData->Set(sourceStory);
    InterfacePtr<IRangeData> sourceRange(copy, IID_IRANGEDATA);
    if (!sourceRange)
        return kFailure;
    // Each range runs from its start to start plus length, so start 2 with length 7 names the
    // range 2 to 9.
    sourceRange->Set(RangeData(sourceStart, sourceStart + sourceLength, RangeData::kLeanForward));
    copy->SetItemList(UIDList(targetStory));
    InterfacePtr<IRangeData> targetRange(copy, IID_ITARGETRANGEDATA);
    if (!targetRange)
        return kFailure;
    targetRange->Set(RangeData(targetStart, targetStart + targetLength, RangeData::kLeanForward));
    return CmdUtils::ProcessCommand(copy);
}
