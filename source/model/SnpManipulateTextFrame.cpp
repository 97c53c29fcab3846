// The text that a text frame shows.
#include "model/SnpManipulateTextFrame.h"

#include <utility>

#include "IFrameComposer.h"
#include "IFrameList.h"
#include "IMultiColumnTextFrame.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "model/SnpTextModelHelper.h"

// The CS4 host (the deliverable without the PDF rendition) may hand out a
// frame whose composition lags behind its story: its start and span are only
// good once the frame has been composed.
#define SNP_COMPOSE_BEFORE_READING (PAGELUME_WITH_PDF == 0)

ErrorCode SnpManipulateTextFrame::InspectTextInFrame(IPMUnknown* boss, PMString& text) {
    if (!boss)
        return kFailure;
    InterfacePtr<IMultiColumnTextFrame> frame(boss, UseDefaultIID());
    if (!frame)
        return kFailure;
    text = PMString(GetWideStringFromTextFrame(frame));
    return kSuccess;
}

WideString SnpManipulateTextFrame::GetWideStringFromTextFrame(IMultiColumnTextFrame* frame) {
    WideString text;
    InDesign::TextRange range = GetTextFrameTextRange(frame);
    if (!range.IsValid())
        return text;
    SnpTextModelHelper helper;
    text = helper.GetWideStringFromTextRange(range);
    return text;
}

InDesign::TextRange SnpManipulateTextFrame::GetTextFrameTextRange(IMultiColumnTextFrame* frame) {
    InDesign::TextRange range;
    if (!frame)
        return range;
    InterfacePtr<IFrameList> frameList(frame->QueryFrameList());
    if (!frameList)
        return range;
#if SNP_COMPOSE_BEFORE_READING
    if (frameList->GetFirstDamagedFrameIndex() != -1) {
        InterfacePtr<IFrameComposer> composer(frame, UseDefaultIID());
        if (composer)
            composer->ComposeThisFrame();
    }
#endif
    InterfacePtr<ITextModel> model(frame->QueryTextModel());
    if (!model)
        return range;
    const int32 total = model->TotalLength();
    if (total < 2)
        return range;
    const int32 span = frame->TextSpan();
    if (span <= 0)
        return range;
    const int32 start = frame->TextStart();
    // The thread's last frame may show the story's final character, which is
    // no text of the frame.
    const int32 length = start < total - span ? span : span - 1;
    if (length <= 0)
        return range;
    return InDesign::TextRange(model, start, length, RangeData::kLeanForward);
}
