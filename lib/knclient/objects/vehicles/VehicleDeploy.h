#pragma once
#include <cstdint>

#include "game_engine/EngineHandle.h"

class ClientVehicle;

// What deploying asks and shows besides the deploy request and the server's
// state change themselves: the spawn vehicle's tube and the water checks,
// the weapons usable in the state, the deployed effect, the extra meshes
// that stop shots only while folded up, the refusal to drive deployed, and
// the harvester before its silo (its harvest and unload effects, its load
// moved while playing alone).  The vehicle owns one and hands it itself at
// construction; its deploy request, the deploy state's change and its frame
// call it.
class VehicleDeploy {
public:
    explicit VehicleDeploy(ClientVehicle& vehicle) : mVehicle(vehicle) {}
    VehicleDeploy(const VehicleDeploy&) = delete;
    VehicleDeploy& operator=(const VehicleDeploy&) = delete;

    // An ams deploys while one of its spawn tubes has room to step out.
    bool HasClearSpawnTube() const;
    // Water under the vehicle, or no solid ground close below it by the water.
    bool StandsInWater() const;
    // Weapons on the mounts work when deployed, and undeployed only for
    // types that allow it.
    void SetWeaponsUsableForDeployState();
    // Extra meshes whose names hold one of the type's ray-trace substrings
    // stop shots only while the vehicle is folded up (states 0 and 1).
    void SetDeployRaytrace(int32_t state);
    // A deployed vehicle with deploy records may not move: it says so
    // ("@AMSDeployedCannotMove") and answers false.
    bool CheckDeployedMove();

    // The effect a deployed vehicle shows (effectname_deploy) from the
    // moment it is deployed until it folds up or goes.
    void ShowDeployedEffect(bool on);
    engine3d::E3DHandle GetDeployedEffect() const { return mDeployedEffect; }

    // The harvester settles into a deploy state: folded it neither harvests
    // nor unloads; deployed before a silo it offers its load to the silo
    // (and, playing alone, unloads there, else harvests).
    void OnAntDeployState(int32_t state);
    // Local play: the harvester fills itself while harvesting and folds up
    // when full, or when it unloads with no silo before it.
    void UpdateLocalAntTransfer();
    // The silo of the nearer of the nearest building of the vehicle's empire
    // and the nearest neutral one, when the vehicle stands inside its reach
    // and in front of it; 0 (false) without one.
    bool FindFacingSilo(uint16_t& guid) const;
    // The harvester's effects (kind 1): the "harvest" or "unload" key of the
    // first package with its begin and end sounds, each switched once.
    void SetHarvestEffect(bool on);
    void SetUnloadEffect(bool on);

private:
    void SetResourceEffect(bool on, uint32_t bit, const char* effect, const char* begin,
                           const char* end);

    ClientVehicle& mVehicle;
    engine3d::E3DHandle mDeployedEffect;
};
