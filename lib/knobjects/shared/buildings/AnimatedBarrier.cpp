/*
 * Links a barrier to a vehicle creation pad in two steps: PostCreate only asks to be told when the
 * map is loaded, and OnMapLoaded then searches the pads.
 */
#include "knobjects/shared/buildings/AnimatedBarrier.h"

#include <vector>

#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

VehicleCreationPad* AnimatedBarrier::GetCreationPad() const {
    return static_cast<VehicleCreationPad*>(mCreationPad.Get());
}

bool AnimatedBarrier::PostCreate() {
    if (!MapObject::PostCreate()) {
        return false;
    }
    WatchMapLoaded();
    return true;
}

void AnimatedBarrier::OnMapLoaded() {
    GameObjectManager* manager = GetManager();
    if (manager == nullptr) {
        return;
    }
    std::vector<GameObject*> pads;
    manager->GetObjectsOfType(VehicleCreationPad::kTypeId, pads);
    // Pads beyond kCreationPadRadius do not count; with none in reach the link stays as it was.
    GameObject* pad = FindNearestTo(pads, kCreationPadRadius);
    if (pad != nullptr) {
        mCreationPad.Set(pad);
    }
}
