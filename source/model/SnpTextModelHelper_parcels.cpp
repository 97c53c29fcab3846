// Parcels: which one shows a story index, what a parcel shows, and whether
// text is left over.
#include "model/SnpTextModelHelper.h"

#include "BossUtils.h"
#include "HostIDs.h"
#include "IFrameList.h"
#include "IFrameListComposer.h"
#include "IParcel.h"
#include "IParcelComposer.h"
#include "IParcelList.h"
#include "ITextFrameColumn.h"
#include "ITextModel.h"
#include "ITextParcelList.h"
#include "ITextUtils.h"
#include "UtilsBoss.h"

// Composes the whole parcel list when any of it is out of date, then maps the index to a parcel
// key. An index that no parcel shows gives kInvalidParcelKey and null. The parcel comes from
// QueryParcel, and the caller must release that reference.
IParcel* SnpTextModelHelper::QueryParcelContaining(ITextModel* story, int32 index) {
    if (!story)
        return nullptr;
    InterfacePtr<ITextParcelList> parcels(story->QueryTextParcelList(index));
    if (!parcels)
        return nullptr;
    if (parcels->GetNeedsComposing()) {
        InterfacePtr<IParcelComposer> composer(parcels, UseDefaultIID());
        if (!composer)
            return nullptr;
        composer->Compose();
    }
    const ParcelKey key = parcels->GetParcelContaining(index);
    if (key == kInvalidParcelKey)
        return nullptr;
    InterfacePtr<IParcelList> parcelList(parcels, UseDefaultIID());
    if (!parcelList)
        return nullptr;
    return parcelList->QueryParcel(key);
}

// Composes only this parcel, but the final test asks the whole parcel list, so every keyed parcel
// of one list gives the same answer.
bool16 SnpTextModelHelper::IsParcelOverset(InterfacePtr<IParcel> parcel) {
    // A parcel without a key shows nothing of its story.
    if (!parcel || parcel->GetParcelKey() == kInvalidParcelKey)
        return kTrue;
    const ParcelKey key = parcel->GetParcelKey();
    InterfacePtr<IParcelList> parcelList(parcel->QueryParcelList());
    if (!parcelList)
        return kFalse;
    InterfacePtr<ITextParcelList> parcels(parcelList, UseDefaultIID());
    if (!parcels)
        return kFalse;
    if (parcels->GetParcelNeedsComposing(key)) {
        InterfacePtr<IParcelComposer> composer(parcels, UseDefaultIID());
        if (!composer)
            return kFalse;
        composer->ComposeParcel(key);
    }
    return parcels->GetIsOverset(kFalse) ? kTrue : kFalse;
}

// Composes just this parcel when it is out of date, so the range matches the current layout. A
// missing composer returns the default, invalid range rather than a stale one.
InDesign::TextRange SnpTextModelHelper::GetParcelTextRange(IParcel* parcel) {
    InDesign::TextRange range;
    if (!parcel)
        return range;
    InterfacePtr<IParcelList> parcelList(parcel->QueryParcelList());
    if (!parcelList)
        return range;
    InterfacePtr<ITextParcelList> parcels(parcelList, UseDefaultIID());
    if (!parcels)
        return range;
    const ParcelKey key = parcel->GetParcelKey();
    if (parcels->GetParcelNeedsComposing(key)) {
        InterfacePtr<IParcelComposer> composer(parcels, UseDefaultIID());
        if (!composer)
            return range;
        composer->ComposeParcel(key);
    }
    const RangeData shown = parcels->GetTextRange(key);
    // The range is tied to the story that the parcel list names, not to any story the caller
    // holds.
    InterfacePtr<ITextModel> story(parcels->GetTextModelRef(), UseDefaultIID());
    if (!story)
        return range;
    return InDesign::TextRange(story, shown);
}

// Any failure inside GetParcelTextRange surfaces here as an invalid range, and so as empty text.
WideString SnpTextModelHelper::GetWideStringFromParcel(IParcel* parcel) {
    WideString text;
    const InDesign::TextRange range = GetParcelTextRange(parcel);
    if (!range.IsValid())
        return text;
    text = GetWideStringFromTextRange(range);
    return text;
}

bool16 SnpTextModelHelper::IsTextFrameOverset(InterfacePtr<ITextFrameColumn> column) {
    if (!column)
        return kFalse;
    InterfacePtr<IFrameList> frameList(column->QueryFrameList());
    if (!frameList)
        return kFalse;
    // Recomposition, through the last frame, runs only when the first damaged frame is at or
    // before this one; a column that is not in the frame list returns kFalse before any composing.
    const int32 firstDamaged = frameList->GetFirstDamagedFrameIndex();
    const int32 index = frameList->GetFrameIndex(::GetUID(column));
    if (index < 0)
        return kFalse;
    // -1 means nothing is out of date: there is nothing to compose.
    if (firstDamaged >= 0 && firstDamaged <= index) {
        InterfacePtr<IFrameListComposer> composer(frameList, UseDefaultIID());
        if (!composer)
            return kFalse;
        composer->RecomposeThruLastFrame();
    }
    InterfacePtr<ITextModel> story(column->QueryTextModel());
    if (!story)
        return kFalse;
    // Take a story with total length 100. A frame starting at 80 with span 20 ends at 99, and one
    // with span 19 ends at 98; both give kFalse. A frame with span 10 ends at 89 and gives kTrue.
    const int32 last = column->TextStart() + column->TextSpan() - 1;
    const int32 total = story->TotalLength();
    // The frame that ends the text may show the story's final character or
    // stop just before it.
    return last == total - 1 || last == total - 2 ? kFalse : kTrue;
}

// The story's frame list goes to the host's text utility, whose reference from UtilsBoss is
// adopted and released on return.
bool16 SnpTextModelHelper::IsStoryOverset(InterfacePtr<ITextModel> story) {
    if (!story)
        return kFalse;
    InterfacePtr<IFrameList> frameList(story->QueryFrameList());
    if (!frameList)
        return kFalse;
    InterfacePtr<ITextUtils> textUtils(
        static_cast<ITextUtils*>(UtilsBoss::QueryUtils(IID_ITEXTUTILS)));
    if (!textUtils)
        return kFalse;
    return textUtils->IsOverset(frameList) ? kTrue : kFalse;
}
