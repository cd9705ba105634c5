#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

namespace engine3d {

class AnimationFactory;
class Animation;

// One running shake: an animation of the set played from its start at a
// strength that falls with the distance from the eye.
struct CameraShake {
    Vector3d position;
    float radius = 0;
    float strength = 0;
    float speed = 0;
    float duration = 0;
    float time = kStartTime;
    int32_t animation = 0;
    Animation* file = nullptr;
    int32_t neutralCount = 0;
    bool active = true;

    static constexpr float kStartTime = 0.0001f;
};

// The loaded set of camera shakes: the animations of one animation file
// (each track is one shake, found by its name) and the shakes running.
class JoltCamera {
public:
    // A component below this counts as neutral; four neutral samples in a
    // row end a shake.
    static constexpr float kNeutral = 0.0001f;
    static constexpr int32_t kNeutralFrames = 4;

    // The set of the animation file of that name from the cache (loaded and
    // referenced); IsEmpty when the file is missing or has no animations.
    JoltCamera(AnimationFactory& animations, StringRef name);
    ~JoltCamera();
    JoltCamera(const JoltCamera&) = delete;
    JoltCamera& operator=(const JoltCamera&) = delete;

    bool IsEmpty() const { return names_.empty(); }
    // Starts the first animation of that name at the position, seen from
    // the eye; false for an unknown name or a position at or beyond radius.
    bool Start(StringRef shake, const Vector3d& eye, const Vector3d& position, float radius,
               float intensity, float speed);
    // Advances every running shake by dt and sums them in start order;
    // false (outputs untouched) when none contributed.
    bool Get(float dt, Vector3d& offset, int32_t angles[3]);

    StringRef GetName() const { return name_; }
    float GetDuration() const { return duration_; }
    const std::vector<StringRef>& GetNames() const { return names_; }
    const std::vector<CameraShake>& GetRunning() const { return running_; }

private:
    // One step of a shake: false when it ended.
    bool Advance(CameraShake& shake, float dt, Vector3d& t, Quaternion& q) const;

    StringRef name_;
    Animation* file_ = nullptr;
    float duration_ = 0;
    std::vector<StringRef> names_;
    std::vector<CameraShake> running_;
};

}  // namespace engine3d
