/*
 * Keeps up to kMaxDevices game controllers behind one shared object and turns their state into
 * queued value records. Poll reads a device, runs its axes through their response tables and notes
 * in changeBits what differs from the last read; MakeValueRecords polls the devices in turn and
 * queues records according to those bits. Response sets hold the axis settings: each device has
 * its own and can be pointed at another. Calls without a device number use the current device,
 * which Poll changes just as SetCurrentDevice does. Devices are listed only on construction, so a
 * new device layer takes effect after DestroyInstance.
 */
#include "knclient/input/Joystick.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Services.h"
#include "knclient/input/InputDeviceSet.h"
#include "platform/os/MessageBox.h"

using platform::input::ReadResult;

namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    // Equal lengths are settled first, so the loop can index both strings with one counter.
    if (a.size() != n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        // tolower is undefined for negative values, hence the casts for characters above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string Truncated(const std::string& text) {
    return text.substr(0, DirectInputJoystick::kNameLength - 1);
}

// Cuts toward zero instead of rounding: 0.999 gives 99 and -0.999 gives -99. The clamp keeps a
// result within the low half of a packed axis value.
int32_t Hundredths(float value) {
    const int32_t h = static_cast<int32_t>(value * 100.0f);  // truncated, as recorded
    return std::clamp(h, -100, 100);
}

}  // namespace

DirectInputJoystick::DirectInputJoystick(platform::input::InputDevices* devices)
    : mDevices(devices) {
    // Done before the null check, so Response finds a valid set in each slot even without devices.
    // The pointers lead into this object's own records, so it must not be copied or moved to
    // another address.
    for (DeviceRecord& record : mRecords) {
        record.tables = &record.own;
    }
    if (mDevices == nullptr) {
        return;
    }
    const int32_t found = mDevices->GetJoystickCount();
    for (int32_t i = 0; i < found && mDeviceCount < kMaxDevices; ++i) {
        DeviceRecord& record = mRecords[mDeviceCount];
        if (!mDevices->GetJoystickCaps(i, record.caps)) {
            platform::os::OutputDebugText(
                "DirectInputJoystick::DeviceEnumCallback: IDirectInputDevice8::GetCapabilities "
                "failed.\n");
            continue;
        }
        record.caps.productName = Truncated(record.caps.productName);
        // The cap keeps the later loops over state.buttons within kJoystickButtons.
        record.caps.buttonCount =
            std::min<int32_t>(record.caps.buttonCount, platform::input::kJoystickButtons);
        // Makes the name list as long as the button count, so GetButtonName can index it after
        // checking the count alone.
        record.caps.buttonNames.resize(static_cast<size_t>(record.caps.buttonCount));
        for (int32_t b = 0; b < record.caps.buttonCount; ++b) {
            std::string& name = record.caps.buttonNames[static_cast<size_t>(b)];
            name = Truncated(name);
            // The first button named "Shift" in any letter case wins; a negative shiftButton means
            // the device has none.
            if (record.shiftButton < 0 && EqualsNoCase(name, "Shift")) {
                record.shiftButton = b;
            }
        }
        record.present = true;
        ++mDeviceCount;
    }
}

// The device layer is taken from InputDeviceSet at the first call only. If it is null then, the
// object stays without devices until it is destroyed and made again.
DirectInputJoystick* DirectInputJoystick::GetInstance() {
    JoystickSlot* slot = &Services::Require<JoystickSlot>();
    if (!slot->joystick) {
        slot->joystick = std::make_unique<DirectInputJoystick>(InputDeviceSet::Get().GetDevices());
    }
    return slot->joystick.get();
}

// Unlike GetInstance this does not create the joystick, so the result can be null.
DirectInputJoystick* DirectInputJoystick::PeekInstance() {
    JoystickSlot* slot = Services::Get<JoystickSlot>();
    return slot != nullptr ? slot->joystick.get() : nullptr;
}

