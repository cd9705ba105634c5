// The two teleport pads a router links.
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

// Puts a pad, or null, into slot 0 or 1 and keeps the pads' back links in step. Any other index is
// ignored, and setting the pad already held does nothing.
void Vehicle::SetTeleportLink(GameObject* pad, int32_t index) {
    if (index < 0 || index > 1) {
        return;
    }
    GameObject* old = mTeleportLinks[static_cast<size_t>(index)].Get();
    if (old == pad) {
        return;
    }
    // The slot changes first, so whatever the old pad's events run already finds the new link.
    mTeleportLinks[static_cast<size_t>(index)].Set(pad);
    // A pad that meanwhile links to another object keeps that link.
    if (old != nullptr && old->GetLinkedObject() == this) {
        // The old pad stops serving this router.
        old->SetLinkedObject(nullptr);
        old->ProcessEvents();
    }
    if (pad != nullptr) {
        pad->SetLinkedObject(this);
    }
}

GameObject* Vehicle::GetTeleportLink(int32_t index) const {
    return index == 0 || index == 1 ? mTeleportLinks[static_cast<size_t>(index)].Get() : nullptr;
}

// Slot 0 gives the interference distance, any other index the maximum range.
float Vehicle::GetTeleportDistance(int32_t index) const {
    if (mVehicleProperties == nullptr) {
        return 0.0f;
    }
    return index == 0 ? mVehicleProperties->routerToTelepadInterference
                      : mVehicleProperties->routerToTelepadMaxRange;
}
