#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/animation/Animation.h"

namespace engine3d {

class BoneTemplate;
class MeshControl;
class MeshSequence;

// The owner a control tells of its end, its cycles and its time event.
class E3D_ControllerGone {
public:
    virtual ~E3D_ControllerGone() = default;
    virtual void ControllerGone(MeshControl* control) = 0;
    virtual void ControllerCycle(MeshControl*, bool /*full*/) {}
    virtual void ControllerEvent(MeshControl*, float /*time*/) {}
};

// One bound track: where it reads, which bone it writes, with what weight,
// and the pose it sampled last.
struct AnimTransform {
    int32_t track = 0;
    int32_t bone = 0;
    float weight = 1.0f;
    BonePose pose;
};

// One animation playing on one sequence: its clock, weight and fades, its
// layer in the sequence's blend order and its bound tracks.
class MeshControl {
public:
    enum Flag : uint32_t {
        kBound = 0x1,
        kFadingOut = 0x2,
        kFadingIn = 0x4,
        kAttached = 0x8,
        kLooping = 0x10,
        kPoseLast = 0x20,
        kHold = 0x40,
        kHalfSent = 0x80,
        kEventArmed = 0x100,
        kFrozen = 0x200,
        kDone = 0x400,
        kReleased = 0x800
    };
    static constexpr float kForever = 1e9f;
    static constexpr float kDetachWeight = 0.005f;

    // The pool's reset: every field to its default.
    void Reset();
    bool Bind(StringRef animation, MeshSequence* sequence, E3D_ControllerGone* owner,
              const BoneTemplate* boneTemplate);
    bool LoadTracks(StringRef animation);
    // Attaches and starts the clock; false (and released) when the
    // sequence's active list is full.
    bool Start();
    bool SetWeight(float weight, float time);
    void SetPlayCount(float count);
    void SetEventFraction(float fraction);
    void FadeOut();
    void Release();
    void Update(float frameTime, bool firstOfFrame);
    void UpdateList(MeshControl* const* others, int count, float frameTime);
    void FreeResources();

    // Settings the animation system makes before or after Start.
    void SetSpeed(float value) { speed_ = value; }
    void SetLayer(float value) { layer_ = value; }
    void SetTargetWeight(float value) { targetWeight_ = value; }
    void SetStartWeight(float value) { startWeight_ = value; }
    void SetMinimumWeight(float value) { minimumWeight_ = value; }
    void SetFadeInTime(float value) { fadeInTime_ = value; }
    void SetFadeOutTime(float value) { fadeOutTime_ = value; }
    void ClearLooping() { flags_ &= ~kLooping; }
    void SetFrozen() { flags_ |= kFrozen; }
    void SetPoseLast() { flags_ |= kPoseLast; }
    void SetHolding() { flags_ |= kHold; }
    void SetTime(float value) { time_ = value; }
    void SetOwner(E3D_ControllerGone* owner) { owner_ = owner; }

    uint32_t GetFlags() const { return flags_; }
    bool Has(uint32_t flag) const { return (flags_ & flag) != 0; }
    E3D_ControllerGone* GetOwner() const { return owner_; }
    float GetTime() const { return time_; }
    float GetCycleTime() const { return cycleTime_; }
    float GetEndTime() const { return endTime_; }
    float GetSpeed() const { return speed_; }
    float GetDuration() const { return duration_; }
    float GetLayer() const { return layer_; }
    float GetPlayCount() const { return playCount_; }
    float GetWeight() const { return weight_; }
    float GetTargetWeight() const { return targetWeight_; }
    float GetMinimumWeight() const { return minimumWeight_; }
    float GetFadeOutTime() const { return fadeOutTime_; }
    float GetEventTime() const { return eventTime_; }
    Animation* GetAnimation() const { return animation_; }
    MeshSequence* GetSequence() const { return sequence_; }
    const BoneTemplate* GetBoneTemplate() const { return boneTemplate_; }
    // Bound tracks: a full-width count, so every one of them is applied.
    int32_t GetTrackCount() const { return int32_t(tracks_.size()); }
    const std::vector<AnimTransform>& GetTracks() const { return tracks_; }
    // Bumped on each release, so a step can tell a control that went back to
    // the pool (and maybe out again) during its walk.
    uint32_t GetGeneration() const { return generation_; }

private:
    friend class MeshSequence;  // keeps the attached flag with its list

    void MarkDone();
    void PoseAt(float time);
    bool MoveUpALayer();

    uint32_t flags_ = 0;
    E3D_ControllerGone* owner_ = nullptr;
    float time_ = 0, cycleTime_ = 0, endTime_ = 0, fadeOutStart_ = 0;
    float speed_ = 1.0f, duration_ = 0, layer_ = 1.0f, playCount_ = kForever;
    float eventTime_ = kForever, targetWeight_ = 1.0f, weight_ = 0, weightRate_ = 0;
    float fadeInTime_ = 0.1f, fadeOutTime_ = 0.1f, startWeight_ = 0, minimumWeight_ = 0;
    Animation* animation_ = nullptr;
    MeshSequence* sequence_ = nullptr;
    std::vector<AnimTransform> tracks_;
    const BoneTemplate* boneTemplate_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace engine3d
