// The spatial world, each beside what a user would write without it:
// - moving 2,000 sphere packs through the grid, beside updating positions in
//   a map by guid;
// - a grid ray walk among 2,000 sphere packs, beside testing every sphere;
// - a range-search update over 2,000 listeners with 64 searches, beside
//   measuring every pair for those searches;
// - a quad-tree ray trace over 4,096 placed boxes, beside testing every box;
// - a zone gather of 2,000 triangles, beside filtering a vector of them;
// - a physics step of 200 bodies, beside a loop testing every pair.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/CRandom.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/world/CollisionZone.h"
#include "game_engine/world/FastPhysics.h"
#include "game_engine/world/QuadTree.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/SpherePackFactory.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "game_engine/world/WorldGeometry.h"
#include "support/Ratios.h"

namespace {

using namespace engine3d;

// Number of packs, and also of positions and listeners. Guids are i + 1, so they run from 1 to
// 2000 and none is 0.
constexpr int kPacks = 2000;

// Each call takes one draw from r. Callers put their calls inside braces, which C++ evaluates left
// to right, so a fixed seed gives the same x, y and z every time.
float Coordinate(CRandom& r, float span) {
    return float(r.Next()) / float(CRandom::kMax) * span;
}

// Does nothing on a message, so the range-search benchmark times the search and not the handling
// of its results.
struct Listener : E3D_SpherePackMessageInterface {
    void Receive(int32_t, const SpherePackInfo*, int32_t) override {}
};

// 2,000 sphere packs over a 2,048-unit square.
struct PackWorld {
    // Declared before factory, whose initializer takes its address. Members are destroyed in
    // reverse order, so search also outlives the factory that points to it.
    RangeSearchManager search;
    SpherePackFactory factory{{nullptr, &search, nullptr}};
    std::vector<SpherePack*> packs;
    std::vector<Vector3d> positions;
    // An int can't convert to a Listener, so these braces pick the count constructor. The vector
    // is never resized afterwards, which keeps the addresses given to the search manager valid.
    std::vector<Listener> listeners{kPacks};

    PackWorld() {
        // The fixed seed gives every benchmark that builds a PackWorld the same layout, so both
        // sides of a comparison work on equal data.
        CRandom r(7);
        for (int i = 0; i < kPacks; ++i) {
            positions.push_back({Coordinate(r, 2048), Coordinate(r, 2048), 0});
            packs.push_back(factory.CreateSpherePack(positions.back(), 2, nullptr, i + 1, "x"));
        }
    }
};

void BM_SpherePackMove(benchmark::State& state) {
    PackWorld world;
    float step = 0;
    for (auto _ : state) {
        step += 0.5f;
        for (int i = 0; i < kPacks; ++i) {
            const Vector3d& p = world.positions[size_t(i)];
            // The target is the starting position plus the running step, and positions itself
            // isn't changed. On the tenth pass, a pack that began at x = 100 goes to x = 105.
            world.factory.Move(*world.packs[size_t(i)], {p.x + step, p.y, p.z});
        }
    }
    state.SetItemsProcessed(state.iterations() * kPacks);
}
BENCHMARK(BM_SpherePackMove);

void BM_PlainMapMove(benchmark::State& state) {
    PackWorld world;
    std::map<int32_t, Vector3d> byGuid;
    for (int i = 0; i < kPacks; ++i) {
        // The map is filled before timing starts, so the assignments in the timed loop overwrite
        // existing nodes and allocate no new ones.
        byGuid[i + 1] = world.positions[size_t(i)];
    }
    float step = 0;
    for (auto _ : state) {
        step += 0.5f;
        for (int i = 0; i < kPacks; ++i) {
            const Vector3d& p = world.positions[size_t(i)];
            byGuid[i + 1] = {p.x + step, p.y, p.z};
        }
        benchmark::DoNotOptimize(byGuid);
    }
    state.SetItemsProcessed(state.iterations() * kPacks);
}
BENCHMARK(BM_PlainMapMove);

// Counting gives the walk a visible result while adding almost nothing to the cost of each
// callback.
struct CountHits : E3D_SpherePackCallback {
    int hits = 0;
    void OnCandidate(const Vector3d&, const Vector3d&, float, const Vector3d&,
                     SpherePack&) override {
        ++hits;
    }
};

void BM_GridRayWalk(benchmark::State& state) {
    PackWorld world;
    CountHits hits;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i) {
            // The 16 rays start at x = 0 and y = 0, 128, up to 1920, so they are spread over the
            // whole square. BM_PlainRayEverySphere uses the same starts, direction and length.
            world.factory.RayWalk({0, float(i) * 128, 0}, {1, 0, 0}, 400, hits);
        }
    }
    benchmark::DoNotOptimize(hits.hits);
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_GridRayWalk);

