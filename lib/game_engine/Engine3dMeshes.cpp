// The facade's mesh-system, model-instance and bone operations.
#include "game_engine/Engine3dMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/Engine3dPoses.h"
#include "game_engine/MyThunk.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Turns calls on handles into work on mesh systems, mesh sequences and their bones. A handle is
// resolved to its object through Validate, or through Unchecked for the Fast twins, and a refused
// one yields the failure value instead of reaching the object. Mesh systems built empty are owned
// by the engine's list until ReleaseMeshSystem hands them back to the factory, while cached ones
// go by name. Bone reads go through BoneWorld, and angles leave as whole engine units rounded from
// radians. Attaching a sequence changes which setters may move its root: bone 0 is then refused by
// the ordinary ones.
int32_t ToAngleUnits(float radians) {
    return int32_t(std::lrint(radians * Engine3d::kUnitsPerRadian));
}

// The two sequences of an attach, the parent checked first; false when
// either is refused (the child is not checked after a refused parent).
bool AttachPair(E3DHandle child, E3DHandle parent, MeshSequence*& c, MeshSequence*& p) {
    // The order of these two lookups decides what a caller sees: with a bad parent, c is set to
    // null without the child handle being looked at, so testing c alone covers both.
    p = Validate::Get<MeshSequence>(parent, "AttachSequence: Parent");
    c = p != nullptr ? Validate::Get<MeshSequence>(child, "AttachSequence: child") : nullptr;
    return c != nullptr;
}

