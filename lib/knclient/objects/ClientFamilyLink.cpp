#include "knclient/objects/ClientFamilyLink.h"

#include "core/FileLocal.h"
#include "core/Log.h"
#include "knclient/game/KorvaneFirstPerson.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/ClientAvatarBot.h"
#include "knclient/objects/buildings/ClientMotionSensor.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/objects/terminals/ClientShieldGenerator.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/objects/vehicles/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ClientHoverVehicle.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/DriveKeys.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knclient/objects/weapons/SplashDamageManager.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Projectile.h"

namespace {
namespace FILE_LOCAL {

ClientAvatar* AvatarOf(GameObject& object) {
    return As<ClientAvatar>(ClientObjectLink::ClientOf(object));
}

ClientVehicle* ContainerVehicleOf(GameObject& object) {
    GameObject* container = object.GetParent();
    return container != nullptr ? As<ClientVehicle>(ClientObjectLink::ClientOf(*container))
                                : nullptr;
}

// The seated soldier's own actions: use leaves the seat, bail jumps out.
constexpr int32_t kUseAction = 33;
constexpr int32_t kBailAction = 104;

// The camera keys and the zoom key: a seat that allows zoom steps the
// soldier's zoom, any other hands them to the vehicle.
constexpr int32_t kCameraInAction = 18;
constexpr int32_t kCameraOutAction = 19;
constexpr int32_t kZoomAction = 74;
bool IsZoomAction(int32_t action) {
    return action == kCameraInAction || action == kCameraOutAction || action == kZoomAction;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientFamilyLink::PlayItemDropSound(GameObject& avatar, GameObject& item) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->PlayItemDropSound(item);
    }
}

void ClientFamilyLink::PlayItemSound(GameObject& avatar, GameObject& item) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->PlayItemPickupSound(item);
    }
}

void ClientFamilyLink::TakeLocalControl(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    if (client == nullptr) {
        return;
    }
    if (client->GetPhysics() == nullptr && client->WantsPhysics()) {
        client->CreatePhysics();
    }
    client->DropNetworkBehavior();
}

void ClientFamilyLink::ReleaseLocalControl(GameObject& object) {
    if (ClientGameObject* client = ClientOf(object)) {
        client->DropLocalBehavior();
    }
}

void ClientFamilyLink::SetCloakDisplay(GameObject& object, bool hidden) {
    ClientAvatar* client = FILE_LOCAL::AvatarOf(object);
    CloakHandler* cloak = client != nullptr ? client->GetCloakHandler() : nullptr;
    if (cloak == nullptr) {
        return;
    }
    const uint32_t byte =
        hidden ? static_cast<uint32_t>(objmath::Truncate(cloak->GetOpacity() * 255.0f)) : 255u;
    client->SetAlpha(byte, 0, 2, 1, true, 1);
}

void ClientFamilyLink::SetOxygen(GameObject& object, float level, bool warning) {
    if (ClientAvatar* avatar = FILE_LOCAL::AvatarOf(object)) {
        avatar->StartOxygenMeter(level, warning);
    } else if (auto* vehicle = As<ClientVehicle>(ClientObjectLink::ClientOf(object))) {
        vehicle->ResetUnderwaterTimer(level, warning);
    }
}

void ClientFamilyLink::MarkContacts(GameObject& detector,
                                    const std::vector<GameObject*>& contacts) {
    if (auto* sensor = As<ClientMotionSensor>(ClientObjectLink::ClientOf(detector))) {
        sensor->MarkContacts(contacts);
        return;
    }
    auto* bot = As<ClientAvatarBot>(ClientObjectLink::ClientOf(detector));
    if (bot == nullptr) {
        ClientObjectLink::MarkContacts(detector, contacts);
        return;
    }
    if (!contacts.empty() && contacts.front() != nullptr) {
        bot->SetTarget(contacts.front()->GetGuid());
    }
}

