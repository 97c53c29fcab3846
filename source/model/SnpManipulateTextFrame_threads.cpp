// Whether frames are threaded, and whether they may be.
#include "model/SnpManipulateTextFrame.h"

#include "IFrameList.h"
#include "IItemLockData.h"
#include "IMultiColumnTextFrame.h"
#include "ITextModel.h"

bool16 SnpManipulateTextFrame::IsThreadedTextFrame(const UIDRef& frame) {
    InterfacePtr<IMultiColumnTextFrame> content(frame.GetDataBase(), GetTextContentUID(frame),
                                                UseDefaultIID());
    if (!content)
        return kFalse;
    InterfacePtr<IFrameList> frameList(content->QueryFrameList());
    if (!frameList)
        return kFalse;
    const bool alone = content->IsFirstFrameInThread() && content->IsLastFrameInThread();
    return alone ? kFalse : kTrue;
}

bool16 SnpManipulateTextFrame::CanUnthreadTextFrame(const UIDRef& frame) {
    InterfacePtr<IMultiColumnTextFrame> content(frame.GetDataBase(), GetTextContentUID(frame),
                                                UseDefaultIID());
    if (!content)
        return kFalse;
    InterfacePtr<IFrameList> frameList(content->QueryFrameList());
    if (!frameList)
        return kFalse;
    return content->IsLastFrameInThread() ? kFalse : kTrue;
}

bool16 SnpManipulateTextFrame::CanThreadTextFrames(IDataBase* database, UID source, UID target) {
    const UID sourceContentUID = GetTextContentUID(UIDRef(database, source));
    if (sourceContentUID == kInvalidUID)
        return kFalse;
    InterfacePtr<IMultiColumnTextFrame> sourceContent(database, sourceContentUID, UseDefaultIID());
    if (!sourceContent)
        return kFalse;
    InterfacePtr<ITextModel> sourceStory(sourceContent->QueryTextModel());
    if (!sourceStory)
        return kFalse;
    InterfacePtr<IItemLockData> sourceLocks(sourceStory, UseDefaultIID());
    if (!sourceLocks)
        return kFalse;
    if (sourceLocks->GetInsertLock() || sourceLocks->GetAttributeLock())
        return kFalse;

    const UID targetContentUID = GetTextContentUID(UIDRef(database, target));
    if (targetContentUID == kInvalidUID)
        return kFalse;
    InterfacePtr<IMultiColumnTextFrame> targetContent(database, targetContentUID, UseDefaultIID());
    if (!targetContent)
        return kFalse;
    InterfacePtr<ITextModel> targetStory(targetContent->QueryTextModel());
    if (!targetStory)
        return kFalse;
    InterfacePtr<IItemLockData> targetLocks(targetStory, UseDefaultIID());
    if (!targetLocks)
        return kFalse;
    if (targetLocks->GetInsertLock() || targetLocks->GetAttributeLock())
        return kFalse;

    // An empty target story has nothing to lose: its frame may join any
    // thread at any place.
    if (targetStory->GetPrimaryStoryThreadSpan() == 1)
        return kTrue;

    InterfacePtr<IFrameList> sourceFrames(sourceContent->QueryFrameList());
    InterfacePtr<IFrameList> targetFrames(targetContent->QueryFrameList());
    if (!sourceFrames || !targetFrames)
        return kFalse;
    return sourceContent->IsLastFrameInThread() && targetContent->IsFirstFrameInThread() ? kTrue
                                                                                         : kFalse;
}
