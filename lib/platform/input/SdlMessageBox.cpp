/*
 * Turns a ChoiceBox into SDL's message box data, shows it and maps the outcome back to a button
 * index. One replaceable function, shared by the whole process, stands in for SDL's call when set.
 * The installed sink sends plain notices down the same path and prints them to standard error when
 * no box appears.
 */
#include "platform/input/SdlMessageBox.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::input {

namespace {

// A function-local static is built on first use, so setting it during another file's static
// initialisation works too.
ShowMessageBoxFunction& Seam() {
    static ShowMessageBoxFunction function;
    return function;
}

uint32_t SdlFlags(platform::os::MessageBoxIcon icon) {
    switch (icon) {
        case platform::os::MessageBoxIcon::kError:
            return SDL_MESSAGEBOX_ERROR;
        case platform::os::MessageBoxIcon::kWarning:
            return SDL_MESSAGEBOX_WARNING;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

bool NonEmpty(const char* value) {
    return value != nullptr && value[0] != '\0';
}

}  // namespace

void SetShowMessageBoxFunction(ShowMessageBoxFunction function) {
    Seam() = std::move(function);
}

bool CanShowMessageBoxes() {
    // A replacement needs no display, so it is asked about before the environment.
    if (Seam()) {
        return true;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (NonEmpty(driver) &&
        (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        return false;
    }
    return NonEmpty(std::getenv("DISPLAY")) || NonEmpty(std::getenv("WAYLAND_DISPLAY"));
}

int32_t AskChoice(const ChoiceBox& box) {
    if (box.buttons.empty()) {
        return -1;
    }
    const int32_t count = static_cast<int32_t>(box.buttons.size());
    // An index outside the list falls back to the first button: with two buttons, 5 or -1 becomes
    // 0.
    const int32_t fallback =
        box.defaultButton >= 0 && box.defaultButton < count ? box.defaultButton : 0;
    // Sized once, since SDL gets a raw pointer to the elements; the texts are borrowed from the
    // box, which outlives the blocking call.
    std::vector<SDL_MessageBoxButtonData> buttons(box.buttons.size());
    for (int32_t i = 0; i < count; ++i) {
        SDL_MessageBoxButtonData& button = buttons[static_cast<size_t>(i)];
        button.flags = 0;
        if (i == fallback) {
            button.flags =
                SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        button.buttonid = i;
        button.text = box.buttons[static_cast<size_t>(i)].c_str();
    }
    SDL_MessageBoxData data{};
    data.flags = SdlFlags(box.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = nullptr;
    data.title = box.title.c_str();
    data.message = box.text.c_str();
    data.numbuttons = count;
    data.buttons = buttons.data();
    data.colorScheme = nullptr;
    int buttonId = -1;
    const int result = Seam() ? Seam()(&data, buttonId) : SDL_ShowMessageBox(&data, &buttonId);
    if (result != 0) {
        return -1;
    }
    // A box closed by the window manager answers -1: the default stands.
    return buttonId >= 0 && buttonId < count ? buttonId : fallback;
}

void InstallMessageBoxSink() {
    platform::os::SetMessageBoxSink([](const std::string& title, const std::string& text) {
        ChoiceBox box;
        box.title = title;
        box.text = text;
        box.buttons = {"OK"};
        // With one button, closing the box answers 0 like pressing it, so a negative answer means
        // only that nothing was shown.
        if (!CanShowMessageBoxes() || AskChoice(box) < 0) {
            std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
        }
    });
}

}  // namespace platform::input
