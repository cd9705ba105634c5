#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "knclient/input/AxisResponse.h"
#include "knclient/input/InputEvents.h"
#include "platform/input/InputDevices.h"

// The game controllers as the client sees them: up to five devices, each
// axis shaped by a response curve, buttons numbered across devices.
class Joystick {
public:
    static constexpr int32_t kMaxDevices = 5;
    static constexpr int32_t kMaxButtons = 20;
    static constexpr int32_t kMaxHats = 3;
    static constexpr int32_t kAxisFunctions = AxisResponse::kFunctions;

    // Change bits of the last poll.
    static constexpr uint32_t kChangedAxis = 1;
    static constexpr uint32_t kChangedRotation = 2;
    static constexpr uint32_t kChangedButton = 4;
    static constexpr uint32_t kChangedHat = 8;
    static constexpr uint32_t kChangedSlider = 0x10;

    virtual ~Joystick() = default;
    virtual int32_t GetDeviceCount() const = 0;
    virtual int32_t GetCurrentDevice() const = 0;
    virtual void SetCurrentDevice(int32_t device) = 0;
    virtual const char* GetDeviceName(int32_t device) const = 0;
    virtual bool Poll(int32_t device) = 0;
    virtual bool TestDeviceFlags(int32_t device, uint32_t bits) const = 0;
    virtual float GetAxisValue(int32_t device, int32_t axis) const = 0;
    virtual uint32_t GetHat(int32_t index) const = 0;
    virtual bool IsButtonDown(int32_t button) const = 0;
    virtual int32_t GetGlobalButtonIndex(int32_t device, int32_t button, bool shifted) const = 0;
    virtual int32_t GetGlobalHatIndex(int32_t device, int32_t hat) const = 0;
    // The value records of every device whose poll succeeds, appended.
    virtual void MakeValueRecords(std::deque<JoystickValueRecord>& out) = 0;
};

class DirectInputJoystick : public Joystick {
public:
    static constexpr size_t kNameLength = 50;

    // Enumerates the controllers of the device layer (null: none).
    explicit DirectInputJoystick(platform::input::InputDevices* devices);
    DirectInputJoystick(const DirectInputJoystick&) = delete;
    DirectInputJoystick& operator=(const DirectInputJoystick&) = delete;

    // The process-wide joystick, made on first use over the installed devices;
    // every focus change deletes it.
    static DirectInputJoystick* GetInstance();
    // The joystick if one exists now (null: none), without making one.
    static DirectInputJoystick* PeekInstance();
    static void DestroyInstance();

    int32_t GetDeviceCount() const override { return mDeviceCount; }
    int32_t GetCurrentDevice() const override { return mCurrent; }
    void SetCurrentDevice(int32_t device) override;
    const char* GetDeviceName(int32_t device) const override;

    // The options own response sets; a device uses one until it is
    // destroyed (devices using it go back to their own).
    static std::unique_ptr<ResponseSet> CreateResponseSet();
    void DestroyResponseSet(const ResponseSet* tables);
    void UseResponseSet(int32_t device, ResponseSet* tables);

    bool Poll(int32_t device) override;
    bool TestDeviceFlags(int32_t device, uint32_t bits) const override;
    bool TestCurrentDeviceFlags(uint32_t bits) const { return TestDeviceFlags(mCurrent, bits); }
    bool IsAxisChanged(int32_t device, int32_t axis) const;

