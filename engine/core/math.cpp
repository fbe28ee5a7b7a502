/*
 * Inverts an affine transform and builds one from translation, Euler degrees and scale, both in
 * column-major order, so m[3 + row] is column 1.
 */
#include "engine/core/math.h"

namespace eng {

Affine Affine::inverse() const {
    const float* a = m;
    // Cofactors of the column-major 3x3 block.
    float c00 = a[4] * a[8] - a[7] * a[5], c01 = a[7] * a[2] - a[1] * a[8], c02 = a[1] * a[5] - a[4] * a[2];
    float det = a[0] * c00 + a[3] * c01 + a[6] * c02;
    Affine r;
    // A scale of 0 on one axis, or about 0.00005 on all three, ends here: the 3x3 block stays
    // identity and only the translation is undone.
    if (std::fabs(det) < 1e-12f) {
        r.t = t * -1.0f;
        return r;
    }
    float inv = 1.0f / det;
    r.m[0] = c00 * inv;
    r.m[1] = c01 * inv;
    r.m[2] = c02 * inv;
    r.m[3] = (a[6] * a[5] - a[3] * a[8]) * inv;
    r.m[4] = (a[0] * a[8] - a[6] * a[2]) * inv;
    r.m[5] = (a[3] * a[2] - a[0] * a[5]) * inv;
    r.m[6] = (a[3] * a[7] - a[6] * a[4]) * inv;
    r.m[7] = (a[6] * a[1] - a[0] * a[7]) * inv;
    r.m[8] = (a[0] * a[4] - a[3] * a[1]) * inv;
    // From p = M*q + t follows q = inv(M)*p - inv(M)*t, so r.m must be complete first. Scale 2
    // with t.x = 6 gives -3.
    r.t = r.applyLinear(t) * -1.0f;
    return r;
}

Affine Affine::trs(const Vec3& t, const Vec3& e, const Vec3& s) {
    float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
    float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
    float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
    // R = Ry * Rx * Rz: z applied first, then x, then y.
    float r[9] = {
        cy * cz + sy * sx * sz,
        cx * sz,
        -sy * cz + cy * sx * sz,  // column 0
        -cy * sz + sy * sx * cz,
        cx * cz,
        sy * sz + cy * sx * cz,  // column 1
        sy * cx,
        -sx,
        cy * cx,  // column 2
    };
    Affine a;
    for (int row = 0; row < 3; ++row) {
        // Scaling whole columns gives R * S: the scale acts before the rotation, along the
        // object's own axes.
        a.m[row] = r[row] * s.x;
        a.m[3 + row] = r[3 + row] * s.y;
        a.m[6 + row] = r[6 + row] * s.z;
    }
    a.t = t;
    return a;
}

}  // namespace eng
