// The hub's steps that lean on the client objects, the HUD and the world's
// squads, physics and outfits: the player's set-up, the frame's automatic
// reload, the finer use rules, the ball and parent notices, and the cavern
// progress and message-script events.
#include <utility>

#include "core/FileLocal.h"
#include "core/TimedEvent.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kNightVisionImplant = 3;
// Game-object flag 0: a wreck.
constexpr uint32_t kFlagWreck = GameObject::kFlagDestroyed;
// A vehicle with the privileged flag takes only avatars with this client flag.
constexpr uint32_t kClientFlagPrivileged = 1u << 28;
// Client flag bit 21 of the avatar: it may use no hint vehicle.
constexpr uint32_t kClientFlagNoVehicleUse = 1u << 21;
// Client state of the avatar: its item acts on the target itself, marked
// with 0x200 while it does.
constexpr uint32_t kClientStateDirectUse = 0x100000;
constexpr uint32_t kClientStateUsing = 0x200;
// Weapon fire mode 1 of a medical or repair item is its use on the holder.
constexpr uint32_t kSelfUseMode = 1;
constexpr int32_t kSelfUseCertification = 35;
// Vehicle state 1: deployed.
constexpr int32_t kVehicleDeployed = 1;
constexpr uint32_t kUplinkFire = 5;
constexpr size_t kBitUplinkOpen = 16;
constexpr size_t kBitUplinkTarget = 17;
constexpr size_t kBitUplinkFired = 18;

}  // namespace FILE_LOCAL
}  // namespace

// --- the player's set-up ------------------------------------------------------

void KorvaneGame::ReleasePlayerControl(GameObject& old) {
    if (mClientObjects == nullptr) {
        return;
    }
    if (old.GetParent() == nullptr) {
        mClientObjects->ObjectOf(old).SetShown(true);
    }
    if (old.IsKindOf(ObjectClassId::Avatar)) {
        mRestoreStance = static_cast<Avatar&>(old).TestAvatarFlag(Avatar::kSpectator);
    }
    mClientObjects->ObjectOf(old).ReleaseLocalControl();
}

void KorvaneGame::TakePlayerControl(GameObject& object, bool firstSpawn) {
    if (firstSpawn && mClientObjects != nullptr) {
        mClientObjects->ObjectOf(object).PlayEnterWorldEffect();
    }
    auto* avatar = PlayerAvatar();
    if (avatar != nullptr) {
        // A soldier enters the world not looking for a squad, unless the
        // player asked to look at every start.
        if (firstSpawn && (mOptions == nullptr || !mOptions->GetBool("game lfs auto on"))) {
            avatar->SetSearchState(0, true);
        }
        if (mHud != nullptr) {
            mHud->player->RefreshPlayerPanes();
        }
        if (mClientObjects != nullptr) {
            mClientObjects->SoldierOf(*avatar).RebuildKeyMapStack(mHud != nullptr &&
                                                                  mHud->map->IsOverheadMapOpen());
            GameObject* parent = avatar->GetParent();
            if (IsOfClass(parent, ObjectClassId::Vehicle) &&
                static_cast<Vehicle*>(parent)->IsChildInDriverSeat(avatar)) {
                mClientObjects->VehicleOf(*parent).SetVehicleDriver(*avatar);
            }
            RaiseOrbitalShuttleEvent(*avatar);
        }
    }
    if (mClientObjects != nullptr) {
        mClientObjects->ObjectOf(object).TakeLocalControl();
    }
    object.SetVelocity(Vector3d());
    mNearbyState |= kNearbyPlayerChanged;
    mNearbyState &= static_cast<uint8_t>(~kNearbyDeconstruct);
    if (avatar == nullptr) {
        return;
    }
    if (mWorld != nullptr) {
        mWorld->SetNearbyAvatar(avatar);
    }
    if (uint32_t slot = 0; avatar->FindActiveImplant(FILE_LOCAL::kNightVisionImplant, slot)) {
        mLights.BeginNightVision();
    }
    if (mRestoreStance && mClientObjects != nullptr) {
        mClientObjects->SoldierOf(*avatar).RestoreStance();
    }
}

