/*
 * Links a barrier to the nearest vehicle creation pad once the map has loaded. PostCreate
 * registers for the map-loaded code, NotifyObjectChanged waits for it, and OnMapLoaded searches
 * and then unregisters.
 */
#include "knobjects/shared/AnimatedBarrier.h"

#include <vector>

#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/GameObjectMessage.h"
#include "knobjects/shared/GameObjectProperties.h"
#include "knobjects/shared/VehicleCreationPad.h"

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
    if (GetManager() != nullptr) {
        // The flag keeps the result of the registration, so a later message is acted on only if
        // registering worked.
        mWaitingForMap = GetManager()->AddCodeObserver(this, Game_MapLoaded);
    }
    return true;
}

void AnimatedBarrier::NotifyObjectChanged(GameObjectMessage* message) {
    MapObject::NotifyObjectChanged(message);
    if (message->mCode == Game_MapLoaded && mWaitingForMap) {
        OnMapLoaded();
    }
}

void AnimatedBarrier::OnMapLoaded() {
    // Cleared first, so a repeated map-loaded message starts no second search.
    mWaitingForMap = false;
    GameObjectManager* manager = GetManager();
    if (manager == nullptr) {
        return;
    }
    std::vector<GameObject*> pads;
    manager->GetObjectsOfType(VehicleCreationPad::kTypeId, pads);
    GameObject* pad = FindNearestTo(pads, kCreationPadRadius);
    // With no pad inside the radius the link is left as it was.
    if (pad != nullptr) {
        mCreationPad.Set(pad);
    }
    manager->RemoveCodeObserver(this, Game_MapLoaded);
}