// The bone's world matrix; null without a sequence or such a bone.
const Matrix* BoneWorld(MeshSequence* sequence, int32_t bone) {
    return sequence != nullptr ? sequence->GetBoneWorld(bone) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// The result has two parts. The handle says whether there is a mesh system at all, and loaded says
// whether it holds real content.
E3DHandle Engine3dMeshes::LoadMeshSystem(StringRef name, bool& loaded) {
    loaded = false;
    // The text "null" is treated as no name, in that exact lower case. IsNull has to come before
    // strcmp, which may not be given a null pointer.
    if (engine_.meshes_ == nullptr || name.IsNull() || std::strcmp(name.c_str(), "null") == 0) {
        return {};
    }
    MeshSystem* system = engine_.meshes_->LocateMeshSystem(name, loaded);
    if (system == nullptr) {
        return {};
    }
    // A placeholder still gets a valid handle, so the caller can go on using it, but loaded is
    // forced back to false whatever the factory reported.
    if (system->loadMode == MeshLoadMode::Placeholder) {
        loaded = false;
    }
    return E3DHandle::Of(system->handle);
}

// The factory gives up ownership of what it builds here, so the engine has to keep the object
// alive for as long as the handle is in use.
E3DHandle Engine3dMeshes::CreateEmptyMeshSystem(StringRef name, bool withPortals) {
    if (engine_.meshes_ == nullptr) {
        return {};
    }
    std::unique_ptr<MeshSystem> system = engine_.meshes_->CreateEmptyMeshSystem(name, withPortals);
    if (system == nullptr) {
        return {};
    }
    // The handle must be read before the move below, which leaves system empty.
    const E3DHandle handle = E3DHandle::Of(system->handle);
    engine_.builtMeshSystems_.push_back(std::move(system));
    return handle;
}

bool Engine3dMeshes::ReleaseMeshSystemByName(StringRef name) {
    return engine_.meshes_ != nullptr && engine_.meshes_->ReleaseMeshSystemByName(name);
}

// Works only for systems made by CreateEmptyMeshSystem, found by comparing addresses in the
// engine's list. A valid handle to any other system returns false and releases nothing.
bool Engine3dMeshes::ReleaseMeshSystem(E3DHandle handle) {
    MeshSystem* system = Validate::Get<MeshSystem>(handle, "ReleaseMeshSystem");
    if (system == nullptr || engine_.meshes_ == nullptr) {
        return false;
    }
    for (auto it = engine_.builtMeshSystems_.begin(); it != engine_.builtMeshSystems_.end(); ++it) {
        if (it->get() == system) {
            // Ownership is moved out before the erase, because erasing the entry while it still
            // held the pointer would destroy the system before the factory received it. The erase
            // also invalidates the iterator, so the loop must be left at once.
            std::unique_ptr<MeshSystem> owned = std::move(*it);
            engine_.builtMeshSystems_.erase(it);
            return engine_.meshes_->ReleaseMeshSystem(std::move(owned));
        }
    }
    // A cached mesh system is released by name.
    return false;
}

// The eye position is accepted but plays no part in the drawing; only the world matrix is passed
// on.
bool Engine3dMeshes::RenderMeshSystem(E3DHandle handle, const Matrix* world, const Vector3d&) {
    return Validate::With<MeshSystem>(handle, "RenderMeshSystem",
                                      [&](MeshSystem& system) { system.Render(world, nullptr); });
}

// Both corners are written inside the callback, so a refused handle leaves the caller's values as
// they were.
bool Engine3dMeshes::GetMeshSystemBound(E3DHandle handle, Vector3d& low, Vector3d& high) {
    return Validate::With<MeshSystem>(handle, "GetMeshSystemBound", [&](MeshSystem& system) {
        low = {system.bounds.min[0], system.bounds.min[1], system.bounds.min[2]};
        high = {system.bounds.max[0], system.bounds.max[1], system.bounds.max[2]};
    });
}

bool Engine3dMeshes::PerformCallbacks(E3DHandle handle, E3D_MeshCallback& callback) {
    return Validate::With<MeshSystem>(
        handle, "PerformCallbacks", [&](MeshSystem& system) { system.PerformCallbacks(callback); });
}

bool Engine3dMeshes::CollectMeshSystem(E3DHandle handle) {
    MeshSystem* system = Validate::Get<MeshSystem>(handle, "CollectMeshSystem");
    if (system == nullptr) {
        return false;
    }
    // Success whatever the triangle count.
    (void)system->Collect();
    return true;
}

bool Engine3dMeshes::LocateMeshSystemPosition(E3DHandle handle, StringRef marker,
                                              Vector3d& position, int32_t angles[3]) {
    MeshSystem* system = Validate::Get<MeshSystem>(handle, "LocateMeshSystemPosition");
    return system != nullptr && !marker.IsNull() &&
           system->LocatePosition(marker, position, angles);
}

bool Engine3dMeshes::MapFixup(E3DHandle handle, float& x, float& y) {
    // Cleared first, so that a refused handle leaves 0, 0 rather than the caller's old values.
    x = y = 0.0f;
    MeshSystem* system = Validate::Get<MeshSystem>(handle, "MapFixup");
    return system != nullptr && system->GetOrigin(x, y);
}

const uint8_t* Engine3dMeshes::GetUserData(E3DHandle handle, uint32_t& size) {
    // Set before the lookup, so a null result from a refused handle comes with a size of 0.
    size = 0;
    MeshSystem* system = Validate::Get<MeshSystem>(handle, "GetUserData");
    return system != nullptr ? system->GetUserData(size) : nullptr;
}

bool Engine3dMeshes::AddQuickTri(E3DHandle handle, E3DHandle material, int32_t format,
                                 const void* const vertices[3]) {
    // Both handles are looked up before either is tested, unlike AttachPair, which stops at the
    // first refusal. The material then travels by name, not by pointer.
    MeshSystem* system = Validate::Get<MeshSystem>(handle, "AddQuickTri");
    Material* m = Validate::Get<Material>(material, "AddQuickTri");
    if (system == nullptr || m == nullptr) {
        return false;
    }
    return system->AddQuickTri(m->name, format, vertices);
}

void Engine3dMeshes::RemoveMeshSectionsByMaterial(E3DHandle handle, E3DHandle material) {
    MeshSystem* system = Validate::Get<MeshSystem>(handle, "RemoveMeshSectionsByMaterial");
    Material* m = Validate::Get<Material>(material, "RemoveMeshSectionsByMaterial");
    if (system != nullptr && m != nullptr) {
        system->RemoveMeshSectionsByMaterial(m);
    }
}

void Engine3dMeshes::RemoveMeshSectionsByMaterial(E3DHandle handle, StringRef material) {
    MeshSystem* system = Validate::Get<MeshSystem>(handle, "RemoveMeshSectionsByMaterial");
    if (system != nullptr && !material.IsNull()) {
        system->RemoveMeshSectionsByMaterial(engine_.materials_->LocateMaterial(material));
    }
}

// Takes a name rather than a handle, so the system is located through the factory on each call.
// The result is a position in the bone list of one skeleton.
int32_t Engine3dMeshes::FindMeshSystemBoneIndex(StringRef systemName, StringRef bone) {
    MeshSystem* system =
        engine_.meshes_ != nullptr ? engine_.meshes_->LocateMeshSystem(systemName) : nullptr;
    if (system == nullptr || system->skeletons.empty()) {
        return -1;
    }
    // Only the first entry of the skeleton map is searched, so a bone found solely in a later
    // skeleton gives -1. Taking begin() relies on the emptiness test above.
    const Skeleton& skeleton = *system->skeletons.begin()->second;
    for (size_t i = 0; i < skeleton.bones.size(); ++i) {
        if (skeleton.bones[i].name == bone) {
            return int32_t(i);
        }
    }
    return -1;
}

void Engine3dMeshes::AddKnownMeshName(StringRef name) {
    if (engine_.meshes_ != nullptr) {
        engine_.meshes_->AddKnownName(name);
    }
}

E3DHandle Engine3dMeshes::CreateMeshSequence(StringRef name) {
    if (engine_.sequences_ == nullptr || name.IsNull()) {
        return {};
    }
    // A model name becomes a file name: one from outside must stay a plain name.
    if (!platform::os::IsSafeContentName(name.c_str())) {
        klog::Warning("Engine3d", "CreateMeshSequence", "refused model name \"%s\"", name.c_str());
        return {};
    }
    MeshSequence* sequence = engine_.sequences_->CreateMeshSequence(name);
    return sequence != nullptr ? sequence->GetHandle() : E3DHandle{};
}

bool Engine3dMeshes::ReleaseMeshSequence(E3DHandle handle) {
    return Validate::With<MeshSequence>(handle, "ReleaseMeshSequence", [&](MeshSequence& sequence) {
        engine_.sequences_->ReleaseMeshSequence(&sequence);
    });
}

bool Engine3dMeshes::RenderMeshSequence(E3DHandle handle, float dt, const Vector3d& eye) {
    return Validate::With<MeshSequence>(handle, "RenderMeshSequence", [&](MeshSequence& sequence) {
        sequence.RenderMeshSequence(eye, dt);
    });
}

// This form hangs the child's root on a bone of the parent and clears the root's own placement
// first. The form with a child bone leaves all of that to MeshSequence.
bool Engine3dMeshes::AttachSequence(E3DHandle child, E3DHandle parent, StringRef parentBone) {
    MeshSequence* p = nullptr;
    MeshSequence* c = nullptr;
    if (!FILE_LOCAL::AttachPair(child, parent, c, p)) {
        return false;
    }
    // A null bone name is printed as the word null, since formatting a null pointer with %s is
    // undefined.
    Engine3dLog(
        "Engine3d::AttachSequence: Attach Sequence: Child: %s (%d) to Parent: %s (%d) "
        "using ParentBone: %s\n",
        c->GetName().c_str(), c->GetGuid(), p->GetName().c_str(), p->GetGuid(),
        parentBone.IsNull() ? "null" : parentBone.c_str());
    // The root's position and rotation are zeroed and the present link is dropped before the new
    // link is made, so an offset set while the child stood alone is not carried into the
    // attachment.
    const int32_t zero[3] = {0, 0, 0};
    c->SetPos(0, {0, 0, 0});
    c->SetRot(0, zero, true);
    c->DetachSequence(true);
    return c->AttachTo(*p, 0, parentBone, false);
}

bool Engine3dMeshes::AttachSequence(E3DHandle child, E3DHandle parent, StringRef parentBone,
                                    StringRef childBone) {
    MeshSequence* p = nullptr;
    MeshSequence* c = nullptr;
    if (!FILE_LOCAL::AttachPair(child, parent, c, p)) {
        return false;
    }
    // The parent goes first here, the reverse of this method's own parameter order; both have the
    // same type, so a swap would compile.
    return MeshSequence::AttachSequence(*p, *c, parentBone, childBone);
}

bool Engine3dMeshes::DetachSequence(E3DHandle handle) {
    return Validate::With<MeshSequence>(
        handle, "DetachSequence", [&](MeshSequence& sequence) { sequence.DetachSequence(true); });
}

// The triangles to draw into come from the render core, so the core must exist before this is
// called.
bool Engine3dMeshes::RenderSkeleton(E3DHandle handle, StringRef bone) {
    return Validate::With<MeshSequence>(handle, "RenderSkeleton", [&](MeshSequence& sequence) {
        sequence.RenderSkeleton(bone, engine_.core_->GetWireTriangles());
    });
}

// A conservative test of two points, not an exact one. It answers false only when both lie beyond
// a common plane and the first is also at least 8 units from the eye.
bool Engine3dMeshes::IsInViewFrustum(const Vector3d& point, const Vector3d& second) const {
    float fov = 0, widthScale = 0, nearZ = 0, farZ = 0;
    engine_.core_->GetProjection(fov, widthScale, nearZ, farZ);
    const Matrix& view = engine_.core_->GetViewMatrix();
    // Gives one bit for each plane the point is beyond, with 0 meaning inside. Depth is checked
    // against the projection's near and far, while the sides are x = z, x = -z, y = z and y = -z
    // in view space. With depth in range, view point (5, 0, 3) gives 1 and (-5, 0, 3) gives 2.
    // Behind the eye, opposite side bits can be set together: (0, 0, -1) sets all four.
    auto outCode = [&](const Vector3d& p) {
        const Vector3d v = view.TransformPoint(p);
        uint32_t code = 0;
        if (v.z < nearZ) {
            code |= 16;
        }
        if (v.z > farZ) {
            code |= 32;
        }
        if (v.y >= v.z) {
            code |= 4;
        }
        if (v.y <= -v.z) {
            code |= 8;
        }
        if (v.x >= v.z) {
            code |= 1;
        }
        if (v.x <= -v.z) {
            code |= 2;
        }
        return code;
    };
    const uint32_t first = outCode(point);
    bool outside = false;
    if (first != 0) {
        // The second point matters only when the first is outside. Codes 1 and 2 share no bit, so
        // the span between the points may cross the view and is kept; codes 1 and 5 share bit 1,
        // so both are off the same side.
        const uint32_t other = outCode(second);
        outside = other != 0 && (other & first) != 0;
    }
    if (!outside) {
        return true;
    }
    const Vector3d& eye = engine_.core_->GetEye();
    const float dx = point.x - eye.x, dy = point.y - eye.y, dz = point.z - eye.z;
    // Compares squared distances to avoid a root: 64 is 8 squared. An offset of (3, 4, 5) gives 50
    // and counts as in view, while exactly 8 units away does not.
    return dx * dx + dy * dy + dz * dz < 64.0f;
}

// Both values are stored on the sequence factory rather than on one sequence. Without a factory
// the call does nothing.
void Engine3dMeshes::SetSequenceLevelFloor(int32_t floor, bool drawFlag) {
    if (engine_.sequences_ != nullptr) {
        engine_.sequences_->levelFloor = floor;
        engine_.sequences_->drawFlag = drawFlag;
    }
}

// A refused handle gives 0, which is also the index of the root, so the result alone can't show
// failure. HasBone tells the two apart.
int32_t Engine3dMeshes::GetBoneIndex(E3DHandle handle, StringRef bone) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "GetBoneIndex");
    return sequence != nullptr ? sequence->GetBoneIndex(bone) : 0;
}

