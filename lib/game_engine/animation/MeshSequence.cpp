/*
 * Runs the animation and surface-effect side of a model instance. A control is taken from the pool
 * and bound, joins a list of at most 16 kept in ascending layer order, and is updated from there
 * once per step. Controls write bone poses back through the blending code here, so a higher layer
 * is laid over the lower ones. Ended controls wait in a done list until the walk is over, then are
 * released and go back to the pool. Alpha and second-pass settings go into the sequence's custom
 * material record and, on request, down through its children.
 */
#include "game_engine/animation/MeshSequence.h"

#include <algorithm>
#include <cmath>

#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/resources/BoneTemplateFactory.h"
#include "game_engine/sequence/InfluencePool.h"
#include "game_engine/shadows/Shadow.h"

namespace engine3d {

MeshSequence::MeshSequence(StringRef name) : name_(name) {
    handle_.Install(this, HandleTag::MeshSequence);
}

// Teardown runs from users to used: packages, marks and systems go while the control lists and the
// pool still exist, since each may call back into this sequence. The package list is emptied
// before the loop, so a call to DetachEffectPackage from inside it cannot disturb the walk.
MeshSequence::~MeshSequence() {
    handle_.Release();
    // The packages stay alive without their instance's bones.
    const std::vector<EffectPackage*> riding = std::move(packages_);
    packages_.clear();
    for (EffectPackage* package : riding) {
        package->DetachSequence(this);
    }
    ReleaseMarks();
    // Systems first: they release their controls into this sequence.
    systems_.clear();
    // A copy, because a release can reach ReturnControl, which erases from influences_. Owners are
    // cleared first so that none is called back from a sequence being destroyed.
    const std::vector<MeshControl*> left = influences_;
    for (MeshControl* c : left) {
        if (c->Has(MeshControl::kBound)) {
            c->SetOwner(nullptr);
            c->Release();
        }
    }
    // Whatever a release did not hand back goes back now.
    while (!influences_.empty()) {
        ReturnControl(influences_.back());
    }
    if (parent_ != nullptr) {
        parent_->DetachChild(this);
    }
    for (MeshSequence* child : children_) {
        child->parent_ = nullptr;
    }
}

// The private pool is made only when no pool has been set, and on first use, so a sequence that
// never animates allocates none.
InfluencePool& MeshSequence::GetInfluencePool() {
    if (pool_ == nullptr) {
        ownPool_ = std::make_unique<InfluencePool>();
        pool_ = ownPool_.get();
    }
    return *pool_;
}

// A linear search in which the first of equal names wins. A result of 0 means either bone 0 or no
// match; callers that must tell them apart need another check.
int32_t MeshSequence::GetBoneIndex(StringRef name) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) {
            return int32_t(i);
        }
    }
    return 0;
}

MeshControl* MeshSequence::CreateControl(StringRef animation, E3D_ControllerGone* owner,
                                         const BoneTemplate* boneTemplate) {
    MeshControl* control = GetInfluencePool().Take();
    if (control == nullptr) {
        return nullptr;
    }
    // Listed before binding, because ReturnControl gives back only controls it finds in this list;
    // without the entry a failed bind would lose the control to the pool.
    influences_.push_back(control);
    if (!control->Bind(animation, this, owner, boneTemplate)) {
        // The owner never saw this control; it is not told of its end.
        control->SetOwner(nullptr);
        control->Release();
        ReturnControl(control);
        return nullptr;
    }
    return control;
}

// Dropping the control from done_ keeps StepAnimations from releasing it again once it is pooled.
// The lookup in influences_ lets a second return of the same control end without a second Give,
// which CreateControl relies on when Release has already returned it.
void MeshSequence::ReturnControl(MeshControl* control) {
    done_.erase(std::remove(done_.begin(), done_.end(), control), done_.end());
    control->FreeResources();
    auto it = std::find(influences_.begin(), influences_.end(), control);
    if (it == influences_.end()) {
        return;
    }
    influences_.erase(it);
    GetInfluencePool().Give(control);
}

