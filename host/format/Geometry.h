// Plain geometry of the document model: rectangles and affine matrices in
// points. The y axis points down, as on a page. Value types, no ownership.
#pragma once

namespace pagehost {

// An axis-aligned rectangle: left, top, right, bottom.
struct Rect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }

    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// The smallest rectangle holding both.
Rect unite(const Rect& a, const Rect& b);

// An affine matrix in the host's layout: a point (x, y) maps to
// (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static Matrix translation(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }
    // Turns counter-clockwise on the page by `degrees`. Multiples of 90
    // degrees give exact values.
    static Matrix rotation(double degrees);

    void apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }

    bool operator==(const Matrix& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    bool operator!=(const Matrix& o) const { return !(*this == o); }
};

// The matrix that applies `first`, then `second`.
Matrix then(const Matrix& first, const Matrix& second);

// The bounding box of the four corners of `r` mapped through `m`.
Rect boundsUnder(const Rect& r, const Matrix& m);

}  // namespace pagehost