// Pointers from GetInstance and names handed out by the object are dangling after this, and
// settings in the devices' own response sets are lost. The next GetInstance starts afresh.
void DirectInputJoystick::DestroyInstance() {
    if (JoystickSlot* slot = Services::Get<JoystickSlot>()) {
        slot->joystick.reset();
    }
}

void DirectInputJoystick::SetCurrentDevice(int32_t device) {
    if (ValidDevice(device)) {
        mCurrent = device;
    }
}

const char* DirectInputJoystick::GetDeviceName(int32_t device) const {
    return ValidDevice(device) ? mRecords[device].caps.productName.c_str() : nullptr;
}

// The caller owns the set and must keep it alive while a device uses it.
std::unique_ptr<ResponseSet> DirectInputJoystick::CreateResponseSet() {
    return std::make_unique<ResponseSet>();
}

// Frees nothing, whatever the name suggests: it puts each device that uses the set back on its own
// one. Call it before the set is deleted, or Poll would read freed memory.
void DirectInputJoystick::DestroyResponseSet(const ResponseSet* tables) {
    for (DeviceRecord& record : mRecords) {
        if (record.tables == tables) {
            record.tables = &record.own;
        }
    }
}

void DirectInputJoystick::UseResponseSet(int32_t device, ResponseSet* tables) {
    // Checks against kMaxDevices, not the devices found, so a set can also be chosen for an empty
    // slot. Null returns the slot to its own set.
    if (device >= 0 && device < kMaxDevices) {
        mRecords[device].tables = tables != nullptr ? tables : &mRecords[device].own;
    }
}

// A given set is used directly and the device number is then ignored; with a null set the device's
// active one is looked up. An axis or device out of range gives null, which the getters and
// setters built on this rely on for their range checks.
const AxisResponse* DirectInputJoystick::Response(int32_t device, const ResponseSet* tables,
                                                  int32_t axis) const {
    if (axis < 0 || axis >= kAxisFunctions) {
        return nullptr;
    }
    if (tables == nullptr) {
        if (device < 0 || device >= kMaxDevices) {
            return nullptr;
        }
        tables = mRecords[device].tables;
    }
    return &tables->axes[static_cast<size_t>(axis)];
}

AxisResponse* DirectInputJoystick::Response(int32_t device, ResponseSet* tables, int32_t axis) {
    // Shares the const lookup. Casting the const away is valid because this overload is called on
    // a non-const object and takes a non-const set.
    return const_cast<AxisResponse*>(
        static_cast<const DirectInputJoystick*>(this)->Response(device, tables, axis));
}

// The member pointer selects which setting to read, so the getters share one range check; -1
// stands for a bad axis or device.
float DirectInputJoystick::ResponseValue(int32_t d, const ResponseSet* t, int32_t a,
                                         float AxisResponse::*value) const {
    const AxisResponse* r = Response(d, t, a);
    return r != nullptr ? r->*value : -1.0f;
}

void DirectInputJoystick::SetResponseValue(int32_t d, ResponseSet* t, int32_t a,
                                           float AxisResponse::*value, float v) {
    if (AxisResponse* r = Response(d, t, a)) {
        // The value is stored before Build runs, so Build works with the new setting. A set shared
        // by several devices changes for all of them.
        r->*value = v;
        r->Build(a);
    }
}

float DirectInputJoystick::GetAxisSensitivity(int32_t d, const ResponseSet* t, int32_t a) const {
    return ResponseValue(d, t, a, &AxisResponse::sensitivity);
}
float DirectInputJoystick::GetAxisCurvature(int32_t d, const ResponseSet* t, int32_t a) const {
    return ResponseValue(d, t, a, &AxisResponse::curvature);
}
float DirectInputJoystick::GetAxisDeadZone(int32_t d, const ResponseSet* t, int32_t a) const {
    return ResponseValue(d, t, a, &AxisResponse::deadZone);
}
float DirectInputJoystick::GetAxisSaturation(int32_t d, const ResponseSet* t, int32_t a) const {
    return ResponseValue(d, t, a, &AxisResponse::saturation);
}
bool DirectInputJoystick::IsAxisInverted(int32_t d, const ResponseSet* t, int32_t a) const {
    const AxisResponse* r = Response(d, t, a);
    // Inverted means different from the axis's base sign, not negative: an axis with base sign -1
    // counts as inverted at +1. The null check comes first because it also proves that a is a
    // valid index.
    return r != nullptr && r->sign != AxisResponse::kBaseSign[a];
}

