/*
 * Places decals on a flat test ground and follows them through merging, drawing, fading and
 * removal. A test defines the package "bullet" by script commands, builds a hit by hand and passes
 * it to the factory, which picks an entry by surface type and then extends a nearby decal or takes
 * a free reference. Update moves time on: it draws, fades and ages the live decals and releases
 * those that are finished. Several tests build a Decal directly and feed it triangles, which
 * leaves the factory's choices out. The fixture's objects are linked by plain pointers, so the
 * order of teardown matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../MaterialTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/decals/Decal.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/materials/ShaderFactory.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"

namespace engine3d {
namespace {

constexpr int32_t kUnturnedDecal[3] = {0, 0, 0};

// A decal factory over a flat ground of "dirt" (100 x 100 at z 0), seen by
// a camera 20 units above the origin looking down.
class DecalFactoryTest : public ::testing::Test, public test::MaterialFixture {
protected:
    DecalFactoryTest() {
        Make();
        options = std::make_unique<Engine3dGlobals>(folder.Path(), folder.Path());
        universe = std::make_unique<Universe>(
            Universe::Links{options.get(), nullptr, materials.get(), nullptr});
        dirt = materials->LocateMaterial(InternName("dirt"));
        // Type 2 is not among the types that the include lists below name, so the ground matches
        // an entry only when the entry has no list or a test changes the type.
        dirt->surfaceType = 2;
        ground.AddQuad({-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, 1, dirt);
        universe->SetWorld("map01", nullptr, &ground, nullptr, nullptr);
        LookDown();
        effects = std::make_unique<EffectFactory>();
        DecalLinks l;
        l.core = core.get();
        l.materials = materials.get();
        l.universe = universe.get();
        l.options = options.get();
        l.effects = effects.get();
        factory = std::make_unique<DecalFactory>(l);
        // The generator has a fixed seed, so random choices repeat from run to run.
        factory->SetRandom(random);
    }
    ~DecalFactoryTest() override {
        // The factory goes first because it points to the effects and the universe. The universe
        // is released here and not left to member order, which would destroy ground before the
        // universe that points to it.
        factory.reset();
        effects.reset();
        universe.reset();
    }

    void LookDown() { core->SetCamera(0, 0, 20, 0, 0, 0, 0, 1, 0); }
    // Replaces the package "bullet" with one entry of material dirt plus the given lines. Earlier
    // entries are dropped, so settings do not carry over from one call to the next.
    void Define(const std::string& lines) {
        parser.ExecuteText("decal_begin bullet\ndecal_material dirt\n" + lines + "\ndecal_end\n");
    }
    // Looks the package up on each call, so the tests follow a redefinition and do not hold on to
    // replaced entries.
    DecalPackage* Bullet() { return factory->LocateDecalPackage(InternName("bullet")); }
    DecalMaterial& Entry() { return *Bullet()->entries.at(0); }
    // Builds the hit that a trace straight down onto the ground would give. The vertices are one
    // half of the ground quad, facing up, and the ray runs from 5 above p to 1 below it, so it
    // crosses the surface for points at z 0. The owner is null for the world, or the model when a
    // test sets it.
    DecalHit HitAt(const Vector3d& p) {
        DecalHit h;
        h.present = true;
        h.material = dirt;
        h.point = p;
        h.vertices[0] = {-50, -50, 0};
        h.vertices[1] = {50, -50, 0};
        h.vertices[2] = {50, 50, 0};
        h.rayStart = p + Vector3d{0, 0, 5};
        h.rayEnd = p - Vector3d{0, 0, 1};
        h.owner = owner;
        return h;
    }
    // Returns 1 when the hit made a new decal or extended an old one, and 0 when nothing was kept.
    // The two successes can only be told apart by the live count.
    int32_t Place(const Vector3d& p) {
        return factory->CreateDecal(Bullet(), HitAt(p), p, kUnturnedDecal);
    }
    // New decals go to the head of the live list, so this is the one placed last, or null when
    // none is live.
    Decal* First() const {
        DecalReference* r = factory->GetLiveHead();
        return r != nullptr ? r->decal.get() : nullptr;
    }
    // Adds up the three tiers, so the tests need not know which tier an effect lands in.
    uint32_t LiveEffects() const {
        return effects->GetTierList(0).GetUsedCount() + effects->GetTierList(1).GetUsedCount() +
               effects->GetTierList(2).GetUsedCount();
    }

    CRandom random{7};
    std::unique_ptr<Engine3dGlobals> options;
    std::unique_ptr<Universe> universe;
    TriangleSet ground;
    Material* dirt = nullptr;
    // Outlives the factory, whose last clear hands its references back.
    MeshSequence model{InternName("buggy")};
    MeshSequence* owner = nullptr;
    std::unique_ptr<EffectFactory> effects;
    std::unique_ptr<DecalFactory> factory;
};

TEST_F(DecalFactoryTest, CommandsFillTheEntry) {
    struct Case {
        const char* line;
        uint32_t flags;
        float colour[4];
    };
    const Case cases[] = {
        {"decal_cell 8", 0, {1, 1, 1, 1}},
        {"decal_cell 4", decalflag::kFourCells, {1, 1, 1, 1}},
        {"decal_cell 16", decalflag::kSixteenCells, {1, 1, 1, 1}},
        {"decal_color ff0000", 0, {1, 0, 0, 0}},
        {"decal_color 80FFxx", 0, {0, 0x80 / 255.0f, 1, 0}},
        {"decal_keep", decalflag::kKeep, {1, 1, 1, 1}},
        {"decal_fade", 0, {1, 1, 1, 1}},  // a word short: nothing
        {"decal_width_height 2 3", decalflag::kWidthHeight, {1, 1, 1, 1}},
        {"decal_include terrain grass", decalflag::kIncludeList, {1, 1, 1, 1}},
    };
    // The colour is read as one hexadecimal number with alpha in the top byte. "ff0000" therefore
    // has alpha 0, and "80FFxx" stops at the x and reads as 0x0080FF: red 0, green 0x80, blue
    // 0xFF. Lines that set no colour leave it at all ones.
    for (const Case& c : cases) {
        Define(c.line);
        EXPECT_EQ(Entry().flags, c.flags) << c.line;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Entry().colour[i], c.colour[i]) << c.line << " " << i;
        }
    }
    // Range and spacing are stored squared for comparing with squared distances: 10 becomes 100
    // with the inverse 0.1, and 0.5 becomes 0.25.
    Define("decal_range 10\ndecal_spacing 0.5");
    EXPECT_EQ(Entry().rangeSquared, 100.0f);
    EXPECT_EQ(Entry().inverseRange, 0.1f);
    EXPECT_EQ(Entry().spacingSquared, 0.25f);
    ASSERT_EQ(Entry().materials.size(), 1u);
    EXPECT_EQ(Entry().materials[0], dirt);
    // "none" places nothing; redefinition replaces the entries.
    parser.ExecuteText("decal_begin bullet\ndecal_material NONE\ndecal_end\n");
    ASSERT_EQ(Bullet()->entries.size(), 1u);
    // The name is matched without regard to case. The entry still exists, but it is flagged and a
    // placement returns 0.
    EXPECT_TRUE(Entry().Has(decalflag::kNoMaterial));
    EXPECT_EQ(Place({0, 0, 0}), 0);
}

TEST_F(DecalFactoryTest, TheDatabaseIsReadFromTheContent) {
    folder.Write("content/decals.lst", "decal_begin scorch\ndecal_material dirt\ndecal_end\n");
    DataBaseManager& db = DataBaseManager::CreateInstance(folder.Path());
    db.AddPath("content");
    // The list is a loose file in the temp folder, so loose reads have to be allowed before the
    // database is loaded.
    db.allowLooseReads = true;
    EXPECT_TRUE(factory->LoadDatabase());
    EXPECT_NE(factory->LocateDecalPackage(InternName("scorch")), nullptr);
    // The manager is a global instance; left in place, it would carry this test's folder into
    // later tests. The reference db is dead from here on.
    DataBaseManager::DestroyInstance();
}

TEST_F(DecalFactoryTest, ASecondHitExtendsTheDecalDropsOrStartsAnother) {
    Define("decal_spacing 0.5");
    struct Case {
        Vector3d second;
        int32_t placed;
        int32_t live;
        size_t points;
    };
    const Case cases[] = {
        {{3, 0, 0}, 1, 1, 2},     // within 4 units, beyond the spacing: extended
        {{0.4f, 0, 0}, 0, 1, 1},  // closer than the spacing: dropped
        {{5, 0, 0}, 1, 2, 1},     // beyond 4 units: a new decal
    };
    for (const Case& c : cases) {
        // Each case starts from a single decal at the origin, so the second hit has only that one
        // to merge with.
        factory->Clear();
        ASSERT_EQ(Place({0, 0, 0}), 1);
        EXPECT_EQ(Place(c.second), c.placed) << c.second.x;
        EXPECT_EQ(factory->GetLiveCount(), c.live) << c.second.x;
        // The newest decal is at the head of the live list.
        const Decal* oldest = factory->GetLiveHead()->next != nullptr
                                  ? factory->GetLiveHead()->next->decal.get()
                                  : First();
        EXPECT_EQ(oldest->GetProjectionPoints().size(), c.points) << c.second.x;
        // The world has one transform: a merged footprint fills the same section.
        EXPECT_EQ(oldest->GetSectionCount(), 1) << c.second.x;
    }
}

TEST_F(DecalFactoryTest, AFullPoolRefusesNewDecalsButStillMerges) {
    // The corners of the grid below are about 67 units from the camera at (0, 0, 20), which is
    // beyond the default range of 40. A range of 1000 takes in the whole grid.
    Define("decal_range 1000");
    for (int i = 0; i < DecalFactory::kReferences; ++i) {
        // The grid has sixteen to a row, 6 units apart, which is more than the merge distance of
        // 4, so each hit needs a reference of its own. Index 17, for example, lands at (-39, -39).
        ASSERT_EQ(Place({float(i % 16) * 6 - 45, float(i / 16) * 6 - 45, 0}), 1) << i;
    }
    EXPECT_EQ(factory->GetFreeCount(), 0);
    // Even a decal at (45, 45) would be about 4.24 units away, too far to merge, so this hit needs
    // a free reference and there is none.
    EXPECT_EQ(Place({48, 48, 0}), 0);
    EXPECT_EQ(Place({-43, -45, 0}), 1);  // 2 units from the first one
    // The merge extended a live decal, so it took no reference.
    EXPECT_EQ(factory->GetLiveCount(), DecalFactory::kReferences);
}

TEST_F(DecalFactoryTest, LevelZeroStartsTheEffectAndPlacesNothing) {
    parser.ExecuteText("ef_begin spark\nef_one_shot\nef_end\n");
    Define("decal_effect spark");
    ASSERT_TRUE(Entry().Has(decalflag::kEffect));
    factory->SetDecalLevel(0);
    // The return value of 0 speaks for the decal only; the effect starts all the same.
    EXPECT_EQ(Place({0, 0, 0}), 0);
    EXPECT_EQ(LiveEffects(), 1u);
    EXPECT_EQ(factory->GetLiveCount(), 0);
    factory->SetDecalLevel(2);
    EXPECT_EQ(Place({0, 0, 0}), 1);
    // The first effect is still live because nothing has updated the effects since, so the second
    // makes two.
    EXPECT_EQ(LiveEffects(), 2u);
}

TEST_F(DecalFactoryTest, SurfaceTypesChooseTheEntry) {
    struct Surface : DecalSurfaceCallback {
        int32_t type = 7;
        int32_t GetSurfaceType(const Vector3d&) override { return type; }
    } surface;
    // The exclude line comes before the first material and holds for the whole package. Each
    // include line belongs to the material above it: entry 0 takes terrain and entry 1 takes
    // grass.
    parser.ExecuteText(
        "decal_begin bullet\ndecal_exclude metal\ndecal_material dirt\ndecal_include terrain\n"
        "decal_material dirt\ndecal_include grass\ndecal_end\n");
    const int32_t metal = SurfaceTypeFromName("metal"), grass = SurfaceTypeFromName("grass");
    dirt->surfaceType = 1;  // terrain: the callback decides, else it stays terrain
    EXPECT_EQ(Place({0, 0, 0}), 1);
    surface.type = grass;
    factory->SetSurfaceCallback(&surface);
    // The hits are 10 units apart, beyond the merge distance, so each one has to choose an entry
    // afresh.
    EXPECT_EQ(Place({10, 0, 0}), 1);
    EXPECT_EQ(&First()->GetEntry(), Bullet()->entries[1].get());
    surface.type = metal;
    // The callback's answer is checked against the exclude list too, so metal is refused although
    // the material itself is terrain.
    EXPECT_EQ(Place({-10, 0, 0}), 0);
    // This type refuses the hit by itself; the package does not have to exclude it.
    dirt->surfaceType = SurfaceTypeFromName("no_decals");
    EXPECT_EQ(Place({20, 0, 0}), 0);
    EXPECT_EQ(factory->GetLiveCount(), 2);
}

TEST_F(DecalFactoryTest, WhenNoEntryIncludesTheSurfaceNothingIsPlacedNorStarted) {
    parser.ExecuteText("ef_begin spark\nef_one_shot\nef_end\n");
    parser.ExecuteText(
        "decal_begin bullet\ndecal_material dirt\ndecal_effect spark\ndecal_include grass\n"
        "decal_material dirt\ndecal_effect spark\ndecal_include metal glass\ndecal_end\n");
    ASSERT_EQ(Bullet()->entries.size(), 2u);
    ASSERT_TRUE(Bullet()->entries[1]->Has(decalflag::kEffect));
    // Both entries have a list and neither names the ground's type. Unlike at level zero, the
    // effect does not start, because it belongs to an entry and none was chosen.
    EXPECT_EQ(Place({0, 0, 0}), 0);  // the ground is of type 2
    EXPECT_EQ(LiveEffects(), 0u);
    EXPECT_EQ(factory->GetLiveCount(), 0);
}

TEST_F(DecalFactoryTest, TrianglesFacingAwayFromTheDecalAreNotMarked) {
    // The Decal constructor collects triangles from the world. With an empty set in place, only
    // the triangle passed by hand can fill a section.
    TriangleSet none;
    universe->SetWorld("map01", nullptr, &none, nullptr, nullptr);
    Define("");
    struct Case {
        float normalZ;
        bool kept;
    };
    // The triangle faces straight up, so the dot product of the two normals is simply normalZ. The
    // limit of 0.2 is itself accepted, while 0.19 is refused.
    for (const Case& c : {Case{0.19f, false}, Case{0.2f, true}, Case{1.0f, true}}) {
        // The x part makes up the rest of a unit vector, so the cases differ in angle and not in
        // length.
        const Vector3d normal{std::sqrt(1 - c.normalZ * c.normalZ), 0, c.normalZ};
        Decal decal(*factory, *Bullet(), Entry(), {0, 0, 0}, normal, nullptr);
        decal.OnWalkTriangle(dirt, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, nullptr, nullptr);
        // The count is tested first, since a decal without sections has no section 0 to look into.
        const bool kept = decal.GetSectionCount() == 1 && !decal.GetSection(0).indices.empty();
        EXPECT_EQ(kept, c.kept) << c.normalZ;
    }
}

TEST_F(DecalFactoryTest, TrianglesOfASeventeenthTransformAreIgnored) {
    TriangleSet none;
    universe->SetWorld("map01", nullptr, &none, nullptr, nullptr);
    Define("");
    Decal decal(*factory, *Bullet(), Entry(), {0, 0, 0}, {0, 0, 1}, nullptr);
    // All seventeen matrices are equal in value, yet each gets a section of its own: sections are
    // told apart by the address of the transform. The array keeps those addresses fixed during the
    // walk.
    std::array<Matrix, 17> placements;
    for (Matrix& m : placements) {
        m.SetIdentity();
    }
    const auto walk = [&](const Matrix& m) {
        decal.OnWalkTriangle(dirt, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, &m, nullptr);
    };
    // A transform met again goes back to its own section.
    walk(placements[0]);
    walk(placements[1]);
    walk(placements[0]);
    ASSERT_EQ(decal.GetSectionCount(), 2);
    const size_t one = decal.GetSection(1).indices.size();
    ASSERT_GT(one, 0u);
    // Section 0 was walked twice and section 1 once, so it holds twice the indices.
    EXPECT_EQ(decal.GetSection(0).indices.size(), 2 * one);
    for (size_t i = 2; i < 16; ++i) {
        walk(placements[i]);
    }
    ASSERT_EQ(decal.GetSectionCount(), Decal::kSections);
    EXPECT_EQ(decal.GetSection(15).indices.size(), one);
    walk(placements[16]);
    walk(placements[0]);  // with every section taken the walk keeps nothing more
    EXPECT_EQ(decal.GetSectionCount(), Decal::kSections);
    EXPECT_EQ(decal.GetSection(0).indices.size(), 2 * one);
}

TEST_F(DecalFactoryTest, AnAnimatedDecalEndsWithItsFramesUnlessFrozen) {
    Record("anims", "fire", "anc_begin fire\nanc_anim 8 2 2 10 true\n");
    Record("materials", "fire", "mat_begin fire\nmat_anim1 fire\nmat_end\n");
    textures.Add("fire001");
    textures.Add("fire002");
    Material* fire = materials->LocateMaterial(InternName("fire"));
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->stages[0].GetFrameCount(), 8);
    for (const bool freeze : {false, true}) {
        factory->Clear();
        parser.ExecuteText(std::string("decal_begin bullet\ndecal_material fire\n") +
                           "decal_framerate 10\n" + (freeze ? "decal_freeze\n" : "") +
                           "decal_end\n");
        ASSERT_EQ(Place({0, 0, 0}), 1) << freeze;
        // Eight frames at ten a second: frame 5, then past the last.
        for (const int live : {1, freeze ? 1 : 0}) {
            // Both the core's clock and the factory are moved by the same amount. Frame 5 of 8 is
            // reached at 0.5 s; at 1.0 s the animation, which lasts 0.8 s, is over.
            core->SetFrameTime(0.5f);
            factory->Update(0.5f);
            EXPECT_EQ(factory->GetLiveCount(), live) << freeze;
        }
        if (freeze) {
            EXPECT_NE(First()->state & Decal::kFrozen, 0u) << "kept on its last frame";
        }
    }
}

TEST_F(DecalFactoryTest, TangentsFollowTheNormal) {
    Define("");
    struct Case {
        Vector3d normal, tangent;
    };
    // A straight-up normal gives the tangent (1, 1, 1), which is not of unit length. The tilted
    // case gives a unit vector at a right angle to its normal: 0.6 * -0.8 + 0.8 * 0.6 = 0.
    const Case cases[] = {{{0, 0, 1}, {1, 1, 1}}, {{0.6f, 0, 0.8f}, {-0.8f, 0, 0.6f}}};
    for (const Case& c : cases) {
        Decal decal(*factory, *Bullet(), Entry(), {0, 0, 0}, c.normal, nullptr);
        EXPECT_NEAR(decal.GetTangent().x, c.tangent.x, 1e-6f);
        EXPECT_NEAR(decal.GetTangent().y, c.tangent.y, 1e-6f);
        EXPECT_NEAR(decal.GetTangent().z, c.tangent.z, 1e-6f);
    }
}

TEST_F(DecalFactoryTest, RemovingNearAPointTakesOnlyWhatIsCloserThanOneUnit) {
    Define("");
    ASSERT_EQ(Place({0, 0, 0}), 1);
    // The distance is exactly 1 and the comparison is strict, so nothing is taken. In the next
    // line the point is close enough, but the package name does not match.
    EXPECT_FALSE(factory->RemoveDecalsNear(InternName("bullet"), {1, 0, 0}));
    EXPECT_FALSE(factory->RemoveDecalsNear(InternName("other"), {0.5f, 0, 0}));
    // An Update runs before the count is read, so a removal that was only marked would show up
    // here.
    factory->Update(0.1f);
    EXPECT_EQ(factory->GetLiveCount(), 1);
    EXPECT_TRUE(factory->RemoveDecalsNear(InternName("bullet"), {0.5f, 0, 0}));
    factory->Update(0.1f);
    EXPECT_EQ(factory->GetLiveCount(), 0);
}

TEST_F(DecalFactoryTest, ADecalWeakenedToNothingFadesOutAtOneUnitASecond) {
    Define("");
    ASSERT_EQ(Place({0, 0, 0}), 1);
    // Clearing the log makes the draw call counted below belong to this Update, which proves that
    // the decal was visible before it faded.
    recorder->ClearLog();
    factory->Update(0.1f);
    EXPECT_GT(recorder->Count("DrawIndexedPrimitiveUP"), 0u);
    factory->WeakenDecalsNear(InternName("dirt"), InternName("mud"), {0.5f, 0, 0}, 1, 100);
    // Weakening sets the target at once, while the current fade moves towards it only in Update: 1
    // to 0.5 after half a second, then 0, where the decal is released.
    EXPECT_EQ(First()->GetTargetFade(), 0.0f);
    factory->Update(0.5f);
    ASSERT_EQ(factory->GetLiveCount(), 1);
    EXPECT_FLOAT_EQ(First()->GetCurrentFade(), 0.5f);
    factory->Update(0.5f);
    EXPECT_EQ(factory->GetLiveCount(), 0);
}

TEST_F(DecalFactoryTest, ADrawnDecalBindsItsColourAndCellToTheShaders) {
    // The eight digits are alpha 80, red 40, green 20 and blue 10.
    Define("decal_color 80402010");
    ASSERT_EQ(Place({0, 0, 0}), 1);
    // The shader values come from the drawn decal through the material's userData, so they exist
    // only after an Update has drawn it.
    factory->Update(0.1f);
    ShaderFactory& shaders = materials->GetShaderFactory();
    const float* colour = shaders.GetBindValue(8, dirt, nullptr);
    ASSERT_NE(colour, nullptr);
    EXPECT_FLOAT_EQ(colour[0], 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 0x10 / 255.0f);
    // Alpha fades with the distance: 20 units of a range of 40.
    EXPECT_NEAR(colour[3], 0x80 / 255.0f * 0.5f, 1e-5f);
    const float* cell = shaders.GetBindValue(13, dirt, nullptr);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell[0], 0.0f);
    EXPECT_EQ(cell[2], 1.0f);
    EXPECT_EQ(shaders.GetBindValue(47, dirt, nullptr), nullptr);
    // A released decal leaves no binder behind.
    EXPECT_TRUE(factory->RemoveDecalsNear(InternName("bullet"), {0, 0, 0}));
    factory->Update(0.1f);
    // The material outlives the decal; a pointer left in userData would lead the next lookup to a
    // released object.
    EXPECT_EQ(dirt->userData, nullptr);
    EXPECT_EQ(shaders.GetBindValue(8, dirt, nullptr), nullptr);
}

TEST_F(DecalFactoryTest, UnseenDecalsGoAfterTenSecondsUnlessKeptOrOwned) {
    struct Case {
        const char* line;
        bool owned;
        bool kept;
    };
    const Case cases[] = {{"", false, false},
                          {"decal_keep", false, true},
                          {"decal_infinite", false, true},
                          {"", true, true}};
    for (const Case& c : cases) {
        factory->Clear();
        Define(c.line);
        owner = c.owned ? &model : nullptr;
        // The case before left the camera looking away, so it is turned back for the placement.
        LookDown();
        ASSERT_EQ(Place({0, 0, 0}), 1);
        core->SetCamera(0, 0, 20, 0, 0, 40, 0, 1, 0);  // looking away
        // Nine seconds unseen is within the limit of ten; the next 1.5 s bring it to 10.5 and past
        // it.
        factory->Update(9.0f);
        EXPECT_EQ(factory->GetLiveCount(), 1) << c.line;
        factory->Update(1.5f);
        EXPECT_EQ(factory->GetLiveCount() == 1, c.kept) << c.line << c.owned;
    }
    // This relies on the owned case being the last in the table: its decal is still live and is
    // the only one the model counts.
    EXPECT_EQ(model.GetDecalCount(), 1u);
    model.FadeOutDecals(100);
    EXPECT_EQ(First()->GetTargetFade(), 0.0f);
}

TEST_F(DecalFactoryTest, HitsOfTheUniverseTraceFindTheirMaterial) {
    Define("");
    RayTraceFactory traces{64, 256, 256, 32, 32, 8};
    traces.SetWorld(universe.get());
    // The trace runs straight down through z 0 at x 2, so it must meet the ground at (2, 0, 0).
    RayTraceTask* task = traces.RayTrace({2, 0, 5}, {2, 0, -5}, 0, tracebit::kStatic, nullptr);
    ASSERT_NE(task, nullptr);
    // Unlike HitAt, this builds the hit from a real trace, so it checks that the material can be
    // found from what the task holds.
    const DecalHit hit = DecalHit::FromTask(*task, nullptr);
    ASSERT_TRUE(hit.present);
    EXPECT_EQ(hit.material, dirt);
    EXPECT_EQ(factory->CreateDecal(Bullet(), hit, hit.point, kUnturnedDecal), 1);
    EXPECT_NEAR(First()->GetPosition().x, 2.0f, 1e-5f);
}

TEST_F(DecalFactoryTest, TheFilterVetoesPlacementAndItsEffect) {
    // Refuses every point east of x = 10.
    struct WestOnly : DecalFilter {
        bool IsDecalAllowedAt(const Vector3d& p) override {
            asked.push_back(p.x);
            return p.x <= 10;
        }
        std::vector<float> asked;
    } filter;
    parser.ExecuteText("ef_begin spark\nef_one_shot\nef_end\n");
    Define("decal_effect spark");
    // With no filter set every point is allowed, and nothing is added to the filter's list.
    EXPECT_TRUE(factory->IsAllowedAt({20, 0, 0})) << "no filter";
    factory->SetFilter(&filter);
    EXPECT_EQ(Place({20, 0, 0}), 0);
    EXPECT_EQ(LiveEffects(), 0u) << "a refused point starts no effect either";
    EXPECT_EQ(factory->GetLiveCount(), 0);
    EXPECT_EQ(Place({0, 0, 0}), 1);
    // The filter was asked once for each placement made while it was installed: the refused point
    // at 20, then the accepted one at 0.
    EXPECT_EQ(filter.asked, (std::vector<float>{20, 0}));
    factory->SetFilter(nullptr);
    EXPECT_EQ(Place({20, 0, 0}), 1);
}

TEST_F(DecalFactoryTest, PrefetchingByNameNeedsAKnownPackage) {
    Define("");
    EXPECT_FALSE(factory->PrefetchPackage(InternName("other")));
    EXPECT_TRUE(factory->PrefetchPackage(InternName("bullet")));
    // The call succeeds for a known package even when it does no work. The package stays pending,
    // so the same call can carry out the prefetch once the flag is set.
    EXPECT_TRUE(Bullet()->prefetchPending) << "without the prefetch flag nothing is queued";
    options->SetFlags(e3dflag::kNewPrefetch);
    EXPECT_TRUE(factory->PrefetchPackage(InternName("bullet")));
    EXPECT_FALSE(Bullet()->prefetchPending);
}

}  // namespace
}  // namespace engine3d
