/*
 * Runs the music as a small state machine: steady, cross-fading or playing a cue. The situation
 * calls mostly just change flags and set kOutOfDate; Update later asks ChooseTrack for a track and
 * starts a cross-fade if it differs from track_. A cue takes over at once, stopping both sounds
 * and clearing track_, so that the music is chosen afresh when the cue is over. No track is chosen
 * while the state is kNotStarted, which PlayTitleIntro ends.
 */
#include "knclient/sound/MusicManager.h"

#include "core/Services.h"
#include "knclient/sound/SoundSystem.h"
#include "knshare/zones/ZoneTable.h"

namespace {

constexpr float kPan = 0.5f;
constexpr float kCueBoost = 0.1f;
constexpr int32_t kPlayedThrice = 3;
constexpr int32_t kLoopForever = 0;
constexpr uint32_t kSituationFlags = MusicManager::kSanctuary | MusicManager::kSanctuaryVariant |
                                     MusicManager::kCombat | MusicManager::kBaseAlert |
                                     MusicManager::kContested | MusicManager::kCavern;

}  // namespace

MusicManager::MusicManager(SoundSystem& sound) : sound_(sound) {
    enabled_.set();
    GetTrackName(0);  // builds the table once
}

MusicManager::MusicManager() : MusicManager(SoundSystem::GetInstance()) {}

// Uses sound_, a reference, so the sound system must outlive this object.
MusicManager::~MusicManager() {
    StopBoth();
}

MusicManager& MusicManager::GetInstance() {
    return Services::Require<MusicManager>();
}

void MusicManager::SetSoundVolume(platform::sound::SampleHandle handle, float volume) {
    sound_.SetSoundVolume(handle, volume, kPan);
}

// Leaves state_ and track_ alone; a caller that wants the music to start again must also clear
// track_, or the same choice counts as no change.
void MusicManager::StopBoth() {
    sound_.StopSound(current_);
    sound_.StopSound(incoming_);
    current_ = 0;
    incoming_ = 0;
    fadeOutTime_ = fadeOutLeft_ = fadeInDelay_ = fadeInTime_ = fadeInLeft_ = 0.0f;
}

void MusicManager::SetVolume(float volume) {
    if (volume == volume_) {
        return;
    }
    // Stored before the early return, so music started later uses it. A running cross-fade needs
    // no call here, since FadeStep reads volume_ at each change it makes.
    volume_ = volume;
    if ((flags_ & kOff) != 0 || current_ == 0) {
        return;
    }
    if (state_ == kSteady) {
        SetSoundVolume(current_, volume_);
    } else if (state_ == kCuePlaying) {
        SetSoundVolume(current_, volume_ + kCueBoost);
    }
}

void MusicManager::Stop() {
    if ((flags_ & kOff) != 0) {
        return;
    }
    StopBoth();
    state_ = kSteady;
    track_ = kNoTrack;
    flags_ |= kOff;
}

void MusicManager::Suspend() {
    if (suspended_) {
        return;
    }
    suspended_ = true;
    StopBoth();
    // With no track remembered, the choice made after Resume differs from track_ and the music
    // starts again, even in an unchanged situation.
    track_ = kNoTrack;
    if (state_ != kNotStarted) {
        state_ = kSteady;
    }
}

// Lifts both kinds of silence, the suspension and the kOff set by Stop; a caller can't undo one
// and keep the other.
void MusicManager::Resume() {
    if (suspended_) {
        suspended_ = false;
        flags_ |= kOutOfDate;
    }
    if (state_ != kNotStarted && (flags_ & kOff) != 0) {
        flags_ &= ~kOff;
        flags_ |= kOutOfDate;
    }
}

void MusicManager::PlayTitleIntro() {
    // PlayEventMusic refuses to run before the music has started, and queues a cue behind a
    // playing one. Setting kSteady first gets past both, so the intro begins at once.
    state_ = kSteady;
    PlayEventMusic(kCueTitleIntro);
}

void MusicManager::PlayEventMusic(int32_t cue) {
    if (state_ == kNotStarted || (flags_ & kOff) != 0 || suspended_) {
        return;
    }
    if (state_ == kCuePlaying) {
        // The queue holds one cue: the first to come keeps the place, later ones are dropped, and
        // so is a repeat of the cue now playing.
        if (queuedCue_ == kNoCue && cue != cue_) {
            queuedCue_ = cue;
        }
        return;
    }
    const int32_t track = CueTrack(cue, playerEmpire_);
    if (track == kNoTrack || !enabled_.test(static_cast<size_t>(track))) {
        return;
    }
    const StringRef name = GetTrackName(track);
    sound_.SetSampleVolume(name, cue == kCueTitleIntro ? volume_ : volume_ + kCueBoost, kPan);
    const platform::sound::SampleHandle handle = sound_.PlaySound(name, 1);
    if (handle == 0) {
        return;
    }
    // Done after the new sound has its handle, so a cue that can't be played leaves the current
    // music untouched.
    StopBoth();
    track_ = kNoTrack;
    current_ = handle;
    state_ = kCuePlaying;
    cue_ = cue;
    // The length comes in milliseconds and is counted down in seconds: 4500 becomes 4.5.
    cueRemaining_ = static_cast<float>(sound_.GetSampleLengthMs(name)) * 0.001f;
}

