/*
 * Turns the device's buffered key transitions and typed text into events on the shared input
 * queue, once per frame. BeginFrame reads the device, queues the changes and then adds repeats
 * timed from mKeyTime; EndFrame drops the keys released during the frame. The state, time and
 * repeat arrays are indexed by scan code and must change together. When focus changes or input is
 * lost, the keys known as down are released and the arrays cleared, then the held keys may be read
 * afresh.
 */
#include "knclient/input/Keyboard.h"

#include <cstring>
#include <memory>

#include "core/Services.h"
#include "core/diagnostics/Output.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "platform/os/Clock.h"

using platform::input::ReadResult;

namespace {}  // namespace

// The device pointer is kept but not owned, so the device set must outlive the keyboard.
Win32Keyboard::Win32Keyboard(platform::input::InputDevices* devices, TickSource ticks)
    : mDevices(devices), mTicks(std::move(ticks)) {
    if (!mTicks) {
        mTicks = [] { return platform::os::GetTickMilliseconds(); };
    }
    uint32_t delay = 0;
    uint32_t interval = 0;
    if (mDevices != nullptr && mDevices->GetRepeatTiming(delay, interval)) {
        // The interval is held between 10 and 400 ms, so a reported 5 becomes 10; the delay is
        // taken as reported. If the device gives no timing, both defaults stay.
        mRepeatInterval = interval < 10 ? 10 : (interval > 400 ? 400 : interval);
        mRepeatDelay = delay;
    }
    mBuffer.reserve(platform::input::InputDevices::kKeyboardBufferSize);
}

Win32Keyboard* Win32Keyboard::GetInstance() {
    KeyboardSlot* slot = &Services::Require<KeyboardSlot>();
    if (!slot->keyboard) {
        slot->keyboard = std::make_unique<Win32Keyboard>(InputDeviceSet::Get().GetDevices());
    }
    return slot->keyboard.get();
}

void Win32Keyboard::DestroyInstance() {
    // Get is used instead of Require, so shutting down without an installed slot does nothing.
    // Pointers handed out by GetInstance are dead after the reset.
    if (KeyboardSlot* slot = Services::Get<KeyboardSlot>()) {
        slot->keyboard.reset();
    }
}

void Win32Keyboard::QueueKey(uint32_t code, uint32_t up, uint8_t repeat) {
    // The second field is the character, which is 0 for key events; typed text fills it and leaves
    // the code 0.
    InputQueues::Get().keys.push_back({code, 0, up, repeat});
}

void Win32Keyboard::ReleaseAllDown() {
    // The key-ups must be queued before the arrays are cleared, as the state bits are the only
    // record of what was down.
    for (uint32_t code = 0; code < 256; ++code) {
        if ((mKeyState[code] & kDown) != 0) {
            QueueKey(code, 1, 0);
        }
    }
    std::memset(mKeyState, 0, sizeof mKeyState);
    std::memset(mKeyTime, 0, sizeof mKeyTime);
    std::memset(mRepeating, 0, sizeof mRepeating);
}

void Win32Keyboard::ReadWholeState(uint32_t now) {
    mDevices->GetKeyboardState(mKeyState);
    for (int code = 0; code < 256; ++code) {
        // Other bits are masked off because the repeat loop tests for exactly kDown. A key found
        // held gets the current time and so starts repeating once the delay has passed.
        mKeyState[code] &= kDown;
        if (mKeyState[code] != 0) {
            mKeyTime[code] = now;
            mRepeating[code] = 0;
        }
    }
}

void Win32Keyboard::BeginFrame() {
    if (!mHasFocus || mDevices == nullptr || !mDevices->HasKeyboard()) {
        return;
    }
    const uint32_t now = mTicks();
    const ReadResult result = mDevices->ReadKeyboard(mBuffer);
    if (result == ReadResult::kLost || result == ReadResult::kOverflow) {
        if (result == ReadResult::kLost) {
            if (!mDevices->AcquireKeyboard()) {
                return;
            }
            Output::Trace(Output::Instance(), "Win32Keyboard::BeginFrame: Keyboard reacquired\n");
        } else {
            Output::Trace(Output::Instance(),
                          "Win32Keyboard::BeginFrame: Keyboard input buffer has overflowed.\n");
        }
        // Keys held now count as held from now on, without a key-down of
        // their own; everything that was down is released.
        ReleaseAllDown();
        ReadWholeState(now);
        return;
    }
    if (result != ReadResult::kOk) {
        return;
    }
    // Typed text: one character event per UTF-16 unit, in its place among
    // the keys, so a character typed just before Return reaches the line
    // before Return sends it.
    std::u16string text;
    mDevices->ReadText(text);
    size_t typed = 0;
    auto queueTextUpTo = [&](size_t end) {
        for (; typed < end && typed < text.size(); ++typed) {
            InputQueues::Get().keys.push_back({0, text[typed], 0, 0});
        }
    };
    for (const platform::input::KeyData& key : mBuffer) {
        // textBefore places the text among the keys. With text "ab" and one key whose textBefore
        // is 1, the queue gets a, the key, then b from the call after the loop.
        queueTextUpTo(key.textBefore);
        if (key.down) {
            QueueKey(key.scanCode, 0, 0);
            mKeyState[key.scanCode] |= kDown;
            mKeyTime[key.scanCode] = now;
            mRepeating[key.scanCode] = 0;
        } else {
            QueueKey(key.scanCode, 1, 0);
            // The down bit is kept beside the released bit, so a key tapped within one frame still
            // shows in GetKeyState until EndFrame. The state is then no longer exactly kDown,
            // which also stops its repeats.
            mKeyState[key.scanCode] |= kReleased;
        }
    }
    queueTextUpTo(text.size());
    for (uint32_t code = 0; code < 256; ++code) {
        if (mKeyState[code] != kDown) {
            continue;
        }
        // Unsigned subtraction keeps the held time right when the tick count wraps past zero.
        const uint32_t held = now - mKeyTime[code];
        if (mRepeating[code] != 0) {
            // One repeat at most is queued per key and frame. With an interval of 34 and 40 ms
            // held, one repeat goes out and 6 ms carry over to the next.
            if (held > mRepeatInterval) {
                QueueKey(code, 0, 1);
                // Advanced by the interval, not set to now, so the rate
                // holds whatever the frame rate.
                mKeyTime[code] += mRepeatInterval;
            }
        } else if (held > mRepeatDelay) {
            QueueKey(code, 0, 1);
            mKeyTime[code] = now;
            mRepeating[code] = 1;
        }
    }
}

void Win32Keyboard::EndFrame() {
    for (uint8_t& state : mKeyState) {
        if ((state & kReleased) != 0) {
            state = 0;
        }
    }
}

void Win32Keyboard::NotifyLostFocus() {
    Output::Trace(Output::Instance(), "Win32Keyboard::NotifyLostFocus()\n");
    // From here BeginFrame returns at once until focus comes back, so the releases must be queued
    // now or the keys would stay down for the readers.
    mHasFocus = false;
    ReleaseAllDown();
}

void Win32Keyboard::NotifyGotFocus() {
    Output::Trace(Output::Instance(), "Win32Keyboard::NotifyGotFocus()\n");
    mHasFocus = true;
    ReleaseAllDown();
    if (mDevices != nullptr && mDevices->HasKeyboard()) {
        // Transitions buffered while away are stale: the whole state rules.
        mDevices->ReadKeyboard(mBuffer);
        ReadWholeState(mTicks());
    }
}