void DirectInputJoystick::SetAxisSensitivity(int32_t d, ResponseSet* t, int32_t a, float v) {
    SetResponseValue(d, t, a, &AxisResponse::sensitivity, v);
}
void DirectInputJoystick::SetAxisCurvature(int32_t d, ResponseSet* t, int32_t a, float v) {
    SetResponseValue(d, t, a, &AxisResponse::curvature, v);
}
void DirectInputJoystick::SetAxisDeadZone(int32_t d, ResponseSet* t, int32_t a, float v) {
    SetResponseValue(d, t, a, &AxisResponse::deadZone, v);
}
void DirectInputJoystick::SetAxisSaturation(int32_t d, ResponseSet* t, int32_t a, float v) {
    SetResponseValue(d, t, a, &AxisResponse::saturation, v);
}
void DirectInputJoystick::SetAxisCenterPoint(int32_t d, ResponseSet* t, int32_t a, float v) {
    // Axes that are not sliders ignore the call and keep their centre point.
    if (!AxisResponse::IsSlider(a)) {
        return;
    }
    SetResponseValue(d, t, a, &AxisResponse::centrePoint, v);
}
void DirectInputJoystick::SetAxisInverted(int32_t d, ResponseSet* t, int32_t a, bool inverted) {
    if (AxisResponse* r = Response(d, t, a)) {
        // No Build is needed, since Poll applies the sign to the input before it looks into the
        // output table.
        r->sign = inverted ? -AxisResponse::kBaseSign[a] : AxisResponse::kBaseSign[a];
    }
}

bool DirectInputJoystick::GetResponseCurve(int32_t d, const ResponseSet* t, int32_t a,
                                           std::vector<std::pair<float, float>>& points) const {
    const AxisResponse* r = Response(d, t, a);
    if (r == nullptr) {
        return false;
    }
    // Hands out a copy; on failure the caller's vector is left untouched.
    points = r->points;
    return true;
}

// Looks up what the curve makes of an input from -1 to 1 without touching a device. An input of
// 0.25 gives index 125 and -1 gives 0; values outside the table are clamped to its ends. The axis
// sign is not applied, unlike in Poll.
float DirectInputJoystick::Shape(int32_t d, const ResponseSet* t, int32_t a, float in) const {
    const AxisResponse* r = Response(d, t, a);
    if (r == nullptr) {
        return 0.0f;
    }
    const int32_t index = std::clamp(static_cast<int32_t>(std::lround(in * 100.0f)) + 100, 0,
                                     AxisResponse::kTableSize - 1);
    return r->output[static_cast<size_t>(index)];
}

