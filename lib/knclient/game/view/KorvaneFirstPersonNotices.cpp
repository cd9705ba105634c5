// What the first-person view hears of the player's avatar and held weapon:
// reloads, holstering, fire-mode changes, the fire loop and the charge.
#include <cmath>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/HeldWeapon.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// Watch uses this one table both to add and to remove observers, so a code added here is also
// dropped with the avatar. A new code needs a case in OnAvatarNotice as well, or it falls through
// to the default and does nothing.
constexpr uint32_t kAvatarCodes[] = {
    Avatar_AmmoChangeRequested, Avatar_ArmorChanged,           Avatar_HeldObjectChanged,
    Avatar_BattleRankChanged,   Avatar_ReloadRequested,        Avatar_EventKind4,
    Avatar_AdvancedAceChanged,  GameObject_BallCarrierChanged, GameObject_Deleting,
    GameObject_EmpireChanged,   Avatar_AnchoringStarted,       Avatar_UnanchoringStarted,
    Avatar_StanceChanged,       GameObject_StateChanged,       GameObject_SubStateChanged,
    GameObject_CloakChanged,    GameObject_PrivilegedChanged};
// The weapon counterpart, registered by SetWeapon and answered in OnWeaponNotice.
constexpr uint32_t kWeaponCodes[] = {
    Weapon_FiringChanged,   Weapon_Fired,        Weapon_OutOfAmmunition, Weapon_CannotFire,
    Weapon_FireModeChanged, GameObject_Deleting, Weapon_ChargeComplete,  Weapon_ChargeDrained};
// Client weapon flag: a laze weapon fired without a laze point.
constexpr uint32_t kClientFlagLazeMissed = 1u << 2;
// Stands in when the weapon describes no lock-down time above zero.
constexpr float kLockDownDefault = 2.0f;
constexpr float kChargeFade = 0.4f;
// Shorter than kChargeFade: it lets the charge-up effect go once firing stops, while kChargeFade
// serves the fire effects and a drained charge.
constexpr float kChargeUpFade = 0.2f;
constexpr float kActiveFadeIn = 0.5f;
constexpr float kChainbladeScroll = 10.0f;

StringRef Name(const char* text) {
    return InternName(text);
}

}  // namespace FILE_LOCAL
}  // namespace

