// The engine front's terrain queries over files our surface writer makes:
// point queries inside one block (the last-block shortcut), spread over
// 32 blocks (the block map), spread over 64 blocks (least-recently-used
// eviction and file reads), the dominant surface of a 64 x 64 area, the
// ground pick among gathered triangles, and ground-cover picks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/SurfaceFactory.h"
#include "surfacewriter/SurfaceWriter.h"

namespace {

// Writes a map of 8 x 8 surface blocks to a temporary folder, loads it through the surface factory
// and times queries on it. The scene is a function-local static: the first benchmark that needs it
// pays for the set-up before its timed loop, and later ones share the factory's state, cached
// blocks included. The surface and ground-cover benchmarks must call Scene() before they use a
// factory; the ground pick needs no scene, as it builds its own triangles.
void Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

struct Terrain {
    Terrain() {
        folder = std::filesystem::temp_directory_path() / "korvane_terrain_bench";
        std::filesystem::create_directories(folder / "surfaces");
        const std::filesystem::path dir = folder / "surfaces";
        Save(dir / "map01.srf", BuildSurfaceNamesFile({"dirt", "jungle_grass", "base", "road"}));
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                std::vector<std::pair<int, uint32_t>> texels;
                for (int i = 0; i < 128 * 128; i += 7) {
                    // Each seventh texel is set, with surfaces cycling 1, 4, 3, 2 as i goes 0, 7,
                    // 14, 21, so a block holds a mixture over its fill value.
                    texels.push_back({i, SurfaceTexelWord(uint8_t(1 + i % 4), 0, 20, 12, 4)});
                }
                Save(dir / SurfaceFactory::BlockFileName("map01", column, row),
                     BuildSurfaceBlock(column * 256, row * 256, SurfaceTexelWord(2), texels));
            }
        }
        const std::string distribution =
            "df_begin jungle_grass\ndf_flora tuft 2\ndf_flora fern 1\ndf_mesh rock 1\ndf_end\n";
        Save(dir / "distribution.lst", {distribution.begin(), distribution.end()});
        // The files are complete by now; the manager and its path must be in place before
        // LoadForMap looks for the map.
        DataBaseManager::CreateInstance(folder.string()).allowLooseReads = true;
        DataBaseManager::GetInstance().AddPath("surfaces");
        SurfaceFactory::Instance().LoadForMap("map01");
    }
    ~Terrain() {
        // Reverse order of the set-up: the factory lets go of the map while the manager still
        // exists, and the folder goes last. The error_code overload keeps a failed removal from
        // throwing out of a destructor.
        SurfaceFactory::Instance().Unload();
        DataBaseManager::DestroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

Terrain& Scene() {
    static Terrain terrain;
    return terrain;
}

// Sums the surfaces at 4096 pseudo-random points in [0, span) on both axes. The seed is the
// caller's, so each pass goes on to new points while every run repeats the same sequence. The low
// 8 bits are dropped because they repeat with a short period: seed 1 becomes 2745024, shifted
// 10722, which gives x = 226 for a span of 256.
int64_t QueryRun(SurfaceFactory& surfaces, uint32_t& seed, int span) {
    int64_t sum = 0;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 214013u + 2531011u;
        const int32_t x = int32_t((seed >> 8) % uint32_t(span));
        seed = seed * 214013u + 2531011u;
        const int32_t y = int32_t((seed >> 8) % uint32_t(span));
        SurfaceTexel texel;
        int32_t special = 0;
        sum += surfaces.GetSurfaceAt(x, y, texel, special) ? texel.surface : 0;
    }
    return sum;
}

void Query(benchmark::State& state, int span) {
    Scene();
    SurfaceFactory& surfaces = SurfaceFactory::Instance();
    uint32_t seed = 1;
    // The first pass reads the blocks; the timed ones find them cached
    // (unless the span holds more than 32).
    benchmark::DoNotOptimize(QueryRun(surfaces, seed, span));
    for (auto _ : state) {
        benchmark::DoNotOptimize(QueryRun(surfaces, seed, span));
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}

void BM_SurfaceQueryOneBlock(benchmark::State& state) {
    Query(state, 256);
}
BENCHMARK(BM_SurfaceQueryOneBlock);

void BM_SurfaceQueryCachedBlocks(benchmark::State& state) {
    Query(state, 256 * 5);  // 25 blocks: all stay cached
}
BENCHMARK(BM_SurfaceQueryCachedBlocks);

// With points spread evenly and half the blocks kept, about one query in two misses, some 2,000
// block reads a pass; hence the millisecond unit.
void BM_SurfaceQueryEvicting(benchmark::State& state) {
    Query(state, 256 * 8);  // 64 blocks, 32 kept: files are read again
}
BENCHMARK(BM_SurfaceQueryEvicting)->Unit(benchmark::kMillisecond);

void BM_DominantSurface(benchmark::State& state) {
    Scene();
    SurfaceFactory& surfaces = SurfaceFactory::Instance();
    for (auto _ : state) {
        // The area stays within the block at column 1, row 1, which covers 256 to 511 on both
        // axes.
        benchmark::DoNotOptimize(surfaces.GetDominantSurface(300, 300, 64, 64));
    }
}
BENCHMARK(BM_DominantSurface);

void BM_GroundPick(benchmark::State& state) {
    std::vector<GroundTriangle> list;
    for (int i = 0; i < state.range(0); ++i) {
        const float z = float(i);
        list.push_back(CollisionSystem::MakeTriangle({-5, -5, z}, {5, -5, z}, {0, 5, z}));
    }
    // The point lies inside every triangle's outline, halfway up the stack: with 8 triangles at
    // heights 0 to 7 it is at 4, so outline alone rules none out.
    const Vector3d p(0.5f, 0.25f, float(state.range(0)) * 0.5f);
    for (auto _ : state) {
        Vector3d normal;
        benchmark::DoNotOptimize(CollisionSystem::PickGround(list, p, normal));
    }
}
BENCHMARK(BM_GroundPick)->Arg(8)->Arg(64)->Arg(512);

void BM_GroundCoverPick(benchmark::State& state) {
    Scene();
    CommandParser parser;
    GroundCoverFactory factory(nullptr);
    const StringRef surface = InternName("jungle_grass");
    float x = 0;
    for (auto _ : state) {
        // Moves on each iteration, so the picks are not timed at one repeated position.
        x += 1.5f;
        benchmark::DoNotOptimize(factory.PickFlora(surface, x, 2 * x));
        benchmark::DoNotOptimize(factory.MeshValue(x, x));
    }
}
BENCHMARK(BM_GroundCoverPick);

}  // namespace
