#pragma once
#include <cmath>
#include <cstdint>

#include "core/math/Angle.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "platform/physkit/PhysKit.h"

// Exchanges between the client's types and the kit's: vectors as they are,
// quaternions (x, y, z, w) against the kit's (w, x, y, z), and integer
// angles through the start-up angle table.
namespace physmath {

inline physkit::Vec3 ToKit(const Vector3d& v) {
    return {v.x, v.y, v.z};
}
inline Vector3d FromKit(const physkit::Vec3& v) {
    return {v.x, v.y, v.z};
}
inline physkit::Quat ToKit(const Quaternion& q) {
    return {q.w, q.x, q.y, q.z};
}
inline Quaternion FromKit(const physkit::Quat& q) {
    Quaternion out;
    out.x = q.x, out.y = q.y, out.z = q.z, out.w = q.w;
    return out;
}
inline Quaternion Conjugate(const Quaternion& q) {
    Quaternion c;
    c.x = -q.x, c.y = -q.y, c.z = -q.z, c.w = q.w;
    return c;
}
inline physkit::Quat QuatOfAngles(const int32_t angles[3]) {
    Quaternion q;
    EulerToQuaternion(angles, q);
    return ToKit(q);
}
// Integer angles of a kit rotation, each reduced to one turn.
inline void AnglesOfQuat(const physkit::Quat& q, int32_t out[3]) {
    QuaternionToEuler(FromKit(q), out);
    for (int i = 0; i < 3; ++i) {
        out[i] &= kAngleMask;
    }
}
// An integer angle (reduced to one turn) in radians.
inline float AngleRadians(int32_t angle) {
    return gAngleTable[angle & kAngleMask];
}
// Radians as integer angle units, rounded.
inline int32_t RadiansUnits(float radians) {
    return static_cast<int32_t>(std::lround(radians * kAngleUnitsPerRadian));
}
// The body's axes (rows of its transform) and reference position.
inline Vector3d Axis(const physkit::Transform& t, int i) {
    return {t.m[i * 4], t.m[i * 4 + 1], t.m[i * 4 + 2]};
}
// A local vector turned into world axes by the transform.
inline Vector3d Rotate(const physkit::Transform& t, const Vector3d& v) {
    return Axis(t, 0) * v.x + Axis(t, 1) * v.y + Axis(t, 2) * v.z;
}
inline Vector3d TransformPoint(const physkit::Transform& t, const Vector3d& v) {
    return Rotate(t, v) + FromKit(t.Position());
}
// A world point in the transform's frame.
inline Vector3d InverseTransformPoint(const physkit::Transform& t, const Vector3d& p) {
    const Vector3d d = p - FromKit(t.Position());
    return {d.Dot(Axis(t, 0)), d.Dot(Axis(t, 1)), d.Dot(Axis(t, 2))};
}

}  // namespace physmath
