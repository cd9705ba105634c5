// What others see and hear of a soldier's implants (the start and end
// sounds, a loop per running implant, the personal shield's tint, the
// surge's toe effects) and the small keyed-effect map those and the carried
// ball's effect live in.
#include "core/FileLocal.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientBall.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/properties/PropertiesManager.h"

namespace {
namespace FILE_LOCAL {

// Turns implant state changes into sounds and effects on the soldier. OnImplantStateChanged is the
// entry point: it takes the implant's record by type, queues one-shot sounds, and keeps the
// looping emitters in mImplantLoops in step with the bits of mImplantLoopMask. Attached effects
// live in mKeyedEffects under small integer keys, so the ball carrier's effect and the two surge
// effects can be started, hidden, shown and removed independently. An effect must have been
// started under its key before it can be hidden or shown.
constexpr int32_t kPersonalShieldImplant = 5;
constexpr int32_t kSurgeImplant = 9;
constexpr int32_t kCarrierKey = 0;
constexpr int32_t kSurgeLeftKey = 1;
constexpr int32_t kSurgeRightKey = 2;
// Indices into the body's foot bones: "Bip01_R_Toe0", "Bip01_L_Toe0".
constexpr size_t kRightToe = 1;
constexpr size_t kLeftToe = 2;
// Effects on a mesh that stay until terminated.
constexpr uint32_t kInfiniteEffect = 2;
constexpr uint32_t kOwnImplantSoundFlags = 44;
constexpr uint32_t kOtherImplantSoundFlags = 64;
constexpr uint32_t kOwnImplantLoopFlags = 44;
constexpr uint32_t kShieldTint = 0x80ffffffu;

// Returns null when the properties manager does not exist yet or the type has no name, so callers
// must test the result.
const ImplantProperties* ImplantRecord(int32_t type) {
    PropertiesManager* properties = PropertiesManager::Instance();
    const StringRef name = ImplantNameFromType(type);
    return properties != nullptr && !name.IsNull() ? properties->FindImplantProperties(name)
                                                   : nullptr;
}

bool Named(const SoundEntry& entry) {
    return !entry.name.IsNull() && entry.name.c_str()[0] != '\0';
}

}  // namespace FILE_LOCAL
}  // namespace

void AvatarLooks::OnImplantEvent(int32_t type) {
    mSoldier.OnImplantStateChanged(type, Implants::kStateReady);
    mSoldier.Arms().ReplayPendingHolster();
}

// The range check comes before the shift, because a negative or too large type would make 1u <<
// type undefined. Type 5, for example, owns bit 0x20 of the loop mask.
void ClientAvatar::OnImplantStateChanged(int32_t type, int32_t state) {
    using namespace FILE_LOCAL;
    if (type < 0 || type >= kImplantTypes) {
        return;
    }
    const uint32_t bit = 1u << type;
    const ImplantProperties* record = ImplantRecord(type);
    if (!mSounds.AreVoicesMuted() && record != nullptr) {
        // Deactivating is caught here and only queues its sound, so a running loop plays on
        // through that state. It is stopped by the last branch, when a later state such as ready
        // arrives.
        if (state == Implants::kStateActivating || state == Implants::kStateDeactivating) {
            mControls.QueueSoundEntry(
                state == Implants::kStateActivating ? record->activateSound
                                                    : record->deactivateSound,
                IsLocalPlayer() ? kOwnImplantSoundFlags : kOtherImplantSoundFlags);
        } else if (state == Implants::kStateActive) {
            SoundSystem* sound = Sounds();
            // A repeated active notice finds the bit set and leaves the running loop alone instead
            // of starting a second one over it.
            if ((mSounds.mImplantLoopMask & bit) == 0 && Named(record->loopingActiveSound) &&
                sound != nullptr) {
                auto [entry, inserted] = mSounds.mImplantLoops.try_emplace(type, nullptr);
                if (inserted) {
                    entry->second = std::make_unique<SoundEmitter>(*sound);
                    Vector3d centre;
                    GetCenter(centre);
                    (void)entry->second->Start(record->loopingActiveSound, true, centre,
                                               IsLocalPlayer() ? kOwnImplantLoopFlags : 0u);
                    mSounds.mImplantLoopMask |= bit;
                }
            }
        } else if ((mSounds.mImplantLoopMask & bit) != 0) {
            if (auto found = mSounds.mImplantLoops.find(type);
                found != mSounds.mImplantLoops.end()) {
                found->second->Stop();
                mSounds.mImplantLoops.erase(found);
            }
            // The bit goes together with the emitter; left set, it would keep the loop from
            // starting at the next activation.
            mSounds.mImplantLoopMask &= ~bit;
        }
    }
    if (type == kPersonalShieldImplant && IsInView() &&
        (state == Implants::kStateActive || state == Implants::kStateDeactivating)) {
        const ClientGameObjectProperties* properties = GetProperties();
        const StringRef material =
            properties != nullptr ? properties->impactEffect : StringRef::NullName();
        if (state == Implants::kStateActive) {
            StartSurfaceEffect(material, kShieldTint, 0.2f, 0.2f, 0.5f, 1);
        } else {
            StartSurfaceEffect(material, kShieldTint, 0.0f, 0.2f, 0.2f, 1);
        }
    }
    if (type == kSurgeImplant) {
        if (state == Implants::kStateActive) {
            static const StringRef kSurge = InternName("surge_effect");
            (void)StartKeyedEffect(kSurgeLeftKey, kSurge, mFootBones[kLeftToe]);
            (void)StartKeyedEffect(kSurgeRightKey, kSurge, mFootBones[kRightToe]);
            // The effects are started even for a cloaked soldier and then hidden, so that their
            // entries exist when the cloak drops and ShowKeyedEffect looks for them.
            if (mGameObject->IsCloaked()) {
                (void)HideKeyedEffect(kSurgeLeftKey);
                (void)HideKeyedEffect(kSurgeRightKey);
            }
        } else if (state == Implants::kStateReady) {
            // Removal waits for the ready state, so the toe effects last through deactivation.
            mLooks.RemoveKeyedEffect(kSurgeLeftKey);
            mLooks.RemoveKeyedEffect(kSurgeRightKey);
        }
    }
}

