#include "knobjects/shared/buildings/AnimatedBarrier.h"

#include <vector>

#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/buildings/VehicleCreationPad.h"

AnimatedBarrier::AnimatedBarrier(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

AnimatedBarrier::~AnimatedBarrier() = default;

bool AnimatedBarrier::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}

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
    GameObject* pad = FindNearestTo(pads, kCreationPadRadius);
    if (pad != nullptr) {
        mCreationPad.Set(pad);
    }
}
