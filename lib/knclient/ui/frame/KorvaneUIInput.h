#pragma once
#include <cstddef>
#include <cstdint>

#include "knclient/input/InputInterface.h"

class KorvaneUI;
class KorvaneUIKeyEditor;

// The client UI module's input routing: the frame's key, button, wheel,
// controller and mouse reports feed the key maps, the UI input processor, a
// waiting key-binding editor and the game, as the frame's input modes say.
// The module owns it; the input system dispatches to it.
class KorvaneUIInput final : public InputInterface {
public:
    explicit KorvaneUIInput(KorvaneUI& ui) : mUI(ui) {}
    KorvaneUIInput(const KorvaneUIInput&) = delete;
    KorvaneUIInput& operator=(const KorvaneUIInput&) = delete;

    bool OnMouse(const MouseEvent& event) override;
    bool OnJoystickValue(const JoystickValueRecord& record) override;
    bool OnValue(uint32_t value) override;
    bool OnKeyUp(uint32_t keyCode, uint32_t character) override;
    bool OnKeyDown(uint32_t keyCode, uint32_t character, uint32_t flag) override;
    bool OnKeyPress(uint32_t keyCode, uint32_t character, uint32_t repeat) override;
    bool OnJoystickPoll(Joystick* joystick) override;
    bool OnData(const uint8_t* data, size_t length) override;
    // The input method's notices: UI messages 30, 33, 31 and 32.
    bool OnInputMethodNotice1() override;
    bool OnInputMethodNotice2() override;
    bool OnInputMethodNotice3() override;
    bool OnInputMethodNotice4() override;

    // Lets go of every key and button the key maps hold.
    void ReleaseHeldCodes();
    // The key maps' modifier bits (shift 1, control 2, alt 4) the keyboard
    // holds now; a released key counts as up (the keyboard keeps its down
    // bit until the frame ends).
    static uint16_t ReadKeyMapModifiers(uint32_t releasedCode = 0);

private:
    void PressCode(uint32_t code);
    void ReleaseCode(uint32_t code);
    // The idle count starts again from this frame.
    void NoteInput();
    bool PostInputNotice(int32_t type);
    // The options window's key-binding editor while it waits for input.
    KorvaneUIKeyEditor* WaitingKeyEditor() const;

    KorvaneUI& mUI;
    // The last mouse step, for the smoothing the input options ask for.
    int32_t mSmoothX = 0;
    int32_t mSmoothY = 0;
};
