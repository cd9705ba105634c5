#include "knclient/objects/ClientObjects.h"

#include "knclient/game/ClientObjectLink.h"
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/ClientFamilyLink.h"

void RegisterClientObjects(ClientObjectRegistry& registry) {
    RegisterAvatarObjects(registry);
    RegisterWeaponObjects(registry);
    RegisterVehicleObjects(registry);
    RegisterBuildingObjects(registry);
    RegisterItemObjects(registry);
}

std::unique_ptr<ClientObjectLink> MakeClientObjectLink() {
    return std::make_unique<ClientFamilyLink>();
}
