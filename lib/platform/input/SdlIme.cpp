#include "platform/input/SdlIme.h"

#include <SDL2/SDL.h>

namespace platform::input {

SdlIme::SdlIme() : ready_(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}

SdlIme::~SdlIme() {
    if (ready_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void SdlIme::Enable(bool on) {
    // Text input itself stays on for typed characters; switching off only
    // drops a composition in progress.
    if (!on && composing_) {
        composing_ = false;
        endPending_ = true;
    }
}

void SdlIme::SetTextRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (ready_) {
        SDL_Rect rect{x, y, width, height};
        SDL_SetTextInputRect(&rect);
    }
}

bool SdlIme::Poll(InputMethodEvent& event) {
    event = InputMethodEvent();
    if (endPending_) {
        endPending_ = false;
        event.kind = InputMethodEvent::Kind::kCompositionEnded;
        return true;
    }
    if (!ready_) {
        return false;
    }
    SDL_Event sdl;
    if (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_TEXTEDITING, SDL_TEXTEDITING) != 1) {
        return false;
    }
    event.kind = InputMethodEvent::Kind::kComposition;
    event.text = sdl.edit.text;
    event.cursor = sdl.edit.start < 0 ? 0 : sdl.edit.start;
    if (event.text.empty()) {
        // An emptied composition ends it (committed or dropped); the end
        // follows the empty composition.
        endPending_ = composing_;
        composing_ = false;
    } else {
        composing_ = true;
    }
    return true;
}

}  // namespace platform::input
