#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ClientDeployProperties;

// One moving bone pair of a deploying vehicle (or of a weapon carried on
// it): a rotation bone and a translation bone that travel between the
// undeployed pose (0) and the deployed one in the type's deploy time.  The
// rates are worked out once, so a step is an addition and a clamp.
struct VehicleDeployPart {
    // A deploy time of 0 or less reaches the target at once.
    static constexpr float kSnapTime = 0.0f;
    // Closer than this to its target a part counts as arrived.
    static constexpr float kArrived = 0.01f;

    // A part for the entry with the bones found for it (-1: none); false
    // when neither bone exists (the part is of no use).
    bool Build(const ClientDeployProperties& entry, int32_t rotationBone, int32_t translationBone,
               float deployTime);
    // One step toward the deployed pose (toward = true) or back to 0; true
    // when both halves have arrived.  A deploy time of 0 or less snaps.
    bool StepToward(bool deployed, float dt);
    // Straight to the deployed pose (or to 0).
    void Snap(bool deployed);

    bool onChildMesh = false;
    engine3d::E3DHandle mesh;
    uint16_t childGuid = 0;
    // On one of the vehicle's own extra meshes (not a child object's).
    bool onExtraMesh = false;
    bool rotates = false;
    int32_t rotationBone = -1;
    std::array<int32_t, 3> angles{};
    std::array<int32_t, 3> targetAngles{};
    std::array<int32_t, 3> rotationRates{};
    StringRef rotationPart = StringRef::NullName();
    StringRef rotationBody = StringRef::NullName();
    bool translates = false;
    int32_t translationBone = -1;
    Vector3d offset;
    Vector3d targetOffset;
    Vector3d translationRates;
    StringRef translationPart = StringRef::NullName();
    StringRef translationBody = StringRef::NullName();
    bool snapsAtOnce = false;
};
