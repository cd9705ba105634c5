/*
 * Turns triggers, by name or by reserved slot, into mesh controls on one MeshSequence. A trigger
 * passes the rate limit, is looked up in the package and goes to Play(), which chooses between a
 * frozen pose, the base loop, an overlay and a one-shot. Controls that it owns report back through
 * ControllerGone(), which starts the next queued one-shot or brings the remembered loop back. For
 * that reason a control that is dropped on purpose first loses its owner, so that its end starts
 * nothing. loopOption_ outlives loop_ and is what the return to the loop relies on.
 */
#include "game_engine/animation/AnimationSystem.h"

#include <algorithm>
#include <cmath>

#include "core/math/CRandom.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/resources/AnimationPackageFactory.h"

namespace engine3d {

namespace {

using Option = AnimationOption;

// Layers of the nine reference poses: the centre first, the corners (0.1)
// over it, the edges (0.2) last.
constexpr float kPoseLayers[AnimationLoop::kPoses] = {0,    0.2f, 0.1f, 0.2f, 0.1f,
                                                      0.2f, 0.1f, 0.2f, 0.1f};
// Pose index of the weight grid cell i + 3 j (x column i, y row j).
constexpr int kPoseOfCell[9] = {8, 1, 2, 7, 0, 3, 6, 5, 4};
// Seconds that the poses of a base reference set take to fade out, in place of the fifth of the
// duration that MeshControl::LoadTracks() sets.
constexpr float kLoopFadeOut = 0.3f;

float AnimationClockNow() {
    return gRenderCore != nullptr ? gRenderCore->GetAccumulatedTime() : 0.0f;
}

float DurationOf(StringRef animation) {
    AnimationFactory* cache = AnimationFactory::Instance();
    return cache != nullptr ? cache->GetDuration(animation) : 0.0f;
}

// Empties the loop's slot and lets each of its controls go, unowned first,
// by `letGo` (a fade or an immediate release).
void DropLoop(std::unique_ptr<AnimationLoop>& loop, void (MeshControl::*letGo)()) {
    // The slot is emptied before any control is let go, so code that runs meanwhile sees no loop.
    // Without an owner, a control's release doesn't reach ControllerGone(), which would otherwise
    // free the set again.
    if (loop == nullptr) {
        return;
    }
    std::unique_ptr<AnimationLoop> gone = std::move(loop);
    for (MeshControl* c : gone->controls) {
        if (c != nullptr) {
            c->SetOwner(nullptr);
            (c->*letGo)();
        }
    }
}

}  // namespace

AnimationSystem::AnimationSystem(MeshSequence& sequence, AnimationPackageFactory& packages,
                                 StringRef packageName)
    : sequence_(sequence), packages_(packages), packageName_(packageName) {
    package_ = packages_.LocatePackage(packageName, true);
}

AnimationSystem::~AnimationSystem() {
    if (handle_ != nullptr) {
        handle_->Release();
    }
    // Nothing that outlives the system may call back into it: the one-shot
    // and the overlay go now, the loop fades out ownerless.
    ReleaseOneShotNow();
    ReleaseLoopNow(overlay_);
    FreeLoop(loop_);
}

// Without a package every lookup gives null, so triggers by name fail and durations are 0.
const AnimationOption* AnimationSystem::Lookup(StringRef name) const {
    return package_ != nullptr ? package_->Find(name) : nullptr;
}

// Lets three triggers through in a window of 0.3 s. With triggers accepted at 10.00, 10.05 and
// 10.10, one at 10.20 finds three recent entries and is refused, while one at 10.31 finds two,
// since 10.00 is now 0.31 s old. A refused trigger isn't stored, so repeated attempts don't
// lengthen the wait.
bool AnimationSystem::AcceptTrigger(StringRef name) {
    const float now = AnimationClockNow();
    int recent = 0;
    for (const Trigger& t : ring_) {
        recent += now - t.time < kTriggerWindow ? 1 : 0;
    }
    if (recent == 3) {
        return false;
    }
    ring_[size_t(ringPosition_)] = {name, now};
    ringPosition_ = (ringPosition_ + 1) % kTriggerRing;
    return true;
}

// The rate limit comes before the lookup, so a name the package doesn't hold uses up a place in
// the ring too.
bool AnimationSystem::TriggerAnimation(StringRef name, float speed,
                                       const BoneTemplate* boneTemplate) {
    if (!AcceptTrigger(name)) {
        return false;
    }
    const Option* option = Lookup(name);
    if (option == nullptr) {
        return false;
    }
    influence_ = true;
    return Play(option, speed, boneTemplate);
}

bool AnimationSystem::TriggerAnimation(int32_t slot, float speed,
                                       const BoneTemplate* boneTemplate) {
    if (slot < 0 || size_t(slot) >= slotOptions_.size()) {
        return false;
    }
    const Option* option = slotOptions_[size_t(slot)];
    // A slot with nothing to play reports its end at once, so a client that waits for
    // AnimationDone() isn't left waiting. A trigger refused for a bad index or by the rate limit
    // gets no callback, just false.
    if (option == nullptr) {
        if (callback_ != nullptr) {
            callback_->AnimationDone(slot);
        }
        return false;
    }
    if (!AcceptTrigger(slotNames_[size_t(slot)])) {
        return false;
    }
    influence_ = true;
    if (!Play(option, speed, boneTemplate)) {
        if (callback_ != nullptr) {
            callback_->AnimationDone(slot);
        }
        return false;
    }
    return true;
}

// Starts a one-shot at a given time without waiting for the running one. The result tells whether
// the rate limit let the call through: an unknown name still gives true, after the running
// one-shot has been faded out.
bool AnimationSystem::RestartAnimation(StringRef name, float speed,
                                       const BoneTemplate* boneTemplate, float startTime) {
    if (!AcceptTrigger(name)) {
        return false;
    }
    // With oneShot_ cleared, Play() below starts the new animation instead of queueing it. Without
    // its owner, the old control's end can't start a queued entry or the loop over the new one.
    if (oneShot_ != nullptr) {
        MeshControl* running = oneShot_;
        oneShot_ = nullptr;
        running->SetOwner(nullptr);
        running->FadeOut();
    }
    if (const Option* option = Lookup(name); option != nullptr) {
        influence_ = true;
        // Play() also succeeds for loops and overlays, which set no one-shot, so the start time
        // applies just where a one-shot exists. It is set after Start(), which puts the clock back
        // to 0.
        if (Play(option, speed, boneTemplate) && oneShot_ != nullptr) {
            oneShot_->SetTime(startTime);
        }
    }
    return true;
}

bool AnimationSystem::HasTrigger(StringRef name) const {
    return Lookup(name) != nullptr;
}

// Replaces the callback and empties the slots, so AnimId() has to be called again for each one. A
// negative count reserves none.
bool AnimationSystem::ReserveAnimIndex(int32_t count, E3D_AnimationCallback* callback) {
    count = std::max(count, 0);
    slotOptions_.assign(size_t(count), nullptr);
    slotNames_.assign(size_t(count), StringRef());
    callback_ = callback;
    return true;
}

// A name that isn't found still takes the slot and leaves a null option there. Triggering that
// slot then reports AnimationDone() and returns false.
bool AnimationSystem::AnimId(int32_t slot, StringRef name) {
    if (package_ == nullptr || slot < 0 || size_t(slot) >= slotOptions_.size()) {
        return false;
    }
    slotNames_[size_t(slot)] = name;
    slotOptions_[size_t(slot)] = Lookup(name);
    return slotOptions_[size_t(slot)] != nullptr;
}

// The first match wins: when slots 1 and 4 hold the same option, both report as slot 1.
int32_t AnimationSystem::FindSlot(const AnimationOption* option) const {
    for (size_t i = 0; i < slotOptions_.size(); ++i) {
        if (slotOptions_[i] == option) {
            return int32_t(i);
        }
    }
    return -1;
}

void AnimationSystem::SetLoopSpeed(AnimationLoop& loop, float speed) {
    loop.speed = speed;
    for (MeshControl* c : loop.controls) {
        if (c != nullptr) {
            c->SetSpeed(speed);
        }
    }
}

// The controls fade out and go back to the pool by themselves; the system keeps no pointer to
// them.
void AnimationSystem::FreeLoop(std::unique_ptr<AnimationLoop>& loop) {
    DropLoop(loop, &MeshControl::FadeOut);
}

void AnimationSystem::ReleaseLoopNow(std::unique_ptr<AnimationLoop>& loop) {
    DropLoop(loop, &MeshControl::Release);
}

void AnimationSystem::ReleaseOneShotNow() {
    if (oneShot_ != nullptr) {
        MeshControl* running = oneShot_;
        oneShot_ = nullptr;
        running->SetOwner(nullptr);
        running->Release();
    }
}

// Shows the first or the last frame as a still pose. The control has no owner and isn't kept in
// oneShot_, so its end brings no callback and no return to the loop. The loop, queue and one-shot
// are released first, but loopOption_ is kept.
bool AnimationSystem::PlayFrozen(const AnimationOption* option, bool last) {
    ReleaseAllInfluence(false);
    MeshControl* c = sequence_.CreateControl(option->animation, nullptr, nullptr);
    oneShotOption_ = option;
    if (c == nullptr) {
        return false;
    }
    c->SetPlayCount(1.0f);
    if (last) {
        c->SetPoseLast();
    } else {
        c->SetFrozen();
    }
    // Start() has already released a control it couldn't attach, so the pointer must not be used
    // after a failure.
    if (!c->Start()) {
        return false;
    }
    // Ends the fade-in that Start() began, so the pose is at full weight from its first frame.
    c->SetWeight(1.0f, 0.0f);
    return true;
}

// Builds either one control in place 0 or a reference set of up to nine. The centre pose decides
// whether a set is usable, because it supplies the clock for the others; a missing outer pose just
// leaves a null entry, which every user of the array has to check for.
std::unique_ptr<AnimationLoop> AnimationSystem::BuildLoop(const AnimationOption* option,
                                                          AnimationLoop::Mode mode,
                                                          const BoneTemplate* boneTemplate) {
    auto loop = std::make_unique<AnimationLoop>();
    loop->option = option;
    loop->sequence = &sequence_;
    loop->mode = mode;
    loop->boneTemplate = boneTemplate;
    if (option->Has(Option::kReferenceSet)) {
        loop->multi = true;
        for (int i = 0; i < AnimationLoop::kPoses; ++i) {
            MeshControl* c =
                sequence_.CreateControl(option->referenceNames[size_t(i)], this, boneTemplate);
            if (c != nullptr) {
                // An overlay's poses lie one whole layer higher, so an edge at 0.2 in the base set
                // is at 1.2 in an overlay.
                c->SetLayer(kPoseLayers[i] + (mode == AnimationLoop::kOverlay ? 1.0f : 0.0f));
                // With target and start weight both 0, Start() begins no fade-in and the pose
                // stays without effect until Weight() gives it a share.
                c->SetTargetWeight(0.0f);
                c->SetMinimumWeight(0.0f);
                c->SetSpeed(1.0f);
                if (mode == AnimationLoop::kBase) {
                    c->SetPlayCount(MeshControl::kForever);
                    c->SetFadeOutTime(kLoopFadeOut);
                } else {
                    c->SetPlayCount(1.0f);
                    c->SetFadeInTime(0.0f);
                    c->SetFadeOutTime(0.0f);
                }
                // A failed Start() has released the control, so the pointer is dropped before it
                // can enter the set.
                if (!c->Start()) {
                    c = nullptr;
                }
            }
            loop->controls[size_t(i)] = c;
            if (i == 0) {
                loop->ok = c != nullptr;
                if (!loop->ok) {
                    break;
                }
            }
        }
        return loop;
    }
    MeshControl* c = sequence_.CreateControl(option->animation, this, boneTemplate);
    if (c != nullptr) {
        c->SetSpeed(1.0f);
        c->SetPlayCount(mode == AnimationLoop::kOverlay ? 1.0f : MeshControl::kForever);
        if (!c->Start()) {
            c = nullptr;
        }
    }
    loop->controls[0] = c;
    loop->ok = c != nullptr;
    return loop;
}

// Spreads the direction over a 3 by 3 grid: each axis is split into three shares that add up to 1,
// and a pose gets the product of its column and row shares. For x = 1024 and y = 2048 the columns
// are 0.25, 0.75, 0 and the rows 0, 0.5, 0.5, so poses 7 and 6 get 0.125 each and pose 5 gets
// 0.375.
void AnimationSystem::Weight(AnimationLoop& loop) {
    if (!loop.ok || !loop.multi) {
        return;
    }
    int32_t x = directionX_, y = directionY_;
    if (x == loop.lastX && y == loop.lastY) {
        return;
    }
    // The direction is remembered as it was before the remap, since that is what the next call
    // compares it with.
    loop.lastX = x;
    loop.lastY = y;
    if (loop.option->Has(Option::kDirectionRemap)) {
        loop.option->RemapDirection(x, y);
    }
    const float full = float(kFullDirection);
    float xs[3], ys[3];
    xs[0] = x > 0 ? float(x) / full : 0.0f;
    xs[2] = x > 0 ? 0.0f : float(-x) / full;
    // Past the full range the middle share turns negative: x = 6144 gives 1.5 and -0.5. The clamp
    // below keeps negative products from reaching a control.
    xs[1] = 1.0f - xs[0] - xs[2];
    ys[0] = y >= 0 ? 0.0f : float(-y) / full;
    ys[2] = y >= 0 ? float(y) / full : 0.0f;
    ys[1] = 1.0f - ys[0] - ys[2];
    float weights[AnimationLoop::kPoses] = {};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            weights[kPoseOfCell[i + 3 * j]] = xs[i] * ys[j];
        }
    }
    // The centre lies on the lowest layer and keeps full weight instead of its product, so there
    // is always a pose under the others and its control keeps the clock going.
    weights[0] = 1.0f;
    // Every pose takes the centre's clock, so all stay in step.
    const float time = loop.controls[0]->GetTime();
    for (int k = 0; k < AnimationLoop::kPoses; ++k) {
        if (MeshControl* c = loop.controls[size_t(k)]; c != nullptr) {
            c->SetWeight(std::clamp(weights[k], 0.0f, 2.0f), time);
        }
    }
}

