// The client weapon's reload, draw, holster and fire-mode change, its timed
// events, the charge motion of a deployable put down, the "looping" sound
// and active effect, and the targeting state behind the seek and lock tones
// and the aim-target reports.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/parts/KorvaneGameLockOn.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

using Mode = ClientWeaponFireMode;
// Each pair goes through PickFlags or PlayWeaponSound, which settle on the flags for a sound.
// kWorldFlags is a plain number because the deployable's charge and deploy sounds pass it straight
// to SoundRequest.
constexpr ClientWeapon::PlayFlags kWeaponFlags{44, 65};
constexpr ClientWeapon::PlayFlags kDryFlags{44, 1};
constexpr ClientWeapon::PlayFlags kFireFlags{12, 1};
constexpr uint32_t kWorldFlags = 65;
// Scales the second value of the fire sound's entry to get the extra distance argument that
// StartExplicit takes before it: an entry with 100 there passes 7.5 and 100.
constexpr float kNearFactor = 0.075f;
// The deployable sinks at this many units a second.
constexpr float kChargeSinkRate = 2.0f;
// Counted from the moment the deployable has finished sinking, not from the start of the motion.
constexpr uint32_t kDeployDelayMs = 1500;
// The wasp's vehicle kind.
constexpr int32_t kVehicleKindWasp = 43;

}  // namespace FILE_LOCAL
}  // namespace

// --- reload ------------------------------------------------------------------------------------

void ClientWeapon::StartReload() {
    // Starts the client side of a reload: busy time, sounds, animation and shot counters. The busy
    // time set here and the pending end event are both checked by MayReloadNow, so a second reload
    // is held back until this one is over.
    Weapon* weapon = GetWeapon();
    if (weapon == nullptr) {
        return;
    }
    const uint32_t m = CurrentMode();
    const float reload = weapon->GetReloadTime();
    SetBusyTime(reload);
    weapon->DelayForReload();
    UpdateTargetingState();
    PlayReloadSound(0);
    (void)CancelTimedEvent(mReloadEndEvent);
    if (mWeaponProperties != nullptr && reload > 0.0f &&
        contentname::IsSet(mWeaponProperties->GetReloadEndSound(m).name)) {
        // The end sound is timed to finish with the reload; one longer than
        // the reload (or a reload without a time) gets no end sound.
        const int32_t delay = static_cast<int32_t>(std::lround(reload * 1000.0f)) -
                              mWeaponProperties->GetReloadEndLength(m);
        // The delay is the reload time less the length of the end sound. A 2.5 s reload with a 400
        // ms sound gives 2500 - 400 = 2100 ms; a 0.3 s reload with the same sound gives -100,
        // which must not reach the unsigned delay parameter.
        if (delay > 0) {
            mReloadEndEvent =
                ScheduleTimedEvent(kEventReloadEnd, static_cast<uint32_t>(delay), 0, 0, 0);
        }
    }
    const ClientWeaponFireMode* mode = ClientMode();
    if (mode != nullptr && mode->HasFlag(FILE_LOCAL::Mode::kUseReloadAnim)) {
        static const StringRef kReload = InternName("reload");
        engine3d::Engine3d* engine = Engine();
        const auto [first, end] = GetFireMeshRange();
        for (size_t i = first; i < end; ++i) {
            // The animation is stretched or squeezed to fill the reload: 3 s of animation in a 2 s
            // reload plays at speed 1.5. Without an engine the length is 0, which selects speed 1
            // below.
            const float length = engine != nullptr
                                     ? engine->GetAnimationDuration(mAnimationSystems[i], kReload)
                                     : 0.0f;
            // A reload without a time plays at its own pace.
            const float speed = reload > 0.0f && length > 0.0f ? length / reload : 1.0f;
            PlayOn(mAnimationSystems[i], kReload, speed, false);
        }
    }
    if (mGameObject->GetTypeId() == ObjectClassId::NanoDispenser) {
        // This time is already in milliseconds, unlike the reload time, which is in seconds and
        // gets multiplied by 1000. A negative value is raised to 0, since the cast to unsigned
        // could not represent it. The ammunition box is looked up when the event fires, not here.
        const float hide = mode != nullptr ? mode->reloadClipHideTime : 0.0f;
        (void)ScheduleTimedEvent(kEventAmmoSwap,
                                 static_cast<uint32_t>(std::lround(std::max(hide, 0.0f))), 0, 0, 0);
    }
    // Modes that use common ammunition share their reload with mode 0, so their counters restart
    // together. If mode 1 uses common ammunition and mode 2 does not, a reload in mode 1 clears
    // counters 0 and 1, while a reload in mode 2 clears counter 2 alone.
    if (m == 0 || weapon->UsesCommonAmmo(static_cast<int32_t>(m))) {
        mShotCounters[0] = 0;
        for (uint32_t j = 1; j < mShotCounters.size(); ++j) {
            if (weapon->UsesCommonAmmo(static_cast<int32_t>(j))) {
                mShotCounters[j] = 0;
            }
        }
    } else if (m < mShotCounters.size()) {
        mShotCounters[m] = 0;
    }
    if (IsOICW()) {
        ResetZoom();
    }
}

