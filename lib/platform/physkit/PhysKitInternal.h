#pragma once
// The layer's private side: the ODE objects behind each kit object and the
// conversions between the kit's float row-vector matrices and ODE's doubles.
#include <ode/ode.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/physkit/PhysKit.h"

namespace physkit {

// Makes sure ODE is initialised for this thread (once per process).
void EnsureOde();

// ODE's rotation maps a local column vector to world (R v); the kit's row-vector
// matrix maps a local row vector (v M), so M is R transposed.
inline void ToOdeRotation(const Transform& t, dMatrix3 r) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            r[row * 4 + col] = t.m[col * 4 + row];
        }
        r[row * 4 + 3] = 0;
    }
}
inline void FromOdeRotation(const dReal* r, Transform& t) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            t.m[col * 4 + row] = static_cast<float>(r[row * 4 + col]);
        }
        t.m[row * 4 + 3] = 0;
    }
    t.m[15] = 1;
}
// a then b: the row-vector product a * b.
Transform Combine(const Transform& a, const Transform& b);
Vec3 TransformPoint(const Vec3& p, const Transform& t);
Vec3 RotateVector(const Vec3& v, const Transform& t);

inline Vec3 V(const dReal* v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}
inline Vec3 Add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 Sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 Scale(const Vec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Normalized(const Vec3& v);

struct Geometry::ElementRecord {
    Geometry* geometry = nullptr;
    Transform relative;
};

struct Geometry::Impl {
    std::vector<ElementRecord> elements;
    int maxElements = 0;
    std::vector<Model*> users;
};

// What every ODE geom of a model carries as its data.
struct GeomTag {
    Model* model = nullptr;
    int32_t element = -1;
};

struct Model::Impl {
    std::vector<dGeomID> geoms;
    std::vector<GeomTag> tags;  // sized before the geoms are made; never moves
    // Triangle lists: the mesh the callback's triangles build, outside the space.
    dGeomID mesh = nullptr;
    dTriMeshDataID meshData = nullptr;
    std::vector<Triangle> triangles;
    std::vector<float> vertices;
    std::vector<dTriIndex> indices;
};

struct Body::Impl {
    dBodyID id = nullptr;
    std::vector<Model*> models;
    Vec3 inertia{0.4f, 0.4f, 0.4f};
    Vec3 previousLinear;
    Vec3 previousAngular;
    int idleSteps = 0;
    float angularDamping = 0;
};

struct Constraint::Impl {
    std::vector<dJointID> joints;
    // Anchors and axes in each body's local frame (the world's when absent).
    Vec3 anchor[2];
    Vec3 axis[2];
    Vec3 secondaryAxis;
    Quat rotation;  // RPRO: the second body's rotation relative to the first
    // Car wheel suspension and cone limit.
    float stiffness = 0, damping = 0;
    float lowerStop = -1e30f, upperStop = 1e30f;
    float halfAngle = 0;
    bool steeringLocked = true;
    // The limit block (hinge, prismatic, spring): what the present ODE
    // coordinate reads is raw + offset.
    SingleLimit lower{-3.4028235e38f, 3.4028235e38f, 0, 0};
    SingleLimit upper{3.4028235e38f, 3.4028235e38f, 0, 0};
    bool limitsOn = false;
    float offset = 0;
    float motorVelocity = 0, motorForce = 0;
    bool motorOn = false;
    // Spring: the line between the anchors last seen (for a zero length).
    Vec3 line{0, 0, 1};
};

struct Universe::Impl {
    dWorldID world = nullptr;
    dSpaceID space = nullptr;
    dJointGroupID contactGroup = nullptr;
    int listClass = -1;

    std::vector<ContactParams> params;  // materials x materials, both orders
    struct PairCallback {
        ContactCallback callback = nullptr;
        void* user = nullptr;
    };
    std::vector<PairCallback> callbacks;
    std::unordered_set<uint64_t> disabledPairs;

    std::vector<Geometry*> geometries;
    std::vector<Body*> bodies;
    std::vector<Model*> models;
    std::vector<Constraint*> constraints;
    int32_t nextModelId = 1;

    bool autoDisable = false;
    float linearVelocitySq = 0, angularVelocitySq = 0;
    float linearAccelerationSq = 0, angularAccelerationSq = 0;

    float h = 1.0f / 60.0f;
    int32_t kept = 0;
    std::vector<dContactGeom> scratch;
    // The intersection of the pair being collided and its points.
    std::vector<ContactPoint> points;
    Intersection intersection;
    std::vector<Triangle> triangleScratch;
};

// Steps a body must rest before it is disabled.
constexpr int kIdleStepsToDisable = 10;
// Contact points one pair may make in one step.
constexpr int kMaxPairContacts = 8;

}  // namespace physkit