bool AnimationSystem::ComputeRefPose(int32_t x, int32_t y) {
    // From LOD index 3 on the direction counts as 0, 0. Unless an option remaps it, that gives the
    // eight outer poses weight 0, which detaches them and saves their sampling.
    if (sequence_.GetLodIndex() > 2) {
        x = y = 0;
    }
    // Stored even when nothing plays, because Play() weights each new set with it.
    directionX_ = x;
    directionY_ = y;
    if (loop_ != nullptr) {
        Weight(*loop_);
    }
    if (overlay_ != nullptr) {
        Weight(*overlay_);
    }
    return true;
}

// Tests the kinds in a fixed order: frozen poses, base loops, overlays, then one-shots. Besides
// the triggers, ControllerGone() calls it to go on with the queue or the loop, so it doesn't touch
// influence_ or the rate limit itself.
bool AnimationSystem::Play(const AnimationOption* option, float speed,
                           const BoneTemplate* boneTemplate) {
    if (option->Has(Option::kFreezeFrameOne)) {
        return PlayFrozen(option, false);
    }
    if (option->Has(Option::kFreezeFrameLast)) {
        return PlayFrozen(option, true);
    }
    const bool overlay = option->Has(Option::kBlendedRefPose);
    if (!overlay &&
        option->Has(Option::kReferenceSet | Option::kLoop | Option::kLoopAudioIntermittent)) {
        // Triggering the running loop again leaves its clock alone and at most changes its speed,
        // so a client may repeat the trigger without a visible restart.
        if (loop_ != nullptr && loop_->option == option) {
            if (std::fabs(loop_->speed - speed) > kSpeedTolerance) {
                SetLoopSpeed(*loop_, speed);
            }
            return true;
        }
        // The old loop fades out while the new one starts, so the two overlap for a short time.
        FreeLoop(loop_);
        loop_ = BuildLoop(option, AnimationLoop::kBase, boneTemplate);
        Weight(*loop_);
        if (!loop_->ok) {
            FreeLoop(loop_);
            loopOption_ = nullptr;
            return false;
        }
        SetLoopSpeed(*loop_, speed);
        loopOption_ = option;
        // A loop with intermittent audio makes no sound here; ControllerCycle() decides about it
        // later.
        if (option->Has(Option::kAudio) && !option->Has(Option::kLoopAudioIntermittent) &&
            audio_ != nullptr) {
            audio_->OnAnimationAudio(option->audioKind);
        }
        return true;
    }
    // A plain one-shot takes the whole body, so it waits for the running one and ends the loop.
    // One that blends, or has a bone template, skips both steps and plays along with the loop.
    if (!overlay && !option->Has(Option::kPlayOnceBlend) && boneTemplate == nullptr) {
        if (oneShot_ != nullptr) {
            queue_.push_back({option, speed, nullptr});
            return true;
        }
        if (loop_ != nullptr) {
            // A held one-shot must not be covered by the old loop for long, so the loop's fade is
            // cut to half its length: for a 0.8 s animation a fade of 0.5 s becomes 0.4 s, while
            // one of 0.3 s stays.
            if (option->Has(Option::kPlayOnceHold)) {
                const float limit = DurationOf(option->animation) * 0.5f;
                for (MeshControl* c : loop_->controls) {
                    if (c != nullptr && c->GetFadeOutTime() > limit) {
                        c->SetFadeOutTime(limit);
                    }
                }
            }
            // loopOption_ stays set, which lets ControllerGone() start this loop again after the
            // one-shot.
            FreeLoop(loop_);
        }
    }
    if (overlay) {
        // The overlay it replaces fades out ownerless, as any freed set does.
        FreeLoop(overlay_);
        overlay_ = BuildLoop(option, AnimationLoop::kOverlay, boneTemplate);
        Weight(*overlay_);
        SetLoopSpeed(*overlay_, speed);
        overlayOption_ = option;
        return true;
    }
    oneShotOption_ = option;
    MeshControl* c = sequence_.CreateControl(option->animation, this, boneTemplate);
    bool started = false;
    if (c != nullptr) {
        // These settings come before Start(), which works out the end and fade times from them.
        c->ClearLooping();
        c->SetPlayCount(1.0f);
        c->SetSpeed(speed);
        if (option->Has(Option::kPlayOnceHold)) {
            c->SetHolding();
            c->SetMinimumWeight(1.0f);
            c->SetFadeOutTime(0.0f);
        }
        started = c->Start();
        // Set only once the start has worked. A failed Start() releases the control and so calls
        // ControllerGone(), which must not take it for a one-shot that ended; the slot trigger
        // reports that failure itself.
        if (started) {
            oneShot_ = c;
            if (option->Has(Option::kTimed)) {
                c->SetEventFraction(option->eventFraction);
            }
        }
    }
    if (option->Has(Option::kAudio) && audio_ != nullptr) {
        audio_->OnAnimationAudio(option->audioKind);
    }
    return started;
}

