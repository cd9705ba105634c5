// The per-map world questions, each beside what a user would write without
// the paged or run-length form:
// - terrain heights with every page resident, beside a plain 8 MB array;
// - terrain heights with 6 pages kept while reads wander over 16 pages
//   (pages evicted and read back from the swap file);
// - water levels from run-length rows, beside a plain array of cells;
// - the mount point among 200 zip lines, beside testing every terminus.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/math/CRandom.h"
#include "knclient/world/TerrainMap.h"
#include "knclient/world/WaterMap.h"
#include "knclient/world/ZipLineManager.h"
#include "support/Ratios.h"
#include "worldwriter/WorldWriter.h"

namespace {

// Lookups in one pass. The rates and the swap counter are all based on it, so they are per query,
// not per pass.
constexpr int kQueries = 4096;

// A temp folder holding mapbench.trn, opened as the asset database.
struct Content {
    Content() {
        // mkdtemp writes the chosen name over the trailing X characters, so this must be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/korvane-worlddata-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made != nullptr ? made : "/tmp";
        worldwriter::TerrainMapWriter writer;
        // Each page is filled from its own number, so pages differ in content.
        for (int page = 0; page < 256; ++page) {
            writer.FillPage(page, uint16_t(page));
        }
        const std::vector<uint8_t> bytes = writer.Build();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the database is opened on the folder.
        std::ofstream(folder + "/mapbench.trn", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        DataBaseManager::CreateInstance(folder).allowLooseReads = true;
    }
    ~Content() {
        // The database goes first, while the folder it was opened on still exists.
        DataBaseManager::DestroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};

// The same span and seed give the same points, so a benchmark and its baseline answer identical
// queries. The generator is local, so no call affects another.
std::vector<Vector3d> Points(float span, uint32_t seed) {
    CRandom random;
    random.Seed(seed);
    std::vector<Vector3d> points;
    for (int i = 0; i < kQueries; ++i) {
        points.emplace_back(float(random.Next()) / float(CRandom::kMax) * span,
                            float(random.Next()) / float(CRandom::kMax) * span, 0.0f);
    }
    return points;
}

void TerrainHeights(benchmark::State& state, int pagesKept, float span) {
    // Declared before map, so the database and the folder that holds the swap file are still there
    // when the map is destroyed.
    Content content;
    TerrainMap map;
    map.SetSwapFolder(content.folder);
    map.Load("mapbench", pagesKept);
    const std::vector<Vector3d> points = Points(span, 7);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const Vector3d& p : points) {
            sum += map.GetHeight(p);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
    // An average over the whole run: 8,192 swap reads in two passes of 4,096 queries would show as
    // 1.
    state.counters["swap_reads_per_query"] =
        double(map.GetSwapReads()) / double(state.iterations() * kQueries);
}

void BM_TerrainHeightResident(benchmark::State& state) {
    // Keeps 256 pages, as many as Content writes, so no page has to make room for another. The
    // span of 8191 stays just inside the 8,192-unit map.
    TerrainHeights(state, 256, 8191.0f);
}
BENCHMARK(BM_TerrainHeightResident);

// Reads over a 2,048-unit square (16 pages) with 6 pages kept.
void BM_TerrainHeightEvicting(benchmark::State& state) {
    TerrainHeights(state, 6, 2047.0f);
}
BENCHMARK(BM_TerrainHeightEvicting);

void BM_PlainHeightArray(benchmark::State& state) {
    // One sample per 4 units gives 2048 a side, and at two bytes each that is 8 MB. All samples
    // are equal, so only the cost of the lookup is compared, not the heights.
    std::vector<uint16_t> samples(2048u * 2048u, 0x8123);
    const std::vector<Vector3d> points = Points(8191.0f, 7);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const Vector3d& p : points) {
            const int c = int(p.x) / 4;
            const int r = int(p.y) / 4;
            // Row-major index: the point (8191, 10) is column 2047 of row 2, or sample 6143. The
            // mask keeps the low ten bits, so 0x8123 reads as 0x123, which is 291.
            sum += float(samples[size_t(r) * 2048 + size_t(c)] & 0x3FF);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PlainHeightArray);

// An 8,192-unit map of 32-unit cells: every row has six lakes.
std::vector<uint8_t> LakeRows() {
    worldwriter::WaterMapWriter writer(8192, 32);
    worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({3.0f, 7.5f});
    for (auto& row : layer.rows) {
        row.clear();
        for (int lake = 0; lake < 6; ++lake) {
            row.push_back({false, 0, 30});
            row.push_back({true, uint32_t(lake % 2), 12});
        }
        // The runs of a row must add up to 8192 / 32 = 256 cells. Six lakes take 6 * (30 + 12) =
        // 252, so this last dry run is 4 cells long.
        row.push_back({false, 0, 256 - 6 * 42});
    }
    writer.SetFirstLayer(layer);
    return writer.Build();
}

void BM_WaterLevel(benchmark::State& state) {
    WaterMap water;
    const std::vector<uint8_t> bytes = LakeRows();
    water.ReadBytes(bytes.data(), bytes.size());
    const std::vector<Vector3d> points = Points(8191.0f, 11);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const Vector3d& p : points) {
            float height = 0.0f;
            bool second = false;
            // The call is complete before height is read, because a conditional expression
            // evaluates its condition first. Dry points add 0.
            sum += water.GetWaterLevel(p, height, second) ? height : 0.0f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_WaterLevel);

void BM_PlainWaterCells(benchmark::State& state) {
    std::vector<float> cells(256u * 256u, -1.0f);
    // Every third cell is wet and the rest hold -1 for dry. The layout differs from LakeRows, so
    // the two sums aren't meant to agree.
    for (size_t i = 0; i < cells.size(); i += 3) {
        cells[i] = 7.5f;
    }
    const std::vector<Vector3d> points = Points(8191.0f, 11);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const Vector3d& p : points) {
            // The span of 8191 keeps both indices at 255 or below: 8191 / 32 = 255.
            const float level = cells[size_t(int(p.y) / 32) * 256 + size_t(int(p.x) / 32)];
            sum += level > 0.0f ? level : 0.0f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PlainWaterCells);

// 200 lines spread over the map, each 40 units long.
std::vector<std::vector<Vector3d>> Lines() {
    // A fixed seed, so the manager and the plain search get the same lines.
    CRandom random;
    random.Seed(3);
    std::vector<std::vector<Vector3d>> lines;
    for (int i = 0; i < 200; ++i) {
        const float x = float(random.Next()) / float(CRandom::kMax) * 8000.0f;
        const float y = float(random.Next()) / float(CRandom::kMax) * 8000.0f;
        lines.push_back({Vector3d(x, y, 50.0f), Vector3d(x + 40.0f, y, 30.0f)});
    }
    return lines;
}

void BM_FindMountPoint(benchmark::State& state) {
    ZipLineManager zip;
    const auto lines = Lines();
    for (const auto& line : lines) {
        auto path = std::make_unique<ObjectPath>();
        for (const Vector3d& p : line) {
            path->AddPoint(p);
        }
        // The path is moved into the manager, so each line needs a path of its own.
        zip.AddPath(std::move(path));
    }
    std::vector<Vector3d> points = Points(8000.0f, 5);
    // Puts 1,024 of the 4,096 points exactly on the start of a line. The others keep z = 0, far
    // below the ends at 50 and 30.
    for (size_t i = 0; i < points.size(); i += 4) {
        points[i] = lines[i % lines.size()][0];  // some soldiers at a terminus
    }
    for (auto _ : state) {
        int32_t found = 0;
        for (const Vector3d& p : points) {
            bool atStart = false;
            found += zip.FindMountPoint(p, atStart);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_FindMountPoint);

// Measures both ends of all 200 lines for each point and keeps the nearest one in reach. A point
// with no match adds -1 to the sum.
void BM_PlainEveryTerminus(benchmark::State& state) {
    const auto lines = Lines();
    std::vector<Vector3d> points = Points(8000.0f, 5);
    for (size_t i = 0; i < points.size(); i += 4) {
        points[i] = lines[i % lines.size()][0];
    }
    for (auto _ : state) {
        int32_t found = 0;
        for (const Vector3d& p : points) {
            float best = FLT_MAX;
            int32_t index = -1;
            for (size_t i = 0; i < lines.size(); ++i) {
                for (const Vector3d& end : {lines[i].front(), lines[i].back()}) {
                    const float dx = end.x - p.x;
                    const float dy = end.y - p.y;
                    const float d = dx * dx + dy * dy;
                    // An end counts within 0.5 units across the ground, compared as 0.25 squared,
                    // and 0.25 units in height. The strict test against best keeps the earlier
                    // line on a tie.
                    if (d <= 0.25f && std::abs(end.z - p.z) <= 0.25f && d < best) {
                        best = d;
                        index = int32_t(i);
                    }
                }
            }
            found += index;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PlainEveryTerminus);

}  // namespace

// Both terrain rows share one baseline, so their ratios show what evicting pages costs beyond the
// paged lookup itself.
int main(int argc, char** argv) {
    const std::string rate = "items_per_second";
    return benchratio::RunAndCompare(
        argc, argv,
        {
            {"resident terrain heights vs plain array", "BM_TerrainHeightResident",
             "BM_PlainHeightArray", rate},
            {"evicting terrain heights vs plain array", "BM_TerrainHeightEvicting",
             "BM_PlainHeightArray", rate},
            {"water level vs plain cells", "BM_WaterLevel", "BM_PlainWaterCells", rate},
            {"mount point among 200 lines vs every terminus", "BM_FindMountPoint",
             "BM_PlainEveryTerminus", rate},
        });
}
