#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class DroppodFreefallingMessage;
class FrameVehicleStateMessage;
class GameObject;
class ServerVehicleOverrideMsg;
class VehicleStateMessage;
struct ClientMountPoint;
struct VehicleReadout;

// What the session asks of a vehicle's client object (ground vehicles,
// aircraft, battle frames).  Each client vehicle answers for itself; an
// object that is no vehicle answers these defaults.
class VehiclePort {
public:
    virtual ~VehiclePort() = default;

    // --- the body of a vehicle this client drives ---------------------------------
    // Woken (made, reset and unfrozen when it has none); false when it can
    // have none.
    virtual bool WakeVehicleBody() { return false; }
    virtual float GetVehicleMass() const { return 0.0f; }
    virtual void ApplyVehicleForce(const Vector3d& force) { (void)force; }
    // True when the body exists, is active and has come to rest.
    virtual bool IsVehicleBodyAtRest() const { return false; }
    virtual void FreezeVehicleBody() {}
    // The four contact bytes as a mask (bit n: byte n set), which are then
    // cleared.
    virtual uint32_t TakeContactMask() { return 0; }

    // --- hits, seats and occupants ------------------------------------------------
    // One of the vehicle's four hit sides (0..3) was hit; with `react` the
    // hit reaction plays with the damage.
    virtual void VehicleHit(int32_t side, float damage, bool react) {
        (void)side, (void)damage, (void)react;
    }
    // The vehicle lets an avatar out of its seat, or learns it was detached.
    virtual void VehicleExit(GameObject& avatar) { (void)avatar; }
    virtual void VehicleDetached() {}
    // The vehicle takes the avatar as its driver (a new player body that
    // starts in a driver seat).
    virtual void SetVehicleDriver(GameObject& avatar) { (void)avatar; }
    // The mount point that holds the object; null when none does.
    virtual ClientMountPoint* GetMountPointOf(const GameObject& object) const {
        return (void)object, nullptr;
    }
    // Where the vehicle's mount of the weapon has its bone (on its first
    // mesh); false when it has no mount for it.
    virtual bool GetWeaponMountPosition(const GameObject& weapon, Vector3d& position) const {
        return (void)weapon, (void)position, false;
    }
    // Whether the access permissions keep the avatar from its restricted
    // equipment.
    virtual bool RefusesEquipmentAccess(GameObject& avatar) { return (void)avatar, false; }
    // Whether the vehicle lets avatars of the empire in besides its own.
    virtual bool VehicleAcceptsEmpire(int32_t empire) { return (void)empire, false; }
    // Bit 7 of the hint byte: it offers no use hint.
    virtual bool HidesUseHint() { return false; }
    // The record lets the occupants toggle an external view.
    virtual bool AllowsExternalView() { return true; }

    // --- readouts and the driver's reports -----------------------------------------
    // The vehicle's kind; -1 for anything that is no vehicle.
    virtual int32_t GetVehicleKind() { return -1; }
    // What the HUD's item strip reads each frame; false without a client
    // vehicle.
    virtual bool GetVehicleReadout(VehicleReadout& out) { return (void)out, false; }
    // A battle frame in the air (bit 2 of its frame state).
    virtual bool IsFrameAirborne() { return false; }
    // The driver's upstream report: the client vehicle puts in its own part
    // (a vehicle's state index, its four wheel bits 1, 2, 4, 8, cloak and
    // flight state; a battle frame's flight state, shield and stance bits and
    // speed) over the motion and the neutral values the session set: state
    // index -1, no bits, the shared object's cloak, the flight state, speed 0.
    virtual void FillStateReport(VehicleStateMessage& message) { (void)message; }
    virtual void FillStateReport(FrameVehicleStateMessage& message) { (void)message; }
    // The count of changes since its last report starts again.
    virtual void ClearChangeCounter() {}
    // The server's override of its controls.
    virtual void ApplyServerOverride(const ServerVehicleOverrideMsg& message) { (void)message; }
    // The silo the vehicle refuels at (the nearest building silo of its
    // empire or neutral); 0 for none.
    virtual uint16_t GetRefuelSilo() { return 0; }

    // --- aircraft: flight, cargo, drop pods ----------------------------------------
    // The flight state (0 landed; 4 taking off or landing).
    virtual int32_t GetFlightState() const { return 0; }
    // The aircraft reports itself unavailable (no rearming).
    virtual bool IsAircraftUnavailable() { return false; }
    // A carrier's cargo: the vehicle coming in or going out (null clears),
    // and a refresh of its cargo state.
    virtual void SetIncomingCargo(GameObject* vehicle) { (void)vehicle; }
    virtual void SetOutgoingCargo(GameObject* vehicle) { (void)vehicle; }
    virtual void RefreshCargo() {}
    // The carrier's mount point of the number, or the one that holds the
    // occupant; null when it has none.
    virtual ClientMountPoint* GetCarrierMountPoint(int32_t number) { return (void)number, nullptr; }
    virtual ClientMountPoint* FindCarrierMountPointOf(const GameObject& occupant) {
        return (void)occupant, nullptr;
    }
    // A carrier with cargo coming in or going out.
    virtual bool HasCargoInTransit() { return false; }
    // How the carrier's cargo places take the driven vehicle: it fits, the
    // carrier takes no vehicle of its class, the driven vehicle refuses to
    // go as cargo, or another refusal of kind 1, 2 or other.
    enum class CargoFit { kFits, kClassRefused, kVehicleRefuses, kRefused1, kRefused2, kRefused };
    virtual CargoFit CheckCargoFit(GameObject& driven) {
        return (void)driven, CargoFit::kClassRefused;
    }
    // A drop pod's free fall from the message's blocks.
    virtual void StartFreeFall(const DroppodFreefallingMessage& message) { (void)message; }
    // An orbital shuttle's countdown offset, added once to its next step
    // (other vehicles keep none).
    virtual void AddShuttleOffset(float seconds) { (void)seconds; }

    // --- deployment and the battle frame's arms ------------------------------------
    // The server's deploy state; `own` tells whether the player's soldier
    // asked for it.
    virtual void TakeDeployState(int32_t state, bool own) { (void)state, (void)own; }
    // The point the battle frame's arms aim at for the controller seated in
    // it; false when it has none.
    virtual bool GetArmTarget(const GameObject& controller, Vector3d& point) const {
        return (void)controller, (void)point, false;
    }
    // Code that moves the vehicle from outside (a warp gate's transfer)
    // stops its motion and inputs first; only the battle frame keeps any.
    virtual void ResetMovementState() {}
};
