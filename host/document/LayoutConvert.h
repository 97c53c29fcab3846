// Conversions between the model's plain geometry and the SDK's value types.
#pragma once

#include "PMMatrix.h"
#include "PMRect.h"
#include "format/Geometry.h"

namespace pagehost {

inline PMRect ToPMRect(const Rect& r) {
    return PMRect(r.left, r.top, r.right, r.bottom);
}

inline PMMatrix ToPMMatrix(const Matrix& m) {
    return PMMatrix(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

inline Matrix FromPMMatrix(const PMMatrix& m) {
    return Matrix{m.A(), m.B(), m.C(), m.D(), m.Tx(), m.Ty()};
}

}  // namespace pagehost
