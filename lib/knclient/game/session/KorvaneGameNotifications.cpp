// The hub's reactions to the notices it watches and its own timed events.
#include <algorithm>
#include <vector>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/ProjectilePort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/EmpireBenefits.h"

namespace {
namespace FILE_LOCAL {

// Weapon state bit: a delayed shot is pending.
constexpr uint32_t kWeaponDelayedShot = 7;
constexpr uint32_t kAvatarDestroyedMilliseconds = 3000;
// Avatar state 0x20000 of notice 165.
constexpr uint32_t kAvatarSpectating = Avatar::kSpectator;
// Index of a bit in mStateBits, not a mask; it is cleared once the player's avatar really is a
// spectator.
constexpr size_t kBitSpectatorPending = 27;
// Game-object flag 12 of notice 50: the avatar is inside a warpgate.
constexpr uint32_t kFlagInWarpgate = 12;
// Damage types that go to the splash handling.
constexpr int32_t kDamageSplash = 1;
// Both types leave OnProjectileDetonated through ReportSplash and not through SendHitReport,
// unless the projectile is a dud.
constexpr int32_t kDamageAggravated = 2;
// A facility in state 2 plays event music 2.
constexpr uint32_t kFacilityAlarm = 2;
// Equal to kFacilityAlarm by value only: one is an object state, the other a piece of music, and
// each can change without the other.
constexpr int32_t kFacilityAlarmMusic = 2;
// A laze weapon whose client flags carry this fires at once.
constexpr uint32_t kLazeInstant = 0x4000;

// The tools whose timed use lasts only while they fire.
bool EndsTimedUse(const GameObject& weapon) {
    // Weapon_FiringChanged asks this when the player's weapon stops firing. A tool missing here
    // would let its timed use run on after it is let go.
    return weapon.IsKindOf(ObjectClassId::Applicator) || weapon.IsKindOf(ObjectClassId::Bank) ||
           weapon.IsKindOf(ObjectClassId::NanoDispenser);
}

void Pack(const Vector3d& v, float out[3]) {
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

}  // namespace FILE_LOCAL
}  // namespace

// Subscribing and unsubscribing walk the same list, so a code added to it is also released again.
// The game passes itself as the observer and must unsubscribe before it goes away.
void KorvaneGame::SubscribeSessionCodes(GameObjectManager& manager) {
    for (uint32_t code : kSessionCodes) {
        manager.AddCodeObserver(this, code);
    }
}

void KorvaneGame::UnsubscribeSessionCodes(GameObjectManager& manager) {
    for (uint32_t code : kSessionCodes) {
        manager.RemoveCodeObserverAll(this, code);
    }
}

// Sorts notices by code. The code alone decides which message class the pointer is cast to, so a
// case must match the class its sender uses. The subject may be null, and it may be an object that
// is just being deleted or changed, so the cases test it before use.
void KorvaneGame::NotifyObjectChanged(GameObjectMessage* message) {
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case Game_EmpireBenefitChanged: {
            auto* changed = static_cast<EmpireBenefitChangedMessage*>(message);
            if (changed->mEmpire == GetPlayerEmpire() && mHost != nullptr) {
                const char* name = changed->mFacility.c_str();
                // The notice does not say which way the benefit changed; the present table does.
                // For a facility called x that is now held, the chat line becomes
                // \"@EmpireBenefitGained^@x-desc~^x~\".
                bool has = EmpireBenefits::HasFacility(changed->mEmpire, changed->mFacility);
                mHost->PrintChat(std::string(has ? "@EmpireBenefitGained" : "@EmpireBenefitLost") +
                                 "^@" + name + "-desc~^" + name + "~");
            }
            break;
        }
        case Game_DuplicateGuid:
            OnDuplicateGuid(static_cast<DuplicateGuidMessage*>(message)->mGuid);
            break;
        case GameObject_Deleting:
            // Deletion notices also come from weapons with a delayed shot pending, which
            // ScheduleDelayedShot observes for as long as the shot is waiting.
            if (subject != nullptr) {
                OnObjectGoing(subject);
            }
            break;
        case GameObject_UnexpectedChild: {
            // The notice comes from the parent; the object to drop is the
            // slot's old occupant, never the parent (which is mid-way through
            // taking the new child, and whose loss would orphan it).
            GameObject* existing =
                static_cast<UnexpectedExistingChildMessage*>(message)->mExistingChild;
            if (existing != nullptr && existing != subject && mObjectManager != nullptr) {
                existing->RemoveFromParent();
                mWatches.DestroyNow(existing);
            }
            break;
        }
        case GameObject_Destroyed:
            if (subject != nullptr && subject == GetPlayerAvatar()) {
                mTimedEvents->AddTimedEvent(
                    kEventAvatarDestroyed, FILE_LOCAL::kAvatarDestroyedMilliseconds, 0, 0, 0, this);
            } else if (subject != nullptr && subject == mUseHintVehicle) {
                mUseHints.ClearUseHintVehicle();
            }
            break;
        case GameObject_EmpireChanged:
            if (subject != nullptr && subject == GetPlayerAvatar() &&
                !subject->IsKindOf(ObjectClassId::Building)) {
                // Friend and foe swap: every level starts again.
                mDetector.ClearDetection();
                if (mSound.music != nullptr) {
                    mSound.music->SetPlayerEmpire(GetPlayerEmpire());
                }
            }
            break;
        case GameObject_Flag12Changed:
            // The flag is read after it changed, so set means entered and clear means left. Where
            // combat is not allowed, the change is not announced.
            if (subject != nullptr && subject == GetPlayerAvatar() && mObjectManager != nullptr &&
                mObjectManager->IsCombatAllowed() && mHost != nullptr) {
                mHost->PrintChat(subject->TestFlag(FILE_LOCAL::kFlagInWarpgate) ? "@Enter_Warpgate"
                                                                                : "@Exit_Warpgate");
            }
            break;
        case GameObject_BallCarrierChanged:
            if (subject != nullptr) {
                OnBallCarrierChanged(
                    *subject, static_cast<GameObjectBallCarrierStateMessage*>(message)->GetValue());
            }
            break;
        case GameObject_ParentChanged:
            if (subject != nullptr && subject == mPlayerObject) {
                auto* changed = static_cast<GameObjectParentChangedMessage*>(message);
                OnPlayerParentChanged(changed->mOldParent, changed->mOldSlot, changed->mNewParent);
            }
            break;
        case Door_Opened:
        case Door_Closed:
            if (mWorld != nullptr) {
                mWorld->RefreshPhysicsInstances();
            }
            break;
        case Building_ResourceStateChanged:
            // The state is read from the client object, not from the notice. Only the facility the
            // player is currently at can start the music.
            if (subject != nullptr && subject == mCurrentFacility && mClientObjects != nullptr &&
                mSound.music != nullptr &&
                mClientObjects->ObjectOf(*subject).GetObjectState() == FILE_LOCAL::kFacilityAlarm) {
                mSound.music->PlayEventMusic(FILE_LOCAL::kFacilityAlarmMusic);
            }
            break;
        case Avatar_ForcedStale:
            // Code 96 from the player's avatar is its jump.
            if (subject != nullptr && subject == GetPlayerAvatar()) {
                mShots.SendWeaponNotice(AvatarJumpMessage(1));
            }
            break;
        case Avatar_HeldObjectChanged:
            // Only the player's own changes go up; the server's come down,
            // and an avatar on its way out reports nothing.
            if (subject != nullptr && subject == GetPlayerAvatar() && mHost != nullptr &&
                !mApplyingServerState && !subject->TestFlag(GameObject::kFlagBeingDestroyed)) {
                auto* avatar = static_cast<Avatar*>(subject);
                GameObject* held = avatar->GetHeldObject();
                // An empty hand is reported too, with kNothingHeld in place of a slot; otherwise
                // putting an item away would go unreported.
                ObjectHeldMessage report(held != nullptr
                                             ? static_cast<int32_t>(held->GetSlotIndex())
                                             : ObjectHeldMessage::kNothingHeld,
                                         avatar->GetGuid(), 0);
                mHost->SendUpstream(report);
            }
            break;
        case Avatar_SpectatorChanged:
            // Acts on becoming a spectator only; the same notice for leaving that state finds the
            // flag clear and changes nothing.
            if (subject != nullptr && subject == GetPlayerAvatar() &&
                static_cast<Avatar*>(subject)->TestAvatarFlag(FILE_LOCAL::kAvatarSpectating)) {
                mStateBits.Clear(FILE_LOCAL::kBitSpectatorPending);
            }
            break;
        case Weapon_FiringChanged:
            if (mShots.IsPlayersWeapon(subject)) {
                auto* weapon = static_cast<Weapon*>(subject);
                // A hand grenade's fire state is sent by OnWeaponFired when the throw goes off, so
                // it is left out here.
                if (!weapon->IsKindOf(ObjectClassId::HandGrenade)) {
                    mShots.SendWeaponNotice(
                        ChangeFireStateMessage(weapon->GetGuid(), weapon->GetState()));
                }
                // A medical or repair tool let go ends its timed use.
                if (!weapon->IsFiring() && FILE_LOCAL::EndsTimedUse(*weapon)) {
                    mActionBar.EndTimedUse();
                }
            }
            break;
        case Weapon_Fired:
            // Not limited to the player's weapons: OnWeaponFired separates his shots from those of
            // others.
            if (IsOfClass(subject, ObjectClassId::Weapon)) {
                mShots.OnWeaponFired(*static_cast<Weapon*>(subject),
                                     static_cast<Weapon::FireMessage*>(message)->mCharge);
            }
            break;
        case Weapon_OutOfAmmunition:
            if (mShots.IsPlayersWeapon(subject)) {
                mShots.SendWeaponNotice(WeaponDryFireMessage(subject->GetGuid()));
            }
            break;
        case Weapon_CannotFire:
            if (mShots.IsPlayersWeapon(subject)) {
                mShots.SendWeaponNotice(WeaponJammedMessage(subject->GetGuid()));
            }
            break;
        case Projectile_Detonated:
            if (IsOfClass(subject, ObjectClassId::Projectile)) {
                mShots.OnProjectileDetonated(*static_cast<Projectile*>(subject),
                                             *static_cast<ProjectileDetonatedMessage*>(message));
            }
            break;
        default:
            break;
    }
}

