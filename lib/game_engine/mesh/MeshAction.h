#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/text/StringRef.h"
#include "game_engine/effects/EffectLayer.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/mesh/MeshSystem.h"

namespace engine3d {

class AnimationPackageFactory;
class AnimationSystem;
class EffectPackage;
class EffectPackageFactory;
class MeshSequenceFactory;
class RenderCore;

// What a mesh action reaches: the clock, model instances, their animation
// packages and effect packages. Any may be null (that part does nothing).
struct MeshActionLinks {
    RenderCore* core = nullptr;
    MeshSequenceFactory* sequences = nullptr;
    AnimationPackageFactory* animations = nullptr;
    EffectPackageFactory* packages = nullptr;
};

// The life of one placed mesh: open and close with one-second transitions,
// its own model instance and animation system when its mesh system is
// animatable, idle and scripted animations, effect packages at its
// attachment points, script-driven rotation and its material overrides.
class MeshAction final : public MeshActionLink, public EffectActionReceiver {
public:
    // Flag bits beyond the ones the state reads.
    static constexpr uint32_t kAskedOpen = 0x1, kAskedClose = 0x2, kRotated = 0x8,
                              kAttachmentEffects = 0x10, kClosed = 0x80, kPending = 0x400,
                              kHasOpen = 0x800, kHasClose = 0x1000, kTransition = 0x2000;
    static constexpr float kTransitionSeconds = 1.0f;
    // Animations whose duration exceeds this start from their beginning.
    static constexpr float kLongAnimation = 10000.0f;
    // Squared distance within which the instance animates every frame.
    static constexpr float kAnimationDistance = 400.0f * 400.0f;

    explicit MeshAction(const MeshActionLinks& links);
    ~MeshAction() override;
    MeshAction(const MeshAction&) = delete;
    MeshAction& operator=(const MeshAction&) = delete;

    // MeshActionLink.
    void Bind(MeshState& state) override;
    bool Open(int32_t playAnimation) override;
    bool Close(int32_t playAnimation) override;
    uint32_t GetFlags() const override { return flags_; }
    void UpdateFade() override { UpdateTransition(); }
    bool WasAskedToOpen() const override { return (flags_ & kAskedOpen) != 0; }
    void Update() override;
    MeshSequence* GetSequence(StringRef meshSystemName, bool alternate) override;
    MeshSequence* GetCurrentSequence() const override { return sequence_; }
    void PlaceSequence(MeshSequence& sequence, const Vector3d& position,
                       const Quaternion& rotation) override;
    void SetLodState(LODCurve* curve) override;
    LODCache* GetLodState() const override { return lod_.get(); }
    CustomMaterial* GetCustomMaterial() const override { return materials_; }
    bool GetRotation(int32_t angles[3]) const override;
    bool FadeInKey(StringRef key, float time) override;
    bool FadeOutKey(StringRef key, float time) override;
    bool ToggleKey(StringRef key, float time) override;
    bool ToggleEffectKey(CustomMaterial* itemMaterials, StringRef name) override;
    bool TriggerAnimation(StringRef name) override;
    bool StopAnimation(StringRef name) override;
    bool SetTfactor(uint32_t colour) override;
    // alpha, the two override words, and children when the last is not 0.
    bool SetAlpha(float alpha, float overrideA, float overrideB, float children) override;
    bool AttachEffectPackages(const Skeleton* attachments, const Matrix& matrix) override;
    bool AttachEffectPackage(StringRef meshSystemName, const Skeleton* attachments,
                             const Matrix& matrix) override;

    // The opacity follows the open state for meshes without "open" or
    // "close" animations.
    void UpdateTransition();
    // Script events 0..13 (spin, spin up and down, keys, lighting, swaps,
    // animations); values a, b and c; the scope of the state operations.
    bool OnScriptEvent(int32_t type, StringRef name, const float (&values)[3], int32_t scope,
                       StringRef data);
    // An effect's object action arrives as a script event.
    void OnEffectEvent(int32_t event, StringRef name, Effector* effector, const float (&values)[3],
                       uint32_t target, StringRef second) override;

    float GetFactor() const { return factor_; }
    MeshSequence* GetAlternateSequence() const { return alternate_; }
    AnimationSystem* GetAnimationSystem() const { return system_; }
    EffectPackage* GetEffectPackage() const { return effectPackage_; }
    EffectPackage* GetAttachmentEffects() const { return attachmentEffects_; }
    StringRef GetPendingAnimation() const { return pending_; }

private:
    float Now() const;
    void Pend(StringRef animation);
    // The opacity of the instance (and, with children, of its children).
    void SetOpacity(int32_t alpha, bool children);
    // A key operation on both live packages; true when either took it.
    bool OnBothPackages(bool (EffectPackage::*op)(StringRef, float), StringRef key, float time);
    void ReleasePackage(EffectPackage*& package);
    void PlaceAtState(EffectPackage& package);

    MeshActionLinks links_;
    uint32_t flags_ = kClosed;
    float factor_ = 1.0f;
    int32_t angles_[3] = {0, 0, 0};
    float accumulators_[3] = {0, 0, 0};
    MeshSequence* sequence_ = nullptr;
    MeshSequence* alternate_ = nullptr;
    AnimationSystem* system_ = nullptr;
    EffectPackage* attachmentEffects_ = nullptr;
    EffectPackage* effectPackage_ = nullptr;
    MeshState* state_ = nullptr;
    float transitionEnd_ = 0;
    float transitionLength_ = kTransitionSeconds;
    float changeTime_ = 0;
    CustomMaterial* materials_ = nullptr;
    std::unique_ptr<LODCache> lod_;
    LODCurve* curve_ = nullptr;
    float pendingTime_ = 0;
    StringRef pending_;
};

// Makes the mesh actions of mesh states (installed as the states' maker).
class MeshActionFactory final : public MeshActionMaker {
public:
    explicit MeshActionFactory(const MeshActionLinks& links) : links_(links) {}
    size_t StorageSize() const override { return sizeof(MeshAction); }
    MeshActionLink* Make(void* storage) override;
    MeshActionLinks& GetLinks() { return links_; }

private:
    MeshActionLinks links_;
};

}  // namespace engine3d
