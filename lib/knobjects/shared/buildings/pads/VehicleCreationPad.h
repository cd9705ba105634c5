#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"
#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The pad where bought vehicles appear: its door timings, where and how a
// new vehicle is placed, the camera's viewpoint, the clean-up and clear
// volumes and the kill box, a rectangle over the pad.
class VehicleCreationPad : public GameObjectKind<MapObject, ObjectClassId::VehicleCreationPad> {
public:
    // A viewpoint rotation that was never set.
    static constexpr int32_t kUnsetRotation = 17000;

    using GameObjectKind::GameObjectKind;
    // The base creation, then the pad's values from the raw keys of its
    // record (absent keys keep the defaults).
    bool PostCreate() override;

    // The kill box from "kill_extents_x" and "kill_extents_y": nothing
    // unless both are present.
    void BuildKillBox();
    // Whether the point lies in the kill box (a box never built holds none).
    bool IsPointInKillBox(const Vector3d& point) const;
    // The viewpoint's rotation, or the creation turn while it is unset.
    int32_t GetViewpointRotation() const;

    float GetOpenDuration() const { return mOpenDuration; }
    float GetCloseDuration() const { return mCloseDuration; }
    const std::array<Vector3d, 4>& GetKillBoxCorners() const { return mKillBoxCorners; }
    float GetKillExtentX() const { return mKillExtentX; }
    float GetKillExtentY() const { return mKillExtentY; }
    float GetCreationZOffset() const { return mCreationZOffset; }
    int32_t GetCreationZOrientOffset() const { return mCreationZOrientOffset; }
    float GetCreationXOffset() const { return mCreationXOffset; }
    float GetCreationYOffset() const { return mCreationYOffset; }
    const Vector3d& GetViewpointPosition() const { return mViewpointPosition; }
    int32_t GetViewpointZRotation() const { return mViewpointZRotation; }
    float GetCleanupRadiusXY() const { return mCleanupRadiusXY; }
    float GetCleanupHeight() const { return mCleanupHeight; }
    float GetClearRadiusXY() const { return mClearRadiusXY; }
    float GetClearHeight() const { return mClearHeight; }
    float GetDeconstructionTime() const { return mDeconstructionTime; }
    float GetThrottleOnceClear() const { return mThrottleOnceClear; }
    float GetAvatarQueueDistance() const { return mAvatarQueueDistance; }
    bool GetCleanupUpAndDown() const { return mCleanupUpAndDown; }

    // The leading decimal number of a text, 0 when it has none.
    static float LeadingNumber(const char* text);

private:
    bool ReadNumber(const char* key, float& out) const;

    float mOpenDuration = 3.0f;
    float mCloseDuration = 3.0f;
    std::array<Vector3d, 4> mKillBoxCorners{};
    float mKillExtentX = 0.0f;
    float mKillExtentY = 0.0f;
    float mCreationZOffset = 2.0f;
    int32_t mCreationZOrientOffset = 0;
    float mCreationXOffset = 0.0f;
    float mCreationYOffset = 0.0f;
    Vector3d mViewpointPosition{-7.0f, 0.0f, 7.0f};
    int32_t mViewpointZRotation = kUnsetRotation;
    float mCleanupRadiusXY = 30.0f;
    float mCleanupHeight = 30.0f;
    float mClearRadiusXY = 30.0f;
    float mClearHeight = 30.0f;
    float mDeconstructionTime = 20.0f;
    float mThrottleOnceClear = 0.35f;
    float mAvatarQueueDistance = 30.0f;
    bool mCleanupUpAndDown = false;
};
