/*
 * Feeds emitter positions and stream end points to a PointTrail and checks the ring of points it
 * keeps, then checks the Perlin noise tables. AddPoint grows a trail behind a moving emitter,
 * while GenerateStream refills the ring between two ends using the shape chosen by
 * SetStreamAlgorithm. Points are read with PointBack, where 0 is the newest point of an emitter
 * trail but the start of a stream. A test clock stands in for real time, so gaps between points
 * and the seeding of the noise are under the tests' control.
 */
#include "game_engine/effects/PointTrail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EffectTestClock.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "game_engine/effects/PerlinNoise.h"
#include "game_engine/effects/StreamAlgorithm.h"

namespace engine3d {
namespace {

// Trails can come from a pool, so they go back through DeletePointTrail and not through plain
// delete.
struct TrailDeleter {
    void operator()(PointTrail* t) const { DeletePointTrail(t); }
};
using TrailPtr = std::unique_ptr<PointTrail, TrailDeleter>;

class PointTrailTest : public ::testing::Test {
protected:
    // The trail gets a pointer to the fixture's clock, which outlives the trails local to a test.
    // The result is null when the pool has no trail left.
    TrailPtr Make(uint32_t n, float spacing, float rate = 1.0f) {
        return TrailPtr(NewPointTrail(n, spacing, rate, 0, &clock));
    }
    static Vector3d At(const TrailPoint& p) { return {p.x, p.y, p.z}; }

