// One frame of the deferred queues: 1,024 entries in each of the six queues
// (sprites, trails, beams, streaks, beams with end values, late ribbons)
// turned into quads of four materials' batches and drawn on the recording
// device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/engine3d/AsciiDatabase.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/effects/PointTrail.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/SpriteBatches.h"
#include "game_engine/textures/TextureSource.h"
#include "platform/device/RecordingDirect3D.h"
#include "platform/device/RecordingShaderRuntime.h"

namespace {

namespace dev = platform::device;
using namespace engine3d;

// Entry i takes material i % 4, so a full queue of 1,024 entries gives each material 256 of them,
// and neighbouring entries never share one.
constexpr int kMaterials = 4;
// 16 is a multiple of kMaterials, so trail t meets only material t % 4. Each trail is queued 64
// times in a frame.
constexpr int kTrails = 16;

// Members are destroyed in reverse order, so the pipelines, materials and lights go before the
// core whose pointer or reference they were given, and the core goes before the device.
struct QueueScene {
    std::filesystem::path root;
    CommandParser parser;
    dev::RecordingDirect3D d3d;
    std::unique_ptr<dev::Device> device;
    TextureSource textures;
    dev::RecordingShaderRuntime shaders;
    std::unique_ptr<RenderCore> core;
    std::unique_ptr<LightFactory> lights;
    std::unique_ptr<MaterialFactory> materials;
    std::unique_ptr<SpritePipeline> sprites;
    std::unique_ptr<ScreenPipeline> screens;
    std::vector<Material*> used;
    std::vector<PointTrail*> trails;

    QueueScene() {
        char pattern[] = "/tmp/deferred_queues_XXXXXX";
        // mkdtemp writes the unique suffix over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        root = mkdtemp(pattern);
        // The stage setups name-derived materials refer to, as loose records.
        std::filesystem::create_directories(root / "stages");
        for (const char* setup : {"default0", "disable1", "disable2", "disable3", "disable4",
                                  "stage0", "stage1", "stage0a", "stage0_outside", "map_clamp"}) {
            // The temporary stream closes at the end of the statement, so each record is complete
            // on disk before the database root points here.
            std::ofstream(root / "stages" / (std::string("stages_") + setup + ".lst"))
                << "sc_begin " << setup << "\nsc_end\n";
        }
        // The new flag is OR-ed into the current ones, so flags set elsewhere stay on.
        AsciiDatabase::SetEngineFlags(AsciiDatabase::GetEngineFlags() |
                                      AsciiDatabase::kTextModeFlag);
        SetEngineDatabaseRoot(root.string());
        dev::PresentParameters params;
        params.backBufferWidth = 1024;
        params.backBufferHeight = 768;
        params.windowed = true;
        (void)d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr,
                               dev::create::kMixedVertexProcessing, params, device);
        core = std::make_unique<RenderCore>();
        core->SetScreenWidth(1024);
        core->SetScreenHeight(768);
        core->SetDevice(device.get());
        core->SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
        // The angle is a quarter turn in radians, and 0.75 is 768 / 1024, matching the back
        // buffer.
        core->SetProjection(1.5707964f, 0.75f, 1.0f, 1000.0f);
        core->SetViewport(0, 0, 1023, 767);
        lights = std::make_unique<LightFactory>(core.get());
        // The links hold plain pointers to members of this scene, which therefore have to exist
        // before the factory is made.
        MaterialLinks links;
        links.core = core.get();
        links.textures = &textures;
        links.lights = lights.get();
        links.shaders = &shaders;
        materials = std::make_unique<MaterialFactory>(links);
        sprites = std::make_unique<SpritePipeline>(*core);
        screens = std::make_unique<ScreenPipeline>(*core);
        core->GetDeferredQueues().SetPipelines(sprites.get(), screens.get());
        for (int m = 0; m < kMaterials; ++m) {
            used.push_back(
                materials->LocateMaterial(InternName(("deferred_" + std::to_string(m)).c_str())));
        }
        // Trail t is a straight column of 16 points at x = t, with y running from 0 to 15 and z
        // fixed at 20.
        for (int t = 0; t < kTrails; ++t) {
            PointTrail* trail = NewPointTrail(16, 1.0f, 1.0f, 0, nullptr);
            for (int p = 0; p < 16; ++p) {
                (void)trail->AddPoint({float(t), float(p), 20.0f}, 0.01f);
            }
            trails.push_back(trail);
        }
    }
    // This body runs before any member is destroyed. The materials are released here while the
    // core, textures, lights and shaders still exist, and before the database root is cleared and
    // its directory deleted. The trails are held by raw pointer, so they need the explicit
    // DeletePointTrail.
    ~QueueScene() {
        for (PointTrail* trail : trails) {
            DeletePointTrail(trail);
        }
        materials.reset();
        SetEngineDatabaseRoot("");
        std::filesystem::remove_all(root);
    }

