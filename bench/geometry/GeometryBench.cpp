// The geometry side of a frame, each beside what a user would write without
// the engine's structures:
// - queueing and flushing 10,000 sections of 200 materials through the mesh
//   render's material buckets, beside collecting the sections in a vector and
//   sorting it by material before drawing;
// - skinning 32 instances of 500 vertices through a dynamic mesh batch into
//   the render core's dynamic buffers and drawing them, beside a plain
//   two-bone loop into an array;
// - segment queries against a box tree over 8,192 triangles, beside testing
//   every triangle.
// The draws go to a render core without a device (sections) or to the
// recording device (skinning), so the figures are the engine's own work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/files/AssetFile.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/DynamicMeshBatch.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/render/RenderCore.h"
#include "meshchunkwriter/MeshChunkWriter.h"
#include "platform/device/RecordingDirect3D.h"
#include "support/Ratios.h"

namespace {

using namespace engine3d;
namespace dev = platform::device;

constexpr int kSections = 10000;
constexpr int kMaterials = 200;

// 200 opaque materials and 10,000 sections spread over them.
struct QueueScene {
    // The members are built in this order and destroyed in reverse: the factory takes the core's
    // address and the materials take the factory, so both must be constructed before what uses
    // them.
    RenderCore core;
    MaterialFactory factory{MaterialLinks{&core}};
    VertexBufferManager buffers;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<MeshSection>> sections;
    std::vector<Matrix> worlds;

