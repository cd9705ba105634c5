// The client weapon's answers to the shared weapon's notices and what a shot
// looks and sounds like: muzzle flash and eject keys, fire animations, fire
// sounds, recoil, looping fire, the infinite fire effect, charge-up, beams
// and the loss of the weapon.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameLockOn.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponFireMode.h"

namespace {
namespace FILE_LOCAL {

using Mode = ClientWeaponFireMode;
using Flags = ClientWeapon::PlayFlags;

// Each pair goes through PickFlags, which turns it into the single flag word of the sound request.
constexpr Flags kShotFlags{12, 1};
constexpr Flags kWeaponFlags{44, 65};
constexpr Flags kDryFlags{44, 1};
constexpr Flags kFixed2{2, 2};
// The shared weapon's state bit the controller change restarts firing by.
constexpr uint32_t kStateRestartFiring = 8;
// A 3-D fire sound starts fading at this part of its range.
constexpr float kNearFactor = 0.075f;
constexpr float kSpinupMinDistance = 0.5f, kSpinupRange = 30.0f;
constexpr uint32_t kSpinupFlag = 0x20;

}  // namespace FILE_LOCAL
}  // namespace

// --- commands -------------------------------------------------------------------------------

void ClientWeapon::PlayWeaponSound(const SoundEntry& entry, PlayFlags flags) {
    DeferredCommandQueue* queue = Queue();
    // Sound names may be unset in the properties, so callers pass entries on unchecked and the
    // empty ones are dropped here.
    if (queue == nullptr || !contentname::IsSet(entry.name)) {
        return;
    }
    // The sound is placed at the weapon's centre at the time of the call. The entry's second value
    // is its range and goes into the request ahead of the first; swapping them would still
    // compile.
    Vector3d centre;
    GetCenter(centre);
    (void)queue->QueueSound(
        SoundRequest(entry.name, 1, centre, entry.second, entry.first, PickFlags(flags)));
}

void ClientWeapon::EffectCommand(uint32_t kind, StringRef key, float seconds, size_t package,
                                 int32_t index) {
    // The package handle is looked up now and stored in the command, not when the command runs. A
    // package that is not loaded drops the command quietly, so most callers need no test of their
    // own.
    DeferredCommandQueue* queue = Queue();
    const engine3d::E3DHandle handle = Package(package);
    if (queue == nullptr || handle.IsNull()) {
        return;
    }
    EffectPackageCommand command;
    command.kind = kind;
    command.package = handle;
    command.key = key;
    command.index = index;
    command.time = seconds;
    (void)queue->QueueEffectPackageCommand(command);
}

void ClientWeapon::PlayOn(engine3d::E3DHandle system, StringRef name, float speed, bool restart) {
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || system.IsNull()) {
        return;
    }
    AnimationRequest request;
    request.system = system;
    request.name = name;
    // A restart goes out at speed 1.0 whatever speed was passed; the speed argument counts only
    // for a plain play.
    request.index = restart ? AnimationRequest::kByNameAfterRelease : AnimationRequest::kByName;
    request.speed = restart ? 1.0f : speed;
    (void)queue->QueueAnimationRequest(request);
}

void ClientWeapon::PlayOnRange(StringRef name, float speed, bool restart) {
    // The range is half open and is used to index mAnimationSystems directly, so the systems must
    // exist for all of it.
    const auto [first, end] = GetFireMeshRange();
    for (size_t i = first; i < end; ++i) {
        PlayOn(mAnimationSystems[i], name, speed, restart);
    }
}

StringRef ClientWeapon::FireEffectKey(uint32_t index) const {
    // The static empty list gives the reference something that outlives this statement when the
    // weapon has no properties.
    static const std::vector<StringRef> kNone;
    const std::vector<StringRef>& keys =
        mWeaponProperties != nullptr ? mWeaponProperties->GetFireEffectKeys() : kNone;
    if (keys.empty()) {
        return StringRef::NullName();
    }
    // An offset past the list takes the first key.
    return index < keys.size() ? keys[index] : keys[0];
}

StringRef ClientWeapon::ActiveEffectKey() const {
    static const StringRef kActive = InternName("active");
    static const StringRef kEmpire[3] = {InternName("active_au"), InternName("active_ol"),
                                         InternName("active_zu")};
    // Only weapons flagged with kEmpireEffect have a key per empire; the rest, and those without
    // properties, use the plain one.
    if (mWeaponProperties == nullptr ||
        !mWeaponProperties->TestWeaponClientFlag(ClientWeaponProperties::kEmpireEffect)) {
        return kActive;
    }
    const int32_t empire = mGameObject->GetEmpire();
    // The range test guards the three-entry table: empire 1 takes "active_ol", while 3 or -1 falls
    // back to "active".
    return empire >= 0 && empire <= 2 ? kEmpire[empire] : kActive;
}

// --- notices -------------------------------------------------------------------------------

void ClientWeapon::WatchParent(GameObject* parent) {
    // For each code the old watch is taken off before the new one is put on, so passing the
    // present parent again still ends with it watched.
    for (uint32_t code : {static_cast<uint32_t>(GameObject_ChildAdded),
                          static_cast<uint32_t>(Avatar_HeldObjectChanged)}) {
        Watch(mWatchedParent, code, false);
        Watch(parent, code, true);
    }
    mWatchedParent = parent;
}