// Registers for the two codes that do not depend on a particular object. Observers on the avatar
// and its weapon come later through Watch, once SetAvatar knows them. With a null manager both
// pointers are still stored but nothing is watched.
void KorvaneFirstPerson::Initialize(GameObjectManager* objects, ClientObjectHost* clientObjects) {
    mObjects = objects;
    mClientObjects = clientObjects;
    if (objects != nullptr) {
        (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
        (void)objects->AddCodeObserver(this, Game_ObjectsReset);
    }
}

// The counterpart of Initialize. The avatar and weapon go first, because Watch still needs
// mObjects to take their observers off.
void KorvaneFirstPerson::StopWatching() {
    DropAvatar();
    // Leaving the code lists here: the observer's own clean-up reaches only
    // the process's current manager, which need not be this view's.
    if (mObjects != nullptr) {
        mObjects->RemoveCodeObserverAll(this, Game_PlayerAvatarChanged);
        mObjects->RemoveCodeObserverAll(this, Game_ObjectsReset);
    }
}

// Adds or removes the whole code list for one object. A null object is accepted, so callers can
// pass the old and the new pointer in turn without testing either.
void KorvaneFirstPerson::Watch(GameObject* object, bool avatar, bool on) {
    if (object == nullptr || mObjects == nullptr) {
        return;
    }
    // A generic lambda, because the two code arrays differ in length and so in type.
    auto apply = [&](const auto& codes) {
        for (uint32_t code : codes) {
            if (on) {
                mObjects->AddObjectObserver(this, object, code);
            } else {
                mObjects->RemoveObjectObserver(this, object, code);
            }
        }
    };
    if (avatar) {
        apply(FILE_LOCAL::kAvatarCodes);
    } else {
        apply(FILE_LOCAL::kWeaponCodes);
    }
}

// Moves the observers from the old weapon to the new one and touches no model; SelectWeapon or
// RefreshModels must follow for the change to show. The early return keeps an unchanged weapon
// from being registered twice.
void KorvaneFirstPerson::SetWeapon(Weapon* weapon) {
    if (weapon == mWeapon) {
        return;
    }
    // Must run while mWeapon still points at the old weapon; after the assignment its observers
    // could no longer be reached from here.
    Watch(mWeapon, false, false);
    mWeapon = weapon;
    Watch(mWeapon, false, true);
}

// Takes a new player avatar, or null for none. For an unchanged avatar the observers stay as they
// are, but weapon, cloak and models are still read again, so the equip animation replays if a
// weapon is held.
void KorvaneFirstPerson::SetAvatar(GameObject* avatar) {
    if (avatar != mAvatar) {
        Watch(mAvatar, true, false);
        // The head effect belongs to the avatar being left, so it goes before the pointer changes.
        mModels.ReleaseEffect(FirstPersonModels::kHeadEffect, 0.0f);
        mAvatar = avatar;
        Watch(mAvatar, true, true);
    }
    // Comes after mAvatar is set and before RefreshModels, since Describe needs both the avatar
    // and the weapon to fill in the equip time and effects.
    SetWeapon(HeldWeapon(static_cast<Avatar*>(avatar)));
    mCloaked = avatar != nullptr && avatar->IsCloaked();
    RefreshModels();
}

// Lets go of both objects without rebuilding, so the models stay as they were until the next
// SetAvatar or Rebuild. It can be called again with nothing held, as SetWeapon and Watch both
// accept null.
void KorvaneFirstPerson::DropAvatar() {
    SetWeapon(nullptr);
    Watch(mAvatar, true, false);
    mAvatar = nullptr;
}

// Goes through the full weapon selection when one is held, so a change of empire, armor or
// privilege also plays the equip animation again.
void KorvaneFirstPerson::RefreshModels() {
    if (mWeapon != nullptr) {
        SelectWeapon(mWeapon);
    } else {
        Rebuild();
    }
}

// Clears the result first, so on failure callers see the default values. That is why they ignore
// the return value and simply test the fields they need.
bool KorvaneFirstPerson::Describe(FirstPersonWeapon& out) const {
    out = FirstPersonWeapon();
    return mWeapon != nullptr && mAvatar != nullptr && mClientObjects != nullptr &&
           mClientObjects->WeaponOf(*mWeapon).DescribeFirstPersonWeapon(*mAvatar, out);
}

// Builds the models for a weapon and starts its equip animation. Describe reads mWeapon and not
// this parameter, so a weapon passed here must already have been set with SetWeapon. A null weapon
// stops after the bare-hands setup.
void KorvaneFirstPerson::SelectWeapon(Weapon* weapon) {
    mRebuildPending = false;
    const bool heavyArmor = mAvatar != nullptr && static_cast<Avatar*>(mAvatar)->GetArmorType() ==
                                                      ArmorProperties::kHeavyArmor;
    // Heavy armor is what the build is asked for, heavy arms what it reports back. The second
    // decides which branch ChooseFireEntry and ChooseIdleEntry take.
    const bool heavyArms = mModels.BuildModels(weapon, heavyArmor);
    SetBareHands(weapon == nullptr);
    SetHeavyArms(heavyArms);
    if (weapon == nullptr) {
        return;
    }
    if (const Properties* record = weapon->GetWeaponProperties()) {
        ApplyWeaponSkins(*record, static_cast<int32_t>(weapon->GetEmpire()));
    }
    ApplyAvatarSkins();
    FirstPersonWeapon info;
    (void)Describe(info);
    (void)PlayAnimation(kEquip, info.equipTime, false);
    if (info.chainblade) {
        ScrollChainblade();
    }
    for (StringRef effect : info.effects) {
        mModels.TriggerEffect(effect);
    }
    // A weapon picked up in mode 0 starts no "active" effect; one already in another mode fades it
    // in, as a mode change would.
    if (weapon->GetFireMode() != 0) {
        mModels.FadeEffect(FILE_LOCAL::Name("active"), true, FILE_LOCAL::kActiveFadeIn);
    }
    // A new weapon's cycling part rests at its mode.
    mCycleFrom = mCycleTo = static_cast<int32_t>(weapon->GetFireMode());
    // With both ends equal there is nothing to turn. A fire-mode change sets the clock to zero to
    // begin a turn.
    mCycleClock = -1.0f;
}

// Gathers what the avatar's look depends on and hands it over in one piece. It runs after each
// model build, and alone on a battle-rank change, where the arms need new skins but no new equip
// animation.
void KorvaneFirstPerson::ApplyAvatarSkins() {
    if (mAvatar == nullptr) {
        return;
    }
    ArmSkins skins;
    skins.empire = static_cast<int32_t>(mAvatar->GetEmpire());
    skins.armorType = static_cast<uint32_t>(static_cast<Avatar*>(mAvatar)->GetArmorType());
    // A privileged avatar is a black-ops one.
    skins.blackOps = mAvatar->TestFlag(GameObject::kFlagPrivileged);
    if (mClientObjects != nullptr) {
        GameObject* avatar = mAvatar;
        ClientObjectHost* client = mClientObjects;
        skins.skinVariant = client->SoldierKitOf(*avatar).GetSkinVariant();
        // The callback holds plain pointers copied into locals, so it is valid only while both the
        // avatar and the client host live.
        skins.variantMissing = [client, avatar](int32_t variant) {
            return client->SoldierKitOf(*avatar).IsSkinVariantMissing(variant);
        };
    }
    ApplySkins(skins);
}

// Returns the view to bare hands and an idle pose. It does not clear mWeapon, so the idle state
// can still read a weapon that is about to be replaced.
void KorvaneFirstPerson::Rebuild() {
    mRebuildPending = false;
    (void)mModels.BuildModels(nullptr, false);
    SetBareHands(true);
    SetHeavyArms(false);
    ApplyAvatarSkins();
    // RefreshIdle refuses an unforced call while anything is pending or a priority is set, so
    // these steps have to come before it.
    CancelPending();
    DropCurrent();
    RequestIdleRefresh();
    (void)RefreshIdle(CurrentIdleState());
}

// Snapshot of what ChooseIdleEntry needs. Without a weapon the loop and mode keep their defaults,
// so a leftover mFireLoopRunning cannot select a fire-loop pose.
KorvaneFirstPerson::IdleState KorvaneFirstPerson::CurrentIdleState() const {
    IdleState state;
    if (mWeapon != nullptr) {
        state.fireLoop = mFireLoopRunning;
        state.fireMode = static_cast<int32_t>(mWeapon->GetFireMode());
    }
    state.specialHold = mSpecialHold;
    state.grenadeThrown = mGrenadeThrown;
    state.ammoLeft = mWeapon != nullptr && mWeapon->GetAmmoCount() > 0;
    return state;
}

void KorvaneFirstPerson::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    if (message->mCode == Game_ObjectsReset) {
        // Every object goes: let go of them before their notices come.
        DropAvatar();
        return;
    }
    if (message->mCode == Game_PlayerAvatarChanged) {
        GameObject* subject = message->mSubject;
        // Only an avatar has arms to show.
        SetAvatar(subject != nullptr && subject->IsKindOf(ObjectClassId::Avatar) ? subject
                                                                                 : nullptr);
        return;
    }
    // The null test matters: mAvatar and mWeapon may be null themselves, and a notice without a
    // subject would otherwise match them. The handlers rely on this match for a valid pointer.
    if (message->mSubject != nullptr && message->mSubject == mAvatar) {
        OnAvatarNotice(*message);
    } else if (message->mSubject != nullptr &&
               message->mSubject == static_cast<GameObject*>(mWeapon)) {
        OnWeaponNotice(*message);
    }
}

