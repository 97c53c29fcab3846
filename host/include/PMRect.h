// PMRect: an axis-aligned rectangle in points (left, top, right, bottom), the
// y axis pointing down as on a page. A value type; the default rectangle is
// all zeros.
#pragma once

#include "PMTypes.h"

class PMRect {
public:
    constexpr PMRect() = default;
    constexpr PMRect(PMReal left, PMReal top, PMReal right, PMReal bottom)
        : fLeft(left), fTop(top), fRight(right), fBottom(bottom) {}

    constexpr PMReal Left() const { return fLeft; }
    constexpr PMReal Top() const { return fTop; }
    constexpr PMReal Right() const { return fRight; }
    constexpr PMReal Bottom() const { return fBottom; }
    constexpr PMReal Width() const { return fRight - fLeft; }
    constexpr PMReal Height() const { return fBottom - fTop; }

    void Left(PMReal value) { fLeft = value; }
    void Top(PMReal value) { fTop = value; }
    void Right(PMReal value) { fRight = value; }
    void Bottom(PMReal value) { fBottom = value; }

    constexpr bool operator==(const PMRect& o) const {
        return fLeft == o.fLeft && fTop == o.fTop && fRight == o.fRight && fBottom == o.fBottom;
    }
    constexpr bool operator!=(const PMRect& o) const { return !(*this == o); }

private:
    PMReal fLeft = 0;
    PMReal fTop = 0;
    PMReal fRight = 0;
    PMReal fBottom = 0;
};
