// The session's seam as the client buildings answer it.  An object without
// a client building keeps the seam's default.
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/buildings/ClientBuilding.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knobjects/shared/buildings/Building.h"

void ClientFamilyLink::SetDeployedCounts(GameObject& building,
                                         const std::map<uint32_t, uint32_t>& counts) {
    if (auto* client = As<ClientBuilding>(ClientOf(building))) {
        client->SetDeployedCounts(counts);
    }
}

std::string ClientFamilyLink::GetBuildingLabel(GameObject& building, int32_t zone) {
    const auto* client = As<const ClientBuilding>(ClientOf(building));
    if (client == nullptr || zone < 0) {
        return ClientObjectLink::GetBuildingLabel(building, zone);
    }
    return client->GetLabel(static_cast<uint32_t>(zone));
}

GameObject* ClientFamilyLink::GetResupplyObject(GameObject& facility) {
    const auto* building = As<const Building>(&facility);
    return building != nullptr ? building->GetWeaponModuleTerminal() : nullptr;
}

GameObject* ClientFamilyLink::GetProximityTerminal(GameObject& facility) {
    const auto* building = As<const Building>(&facility);
    return building != nullptr ? building->GetHealingModuleTerminal() : nullptr;
}

bool ClientFamilyLink::HasBuildingHint(GameObject& building) {
    const auto* client = As<const ClientBuilding>(ClientOf(building));
    return client != nullptr && client->HasUseHint();
}

int32_t ClientFamilyLink::GetBuildingInfoKind(GameObject& building) {
    const auto* shared = As<const Building>(&building);
    return shared != nullptr ? shared->GetBuildingType() : 0;
}

void ClientFamilyLink::SetTargetMark(GameObject& building, bool shown) {
    if (auto* client = As<ClientBuilding>(ClientOf(building))) {
        (void)client->SetTargetMark(shown);
    }
}

bool ClientFamilyLink::IsNearForceDome(GameObject& dome, const Vector3d& point, float reach) {
    const auto* client = As<const ClientForceDome>(ClientOf(dome));
    return client != nullptr && reach > 0.0f && client->RayHitsTowardBuilding(point, reach);
}