// The emitter stays owned by the map, so the pointer holds only until the loop is stopped or
// released; null means no loop runs for the type.
const SoundEmitter* AvatarSounds::GetImplantLoop(int32_t type) const {
    const auto found = mImplantLoops.find(type);
    return found != mImplantLoops.end() ? found->second.get() : nullptr;
}

void AvatarSounds::FollowImplantLoops(const Vector3d& centre) {
    for (auto& [type, emitter] : mImplantLoops) {
        emitter->Update(centre);
    }
}

void AvatarSounds::ReleaseImplantLoops() {
    for (auto& [type, emitter] : mImplantLoops) {
        emitter->Stop();
    }
    // Map and mask are emptied together, since OnImplantStateChanged starts a loop only where the
    // mask bit is clear.
    mImplantLoops.clear();
    mImplantLoopMask = 0;
}

// Starting under a key already in use reuses its holder with the new name and makes it visible
// again. A null name is refused before the map is touched, so an effect already there stays. True
// means the entry was set up, not that the engine started the effect.
bool ClientAvatar::StartKeyedEffect(int32_t key, StringRef name, int32_t bone) {
    if (name.IsNull()) {
        return false;
    }
    KeyedEffect& entry = mKeyedEffects.try_emplace(key, Engine()).first->second;
    entry.name = name;
    entry.hidden = false;
    (void)entry.effect.StartAttached(name, GetMeshSequence(0), bone, FILE_LOCAL::kInfiniteEffect);
    return true;
}

bool ClientAvatar::HideKeyedEffect(int32_t key) {
    const auto found = mKeyedEffects.find(key);
    if (found == mKeyedEffects.end()) {
        return false;
    }
    found->second.effect.Hide();
    found->second.hidden = true;
    return true;
}

bool ClientAvatar::ShowKeyedEffect(int32_t key) {
    const auto found = mKeyedEffects.find(key);
    if (found == mKeyedEffects.end()) {
        return false;
    }
    found->second.effect.Show();
    found->second.hidden = false;
    return true;
}

void AvatarLooks::RemoveKeyedEffect(int32_t key) {
    // The holder ends its effect as it goes.
    (void)mSoldier.mKeyedEffects.erase(key);
}

const AvatarLooks::KeyedEffect* AvatarLooks::GetKeyedEffect(int32_t key) const {
    const auto found = mSoldier.mKeyedEffects.find(key);
    return found != mSoldier.mKeyedEffects.end() ? &found->second : nullptr;
}

// Cloaking wins over the request: with on true and the soldier cloaked, the entries are hidden.
// The two calls look the key up again but neither add nor erase entries, so the loop's iterator
// stays valid.
void AvatarLooks::ShowKeyedEffects(bool on) {
    const bool shown = on && !mSoldier.mGameObject->IsCloaked();
    for (auto& [key, entry] : mSoldier.mKeyedEffects) {
        (void)(shown ? mSoldier.ShowKeyedEffect(key) : mSoldier.HideKeyedEffect(key));
    }
}

// Gives the null name when the carried object has no ClientBall, and StartKeyedEffect then refuses
// to start anything.
StringRef AvatarLooks::GetCarrierEffectName() const {
    const auto* ball = As<const ClientBall>(mSoldier.Of(mSoldier.GetAvatar()->GetCarriedBall()));
    return ball != nullptr ? ball->GetCarriedEffectName() : StringRef::NullName();
}

void AvatarLooks::UpdateBallCarrierEffect() {
    const Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.HasCarriedBall() && avatar.GetCarriedModuleType() == 0) {
        (void)mSoldier.StartKeyedEffect(FILE_LOCAL::kCarrierKey, GetCarrierEffectName(), 0);
    } else {
        RemoveKeyedEffect(FILE_LOCAL::kCarrierKey);
    }
}