bool ClientFamilyLink::ProcessKeyMap(GameObject& avatar, KeyMapManager& keys) {
    ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    if (client == nullptr) {
        return ClientObjectLink::ProcessKeyMap(avatar, keys);
    }
    // The soldier's pass ends early in a seat; the vehicle reads the keys of
    // its driver.
    const bool changed = client->HandleKeyInput(keys);
    if (ClientVehicle* vehicle = FILE_LOCAL::ContainerVehicleOf(avatar)) {
        vehicle->UpdateSeatWeaponFire(KeyMapDriveKeys(keys), *client);
    }
    return changed;
}

bool ClientFamilyLink::SteerSeatByMouse(GameObject& avatar, int32_t dx, int32_t dy) {
    // A soldier steering a guided shot turns the shot and nothing else:
    // sideways movement is its yaw (leftwards positive), forwards its pitch.
    if (SteerGuidedShot(avatar, static_cast<float>(-dx), static_cast<float>(dy))) {
        return true;
    }
    ClientVehicle* client = FILE_LOCAL::ContainerVehicleOf(avatar);
    auto* aircraft = As<ClientFlightVehicle>(client);
    auto* hover = As<ClientHoverVehicle>(client);
    const Vehicle* vehicle = client != nullptr ? client->GetVehicle() : nullptr;
    if ((aircraft == nullptr && hover == nullptr) || vehicle == nullptr ||
        !vehicle->IsChildInDriverSeat(&avatar)) {
        // Anyone else looks with it: the soldier on foot and every seated
        // occupant who steers nothing by it (a gunner aims his seat's gun
        // with his view).  The session's sideways movement counts
        // leftwards; the soldier takes the device's own, rightwards.
        ClientAvatar* soldier = FILE_LOCAL::AvatarOf(avatar);
        if (soldier == nullptr) {
            return false;
        }
        soldier->HandleAxisInput(-dx, static_cast<float>(dy));
        return true;
    }
    ClientFlightVehicle::MouseSettings mouse;
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    if (const Settings* options = game != nullptr ? game->GetOptions() : nullptr) {
        mouse.sensitivity = options->GetCurrent().mouseSensitivity;
        mouse.steeringSensitivity = options->GetCurrent().steeringSensitivity;
    }
    if (hover != nullptr) {
        // The hover vehicle turns by the mouse's sideways movement alone.
        hover->HandleMouseSteer(
            static_cast<float>(dx),
            mouse.sensitivity != 0.0f ? mouse.steeringSensitivity / mouse.sensitivity : 0.0f);
    } else {
        aircraft->HandleAxisInput(dx, dy, mouse);
    }
    // The vehicle had the movement first; the pilot's own view takes it as
    // well, inside his seat's look limits.
    if (ClientAvatar* pilot = FILE_LOCAL::AvatarOf(avatar)) {
        pilot->HandleAxisInput(-dx, static_cast<float>(dy));
    }
    return true;
}

bool ClientFamilyLink::SteerSeatByJoystick(GameObject& avatar, const JoystickReading& reading) {
    // A guided shot takes the guided-missile axes and nothing else moves.
    if (avatar.GetGuidedObject() != nullptr) {
        float yaw = 0.0f, pitch = 0.0f;
        (void)reading.GetFunctionValue(JoystickReading::kModeGuidedMissile,
                                       JoystickReading::kFunctionYaw, yaw);
        (void)reading.GetFunctionValue(JoystickReading::kModeGuidedMissile,
                                       JoystickReading::kFunctionPitch, pitch);
        return SteerGuidedShot(avatar, -yaw, pitch);
    }
    ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    ClientVehicle* vehicle = FILE_LOCAL::ContainerVehicleOf(avatar);
    if (client == nullptr || vehicle == nullptr) {
        return false;
    }
    return vehicle->HandleJoystickInputFromOccupant(reading, *client);
}

