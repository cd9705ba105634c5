#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class ClientGameObject;
struct ClientMountPoint;
class ClientVehicle;
class GameObject;
class Vehicle;

// A vehicle riding as cargo in a carrier aircraft: its request to go aboard
// (the carrier's cargo place, or its equipment place for vehicles), refused
// with the HUD's message when the carrier moves, stands too close or flies,
// its request to be let out again, and its release out of the bay.  The vehicle owns one and hands
// it itself at construction; its object action and its drive keys call it.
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

    // Out of a carrier's cargo place (not while it still loads or unloads;
    // VehicleCargoRelease.cpp): physics again, apart from the carrier's,
    // and either thrown up out of the bay (a carrier that ejects its cargo;
    // the push waits for ApplyPendingImpulse) or set down at the carrier's
    // nearest cargo zone.
    void ReleaseFromCarrier(ClientVehicle* carrier, const ClientMountPoint* mount);
    // After the world has moved the vehicle out of its carrier: the waiting
    // ejection push becomes its velocity, once.
    void ApplyPendingImpulse();
    const Vector3d& GetPendingImpulse() const { return mPendingImpulse; }
    // The landed carrier that let the vehicle go is remembered (the vehicle
    // watches it for its end) until both bodies are kept apart.
    void RememberCarrier(GameObject& carrier);
    void ForgetCarrier();
    uint16_t GetRememberedCarrier() const { return mCarrierGuid; }

private:
    ClientVehicle& mVehicle;
    Vector3d mPendingImpulse;
    // Held by guid: the carrier may go first.
    uint16_t mCarrierGuid = 0;
};