// Returns true only after a fresh read. On failure the previous state and changeBits stay in
// place, so callers must check the result before using them.
bool DirectInputJoystick::Poll(int32_t device) {
    if (!ValidDevice(device) || mDevices == nullptr) {
        return false;
    }
    // Set before the read, so the device becomes the current one even when reading it fails.
    mCurrent = device;
    for (int attempt = 0; attempt < 3; ++attempt) {
        platform::input::JoystickState state;
        const ReadResult result = mDevices->ReadJoystick(device, state);
        if (result == ReadResult::kOk) {
            DeviceRecord& record = mRecords[device];
            record.changeBits = 0;
            for (int32_t a = 0; a < platform::input::kJoystickAxes; ++a) {
                AxisValue& value = record.axes[a];
                value.changed = false;
                const AxisResponse& response = record.tables->axes[static_cast<size_t>(a)];
                // With an axis at 5000 and sign -1, signedInput is -5000, raw is -0.5 and the
                // table index is 50.
                const int32_t signedInput =
                    static_cast<int32_t>(static_cast<float>(state.axes[a]) * response.sign);
                value.raw = static_cast<float>(signedInput) / 10000.0f;
                // The division cuts toward zero, so inputs from -99 to 99 all land on index 100,
                // the centre, and do not count as deflected.
                const int32_t index = std::clamp(signedInput / 100 + 100, 0, 200);
                const float shaped = response.output[static_cast<size_t>(index)];
                // Compares with the last value that was stored, not the last one read, so many
                // tiny steps still add up to a reported change.
                if (std::fabs(value.shaped - shaped) >= 0.000001f) {
                    value.shaped = shaped;
                    value.changed = true;
                    // Sliders are tested first because their indices also pass a >= 3. Both
                    // special cases keep kChangedAxis set, so a test for that bit alone catches
                    // any axis change.
                    record.changeBits |= AxisResponse::IsSlider(a) ? kChangedAxis | kChangedSlider
                                         : a >= 3                  ? kChangedAxis | kChangedRotation
                                                                   : kChangedAxis;
                }
                value.deflected = index != 100;
            }
            for (int32_t h = 0; h < platform::input::kJoystickHats; ++h) {
                if (state.hats[h] != record.state.hats[h]) {
                    record.changeBits |= kChangedHat;
                }
            }
            for (int32_t b = 0; b < record.caps.buttonCount; ++b) {
                if (state.buttons[b] != record.state.buttons[b]) {
                    record.changeBits |= kChangedButton;
                }
            }
            // Has to follow the hat and button comparisons, which need the previous state.
            record.state = state;
            return true;
        }
        // An unplugged device is given up at once. Other failures try to acquire it and read
        // again, up to three reads in all.
        if (result == ReadResult::kUnplugged || !mDevices->AcquireJoystick(device)) {
            return false;
        }
    }
    return false;
}

bool DirectInputJoystick::TestDeviceFlags(int32_t device, uint32_t bits) const {
    // True if any of the given bits is set. Asking does not clear them; they last until the next
    // successful Poll.
    return ValidDevice(device) && (mRecords[device].changeBits & bits) != 0;
}

bool DirectInputJoystick::IsAxisChanged(int32_t device, int32_t axis) const {
    return device >= 0 && device < kMaxDevices && axis >= 0 && axis < kAxisFunctions &&
           mRecords[device].axes[axis].changed;
}

bool DirectInputJoystick::HasAxis(int32_t device, int32_t axis) const {
    return ValidDevice(device) && axis >= 0 && axis < platform::input::kJoystickAxes &&
           mRecords[device].caps.axisPresent[axis];
}

const char* DirectInputJoystick::GetAxisName(int32_t device, int32_t axis) const {
    if (!ValidDevice(device) || axis < 0 || axis >= platform::input::kJoystickAxes) {
        return nullptr;
    }
    return mRecords[device].caps.axisNames[axis].c_str();
}

// Gives the value after the response curve, while GetAxisPosition gives the signed input before
// it.
float DirectInputJoystick::GetAxisValue(int32_t device, int32_t axis) const {
    return ValidDevice(device) && axis >= 0 && axis < kAxisFunctions
               ? mRecords[device].axes[axis].shaped
               : 0.0f;
}

float DirectInputJoystick::GetAxisPosition(int32_t device, int32_t axis) const {
    return ValidDevice(device) && axis >= 0 && axis < kAxisFunctions
               ? mRecords[device].axes[axis].raw
               : 0.0f;
}

bool DirectInputJoystick::IsAxisDeflected(int32_t device, int32_t axis) const {
    return ValidDevice(device) && axis >= 0 && axis < kAxisFunctions &&
           mRecords[device].axes[axis].deflected;
}

