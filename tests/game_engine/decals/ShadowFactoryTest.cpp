/*
 * Runs shadow packages from script text to drawn geometry and checks each stage. The fixture
 * builds a small world and hands the factory links to the core, materials, textures, universe and
 * options. A test defines a package by script, creates a shadow for a mesh sequence whose name
 * matches it, and calls Update with the caster and viewer places. Update gathers ground triangles
 * and queues the shadow, and the factory's Draw then empties that queue. Shadows go back through
 * ReleaseShadow while the factory still exists.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "../MaterialTestSupport.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/Material.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"

namespace engine3d {
namespace {

// A shadow factory over a flat ground of "dirt" (100 x 100 at z 0) with a
// wall standing on it, a downward face and a patch that takes no shadows.
class ShadowFactoryTest : public ::testing::Test, public test::MaterialFixture {
protected:
    ShadowFactoryTest() {
        Record("stages", "shadow", "sc_begin shadow\nsc_end\n");
        textures = std::make_unique<TextureFactory>(*core, folder.Path(), nullptr);
        source = textures.get();
        Make();
        options = std::make_unique<Engine3dGlobals>(folder.Path(), folder.Path());
        universe = std::make_unique<Universe>(
            Universe::Links{options.get(), nullptr, materials.get(), nullptr});
        Material* dirt = materials->LocateMaterial(InternName("dirt"));
        Material* glass = materials->LocateMaterial(InternName("glass"));
        // Triangle 4 faces up and lies under the caster's box, so this flag is the one thing that
        // keeps it out of the shadow.
        glass->flags |= matflag::kNoShadows;
        ground.AddQuad({-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, 1, dirt);
        ground.Add({1, -1, 0}, {1, 1, 0}, {1, 1, 2}, 2, dirt);              // a wall
        ground.Add({-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, 3, dirt);            // facing down
        ground.Add({-1, -1, 0.5f}, {1, -1, 0.5f}, {1, 1, 0.5f}, 4, glass);  // no shadows
        universe->SetWorld("map01", nullptr, &ground, nullptr, nullptr);
        ShadowLinks l;
        l.core = core.get();
        l.materials = materials.get();
        l.textures = textures.get();
        l.universe = universe.get();
        l.options = options.get();
        factory = std::make_unique<ShadowFactory>(l);
    }
    // The order matters: the factory holds plain pointers to everything else and goes first. The
    // materials belong to the base class, which would otherwise be destroyed after this class's
    // textures, so they are released by hand.
    ~ShadowFactoryTest() override {
        factory.reset();
        universe.reset();
        // Materials hold the textures' stages.
        materials.reset();
        textures.reset();
    }

    // A redefinition clears a package's flags but keeps its values, so shadow_terrain is written
    // out each time. The caller's lines come last and can override the scale.
    void Define(const std::string& name, const std::string& lines) {
        parser.ExecuteText("shadow_begin " + name +
                           "\nshadow_material shadow_mat\nshadow_scale 10\nshadow_terrain\n" +
                           lines + "\nshadow_end\n");
    }
    // Each triangle adds three indices, so the two triangles of the ground quad count as 6.
    static int32_t Indices(const Shadow& s) {
        int32_t n = 0;
        for (int i = 0; i < s.GetSectionCount(); ++i) {
            n += s.GetSection(i).indexCount;
        }
        return n;
    }

    std::unique_ptr<TextureFactory> textures;
    std::unique_ptr<Engine3dGlobals> options;
    std::unique_ptr<Universe> universe;
    TriangleSet ground;
    std::unique_ptr<ShadowFactory> factory;
    // The names pick the package: a sequence gets a shadow when a package of the same name is
    // defined.
    MeshSequence tank{InternName("tank")}, jeep{InternName("jeep")};
};

TEST_F(ShadowFactoryTest, CommandsFillThePackage) {
    struct Case {
        const char* line;
        int32_t rotation;
        // Minimum x, y, z, then maximum x, y, z.
        float box[6];
        float radiusSquared;
    };
    // Angles turn into units of 16384 to the full circle: 90 gives 4096 and -45 gives -2048. A
    // bound line holds half width, height and radius, and the radius is stored squared, so 2
    // becomes 4. The height is sorted against -300: 1 becomes the top, while -400 becomes the
    // bottom and leaves -300 as the top. A line that is a word short changes nothing, leaving half
    // width 4, top 2 and radius 0.5.
    const Case cases[] = {
        {"shadow_offset_rotation 90", 4096, {-4, -4, -300, 4, 4, 2}, 0.25f},
        {"shadow_offset_rotation -45", -2048, {-4, -4, -300, 4, 4, 2}, 0.25f},
        {"shadow_bound 3 1 2", 0, {-3, -3, -300, 3, 3, 1}, 4.0f},
        {"shadow_bound -3 -400 2", 0, {-3, -3, -400, 3, 3, -300}, 4.0f},
        {"shadow_bound 3 1", 0, {-4, -4, -300, 4, 4, 2}, 0.25f},  // a word short
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "m" + std::to_string(n++);
        parser.ExecuteText("shadow_begin " + name + "\n" + c.line + "\nshadow_end\n");
        const ShadowPackage* p = factory->FindPackage(InternName(name.c_str()));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->rotationOffset, c.rotation) << c.line;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(p->terrainBox[i], c.box[i]) << c.line << " " << i;
            EXPECT_EQ(p->objectBox[i], c.box[i]) << c.line << " " << i;
        }
        EXPECT_EQ(p->boundRadiusSquared, c.radiusSquared) << c.line;
    }
    // Redefining keeps the values and clears the flags.
    parser.ExecuteText("shadow_begin m2\nshadow_oriented\nshadow_end\nshadow_begin m2\n");
    // The second shadow_begin is still open here: a package can be found before its shadow_end.
    EXPECT_EQ(factory->FindPackage(InternName("m2"))->flags, 0u);
    EXPECT_EQ(factory->FindPackage(InternName("m2"))->boundRadiusSquared, 4.0f);
    parser.ExecuteText("shadow_end\n");
    Define("tank", "shadow_oriented");
    const ShadowPackage* tankPackage = factory->FindPackage(InternName("tank"));
    EXPECT_EQ(tankPackage->flags, shadowflag::kTerrain | shadowflag::kOriented);
    // The direction is (2, 0, 10) divided by the rough length 10.5, then multiplied by the
    // shadow_scale of 10: 2 / 10.5 * 10 = 1.90476. The true length, about 10.198, would give
    // 1.961.
    EXPECT_NEAR(tankPackage->lightDirection.x, 1.9047619f, 1e-5f);
    EXPECT_NEAR(tankPackage->lightDirection.z, 9.5238095f, 1e-5f);
    parser.ExecuteText("coarse tank tank_lo\nfacade bunker bunker_facade\ncoarse tank tank_lo2\n");
    // The later coarse line replaces the earlier one for the same name.
    EXPECT_EQ(factory->FindCoarse(InternName("tank")), InternName("tank_lo2"));
    EXPECT_EQ(factory->FindFacade(InternName("bunker")), InternName("bunker_facade"));
    // FindAllCoarse does not see what a coarse line stores.
    EXPECT_EQ(factory->FindAllCoarse(InternName("tank")), StringRef::NullName());
}

TEST_F(ShadowFactoryTest, OnlyListedModelsAndSmallBoxesUndergroundCast) {
    Define("tank", "");
    EXPECT_EQ(factory->CreateShadow(jeep), nullptr);
    EXPECT_NE(factory->CreateShadow(tank), nullptr);
    // In map01 the default half width of 4 was allowed to cast. With this world's name a half
    // width of 2 is refused and 1 is accepted.
    universe->SetWorld("ugd02", nullptr, &ground, nullptr, nullptr);
    struct Case {
        const char* bound;
        bool cast;
    };
    for (const Case& c : {Case{"shadow_bound 2 2 1", false}, Case{"shadow_bound 1 2 1", true}}) {
        Define("tank", c.bound);
        EXPECT_EQ(factory->CreateShadow(tank) != nullptr, c.cast) << c.bound;
    }
}

TEST_F(ShadowFactoryTest, OnlyFifteenSectionsTakeTrianglesAndEachChangeOpensOne) {
    Define("tank", "");
    std::unique_ptr<Shadow> shadow = factory->CreateShadow(tank);
    ASSERT_NE(shadow, nullptr);
    Material* dirt = materials->LocateMaterial(InternName("dirt"));
    // All are identity, so the sections can differ by the address of the transform alone, not by
    // its values. The array keeps those addresses fixed during the walks.
    std::array<Matrix, 17> placements;
    for (Matrix& m : placements) {
        m.SetIdentity();
    }
    const auto walk = [&](const Matrix& m) {
        shadow->OnWalkTriangle(dirt, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, &m, nullptr);
    };
    // Going back to an earlier transform opens a new section: only the
    // current one is compared.
    walk(placements[0]);
    walk(placements[1]);
    walk(placements[0]);
    ASSERT_EQ(shadow->GetSectionCount(), 3);
    // These 15 walks bring the transform changes to 18. The count must end at kSections, and
    // sections from index 15 on hold no indices.
    for (size_t i = 2; i < placements.size(); ++i) {
        walk(placements[i]);
    }
    ASSERT_EQ(shadow->GetSectionCount(), Shadow::kSections);
    for (int i = 0; i < Shadow::kSections; ++i) {
        EXPECT_EQ(shadow->GetSection(i).indices.size(), i < 15 ? 3u : 0u) << "section " << i;
    }
}

TEST_F(ShadowFactoryTest, OnlyUpwardFacesThatTakeShadowsAreGathered) {
    Define("tank", "");
    std::unique_ptr<Shadow> shadow = factory->CreateShadow(tank);
    ASSERT_NE(shadow, nullptr);
    shadow->Update({0, 0, 0}, Quaternion(), {0, 5, 10});
    EXPECT_EQ(Indices(*shadow), 6);  // the ground's two triangles
    EXPECT_EQ(factory->GetDrawCount(), 1);
    // The copy of the material binds the projection and the colour.
    EXPECT_EQ(shadow->GetMaterial()->userData, static_cast<CgBinding*>(shadow.get()));
    EXPECT_TRUE(shadow->CanBind(47));
    EXPECT_TRUE(shadow->CanBind(8));
    EXPECT_FALSE(shadow->CanBind(13));
    // The viewer at (0, 5, 10) is 5 away in the plane, as height is ignored, and the package has
    // no shadow_range line. That gives 1 - 5 / 100 = 0.95.
    EXPECT_FLOAT_EQ(shadow->GetBindValue(8, nullptr, nullptr)[3], 1.0f - 5.0f / 100.0f);
    // Clears earlier calls so that the count below covers this Draw alone.
    recorder->ClearLog();
    factory->Draw();
    EXPECT_EQ(recorder->Count("DrawIndexedPrimitiveUP"), 1u);
    EXPECT_EQ(factory->GetDrawCount(), 0);
    factory->ReleaseShadow(std::move(shadow));
}

TEST_F(ShadowFactoryTest, RangeAndMovesDecideDrawingAndGathering) {
    Define("tank", "shadow_range 10");
    std::unique_ptr<Shadow> shadow = factory->CreateShadow(tank);
    ASSERT_NE(shadow, nullptr);
    struct Case {
        Vector3d caster, viewer;
        int32_t drawn;
        // A running total, since one shadow goes through all the rows in order.
        int32_t projections;
    };
    // Range is measured in the plane, so the viewer's height of 50 in the first row does not
    // count. Moves are measured from the last gathering, not from the last update: 0.4 to 0.6 is a
    // step of just 0.2, yet 0.6 from the origin exceeds 0.5 and gathers again.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 50}, 1, 1},     // exactly at the range
        {{0, 0, 0}, {10.01f, 0, 0}, 0, 1},  // beyond it: skipped, geometry kept
        {{0.4f, 0, 0}, {0, 0, 0}, 1, 1},    // within the bound radius of 0.5
        {{0.6f, 0, 0}, {0, 0, 0}, 1, 2},    // beyond it: gathered again
    };
    for (const Case& c : cases) {
        shadow->Update(c.caster, Quaternion(), c.viewer);
        EXPECT_EQ(factory->GetDrawCount(), c.drawn) << c.caster.x << " " << c.viewer.x;
        EXPECT_EQ(shadow->GetProjections(), c.projections) << c.caster.x;
        EXPECT_EQ(Indices(*shadow), 6);
        // Empties the queue, so the next row's draw count is its own.
        factory->Draw();
    }
    factory->SetShadowMode(ShadowFactory::kModeOff);
    shadow->Update({0, 0, 0}, Quaternion(), {0, 0, 0});
    EXPECT_EQ(factory->GetDrawCount(), 0);
    factory->ReleaseShadow(std::move(shadow));
}

TEST_F(ShadowFactoryTest, RenderToTextureCastersEachHaveTheirOwnTarget) {
    Define("tank", "shadow_render_to_texture");
    factory->SetShadowMode(ShadowFactory::kModeRenderToTexture);
    // A second caster of the same name shares the package, but must not share the target.
    MeshSequence second{InternName("tank")};
    std::unique_ptr<Shadow> a = factory->CreateShadow(tank);
    std::unique_ptr<Shadow> b = factory->CreateShadow(second);
    a->Update({0, 0, 0}, Quaternion(), {0, 0, 0});
    b->Update({5, 0, 0}, Quaternion(), {0, 0, 0});
    factory->Draw();
    ASSERT_NE(a->GetRenderTarget(), nullptr);
    ASSERT_NE(b->GetRenderTarget(), nullptr);
    EXPECT_NE(a->GetRenderTarget(), b->GetRenderTarget());
    EXPECT_EQ(a->GetMaterial()->stages[0].texture, a->GetRenderTarget());
    EXPECT_EQ(b->GetMaterial()->stages[0].texture, b->GetRenderTarget());
    EXPECT_EQ(factory->GetSilhouetteCount(), 2);
    // A released shadow leaves the lists and gives its target back.
    const StringRef name = b->GetRenderTarget()->name;
    factory->ReleaseShadow(std::move(b));
    EXPECT_EQ(textures->FindTexture(name), nullptr);
    // The first call still has a to render. The second finds nothing left to do and says so.
    EXPECT_TRUE(factory->RenderSilhouettes());
    EXPECT_FALSE(factory->RenderSilhouettes());
    factory->ReleaseShadow(std::move(a));
}

}  // namespace
}  // namespace engine3d
