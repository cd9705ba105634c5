#include "knclient/objects/ClientFamilyLink.h"

#include "core/FileLocal.h"
#include "core/Log.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/avatar/ClientAvatarBot.h"
#include "knclient/objects/buildings/ClientMotionSensor.h"
#include "knclient/objects/terminals/ClientShieldGenerator.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knclient/objects/weapons/SplashDamageManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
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