    test::TestEffectClock clock;
};

TEST_F(PointTrailTest, AnEmitterStandingStillMovesTheNewestPointAndItsTimeKeepsRising) {
    TrailPtr trail = Make(16, 1.0f, 2.0f);
    EXPECT_TRUE(trail->AddPoint({0, 0, 0}, 0.1f));
    EXPECT_TRUE(trail->AddPoint({2, 0, 0}, 0.1f));  // one point between, one on the emitter
    ASSERT_EQ(trail->count, 3);
    float w = trail->PointBack(0).w;
    for (float x : {2.3f, 2.5f, 2.5f}) {
        // Moves of at most 0.5 stay below the spacing of 1. AddPoint then returns false and shifts
        // the newest point instead of adding one.
        EXPECT_FALSE(trail->AddPoint({x, 0, 0}, 0.1f));
        EXPECT_EQ(trail->count, 3);
        EXPECT_EQ(At(trail->PointBack(0)), Vector3d(x, 0, 0));
        EXPECT_GT(trail->PointBack(0).w, w);
        w = trail->PointBack(0).w;
    }
    // Five calls of 0.1 s each, including those that added nothing, give 0.5 s.
    EXPECT_FLOAT_EQ(w, 2.0f * 0.5f);  // rate x elapsed
}

TEST_F(PointTrailTest, ALongJumpIsSubdividedAlongTheApproximateLengthAndEndsOnTheEmitter) {
    struct Case {
        float jump;
        float approximate;
        int inserted;
    };
    // The jump of 10 gets ten inserted points. The jump of 40 would need about forty at spacing 1
    // but stops at 16, so the count is 1 + 16 + 1 = 18.
    for (const Case c : {Case{10, 10.25f, 10}, Case{40, 41.0f, 16}}) {
        TrailPtr trail = Make(64, 1.0f);
        ASSERT_TRUE(trail->AddPoint({0, 0, 0}, 0));
        ASSERT_TRUE(trail->AddPoint({c.jump, 0, 0}, 0));
        ASSERT_EQ(trail->count, 1 + c.inserted + 1) << c.jump;
        // Oldest first: the start, the inserted points, the emitter.
        for (int k = 1; k <= c.inserted; ++k) {
            // Index 0 is the emitter and inserted + 1 the start. For ten points, k = 1 reads index
            // 10 and k = 10 reads index 1.
            const TrailPoint& p = trail->PointBack(c.inserted + 1 - k);
            // The direction is divided by the approximate length, so steps fall slightly short: 10
            // / 10.25 puts the first point at 0.976 and the tenth at 9.756.
            EXPECT_NEAR(p.x, float(k) * c.jump / c.approximate, 1e-4f) << c.jump << " " << k;
            EXPECT_EQ(p.y, 0.0f);
        }
        EXPECT_NEAR(trail->PointBack(0).x, c.jump, 1e-4f) << c.jump;
    }
}

TEST_F(PointTrailTest, MoreThanHalfASecondWithoutPointsStartsANewTrail) {
    TrailPtr trail = Make(16, 1.0f);
    trail->AddPoint({0, 0, 0}, 0.1f);
    trail->AddPoint({1, 0, 0}, 0.1f);
    clock.now = 0.5f;  // not more than half a second: the trail goes on
    trail->AddPoint({2, 0, 0}, 0.1f);
    EXPECT_EQ(trail->count, 3);
    // The gap is measured from the last point at 0.5, so it is 0.51 s here.
    clock.now = 1.01f;
    EXPECT_TRUE(trail->AddPoint({9, 9, 9}, 0.1f));
    EXPECT_EQ(trail->count, 1);
    // After the first point of a trail newest is still -1 although count is 1, so the point is
    // read straight from slot 0.
    EXPECT_EQ(trail->newest, -1);
    EXPECT_FLOAT_EQ(trail->elapsed, 0.1f);
    EXPECT_EQ(At(trail->ring[0]), Vector3d(9, 9, 9));
}

TEST_F(PointTrailTest, AFullRingDropsItsOldestPoints) {
    TrailPtr trail = Make(4, 1.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(trail->AddPoint({float(i), 0, 0}, 0.1f));
    }
    EXPECT_EQ(trail->count, 4);
    // Points 4 and 5 overwrote slots 0 and 1, which leaves the oldest survivor, x = 2, in slot 2.
    // PointBack has to wrap around the end of the ring to return 5, 4, 3, 2.
    EXPECT_EQ(trail->tail, 2);
    EXPECT_NE(trail->flags & PointTrail::kRingFull, 0u);
    for (int back = 0; back < 4; ++back) {
        EXPECT_EQ(trail->PointBack(back).x, float(5 - back));
    }
}

TEST_F(PointTrailTest, StreamsRecomputeTheirPointsBetweenTheEnds) {
    TrailPtr trail = Make(8, 0.5f);
    trail->GenerateStream({0, 0, 0}, {4, 0, 0}, 0.1f);
    EXPECT_EQ(trail->count, 0);  // no shape: nothing changes
    trail->SetStreamAlgorithm(0, 4, 4, 1, 0.1f, 1, 1, 1, 0.2f, 0.2f, 2);
    trail->GenerateStream({1, 0, 0}, {5, 0, 0}, 0.1f);
    ASSERT_EQ(trail->count, 8);
    EXPECT_EQ(trail->newest, 7);
    // The step is the squared spacing; the first point sits on the start.
    for (int i = 0; i < 8; ++i) {
        // Spacing 0.5 gives steps of 0.25, so the eight points run from 1.0 to 2.75 and do not
        // reach the end at 5.
        EXPECT_FLOAT_EQ(trail->PointBack(i).x, 1.0f + 0.25f * float(i)) << i;
        EXPECT_NEAR(trail->PointBack(i).w, 0.1f * float(i), 1e-5f);
    }
    // Equal ends take the exact length 0 and step along (1, 1, 1).
    trail->GenerateStream({1, 2, 3}, {1, 2, 3}, 0.1f);
    // Two steps of 0.25 add 0.5 on each axis.
    EXPECT_EQ(At(trail->PointBack(2)), Vector3d(1.5f, 2.5f, 3.5f));
    // The shape stays whatever kind is asked for later.
    trail->SetStreamAlgorithm(1, 4, 4, 1, 0.1f, 1, 1, 1, 0.2f, 0.2f, 2);
    EXPECT_NE(dynamic_cast<StreamLinear*>(trail->algorithm.get()), nullptr);

    TrailPtr none = Make(8, 0.5f);
    none->SetStreamAlgorithm(7, 4, 4, 1, 0.1f, 1, 1, 1, 0.2f, 0.2f, 2);
    // An unknown kind leaves the trail without a shape.
    EXPECT_EQ(none->algorithm, nullptr);
}

TEST_F(PointTrailTest, AFlickeringStreamStartsOnItsStartAndCollapsesWhenTheEndsMeet) {
    TrailPtr trail = Make(32, 1.0f);
    trail->SetStreamAlgorithm(1, 4, 4, 1, 0.1f, 1, 1, 1, 0.2f, 0.2f, 2);
    ASSERT_NE(dynamic_cast<GhostBusters*>(trail->algorithm.get()), nullptr);
    trail->GenerateStream({1, 2, 3}, {33, 2, 3}, 0.25f);
    ASSERT_EQ(trail->count, 32);
    EXPECT_EQ(At(trail->PointBack(0)), Vector3d(1, 2, 3));  // envelope 0
    EXPECT_EQ(trail->PointBack(0).a, 0.0f);
    EXPECT_FLOAT_EQ(trail->PointBack(16).a, 1.0f);
    // The ends are 32 apart and there are 32 points, so point 16 lies halfway, at 1 + 16 = 17.
    EXPECT_NEAR(trail->PointBack(16).x, 17.0f, 1e-4f);  // sideways noise uses the y step: 0
    // Equal ends: a zero direction, every point on the start.
    trail->GenerateStream({1, 2, 3}, {1, 2, 3}, 0.25f);
    for (int i = 0; i < 32; ++i) {
        EXPECT_NEAR((At(trail->PointBack(i)) - Vector3d(1, 2, 3)).Length(), 0.0f, 1e-6f) << i;
    }
}

TEST_F(PointTrailTest, TrailsComeFromThePoolAndNoneIsMadeWhenItIsUsedUp) {
    MyPoolLimits limits;
    limits.max_point_trail = 10;
    // Make is not told about this object: constructing it is enough for trails to be drawn from
    // its pools. It is declared before the vector so that the trails are returned first.
    MyMem memory(32 << 20, limits);
    std::vector<TrailPtr> trails;
    for (int i = 0; i < 10; ++i) {
        trails.push_back(Make(256, 1.0f));
        ASSERT_NE(trails.back(), nullptr) << i;
    }
    // The limit counts trails, not points, so even a short one is refused.
    EXPECT_EQ(Make(8, 1.0f), nullptr);
    EXPECT_EQ(memory.pools->pointTrail.used, 10);
    trails.pop_back();  // back to the pool
    // The temporary gives its trail back at the end of the statement, leaving nine in use.
    EXPECT_NE(Make(8, 1.0f), nullptr);
    trails.clear();
    EXPECT_EQ(memory.pools->pointTrail.used, 0);
}

TEST(PerlinNoiseTest, LatticePointsAreZeroAndTheTablesFollowTheSeedingClock) {
    test::TestEffectClock clock;
    PerlinNoise noise(clock);
    EXPECT_EQ(noise.Noise2(0.5f, 0.5f), 0.0f);  // no kind yet
    noise.SetKind(2);
    bool varies = false;
    // Negative coordinates are included because rounding to a lattice cell is easy to get wrong
    // below zero.
    for (int x = -3; x <= 3; ++x) {
        for (int y = 0; y <= 5; ++y) {
            EXPECT_EQ(noise.Noise2(float(x), float(y)), 0.0f) << x << " " << y;
            // Guards against noise that is zero everywhere, which would pass the lattice check as
            // well.
            varies = varies || noise.Noise2(float(x) + 0.3f, float(y) + 0.6f) != 0.0f;
        }
    }
    EXPECT_TRUE(varies);
    const float sample = noise.Noise2(2.3f, 7.6f);
    EXPECT_LE(std::fabs(sample), 1.5f);

    // The same clock and generator state fill the same tables; another
    // second fills others.
    test::TestEffectClock same;
    PerlinNoise twin(same);
    twin.SetKind(2);
    EXPECT_EQ(twin.Noise2(2.3f, 7.6f), sample);
    test::TestEffectClock later;
    later.seconds = 1001;
    PerlinNoise other(later);
    other.SetKind(2);
    EXPECT_NE(other.Noise2(2.3f, 7.6f), sample);
    noise.SetKind(1);
    // Noise2 yields 0 for kind 1 just as it does before a kind is set.
    EXPECT_EQ(noise.Noise2(2.3f, 7.6f), 0.0f);
}

}  // namespace
}  // namespace engine3d