// Called only when the subject is mAvatar, so the cases use it without a null test.
void KorvaneFirstPerson::OnAvatarNotice(GameObjectMessage& message) {
    FirstPersonWeapon info;
    // Only these four codes read the weapon's description, so the others skip the lookup.
    switch (message.mCode) {
        case Avatar_AmmoChangeRequested:
        case Avatar_ReloadRequested:
        case Avatar_AnchoringStarted:
        case Avatar_UnanchoringStarted:
            (void)Describe(info);
            break;
        default:
            break;
    }
    switch (message.mCode) {
        case GameObject_CloakChanged:
            mCloaked = mAvatar->IsCloaked();
            break;
        case GameObject_EmpireChanged:
        case GameObject_PrivilegedChanged:
        case Avatar_ArmorChanged:
            RefreshModels();
            break;
        case GameObject_Deleting:
            mModels.ReleaseEffect(FirstPersonModels::kHeadEffect, 0.0f);
            DropAvatar();
            break;
        case Avatar_AmmoChangeRequested:
        case Avatar_ReloadRequested: {
            SetChamberOpen(false);
            // A second-barrel reload uses the next mode up: fire mode 0 gives 0 for the first
            // barrel and 1 for the second.
            const int32_t mode =
                (mWeapon != nullptr ? static_cast<int32_t>(mWeapon->GetFireMode()) : 0) +
                (info.secondBarrelReload ? 1 : 0);
            const bool played = Reload(mode, info.reloadTime);
            // A nano dispenser shows its new ammunition half-way through.
            if (played && mWeapon != nullptr && mWeapon->IsKindOf(ObjectClassId::NanoDispenser) &&
                mTimedEvents != nullptr) {
                // Read after Reload, so that mCurrent names the reload entry. Multiplying seconds
                // by 500 gives half the length in milliseconds: 3.0 seconds becomes 1500.
                const float seconds =
                    mModels.GetAnimationLength(FirstPersonModels::kArms, GetEntry(mCurrent).name);
                (void)mTimedEvents->AddTimedEvent(
                    kShowAmmunition, static_cast<uint32_t>(std::lround(seconds * 500.0f)), 0, 0, 0,
                    this);
            }
            break;
        }
        case Avatar_AnchoringStarted:
        case Avatar_UnanchoringStarted:
            // A firing weapon keeps its fire animation; anchoring with empty hands still plays.
            if (mWeapon == nullptr || !mWeapon->IsFiring()) {
                const float time =
                    info.lockDownTime > 0.0f ? info.lockDownTime : FILE_LOCAL::kLockDownDefault;
                (void)PlayAnimation(
                    message.mCode == Avatar_AnchoringStarted ? kLockingDown : kLockingUp, time,
                    false);
            }
            break;
        case Avatar_AdvancedAceChanged:
            (void)PlayAnimation(kDeploy, 0.0f, false);
            break;
        case Avatar_EventKind4:
            (void)PlayAnimation(kUse, 0.0f, false);
            break;
        case Avatar_HeldObjectChanged:
            OnHeldObjectChanged();
            break;
        case Avatar_BattleRankChanged:
            ApplyAvatarSkins();
            break;
        case Avatar_StanceChanged:
            OnHoldStateChanged(static_cast<Avatar*>(mAvatar)->GetStance());
            break;
        case GameObject_BallCarrierChanged:
            OnHeadEffectChanged();
            break;
        default:
            break;
    }
}

