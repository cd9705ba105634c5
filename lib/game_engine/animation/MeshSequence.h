#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/animation/Animation.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/mesh/DynamicMeshBatch.h"
#include "game_engine/sequence/EffectInterface.h"
#include "game_engine/surfaceeffects/SurfaceEffects.h"

namespace engine3d {

class AnimationPackageFactory;
class AnimationSystem;
class E3D_MeshCallback;
class Shadow;
struct DecalReference;
class BoneTemplate;
class E3D_ControllerGone;
class EffectPackage;
class Material;
class MeshControl;
class InfluencePool;
class Mesh;
class MeshSequenceBase;
class MeshSequenceFactory;
class PerformanceMonitorLink;
class WireTrianglePool;
struct AnimTransform;
struct CustomMaterial;
struct MeshSequenceLOD;
struct MeshSkeleton;
struct MeshTransform;

// One level-0 bone's pose: the overrides set on it, the animation sample
// blended into it this pass and the pass that last wrote the sample.
struct MeshPose {
    enum Flag : uint32_t {
        kPosition = 0x1,
        kRotation = 0x2,
        kScale = 0x4,
        kSampled = 0x8,
        kSampledThisPass = 0x10,
        kPivot = 0x20,
        kKeepSampledPosition = 0x80,
        kRotationAfterSample = 0x100
    };
    StringRef name;
    uint32_t flags = 0;
    Vector3d overridePosition;
    Quaternion overrideRotation;
    Vector3d pivot;
    float scale[3] = {1, 1, 1};
    BonePose pose;  // the sample
    uint32_t stamp = 0;
    bool changed = false;
};

// A model instance: what animation controls and surface effects act on.
// This holds the animation and surface-effect side of the sequence: the
// control pool and the active list, the per-frame step, pose application,
// track binding, level-of-detail bone masks, its animation systems, and the
// alpha and second-pass writes into its custom material.
class MeshSequence : public EffectInterface {
public:
    static constexpr int kMaxActiveControls = 16;
    static constexpr int kLodLevels = 10;
    static constexpr float kDefaultAnimationDistance = 400.0f;

    static constexpr int kEffectSlots = 64;
    static constexpr int32_t kAngleUnits = 16384;
    using BoneRecord = MeshPose;

    // Bits of the flag word.
    enum Flag : uint32_t {
        kAttachOffset = 0x2,
        kDrawShadow = 0x4,
        kAnimateWhileDrawing = 0x10,
        kFullResolution = 0x20,
        kNoRaytrace = 0x40,
        kNeverThrottle = 0x80
    };

    // A sequence of its own (bones by SetBones), for the animation code alone.
    explicit MeshSequence(StringRef name = StringRef());
    // A factory's instance of a model.
    MeshSequence(MeshSequenceFactory& factory, MeshSequenceBase& base, int32_t guid);
    ~MeshSequence() override;
    MeshSequence(const MeshSequence&) = delete;
    MeshSequence& operator=(const MeshSequence&) = delete;

    StringRef GetName() const override { return name_; }
    int32_t GetGuid() const { return guid_; }
    E3DHandle GetHandle() const { return E3DHandle::Of(handle_); }
    MeshSequenceBase* GetBase() const { return base_; }
    MeshSequenceFactory* GetFactory() const { return factory_; }
    uint32_t GetFlags() const { return flags_; }
    bool HasFlag(uint32_t bit) const { return (flags_ & bit) != 0; }
    void SetFlag(uint32_t bit, bool on) { on ? flags_ |= bit : flags_ &= ~bit; }
    // The root position (bone 0's position override).
    Vector3d position;

    // Effects (EffectInterface).
    const Matrix* GetBoneMatrix(int32_t bone) override;
    bool AttachEffect(int32_t key) override;
    bool DetachEffect(int32_t key) override;

    // Posing, by level-0 bone index; bad indices do nothing.
    void SetPos(int32_t bone, const Vector3d& value);
    void SetQuat(int32_t bone, const Quaternion& value, bool absolute);
    void SetRot(int32_t bone, const int32_t angles[3], bool absolute);
    void SetPosRot(int32_t bone, const Vector3d& value, const int32_t angles[3]);
    void SetPosRotOffset(int32_t bone, const Vector3d& value, const int32_t angles[3],
                         const Vector3d& offset);
    void SetBoneScale(int32_t bone, const float scale[3]);
    void SuppressAnimRot(int32_t bone);
    // Undoes SuppressAnimRot for every bone.
    void RestoreAnimRot();
    const MeshPose* GetPose(int32_t bone) const;
    static Quaternion AnglesToQuaternion(const int32_t angles[3]);

