// The region the physics gathers collision around the aircraft (its moving
// parts are FlightMovingParts').
#include <algorithm>
#include <cmath>

#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/physics/PhysicsFactory.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

PhysicsOwner::ZoneRegion ClientFlightVehicle::FlightCollisionRegion(const Vector3d* low,
                                                                    const Vector3d* high,
                                                                    float maxSpeed, float radius) {
    ZoneRegion region;
    float d = radius;
    float top = 3.0f;
    if (low != nullptr && high != nullptr) {
        // The largest reach of the bounds, widened by a frame's travel at
        // top speed so a fast aircraft gathers what it is about to hit.
        float extent = 0.0f;
        for (float value : {low->x, low->y, low->z, high->x, high->y, high->z}) {
            extent = std::max(extent, std::fabs(value));
        }
        d = extent + maxSpeed * 0.016666668f + 0.1f;
        top = extent + 0.5f;
    }
    region.low = Vector3d(-d, -d, -top);
    region.high = Vector3d(d, d, top);
    region.margin = 0.5f;
    region.value = 0.5f;
    region.full = false;
    region.mode = 0;
    return region;
}

void ClientFlightVehicle::GetCollisionZoneRegion(ZoneRegion& region) {
    Vector3d low, high;
    PhysicsFactory* physics = Physics();
    const StringRef model = GetPhysicsModelName();
    const bool bounded = physics != nullptr && !model.IsNull() &&
                         physics->GetRaytraceBoundForModel(model, low, high) > 0.0f;
    region = FlightCollisionRegion(bounded ? &low : nullptr, bounded ? &high : nullptr, mMaxSpeed,
                                   GetGameObject()->GetRadius());
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record != nullptr && record->TestVehicleFlag(VehicleProperties::kUsesCoarseCrep)) {
        region.mode = 2;
    }
}
