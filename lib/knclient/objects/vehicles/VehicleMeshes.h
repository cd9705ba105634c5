#pragma once
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ClientVehicle;

// The meshes a vehicle hangs on its own: the type's extra meshes (and the
// child meshes hung from them) attached to mesh 0 in their low forms where
// the player asked for them, the animation systems of mesh 0 and of every
// extra mesh, their release through the frame's queue, and the paint
// packages swapped on them.  The vehicle owns one and hands it itself at
// construction; a change of the active or deploy state, the effect
// packages' rebuild and the looks call it.
class VehicleMeshes {
public:
    using E3DHandle = engine3d::E3DHandle;

    explicit VehicleMeshes(ClientVehicle& vehicle) : mVehicle(vehicle) {}
    VehicleMeshes(const VehicleMeshes&) = delete;
    VehicleMeshes& operator=(const VehicleMeshes&) = delete;

    void CreateExtraMeshes();
    // The animation systems of mesh 0 and of every extra mesh (none for a
    // type with "noanims" or while one exists).
    void CreateAnimationSystems();
    // The vehicle's animation system becomes the handle; the one it had goes
    // back to the engine with the frame's releases (at once when the queue
    // is full, so no handle is lost).
    void SetAnimationSystem(E3DHandle system);
    // Queues the release of the animation systems and extra meshes.
    void ReleaseExtraMeshes();
    const std::vector<E3DHandle>& GetExtraSequences() const { return mExtraSequences; }
    const std::vector<E3DHandle>& GetExtraAnimationSystems() const {
        return mExtraAnimationSystems;
    }

    // Whether meshes, paint packages and tread materials take their "_low"
    // forms (types that allow it): the player turned the full-detail
    // vehicle textures off ("dds_vehicles" of the video settings).
    static bool UsesLowResolution();
    // The type has low-resolution forms and the player asked for them.
    bool UsesLowResolutionForms() const;
    // A swap package on every mesh (true when each had it), on the extra ones.
    bool ApplySwapPackageToMeshes(StringRef package);
    void ApplySwapPackageToExtraMeshes(StringRef package);

private:
    ClientVehicle& mVehicle;
    std::vector<E3DHandle> mExtraSequences;
    std::vector<E3DHandle> mExtraAnimationSystems;
};
