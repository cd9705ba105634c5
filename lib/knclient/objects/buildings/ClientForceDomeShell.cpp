// The dome's shell for the physics kit: each model triangle twice, shrunk
// and grown a little about the dome's centre, so that objects meet the dome
// from inside and from outside.
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knclient/physics/PhysicsModelDef.h"
#include "knobjects/shared/buildings/Building.h"

namespace {
namespace FILE_LOCAL {
physkit::Vec3 ToKit(const Vector3d& v) {
    return {v.x, v.y, v.z};
}

// The vertex is scaled in model space, before the pose, so the model's origin stays fixed and
// lands on the dome's position. Scaling world coordinates instead would shift the shell away from
// the dome.
Vector3d Place(const Matrix& pose, const PhysVec3& vertex, float scale) {
    return pose.TransformPoint(Vector3d(vertex.x * scale, vertex.y * scale, vertex.z * scale));
}
}  // namespace FILE_LOCAL
}  // namespace

int32_t ClientForceDome::BuildShell(const PhysicsModelDef& model, const Vector3d& position,
                                    const std::array<int32_t, 3>& angles,
                                    std::vector<physkit::Triangle>& records,
                                    std::vector<Vector3d>& normals) {
    // Both lists are emptied before the early return, so a result of 0 leaves no older records
    // behind.
    records.clear();
    normals.clear();
    const PhysicsPrimitiveDef* part = nullptr;
    for (const auto& [name, primitive] : model.Primitives()) {
        if (primitive != nullptr && !primitive->triangles.empty()) {
            // With several non-empty primitives the last one in iteration order is taken; they are
            // not merged.
            part = primitive.get();
        }
    }
    if (part == nullptr) {
        return 0;
    }
    Matrix pose;
    pose.SetRotation(angles.data());
    pose.SetTranslation(position);
    records.reserve(part->triangles.size() * 2);
    normals.reserve(part->triangles.size() * 2);
    for (const TriangleDef& triangle : part->triangles) {
        Vector3d inner[3];
        Vector3d outer[3];
        for (int i = 0; i < 3; ++i) {
            inner[i] = FILE_LOCAL::Place(pose, triangle.vertices[i], kInnerScale);
            outer[i] = FILE_LOCAL::Place(pose, triangle.vertices[i], kOuterScale);
        }
        // Both copies are parallel, so the inner edges give the normal for the pair. A triangle
        // without area gets a zero normal but is still recorded, which keeps the indices of the
        // two lists matched.
        Vector3d normal = Vector3d::Cross(inner[1] - inner[0], inner[2] - inner[0]);
        const float length = normal.Length();
        normal = length > 0.0f ? normal * (1.0f / length) : Vector3d();
        // The inner face looks into the dome.
        const Vector3d centroid = (outer[0] + outer[1] + outer[2]) * (1.0f / 3.0f);
        // With the dome at (0,0,0), a centroid at (0,0,10) and a normal of (0,0,1), the dot
        // product is 10: the inner normal becomes (0,0,-1) and the outer one (0,0,1). The vertex
        // order is not changed.
        if (normal.Dot(centroid - position) > 0.0f) {
            normal = normal * -1.0f;
        }
        records.push_back({FILE_LOCAL::ToKit(inner[0]), FILE_LOCAL::ToKit(inner[1]),
                           FILE_LOCAL::ToKit(inner[2]), kShellFlags});
        normals.push_back(normal);
        records.push_back({FILE_LOCAL::ToKit(outer[0]), FILE_LOCAL::ToKit(outer[1]),
                           FILE_LOCAL::ToKit(outer[2]), kShellFlags});
        normals.push_back(normal * -1.0f);
    }
    return static_cast<int32_t>(records.size());
}

int32_t ClientForceDome::GetTriangleCount() {
    return GetTriangles() != nullptr ? static_cast<int32_t>(mShell.size()) : 0;
}

// The shell is built on first demand. While the building, the mesh sequences or the model is
// missing, nothing is marked as built and the next call tries again. The pose is read at that
// moment, so later moves of the dome are not followed here.
const physkit::Triangle* ClientForceDome::GetTriangles() {
    if (!mShellBuilt && mBuilding != nullptr && !mMeshSequences.empty()) {
        PhysicsFactory* physics = Physics();
        const std::string name =
            "force_dome_" + std::string(FacilityKind(mBuilding->GetBuildingType()));
        const PhysicsModelDef* model =
            physics != nullptr ? physics->FindModelDef(InternName(name.c_str())) : nullptr;
        if (model != nullptr) {
            (void)BuildShell(*model, mGameObject->GetPosition(), mGameObject->GetOrientation(),
                             mShell, mShellNormals);
            // The shell stays until the dome goes.
            mShellBuilt = true;
        }
    }
    mStateBits |= kShellHandedOut;
    return mShell.empty() ? nullptr : mShell.data();
}

// Takes the index of a record in GetTriangles: 6 is the inner and 7 the outer copy of model
// triangle 3. It does not start a build, so before one every index gives a zero vector.
Vector3d ClientForceDome::GetShellNormal(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < mShellNormals.size() ? mShellNormals[index]
                                                                           : Vector3d();
}