void ClientWeapon::Notify(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    Weapon* weapon = GetWeapon();
    // Notices arrive here both for this weapon and for the objects it watches, such as its parent,
    // so most cases first ask whose notice it is.
    const bool own = message->mSubject == mGameObject;
    const ClientWeaponFireMode* mode = ClientMode();
    const auto has = [&](uint32_t flag) { return mode != nullptr && mode->HasFlag(flag); };
    // Without the shared weapon the cases are skipped, but the base class further down still gets
    // the message.
    if (weapon != nullptr) {
        switch (message->mCode) {
            case GameObject_ControllerChanged:
                if (own) {
                    // Firing resumes only in the hands of a holder and only if the state bit asks
                    // for it. The refire timing is reset before the start, and the bit is cleared
                    // so that one request restarts firing once.
                    if (Holder() != nullptr && weapon->TestState(FILE_LOCAL::kStateRestartFiring)) {
                        mWeaponFlags.Set(kHudDirty);
                        weapon->ResetRefire();
                        weapon->StartFiring();
                        weapon->AssignState(FILE_LOCAL::kStateRestartFiring, false);
                    }
                    // This happens on every change of controller, restart or not, so that
                    // GetWeaponAimPoint and Render stop using a point tracked under the previous
                    // one.
                    mWeaponFlags.Clear(kTrackedPoint);
                }
                break;
            case GameObject_ChildAdded:
                if (message->mSubject == mWatchedParent) {
                    mWeaponFlags.Set(kHudDirty);
                }
                break;
            case Avatar_HeldObjectChanged:
                // The holder draws or puts away this weapon.
                if (message->mSubject != nullptr && message->mSubject == mWatchedParent) {
                    const auto* change = static_cast<AvatarHeldObjectChangedMessage*>(message);
                    // The first object of the change is the one drawn and the second the one put
                    // away. Changes between other objects of the same holder are ignored.
                    if (change->GetFirst() == mGameObject) {
                        // A dead holder's hands make no sound.
                        OnDrawn(message->mSubject->IsDestroyed());
                    } else if (change->GetSecond() == mGameObject) {
                        OnHolstered();
                    }
                }
                break;
            case Weapon_ComponentDamageChanged:
                if (own) {
                    const int32_t component =
                        static_cast<ComponentDamageStatusChangedMessage*>(message)->mComponent;
                    static const StringRef kOfflineKey = InternName("offline");
                    if (component == Weapon::kComponentOffline) {
                        const bool damaged = weapon->IsComponentDamaged(component);
                        // kOffline remembers which fade was queued last, so a repeated notice with
                        // the same state does not start the effect a second time or fade it out
                        // twice.
                        if (damaged && !mWeaponFlags.Test(kOffline)) {
                            mWeaponFlags.Set(kOffline);
                            EffectCommand(EffectPackageCommand::kFadeInKey, kOfflineKey, 0.5f);
                        } else if (!damaged && mWeaponFlags.Test(kOffline)) {
                            mWeaponFlags.Clear(kOffline);
                            EffectCommand(EffectPackageCommand::kFadeOutKey, kOfflineKey, 0.5f);
                        }
                    } else if (component == Weapon::kComponentDestroyed) {
                        // ShutDown runs for damage and repair alike, because both need new meshes
                        // and packages. It has to come before the effects below: EffectCommand
                        // takes the package handle at the call, and ShutDown destroys the old
                        // packages.
                        ShutDown();
                        if (weapon->IsComponentDamaged(component)) {
                            // The one-time burst is queued only for a drawn weapon, while the
                            // lasting idle effect and the sound do not depend on that.
                            if (mFlags.Test(Flag::kDrawn)) {
                                EffectCommand(EffectPackageCommand::kTriggerKey,
                                              InternName("destroyed"), 0.0f);
                            }
                            EffectCommand(EffectPackageCommand::kFadeInKey,
                                          InternName("destroyed_idle"), 0.5f);
                            if (mWeaponProperties != nullptr) {
                                PlayWeaponSound(mWeaponProperties->destroyedSound,
                                                FILE_LOCAL::kFixed2);
                            }
                        }
                    }
                }
                break;
            case GameObject_Flag11Changed:
                // Only the flag going off resets the refire; the notice of it going on does
                // nothing here.
                if (own && !mGameObject->TestFlag(GameObject::kFlag11)) {
                    weapon->ResetRefire();
                }
                break;
            case GameObject_ParentChanged:
                if (own) {
                    const auto* change = static_cast<GameObjectParentChangedMessage*>(message);
                    weapon->AssignState(Weapon::kStateCountsAmmo, false);
                    mWeaponFlags.Set(kHudDirty);
                    (void)weapon->SelectUsableFireMode();
                    // From here on the new parent's notices, such as a held-object change, reach
                    // this handler and the old parent's no longer do.
                    WatchParent(change->mNewParent);
                    ApplyAmmoSwap();
                }
                break;
            case GameObject_Deleting:
                // The weapon keeps plain pointers to these objects, so each has to be dropped when
                // its object goes, or it would dangle.
                if (message->mSubject != nullptr && message->mSubject == mWatchedObject) {
                    Watch(mWatchedObject, GameObject_Deleting, false);
                    mWatchedObject = nullptr;
                } else if (message->mSubject != nullptr && message->mSubject == mAimTarget) {
                    SetAimTarget(nullptr);
                }
                // This is a test of its own and not another else branch, since the object going
                // away may be the parent as well as the aim target or the watched object.
                if (message->mSubject == mWatchedParent) {
                    mWatchedParent = nullptr;
                }
                break;
            case GameObject_StateChanged:
                if (own) {
                    const auto* change = static_cast<GameObjectStateChangedMessage*>(message);
                    // Only the removal of the targeting state matters here. The tones need a
                    // session to be stopped, but kTargetingDue is set with or without one.
                    if (change->mKind == GameObjectState::kTargeting && change->mAdded == 0) {
                        if (SessionFace* game = Session()) {
                            game->LockOn().StopTargetTones(*weapon);
                        }
                        mWeaponFlags.Set(kTargetingDue);
                    }
                }
                break;
            case GameObject_SubStateChanged:
                if (own) {
                    const auto* change = static_cast<GameObjectSubStateChangedMessage*>(message);
                    SessionFace* game = Session();
                    if (change->mKind == GameObjectState::kTargeting && game != nullptr) {
                        // Sub-state 1 starts the seek tone and 2 the lock tone; other values leave
                        // the tones as they are.
                        if (change->mValue == 1) {
                            game->LockOn().StartTargetSeekTone(*weapon);
                        } else if (change->mValue == 2) {
                            game->LockOn().StartTargetLockTone(*weapon);
                        }
                    }
                }
                break;
            case Weapon_FiringChanged:
                if (own) {
                    OnFiringStateChanged();
                }
                break;
            case Weapon_Fired:
                if (own) {
                    // A mode with an infinite fire effect shows nothing per shot;
                    // OnFiringStateChanged fades its effect in and out instead.
                    if (!has(FILE_LOCAL::Mode::kInfiniteFireEffect)) {
                        // All three conditions must hold to keep the shot back. With a fire delay
                        // but 2 rounds of a burst remaining, for example, the shot shows at once.
                        if (weapon->GetFireDelay() != 0 && weapon->GetBurstRemaining() == 0 &&
                            has(FILE_LOCAL::Mode::kDelayFireFx)) {
                            // The first shot of a delayed mode only warns; the
                            // shot shows when the delay has run.
                            if (!SoundOff() && mode != nullptr) {
                                PlayWeaponSound(mode->delayedFireSound, FILE_LOCAL::kWeaponFlags);
                            }
                        } else {
                            ShowShot();
                            // The flag is set for ordinary shots too. It is what makes
                            // EndDelayedFire trigger the cool-down effect once firing ends.
                            mWeaponFlags.Set(kDelayedFire);
                        }
                    }
                    mWeaponFlags.Set(kHudDirty);
                }
                break;
            case Weapon_OutOfAmmunition:
                if (own) {
                    // Each continuous effect is ended under the same mode flag that starts it, and
                    // the stop methods ignore a call when their effect is not running.
                    if (has(FILE_LOCAL::Mode::kLoopingFireSound)) {
                        StopLoopingFire();
                    }
                    if (has(FILE_LOCAL::Mode::kInfiniteFireEffect)) {
                        StopInfiniteFireEffect();
                    }
                    if (HasChargeTime()) {
                        EndChargeUp();
                    }
                    // An out-of-ammunition notice can also come from a lack of stamina; the player
                    // is then told how much the current mode needs, provided there is a HUD to
                    // print to.
                    if (!weapon->HasStaminaToFire()) {
                        SessionFace* game = Session();
                        const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
                        if (hud != nullptr) {
                            hud->chat->PrintChatLocalized(
                                "@NotEnoughStaminaToFire",
                                {std::to_string(weapon->GetStaminaRequired(-1))});
                        }
                    }
                    StopBeam();
                    PlayDryFireSound();
                    EndDelayedFire();
                }
                break;
            case Weapon_CannotFire:
                if (own) {
                    if (has(FILE_LOCAL::Mode::kLoopingFireSound)) {
                        StopLoopingFire();
                    }
                    if (has(FILE_LOCAL::Mode::kInfiniteFireEffect)) {
                        StopInfiniteFireEffect();
                    }
                    StopBeam();
                    if (!SoundOff()) {
                        // This sound does not come from the weapon's properties but is the same
                        // for all weapons, with a range of 30.
                        const SoundEntry jammed{InternName("weapon_jammed.wav"), 0.7f, 30.0f};
                        PlayWeaponSound(jammed, FILE_LOCAL::kDryFlags);
                    }
                }
                break;
            case Weapon_FireModeChanged:
                if (own) {
                    // A weapon that is not active changes mode without effects or targeting work;
                    // only its HUD display is marked for an update.
                    if (mGameObject->TestFlag(GameObject::kFlagActive)) {
                        OnFireModeChanged(weapon->GetFireMode());
                        mFireModeAux = 0;
                        UpdateTargetingState();
                    }
                    mWeaponFlags.Set(kHudDirty);
                }
                break;
            case Weapon_ChargeComplete:
                // mFireLoopSound also carries the sound that StartChargeUp plays, so a completed
                // charge ends it. It is released before UpdateLoopSounds runs, which then finds no
                // old emitter.
                if (own && mFireLoopSound != nullptr && mFireLoopSound->IsPlaying()) {
                    mFireLoopSound->Stop();
                    mFireLoopSound.reset();
                    UpdateLoopSounds();
                }
                break;
            case Weapon_ChargeDrained:
                if (own) {
                    OnChargeDrain();
                }
                break;
            case Weapon_EnabledChanged:
                if (own) {
                    UpdateTargetingState();
                }
                break;
            default:
                break;
        }
    }
    ClientInventoryObject::Notify(message);
    // A weapon whose type changed in the player's hands shows afresh.
    if (own && message->mCode == GameObject_PropertiesChanged) {
        const ClientGameObject* container = GetContainerObject();
        SessionFace* game = Session();
        const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
        // The session pointer needs no test of its own here, since a HUD is only found through a
        // session.
        if (container != nullptr && hud != nullptr &&
            container->GetGameObject() == game->GetPlayerObject()) {
            hud->player->RefreshActiveItems();
        }
    }
}

