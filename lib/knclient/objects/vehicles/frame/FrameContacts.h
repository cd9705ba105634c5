#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ClientFrameVehicle;

// What the physics tells the frame of its contacts: each foot's contact
// normals for the steps and the pinch test, the normals the body slides
// along, the touchdown of a flying frame, the landing sound and splash, the
// impulse sums and the step height the foot probes take as ground.  Also
// the frame's two sound tables.  The frame owns one and hands it itself at
// construction.
class FrameContacts {
    friend class ClientFrameVehicle;

public:
    using E3DHandle = engine3d::E3DHandle;

    explicit FrameContacts(ClientFrameVehicle& frame);
    FrameContacts(const FrameContacts&) = delete;
    FrameContacts& operator=(const FrameContacts&) = delete;

    // A contact of the frame with the world: the foot lists, the touchdown
    // in flight, the landing sound and splash, the impulse sums.
    void OnWorldCollision(int32_t flags, bool significant, const Vector3d& impulse,
                          const Vector3d& normal, const Vector3d& point, int32_t surface);
    // Sample names by surface type (1 grass, 3 metal, 4 built, 7 water, -1
    // none, anything else dirt); null for -1.
    static StringRef LandingSoundName(int32_t surface);
    static StringRef FootfallSoundTable(int32_t surface, uint32_t random);
    const std::vector<Vector3d>& GetLeftFootContactNormals() const {
        return mLeftFootContactNormals;
    }
    const std::vector<Vector3d>& GetRightFootContactNormals() const {
        return mRightFootContactNormals;
    }
    float GetPeakContactImpulse() const { return mPeakContactImpulse; }
    // The landing sound of the surface (when the listener is in range) and,
    // on water, the splash.
    void PlayLandingSound(const Vector3d& point, int32_t surface);
    int32_t GetSplashCount() const { return mSplashCount; }
    void RaisePeakContactImpulse(float value);
    // The first two lean angles toward which a body on ground of the normal
    // turns, and the heading it then has (angle units).
    static std::array<int32_t, 3> SlopeTilt(const Vector3d& normal, int32_t heading);
    // True when a new contact frame began.
    bool AddContactNormal(const Vector3d& normal);
    // The largest drop under a foot probe that still counts as ground: the
    // root's horizontal reach to the left foot up the steepest incline.
    void ComputeStepHeight();
    float GetStepHeight() const { return mStepHeight; }
    void SetStepHeight(float height) { mStepHeight = height; }
    size_t GetContactNormalCount() const { return mContactNormals.size(); }
    const Vector3d& GetSlideNormal() const { return mSlideNormal; }
    std::vector<Vector3d>& RightStepNormals() { return mRightStepNormals; }
    std::vector<Vector3d>& LeftStepNormals() { return mLeftStepNormals; }
    bool IsContactWindowOpen() const;
    void ResetStepNormals();

private:
    ClientFrameVehicle& mFrame;
    std::vector<Vector3d> mRightStepNormals;
    std::vector<Vector3d> mLeftStepNormals;
    std::vector<Vector3d> mLeftFootContactNormals;
    std::vector<Vector3d> mRightFootContactNormals;
    std::vector<Vector3d> mContactNormals;
    Vector3d mSlideNormal;
    uint32_t mContactFrameTime = 0;
    float mPeakContactImpulse = 0.0f;
    float mStepHeight = 0.5f;
    int32_t mSplashCount = 0;
    std::array<Vector3d, 2> mPinchNormals{};
};