bool MeshSequence::AttachControl(MeshControl* control) {
    if (activeCount_ >= kMaxActiveControls) {
        return false;
    }
    // Finds the slot after equal layers, so these keep their order of attachment. With layers 1,
    // 1, 2 a new 1 stops at index 2, and the old 2 moves up to index 3.
    int32_t at = 0;
    while (at < activeCount_ && active_[size_t(at)]->GetLayer() <= control->GetLayer()) {
        ++at;
    }
    for (int32_t i = activeCount_; i > at; --i) {
        active_[size_t(i)] = active_[size_t(i - 1)];
    }
    active_[size_t(at)] = control;
    ++activeCount_;
    control->flags_ |= MeshControl::kAttached;
    return true;
}

// Closes the gap by shifting, not by swapping in the last entry, because the order is the blend
// order. The attached flag is cleared even if the control was not in the list.
void MeshSequence::DetachControl(MeshControl* control) {
    for (int32_t i = 0; i < activeCount_; ++i) {
        if (active_[size_t(i)] == control) {
            for (int32_t j = i; j + 1 < activeCount_; ++j) {
                active_[size_t(j)] = active_[size_t(j + 1)];
            }
            active_[size_t(--activeCount_)] = nullptr;
            break;
        }
    }
    control->flags_ &= ~MeshControl::kAttached;
}

void MeshSequence::MarkDone(MeshControl* control) {
    if (std::find(done_.begin(), done_.end(), control) == done_.end()) {
        done_.push_back(control);
    }
}

void MeshSequence::StepAnimations(float frameTime) {
    if (activeCount_ == 0) {
        return;
    }
    // The walk works on a copy: callbacks may attach, detach or release.
    struct Entry {
        MeshControl* control;
        // A control released by a callback and taken out again has the same address but a new
        // generation, so the walk skips it. One attached during the walk waits for the next step.
        uint32_t generation;
    };
    std::array<Entry, kMaxActiveControls> walk;
    const int32_t count = activeCount_;
    for (int32_t i = 0; i < count; ++i) {
        walk[size_t(i)] = {active_[size_t(i)], active_[size_t(i)]->GetGeneration()};
    }
    for (BoneRecord& bone : bones_) {
        bone.changed = false;
    }
    bool first = true;
    for (int32_t i = 0; i < count; ++i) {
        MeshControl* c = walk[size_t(i)].control;
        if (c->GetGeneration() != walk[size_t(i)].generation || !c->Has(MeshControl::kBound) ||
            c->Has(MeshControl::kDone)) {
            continue;
        }
        // The first control that passes the checks gets the first-of-frame mark, even when slot 0
        // was skipped.
        c->Update(frameTime, first);
        first = false;
    }
    // Each entry is removed before its release, and the list is read afresh each time, since a
    // release may add to or remove from it.
    while (!done_.empty()) {
        MeshControl* c = done_.front();
        done_.erase(done_.begin());
        c->Release();
    }
}

