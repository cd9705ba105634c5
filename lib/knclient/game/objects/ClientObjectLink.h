#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"

class ClientGameObject;
class ClientGameObjectManager;

// The session's seam answered by the client objects: finds an object's
// client half and hands it the operations the base client object and the
// manager own.  The client classes above the session derive from it for
// their own operations, and the program installs the most derived link with
// KorvaneGame::SetClientObjects.  An object without a client half keeps the
// seam's default answer.
class ClientObjectLink : public ClientObjectHost, public ClientScenePort {
public:
    ClientObjectLink() = default;

    // The link answers for the client objects as a whole too.
    ClientScenePort& Scene() override { return *this; }

    // The client half of a shared object; null without one.
    static ClientGameObject* ClientOf(const GameObject& object);

    int32_t GetOpacity(GameObject& object) override;
    bool IsBusy(GameObject& object) override;
    bool HasClientObject(GameObject& object) override;
    bool GetEyePose(GameObject& object, Vector3d& position,
                    std::array<int32_t, 3>& angles) override;
    bool GetWorldPose(GameObject& object, Vector3d& position, std::array<int32_t, 3>& angles,
                      bool& settled) override;
    void FindObjectsInCone(const Vector3d& position, const std::array<int32_t, 3>& angles,
                           float angle, float range, std::vector<GameObject*>& out) override;
    void DrawObjectOverlays(const Vector3d& camera, GameObject* player, bool thirdPerson) override;
    // The current session's deployables processor: placing needs its valid
    // placement, and deploying sends it.
    bool IsDeployPlacingAllowed() override;
    bool CheckDeployment(Weapon& weapon, uint32_t& deployMs) override;

    // The view's camera as the frame last placed it (the crosshair's ray
    // and the weapons' aim start there); the program gives its view.  No
    // source: no camera yet.
    using CameraPoseSource = std::function<bool(Vector3d&, std::array<int32_t, 3>&)>;
    void SetCameraPoseSource(CameraPoseSource source) { mCameraPose = std::move(source); }
    bool GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) override;

    // --- where a family answers for another object (ClientObjectLinkRows.cpp) ------
    // The session's splash damage slot takes the splash.
    void ReportSplash(Projectile& projectile, const Vector3d& position, GameObject* hit,
                      uint32_t hitValue) override;
    // An OICW's second range is its range.
    float GetSecondRange(Weapon& weapon) override;
    // The client building's label in the zone's data; the class name without.
    std::string GetBuildingLabel(GameObject& building, int32_t zone) override;
    // The battle frame the controller sits in aims its arms.
    bool GetBattleFrameTarget(GameObject& controller, Vector3d& point) override;
    // The server's deploy states reach the client vehicle; without its client
    // half the shared vehicle keeps the state.
    void SetDeployState(GameObject& vehicle, uint32_t state, bool own) override;
    // The shuttle's times and state reach the pad it belongs to (its parent,
    // or the pad that keeps it docked); the countdown's offset catches the
    // shuttle and the pad up.
    void SetShuttleTimes(GameObject& shuttle, float first, float second) override;
    int32_t GetShuttleState(GameObject& shuttle) override;
    void SetShuttleState(GameObject& shuttle, int32_t state) override;
    void StartShuttleCountdown(GameObject& shuttle, GameObject& pad, float seconds) override;
    // A long-range shot's landing: the traced ballistic arc.
    bool ComputeBallisticLanding(const Vector3d& start, const Vector3d& velocity,
                                 uint16_t shooterGuid, float fall, float seconds,
                                 Vector3d& landing) override;

private:
    // The pad the shuttle belongs to; null for none.
    static GameObject* PadOf(GameObject& shuttle);

    CameraPoseSource mCameraPose;
};
