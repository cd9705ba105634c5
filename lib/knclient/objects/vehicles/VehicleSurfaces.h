#pragma once
#include <cstdint>

namespace engine3d {
class Material;
}
class ClientVehicle;

// The ground under a vehicle: the surface of the kit step's first contact
// with a material (and the wheels' dust loops it chooses), and, for the
// vehicle the player sits in, whether that ground is forbidden structure
// and the standing report that tells the world so.  The vehicle owns one
// and hands it itself at construction.
class VehicleSurfaces {
public:
    explicit VehicleSurfaces(ClientVehicle& vehicle);
    VehicleSurfaces(const VehicleSurfaces&) = delete;
    VehicleSurfaces& operator=(const VehicleSurfaces&) = delete;

    // --- forbidden ground ------------------------------------------------------------------
    // Structure materials no ground vehicle may stand on (roofs, stairs,
    // landing pads, the upper parts of domes and shells); landing
    // platforms only forbid vehicles that cannot fly.
    static bool IsForbiddenStructureName(const char* name, bool flightVehicle);
    // Whether the vehicle the player sits in stands where it may; a
    // requested surface check traces the ground under it once.
    bool IsOnPermittedSurface(bool force);
    // The standing invalid-terrain report of the player's vehicle: sent
    // once until cleared.
    void ReportInvalidTerrain(bool force);
    void ClearInvalidTerrain();
    // Tells the world whether the player's vehicle stands on ground it may
    // not stand on (1) or has left it (0), at the vehicle's position.
    void SendInvalidTerrainState(uint8_t state);
    // The player asks to leave before the terrain checks are armed: the
    // ground under the vehicle is checked at once.
    void CheckSurfaceBeforeDismount();

    // --- the ground under the contacts -------------------------------------------------------
    // Each kit step starts without a contact surface, and a carrier that
    // let the vehicle go before either had physics is kept out of its body
    // now.  Whether the vehicle's body moved in the last kit step; a moving
    // vehicle counts its barrier contacts afresh.
    bool BeginContactStep();
    // The step's first contact that names a material sets its surface.
    void NoteContactMaterial(const engine3d::Material* material);
    void ForgetContactMaterial() { mContactMaterial = nullptr; }
    void SetStepContactSurface(int32_t surface) { mContactSurface = surface; }
    // Water while every wheel is wet, else the material's class (none
    // without a material).
    int32_t GetContactSurfaceType(const engine3d::Material* material) const;
    // The class of a terrain texture name: grass first, then snow and ice.
    static int32_t SurfaceClassOfTextureName(const char* name);
    const engine3d::Material* GetStepContactMaterial() const { return mContactMaterial; }
    int32_t GetStepContactSurface() const { return mContactSurface; }
    // The rear wheels' dust loops of the step's surface while the vehicle
    // drives on: quiet at contact speeds up to 3000 mm/s or braking nearly
    // at rest; the right-hand wheels (flags bit 2) have the second group.
    void UpdateContactSurfaceLoop(float speed, int32_t flags);

private:
    ClientVehicle& mVehicle;
    // The first contact material of the kit step and its surface class.
    const engine3d::Material* mContactMaterial = nullptr;
    int32_t mContactSurface;
};