bool Engine3dMeshes::HasBone(E3DHandle handle, StringRef bone) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "HasBone");
    return sequence != nullptr && sequence->HasBone(bone);
}

// The false result covers both a refused handle and a bone without a world matrix, and out is then
// left untouched. The other world-matrix getters follow the same rule.
bool Engine3dMeshes::GetBonePos(E3DHandle handle, int32_t bone, Vector3d& out) {
    const Matrix* world =
        FILE_LOCAL::BoneWorld(Validate::Get<MeshSequence>(handle, "GetBonePos"), bone);
    if (world == nullptr) {
        return false;
    }
    out = world->GetTranslation();
    return true;
}

bool Engine3dMeshes::GetBoneOffsetPos(E3DHandle handle, int32_t bone, const Vector3d& offset,
                                      Vector3d& out) {
    const Matrix* world =
        FILE_LOCAL::BoneWorld(Validate::Get<MeshSequence>(handle, "GetBoneOffsetPos"), bone);
    if (world == nullptr) {
        return false;
    }
    // The whole matrix is applied, so the offset turns with the bone before its position is added.
    out = world->TransformPoint(offset);
    return true;
}

bool Engine3dMeshes::GetBoneRot(E3DHandle handle, int32_t bone, int32_t out[3]) {
    const Matrix* world =
        FILE_LOCAL::BoneWorld(Validate::Get<MeshSequence>(handle, "GetBoneRot"), bone);
    if (world == nullptr) {
        return false;
    }
    float x = 0, y = 0, z = 0;
    // The Euler angles come back as radians in floats and are rounded one by one to whole units,
    // so a rotation read here and set again can differ slightly.
    world->GetEulerAngles(x, y, z);
    out[0] = FILE_LOCAL::ToAngleUnits(x), out[1] = FILE_LOCAL::ToAngleUnits(y),
    out[2] = FILE_LOCAL::ToAngleUnits(z);
    return true;
}

