#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"

class ClientFlightVehicle;
class ClientGameObject;

// The drop pod's descent: the launch the network layer hands it, each
// falling step of the flight step (its height bands and descent effect
// channels), the touchdown and the passenger's way out, a pod the network
// moves, and the cinematic camera that follows it down.  The aircraft owns
// one and hands it itself at construction.
class FlightDropPod {
public:
    // What the launch gave the pod and what its descent and camera keep.
    struct DropPodLaunch {
        Vector3d direction;
        Vector3d start;
        Vector3d watch;
        Vector3d third;
        std::array<int32_t, 3> orientation{};
        float dismountTimer = 0.0f;
        float frameTime = 0.0f;
        int32_t rampStep = 0;
        // The camera: the chase camera's zoom (0..1), the wobble's phases,
        // the time waited and flown after the pod and the catch-up flight.
        float zoom = 0.0f;
        int32_t pitchPhase = 0;
        int32_t yawPhase = 0;
        float cameraTime = 0.0f;
        Vector3d catchUp;
    };

    explicit FlightDropPod(ClientFlightVehicle& aircraft);
    FlightDropPod(const FlightDropPod&) = delete;
    FlightDropPod& operator=(const FlightDropPod&) = delete;

    // The network layer's launch: the pod waits at the start, falling.
    void LaunchDropPod(const Vector3d& direction, const Vector3d& start, const Vector3d& watch,
                       const Vector3d& third, const std::array<int32_t, 3>& orientation);
    // One descent step in status 9 from the flight step: may turn the
    // orientation and sets the velocity for the physics; returns the upward
    // force.  `hold`: the pod is held at its start.
    float DropPodDescent(const Vector3d& position, std::array<int32_t, 3>& orientation,
                         Vector3d& velocity, bool& hold, float dt);
    void OnDropPodTouchdown();
    void UpdateDropPodDismount(float dt);
    // A pod moved by the network (from UpdateWheels): its height bands and
    // descent channels from where the server puts it; landed, every channel
    // stops.
    void UpdateRemoteDropPod(float dt);
    // The cinematic camera's rise before the drop begins.
    Vector3d DropPodRampEye();
    // A passenger's eye: falling, the cinematic or the chase camera;
    // landed, the seat's eye; once a frame.
    void GetDropPodEyePose(const ClientGameObject* occupant, Vector3d& position,
                           std::array<int32_t, 3>& orientation);
    const DropPodLaunch& GetPodLaunch() const { return mPodLaunch; }

private:
    void StartChannel(uint32_t channel, float fade);
    void StopChannel(uint32_t channel, float fade);
    void PodFallEyePose(Vector3d& position, std::array<int32_t, 3>& orientation);
    // The cinematic camera's flight after the pod; true once it is over.
    bool PodCatchUpEye(const Vector3d& pod, Vector3d& position);
    void PodChaseEye(const Vector3d& pod, Vector3d& position);

    ClientFlightVehicle& mAircraft;
    DropPodLaunch mPodLaunch;
};