// Tests 16 rays against 2,000 spheres, or 32,000 tests a pass, but counts 16 items as the grid
// walk does. That makes both rates rays per second.
void BM_PlainRayEverySphere(benchmark::State& state) {
    PackWorld world;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i) {
            for (const Vector3d& c : world.positions) {
                Vector3d entry;
                hits += worldgeo::RaySphere({0, float(i) * 128, 0}, {1, 0, 0}, 400, c, 4, entry);
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_PlainRayEverySphere);

void BM_RangeSearchUpdate(benchmark::State& state) {
    PackWorld world;
    for (int i = 0; i < kPacks; ++i) {
        (void)world.search.SetSpherePackListener(*world.packs[size_t(i)],
                                                 &world.listeners[size_t(i)], 0, 1, 1);
    }
    // Every pack can be found, but only the first 64 also search. At eight searches an update, a
    // full round takes eight updates.
    for (int i = 0; i < 64; ++i) {
        (void)world.search.SetSpherePackRangeSearch(*world.packs[size_t(i)], 1, 50, 2);
    }
    // This update runs before the timed loop, so the work of the first one stays out of the
    // measurement.
    world.search.Update(0.0f);
    for (auto _ : state) {
        // Eight searches each update, as the round robin runs them.
        world.search.Update(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_RangeSearchUpdate);

void BM_PlainRangeEveryPair(benchmark::State& state) {
    PackWorld world;
    std::vector<int> found;
    int next = 0;
    for (auto _ : state) {
        for (int s = 0; s < 8; ++s) {
            const Vector3d& c = world.positions[size_t(next)];
            // next carries over between passes, so successive passes take centres 0 to 7, then 8
            // to 15, and wrap from 63 back to 0. These are the positions of the 64 packs that
            // search in BM_RangeSearchUpdate.
            next = (next + 1) % 64;
            found.clear();
            for (int i = 0; i < kPacks; ++i) {
                const Vector3d d = world.positions[size_t(i)] - c;
                // Comparing squares avoids a square root: the limit is 52 * 52 = 2704. A pack at
                // exactly 52 units is left out, and the centre's own pack is always found, at
                // distance 0.
                if (d.Dot(d) < 52.0f * 52.0f) {
                    found.push_back(i);
                }
            }
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_PlainRangeEveryPair);

// 4,096 unit boxes placed over the map; a ray that crosses them.
struct BoxWorld {
    // The tree's lookup returns a raw pointer to this mesh, so box is declared first and destroyed
    // last. The lookup also captures this, so a BoxWorld must stay where it was built.
    std::unique_ptr<MeshSystem> box = std::make_unique<MeshSystem>(StringRef("bench_box"));
    std::unique_ptr<QuadTree> tree;
    std::vector<std::array<float, 6>> boxes;

    BoxWorld() {
        box->bounds.max[0] = box->bounds.max[1] = box->bounds.max[2] = 4;
        tree = std::make_unique<QuadTree>(0, 0, 8192, 8192, 6,
                                          [this](const std::string&) { return box.get(); });
        CRandom r(3);
        for (int i = 0; i < 4096; ++i) {
            // Positions stop at 8000, so a box reaches 8004 at most and stays within the 8192
            // given to the tree.
            const Vector3d p{Coordinate(r, 8000), Coordinate(r, 8000), 0};
            (void)tree->AddQuadTree("bench_box", i + 1, p, {1, 1, 1}, {0, 0, 0});
            // Low corner first, then high corner, so axis i has its limits at b[i] and b[i + 3],
            // as BM_PlainRayEveryBox reads them.
            boxes.push_back({p.x, p.y, p.z, p.x + 4, p.y + 4, p.z + 4});
        }
    }
};

void BM_QuadTreeRayTrace(benchmark::State& state) {
    BoxWorld world;
    RayTraceTask task;
    for (auto _ : state) {
        // The ray runs along x at z = 2, halfway up boxes that span z from 0 to 4, so only x and y
        // decide what it meets.
        task.Begin({100, 4000, 2}, {900, 4000, 2}, 0);
        world.tree->RayTrace(task);
        benchmark::DoNotOptimize(task);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuadTreeRayTrace);

// Clips the ray against each box one axis at a time; t0 to t1 is the part of the ray still inside.
// For a box from x = 500 to 504, x gives 400 / 800 = 0.5 and 404 / 800 = 0.505. The box counts if
// 4000 also lies within its y limits. Each box met is counted, not just the nearest.
void BM_PlainRayEveryBox(benchmark::State& state) {
    BoxWorld world;
    int met = 0;
    for (auto _ : state) {
        // d is the end minus the start, 900 - 100 = 800, so t from 0 to 1 covers the same segment
        // as the tree's trace.
        const Vector3d a{100, 4000, 2}, d{800, 0, 0};
        for (const auto& b : world.boxes) {
            float t0 = 0, t1 = 1;
            const float from[3] = {a.x, a.y, a.z}, dir[3] = {d.x, d.y, d.z};
            bool hit = true;
            for (int i = 0; i < 3 && hit; ++i) {
                // With no movement on this axis the division below would be by zero. The
                // coordinate never changes, so it is either within the limits for the whole ray or
                // the box is missed.
                if (dir[i] == 0) {
                    hit = from[i] >= b[size_t(i)] && from[i] <= b[size_t(i) + 3];
                    continue;
                }
                float e = (b[size_t(i)] - from[i]) / dir[i],
                      l = (b[size_t(i) + 3] - from[i]) / dir[i];
                if (e > l)
                    std::swap(e, l);
                // The latest entry and the earliest exit over the axes bound the overlap. Once t0
                // passes t1 nothing is left, and the loop condition skips the remaining axes.
                t0 = std::max(t0, e);
                t1 = std::min(t1, l);
                hit = t0 <= t1;
            }
            met += hit;
        }
        benchmark::DoNotOptimize(met);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainRayEveryBox);

// 2,000 small triangles near the origin.
struct TriangleWorld {
    // The universe is given a pointer to set, so set is declared first and destroyed after it.
    TriangleSet set;
    std::vector<TriangleSet::Triangle> plain;
    Universe universe{{}};
    TriangleWorld() {
        for (int i = 0; i < 2000; ++i) {
            // Lays out 45 triangles a row, 2 units apart. Index 1999 is column 19 of row 44, at x
            // = -7 and y = 43. Corners stay between -45 and 44.5, so all 2,000 lie inside the
            // 50-unit region used by both benchmarks.
            const float x = float(i % 45) * 2 - 45, y = float(i / 45) * 2 - 45;
            set.Add({x, y, 0}, {x + 1.5f, y, 0}, {x, y + 1.5f, 0});
            plain.push_back({{x, y, 0}, {x + 1.5f, y, 0}, {x, y + 1.5f, 0}});
        }
        universe.SetWorld("bench", nullptr, nullptr, &set, nullptr);
    }
};

void BM_ZoneGather(benchmark::State& state) {
    TriangleWorld world;
    CollisionZone zone(&world.universe);
    zone.SetState(0x22);
    zone.SetAcquireRegion({-50, -50, -5}, {50, 50, 5}, 1, 1);
    for (auto _ : state) {
        // Runs before each gather, just as the plain version clears its vector, so a pass starts
        // without the triangles of the last one.
        zone.Clear();
        zone.Acquire({0, 0, 0});
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ZoneGather);

void BM_PlainTriangleFilter(benchmark::State& state) {
    TriangleWorld world;
    std::vector<TriangleSet::Triangle> kept;
    for (auto _ : state) {
        // clear keeps the vector's capacity, so later passes don't allocate again.
        kept.clear();
        for (const auto& t : world.plain) {
            // The length of this product is twice the triangle's area, so a degenerate triangle
            // gives about 0 and is dropped. Here the edges (1.5, 0, 0) and (-1.5, 1.5, 0) give (0,
            // 0, 2.25), which passes.
            const Vector3d n = Vector3d::Cross(t.b - t.a, t.c - t.b);
            if (n.Length() >= 1e-6f && t.a.x >= -50 && t.a.x <= 50 && t.a.y >= -50 && t.a.y <= 50) {
                kept.push_back(t);
            }
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PlainTriangleFilter);

constexpr int kBodies = 200;

void BM_PhysicsStep(benchmark::State& state) {
    auto factory = FastPhysicsFactory::Create(false, 5, nullptr);
    // The step time equals the time passed to Simulate below, so the two must be changed together.
    factory->SetStepTime(0.01f);
    CRandom r(5);
    for (int i = 0; i < kBodies; ++i) {
        FastPhysicsObject* body = factory->CreateObject();
        // Takes three draws for the position and then two for the velocity, the same order and
        // seed as BM_PlainEveryPairStep, so both start from the same bodies.
        body->SetPosition({Coordinate(r, 60), Coordinate(r, 60), Coordinate(r, 60)});
        body->SetVelocity({Coordinate(r, 2) - 1, Coordinate(r, 2) - 1, 0});
    }
    for (auto _ : state) {
        factory->Simulate(0.01f);
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_PhysicsStep);

void BM_PlainEveryPairStep(benchmark::State& state) {
    struct Ball {
        Vector3d p, v;
    };
    std::vector<Ball> balls;
    CRandom r(5);
    for (int i = 0; i < kBodies; ++i) {
        balls.push_back({{Coordinate(r, 60), Coordinate(r, 60), Coordinate(r, 60)},
                         {Coordinate(r, 2) - 1, Coordinate(r, 2) - 1, 0}});
    }
    const float h = 0.01f;
    for (auto _ : state) {
        for (Ball& b : balls) {
            // Velocity is updated before position, so the move at the end of the step already
            // includes this step's gravity.
            b.v.z -= 9.81f * h;
        }
        for (size_t i = 0; i < balls.size(); ++i) {
            // Starting at i + 1 visits each pair once: 200 * 199 / 2 = 19,900 pairs a step.
            for (size_t j = i + 1; j < balls.size(); ++j) {
                const Vector3d n = balls[i].p - balls[j].p;
                const float rel = (balls[i].v - balls[j].v).Dot(n);
                // Acts on pairs within 0.5 units that are closing, which is what a negative rel
                // means. Two balls at the same point give rel = 0, so the division by n.Dot(n) is
                // never reached with zero.
                if (n.Dot(n) <= 0.25f && rel < 0) {
                    // Swaps the two velocities along the line between the balls. With n = (0.4, 0,
                    // 0) and x speeds of -1 and 1, rel is -0.8 and dv is (-2, 0, 0), so the speeds
                    // become 1 and -1.
                    const Vector3d dv = n * (rel / n.Dot(n));
                    balls[i].v -= dv;
                    balls[j].v += dv;
                }
            }
        }
        for (Ball& b : balls) {
            b.p += b.v * h;
        }
        benchmark::DoNotOptimize(balls.data());
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_PlainEveryPairStep);

}  // namespace

// Each row holds a label, a benchmark, its baseline and the counter to compare. The names are
// plain strings, so they must match the registered functions exactly, and both sides of a row must
// count the same kind of item.
int main(int argc, char** argv) {
    const std::string rate = "items_per_second";
    return benchratio::RunAndCompare(
        argc, argv,
        {
            {"sphere-pack move vs map by guid", "BM_SpherePackMove", "BM_PlainMapMove", rate},
            {"grid ray walk vs every sphere", "BM_GridRayWalk", "BM_PlainRayEverySphere", rate},
            {"range-search update vs every pair", "BM_RangeSearchUpdate", "BM_PlainRangeEveryPair",
             rate},
            {"quad-tree ray trace vs every box", "BM_QuadTreeRayTrace", "BM_PlainRayEveryBox",
             rate},
            {"zone gather vs vector filter", "BM_ZoneGather", "BM_PlainTriangleFilter", rate},
            {"physics step of 200 vs every pair", "BM_PhysicsStep", "BM_PlainEveryPairStep", rate},
        });
}
