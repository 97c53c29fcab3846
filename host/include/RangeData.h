// RangeData: a stretch of story indices, start up to (not including) end,
// and the side an empty range leans to. Value type; start <= end is kept by
// swapping the two when given the other way round.
#pragma once

#include <utility>

#include "PMTypes.h"

// A story index, counted in UTF-16 units.
using TextIndex = int32;

class RangeData {
public:
    // Which side an empty range leans to.
    enum Lean { kLeanForward = 0, kLeanBack = 1 };

    // The empty range at 0.
    RangeData() = default;
    RangeData(TextIndex start, TextIndex end, Lean lean = kLeanForward)
        : fStart(start), fEnd(end), fLean(lean) {
        if (fEnd < fStart)
            std::swap(fStart, fEnd);
    }
    // An empty range at `at`.
    RangeData(TextIndex at, Lean lean) : fStart(at), fEnd(at), fLean(lean) {}

    TextIndex Start() const { return fStart; }
    TextIndex End() const { return fEnd; }
    int32 Length() const { return fEnd - fStart; }
    Lean GetLean() const { return fLean; }

    bool operator==(const RangeData& other) const {
        return fStart == other.fStart && fEnd == other.fEnd && fLean == other.fLean;
    }
    bool operator!=(const RangeData& other) const { return !(*this == other); }

private:
    TextIndex fStart = 0;
    TextIndex fEnd = 0;
    Lean fLean = kLeanForward;
};
