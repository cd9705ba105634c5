#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ClientGameObject;
class ClientVehicle;
class VehicleBoneOverrides;
struct VehicleDeployPart;
struct VehicleSlidingModel;
struct VehicleSlidingModels;

// What moves on a vehicle as it deploys and folds up: the parts on its
// bones (its own, a child's and an extra mesh's), the physics part names of
// its own moving parts, the spawn vehicle's sliding fixed models, the turning
// parts that spin while deployed and the portable turret's energy gun.
// The vehicle owns one and hands it itself at construction.
class VehicleMovingParts {
public:
    using E3DHandle = engine3d::E3DHandle;

    explicit VehicleMovingParts(ClientVehicle& vehicle);
    ~VehicleMovingParts();
    VehicleMovingParts(const VehicleMovingParts&) = delete;
    VehicleMovingParts& operator=(const VehicleMovingParts&) = delete;

    // --- the parts on bones ---------------------------------------------------------------
    // The moving parts: made from the type's deploy entries (and those of a
    // child's type as it comes aboard), stepped every frame toward the deploy
    // state's pose, snapped when a deployed vehicle appears.
    void BuildDeployRecords();
    void AddChildDeployRecords(ClientGameObject& child);
    void RemoveChildDeployRecords(uint16_t guid);
    // The parts that move on an extra mesh, by the name the mesh was made
    // under (its low form's when the vehicle draws those); they go with the
    // extra meshes.
    void AddAttachedMeshDeployRecords(StringRef meshName, E3DHandle mesh);
    void RemoveAttachedMeshDeployRecords();
    void UpdateDeployParts(float dt);
    void SnapDeployPartsToTarget();
    // The parts' poses set on their bones (gathered into the bone sums, and
    // the physics parts they name turned and moved, for the kinds that keep
    // sums).
    void ApplyDeployParts();
    const std::vector<std::unique_ptr<VehicleDeployPart>>& GetDeployRecords() const {
        return mDeployRecords;
    }
    bool HasDeployRecords() const { return !mDeployRecords.empty(); }
    // A wreck moves no parts: the records, names and turning parts go.
    void Clear();
    // The bones of the vehicle's own parts, and of the type's turning parts
    // (found afresh), get their entries in the bone sums.
    void RegisterBones(VehicleBoneOverrides& sums);

    // --- the names a deploy contact is checked against --------------------------------------
    // The physics part names of the parts that move on the vehicle itself,
    // each once: a contact on one of them while deploying means the way is
    // not clear.
    void CollectMovingPartNames();
    void AddMovingPartName(StringRef name);
    bool HasMovingPartName(StringRef name) const;
    void ClearMovingPartNames() { mDeployPartNames.clear(); }
    const std::vector<StringRef>& GetMovingPartNames() const { return mDeployPartNames; }

    // --- the sliding fixed models -----------------------------------------------------------
    // The fixed models that move with the deploy (the spawn vehicle's):
    // made once with its fixed body, stepped every frame before the parts,
    // released with the fixed body.
    void BuildPhysicsPieces();
    void UpdatePhysicsPieces(float dt);
    void PlacePhysicsPiece(const VehicleSlidingModel& piece);
    // Every piece that slides stands where it belongs, at its deployed
    // offset first when `deployed`.
    void PlacePhysicsPieces(bool deployed);
    void ReleasePhysicsPieces();
    size_t GetPhysicsPieceCount() const;
    const VehicleSlidingModel* GetPhysicsPiece(size_t i) const;

    // --- turning parts and the energy gun -------------------------------------------------
    // The type's turning parts (expansion_doohickeybonename): spinning at
    // their speed while deployed, else turning back to their rest angles at
    // a quarter turn a second; mesh 0 through the bone sums.
    void UpdateRotatingBones(float dt);
    const std::vector<int32_t>& GetRotatingBones() const { return mRotatingBones; }
    const std::array<int32_t, 3>& GetRotatingAngles() const { return mRotatingAngles; }
    // While a seat animation runs the bone "hp_energy_gun" of mesh 0 pitches
    // down a quarter turn (a full turn a second); there it waits 2.5 s
    // (the seat animation's timed event ends the hold) and then rises home.
    void UpdateEnergyGunBone(float dt);
    int32_t GetEnergyGunPitch() const { return mEnergyGunPitch; }

private:
    ClientVehicle& mVehicle;
    std::vector<std::unique_ptr<VehicleDeployPart>> mDeployRecords;
    std::vector<StringRef> mDeployPartNames;
    std::unique_ptr<VehicleSlidingModels> mPhysicsPieces;
    std::vector<int32_t> mRotatingBones;
    std::array<int32_t, 3> mRotatingAngles{};
    int16_t mEnergyGunPitch = 0;
};