// Both the end event and the busy time are needed. The end sound's event fires before the reload
// is over, by the length of that sound, and clears its pointer then; the busy time covers what is
// left.
bool ClientWeapon::MayReloadNow() const {
    const Weapon* weapon = GetWeapon();
    return weapon != nullptr && !weapon->IsFiring() && mReloadEndEvent == nullptr &&
           GetBusyTime() <= 0.0f;
}

// A value of 0 plays the sound for the start of the reload, any other value the one for its end.
// StartReload passes 0 and the reload end event passes 1.
void ClientWeapon::PlayReloadSound(int32_t which) {
    const Weapon* weapon = GetWeapon();
    DeferredCommandQueue* queue = Queue();
    if (SoundOff() || weapon == nullptr || mWeaponProperties == nullptr || queue == nullptr) {
        return;
    }
    const uint32_t m = CurrentMode();
    const SoundEntry* sound = nullptr;
    if (which == 0) {
        const ClientWeaponFireMode* mode = ClientMode();
        // The alternate sound needs the mode's flag, non-standard ammunition in the weapon and a
        // name that is set. If one of these fails, the normal reload sound is used, so content
        // without an alternate is not silent.
        const SoundEntry& alternate = mWeaponProperties->GetAltReloadSound(m);
        if (mode != nullptr && mode->HasFlag(FILE_LOCAL::Mode::kUseAlternateReloadAnim) &&
            !weapon->IsStandardAmmoLoaded() && contentname::IsSet(alternate.name)) {
            sound = &alternate;
        } else {
            sound = &mWeaponProperties->GetReloadSound(m);
        }
    } else {
        sound = &mWeaponProperties->GetReloadEndSound(m);
    }
    if (!contentname::IsSet(sound->name)) {
        return;
    }
    Vector3d centre;
    GetCenter(centre);
    SoundRequest request(sound->name, 1, centre, sound->second, sound->first,
                         PickFlags(FILE_LOCAL::kWeaponFlags));
    // Start and end sounds share this rate. The pitch is set together with a request kind that
    // carries one; at a rate of exactly 1 the request keeps the kind it was built with.
    const float rate = mWeaponProperties->GetReloadPlaybackRate(m);
    if (rate != 1.0f) {
        request.kind = SoundRequest::kAttenuatedWithPitch;
        request.pitch = rate;
    }
    (void)queue->QueueSound(request);
}

// --- draw, holster, fire-mode change ----------------------------------------------------------