void ClientFamilyLink::DoObjectAction(GameObject& object, int32_t action) {
    if (auto* vehicle = As<ClientVehicle>(ClientOf(object))) {
        // The use action is the vehicle's own one-shot action (going aboard
        // a carrier); the others drive it.
        if (action == FILE_LOCAL::kUseAction) {
            (void)vehicle->HandleObjectAction(static_cast<uint32_t>(action));
        } else {
            vehicle->HandleControlAction(action);
        }
        return;
    }
    ClientAvatar* client = FILE_LOCAL::AvatarOf(object);
    if (client == nullptr) {
        ClientObjectLink::DoObjectAction(object, action);
        return;
    }
    // Leaving the seat (use, bail) and the zoom keys are the soldier's; a
    // seated driver's other actions drive the vehicle.
    ClientVehicle* vehicle = FILE_LOCAL::ContainerVehicleOf(object);
    if (vehicle == nullptr || action == FILE_LOCAL::kUseAction ||
        action == FILE_LOCAL::kBailAction || FILE_LOCAL::IsZoomAction(action)) {
        client->HandleObjectAction(action);
    } else {
        vehicle->HandleControlActionFromOccupant(action, *client);
    }
}

bool ClientFamilyLink::ResetZoomForEscape(GameObject& avatar) {
    ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    if (client == nullptr) {
        return false;
    }
    ClientInventoryObject* weapon = client->GetActiveSeatWeapon();
    if (weapon == nullptr) {
        weapon = client->GetHeldWeapon();
    }
    if (client->GetZoomFactor() > 1.0f) {
        if (weapon != nullptr) {
            weapon->ResetZoom();
        }
        client->SetTargetZoom(1.0f);
        client->SetZoom(1.0f);
        return true;
    }
    if (weapon != nullptr && weapon->GetZoomIndex() != 0) {
        weapon->ResetZoom();
        return true;
    }
    return false;
}

void ClientFamilyLink::Use(GameObject& avatar, GameObject* target, GameObject* item, bool flag) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->UseTarget(target, flag, item);
    }
}

ClientAvatarAction* ClientFamilyLink::GetCurrentAction(GameObject& avatar) {
    ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    return client != nullptr ? &client->GetCurrentAction() : nullptr;
}

void ClientFamilyLink::CancelAction(GameObject& avatar) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->CancelCurrentAction();
    }
}

bool ClientFamilyLink::IsAvatarHacking(GameObject& avatar) {
    const ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    return client != nullptr && client->IsHacking();
}

bool ClientFamilyLink::IsHackRequestSet(GameObject& avatar) {
    const ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    return client != nullptr && client->IsHackRequestSet();
}

int32_t ClientFamilyLink::GetPendingActionIndex(GameObject& avatar) {
    ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    return client != nullptr ? client->GetPendingActionIndex() : kNoPendingAction;
}

void ClientFamilyLink::SendPendingActionCancel(GameObject& avatar) {
    ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    GameObject* object = client != nullptr ? client->SendPendingActionCancel() : nullptr;
    if (object != nullptr && object->IsKindOf(ObjectClassId::MedicalTerminal)) {
        if (auto* terminal = As<ClientTerminal>(ClientOf(*object))) {
            terminal->SetInUse(false);
        }
    }
}

void ClientFamilyLink::ClearPendingAction(GameObject& avatar) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->ClearPendingAction();
    }
}

void ClientFamilyLink::RequestDismount(GameObject& avatar) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        (void)client->RequestDismount();
    }
}

void ClientFamilyLink::RequestTrainingZone(GameObject& avatar, int32_t zone) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->RequestTrainingZone(zone);
    }
}

void ClientFamilyLink::LeaveNearestBuilding(GameObject& avatar) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->LeaveNearestBuilding();
    }
}

void ClientFamilyLink::SetZipLine(GameObject& avatar, int32_t line, uint8_t flag) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->SetZipLine(line, flag != 0);
    }
}