void MeshSequence::ApplyPose(int32_t index, const BonePose& pose, float weight) {
    if (index < 0 || size_t(index) >= bones_.size()) {
        return;
    }
    BoneRecord& bone = bones_[size_t(index)];
    // A differing stamp means no control has written this bone in the current pass. The pose is
    // then copied whole and the weight ignored, so no stale pose shows through.
    if (bone.stamp != poseStamp_) {
        bone.pose = pose;
        bone.stamp = poseStamp_;
        bone.changed = true;
        bone.flags |= MeshPose::kSampled | MeshPose::kSampledThisPass;
        return;
    }
    // The weight is the new pose's share: at 0.25, an old x of 8 and a new x of 4 give 0.25 * 4 +
    // 0.75 * 8 = 7.
    const float a = weight, b = 1.0f - weight;
    BonePose& old = bone.pose;
    old.position = {a * pose.position.x + b * old.position.x,
                    a * pose.position.y + b * old.position.y,
                    a * pose.position.z + b * old.position.z};
    const Quaternion& q = pose.rotation;
    Quaternion& p = old.rotation;
    const float d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    // A quaternion and its negative are the same rotation; flipping the old one on a negative dot
    // product blends along the shorter arc.
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    const float e = std::fabs(d);
    float wa = a, wb = b * sign;
    // Nearly equal rotations keep the linear weights. This avoids dividing by a sine near zero,
    // and calling acos with a dot product that rounding has pushed above 1.
    if (1.0f - e > 0.0001f) {
        const float t = std::acos(e);
        const float s = std::sin(t);
        wb = std::sin(b * t) / s * sign;
        wa = std::sin(a * t) / s;
    }
    p = {wa * q.x + wb * p.x, wa * q.y + wb * p.y, wa * q.z + wb * p.z, wa * q.w + wb * p.w};
    // One Newton step towards unit length, without a square root. It is accurate only near length
    // 1: a squared length of 0.98 gives a factor of 1.01 and a new squared length of about 0.9997.
    const float n = (3.0f - (p.x * p.x + p.y * p.y + p.z * p.z + p.w * p.w)) * 0.5f;
    p = {p.x * n, p.y * n, p.z * n, p.w * n};
}

// Appends to the output without clearing it, in bone order. Tracks that match no bone are left
// out.
void MeshSequence::BindTracks(const Animation& animation, std::vector<AnimTransform>& out,
                              const BoneTemplate* boneTemplate) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int32_t track = animation.FindTrack(bones_[i].name);
        if (track < 0) {
            continue;
        }
        float weight = 1.0f;
        if (boneTemplate != nullptr && !boneTemplate->GetWeight(bones_[i].name, weight)) {
            continue;
        }
        AnimTransform& t = out.emplace_back();
        t.track = track;
        t.bone = int32_t(i);
        t.weight = weight;
    }
}

void MeshSequence::SetBoneMask(int32_t level, std::vector<uint8_t> mask) {
    if (level < 0 || level >= kLodLevels) {
        return;
    }
    if (boneMasks_.size() < size_t(kLodLevels)) {
        boneMasks_.resize(size_t(kLodLevels));
    }
    // Fitted to the current bone count, so bones must be set first: three entries for five bones
    // leave the last two at 0, not animated. With no bones the mask ends up empty, which
    // GetBoneMask reports as no mask.
    mask.resize(bones_.size(), 0);
    boneMasks_[size_t(level)] = std::move(mask);
}

const uint8_t* MeshSequence::GetBoneMask() const {
    if (lodIndex_ < 0 || lodIndex_ >= kLodLevels || size_t(lodIndex_) >= boneMasks_.size() ||
        boneMasks_[size_t(lodIndex_)].empty()) {
        return nullptr;
    }
    return boneMasks_[size_t(lodIndex_)].data();
}

// The system is built before it is stored, so one without a package is destroyed here and never
// listed. The returned pointer survives later additions, as the list holds owning pointers, and
// dies with RemoveAnimationSystem.
AnimationSystem* MeshSequence::AttachAnimationSystem(StringRef packageName,
                                                     AnimationPackageFactory& packages) {
    auto system = std::make_unique<AnimationSystem>(*this, packages, packageName);
    if (!system->HasPackage()) {
        return nullptr;
    }
    systems_.push_back(std::move(system));
    return systems_.back().get();
}

bool MeshSequence::RemoveAnimationSystem(AnimationSystem* system) {
    for (auto it = systems_.begin(); it != systems_.end(); ++it) {
        if (it->get() == system) {
            systems_.erase(it);
            return true;
        }
    }
    return false;
}

void MeshSequence::AttachChild(MeshSequence* child) {
    if (child == nullptr || child == this || child->parent_ == this) {
        return;
    }
    // Leaving the old parent first keeps a child in one list only.
    if (child->parent_ != nullptr) {
        child->parent_->DetachChild(child);
    }
    child->parent_ = this;
    children_.push_back(child);
    // Below a stale parent nothing may be clean: Refresh stops at a clean one.
    if (dirty_) {
        child->MarkDirty();
    }
    child->surface_.Cancel(*child, true, true);
}

