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

    void StartDeath(GameObject& object) override;
    void StartFadeOut(GameObject& object, float seconds) override;
    void EndDeconstructionLook(GameObject& object) override;
    void MarkHidden(GameObject& object) override;
    void MarkVisible(GameObject& object) override;
    int32_t GetOpacity(GameObject& object) override;
    bool ApplyAttribute(GameObject& object, uint32_t attribute, uint32_t value) override;
    bool HandleAction(GameObject& object, uint32_t action) override;
    void RunTimedOperation(GameObject& object, int32_t which, uint32_t now) override;
    void SetClientFlags(GameObject& object, uint32_t mask, bool on) override;
    bool TestClientFlags(GameObject& object, uint32_t mask) override;
    bool TestClientStateBit(GameObject& object, uint32_t bit) override;
    void SetClientStateBit(GameObject& object, uint32_t bit, bool on) override;
    uint32_t GetObjectState(GameObject& object) override;
    void SetBusyTime(GameObject& object, float seconds) override;
    bool IsBusy(GameObject& object) override;
    bool HasClientObject(GameObject& object) override;
    bool IgnoresHits(GameObject& object) override;
    void DropLocalMotion(GameObject& object) override;
    void DropNetworkMotion(GameObject& vehicle) override;
    void SetMotionVelocity(GameObject& avatar, const Vector3d& velocity) override;
    void SettleAfterShift(GameObject& avatar, const Vector3d& velocity) override;
    void RecordDetection(GameObject& object, uint16_t detectorGuid, int32_t kind) override;
    void RefreshDetectionMark(GameObject& object, uint32_t value, bool heard) override;
    void MarkContacts(GameObject& detector, const std::vector<GameObject*>& contacts) override;
    bool GetInspectInfo(GameObject& object, std::string& name, float& range) override;
    bool RefusesInspection(GameObject& object) override;
    bool GetNameTagOffset(GameObject& object, Vector3d& offset) override;
    bool GetEyePose(GameObject& object, Vector3d& position,
                    std::array<int32_t, 3>& angles) override;
    bool GetWorldPose(GameObject& object, Vector3d& position, std::array<int32_t, 3>& angles,
                      bool& settled) override;
    void FindObjectsInCone(const Vector3d& position, const std::array<int32_t, 3>& angles,
                           float angle, float range, std::vector<GameObject*>& out) override;
    bool RemoveFromSpatialWorld(GameObject& object) override;
    void PlayEnterWorldEffect(GameObject& object) override;
    void PlayAttachedEffect(GameObject& object, const std::string& name, uint32_t first,
                            uint32_t second) override;
    void DrawObjectOverlays(const Vector3d& camera, GameObject* player, bool thirdPerson) override;
    uint16_t GetDomeGuid(GameObject& object) override;
    // The current session's deployables processor: placing needs its valid
    // placement, and deploying sends it.
    bool IsDeployPlacingAllowed() override;
    bool CheckDeployment(Weapon& weapon, uint32_t& deployMs) override;
    bool IsOutside(GameObject& object) override;

    // The view's camera as the frame last placed it (the crosshair's ray
    // and the weapons' aim start there); the program gives its view.  No
    // source: no camera yet.
    using CameraPoseSource = std::function<bool(Vector3d&, std::array<int32_t, 3>&)>;
    void SetCameraPoseSource(CameraPoseSource source) { mCameraPose = std::move(source); }
    bool GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) override;

private:
    CameraPoseSource mCameraPose;
};
