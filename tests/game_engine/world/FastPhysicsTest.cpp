/*
 * Checks the simulation of small balls: how a time span is cut into steps, how balls meet a floor
 * and each other, in which order callbacks arrive, and how bodies are released. A factory creates
 * the bodies, and Simulate moves them while calling their owners on steps and contacts;
 * SimulateAlone instead predicts the path of a single body. Owners are attached as plain pointers,
 * so some tests take a short-lived owner off its body before it goes. A body's contact report can
 * be read after a run but is null while one is going on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game_engine/render/RenderSeams.h"
#include "game_engine/world/FastPhysics.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"

using namespace engine3d;

namespace {

struct StepLog : FastPhysicsCallback {
    std::vector<float> steps;
    // Starts as an address that is neither null nor usable, so a null found later proves that
    // OnStep ran and got null from GetContacts. It must not be dereferenced.
    const FastPhysicsContactReport* duringRun =
        reinterpret_cast<const FastPhysicsContactReport*>(1);
    int contacts = 0;
    void OnStep(FastPhysicsObject& body, float h) override {
        steps.push_back(h);
        duringRun = body.GetContacts();
    }
    void OnContact(FastPhysicsObject&, FastPhysicsObject*, const Vector3d&) override { ++contacts; }
};

TEST(FastPhysicsTest, FixedStepsCarryTheRemainder) {
    struct Case {
        float minimum, step;
        std::vector<float> steps;
        float carried, alpha;
    };
    // 0.12 gives two steps of 0.05 and leaves 0.02. Below a minimum of 0.05 that rest is carried
    // over; with a minimum of 0.01 it becomes a third, shorter step. Both alphas equal the time
    // asked for over the stepped time plus the minimum: 0.12 / (0.10 + 0.05) = 0.8 and 0.12 /
    // (0.12 + 0.01).
    const Case cases[] = {{0.05f, 0.05f, {0.05f, 0.05f}, 0.02f, 0.8f},
                          {0.01f, 0.05f, {0.05f, 0.05f, 0.02f}, 0.0f, 0.12f / 0.13f}};
    for (const Case& c : cases) {
        auto factory = FastPhysicsFactory::Create(false, 5, nullptr);
        factory->SetStepTimes(c.minimum, c.step);
        StepLog log;
        FastPhysicsObject* body = factory->CreateObject();
        body->SetOwner(&log);
        EXPECT_EQ(factory->Simulate(0.12f), static_cast<int32_t>(c.steps.size()));
        ASSERT_EQ(log.steps.size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_NEAR(log.steps[i], c.steps[i], 1e-6f);
        }
        EXPECT_NEAR(factory->GetCarriedTime(), c.carried, 1e-6f);
        EXPECT_NEAR(factory->GetLastAlpha(), c.alpha, 1e-5f);
        // Asked from a callback while the run is going on.
        EXPECT_EQ(log.duringRun, nullptr);
        EXPECT_NE(body->GetContacts(), nullptr);
        // log is destroyed before the factory, so the body must not keep pointing at it.
        body->SetOwner(nullptr);
    }
}

TEST(FastPhysicsTest, SettersClampAndKeepMassAndDensityTogether) {
    auto factory = FastPhysicsFactory::Create(false, 5, nullptr);
    FastPhysicsObject* body = factory->CreateObject();
    // This is the mass of a ball of radius 0.25 at density 1: 4.18879 * 0.25 * 0.25 * 0.25 =
    // 0.06545.
    EXPECT_NEAR(body->GetMass(), 0.06545f, 1e-5f);
    body->SetBounce(1.5f);
    EXPECT_EQ(body->GetBounce(), 1.0f);
    body->SetFriction(-1);
    EXPECT_EQ(body->GetFriction(), 0.0f);
    body->SetRadius(0.005f);
    EXPECT_EQ(body->GetRadius(), 0.01f);
    // Asking again when the radius already sits at its limit must clamp again and not let the
    // smaller value through.
    body->SetRadius(0.005f);
    EXPECT_EQ(body->GetRadius(), 0.01f);
    body->SetDensity(2.0f);
    // The mass follows the clamped radius, not the one asked for: 0.01 cubed is 1e-6, times
    // 4.18879 for the volume and 2 for the density.
    EXPECT_NEAR(body->GetMass(), 2.0f * 4.18879f * 1e-6f, 1e-9f);
}

class BallTest : public ::testing::Test {
protected:
    void SetUp() override {
        floor.AddQuad({-20, -20, 5}, {20, -20, 5}, {20, 20, 5}, {-20, 20, 5});
        universe.SetWorld("map01", nullptr, &floor, nullptr, nullptr);
        factory = FastPhysicsFactory::Create(false, 5, &universe);
        factory->SetStepTime(0.01f);
    }
    // Members are destroyed in reverse order, so the factory goes before the universe it was
    // given, and the universe before the floor it points at.
    TriangleSet floor;
    Universe universe{{}};
    std::unique_ptr<FastPhysicsFactory> factory;
};

TEST_F(BallTest, ABallReboundsAtHalfItsNormalSpeedThenComesToRest) {
    FastPhysicsObject* ball = factory->CreateObject();
    ball->SetBounce(0.5f);
    // Without gravity the ball meets the floor at exactly 10, so a bounce of one half has to send
    // it back at 5.
    factory->SetGravity({0, 0, 0});
    // With a radius of 0.25 the ball already reaches 0.05 below the floor at z = 5, so the single
    // step is sure to find a contact.
    ball->SetPosition({0, 0, 5.2f});
    ball->SetVelocity({0, 0, -10});
    StepLog log;
    ball->SetOwner(&log);
    ASSERT_EQ(factory->Simulate(0.01f), 1);
    EXPECT_GT(log.contacts, 0);
    EXPECT_NEAR(ball->GetVelocity().z, 5.0f, 1e-4f);
    factory->SetGravity({0, 0, -9.81f});
    // Up to 10 seconds of simulated time, left early once the ball rests.
    for (int i = 0; i < 1000 && !ball->IsAtRest(); ++i) {
        factory->Simulate(0.01f);
    }
    EXPECT_TRUE(ball->IsAtRest());
    EXPECT_GT(ball->GetPosition().z, 5.0f);
    // At rest the ball may sink into the floor a little, but its centre has to stay above it.
    EXPECT_LE(ball->GetPosition().z, 5.25f);
    const FastPhysicsContactReport* report = ball->GetContacts();
    ASSERT_NE(report, nullptr);
    ASSERT_GE(report->count, 1);
    // A contact with the world names no other body.
    EXPECT_EQ(report->entries[0].other, nullptr);
    ball->SetOwner(nullptr);
}

TEST_F(BallTest, AFastBallStopsShortOfTheFloor) {
    FastPhysicsObject* ball = factory->CreateObject();
    ball->SetPosition({0, 0, 6.0f});
    ball->SetVelocity({0, 0, -200});  // 2 units a step
    factory->Simulate(0.01f);
    // Unstopped, the step would end at z = 4, under the floor. The centre has to stay half a
    // radius above it, at 5.125 less the tolerance.
    EXPECT_GE(ball->GetPosition().z, 5.0f + 0.5f * 0.25f - 1e-4f);
}

TEST(FastPhysicsTest, EqualBodiesHeadOn) {
    struct Case {
        float bounce;
        float after;
    };
    // At full bounce equal bodies swap their speeds, so 1 and -1 become -1 and 1; without bounce
    // both stop.
    const Case cases[] = {{1.0f, -1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        auto factory = FastPhysicsFactory::Create(false, 5, nullptr);
        factory->SetGravity({0, 0, 0});
        factory->SetStepTime(0.001f);
        FastPhysicsObject* a = factory->CreateObject();
        FastPhysicsObject* b = factory->CreateObject();
        for (FastPhysicsObject* body : {a, b}) {
            body->SetBounce(c.bounce);
        }
        a->SetPosition({10, 10, 10});
        // 0.4 apart with a radius of 0.25 each, the balls already overlap by 0.1, so the first
        // step finds the contact.
        b->SetPosition({10.4f, 10, 10});
        a->SetVelocity({1, 0, 0});
        b->SetVelocity({-1, 0, 0});
        ASSERT_EQ(factory->Simulate(0.001f), 1);
        EXPECT_NEAR(a->GetVelocity().x, c.after, 1e-3f) << c.bounce;
        EXPECT_NEAR(b->GetVelocity().x, -c.after, 1e-3f) << c.bounce;
    }
}

TEST(FastPhysicsTest, ReleasedBodiesLeaveAndTellTheirOwner) {
    struct Detach : FastPhysicsCallback {
        int detached = 0;
        void OnDetach(FastPhysicsObject&) override { ++detached; }
    } owner;
    // owner is declared before the factory and so outlives it.
    auto factory = FastPhysicsFactory::Create(false, 5, nullptr);
    FastPhysicsObject* body = factory->CreateObject();
    body->SetOwner(&owner);
    EXPECT_EQ(factory->GetBodyCount(), 1);
    // Outside a run the release takes effect at once, and body must not be used after it.
    body->Release();
    EXPECT_EQ(owner.detached, 1);
    EXPECT_EQ(factory->GetBodyCount(), 0);
}

// Who heard what, in the order heard.
struct CallOrder : FastPhysicsCallback {
    std::vector<const FastPhysicsObject*> steps, contacts;
    void OnStep(FastPhysicsObject& body, float) override { steps.push_back(&body); }
    void OnContact(FastPhysicsObject& body, FastPhysicsObject*, const Vector3d&) override {
        contacts.push_back(&body);
    }
};

// Steps and contacts follow different orders. Steps go from the newest body to the oldest, while
// contacts follow the cells of the grid; within a pair both bodies hear of the contact, here the
// older one first.
TEST(FastPhysicsTest, TheNewestBodyStepsFirstAndTheCellFilledLastIsWalkedFirst) {
    auto factory = FastPhysicsFactory::Create(false, 5, nullptr);
    factory->SetGravity({0, 0, 0});
    factory->SetStepTime(0.01f);
    CallOrder heard;
    // Two touching pairs: the older one far along the grid's rows, the newer
    // one near its first cell.
    FastPhysicsObject* olderA = factory->CreateObject();
    FastPhysicsObject* olderB = factory->CreateObject();
    FastPhysicsObject* newerA = factory->CreateObject();
    FastPhysicsObject* newerB = factory->CreateObject();
    olderA->SetPosition({100, 100, 0});
    olderB->SetPosition({100.4f, 100, 0});
    newerA->SetPosition({0, 0, 0});
    newerB->SetPosition({0.4f, 0, 0});
    for (FastPhysicsObject* body : {olderA, olderB, newerA, newerB}) {
        body->SetOwner(&heard);
    }
    ASSERT_EQ(factory->Simulate(0.01f), 1);
    EXPECT_EQ(heard.steps, (std::vector<const FastPhysicsObject*>{newerB, newerA, olderB, olderA}));
    // The grid is laid out newest first, so the older pair's cell fills last
    // and heads the walk.
    EXPECT_EQ(heard.contacts,
              (std::vector<const FastPhysicsObject*>{olderA, olderB, newerA, newerB}));
}

TEST_F(BallTest, ABodyReleasedDuringAPathRunGoesWhenTheRunEnds) {
    struct Detach : FastPhysicsCallback {
        int detached = 0;
        void OnDetach(FastPhysicsObject&) override { ++detached; }
    } owner;
    struct ReleaseOther : FastPhysicsPathCallback {
        FastPhysicsObject* other = nullptr;
        // This is called while SimulateAlone is still at work, so the factory's set of bodies
        // would change under the run if the release took effect at once.
        void OnBegin(FastPhysicsObject&) override { other->Release(); }
    } path;
    FastPhysicsObject* ball = factory->CreateObject();
    ball->SetPosition({0, 0, 8});
    path.other = factory->CreateObject();
    path.other->SetOwner(&owner);
    EXPECT_EQ(factory->GetBodyCount(), 2);
    Vector3d end, velocity;
    EXPECT_EQ(ball->SimulateAlone(0.05f, 0.01f, false, &path, &end, &velocity), 1);
    // The body has to be gone and its owner told by the time the call returns, with no further
    // Simulate needed.
    EXPECT_EQ(owner.detached, 1);
    EXPECT_EQ(factory->GetBodyCount(), 1);
}

TEST_F(BallTest, APathRunPredictsWithoutMovingTheBody) {
    FastPhysicsObject* ball = factory->CreateObject();
    ball->SetPosition({0, 0, 8});
    Vector3d end, velocity;
    // No gravity is set in this test, so the fall comes from the factory's default.
    EXPECT_EQ(ball->SimulateAlone(0.1f, 0.01f, false, nullptr, &end, &velocity), 1);
    EXPECT_LT(end.z, 8.0f);
    EXPECT_LT(velocity.z, 0.0f);
    // The prediction comes back only through end and velocity; the body stays at its place and can
    // be simulated as before.
    EXPECT_EQ(ball->GetPosition().z, 8.0f);
    EXPECT_TRUE(ball->IsEnabled());
}

}  // namespace

namespace {

// A factory of the game's kind: counts its after-simulate calls.
class HookedFactory : public FastPhysicsFactory {
public:
    HookedFactory() : FastPhysicsFactory(5, nullptr) {}
    void AfterSimulate(int32_t value) override { values.push_back(value); }
    std::vector<int32_t> values;
};

// Records the monitor's timer calls.
class TimerLog : public PerformanceMonitorLink {
public:
    void StartCounter(int id) override { calls.push_back(id); }
    // A stop is kept as the negative id, so one list shows both the order and the kind of call.
    // This works for any id but 0.
    void StopCounter(int id) override { calls.push_back(-id); }
    std::vector<int> calls;
};

TEST(FastPhysicsTest, AfterSimulateRunsOncePerRunOnlyWithTheHookOn) {
    HookedFactory factory;
    factory.SetStepTimes(0.01f, 0.01f);
    EXPECT_FALSE(factory.GetAfterSimulateHook());
    // The hook starts switched off, so this run leaves the list empty although time passes in it.
    factory.Simulate(0.05f);
    EXPECT_TRUE(factory.values.empty());
    factory.SetAfterSimulateHook(true);
    EXPECT_TRUE(factory.GetAfterSimulateHook());
    factory.Simulate(0.05f);
    // A run that steps nothing still ends with the hook; a refused run does not.
    factory.Simulate(0.001f);
    factory.Simulate(0.0f);
    // Three runs with the hook on leave two entries: 0.001 is below the minimum step of 0.01 and
    // still counts, while 0 does not.
    EXPECT_EQ(factory.values, (std::vector<int32_t>{0, 0}));
}

TEST(FastPhysicsTest, EachRunIsTimedByThePhysicsCounter) {
    auto factory = FastPhysicsFactory::Create(false, 5, nullptr);
    TimerLog monitor;
    factory->SetMonitor(&monitor);
    factory->Simulate(0.02f);
    // A negative time is refused without touching the timer, so only the start and stop of the
    // first run are on the list.
    factory->Simulate(-1.0f);
    EXPECT_EQ(monitor.calls, (std::vector<int>{perfcounter::kPhysics, -perfcounter::kPhysics}));
}

}  // namespace
