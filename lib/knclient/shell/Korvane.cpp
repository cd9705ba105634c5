#include "knclient/shell/Korvane.h"

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/Output.h"
#include "core/text/PrintableText.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/options/Settings.h"
#include "knclient/shell/ClientUIModule.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knshare/zones/MapName.h"
#include "platform/os/WorkingSet.h"

namespace {
namespace FILE_LOCAL {
// How much of a refused start map's name is shown.
constexpr size_t kShownNameLength = 64;
}  // namespace FILE_LOCAL
}  // namespace

Korvane::Korvane(std::unique_ptr<platform::os::WorkingSet> workingSet)
    : mSettings(ClientSettings::Get()), mWorkingSet(std::move(workingSet)) {
    RegisterCommand("heap", kHeapCommand);
}

Korvane::~Korvane() = default;

void Korvane::SetStartMaps(std::string first, std::string second) {
    mStartMaps[0] = std::move(first);
    mStartMaps[1] = std::move(second);
}

void Korvane::SetWorkingSet() {
    int64_t minimum = kWorkingSetMinimum;
    if (mWorkingSet->SetSize(minimum, kWorkingSetMaximum)) {
        minimum -= kWorkingSetMargin;
    } else {
        bool granted = false;
        while (!granted) {
            minimum -= kWorkingSetStep;
            if (minimum <= 0) {
                minimum = 0;
                break;
            }
            granted = mWorkingSet->SetSize(minimum, kWorkingSetMaximum);
        }
        minimum = minimum > kWorkingSetSmall ? minimum - kWorkingSetMargin : minimum / 2;
    }
    mWorkingSetMinimum = minimum;
    (void)mWorkingSet->SetSize(minimum, kWorkingSetMaximum);
}

void Korvane::LoadStartMap(const std::string& name) {
    if (name.empty()) {
        return;
    }
    if (!IsValidMapName(name)) {
        // Shown cut short and with its unprintable bytes escaped: the name
        // comes from a file the user may not have written.
        const std::string shown = PrintableText(name, FILE_LOCAL::kShownNameLength);
        const std::string why = "the name is no map name (letters, digits and '_', at most " +
                                std::to_string(kMaxMapNameLength) + " characters)";
        klog::Error("Korvane", "Startup", "Start map name refused: %s", shown.c_str());
        if (mStartMapRefused) {
            mStartMapRefused(shown, why);
        }
        return;
    }
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        return;
    }
    // Tokens, never a formatted line: the name cannot become a command.
    const char* load[] = {"knc_loadmap", name.c_str()};
    (void)parser->ExecuteTokens(StringRef("knc_loadmap"), 2, load);
    const char* pop[] = {"ui_popstate"};
    (void)parser->ExecuteTokens(StringRef("ui_popstate"), 1, pop);
}

bool Korvane::Startup(int) {
    SetWorkingSet();
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine != nullptr) {
        if (const GameClock* clock = GameClock::Get(); clock != nullptr) {
            engine->SetCpuClock(static_cast<float>(clock->GetFrequency()));
        }
    }
    ClientSettings& settings = mSettings;
    if ((settings.stateFlags & ClientSettings::kStateMusic) == 0) {
        MusicManager::GetInstance().Stop();
    }
    if (engine != nullptr) {
        engine->SetProjection(kFieldOfView, 1.0f, 1.0f, 2048.0f);
        // Without the full-detail vehicle option the low-detail models join
        // the combined meshes.
        (void)engine->LoadUberMeshes((settings.optionFlags & ClientSettings::kOptionDdsVehicles) ==
                                     0);
    }
    if (mUIModule == nullptr && mHooks.createUIModule) {
        mUIModule = mHooks.createUIModule();
        // The device was made before the module existed, so its restore
        // reached nobody: the module is fitted to the screen now.
        OnDeviceRestored();
    }
    if (mHooks.createEngineFront) {
        mHooks.createEngineFront();
    }
    LoadStartMap(mStartMaps[0]);
    LoadStartMap(mStartMaps[1]);
    if (engine != nullptr) {
        if (engine3d::Engine3d::IsEngineFlagSet(kEngineFlagSource)) {
            engine->SetEngineFlags(kEngineFlagMirror);
        } else {
            engine->ClearEngineFlags(kEngineFlagMirror);
        }
    }
    return true;
}

void Korvane::CheckFocus() {
    ClientSettings& settings = mSettings;
    const bool focused = mHasFocus ? mHasFocus() : true;
    if (focused) {
        if ((settings.stateFlags & ClientSettings::kStateFocusLost) != 0) {
            settings.stateFlags &= ~ClientSettings::kStateFocusLost;
            settings.stateFlags |= ClientSettings::kStateExclusiveMouse;
            mFocusFrames = kFocusReturnFrames;
            (void)ReleaseInputDevices();
            (void)SetUpMouse();
            Settings::GetInstance().ApplyJoystickProfiles();
        }
        if (mFocusFrames != 0) {
            settings.stateFlags |= ClientSettings::kStateFocusReturned;
            --mFocusFrames;
        }
    } else if ((settings.stateFlags & ClientSettings::kStateFocusLost) == 0) {
        settings.stateFlags |= ClientSettings::kStateFocusLost;
        settings.stateFlags &= ~ClientSettings::kStateExclusiveMouse;
        (void)ReleaseInputDevices();
        (void)SetUpMouse();
        Settings::GetInstance().ApplyJoystickProfiles();
    }
}

