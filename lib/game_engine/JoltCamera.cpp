/*
 * Plays camera shakes from the tracks of one animation file and merges them into one offset and
 * rotation. Start queues a shake with its strength already settled; each Get samples the queued
 * shakes through Advance and removes the ones that ended. Running shakes borrow the file pointer,
 * relying on the reference held from constructor to destructor.
 */
#include "game_engine/JoltCamera.h"

#include <cmath>

#include "game_engine/animation/Animation.h"
#include "game_engine/animation/AnimationFactory.h"

namespace engine3d {

JoltCamera::JoltCamera(AnimationFactory& animations, StringRef name) : name_(name) {
    Animation* file = animations.LocateAnimation(name);
    if (file == nullptr) {
        return;
    }
    animations.Load(*file);
    // Returning before file_ is set leaves no names for Start to find and nothing for the
    // destructor to release.
    if (!file->IsLoaded()) {
        return;
    }
    file_ = file;
    file_->AddRef();
    duration_ = file_->GetDuration();
    for (const AnimationTrack& track : file_->tracks) {
        // Kept in track order: Start's index into names_ is Advance's index into tracks.
        names_.push_back(track.name);
    }
}

JoltCamera::~JoltCamera() {
    if (file_ != nullptr) {
        file_->Release();
    }
}

bool JoltCamera::Start(StringRef shake, const Vector3d& eye, const Vector3d& position, float radius,
                       float intensity, float speed) {
    int32_t index = -1;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == shake) {
            index = int32_t(i);
            break;
        }
    }
    if (index < 0) {
        return false;
    }
    const float d = (position - eye).Length();
    // Also turns away a radius of 0 before the division below.
    if (d >= radius) {
        return false;
    }
    CameraShake s;
    s.position = position;
    s.radius = radius;
    // Fixed at the start, so later eye movement does not change it. Distance 50, radius 200 and
    // intensity 2 give 0.75 * 2 = 1.5.
    s.strength = (1.0f - d / radius) * intensity;
    s.speed = speed;
    s.duration = duration_;
    s.animation = index;
    s.file = file_;
    running_.push_back(s);
    return true;
}

bool JoltCamera::Advance(CameraShake& shake, float dt, Vector3d& t, Quaternion& q) const {
    if (shake.time > shake.duration) {
        return false;
    }
    BonePose pose;
    shake.file->tracks[size_t(shake.animation)].Sample(shake.time, false, pose);
    t = pose.position;
    q = pose.rotation;
    // Judged on the raw sample, before strength, so a weak shake does not end early.
    const bool neutral = std::fabs(t.x) < kNeutral && std::fabs(t.y) < kNeutral &&
                         std::fabs(t.z) < kNeutral && std::fabs(q.x) < kNeutral &&
                         std::fabs(q.y) < kNeutral && std::fabs(q.z) < kNeutral &&
                         std::fabs(q.w - 1.0f) < kNeutral;
    if (neutral) {
        // The first three neutral samples in a row still contribute; the fourth ends the shake.
        if (++shake.neutralCount >= kNeutralFrames) {
            return false;
        }
    } else {
        shake.neutralCount = 0;
    }
    const float squared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float scale = squared != 0 ? 1.0f / std::sqrt(squared) : 1.0f;
    q.x *= scale, q.y *= scale, q.z *= scale, q.w *= scale;
    if (shake.strength != 1.0f) {
        t *= shake.strength;
        q = Quaternion::Lerp(Quaternion{}, q, shake.strength);
    }
    // Moved on after sampling, so the first sample is at kStartTime and dt counts from the next
    // call.
    shake.time += dt * shake.speed;
    return true;
}

bool JoltCamera::Get(float dt, Vector3d& offset, int32_t angles[3]) {
    Vector3d sum;
    Quaternion rotation;
    bool contributed = false;
    for (size_t i = 0; i < running_.size();) {
        Vector3d t;
        Quaternion q;
        if (!Advance(running_[i], dt, t, q)) {
            // Erasing shifts the next shake into slot i, so i stays put, and start order is kept
            // for the rotation product.
            running_.erase(running_.begin() + std::ptrdiff_t(i));
            continue;
        }
        sum += t;
        // Multiply normalises the product.
        rotation.Multiply(q);
        contributed = true;
        ++i;
    }
    if (!contributed) {
        return false;
    }
    offset = sum;
    rotation.GetAngles(angles[0], angles[1], angles[2]);
    return true;
}

}  // namespace engine3d
