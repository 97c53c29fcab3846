// InDesign::TextRange: a stretch of a story: the story (held with a
// reference), a start and an end index, and a validity flag. A range made
// from a start and a length covers the indices from start up to, not
// including, start + length. Value type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "BossUtils.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "RangeData.h"

namespace InDesign {

class TextRange {
public:
    // The invalid range: no story, start and end 0.
    TextRange() = default;
    // A range of `model` (null gives an invalid range); a negative length
    // gives an invalid range too.
    TextRange(ITextModel* model, int32 start, int32 length,
              RangeData::Lean lean = RangeData::kLeanForward)
        : fModel(model, UseDefaultIID()),
          fStart(start),
          fEnd(static_cast<int32>(std::min<std::int64_t>(std::int64_t{start} + length,
                                                         std::numeric_limits<int32>::max()))),
          fLean(lean),
          fValid(model != nullptr && length >= 0) {}

    // A range of `model` over `range` (null gives an invalid range).
    TextRange(ITextModel* model, const RangeData& range)
        : fModel(model, UseDefaultIID()),
          fStart(range.Start()),
          fEnd(range.End()),
          fLean(range.GetLean()),
          fValid(model != nullptr) {}

    // Set flag, a story, and a story that lives in a database.
    bool16 IsValid() const {
        return fValid && fModel && ::GetUID(fModel.get()) != kInvalidUID ? kTrue : kFalse;
    }
    // The story with a reference added; null for a range without one.
    ITextModel* QueryModel() const {
        if (fModel)
            fModel->AddRef();
        return fModel.get();
    }
    UID GetTextModelUID() const { return fModel ? ::GetUID(fModel.get()) : kInvalidUID; }
    int32 Start() const { return fStart; }
    int32 End() const { return fEnd; }
    int32 Length() const { return fEnd - fStart; }
    RangeData::Lean GetLean() const { return fLean; }
    RangeData GetRange() const { return RangeData(fStart, fEnd, fLean); }

private:
    InterfacePtr<ITextModel> fModel;
    int32 fStart = 0;
    int32 fEnd = 0;
    RangeData::Lean fLean = RangeData::kLeanForward;
    bool fValid = false;
};

}  // namespace InDesign
