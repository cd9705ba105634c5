// The session's building port as the client buildings answer it.
#include "knclient/objects/buildings/ClientBuilding.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knobjects/shared/buildings/Building.h"

// Null if the shared object is not a Building; otherwise whatever the building reports as its
// weapon module terminal.
GameObject* ClientBuilding::GetResupplyObject() {
    const auto* building = As<const Building>(mGameObject);
    return building != nullptr ? building->GetWeaponModuleTerminal() : nullptr;
}

GameObject* ClientBuilding::GetProximityTerminal() {
    const auto* building = As<const Building>(mGameObject);
    return building != nullptr ? building->GetHealingModuleTerminal() : nullptr;
}

// An object that is not a Building answers 0.
int32_t ClientBuilding::GetBuildingInfoKind() {
    const auto* shared = As<const Building>(mGameObject);
    return shared != nullptr ? shared->GetBuildingType() : 0;
}

// A reach of zero or less fails before the ray test is made.
bool ClientForceDome::IsNearForceDome(const Vector3d& point, float reach) {
    return reach > 0.0f && RayHitsTowardBuilding(point, reach);
}
