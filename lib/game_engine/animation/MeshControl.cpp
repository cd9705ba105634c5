/*
 * Plays one animation on a mesh, as a pooled object that is used again and again. Bind() takes the
 * animation from the cache and ties its tracks to bones, the setters adjust it, and Start()
 * attaches it to the sequence and fixes its end and fade times. Update() then moves the clock and
 * the fades, tells the owner about events and cycles, and lays the sampled poses down. FadeOut()
 * or Release() ends it, and Release() returns it to the sequence's pool, after which pointers to
 * it are stale. The bits in flags_ decide which of these steps still apply.
 */
#include "game_engine/animation/MeshControl.h"

#include <algorithm>
#include <cmath>

#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/MeshSequence.h"

namespace engine3d {

// Clears the animation pointer without giving up a reference, so it suits a control that holds
// none; Bind() releases what is left.
void MeshControl::Reset() {
    flags_ = 0;
    owner_ = nullptr;
    animation_ = nullptr;
    tracks_.clear();
    time_ = cycleTime_ = endTime_ = fadeOutStart_ = 0;
    speed_ = 1.0f;
    playCount_ = kForever;
    eventTime_ = kForever;
    fadeInTime_ = fadeOutTime_ = 0.1f;
    layer_ = 1.0f;
    targetWeight_ = 1.0f;
    weight_ = weightRate_ = startWeight_ = minimumWeight_ = 0;
    duration_ = 0;
    boneTemplate_ = nullptr;
}

bool MeshControl::Bind(StringRef animation, MeshSequence* sequence, E3D_ControllerGone* owner,
                       const BoneTemplate* boneTemplate) {
    if (animation_ != nullptr) {
        animation_->Release();
        animation_ = nullptr;
    }
    owner_ = owner;
    sequence_ = sequence;
    boneTemplate_ = boneTemplate;
    // Marked as bound even before the tracks load, so that Release() can still free the control
    // and return it to the pool when loading fails.
    flags_ = kBound | kLooping;
    time_ = cycleTime_ = endTime_ = fadeOutStart_ = 0;
    speed_ = 1.0f;
    layer_ = 1.0f;
    playCount_ = kForever;
    eventTime_ = kForever;
    targetWeight_ = 1.0f;
    weight_ = weightRate_ = startWeight_ = minimumWeight_ = 0;
    fadeInTime_ = fadeOutTime_ = 0.1f;
    return LoadTracks(animation);
}

// Fails without a cache, a sequence, tracks, or bones that match them. The reference taken here is
// kept on the later failures, and FreeResources() or the next Bind() gives it back.
bool MeshControl::LoadTracks(StringRef name) {
    AnimationFactory* cache = AnimationFactory::Instance();
    Animation* animation = cache != nullptr ? cache->LocateAnimation(name) : nullptr;
    if (animation == nullptr || sequence_ == nullptr) {
        return false;
    }
    animation_ = animation;
    animation->AddRef();
    cache->Load(*animation);
    if (animation->tracks.empty()) {
        return false;
    }
    tracks_.clear();
    sequence_->BindTracks(*animation, tracks_, boneTemplate_);
    if (tracks_.empty()) {
        return false;
    }
    duration_ = animation->duration;
    time_ = cycleTime_ = 0;
    // Replaces the 0.1 s default from Bind() with a fifth of the length: a 2 s animation fades out
    // for 0.4 s.
    fadeOutTime_ = 0.2f * duration_;
    return true;
}

// Play count and fade times must be set before this call. One play of 2 s with a fade of 0.4 s
// ends at 2.0 and starts fading at 1.6. If the sequence won't take the control, it is released
// here and the caller must forget it.
bool MeshControl::Start() {
    flags_ &= ~kFadingOut;
    if (!Has(kAttached) && !sequence_->AttachControl(this)) {
        Release();
        return false;
    }
    time_ = cycleTime_ = 0;
    endTime_ = playCount_ * duration_;
    fadeOutStart_ = endTime_ - fadeOutTime_;
    if (fadeInTime_ != 0.0f && startWeight_ < targetWeight_) {
        weight_ = startWeight_;
        flags_ |= kFadingIn;
        weightRate_ = (targetWeight_ - startWeight_) / fadeInTime_;
    } else {
        weight_ = targetWeight_;
    }
    return true;
}

// Sets weight and clock directly and cancels any fade. A weight that is too small detaches the
// control but leaves it bound, so a later call can attach it again at the right time. For a 2 s
// animation, time 5 gives a cycle time of 1.
bool MeshControl::SetWeight(float weight, float time) {
    time_ = time;
    cycleTime_ = duration_ > 0.0f ? std::fmod(time, duration_) : 0.0f;
    weight = std::clamp(weight, 0.0f, 2.0f);
    targetWeight_ = weight_ = weight;
    flags_ &= ~(kFadingIn | kFadingOut);
    if (weight < kDetachWeight) {
        if (Has(kAttached)) {
            sequence_->DetachControl(this);
        }
    } else if (!Has(kAttached)) {
        sequence_->AttachControl(this);
    }
    return true;
}

// At a count of 1 or less, Update() keeps the sample time inside the animation instead of wrapping
// it.
void MeshControl::SetPlayCount(float count) {
    playCount_ = count;
    if (count > 1.0f) {
        flags_ |= kLooping;
    } else {
        flags_ &= ~kLooping;
    }
}

// Needs the duration, so the animation must be bound first: 0.25 of a 2 s animation arms the event
// for 0.5 s.
void MeshControl::SetEventFraction(float fraction) {
    eventTime_ = fraction * duration_;
    flags_ |= kEventArmed;
}

// The layer changes while the control is detached, so AttachControl() sees the new value.
bool MeshControl::MoveUpALayer() {
    sequence_->DetachControl(this);
    layer_ += 1.0f;
    return sequence_->AttachControl(this);
}

// Fades only if the control is attached, has a fade time and can move up a layer; otherwise it is
// released at once, as a held one-shot with fade time 0 is. From weight 0.5 to 0 in 0.4 s the rate
// is 1.25 per second.
void MeshControl::FadeOut() {
    if (Has(kDone) || Has(kReleased)) {
        return;
    }
    if (Has(kAttached)) {
        endTime_ = time_ + fadeOutTime_;
        if (fadeOutTime_ != 0.0f && weight_ >= minimumWeight_ && MoveUpALayer()) {
            flags_ &= ~kFadingIn;
            flags_ |= kFadingOut | kAttached;
            weightRate_ = (weight_ - minimumWeight_) / fadeOutTime_;
            return;
        }
    }
    Release();
}

void MeshControl::Release() {
    // A control back in the pool is unbound: releasing it again must not
    // hand it to the pool twice.
    if (!Has(kBound) || Has(kReleased) || sequence_ == nullptr) {
        return;
    }
    // Set before the owner is told, because the owner may let this same control go again from
    // ControllerGone(); that call then returns early.
    flags_ |= kReleased;
    if (owner_ != nullptr) {
        owner_->ControllerGone(this);
    }
    MeshSequence* sequence = sequence_;
    if (Has(kAttached)) {
        sequence->DetachControl(this);
    }
    FreeResources();
    flags_ = 0;
    owner_ = nullptr;
    // Raised before the control enters the pool, so its next use has another number.
    ++generation_;
    sequence->ReturnControl(this);
}

void MeshControl::FreeResources() {
    tracks_.clear();
    tracks_.shrink_to_fit();
    if (animation_ != nullptr) {
        animation_->Release();
        animation_ = nullptr;
    }
}

// Doesn't free anything, so Update() can go on using the tracks after this call.
void MeshControl::MarkDone() {
    if (!Has(kBound)) {
        return;
    }
    flags_ |= kDone;
    sequence_->MarkDone(this);
}

// Samples every bound track at one time, clamped inside the animation, and
// lays it down with the binding weight alone.
void MeshControl::PoseAt(float time) {
    const float at = std::clamp(time, 0.001f, animation_->endTime);
    for (AnimTransform& t : tracks_) {
        animation_->tracks[size_t(t.track)].Sample(at, false, t.pose);
        sequence_->ApplyPose(t.bone, t.pose, t.weight);
    }
}

void MeshControl::Update(float frameTime, bool firstOfFrame) {
    // Fades use the scaled time too: at speed 2 a 0.4 s fade takes 0.2 s.
    const float s = frameTime * speed_;
    if (firstOfFrame) {
        sequence_->NextPoseStamp();
    }
    if (Has(kFadingIn)) {
        weight_ += s * weightRate_;
        if (weight_ > targetWeight_) {
            weight_ = targetWeight_;
            flags_ &= ~kFadingIn;
        }
    }
    if (Has(kFadingOut)) {
        weight_ -= s * weightRate_;
        if (weight_ < minimumWeight_) {
            weight_ = minimumWeight_;
            flags_ &= ~kFadingOut;
        }
    }
    // A still pose is laid down once and then done, so it sends the owner no event or cycle.
    if (Has(kFrozen) || Has(kPoseLast)) {
        if (Has(kPoseLast)) {
            time_ = cycleTime_ = duration_;
        }
        PoseAt(time_);
        MarkDone();
        return;
    }
    time_ += s;
    cycleTime_ += s;
    if (Has(kEventArmed) && time_ > eventTime_) {
        // Disarmed before the call, so the event comes once for each arming.
        flags_ &= ~kEventArmed;
        if (owner_ != nullptr) {
            owner_->ControllerEvent(this, time_);
            if (!Has(kBound)) {
                return;  // the owner let it go
            }
        }
    }
    if (time_ >= endTime_) {
        // A held control leaves its last pose at full binding weight; any other adds no pose in
        // its final frame.
        if (Has(kHold)) {
            PoseAt(duration_);
        }
        MarkDone();
        return;
    }
    if (!Has(kFadingOut) && time_ >= fadeOutStart_) {
        if (fadeOutTime_ == 0.0f) {
            MarkDone();
        } else if (MoveUpALayer()) {
            flags_ &= ~kFadingIn;
            flags_ |= kFadingOut;
            weightRate_ = (weight_ - minimumWeight_) / fadeOutTime_;
        } else {
            MarkDone();
        }
    }
    // With a 2 s duration, a cycle time of 2.1 goes on at 0.1, so no time is lost. A frame long
    // enough to jump from the first half past the end sends just the full-cycle call.
    if (cycleTime_ >= duration_) {
        cycleTime_ = duration_ > 0.0f ? std::fmod(cycleTime_, duration_) : 0.0f;
        if (owner_ != nullptr) {
            flags_ &= ~kHalfSent;
            owner_->ControllerCycle(this, true);
        }
    } else if (owner_ != nullptr && !Has(kHalfSent) && cycleTime_ >= duration_ * 0.5f) {
        flags_ |= kHalfSent;
        owner_->ControllerCycle(this, false);
    }
    // An owner's callback may have released this control.
    if (weight_ <= 0.0f || !Has(kBound) || animation_ == nullptr) {
        return;
    }
    const bool looping = Has(kLooping);
    float at = cycleTime_;
    if (!looping) {
        at = std::clamp(at, 0.001f, animation_->endTime);
    }
    // A zero in the mask leaves that bone to other controls; without a mask all bound bones are
    // posed.
    const uint8_t* mask = sequence_->GetBoneMask();
    for (AnimTransform& t : tracks_) {
        if (mask != nullptr && mask[t.bone] == 0) {
            continue;
        }
        animation_->tracks[size_t(t.track)].Sample(at, looping, t.pose);
        sequence_->ApplyPose(t.bone, t.pose, t.weight * weight_);
    }
}

// Only this control asks for a new pose stamp, so the whole list shares one stamp for the frame.
void MeshControl::UpdateList(MeshControl* const* others, int count, float frameTime) {
    Update(frameTime, true);
    for (int i = 0; i < count; ++i) {
        others[i]->Update(frameTime, false);
    }
}

}  // namespace engine3d
