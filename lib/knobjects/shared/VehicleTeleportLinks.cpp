// The two teleport pads a router links.
#include "knobjects/shared/Vehicle.h"

// Links in both directions: the slot takes the pad and the pad is given this vehicle. Indices
// other than 0 and 1 change nothing.
void Vehicle::SetTeleportLink(GameObject* pad, int32_t index) {
    if (index < 0 || index > 1) {
        return;
    }
    mTeleportLinks[static_cast<size_t>(index)].Set(pad);
    if (pad != nullptr) {
        pad->SetLinkedObject(this);
    }
}

GameObject* Vehicle::GetTeleportLink(int32_t index) const {
    return index == 0 || index == 1 ? mTeleportLinks[static_cast<size_t>(index)].Get() : nullptr;
}