// Removes the object that holds the guid now, so that the guid is free again. It is detached from
// its parent before it is destroyed, as for an unexpected child, so the parent is not left holding
// it.
void KorvaneGame::OnDuplicateGuid(uint16_t guid) {
    GameObject* object = FindObjectByGuid(guid);
    if (object == nullptr) {
        return;
    }
    // A watched object was already on its way out: no error for it.
    if (!mWatches.IsWatched(object)) {
        klog::Error("KorvaneGame", "NotifyObjectChanged",
                    "Forcible deletion of game object %d of class %s due to duplicate GUID!!", guid,
                    object->GetClassName().c_str());
    }
    object->RemoveFromParent();
    mWatches.DestroyNow(object);
}

// Accepts null and anything that is not a weapon, and answers false for both, so a caller may cast
// to Weapon after a true result. A weapon counts as the player's if he is its direct parent or if
// it belongs to his seat.
bool KorvaneGameShots::IsPlayersWeapon(const GameObject* object) const {
    if (object == nullptr || mGame.mPlayerObject == nullptr ||
        !object->IsKindOf(ObjectClassId::Weapon)) {
        return false;
    }
    const GameObject* parent = object->GetParent();
    if (parent == mGame.mPlayerObject) {
        return true;
    }
    // The guns of the player's own seat are his as well: he fires them, so
    // their fire state, shots, dry fire and jams are his to report.
    if (parent == nullptr || parent != mGame.mPlayerObject->GetParent() ||
        !parent->IsKindOf(ObjectClassId::Vehicle)) {
        return false;
    }
    std::vector<GameObject*> weapons;
    // Sharing the vehicle is not enough: a gun that belongs to another seat is absent from this
    // list and stays with whoever sits there.
    return static_cast<const Vehicle*>(parent)->GetSeatWeapons(mGame.mPlayerObject, weapons) &&
           std::find(weapons.begin(), weapons.end(), object) != weapons.end();
}

