// Frame identity and the order of the frames in a thread.
#include "model/SnpManipulateTextFrame.h"

#include "BossUtils.h"
#include "IFrameList.h"
#include "IFrameUtils.h"
#include "IGraphicFrameData.h"
#include "IHierarchy.h"
#include "IMultiColumnTextFrame.h"
#include "IParcel.h"
#include "ITOPSplineData.h"
#include "ITextFrameColumn.h"
#include "UtilsBoss.h"
#include "model/SnpTextModelHelper.h"

UID SnpManipulateTextFrame::GetTextContentUID(const UIDRef& frame) {
    InterfacePtr<IGraphicFrameData> frameData(frame, UseDefaultIID());
    // Items without graphic frame data give kInvalidUID, which callers treat as failure.
    if (!frameData)
        return kInvalidUID;
    return frameData->GetTextContentUID();
}

bool16 SnpManipulateTextFrame::IsTextFrame(const UIDRef& item) {
    InterfacePtr<IFrameUtils> frameUtils(
        static_cast<IFrameUtils*>(UtilsBoss::QueryUtils(IID_IFRAMEUTILS)));
    if (!frameUtils)
        return kFalse;
    return frameUtils->IsTextFrame(item) ? kTrue : kFalse;
}

InDesign::TextRange SnpManipulateTextFrame::GetFrameTextRange(const UIDRef& frame) {
    InterfacePtr<IMultiColumnTextFrame> content(frame.GetDataBase(), GetTextContentUID(frame),
                                                UseDefaultIID());
    // A frame without text content gives a default-constructed range.
    if (!content)
        return InDesign::TextRange();
    return GetTextFrameTextRange(content);
}

UIDRef SnpManipulateTextFrame::GetGraphicFrameRef(InterfacePtr<ITextFrameColumn> column,
                                                  bool16 flag) {
    UIDRef result = UIDRef::gNull;
    if (!column)
        return result;
    InterfacePtr<IHierarchy> current(column, UseDefaultIID());
    UIDRef graphicFrame = UIDRef::gNull;
    // Climbs the hierarchy from the column, one parent at a time, until an ancestor has graphic
    // frame data; reaching an item with no parent returns gNull.
    while (current) {
        InterfacePtr<IHierarchy> parent(current->QueryParent());
        if (!parent)
            break;
        InterfacePtr<IGraphicFrameData> frameData(parent, UseDefaultIID());
        if (frameData) {
            graphicFrame = ::GetUIDRef(frameData);
            break;
        }
        current = parent;
    }
    if (graphicFrame == UIDRef::gNull)
        return result;

    InterfacePtr<ITOPSplineData> textOnPath(graphicFrame, UseDefaultIID());
    // For text on a path, a flag of kTrue keeps the text-on-path frame itself, and any other flag
    // gives its main spline item; the callers here pass kTrue.
    if (textOnPath && flag != kTrue)
        return UIDRef(graphicFrame.GetDataBase(), textOnPath->GetMainSplineItemUID());
    return graphicFrame;
}

UIDRef SnpManipulateTextFrame::GetPreviousGraphicFrame(const UIDRef& frame) {
    InterfacePtr<IMultiColumnTextFrame> content(frame.GetDataBase(), GetTextContentUID(frame),
                                                UseDefaultIID());
    if (!content)
        return UIDRef::gNull;
    InterfacePtr<IFrameList> frameList(content->QueryFrameList());
    if (!frameList)
        return UIDRef::gNull;
    // This is the index of the frame's first column in the whole thread's list: with two 2-column
    // frames, the second frame's first column is at 2, and column 1 before it belongs to the first
    // frame.
    const int32 index =
        frameList->GetFrameIndex(content->GetColumnUID(IMultiColumnTextFrame::kFirstColumn));
    // The thread's first column has nothing before it.
    if (index == 0)
        return UIDRef::gNull;
    InterfacePtr<ITextFrameColumn> column(frameList->QueryNthFrame(index - 1));
    if (!column)
        return UIDRef::gNull;
    return GetGraphicFrameRef(column, kTrue);
}

UIDRef SnpManipulateTextFrame::GetNextGraphicFrame(const UIDRef& frame) {
    InterfacePtr<IMultiColumnTextFrame> content(frame.GetDataBase(), GetTextContentUID(frame),
                                                UseDefaultIID());
    if (!content)
        return UIDRef::gNull;
    InterfacePtr<IFrameList> frameList(content->QueryFrameList());
    if (!frameList)
        return UIDRef::gNull;
    // The last column's index is used, so a multi-column frame steps past all of its own columns.
    const int32 index =
        frameList->GetFrameIndex(content->GetColumnUID(IMultiColumnTextFrame::kLastColumn));
    // A column that the list does not hold (-1) has no next one either, not
    // the thread's first.
    if (index < 0 || index == frameList->GetFrameCount() - 1)
        return UIDRef::gNull;
    InterfacePtr<ITextFrameColumn> column(frameList->QueryNthFrame(index + 1));
    if (!column)
        return UIDRef::gNull;
    return GetGraphicFrameRef(column, kTrue);
}

ITextFrameColumn* SnpManipulateTextFrame::QueryTextFrameContaining(ITextModel* story, int32 index) {
    SnpTextModelHelper models;
    // The parcel holding the text index leads to its column; the returned pointer comes from a
    // Query call, so it carries a reference for the caller to release.
    InterfacePtr<IParcel> parcel(models.QueryParcelContaining(story, index));
    if (!parcel)
        return nullptr;
    return parcel->QueryFrame();
}