bool Engine3dMeshes::GetBoneLocalRot(E3DHandle handle, int32_t bone, int32_t out[3]) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "GetBoneLocalRot");
    const Matrix* local = sequence != nullptr ? sequence->GetBoneLocal(bone) : nullptr;
    if (local == nullptr) {
        return false;
    }
    // GetAngles fills integers directly, so no conversion through ToAngleUnits is needed here.
    local->GetAngles(out[0], out[1], out[2]);
    return true;
}

bool Engine3dMeshes::GetBoneQuat(E3DHandle handle, int32_t bone, Quaternion& out) {
    const Matrix* world =
        FILE_LOCAL::BoneWorld(Validate::Get<MeshSequence>(handle, "GetBoneQuat"), bone);
    if (world == nullptr) {
        return false;
    }
    out = MatrixToQuaternion(*world);
    return true;
}

// The signs of the differences below fit matrices that transform row vectors. For a quarter turn
// about z, m[0][1] is 1 and m[1][0] is -1, which must give a positive z. Swapping the indices
// would yield the inverse rotation.
Quaternion Engine3dMeshes::MatrixToQuaternion(const Matrix& matrix) {
    const auto& m = matrix.m;
    float q[3] = {0, 0, 0};
    float w = 1;
    const float t = m[0][0] + m[1][1] + m[2][2];
    // With a positive trace, s is above 1 and the division is well conditioned. For the quarter
    // turn about z the trace is 1, so s is 1.414, w is 0.707, f is 0.354 and z is 2 * 0.354 =
    // 0.707.
    if (t > 0.0f) {
        const float s = std::sqrt(t + 1.0f);
        w = s / 2;
        const float f = 0.5f / s;
        q[0] = (m[1][2] - m[2][1]) * f;
        q[1] = (m[2][0] - m[0][2]) * f;
        q[2] = (m[0][1] - m[1][0]) * f;
    } else {
        // With the trace at or below zero, w may be close to zero and can't be divided by, so the
        // largest diagonal entry picks the component to solve first. A half turn about x has
        // diagonal (1, -1, -1): i is 0, s is 2, x is 1, and w, y and z are 0.
        int i = 0;
        if (m[1][1] > m[0][0]) {
            i = 1;
        }
        if (m[2][2] > m[i][i]) {
            i = 2;
        }
        // The other two axes follow in cyclic order, which keeps the sign of w right: i = 2 gives
        // j = 0 and k = 1.
        const int j = (i + 1) % 3, k = (j + 1) % 3;
        // Rounding can push the sum just below zero, and the clamp keeps the square root from
        // returning NaN.
        const float s = std::sqrt(std::max(m[i][i] - (m[j][j] + m[k][k]) + 1.0f, 0.0f));
        q[i] = s / 2;
        // When the clamp gave zero, f becomes 0 too, so the remaining components are 0 instead of
        // infinite.
        const float f = s != 0.0f ? 0.5f / s : 0.0f;
        w = (m[j][k] - m[k][j]) * f;
        q[j] = (m[i][j] + m[j][i]) * f;
        q[k] = (m[i][k] + m[k][i]) * f;
    }
    Quaternion out;
    out.x = q[0], out.y = q[1], out.z = q[2], out.w = w;
    return out;
}