// Takes an rvalue so that callers can build the notice in the call. Without a host the notice is
// dropped, not kept for later.
void KorvaneGameShots::SendWeaponNotice(NetMessage&& message) {
    if (mGame.mHost != nullptr) {
        mGame.mHost->SendUpstream(message);
    }
}

// --- weapon fire -------------------------------------------------------------------

void KorvaneGameShots::OnWeaponFired(Weapon& weapon, float charge) {
    // A shot waits only if the weapon has a delay and is not in the middle of a burst. With a
    // delay of 500 and 2 rounds of the burst remaining, this is false and the round leaves at
    // once.
    const bool delayed = weapon.GetFireDelay() > 0 && weapon.GetBurstRemaining() == 0;
    // Can be true only with client objects present, which is why the laze test below may use
    // mClientObjects without checking it again.
    const bool instant =
        mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->WeaponOf(weapon).GetFireModeKind() == WeaponPort::kFireModeInstant;
    if (IsPlayersWeapon(&weapon)) {
        // Shots fired while auto-targeting end here: nothing is sent and no projectile is made by
        // this method.
        if (mGame.mPlayerObject->IsAutoTargeting()) {
            return;
        }
        // A laze weapon fires at once only in its instant form; otherwise it
        // goes on like any other weapon.
        if (instant && (!weapon.IsKindOf(ObjectClassId::Lazer) ||
                        (mGame.mClientObjects->WeaponOf(weapon).GetWeaponClientFlags() &
                         FILE_LOCAL::kLazeInstant) != 0)) {
            mGame.mFire.FireInstantWeapon(weapon);
            return;
        }
        // If the weapon was holding a charge, releasing it takes the place of the normal shot, so
        // neither the delay nor the projectile below may follow.
        if (mGame.mClientObjects != nullptr &&
            mGame.mClientObjects->WeaponOf(weapon).ReleaseHeldCharge()) {
            return;
        }
        if (delayed) {
            SendWeaponNotice(WeaponDelayFireMessage(0, weapon.GetGuid()));
            if (mGame.mClientObjects != nullptr) {
                // The delay is in milliseconds and the busy time in seconds: 500 becomes 0.5.
                mGame.mClientObjects->ObjectOf(*mGame.mPlayerObject)
                    .SetBusyTime(static_cast<float>(weapon.GetFireDelay()) * 0.001f);
            }
            ScheduleDelayedShot(weapon, KorvaneGame::kEventLocalDelayedShot);
            return;
        }
        // Has to follow the delay branch, which returns earlier, and makes up for the notice
        // Weapon_FiringChanged leaves out for grenades.
        if (weapon.IsKindOf(ObjectClassId::HandGrenade)) {
            SendWeaponNotice(ChangeFireStateMessage(weapon.GetGuid(), weapon.GetState()));
        }
        if (weapon.IsDeployableActive() && mGame.mClientObjects != nullptr &&
            !mGame.mClientObjects->Scene().IsDeployPlacingAllowed()) {
            return;
        }
        // The last argument marks a shot from a delay. It is false here and true when OnTimedEvent
        // fires the shot that was scheduled above.
        mGame.mFire.OnLocalWeaponFired(weapon, charge, false);
        return;
    }
    // Another holder's instant shot hit already; the server reports it.
    if (instant) {
        return;
    }
    if (delayed) {
        // One pending shot per weapon, however often it reports.
        if (mDelayedShots.find(&weapon) == mDelayedShots.end()) {
            ScheduleDelayedShot(weapon, KorvaneGame::kEventRemoteDelayedShot);
        }
        return;
    }
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->WeaponOf(weapon).FireWeapon(charge, false, false);
    }
    mGame.mFire.SpawnRemoteProjectile(weapon, charge);
}

