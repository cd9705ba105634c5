#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "knclient/input/InputEvents.h"
#include "knclient/input/Keyboard.h"
#include "platform/input/SdlInputDevices.h"

namespace {

// The whole road: an SDL key event through the device layer (SDL's dummy
// video driver, no display) and the keyboard's rules into the client's key
// queue.
TEST(SdlKeyQueue, ARightShiftKeyDownReachesTheKeyQueueAsCode54) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto devices = std::make_unique<platform::input::SdlInputDevices>();
    ASSERT_TRUE(devices->IsReady()) << SDL_GetError();
    devices->PumpEvents();
    std::vector<platform::input::KeyData> stale;
    (void)devices->ReadKeyboard(stale);

    InputQueues::Instance().Clear();
    Win32Keyboard keyboard(devices.get(), [] { return 1000u; });
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_RSHIFT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    devices->PumpEvents();
    keyboard.BeginFrame();
    ASSERT_EQ(InputQueues::Instance().keys.size(), 1u);
    EXPECT_EQ(InputQueues::Instance().keys[0].keyCode, 54u);
    EXPECT_EQ(InputQueues::Instance().keys[0].up, 0u);
    InputQueues::Instance().Clear();
}

}  // namespace
