#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/StringRef.h"
#include "core/Vector3d.h"
#include "game_engine/animation/Animation.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/surfaceeffects/SurfaceEffects.h"

namespace engine3d {

class AnimationPackageFactory;
class AnimationSystem;
class BoneTemplate;
class E3D_ControllerGone;
class Material;
class MeshControl;
struct AnimTransform;
struct CustomMaterial;

// A model instance: what animation controls and surface effects act on.
// This holds the animation and surface-effect side of the sequence: the
// control pool and the active list, the per-frame step, pose application,
// track binding, level-of-detail bone masks, its animation systems, and the
// alpha and second-pass writes into its custom material.
class MeshSequence {
public:
    static constexpr int kMaxActiveControls = 16;
    static constexpr int kControlPoolLimit = 1024;
    static constexpr int kLodLevels = 10;
    static constexpr float kDefaultAnimationDistance = 400.0f;

    // One bone's pose with the stamp of the step that last wrote it.
    struct BoneRecord {
        StringRef name;
        BonePose pose;
        uint32_t stamp = 0;
        bool changed = false;
    };

    explicit MeshSequence(StringRef name = StringRef());
    ~MeshSequence();
    MeshSequence(const MeshSequence&) = delete;
    MeshSequence& operator=(const MeshSequence&) = delete;

    StringRef GetName() const { return name_; }
    Vector3d position;

    // The level-0 skeleton's bones, in bone order.
    void SetBones(const std::vector<StringRef>& names);
    int32_t GetBoneCount() const { return int32_t(bones_.size()); }
    const BoneRecord& GetBone(int32_t index) const { return bones_[size_t(index)]; }
    // The bone's index; 0 without a skeleton or such a bone.
    int32_t GetBoneIndex(StringRef name) const;

    // Controls.  Creation takes one from the pool and binds it; null (and
    // the control back in the pool) when binding fails or the pool is spent.
    MeshControl* CreateControl(StringRef animation, E3D_ControllerGone* owner,
                               const BoneTemplate* boneTemplate);
    // Back into the pool (the control has dropped its tracks and animation).
    void ReturnControl(MeshControl* control);
    // The sorted insert by layer: after equal layers, before greater ones.
    bool AttachControl(MeshControl* control);
    void DetachControl(MeshControl* control);
    void MarkDone(MeshControl* control);
    int32_t GetActiveCount() const { return activeCount_; }
    MeshControl* GetActive(int32_t index) const { return active_[size_t(index)]; }
    size_t GetPooledControls() const { return freeControls_.size(); }
    size_t GetControlsInUse() const { return controls_.size() - freeControls_.size(); }

    // The per-frame step: every active control in layer order, the first
    // with first-of-frame set, then the controls that ended are released.
    void StepAnimations(float frameTime);
    // Pose application: the first write of a step copies, later ones blend.
    void ApplyPose(int32_t bone, const BonePose& pose, float weight);
    uint32_t NextPoseStamp() { return ++poseStamp_; }
    uint32_t GetPoseStamp() const { return poseStamp_; }
    // One {track, bone, weight} per bone with a track of its name; with a
    // template, only the bones it lists, with its weights.
    void BindTracks(const Animation& animation, std::vector<AnimTransform>& out,
                    const BoneTemplate* boneTemplate) const;

    // Level of detail: the index, and per level a byte per bone (non-zero:
    // animated at that level); no masks means every bone.
    int32_t GetLodIndex() const { return lodIndex_; }
    void SetLodIndex(int32_t index) { lodIndex_ = index; }
    void SetBoneMask(int32_t level, std::vector<uint8_t> mask);
    const uint8_t* GetBoneMask() const;
    float GetAnimationDistance() const { return animationDistance_; }
    void SetAnimationDistance(float squared) { animationDistance_ = squared; }

    // Animation systems: made on attach (null without a package record),
    // destroyed on removal or with the sequence.
    AnimationSystem* AttachAnimationSystem(StringRef packageName,
                                           AnimationPackageFactory& packages);
    bool RemoveAnimationSystem(AnimationSystem* system);
    size_t GetAnimationSystemCount() const { return systems_.size(); }

    // Children, for the recursing surface-effect writes.
    void AttachChild(MeshSequence* child);
    void DetachChild(MeshSequence* child);
    MeshSequence* GetParent() const { return parent_; }
    const std::vector<MeshSequence*>& GetChildren() const { return children_; }

    // Surface effects and the custom material they write.
    SurfaceEffects& GetSurfaceEffects() { return surface_; }
    // The sequence's custom material record, made on first need.
    CustomMaterial* GetCustomMaterial(bool create) { return surface_.GetCustomMaterial(create); }
    void SetAlpha(int32_t alpha, int32_t overrideA, int32_t overrideB, bool recurse);
    int32_t GetAlpha() const { return surface_.GetAlpha(); }
    void SetSecondPass(Material* material, bool recurse);
    void SetSecondPassColour(uint32_t colour, bool recurse);
    void RemoveSecondPass(bool recurse);
    // Starts an alpha change unless it is the one running or, with none
    // running, the alpha already shown; the alpha before the call.
    int32_t StartAlphaChange(int32_t target, float speed, int32_t overrideA, int32_t overrideB,
                             bool recurse);
    void StartSecondPass(Material* material, uint32_t colour, float fadeIn, float hold,
                         float fadeOut, bool recurse);
    void CancelSurfaceEffects(bool recurse);
    // The draw-time part of the sequence that belongs here.
    void Render();

private:
    StringRef name_;
    std::vector<BoneRecord> bones_;
    uint32_t poseStamp_ = 0;
    // Controls live in a deque so their addresses hold while it grows.
    std::deque<MeshControl> controls_;
    std::vector<MeshControl*> freeControls_;
    std::array<MeshControl*, kMaxActiveControls> active_{};
    int32_t activeCount_ = 0;
    std::vector<MeshControl*> done_;
    int32_t lodIndex_ = 0;
    std::vector<std::vector<uint8_t>> boneMasks_;
    float animationDistance_ = kDefaultAnimationDistance;
    MeshSequence* parent_ = nullptr;
    std::vector<MeshSequence*> children_;
    SurfaceEffects surface_{*this};
    std::vector<std::unique_ptr<AnimationSystem>> systems_;
};

}  // namespace engine3d
