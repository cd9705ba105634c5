// One physics frame of 100 active crates resting on a ground patch of
// 2,000 triangles: the cost of Process as the game session calls it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/Physics_C.h"
#include "packwriter/PackWriter.h"

namespace {

// A 1 m grid of 1,000 squares (2,000 triangles) at height 0.
std::vector<physkit::Triangle> GroundPatch() {
    std::vector<physkit::Triangle> triangles;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The patch spans -20 to 20 in x and -12.5 to 12.5 in y, which leaves a margin around
            // the crates, placed from -10 to 8.
            const float x0 = static_cast<float>(x) - 20.0f;
            const float y0 = static_cast<float>(y) - 12.5f;
            // Both halves of a square are wound anticlockwise seen from above, so their normals
            // point up.
            triangles.push_back({{x0, y0, 0}, {x0 + 1, y0, 0}, {x0 + 1, y0 + 1, 0}, 0});
            triangles.push_back({{x0, y0, 0}, {x0 + 1, y0 + 1, 0}, {x0, y0 + 1, 0}, 0});
        }
    }
    return triangles;
}

void BM_ProcessFrameOf100Crates(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "korvane_physics_bench";
    std::filesystem::create_directories(folder);
    const std::string text = "phys_model apc\nphys_box root 10 0.5 0.5 0.5\n";
    PackWriter pack;
    pack.AddFile("physics.lst", std::vector<uint8_t>(text.begin(), text.end()));
    // The pack has to be on disk before the database manager opens it by its bare name, "physics".
    if (!pack.Write((folder / "physics.pak").string())) {
        state.SkipWithError("the pack could not be written");
        return;
    }
    CommandParser parser;
    DataBaseManager::CreateInstance(folder.string()).OpenPack("physics");
    PhysicsFactory_C* factory = PhysicsFactory_C::Instance();
    const std::vector<physkit::Triangle> ground = GroundPatch();
    for (int i = 0; i < 100; ++i) {
        Physics_C* crate = factory->CreatePhysics({}, InternName("apc"));
        if (crate == nullptr) {
            state.SkipWithError("no instance");
            // Leaves only the setup loop. After SkipWithError the timed loop doesn't run, but the
            // cleanup at the end still does.
            break;
        }
        crate->ActivateModel();
        // Each crate gets the whole list. The vector lives until the function returns, after the
        // factory is destroyed, so the pointer stays valid throughout.
        crate->SetTerrainTriangles(ground.data(), static_cast<int32_t>(ground.size()));
        // Ten rows of ten, 2 apart: crate 37 goes to (4, -4).
        crate->WarpToPosition({static_cast<float>(i % 10) * 2.0f - 10.0f,
                               static_cast<float>(i / 10) * 2.0f - 10.0f, 0.3f},
                              false);
    }
    for (auto _ : state) {
        // The small addition keeps rounding from leaving the step short of a sixtieth of a second.
        factory->Process(1.0f / 60.0f + 0.0001f);
        // Resting crates would leave the simulation; the frame measured is
        // the busy one.
        for (Physics_C* crate : factory->ActiveInstances()) {
            crate->EnableAll();
        }
    }
    // The factory goes first, then the database with its open pack, and only then the folder that
    // holds the pack.
    PhysicsFactory_C::DestroyInstance();
    DataBaseManager::DestroyInstance();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProcessFrameOf100Crates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
