// The per-frame draw of a model instance: level choice, animation
// throttling, the bone refresh and the meshes handed to the mesh render.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/mesh/DynamicMeshBatch.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/resources/LODCurveFactory.h"
#include "game_engine/sequence/MeshSequenceBase.h"
#include "game_engine/sequence/MeshSequenceFactory.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Step, in the same units as dt after scaling by speedFactor_, for a sequence beyond its own
// animationDistance_; at 0.04 its animation advances at most 25 times per unit of scaled time.
constexpr float kThrottleStep = 0.04f;

Matrix Identity() {
    Matrix m;
    m.SetIdentity();
    return m;
}

float SquaredDistance(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Advance by whole steps of the accumulated time; the rest waits.
float WholeSteps(float& accumulated, float step) {
    // Time equal to the step still waits, because the test is inclusive. With 0.10 accumulated and
    // a step of 0.04, fmod leaves 0.02 waiting and 0.08 is returned, so two steps are taken as one
    // advance.
    if (accumulated <= step) {
        return 0.0f;
    }
    const float rest = std::fmod(accumulated, step);
    const float advance = accumulated - rest;
    accumulated = rest;
    return advance;
}

}  // namespace FILE_LOCAL
}  // namespace

// squaredDistance is filled in before any return, since AnimateForDraw needs it even at full
// resolution. The curve's answer is cached in lodResult_ and worked out again only when the stamp
// changes or the sequence has moved; the floor is applied afterwards on every call, so a new
// levelFloor acts at once.
int32_t MeshSequence::ChooseLevel(const Vector3d& eye, float& squaredDistance) {
    const Vector3d at = position;
    squaredDistance = FILE_LOCAL::SquaredDistance(eye, at);
    if (HasFlag(kFullResolution)) {
        return 0;
    }
    const LODCurveFactory* curves = factory_ != nullptr ? factory_->GetLinks().curves : nullptr;
    // The view change count fills the high half and the curve stamp the low half, so a change in
    // either one makes the cached level stale.
    const int64_t stamp =
        (int64_t(gRenderViewChangeCount) << 32) | (curves != nullptr ? curves->GetStamp() : 0u);
    // Movement is measured from where the level was last reset, not from the last frame, so slow
    // drift adds up until it passes one unit. The -1 then forces the stamp comparison below to
    // fail.
    if (FILE_LOCAL::SquaredDistance(at, lodPosition_) > 1.0f) {
        lodPosition_ = at;
        lodStamp_ = -1;
    }
    if (lodStamp_ != stamp) {
        lodStamp_ = stamp;
        lodResult_ = 0;
        if (base_->curve != nullptr) {
            // The curve is measured from the render core's eye when there is a core, while
            // squaredDistance is measured from the eye passed in; the two can differ.
            const RenderCore* core = factory_ != nullptr ? factory_->GetLinks().core : nullptr;
            const Vector3d camera = core != nullptr ? core->GetEye() : eye;
            lodResult_ =
                LODCurveFactory::Level(*base_->curve, FILE_LOCAL::SquaredDistance(camera, at),
                                       gRenderFieldOfView, distanceScale_, gRenderLodScale);
        }
    }
    int32_t level = lodResult_;
    const int32_t floor = factory_ != nullptr ? factory_->levelFloor : 0;
    // The floor only raises the level. A rigid model takes it only if that level has a record,
    // since the draw would otherwise end up with no entries: curve level 1 with floor 3 gives 3
    // when lods[3] exists and stays 1 when it doesn't.
    if (floor != 0 && level < floor &&
        (base_->skinned || (floor < base_->levelCount && floor < MeshSequenceBase::kLevels &&
                            base_->lods[size_t(floor)] != nullptr))) {
        level = floor;
    }
    return level;
}