void ClientWeapon::OnDrawn(bool silent) {
    // Being in the player's hand is one of the conditions for targeting, so the state is worked
    // out again on each draw. A silent draw leaves out the equip sound and the melee loop and
    // effect, but still brings in the glow and idle effects.
    UpdateTargetingState();
    mWeaponFlags.Set(kHudDirty);
    if (!silent) {
        PlayEquipSound();
    }
    // For a melee weapon a mode other than 0 is the one with the looping sound and active effect,
    // the same rule as in OnFireModeChanged. It has to be applied here too, because OnHolstered
    // turns both off whatever the mode.
    if (IsMelee() && CurrentMode() != 0) {
        if (!silent) {
            StartLoopingSound();
            ShowActiveEffect();
        }
    } else if (mGameObject->GetClassName() == InternName("hvytr_dualcycler")) {
        engine3d::Engine3d* engine = Engine();
        for (size_t package : {size_t{0}, size_t{1}}) {
            if (engine != nullptr && !Package(package).IsNull()) {
                // The index is looked up separately for each package, because the same effect name
                // can sit at a different index in each of them.
                const int32_t index = engine->GetEffectIndex(Package(package), InternName("glow"));
                EffectCommand(EffectPackageCommand::kFadeInEffect, StringRef::NullName(), 0.5f,
                              package, index);
            }
        }
    }
    EffectCommand(EffectPackageCommand::kFadeInKey, InternName("idle"), 0.5f);
}

void ClientWeapon::PlayEquipSound() {
    DeferredCommandQueue* queue = Queue();
    if (SoundOff() || mWeaponProperties == nullptr || queue == nullptr) {
        return;
    }
    const SoundEntry& sound = mWeaponProperties->GetEquipSound();
    if (!contentname::IsSet(sound.name)) {
        return;
    }
    Vector3d centre;
    GetCenter(centre);
    // The request is built here, as in PlayReloadSound, because PlayWeaponSound is given only an
    // entry and flags and has no argument for a playback rate.
    SoundRequest request(sound.name, 1, centre, sound.second, sound.first,
                         PickFlags(FILE_LOCAL::kWeaponFlags));
    if (mWeaponProperties->soundEquipPlaybackRate != 1.0f) {
        request.kind = SoundRequest::kAttenuatedWithPitch;
        request.pitch = mWeaponProperties->soundEquipPlaybackRate;
    }
    (void)queue->QueueSound(request);
}

void ClientWeapon::OnHolstered() {
    // Switched off directly and not through UpdateTargetingState, so the result does not depend on
    // whether the avatar still counts this weapon as its held object.
    SetTargetingState(false);
    if (!SoundOff() && mWeaponProperties != nullptr) {
        PlayWeaponSound(mWeaponProperties->GetHolsterSound(), FILE_LOCAL::kWeaponFlags);
    }
    // The steps from here on undo what drawing and firing may have started. The stop and hide
    // calls for the loop and the active effect test their own flags, so a weapon that had neither
    // running can be holstered the same way.
    StopLoopingSound();
    HideActiveEffect(mWeaponProperties != nullptr ? mWeaponProperties->activeEffectFadeOutTime
                                                  : 0.5f);
    EffectCommand(EffectPackageCommand::kFadeOutKey, InternName("idle"), 0.3f);
    StopLoopingFire();
    StopInfiniteFireEffect();
    if (Weapon* weapon = GetWeapon()) {
        weapon->StopFiring();  // the automatic burst ends with the holster
    }
}

void ClientWeapon::OnFireModeChanged(uint32_t mode) {
    const Weapon* weapon = GetWeapon();
    if (weapon == nullptr) {
        return;
    }
    if (!SoundOff() && mWeaponProperties != nullptr) {
        // A group size of 0 counts as 1: no modulo by zero.
        const uint32_t group = std::max<uint32_t>(weapon->GetSpecialGroupSize(), 1);
        // Modes are taken in groups, and the sound plays when the position within the group
        // differs. With a group size of 2, modes 1 and 2 give 1 and 0, so it plays; modes 1 and 3
        // both give 1, so it does not. With a size of 1 every remainder is 0, hence the separate
        // test that lets the sound through.
        const uint32_t current = CurrentMode();
        if (group == 1 || current % group != mode % group) {
            PlayWeaponSound(mWeaponProperties->GetChangeFireModeSound(mode), FILE_LOCAL::kDryFlags);
        }
    }
    if (!IsMelee()) {
        return;
    }
    // A change from one non-zero mode to another does not restart anything, because both start
    // methods return early while their flag is set.
    if (CurrentMode() != 0) {
        StartLoopingSound();
        ShowActiveEffect();
    } else {
        StopLoopingSound();
        HideActiveEffect(mWeaponProperties != nullptr ? mWeaponProperties->activeEffectFadeOutTime
                                                      : 0.5f);
    }
}