int32_t DirectInputJoystick::GetHatCount(int32_t device) const {
    return ValidDevice(device) ? mRecords[device].caps.hatCount : 0;
}

uint32_t DirectInputJoystick::GetHat(int32_t index) const {
    if (index < 0 || index >= platform::input::kJoystickHats || !ValidDevice(mCurrent)) {
        return platform::input::kHatCentred;
    }
    return mRecords[mCurrent].state.hats[index];
}

bool DirectInputJoystick::IsHatCentred(int32_t index) const {
    if (index < 0 || index >= platform::input::kJoystickHats) {
        return true;
    }
    // Only the low 16 bits decide, so 0xFFFF and 0xFFFFFFFF both count as centred.
    return (GetHat(index) & 0xFFFF) == 0xFFFF;
}

int32_t DirectInputJoystick::GetButtonCount(int32_t device) const {
    return ValidDevice(device) ? mRecords[device].caps.buttonCount : 0;
}

const char* DirectInputJoystick::GetButtonName(int32_t device, int32_t button) const {
    if (!ValidDevice(device) || button < 0 || button >= mRecords[device].caps.buttonCount) {
        return nullptr;
    }
    return mRecords[device].caps.buttonNames[static_cast<size_t>(button)].c_str();
}

bool DirectInputJoystick::IsButtonDown(int32_t button) const {
    if (!ValidDevice(mCurrent)) {
        return false;
    }
    const DeviceRecord& record = mRecords[mCurrent];
    // The shift button is not reported as an ordinary button; IsShiftHeld answers for it.
    if (button < 0 || button >= record.caps.buttonCount || button == record.shiftButton) {
        return false;
    }
    return (record.state.buttons[button] & 0x80) != 0;
}

bool DirectInputJoystick::HasShiftButton(int32_t device) const {
    return ValidDevice(device) && mRecords[device].shiftButton >= 0;
}

bool DirectInputJoystick::IsShiftHeld() const {
    if (!ValidDevice(mCurrent) || mRecords[mCurrent].shiftButton < 0) {
        return false;
    }
    const DeviceRecord& record = mRecords[mCurrent];
    return (record.state.buttons[record.shiftButton] & 0x80) != 0;
}

// Numbers the buttons of all devices in one row. If device 0 has 10 buttons and a shift button, it
// takes 20 places, so button 3 of device 1 is 23. If device 1 has 12 buttons and a shift button
// too, the shifted one is 35. Results from kMaxButtons up become -1.
int32_t DirectInputJoystick::GetGlobalButtonIndex(int32_t device, int32_t button,
                                                  bool shifted) const {
    if (!ValidDevice(device) || button < 0 || button >= mRecords[device].caps.buttonCount) {
        return -1;
    }
    int32_t index = 0;
    for (int32_t d = 0; d < device; ++d) {
        // A device with a shift button has a second, shifted bank.
        index += mRecords[d].caps.buttonCount * (mRecords[d].shiftButton >= 0 ? 2 : 1);
    }
    // Without a shift button the shifted flag is ignored and the plain index comes back.
    if (shifted && mRecords[device].shiftButton >= 0) {
        index += mRecords[device].caps.buttonCount;
    }
    index += button;
    return index < kMaxButtons ? index : -1;
}

int32_t DirectInputJoystick::GetGlobalHatIndex(int32_t device, int32_t hat) const {
    if (!ValidDevice(device) || hat < 0 || hat >= mRecords[device].caps.hatCount) {
        return -1;
    }
    // With 2 hats on device 0, hat 0 of device 1 gets index 2.
    int32_t index = hat;
    for (int32_t d = 0; d < device; ++d) {
        index += mRecords[d].caps.hatCount;
    }
    return index < kMaxHats ? index : -1;
}

int32_t DirectInputJoystick::GetSliderCount(int32_t device) const {
    return ValidDevice(device) ? mRecords[device].caps.sliderCount : 0;
}

