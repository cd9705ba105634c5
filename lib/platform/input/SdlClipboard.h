#pragma once
#include "platform/os/Clipboard.h"

namespace platform::input {

// The desktop's clipboard through SDL2's video subsystem, which it keeps
// initialised while it lives.  Under a video driver without a clipboard SDL
// keeps the text itself, so copy and paste still work within the program.
class SdlClipboard : public Clipboard {
public:
    SdlClipboard();
    ~SdlClipboard() override;
    SdlClipboard(const SdlClipboard&) = delete;
    SdlClipboard& operator=(const SdlClipboard&) = delete;

    // False when SDL's video subsystem could not start; the clipboard then
    // reads empty and writes nowhere.
    bool IsReady() const { return ready_; }
    void SetText(const std::string& utf8) override;
    [[nodiscard]] bool GetText(std::string& utf8) override;

private:
    bool ready_ = false;
};

}  // namespace platform::input