// Releases the old effect before looking at the new name, so a null name leaves the head bare. It
// is attached by the avatar's guid.
void KorvaneFirstPerson::OnHeadEffectChanged() {
    const StringRef name = mClientObjects != nullptr
                               ? mClientObjects->SoldierKitOf(*mAvatar).GetHeadEffectName()
                               : StringRef::NullName();
    mModels.ReleaseEffect(FirstPersonModels::kHeadEffect, 0.0f);
    if (name.IsNull()) {
        return;
    }
    mModels.CreateEffect(FirstPersonModels::kHeadEffect, name, mAvatar->GetGuid(), 0);
    mModels.ShowEffect(FirstPersonModels::kHeadEffect, true);
}

// Puts the old weapon away and brings up the new one. The description is taken before SetWeapon,
// so holster and fade times are those of the outgoing weapon. If nothing is held afterwards, no
// further animation or rebuild is started here.
void KorvaneFirstPerson::OnHeldObjectChanged() {
    FirstPersonWeapon info;
    (void)Describe(info);
    const bool busy =
        mClientObjects != nullptr && mClientObjects->SoldierOf(*mAvatar).IsAvatarBusy();
    // A thrown grenade has no weapon in hand to holster.
    if (busy || mGrenadeThrown || mWeapon == nullptr) {
        Rebuild();
    } else {
        // Falls back to the plain holster when the arms have no chamber-open version, as the idle
        // poses do.
        const bool open = mChamberOpen && mModels.HasAnimation(FirstPersonModels::kArms,
                                                               GetEntry(kHolsterChamberOpen).name);
        (void)PlayAnimation(open ? kHolsterChamberOpen : kHolster, info.holsterTime, false);
        mModels.FadeEffect(FILE_LOCAL::Name("active"), false, info.fadeTime);
    }
    SetWeapon(HeldWeapon(static_cast<Avatar*>(mAvatar)));
    if (mWeapon != nullptr) {
        SelectWeapon(mWeapon);
    }
}