// Sets up four things that belong together: the weapon's state bit, the timer, the map entry and
// the deletion observer. TakeDelayedShot undoes them when the timer fires; CancelDelayedShot ends
// the wait early.
void KorvaneGameShots::ScheduleDelayedShot(Weapon& weapon, int eventType) {
    weapon.AssignState(FILE_LOCAL::kWeaponDelayedShot, true);
    TimedEvent* event = mGame.mTimedEvents->AddTimedEvent(eventType, weapon.GetFireDelay(), 0, 0,
                                                          weapon.GetGuid(), (&mGame));
    // The event pointer is kept so that TakeDelayedShot can find the weapon when the timer hands
    // the event back.
    mDelayedShots[&weapon] = event;
    if (mGame.mObjectManager != nullptr) {
        // The map holds a bare pointer to the weapon, so the game must hear of its deletion before
        // the timer can use it.
        mGame.mObjectManager->AddObjectObserver((&mGame), &weapon, GameObject_Deleting);
    }
}

// Finds the weapon by its event and clears all traces of the pending shot before handing it over,
// so the caller may fire it at once and a new delay can start. Returns null if the event is not in
// the map, and callers must expect that.
Weapon* KorvaneGameShots::TakeDelayedShot(TimedEvent* event) {
    for (auto entry = mDelayedShots.begin(); entry != mDelayedShots.end(); ++entry) {
        if (entry->second == event) {
            // Copied first, because erasing the entry makes the iterator invalid.
            Weapon* weapon = entry->first;
            mDelayedShots.erase(entry);
            if (mGame.mObjectManager != nullptr) {
                mGame.mObjectManager->RemoveObjectObserver((&mGame), weapon, GameObject_Deleting);
            }
            weapon->AssignState(FILE_LOCAL::kWeaponDelayedShot, false);
            return weapon;
        }
    }
    return nullptr;
}

