#include "knclient/objects/buildings/ClientVehicleCreationPad.h"

#include <vector>

#include "knclient/game/ClientGameObjectManager.h"
#include "knobjects/shared/registry/GameObject.h"

ClientVehicleCreationPad::~ClientVehicleCreationPad() = default;

bool ClientVehicleCreationPad::IsAreaClear() const {
    if (watchedVehicle != nullptr) {
        return false;
    }
    ClientGameObjectManager* manager = GetClientManager();
    if (manager == nullptr) {
        return true;
    }
    std::vector<ClientGameObject*> found;
    (void)manager->FindObjectsInRadius(mGameObject->GetPosition(), kClearRadius, found,
                                       kBlockingTypeMask);
    return found.empty();
}
