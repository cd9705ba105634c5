/*
 * Turns the coming and going of flight vehicles among the pad's children into SetShuttleLanded
 * calls on the parent building. PostCreate subscribes the pad to its own child messages,
 * NotifyObjectChanged acts on them, and the destructor ends both subscriptions.
 */
#include "knobjects/shared/buildings/pads/OrbitalShuttlePad.h"

#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"

OrbitalShuttlePad::~OrbitalShuttlePad() {
    RemoveObserver(this, GameObject_ChildAdded);
    RemoveObserver(this, GameObject_ChildRemoved);
}

bool OrbitalShuttlePad::PostCreate() {
    if (!MapObject::PostCreate()) {
        return false;
    }
    AddObserver(this, GameObject_ChildAdded);
    AddObserver(this, GameObject_ChildRemoved);
    return true;
}

void OrbitalShuttlePad::NotifyObjectChanged(GameObjectMessage* message) {
    MapObject::NotifyObjectChanged(message);
    // Messages about other objects end with the base class's handling.
    if (message->mSubject != this) {
        return;
    }
    GameObject* parent = GetParent();
    // A pad without a building as its parent has nowhere to report to.
    if (parent == nullptr || !parent->IsKindOf(Building::kTypeId)) {
        return;
    }
    auto* building = static_cast<Building*>(parent);
    if (message->mCode == GameObject_ChildAdded) {
        auto* added = static_cast<GameObjectChildAddedMessage*>(message);
        // The added message gives only a slot, so the child is looked up there; the removed
        // message carries the child itself.
        GameObject* child = GetChildAt(added->mSlot);
        if (child != nullptr && child->IsKindOf(FlightVehicle::kTypeId)) {
            building->SetShuttleLanded(true);
        }
    } else if (message->mCode == GameObject_ChildRemoved) {
        auto* removed = static_cast<GameObjectChildRemovedMessage*>(message);
        if (removed->mChild != nullptr && removed->mChild->IsKindOf(FlightVehicle::kTypeId)) {
            building->SetShuttleLanded(false);
        }
    }
}