// Looks the object up by its address and does nothing if no shot is pending for it. Unlike
// TakeDelayedShot it also removes the timer, and it leaves the weapon's state bit as it is.
void KorvaneGameShots::CancelDelayedShot(GameObject* object) {
    auto entry = mDelayedShots.find(static_cast<Weapon*>(object));
    if (entry == mDelayedShots.end()) {
        return;
    }
    // Has to come before the erase, as the event pointer is read from the entry. A timer left
    // running would later fire for a shot that is no longer in the map.
    mGame.mTimedEvents->RemoveTimedEvent(entry->second, (&mGame));
    mDelayedShots.erase(entry);
    if (mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->RemoveObjectObserver((&mGame), object, GameObject_Deleting);
    }
}

// --- projectile detonation -----------------------------------------------------------

void KorvaneGameShots::OnProjectileDetonated(Projectile& projectile,
                                             const ProjectileDetonatedMessage& message) {
    // While a map is loading, detonations are ignored altogether, without dud marking or reports.
    // EnterZone ends this by freeing the request.
    if (mGame.mLoadMapRequest != nullptr) {
        return;
    }
    const bool remoteKind = projectile.IsExistsOnRemoteClients();
    // Projectiles without a guid are never reported. One that also exists on other clients is
    // reported only by its owner, so that the same hit is not sent by several clients.
    bool reports = projectile.GetGuid() != 0;
    if (reports && remoteKind) {
        // Ownership must be asked before the next line removes the entry, or the answer would be
        // lost.
        reports = IsOwnProjectile(&projectile);
        RemoveOwnProjectile(&projectile);
    }
    GameObject* hit = message.mHitObject;
    Vector3d launch;
    // A projectile that goes off too close to its launch point hits nothing: with a minimum of 10
    // and a detonation 6 away, the target is dropped and the dud flag set, which also rules out
    // splash below. This happens before the reporting test, so it applies to projectiles that are
    // not reported too. Without a known launch position the rule is skipped.
    if (mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->ProjectileOf(projectile).GetLaunchPosition(launch) &&
        (message.mPosition - launch).Length() < projectile.GetMinimumDetonationDistance()) {
        hit = nullptr;
        projectile.AssignProjectileFlag(Projectile::kFlagDud, true);
    }
    if (!reports || mGame.mHost == nullptr) {
        return;
    }
    // Sent in addition to any hit report below. The target guid already respects the dud rule,
    // with 0 for no target, but not the IgnoresHits test that comes later.
    if (remoteKind) {
        ProjectileStateMessage state;
        state.mObjectGuid = projectile.GetGuid();
        FILE_LOCAL::Pack(message.mPosition, state.mPosition);
        FILE_LOCAL::Pack(projectile.GetVelocity(), state.mVelocity);
        for (int i = 0; i < 3; ++i) {
            state.mAngles[i] = static_cast<uint32_t>(projectile.GetOrientation()[i]);
        }
        state.mFlag = 1;
        state.mValue2 = hit != nullptr ? hit->GetGuid() : 0;
        mGame.mHost->SendUpstream(state);
    }
    // Reports the place and no target, marked as ending. The projectile is destroyed even if there
    // is no player object to report for.
    if (projectile.IsMaelstromGrenade()) {
        if (mGame.mPlayerObject != nullptr) {
            SendHitReport(nullptr, projectile, message, true, true);
        }
        mGame.Watches().DestroyNow(&projectile);
        return;
    }
    // Here impact and detonation are separate. An impact reports its target and leaves the
    // projectile alive; a detonation is reported without a target, and only while the projectile
    // is attached to something, after which it is destroyed. A detonation with no parent sends no
    // hit report.
    if (projectile.IsLongRangeProjectile() || projectile.IsServerSideSplash()) {
        if (!message.IsDetonation()) {
            if (mGame.mPlayerObject != nullptr) {
                SendHitReport(hit, projectile, message, false, true);
            }
        } else if (projectile.GetParent() != nullptr && mGame.mPlayerObject != nullptr) {
            SendHitReport(nullptr, projectile, message, true, true);
            mGame.Watches().DestroyNow(&projectile);
        }
        return;
    }
    // The hit is still reported, but as one without a target.
    if (hit != nullptr && mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->ObjectOf(*hit).IgnoresHits()) {
        hit = nullptr;
    }
    const int32_t damageType =
        message.IsSecondary() ? projectile.GetDamageTypeSecondary() : projectile.GetDamageType();
    // Splash has its own report, so the plain one is skipped. A dud goes on to the plain report,
    // where the distance rule above has already taken its target away.
    if ((damageType == FILE_LOCAL::kDamageSplash || damageType == FILE_LOCAL::kDamageAggravated) &&
        !projectile.TestProjectileFlag(Projectile::kFlagDud)) {
        if (mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->ReportSplash(projectile, message.mPosition, hit,
                                               message.mHitValue);
        }
        return;
    }
    // Goes on if both flags are set or neither is; if just one of them is set, no hit is reported
    // from here.
    if (projectile.IsMultiStage() != projectile.IsMultiStageSpawnServerSide()) {
        return;
    }
    if (mGame.mPlayerObject != nullptr) {
        SendHitReport(hit, projectile, message, message.IsDetonation(),
                      projectile.IsRadiatorGrenade());
    }
}

