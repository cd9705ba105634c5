/*
 * Passes option changes on to the running program: the current game, the 3D engine, the window
 * shell, the UI host and the requirement checks. The game, engine, shell and UI host are looked up
 * or tested on each call, and a call that finds its target absent does nothing and reports
 * nothing.
 */
#include "ProgramOptionsHost.h"

#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/shell/KNShell.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/shell/SystemRequirements.h"

void ProgramOptionsHost::SetNameDisplayType(int32_t type) {
    if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
        game->SetNameDisplayMode(type);
    }
}

void ProgramOptionsHost::SetHelpWatcher(bool on) {
    if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
        game->MapLoad().SetHelpWatcher(on);
    }
}

void ProgramOptionsHost::ApplyGamma() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;
    }
    const ClientSettings& settings = ClientSettings::Get();
    // The engine's gamma is the brightness, its brightness offset the contrast.
    engine->SetGamma(settings.gammaBrightness);
    engine->SetBrightness(settings.gammaContrast);
}

void ProgramOptionsHost::SetDisplayMode(int32_t width, int32_t height, bool fullScreen,
                                        int32_t backBuffers) {
    KNShell* shell = KNShell::Running();
    // A negative number would become a huge unsigned value in the casts below, so zero and less
    // are turned away here.
    if (shell == nullptr || width <= 0 || height <= 0 || backBuffers <= 0) {
        return;
    }
    // The shell's third argument is the opposite of fullScreen: true here asks for false there.
    const auto result =
        shell->SetDisplayMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              !fullScreen, static_cast<uint32_t>(backBuffers));
    // A failed change is only logged; the caller gets no result back.
    if (platform::device::Failed(result)) {
        klog::Error("ProgramOptionsHost", "SetDisplayMode", "The display mode %dx%d failed", width,
                    height);
    }
}

// Reuses the UI host's handler for a restored device, with the size the engine reports now, so a
// new display mode has to reach the engine before this call.
void ProgramOptionsHost::RelayoutPages() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (mUI != nullptr && engine != nullptr) {
        mUI->OnDeviceRestored(engine->GetScreenWidth(), engine->GetScreenHeight());
    }
}

void ProgramOptionsHost::RefreshDisplay() {
    if (mUI != nullptr) {
        mUI->SendWatermarkLevel();
    }
}

int32_t ProgramOptionsHost::GetMachineClass() {
    return SystemRequirements::GetInstance().GetMachineClass();
}

void ProgramOptionsHost::ApplyEnginePreset(int32_t level) {
    SystemRequirements::GetInstance().ApplyPreset(level, false);
}
