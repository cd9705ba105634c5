#pragma once

class ClientGameObject;
class ClientVehicle;
class ClientWeapon;
class DriveKeys;
class GameObject;
class Weapon;

// The weapons of the seat an occupant sits in: their next fire mode, their
// reload, and the fire key that starts and stops them with the refusals the
// player is shown.  The vehicle owns one and hands it itself at
// construction; the occupant's control actions and keys reach it through
// the vehicle.
class VehicleSeatArms {
public:
    explicit VehicleSeatArms(ClientVehicle& vehicle) : mVehicle(vehicle) {}
    VehicleSeatArms(const VehicleSeatArms&) = delete;
    VehicleSeatArms& operator=(const VehicleSeatArms&) = delete;

    // The next fire mode (control action 67) of each weapon of the
    // occupant's seat that has more than one and no fire-mode change of its
    // own; the HUD's active items follow.
    void NextFireModes(const GameObject& occupant);
    // The first weapon of the occupant's seat that may reload now (not full,
    // not blocked, able to); none while the occupant is busy, unless offline.
    Weapon* FindReloadableWeapon(const GameObject& occupant) const;
    // Offline the weapon fills at once (weapon event 5); else the server is
    // asked (message 13).
    void ReloadSeatWeapon(Weapon& weapon);
    // The reload key in a seat: every weapon of the occupant's seat that may
    // reload is reloaded; the first one's reload time holds his weapon
    // actions.  True when one was.
    bool ReloadSeatWeapons(ClientGameObject& occupant);

    // The seat's weapons under the fire key (VehicleSeatArmsFire.cpp).
    void FireSeatWeapons(const DriveKeys& keys, ClientGameObject& occupant);
    // The type checks its weapons under water and the weapon's muzzle (bone
    // 0 of its mesh) is at or below the water there.
    bool IsMuzzleUnderWater(const ClientWeapon& weapon) const;

private:
    ClientVehicle& mVehicle;
};