// Called only when the subject is mWeapon. Deletion is handled before Describe, so a weapon on its
// way out is not asked about itself.
void KorvaneFirstPerson::OnWeaponNotice(GameObjectMessage& message) {
    if (message.mCode == GameObject_Deleting) {
        SetWeapon(nullptr);
        return;
    }
    FirstPersonWeapon info;
    (void)Describe(info);
    switch (message.mCode) {
        case Weapon_FiringChanged:
            OnFiringChanged();
            break;
        case Weapon_Fired:
            // A delayed shot plays its animation when it really fires.
            if (!(info.delaysShot && !mChargeRunning)) {
                // The shot is copied by value because FireAnimation keeps it for ReplayFire, which
                // may run after the weapon's barrel, mode or count has moved on.
                FireShot shot;
                shot.dualBarrel = info.dualBarrel;
                shot.melee = info.melee;
                shot.barrel = info.barrel;
                shot.fireMode = static_cast<int32_t>(mWeapon->GetFireMode());
                shot.fireIndex = info.fireIndex;
                shot.shotCount = info.shotCount;
                shot.meleeRate = info.meleeRate;
                shot.fireLoop = info.fireLoop;
                shot.charge = info.charge;
                shot.dualCycler = info.dualCycler;
                shot.cyclesEffects = info.cyclesEffects;
                (void)FireAnimation(shot);
            }
            // Set even when the animation was held back. From then on ChooseIdleEntry may bring up
            // the next grenade, and a change of held object rebuilds instead of holstering.
            if (mWeapon->IsKindOf(ObjectClassId::HandGrenade)) {
                mGrenadeThrown = true;
            }
            break;
        case Weapon_OutOfAmmunition:
        case Weapon_CannotFire:
            OnFireEnded();
            break;
        case Weapon_FireModeChanged:
            OnFireModeChanged(info.flipsSwitch, info.heavyWeapon);
            // Going from mode 0 to 1 and then to 2 turns 0 to 1, then 1 to 2. A change during a
            // turn starts from the earlier target, not from the part's position at that moment.
            if (!info.cycleAnimation.IsNull()) {
                // The part turns from where it stood to the new mode.
                mCycleFrom = mCycleTo;
                mCycleTo = static_cast<int32_t>(mWeapon->GetFireMode());
                mCycleClock = 0.0f;
            }
            if (mWeapon->GetFireMode() != 0) {
                mModels.FadeEffect(FILE_LOCAL::Name("active"), true, FILE_LOCAL::kActiveFadeIn);
            } else {
                mModels.FadeEffect(FILE_LOCAL::Name("active"), false, info.fadeTime);
            }
            break;
        case Weapon_ChargeDrained:
            // While the weapon still fires the effect stays; OnFiringChanged releases it when
            // firing stops.
            if (!mWeapon->IsFiring()) {
                mModels.ReleaseEffect(FirstPersonModels::kChargeEffect, FILE_LOCAL::kChargeFade);
            }
            break;
        default:
            break;
    }
}

