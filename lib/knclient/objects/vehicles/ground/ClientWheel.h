#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class ClientWheelProperties;
class ModelPart;

// The runtime record of one wheel of a ground vehicle, made from one wheel
// record of its type: the bones it turns, the physics parts it stands for,
// whether its joint steers, drives and brakes, and its spin and steering.
// The vehicle resolves and drives it; this holds the values.
class ClientWheel {
public:
    // Position codes; kNoCorner for a wheel without a corner or physics.
    enum Corner : int32_t {
        kFrontLeft = 0,
        kFrontRight = 1,
        kRearLeft = 2,
        kRearRight = 3,
        kNoCorner = 8,
    };
    static constexpr float kDefaultFriction = 1000.0f;
    static constexpr int32_t kMaxTilt = 910;

    explicit ClientWheel(const ClientWheelProperties* properties);
    virtual ~ClientWheel();
    ClientWheel(const ClientWheel&) = delete;
    ClientWheel& operator=(const ClientWheel&) = delete;

    // The corner of a constraint name's last two characters ("fl", "fr",
    // "rl", "rr"); anything else, and null, is kNoCorner.
    static int32_t CornerOf(const char* constraint);
    // The bone tilt (angle units about y) that stands the wheel on a ground
    // normal, from the vehicle's x axis in world coordinates; within
    // -910..910.
    static int32_t TiltFor(const Vector3d& vehicleXAxis, const Vector3d& normal);

    const ClientWheelProperties* properties;
    // 0..16383.
    int32_t spinAngle = 0;
    int32_t steeringAngle = 0;
    ModelPart* jointPart = nullptr;
    ModelPart* modelPart = nullptr;
    // The joint's place among the physics instance's parts; -1 for none.
    int32_t jointIndex = -1;
    int32_t boneIndex = -1;
    bool steers = false;
    bool drives = false;
    bool brakes = false;
    float friction = kDefaultFriction;
    int32_t positionCode = kNoCorner;
    int32_t wakeBoneIndex = -1;
    Vector3d contactNormal{0.0f, 0.0f, 1.0f};
};