void ClientWeapon::PlayDryFireSound() {
    // The lock keeps a held trigger from repeating the click: further calls are dropped until the
    // unlock event, kDryFireLockMs later, clears the flag. With sound off the method returns
    // before it takes the lock.
    if (SoundOff() || mWeaponFlags.Test(kDryFireLocked)) {
        return;
    }
    if (const ClientWeaponFireMode* mode = ClientMode()) {
        PlayWeaponSound(mode->dryFireSound, FILE_LOCAL::kDryFlags);
    }
    mWeaponFlags.Set(kDryFireLocked);
    (void)CancelTimedEvent(mDryFireEvent);
    mDryFireEvent = ScheduleTimedEvent(kEventDryFireUnlock, kDryFireLockMs, 0, 0, 0);
}

// --- the looping sound and the active effect ------------------------------------------------

void ClientWeapon::StartLoopingSound() {
    // The emitter is created without a position; UpdateLoopSounds supplies the weapon's centre on
    // its next run.
    SoundSystem* sound = Sound();
    if (SoundOff() || mWeaponFlags.Test(kLoopingSound) || mWeaponProperties == nullptr ||
        sound == nullptr) {
        return;
    }
    const SoundEntry& entry = mWeaponProperties->GetLoopingSound();
    if (!contentname::IsSet(entry.name)) {
        return;
    }
    mLoopingSound = std::make_unique<SoundEmitter>(*sound);
    // The flag is set only once the emitter has accepted the sound. On failure the emitter is
    // dropped and the flag stays clear, so a later call can try again.
    if (mLoopingSound->Set(entry, true, PickFlags(FILE_LOCAL::kFireFlags))) {
        mWeaponFlags.Set(kLoopingSound);
    } else {
        mLoopingSound.reset();
    }
}

void ClientWeapon::StopLoopingSound() {
    if (mWeaponFlags.Test(kLoopingSound)) {
        if (mLoopingSound != nullptr) {
            mLoopingSound->Stop();
            mLoopingSound.reset();
        }
        mWeaponFlags.Clear(kLoopingSound);
    } else if (IsOICW()) {
        // Reached only when no looping sound was flagged. For this weapon the tones belong to the
        // session's lock-on object and not to mLoopingSound, so they have to be stopped there.
        if (SessionFace* game = Session(); game != nullptr && GetWeapon() != nullptr) {
            game->LockOn().StopTargetTones(*GetWeapon());
        }
    }
}

void ClientWeapon::ShowActiveEffect() {
    // The flag pairs this method with HideActiveEffect: a second show does not restart the
    // fade-in, and a hide without an earlier show sends no fade-out.
    if (Package().IsNull() || mWeaponFlags.Test(kActiveEffect)) {
        return;
    }
    mWeaponFlags.Set(kActiveEffect);
    EffectCommand(EffectPackageCommand::kFadeInKey, ActiveEffectKey(), 0.5f);
}

void ClientWeapon::HideActiveEffect(float seconds) {
    if (Package().IsNull() || !mWeaponFlags.Test(kActiveEffect)) {
        return;
    }
    mWeaponFlags.Clear(kActiveEffect);
    EffectCommand(EffectPackageCommand::kFadeOutKey, ActiveEffectKey(), seconds);
}