void KorvaneGame::RaiseOrbitalShuttleEvent(GameObject& avatar) {
    GameObject* seat = avatar.GetParent();
    if (mOrbitalShuttleEventRaised || !IsOfClass(seat, ObjectClassId::FlightVehicle) ||
        mClientObjects->VehicleOf(*seat).GetVehicleKind() != kOrbitalShuttleKind) {
        return;
    }
    mOrbitalShuttleEventRaised = true;
    mClientObjects->SoldierKitOf(avatar).RaiseExperienceEvent("xpe_orbital_shuttle");
}

// --- the frame's automatic reload ---------------------------------------------

void KorvaneGameFrame::UpdateAutoReload(Avatar& avatar) {
    // The cheap tests first: the option's look-up walks the option rows.
    if (avatar.TestFlag(GameObject::kFlagBusy) || mGame.mOptions == nullptr ||
        mGame.mClientObjects == nullptr || !mGame.mOptions->GetBool("game auto reload")) {
        return;
    }
    // A weapon reloads by itself once its magazine is short, unless it is
    // busy or a shot of the player's still in flight may yet need its rounds
    // counted.
    const auto isShort = [&](Weapon& weapon) {
        const int32_t count = weapon.GetAmmoCount(-1);
        return count != Weapon::kInfiniteAmmo &&
               count < static_cast<int32_t>(weapon.GetMaxAmmo(-1)) &&
               mGame.mShots.mOwnProjectiles.empty() &&
               mGame.mClientObjects->WeaponOf(weapon).MayReloadNow() &&
               weapon.CanReload(Weapon::kReloadSameType);
    };
    GameObject* held = avatar.GetHeldObject();
    if (held != nullptr) {
        // Asked of the world as the reload key asks it: the magazine is
        // filled by its answer, which starts the weapon's own reload.
        if (held->IsKindOf(ObjectClassId::Weapon) && isShort(static_cast<Weapon&>(*held))) {
            (void)mGame.mClientObjects->SoldierKitOf(avatar).RequestReload();
        }
        return;
    }
    // In a seat, the seat's first weapon under the same rules, asked for as
    // the reload key in a seat asks: a reload started every frame would hold
    // its fire for ever.
    GameObject* parent = avatar.GetParent();
    if (!IsOfClass(parent, ObjectClassId::Vehicle)) {
        return;
    }
    std::vector<GameObject*> weapons;
    if (!static_cast<Vehicle*>(parent)->GetSeatWeapons(&avatar, weapons)) {
        return;
    }
    for (GameObject* object : weapons) {
        if (IsOfClass(object, ObjectClassId::Weapon)) {
            if (isShort(static_cast<Weapon&>(*object))) {
                mGame.mClientObjects->SoldierKitOf(avatar).ReloadSeatWeapons();
            }
            return;
        }
    }
}

// --- the finer use rules ----------------------------------------------------------

