/*
 * Links a building's mount zone to the client: it registers itself as the zone's client side,
 * tracks the owner's client object and ends its engine effect on destruction.
 */
#include "knclient/properties/ClientBuildingAvatarMountZone.h"

#include "game_engine/Engine3d.h"
#include "knobjects/shared/registry/GameObject.h"

ClientBuildingAvatarMountZone::ClientBuildingAvatarMountZone(
    BuildingAvatarMountZoneProperties* properties)
    : BuildingAvatarMountZone(properties) {
    mClientZone = this;
}

ClientBuildingAvatarMountZone::~ClientBuildingAvatarMountZone() {
    if (!mEffect.IsNull()) {
        if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
            (void)engine->TerminateEffect(mEffect);
        }
    }
}

void ClientBuildingAvatarMountZone::SetOwner(GameObject* owner) {
    BuildingAvatarMountZone::SetOwner(owner);
    // A null owner clears the link too, so no old pointer is kept.
    mOwnerClient = owner != nullptr ? owner->GetClientObject() : nullptr;
}
