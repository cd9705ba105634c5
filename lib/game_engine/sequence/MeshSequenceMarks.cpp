// What marks a model instance: the decals placed on it and its shadow (made
// with the instance when the model is listed, updated while it draws, and
// its silhouette drawn into the shadow's render target after the scene).
#include <algorithm>
#include <cstring>

#include "core/FileLocal.h"
#include "core/math/BoundingVolume.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/decals/Decal.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/sequence/MeshSequenceBase.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/textures/Texture.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The box tree's query for item-space triangles with their matrices.
constexpr uint32_t kItemTriangles = 0x400;
constexpr float kSilhouetteFieldOfView = 1.22f, kSilhouetteNear = 0.1f, kSilhouetteFar = 40.0f;
// Multiplies the light direction as it is passed in, so the vector's length counts: a direction of
// length 10 puts the silhouette's eye 6 units from the instance.
constexpr float kLightDistanceFactor = 0.6f;
// The shadow is drawn blended by its source alpha, so the target's alpha is
// what tells the silhouette from the rest of its square: the clear leaves
// transparent white (no shadow) wherever the black silhouette does not land.
constexpr uint32_t kSilhouetteClear = 0x00FFFFFFu;

// A tree-less mesh system's triangles, as item triangles of the instance.
class ItemTriangles final : public E3D_MeshCallback {
public:
    // Keeps references to the target and the box, so both must outlive this object;
    // CollectDecalGeometry holds all of them on its stack for one walk.
    ItemTriangles(E3D_MeshCallback& target, const Matrix* world, const BoundingBox& box)
        : target_(target), world_(world), box_(box) {}
    void OnInstance(int32_t, StringRef, Material* material, const void* a, const void* b,
                    const void* c) override {
        // The walk itself can't be stopped from here, so once the limit is reached the remaining
        // triangles are passed over one by one.
        if (target_.calls >= target_.walkLimit) {
            return;
        }
        const Vector3d pa = Corner(a), pb = Corner(b), pc = Corner(c);
        BoundingBox t;
        t.SetEmpty();
        for (const Vector3d* p : {&pa, &pb, &pc}) {
            t.ExtendByVector(*p);
        }
        // Compares bounding boxes only, so a slanted triangle can get through without touching the
        // box itself; the target has to do any exact clipping.
        if (t.Overlaps(box_)) {
            target_.OnItemTriangle(material, pa, pb, pc, world_, nullptr);
        }
    }

private:
    // Every vertex record starts with its position.
    static Vector3d Corner(const void* vertex) {
        // Copied byte by byte because the untyped pointer gives no promise about alignment or
        // type.
        float p[3];
        std::memcpy(p, vertex, sizeof p);
        return {p[0], p[1], p[2]};
    }
    E3D_MeshCallback& target_;
    const Matrix* world_;
    const BoundingBox& box_;
};

}  // namespace FILE_LOCAL
}  // namespace

void MeshSequence::CreateMarks() {
    ShadowFactory* shadows = factory_ != nullptr ? factory_->GetLinks().shadows : nullptr;
    if (shadows != nullptr) {
        shadow_ = shadows->CreateShadow(*this);
    }
}

// Decals go first, while the factory can still be asked to take them back. The shadow is handed
// over by move, and the reset at the end covers the case where there is no shadow factory to hand
// it to.
void MeshSequence::ReleaseMarks() {
    ReleaseDecals();
    // A decal factory gone before its instances leaves nothing to give back.
    decals_.clear();
    ShadowFactory* shadows = factory_ != nullptr ? factory_->GetLinks().shadows : nullptr;
    if (shadows != nullptr) {
        shadows->ReleaseShadow(std::move(shadow_));
    }
    shadow_.reset();
}

void MeshSequence::UpdateShadow() {
    // An attached instance does not update a shadow of its own; DrawSilhouette draws children into
    // their parent's silhouette.
    if (shadow_ == nullptr || !HasFlag(kDrawShadow) || parent_ != nullptr) {
        return;
    }
    const CustomMaterial* record = GetCustomMaterial(false);
    // Only the override bit is wanted from WasDrawnRecently; whether the instance was drawn lately
    // is not considered here.
    bool hidden = false;
    (void)WasDrawnRecently(hidden);
    if (record != nullptr && hidden) {
        return;
    }
    const RenderCore* core = factory_ != nullptr ? factory_->GetLinks().core : nullptr;
    // Without a render core the instance's own position stands in for the eye.
    shadow_->Update(position, rootQuat_, core != nullptr ? core->GetEye() : position);
}

// The list only points at references and does not own them; ReleaseDecals gives them back through
// the decal factory.
void MeshSequence::AddDecalReference(DecalReference* reference) {
    decals_.push_back(reference);
}

bool MeshSequence::RemoveDecalReference(DecalReference* reference) {
    auto it = std::find(decals_.begin(), decals_.end(), reference);
    if (it == decals_.end()) {
        return false;
    }
    decals_.erase(it);
    return true;
}

bool MeshSequence::FadeOutDecals(float amount) {
    for (DecalReference* reference : decals_) {
        if (reference->decal != nullptr) {
            reference->decal->LowerIntensity(amount);
        }
    }
    return true;
}

