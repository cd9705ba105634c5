#include <cfenv>

#include "core/GameClock.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/shell/KNShell.h"

namespace dev = platform::device;

namespace {
namespace knshell_frame {

// Option bits of the client settings and the exceptions they unmask.
struct TrapBit {
    uint32_t option;
    int exception;
};
constexpr TrapBit kTrapBits[] = {
    {0x10, FE_OVERFLOW},  {0x20, FE_UNDERFLOW}, {0x40, FE_INVALID},
    {0x80, FE_DIVBYZERO}, {0x100, FE_INEXACT},
};

void RunEngineFrame(float framesPerSecond) {
    (void)PollMouse();
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance(); engine != nullptr) {
        engine->SetFrameRate(framesPerSecond);
        (void)engine->RunFrame();
    }
}

}  // namespace knshell_frame
}  // namespace

void KNShell::ApplyFloatingPointTraps(uint32_t options) {
    if ((options & ClientSettings::kOptionFloatingPointTraps) == 0) {
        return;
    }
    // The x87 denormal-operand trap has no portable form and stays masked;
    // the rounding mode is left alone (round to nearest).
    fedisableexcept(FE_ALL_EXCEPT);
    int unmasked = 0;
    for (const auto& bit : knshell_frame::kTrapBits) {
        if ((options & bit.option) != 0) {
            unmasked |= bit.exception;
        }
    }
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(unmasked);
}

dev::HResult KNShell::StepFrame() {
    if (mFramework == nullptr) {
        return dev::result::kInvalidCall;
    }
    ClientSettings& settings = mSettings;
    ApplyFloatingPointTraps(settings.optionFlags);
    const HResult level = mFramework->TestCooperativeLevel();
    if (level == dev::result::kDeviceLost) {
        // The game goes on; nothing is presented until the device is back.
        settings.optionFlags |= ClientSettings::kOptionDeviceLost;
        knshell_frame::RunEngineFrame(mMeter.FramesPerSecond());
        return 0;
    }
    if (level == dev::result::kDeviceNotReset) {
        return ResetDevice(mWidth, mHeight, mWindowed, mBackBufferCount);
    }
    if (dev::Failed(level)) {
        return level;
    }
    const GameClock* clock = GameClock::Get();
    const float now = static_cast<float>(clock != nullptr ? clock->now : 0u) * 0.001f;
    settings.optionFlags &= ~ClientSettings::kOptionDeviceLost;
    knshell_frame::RunEngineFrame(mMeter.FramesPerSecond());
    if (mFramework == nullptr) {
        // The frame closed the window.
        return 0;
    }
    if ((settings.stateFlags & ClientSettings::kStateScreenshot) != 0) {
        settings.stateFlags &= ~ClientSettings::kStateScreenshot;
        // Unnumbered: the device takes the next free four-digit name, so the
        // pictures of earlier sessions are kept and a new one is never lost.
        (void)mFramework->SaveScreenshot(kScreenShotName, false, 0);
    }
    (void)mMeter.CountFrame(now);
    PresentTimed();
    mLastFrameTime = now;
    return 0;
}