// Ends firing when ammunition runs out or the weapon cannot fire. It needs a valid mWeapon, which
// OnWeaponNotice guarantees.
void KorvaneFirstPerson::OnFireEnded() {
    FirstPersonWeapon info;
    (void)Describe(info);
    mModels.ReleaseEffect(FirstPersonModels::kBeamEffect, 0.0f);
    const bool secondMode = mWeapon->GetFireMode() != 0;
    // Clearing the flag keeps a following Weapon_FiringChanged from playing the end animation a
    // second time. The second mode's entry lies three places after the first's, so the order of
    // the animation table matters.
    if (info.fireLoop) {
        mFireLoopRunning = false;
        (void)PlayAnimation(secondMode ? kFire1End + 3 : kFire1End, 0.0f, false);
    } else if (info.charge) {
        mModels.FadeEffect(FILE_LOCAL::Name(secondMode ? "fire2" : "fire1"), false,
                           FILE_LOCAL::kChargeFade);
        mChargeRunning = false;
    }
}

void KorvaneFirstPerson::OnFiringChanged() {
    if (mWeapon == nullptr) {
        return;
    }
    FirstPersonWeapon info;
    (void)Describe(info);
    // An empty weapon counts as not firing even while the trigger is held, so it takes the same
    // path as a release.
    const bool firing = mWeapon->IsFiring() && mWeapon->HasAmmoToFire();
    const bool secondMode = mWeapon->GetFireMode() != 0;
    if (info.fireLoop) {
        if (firing) {
            mFireLoopRunning = true;
            (void)PlayAnimation(secondMode ? kFire1Start + 3 : kFire1Start, 0.0f, false);
        } else if (mFireLoopRunning) {
            mFireLoopRunning = false;
            (void)PlayAnimation(secondMode ? kFire1End + 3 : kFire1End, 0.0f, false);
        }
    } else if (info.charge && mDrawn) {
        const StringRef effect = FILE_LOCAL::Name(secondMode ? "fire2" : "fire1");
        if (firing) {
            mModels.FadeEffect(effect, true, FILE_LOCAL::kChargeFade);
            mChargeRunning = true;
        } else {
            mModels.FadeEffect(effect, false, FILE_LOCAL::kChargeFade);
            mChargeRunning = false;
        }
    }
    // Tested apart from the loop and charge branches, so a weapon can have a charge-up effect
    // along with either.
    if (info.chargeUp) {
        if (!firing) {
            mModels.ReleaseEffect(FirstPersonModels::kChargeEffect, FILE_LOCAL::kChargeUpFade);
        } else {
            mModels.CreateEffect(FirstPersonModels::kChargeEffect, FILE_LOCAL::Name("chargeup"), 0,
                                 0);
        }
    }
    if (!firing) {
        mModels.ReleaseEffect(FirstPersonModels::kBeamEffect, 0.0f);
    }
}

// Sets one bit for each empire except the player's own, plus bit 26 unless the beam travels inside
// shields. Empire 1 without that property gives bits 23, 25, 29 and 26, or 0x26800000. A value
// outside 0 to 3 excludes nobody, so all four empire bits are set.
uint32_t KorvaneFirstPerson::BeamCollisionFlags(int32_t playerEmpire, bool travelsInsideShields) {
    // A table and not a shift, because the fourth bit does not follow the other three.
    constexpr uint32_t kEmpireBits[] = {1u << 23, 1u << 24, 1u << 25, 1u << 29};
    uint32_t flags = 0;
    for (int32_t empire = 0; empire < 4; ++empire) {
        if (empire != playerEmpire) {
            flags |= kEmpireBits[empire];
        }
    }
    return travelsInsideShields ? flags : flags | (1u << 26);
}