    // Parameters: -1 when out of range; setters rebuild the curve.
    float GetAxisSensitivity(int32_t device, const ResponseSet* tables, int32_t axis) const;
    float GetAxisCurvature(int32_t device, const ResponseSet* tables, int32_t axis) const;
    float GetAxisDeadZone(int32_t device, const ResponseSet* tables, int32_t axis) const;
    float GetAxisSaturation(int32_t device, const ResponseSet* tables, int32_t axis) const;
    bool IsAxisInverted(int32_t device, const ResponseSet* tables, int32_t axis) const;
    void SetAxisSensitivity(int32_t device, ResponseSet* tables, int32_t axis, float value);
    void SetAxisCurvature(int32_t device, ResponseSet* tables, int32_t axis, float value);
    void SetAxisDeadZone(int32_t device, ResponseSet* tables, int32_t axis, float value);
    void SetAxisSaturation(int32_t device, ResponseSet* tables, int32_t axis, float value);
    void SetAxisCenterPoint(int32_t device, ResponseSet* tables, int32_t axis, float value);
    void SetAxisInverted(int32_t device, ResponseSet* tables, int32_t axis, bool inverted);
    bool GetResponseCurve(int32_t device, const ResponseSet* tables, int32_t axis,
                          std::vector<std::pair<float, float>>& points) const;
    // The shaped value of the table in use for an input of -1..1 (tests and
    // the options window's preview).
    float Shape(int32_t device, const ResponseSet* tables, int32_t axis, float input) const;

    bool HasAxis(int32_t device, int32_t axis) const;
    const char* GetAxisName(int32_t device, int32_t axis) const;
    float GetAxisValue(int32_t device, int32_t axis) const override;
    float GetAxisPosition(int32_t device, int32_t axis) const;
    bool IsAxisDeflected(int32_t device, int32_t axis) const;
    int32_t GetHatCount(int32_t device) const;
    uint32_t GetHat(int32_t index) const override;
    bool IsHatCentred(int32_t index) const;
    int32_t GetButtonCount(int32_t device) const;
    const char* GetButtonName(int32_t device, int32_t button) const;
    bool IsButtonDown(int32_t button) const override;
    bool HasShiftButton(int32_t device) const;
    bool IsShiftHeld() const;
    static int32_t GetMaxButtons() { return kMaxButtons; }
    int32_t GetGlobalButtonIndex(int32_t device, int32_t button, bool shifted) const override;
    static int32_t GetMaxHats() { return kMaxHats; }
    int32_t GetGlobalHatIndex(int32_t device, int32_t hat) const override;
    int32_t GetSliderCount(int32_t device) const;
    float GetSlider(int32_t index) const;

    void MakeValueRecords(std::deque<JoystickValueRecord>& out) override;
    // The UI module tells the device of each value record before acting on
    // it.  A record made from this device's own poll changes nothing; a
    // replayed one sets the device's buttons and hats to what the recording
    // holds, so the shift button and the button and hat queries follow the
    // replay and not the idle controller.  Records of other kinds, or of a
    // device it does not have, are ignored.
    void OnEvent(const JoystickValueRecord& event);

private:
    struct AxisValue {
        float raw = 0.0f;
        float shaped = 0.0f;
        bool changed = false;
        bool deflected = false;
    };
    struct DeviceRecord {
        bool present = false;
        platform::input::JoystickState state;
        uint32_t changeBits = 0;
        platform::input::JoystickCaps caps;
        AxisValue axes[kAxisFunctions];
        int32_t shiftButton = -1;
        ResponseSet own;
        ResponseSet* tables = nullptr;
    };

    bool ValidDevice(int32_t device) const { return device >= 0 && device < mDeviceCount; }
    const AxisResponse* Response(int32_t device, const ResponseSet* tables, int32_t axis) const;
    AxisResponse* Response(int32_t device, ResponseSet* tables, int32_t axis);
    // One tuning value of an axis response; -1 for a bad device or axis.
    float ResponseValue(int32_t device, const ResponseSet* tables, int32_t axis,
                        float AxisResponse::*value) const;
    // Sets one tuning value of an axis response and rebuilds its curve.
    void SetResponseValue(int32_t device, ResponseSet* tables, int32_t axis,
                          float AxisResponse::*value, float newValue);
    void ReadState(int32_t device);

    platform::input::InputDevices* mDevices;
    DeviceRecord mRecords[kMaxDevices];
    int32_t mDeviceCount = 0;
    int32_t mCurrent = 0;
};

// The hub's slot for the one joystick reader (installed with the shell);
// the first GetInstance makes it over the devices then set.
struct JoystickSlot {
    std::unique_ptr<DirectInputJoystick> joystick;
};
