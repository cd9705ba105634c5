#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"

class ClientFrameVehicle;

// The frame's four movement steps: walking and flying, each for the frame
// driven here (the walk model's speeds turned into a velocity correction
// force, an orientation target and axis constraints) and for one driven
// elsewhere (the velocity its network behaviour predicts); the motion of
// each frame and the angle helpers they share.  The frame owns one and
// hands it itself at construction; the physics entries stay on the frame.
class FrameSteps {
public:
    explicit FrameSteps(ClientFrameVehicle& frame);
    FrameSteps(const FrameSteps&) = delete;
    FrameSteps& operator=(const FrameSteps&) = delete;

    // Whether the normal draw pass skips this frame, so that its animations
    // must advance here: the first-person view from inside it, the overhead
    // map over the world, or (another's frame) not drawn last frame and not
    // already advanced by its network behaviour.
    bool AnimatesWithoutDrawing() const;
    void UpdateFrameMotion(float dt);
    void WalkStepLocal(float dt, bool applyForces);
    void WalkStepRemote(float dt, bool applyForces);
    void FlightStepLocal(float dt, bool applyForces);
    void FlightStepRemote(float dt, bool applyForces);
    // The first two angles moved toward level by 45° a second.
    static void LevelOrientation(std::array<int32_t, 3>& orientation, float dt);
    // The difference of two angles in -8192..8191.
    static int32_t Wrap(int32_t difference);
    void FollowMotionOrder(Vector3d& velocity, float dt);

private:
    ClientFrameVehicle& mFrame;
};