void KorvaneGameShots::SendHitReport(GameObject* target, Projectile& projectile,
                                     const ProjectileDetonatedMessage& detonation, bool ends,
                                     bool extraFlag) {
    // Needs a host and a player object: OnProjectileDetonated returns early without a host and
    // tests the player before each call. The target may be null.
    HitMessage hit;
    FILE_LOCAL::Pack(detonation.mPosition, hit.mHitPosition);
    // The server measures the shot from where it left, which the client
    // projectile keeps; the projectile itself stands at the hit by now.
    Vector3d launch;
    if (mGame.mClientObjects == nullptr ||
        !mGame.mClientObjects->ProjectileOf(projectile).GetLaunchPosition(launch)) {
        // Without a stored launch position the projectile's present position is the best reference
        // left.
        launch = projectile.GetPosition();
    }
    FILE_LOCAL::Pack(launch, hit.mReferencePosition);
    hit.mHitKind = detonation.mHitValue;
    hit.mFlag1 = ends ? 1 : 0;
    hit.mFlag2 = extraFlag ? 1 : 0;
    mGame.mHost->SendHit(mGame.mPlayerObject, target, projectile, hit);
}

// --- timed events ---------------------------------------------------------------------

void KorvaneGame::StartBending(uint32_t delay) {
    // Starting at 0 makes the first event step 1, which shows \"@bending_end_1\" and plays
    // \"Core01.wav\".
    mBendCount = 0;
    mTimedEvents->AddTimedEvent(kEventBending, delay, 0, 0, 0, this);
}