void KorvaneFirstPerson::AnimationEvent(int slot, float time) {
    (void)time;
    if (mWeapon == nullptr) {
        return;
    }
    FirstPersonWeapon info;
    (void)Describe(info);
    // The beam appears when a start animation raises its event, not when firing begins;
    // OnFiringChanged and OnFireEnded take it away.
    if (slot == kFire1Start || slot == kFire1Start + 3 || slot == kFire3Start) {
        const StringRef beam = FILE_LOCAL::Name("beam");
        if (info.laze) {
            // A laze beam needs a point to end at. Without one no beam is made, and the weapon
            // object is flagged instead.
            if (info.hasLazePoint) {
                mModels.CreateEffect(FirstPersonModels::kBeamEffect, beam, 0, 0);
                mModels.PlaceEffect(FirstPersonModels::kBeamEffect, info.lazePoint, {0, 0, 0});
            } else if (mClientObjects != nullptr) {
                mClientObjects->ObjectOf(*mWeapon).SetClientFlags(FILE_LOCAL::kClientFlagLazeMissed,
                                                                  true);
            }
        } else if (info.beam && mAvatar != nullptr) {
            mModels.CreateEffect(FirstPersonModels::kBeamEffect, beam, mAvatar->GetGuid(),
                                 BeamCollisionFlags(static_cast<int32_t>(mAvatar->GetEmpire()),
                                                    info.beamTravelsInsideShields));
        }
    } else if (slot == kFlipSwitch && info.chainblade) {
        // The tread changes speed at this point of the switch animation, so it follows the visible
        // switch and not the mode notice.
        ScrollChainblade();
    }
}

// Takes back a scheduled hold pose. The removed event will not arrive to lower mPending, so it is
// lowered here, never below zero; a count left too high would keep RefreshIdle refusing.
void KorvaneFirstPerson::CancelHoldEvent() {
    if (mHoldEvent != nullptr && mTimedEvents != nullptr) {
        mTimedEvents->RemoveTimedEvent(mHoldEvent, this);
        mPending = mPending > 0 ? mPending - 1 : 0;
    }
    mHoldEvent = nullptr;
}

// Changes the avatar and plays nothing itself; the animations belong to OnHoldStateChanged, which
// answers Avatar_StanceChanged.
void KorvaneFirstPerson::SetAvatarHoldState(int32_t state) {
    if (mAvatar != nullptr) {
        static_cast<Avatar*>(mAvatar)->SetStance(state);
    }
}

// Follows the hold through start (0), held (1), end (2) and finished (3). mSpecialHold stays set
// from 0 until 3, so an idle refresh in between chooses the hold pose unless the arms are heavy or
// bare.
void KorvaneFirstPerson::OnHoldStateChanged(int32_t state) {
    switch (state) {
        case 0: {
            (void)PlayAnimation(kHoldStart, 0.0f, false);
            mSpecialHold = true;
            // Drops an event left from an earlier start, so at most one is scheduled and mPending
            // counts it once.
            CancelHoldEvent();
            if (mTimedEvents != nullptr) {
                const float seconds =
                    mModels.GetAnimationLength(FirstPersonModels::kArms, GetEntry(kHoldStart).name);
                // A length below zero is raised to zero, since a negative number cast to unsigned
                // would become a huge delay. A start animation of 1.25 seconds gives 1250
                // milliseconds.
                const auto delay =
                    static_cast<uint32_t>(std::lround(std::fmax(seconds, 0.0f) * 1000.0f));
                mHoldEvent = mTimedEvents->AddTimedEvent(kHoldIdle, delay, 0, 0, 0, this);
                ++mPending;
            }
            break;
        }
        case 1:
            (void)PlayAnimation(kHoldIdle, 0.0f, false);
            break;
        case 2:
            (void)PlayAnimation(kHoldEnd, 0.0f, false);
            // Without this, ending the hold early would let the scheduled hold pose arrive on top
            // of the end animation.
            CancelHoldEvent();
            break;
        case 3:
            DropCurrent();
            mSpecialHold = false;
            mModels.StopAnimations(FirstPersonModels::kArms);
            break;
        default:
            break;
    }
}

void KorvaneFirstPerson::ScrollChainblade() {
    // The blade's tread runs only in a cutting mode.
    if (mWeapon != nullptr) {
        // Zero stops the tread, so calling this again after a return to mode 0 is enough to halt
        // it.
        mModels.SetScrollSpeed(mWeapon->GetFireMode() != 0 ? FILE_LOCAL::kChainbladeScroll : 0.0f);
    }
}
