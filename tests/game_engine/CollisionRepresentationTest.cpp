/*
 * Packs small hand-built collision chunks into a temporary data.pak, loads them by name and checks
 * both the parsed primitives and what they report through the mesh callback. Serve has to run
 * before Load, because it creates the DataBaseManager singleton and opens the pack in it. The
 * recorder keeps reports in call order, and the tests index into that order.
 */
#include "game_engine/CollisionRepresentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "game_engine/E3D_MeshCallback.h"
#include "meshchunkwriter/MeshChunkWriter.h"
#include "packwriter/PackWriter.h"
#include "support/AssetTestFolder.h"

namespace engine3d {
namespace {

// Flattens the callbacks into one list, so the two sizes depend on the kind: radius and 0 for a
// sphere, height and radius for a cylinder, maximum x and y for a box. A box has no centre here;
// that field holds its minimum corner.
struct MeshRecorder : E3D_MeshCallback {
    struct Shape {
        char kind;
        Vector3d centre;
        float size0, size1;
        uint32_t owner;
    };
    std::vector<Shape> shapes;
    std::vector<Vector3d> corners;

    void OnSphere(const Vector3d& c, float r, uint32_t, uint32_t owner) override {
        shapes.push_back({'s', c, r, 0, owner});
    }
    void OnCylinder(const Vector3d& c, float h, float r, uint32_t, uint32_t owner) override {
        shapes.push_back({'c', c, h, r, owner});
    }
    void OnOrientedBox(const Matrix&, const Vector3d& min, const Vector3d& max, uint32_t,
                       uint32_t owner) override {
        shapes.push_back({'b', min, max.x, max.y, owner});
    }
    // Triangles carry no owner and go to their own list, three corners apiece, so they never shift
    // the indices into shapes.
    void OnTriangle(Material*, const Vector3d& a, const Vector3d& b, const Vector3d& c) override {
        corners.insert(corners.end(), {a, b, c});
    }
};

// Writes the head shared by all kinds and returns the payload so the caller can append the part
// that differs: four floats for kind 0, six for 1, five for 2, a triangle count for 3.
MeshChunkPayload& Primitive(MeshChunkPayload& p, const char* name, uint32_t kind) {
    return p.Text(name).U32(kind).Floats({0, 0, 0, 1, 1, 1});
}

class CollisionRepresentationTest : public ::testing::Test {
protected:
    AssetTestFolder folder;
    Matrix identity;

    void SetUp() override { identity.SetIdentity(); }
    // Runs before the folder member is destroyed, so the manager is gone first and the next test
    // starts without this pack.
    void TearDown() override { DataBaseManager::DestroyInstance(); }

    // A failed ASSERT here leaves only this helper, not the test that called it.
    void Serve(const std::string& name, MeshChunkPayload crep, uint8_t minor = 0) {
        ChunkWriter writer;
        MeshChunkWriter(writer).AddChunk("crep", std::move(crep), 1, minor);
        PackWriter pack(1);
        pack.AddFile(name, writer.Build());
        ASSERT_TRUE(pack.Write(folder / "data.pak"));
        DataBaseManager::CreateInstance(folder.Path()).OpenPack("data");
    }