void MeshSequence::AnimateForDraw(float dt, float squaredDistance, bool& drawFlag) {
    const float t = dt * speedFactor_;
    const Engine3dGlobals* options = factory_ != nullptr ? factory_->GetLinks().options : nullptr;
    if (HasFlag(kNeverThrottle)) {
        ProcessAnims(t);
        animTime_ = 0;
        return;
    }
    // Far away: animated in whole steps of the interval, the rest kept for
    // later frames, and not drawn.
    const auto throttled = [&](float interval) {
        // The remainder is saved before ProcessAnims and written back after it, so the waiting
        // time holds whatever that call does to animTime_.
        animTime_ += t;
        const float step = FILE_LOCAL::WholeSteps(animTime_, interval);
        const float kept = animTime_;
        if (step > 0.0f) {
            ProcessAnims(step);
            animatedTime_ += step;
        }
        animTime_ = kept;
        drawFlag = false;
    };
    // The order of these tests matters: farAnimated goes up only for sequences past the cull
    // distance, and EndFrame sets it back to zero. With an animCullCount of 10, the first ten far
    // sequences of a frame fall through to the test below and the eleventh is throttled. A
    // non-null options also means factory_ is set.
    if (options != nullptr && options->IsFlagSet(e3dflag::kAnimCullDefault) &&
        squaredDistance > options->animCullDistance &&
        ++factory_->farAnimated > options->animCullCount) {
        throttled(options->animCullTime);
        return;
    }
    // This threshold is compared with a squared distance, so animationDistance_ is in squared
    // units.
    if (squaredDistance > animationDistance_) {
        throttled(FILE_LOCAL::kThrottleStep);
        return;
    }
    // A near sequence takes the whole frame time, and any remainder from a throttled spell is
    // dropped, not added on top.
    ProcessAnims(t);
    animatedTime_ += t;
    animTime_ = 0;
}

void MeshSequence::DrawMesh(Mesh* mesh, const Matrix& matrix, bool posed) {
    if (mesh == nullptr) {
        return;
    }
    // Counted before the mesh render is looked up, so the count also grows when there is nothing
    // to draw with.
    ++meshDraws_;
    MeshRender* render = factory_ != nullptr ? factory_->GetLinks().meshRender : nullptr;
    if (render == nullptr) {
        return;
    }
    // The transform stays put until the queues are drawn.
    Matrix* world = render->TakeTransform();
    *world = matrix;
    CustomMaterial* record = GetCustomMaterial(false);
    if (posed) {
        // The pose borrows skin_'s storage and is filled again for each posed draw, because the
        // array may have been resized or moved since the last one.
        skinPose_.palette = skin_.data();
        skinPose_.boneCount = int32_t(skin_.size());
        mesh->DrawPosed(world, &skinPose_, record);
    } else {
        mesh->Draw(world, record);
    }
}

void MeshSequence::RenderMeshSequence(const Vector3d& eye, float dt) {
    if (factory_ == nullptr || base_ == nullptr) {
        return;
    }
    // Once per frame: a second call before EndFrame advances frameCounter returns here. The stamp
    // is set before any work, so a nested call stops here too.
    if (drawStamp_ == factory_->frameCounter) {
        return;
    }
    drawStamp_ = factory_->frameCounter;
    const CounterScope timed(Monitor(), perfcounter::kSequenceDraw);
    Render();
    if (!base_->skeletonDriven) {
        // Without a skeleton the whole mesh system draws at the root.
        ++meshDraws_;
        Matrix* world = factory_->GetLinks().meshRender != nullptr
                            ? factory_->GetLinks().meshRender->TakeTransform()
                            : nullptr;
        if (world != nullptr) {
            *world = *GetBoneMatrix(0);
            base_->meshSystem->Render(world, GetCustomMaterial(false));
        }
        return;
    }
    // The parent's bones are refreshed first so that position, which the level choice and the
    // distance tests read next, is this frame's root and not the last one's.
    if (parent_ != nullptr) {
        parent_->Refresh();
        const Matrix* root = parent_->GetBoneWorld(0);
        position = root != nullptr ? root->GetTranslation() : position;
    }
    float squaredDistance = 0;
    const int32_t level = ChooseLevel(eye, squaredDistance);
    bool drawFlag = factory_->drawFlag;
    if (HasFlag(kAnimateWhileDrawing) && !systems_.empty() && factory_->animateOnDraw) {
        AnimateForDraw(dt, squaredDistance, drawFlag);
    }
    if (base_->skinned) {
        // Only the skin mesh follows the level; the bones stay at level 0's.
        lodIndex_ = level;
        if (lod_ == nullptr) {
            return;
        }
        Refresh();
        // A level outside the array draws no skin mesh, and a null one is turned away by DrawMesh.
        // The matrix is the identity because the bone matrices in skin_ already place the
        // vertices.
        if (level >= 0 && level < MeshSequenceBase::kLevels) {
            DrawMesh(base_->skinMeshes[size_t(level)], FILE_LOCAL::Identity(), true);
        }
        for (const MeshSequenceEntry& e : lod_->entries) {
            if (e.slot < 0) {
                DrawMesh(e.mesh, FILE_LOCAL::Identity(), true);
            } else if (size_t(e.slot) < skin_.size()) {
                DrawMesh(e.mesh, skin_[size_t(e.slot)], false);
            }
        }
        return;
    }
    // A new level means another set of entries, so the bones are marked dirty and the rest locals
    // rebuilt before Refresh. If both levels lead to the same record, only the index changes. A
    // level out of range or without a record leaves lod_ null, and nothing is drawn.
    if (level != lodIndex_ || lod_ == nullptr) {
        const MeshSequenceLOD* record = nullptr;
        if (level >= 0 && level < base_->levelCount && level < MeshSequenceBase::kLevels) {
            record = base_->lods[size_t(level)].get();
        }
        lodIndex_ = level;
        if (record != lod_) {
            lod_ = record;
            MarkDirty();
            RebuildRestLocals();
        }
    }
    if (lod_ == nullptr) {
        return;
    }
    Refresh();
    for (const MeshSequenceEntry& e : lod_->entries) {
        if (e.slot >= 0 && size_t(e.slot) < skin_.size()) {
            DrawMesh(e.mesh, skin_[size_t(e.slot)], false);
        }
    }
}