bool KorvaneGameActions::CheckItemUse(Avatar& avatar, GameObject* target, GameObject& item) {
    if (item.IsKindOf(ObjectClassId::UplinkDevice)) {
        if (mGame.mStateBits.Test(FILE_LOCAL::kBitUplinkOpen) ||
            mGame.mStateBits.Test(FILE_LOCAL::kBitUplinkFired)) {
            return false;
        }
        if (mGame.mStateBits.Test(FILE_LOCAL::kBitUplinkTarget)) {
            mGame.mStateBits.Set(FILE_LOCAL::kBitUplinkFired);
            if (mGame.mHost != nullptr) {
                UplinkRequest request(FILE_LOCAL::kUplinkFire, 0.0f, 0.0f, 0);
                mGame.mHost->SendUpstream(request);
            }
        } else if (mGame.mHud != nullptr && !mGame.mHud->windows->IsUplinkWindowOpen()) {
            mGame.mHud->windows->OpenUplinkWindow();
        }
        return false;
    }
    if (item.IsKindOf(ObjectClassId::BoomerTrigger)) {
        mGame.mClientObjects->SoldierOf(avatar).Use(&avatar, &item, true);
        return false;
    }
    const bool applicator = item.IsKindOf(ObjectClassId::Applicator);
    if (applicator || item.IsKindOf(ObjectClassId::Bank)) {
        auto& tool = static_cast<Weapon&>(item);
        if (tool.GetFireMode() == FILE_LOCAL::kSelfUseMode) {
            mGame.mClientObjects->SoldierOf(avatar).Use(&avatar, &item, true);
            return false;
        }
        if (target == nullptr) {
            return false;
        }
        if (target->IsKindOf(ObjectClassId::Avatar)) {
            auto* patient = static_cast<Avatar*>(target);
            if (patient->TestAvatarFlag(Avatar::kChargingModule) ||
                patient->TestAvatarFlag(Avatar::kImprinting)) {
                if (mGame.mHud != nullptr) {
                    mGame.mHud->notices->ShowUseRefusal(NoticeHud::UseRefusal::kTargetBusy);
                }
                return false;
            }
        }
        if (applicator && target->TestFlag(FILE_LOCAL::kFlagWreck)) {
            if (!avatar.HasCertification(FILE_LOCAL::kSelfUseCertification, true)) {
                if (mGame.mHud != nullptr) {
                    mGame.mHud->notices->ShowNoCertification();
                }
                return false;
            }
            if (tool.GetAmmoCount(-1) < tool.GetAmmoPerShot(-1)) {
                if (mGame.mHud != nullptr) {
                    mGame.mHud->notices->ShowUseRefusal(NoticeHud::UseRefusal::kLowAmmunition);
                }
                return false;
            }
        }
        return true;
    }
    if (target == nullptr) {
        return false;
    }
    if (!mGame.mClientObjects->ItemAcceptsTarget(item, *target)) {
        return true;
    }
    // The item deals with the target itself, and only when the avatar is
    // free to use it that way.
    if (!mGame.mClientObjects->SoldierOf(avatar).IsAvatarBusy() &&
        mGame.mClientObjects->ObjectOf(avatar).TestClientFlags(FILE_LOCAL::kClientStateDirectUse)) {
        mGame.mClientObjects->ObjectOf(avatar).SetClientFlags(FILE_LOCAL::kClientStateUsing, true);
        mGame.mClientObjects->ItemActOn(item, *target);
    }
    return false;
}

bool KorvaneGameActions::CanUseHintVehicle(Avatar& avatar, GameObject& vehicle) {
    if (mGame.mClientObjects == nullptr || mGame.mClientObjects->ObjectOf(avatar).TestClientFlags(
                                               FILE_LOCAL::kClientFlagNoVehicleUse)) {
        return false;
    }
    const int32_t empire = avatar.GetEmpire();
    const int32_t owner = static_cast<int32_t>(vehicle.GetEmpire());
    if (owner != GameObject::kNeutralEmpire && owner != empire &&
        !mGame.mClientObjects->VehicleOf(vehicle).VehicleAcceptsEmpire(empire)) {
        return false;
    }
    return !vehicle.TestFlag(GameObject::kFlagPrivileged) ||
           mGame.mClientObjects->ObjectOf(avatar).TestClientFlags(
               FILE_LOCAL::kClientFlagPrivileged);
}

// --- notices ----------------------------------------------------------------------

void KorvaneGame::OnBallCarrierChanged(GameObject& subject, uint32_t value) {
    if (value == 2) {
        mZones.UpdateCarriedObjectWaypoint();
        return;
    }
    if (value != 1 || &subject != GetPlayerAvatar()) {
        return;
    }
    auto& avatar = static_cast<Avatar&>(subject);
    const int32_t empire = avatar.GetEmpire();
    if (empire < 0 || empire >= GameObject::kNeutralEmpire) {
        return;
    }
    const int32_t waypoint = kBallWaypoints[empire];
    if (GameObject* ball = avatar.GetCarriedBall()) {
        mZones.SetLocalWaypoint(waypoint, ball->GetPosition());
    } else {
        mZones.ClearLocalWaypoint(waypoint);
    }
}

