#pragma once
#include <cstdint>

// What one controller's axes give the controls of an object: the value of
// the axis that a control mode's function is mapped to.  The options map
// functions to axes per device and mode; the object asks by function and
// never sees axis numbers.
class JoystickReading {
public:
    // The control modes of the mapping table.
    enum Mode : int32_t {
        kModeGroundVehicle = 0,
        kModeHoverVehicle = 1,
        kModeFlightVehicle = 2,
        kModeLightning = 3,
        kModeSoldier = 4,
        kModeGuidedMissile = 5,
        kModeGunnerWeapon = 6,
        kModeFrame = 7,
    };
    // The functions an axis can be mapped to.
    enum Function : int32_t {
        kFunctionYaw = 1,
        kFunctionPitch = 2,
        kFunctionStrafe = 3,
        kFunctionElevate = 4,
        kFunctionTurn = 5,
        kFunctionViewAttitude = 6,
        kFunctionViewTurn = 7,
        kFunctionThrottle = 8,
    };

    // The axis a function is mapped to, as the last poll left it.
    struct Axis {
        bool present = false;    // mapped, and the device has the axis
        float value = 0.0f;      // shaped, -1..1
        bool changed = false;    // the last poll moved it
        bool deflected = false;  // outside its dead zone
    };

    virtual ~JoystickReading() = default;
    // The axis of the function in the mode; not present when the function
    // has no axis there or the device lacks that axis.
    virtual Axis GetFunctionAxis(Mode mode, Function function) const = 0;
    // The value of a present axis; false (value untouched) otherwise.
    [[nodiscard]] bool GetFunctionValue(Mode mode, Function function, float& value) const {
        const Axis axis = GetFunctionAxis(mode, function);
        if (axis.present) {
            value = axis.value;
        }
        return axis.present;
    }
};