bool ClientWeapon::HandleAction(uint32_t code) {
    Weapon* weapon = GetWeapon();
    if (weapon == nullptr) {
        return ClientInventoryObject::HandleAction(code);
    }
    // The action codes are character values. The ones without a case here go on to the base class.
    switch (code) {
        case '$':
            weapon->AssignState(Weapon::kStateEmpty, false);
            return true;
        case '%':
            weapon->AssignState(Weapon::kStateEmpty, true);
            return true;
        case '&':
            weapon->SetEnabled(true, true);
            return true;
        case '\'':
            weapon->SetEnabled(false, true);
            return true;
        case '(': {
            // The effect needs a drawn weapon with a package, but the sound is played either way.
            if (!Package().IsNull() && mFlags.Test(Flag::kDrawn)) {
                EffectCommand(EffectPackageCommand::kTriggerKey, InternName("ammo_destroyed"),
                              0.0f);
            }
            if (const ClientWeaponFireMode* mode = ClientMode()) {
                PlayWeaponSound(mode->ammoDestroyedSound, FILE_LOCAL::kFixed2);
            }
            return true;
        }
        default:
            return ClientInventoryObject::HandleAction(code);
    }
}

// --- one shot --------------------------------------------------------------------------------

void ClientWeapon::PlayMuzzleEffect() {
    const uint32_t m = CurrentMode();
    const ClientWeaponFireMode* mode = ClientMode();
    const Weapon* weapon = GetWeapon();
    // The test for empty muzzle names also protects the remainder further down, which divides by
    // their number.
    if (!IsOnShow() || mode == nullptr || mode->muzzleNames.empty() || weapon == nullptr) {
        return;
    }
    const bool common = mode->HasFlag(FILE_LOCAL::Mode::kCommonMesh);
    const auto mesh = static_cast<size_t>(GetFireMeshIndex(common ? 0 : static_cast<int32_t>(m)));
    if (Package(mesh).IsNull()) {
        return;
    }
    const uint32_t counter = GetShotCounter(-1);
    uint32_t k = 0;
    if (weapon->IsKnife()) {
        // A knife does not cycle: mode 0 takes key 0 and any other mode takes key 2.
        k = m == 0 ? 0 : 2;
    } else if (mGameObject->GetTypeId() == ObjectClassId::RemoteElectronicsKit &&
               !weapon->HasAlternateWeaponType()) {
        // The kit shows the effect of the selected hack; a negative selection is raised to 0
        // before the cast, which would otherwise make it a huge index.
        k = static_cast<uint32_t>(std::max(mSelectedHackEffect, 0));
    } else {
        const int32_t offset =
            mWeaponProperties != nullptr ? mWeaponProperties->GetFireEffectIndex(m) : 0;
        // The mode's offset selects its group of keys and the counter cycles inside it. With
        // offset 2, two muzzle names and a counter of 5, k is 2 + 1 = 3.
        k = static_cast<uint32_t>(offset) +
            counter % static_cast<uint32_t>(mode->muzzleNames.size());
    }
    EffectCommand(EffectPackageCommand::kTriggerKey, FireEffectKey(k), 0.0f, mesh);
    static const StringRef kEject = InternName("eject");
    // Eject keys cycle by the same counter but over their own list, so their cycle may differ in
    // length from that of the muzzle flashes. Without a list the common "eject" key is used.
    const StringRef eject = mode->ejectEffects.empty()
                                ? kEject
                                : mode->ejectEffects[counter % mode->ejectEffects.size()];
    EffectCommand(EffectPackageCommand::kTriggerKey, eject, 0.0f, mesh);
}