// Update calls this in the steady state, when incoming_ is free. A slow change lets the old track
// fade for 5 seconds while the new one waits 2 and then rises for 5; a fast one takes 1, 0.5 and
// 0.5. With nothing playing, the new track just rises for 2 seconds.
void MusicManager::StartCrossFade(int32_t track, bool fast) {
    int32_t loops = fast ? kLoopForever : kPlayedThrice;
    float fadeOut = 0.0f;
    float delay = 0.0f;
    float fadeIn = 2.0f;
    if (current_ != 0) {
        if (fast) {
            fadeOut = 1.0f;
            delay = 0.5f;
            fadeIn = 0.5f;
        } else {
            fadeOut = 5.0f;
            delay = 2.0f;
            fadeIn = 5.0f;
        }
    }
    const StringRef name = GetTrackName(track);
    // Silence is set before the start, or the new track would be heard at its previous volume
    // until the first fade step.
    sound_.SetSampleVolume(name, 0.0f, kPan);
    const platform::sound::SampleHandle handle = sound_.PlaySound(name, loops);
    if (handle == 0) {
        return;
    }
    incoming_ = handle;
    fadeOutTime_ = fadeOutLeft_ = fadeOut;
    fadeInDelay_ = delay;
    fadeInTime_ = fadeInLeft_ = fadeIn;
    state_ = kCrossFading;
    track_ = track;
}

// Moves both fades on by step seconds. One second into a 5 second fade at volume 0.5, the old
// track plays at 4 * 0.5 / 5 = 0.4. One second into its own rise, the new one plays at (5 - 4) *
// 0.5 / 5 = 0.1.
void MusicManager::FadeStep(float step) {
    if (fadeOutLeft_ > 0.0f) {
        if (current_ == 0) {
            fadeOutLeft_ = 0.0f;
        } else if (fadeOutLeft_ > step) {
            fadeOutLeft_ -= step;
            SetSoundVolume(current_, fadeOutLeft_ * volume_ / fadeOutTime_);
        } else {
            fadeOutLeft_ = 0.0f;
            sound_.StopSound(current_);
            current_ = 0;
        }
    }
    if (step < fadeInDelay_) {
        fadeInDelay_ -= step;
    } else if (fadeInDelay_ > 0.0f) {
        // The step that uses up the delay does not count towards the rise, which begins with the
        // next step.
        fadeInDelay_ = 0.0f;
    } else if (step < fadeInLeft_) {
        fadeInLeft_ -= step;
        SetSoundVolume(incoming_, (fadeInTime_ - fadeInLeft_) * volume_ / fadeInTime_);
    } else if (fadeInLeft_ > 0.0f) {
        fadeInLeft_ = 0.0f;
        SetSoundVolume(incoming_, volume_);
    }
    // The new track takes over as current_ once both fades have run out, whichever ends last.
    if (fadeInLeft_ == 0.0f && fadeOutLeft_ == 0.0f) {
        state_ = kSteady;
        current_ = incoming_;
        incoming_ = 0;
    }
}

void MusicManager::Update(float dt) {
    timer_ += dt;
    // Time gathers in timer_ and is handled in portions of at least 0.1 seconds, except that a
    // pending kOutOfDate is looked at on the next call.
    if ((flags_ & kOutOfDate) == 0 && timer_ < 0.1f) {
        return;
    }
    if (state_ == kNotStarted || (flags_ & kOff) != 0 || suspended_) {
        timer_ = 0.0f;
        return;
    }
    if (state_ == kCuePlaying) {
        if (timer_ < cueRemaining_) {
            cueRemaining_ -= timer_;
        } else {
            current_ = 0;
            cueRemaining_ = 0.0f;
            // Must come before the queued cue is played, because PlayEventMusic would otherwise
            // take the old cue as still running.
            state_ = kSteady;
            cue_ = kNoCue;
            if (queuedCue_ != kNoCue) {
                const int32_t queued = queuedCue_;
                queuedCue_ = kNoCue;
                PlayEventMusic(queued);
            } else {
                flags_ |= kOutOfDate;
            }
        }
    } else if (state_ == kCrossFading) {
        FadeStep(timer_);
    } else if ((flags_ & kOutOfDate) != 0) {
        bool fast = false;
        const int32_t track = ChooseTrack(fast);
        // An unchanged choice leaves the running music as it is, with no restart.
        if (track != track_) {
            if (track == kNoTrack) {
                StopBoth();
                state_ = kSteady;
                track_ = kNoTrack;
            } else {
                StartCrossFade(track, fast);
            }
        }
        flags_ &= ~kOutOfDate;
    } else if (current_ != 0 && !sound_.IsSamplePlaying(current_)) {
        // A track that has played out its loops leaves silence: track_ keeps its number, so it
        // isn't started again until the choice changes.
        current_ = 0;
    }
    timer_ = 0.0f;
}

