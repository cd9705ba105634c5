#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class GameObjectProperties;
class SessionFace;
class Weapon;

// Decides every frame whether the deployable in the player's hands could be
// placed where the player looks, keeps the valid placement and marks the
// held object so the preview and the HUD show it; refusals name their
// reason on the HUD.  Deploying sends the placement to the server, which
// decides in the end: these are the client's own pre-checks.
class DeployableObjectProcessor : public GameObjectObserver {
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

    static constexpr float kTelepadSearch = 300.0f;
    static constexpr float kRouterRange = 300.0f;
    static constexpr float kRouterTooClose = 25.0f;
    static constexpr float kTelepadTooClose = 150.0f;
    static constexpr float kRoomRadius = 0.6f;
    static constexpr float kRoomFlatness = 0.05f;
    // The avatar's own flag and its client's control bit that keep it from
    // placing anything.
    static constexpr uint32_t kNoDeployAvatarFlag = 12;
    static constexpr uint32_t kNoDeployControlBit = 35;

    explicit DeployableObjectProcessor(SessionFace& session);
    ~DeployableObjectProcessor() override;

    // Listens for the manager's player changes (code 0) and follows the
    // session's player at once.
    void Activate(GameObjectManager& manager);
    // Drops every subscription and forgets player and item (the manager is
    // about to change or go).
    void Shutdown();
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // Follows the session's player avatar (none with `drop`) and the
    // deployable it holds.
    void TrackPlayer(bool drop);
    // The held object that is checked and deployed (null: none).
    void SetItem(GameObject* item);
    GameObject* GetPlayer() const { return mPlayer; }
    GameObject* GetItem() const { return mItem; }

    // The frame's check of the held deployable at the camera's aim.
    void UpdatePreview();
    // The placement rules for an aim from the camera along its unit forward
    // direction; true with the placement stored.
    bool CheckPlacement(const Vector3d& camera, const Vector3d& forward);
    // Sends the stored placement for the weapon (unless in local mode) with
    // its deploy delay; false unless an avatar holds it.
    bool Deploy(Weapon& weapon, uint32_t& delayMs);
    // The world was reset: the room probe goes and the player is dropped
    // until the session sets one again.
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
    // The type the item places: its own for a deployable item, else its
    // current fire mode's ammunition.
    StringRef DeployedType(GameObject& item) const;
    void TakeHeldItem();
    void Watch(GameObject* object, bool on, uint32_t first, uint32_t second);
    bool Refuse(const std::string& key);
    // False (with a refusal shown) when the ground at the point has no room
    // for the object; true without collision data there.
    bool CheckRoom(const Vector3d& at);
    bool CheckTelepad(GameObject& player, GameObject& item, const GameObjectProperties& record,
                      const Vector3d& at, const Vector3d& normal);
    // The spheres of influence of the zone's buildings; false when refused.
    bool CheckInfluence(GameObject& player, StringRef type, uint32_t odf, const Vector3d& at);
    bool CheckNeighbours(const GameObject& player, const GameObject& item, StringRef type,
                         const GameObjectProperties& record, const Vector3d& at);
    void SetItemBit(GameObject* item, bool on);
    void ReleaseRoomProbe();

    SessionFace& mSession;
    GameObjectManager* mManager = nullptr;
    // Both are watched for their code 58 and forgotten then.
    GameObject* mPlayer = nullptr;
    GameObject* mItem = nullptr;
    bool mValid = false;
    Vector3d mAimOrigin;
    Vector3d mPosition;
    std::array<int32_t, 3> mOrientation{};
    ClientCollisionZone mRoomProbe;
};
