/*
 * Keeps one named sound attached to a position, starting, moving and stopping it through
 * SoundSystem as the listener comes and goes. The Set methods store the settings and check the
 * banks; the Start methods stop the old sound, store the new settings and run a first Update.
 * After that the owner calls Update repeatedly, and it decides from the distance and the play id
 * what to do. Volume, pitch and occlusion are kept here, so they outlast the single sounds.
 */
#include "knclient/sound/SoundEmitter.h"

#include "knclient/sound/Sound3DVoice.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/properties/Properties.h"

namespace {

// A twentieth of the range, with 1 for ranges under 20: 100 gives 5, 20 gives 1 and so does 10, so
// there is no jump at the limit.
float EmitterMinDistanceForRange(float range) {
    return range >= 20.0f ? range * 0.05f : 1.0f;
}

}  // namespace

SoundEmitter::SoundEmitter(SoundSystem& sound) : sound_(&sound) {}

SoundEmitter::SoundEmitter() : SoundEmitter(SoundSystem::GetInstance()) {}

bool SoundEmitter::SetExplicit(StringRef name, float minDistance, float range, float volume,
                               bool loop, uint32_t playFlags) {
    name_ = name;
    volume_ = volume;
    range_ = range;
    rangeSq_ = range * range;
    minDistance_ = minDistance;
    playFlags_ = playFlags;
    // Built from nothing, so looping and bank flags of an earlier name don't carry over. The play
    // id is untouched: a sound already playing goes on until Stop or until Update acts on it.
    flags_ = kConfigured | (loop ? uint32_t{kLooping} : 0u);
    // The banks are asked only here; Update relies on the stored flag and does nothing without it.
    if (sound_->HasSample3D(name)) {
        flags_ |= kInBanks;
    }
    return (flags_ & kInBanks) != 0;
}

bool SoundEmitter::Set(const SoundEntry& entry, bool loop, uint32_t playFlags) {
    // A sound table entry holds the volume first and the range second.
    return SetExplicit(entry.name, EmitterMinDistanceForRange(entry.second), entry.second,
                       entry.first, loop, playFlags);
}

// True means that the banks know the name, not that it is heard: out of range, or when no voice is
// free, Update starts nothing yet.
bool SoundEmitter::Start(const SoundEntry& entry, bool loop, const Vector3d& position,
                         uint32_t playFlags) {
    Stop();
    if (!Set(entry, loop, playFlags)) {
        return false;
    }
    Update(position);
    return true;
}

bool SoundEmitter::Restart(StringRef name, float range, float volume, bool loop,
                           const Vector3d& position, uint32_t playFlags) {
    return StartExplicit(name, EmitterMinDistanceForRange(range), range, volume, loop, position,
                         playFlags);
}

bool SoundEmitter::StartExplicit(StringRef name, float minDistance, float range, float volume,
                                 bool loop, const Vector3d& position, uint32_t playFlags) {
    Stop();
    if (!SetExplicit(name, minDistance, range, volume, loop, playFlags)) {
        return false;
    }
    Update(position);
    return true;
}

void SoundEmitter::Update(const Vector3d& position) {
    if ((flags_ & kInBanks) == 0) {
        return;
    }
    const Vector3d d = position - sound_->GetListenerPosition();
    // Compares squares: with a range of 20, a listener 21 units away gives 441 > 400 and is out of
    // range, while exactly 20 is still within.
    if (d.Dot(d) > rangeSq_) {
        const bool looping = (flags_ & kLooping) != 0;
        // Beyond the range, sounds with the 4000 flag carry on, and so do protected one-shots; a
        // protected loop without that flag is stopped.
        const bool keep = (playFlags_ & kSoundPriority4000) != 0 ||
                          ((playFlags_ & kSoundProtected) != 0 && !looping);
        if (!keep) {
            Stop();
            return;
        }
    }
    // A finished sound falls through and is started again, so even a one-shot emitter repeats for
    // as long as Update is called.
    if (playId_ != 0 && !sound_->IsSoundDone(playId_)) {
        sound_->SetSoundPosition(playId_, position);
        return;
    }
    // The squared range is the maximum distance: within the range it
    // changes nothing (the roll-off is clamped there), and a loud or
    // protected one-shot emitter beyond its range can still start.
    playId_ = sound_->PlaySound3D(name_, (flags_ & kLooping) != 0 ? 0 : 1, position, Vector3d(),
                                  minDistance_, rangeSq_, volume_, playFlags_);
    // Nothing was started; with the id at 0, the next Update tries again.
    if (playId_ == 0) {
        return;
    }
    // A new voice starts at its base rate and with no occlusion, so stored values other than these
    // defaults are applied again after each start.
    if (pitch_ != 1.0f) {
        sound_->SetSoundPitch(playId_, pitch_);
    }
    if (occlusion_ > 0.0f) {
        sound_->SetSoundOcclusion(playId_, occlusion_);
    }
}

void SoundEmitter::SetVolume(float volume) {
    if (volume == volume_) {
        return;
    }
    // Stored even when nothing plays, as the next start reads it from here.
    volume_ = volume;
    if (IsPlaying()) {
        sound_->SetSoundVolume3D(playId_, volume);
    }
}

void SoundEmitter::SetPitch(float factor) {
    if (factor == pitch_) {
        return;
    }
    pitch_ = factor;
    if (IsPlaying()) {
        sound_->SetSoundPitch(playId_, factor);
    }
}

// Clearing the id makes a second Stop do nothing, and lets the next Update start afresh.
void SoundEmitter::Stop() {
    if (playId_ != 0) {
        sound_->StopSound3D(playId_);
        playId_ = 0;
    }
}

bool SoundEmitter::IsPlaying() const {
    return playId_ != 0 && !sound_->IsSoundDone(playId_);
}
