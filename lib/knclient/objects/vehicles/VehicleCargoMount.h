#pragma once
#include <cstdint>

class ClientGameObject;
class ClientVehicle;
class GameObject;
class Vehicle;

// A vehicle riding as cargo in a carrier aircraft: its request to go aboard
// (the carrier's cargo place, or its equipment place for vehicles), refused
// with the HUD's message when the carrier moves, stands too close or flies,
// and its request to be let out again.  The vehicle owns one and hands it
// itself at construction; its object action and its drive keys call it.
class VehicleCargoMount {
public:
    // Loading into a carrier aircraft: refused with the HUD's message.
    enum class CargoRefusal {
        kNone,
        kTooFast,
        kTooClose,
        kInAir,
        kTooFar,
        kNoZone,
        kNoPlayer,
    };

    explicit VehicleCargoMount(ClientVehicle& vehicle) : mVehicle(vehicle) {}
    VehicleCargoMount(const VehicleCargoMount&) = delete;
    VehicleCargoMount& operator=(const VehicleCargoMount&) = delete;

    CargoRefusal CheckCargoMount(float carrierSpeed, float squaredDistance,
                                 int32_t flightState) const;
    bool TryMountAsCargo(ClientGameObject& carrier, bool equipment, float distance);
    // The carrier's equipment place for vehicles, reached within its
    // point's reach; the point must hold an item.
    bool TryMountAtEquipment(Vehicle& carrier, float distance, GameObject* player, bool local);
    // The player asks to be let out of the carrier (not while it flies).
    bool RequestCargoDismount();

private:
    ClientVehicle& mVehicle;
};