void ClientWeapon::ShowShot() {
    const uint32_t m = CurrentMode();
    const ClientWeaponFireMode* mode = ClientMode();
    const Weapon* weapon = GetWeapon();
    if (mode == nullptr || weapon == nullptr) {
        return;
    }
    const uint32_t counter = GetShotCounter(-1);
    // Flash and animation depend on the weapon being on show; the sound and the recoil below do
    // not.
    if (IsOnShow() && !mode->muzzleNames.empty()) {
        PlayMuzzleEffect();
        const bool common = mode->HasFlag(FILE_LOCAL::Mode::kCommonMesh);
        const auto mesh =
            static_cast<size_t>(GetFireMeshIndex(common ? 0 : static_cast<int32_t>(m)));
        static const StringRef kFire1 = InternName("fire01");
        static const StringRef kFire2 = InternName("fire02");
        // Alternating modes play "fire01" on even counter values and "fire02" on odd ones; other
        // modes stay with "fire01".
        const bool second = mode->HasFlag(FILE_LOCAL::Mode::kAlternatingFireAnims) && counter % 2;
        PlayOn(GetAnimationSystem(mesh), second ? kFire2 : kFire1, mode->fireAnimSpeed, false);
    }
    DeferredCommandQueue* queue = Queue();
    // Looping modes are left out because StartLoopingFire already runs one sound for the whole
    // time of firing.
    if (!SoundOff() && !mode->HasFlag(FILE_LOCAL::Mode::kLoopingFireSound) && queue != nullptr) {
        const SoundEntry* sound = &mode->fireSound;
        if (!weapon->IsMelee() || weapon->IsKnife()) {
            // Other than standard ammunition takes the alternate sound, but only if one is set;
            // otherwise the normal fire sound remains. Knives follow this rule too, although they
            // are melee weapons.
            if (!weapon->IsStandardAmmoLoaded() && contentname::IsSet(mode->altFireSound.name)) {
                sound = &mode->altFireSound;
            }
        } else {
            // A swing cycles fire, alternate and dry sounds.
            const uint32_t swing = counter % 3;
            sound = swing == 1   ? &mode->altFireSound
                    : swing == 2 ? &mode->dryFireSound
                                 : &mode->fireSound;
        }
        if (contentname::IsSet(sound->name)) {
            Vector3d centre;
            GetCenter(centre);
            SoundRequest request(sound->name, 1, centre, sound->second, sound->first,
                                 PickFlags(FILE_LOCAL::kShotFlags));
            // At normal pitch the request also states where the fading starts: a range of 100
            // gives a near distance of 7.5. Any other rate uses the pitched kind, for which no
            // near distance is set.
            if (mode->fireSoundPlaybackRate == 1.0f) {
                request.kind = SoundRequest::kExplicit;
                request.velocity = Vector3d();
                request.minDistance = FILE_LOCAL::kNearFactor * sound->second;
            } else {
                request.kind = SoundRequest::kAttenuatedWithPitch;
                request.pitch = mode->fireSoundPlaybackRate;
            }
            (void)queue->QueueSound(request);
        }
    }
    if (mode->HasFlag(FILE_LOCAL::Mode::kRecoils)) {
        mRecoilBone = mode->recoilBone;
        mRecoilDistance = mode->recoilDistance;
        const float time = mode->recoilTime;
        // A time of 0 would divide by zero in the speed below, and bones below 1 do not recoil.
        // The return skips nothing else because the recoil is the last step of the shot.
        if (time == 0.0f || mRecoilBone < 1) {
            return;
        }
        mRecoilOffset = 0.0f;
        // The bone travels the distance twice, out and back, within the recoil time. A distance of
        // 0.1 over 0.2 seconds gives a speed of 1.0, so it takes 0.1 seconds each way. A shot
        // during a recoil starts again from offset 0.
        mRecoilSpeed = mRecoilDistance * 2.0f / time;
        mWeaponFlags.Set(kRecoiling);
    }
}

void ClientWeapon::UpdateRecoil(float dt) {
    if (!mWeaponFlags.Test(kRecoiling) || mRecoilBone < 1) {
        return;
    }
    mRecoilOffset += dt * mRecoilSpeed;
    // Reaching either end turns the motion, so a full recoil takes exactly
    // its time: half out, half back.
    if (mRecoilSpeed > 0.0f) {
        // A long frame may overshoot, so the offset is set back to the limit: with distance 0.1,
        // speed 1.0 and a step of 0.15, it becomes 0.1 and the motion turns.
        if (mRecoilOffset >= mRecoilDistance) {
            mRecoilOffset = mRecoilDistance;
            mRecoilSpeed = -mRecoilSpeed;
        }
    } else if (mRecoilOffset <= 0.0f) {
        mRecoilOffset = 0.0f;
        mWeaponFlags.Clear(kRecoiling);
    }
    // This also runs on the step that clears kRecoiling, with an offset of 0, and so puts the bone
    // back at rest. Returning early there would leave it slightly displaced.
    if (engine3d::Engine3d* engine = Engine()) {
        (void)engine->SetPos(GetMeshSequence(0), mRecoilBone, Vector3d(-mRecoilOffset, 0, 0));
    }
}

