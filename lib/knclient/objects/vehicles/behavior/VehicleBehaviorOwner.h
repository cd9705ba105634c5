#pragma once
#include <cstdint>

// What the vehicle behaviours need of their vehicle beyond the client object
// and its shared object: the client vehicle's motion bits and resets, and
// the values of the shared vehicle that the state messages carry.  The
// client vehicle classes implement it beside their client object base.
class VehicleBehaviorOwner {
public:
    // Motion bits the state messages drive.
    enum MotionBit : uint32_t {
        kForwardThrust = 0,
        kReverseThrust = 1,
        kMovingForwards = 2,
        kMovingBackwards = 3,
        kSpecialMoveOne = 8,
        kSpecialMoveTwo = 9,
    };
    // Bit of the client vehicle's flag word: messages always replace the
    // current velocity.
    static constexpr uint32_t kFlagTakesMessageVelocity = 24;
    // Bit of a battle frame's second flag word: a reset leaves its A and B
    // states alone.
    static constexpr uint32_t kFrameFlagKeepsStates = 19;

    virtual ~VehicleBehaviorOwner() = default;

    // --- the client vehicle ---------------------------------------------------
    // Does nothing while the vehicle's own behaviour is local.
    virtual void SetMotionBit(uint32_t bit, bool on) = 0;
    virtual bool TestVehicleFlag(uint32_t bit) const = 0;
    virtual void ResetMotion() = 0;
    virtual void FireMountTrigger(int32_t mount) = 0;
    virtual void SetCurrentSpeed(float speed) = 0;
    // Aircraft only: the flight speed and the message's flight value.
    virtual void SetFlightSpeed(float speed) = 0;
    virtual void SetFlightValue(uint32_t value) = 0;

    // --- the shared vehicle ---------------------------------------------------
    virtual void SetStateIndex(int32_t index) = 0;
    virtual void ClearMountFiredMarks() = 0;
    virtual uint32_t GetSequence() const = 0;
    virtual void SetSequence(uint32_t sequence) = 0;
    // The previous throttle takes the current one, which takes the value.
    virtual void SetThrottle(float throttle) = 0;
    virtual bool TestStateBit(uint32_t bit) const = 0;
    virtual void SetStateBit(uint32_t bit, bool on) = 0;

    // --- battle frames ----------------------------------------------------------
    // The previous drive value takes the current one, which takes the value.
    virtual void SetDriveValue(float drive) = 0;
    virtual void SetStance(uint32_t stance) = 0;
    virtual void SetFrameStateA(bool on) = 0;
    virtual void SetFrameStateB(bool on) = 0;
    virtual void SetFrameControlBit(uint32_t bit, bool on) = 0;
    virtual bool TestFrameSecondFlag(uint32_t bit) const = 0;
    virtual float GetFrameTenths() const = 0;
    virtual void SetFrameTenths(float value) = 0;
    virtual void SetFrameValueE(float value) = 0;
    // The client frame's operations a reset runs for its A and B states.
    virtual void RunFrameStateA() = 0;
    virtual void RunFrameStateB() = 0;
};
