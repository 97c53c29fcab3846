// Checks of a text frame's structure and thread, and the names of the text
// classes.
#include "model/SnpManipulateTextFrame.h"

#include <cstdio>

#include "BossUtils.h"
#include "IFrameList.h"
#include "IGraphicFrameData.h"
#include "IHierarchy.h"
#include "IMultiColumnTextFrame.h"
#include "ITextColumnSizer.h"
#include "ITextFrameColumn.h"
#include "ITextModel.h"
#include "K2Vector.h"

ErrorCode SnpManipulateTextFrame::InspectTextFrame(const UIDRef& frame) {
    InterfacePtr<IHierarchy> hierarchy(frame, UseDefaultIID());
    if (!hierarchy)
        return kFailure;
    // The graphic frame must have exactly one child, its text content; zero children or several
    // fail.
    if (hierarchy->GetChildCount() != 1)
        return kFailure;
    InterfacePtr<IHierarchy> content(hierarchy->QueryChild(0));
    if (!content)
        return kFailure;
    InterfacePtr<ITextColumnSizer> sizer(content, UseDefaultIID());
    if (!sizer)
        return kFailure;
    // The columns are the content's children, so their number must match the sizer's count: a
    // 3-column frame needs 3 children.
    if (sizer->GetNumberOfColumns() != content->GetChildCount())
        return kFailure;
    InterfacePtr<IMultiColumnTextFrame> columns(content, UseDefaultIID());
    if (!columns)
        return kFailure;
    // The story is looked up by UID in the frame's database; a UID that does not give a story
    // fails.
    InterfacePtr<ITextModel> story(frame.GetDataBase(), columns->GetTextModelUID(),
                                   UseDefaultIID());
    return story ? kSuccess : kFailure;
}

ErrorCode SnpManipulateTextFrame::InspectThreadedTextFrames(const UIDRef& frame) {
    // Only graphic frames pass this check; after it, the walks below cannot change the result.
    InterfacePtr<IGraphicFrameData> frameData(frame, UseDefaultIID());
    if (!frameData)
        return kFailure;
    // Follows the thread backwards until GetPreviousGraphicFrame returns gNull at the first frame.
    for (UIDRef previous = GetPreviousGraphicFrame(frame); previous != UIDRef::gNull;
         previous = GetPreviousGraphicFrame(previous)) {
    }
    // Then follows it forwards until the last frame.
    for (UIDRef next = GetNextGraphicFrame(frame); next != UIDRef::gNull;
         next = GetNextGraphicFrame(next)) {
    }
    return kSuccess;
}

ErrorCode SnpManipulateTextFrame::InspectFrameList(const UIDRef& frame) {
    IDataBase* database = frame.GetDataBase();
    // kInvalidUID here, for an item without graphic frame data, makes the sizer query fail.
    const UID contentUID = GetTextContentUID(frame);
    InterfacePtr<ITextColumnSizer> sizer(database, contentUID, UseDefaultIID());
    if (!sizer)
        return kFailure;
    InterfacePtr<IMultiColumnTextFrame> content(sizer, UseDefaultIID());
    if (!content)
        return kFailure;
    InterfacePtr<IFrameList> frameList(content->QueryFrameList());
    if (!frameList)
        return kFailure;

    // Each column leads up to its column container and on to its graphic
    // frame; a column whose way up breaks ends the walk.
    for (int32 index = 0; index < frameList->GetFrameCount(); ++index) {
        // The frame list holds the columns of the whole thread, not only those of this frame.
        InterfacePtr<ITextFrameColumn> column(frameList->QueryNthFrame(index));
        if (!column)
            break;
        InterfacePtr<IHierarchy> columnNode(column, UseDefaultIID());
        if (!columnNode)
            break;
        InterfacePtr<ITextColumnSizer> container(database, columnNode->GetParentUID(),
                                                 UseDefaultIID());
        if (!container)
            break;
        InterfacePtr<IHierarchy> containerNode(container, UseDefaultIID());
        if (!containerNode)
            break;
        InterfacePtr<IGraphicFrameData> graphicFrame(database, containerNode->GetParentUID(),
                                                     UseDefaultIID());
        if (!graphicFrame)
            break;
    }

    // Whether the walk finished or broke, the result rests only on finding the story.
    InterfacePtr<ITextModel> story(database, content->GetTextModelUID(), UseDefaultIID());
    return story ? kSuccess : kFailure;
}

PMString SnpManipulateTextFrame::ResolveClass(ClassID classID) {
    // Built on the first call, guarded by the language; filled again only
    // when found empty.
    static K2Vector<KeyValuePair<ClassID, PMString>> gClassNameDict;
    if (gClassNameDict.empty()) {
        static const struct {
            uint32 id;
            const char* name;
        } rows[] = {
            {0x201, "kTextStoryBoss"},      {0x263, "kMultiColumnItemBoss"},
            {0x227, "kFrameItemBoss"},      {0x6201, "kSplineItemBoss"},
            {0xB320, "kTOPSplineItemBoss"}, {0xB318, "kTOPFrameItemBoss"},
            {0x262, "kInlineBoss"},
        };
        // Each row becomes a key-value pair whose name is a translatable string.
        for (const auto& row : rows) {
            gClassNameDict.push_back(KeyValuePair<ClassID, PMString>(
                ClassID(row.id), PMString(row.name, PMString::kTranslateDuringCall)));
        }
    }
    for (const auto& entry : gClassNameDict) {
        if (entry.Key() == classID) {
            // A matching entry with an empty name falls through to the hex form rather than
            // returning an empty name.
            if (entry.Value().IsEmpty())
                break;
            return entry.Value();
        }
    }
    // Sixteen bytes hold "0x", up to eight hex digits of a 32-bit value and the terminator; for
    // example, 0x1234 gives "0x1234".
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(classID.Get()));
    return PMString(text);
}
