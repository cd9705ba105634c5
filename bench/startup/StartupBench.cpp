// The client's start-up on the sample content, headless (the scripted window
// and the recording device): from the output log's opening to the first
// presented frame of the map "sample", then the shut-down.  Beside it the
// process services alone (no engine, no window), so one run shows what the
// engine, the window and the map add.  Nothing else does this job to compare
// with, so the counters split the first run's road into its steps (ms per
// start-up): services, engine, window and device, map load, first frame,
// shut-down.  The target for the whole road is below 2 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Services.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/shell/ClientUIModule.h"
#include "knclient/shell/KNShell.h"
#include "knclient/shell/Korvane.h"
#include "knclient/shell/ProcessStartupHooks.h"
#include "knclient/shell/Startup.h"
#include "platform/device/AppWindow.h"
#include "platform/device/RecordingDirect3D.h"
#include "platform/input/ScriptedInputDevices.h"
#include "platform/os/WorkingSet.h"
#include "samplecontent/SampleContent.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The sample content in a temp folder, made once, and the working folder
// moved there for the run.
class SampleFolder {
public:
    SampleFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        std::string error;
        if (!samplecontent::WriteSampleContent(pattern, error)) {
            std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
            return;
        }
        mPath = pattern;
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mPath);
    }
    ~SampleFolder() {
        if (mPath.empty()) {
            return;
        }
        std::error_code error;
        std::filesystem::current_path(mPrevious, error);
        std::filesystem::remove_all(mPath, error);
    }
    bool Ready() const { return !mPath.empty(); }

private:
    std::string mPath;
    std::filesystem::path mPrevious;
};

SampleFolder& Sample() {
    static SampleFolder folder;
    return folder;
}

// The frame's client work: the engine front's load step and its overview
// of the world, as the program's module runs them.
class FrontModule final : public ClientUIModule {
public:
    void Update() override {
        if (KorvaneEngine* front = KorvaneEngine::Instance()) {
            front->Update();
            (void)front->DrawWorld(0.0f);
            (void)front->FinishWorldDraw(0.0f);
        }
    }
    void OnDeviceRestored(float, float) override {}
};

// The program's start-up steps on the scripted window and the recording
// device; its shell turn runs frames until the first one of the loaded map
// was presented.
class FirstFrameHooks final : public ProcessStartupHooks {
public:
    enum Step { kServices, kEngine, kWindow, kMapLoad, kFirstFrame, kShutDown, kStepCount };
    std::array<double, kStepCount> ms{};
    bool reached = false;
    const char* failure = "the shell did not run";

    void CreateApplication() override {
        mark_ = Clock::now();
        ms[kServices] += Milliseconds(start_, mark_);
        mApp = std::make_unique<Korvane>(std::make_unique<platform::os::ProcessWorkingSet>());
        mApp->SetStartMaps("", "");
        mApp->SetStartupHooks({[this]() -> ClientUIModule* { return &mModule; },
                               [] { (void)KorvaneEngine::GetInstance(); }});
    }
    void ConstructEngine(const std::string& combined) override {
        mEngine = std::make_unique<engine3d::Engine3d>(
            *mApp, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8},
            combined.empty() ? nullptr : combined.c_str(), engine3d::EngineFolders{".", "."});
    }
    void SetRenderApp() override { mEngine->SetRenderApp(mApp.get()); }
    void SetAudioServices() override { mEngine->SetAudioServices(mApp.get()); }
    void RunShell() override {
        Clock::time_point now = Clock::now();
        ms[kEngine] += Milliseconds(mark_, now);
        mark_ = now;
        // The program's input devices, scripted: no events come.
        InputDeviceSet::Get().SetDevices(&mInput);
        // The shell (and its device) outlives the engine front, as the
        // program's does: the front's weather gives its buffers back to the
        // device when it goes.
        mShell = std::make_unique<KNShell>();
        KNShell& shell = *mShell;
        shell.SetPlatform(std::make_unique<platform::device::ScriptedAppWindow>(),
                          [] { return std::make_unique<platform::device::RecordingDirect3D>(); });
        if (shell.CreateMainWindow(false) != 0) {
            failure = "the window or device could not be made";
            return;
        }
        now = Clock::now();
        ms[kWindow] += Milliseconds(mark_, now);
        mark_ = now;
        KorvaneEngine* front = KorvaneEngine::Instance();
        if (front == nullptr || !front->LoadMap(InternName("sample"))) {
            failure = "the map did not start loading";
            return;
        }
        // Bounded: the sample map loads in a handful of steps.
        for (int frame = 0; frame < 1000 && !front->IsMapLoaded(); ++frame) {
            (void)shell.StepFrame();
        }
        now = Clock::now();
        ms[kMapLoad] += Milliseconds(mark_, now);
        mark_ = now;
        // The frame that draws the loaded map and presents it.
        reached = front->IsMapLoaded() && shell.StepFrame() == 0;
        now = Clock::now();
        ms[kFirstFrame] += Milliseconds(mark_, now);
        mark_ = now;
        if (!reached) {
            failure = "the map's first frame was never presented";
        }
    }
    void ReleaseEngine() override {
        ProcessStartupHooks::ReleaseEngine();
        Services::Destroy<KorvaneEngine>();
        mShell.reset();
        mEngine.reset();
    }
    void DeleteApplication() override {
        mApp.reset();
        (void)ReleaseInputDevices();
        InputDeviceSet::Get().SetDevices(nullptr);
    }

    void Begin() { start_ = Clock::now(); }
    void End() { ms[kShutDown] += Milliseconds(mark_, Clock::now()); }

private:
    Clock::time_point start_, mark_;
    FrontModule mModule;
    platform::input::ScriptedInputDevices mInput;
    std::unique_ptr<Korvane> mApp;
    std::unique_ptr<engine3d::Engine3d> mEngine;
    std::unique_ptr<KNShell> mShell;
};

void BM_StartupServices(benchmark::State& state) {
    if (!Sample().Ready()) {
        state.SkipWithError("no sample content");
        return;
    }
    for (auto _ : state) {
        ProcessStartupHooks hooks;
        Startup startup({"", 0, nullptr}, hooks);
        if (!startup.StartUp()) {
            state.SkipWithError("the requirement check refused the machine");
            return;
        }
        startup.ShutDown();
    }
}
BENCHMARK(BM_StartupServices)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    if (!Sample().Ready()) {
        state.SkipWithError("no sample content");
        return;
    }
    std::array<double, FirstFrameHooks::kStepCount> total{};
    for (auto _ : state) {
        FirstFrameHooks hooks;
        Startup startup({"", 0, nullptr}, hooks);
        hooks.Begin();
        if (startup.Run() != Startup::kExitNormal) {
            state.SkipWithError("the requirement check refused the machine");
            return;
        }
        hooks.End();
        if (!hooks.reached) {
            state.SkipWithError(hooks.failure);
            return;
        }
        for (size_t i = 0; i < total.size(); ++i) {
            total[i] += hooks.ms[i];
        }
    }
    static constexpr const char* kNames[] = {"services_ms", "engine_ms",      "window_ms",
                                             "map_load_ms", "first_frame_ms", "shut_down_ms"};
    const double runs = static_cast<double>(state.iterations());
    for (size_t i = 0; i < total.size(); ++i) {
        state.counters[kNames[i]] = total[i] / runs;
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless: no sound device is opened.
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
