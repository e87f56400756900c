/*
 * Inverts an affine transform, so that a point taken through the matrix and then through the
 * result comes back to where it started.
 */
#include "engine/Math.h"

namespace Quellhorn::Engine {

Matrix4x4 Matrix4x4::InverseAffine() const {
    // Invert the 3x3 linear part by its adjugate, then carry the translation through it.
    float a = m[0], b = m[4], c = m[8];
    float d = m[1], e = m[5], f = m[9];
    float g = m[2], h = m[6], i = m[10];
    // Zero when the linear part flattens space, as a zero scale does; the result is then the
    // identity.
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det == 0)
        return Identity();
    float inv = 1.0f / det;
    Matrix4x4 r;
    r.m[0] = (e * i - f * h) * inv;
    r.m[4] = (c * h - b * i) * inv;
    r.m[8] = (b * f - c * e) * inv;
    r.m[1] = (f * g - d * i) * inv;
    r.m[5] = (a * i - c * g) * inv;
    r.m[9] = (c * d - a * f) * inv;
    r.m[2] = (d * h - e * g) * inv;
    r.m[6] = (b * g - a * h) * inv;
    r.m[10] = (a * e - b * d) * inv;
    Vector3 t{m[12], m[13], m[14]};
    Vector3 moved = r.MultiplyVector(t);
    r.m[12] = -moved.x;
    r.m[13] = -moved.y;
    r.m[14] = -moved.z;
    return r;
}

} // namespace Quellhorn::Engine
