#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/math/Vector3d.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class MyThunk;

// Angles in 16384 units per turn: roll, pitch, yaw.
struct CameraAngles {
    int32_t roll = 0;
    int32_t pitch = 0;
    int32_t yaw = 0;
};

// The engine front's free-flying camera of mode 0: its pose and its keys.
class FreeCamera {
public:
    virtual ~FreeCamera() = default;
    virtual Vector3d GetPosition() = 0;
    virtual CameraAngles GetAngles() = 0;
    virtual void SetPose(const Vector3d& position, const CameraAngles& angles) = 0;
    virtual void Turn(int32_t yaw, int32_t pitch) = 0;
    // 0 when the camera used the key, else the key.
    virtual int32_t HandleKey(int32_t key) = 0;
};

// The slowly widening circle the view makes around the place of death.
struct DeathOrbit {
    DeathOrbit(uint32_t now, const Vector3d& focus, const CameraAngles& angles);

    // One frame at clock time `now`; traces keep the points out of walls.
    void Step(uint32_t now, float dt, MyThunk* engine);

    CameraAngles mAngles;
    Vector3d mFocus;
    float mTurnRate = 25.0f;
    float mGrowRate = 0.1171875f;
    float mRadius = 2.0f;
    float mMaxRadius = 15.0f;
    int32_t mStepTime = 50;
    uint32_t mStepStart = 0;
    uint32_t mCreated = 0;
    int32_t mLifetime = 128000;
    Vector3d mFrom;
    Vector3d mWanted;
    Vector3d mCurrent;
    int32_t mPhase = 0;

private:
    void ComputePoint(uint32_t now, MyThunk* engine);
};

// Where the player's view is and where it looks: first person, the orbit
// camera behind the player, the death orbit, the free and the fixed camera.
// The UI module feeds it the player's eye pose every frame and reads back the
// final pose.  Switching between first person and an external view
// broadcasts code 2 through the object manager.
class CameraManager : public GameObjectObserver {
public:
    enum Mode : int32_t {
        kFree = 0,
        kFirstPerson = 1,
        kForcedExternal = 2,
        kDeathOrbit = 3,
        kOrbit = 4,
        kOrbitDriver = 5,
        kOrbitGunner = 6,
        kFixed = 7,
    };
    static constexpr uint32_t kCodeViewChanged = 2;
    static constexpr int32_t kMinFixedPitch = -455;
    static constexpr int32_t kMaxFixedPitch = 4091;
    // Free-camera keys: forward and back, which "+" and "-" stand for while
    // following.
    static constexpr int32_t kKeyForward = 328;
    static constexpr int32_t kKeyBack = 336;
    // Settings state bit: an offline client orbits in mode 4.
    static constexpr uint32_t kStateOfflineOrbit = 0x400;

    CameraManager();
    ~CameraManager() override;

    // Subscribes to the player-avatar notice (code 0); an offline client
    // with the settings' orbit bit switches to the plain orbit.
    void Initialize(bool offline);
    void NotifyObjectChanged(GameObjectMessage* message) override { OnMessage(message); }
    void OnMessage(GameObjectMessage* message);
    // The orbit mode for the player's new container (or the one it left).
    void ChooseExternalMode(GameObject* player, GameObject* newParent, GameObject* oldParent);
    void SetOffline(bool offline) { mOffline = offline; }
    void SetFreeCamera(FreeCamera* camera) { mFreeCamera = camera; }
    void SetConsolePrint(std::function<void(const std::string&)> print) {
        mConsolePrint = std::move(print);
    }
    // Mode 0 only: the camera's own keys, then the free camera's.
    int32_t HandleFreeCameraKey(int32_t key);
    bool IsFollowing() const { return mFollow; }
    // A zoom between the minimum and the wanted distance over the time.
    void StartTimedZoom(bool zoomIn, uint32_t milliseconds);
    bool IsZooming() const { return mZoomingIn || mZoomingOut; }

    // Collaborators (not owned; either may be null).
    void SetObjectManager(GameObjectManager* manager) { mObjects = manager; }
    void SetEngine(MyThunk* engine) { mEngine = engine; }

    void SetTarget(const Vector3d& position, const CameraAngles& angles, bool forceExternal);
    // True when the view is not first person.
    bool GetCameraPose(Vector3d& position, CameraAngles& angles);
    bool IsThirdPerson() const { return mMode != kFirstPerson; }
    void ToggleView();
    int32_t SetMode(int32_t mode);
    void SetFixedMode(bool on);
    void OnMouseMove(int32_t dx, int32_t dy);
    void ZoomOut();
    void ZoomIn();
    void SetMinZoom(float value);
    void SetMaxZoom(float value);
    void ResetZoom();
    void UpdateDeathOrbit(float dt);
    void SetFocusPoint(const Vector3d& point) { mFocusPoint = point; }
    void SetHold(bool on);
    bool IsHeld() const { return mHold; }

    int32_t GetMode() const { return mMode; }
    int32_t GetPreviousMode() const { return mPreviousMode; }
    int32_t GetExternalMode() const { return mExternalMode; }
    void SetExternalMode(int32_t mode) { mExternalMode = mode; }
    float GetZoom() const { return mZoom; }
    float GetDistance() const { return mDistance; }
    void SetDistance(float distance) { mDistance = distance; }
    const CameraAngles& GetFixedAngles() const { return mFixedAngles; }
    const DeathOrbit* GetDeathOrbit() const { return mDeathOrbit.get(); }
    const std::array<Vector3d, 9>& GetDirections() const { return mDirections; }
    // A point on one of the eight sectors around `position`, `distance` away
    // along the sector's yaw turned by `angles.yaw`; `position` becomes that
    // point and `angles.yaw` faces back at where it was.
    static void GetOrbitPoint(Vector3d& position, CameraAngles& angles, int32_t sector,
                              float distance);

private:
    void NotifyViewChanged();
    Vector3d OrbitPose(CameraAngles& angles);
    float OrbitDistance();
    void Watch(GameObject* object);
    void Unwatch(GameObject* object);

    GameObjectManager* mObjects = nullptr;
    MyThunk* mEngine = nullptr;
    int32_t mMode = kFirstPerson;
    int32_t mPreviousMode = kFirstPerson;
    int32_t mExternalMode = kOrbitDriver;
    Vector3d mTargetPosition;
    CameraAngles mTargetAngles;
    Vector3d mFocusPoint;
    float mDistance = 100.0f;
    Vector3d mFixedPosition;
    CameraAngles mFixedAngles;
    bool mTakeFixedAngles = true;
    int32_t mOrbitYaw = 8192;
    int32_t mOrbitPitch = 682;
    float mZoom = 6.5f;
    float mMinZoom = 0.4f;
    float mPreviousMinZoom = 0.4f;
    float mMaxZoom = 7.0f;
    float mPreviousMaxZoom = 7.0f;
    float mSavedZoom = -1.0f;
    bool mHold = false;
    int32_t mHoldValue = -1;
    std::array<Vector3d, 9> mDirections;
    Vector3d mShake;
    std::unique_ptr<DeathOrbit> mDeathOrbit;
    bool mOffline = false;
    bool mFollow = false;
    bool mZoomingIn = false;
    bool mZoomingOut = false;
    uint32_t mZoomStart = 0;
    uint32_t mZoomEnd = 0;
    FreeCamera* mFreeCamera = nullptr;
    std::function<void(const std::string&)> mConsolePrint;
    // The player's avatar and its container as the notices told them.
    GameObject* mPlayer = nullptr;
    GameObject* mWatchedParent = nullptr;
};
