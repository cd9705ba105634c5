/*
 * Drives the sounds of a descending pod, one Update per frame, from flag bits that its owner sets
 * and progress bits kept in the same word. The first active frame deals with re-entry alone; later
 * frames run the tail-off, then the landing check, then the retro loop. One-shot requests go to
 * the deferred queue, while the loop and the tail-off are played directly so that their handles
 * can be moved, faded or stopped. Landing stamps the fade-out start before the loop is updated,
 * which fades the loop and also keeps it from starting again.
 */
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"

#include "core/FileLocal.h"
#include "core/text/StringRef.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/sound/SoundSystem.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kReentry = "droppod_reentry.wav";
constexpr const char* kRetroLoop = "droppod_retro_loop.wav";
constexpr const char* kTailOff = "droppod_retro_tailoff.wav";
constexpr const char* kComplete = "droppod_complete.wav";
// The player's own pod plays its sounds with these flags.
constexpr uint32_t kOwnPodFlags = 12;
constexpr uint32_t kReentryFlags = 4;
constexpr int32_t kOnce = 1;
constexpr int32_t kLooping = 0;

// A start time of 0 means "none": the clock's first millisecond counts as 1.
uint32_t Stamp(uint32_t now) {
    return now != 0 ? now : 1u;
}

}  // namespace FILE_LOCAL
}  // namespace

void DropPodSoundState::Reset() {
    mFlags = 1u << kFlagReset;
    mTailOffHandle = 0;
    mLoopHandle = 0;
    mFadeOutStart = 0;
    mFadeInStart = 0;
    mLoopVolume = 0.0f;
}

void DropPodSoundState::Update(const Vector3d& position, uint32_t now, SoundSystem& sound,
                               DeferredCommandQueue* queue) {
    const bool soundOff =
        (ClientSettings::Get().systemFlags & ClientSettings::kSystemAudioDisabled) != 0;
    if (!TestFlag(kFlagDescending) || soundOff) {
        return;
    }
    // The step is marked as done before the test for a rider and a queue, so a pod without them
    // passes it silently and does not try again. The frame ends here either way, and the loop
    // starts on the next update.
    if (!TestFlag(kFlagReentryPlayed)) {
        SetFlag(kFlagReentryPlayed, true);
        if (TestFlag(kFlagPlayerRides) && queue != nullptr) {
            (void)queue->QueueSoundRequest(InternName(FILE_LOCAL::kReentry), FILE_LOCAL::kOnce,
                                           sound.GetListenerPosition(), 10.0f, 1.0f,
                                           FILE_LOCAL::kReentryFlags);
        }
        return;
    }
    const uint32_t flags = TestFlag(kFlagPlayerRides) ? FILE_LOCAL::kOwnPodFlags : 0u;
    UpdateTailOff(position, flags, sound);
    if (TestFlag(kFlagLanded) && !TestFlag(kFlagCompletionPlayed)) {
        // Set even when there is no queue: the completion sound is then dropped, but the fade-out
        // still starts. Later frames skip this block and so leave the fade's start alone.
        SetFlag(kFlagCompletionPlayed, true);
        if (queue != nullptr) {
            SoundRequest request;
            request.kind = SoundRequest::kExplicit;
            request.name = InternName(FILE_LOCAL::kComplete);
            request.loopCount = FILE_LOCAL::kOnce;
            request.position = position;
            request.velocity = Vector3d();
            request.minDistance = 5.0f;
            request.range = 75.0f;
            request.volume = 1.0f;
            request.playFlags = flags;
            (void)queue->QueueSound(request);
        }
        mFadeOutStart = FILE_LOCAL::Stamp(now);
    }
    UpdateLoop(position, now, flags, sound);
}

void DropPodSoundState::UpdateTailOff(const Vector3d& position, uint32_t flags,
                                      SoundSystem& sound) {
    if (TestFlag(kFlagTailOffStarted)) {
        if (mTailOffHandle == 0) {
            return;
        }
        // The sound system answers "done" for a finished or unknown handle.
        if (sound.IsSoundDone(mTailOffHandle)) {
            mTailOffHandle = 0;
        } else {
            sound.SetSoundPosition(mTailOffHandle, position);
        }
    } else if (TestFlag(kFlagRetroBurnOver)) {
        // Set before the handle is known, so a play call that returns 0 is not repeated; the
        // branch above then returns at once.
        SetFlag(kFlagTailOffStarted, true);
        mTailOffHandle = sound.PlaySound3D(InternName(FILE_LOCAL::kTailOff), FILE_LOCAL::kOnce,
                                           position, Vector3d(), 12.0f, 75.0f, 1.0f, flags);
    }
}

void DropPodSoundState::UpdateLoop(const Vector3d& position, uint32_t now, uint32_t flags,
                                   SoundSystem& sound) {
    // A handle of 0 means that no loop is playing. A start that returns 0 is tried again on the
    // next frame, with the first fade-in time kept. Once the loop has faded out, mFadeOutStart
    // stays set and blocks a new start.
    if (mLoopHandle == 0) {
        if (mFadeOutStart == 0) {
            mLoopVolume = 0.0f;
            mLoopHandle =
                sound.PlaySound3D(InternName(FILE_LOCAL::kRetroLoop), FILE_LOCAL::kLooping,
                                  position, Vector3d(), 12.0f, 75.0f, mLoopVolume, flags);
            if (mFadeInStart == 0) {
                mFadeInStart = FILE_LOCAL::Stamp(now);
            }
        }
        return;
    }
    // The fade-out takes precedence over a fade-in still running. For a pod that landed at 5000,
    // the volume at 6000 is 1.0 - 0.0005 * 1000 = 0.5, and the first update after 7000 stops the
    // loop.
    if (mFadeOutStart != 0) {
        const uint32_t elapsed = now - mFadeOutStart;
        if (elapsed > kFadeMs) {
            sound.StopSound3D(mLoopHandle);
            mLoopHandle = 0;
            return;
        }
        mLoopVolume = 1.0f - kFadePerMs * static_cast<float>(elapsed);
        sound.SetSoundVolume3D(mLoopHandle, mLoopVolume);
    } else if (mFadeInStart != 0) {
        const uint32_t elapsed = now - mFadeInStart;
        if (elapsed <= kFadeMs) {
            mLoopVolume = kFadePerMs * static_cast<float>(elapsed);
        } else {
            // Clearing the start time ends the fade-in, so later frames only move the loop.
            mLoopVolume = 1.0f;
            mFadeInStart = 0;
        }
        sound.SetSoundVolume3D(mLoopHandle, mLoopVolume);
    }
    sound.SetSoundPosition(mLoopHandle, position);
}
