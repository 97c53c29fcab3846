/*
 * Holds rectangle union, rotation, composition and bounding boxes for the y-down page geometry
 * declared in Geometry.h.
 */
#include "format/Geometry.h"

#include <algorithm>
#include <cmath>

namespace pagehost {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

Rect unite(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

Matrix Matrix::rotation(double degrees) {
    // std::fmod keeps the sign, so -90 gives -90, and adding 360 turns it into 270, which hits the
    // exact quarter-turn case.
    double turns = std::fmod(degrees, 360.0);
    if (turns < 0) {
        turns += 360.0;
    }
    double cosine = 0;
    double sine = 0;
    // Quarter turns are common and must not leave 6e-17 noise in the bounds.
    if (turns == 0) {
        cosine = 1;
    } else if (turns == 90) {
        sine = 1;
    } else if (turns == 180) {
        cosine = -1;
    } else if (turns == 270) {
        sine = -1;
    } else {
        const double radians = turns * kPi / 180.0;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    // With y pointing down, a counter-clockwise turn on the page maps the
    // x axis to (cos, -sin).
    return Matrix{cosine, -sine, sine, cosine, 0, 0};
}

// Maps a point through `first`, then feeds the result to `second`. For example, a translation by
// (5, 0) then a 90° rotation sends (0, 0) to (0, -5).
Matrix then(const Matrix& first, const Matrix& second) {
    return Matrix{first.a * second.a + first.b * second.c,
                  first.a * second.b + first.b * second.d,
                  first.c * second.a + first.d * second.c,
                  first.c * second.b + first.d * second.d,
                  first.tx * second.a + first.ty * second.c + second.tx,
                  first.tx * second.b + first.ty * second.d + second.ty};
}

// All four corners are mapped, since under rotation any corner can become an extreme. For example,
// (0,0,10,20) under a 90° rotation maps (10,0) to (0,-10) and (0,20) to (20,0), giving bounds
// (0,-10,20,0).
Rect boundsUnder(const Rect& r, const Matrix& m) {
    const double xs[] = {r.left, r.right, r.right, r.left};
    const double ys[] = {r.top, r.top, r.bottom, r.bottom};
    Rect out;
    for (int i = 0; i < 4; ++i) {
        double x = 0;
        double y = 0;
        m.apply(xs[i], ys[i], x, y);
        if (i == 0) {
            out = Rect{x, y, x, y};
        } else {
            out = unite(out, Rect{x, y, x, y});
        }
    }
    return out;
}

}  // namespace pagehost
