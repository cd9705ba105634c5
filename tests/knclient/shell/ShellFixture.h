#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/shell/ClientUIModule.h"
#include "knclient/shell/KNShell.h"
#include "knclient/shell/Korvane.h"
#include "platform/device/AppWindow.h"
#include "platform/device/RecordingDevice.h"
#include "platform/device/RecordingDirect3D.h"
#include "platform/input/ScriptedInputDevices.h"
#include "platform/os/MessageBox.h"
#include "platform/os/WorkingSet.h"
#include "support/AssetTestFolder.h"
#include "support/TempFolder.h"

// The input layer with a count of mouse set-ups.
class CountingInputDevices : public platform::input::ScriptedInputDevices {
public:
    int mouseSetUps = 0;
    bool SetUpMouse(bool exclusive) override {
        ++mouseSetUps;
        return ScriptedInputDevices::SetUpMouse(exclusive);
    }
};

// The client UI module's stand-in: counts its frames and fittings.
class CountingUIModule : public ClientUIModule {
public:
    int updates = 0;
    std::vector<std::pair<float, float>> fitted;
    void Update() override { ++updates; }
    void OnDeviceRestored(float width, float height) override {
        fitted.emplace_back(width, height);
    }
};

// The whole shell headless: the scripted window, the recording device, a
// real engine over a temp content folder with the application object as its
// file services, scripted input and a game clock the test sets.
class ShellFixture : public ::testing::Test {
public:
    ShellFixture()
        : settingsSlot(&settings),
          inputSlot(&inputSet),
          korvane(std::make_unique<platform::os::ProcessWorkingSet>()) {
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        // Settings the shell saves go to the temp folder, never beside the tests.
        settings.SetFilePaths(writable.Join("machine.ini"), writable.Join("client.ini"));
        settings.windowed = true;
        // Music stays on, so start-up leaves the music manager alone.
        settings.stateFlags |= ClientSettings::kStateMusic;
        inputSet.SetDevices(&input);
        platform::os::SetMessageBoxSink([this](const std::string& title, const std::string& text) {
            boxes.push_back(title + "|" + text);
        });
        auto made = std::make_unique<platform::device::ScriptedAppWindow>();
        window = made.get();
        shell.SetPlatform(std::move(made), [this] {
            auto d3d = std::make_unique<platform::device::RecordingDirect3D>();
            direct3d = d3d.get();
            return d3d;
        });
        korvane.SetFocusSource([this] { return shell.HasFocus(); });
        korvane.SetStartupHooks({[this] { return &ui; }, nullptr});
    }
    ~ShellFixture() override {
        engine.reset();
        platform::os::SetMessageBoxSink({});
        inputSet.SetDevices(nullptr);
        (void)ReleaseInputDevices();
        GameClock::DestroyInstance();
        DataBaseManager::DestroyInstance();
    }

    // uber: the combined-mesh base name, or null.
    void MakeEngine(const char* uber = nullptr) {
        engine = std::make_unique<engine3d::Engine3d>(
            korvane, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8}, uber,
            engine3d::EngineFolders{writable.Path(), content.Path()});
        engine->SetRenderApp(&korvane);
        engine->SetAudioServices(&korvane);
    }

    // The window and device made, the engine started, the pump not yet run.
    void Open() {
        MakeEngine();
        ASSERT_EQ(shell.CreateMainWindow(false), 0u);
    }

    platform::device::RecordingDevice* Device() const {
        return direct3d != nullptr ? direct3d->LastDevice() : nullptr;
    }
    size_t Presents() const { return Device() != nullptr ? Device()->Count("Present") : 0; }
    void SetClock(uint32_t milliseconds) { GameClock::Get()->now = milliseconds; }

    AssetTestFolder content;
    TempFolder writable;
    ClientSettings settings;
    ScopedService<ClientSettings> settingsSlot;
    InputDeviceSet inputSet;
    ScopedService<InputDeviceSet> inputSlot;
    CountingInputDevices input;
    CountingUIModule ui;
    std::vector<std::string> boxes;
    Korvane korvane;
    std::unique_ptr<engine3d::Engine3d> engine;
    KNShell shell;
    platform::device::ScriptedAppWindow* window = nullptr;
    platform::device::RecordingDirect3D* direct3d = nullptr;
};
