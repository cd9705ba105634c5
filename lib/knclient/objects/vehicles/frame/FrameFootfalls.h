#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class ClientFrameVehicle;

// The frame's feet: the stride of each leg, one footfall per stride with
// its sound, camera shake, dust, splash or sparks, and the feet standing in
// liquid with their wakes.  The frame owns one and hands it itself at
// construction; the frame's overridable steps (the stride phase, the foot
// traces, the end of a contact frame) stay on the frame and drive it.
class FrameFootfalls {
    friend class ClientFrameVehicle;

public:
    explicit FrameFootfalls(ClientFrameVehicle& frame);
    FrameFootfalls(const FrameFootfalls&) = delete;
    FrameFootfalls& operator=(const FrameFootfalls&) = delete;

    // The horizontal swing of c away from the axis a - b around b (angle
    // units, negative to the right); 0 for a foot at b.
    static int32_t LegSwingAngle(const Vector3d& a, const Vector3d& b, const Vector3d& c);
    // The animation speed factor now in force (1.0 or the slow-down).
    float TickStrideTimers(float dt);
    // A contact of a simulated foot (0 left, 1 right) on the surface type:
    // one footfall per stride, the camera shake, dust, splash or sparks.
    void OnFootImpact(int32_t foot, const Vector3d& point, int32_t surface);
    void OnTracedFootImpact(int32_t foot, const Vector3d& point, int32_t surface);
    void UpdateFeetInLiquid();
    // Each frame: wakes where the planted legs stand in water while the
    // frame moves faster than 1 m/s, or one round the middle when it wades
    // waist deep; none when standing, carried or in lava.
    void UpdateWaterEffects();
    bool IsMovingForward() const;
    // Walking backward by input or by velocity along the frame's facing.
    bool IsStridingBackward() const;
    // Bit 0 the left foot in liquid, bit 1 the right.
    void SetFeetInLiquid(uint32_t feet, float level) {
        mFeetInLiquid = feet;
        mLiquidLevel = level;
    }
    uint32_t GetFeetInLiquid() const { return mFeetInLiquid; }
    float GetLiquidLevel() const { return mLiquidLevel; }
    float GetLeftStrideTimer() const { return mLeftStrideTimer; }
    float GetRightStrideTimer() const { return mRightStrideTimer; }
    int32_t GetFootfallCount() const { return mFootfallCount; }
    StringRef GetLastFootImpactEffect() const { return mLastFootImpactEffect; }

private:
    // The stride's expected time at the current speed (+inf without one).
    float StrideTime() const;
    void FootImpact(int32_t foot, const Vector3d& point, int32_t surface, bool traced);
    // Whether a traced footfall shakes the player's camera.
    bool ShakesForTracedFootfall() const;
    void ShowFootImpact(const Vector3d& point, int32_t surface, bool large, bool small,
                        bool traced);

    ClientFrameVehicle& mFrame;
    float mLiquidLevel = 0.0f;
    uint32_t mFeetInLiquid = 0;
    float mLeftStrideTimer = 0.0f;
    float mRightStrideTimer = 0.0f;
    float mLeftDustTimer = 0.0f;
    float mRightDustTimer = 0.0f;
    uint32_t mLastFootfallTime = 0;
    int32_t mFootfallCount = 0;
    StringRef mLastFootImpactEffect;
};
