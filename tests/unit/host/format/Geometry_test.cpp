/*
 * Checks the page geometry: rotation matrices built from degrees, their turning sense when y
 * points down, the order in which `then` composes two matrices, and `boundsUnder`, which gives the
 * box around a rectangle's transformed corners.
 */
#include "format/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pagehost {
namespace {

TEST(Geometry, QuarterTurnsAreExact) {
    EXPECT_EQ(Matrix::rotation(0), Matrix{});
    EXPECT_EQ(Matrix::rotation(90), (Matrix{0, -1, 1, 0, 0, 0}));
    EXPECT_EQ(Matrix::rotation(180), (Matrix{-1, 0, 0, -1, 0, 0}));
    // EXPECT_EQ compares exactly, so quarter turns must come out with no rounding residue whatever
    // the angle, whether negative or past a full turn.
    EXPECT_EQ(Matrix::rotation(-90), Matrix::rotation(270));
    EXPECT_EQ(Matrix::rotation(450), Matrix::rotation(90));
    EXPECT_EQ(Matrix::rotation(-360), Matrix{});
}

TEST(Geometry, ACounterClockwiseTurnLiftsTheRightEdge) {
    // y points down: turning counter-clockwise on the page takes a point on
    // the positive x axis upwards (negative y).
    double x = 0;
    double y = 0;
    Matrix::rotation(30).apply(10, 0, x, y);
    EXPECT_NEAR(x, 10 * std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(y, -10 * std::sin(M_PI / 6), 1e-12);
}

TEST(Geometry, ThenAppliesTheFirstMatrixFirst) {
    const Matrix turn = Matrix::rotation(90);
    const Matrix move = Matrix::translation(100, 0);
    double x = 0;
    double y = 0;
    then(turn, move).apply(10, 0, x, y);  // turn to (0, -10), then move
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, -10);
    then(move, turn).apply(10, 0, x, y);  // move to (110, 0), then turn
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -110);
}

TEST(Geometry, BoundsUnderAMatrixHoldAllFourCorners) {
    const Rect r{-50, -25, 50, 25};
    EXPECT_EQ(boundsUnder(r, Matrix::translation(10, 20)), (Rect{-40, -5, 60, 45}));
    // A quarter turn swaps the extents: the 100 by 50 box becomes 50 by 100 about the same centre.
    EXPECT_EQ(boundsUnder(r, Matrix::rotation(90)), (Rect{-25, -50, 25, 50}));
    const Rect turned = boundsUnder(r, Matrix::rotation(45));
    // At 45 degrees the corner (50, 25) lands at a distance of (50 + 25) / √2 ≈ 53.03 from the
    // centre on each axis, which is the half-width and half-height of the box.
    const double half = 75 / std::sqrt(2.0);
    EXPECT_NEAR(turned.left, -half, 1e-9);
    EXPECT_NEAR(turned.right, half, 1e-9);
    EXPECT_NEAR(turned.top, -half, 1e-9);
    EXPECT_NEAR(turned.bottom, half, 1e-9);
}

}  // namespace
}  // namespace pagehost
