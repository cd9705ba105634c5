#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input/InputDevices.h"

// The keyboard as the frame sees it.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void NotifyLostFocus() = 0;
    virtual void NotifyGotFocus() = 0;
};

// Turns the device's key transitions into key events with the client's own
// repeat timing (the device's repeats are never used), and its typed text
// into character events.
class Win32Keyboard : public Keyboard {
public:
    using TickSource = std::function<uint32_t()>;

    static constexpr uint8_t kDown = 0x80;
    static constexpr uint8_t kReleased = 0x01;
    // Without desktop settings: speed 31 and delay 1.
    static constexpr uint32_t kDefaultInterval = 34;
    static constexpr uint32_t kDefaultDelay = 500;

    // A null device makes a keyboard that produces nothing.  The tick source
    // defaults to the system's millisecond tick count.
    explicit Win32Keyboard(platform::input::InputDevices* devices, TickSource ticks = {});

    // The process-wide keyboard, made on first use over the installed devices.
    static Win32Keyboard* GetInstance();
    static void DestroyInstance();

    void BeginFrame() override;
    void EndFrame() override;
    void NotifyLostFocus() override;
    void NotifyGotFocus() override;

    uint32_t GetRepeatInterval() const { return mRepeatInterval; }
    uint32_t GetRepeatDelay() const { return mRepeatDelay; }
    uint8_t GetKeyState(uint8_t code) const { return mKeyState[code]; }
    uint32_t GetKeyTime(uint8_t code) const { return mKeyTime[code]; }
    bool HasFocus() const { return mHasFocus; }

private:
    void QueueKey(uint32_t code, uint32_t up, uint8_t repeat);
    void ReleaseAllDown();
    void ReadWholeState(uint32_t now);

    platform::input::InputDevices* mDevices;
    TickSource mTicks;
    bool mHasFocus = true;
    uint8_t mKeyState[256] = {};
    uint32_t mKeyTime[256] = {};
    uint8_t mRepeating[256] = {};
    uint32_t mRepeatInterval = kDefaultInterval;
    uint32_t mRepeatDelay = kDefaultDelay;
    std::vector<platform::input::KeyData> mBuffer;
};

// The hub's slot for the one keyboard (installed with the shell); the first
// GetInstance makes the keyboard over the devices then set.
struct KeyboardSlot {
    std::unique_ptr<Win32Keyboard> keyboard;
};
