#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/MessageBox.h"

namespace platform::input {

// A modal question with one button per answer.
struct ChoiceBox {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    // Chosen by Return and by closing the box (Escape).
    int32_t defaultButton = 0;
    platform::os::MessageBoxIcon icon = platform::os::MessageBoxIcon::kInformation;
};

// Shows the box through SDL; answers the button chosen, or -1 when no box
// could be shown.
int32_t AskChoice(const ChoiceBox& box);

// True when a box can be shown: a display server is named and SDL is not
// told to run without one (the dummy and offscreen video drivers).
bool CanShowMessageBoxes();

// The seam over SDL_ShowMessageBox, for tests: it gets SDL's data (an
// SDL_MessageBoxData, which cannot be declared without SDL's header) and
// answers SDL's result and button id.  Null restores SDL's own call.
using ShowMessageBoxFunction = std::function<int(const void* sdlMessageBoxData, int& buttonId)>;
void SetShowMessageBoxFunction(ShowMessageBoxFunction function);

// Makes SDL message boxes (one OK button) the sink of
// platform::os::ShowMessageBox, once a window exists; falls back to standard
// error when SDL cannot show the box.
void InstallMessageBoxSink();

}  // namespace platform::input