// Runs from inside MeshControl::Release(), before the control goes back to the pool, so a control
// created here can't have the same address. Entry 0 is left alone at first, because the tests at
// the end use it to see whether a whole set has lost its centre.
void AnimationSystem::ControllerGone(MeshControl* control) {
    // A set never keeps a control that went back to the pool.
    for (AnimationLoop* set : {loop_.get(), overlay_.get()}) {
        if (set == nullptr) {
            continue;
        }
        for (size_t i = 1; i < set->controls.size(); ++i) {
            if (set->controls[i] == control) {
                set->controls[i] = nullptr;
            }
        }
    }
    if (control == oneShot_) {
        // oneShot_ is still set during this callback, so a plain one-shot triggered from it is
        // queued and starts just below.
        if (callback_ != nullptr) {
            if (const int32_t slot = FindSlot(oneShotOption_); slot >= 0) {
                callback_->AnimationDone(slot);
            }
        }
        oneShot_ = nullptr;
        if (queue_.empty()) {
            // A one-shot that holds its pose must not be replaced by the loop when it ends.
            // Otherwise the loop comes back at speed 1, whatever speed it had before.
            const bool holds = oneShotOption_ != nullptr &&
                               oneShotOption_->Has(Option::kPlayOnceHold | Option::kFreezeFrameOne |
                                                   Option::kFreezeFrameLast);
            if (!holds && loopOption_ != nullptr) {
                Play(loopOption_, 1.0f, nullptr);
            }
        } else {
            // Copied and removed before Play(), which can itself add to the queue.
            const Queued next = queue_.front();
            queue_.erase(queue_.begin());
            Play(next.option, next.speed, next.boneTemplate);
        }
    }
    if (loop_ != nullptr && loop_->controls[0] == control) {
        FreeLoop(loop_);
    }
    if (overlay_ != nullptr && overlay_->controls[0] == control) {
        FreeLoop(overlay_);
        overlayOption_ = nullptr;
    }
}

