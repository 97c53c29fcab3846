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
    // A frame without a frame list also counts as not threaded.
    if (!frameList)
        return kFalse;
    // A frame that is both first and last is alone in its thread; any other position counts as
    // threaded.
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
    // Only a frame followed by another can be cut from what follows, so the last frame gives
    // kFalse.
    return content->IsLastFrameInThread() ? kFalse : kTrue;
}

bool16 SnpManipulateTextFrame::CanThreadTextFrames(IDataBase* database, UID source, UID target) {
    // The text content of a frame whose story takes insertions and attribute
    // changes, with that story; null when either is missing or locked.
    auto queryUnlockedContent = [&](UID frame,
                                    InterfacePtr<ITextModel>& story) -> IMultiColumnTextFrame* {
        const UID contentUID = GetTextContentUID(UIDRef(database, frame));
        if (contentUID == kInvalidUID)
            return nullptr;
        InterfacePtr<IMultiColumnTextFrame> content(database, contentUID, UseDefaultIID());
        if (!content)
            return nullptr;
        // The story is handed back through the reference argument, so the caller holds it even
        // though only the content is returned.
        story.reset(content->QueryTextModel());
        if (!story)
            return nullptr;
        InterfacePtr<IItemLockData> locks(story, UseDefaultIID());
        // An insert lock or an attribute lock on the story, or no lock data at all, rules the
        // frame out.
        if (!locks || locks->GetInsertLock() || locks->GetAttributeLock())
            return nullptr;
        // forget() hands the content's reference to the caller's InterfacePtr without releasing
        // it.
        return content.forget();
    };

    InterfacePtr<ITextModel> sourceStory;
    InterfacePtr<IMultiColumnTextFrame> sourceContent(queryUnlockedContent(source, sourceStory));
    if (!sourceContent)
        return kFalse;
    InterfacePtr<ITextModel> targetStory;
    InterfacePtr<IMultiColumnTextFrame> targetContent(queryUnlockedContent(target, targetStory));
    if (!targetContent)
        return kFalse;

    // An empty target story has nothing to lose: its frame may join any
    // thread at any place.
    if (targetStory->GetPrimaryStoryThreadSpan() == 1)
        return kTrue;

    InterfacePtr<IFrameList> sourceFrames(sourceContent->QueryFrameList());
    InterfacePtr<IFrameList> targetFrames(targetContent->QueryFrameList());
    if (!sourceFrames || !targetFrames)
        return kFalse;
    // Otherwise the source must end its thread and the target must start its own, so that one
    // thread is appended to the other; a frame in the middle of either thread gives kFalse.
    return sourceContent->IsLastFrameInThread() && targetContent->IsFirstFrameInThread() ? kTrue
                                                                                         : kFalse;
}
