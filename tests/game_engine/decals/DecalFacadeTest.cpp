/*
 * Checks that the engine's decal calls reach the decal and shadow factories and return what
 * callers rely on. The tests go through the engine or its thunk, then look into the factory behind
 * it to see that the same state was changed.
 */
#include <string>
#include <vector>

#include "../FacadeFixture.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MyThunk.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/world/RayTraceTask.h"

namespace engine3d::test {
namespace {

using DecalFacadeTest = FacadeFixture;

TEST_F(DecalFacadeTest, TheFilterRowsAskTheObjectTheFactoryConsults) {
    struct NorthOnly : DecalFilter {
        bool IsDecalAllowedAt(const Vector3d& p) override { return p.y > 0; }
    } filter;
    EXPECT_TRUE(engine->IsDecalAllowedAt({0, -5, 0})) << "no filter";
    // The call returns the filter now installed, not the previous one, so passing null returns
    // null.
    EXPECT_EQ(engine->SetDecalFilter(&filter), &filter);
    EXPECT_EQ(engine->GetDecalFactory()->GetFilter(), &filter);
    EXPECT_FALSE(engine->IsDecalAllowedAt({0, -5, 0}));
    EXPECT_TRUE(engine->IsDecalAllowedAt({0, 5, 0}));
    EXPECT_EQ(engine->SetDecalFilter(nullptr), nullptr);
    // Without a filter every point is allowed again.
    EXPECT_TRUE(engine->IsDecalAllowedAt({0, -5, 0}));
}

TEST_F(DecalFacadeTest, DetailRowsSetTheFactoriesLevels) {
    EXPECT_TRUE(engine->SetDecalDetail(0));
    EXPECT_EQ(engine->GetDecalFactory()->GetDecalLevel(), 0);
    EXPECT_TRUE(engine->SetShadowDetail(1));
    EXPECT_EQ(engine->GetShadowFactory()->GetShadowMode(), 1);
    // An unknown name makes prefetching fail; the last test shows it succeeding once the package
    // is defined.
    EXPECT_FALSE(engine->PrefetchDecalPackage(InternName("no_such_package")));
    // Nothing placed, nothing to remove; weakening near a point always runs.
    EXPECT_FALSE(engine->PlaceDecal(InternName("bullet"), {0, 0, 0}));
    EXPECT_TRUE(
        engine->PlaceDecalOnSurface(InternName("bullet"), InternName("scorch"), {0, 0, 0}, 5, 10));
    EXPECT_TRUE(engine->RenderDecals());
}

TEST_F(DecalFacadeTest, PlacingAtAHitNeedsAKnownPackage) {
    MyThunk& thunk = *engine->GetThunk();
    // An empty task stands for a trace that hit nothing. It is used before and after the package
    // is defined, so the definition is the only thing that changes the answer.
    const RayTraceTask missed{};
    EXPECT_FALSE(aliases::PlaceDecalAtHit(thunk, InternName("bullet"), missed));
    CommandParser::GetGlobal()->ExecuteText(
        "decal_begin bullet\ndecal_material plain\ndecal_end\n");
    ASSERT_NE(engine->GetDecalFactory()->LocateDecalPackage(InternName("bullet")), nullptr);
    EXPECT_TRUE(aliases::PlaceDecalAtHit(thunk, InternName("bullet"), missed))
        << "a known package answers true though the trace hit nothing";
    // The true above tells that the package was found, not that a decal was placed.
    EXPECT_EQ(engine->GetDecalFactory()->GetLiveCount(), 0);
    EXPECT_TRUE(engine->PrefetchDecalPackage(InternName("bullet")));
}

}  // namespace
}  // namespace engine3d::test