void ClientWeapon::UpdateLoopSounds() {
    Weapon* weapon = GetWeapon();
    if (weapon == nullptr) {
        return;
    }
    // The charge sound applies only while a weapon with a charge time is firing and has ammunition
    // for the shot. If that is false and neither loop flag is set, the method leaves before it
    // computes the centre.
    const bool charging = HasChargeTime() && weapon->IsFiring() && weapon->HasAmmoToFire();
    if (!mWeaponFlags.Test(kLoopingSound) && !mWeaponFlags.Test(kLoopingFire) && !charging) {
        return;
    }
    Vector3d centre;
    GetCenter(centre);
    if (mWeaponFlags.Test(kLoopingSound) && mLoopingSound != nullptr) {
        mLoopingSound->Update(centre);
    }
    // Looping fire and charging share mFireLoopSound. While looping fire is flagged the emitter
    // belongs to it, and the return keeps the charge code below from starting its own sound there.
    if (mWeaponFlags.Test(kLoopingFire)) {
        if (mFireLoopSound != nullptr) {
            mFireLoopSound->Update(centre);
        }
        return;
    }
    if (!charging) {
        return;
    }
    // Once the charge is complete the running sound is only moved along with the weapon; no new
    // one is started.
    if (weapon->TestState(Weapon::kStateCharged)) {
        if (mFireLoopSound != nullptr) {
            mFireLoopSound->Update(centre);
        }
        return;
    }
    const ClientWeaponFireMode* mode = ClientMode();
    SoundSystem* sound = Sound();
    // This runs on every update during the charge, so the test for an empty mFireLoopSound is what
    // keeps the sound from being started again each time.
    if (mode != nullptr && contentname::IsSet(mode->altFireSound.name) && sound != nullptr &&
        mFireLoopSound == nullptr) {
        mFireLoopSound = std::make_unique<SoundEmitter>(*sound);
        (void)mFireLoopSound->Start(mode->altFireSound, true, centre,
                                    PickFlags(FILE_LOCAL::kFireFlags));
    }
}

// --- timed events -------------------------------------------------------------------------------

bool ClientWeapon::OnTimedEvent(uint32_t now, TimedEvent* event) {
    // Events whose pointer is stored in a member clear that pointer first, so that a later cancel
    // or a null test such as the one in MayReloadNow does not see an event that has already fired.
    // The ammo swap and deploy events are scheduled without keeping a pointer. Types not handled
    // here go to the base class.
    switch (event->type) {
        case kEventDryFireUnlock:
            mDryFireEvent = nullptr;
            mWeaponFlags.Clear(kDryFireLocked);
            return true;
        case kEventFireIdle: {
            mFireIdleEvent = nullptr;
            const ClientWeaponFireMode* mode = ClientMode();
            const float speed = mode != nullptr ? mode->fireAnimSpeed : 1.0f;
            PlayOnRange(InternName("fire01_idle"), speed, false);
            const bool idleEffect = mWeaponProperties != nullptr &&
                                    mWeaponProperties->TestWeaponClientFlag(
                                        ClientWeaponProperties::kUseIdleEffectWhenFiring);
            // The idle effect brought in by OnDrawn is cut at once, with a fade of 0 seconds,
            // unless the weapon's properties ask to keep it while firing.
            if (!idleEffect) {
                EffectCommand(EffectPackageCommand::kFadeOutKey, InternName("idle"), 0.0f);
            }
            // Modes with both flags start their endless fire effect here, in step with the idle
            // fire animation. kInfiniteEffect records that it is running, so it is not faded in
            // twice.
            if (mode != nullptr && mode->HasFlag(FILE_LOCAL::Mode::kInfiniteFireEffect) &&
                mode->HasFlag(FILE_LOCAL::Mode::kInfiniteFireEffectSync) && !Package().IsNull() &&
                !mWeaponFlags.Test(kInfiniteEffect)) {
                mWeaponFlags.Set(kInfiniteEffect);
                const int32_t index = mWeaponProperties->GetFireEffectIndex(CurrentMode());
                EffectCommand(EffectPackageCommand::kFadeInKey,
                              FireEffectKey(static_cast<uint32_t>(index)), 0.1f);
            }
            Weapon* weapon = GetWeapon();
            // For a weapon with a spin-up this event marks its end: the fire loop starts and the
            // weapon is told that the spin-up is finished. FinishSpinUp stands outside the sound
            // checks, so it is called even when sound is off or the mode has no fire sound.
            if (weapon != nullptr && weapon->HasFireDelaySpinup(-1)) {
                SoundSystem* sound = Sound();
                if (mode != nullptr && sound != nullptr && !SoundOff() &&
                    contentname::IsSet(mode->fireSound.name)) {
                    Vector3d centre;
                    GetCenter(centre);
                    // Assigning the new emitter destroys the one held before, so at most one fire
                    // loop exists per weapon.
                    mFireLoopSound = std::make_unique<SoundEmitter>(*sound);
                    mFireLoopSound->SetPitch(mode->fireSoundPlaybackRate);
                    (void)mFireLoopSound->StartExplicit(
                        mode->fireSound.name, FILE_LOCAL::kNearFactor * mode->fireSound.second,
                        mode->fireSound.second, mode->fireSound.first, true, centre,
                        PickFlags(FILE_LOCAL::kFireFlags));
                }
                weapon->FinishSpinUp();
            }
            return true;
        }
        case kEventFireEnd:
            mFireEndEvent = nullptr;
            PlayOnRange(InternName("fire01_end"), 1.0f, true);
            return true;
        case kEventReloadEnd:
            mReloadEndEvent = nullptr;
            PlayReloadSound(1);
            return true;
        case kEventAmmoSwap:
            ApplyAmmoSwap();
            return true;
        case kEventDeploy: {
            const Weapon* weapon = GetWeapon();
            // A deployable without fire modes has no fire mesh to ask for, so the animation goes
            // to system 0.
            const int32_t mesh =
                weapon != nullptr && weapon->GetFireModeCount() > 0 ? GetFireMeshIndex(0) : 0;
            PlayOn(GetAnimationSystem(static_cast<size_t>(mesh)), InternName("deploy"), 1.0f,
                   false);
            EffectCommand(EffectPackageCommand::kTriggerKey, InternName("deploy"), 0.0f);
            DeferredCommandQueue* queue = Queue();
            if (queue != nullptr) {
                // These are not alternatives: every key that has a sound is queued, so up to three
                // play together. They are placed at the object's position, not at the centre used
                // for the weapon's other sounds.
                for (const char* key : {"deployed", "deploy1", "deploy2"}) {
                    const SoundEntry& entry = GetSoundEntry(InternName(key));
                    if (contentname::IsSet(entry.name)) {
                        (void)queue->QueueSound(
                            SoundRequest(entry.name, 1, mGameObject->GetPosition(), entry.second,
                                         entry.first, FILE_LOCAL::kWorldFlags));
                    }
                }
            }
            return true;
        }
        default:
            return ClientInventoryObject::OnTimedEvent(now, event);
    }
}