int32_t Engine3dMeshes::GetParentOfBone(E3DHandle handle, int32_t bone) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "GetParentOfBone");
    return sequence != nullptr ? sequence->GetParentOfBone(bone) : -1;
}

bool Engine3dMeshes::GetSkeletonBonePos(E3DHandle handle, int32_t bone, Vector3d& out) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "GetSkeletonBonePos");
    return sequence != nullptr && sequence->GetSkeletonBonePos(bone, out);
}

bool Engine3dMeshes::GetSkeletonBoneQuat(E3DHandle handle, int32_t bone, Quaternion& out) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "GetSkeletonBoneQuat");
    return sequence != nullptr && sequence->GetSkeletonBoneQuat(bone, out);
}

int32_t Engine3dMeshes::GetSkeletonBoneCount(E3DHandle handle) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "GetSkeletonBoneCount");
    return sequence != nullptr ? sequence->GetBoneCount() : -1;
}

// Bones other than 0 can be moved whether or not the sequence is attached.
bool Engine3dMeshes::SetPos(E3DHandle handle, int32_t bone, const Vector3d& position) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetPos");
    // The root of an attached instance is placed by its parent.
    if (sequence == nullptr || (bone == 0 && sequence->GetParent() != nullptr)) {
        return false;
    }
    sequence->SetPos(bone, position);
    return true;
}

