// 500 model instances of a three-bone rigid model drawn for one frame each
// iteration: half near the eye (every frame animated), half far (stepped in
// whole 0.04 s steps), with the level of detail chosen from a curve, the
// bones refreshed and the meshes queued, then the frame ended on the
// recording device.  Beside it the plain loop one would write for the same
// work: a distance test, a level from a threshold list, three matrices
// chained per instance, and an entry pushed to a draw list.
#include "SequenceDrawBench.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/LODCurveFactory.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "support/RecordingEngine.h"
#include "support/SkinnedTriangleModel.h"

namespace sequencebench {
namespace {

constexpr int kInstances = 500;
constexpr float kFrame = 1.0f / 60.0f;

MeshFile Model() {
    using benchsupport::SkeletonBone;
    return benchsupport::SkinnedTriangleModel(
        "walker", "walker_body",
        {SkeletonBone("Bip01", -1, 0), SkeletonBone("Bip01_Spine", 0, 1),
         SkeletonBone("Bip01_Head", 1, 1)});
}

struct Scene {
    Scene() : bench("korvane_sequence_bench") {
        std::filesystem::create_directories(bench.folder / "Models");
        (void)benchsupport::WriteModel(bench.folder / "Models", Model());
        DataBaseManager::GetInstance().AddPath("Models");
        bench.StartEngine();
        engine3d::Engine3d* engine = bench.engine.get();
        engine3d::RenderCore& core = engine->GetRenderCore();
        core.SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
        core.SetProjection(1.5707964f, 0.75f, 1.0f, 1000.0f);
        const char* begin[] = {"lod_begin", "walker"};
        engine->GetLODCurveFactory()->HandleToken(0, 2, begin);
        const char* curve[] = {"lod_curve", "10", "40"};
        engine->GetLODCurveFactory()->HandleToken(1, 3, curve);
        const char* package[] = {"ap_begin", "moves"};
        engine->GetAnimationPackageFactory()->HandleToken(0, 2, package);
        engine3d::MeshSequenceFactory& factory = *engine->GetMeshSequenceFactory();
        for (int i = 0; i < kInstances; ++i) {
            engine3d::MeshSequence* s = factory.CreateMeshSequence(InternName("walker"));
            const float d = i % 2 == 0 ? 10.0f : 60.0f;
            s->SetPos(0, {float(i % 20) - 10.0f, 0, d});
            (void)s->AttachAnimationSystem(InternName("moves"),
                                           *engine->GetAnimationPackageFactory());
            sequences.push_back(s);
        }
    }
    benchsupport::RecordingEngine bench;
    std::vector<engine3d::MeshSequence*> sequences;
};

void BM_SequenceDraw(benchmark::State& state) {
    static Scene scene;
    int32_t turn = 0;
    for (auto _ : state) {
        const int32_t angles[3] = {0, 0, (turn += 37) & 16383};
        for (engine3d::MeshSequence* s : scene.sequences) {
            s->SetRot(1, angles, true);
            s->RenderMeshSequence({0, 0, 0}, kFrame);
        }
        (void)scene.bench.engine->EndScene();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

// The plain form: per instance a level, three chained matrices and an entry.
struct PlainScene {
    struct Entry {
        const Matrix* world;
        int level;
    };
    PlainScene() {
        for (int i = 0; i < kInstances; ++i) {
            const float d = i % 2 == 0 ? 10.0f : 60.0f;
            positions.push_back({float(i % 20) - 10.0f, 0, d});
            worlds.emplace_back();
            accumulated.push_back(0);
        }
    }
    void Frame(int32_t turn) {
        entries.clear();
        Matrix spin;
        spin.SetRotationAngles(0, 0, turn & 16383);
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vector3d& p = positions[i];
            const float d2 = p.x * p.x + p.y * p.y + p.z * p.z;
            const float d = std::sqrt(d2) * 1.5707964f;
            const int level = d < 10 ? 0 : d < 40 ? 1 : 2;
            if (d2 > 400.0f) {
                accumulated[i] += kFrame;
                if (accumulated[i] > 0.04f) {
                    accumulated[i] = std::fmod(accumulated[i], 0.04f);
                }
            }
            Matrix root;
            root.SetIdentity();
            root.SetTranslation(p);
            Matrix spine = spin;
            spine.SetTranslation({0, 0, 1});
            worlds[i][0] = root;
            worlds[i][1] = spine * root;
            Matrix head;
            head.SetIdentity();
            head.SetTranslation({0, 0, 1});
            worlds[i][2] = head * worlds[i][1];
            entries.push_back({&worlds[i][1], level});
        }
    }
    std::vector<Vector3d> positions;
    std::vector<std::array<Matrix, 3>> worlds;
    std::vector<float> accumulated;
    std::vector<Entry> entries;
};

void BM_PlainDraw(benchmark::State& state) {
    static PlainScene scene;
    int32_t turn = 0;
    for (auto _ : state) {
        scene.Frame(turn += 37);
        benchmark::DoNotOptimize(scene.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}

}  // namespace

void RegisterSequenceDraw() {
    benchmark::RegisterBenchmark("BM_SequenceDraw", BM_SequenceDraw);
    benchmark::RegisterBenchmark("BM_PlainDraw", BM_PlainDraw);
}

}  // namespace sequencebench
