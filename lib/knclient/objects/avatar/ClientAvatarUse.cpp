// Leaving seats and buildings, the training selection of a training
// building's seat, and asking for the training zone.
#include "core/Log.h"
#include "knclient/game/GameHudHost.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kUseAction = 33;

bool IsInFlight(int32_t state) {
    return (state >= 1 && state <= 7) || (state >= 11 && state <= 14);
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientAvatar::RequestDismount() {
    Avatar& avatar = *GetAvatar();
    if (avatar.TestFlag(GameObject::kFlagBusy)) {
        // The first request is on its way: a repeat asks for nothing more.
        if (mLastRefusedAction == FILE_LOCAL::kUseAction) {
            return true;
        }
        ShowCenterMessage("@Busy");
        return false;
    }
    GameObject* container = avatar.GetParent();
    if (container == nullptr || !container->IsKindOf(ObjectClassId::Vehicle)) {
        return true;
    }
    auto* vehicle = dynamic_cast<ClientVehicle*>(Of(container));
    if (container->IsKindOf(ObjectClassId::FlightVehicle) && vehicle != nullptr &&
        FILE_LOCAL::IsInFlight(vehicle->GetFlightState())) {
        ShowCenterMessage("@FlyingCannotDismount");
        return false;
    }
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendDismountVehicle(avatar.GetGuid(), 0, 0);
    }
    mLastRefusedAction = FILE_LOCAL::kUseAction;
    SetBusyTime(0.5f);
    return true;
}

void ClientAvatar::RequestTrainingZone(int32_t zone) {
    Avatar& avatar = *GetAvatar();
    if (avatar.TestFlag(GameObject::kFlagPrivileged) &&
        zone != GetSanctuaryZone(avatar.GetEmpire())) {
        klog::Error("ClientAvatar", "OnRequestTrainingZone",
                    "Avatar requested the training zone while black ops");
        return;
    }
    if (KorvaneComm* comm = WorldSession()) {
        TrainingZoneMessage message(0, static_cast<uint32_t>(zone));
        (void)comm->SendNetMessage(message, true);
    }
}

void ClientAvatar::SetInTrainingZone(bool on) {
    GetAvatar()->SetTraining(on);
}

void ClientAvatar::LeaveNearestBuilding() {
    Avatar& avatar = *GetAvatar();
    GameObjectManager* objects = avatar.GetManager();
    GameObject* building =
        objects != nullptr ? objects->FindNearestObject(
                                 avatar.GetPosition(), ObjectClassId::Building, kLeaveBuildingRange)
                           : nullptr;
    if (building == nullptr) {
        return;
    }
    if (KorvaneComm* comm = WorldSession()) {
        comm->SendDismountBuilding(avatar.GetGuid(), building->GetGuid());
    }
}

void ClientAvatar::OfferTrainingSelect(GameObject* newParent) {
    if (!IsLocalPlayer() || newParent == nullptr || !newParent->IsKindOf(ObjectClassId::Building) ||
        static_cast<Building*>(newParent)->GetBuildingType() != kVirtualTrainingBuilding) {
        return;
    }
    KorvaneGame* game = Session();
    if (GameHudHost* hud = game != nullptr ? game->GetHudHost() : nullptr) {
        hud->ShowTrainingSelect(true);
    }
}