void ClientWeapon::ApplyAmmoSwap() {
    const Weapon* weapon = GetWeapon();
    engine3d::Engine3d* engine = Engine();
    if (weapon == nullptr || engine == nullptr ||
        mGameObject->GetTypeId() != ObjectClassId::NanoDispenser) {
        return;
    }
    // The box is read now, after the delay set in StartReload, so the package shown is that of the
    // ammunition present at this moment. Without a box the current package stays.
    if (const Ammunition* box = weapon->GetAmmoBox(-1)) {
        (void)engine->SetSwapPackage(GetMeshSequence(0), box->GetClassName(),
                                     StringRef::NullName());
    }
}

// --- charge motion --------------------------------------------------------------------------

void ClientWeapon::StartChargeMotion(const Vector3d& start, const std::array<int32_t, 3>& target) {
    // Despite its name, this point gives the height where the motion ends: UpdateChargeMotion
    // lowers the object from its present position to this z. Its x and y are not used there, nor
    // is the third target angle.
    mChargeStart = start;
    mChargeTarget = target;
    mWeaponFlags.Set(kChargeMotion);
    mGameObject->AssignFlag(GameObject::kFlag11, true);
}

void ClientWeapon::UpdateChargeMotion(float dt) {
    if (!mWeaponFlags.Test(kChargeMotion)) {
        return;
    }
    Vector3d position = mGameObject->GetPosition();
    std::array<int32_t, 3> angles = mGameObject->GetOrientation();
    const float step = FILE_LOCAL::kChargeSinkRate * dt;
    // The distance still to sink. It is measured anew from the object's position on each update,
    // so no progress has to be stored.
    const float remaining = position.z - mChargeStart.z;
    // The first test also catches an object already below the end height, where the remainder is
    // negative. The test for 0 is needed when dt is 0 as well: a step of 0 is not greater than 0,
    // and the other branch would divide 0 by 0. A step that exactly equals the remainder takes the
    // other branch, and the motion finishes on the next update.
    if (step > remaining || remaining == 0.0f) {
        position.z = mChargeStart.z;
        angles[0] = mChargeTarget[0];
        angles[1] = mChargeTarget[1];
        // Clearing the flag makes this branch run once per motion, so the charge effect, its sound
        // and the deploy event are each issued a single time.
        mWeaponFlags.Clear(kChargeMotion);
        EffectCommand(EffectPackageCommand::kTriggerKey, InternName("charge"), 0.0f);
        const SoundEntry& entry = GetSoundEntry(InternName("charge"));
        if (DeferredCommandQueue* queue = Queue();
            queue != nullptr && contentname::IsSet(entry.name)) {
            (void)queue->QueueSound(SoundRequest(entry.name, 1, position, entry.second, entry.first,
                                                 FILE_LOCAL::kWorldFlags));
        }
        (void)ScheduleTimedEvent(kEventDeploy, FILE_LOCAL::kDeployDelayMs, 0, 0, 0);
    } else {
        // Tilt and height arrive together, as each angle closes the same share of its gap as the
        // height does. With 0.5 units left and a step of 0.1, a gap of 100 shrinks by 20; next
        // time 0.1 of 0.4 is a quarter, and a quarter of 80 is again 20.
        position.z -= step;
        for (size_t i = 0; i < 2; ++i) {
            angles[i] -= static_cast<int32_t>(
                std::lround(step / remaining * static_cast<float>(angles[i] - mChargeTarget[i])));
        }
    }
    // The object is moved only here, which is why the charge sound above takes the local position
    // and not the object's own.
    mGameObject->SetPosition(position);
    mGameObject->SetOrientation(angles[0], angles[1], angles[2]);
}