void MusicManager::ResetSituation() {
    // kThreat and kInZone are not in this mask and outlive a change of zone.
    flags_ &= ~kSituationFlags;
    climate_ = 2;
    influenceEmpire_ = kNoEmpire;
    queuedCue_ = kNoCue;
    cue_ = kNoCue;
    flags_ |= kOutOfDate;
}

void MusicManager::CutCue() {
    if (state_ == kCuePlaying) {
        cueRemaining_ = 0.0f;
        // The cue's sound keeps its handle in current_, so the next cross-fade fades it out
        // instead of breaking it off.
        state_ = kSteady;
    }
}

void MusicManager::EnterZone(int32_t zone) {
    ResetSituation();
    if (IsSanctuaryZone(zone)) {
        flags_ |= kSanctuary;
        influenceEmpire_ = GetZoneFaction(zone);
    } else if (IsCavernZone(zone)) {
        flags_ |= kCavern;
    } else {
        climate_ = GetZoneClimate(zone);
    }
    // A cue is cut on the way in from outside; one that plays during a move from zone to zone goes
    // on.
    if ((flags_ & kInZone) == 0) {
        flags_ |= kInZone;
        CutCue();
    }
}

void MusicManager::LeaveZone() {
    ResetSituation();
    flags_ &= ~kInZone;
    CutCue();
}

void MusicManager::SetSanctuaryVariant(bool on) {
    if ((flags_ & kSanctuary) == 0 || on == ((flags_ & kSanctuaryVariant) != 0)) {
        return;
    }
    flags_ ^= kSanctuaryVariant;
    flags_ |= kOutOfDate;
}

void MusicManager::BeginCombat() {
    if (state_ == kNotStarted || (flags_ & (kSanctuary | kCombat)) != 0) {
        return;
    }
    flags_ |= kCombat | kOutOfDate;
}

void MusicManager::EndCombat() {
    if ((flags_ & kCombat) != 0) {
        flags_ = (flags_ & ~kCombat) | kOutOfDate;
    }
}

void MusicManager::BeginBaseAlert() {
    // Needs an empire's influence, since the alert music is picked by empire.
    if (state_ == kNotStarted || (flags_ & (kSanctuary | kBaseAlert)) != 0 ||
        influenceEmpire_ == kNoEmpire) {
        return;
    }
    flags_ |= kBaseAlert | kOutOfDate;
}

void MusicManager::EndBaseAlert() {
    if ((flags_ & kBaseAlert) != 0) {
        flags_ = (flags_ & ~kBaseAlert) | kOutOfDate;
    }
}

void MusicManager::SetInfluence(int32_t empire, bool contested) {
    // In a sanctuary influenceEmpire_ holds the zone's own faction, set by EnterZone, and must not
    // be overwritten.
    if ((flags_ & kSanctuary) != 0 ||
        (empire == influenceEmpire_ && contested == ((flags_ & kContested) != 0))) {
        return;
    }
    influenceEmpire_ = empire;
    flags_ = contested ? (flags_ | kContested) : (flags_ & ~kContested);
    flags_ |= kOutOfDate;
}

void MusicManager::BeginThreat() {
    if ((flags_ & kThreat) == 0) {
        flags_ |= kThreat | kOutOfDate;
    }
}

void MusicManager::EndThreat() {
    if ((flags_ & kThreat) != 0) {
        flags_ = (flags_ & ~kThreat) | kOutOfDate;
    }
}

void MusicManager::SetTrackEnabled(int32_t track, bool enabled) {
    // Disabling the playing track makes the next choice kNoTrack or another track, so it doesn't
    // play on.
    flags_ |= kOutOfDate;
    if (track >= 0 && track < kTrackCount) {
        enabled_.set(static_cast<size_t>(track), enabled);
    }
}