    // Six primitives: spheres (one named twice), a box, a cylinder, a
    // triangle mesh of one triangle and one without triangles.
    static MeshChunkPayload SixPrimitives(const char* firstLine) {
        MeshChunkPayload p;
        p.Text(firstLine).U32(6);
        Primitive(p, "ball", 0).Floats({1, 2, 3, 1});
        Primitive(p, "crate", 1).Floats({0, 0, 0, 2, 2, 2});
        Primitive(p, "post", 2).Floats({0, 0, 0, 1, 1});
        // The six floats after the count come back as triangleBoxes[0]; the nine on the next line
        // are the corners.
        Primitive(p, "ramp", 3).U32(1).Floats({0, 0, 0, 1, 1, 0});
        p.Floats({0, 0, 0, 1, 0, 0, 1, 1, 0}).U32(0).U32(0).U32(0);
        Primitive(p, "flat", 3).U32(0);
        Primitive(p, "ball", 0).Floats({5, 5, 5, 2});
        return p;
    }
};

TEST_F(CollisionRepresentationTest, ReadsPrimitivesAndReportsThemWithTheirOwner) {
    // The chunk says TOWER while the load asks for tower, so the names must match regardless of
    // case.
    Serve("tower.crp", SixPrimitives("TOWER"));
    auto crp = CollisionRepresentation::Load("tower");
    ASSERT_EQ(crp->GetCount(), 6);
    EXPECT_EQ(crp->GetPrimitive(0)->radiusSquared, 1.0f);
    EXPECT_EQ(crp->GetPrimitive(3)->triangleBoxes[0].max[1], 1.0f);
    EXPECT_TRUE(crp->GetPrimitive(4)->triangles.empty());
    // The name index holds the later "ball".
    EXPECT_EQ(crp->Find("ball"), crp->GetPrimitive(5));

    MeshRecorder recorder;
    Matrix world = identity;
    world.SetTranslation({100, 0, 0});
    BoundingBox query;  // touches the triangle's box at x = 1 only
    query.min[0] = 1, query.min[1] = 0, query.min[2] = -1;
    query.max[0] = 3, query.max[1] = 1, query.max[2] = 1;
    crp->PerformCallbacks(world, identity, recorder, 0, 7, query);
    // Six primitives give four shapes: two balls, the crate and the post. The ramp arrives as
    // corners and the flat mesh reports nothing. The last ball spans y 3 to 7, outside the query's
    // 0 to 1, and is still expected.
    ASSERT_EQ(recorder.shapes.size(), 4u);
    EXPECT_EQ(recorder.shapes[0].centre.x, 101.0f);
    // The owner passed in is multiplied by 256 and the primitive index added: 7 * 256 + 5 = 1797
    // for the last ball.
    EXPECT_EQ(recorder.shapes[0].owner, 7u * 256);
    EXPECT_EQ(recorder.shapes[3].owner, 1797u);  // primitive 5 of owner 7
    ASSERT_EQ(recorder.corners.size(), 3u);
    EXPECT_EQ(recorder.corners[1].x, 101.0f);
}

TEST_F(CollisionRepresentationTest, ScaledReportsScaleTheSizes) {
    Serve("tower.crp", SixPrimitives("tower"));
    auto crp = CollisionRepresentation::Load("tower");
    MeshRecorder recorder;
    crp->PerformScaledCallbacks(identity, {2, 1, 3}, recorder, 0, 9);
    ASSERT_EQ(recorder.shapes.size(), 4u);
    EXPECT_EQ(recorder.shapes[0].size0, 3.0f);  // sphere radius 1 by max(2, 3)
    EXPECT_EQ(recorder.shapes[1].size0, 4.0f);  // box maximum x 2 by 2
    EXPECT_EQ(recorder.shapes[2].size0, 3.0f);  // cylinder height 1 by 3
    EXPECT_EQ(recorder.shapes[2].size1, 2.0f);  // and radius 1 by 2
    EXPECT_EQ(recorder.corners.size(), 3u);
}

TEST_F(CollisionRepresentationTest, WrongNameVersionOrCountsLeaveItEmpty) {
    struct Case {
        const char* line;
        uint8_t minor;
        uint32_t count;
    };
    // The third case holds one readable ball but claims 50,000,000, and the count must still be 0,
    // not 1.
    for (const Case& c : {Case{"other", 0, 1}, Case{"tower", 1, 1}, Case{"tower", 0, 50000000}}) {
        MeshChunkPayload p;
        p.Text(c.line).U32(c.count);
        Primitive(p, "ball", 0).Floats({1, 2, 3, 1});
        Serve("tower.crp", std::move(p), c.minor);
        EXPECT_EQ(CollisionRepresentation::Load("tower")->GetCount(), 0) << c.line;
        DataBaseManager::DestroyInstance();
    }
    // A triangle count beyond the chunk keeps the primitive without a shape.
    MeshChunkPayload p;
    p.Text("tower").U32(1);
    Primitive(p, "ramp", 3).U32(0x10000000);
    Serve("tower.crp", std::move(p));
    auto crp = CollisionRepresentation::Load("tower");
    ASSERT_EQ(crp->GetCount(), 1);
    EXPECT_TRUE(crp->GetPrimitive(0)->triangles.empty());
    // A missing file is an empty representation too.
    EXPECT_EQ(CollisionRepresentation::Load("nothing")->GetCount(), 0);
}

}  // namespace
}  // namespace engine3d