// --- targeting ---------------------------------------------------------------------------------

void ClientWeapon::UpdateTargetingState() {
    SessionFace* game = Session();
    Weapon* weapon = GetWeapon();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (player == nullptr || weapon == nullptr) {
        // Tried again on the next update, once the player exists.
        mWeaponFlags.Set(kTargetingDue);
        return;
    }
    // Targeting is on only if every test below passes. The weapon must be in the living player's
    // hand or mounted on a vehicle and not just stored in it, it must be enabled with an
    // ammunition box, and its projectile must have the autolock flag. Carrying it without holding
    // it is not enough.
    bool on = false;
    if (!player->IsDestroyed() && !player->TestFlag(GameObject::kFlagDeconstructing)) {
        const bool held = mGameObject == player || weapon->GetParent() == player;
        const bool inHand = static_cast<Avatar*>(player)->GetHeldObject() == mGameObject;
        const GameObject* parent = weapon->GetParent();
        const bool mounted = parent != nullptr && parent->IsKindOf(ObjectClassId::Vehicle) &&
                             !weapon->IsStoredInVehicle();
        if ((held || mounted) && weapon->IsEnabled() && weapon->GetAmmoBox(-1) != nullptr &&
            (inHand || mounted)) {
            const ProjectileProperties* projectile = weapon->GetProjectileProperties();
            on = projectile != nullptr &&
                 projectile->TestProjectileFlag(ProjectileProperties::kAutolock);
        }
    }
    SetTargetingState(on);
}

void ClientWeapon::SetTargetingState(bool on) {
    Weapon* weapon = GetWeapon();
    // Returning when the state is already as wanted allows callers to ask as often as they like
    // without adding a second targeting state or restarting a lock in progress.
    if (weapon == nullptr || weapon->GetStates().Has(GameObjectState::kTargeting) == on) {
        return;
    }
    if (on) {
        (void)weapon->GetStates().AddState(std::make_unique<GameObjectStateTargeting>(nullptr));
    } else {
        weapon->GetStates().RemoveState(GameObjectState::kTargeting);
    }
}

