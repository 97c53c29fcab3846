// PMPoint and PMMatrix: a point in points and an affine matrix of the layout,
// y pointing down. A point (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
// The default matrix is the identity. Value types.
#pragma once

#include "PMTypes.h"

class PMPoint {
public:
    constexpr PMPoint() = default;
    constexpr PMPoint(PMReal x, PMReal y) : fX(x), fY(y) {}

    constexpr PMReal X() const { return fX; }
    constexpr PMReal Y() const { return fY; }

    constexpr bool operator==(const PMPoint& o) const { return fX == o.fX && fY == o.fY; }
    constexpr bool operator!=(const PMPoint& o) const { return !(*this == o); }

private:
    PMReal fX = 0;
    PMReal fY = 0;
};

class PMMatrix {
public:
    constexpr PMMatrix() = default;
    constexpr PMMatrix(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty)
        : fA(a), fB(b), fC(c), fD(d), fTx(tx), fTy(ty) {}

    constexpr PMReal A() const { return fA; }
    constexpr PMReal B() const { return fB; }
    constexpr PMReal C() const { return fC; }
    constexpr PMReal D() const { return fD; }
    constexpr PMReal Tx() const { return fTx; }
    constexpr PMReal Ty() const { return fTy; }
    constexpr bool IsIdentity() const { return *this == PMMatrix(); }

    constexpr PMPoint Transform(const PMPoint& p) const {
        return PMPoint(fA * p.X() + fC * p.Y() + fTx, fB * p.X() + fD * p.Y() + fTy);
    }

    // The matrix that applies this one, then `then`.
    constexpr PMMatrix Then(const PMMatrix& then) const {
        return PMMatrix(fA * then.fA + fB * then.fC, fA * then.fB + fB * then.fD,
                        fC * then.fA + fD * then.fC, fC * then.fB + fD * then.fD,
                        fTx * then.fA + fTy * then.fC + then.fTx,
                        fTx * then.fB + fTy * then.fD + then.fTy);
    }

    constexpr bool operator==(const PMMatrix& o) const {
        return fA == o.fA && fB == o.fB && fC == o.fC && fD == o.fD && fTx == o.fTx && fTy == o.fTy;
    }
    constexpr bool operator!=(const PMMatrix& o) const { return !(*this == o); }

private:
    PMReal fA = 1;
    PMReal fB = 0;
    PMReal fC = 0;
    PMReal fD = 1;
    PMReal fTx = 0;
    PMReal fTy = 0;
};
