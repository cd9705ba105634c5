// The frame of the sample map with many moving objects, at 1024 x 768 on the
// off-screen GL device (llvmpipe here): the program's start-up road to the
// loaded map "sample" (its sample content written to a temp folder), then
// every frame the engine front's world pass over the map with 50 or 200
// objects driving rounds on the plateau in front of the camera (soldiers of
// a body and a head on its bone, and buggies, as the busy sample world has
// them), each moved and drawn through the engine as the client's objects
// are, and presented.  A frame counts until its pixels are done.
//
// Beside it, the same meshes drawn by hand with plain OpenGL: one frame's
// draws as the device received them (its own buffers and textures, their
// transforms and blend, depth and cull states), made again each frame with
// one program, a vertex array per mesh and a uniform per draw
// (HandWrittenFrame.h).  Its cost from 50 to 200 objects is the
// rasterizer's own growth.  With KORVANE_FRAME_BENCH_PNG=DIR both pictures
// of each size are written there to look at; with KORVANE_FRAME_BENCH_DRAWS
// set, the captured draws are listed by kind on the error output.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CapturingDevice.h"
#include "HandWrittenFrame.h"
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
#include "platform/input/ScriptedInputDevices.h"
#include "platform/os/WorkingSet.h"
#include "render_probe/PngWriter.h"
#include "render_probe/ProbeScene.h"
#include "samplecontent/SampleContent.h"
#include "support/Ratios.h"

