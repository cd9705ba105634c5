/*
 * Chains transforms made of a scale matrix, a rotation and a position. Compose folds two into one
 * of the same form, and PreMultiply uses it to put a parent in front in place.
 */
#include "game_engine/transform/ScaledTransform.h"

namespace engine3d {

namespace {

Vector3d Apply(const Matrix3& m, const Vector3d& v) {
    return {m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z, m.m[3] * v.x + m.m[4] * v.y + m.m[5] * v.z,
            m.m[6] * v.x + m.m[7] * v.y + m.m[8] * v.z};
}

// Hamilton product a b, w last.
Quaternion Product(const Quaternion& a, const Quaternion& b) {
    Quaternion q;
    q.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    q.y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    q.z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
    q.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    return q;
}

}  // namespace

void ScaledTransform::Compose(ScaledTransform& out, const ScaledTransform& a,
                              const ScaledTransform& b) {
    // Applying b and then a gives the linear part Ra Sa Rb Sb. Writing it as (Ra Rb) S needs S =
    // transpose(Rb) Sa Rb Sb, computed below.
    Matrix3 ra, rb, t;
    Matrix3::FromQuaternion(ra, a.rotation);
    Matrix3::FromQuaternion(rb, b.rotation);
    // transpose(Rb) a.M Rb b.M, right to left.
    Matrix3::Multiply(t, rb, b.scale);
    Matrix3::Multiply(t, a.scale, t);
    Matrix3 scale;
    Matrix3::MultiplyTransposed(scale, rb, t);
    const Vector3d position = a.position + Apply(ra, Apply(a.scale, b.position));
    const Quaternion rotation = Product(a.rotation, b.rotation);
    // Written only now because out may be a or b, whose fields are read up to here.
    out.scale = scale;
    out.position = position;
    out.rotation = rotation;
}

void ScaledTransform::PreMultiply(ScaledTransform& x, const ScaledTransform& parent) {
    // Starting from a copy of x keeps its tag, which Compose does not write.
    ScaledTransform result = x;
    Compose(result, parent, x);
    x = result;
}

}  // namespace engine3d
