#pragma once
#include "knclient/options/LiveOptionsHost.h"

class KorvaneUIHost;

// The options' reach into the program beyond the sound pieces: the engine's
// gamma, the window shell's display mode, the UI module's layout, the game's
// name display and help watcher, the requirement checks' machine class and
// engine presets.
class ProgramOptionsHost final : public LiveOptionsHost {
public:
    explicit ProgramOptionsHost(const LiveOptionsServices& services) : LiveOptionsHost(services) {}

    // The UI module joins once it exists; until then nothing is laid out.
    void SetUIHost(KorvaneUIHost* ui) { mUI = ui; }

    void SetNameDisplayType(int32_t type) override;
    void SetHelpWatcher(bool on) override;
    void ApplyGamma() override;
    void SetDisplayMode(int32_t width, int32_t height, bool fullScreen,
                        int32_t backBuffers) override;
    void RelayoutPages() override;
    // After a change of the cull watermark the world server hears the level.
    void RefreshDisplay() override;
    int32_t GetMachineClass() override;
    void ApplyEnginePreset(int32_t level) override;

private:
    KorvaneUIHost* mUI = nullptr;
};
