// The engine facade as the objects reach it through their manager, driven by
// the fixture's scripted engine.
#include <gtest/gtest.h>

#include "knobjects/shared/registry/MyThunk.h"
#include "support/ObjectTestFixture.h"

namespace {

// One recorder plays both roles of the callback: queued traces report through OnRayTraceResult,
// while immediate traces ask FilterHit whether a candidate counts.
class RecordingRayCallback : public E3D_RayTraceCallback {
public:
    void OnRayTraceResult(bool hit, const RayTraceHit& record) override {
        results.emplace_back(hit, record.objectId);
    }
    bool FilterHit(uint32_t objectId, const Vector3d& position) override {
        (void)position;
        return objectId != rejected;
    }
    std::vector<std::pair<bool, uint32_t>> results;
    // With this default FilterHit turns down no id but 0xFFFFFFFF, so a test that leaves it alone
    // has none of its scripted hits filtered out.
    uint32_t rejected = 0xFFFFFFFFu;
};

class EngineFacadeTest : public objtest::ObjectModelTest {};

TEST_F(EngineFacadeTest, QueuedTracesWaitForTheTestAndCancelDropsThem) {
    MyThunk* engine = manager.GetEngine();
    ASSERT_EQ(engine, &manager.engine);
    RecordingRayCallback first;
    RecordingRayCallback second;
    EXPECT_TRUE(engine->QueueRayTrace({0, 0, 0}, {10, 0, 0}, &first, nullptr, 7, 2, 0x10000));
    // A callback waiting on kind 2 cannot queue kind 3 as well.
    EXPECT_FALSE(engine->QueueRayTrace({0, 0, 0}, {10, 0, 0}, &first, nullptr, 7, 3, 0));
    // Kind 3 is accepted here because second is not waiting on another kind, so the refusal above
    // came from the callback's state and not from the kind.
    EXPECT_TRUE(engine->QueueRayTrace({1, 0, 0}, {2, 0, 0}, &second, nullptr, 0, 3, 0));
    EXPECT_TRUE(first.results.empty());

    // Both traces are waiting at this point, and the hit goes to the one queued first.
    EXPECT_TRUE(
        manager.engine.DeliverHit(objtest::ScriptedEngine::MakeHit({5, 0, 0}, {-1, 0, 0}, 9)));
    ASSERT_EQ(first.results.size(), 1u);
    EXPECT_EQ(first.results[0], std::make_pair(true, 9u));
    EXPECT_EQ(manager.engine.queued[0].ignoreId, 7u);
    EXPECT_EQ(manager.engine.queued[0].collisionMask, 0x10000u);

    EXPECT_TRUE(engine->CancelRayTraces(&second));
    // The first trace has been answered and the second cancelled, so nothing is left to take a
    // miss.
    EXPECT_FALSE(manager.engine.DeliverMiss());
    EXPECT_TRUE(second.results.empty());

    manager.engine.refuseQueue = true;
    // The cancel left second waiting on nothing, so this failure comes from refuseQueue alone.
    EXPECT_FALSE(engine->QueueRayTrace({0, 0, 0}, {1, 0, 0}, &second, nullptr, 0, 2, 0));
}

TEST_F(EngineFacadeTest, ImmediateTracesTakeTheFirstCandidateTheFilterAccepts) {
    RecordingRayCallback filter;
    filter.rejected = 4;
    // Candidates are offered in order: id 4 at x = 1 is nearer but rejected, so the trace answers
    // with id 5 at x = 3.
    manager.engine.ScriptRayTrace({objtest::ScriptedEngine::MakeHit({1, 0, 0}, {-1, 0, 0}, 4),
                                   objtest::ScriptedEngine::MakeHit({3, 0, 0}, {-1, 0, 0}, 5)});
    RayTraceHit hit;
    ASSERT_TRUE(manager.GetEngine()->RayTrace({0, 0, 0}, {9, 0, 0}, 0, 1, &filter, hit));
    EXPECT_EQ(hit.objectId, 5u);
    EXPECT_FLOAT_EQ(hit.hitPosition.x, 3.0f);
    // No answer left: a miss.
    EXPECT_FALSE(manager.GetEngine()->RayTrace({0, 0, 0}, {9, 0, 0}, 0, 1, &filter, hit));
    EXPECT_EQ(manager.engine.immediate.size(), 2u);
}

TEST_F(EngineFacadeTest, TimeScaleAndLocationIdsAreSetByTheTest) {
    EXPECT_FLOAT_EQ(manager.GetEngine()->GetTimeScale(), 1.0f);
    EXPECT_EQ(manager.GetEngine()->GetLocationId({3.5f, 2.0f, 0}), MyThunk::kNoLocation);
    manager.engine.timeScale = 0.5f;
    // The key is the whole-number cell of the position, so {3.5, 2.0} finds {3, 2}; before this
    // entry existed the same position gave kNoLocation.
    manager.engine.locationIds[{3, 2}] = (5u << 10) | 1u;
    EXPECT_FLOAT_EQ(manager.GetEngine()->GetTimeScale(), 0.5f);
    EXPECT_EQ(manager.GetEngine()->GetLocationId({3.5f, 2.0f, 0}), (5u << 10) | 1u);
}

}  // namespace