    // Bone queries on the level-0 skeleton.
    bool HasBone(StringRef name) const;
    int32_t GetParentOfBone(int32_t bone) const;
    bool GetSkeletonBonePos(int32_t bone, Vector3d& out) const;
    bool GetSkeletonBoneQuat(int32_t bone, Quaternion& out) const;
    // The bone's world matrix after a refresh; null for a bad index.
    const Matrix* GetBoneWorld(int32_t bone);
    // The bone's matrix relative to its parent bone (rest or animated pose
    // with the overrides set on it); null for a bad index.
    const Matrix* GetBoneLocal(int32_t bone);
    const Matrix* GetBoneSkin(int32_t bone);
    bool ResetRootNodeTransform();
    // Debug drawing of the bones as this frame's wire shapes: a marker per
    // bone, a line to each parent, and the named bone's axes.
    void RenderSkeleton(StringRef boneName, WireTrianglePool& wires);
    bool IsDirty() const { return dirty_; }
    // Marks the bones stale, and those of every sequence attached below:
    // a clean sequence therefore never hangs from a stale one.
    void MarkDirty();
    // Recomputes the bones when dirty (a stale parent first).
    void Refresh();
    // The hierarchy pass: local to world and skin matrices.
    void RecomputeBones();
    void SelectLevel(int32_t level);
    const MeshSequenceLOD* GetCurrentLevelRecord() const { return lod_; }

    // Attachment.
    static bool AttachSequence(MeshSequence& parent, MeshSequence& child, StringRef parentBone,
                               StringRef childBone);
    bool AttachTo(MeshSequence& parent, int32_t childBone, StringRef parentBone, bool forceOffset);
    void DetachSequence(bool resetEffects);
    int32_t GetParentBone() const { return parentBone_; }
    const Vector3d& GetAttachOffset() const { return attachOffset_; }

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
    size_t GetControlsInUse() const { return influences_.size(); }
    InfluencePool& GetInfluencePool();

    // The per-frame step: every active control in layer order, the first
    // with first-of-frame set, then the controls that ended are released.
    void StepAnimations(float frameTime);
    // The step with the poses' matrices rebuilt and the bones refreshed.
    void ProcessAnims(float time);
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

    AnimationSystem* GetAnimationSystem(size_t i) const { return systems_[i].get(); }
    float GetSpeedFactor() const { return speedFactor_; }
    void SetSpeedFactor(float value) { speedFactor_ = value; }
    float GetAnimationTime() const { return animTime_; }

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
    // The draw-time part of the sequence that belongs here: surface effects,
    // and the effect packages it carries queued for this frame's update.
    void Render();

    // The live effect packages riding on this instance; each is told when
    // the sequence goes.
    void AttachEffectPackage(EffectPackage* package);
    void DetachEffectPackage(EffectPackage* package);
    const std::vector<EffectPackage*>& GetEffectPackages() const { return packages_; }

    // Appearance: the render record's hidden, swapped and scrolled materials
    // and its pass, fog and far-distance words.
    void ShowMaterial(Material* material);
    void HideMaterial(Material* material);
    void SwapMaterial(StringRef from, StringRef to, StringRef tag);
    bool RemoveMaterial(StringRef tag);
    bool SetSwapPackage(StringRef package, StringRef tag);
    // The factory's last step of a creation.
    void FinishCreation() { PrefetchContent(); }
    void SetOutside(bool outside);
    void SetFirstPassState(bool on, bool recurse);
    void SetCustomYonState(bool on, float distance);
    void SetFogState(bool on);
    bool SetSpeedRollUV(Material* material, float u, float v);
    bool SetSpeedRotateUV(Material* material, float speed);
    bool SetShadowState(bool on);
    bool HasShadow() const { return shadow_ != nullptr; }
    Shadow* GetShadow() const { return shadow_.get(); }
    void CullMeshRaytracing(bool on);
    void CullMeshRendering(bool on);
    // Decals placed on this instance: the references of the decal factory's
    // slots, lowered or given back together.
    void AddDecalReference(DecalReference* reference);
    bool RemoveDecalReference(DecalReference* reference);
    bool FadeOutDecals(float amount);
    void ReleaseDecals();
    size_t GetDecalCount() const { return decals_.size(); }
    // Hands the callback every triangle of the instance's meshes touching the
    // box (offsets from the point), in the instance's frame with its matrix.
    void CollectDecalGeometry(E3D_MeshCallback& callback, const Vector3d& point,
                              const float box[6]);
    // (point - translation) times the transposed rotation of the world matrix.
    Vector3d WorldToLocal(const Vector3d& point);
    // The root's world matrix (bone 0 of a skeleton).
    const Matrix* GetWorldMatrix();
    // Draws the instance and its children with the black material into the
    // shadow material's stage-0 render target, seen from the light; with
    // `seenFrom`, true when drawn and the light's view-projection stored.
    bool RenderShadowSilhouette(Material* shadowMaterial, Material* black,
                                const Vector3d& lightDirection, Matrix* seenFrom = nullptr);

