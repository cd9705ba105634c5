/*
 * Checks how queued ray traces are served, refused, cancelled and reset. Queueing binds a callback
 * to a request type and takes a task from that type's pool; ServiceRayTraces answers the callbacks
 * and gives the tasks back. The recorders write their names into one list owned by the fixture, so
 * the order of answers can be compared directly. Most tests set no world, and requests are
 * answered all the same.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_engine/world/RayTraceFactory.h"

using namespace engine3d;

namespace {

struct RayRecorder : E3D_RayTraceCallback {
    std::vector<std::string>* served = nullptr;
    std::string name;
    void OnRayTraceResult(bool, RayTraceTask& task) override {
        // The mark is added when the task still points to a callback during the answer. A bare
        // name in the list thus proves that the callback was detached before it was told.
        served->push_back(name + (task.callback == nullptr ? "" : "!"));
    }
};

class RayTraceFactoryTest : public ::testing::Test {
protected:
    // The 64 is the room for type 3 and the two 256 are the room for types 1 and 2. The last 8 is
    // how many type 1 requests one service call answers.
    RayTraceFactory factory{64, 256, 256, 32, 32, 8};
    std::vector<std::string> served;

    // Held by pointer so that the address the factory keeps for a queued request does not change
    // when the owner is moved into a vector.
    std::unique_ptr<RayRecorder> Make(const std::string& name) {
        auto r = std::make_unique<RayRecorder>();
        r->served = &served;
        r->name = name;
        return r;
    }
};

TEST_F(RayTraceFactoryTest, TypeOneServesNewestFirstThenTheRestNextFrame) {
    std::vector<std::unique_ptr<RayRecorder>> callbacks;
    // Nine requests, A to I, one more than a single call serves. The oldest, A, is the one left
    // waiting.
    for (char c = 'A'; c <= 'I'; ++c) {
        callbacks.push_back(Make(std::string(1, c)));
        ASSERT_TRUE(
            factory.QueueRayTrace({0, 0, 0}, {1, 0, 0}, callbacks.back().get(), nullptr, 0, 1, 0));
    }
    factory.ServiceRayTraces();
    EXPECT_EQ(served, (std::vector<std::string>{"I", "H", "G", "F", "E", "D", "C", "B"}));
    served.clear();
    factory.ServiceRayTraces();
    EXPECT_EQ(served, std::vector<std::string>{"A"});
    EXPECT_EQ(factory.GetPendingCount(1), 0);
    EXPECT_EQ(factory.GetFreeCount(1), 256);
    EXPECT_EQ(callbacks[0]->queuedCount, 0);
}

TEST_F(RayTraceFactoryTest, RefusalsOfTypeMarkAndRoom) {
    auto a = Make("A");
    EXPECT_FALSE(factory.QueueRayTrace({}, {1, 0, 0}, nullptr, nullptr, 0, 2, 0));
    // The first accepted request binds A to type 2, which is why the type 1 request that follows
    // is refused although there is room for it.
    ASSERT_TRUE(factory.QueueRayTrace({}, {1, 0, 0}, a.get(), nullptr, 0, 2, 0));
    EXPECT_FALSE(factory.QueueRayTrace({}, {1, 0, 0}, a.get(), nullptr, 0, 1, 0));
    auto b = Make("B");
    EXPECT_FALSE(factory.QueueRayTrace({}, {1, 0, 0}, b.get(), nullptr, 0, 4, 0));
    EXPECT_EQ(b->boundType, 4);  // bound at once, still refused
    auto c = Make("C");
    // One callback may fill the whole pool of its type; request 65 is refused and the count stays
    // at 64.
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(factory.QueueRayTrace({}, {1, 0, 0}, c.get(), nullptr, 0, 3, 0)) << i;
    }
    EXPECT_FALSE(factory.QueueRayTrace({}, {1, 0, 0}, c.get(), nullptr, 0, 3, 0));
    EXPECT_EQ(c->queuedCount, 64);
    auto d = Make("D");
    d->lifeMark = E3D_RayTraceCallback::kDead;
    EXPECT_FALSE(factory.QueueRayTrace({}, {1, 0, 0}, d.get(), nullptr, 0, 2, 0));
    d->lifeMark = E3D_RayTraceCallback::kAlive;
}

TEST_F(RayTraceFactoryTest, CancelAndDestructionFreeTheTasksAtOnce) {
    auto a = Make("A");
    auto b = Make("B");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(factory.QueueRayTrace({}, {1, 0, 0}, a.get(), nullptr, 0, 2, 0));
    }
    ASSERT_TRUE(factory.QueueRayTrace({}, {1, 0, 0}, b.get(), nullptr, 0, 2, 0));
    EXPECT_TRUE(factory.CancelRayTraces(a.get()));
    EXPECT_EQ(a->queuedCount, 0);
    // Cancelling frees the requests but not the binding: the callback stays with type 2.
    EXPECT_EQ(a->boundType, 2);
    EXPECT_EQ(factory.GetPendingCount(), 1);
    // Destroying a callback cancels what it has queued, so the factory is not left with a pointer
    // to a dead object.
    b.reset();
    EXPECT_EQ(factory.GetPendingCount(), 0);
    EXPECT_EQ(factory.GetFreeCount(2), 256);
    factory.ServiceRayTraces();
    EXPECT_TRUE(served.empty());
}

TEST_F(RayTraceFactoryTest, DestructionCancelsOnTheFactoryThatHoldsTheRequests) {
    auto a = Make("A");
    ASSERT_TRUE(factory.QueueRayTrace({}, {1, 0, 0}, a.get(), nullptr, 0, 2, 0));
    // Building a second factory makes it the current instance. The callback must still cancel on
    // the older one, which holds its request; asking the instance would find nothing to cancel.
    RayTraceFactory newer{4, 4, 4, 1, 1, 1};
    ASSERT_EQ(RayTraceFactory::Instance(), &newer);
    a.reset();
    EXPECT_EQ(factory.GetPendingCount(), 0);
    factory.ServiceRayTraces();
    EXPECT_TRUE(served.empty());
}

TEST_F(RayTraceFactoryTest, ResetDetachesEveryCallbackWithoutTellingIt) {
    auto a = Make("A");
    ASSERT_TRUE(factory.QueueRayTrace({}, {1, 0, 0}, a.get(), nullptr, 0, 3, 0));
    ASSERT_TRUE(factory.QueueRayTrace({}, {1, 0, 0}, a.get(), nullptr, 0, 3, 0));
    factory.ResetRayTraces();
    EXPECT_EQ(a->queuedCount, 0);
    EXPECT_EQ(factory.GetFreeCount(3), 64);
    factory.ServiceRayTraces();
    EXPECT_TRUE(served.empty());
}

// A world in which every trace hits halfway.
struct HalfwayWorld : RayTraceWorld {
    // Takes the midpoint of the segment. The distance is a fixed 1 and not measured, as no test
    // looks at it.
    void RayTrace(RayTraceTask& task, uint32_t) override {
        const Vector3d mid = (task.start + task.end) * 0.5f;
        task.RecordHit(mid, 1.0f);
    }
};

TEST_F(RayTraceFactoryTest, ResultsCarryTheTaskAndTheCallbackIsDetachedFirst) {
    HalfwayWorld world;
    factory.SetWorld(&world);
    auto a = Make("A");
    ASSERT_TRUE(factory.QueueRayTrace({0, 0, 0}, {10, 0, 0}, a.get(), nullptr, 0, 2, 0));
    factory.ServiceRayTraces();
    EXPECT_EQ(served, std::vector<std::string>{"A"});
    // This form does not queue: the trace runs within the call and the task comes back with its
    // result, here x = 2 between 0 and 4.
    RayTraceTask* t = factory.RayTrace({0, 0, 0}, {4, 0, 0}, 0, 0, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->hitPoint.x, 2.0f);
    // The world is local to this test and the factory outlives it, so the pointer is withdrawn.
    // Without a world an immediate trace has no answer and gives null.
    factory.SetWorld(nullptr);
    EXPECT_EQ(factory.RayTrace({0, 0, 0}, {4, 0, 0}, 0, 0, nullptr), nullptr);
}

}  // namespace
