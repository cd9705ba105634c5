#pragma once
#include <cstdint>

#include "knclient/input/Joystick.h"
#include "knclient/input/JoystickReading.h"
#include "knclient/options/OptionValues.h"
#include "knclient/options/Settings.h"

// A controller's reading through the user's joystick mapping: the function
// of a mode names an axis of the device (Settings), the joystick's last
// poll gives that axis's shaped value.
class MappedJoystickReading : public JoystickReading {
public:
    MappedJoystickReading(const Settings& settings, const DirectInputJoystick& joystick,
                          int32_t device)
        : mSettings(settings), mJoystick(joystick), mDevice(device) {}

    Axis GetFunctionAxis(Mode mode, Function function) const override {
        Axis out;
        // "None" (8), "never assigned" (9) and anything a damaged options
        // file left outside the axes count as no axis.
        const int32_t axis = mSettings.GetJoystickMapping(mDevice, mode, function);
        if (axis < 0 || axis >= kJoystickAxisCount || !mJoystick.HasAxis(mDevice, axis)) {
            return out;
        }
        out.present = true;
        out.value = mJoystick.GetAxisValue(mDevice, axis);
        out.changed = mJoystick.IsAxisChanged(mDevice, axis);
        out.deflected = mJoystick.IsAxisDeflected(mDevice, axis);
        return out;
    }

private:
    const Settings& mSettings;
    const DirectInputJoystick& mJoystick;
    int32_t mDevice;
};
