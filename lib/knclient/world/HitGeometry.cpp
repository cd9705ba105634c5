/*
 * Turns a ray-trace hit into world-space corners and a unit normal; a sphere hit takes its normal
 * from the centre and never reads the triangle.
 */
#include "knclient/world/HitGeometry.h"

#include "core/math/Matrix.h"
#include "knobjects/shared/registry/MyThunk.h"

void GetHitTriangle(const RayTraceHit& hit, Vector3d& a, Vector3d& b, Vector3d& c) {
    // A hit without frames carries identity matrices, which leave the corners
    // as they are.
    Vector3d* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        *corners[i] =
            hit.objectMatrix.TransformPoint(hit.partMatrix.TransformPoint(hit.triangle[i]));
    }
}

Vector3d TriangleNormal(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    // The corner order decides the side: (0,0,0), (1,0,0), (1,1,0) gives (0, 0, 1), and the
    // reverse order gives (0, 0, -1).
    const Vector3d n = Vector3d::Cross(b - a, c - b);
    const float length = n.Length();
    return length < 0.000001f ? Vector3d() : n / length;
}

void GetHitNormal(const RayTraceHit& hit, Vector3d& normal) {
    if (hit.sphereHit) {
        const Vector3d n = hit.hitPosition - hit.sphereCentre;
        const float length = n.Length();
        normal = length == 0.0f ? Vector3d() : n / length;
        return;
    }
    Vector3d a, b, c;
    GetHitTriangle(hit, a, b, c);
    normal = TriangleNormal(a, b, c);
}