// The counterpart of the form above: it needs a parent and moves bone 0 relative to the
// attachment. On an attached sequence, setting bone 0 through the other form returns false, while
// this one goes through.
bool Engine3dMeshes::SetPos(E3DHandle handle, const Vector3d& position) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetPos");
    if (sequence == nullptr || sequence->GetParent() == nullptr) {
        return false;
    }
    sequence->SetPos(0, position);
    return true;
}

// The root of an attached sequence is refused, as in SetPos. Any nonzero mode reaches the sequence
// as true.
bool Engine3dMeshes::SetRot(E3DHandle handle, int32_t bone, const int32_t angles[3], int32_t mode) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetRot");
    if (sequence == nullptr || (bone == 0 && sequence->GetParent() != nullptr)) {
        return false;
    }
    sequence->SetRot(bone, angles, mode != 0);
    return true;
}

// Applies the same root rule as SetRot, but returns nothing, so a refused call passes unnoticed by
// the caller.
void Engine3dMeshes::SetQuat(E3DHandle handle, int32_t bone, const Quaternion& q, int32_t mode) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetQuat");
    if (sequence != nullptr && !(bone == 0 && sequence->GetParent() != nullptr)) {
        sequence->SetQuat(bone, q, mode != 0);
    }
}

bool Engine3dMeshes::SetPosRot(E3DHandle handle, int32_t bone, const Vector3d& position,
                               const int32_t angles[3]) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetPosRot");
    if (sequence == nullptr || (bone == 0 && sequence->GetParent() != nullptr)) {
        return false;
    }
    sequence->SetPosRot(bone, position, angles);
    return true;
}

bool Engine3dMeshes::SetBoneScale(E3DHandle handle, int32_t bone, float x, float y, float z) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetPosRot");
    if (sequence == nullptr || (bone == 0 && sequence->GetParent() != nullptr)) {
        return false;
    }
    const float scale[3] = {x, y, z};
    sequence->SetBoneScale(bone, scale);
    return true;
}