namespace {

using framebench::CapturingDirect3D;
using framebench::HandWrittenFrame;

constexpr uint32_t kWidth = 1024, kHeight = 768;
constexpr int kMostObjects = 200;

// The sample content in a temp folder, made once, and the working folder
// moved there for the run.
class SampleFolder {
public:
    SampleFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-frame-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        std::string error;
        if (!samplecontent::WriteSampleContent(pattern, error)) {
            std::fprintf(stderr, "frame_gl_bench: %s\n", error.c_str());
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

// One moving object: its sequences (the first one placed) and its round.
struct MovingObject {
    std::vector<engine3d::E3DHandle> sequences;
    float centre[2];
    float radius;
    float speed;
    float phase;
};

// The frame's client work: the engine front's world pass from a fixed
// camera, the first `shown` objects moved along their rounds and drawn
// between its two halves, as the game draws its objects.
class WorldModule final : public ClientUIModule {
public:
    void Update() override {
        KorvaneEngine* front = KorvaneEngine::Instance();
        engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
        if (front == nullptr || engine == nullptr) {
            return;
        }
        front->Update();
        const Vector3d eye(1024.0, 905.0, 128.0);
        front->CommitView(eye, Vector3d(1024.0, 1030.0, 100.0), Vector3d(0, 0, 1));
        constexpr float kStep = 1.0f / 60.0f;
        (void)front->DrawWorld(kStep);
        seconds += kStep;
        for (int i = 0; i < shown && i < static_cast<int>(objects.size()); ++i) {
            const MovingObject& o = objects[static_cast<size_t>(i)];
            const float angle = o.phase + o.speed / o.radius * seconds;
            const Vector3d at(o.centre[0] + o.radius * std::cos(angle),
                              o.centre[1] + o.radius * std::sin(angle), 100.0);
            // Facing along the round: a quarter turn on from the radius.
            const int32_t heading =
                static_cast<int32_t>((angle / 6.2831853f + 0.25f) * 65536.0f) & 0xFFFF;
            const int32_t angles[3] = {0, 0, heading};
            (void)engine->SetPosRot(o.sequences[0], 0, at, angles);
            for (engine3d::E3DHandle sequence : o.sequences) {
                (void)engine->RenderMeshSequence(sequence, kStep, eye);
            }
        }
        (void)front->FinishWorldDraw(kStep);
    }
    void OnDeviceRestored(float, float) override {}

    std::vector<MovingObject> objects;
    int shown = 0;
    float seconds = 0;
};

// The scene the benchmarks draw, alive while they run (inside RunShell).
struct Scene {
    KNShell* shell = nullptr;
    CapturingDirect3D* d3d = nullptr;
    WorldModule* module = nullptr;
};
Scene* gScene = nullptr;

// Waits until the device's frame is done: its context, then glFinish.
void FinishDeviceFrame() {
    gScene->d3d->device->Gl().MakeCurrent();
    glFinish();
}

bool StepFrame() {
    if (gScene->shell->StepFrame() != 0) {
        return false;
    }
    FinishDeviceFrame();
    return true;
}

void WritePng(const std::string& name, const std::vector<uint32_t>& pixels) {
    const char* folder = std::getenv("KORVANE_FRAME_BENCH_PNG");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    const std::string path = std::string(folder) + "/" + name;
    if (!render_probe::WritePng(path, kWidth, kHeight, pixels)) {
        std::fprintf(stderr, "frame_gl_bench: could not write %s\n", path.c_str());
    }
}

// The device's last presented picture, A8R8G8B8 rows top first.
std::vector<uint32_t> DevicePixels() {
    std::vector<uint32_t> image;
    uint32_t w = 0, h = 0;
    if (!render_probe::ReadFront(*gScene->d3d->device, image, w, h) || w != kWidth ||
        h != kHeight) {
        image.clear();
    }
    return image;
}

void BM_SampleMapFrame(benchmark::State& state) {
    if (gScene == nullptr) {
        state.SkipWithError("the sample map did not load");
        return;
    }
    gScene->module->shown = static_cast<int>(state.range(0));
    for (int i = 0; i < 3; ++i) {  // what a change of count makes or loads
        (void)StepFrame();
    }
    for (auto _ : state) {
        if (!StepFrame()) {
            state.SkipWithError("a frame failed");
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SampleMapFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of `count` objects as the device received it, drawn again by hand.
std::unique_ptr<HandWrittenFrame> CaptureFrame(int count, size_t* draws) {
    gScene->module->shown = count;
    for (int i = 0; i < 3; ++i) {
        (void)StepFrame();
    }
    gScene->d3d->device->StartCapture();
    (void)StepFrame();
    gScene->d3d->device->StopCapture();
    *draws = gScene->d3d->device->draws.size();
    if (std::getenv("KORVANE_FRAME_BENCH_DRAWS") != nullptr) {
        std::map<std::string, std::pair<int, long>> kinds;
        for (const framebench::CapturedDraw& d : gScene->d3d->device->draws) {
            char key[128];
            std::snprintf(key, sizeof key,
                          "fvf %x stride %u idx %d up %d tex %d blend %d fog %d light %d", d.fvf,
                          d.stride, d.indexed, d.vertexBuffer == 0, d.texture != 0, d.blend, d.fog,
                          d.lighting);
            kinds[key].first++;
            kinds[key].second += d.count;
        }
        for (auto& [k, v] : kinds) {
            std::fprintf(stderr, "%5d draws %8ld verts/indices: %s\n", v.first, v.second,
                         k.c_str());
        }
    }
    WritePng("ours_" + std::to_string(count) + ".png", DevicePixels());
    gScene->d3d->device->Gl().MakeCurrent();
    auto frame = std::make_unique<HandWrittenFrame>(gScene->d3d->device->draws, kWidth, kHeight);
    if (frame->error.empty()) {
        frame->Frame();
        WritePng("hand_" + std::to_string(count) + ".png", frame->ReadPixels());
    }
    return frame;
}

void BM_HandWrittenGlFrame(benchmark::State& state) {
    if (gScene == nullptr) {
        state.SkipWithError("the sample map did not load");
        return;
    }
    size_t draws = 0;
    std::unique_ptr<HandWrittenFrame> frame =
        CaptureFrame(static_cast<int>(state.range(0)), &draws);
    if (!frame->error.empty()) {
        state.SkipWithError(frame->error.c_str());
        return;
    }
    for (auto _ : state) {
        frame->Frame();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_HandWrittenGlFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Soldiers (a body with its head on the body's head bone) and buggies,
// alternately, each on a round of its own in front of the camera.
std::vector<MovingObject> MakeObjects(engine3d::Engine3d& engine) {
    std::vector<MovingObject> objects;
    for (int i = 0; i < kMostObjects; ++i) {
        MovingObject o;
        const bool soldier = i % 2 == 0;
        if (soldier) {
            const engine3d::E3DHandle body = engine.CreateMeshSequence(InternName("aumlite"));
            const engine3d::E3DHandle head =
                engine.CreateMeshSequence(InternName("AUlite_m_head_a"));
            if (body.IsNull() || head.IsNull()) {
                return {};
            }
            (void)engine.AttachSequence(head, body, InternName("bip01_head"));
            o.sequences = {body, head};
        } else {
            const engine3d::E3DHandle buggy =
                engine.CreateMeshSequence(InternName(samplecontent::kVehicleType));
            if (buggy.IsNull()) {
                return {};
            }
            o.sequences = {buggy};
        }
        // A grid of rounds over the plateau between 25 and 145 units ahead.
        const int column = i % 20;
        const int row = i / 20;
        o.centre[0] = 1024.0f - 57.0f + 6.0f * static_cast<float>(column);
        o.centre[1] = 930.0f + 12.0f * static_cast<float>(row);
        o.radius = soldier ? 1.5f : 3.0f;
        o.speed = soldier ? 1.5f : 8.0f;
        o.phase = 6.2831853f * static_cast<float>(i) / 7.0f;
        objects.push_back(std::move(o));
    }
    return objects;
}

// The program's start-up steps on the scripted window and the off-screen GL
// device; its shell turn loads the map, makes the objects and runs the
// benchmarks.
class FrameHooks final : public ProcessStartupHooks {
public:
    const char* failure = nullptr;

    void CreateApplication() override {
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
        InputDeviceSet::Get().SetDevices(&mInput);
        mShell = std::make_unique<KNShell>();
        KNShell& shell = *mShell;
        CapturingDirect3D* d3d = nullptr;
        shell.SetPlatform(std::make_unique<platform::device::ScriptedAppWindow>(),
                          [&d3d]() -> std::unique_ptr<platform::device::Direct3D> {
                              auto made = std::make_unique<CapturingDirect3D>();
                              d3d = made.get();
                              return made;
                          });
        if (shell.CreateMainWindow(false) != 0 || d3d == nullptr || d3d->device == nullptr) {
            failure = "the window or the off-screen GL device could not be made";
            return;
        }
        KorvaneEngine* front = KorvaneEngine::Instance();
        if (front == nullptr || !front->LoadMap(InternName("sample"))) {
            failure = "the map did not start loading";
            return;
        }
        for (int frame = 0; frame < 1000 && !front->IsMapLoaded(); ++frame) {
            (void)shell.StepFrame();
        }
        if (!front->IsMapLoaded()) {
            failure = "the map did not load";
            return;
        }
        mModule.objects = MakeObjects(*engine3d::Engine3d::Instance());
        if (mModule.objects.empty()) {
            failure = "the objects' meshes did not load";
            return;
        }
        Scene scene{&shell, d3d, &mModule};
        gScene = &scene;
        benchmark::RunSpecifiedBenchmarks(reporter);
        gScene = nullptr;
        for (const MovingObject& o : mModule.objects) {
            for (auto it = o.sequences.rbegin(); it != o.sequences.rend(); ++it) {
                (void)engine3d::Engine3d::Instance()->ReleaseMeshSequence(*it);
            }
        }
        mModule.objects.clear();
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

    benchmark::BenchmarkReporter* reporter = nullptr;

private:
    WorldModule mModule;
    platform::input::ScriptedInputDevices mInput;
    std::unique_ptr<Korvane> mApp;
    std::unique_ptr<engine3d::Engine3d> mEngine;
    std::unique_ptr<KNShell> mShell;
};

}  // namespace

int main(int argc, char** argv) {
    // Headless: no sound device is opened.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The rasterizer runs as many threads as the cores the bench may use
    // (taskset), not one per core of the machine.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&cores)).c_str(), 0);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SampleFolder folder;
    if (!folder.Ready()) {
        return 1;
    }
    benchratio::CollectingReporter reporter;
    FrameHooks hooks;
    hooks.reporter = &reporter;
    Startup startup({"", 0, nullptr}, hooks);
    if (startup.Run() != Startup::kExitNormal || hooks.failure != nullptr) {
        std::fprintf(stderr, "frame_gl_bench: %s\n",
                     hooks.failure != nullptr ? hooks.failure : "the start-up failed");
        return 1;
    }
    benchratio::PrintComparisons(
        reporter,
        {
            {"sample map, 50 moving objects vs hand-written GL (time)",
             "BM_SampleMapFrame/50/real_time", "BM_HandWrittenGlFrame/50/real_time", "", false,
             "1024 x 768 off screen on llvmpipe; the hand-written frame draws the draws our "
             "frame sent, with the device's own buffers and textures"},
            {"sample map, 200 moving objects vs hand-written GL (time)",
             "BM_SampleMapFrame/200/real_time", "BM_HandWrittenGlFrame/200/real_time", "", false},
            {"ours 50 objects vs ours 200 (time)", "BM_SampleMapFrame/50/real_time",
             "BM_SampleMapFrame/200/real_time", "", true,
             "below 1: the frame of 200 costs more; beside the next row, how much more"},
            {"hand-written 50 objects vs 200 (time)", "BM_HandWrittenGlFrame/50/real_time",
             "BM_HandWrittenGlFrame/200/real_time", "", true},
        });
    benchmark::Shutdown();
    return 0;
}