void ClientFamilyLink::PlayEmote(GameObject& avatar, uint32_t emote, bool player) {
    ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    if (client == nullptr) {
        return;
    }
    client->PlayActionAnimation(static_cast<int32_t>(emote));
    // The player sees his own arms make the gesture.
    KorvaneGame* game = player ? client->Session() : nullptr;
    if (KorvaneFirstPerson* view = game != nullptr ? game->GetFirstPerson() : nullptr) {
        (void)view->PlayEmote(static_cast<int32_t>(emote), avatar.GetEmpire());
    }
}

void ClientFamilyLink::SetTalkTime(GameObject& avatar, uint32_t until) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->SetEmoteTime(until);
    }
}

uint32_t ClientFamilyLink::GetTalkTime(GameObject& avatar) {
    const ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar);
    return client != nullptr ? client->GetEmoteTime() : 0;
}

void ClientFamilyLink::SetStasis(GameObject& avatar, bool on) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->SetStasis(on);
    }
}

void ClientFamilyLink::RefreshWeaponTargeting(GameObject& avatar) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->RefreshWeaponTargeting();
    }
}

void ClientFamilyLink::ClearStateBits30And31(GameObject& avatar) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->ClearStateBits30And31();
    }
}

void ClientFamilyLink::UseHolster(GameObject& avatar, int32_t slot) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        (void)client->UseHolster(slot);
    }
}

void ClientFamilyLink::BeginDeployBusy(GameObject& avatar, float seconds) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->BeginDeployBusy(seconds);
        return;
    }
    ClientObjectLink::BeginDeployBusy(avatar, seconds);
}

void ClientFamilyLink::EndDeployBusy(GameObject& avatar) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->EndDeployBusy();
    }
}

void ClientFamilyLink::PlayHitReaction(GameObject& target, uint32_t hitLocation) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(target)) {
        client->OnDamaged();
        return;
    }
    ClientObjectHost::PlayHitReaction(target, hitLocation);
}

bool ClientFamilyLink::CanActivateImplant(GameObject& avatar, uint32_t slot, std::string& reason) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        return client->CanActivateImplant(slot, &reason);
    }
    return ClientObjectHost::CanActivateImplant(avatar, slot, reason);
}

void ClientFamilyLink::RaiseExperienceEvent(GameObject& avatar, const std::string& event) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->RaiseExperienceEvent(InternName(event.c_str()), false);
    }
}

void ClientFamilyLink::RebuildKeyMapStack(GameObject& avatar, bool mapOpen) {
    if (ClientAvatar* client = FILE_LOCAL::AvatarOf(avatar)) {
        client->RebuildKeyMapStack(mapOpen);
    }
}

const KeyMapPlayer* ClientFamilyLink::GetKeyMapPlayer(GameObject& avatar) {
    return FILE_LOCAL::AvatarOf(avatar);
}

void ClientFamilyLink::ReportSplash(Projectile& projectile, const Vector3d& position,
                                    GameObject* hit, uint32_t hitValue) {
    ClientGameObject* client = ClientOf(projectile);
    KorvaneGame* game = client != nullptr ? client->Session() : KorvaneGame::GetCurrent();
    auto* splash = game != nullptr ? dynamic_cast<SplashDamageManager*>(
                                         game->GetManager(SessionManagerKind::kSplashDamage))
                                   : nullptr;
    if (splash == nullptr) {
        klog::Error("ClientFamilyLink", "ReportSplash",
                    "No splash damage manager: the splash of projectile %d is not reported",
                    projectile.GetGuid());
        return;
    }
    splash->ProcessExplosion(projectile, position, hit, hitValue);
}

bool ClientFamilyLink::IsForceFieldUp(GameObject& object) {
    if (auto* generator = As<ClientShieldGenerator>(ClientOf(object))) {
        return generator->IsDomeUp();
    }
    if (auto* vehicle = As<ClientVehicle>(ClientOf(object))) {
        return vehicle->IsForceFieldUp();
    }
    return ClientObjectLink::IsForceFieldUp(object);
}
