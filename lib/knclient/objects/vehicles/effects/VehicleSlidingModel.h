#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class ClientPhysicsDeployProperties;
struct StaticModelRecord;

// One fixed physics model of a deploying vehicle that moves with the
// deploy: it is placed at the vehicle's pose plus its own offset, which
// travels between the folded offset and the deployed one in the type's
// deploy time.  The rates are worked out once, so a step is an addition and
// a clamp.
struct VehicleSlidingModel {
    // Closer than this to its target on every axis a piece counts as
    // arrived and snaps there.
    static constexpr float kArrived = 0.01f;

    // The piece for the entry around its one fixed part.  A deploy time of 0
    // or less makes the piece jump to its targets.
    void Build(const ClientPhysicsDeployProperties& entry, StaticModelRecord* part,
               float deployTime);
    // One step of the offset toward the deployed offset (deployed = true)
    // or back to the folded one; true when the offset changed.
    bool StepToward(bool deployed, float dt);
    // Straight to the deployed (or folded) offset; true when it changed.
    bool Snap(bool deployed);

    StaticModelRecord* part = nullptr;
    StringRef model = StringRef::NullName();
    bool rotates = false;
    std::array<int32_t, 3> angles{};
    std::array<int32_t, 3> foldedAngles{};
    std::array<int32_t, 3> deployedAngles{};
    std::array<int32_t, 3> rotationRates{};
    bool translates = false;
    Vector3d position;
    Vector3d foldedPosition;
    Vector3d deployedPosition;
    Vector3d translationRates;
    bool snapsAtOnce = false;
};

// The vehicle keeps its pieces behind one pointer: most vehicles have none.
struct VehicleSlidingModels {
    std::vector<VehicleSlidingModel> pieces;
};
