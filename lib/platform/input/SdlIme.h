#pragma once
#include <string>

#include "platform/os/InputMethod.h"

namespace platform::input {

// The desktop's input method through SDL2's text editing.  SDL reports
// the composition and its cursor; committed text arrives as typed text
// through the keyboard layer, so no commit is reported here.  SDL gives no
// candidate list: the desktop's input method draws its own beside the rect
// set here.  Only text-editing events are taken from SDL's queue; the rest
// stay for the input devices.
class SdlIme : public InputMethod {
public:
    SdlIme();
    ~SdlIme() override;
    SdlIme(const SdlIme&) = delete;
    SdlIme& operator=(const SdlIme&) = delete;

    bool IsReady() const { return ready_; }
    void Enable(bool on) override;
    void SetTextRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    [[nodiscard]] bool Poll(InputMethodEvent& event) override;

private:
    bool ready_ = false;
    bool composing_ = false;
    bool endPending_ = false;
};

}  // namespace platform::input
