// The shuttle pad's gantry, steam, claxon and hangar sounds.
#include <cstdlib>
#include <string>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {
// The name does double duty: it is the property key for the sound itself and the prefix of its
// "_range" and "_volume" keys.
struct SoundKeys {
    const char* name;
    float range;
};
// Row order matters: the row number is also the slot in mSounds, the sound's bit in mPadFlags and
// the index into the arrays of UpdatePadSounds.
constexpr SoundKeys kSoundKeys[ClientOrbitalShuttlePad::kSoundCount] = {
    {"sound_gantry_moving", 500.0f},
    {"sound_steam_issuing", 100.0f},
    {"sound_alert_claxon", 500.0f},
    {"sound_ambient_shuttle_hangar", 50.0f}};
constexpr uint32_t kPlayFlags = 0;

// An empty text counts as a missing one, so callers keep the defaults they set beforehand.
bool ReadText(const GameObjectProperties* record, const std::string& key, std::string& out) {
    return record != nullptr && record->GetPropertyText(InternName(key.c_str()), out) &&
           !out.empty();
}
}  // namespace FILE_LOCAL
}  // namespace

// Fills each slot from the object's property record and sets bit i of mPadFlags for a sound that
// has a name. UpdatePadSounds skips slots whose bit is unset.
void ClientOrbitalShuttlePad::ReadSounds() {
    const GameObjectProperties* record = mGameObject->GetProperties();
    for (int32_t i = 0; i < kSoundCount; ++i) {
        const FILE_LOCAL::SoundKeys& keys = FILE_LOCAL::kSoundKeys[i];
        SoundSlot& slot = mSounds[i];
        slot.range = keys.range;
        slot.volume = 1.0f;
        std::string text;
        if (!FILE_LOCAL::ReadText(record, keys.name, text) || text == "null") {
            continue;
        }
        // The name has to be interned before the lookups below, since they reuse the same text
        // buffer.
        slot.name = InternName(text.c_str());
        mPadFlags |= 1u << i;
        if (FILE_LOCAL::ReadText(record, std::string(keys.name) + "_range", text)) {
            slot.range = static_cast<float>(std::atof(text.c_str()));
        }
        if (FILE_LOCAL::ReadText(record, std::string(keys.name) + "_volume", text)) {
            slot.volume = static_cast<float>(std::atof(text.c_str()));
        }
    }
}

// Names, ranges and flag bits stay as they are, so the next UpdatePadSounds starts any sound that
// is still wanted.
void ClientOrbitalShuttlePad::StopSounds() {
    for (SoundSlot& slot : mSounds) {
        if (slot.emitter != nullptr) {
            slot.emitter->Stop();
            slot.emitter.reset();
        }
    }
}

Vector3d ClientOrbitalShuttlePad::SoundPosition() const {
    const Vector3d offset = GetMountOffset();
    return mGameObject->GetPosition() + offset;
}

// Tells whether the slot holds an emitter, not whether it is audible: one that has run out still
// counts as on. An index out of range gives false.
bool ClientOrbitalShuttlePad::IsSoundOn(int32_t sound) const {
    return sound >= 0 && sound < kSoundCount && mSounds[sound].emitter != nullptr;
}

void ClientOrbitalShuttlePad::UpdatePadSounds(float dt) {
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if (sound == nullptr || GetMeshSequence(0).IsNull()) {
        return;
    }
    // The delay runs down only while the gantry moves. It may end slightly below zero, which is
    // why the test below is <= 0.
    if ((mPadFlags & kGantryMoving) != 0 && mGantryDelay > 0.0f) {
        mGantryDelay -= dt;
    }
    const Vector3d bone = SoundPosition();
    const Vector3d pad = mGameObject->GetPosition();
    // Both arrays follow the order of kSoundKeys. The hangar sound is wanted at all times and is
    // placed kHangarDrop below the pad.
    const bool wanted[kSoundCount] = {(mPadFlags & kGantryMoving) != 0 && mGantryDelay <= 0.0f,
                                      (mPadFlags & kSteamIssuing) != 0, (mPadFlags & kClaxon) != 0,
                                      true};
    const Vector3d where[kSoundCount] = {bone, bone, pad, pad - Vector3d(0.0f, 0.0f, kHangarDrop)};
    for (int32_t i = 0; i < kSoundCount; ++i) {
        SoundSlot& slot = mSounds[i];
        if ((mPadFlags & (1u << i)) == 0) {
            continue;
        }
        if (!wanted[i]) {
            if (slot.emitter != nullptr) {
                slot.emitter->Stop();
                slot.emitter.reset();
            }
            continue;
        }
        // A sound still playing only has its position refreshed; starting it again here would
        // restart it every frame.
        if (slot.emitter != nullptr && slot.emitter->IsPlaying()) {
            slot.emitter->Update(where[i]);
            continue;
        }
        // Not started, or run out: (re)started; the hangar hum loops.
        if (slot.emitter == nullptr) {
            slot.emitter = std::make_unique<SoundEmitter>(*sound);
        }
        (void)slot.emitter->StartExplicit(slot.name, slot.range * kNearFactor, slot.range,
                                          slot.volume, i == kHangar, where[i],
                                          FILE_LOCAL::kPlayFlags);
    }
}
