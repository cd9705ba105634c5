#include "knclient/objects/ClientObjects.h"

#include "knclient/game/ClientObjectLink.h"
#include "knclient/game/ClientObjectRegistry.h"

void RegisterClientObjects(ClientObjectRegistry& registry) {
    RegisterAvatarObjects(registry);
    RegisterWeaponObjects(registry);
    RegisterVehicleObjects(registry);
    RegisterBuildingObjects(registry);
    RegisterItemObjects(registry);
}

std::unique_ptr<ClientObjectLink> MakeClientObjectLink() {
    // The families' links derive from the base link; the most derived one
    // is made here as they arrive.
    return std::make_unique<ClientObjectLink>();
}