void ClientWeapon::OnSessionShot(bool local, bool delayed) {
    (void)local;
    // A shot held back by its fire delay shows now; the others showed with
    // the shared weapon's own notice.
    if (delayed) {
        // The local flag has no influence: own and other players' shots take the same path.
        BeginDelayedFire();
    }
}

// --- continuous fire ----------------------------------------------------------------------

void ClientWeapon::OnFiringStateChanged() {
    Weapon* weapon = GetWeapon();
    const ClientWeaponFireMode* mode = ClientMode();
    if (weapon == nullptr) {
        return;
    }
    const auto has = [&](uint32_t flag) { return mode != nullptr && mode->HasFlag(flag); };
    bool show = false;
    // This is settled before UpdateFiring, while the stop branch below asks IsFiring afresh
    // afterwards. If that call ends the firing, the effects are stopped whatever was decided here.
    // Only the four continuous kinds of mode can set it.
    if (has(FILE_LOCAL::Mode::kLoopingFireSound) || has(FILE_LOCAL::Mode::kLoopingFireAnim) ||
        has(FILE_LOCAL::Mode::kInfiniteFireEffect) || has(FILE_LOCAL::Mode::kChargeupFireEffect)) {
        show = weapon->IsFiring() && !weapon->TestFlag(GameObject::kFlagBusy) &&
               !weapon->TestFlag(GameObject::kFlag11) &&
               !weapon->IsComponentDamaged(Weapon::kComponentOffline) &&
               !weapon->IsComponentDamaged(Weapon::kComponentDestroyed) && weapon->HasAmmoToFire();
    }
    (void)weapon->UpdateFiring();
    // The cloak flag follows the firing state in both directions, so it has to be set before the
    // branch for stopped firing returns.
    if (weapon->IsContinuousUse(-1)) {
        GameObject* root = weapon->GetRootParent();
        if (auto* avatar = As<ClientAvatar>(ClientGameObject::Of(root))) {
            avatar->SetCloakFiringFlag(weapon->IsFiring());
        }
    }
    if (!weapon->IsFiring()) {
        // The charge is released in the shared weapon first; the looks and sounds of the charge-up
        // end further down.
        if (HasChargeTime()) {
            weapon->ReleaseCharge();
        }
        if (has(FILE_LOCAL::Mode::kLoopingFireSound) || has(FILE_LOCAL::Mode::kLoopingFireAnim)) {
            StopLoopingFire();
        }
        if (has(FILE_LOCAL::Mode::kInfiniteFireEffect)) {
            StopInfiniteFireEffect();
        }
        if (has(FILE_LOCAL::Mode::kChargeupFireEffect)) {
            EndChargeUp();
        }
        if (mGameObject->GetTypeId() == ObjectClassId::Lazer) {
            mWeaponFlags.Clear(kLazerBeam);
            SessionFace* game = Session();
            ClientGameObject* root = ClientGameObject::Of(weapon->GetRootParent());
            // The flag is cleared on every carrier except the local player. Without a session
            // nobody counts as the local player.
            if (root != nullptr &&
                (game == nullptr || root->GetGameObject() != game->GetPlayerObject())) {
                root->SetFlag(Flag::kAutoTargetTouched, false);
            }
        }
        StopBeam();
        EndDelayedFire();
        return;
    }
    // The weapon is firing but may not show it, for example because it is offline or has no
    // ammunition, so nothing continuous is started.
    if (!show) {
        return;
    }
    if (has(FILE_LOCAL::Mode::kLoopingFireSound) || has(FILE_LOCAL::Mode::kLoopingFireAnim)) {
        StartLoopingFire();
    }
    // kInfiniteEffect keeps a second notice during the same firing from fading the effect in
    // again. Modes flagged for sync are not started here.
    if (has(FILE_LOCAL::Mode::kInfiniteFireEffect) &&
        !has(FILE_LOCAL::Mode::kInfiniteFireEffectSync) && !Package().IsNull() &&
        !mWeaponFlags.Test(kInfiniteEffect)) {
        mWeaponFlags.Set(kInfiniteEffect);
        const int32_t index =
            mWeaponProperties != nullptr ? mWeaponProperties->GetFireEffectIndex(CurrentMode()) : 0;
        EffectCommand(EffectPackageCommand::kFadeInKey, FireEffectKey(static_cast<uint32_t>(index)),
                      0.1f);
    }
    if (has(FILE_LOCAL::Mode::kChargeupFireEffect)) {
        StartChargeUp();
    }
    // A beam is reached only past the test above, so its mode must also have one of the four
    // continuous flags. The lazer is kept out of this path.
    if (weapon->UsesEffectRaytrace(-1) && mGameObject->GetTypeId() != ObjectClassId::Lazer) {
        StartBeam();
    }
}