    void Fill() {
        DeferredRenderQueues& q = core->GetDeferredQueues();
        // One call offers kCapacity entries to each queue, which is why the results of the queue
        // calls are ignored.
        for (int i = 0; i < DeferredRenderQueues::kCapacity; ++i) {
            Material* material = used[size_t(i % kMaterials)];
            // The entries form a 32 by 32 grid centred near the axis: entry 33 lands at x = -15, y
            // = -15, and entry 1,023 at x = 15, y = 15.
            const float x = float(i % 32) - 16.0f, y = float(i / 32) - 16.0f;
            SpriteQueueEntry sprite;
            sprite.material = material;
            sprite.position = {x, y, 30.0f};
            sprite.size = sprite.heightFactor = 0.5f;
            sprite.angle = i * 37;
            // Odd entries are centred and even ones are not, so both cases are mixed within the
            // queue.
            sprite.centred = (i & 1) != 0;
            (void)q.QueueSprite(sprite);
            TrailQueueEntry trail;
            trail.material = material;
            trail.trail = trails[size_t(i % kTrails)];
            (void)q.QueueTrail(trail);
            // The same entry goes to both the beam and the late ribbon queue; p0 keeps its
            // default.
            BeamQueueEntry beam;
            beam.material = material;
            beam.p1 = {0, 0, 2};
            beam.width = 0.2f;
            beam.offset = {x, y, 25.0f};
            (void)q.QueueBeam(beam);
            (void)q.QueueLateRibbon(beam);
            TwoPointBeamEntry streak;
            streak.material = material;
            streak.p0 = {x, y, 25.0f};
            streak.p1 = {x, y + 1.0f, 26.0f};
            streak.width = 0.1f;
            (void)q.QueueTwoPointBeam(streak);
            EndValueBeamEntry ends;
            ends.material = material;
            // These beams share the streak's end points and width.
            ends.p0 = streak.p0;
            ends.p1 = streak.p1;
            ends.width = 0.1f;
            ends.u1 = 1.0f;
            (void)q.QueueEndValueBeam(ends);
        }
    }
};

void BM_DeferredQueuesFrame(benchmark::State& state) {
    // The static scene is built once, on the first call, however often the library calls this
    // function to settle its iteration count.
    static QueueScene scene;
    for (auto _ : state) {
        scene.Fill();
        benchmark::DoNotOptimize(scene.core->FlushRenderQueues());
        // The recorder logs the calls of the frame; clearing it each time keeps the log from
        // growing with the iterations. The filling and this clearing are both inside the timed
        // loop.
        dev::RecordingDevice* recorder = scene.d3d.LastDevice();
        recorder->ClearLog();
    }
    // Six queues of 1,024 entries make 6,144 items per iteration.
    state.SetItemsProcessed(state.iterations() * 6 * DeferredRenderQueues::kCapacity);
}
BENCHMARK(BM_DeferredQueuesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