    // Drawing, at most once a frame.
    void RenderMeshSequence(const Vector3d& eye, float dt);
    int32_t GetCurrentLevel() const { return lodIndex_; }
    int32_t GetDrawStamp() const { return drawStamp_; }
    // Meshes handed to the mesh render by this sequence, for its callers' counts.
    int32_t GetMeshDraws() const { return meshDraws_; }
    // Animation time the draws have advanced so far.
    float GetAnimatedTime() const { return animatedTime_; }
    bool WasDrawnRecently(bool& overrideBit) const;
    // The ray test over the sequence's meshes and its children; flag 0x40
    // never hits.  hitGuid is the guid of what was hit.
    bool RayTest(const Vector3d& start, const Vector3d& end, int32_t ignoredGuid, int32_t& hitGuid,
                 float& fraction);

private:
    // The engine's performance monitor (a silent one without a render core).
    PerformanceMonitorLink& Monitor() const;
    // With the engine's new_prefetch option: the model's sections and
    // materials (under this instance's overrides) into the prefetch queue,
    // which is flushed when it holds anything.
    void PrefetchContent();
    void RebuildLocal(int32_t bone);
    void RebuildRestLocals();
    const MeshTransform* RestOf(int32_t bone) const;
    void AnimateForDraw(float dt, float squaredDistance, bool& drawFlag);
    void DrawMesh(Mesh* mesh, const Matrix& matrix, bool posed);
    int32_t ChooseLevel(const Vector3d& eye, float& squaredDistance);
    // The shadow of a model listed in the shadow database; made with the
    // instance, given back with it together with its decals.
    void CreateMarks();
    void ReleaseMarks();
    void UpdateShadow();
    void DrawSilhouette(Material* black);

    StringRef name_;
    int32_t guid_ = 0;
    uint32_t flags_ = kAnimateWhileDrawing;
    MeshSequenceFactory* factory_ = nullptr;
    MeshSequenceBase* base_ = nullptr;
    EngineHandle handle_;
    int32_t drawStamp_ = -1;
    int32_t meshDraws_ = 0;
    int32_t rootAngles_[3] = {0, 0, 0};
    float rootScale_[3] = {1, 1, 1};
    Quaternion rootQuat_;
    Matrix ownWorld_;
    std::vector<Matrix> local_, world_, skin_;
    // The skin matrices as the mesh drawing takes them.
    SkinPose skinPose_;
    std::vector<std::array<double, 16>> worldD_;
    const MeshSequenceLOD* lod_ = nullptr;
    bool dirty_ = true;
    int32_t parentBone_ = 0;
    int32_t attachBone_ = 0;
    Vector3d attachOffset_;
    float animTime_ = 0;
    float animatedTime_ = 0;
    float speedFactor_ = 1.0f;
    Vector3d lodPosition_;
    float distanceScale_ = 1.0f;
    int32_t lodResult_ = 0;
    int64_t lodStamp_ = -1;
    std::array<int32_t, kEffectSlots> effects_{};
    std::unique_ptr<InfluencePool> ownPool_;
    InfluencePool* pool_ = nullptr;
    std::vector<MeshControl*> influences_;
    std::vector<BoneRecord> bones_;
    uint32_t poseStamp_ = 0;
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
    std::vector<EffectPackage*> packages_;
    std::vector<DecalReference*> decals_;
    std::unique_ptr<Shadow> shadow_;
};

}  // namespace engine3d