// The pending end event, scheduled by StopInfiniteFireEffect, is cancelled before anything else,
// even if the loop already runs; otherwise the end of the previous burst could come due during the
// new one.
void ClientWeapon::StartLoopingFire() {
    (void)CancelTimedEvent(mFireEndEvent);
    const ClientWeaponFireMode* mode = ClientMode();
    const Weapon* weapon = GetWeapon();
    if (mWeaponFlags.Test(kLoopingFire) || mode == nullptr || weapon == nullptr) {
        return;
    }
    DeferredCommandQueue* queue = Queue();
    if (!SoundOff()) {
        const uint32_t flags = PickFlags(FILE_LOCAL::kShotFlags);
        Vector3d centre;
        GetCenter(centre);
        // The spin-up sound is only a name without a range of its own, so it uses the fixed
        // distances 0.5 and 30 and not those of the fire sound.
        if (contentname::IsSet(mode->fireSpinupSound) && queue != nullptr) {
            SoundRequest request(mode->fireSpinupSound, 1, centre, FILE_LOCAL::kSpinupRange, 1.0f,
                                 flags | FILE_LOCAL::kSpinupFlag);
            request.kind = SoundRequest::kExplicit;
            request.minDistance = FILE_LOCAL::kSpinupMinDistance;
            (void)queue->QueueSound(request);
        }
        if (contentname::IsSet(mode->fireSound.name)) {
            // A weapon that spins up during its fire delay gets no loop sound here. kLoopingFire
            // is still set, since StopLoopingFire does its main work only with that flag.
            if (!weapon->HasFireDelaySpinup(-1) && Sound() != nullptr) {
                mFireLoopSound = std::make_unique<SoundEmitter>(*Sound());
                mFireLoopSound->SetPitch(mode->fireSoundPlaybackRate);
                (void)mFireLoopSound->StartExplicit(
                    mode->fireSound.name, FILE_LOCAL::kNearFactor * mode->fireSound.second,
                    mode->fireSound.second, mode->fireSound.first, true, centre, flags);
            }
            mWeaponFlags.Set(kLoopingFire);
        }
    }
    static const StringRef kStart = InternName("fire01_start");
    static const StringRef kIdle = InternName("fire01_idle");
    static const StringRef kIdleKey = InternName("idle");
    const auto [first, end] = GetFireMeshRange();
    if (mode->HasFlag(FILE_LOCAL::Mode::kUseSpinupAnim)) {
        // The idle phase must wait for the slowest mesh: start animations of 0.4 and 0.65 seconds
        // schedule the event after 650 ms. Without an engine no length is known and the delay is
        // 0.
        float longest = 0.0f;
        engine3d::Engine3d* engine = Engine();
        for (size_t i = first; i < end; ++i) {
            PlayOn(mAnimationSystems[i], kStart, 1.0f, false);
            if (engine != nullptr) {
                longest =
                    std::max(longest, engine->GetAnimationDuration(mAnimationSystems[i], kStart));
            }
        }
        (void)CancelTimedEvent(mFireIdleEvent);
        mFireIdleEvent = ScheduleTimedEvent(
            kEventFireIdle, static_cast<uint32_t>(std::lround(longest * 1000.0f)), 0, 0, 0);
        // The idle animation is left to the event; falling through would replace the start
        // animation at once.
        return;
    }
    // A weapon that keeps its idle effect while firing is not faded out here, and StopLoopingFire
    // uses the same test so that it does not fade in an effect that never went away.
    const bool idleEffect =
        mWeaponProperties != nullptr &&
        mWeaponProperties->TestWeaponClientFlag(ClientWeaponProperties::kUseIdleEffectWhenFiring);
    for (size_t i = first; i < end; ++i) {
        PlayOn(mAnimationSystems[i], kIdle, mode->fireAnimSpeed, false);
        if (!idleEffect) {
            EffectCommand(EffectPackageCommand::kFadeOutKey, kIdleKey, 0.0f);
        }
    }
}

void ClientWeapon::StopLoopingFire() {
    (void)CancelTimedEvent(mFireIdleEvent);
    // The idle event has been cancelled before this test, so a spin-up that is still waiting
    // cannot go on to its idle animation after the stop.
    if (!mWeaponFlags.Test(kLoopingFire)) {
        return;
    }
    mWeaponFlags.Clear(kLoopingFire);
    if (mSpinDownEvent != nullptr) {
        (void)CancelTimedEvent(mSpinDownEvent);
    } else if (mFireLoopSound != nullptr) {
        mFireLoopSound->Stop();
        mFireLoopSound.reset();
    }
    const ClientWeaponFireMode* mode = ClientMode();
    if (!SoundOff() && mode != nullptr) {
        // A spin-down still sounding from the previous burst is cut off so that two do not
        // overlap.
        if (mSpinDownSound != nullptr) {
            mSpinDownSound->Stop();
            mSpinDownSound.reset();
        }
        // The spin-down sound has only a name as well, and borrows its range and first value from
        // the fire sound.
        if (contentname::IsSet(mode->fireSpindownSound) && Sound() != nullptr) {
            Vector3d centre;
            GetCenter(centre);
            mSpinDownSound = std::make_unique<SoundEmitter>(*Sound());
            (void)mSpinDownSound->StartExplicit(mode->fireSpindownSound,
                                                FILE_LOCAL::kNearFactor * mode->fireSound.second,
                                                mode->fireSound.second, mode->fireSound.first,
                                                false, centre, PickFlags(FILE_LOCAL::kWeaponFlags));
        }
    }
    const bool idleEffect =
        mWeaponProperties != nullptr &&
        mWeaponProperties->TestWeaponClientFlag(ClientWeaponProperties::kUseIdleEffectWhenFiring);
    if (!idleEffect) {
        EffectCommand(EffectPackageCommand::kFadeInKey, InternName("idle"), 0.5f);
    }
    // No end animation plays for a weapon with a charge time, whose charge-up has its own
    // "deactivate" animation, nor for a synchronised infinite effect, for which
    // StopInfiniteFireEffect schedules an end event.
    if (HasChargeTime() || mode == nullptr ||
        (mode->HasFlag(FILE_LOCAL::Mode::kInfiniteFireEffect) &&
         mode->HasFlag(FILE_LOCAL::Mode::kInfiniteFireEffectSync))) {
        return;
    }
    PlayOnRange(InternName("fire01_end"), 1.0f, true);
}

void ClientWeapon::StopInfiniteFireEffect() {
    // The flag makes repeated stops harmless, which matters as several notices and ShutDown call
    // this without knowing whether the effect runs.
    if (Package().IsNull() || !mWeaponFlags.Test(kInfiniteEffect)) {
        return;
    }
    mWeaponFlags.Clear(kInfiniteEffect);
    // The key is worked out again from the mode current at this moment, by the same rule as at the
    // start, so the fade reaches the effect only while the mode still gives the same key.
    const int32_t index =
        mWeaponProperties != nullptr ? mWeaponProperties->GetFireEffectIndex(CurrentMode()) : 0;
    EffectCommand(EffectPackageCommand::kFadeOutKey, FireEffectKey(static_cast<uint32_t>(index)),
                  0.4f);
    const ClientWeaponFireMode* mode = ClientMode();
    if (mode != nullptr && mode->HasFlag(FILE_LOCAL::Mode::kInfiniteFireEffectSync)) {
        (void)CancelTimedEvent(mFireEndEvent);
        // The 400 ms equal the 0.4 second fade-out above, so the event comes due as the effect has
        // faded. Change the two together.
        mFireEndEvent = ScheduleTimedEvent(kEventFireEnd, 400, 0, 0, 0);
    }
}

// --- charge-up -----------------------------------------------------------------------------

