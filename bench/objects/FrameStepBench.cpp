// One frame of 64 remote battle frames through their client objects: the
// state animation choice, the remote walking step (speed model, stride,
// the move toward the network's velocity) and the per-frame update, beside
// the plain form a programmer would write instead (a flat array of frames,
// each moved by its velocity with the gait picked from its speed), as a
// ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/GameClock.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/DataBaseManager.h"
#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "support/Ratios.h"
#include "support/RecordingEngine.h"
#include "support/SkinnedTriangleModel.h"

namespace {

constexpr int kFrames = 64;
constexpr float kStep = 1.0f / 60.0f;

// A one-triangle frame with a three-bone skeleton.
MeshFile FrameModel() {
    using benchsupport::SkeletonBone;
    return benchsupport::SkinnedTriangleModel(
        "strider_mesh", "strider_body",
        {SkeletonBone("Bip01", -1, 0), SkeletonBone("Bip01_L_Foot", 0, 1),
         SkeletonBone("Bip01_R_Foot", 0, 1)});
}

struct Scene {
    Scene() {
        const std::filesystem::path& folder = rig.folder;
        std::filesystem::create_directories(folder / "game_objects");
        std::filesystem::create_directories(folder / "Models");
        (void)benchsupport::WriteModel(folder / "Models", FrameModel());
        DataBaseManager::GetInstance().AddPath("Models");
        std::ofstream(folder / "game_objects" / "game_objects_frame.lst")
            << "add_resource strider\n"
               "add_property strider type framevehicle\n"
               "add_property strider meshsequence strider_mesh\n"
               "add_property strider maxhealth 3000\n"
               "add_property strider movement_run_forwards_speed 10\n"
               "add_property strider water_check_necessary false\n";
        AsciiDatabaseReader::SetLooseText(true);
        PropertiesManager::SetGameObjectsDatabase(
            std::make_unique<Resource>(InternName("game_objects"), folder.string()));
        rig.StartEngine();
        manager = std::make_unique<ClientGameObjectManager>(nullptr, nullptr);
        (void)manager->Initialize();
        RegisterClientObjects(ClientObjectRegistry::Instance());
        GameClock::Get()->Update();
        // Frames on an 8 x 8 grid, each walking off at 4 m/s in its own
        // direction as its last state message said.
        for (int i = 0; i < kFrames; ++i) {
            GameObject* shared =
                manager->CreateGameObject(StringRef("strider"), static_cast<uint16_t>(i + 1), 0);
            if (shared == nullptr) {
                continue;
            }
            shared->SetActive(true);
            shared->SetHealth(3000.0f);
            shared->SetPosition(Vector3d(float(i % 8) * 12.0f, float(i / 8) * 12.0f, 0.0f));
            auto* frame = dynamic_cast<ClientFrameVehicle*>(ClientGameObject::Of(shared));
            if (frame == nullptr) {
                continue;
            }
            frame->DropLocalBehavior();
            const float a = float(i) * 0.1f;
            frame->SetRemotePhysicsTarget(Vector3d(std::cos(a) * 4.0f, std::sin(a) * 4.0f, 0.0f));
            frame->SetCruiseSpeed(i % 4 == 0 ? 0.0f : 4.0f);
            frames.push_back(frame);
        }
        if (frames.size() != kFrames) {
            std::fprintf(stderr, "only %zu of %d frames were made\n", frames.size(), kFrames);
        }
    }
    ~Scene() {
        frames.clear();
        manager.reset();
        rig.StopEngine();
        PropertiesManager::DestroyGameObjectsDatabase();
    }
    CommandParser console;
    benchsupport::RecordingEngine rig{"korvane_frame_step_bench"};
    std::unique_ptr<ClientGameObjectManager> manager;
    std::vector<ClientFrameVehicle*> frames;
};

// Made on first use and destroyed by main before the process's statics go.
std::unique_ptr<Scene> gScene;

Scene& TheScene() {
    if (!gScene) {
        gScene = std::make_unique<Scene>();
    }
    return *gScene;
}

void BM_RemoteFrameSteps(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        for (ClientFrameVehicle* frame : scene.frames) {
            frame->SelectRemoteAnimation();
            frame->WalkStepRemote(kStep, true);
            (void)frame->Update(kStep);
        }
    }
    state.counters["frames"] = static_cast<double>(scene.frames.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.frames.size()));
}
BENCHMARK(BM_RemoteFrameSteps);

// The plain form: the same 64 frames as a flat array moved by their
// velocity, the heading turned toward it and the gait picked from the speed.
void BM_PlainFrameSteps(benchmark::State& state) {
    struct Plain {
        float x, y, z, vx, vy, speed, heading;
        int gait;
    };
    std::vector<Plain> frames;
    for (int i = 0; i < kFrames; ++i) {
        const float a = float(i) * 0.1f;
        frames.push_back({float(i % 8) * 12.0f, float(i / 8) * 12.0f, 0.0f, std::cos(a) * 4.0f,
                          std::sin(a) * 4.0f, i % 4 == 0 ? 0.0f : 4.0f, 0.0f, 0});
    }
    for (auto _ : state) {
        for (Plain& f : frames) {
            f.x += f.vx * kStep;
            f.y += f.vy * kStep;
            const float target = std::atan2(f.vy, f.vx);
            f.heading += (target - f.heading) * 0.1f;
            f.gait = f.speed > 0.1f ? 1 : f.speed < -0.1f ? 2 : 0;
        }
        benchmark::DoNotOptimize(frames.data());
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
}
BENCHMARK(BM_PlainFrameSteps);

}  // namespace

int main(int argc, char** argv) {
    const int status = benchratio::RunAndCompare(
        argc, argv,
        {{"64 remote frames, one frame of steps", "BM_RemoteFrameSteps", "BM_PlainFrameSteps",
          "items_per_second", true,
          "ours: client objects (state choice, remote walk step, update); peer: flat array"}});
    gScene.reset();
    return status;
}