void ClientWeapon::SetAimTarget(GameObject* object) {
    // The old target is released before the ownership test below, so even when that test returns
    // early no pointer is kept to an object whose deletion is no longer watched.
    if (mAimTarget != nullptr && mAimTarget != object) {
        Watch(mAimTarget, GameObject_Deleting, false);
        mAimTarget = nullptr;
    }
    SessionFace* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    const Weapon* weapon = GetWeapon();
    // From here on only a weapon carried somewhere below the local player's object acquires,
    // tracks and reports a target.
    if (player == nullptr || weapon == nullptr || !weapon->IsDescendantOf(player)) {
        return;
    }
    bool changed = false;
    if (object != mAimTarget) {
        mAimTarget = object;
        if (object != nullptr) {
            Watch(object, GameObject_Deleting, true);
            // Only a new target counts as a change. Losing the target sends no report from this
            // method, because the timed report also requires a target.
            changed = true;
        }
    }
    bool due = false;
    if (weapon->GetStates().Has(GameObjectState::kTargeting)) {
        // A null target is passed on as well, so that the targeting state learns that the aim has
        // left the object.
        ApplyAimTargetState(mAimTarget);
        // One frame's time is added per call, so the report period holds only if this method is
        // called once a frame. The timer stands still while the weapon has no targeting state.
        mAimTargetTimer += GameClock::Get()->frameSeconds;
        due = mAimTargetTimer > kAimReportPeriod && mAimTarget != nullptr;
    }
    if (due || changed) {
        ReportAimTarget();
    }
}

void ClientWeapon::ReportAimTarget() {
    SessionFace* game = Session();
    if (game != nullptr) {
        game->LockOn().SendObjectDetected(mAimTarget, AimReportKind());
    }
    // Restarted for reports caused by a new target too, so the next timed one comes a full period
    // after the latest report.
    mAimTargetTimer = 0.0f;
}

int32_t ClientWeapon::AimReportKind() const {
    if (mGameObject->GetTypeId() == ObjectClassId::RemoteElectronicsKit) {
        return kReportRek;
    }
    // The shared vehicle knows its kind: an aircraft without a client class
    // of its own still reports as what it is.
    const ClientGameObject* container = GetContainerObject();
    GameObject* vehicle = container != nullptr ? container->GetGameObject() : nullptr;
    // The type test comes first because it is what makes the cast to Vehicle valid.
    if (vehicle != nullptr && vehicle->GetTypeId() == ObjectClassId::FlightVehicle &&
        static_cast<const Vehicle*>(vehicle)->GetVehicleType() == FILE_LOCAL::kVehicleKindWasp) {
        return kReportWasp;
    }
    return kReportPlain;
}

void ClientWeapon::ApplyAimTargetState(GameObject* object) {
    Weapon* weapon = GetWeapon();
    if (weapon == nullptr || weapon->GetAmmoBox(-1) == nullptr) {
        return;
    }
    auto* state = static_cast<GameObjectStateTargeting*>(
        weapon->GetStates().FindState(GameObjectState::kTargeting));
    const ProjectileProperties* projectile = weapon->GetProjectileProperties();
    // Without the targeting state there is nothing to track, so calling this for a weapon that is
    // not targeting has no effect.
    if (state != nullptr && projectile != nullptr) {
        state->Track(object, projectile->autolockActivateDuration,
                     projectile->autolockDeactivateDuration);
    }
}

int32_t ClientWeapon::GetBallisticPitch() const {
    if (!IsFireModeFlagged(-1)) {
        return 0;
    }
    Vector3d muzzle;
    // If no muzzle position is available, the object's own position stands in, so a pitch can
    // still be computed.
    if (!GetMuzzlePosition(muzzle, -1)) {
        muzzle = mGameObject->GetPosition();
    }
    const Weapon* weapon = GetWeapon();
    const ProjectileProperties* projectile =
        weapon != nullptr ? weapon->GetProjectileProperties() : nullptr;
    const float h = projectile != nullptr ? projectile->GetMaxSecondaryProjectileDistance() : 0.0f;
    const Vector3d d = mBallisticAimPoint - muzzle;
    const float length = std::sqrt(d.Dot(d));
    // The pitch is the angle whose rise is h over the distance to the aim point: with h and length
    // both 10 it is 45 degrees, converted to integer angle units. atan2 needs no division, so an
    // aim point right at the muzzle is handled too, and without a projectile h is 0 and the pitch
    // is 0.
    const auto pitch =
        static_cast<int32_t>(std::lround(std::atan2(h, length) * kAngleUnitsPerRadian));
    return pitch & kAngleMask;
}
