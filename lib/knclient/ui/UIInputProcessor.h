#pragma once
#include <cstdint>
#include <vector>

#include "knclient/input/InputEvents.h"
#include "ui/UIMessage.h"

namespace platform::input {
class InputDevices;
}

// Turns the client's raw input (keys, typed characters, mouse state and the
// input method's notices) into the UI toolkit's messages, queues them and
// hands the queue to the UI manager in one batch.  The client UI module owns
// one and calls it only while the UI has the keyboard or the mouse; which
// input reaches the game instead is the module's choice, not this one's.
class UIInputProcessor {
public:
    // The instantaneous keys, buttons and cursor come from the devices; null
    // uses the process's input devices (InputDeviceSet) at each query.
    explicit UIInputProcessor(platform::input::InputDevices* devices = nullptr);

    // A mouse report: a move (clamped to the root page), a wheel step and
    // the button changes.  The move is relative, or to where the report
    // placed the pointer.  Nothing without a root page.
    void OnMouseInput(const MouseEvent& state);
    // A key (set-1 scan code) or, with scan code 0, a typed character.
    void OnKeyDown(uint32_t scanCode, uint32_t character, uint32_t repeat);
    void OnKeyUp(uint32_t scanCode, uint32_t character);
    // Types 30 to 33 are queued bare; others are ignored.
    void PostNotification(uint32_t argument, int32_t type);
    // The system cursor in the window's coordinates, with the buttons.
    void PollCursor();
    // Each queued message, oldest first, to UIManager::ProcessEvent.
    void FlushMessages();

    // The key of a scan code (the UI key table), or the character when
    // there is no key; false when the key is none the UI is sent.
    static bool TranslateKey(uint32_t scanCode, uint32_t character, UIMessage& out);
    // Not a control character: not below U+0020 and not U+007F to U+009F.
    static bool IsPrintable(uint32_t character);

    const std::vector<UIMessage>& GetQueue() const { return mQueue; }

private:
    platform::input::InputDevices* Devices() const;
    void FillModifiers(UIMessage& message, bool withButtons) const;
    // The press and release messages of left, right and middle, in that
    // order, for the buttons that differ from the remembered ones.
    void AppendButtonChanges(UIMessage message, bool left, bool right, bool middle);

    platform::input::InputDevices* mDevices;
    std::vector<UIMessage> mQueue;
    std::vector<UIMessage> mDelivering;
    bool mLeft = false;
    bool mRight = false;
    bool mMiddle = false;
};