bool KorvaneGame::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    // Timers carry just a type and a few numbers, so each case looks up the objects it needs again
    // and accepts that they may be gone. The result is true whatever the type.
    switch (event->type) {
        case kEventLocalDelayedShot:
            if (Weapon* weapon = mShots.TakeDelayedShot(event); weapon != nullptr) {
                // The delayed shot spends its rounds now.
                if (weapon->GetAmmoCount(-1) != Weapon::kInfiniteAmmo) {
                    weapon->SetAmmoCount(
                        std::max(0, weapon->GetAmmoCount(-1) - weapon->GetAmmoPerShot(-1)), -1);
                }
                // The charge of the original trigger pull is not stored with the timer, so a
                // delayed shot leaves with 1.0.
                mFire.OnLocalWeaponFired(*weapon, 1.0f, true);
            }
            break;
        case kEventRemoteDelayedShot:
            // The shot is taken out of the map before the delay is looked at. A weapon whose delay
            // has become 0 in the meantime fires nothing, but its pending state is still cleared.
            if (Weapon* weapon = mShots.TakeDelayedShot(event);
                weapon != nullptr && weapon->GetFireDelay() > 0) {
                if (mClientObjects != nullptr) {
                    mClientObjects->WeaponOf(*weapon).FireWeapon(1.0f, false, true);
                }
                mFire.SpawnRemoteProjectile(*weapon, 1.0f);
            }
            break;
        case kEventDestroyHeld:
            mFire.EndDeployment(event->userValue, true);
            break;
        case kEventDeployDirect:
            mFire.EndDeployment(event->userValue, false);
            break;
        case kEventDropHeld: {
            auto* avatar = PlayerAvatar();
            GameObject* object =
                mObjectManager != nullptr
                    ? mObjectManager->GetObject(static_cast<uint16_t>(event->userValue))
                    : nullptr;
            // The object is looked up by guid and must still be in the player's hand. If he has
            // switched to something else since the timer was set, nothing is dropped or destroyed.
            if (avatar != nullptr && object != nullptr && avatar->GetHeldObject() == object) {
                avatar->SetHeldObject(nullptr);
                // Follows emptying the hand, so the avatar does not go on holding an object that
                // has been destroyed.
                mWatches.DestroyNow(object);
            }
            break;
        }
        case kEventInvalidChecksum:
            if (mHost != nullptr) {
                mHost->PrintChat("@InvalidDataChecksumMessage");
            }
            break;
        case kEventBending: {
            // At most four steps, however often the sequence is started again.
            if (mBendCount >= kMaxBendSteps) {
                break;
            }
            ++mBendCount;
            if (mHost != nullptr) {
                mHost->ShowCenterMessage("@bending_end_" + std::to_string(mBendCount), 2000);
                mHost->PlaySound("Core0" + std::to_string(mBendCount) + ".wav");
            }
            // The last step sets no new timer, which ends the chain: with four steps, the timer is
            // set again after steps 1, 2 and 3.
            if (mBendCount < kMaxBendSteps) {
                mTimedEvents->AddTimedEvent(kEventBending, kBendMilliseconds, 0, 0, 0, this);
            }
            break;
        }
        case kEventOutfitDomain:
            mZones.CheckOutfitDomain();
            // Sets itself again each time, so one start keeps the check running. Starting it a
            // second time would run two chains side by side.
            mTimedEvents->AddTimedEvent(kEventOutfitDomain, kOutfitDomainMilliseconds, 0, 0, 0,
                                        this);
            break;
        case kEventCavernProgress:
            mMessageScripts.ShowCavernProgress();
            break;
        case kEventMessageScript:
            mMessageScripts.RunMessageScriptStep();
            break;
        case kEventFlagOn:
            mStateBits.Set(25);
            break;
        case kEventFlagOff:
            mStateBits.Clear(25);
            break;
        default:
            break;
    }
    return true;
}