void Korvane::ReportMemory() {
    if ((mSettings.systemFlags & ClientSettings::kSystemMemoryStatistics) == 0) {
        return;
    }
    int workingSet = 0, virtualMemory = 0;
    const Output* log = Output::Instance();
    if (log != nullptr) {
        log->GetMemoryFigures(workingSet, virtualMemory);
    }
    const int32_t megabytes = workingSet / (1024 * 1024);
    if (mFrames % 64 == 0) {
        const int32_t grown = (workingSet - mLastWorkingSet) / 1024;
        if (grown > 1024) {
            Output::Trace(log, "WorkingSetSize: %d MB Diff: %dK\n", megabytes, grown);
        } else {
            Output::Trace(log, "WorkingSetSize: %d MB\n", megabytes);
        }
        mLastWorkingSet = workingSet;
    }
    if (mFrames % 256 == 0) {
        Output::Trace(log, "WorkingSet: %0.1fMB CurrentVM: %0.1fMB DIFF: %dK",
                      workingSet * 0.000001, virtualMemory * 0.000001, 0);
        Output::Trace(log, "Reset Working Set Size\n");
        (void)mWorkingSet->SetSize(platform::os::WorkingSet::kTrim,
                                   platform::os::WorkingSet::kTrim);
    }
}

// The frame, in its order: the frame counted, the focus checked, the
// engine's update, the client UI module's driver (the clock, the input, the
// sessions, the game, the drawing), the engine's queues drawn and the scene
// ended, the memory report.
bool Korvane::Frame() {
    ++mFrames;
    CheckFocus();
    UpdateEngine();
    if (mUIModule != nullptr) {
        mUIModule->Update();
    }
    EndEngineFrame();
    ReportMemory();
    return true;
}

void Korvane::UpdateEngine() {
    // The scene the frame ends below begins here, before anything of the
    // frame draws: it clears the target and the depth buffer.  Without it
    // the depth buffer kept the zeros it was made with and every fragment
    // failed the depth test: the frames stayed black.  The engine's world
    // (its searches and light physics) steps later, with the game's
    // objects, by the time the driver hands it once the clock has stepped:
    // stepped here it would run on the last frame's time.
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        (void)engine->BeginScene();
    }
}

void Korvane::EndEngineFrame() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;
    }
    // This frame's time: the driver has stepped the clock by now.
    const GameClock* clock = GameClock::Get();
    const float frameTime = clock != nullptr ? clock->frameSeconds : 0.0f;
    // The screen's gamma moves towards the options' brightness and contrast.
    engine->UpdateGamma(frameTime);
    engine->FlushMeshQueues();
    engine->FlushLateMeshQueue();
    if (engine3d::MyThunk* thunk = engine->GetThunk(); thunk != nullptr) {
        thunk->FlushRenderQueues();
    }
    // The debug shapes of the frame are drawn and aged once.
    engine->DrawDebugLines(frameTime);
    (void)engine->EndScene();
}

void Korvane::OnDeviceRestored() {
    if (mUIModule == nullptr) {
        return;
    }
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    mUIModule->OnDeviceRestored(engine != nullptr ? engine->GetScreenWidth() : 0.0f,
                                engine != nullptr ? engine->GetScreenHeight() : 0.0f);
}

int32_t Korvane::PlaySound2D(const char* name, int loops) {
    return static_cast<int32_t>(SoundSystem::GetInstance().PlaySound(StringRef(name), loops));
}

int32_t Korvane::PlaySound3D(const char* name, int loops, const float position[3],
                             const float velocity[3], float range, int volume, uint32_t flags) {
    return SoundSystem::GetInstance().PlaySound3DWithVelocity(
        StringRef(name), loops, Vector3d(position[0], position[1], position[2]),
        Vector3d(velocity[0], velocity[1], velocity[2]), range, static_cast<float>(volume) / 127.0f,
        flags);
}

bool Korvane::HandleCommand(int id, const ArgList&) {
    if (id != kHeapCommand) {
        return false;
    }
    int used = 0, free = 0;
    const Output* log = Output::Instance();
    if (log != nullptr) {
        log->GetMemoryFigures(used, free);
    }
    Output::Trace(log, "HeapUsed: %0.2f MB HeapFree: %0.2f VM: %0.2f MB", used * 0.000001,
                  free * 0.000001, 0.0);
    return true;
}