void ClientWeapon::StartChargeUp() {
    // The charge-up shares this emitter with looping fire, so whatever still plays there is
    // stopped before a new one takes its place.
    if (mFireLoopSound != nullptr) {
        mFireLoopSound->Stop();
        mFireLoopSound.reset();
    }
    const ClientWeaponFireMode* mode = ClientMode();
    // The spin-up name supplies the sound, while its range and first value come from the fire
    // sound.
    if (mode != nullptr && contentname::IsSet(mode->fireSpinupSound) && Sound() != nullptr &&
        !SoundOff()) {
        Vector3d centre;
        GetCenter(centre);
        mFireLoopSound = std::make_unique<SoundEmitter>(*Sound());
        (void)mFireLoopSound->Restart(mode->fireSpinupSound, mode->fireSound.second,
                                      mode->fireSound.first, false, centre, PickFlags({12, 65}));
    }
    StartChargeEffect();
    PlayOnRange(InternName("activate"), 1.0f, false);
    // EndChargeUp plays "deactivate" only if this flag is set, which pairs each closing animation
    // with an earlier "activate".
    mWeaponFlags.Set(kChargingUp);
}

void ClientWeapon::StartChargeEffect() {
    engine3d::Engine3d* engine = Engine();
    // The old effect is faded before its handle is given up; once overwritten, nothing here could
    // end it. This also happens when no new effect can be made below.
    if (engine != nullptr && !mChargeEffect.IsNull()) {
        (void)engine->FadeOut(mChargeEffect, 0.2f, true);
        mChargeEffect = engine3d::E3DHandle();
    }
    const engine3d::E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull() || Package().IsNull()) {
        return;
    }
    const int32_t index = engine->GetEffectIndex(Package(), InternName("chargeup"));
    // A negative index means that the package has no "chargeup" effect, which simply leaves the
    // weapon without one.
    if (index < 0) {
        return;
    }
    mChargeEffect = engine->CreateEffect(engine->GetActualEffectName(Package(), index), nullptr,
                                         nullptr, mesh, engine->GetBoneIndex(Package(), index), 3);
    // Off show the effect is created and then hidden, not skipped, so its handle is there for
    // EndChargeUp to fade.
    if (!IsOnShow() && !mChargeEffect.IsNull()) {
        (void)engine->HideEffect(mChargeEffect);
    }
}

// Sound, effect and animation are each ended by their own test, so a call that finds no charge-up,
// as from ShutDown, does nothing.
void ClientWeapon::EndChargeUp() {
    if (mFireLoopSound != nullptr) {
        mFireLoopSound->Stop();
        mFireLoopSound.reset();
    }
    if (engine3d::Engine3d* engine = Engine(); engine != nullptr && !mChargeEffect.IsNull()) {
        (void)engine->FadeOut(mChargeEffect, 0.2f, true);
        mChargeEffect = engine3d::E3DHandle();
    }
    if (mWeaponFlags.Test(kChargingUp)) {
        mWeaponFlags.Clear(kChargingUp);
        PlayOnRange(InternName("deactivate"), 1.0f, true);
    }
}

void ClientWeapon::OnChargeDrain() {
    const Weapon* weapon = GetWeapon();
    if (!SoundOff() && mWeaponProperties != nullptr) {
        PlayWeaponSound(mWeaponProperties->GetAltReloadSound(CurrentMode()), FILE_LOCAL::kDryFlags);
    }
    // A drain notice by itself only plays the sound; the charge-up look ends once there is no
    // ammunition left to fire.
    if (weapon != nullptr && !weapon->HasAmmoToFire()) {
        EndChargeUp();
    }
}

// --- beams ----------------------------------------------------------------------------------

uint32_t ClientWeapon::BeamCollisionFlags(int32_t empire, const ProjectileProperties* projectile) {
    // A projectile that permeates shields gets no zone flags at all, not even those that do not
    // depend on the empire.
    if (projectile != nullptr &&
        projectile->TestProjectileFlag(ProjectileProperties::kBfmPermeateShield)) {
        return 0;
    }
    uint32_t flags = 0;
    // One bit is set for each empire value other than the holder's own, so the beam ignores zones
    // of its own side. For empire 1 without a projectile the result is 0x800000 + 0x2000000 +
    // 0x4000000 + 0x20000000 = 0x26800000.
    flags |= empire != 0 ? 0x800000u : 0u;
    flags |= empire != 1 ? 0x1000000u : 0u;
    flags |= empire != 2 ? 0x2000000u : 0u;
    // Without a projectile the beam counts as not travelling inside shields, the same choice as in
    // DescribeFirstPersonWeapon.
    if (projectile == nullptr ||
        !projectile->TestProjectileFlag(ProjectileProperties::kBfmTravelInsideShield)) {
        flags |= 0x4000000u;
    }
    flags |= empire != 3 ? 0x20000000u : 0u;
    return flags;
}

const ProjectileProperties* ClientWeapon::LoadedProjectile() {
    Weapon* weapon = GetWeapon();
    // The projectile is asked for only when an ammunition box is loaded, so callers must expect
    // null from an empty weapon.
    return weapon != nullptr && weapon->GetAmmoBox(-1) != nullptr
               ? weapon->GetProjectileProperties()
               : nullptr;
}

void ClientWeapon::StartBeam() {
    engine3d::Engine3d* engine = Engine();
    const engine3d::E3DHandle mesh = GetMeshSequence(0);
    Weapon* weapon = GetWeapon();
    GameObject* holder = Holder();
    // The holder is required because its empire decides the collision zones further down.
    if (engine == nullptr || mesh.IsNull() || Package().IsNull() || holder == nullptr ||
        weapon == nullptr) {
        return;
    }
    const int32_t index = engine->GetEffectIndex(Package(), InternName("beam"));
    if (index < 0) {
        return;
    }
    // A beam that is still running is released before its handle is overwritten, so a repeated
    // start leaves just one.
    ReleaseEffect(mBeamEffect);
    mBeamEffect = engine->CreateEffect(engine->GetActualEffectName(Package(), index), nullptr,
                                       nullptr, mesh, engine->GetBoneIndex(Package(), index), 2);
    if (mBeamEffect.IsNull()) {
        return;
    }
    // Only beams other than the lazer's are traced, and the hits come back to this object as the
    // callback. The object must therefore not go away while the beam effect still runs.
    if (mGameObject->GetTypeId() != ObjectClassId::Lazer) {
        GameObject* root = weapon->GetRootParent();
        // The carrier's own guid is left out of the traces.
        (void)engine->SetEffectRaytrace(mBeamEffect, true, root != nullptr ? root->GetGuid() : 0,
                                        static_cast<engine3d::E3D_EffectRaytraceCallback*>(this));
        (void)engine->SetEffectRaytraceCollisionZoneFlags(
            mBeamEffect, BeamCollisionFlags(holder->GetEmpire(), LoadedProjectile()));
    }
    if (!IsOnShow()) {
        (void)engine->HideEffect(mBeamEffect);
    }
}

