#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/StringRef.h"
#include "core/Vector3d.h"

class GameObject;
class GameObjectProperties;
class KorvaneGame;
class Weapon;

// Decides every frame whether the deployable in the player's hands could be
// placed where the player looks, keeps the valid placement and marks the
// held object so the preview and the HUD show it; refusals name their
// reason on the HUD.  Deploying sends the placement to the server, which
// decides in the end: these are the client's own pre-checks.
class DeployableObjectProcessor {
public:
    // Full turn in the object model's angle units.
    static constexpr float kAngleUnitsPerRadian = 2607.5945f;
    static constexpr int32_t kFullTurn = 16384;
    // Bit of the held object's client state that says the placement is valid.
    static constexpr uint32_t kPlacementBit = 3;
    static constexpr float kAimFactor = 1.2f;
    static constexpr uint32_t kRayOutside = 0x10080F;
    static constexpr uint32_t kRayInside = 0x100807;
    static constexpr float kDomeSearch = 300.0f;
    static constexpr float kWarpgateSearch = 350.0f;
    static constexpr uint32_t kMinimumDelayMs = 1000;

    explicit DeployableObjectProcessor(KorvaneGame& session);

    // The frame's check of the held deployable at the camera's aim.
    void UpdatePreview();
    // The placement rules for an aim from the camera along its unit forward
    // direction; true with the placement stored.
    bool CheckPlacement(const Vector3d& camera, const Vector3d& forward);
    // Sends the stored placement for the weapon (unless in local mode) with
    // its deploy delay; false unless an avatar holds it.
    bool Deploy(Weapon& weapon, uint32_t& delayMs);
    // The world was reset: the placement is forgotten.
    void Release();

    bool IsPlacementValid() const { return mValid; }
    const Vector3d& GetPlacementPosition() const { return mPosition; }
    const std::array<int32_t, 3>& GetPlacementOrientation() const { return mOrientation; }

    // The placement orientation (0, pitch, yaw) of a surface's unit normal.
    static std::array<int32_t, 3> OrientationOfNormal(const Vector3d& normal);
    // The surface class (0x1 ground, 0x4 wall, 0x8 ceiling) of a normal's z;
    // 0 when too steep to use at all; `refusal` names a shown refusal.
    static uint32_t SurfaceClass(float nz, std::string& refusal);
    // A spawn tube at `tube` (facing yaw in angle units, radius, height band
    // relative to it) and a point: the refusal key, empty when it is clear.
    struct TubeZone {
        Vector3d position;
        int32_t yaw = 0;
        float radius = 0.0f;
        float zMin = 0.0f;
        float zMax = 0.0f;
    };
    static std::string TestSpawnTube(const TubeZone& tube, const Vector3d& point);

private:
    GameObject* HeldDeployable(StringRef& type) const;
    bool Refuse(const std::string& key);
    bool CheckNeighbours(const GameObject& player, const GameObject& item, StringRef type,
                         const GameObjectProperties& record, const Vector3d& at);
    void SetItemBit(GameObject* item, bool on);

    KorvaneGame& mSession;
    bool mValid = false;
    Vector3d mAimOrigin;
    Vector3d mPosition;
    std::array<int32_t, 3> mOrientation{};
    // Identifier of the object whose placement bit was last set.
    uint16_t mItem = 0;
};