bool Engine3dMeshes::SetPosRotOffset(E3DHandle handle, int32_t bone, const Vector3d& position,
                                     const int32_t angles[3], const Vector3d& offset) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetPosRot");
    if (sequence == nullptr || (bone == 0 && sequence->GetParent() != nullptr)) {
        return false;
    }
    sequence->SetPosRotOffset(bone, position, angles, offset);
    return true;
}

bool Engine3dMeshes::ResetRootNodeTransform(E3DHandle handle) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "ResetRootNodeTransform");
    return sequence != nullptr && sequence->ResetRootNodeTransform();
}

void Engine3dMeshes::SuppressAnimRot(E3DHandle handle, int32_t bone) {
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SuppressAnimRot");
        sequence != nullptr) {
        sequence->SuppressAnimRot(bone);
    }
}

// A free function, not a member. The handle alone leads to the sequence, so the engine argument is
// unused, and no bone is named because the call addresses the sequence as a whole.
void RestoreAnimRot(Engine3d& engine, E3DHandle handle) {
    (void)engine;
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "RestoreAnimRot");
        sequence != nullptr) {
        sequence->RestoreAnimRot();
    }
}

// The unchecked twins: the caller vouches for the handle.
namespace {
namespace FILE_LOCAL {
// Resolves a handle without going through Validate. The generation must match the record's, so a
// handle kept after its record moved on gives null, and the tag must match before the cast,
// because object carries no type of its own. The record itself is read, so a non-null record
// pointer has to be still valid.
MeshSequence* Unchecked(E3DHandle h) {
    return h.record != nullptr && h.record->generation == h.generation &&
                   h.record->tag == HandleTag::MeshSequence
               ? static_cast<MeshSequence*>(h.record->object)
               : nullptr;
}
}  // namespace FILE_LOCAL
}  // namespace

bool MyThunk::FastSetRot(E3DHandle handle, int bone, float x, float y, float z) {
    MeshSequence* sequence = FILE_LOCAL::Unchecked(handle);
    if (sequence == nullptr || (bone == 0 && sequence->GetParent() != nullptr)) {
        return false;
    }
    // The floats are already in angle units and are cut toward zero, not rounded: 100.9 becomes
    // 100 and -100.9 becomes -100. The flag that SetRot derives from mode is fixed to true here.
    const int32_t angles[3] = {int32_t(x), int32_t(y), int32_t(z)};
    sequence->SetRot(bone, angles, true);
    return true;
}

bool MyThunk::FastSetPos(E3DHandle handle, int bone, const Vector3d& position) {
    MeshSequence* sequence = FILE_LOCAL::Unchecked(handle);
    if (sequence == nullptr || (bone == 0 && sequence->GetParent() != nullptr)) {
        return false;
    }
    sequence->SetPos(bone, position);
    return true;
}

// BoneWorld accepts a null sequence, so a refused handle and a missing bone end in the same test.
bool MyThunk::FastGetBonePos(E3DHandle handle, int bone, Vector3d& out) {
    const Matrix* world = FILE_LOCAL::BoneWorld(FILE_LOCAL::Unchecked(handle), bone);
    if (world == nullptr) {
        return false;
    }
    out = world->GetTranslation();
    return true;
}

bool MyThunk::FastGetBoneRot(E3DHandle handle, int bone, Vector3d& out) {
    const Matrix* world = FILE_LOCAL::BoneWorld(FILE_LOCAL::Unchecked(handle), bone);
    if (world == nullptr) {
        return false;
    }
    float x = 0, y = 0, z = 0;
    world->GetEulerAngles(x, y, z);
    // The angles are rounded to whole units before being widened back to float, so values read
    // here pass through the truncation in FastSetRot unchanged.
    out = {float(FILE_LOCAL::ToAngleUnits(x)), float(FILE_LOCAL::ToAngleUnits(y)),
           float(FILE_LOCAL::ToAngleUnits(z))};
    return true;
}

bool MyThunk::FastGetBoneQuat(E3DHandle handle, int bone, Quaternion& out) {
    const Matrix* world = FILE_LOCAL::BoneWorld(FILE_LOCAL::Unchecked(handle), bone);
    if (world == nullptr) {
        return false;
    }
    out = Engine3d::MatrixToQuaternion(*world);
    return true;
}

}  // namespace engine3d