void ClientWeapon::StopBeam() {
    ReleaseEffect(mBeamEffect);
    // The stored hit belongs to the beam, so it goes with it and cannot be read as a hit of the
    // next one.
    ClearBeamHit();
}

void ClientWeapon::Render(const ClientRenderContext& context) {
    engine3d::Engine3d* engine = Engine();
    if (!mBeamEffect.IsNull() && engine != nullptr) {
        // A weapon that has left its container has no one to aim the beam, so the beam ends at the
        // next frame drawn.
        if (!HasContainer()) {
            StopBeam();
        } else {
            const Weapon* weapon = GetWeapon();
            // Without the shared weapon the range is 0 and the beam shrinks to its starting point.
            const float range = weapon != nullptr ? weapon->GetRange() : 0.0f;
            const bool tracked = mWeaponProperties != nullptr &&
                                 mWeaponProperties->TestWeaponClientFlag(
                                     ClientWeaponProperties::kUseTrackedPointForBeam);
            Vector3d end;
            bool have = true;
            if (!tracked) {
                Vector3d eye;
                std::array<int32_t, 3> angles{};
                GetEyePose(eye, angles);
                // The mask keeps the angles inside the sine and cosine tables.
                const int32_t b = angles[1] & kAngleMask;
                const int32_t a = angles[2] & kAngleMask;
                // With both angles 0 the direction is (0, 0, -1). A quarter turn of b with a still
                // 0 gives (0, 1, 0), level and along y.
                const Vector3d direction(gSinTable[a] * gSinTable[b], gSinTable[b] * gCosTable[a],
                                         -gCosTable[b]);
                // The end point is measured from the eye and not the muzzle, so the beam meets the
                // line of sight at full range.
                end = eye + direction * range;
            } else if (mWeaponFlags.Test(kTrackedPoint) && mTrackedPoint != nullptr) {
                // The hit record is brought up to date with the tracked point so that it agrees
                // with the end that is drawn.
                if (mBeamHit != nullptr) {
                    mBeamHit->point = mTrackedPoint->point;
                    mBeamHit->extra = mTrackedPoint->extra;
                }
                end = mTrackedPoint->point;
            } else {
                Vector3d position;
                Vector3d axis;
                // A weapon made to follow a tracked point but without one at the moment shoots
                // straight out of its muzzle.
                have = GetMuzzleTransform(position, axis, -1);
                end = position + axis * range;
            }
            // If the muzzle could not be found, the effect keeps its previous end point for this
            // frame.
            if (have) {
                (void)engine->SetEffectEndPoint(mBeamEffect, end);
            }
        }
    }
    ClientInventoryObject::Render(context);
}

// --- delayed fire and the loss of the weapon ------------------------------------------------

void ClientWeapon::BeginDelayedFire() {
    const ClientWeaponFireMode* mode = ClientMode();
    // A delayed shot of a mode without this flag has already been shown by the Weapon_Fired
    // notice, and showing it again would double it.
    if (mode != nullptr && mode->HasFlag(FILE_LOCAL::Mode::kDelayFireFx)) {
        ShowShot();
        mWeaponFlags.Set(kDelayedFire);
    }
}

void ClientWeapon::EndDelayedFire() {
    if (!mWeaponFlags.Test(kDelayedFire)) {
        return;
    }
    // Clearing the flag first limits the cool-down to once per spell of firing, however many stop
    // paths lead here.
    mWeaponFlags.Clear(kDelayedFire);
    EffectCommand(EffectPackageCommand::kTriggerKey, InternName("cool_down"), 0.0f);
    const ClientWeaponFireMode* mode = ClientMode();
    // Only modes with kUseCloseAnim have a closing movement, and it plays on the fire mesh alone,
    // not on the whole range.
    if (mode != nullptr && mode->HasFlag(FILE_LOCAL::Mode::kUseCloseAnim)) {
        const bool common = mode->HasFlag(FILE_LOCAL::Mode::kCommonMesh);
        const int32_t mesh = GetFireMeshIndex(common ? 0 : static_cast<int32_t>(CurrentMode()));
        PlayOn(GetAnimationSystem(static_cast<size_t>(mesh)), InternName("close"), 1.0f, false);
    }
}

void ClientWeapon::ShutDown() {
    // A gunner's seat animation plays on the meshes about to be rebuilt.
    for (uint32_t slot = 0; slot < mGameObject->GetSlotCount(); ++slot) {
        if (auto* gunner = As<ClientAvatar>(Of(mGameObject->GetChildAt(slot)))) {
            gunner->Seat().ReleaseSeatAnimation();
        }
    }
    // The animation systems are bound to the old meshes: they go with them
    // and new ones are bound to the rebuilt meshes, so none outlives its mesh.
    ReleaseAnimationSystems();
    (void)InitializeMeshSequence();
    // New systems can only be bound once the meshes exist again, and the bones are looked up on
    // the new meshes after that.
    CreateAnimationSystems();
    ResolveBones();
    if (auto* vehicle = As<ClientVehicle>(GetContainerObject())) {
        // The mount hangs the rebuilt meshes on its bones again.
        (void)vehicle->OnWeaponAttached(*this);
    }
    // These stops come after the rebuild because they may still queue closing animations, which
    // must go to the new systems and not to the released ones.
    StopLoopingFire();
    EndChargeUp();
    StopBeam();
    HideActiveEffect(0.5f);
    StopInfiniteFireEffect();
    // The fade-out has to be queued while the old package still exists, since EffectCommand drops
    // commands without one. Clearing the flag lets a later offline notice start the effect anew.
    if (!Package().IsNull() && mWeaponFlags.Test(kOffline)) {
        mWeaponFlags.Clear(kOffline);
        EffectCommand(EffectPackageCommand::kFadeOutKey, InternName("offline"), 0.5f);
    }
    // The packages are made again for the destroyed or repaired look.
    DestroyEffectPackages();
    // The packages are built only if the destruction really left the main one null, so a surviving
    // package is not set up twice.
    if (Package().IsNull()) {
        InitializeEffectPackages();
    }
}
