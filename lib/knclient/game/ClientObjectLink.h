#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "knclient/game/ClientObjectHost.h"
#include "knclient/game/ClientScenePort.h"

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

private:
    CameraPoseSource mCameraPose;
};
