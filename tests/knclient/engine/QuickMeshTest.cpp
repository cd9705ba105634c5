/*
 * Captures small models as triangle corners, adds instances of them to a vertex list and checks
 * the colour, scale, spin and tilt that result. Model feeds OnInstance itself, so the instance
 * tests need no model file, while the cache tests fetch theirs by name. AddInstance also consults
 * the surface map loaded in SetUp, which decides whether a spot takes anything and in what colour.
 * Vertices are appended to the list, so a test clears it before looking at list[0] again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFrontMeshes.h"
#include "SurfaceFixture.h"
#include "core/math/Angles.h"
#include "game_engine/FacadeFixture.h"
#include "game_engine/render/VertexKinds.h"
#include "knclient/engine/QuickMesh.h"

namespace {

// A model of one triangle fed to the capture as the engine would.
QuickMesh Model(std::initializer_list<Vector3d> corners, Vector3d normal = {1, 0, 0}) {
    QuickMesh mesh(InternName("tuft"));
    std::vector<engine3d::UnlitVertex> v;
    for (const Vector3d& c : corners) {
        v.push_back({c.x, c.y, c.z, normal.x, normal.y, normal.z, 0.5f, 0.25f});
    }
    // The capture takes three corners at a time, so a shorter model repeats its last one. At least
    // one corner must be given, since back() needs an element.
    while (v.size() < 3) {
        v.push_back(v.back());
    }
    mesh.OnInstance(engine3d::UnlitVertex::kFormat, StringRef(), nullptr, &v[0], &v[1], &v[2]);
    // The same corners are offered again in the lit format, which the capture must ignore;
    // otherwise a model would hold six vertices and not three.
    mesh.OnInstance(engine3d::LitVertex::kFormat, StringRef(), nullptr, &v[0], &v[1], &v[2]);
    return mesh;
}

class QuickMeshTest : public ::testing::Test, public SurfaceFixture {
protected:
    void SetUp() override {
        Write("map06.srf", BuildSurfaceNamesFile({"dirt", "road"}));
        // The ground is surface 1 with red 31, green 8 and blue 0. Texels are 2 units wide, so x =
        // 10.5 falls in texel 5, the road, and x = 12.5 in texel 6, which has no surface.
        Write(SurfaceFactory::BlockFileName("map06", 0, 0),
              BuildSurfaceBlock(0, 0, SurfaceTexelWord(1, 0, 31, 8, 0),
                                {{5, SurfaceTexelWord(2, 0, 31, 31, 31)}, {6, 0}}));
        Publish();
        SurfaceFactory::Instance().LoadForMap("map06");
        QuickMesh::SetTint(128, 128, 128);
    }
    std::vector<QuickMeshVertex> list;
    // The minima start high and the maxima low, so the first vertex placed sets both.
    float bounds[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
};

TEST_F(QuickMeshTest, CaptureKeepsUnlitAndFatCornersOnly) {
    const QuickMesh mesh = Model({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    ASSERT_EQ(mesh.GetVertices().size(), 3u);
    EXPECT_EQ(mesh.GetVertices()[1].y, 1.0f);
    EXPECT_EQ(mesh.GetVertices()[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(mesh.GetVertices()[2].u, 0.5f);
    EXPECT_EQ(mesh.GetNormals()[0].x, 1.0f);
}

TEST_F(QuickMeshTest, RoadsAndBareGroundTakeNothingAndAFullTileRefuses) {
    const QuickMesh mesh = Model({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_TRUE(mesh.AddInstance({10.5f, 0.5f, 0}, {0, 0, 1}, 1, 1, list, bounds, 100, 0, 1));
    EXPECT_TRUE(list.empty()) << "road";
    EXPECT_TRUE(mesh.AddInstance({12.5f, 0.5f, 0}, {0, 0, 1}, 1, 1, list, bounds, 100, 0, 1));
    EXPECT_TRUE(list.empty()) << "no surface";
    // A limit of 3 still admits exactly three vertices. With those held, three more would make 6,
    // over the limit of 5, so the next call returns false and adds none. A skipped spot returns
    // true, which keeps it distinct from a full tile.
    EXPECT_TRUE(mesh.AddInstance({1, 1, 0}, {0, 0, 1}, 1, 1, list, bounds, 3, 0, 1));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(mesh.AddInstance({1, 1, 0}, {0, 0, 1}, 1, 1, list, bounds, 5, 0, 1));
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(QuickMeshTest, GreyLightFollowsTheStrongestChannel) {
    const QuickMesh mesh = Model({{1, 0, 0}}, {0, 0, 1});
    ASSERT_TRUE(mesh.AddInstance({1, 1, 0}, {0, 0, 1}, 1, 1, list, bounds, 100, 0, 2));
    const uint32_t c = list[0].colour;
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // Mode 2 uses red, the strongest channel, for all three. The integer division below gives 96 x
    // 255 x 248 / 65536 = 92.
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    // 248 widened, x 128 tint -> 248 base; brightness 96 for a normal with no x.
    EXPECT_EQ(r, 96u * 255u * 248u / 65536u);

    list.clear();
    ASSERT_TRUE(mesh.AddInstance({1, 1, 0}, {0, 0, 1}, 1, 1, list, bounds, 100, 0, 1));
    const uint32_t lit = list[0].colour;
    EXPECT_GT((lit >> 16) & 0xFF, (lit >> 8) & 0xFF) << "lit mode keeps the red ground red";
    EXPECT_EQ(lit & 0xFF, 0u);
}

TEST_F(QuickMeshTest, VerticesAreScaledSpunAndPlaced) {
    const QuickMesh mesh = Model({{1, 0, 0}});
    ASSERT_TRUE(mesh.AddInstance({4, 6, 1}, {0, 0, 1}, 2, 3, list, bounds, 100, 0, 1));
    // x = 4 + 2 x 1 = 6. The z scale of 3 has no effect because the corner's own z is 0.
    EXPECT_NEAR(list[0].x, 6.0f, 1e-5f);
    EXPECT_NEAR(list[0].y, 6.0f, 1e-5f);
    EXPECT_NEAR(list[0].z, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds[0], 6.0f, 1e-5f);
    list.clear();
    ASSERT_TRUE(mesh.AddInstance({4, 6, 1}, {0, 0, 1}, 2, 3, list, bounds, 100, 4096, 1));
    EXPECT_NEAR(list[0].x, 4.0f, 1e-4f);
    // A spin of 4096 is a quarter turn, so the offset of 2 moves from x to y; the absolute value
    // leaves the direction of the turn open.
    EXPECT_NEAR(std::fabs(list[0].y - 6.0f), 2.0f, 1e-4f);
    // A unit up vertex stands along the ground normal, scaled by scaleZ.
    const QuickMesh up = Model({{0, 0, 1}});
    list.clear();
    const Vector3d tilted(0.6f, 0, 0.8f);
    ASSERT_TRUE(up.AddInstance({4, 6, 1}, tilted, 1, 3, list, bounds, 100, 1234, 1));
    const Vector3d d(list[0].x - 4, list[0].y - 6, list[0].z - 1);
    EXPECT_NEAR(d.Length(), 3.0f, 1e-3f);
    // The normal has length 1, so a dot product as large as the offset's length of 3 means the two
    // are parallel. The corner lies on the spin axis, so the spin of 1234 must not move it.
    EXPECT_NEAR(std::fabs(d.Dot(tilted)), 3.0f, 1e-2f);
}

TEST(AnglesTest, SpinAboutAnUntiltedModelIsATurnAboutZ) {
    const int32_t flat[3] = {0, 0, 0};
    int32_t out[3];
    Angles::SpinAboutTilt(flat, 4096, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(std::abs(out[2]), 4096);
}

class QuickMeshCacheTest : public engine3d::test::FacadeFixture {
protected:
    void SetUp() override {
        // Written before the base set-up runs, so the model file is already there when the facade
        // starts.
        WriteModel(engine3d::test::TriangleModel("tuft", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, 2));
        FacadeFixture::SetUp();
    }
};

TEST_F(QuickMeshCacheTest, ModelsAreCapturedOncePerName) {
    QuickMeshCache cache;
    QuickMesh* tuft = cache.Get(InternName("tuft"));
    ASSERT_NE(tuft, nullptr);
    EXPECT_EQ(tuft->GetVertices().size(), 3u);
    EXPECT_EQ(cache.Get(InternName("tuft")), tuft);
    // An unknown name gives an empty mesh, not null, and the miss is kept as an entry too, which
    // makes the count 2.
    QuickMesh* missing = cache.Get(InternName("no_such_model"));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->GetVertices().empty());
    EXPECT_EQ(cache.GetCount(), 2u);
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
}

}  // namespace