// Called at the half and at the end of each cycle. Only the centre control of the base loop
// counts, or a set of nine poses would sound nine times.
void AnimationSystem::ControllerCycle(MeshControl* control, bool) {
    if (loop_ == nullptr || loop_->controls[0] != control || loopOption_ == nullptr) {
        return;
    }
    if (!loopOption_->Has(Option::kAudio) || audio_ == nullptr) {
        return;
    }
    // The half/full flag is not looked at: a footstep twice a cycle.
    if (loopOption_->Has(Option::kLoopAudioIntermittent) && CRandom::Global().Next() % 10 != 0) {
        return;
    }
    audio_->OnAnimationAudio(loopOption_->audioKind);
}

// The slot passed on is -1 when the one-shot's option is in no slot, unlike AnimationDone(), which
// is skipped then.
void AnimationSystem::ControllerEvent(MeshControl* control, float time) {
    if (control != oneShot_ || callback_ == nullptr) {
        return;
    }
    callback_->AnimationEvent(FindSlot(oneShotOption_), time);
}

// Drops the loop and the queue, but not the one-shot, the overlay or loopOption_; callers deal
// with those as they need. Zeroed ring times count as old once the clock is past 0.3 s, so earlier
// triggers no longer hold back new ones.
void AnimationSystem::ClearInfluence() {
    influence_ = false;
    for (Trigger& t : ring_) {
        t.time = 0.0f;
    }
    queue_.clear();
    ReleaseLoopNow(loop_);
}