void MeshSequence::ReleaseDecals() {
    DecalFactory* decals = factory_ != nullptr ? factory_->GetLinks().decals : nullptr;
    if (decals == nullptr) {
        return;
    }
    // Each release takes the reference out of this list.
    while (!decals_.empty()) {
        DecalReference* reference = decals_.back();
        decals->ReleaseReference(reference);
        // Guarantees progress: if the release left the reference in the list, it is dropped here,
        // or the loop would never end. Only the pointer is compared, so it doesn't matter that the
        // reference may already be freed.
        if (!decals_.empty() && decals_.back() == reference) {
            decals_.pop_back();
        }
    }
}

// A skeleton-driven model takes its frame from bone 0's world matrix, and others from bone matrix
// 0. RayTest, the decal query and the silhouette all use this one, so they agree on where the
// model stands. The result may be null, which WorldToLocal and RayTest handle.
const Matrix* MeshSequence::GetWorldMatrix() {
    return base_ != nullptr && base_->skeletonDriven ? GetBoneWorld(0) : GetBoneMatrix(0);
}

Vector3d MeshSequence::WorldToLocal(const Vector3d& point) {
    const Matrix* world = GetWorldMatrix();
    if (world == nullptr) {
        return point - position;
    }
    // A point 3 units from the origin along the matrix's first row comes out as (3, 0, 0). This is
    // a true inverse only while the rows are orthonormal.
    const Vector3d d = point - world->GetTranslation();
    // Times the transposed rotation: the dot products with its rows.
    return {d.Dot(world->GetRow(0)), d.Dot(world->GetRow(1)), d.Dot(world->GetRow(2))};
}

// Hands the callback the model's triangles near a world-space box, given as offsets from point:
// minimums in box[0] to box[2], maximums in box[3] to box[5]. The search runs in the model's own
// space, and the world matrix goes along so the callback can place the triangles.
void MeshSequence::CollectDecalGeometry(E3D_MeshCallback& callback, const Vector3d& point,
                                        const float box[6]) {
    if (callback.calls >= callback.walkLimit || base_ == nullptr || base_->meshSystem == nullptr) {
        return;
    }
    MeshSystem& system = *base_->meshSystem;
    const Matrix* world = GetWorldMatrix();
    BoundingBox local;
    local.SetEmpty();
    // The three bits of corner choose minimum or maximum per axis: corner 5 takes box[3], box[1]
    // and box[5]. All eight are needed because a turned box is no longer aligned to the local
    // axes; the local box encloses them and may be larger than the original.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3d p{point.x + box[(corner & 1) != 0 ? 3 : 0],
                         point.y + box[(corner & 2) != 0 ? 4 : 1],
                         point.z + box[(corner & 4) != 0 ? 5 : 2]};
        local.ExtendByVector(WorldToLocal(p));
    }
    if (system.aabb != nullptr && (system.flags & msf::MSF_NO_ABB) == 0) {
        system.aabb->BoxQuery(local, callback, world, nullptr, FILE_LOCAL::kItemTriangles);
        return;
    }
    // Without a usable tree every triangle is walked and filtered against the same local box.
    FILE_LOCAL::ItemTriangles items(callback, world, local);
    system.PerformCallbacks(items);
}

// Takes the render core unchecked, so it may run only between the begin and end calls of
// RenderShadowSilhouette, which has tested it. All meshes of the model are drawn, whatever level
// is in use, and children follow with their own matrices.
void MeshSequence::DrawSilhouette(Material* black) {
    if (base_ != nullptr && base_->meshSystem != nullptr) {
        RenderCore& core = *factory_->GetLinks().core;
        const Matrix* world = GetWorldMatrix();
        for (auto& [key, mesh] : base_->meshSystem->meshes) {
            for (MeshSection* section : mesh->sections) {
                if (section != nullptr) {
                    core.DrawMeshSection(world, nullptr, black, nullptr, section->PrepareDraw());
                }
            }
        }
    }
    for (MeshSequence* child : children_) {
        child->DrawSilhouette(black);
    }
}

bool MeshSequence::RenderShadowSilhouette(Material* shadowMaterial, Material* black,
                                          const Vector3d& lightDirection, Matrix* seenFrom) {
    RenderCore* core = factory_ != nullptr ? factory_->GetLinks().core : nullptr;
    Texture* target = shadowMaterial != nullptr ? shadowMaterial->stages[0].texture : nullptr;
    // The begin call stands last, so a missing core or texture returns before anything is started.
    // Once it succeeds, every path must reach EndRenderToTexture.
    if (core == nullptr || target == nullptr || target->fullCopy == nullptr ||
        !core->BeginRenderToTexture(*target->fullCopy, FILE_LOCAL::kSilhouetteClear)) {
        return false;
    }
    // The camera stands off along lightDirection and looks back at the instance, with z as up. The
    // projection's aspect is 1.
    const Vector3d eye = position + lightDirection * FILE_LOCAL::kLightDistanceFactor;
    core->SetProjection(FILE_LOCAL::kSilhouetteFieldOfView, 1.0f, FILE_LOCAL::kSilhouetteNear,
                        FILE_LOCAL::kSilhouetteFar);
    core->SetCamera(eye.x, eye.y, eye.z, position.x, position.y, position.z, 0, 0, 1);
    // Read while the light's camera is still set, so the matrix is the one the silhouette is drawn
    // with.
    if (seenFrom != nullptr) {
        *seenFrom = core->GetViewProjection();
    }
    DrawSilhouette(black);
    core->EndRenderToTexture();
    return true;
}

}  // namespace engine3d
