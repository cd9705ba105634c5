#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/Vector3d.h"

class GameObject;
class GameObjectManager;
class MyThunk;

// Angles in 16384 units per turn: roll, pitch, yaw.
struct CameraAngles {
    int32_t roll = 0;
    int32_t pitch = 0;
    int32_t yaw = 0;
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
class CameraManager {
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

    CameraManager();
    ~CameraManager();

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

private:
    void NotifyViewChanged();
    Vector3d OrbitPose(CameraAngles& angles);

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
};
