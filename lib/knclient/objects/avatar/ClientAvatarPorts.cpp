// The soldier's answers to the session's soldier ports that are not his own
// operations under another name: uses, reloads, guided and melee shots, his
// seat's weapon and the weapons that lock on, emotes, experience events and
// his cloaked display.
#include "core/text/StringRef.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

// The implant type of the melee booster.
constexpr int32_t kMeleeBoosterImplant = 4;

}  // namespace

void ClientAvatar::DoObjectAction(int32_t action) {
    // Leaving the seat (use, bail) and the zoom keys (camera in, out and
    // zoom: a seat that allows zoom steps the soldier's zoom) are the
    // soldier's; a seated driver's other actions drive the vehicle.
    constexpr int32_t kUseAction = 33;
    constexpr int32_t kBailAction = 104;
    constexpr int32_t kCameraInAction = 18;
    constexpr int32_t kCameraOutAction = 19;
    constexpr int32_t kZoomAction = 74;
    const bool zoom =
        action == kCameraInAction || action == kCameraOutAction || action == kZoomAction;
    GameObject* container = GetGameObject()->GetParent();
    auto* vehicle =
        container != nullptr ? As<ClientVehicle>(ClientGameObject::Of(container)) : nullptr;
    if (vehicle == nullptr || action == kUseAction || action == kBailAction || zoom) {
        mControls.HandleObjectAction(action);
    } else {
        vehicle->HandleControlActionFromOccupant(action, *this);
    }
}

void ClientAvatar::Use(GameObject* target, GameObject* item, bool flag) {
    UseTarget(target, flag, item);
}

bool ClientAvatar::CanActivateImplant(GameObject& avatar, uint32_t slot, std::string& reason) {
    (void)avatar;
    return CanActivateImplant(slot, &reason);
}

bool ClientAvatar::RequestReload() {
    return Reload();
}

void ClientAvatar::ReloadSeatWeapons() {
    auto* vehicle = As<ClientVehicle>(GetContainerObject());
    // The last request waits for its answer (or its time) first.
    if (vehicle == nullptr || mArms.GetWeaponActionEvent() != nullptr) {
        return;
    }
    (void)vehicle->GetSeatArms().ReloadSeatWeapons(*this);
}

Weapon* ClientAvatar::GetSeatWeapon() {
    auto* vehicle = As<ClientVehicle>(GetContainerObject());
    return vehicle != nullptr ? vehicle->GetSeatWeapon(*mGameObject) : nullptr;
}

bool ClientAvatar::IsMeleeStriking() {
    return mCondition.IsImplantActive(kMeleeBoosterImplant);
}

void ClientAvatar::StartGuidedShot(Projectile& projectile, Weapon& weapon) {
    auto* shot = As<ClientProjectile>(Of(&projectile));
    if (shot == nullptr) {
        return;
    }
    // The player's own shot: no fly-by, and its steering is his.
    shot->MarkSlave();
    mArms.BeginGuiding(projectile);
    shot->TakeSteering();
    if (auto* client = As<ClientWeapon>(Of(&weapon))) {
        client->MarkGuidedShot();
    }
}

void ClientAvatar::PlayEmote(uint32_t emote, bool player) {
    PlayActionAnimation(static_cast<int32_t>(emote));
    // The player sees his own arms make the gesture.
    SessionFace* game = player ? Session() : nullptr;
    if (KorvaneFirstPerson* view = game != nullptr ? game->GetFirstPerson() : nullptr) {
        (void)view->PlayEmote(static_cast<int32_t>(emote), mGameObject->GetEmpire());
    }
}

void ClientAvatar::RaiseExperienceEvent(const std::string& event) {
    RaiseExperienceEvent(InternName(event.c_str()), false);
}

bool ClientAvatar::ResetZoomForEscape() {
    ClientInventoryObject* weapon = GetActiveSeatWeapon();
    if (weapon == nullptr) {
        weapon = GetHeldWeapon();
    }
    if (mArms.GetZoomFactor() > 1.0f) {
        if (weapon != nullptr) {
            weapon->ResetZoom();
        }
        mArms.SetTargetZoom(1.0f);
        mArms.SetZoom(1.0f);
        return true;
    }
    if (weapon != nullptr && weapon->GetZoomIndex() != 0) {
        weapon->ResetZoom();
        return true;
    }
    return false;
}

void ClientAvatar::GetLockCapableWeapons(std::vector<Weapon*>& out) {
    // The held weapon; a seat's weapons come with the client vehicles.
    if (!mGameObject->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    GameObject* held = static_cast<Avatar&>(*mGameObject).GetHeldObject();
    if (held != nullptr && held->IsKindOf(ObjectClassId::Weapon) &&
        As<ClientWeapon>(Of(held)) != nullptr) {
        out.push_back(static_cast<Weapon*>(held));
    }
}

void ClientAvatar::SetCloakDisplay(bool hidden) {
    CloakHandler* cloak = mCondition.GetCloakHandler();
    if (cloak == nullptr) {
        return;
    }
    const uint32_t byte =
        hidden ? static_cast<uint32_t>(objmath::Truncate(cloak->GetOpacity() * 255.0f)) : 255u;
    SetAlpha(byte, 0, 2, 1, true, 1);
}
