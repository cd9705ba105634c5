/*
 * Checks reads from a single combined-mesh entry without touching disk. A test writes words and
 * strings into one UberMesh, takes the bytes with GetBuild and hands them to a second UberMesh
 * through OpenEntry, which then reads from the main stream and the separate bulk block. The same
 * path carries collision shapes from a chunk file into an entry and back out as a copy. One
 * further test attaches a vertex pool to an UberMesh and watches the monitor calls that decoding
 * makes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/AssetFile.h"
#include "game_engine/CollisionRepresentation.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/render/VertexBuffer.h"
#include "game_engine/render/VertexPool.h"
#include "meshchunkwriter/MeshChunkWriter.h"

namespace engine3d {
namespace {

// The main stream holds just the word 7 and the string "door", so the third read has nothing left
// and must fail instead of running into other bytes. The five bulk bytes have their own cursor.
TEST(UberMeshEntryTest, ReadsStopAtTheEntryEnd) {
    UberMesh build(InternName("build"));
    build.WriteU32(7);
    build.WriteString("door");
    UberMesh file(InternName("file"));
    file.OpenEntry(build.GetBuild(), {1, 2, 3, 4, 5});
    uint32_t value = 0;
    std::string text;
    EXPECT_TRUE(file.ReadU32(value));
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(file.ReadString(text));
    EXPECT_EQ(text, "door");
    EXPECT_FALSE(file.ReadU32(value));
    EXPECT_TRUE(file.IsEntryExhausted());

    // TakeBulk moves the cursor and PeekBulk does not. After two bytes are taken, the peek points
    // at the value 3 and three bytes remain, so a request for four returns null and leaves the
    // count at 3.
    EXPECT_EQ(*file.TakeBulk(2), 1);
    EXPECT_EQ(*file.PeekBulk(3), 3);
    EXPECT_EQ(file.TakeBulk(4), nullptr);
    EXPECT_EQ(file.GetBulkLeft(), 3u);

    // A string whose length runs past the entry is refused.
    UberMesh shortFile(InternName("short"));
    shortFile.OpenEntry({9, 'a', 'b'}, {});
    EXPECT_FALSE(shortFile.ReadString(text));
}

struct Counting : PerformanceMonitorLink {
    std::vector<int> started, stopped;
    void StartCounter(int id) override { started.push_back(id); }
    void StopCounter(int id) override { stopped.push_back(id); }
};

// AddPosition alone starts no counter. Reading position 2 through the attached pool decodes the
// data, and that must give exactly one start and one stop, both with the same id.
TEST(UberMeshEntryTest, DecodingIsTimedAsUberRebuild) {
    UberMesh uber(InternName("timed"));
    for (int i = 0; i < 3; ++i) {
        uber.AddPosition({float(i), 0, 0});
    }
    Counting monitor;
    uber.SetMonitor(&monitor);
    VertexBufferManager buffers;
    RawVertexPool pool(buffers);
    pool.AttachToUber(uber, 3);
    Vector3d p;
    pool.GetPosition(2, p);
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_EQ(monitor.started, (std::vector<int>{perfcounter::kUberRebuild}));
    EXPECT_EQ(monitor.stopped, (std::vector<int>{perfcounter::kUberRebuild}));
}

// Records what PerformCallbacks reports. Spheres and cylinders share one list, so the order of the
// radii also shows the order in which the shapes were visited.
struct Shapes : E3D_MeshCallback {
    std::vector<float> radii;
    int triangles = 0;
    void OnSphere(const Vector3d&, float r, uint32_t, uint32_t) override { radii.push_back(r); }
    void OnCylinder(const Vector3d&, float, float r, uint32_t, uint32_t) override {
        radii.push_back(r);
    }
    void OnTriangle(Material*, const Vector3d&, const Vector3d&, const Vector3d&) override {
        ++triangles;
    }
};

// The payload holds a sphere of radius 1, a cylinder whose last float 0.5 is its radius, and a
// one-triangle mesh. The chunk says "Crate" and the reader is named "crate", so the name match
// must ignore case.
TEST(UberMeshEntryTest, CollisionCopiesReadBackFromTheCombinedMesh) {
    MeshChunkPayload p;
    p.Text("Crate").U32(3);
    p.Text("ball").U32(0).Floats({0, 0, 0, 1, 1, 1}).Floats({0, 0, 0, 1});
    p.Text("post").U32(2).Floats({0, 0, 0, 1, 1, 1}).Floats({0, 0, 0, 2, 0.5f});
    p.Text("ramp").U32(3).Floats({0, 0, 0, 1, 1, 1}).U32(1).Floats({0, 0, 0, 1, 1, 0});
    p.Floats({0, 0, 0, 1, 0, 0, 1, 1, 0}).U32(0).U32(0).U32(0);
    ChunkWriter writer;
    MeshChunkWriter(writer).AddChunk("crep", std::move(p));
    AssetFile chunks(InternName("crate.crp"), writer.Build(), true);
    CollisionRepresentation original(InternName("crate"));
    UberMesh build(InternName("build"));
    original.Read(chunks, &build);
    ASSERT_EQ(original.GetCount(), 3);

    UberMesh file(InternName("file"));
    file.OpenEntry(build.GetBuild(), {});
    auto copy = CollisionRepresentation::LoadFromUber(InternName("crate"), file);
    ASSERT_EQ(copy->GetCount(), 3);
    EXPECT_NE(copy->Find(InternName("ramp")), nullptr);
    Matrix identity;
    identity.SetIdentity();
    // A box from -10 to 10 surrounds the three shapes, which lie within a few units of the origin,
    // so none of them is culled before its callback.
    BoundingBox everything;
    everything.min[0] = everything.min[1] = everything.min[2] = -10;
    everything.max[0] = everything.max[1] = everything.max[2] = 10;
    Shapes shapes;
    copy->PerformCallbacks(identity, identity, shapes, 0, 7, everything);
    EXPECT_EQ(shapes.radii, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(shapes.triangles, 1);

    // Another mesh's chunk writes the 0 word, which reads back empty.
    AssetFile again(InternName("crate.crp"), writer.Build(), true);
    CollisionRepresentation other(InternName("barrel"));
    UberMesh none(InternName("none"));
    other.Read(again, &none);
    EXPECT_EQ(none.GetBuild(), (std::vector<uint8_t>{0, 0, 0, 0}));
    UberMesh noneFile(InternName("noneFile"));
    noneFile.OpenEntry(none.GetBuild(), {});
    EXPECT_EQ(CollisionRepresentation::LoadFromUber(InternName("barrel"), noneFile)->GetCount(), 0);

    // A count beyond the entry is refused before allocating.
    UberMesh huge(InternName("huge"));
    // These writes imitate a saved representation: a presence word of 1, the name, then a count of
    // 0x10000000 with no shapes behind it. The result is an empty object, not a null pointer, so
    // callers can still ask for its count.
    huge.WriteU32(1);
    huge.WriteString("crate");
    huge.WriteU32(0x10000000);
    UberMesh hugeFile(InternName("hugeFile"));
    hugeFile.OpenEntry(huge.GetBuild(), {});
    EXPECT_EQ(CollisionRepresentation::LoadFromUber(InternName("crate"), hugeFile)->GetCount(), 0);
}

}  // namespace
}  // namespace engine3d
