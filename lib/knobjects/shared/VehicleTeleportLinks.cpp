// How far a router reaches to its teleport pads.
#include "knobjects/shared/Vehicle.h"
#include "knobjects/shared/VehicleProperties.h"

float Vehicle::GetTeleportDistance(int32_t index) const {
    if (mVehicleProperties == nullptr) {
        return 0.0f;
    }
    return index == 0 ? mVehicleProperties->routerToTelepadInterference
                      : mVehicleProperties->routerToTelepadMaxRange;
}