// Does nothing unless a trigger has set influence_ since the last release, and loopOption_ is then
// kept even with forgetLoop.
void AnimationSystem::ReleaseAllInfluence(bool forgetLoop) {
    if (!influence_) {
        return;
    }
    ClearInfluence();
    if (forgetLoop) {
        loopOption_ = nullptr;
    }
    ReleaseOneShotNow();
}

// Poses a slot's animation at a chosen time, past the rate limit and without callbacks, since the
// control has no owner. Whatever the triggers started is released at once, so that no fade mixes
// with the pose.
bool AnimationSystem::SetAnimationTime(int32_t slot, float time) {
    if (package_ == nullptr || slot < 0 || size_t(slot) >= slotOptions_.size() ||
        slotOptions_[size_t(slot)] == nullptr) {
        return false;
    }
    const Option* option = slotOptions_[size_t(slot)];
    if (influence_) {
        ClearInfluence();
        ReleaseOneShotNow();
    }
    MeshControl* c = sequence_.CreateControl(option->animation, nullptr, nullptr);
    oneShotOption_ = option;
    if (c == nullptr) {
        return false;
    }
    c->ClearLooping();
    c->SetFrozen();
    c->SetPlayCount(1.0f);
    if (!c->Start()) {
        return false;
    }
    // Has to follow Start(), which would put the time back to 0.
    c->SetWeight(1.0f, time);
    // New places are filled with -1, the mark for a slot never posed: posing slot 3 first makes
    // four entries, three of them -1.
    if (posedTimes_.size() <= size_t(slot)) {
        posedTimes_.resize(size_t(slot) + 1, -1.0f);
    }
    posedTimes_[size_t(slot)] = time;
    return true;
}

float AnimationSystem::GetPosedTime(int32_t slot) const {
    return slot >= 0 && size_t(slot) < posedTimes_.size() ? posedTimes_[size_t(slot)] : -1.0f;
}

float AnimationSystem::GetAnimationDuration(StringRef name) const {
    const Option* option = Lookup(name);
    return option != nullptr ? DurationOf(option->animation) : 0.0f;
}

float AnimationSystem::GetAnimationDuration(int32_t slot) const {
    if (package_ == nullptr || slot < 0 || size_t(slot) >= slotOptions_.size() ||
        slotOptions_[size_t(slot)] == nullptr) {
        return 0.0f;
    }
    return DurationOf(slotOptions_[size_t(slot)]->animation);
}

}  // namespace engine3d
