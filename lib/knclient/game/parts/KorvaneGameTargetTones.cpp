// The tones of the player's own seeking and locking weapons, and the aim
// target reports they send.
#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/parts/KorvaneGameLockOn.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

// Stops and forgets the weapon's tone of one set.
void StopTone(std::map<uint16_t, uint32_t>& tones, uint16_t guid, SoundSystem* sound) {
    // The set maps a weapon guid to its sound handle. A guid without an entry has no tone to stop,
    // so calling this twice in a row is harmless.
    auto found = tones.find(guid);
    if (found == tones.end()) {
        return;
    }
    // Handle 0 marks an entry whose tone made no sound, so there is nothing to stop, but the entry
    // still has to go or StartTone would refuse the weapon later.
    if (sound != nullptr && found->second != 0) {
        sound->StopSound(found->second);
    }
    tones.erase(found);
}

// Starts the weapon's tone into the set unless it plays already.
void StartTone(std::map<uint16_t, uint32_t>& tones, uint16_t guid, const std::string& name,
               SoundSystem* sound) {
    if (tones.count(guid) != 0) {
        return;
    }
    uint32_t handle = 0;
    // An empty name and the literal word "null" both mean no tone. The handle then stays 0, as it
    // does with the sound off.
    if (sound != nullptr && !sound->IsSoundOff() && !name.empty() && name != "null") {
        handle = sound->PlaySound(InternName(name.c_str()), 0);
    }
    // The entry is made even with handle 0. A weapon started while the sound is off therefore
    // counts as playing, and stays silent until StopTone drops its entry.
    tones.emplace(guid, handle);
}

}  // namespace

void KorvaneGameLockOn::StartTargetSeekTone(Weapon& weapon) {
    const uint16_t guid = weapon.GetGuid();
    // The other set's tone stops first, so that a weapon sounds either seeking or locked. Repeated
    // calls in the same state leave the running tone alone, because StartTone finds the guid.
    StopTone(mLockedTones, guid, mGame.GetSoundLinks().sound);
    const std::string name = mGame.GetClientObjects() != nullptr
                                 ? mGame.GetClientObjects()->WeaponOf(weapon).GetLockSound(false)
                                 : std::string();
    StartTone(mSeekingTones, guid, name, mGame.GetSoundLinks().sound);
}

void KorvaneGameLockOn::StartTargetLockTone(Weapon& weapon) {
    const uint16_t guid = weapon.GetGuid();
    StopTone(mSeekingTones, guid, mGame.GetSoundLinks().sound);
    const std::string name = mGame.GetClientObjects() != nullptr
                                 ? mGame.GetClientObjects()->WeaponOf(weapon).GetLockSound(true)
                                 : std::string();
    StartTone(mLockedTones, guid, name, mGame.GetSoundLinks().sound);
}

void KorvaneGameLockOn::StopTargetTones(Weapon& weapon) {
    StopTone(mSeekingTones, weapon.GetGuid(), mGame.GetSoundLinks().sound);
    StopTone(mLockedTones, weapon.GetGuid(), mGame.GetSoundLinks().sound);
}

void KorvaneGameLockOn::SendObjectDetected(GameObject* object, int32_t kind) {
    if (object == nullptr || mGame.GetPlayerObject() == nullptr || mGame.GetGameHost() == nullptr) {
        return;
    }
    // The player's own guid fills the first two places of the message and the detected object's
    // guid the last.
    ObjectDetectedMessage message(mGame.GetPlayerObject()->GetGuid(),
                                  mGame.GetPlayerObject()->GetGuid(), static_cast<uint32_t>(kind),
                                  object->GetGuid());
    mGame.GetGameHost()->SendUpstream(message);
}
