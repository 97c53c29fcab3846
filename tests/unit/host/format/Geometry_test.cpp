#include "format/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pagehost {
namespace {

TEST(Geometry, QuarterTurnsAreExact) {
    EXPECT_EQ(Matrix::Rotation(0), Matrix{});
    EXPECT_EQ(Matrix::Rotation(90), (Matrix{0, -1, 1, 0, 0, 0}));
    EXPECT_EQ(Matrix::Rotation(180), (Matrix{-1, 0, 0, -1, 0, 0}));
    EXPECT_EQ(Matrix::Rotation(-90), Matrix::Rotation(270));
    EXPECT_EQ(Matrix::Rotation(450), Matrix::Rotation(90));
    EXPECT_EQ(Matrix::Rotation(-360), Matrix{});
}

TEST(Geometry, ACounterClockwiseTurnLiftsTheRightEdge) {
    // y points down: turning counter-clockwise on the page takes a point on
    // the positive x axis upwards (negative y).
    double x = 0;
    double y = 0;
    Matrix::Rotation(30).Apply(10, 0, x, y);
    EXPECT_NEAR(x, 10 * std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(y, -10 * std::sin(M_PI / 6), 1e-12);
}

TEST(Geometry, ThenAppliesTheFirstMatrixFirst) {
    const Matrix turn = Matrix::Rotation(90);
    const Matrix move = Matrix::Translation(100, 0);
    double x = 0;
    double y = 0;
    Then(turn, move).Apply(10, 0, x, y);  // turn to (0, -10), then move
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, -10);
    Then(move, turn).Apply(10, 0, x, y);  // move to (110, 0), then turn
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -110);
}

TEST(Geometry, BoundsUnderAMatrixHoldAllFourCorners) {
    const Rect r{-50, -25, 50, 25};
    EXPECT_EQ(BoundsUnder(r, Matrix::Translation(10, 20)), (Rect{-40, -5, 60, 45}));
    EXPECT_EQ(BoundsUnder(r, Matrix::Rotation(90)), (Rect{-25, -50, 25, 50}));
    const Rect turned = BoundsUnder(r, Matrix::Rotation(45));
    const double half = 75 / std::sqrt(2.0);
    EXPECT_NEAR(turned.left, -half, 1e-9);
    EXPECT_NEAR(turned.right, half, 1e-9);
    EXPECT_NEAR(turned.top, -half, 1e-9);
    EXPECT_NEAR(turned.bottom, half, 1e-9);
}

}  // namespace
}  // namespace pagehost