void MeshSequence::DetachChild(MeshSequence* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    children_.erase(it);
    child->parent_ = nullptr;
    child->surface_.Cancel(*child, true, true);
}

// Values above 255 are capped, so 300 becomes 255; there is no lower limit here.
void MeshSequence::SetAlpha(int32_t alpha, int32_t overrideA, int32_t overrideB, bool recurse) {
    alpha = std::min(alpha, 255);
    surface_.ApplyAlpha(alpha, overrideA, overrideB, surface_.GetCustomMaterial(true));
    if (recurse) {
        for (MeshSequence* child : children_) {
            child->SetAlpha(alpha, overrideA, overrideB, true);
        }
    }
}

void MeshSequence::SetSecondPass(Material* material, bool recurse) {
    CustomMaterial* record = surface_.GetCustomMaterial(true);
    record->GetColor()->secondPass = material;
    record->uvFlags |= SurfaceEffects::kSecondPassFlag;
    if (recurse) {
        for (MeshSequence* child : children_) {
            child->SetSecondPass(material, true);
        }
    }
}

void MeshSequence::SetSecondPassColour(uint32_t colour, bool recurse) {
    CustomMaterial* record = surface_.GetCustomMaterial(true);
    record->GetColor()->textureFactor = colour;
    record->flags |= SurfaceEffects::kModulateColour;
    if (recurse) {
        for (MeshSequence* child : children_) {
            child->SetSecondPassColour(colour, true);
        }
    }
}

void MeshSequence::RemoveSecondPass(bool recurse) {
    // Asks without creating, so a sequence that has no record does not gain one just to clear it.
    // The colour set by SetSecondPassColour and its flag stay.
    if (CustomMaterial* record = surface_.GetCustomMaterial(false); record != nullptr) {
        record->uvFlags &= ~SurfaceEffects::kSecondPassFlag;
        if (record->color != nullptr) {
            record->color->secondPass = nullptr;
        }
    }
    if (recurse) {
        for (MeshSequence* child : children_) {
            child->RemoveSecondPass(true);
        }
    }
}

int32_t MeshSequence::StartAlphaChange(int32_t target, float speed, int32_t overrideA,
                                       int32_t overrideB, bool recurse) {
    const int32_t current = surface_.GetAlpha();
    const bool running = surface_.IsRunning(SurfaceEffects::kAlphaChange);
    // While a change runs, only its target counts: a fade to 0 that still shows 255 is restarted
    // by a request for 255. When idle at 255, the same request does nothing.
    if ((!running || target != surface_.GetAlphaChange().target) &&
        (running || target != current)) {
        surface_.StartAlphaChange(target, speed, overrideA, overrideB, recurse);
    }
    return current;
}

void MeshSequence::StartSecondPass(Material* material, uint32_t colour, float fadeIn, float hold,
                                   float fadeOut, bool recurse) {
    surface_.StartSecondPass(material, colour, fadeIn, hold, fadeOut, recurse);
}

void MeshSequence::CancelSurfaceEffects(bool recurse) {
    surface_.Cancel(*this, recurse, false);
    if (recurse) {
        for (MeshSequence* child : children_) {
            child->CancelSurfaceEffects(true);
        }
    }
}

void MeshSequence::Render() {
    surface_.Update();
    for (EffectPackage* package : packages_) {
        package->GetFactory().QueueForUpdate(package);
    }
    UpdateShadow();
}

// The list does not own its packages, so a package must detach before it is destroyed. A duplicate
// would be queued twice in each Render.
void MeshSequence::AttachEffectPackage(EffectPackage* package) {
    if (package != nullptr &&
        std::find(packages_.begin(), packages_.end(), package) == packages_.end()) {
        packages_.push_back(package);
    }
}

void MeshSequence::DetachEffectPackage(EffectPackage* package) {
    packages_.erase(std::remove(packages_.begin(), packages_.end(), package), packages_.end());
}

}  // namespace engine3d