void KorvaneGame::OnPlayerParentChanged(GameObject* oldParent, uint32_t oldSlot,
                                        GameObject* newParent) {
    mDetector.ClearDetection();
    if (mClientObjects != nullptr && oldParent != nullptr) {
        // A vehicle keeps its local motion unless the player left its
        // driver seat.
        bool drop = true;
        if (IsOfClass(oldParent, ObjectClassId::Vehicle)) {
            const VehicleAvatarMountPoint* seat =
                static_cast<Vehicle*>(oldParent)->GetMountPoint(static_cast<int32_t>(oldSlot));
            drop = seat != nullptr && seat->IsDriverSeat();
        }
        if (drop) {
            mClientObjects->ObjectOf(*oldParent).DropLocalMotion();
        }
    }
    const bool inVehicle = IsOfClass(newParent, ObjectClassId::Vehicle);
    if (inVehicle && mClientObjects != nullptr &&
        static_cast<Vehicle*>(newParent)->IsChildInDriverSeat(mPlayerObject)) {
        mClientObjects->ObjectOf(*newParent).DropNetworkMotion();
    }
    const bool deployed =
        inVehicle && mClientObjects != nullptr &&
        static_cast<int32_t>(mClientObjects->ObjectOf(*newParent).GetObjectState()) ==
            FILE_LOCAL::kVehicleDeployed;
    if (deployed) {
        mNearbyState |= kNearbyInDeployedVehicle;
    } else {
        mNearbyState &= static_cast<uint8_t>(~kNearbyInDeployedVehicle);
    }
}

// --- timed events 8 and 12 ----------------------------------------------------------

void KorvaneGameMessageScripts::ShowCavernProgress() {
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr || mGame.mHost == nullptr) {
        return;
    }
    const uint32_t captures = avatar->GetCavernCaptures();
    const uint32_t required = avatar->GetBfmImprintCaptureRequirement();
    std::string key;
    if (captures < required) {
        const uint32_t left = required - captures;
        key = left == 1 ? "@CavernCaptureAwarded_OneLeft"
                        : "@CavernCaptureAwarded_Progress^" + std::to_string(left) + "~";
    } else {
        GameProperties* properties = mGame.GetGameProperties();
        const uint32_t kills = properties != nullptr ? properties->bfmNumKillsToImprint : 0;
        key = avatar->GetCavernKills() < kills ? "@CavernCaptureAwarded_NeedKills"
                                               : "@BFMImprintReady";
    }
    mGame.mHost->ShowCenterMessage(key, kCavernMessageMilliseconds);
}

void KorvaneGameMessageScripts::StartMessageScript(std::vector<MessageScriptStep> steps,
                                                   uint32_t delay) {
    mMessageScript = std::move(steps);
    mMessageScriptStep = 0;
    if (!mMessageScript.empty()) {
        mGame.mTimedEvents->AddTimedEvent(KorvaneGame::kEventMessageScript, delay, 0, 0, 0,
                                          (&mGame));
    }
}

void KorvaneGameMessageScripts::RunMessageScriptStep() {
    if (mMessageScriptStep >= mMessageScript.size()) {
        mMessageScript.clear();
        mMessageScriptStep = 0;
        return;
    }
    const MessageScriptStep& step = mMessageScript[mMessageScriptStep++];
    if (mGame.mHost != nullptr) {
        // A step shorter than the lead shows its text for no time at all
        // rather than for an unsigned wrap-around.
        const uint32_t shown =
            step.delay > kMessageScriptTextLead ? step.delay - kMessageScriptTextLead : 0;
        mGame.mHost->ShowCenterMessage(step.text, shown);
        if (!step.sound.empty()) {
            mGame.mHost->PlaySound(step.sound);
        }
    }
    if (mMessageScriptStep < mMessageScript.size()) {
        mGame.mTimedEvents->AddTimedEvent(KorvaneGame::kEventMessageScript, step.delay, 0, 0, 0,
                                          (&mGame));
    } else {
        mMessageScript.clear();
        mMessageScriptStep = 0;
    }
}
