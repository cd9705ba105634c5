#pragma once
#include <cstdint>

class ClientGameObject;
class ClientVehicle;
class GameObject;

// What the vehicle does around those who come aboard and leave besides the
// notifications themselves: the chat lines about soldiers and carried
// vehicles, the seat's weapon mounts posed and rested, equipment hung on
// its mount, the chase camera's distances, the view from inside, the
// driving controls a leaving driver takes along, and the bay door of a
// creation pad.  The vehicle owns one and hands it itself at construction;
// its child and container notifications call it.
class VehicleOccupants {
public:
    explicit VehicleOccupants(ClientVehicle& vehicle) : mVehicle(vehicle) {}
    VehicleOccupants(const VehicleOccupants&) = delete;
    VehicleOccupants& operator=(const VehicleOccupants&) = delete;

    // Whether a line about the object goes to the player, and whether in the
    // player's own form.
    bool ShouldAnnounce(const GameObject& object, bool& self) const;
    void AnnounceOccupant(const GameObject& avatar, uint32_t slot, const char* key,
                          const char* selfKey) const;
    void AnnounceCargoVehicle(const GameObject& vehicle, const char* key,
                              const char* selfKey) const;

    // The chase camera keeps between the type's mincamdist and maxcamdist
    // while the player rides; leaving restores the camera's own limits.
    void ApplyChaseDistances();
    // Whether the player looks out of the vehicle from inside (a first-person
    // seat that does not show its own occupant, off a creation pad).
    void RefreshInsideView();
    // A leaving driver takes the driving keys, throttle and speed along,
    // except what game code holds.
    void ReleaseDriverControls();
    // Whether a weapon is mounted at the driver's seat.
    bool DriverSeatCarriesWeapon() const;
    // Driven off its creation pad by this client: the driver uses the door
    // nearest to the pad.
    void OpenPadDoor(const GameObject& pad);
    // Equipment put on a mount whose record asks for it hangs on the mount's
    // bones and brings its deploy parts along.
    void AttachMountedEquipment(ClientGameObject& child, uint32_t slot);

    // The weapon mounts of the seat at the slot (VehicleOccupantsSeatMounts.cpp):
    // a soldier sitting down has them aim from the vehicle's attitude (an
    // independent turret keeps the heading alone, a raising mount goes down)
    // and, when he is the player, meets their weapons' help; when he gets up
    // they rest, a turret that turns its gunner back at its default angles.
    void PoseSeatMounts(const GameObject& avatar, uint32_t slot, bool local);
    void RestSeatMounts(uint32_t slot);
    // The mounts turned: the object and code observers hear it (code 190).
    void NotifyMountsTurned();

private:
    ClientVehicle& mVehicle;
};