float DirectInputJoystick::GetSlider(int32_t index) const {
    if (!ValidDevice(mCurrent) || index < 0 || index >= mRecords[mCurrent].caps.sliderCount) {
        return 0.0f;
    }
    // Sliders follow the six other axes in the state. This is the device's own reading, with
    // neither sign nor response curve applied.
    return static_cast<float>(mRecords[mCurrent].state.axes[6 + index]) / 10000.0f;
}

// Writes recorded buttons and hats into the state, so IsButtonDown and GetHat answer from them.
// Axis and slider records are ignored, and changeBits stays as Poll left it.
void DirectInputJoystick::OnEvent(const JoystickValueRecord& event) {
    if (!ValidDevice(event.device)) {
        return;
    }
    DeviceRecord& record = mRecords[event.device];
    if (event.kind == kJoystickButtons) {
        const uint32_t bits = static_cast<uint32_t>(event.values[0]);
        // A value of 5 sets buttons 0 and 2 and releases the others. Buttons from 32 up have no
        // bit in the record and keep their state.
        for (int32_t b = 0; b < record.caps.buttonCount && b < 32; ++b) {
            record.state.buttons[b] = (bits & (1u << b)) != 0 ? 0x80 : 0;
        }
    } else if (event.kind == kJoystickHats) {
        for (int32_t h = 0; h < 3; ++h) {
            record.state.hats[h] = static_cast<uint32_t>(event.values[h]);
        }
    }
}

void DirectInputJoystick::MakeValueRecords(std::deque<JoystickValueRecord>& out) {
    for (int32_t device = 0; device < mDeviceCount; ++device) {
        // A device that cannot be read adds nothing; its old changeBits would otherwise be
        // reported again.
        if (!Poll(device)) {
            continue;
        }
        const DeviceRecord& record = mRecords[device];
        if ((record.changeBits & kChangedAxis) != 0) {
            JoystickValueRecord value{device, kJoystickAxes, {}};
            for (int32_t i = 0; i < 3; ++i) {
                // Rotation 0.5 with axis -0.25 gives 50 * 65536 - 25 = 3276775. The negative low
                // half borrows from the high one, so a reader must take the low 16 bits as signed
                // and subtract them before dividing by 65536.
                value.values[i] = Hundredths(record.axes[3 + i].shaped) * 65536 +
                                  Hundredths(record.axes[i].shaped);
            }
            out.push_back(value);
        }
        // A hat held off centre is queued again on each call, while buttons are queued only on a
        // change. The change bit still sends the final record when the hat returns to centre.
        bool hatPushed = false;
        for (int32_t h = 0; h < 3; ++h) {
            hatPushed = hatPushed || (record.state.hats[h] & 0xFFFF) != 0xFFFF;
        }
        if ((record.changeBits & kChangedHat) != 0 || hatPushed) {
            out.push_back({device,
                           kJoystickHats,
                           {static_cast<int32_t>(record.state.hats[0]),
                            static_cast<int32_t>(record.state.hats[1]),
                            static_cast<int32_t>(record.state.hats[2])}});
        }
        if ((record.changeBits & kChangedButton) != 0) {
            int32_t bits = 0;
            for (int32_t b = 0; b < record.caps.buttonCount && b < 32; ++b) {
                if ((record.state.buttons[b] & 0x80) != 0) {
                    // Button 31 lands in the sign bit, so bits can be negative; OnEvent casts it
                    // back to unsigned. The shift button is included here.
                    bits |= static_cast<int32_t>(1u << b);
                }
            }
            out.push_back({device, kJoystickButtons, {bits, 0, 0}});
        }
        if ((record.changeBits & kChangedSlider) != 0) {
            // The device is the current one now; a slider it does not have
            // reads 0.
            out.push_back({device,
                           kJoystickSliders,
                           {static_cast<int32_t>(std::lround(GetSlider(0) * 100.0f)),
                            static_cast<int32_t>(std::lround(GetSlider(1) * 100.0f)), 0}});
        }
    }
}
