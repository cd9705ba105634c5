#include "platform/input/SdlClipboard.h"

#include <SDL2/SDL.h>

namespace platform::input {

SdlClipboard::SdlClipboard() : ready_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

SdlClipboard::~SdlClipboard() {
    if (ready_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlClipboard::SetText(const std::string& utf8) {
    if (ready_) {
        // A failed write leaves the clipboard as it was.
        (void)SDL_SetClipboardText(utf8.c_str());
    }
}

bool SdlClipboard::GetText(std::string& utf8) {
    utf8.clear();
    if (!ready_ || SDL_HasClipboardText() != SDL_TRUE) {
        return false;
    }
    // SDL answers an empty string, never null, when reading fails; either
    // way the copy it made is ours to free.
    char* text = SDL_GetClipboardText();
    if (text != nullptr) {
        utf8 = text;
        SDL_free(text);
    }
    return !utf8.empty();
}

}  // namespace platform::input