// A sequence drawn in frame 10 counts as recent in frames 10, 11 and 12. A negative drawStamp_
// never counts. overrideBit is set on every call, whatever the result.
bool MeshSequence::WasDrawnRecently(bool& overrideBit) const {
    const CustomMaterial* record = const_cast<MeshSequence*>(this)->GetCustomMaterial(false);
    overrideBit = record != nullptr && (record->flags & 0x4) != 0;
    return factory_ != nullptr && drawStamp_ >= 0 && factory_->frameCounter - drawStamp_ < 3;
}

// The flag test comes before the children are reached, so kNoRaytrace takes the whole subtree out
// of the test. ignoredGuid is compared only with children, never with the sequence the call starts
// on.
bool MeshSequence::RayTest(const Vector3d& start, const Vector3d& end, int32_t ignoredGuid,
                           int32_t& hitGuid, float& fraction) {
    if (HasFlag(kNoRaytrace) || base_ == nullptr || base_->meshSystem == nullptr) {
        return false;
    }
    // The segment in the sequence's own space against the model's box.
    const Matrix* frame = GetWorldMatrix();
    Matrix inverse = frame != nullptr ? *frame : Matrix{};
    if (frame == nullptr) {
        inverse.SetIdentity();
    }
    const Vector3d t = inverse.GetTranslation();
    // A transpose inverts only a pure rotation, so the translation is cleared here and subtracted
    // from the end points instead. This relies on the rows being orthonormal.
    inverse.m[3][0] = inverse.m[3][1] = inverse.m[3][2] = 0;
    inverse.Transpose();
    const Vector3d a = inverse.RotateVector({start.x - t.x, start.y - t.y, start.z - t.z});
    const Vector3d b = inverse.RotateVector({end.x - t.x, end.y - t.y, end.z - t.z});
    const BoundingBox& box = base_->meshSystem->bounds;
    float enter = 0.0f, leave = 1.0f;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    bool hit = true;
    for (int axis = 0; axis < 3 && hit; ++axis) {
        const float d = to[axis] - from[axis];
        // The segment runs parallel to this pair of faces and never crosses them, so it either
        // lies between them or misses; this also keeps d from dividing by almost zero.
        if (std::fabs(d) < 1e-12f) {
            hit = from[axis] >= box.min[axis] && from[axis] <= box.max[axis];
            continue;
        }
        // The fractions where the segment crosses the two faces. Going from 4 to -4 through a box
        // of -1 to 1, d is -8, t0 is 0.625 and t1 is 0.375; after the swap the segment enters at
        // 0.375 and leaves at 0.625.
        float t0 = (box.min[axis] - from[axis]) / d, t1 = (box.max[axis] - from[axis]) / d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        hit = enter <= leave;
    }
    if (hit) {
        hitGuid = guid_;
        // A fraction along the segment from 0 to 1, the same in world space as in local space. It
        // is 0 when the start lies inside the box.
        fraction = enter;
        return true;
    }
    // Children are tried only when this sequence's own box is missed, and the first one hit wins,
    // not the nearest. The guid reported is the direct child's, even if the hit was on something
    // deeper.
    for (MeshSequence* child : children_) {
        if (child->guid_ != ignoredGuid &&
            child->RayTest(start, end, ignoredGuid, hitGuid, fraction)) {
            hitGuid = child->guid_;
            return true;
        }
    }
    return false;
}

}  // namespace engine3d