    QueueScene() {
        for (int m = 0; m < kMaterials; ++m) {
            const std::string name = "bench_" + std::to_string(m);
            materials.push_back(std::make_unique<Material>(factory, InternName(name.c_str())));
            materials.back()->pipeline = MaterialPipeline::Opaque;
        }
        // Sized once and never resized afterwards, because the benchmarks hand out pointers to its
        // elements.
        worlds.resize(kSections);
        for (int i = 0; i < kSections; ++i) {
            sections.push_back(std::make_unique<MeshSection>());
            worlds[size_t(i)].SetIdentity();
        }
    }
    // Spreads neighbouring sections over different materials, so the queue order is far from
    // sorted. 7919 % 200 is 119, which shares no factor with 200: sections 0, 1 and 2 get
    // materials 0, 119 and 38, and each material ends up with 50 sections.
    Material* MaterialOf(int i) const { return materials[size_t((i * 7919) % kMaterials)].get(); }
};

void BM_QueueAndFlushSections(benchmark::State& state) {
    QueueScene scene;
    MeshRender render(&scene.core);
    for (auto _ : state) {
        for (int i = 0; i < kSections; ++i) {
            render.QueueSection(scene.sections[size_t(i)].get(), &scene.worlds[size_t(i)],
                                scene.MaterialOf(i), nullptr);
        }
        // Both flushes belong to the timed work, as the plain version also draws within its loop.
        render.FlushMeshQueues();
        render.FlushLateMeshQueue();
    }
    // Both sides of a pair must count the same items per iteration, since main compares them by
    // this rate. The cast comes first so that the product is formed in 64 bits.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSections);
}
BENCHMARK(BM_QueueAndFlushSections);

void BM_PlainSortedSections(benchmark::State& state) {
    QueueScene scene;
    struct Entry {
        MeshSection* section;
        const Matrix* world;
        Material* material;
    };
    // Kept outside the loop: clear() leaves the capacity in place, so after the first iteration
    // the vector no longer has to grow.
    std::vector<Entry> entries;
    for (auto _ : state) {
        entries.clear();
        for (int i = 0; i < kSections; ++i) {
            entries.push_back(
                {scene.sections[size_t(i)].get(), &scene.worlds[size_t(i)], scene.MaterialOf(i)});
        }
        // Sorting by address is enough to bring equal materials together; the order between
        // materials has no meaning. The stable sort keeps the sections of one material in the
        // order they were added.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.material < b.material; });
        for (const Entry& e : entries) {
            scene.core.DrawMeshSection(e.world, nullptr, e.material, nullptr,
                                       e.section->PrepareDraw());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSections);
}
BENCHMARK(BM_PlainSortedSections);

constexpr int kInstances = 32;
constexpr int kVertices = 500;

// Builds the mesh that both skinning benchmarks share. The mesh keeps a bare pointer into the
// caller's index vector, so that vector must outlive the mesh and must not grow afterwards.
std::unique_ptr<MeshSection> SkinnedMesh(VertexBufferManager& buffers,
                                         std::vector<uint16_t>& indices) {
    auto mesh = std::make_unique<MeshSection>(buffers, DeformVertex::kFormat);
    auto& pool = std::get<std::unique_ptr<DeformVertexPool>>(mesh->vertexPool);
    for (int i = 0; i < kVertices; ++i) {
        // Only the first two values change with i; the rest are the same for every vertex, so no
        // vertex takes a different path from its neighbours.
        pool->AddVertex({float(i), float(i % 7), 0, 0, 0, 1, 0, 0, 0, 1, 0.75f});
    }
    (void)pool->Compile(0, 0);
    mesh->vertexCount = pool->GetCount();
    // The last triangle starts at 495 and uses 495, 496 and 497, which gives 166 triangles and 498
    // indices. Vertices 498 and 499 are in the pool without an index to them.
    for (int i = 0; i + 2 < kVertices; i += 3) {
        indices.insert(indices.end(), {uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
    }
    mesh->indices = indices.data();
    mesh->indexCount = int32_t(indices.size());
    return mesh;
}

// Fills exactly two matrices; the array parameter is really a pointer, so the caller must supply
// room for both. The bones differ in rotation and in translation, so a blend of them equals
// neither.
void Palette(Matrix bones[2]) {
    bones[0].SetIdentity();
    bones[0].SetRotationAngles(100, 200, 300);
    bones[0].SetTranslation({1, 2, 3});
    bones[1].SetIdentity();
    bones[1].SetTranslation({4, 5, 6});
}

void BM_SkinBatch(benchmark::State& state) {
    dev::RecordingDirect3D d3d;
    dev::PresentParameters params;
    params.backBufferWidth = 640;
    params.backBufferHeight = 480;
    params.windowed = true;
    std::unique_ptr<dev::Device> device;
    (void)d3d.CreateDevice(0, dev::DeviceType::kHal, nullptr, 0, params, device);
    RenderCore core;
    // The core is given a bare pointer. The device is declared before the core and is therefore
    // destroyed after it.
    core.SetDevice(device.get());
    MaterialFactory factory{MaterialLinks{&core}};
    Material material(factory, InternName("skin"));
    std::vector<uint16_t> indices;
    // The mesh uses the core's own buffer manager and the index vector above; being declared after
    // both, it is destroyed before them.
    auto mesh = SkinnedMesh(core.GetVertexBufferManager(), indices);
    Matrix bones[2];
    Palette(bones);
    const SkinPose pose{bones, 2};
    DynamicMeshUnlitVertex batch(1, &material);
    for (auto _ : state) {
        // The budget lives outside the batch, so it is reset at the start of each iteration rather
        // than carried over from the one before.
        ResetSkinningBudget();
        for (int i = 0; i < kInstances; ++i) {
            batch.AddInstance(core, {bones, mesh.get(), true, nullptr, &pose});
        }
        batch.Flush(core);
        // The device records what it is given; without this the log would go on growing over the
        // iterations. The clearing is inside the timed loop and counts towards the figure.
        d3d.LastDevice()->ClearLog();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kInstances * kVertices);
}
BENCHMARK(BM_SkinBatch);

void BM_PlainSkinLoop(benchmark::State& state) {
    VertexBufferManager buffers;
    std::vector<uint16_t> indices;
    auto mesh = SkinnedMesh(buffers, indices);
    // Points into the mesh's pool, so the mesh has to stay alive throughout the loop.
    const DeformVertex* in =
        std::get<std::unique_ptr<DeformVertexPool>>(mesh->vertexPool)->GetVertices();
    Matrix bones[2];
    Palette(bones);
    // Both outputs are allocated at full size before timing: 32 x 500 = 16,000 vertices and 32 x
    // 498 = 15,936 indices. The loop then writes by position and never allocates.
    std::vector<UnlitVertex> out(size_t(kInstances) * kVertices);
    std::vector<uint16_t> outIndices(size_t(kInstances) * indices.size());
    for (auto _ : state) {
        size_t v = 0, n = 0;
        for (int i = 0; i < kInstances; ++i) {
            // The base wraps at 4096: instance 8 starts at vertex 4000 and keeps that base, while
            // instance 9 starts at 4500 and gets 404. The indices are only written out; nothing
            // here reads vertices through them.
            const auto base = uint16_t(v % 4096);
            for (uint16_t index : indices) {
                outIndices[n++] = uint16_t(index + base);
            }
            // k restarts for each instance while v runs on, so every instance reads the same
            // source vertices and writes its own stretch of the output.
            for (int k = 0; k < kVertices; ++k, ++v) {
                const DeformVertex& s = in[k];
                const Vector3d a = bones[s.bone0].TransformPoint({s.x, s.y, s.z});
                const Vector3d b = bones[s.bone1].TransformPoint({s.x, s.y, s.z});
                // The normal follows the first bone alone; only the position is blended.
                const Vector3d normal = bones[s.bone0].RotateVector({s.nx, s.ny, s.nz});
                const float w = s.weight;
                // A linear blend in which the weight belongs to bone0 and the remainder to bone1.
                // With w = 0.75, a.x = 4 and b.x = 8, x becomes 3 + 2 = 5.
                out[v] = {w * a.x + (1 - w) * b.x,
                          w * a.y + (1 - w) * b.y,
                          w * a.z + (1 - w) * b.z,
                          normal.x,
                          normal.y,
                          normal.z,
                          s.u,
                          s.v};
            }
        }
        // Nothing reads the arrays, so without these two calls the compiler could drop the
        // skinning loop.
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(outIndices.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kInstances * kVertices);
}
BENCHMARK(BM_PlainSkinLoop);

// A 64 x 64 grid of quads (8,192 triangles) in one section, and a box tree
// over it cut at the middle of the longer side down to 8 triangles a leaf.
constexpr int kGrid = 64;

// Holds the same surface twice: as a section with a box tree over it, and as the flat corner list.
// The tree is built on the system and the cache, so it is declared last and destroyed first.
struct TreeScene {
    VertexBufferManager buffers;
    MeshFaceCache cache;
    MeshSystem system{InternName("grid")};
    std::vector<Vector3d> corners;  // three per triangle, for the plain test
    std::unique_ptr<MeshSystemAABB> tree;

    TreeScene() {
        Mesh* mesh = system.FindMesh(InternName("body"), true, meshkind::kBase);
        // Makes the slot that reset(0, ...) fills once the section is complete.
        mesh->sections.resize(1);
        auto section = std::make_unique<MeshSection>(buffers, RawVertex::kFormat);
        auto& pool = std::get<std::unique_ptr<RawVertexPool>>(section->vertexPool);
        // Gives whole heights from 0 to 4, for example 13 % 5 = 3 at (1, 0). The section's
        // vertices and the corner list both use it, which keeps the two query benchmarks on the
        // same surface.
        auto height = [](int x, int y) { return float((x * 13 + y * 7) % 5); };
        // The bounds are inclusive: 64 quads need 65 vertices a side, 4,225 in all, which still
        // fits a 16-bit index. They are stored row by row, and the index arithmetic below depends
        // on that.
        for (int y = 0; y <= kGrid; ++y) {
            for (int x = 0; x <= kGrid; ++x) {
                pool->AddVertex({float(x), float(y), height(x, y)});
            }
        }
        (void)pool->Compile(0, 0);
        section->vertexCount = pool->GetCount();
        std::vector<MeshBspTriangle> triangles;
        for (int y = 0; y < kGrid; ++y) {
            for (int x = 0; x < kGrid; ++x) {
                // With 65 vertices a row, the quad at x = 2, y = 1 has v = 67, right = 68, up =
                // 132 and diagonal = 133. Its two triangles share the edge from v to diagonal.
                const auto v = uint16_t(y * (kGrid + 1) + x);
                const auto right = uint16_t(v + 1), up = uint16_t(v + kGrid + 1),
                           diagonal = uint16_t(v + kGrid + 2);
                triangles.push_back({1, 0, v, right, diagonal});
                triangles.push_back({1, 0, v, diagonal, up});
            }
        }
        for (const MeshBspTriangle& t : triangles) {
            // Entries 2 to 4 of a triangle are its vertex indices. Each is turned back into grid
            // coordinates: 133 % 65 = 3 and 133 / 65 = 2. Build needs this list complete, with
            // triangle t at t * 3.
            for (int k = 2; k < 5; ++k) {
                const int x = t[size_t(k)] % (kGrid + 1), y = t[size_t(k)] / (kGrid + 1);
                corners.push_back({float(x), float(y), height(x, y)});
            }
        }
        mesh->sections.reset(0, std::move(section));

        std::vector<MeshBspNode> nodes;
        std::vector<uint32_t> all(triangles.size());
        for (uint32_t i = 0; i < all.size(); ++i) {
            all[i] = i;
        }
        // The root covers all triangles and lands at index 0, as Build stores a node before its
        // children.
        Build(nodes, all);
        ChunkWriter writer;
        MeshChunkWriter(writer).AddMeshBsp("grid", triangles, nodes);
        // The nodes are written as a chunk and wrapped in a file in memory, so the tree is filled
        // through its own Load, without touching the disk.
        AssetFile file(InternName("grid.msh"), writer.Build(), true);
        tree = std::make_unique<MeshSystemAABB>(system, cache);
        (void)tree->Load(file, nullptr, 0, 0);
    }

    // Appends the node for the listed triangles and, recursively, everything below it, then
    // returns the node's index. The list holds triangle numbers, not corner positions.
    int Build(std::vector<MeshBspNode>& nodes, const std::vector<uint32_t>& list) {
        MeshBspNode node;
        // Starts inside out, so the first corner replaces all six bounds. The first three are the
        // minima, the last three the maxima.
        float box[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
        for (uint32_t t : list) {
            for (int k = 0; k < 3; ++k) {
                const Vector3d& c = corners[t * 3 + uint32_t(k)];
                const float v[3] = {c.x, c.y, c.z};
                for (int a = 0; a < 3; ++a) {
                    box[a] = std::min(box[a], v[a]);
                    box[a + 3] = std::max(box[a + 3], v[a]);
                }
            }
        }
        std::copy(box, box + 6, node.box);
        // The node is remembered by index, not by reference: the recursive calls push to the same
        // vector and may move its storage.
        const int index = int(nodes.size());
        nodes.push_back(node);
        if (list.size() <= 8) {
            nodes[size_t(index)].leaf = true;
            nodes[size_t(index)].triangles = list;
            return index;
        }
        // The longer of x and y is cut, x on a tie; z is never cut, as the surface is nearly flat.
        // The root is 64 x 64, so it is cut in x at 32.
        const int axis = box[3] - box[0] >= box[4] - box[1] ? 0 : 1;
        const float middle = (box[axis] + box[axis + 3]) / 2;
        std::vector<uint32_t> low, high;
        for (uint32_t t : list) {
            const Vector3d& c = corners[t * 3];
            const Vector3d& d = corners[t * 3 + 1];
            const Vector3d& e = corners[t * 3 + 2];
            // A triangle goes to one side only, by the mean of its corners. At the root, one with
            // x of 31, 32 and 32 has 31.67 and goes low. Cuts fall between quads, so both halves
            // are equal and never empty, which ends the recursion: ten levels take 8,192 triangles
            // down to 8.
            const float centre = axis == 0 ? (c.x + d.x + e.x) / 3 : (c.y + d.y + e.y) / 3;
            (centre < middle ? low : high).push_back(t);
        }
        const int first = Build(nodes, low);
        const int second = Build(nodes, high);
        // The links can be set only now, when both subtrees have been stored and their indices are
        // known.
        nodes[size_t(index)].first = first;
        nodes[size_t(index)].second = second;
        return index;
    }
};

constexpr int kQueries = 256;

// Gives points strictly inside the grid, such as (37.3, 53.6) for i = 1. The unequal fractions
// keep them off the quad edges and the diagonals, so no query lands on a shared edge. The pattern
// repeats after 64 queries.
Vector3d QueryPoint(int i) {
    return {float((i * 37) % kGrid) + 0.3f, float((i * 53) % kGrid) + 0.6f, 0};
}

void BM_TreeSegmentQueries(benchmark::State& state) {
    TreeScene scene;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kQueries; ++i) {
            const Vector3d p = QueryPoint(i);
            RayTraceRequest request;
            // A vertical segment from 20 to -20 passes through the whole height range of the
            // surface, 0 to 4.
            hits += scene.tree->SegmentQuery(request, {p.x, p.y, 20}, {p.x, p.y, -20}, nullptr,
                                             nullptr, nullptr)
                        ? 1
                        : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
}
BENCHMARK(BM_TreeSegmentQueries);

// Every triangle, Moller-Trumbore, nearest hit kept.
void BM_PlainSegmentQueries(benchmark::State& state) {
    // Builds the tree as well, though only the corner list is used; this happens before timing
    // starts.
    TreeScene scene;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kQueries; ++i) {
            const Vector3d p = QueryPoint(i);
            const Vector3d origin{p.x, p.y, 20};
            // The direction is the whole segment, not a unit vector, so tt below is a fraction of
            // its length: a surface at z = 4 is met at (20 - 4) / 40 = 0.4, one at z = 0 at 0.5.
            const Vector3d dir{0, 0, -40};
            // 2 stands for no hit; the count after the loop tests against the same value.
            float best = 2.0f;
            for (size_t t = 0; t < scene.corners.size(); t += 3) {
                const Vector3d& a = scene.corners[t];
                const Vector3d e1{scene.corners[t + 1].x - a.x, scene.corners[t + 1].y - a.y,
                                  scene.corners[t + 1].z - a.z};
                const Vector3d e2{scene.corners[t + 2].x - a.x, scene.corners[t + 2].y - a.y,
                                  scene.corners[t + 2].z - a.z};
                const Vector3d h = Vector3d::Cross(dir, e2);
                const float det = e1.x * h.x + e1.y * h.y + e1.z * h.z;
                // A determinant near zero means the segment runs parallel to the triangle's plane;
                // skipping it also avoids dividing by zero below.
                if (std::fabs(det) < 1e-9f) {
                    continue;
                }
                const float inv = 1.0f / det;
                const Vector3d s{origin.x - a.x, origin.y - a.y, origin.z - a.z};
                const float u = inv * (s.x * h.x + s.y * h.y + s.z * h.z);
                // u and v are the point's weights along the two edges from a. Testing u first
                // saves the second cross product for most triangles.
                if (u < 0 || u > 1) {
                    continue;
                }
                const Vector3d q = Vector3d::Cross(s, e1);
                const float v = inv * (dir.x * q.x + dir.y * q.y + dir.z * q.z);
                // u + v above 1 lies beyond the edge opposite a; this also covers v above 1, as u
                // is not negative here.
                if (v < 0 || u + v > 1) {
                    continue;
                }
                const float tt = inv * (e2.x * q.x + e2.y * q.y + e2.z * q.z);
                if (tt >= 0 && tt < best) {
                    best = tt;
                }
            }
            hits += best < 2.0f ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
}
BENCHMARK(BM_PlainSegmentQueries);

}  // namespace

// Each row pairs the engine's benchmark with its plain counterpart. The names are strings that
// must match the registered functions, so renaming a benchmark means changing it here too.
int main(int argc, char** argv) {
    // The counter that the library derives from SetItemsProcessed, so every benchmark named below
    // has to call it.
    const std::string rate = "items_per_second";
    return benchratio::RunAndCompare(
        argc, argv,
        {
            {"queue+flush 10,000 sections vs sort", "BM_QueueAndFlushSections",
             "BM_PlainSortedSections", rate},
            {"skin 32 x 500 vertices vs plain loop", "BM_SkinBatch", "BM_PlainSkinLoop", rate},
            {"box-tree segment queries vs every triangle", "BM_TreeSegmentQueries",
             "BM_PlainSegmentQueries", rate},
        });
}
