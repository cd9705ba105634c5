/*
 * Turns script strengths into constraint settings and draws single collision shapes for debugging.
 * Each strength setter stores three axes on the constraint and then has UpdateRPROEnabled read all
 * six back, so the on/off state follows what the constraint holds and nothing is cached here.
 * CheckModelShape and DrawGeometry both get their shape and its world transform from
 * ShapeTransform, and stop early on a null model or when no shape comes back.
 */
#include "knclient/physics/PhysicsPartTools.h"

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Rotation.h"
#include "core/math/Vector3d.h"
#include "game_engine/Engine3d.h"
#include "platform/physkit/PhysKit.h"

// The scale jumps at 1: 0.5 gives 50,000 and 0.99 gives about 99,000, but 1 gives 1e10. A negative
// value stays negative, so UpdateRPROEnabled counts that axis as weak.
float RPROStrength(float value) {
    if (value >= 2.0f) {
        return 3.4028235e38f;
    }
    if (value >= 1.0f) {
        return 1e10f;
    }
    return value * 100000.0f;
}

// Replaces only the linear half. The angular strengths already on the constraint still count, so
// (0, 0, 0) here leaves it enabled while one angular axis is strong enough.
void SetRPROLinearStrength(physkit::Constraint* constraint, float x, float y, float z) {
    if (constraint == nullptr) {
        return;
    }
    constraint->SetRPROLinearStrength({RPROStrength(x), RPROStrength(y), RPROStrength(z)});
    UpdateRPROEnabled(constraint);
}

void SetRPROAngularStrength(physkit::Constraint* constraint, float x, float y, float z) {
    if (constraint == nullptr) {
        return;
    }
    constraint->SetRPROAngularStrength({RPROStrength(x), RPROStrength(y), RPROStrength(z)});
    // Has to follow the store, because the update reads the strengths back from the constraint.
    UpdateRPROEnabled(constraint);
}

void UpdateRPROEnabled(physkit::Constraint* constraint) {
    if (constraint == nullptr) {
        return;
    }
    const physkit::Vec3 l = constraint->GetRPROLinearStrength();
    const physkit::Vec3 a = constraint->GetRPROAngularStrength();
    // "Below 0.01" is on the values as the scripts give them, so a given
    // 0.005 (a kit strength of 500) still switches the constraint off.
    const float threshold = RPROStrength(0.01f);
    // One axis at or above the threshold is enough to keep the constraint on; a strength equal to
    // the threshold is not weak.
    bool weak = true;
    for (float s : {l.x, l.y, l.z, a.x, a.y, a.z}) {
        weak = weak && s < threshold;
    }
    // The current state is tested first, so Enable and Disable are called only when the state
    // really changes.
    if (weak && constraint->IsEnabled()) {
        constraint->Disable();
    } else if (!weak && !constraint->IsEnabled()) {
        constraint->Enable();
    }
}

namespace {

// Returns the world transform and hands the geometry back through shape. Without an aggregate that
// is the model's own geometry and element is ignored.
physkit::Transform ShapeTransform(physkit::Model* model, physkit::Geometry* aggregate, int element,
                                  physkit::Geometry*& shape) {
    physkit::Transform world = model->GetTransform();
    shape = model->GetGeometry();
    if (aggregate != nullptr) {
        const physkit::Transform* relative = aggregate->ElementTransform(element);
        shape = aggregate->Element(element);
        // An element without a transform of its own sits exactly at the model's.
        if (relative != nullptr) {
            physkit::Transform combined;
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    float sum = 0;
                    for (int k = 0; k < 4; ++k) {
                        // Translation lies in m[12..14], so relative times world applies the
                        // element's placement first and the model's second. With no rotation, an
                        // element at x = 1 in a model at x = 10 gets m[12] = 1 * 1 + 1 * 10 = 11.
                        sum += relative->m[r * 4 + k] * world.m[k * 4 + c];
                    }
                    combined.m[r * 4 + c] = sum;
                }
            }
            // Assigned only after all sixteen sums, since each of them reads the old world.
            world = combined;
        }
    }
    return world;
}

}  // namespace

void CheckModelShape(physkit::Model* model, physkit::Geometry* aggregate, int element) {
    if (model == nullptr) {
        return;
    }
    physkit::Geometry* shape = nullptr;
    const physkit::Transform t = ShapeTransform(model, aggregate, element, shape);
    if (shape == nullptr) {
        return;
    }
    [[maybe_unused]] const physkit::Vec3 dimensions = shape->Dimensions();
    bool identity = true;
    const physkit::Transform unit;
    for (int i = 0; i < 16; ++i) {
        identity = identity && t.m[i] == unit.m[i];
    }
    (void)identity;
}

void DrawGeometry(engine3d::Engine3d& engine, uint32_t colour, physkit::Model* model,
                  physkit::Geometry* aggregate, int element) {
    if (model == nullptr) {
        return;
    }
    constexpr float kOneFrame = 0.0f;
    physkit::Geometry* shape = nullptr;
    const physkit::Transform t = ShapeTransform(model, aggregate, element, shape);
    if (shape == nullptr) {
        return;
    }
    Matrix m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m.m[r][c] = t.m[r * 4 + c];
        }
    }
    Quaternion rotation;
    MatrixToQuaternion(rotation, m);
    const Vector3d position(t.m[12], t.m[13], t.m[14]);
    const physkit::Vec3 d = shape->Dimensions();
    switch (shape->Kind()) {
        case physkit::GeometryKind::kSphere:
            engine.DrawSphere(position, d.x, colour, kOneFrame);
            break;
        case physkit::GeometryKind::kBox:
            // A box's dimensions are full edge lengths: (2, 4, 6) gives corners (-1, -2, -3) and
            // (1, 2, 3).
            engine.DrawOrientedBox({-d.x / 2, -d.y / 2, -d.z / 2}, {d.x / 2, d.y / 2, d.z / 2},
                                   position, rotation, colour, kOneFrame);
            break;
        case physkit::GeometryKind::kCylinder:
        case physkit::GeometryKind::kSphylinder:
            // Drawn as a box around the local z axis: d.x is the half width in x and y, d.y the
            // whole length. Dimensions x = 1, y = 4 give (-1, -1, -2) to (1, 1, 2).
            engine.DrawOrientedBox({-d.x, -d.x, -d.y / 2}, {d.x, d.x, d.y / 2}, position, rotation,
                                   colour, kOneFrame);
            break;
        // Other kinds draw no shape, but the centre of mass below is still marked.
        default:
            break;
    }
    if (physkit::Body* body = model->GetBody()) {
        const physkit::Vec3 offset = body->GetCenterOfMassOffset();
        physkit::Transform frame;
        body->GetTransform(frame);
        // The offset is in the body's own axes, so it is rotated by the body's frame and then
        // moved by its translation; the shape's transform t plays no part.
        const Vector3d centre(
            offset.x * frame.m[0] + offset.y * frame.m[4] + offset.z * frame.m[8] + frame.m[12],
            offset.x * frame.m[1] + offset.y * frame.m[5] + offset.z * frame.m[9] + frame.m[13],
            offset.x * frame.m[2] + offset.y * frame.m[6] + offset.z * frame.m[10] + frame.m[14]);
        engine.DrawPoint(centre, 0xff770077u, kOneFrame);
        // The line: a triangle with two corners in one place.
        const Vector3d end = centre + Vector3d(0, 0, 1);
        engine.DrawTriangle(centre, end, end, 0x770077u, kOneFrame);
    }
}
