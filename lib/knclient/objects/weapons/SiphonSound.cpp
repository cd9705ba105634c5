/*
 * Ramps the volume of one emitter step by step and stops it when firing ends or the fade runs out.
 * Create may leave no emitter, in which case Step and SetOwnerFlags do nothing; Silence has no
 * such check and relies on Step having made it.
 */
#include "knclient/objects/weapons/SiphonSound.h"

#include <algorithm>

#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/properties/Properties.h"

SiphonSound::SiphonSound() = default;

SiphonSound::~SiphonSound() {
    if (mEmitter != nullptr) {
        mEmitter->Stop();
    }
}

void SiphonSound::Create(SoundSystem* sound, const SoundEntry& entry) {
    if (sound == nullptr || entry.name.IsNull() || entry.name.c_str()[0] == '\0') {
        return;
    }
    mEmitter = std::make_unique<SoundEmitter>(*sound);
    (void)mEmitter->Set(entry, true, kOtherFlags);
    if ((mEmitter->GetFlags() & SoundEmitter::kInBanks) == 0) {
        mEmitter.reset();
    }
}

void SiphonSound::SetOwnerFlags(bool player) {
    if (mEmitter != nullptr) {
        mEmitter->SetPlayFlags(player ? kPlayerFlags : kOtherFlags);
    }
}

void SiphonSound::Silence() {
    mEmitter->Stop();
    mVolume = 0.0f;
}

void SiphonSound::Step(float seconds, bool firing, bool active, float full,
                       const Vector3d& centre) {
    if (mEmitter == nullptr) {
        return;
    }
    if (!firing) {
        Silence();
        return;
    }
    bool changed = false;
    if (active) {
        if (mVolume < full) {
            // With full at 0.8, a step of 0.1 s adds 0.16, so the rise takes five such steps; min
            // keeps the last from overshooting.
            mVolume = std::min(mVolume + seconds / kRampSeconds * full, full);
            changed = true;
        }
    } else {
        mVolume = std::max(mVolume - seconds / kRampSeconds * full, 0.0f);
        if (mVolume <= kSilent) {
            Silence();
            return;
        }
        changed = true;
    }
    // The position is refreshed at steady volume too, since the siphon can move.
    mEmitter->Update(centre);
    if (changed) {
        mEmitter->SetVolume(mVolume);
    }
}
