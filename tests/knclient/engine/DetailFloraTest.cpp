/*
 * Drives the ground cover through Update with chosen camera positions and checks what comes back:
 * the active tiles, the vertices uploaded for a tile, or the pixels of a drawn frame. SetUp writes
 * a small surface map into the content folder, starts the engine through StartEngine, then builds
 * records, factory, pool and flora in that order; TearDown takes them apart in reverse. The client
 * settings, surface factory and warpgate markers are shared by the process, so TearDown restores
 * or empties them. The GL fixture replaces StartEngine alone and reuses the rest of the set-up.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/AsciiDatabaseReader.h"
#include "core/files/AssetFile.h"
#include "core/files/DataBaseManager.h"
#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "game_engine/FacadeFixture.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DetailFlora.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/engine/WarpgateGroundEffect.h"
#include "platform/gl/GlTestSupport.h"
#include "surfacewriter/SurfaceWriter.h"

namespace engine3d::test {
namespace {

constexpr float kGround = 20.0f;

// The ground cover over the whole engine on a recording device: a map
// "flora" of grass with a road tile (20, 10) and a base strip in tile
// (22, 10), flat ground at 20, one plant type "tuft" of the default record.
class DetailFloraTest : public FacadeFixture {
protected:
    void SetUp() override {
        // Both globals are read before anything can fail, because gtest runs TearDown even after a
        // fatal failure in SetUp and it writes these values back.
        savedDensity = ClientSettings::Get().detailFloraDensity;
        savedLoose = AsciiDatabaseReader::IsLooseText();
        AsciiDatabaseReader::SetLooseText(true);
        const uint32_t grass = SurfaceTexelWord(1, 0, 20, 24, 10);
        std::vector<std::pair<int, uint32_t>> texels;
        // A texel is 2 units wide and a tile 5 texels, so columns 100 to 104 and rows 50 to 54 are
        // x 200 to 210, y 100 to 110. The first road texel has index 50 * 128 + 100 = 6500.
        for (int row = 50; row < 55; ++row) {
            for (int column = 100; column < 105; ++column) {
                texels.push_back({row * 128 + column, SurfaceTexelWord(2, 0, 10, 10, 10)});
            }
            // Only three of the tile's five columns (x 220 to 226) are base; columns 113 and 114
            // stay grass, so the tile still has somewhere to grow plants.
            for (int column = 110; column < 113; ++column) {
                texels.push_back({row * 128 + column, SurfaceTexelWord(3, 0, 10, 10, 10)});
            }
        }
        Put("surfaces/flora.srf", BuildSurfaceNamesFile({"grass", "road", "base"}));
        Put("surfaces/" + SurfaceFactory::BlockFileName("flora", 0, 0),
            BuildSurfaceBlock(0, 0, grass, texels));
        Put("surfaces/distribution.lst", "df_begin grass\ndf_flora tuft 1\ndf_end\n");
        Put("surfaces/groundcover/groundcover_tuft.lst", "add_resource tuft\n");
        StartEngine();
        // An ASSERT inside StartEngine returns from that function only, so SetUp has to look for
        // the failure itself before it uses the engine.
        if (HasFatalFailure()) {
            return;
        }
        // The search path is added after StartEngine, since the GL version creates the
        // DataBaseManager instance there.
        DataBaseManager::GetInstance().AddPath("surfaces");
        SurfaceFactory::Instance().SetCoordinateMask(SurfaceFactory::kDefaultMask);
        SurfaceFactory::Instance().LoadForMap("flora");
        records = std::make_unique<Resource>(StringRef("game_objects"), content.Path());
        factory = std::make_unique<GroundCoverFactory>(records.get(), content / "surfaces");
        ASSERT_TRUE(SurfaceFactory::Instance().IsLoaded());
        // The 10 by 10 area at (190, 110) is tile (19, 11), which holds neither road nor base.
        // Surface 1 is grass, the first name in flora.srf.
        ASSERT_EQ(SurfaceFactory::Instance().GetDominantSurface(190, 110, 10, 10), 1);
        ASSERT_TRUE(AssetFile(InternName("distribution.lst"), false).IsLoaded());
        ASSERT_EQ(::CommandParser::GetGlobal(), &parser);
        ASSERT_NE(factory->FindSpec(InternName("grass")), nullptr);
        ASSERT_NE(factory->GetType(InternName("tuft")), nullptr);
        // The pool is filled before the flora is made on it, and it must outlive that flora, which
        // is handed a reference.
        pool = std::make_unique<DetailFloraBufferPool>(*engine);
        ASSERT_TRUE(pool->Fill());
        flora = Make(*pool);
        engine->AdvanceTime(0.5f);
    }
    // The engine on the recording device; the screen tests draw on GL.
    virtual void StartEngine() { FacadeFixture::SetUp(); }
    // The flora goes first because it was built on the pool, and the factory goes before the
    // records it was given as a raw pointer. After a SetUp that stopped early some pointers are
    // still null, which reset accepts.
    void TearDown() override {
        flora.reset();
        pool.reset();
        factory.reset();
        records.reset();
        SurfaceFactory::Instance().Unload();
        WarpgateGroundEffect::Instance().Clear();
        ClientSettings::Get().detailFloraDensity = savedDensity;
        AsciiDatabaseReader::SetLooseText(savedLoose);
    }
    std::unique_ptr<DetailFlora> Make(DetailFloraBufferPool& buffers) {
        auto made = std::make_unique<DetailFlora>(
            *engine, buffers, WarpgateGroundEffect::Instance(), SurfaceFactory::Instance());
        // The ground source answers true with the same height and an upright normal at any point,
        // so bare spots in these tests come from surfaces or markers and not from slope or missing
        // ground.
        made->SetGroundSource([](float, float, float& h, float& nz) {
            h = kGround;
            nz = 1.0f;
            return true;
        });
        return made;
    }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        Put(name, std::string(bytes.begin(), bytes.end()));
    }
    void Put(const std::string& name, const std::string& text) {
        const std::string path = content / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Gives a pointer into the flora's own list, or null when no tile stands at that place. A
    // later Update can move tiles to other places, so look the tile up again after one.
    const DetailTile* Tile(const DetailFlora& f, int column, int row) const {
        for (const DetailTile& tile : f.GetTiles()) {
            if (tile.column == column && tile.row == row) {
                return &tile;
            }
        }
        return nullptr;
    }
    // The flora vertices a tile uploaded.
    std::vector<QuickMeshVertex> Vertices(DetailFloraBufferPool& buffers, const DetailTile& tile) {
        // Only floraVertexCount vertices are copied out of the pool's buffer. When the lock gives
        // null, the result keeps that size with default vertices.
        std::vector<QuickMeshVertex> out(tile.floraVertexCount);
        const E3DHandle buffer = buffers.GetFloraBuffer(tile.poolIndex);
        if (uint8_t* bytes = engine->LockVertexBuffer(buffer)) {
            std::memcpy(out.data(), bytes, out.size() * sizeof(QuickMeshVertex));
            (void)engine->UnlockVertexBuffer(buffer, tile.floraVertexCount);
        }
        return out;
    }

    int32_t savedDensity = 0;
    bool savedLoose = false;
    ::CommandParser parser;
    // Members are destroyed in reverse order of declaration, so this order matches TearDown:
    // flora, pool, factory, records.
    std::unique_ptr<Resource> records;
    std::unique_ptr<GroundCoverFactory> factory;
    std::unique_ptr<DetailFloraBufferPool> pool;
    std::unique_ptr<DetailFlora> flora;
    // Stands in the middle of the road tile (20, 10), 1.5 above the ground.
    const Vector3d camera{205.0f, 105.0f, kGround + 1.5f};
};

TEST_F(DetailFloraTest, DensityGivesTheLevel) {
    // Densities 63 and 64 lie on either side of the step from level 0 to 1. The scales fit 256 *
    // level / 3 cut to whole numbers, 85.3 to 85 and 170.7 to 170, with level 7 held at 256.
    EXPECT_EQ(DetailFlora::LevelOf(63), 0);
    EXPECT_EQ(DetailFlora::LevelOf(64), 1);
    EXPECT_EQ(DetailFlora::ItemScaleOf(1), 85);
    EXPECT_EQ(DetailFlora::ItemScaleOf(2), 170);
    EXPECT_EQ(DetailFlora::ItemScaleOf(7), 256);
    ClientSettings::Get().detailFloraDensity = 63;
    flora->Update(camera);
    EXPECT_EQ(flora->GetLevel(), 0);
    EXPECT_TRUE(flora->GetActive().empty()) << "nothing is drawn";
    // The same flora must pick up the new density at its next Update, without being rebuilt.
    ClientSettings::Get().detailFloraDensity = 64;
    flora->Update(camera);
    EXPECT_EQ(flora->GetLevel(), 1);
    EXPECT_EQ(flora->GetActive().size(), 48u) << "49 places wanted, 48 tiles";
}

TEST_F(DetailFloraTest, AltitudeFadesTheWholeCover) {
    // Compared exactly, because a remainder just above 0 would still leave a cover to draw.
    EXPECT_EQ(DetailFlora::CoverFadeAt(6.5f), 0.0f);
    EXPECT_FLOAT_EQ(DetailFlora::CoverFadeAt(4.0f), 0.5f);
    EXPECT_FLOAT_EQ(DetailFlora::CoverFadeAt(1.0f), 1.0f);
    // The camera height is 26.5 over ground at 20; both are exact in float, so the altitude is the
    // limit 6.5 itself and not a value near it.
    flora->Update({camera.x, camera.y, kGround + 6.5f});
    EXPECT_TRUE(flora->GetActive().empty());
    // Coming back down to 4 must bring tiles back in one Update, after the previous one left none
    // active.
    flora->Update({camera.x, camera.y, kGround + 4.0f});
    EXPECT_FLOAT_EQ(flora->GetCoverFade(), 0.5f);
    EXPECT_FALSE(flora->GetActive().empty());
}

TEST_F(DetailFloraTest, ATileBuildsTheSameVerticesEveryTime) {
    flora->Update(camera);
    const DetailTile* first = Tile(*flora, 19, 11);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->hasFlora);
    const auto a = Vertices(*pool, *first);
    // The second flora gets its own pool, so its vertices have to be built again and cannot be the
    // first flora's bytes read twice.
    DetailFloraBufferPool otherPool(*engine);
    ASSERT_TRUE(otherPool.Fill());
    auto other = Make(otherPool);
    other->Update(camera);
    const DetailTile* second = Tile(*other, 19, 11);
    ASSERT_NE(second, nullptr);
    const auto b = Vertices(otherPool, *second);
    ASSERT_EQ(a.size(), b.size());
    // Without this check two empty tiles would pass, since memcmp over zero bytes gives 0.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(QuickMeshVertex)), 0);
    // The second flora goes while otherPool, which it refers to, is still alive.
    other.reset();
}

TEST_F(DetailFloraTest, RoadBaseAndWarpgateZonesStayBare) {
    // The marker is placed before the Update that builds the tiles. Its centre is the middle of
    // tile (18, 10), which spans x 180 to 190 and y 100 to 110.
    WarpgateGroundEffect::Instance().Add(1, {185.0f, 105.0f, kGround}, 2, 0.1f);  // 5 units
    flora->Update(camera);
    const DetailTile* road = Tile(*flora, 20, 10);
    // A bare place still takes a tile from the list; hasFlora alone tells that nothing grows on
    // it.
    ASSERT_NE(road, nullptr);
    EXPECT_FALSE(road->hasFlora);
    const DetailTile* based = Tile(*flora, 22, 10);
    ASSERT_NE(based, nullptr);
    ASSERT_TRUE(based->hasFlora);
    for (const QuickMeshVertex& v : Vertices(*pool, *based)) {
        // Turns a world position back into a texel: x = 223.9 gives 223 / 2 = 111, a base column,
        // while x = 227 gives 113, which is grass.
        const int column = int(v.x) / 2, row = int(v.y) / 2;
        EXPECT_FALSE(column >= 110 && column < 113 && row >= 50 && row < 55)
            << "a quad end on a base texel at " << v.x << "," << v.y;
    }
    const DetailTile* gate = Tile(*flora, 18, 10);
    ASSERT_NE(gate, nullptr);
    for (const QuickMeshVertex& v : Vertices(*pool, *gate)) {
        // The zone applies to a quad's centre, so its corners may reach up to 1.7 into the circle:
        // a vertex must be more than 3.3 from the marker.
        EXPECT_GT(std::hypot(v.x - 185.0f, v.y - 105.0f), 5.0f - 1.7f)
            << "a quad centred in the marker's zone";
        EXPECT_GE(v.z, kGround);
    }
}

TEST_F(DetailFloraTest, NewPlacesWaitForAFadedTile) {
    flora->Update(camera);
    ASSERT_EQ(flora->GetActive().size(), 48u);
    // A move of 300 units is 30 tiles, so x = 505 lies in column 50 and the old and new
    // surroundings share no place.
    const Vector3d far{camera.x + 300.0f, camera.y, camera.z};
    engine->AdvanceTime(0.1f);
    flora->Update(far);
    EXPECT_EQ(flora->GetActive().size(), 48u);
    EXPECT_EQ(Tile(*flora, 50, 10), nullptr) << "every tile is still fading out";
    // The clock is not advanced here; the repeated updates alone must carry the fade to its end
    // and free a tile for the new place.
    for (int i = 0; i < 10; ++i) {
        flora->Update(far);
    }
    EXPECT_NE(Tile(*flora, 50, 10), nullptr);
}

// The same cover drawn by llvmpipe on an off-screen GL device, seen from
// the camera looking along +x and a little down.
class DetailFloraGlTest : public DetailFloraTest {
protected:
    static constexpr uint32_t kSide = 96;
    // Opaque, because CoverInLowerHalf sets the alpha of each pixel it reads before comparing with
    // this colour.
    static constexpr uint32_t kFloraClear = 0xFF182838u;
    // Takes the place of FacadeFixture::SetUp instead of adding to it, so it creates the database
    // manager and the engine itself. Screen size, device and viewport are set before Initialize.
    void StartEngine() override {
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        DataBaseManager::GetInstance().AddPath("Models");
        engine =
            std::make_unique<Engine3d>(files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8},
                                       nullptr, EngineFolders{writable.Path(), content.Path()});
        auto made = dev::test::MakeOffscreenDevice(kSide, kSide);
        ASSERT_NE(made, nullptr);
        device = std::move(made);
        RenderCore& core = engine->GetRenderCore();
        core.SetScreenWidth(float(kSide));
        core.SetScreenHeight(float(kSide));
        core.SetDevice(device.get());
        (void)core.SetViewport(0, 0, int(kSide) - 1, int(kSide) - 1);
        engine->SetRenderApp(&app);
        ASSERT_TRUE(engine->Initialize());
    }
    // The pixels of the lower half that the cover changed, seen from eye.
    size_t CoverInLowerHalf(const Vector3d& eye) {
        RenderCore& core = engine->GetRenderCore();
        // The view drops 1.5 over 10 units, about 8.5 degrees, and the projection opens a quarter
        // turn, so the horizon lies above the middle and the lower half looks at ground.
        core.SetCamera(eye.x, eye.y, eye.z, eye.x + 10.0f, eye.y, eye.z - 1.5f, 0, 0, 1);
        core.SetProjection(1.5707964f, 1.0f, 0.1f, 200.0f);
        (void)engine->BeginScene();
        (void)device->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, kFloraClear,
                            1.0f, 0);
        // Update runs between BeginScene and EndScene because it also draws. Nothing else is drawn
        // after the clear, so a pixel of another colour belongs to the cover.
        flora->Update(eye);
        (void)engine->EndScene();
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> pixels = dev::test::ReadBackBuffer(*device, w, h);
        size_t changed = 0;
        for (size_t i = pixels.size() / 2; i < pixels.size(); ++i) {
            changed += (pixels[i] | 0xFF000000u) != kFloraClear ? 1 : 0;
        }
        return changed;
    }
};

// Quads go farthest first by their first vertex, each kept whole; equal
// distances end side by side in either order; a partial quad is dropped.
TEST(DetailFloraQuads, SortFarthestFirstAndKeepEachQuadWhole) {
    // The distances from the origin are 1, 3, 2, 3 and 5, so quads 1 and 3 tie.
    const float firstX[5] = {1, 3, 2, -3, 5};
    std::vector<QuickMeshVertex> vertices;
    for (int quad = 0; quad < 5; ++quad) {
        for (int k = 0; k < 6; ++k) {
            QuickMeshVertex v;
            // The other five vertices share one far x, so sorting by anything but the first vertex
            // would not give the expected order. u carries the quad's number and v the place
            // within it.
            v.x = k == 0 ? firstX[quad] : 100.0f;
            v.u = float(quad);
            v.v = float(k);
            vertices.push_back(v);
        }
    }
    // Leaves 28 vertices: four whole quads and four vertices of the fifth. That one would have
    // come first at distance 5, so a quad wrongly kept shows up at once.
    vertices.resize(vertices.size() - 2);
    DetailFlora::SortQuadsBackToFront(vertices, {0, 0, 0});
    ASSERT_EQ(vertices.size(), 24u);
    std::vector<int> quads;
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(vertices[i].v, float(i % 6));
        // i - i % 6 is the first vertex of the same quad; vertex 14, for example, is compared with
        // vertex 12.
        EXPECT_EQ(vertices[i].u, vertices[i - i % 6].u);
        if (i % 6 == 0) {
            quads.push_back(int(vertices[i].u));
        }
    }
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_TRUE((quads[0] == 1 && quads[1] == 3) || (quads[0] == 3 && quads[1] == 1));
    EXPECT_EQ(quads[2], 2);
    EXPECT_EQ(quads[3], 0);
    std::vector<QuickMeshVertex> none;
    DetailFlora::SortQuadsBackToFront(none, {0, 0, 0});
    EXPECT_TRUE(none.empty());
}

TEST_F(DetailFloraGlTest, GrassShowsFromEyeHeightAndNotFromHigherThanSixAndAHalf) {
    const size_t lowerHalf = size_t(kSide) * kSide / 2;
    // Half the picture is 96 * 96 / 2 = 4608 pixels, so at least 231 must change. Multiplying by
    // 20 keeps the 5 % in whole numbers.
    EXPECT_GE(CoverInLowerHalf(camera) * 20, lowerHalf) << "at least 5 % of the lower half";
    EXPECT_EQ(CoverInLowerHalf({camera.x, camera.y, kGround + 6.5f}), 0u);
}

}  // namespace
}  // namespace engine3d::test
