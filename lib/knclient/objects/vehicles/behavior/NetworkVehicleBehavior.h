#pragma once
#include <array>
#include <cstdint>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "knclient/objects/vehicles/behavior/VehicleBehavior.h"

class ClientVehicle;

// The behaviour of every vehicle another client drives: from the last state
// message it predicts where the vehicle should be now (a straight line, an
// aircraft's turning arc or a battle frame's step), steers the vehicle's
// movement controller there with a speed scale that grows with the error,
// places it outright when the error passes the snap distance, and blends its
// orientation toward the reported one.
class NetworkVehicleBehavior : public VehicleBehavior {
public:
    static constexpr BehaviorKind kKind = BehaviorKind::kNetworkVehicle;
    bool IsOfKind(BehaviorKind kind) const override {
        return kind == kKind || VehicleBehavior::IsOfKind(kind);
    }
    // Ground prediction: the minimum distance, and the snap distance's
    // constant part.
    static constexpr float kGroundMinimum = 55.0f;
    // The orientation reaches the reported one after 0.75 s.
    static constexpr float kBlendRate = 1.3333334f;
    static constexpr float kMaxPrediction = 3.0f;
    static constexpr float kMaxFramePrediction = 1.0f;
    // A treaded vehicle turns once its yaw is this far off (angle units).
    static constexpr float kTreadTurnThreshold = 11.25f;

    void Attach(ClientGameObject* owner) override;
    void Snapshot() override;
    // True while the behaviour moves nothing (inactive or suspended).
    bool Update(float dt) override;
    void Suspend() override { mSuspended = true; }
    void Resume() override {
        mSuspended = false;
        mFirstPacket = true;
    }
    bool IsLocal() const override { return false; }
    bool IsSuspended() const { return mSuspended; }

    struct Prediction {
        float minimum = 0.0f;
        float snap = 0.0f;
        Vector3d position;
    };
    virtual Prediction PredictGroundPosition(float t) const;
    virtual Prediction PredictFlightPosition(float t) const;
    virtual Prediction PredictFramePosition(float t);
    virtual void BlendOrientation(float factor, Quaternion& rotation);
    virtual void TurnFrameOrientation(float dt, float elapsed, Quaternion& rotation);

    // What the last Update did, for the vehicle's debug views.
    float GetLastError() const { return mLastError; }
    const Vector3d& GetLastTarget() const { return mLastTarget; }
    bool WasPlaced() const { return mPlaced; }
    bool WasSteered() const { return mSteered; }
    const std::array<int32_t, 3>& GetBlendedAngles() const { return mStartAngles; }

private:
    // The turn value a frame's prediction reads: the shared turn while one
    // of the turn bits is set.
    float FrameTurn() const;
    void TakeSharedState();

    ClientVehicle* mClient = nullptr;
    float mLastError = 0.0f;
    Vector3d mLastTarget;
    bool mPlaced = false;
    bool mSteered = false;
};
