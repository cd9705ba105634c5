// The factory's run-time step on the real kit: sub-steps, the model budget,
// deferred releases, pairs of instances that start inside each other,
// activation around the player and release far from him, pause.
#include <gtest/gtest.h>

#include <string>

#include "knclient/physics/PhysicsWorldFixture.h"

namespace {

// World() or Models() has to run before an owner is placed, because owners reach the factory
// through its static Instance().
class PhysicsSteppingTest : public PhysicsWorldFixture {};

using Kind = PhysicsOwner::Kind;

// A sub-step runs only while more than 1/60 (0.016667) is left. Two frames of 0.0166 make 0.0332,
// which gives one sub-step and leaves 0.01653. This is why other tests add 0.001 to a frame when
// they need an exact number of sub-steps.
TEST_F(PhysicsSteppingTest, SubStepsAreFixedSixtiethsAndTheRemainderCarries) {
    PhysicsFactory_C& factory = World();
    factory.Process(0.0166f);
    EXPECT_EQ(factory.GetStepCount(), 0) << "below one sixtieth nothing steps";
    factory.Process(0.0166f);
    EXPECT_EQ(factory.GetStepCount(), 1);
    EXPECT_NEAR(factory.GetStepTimeLeft(), 0.01653f, 0.00001f);

    // A new factory starts with no carried time, so the exact remainder can be tested.
    PhysicsFactory_C::DestroyInstance();
    PhysicsFactory_C& fresh = World();
    fresh.Process(2.0f / 60.0f);
    EXPECT_EQ(fresh.GetStepCount(), 1) << "a remainder of exactly 1/60 waits for the next frame";
    EXPECT_FLOAT_EQ(fresh.GetStepTimeLeft(), Physics_C::kTimeStep);
}

TEST_F(PhysicsSteppingTest, TheModelBudgetRefusesWhatWouldReach799) {
    // "apc" (share group 5) needs its primitives plus the terrain model.
    std::string nine = "phys_model apc\n";
    std::string eight = "phys_model ams\n";
    for (int i = 0; i < 8; ++i) {
        nine += "phys_sphere s" + std::to_string(i) + " 1 0.2 " + std::to_string(i) + " 0 0\n";
        if (i < 7) {
            eight += "phys_sphere s" + std::to_string(i) + " 1 0.2 " + std::to_string(i) + " 0 0\n";
        }
    }
    PhysicsFactory_C& factory = Models(nine + eight);
    // Raises the count without building models. From 790, the nine that "apc" needs would reach
    // 799 and are refused; "ams" has one sphere fewer and still fits.
    while (factory.GetModelCount() < 790) {
        factory.CountModel();
    }
    EXPECT_EQ(factory.CreatePhysics({}, InternName("apc")), nullptr);
    EXPECT_TRUE(Traced(
        "PhysicsFactory_C::CreatePhysics('apc'): Could not create physics model as we are out of "
        "models (this would crash Karma).\n"));
    // A refused creation must leave the count as it was, or later requests would be turned down
    // too early.
    EXPECT_EQ(factory.GetModelCount(), 790);
    EXPECT_NE(factory.CreatePhysics({}, InternName("ams")), nullptr);
    EXPECT_EQ(factory.CreatePhysics({}, InternName("nothing")), nullptr);
    EXPECT_TRUE(Traced(
        "PhysicsFactory_C::CreatePhysics('nothing'): The desired physics model does not exist.\n"));
}

TEST_F(PhysicsSteppingTest, AReleaseDuringTheStepWaitsUntilTheSubStepsEnd) {
    PhysicsFactory_C& factory = World();
    WorldOwner& crate = Placed({0, 0, 0});
    // Kept apart from crate.physics, which the hook clears while the checks still ask about this
    // instance.
    Physics_C* instance = crate.physics;
    size_t countInHook = 0;
    crate.afterHook = [&] {
        if (crate.physics != nullptr) {
            // Released twice on purpose: the second request for an instance already waiting must
            // not free it again. Clearing crate.physics then keeps the hook from acting in later
            // sub-steps.
            factory.ReleasePhysics(crate.physics);
            factory.ReleasePhysics(crate.physics);
            crate.physics = nullptr;
            countInHook = factory.InstanceCount();
            EXPECT_TRUE(factory.IsReleasePending(instance));
        }
    };
    factory.Process(3.0f / 60.0f);
    EXPECT_EQ(countInHook, 1u) << "kept while the sub-steps run";
    EXPECT_EQ(factory.InstanceCount(), 0u);
    EXPECT_FALSE(factory.IsReleasePending(instance));
    EXPECT_TRUE(factory.ActiveInstances().empty());
}

TEST_F(PhysicsSteppingTest, AMarkedPairIsHeldApartUntilTheSpheresSeparate) {
    PhysicsFactory_C& factory = World();
    WorldOwner& a = Placed({0, 0, 0});
    WorldOwner& b = Placed({0.5f, 0, 0});
    factory.PairWithOverlappingInstances(b.physics);
    ASSERT_TRUE(factory.IsTemporaryPair(a.physics, b.physics));
    EXPECT_TRUE(a.physics->IsHeld());
    // The pair is marked in the opposite order to show that order does not matter. A marked pair
    // moves to the held-apart list after one sub-step, and both instances are let go.
    factory.MarkTemporaryPair(b.physics, a.physics);
    factory.Process(1.0f / 60.0f + 0.001f);
    EXPECT_EQ(factory.TemporaryPairCount(), 0u);
    EXPECT_EQ(factory.HeldApartPairCount(), 1u);
    EXPECT_FALSE(a.physics->IsHeld());
    EXPECT_FALSE(b.physics->IsHeld());

    // Radii 1 and 1: (1 + 1)^2 = 4 must fall below the squared distance.
    b.physics->WarpToPosition({2.0f, 0, 0}, false);
    a.physics->WarpToPosition({0, 0, 0}, false);
    factory.CheckHeldApartPairs();
    EXPECT_EQ(factory.HeldApartPairCount(), 1u) << "touching spheres are not apart";
    // 2.1 squared is 4.41, now above 4, so the pair ends. At 2.0 the two values were equal and it
    // stayed.
    b.physics->WarpToPosition({2.1f, 0, 0}, false);
    factory.CheckHeldApartPairs();
    EXPECT_EQ(factory.HeldApartPairCount(), 0u);
}

TEST_F(PhysicsSteppingTest, AnUnmarkedTemporaryPairLastsThreeSubSteps) {
    PhysicsFactory_C& factory = World();
    WorldOwner& a = Placed({0, 0, 0});
    // Touching only: a deep overlap would mark the pair.
    WorldOwner& b = Placed({0.99f, 0, 0});
    factory.AddTemporaryPair(a.physics, b.physics);
    factory.AddTemporaryPair(b.physics, a.physics);
    EXPECT_EQ(factory.TemporaryPairCount(), 1u) << "either order is the same pair";
    // Two sub-steps run and 0.001 is carried over, which lets the plain 1/60 below pass the limit
    // and run the third.
    factory.Process(2.0f / 60.0f + 0.001f);
    EXPECT_EQ(factory.TemporaryPairCount(), 1u) << "two sub-steps";
    factory.Process(1.0f / 60.0f);
    EXPECT_EQ(factory.TemporaryPairCount(), 0u);
    // An unmarked pair just expires; it does not turn into a held-apart one.
    EXPECT_EQ(factory.HeldApartPairCount(), 0u);
    EXPECT_FALSE(a.physics->IsHeld());
    EXPECT_FALSE(b.physics->IsHeld());
}

TEST_F(PhysicsSteppingTest, ReleasingOneOfAPairEndsThePair) {
    PhysicsFactory_C& factory = World();
    WorldOwner& a = Placed({0, 0, 0});
    WorldOwner& b = Placed({0.5f, 0, 0});
    factory.AddTemporaryPair(a.physics, b.physics);
    // The pair is put on both lists, so the release has to clear both and also free the partner
    // that remains.
    factory.HoldApartUntilSeparated(a.physics, b.physics);
    b.DestroyPhysics();
    EXPECT_EQ(factory.TemporaryPairCount(), 0u);
    EXPECT_EQ(factory.HeldApartPairCount(), 0u);
    EXPECT_FALSE(a.physics->IsHeld());
    // Steps once more after the release, so a leftover reference to the released instance would be
    // used here.
    factory.Process(1.0f / 30.0f);
}

// Each case leaves the earlier conditions set, so the test also fixes which one wins. Bit 44
// halves 15 to 7.5, the vehicle gives 25 although the bit is still set, and the developer switch
// overrides them all.
TEST_F(PhysicsSteppingTest, TheActivationRadiusFollowsThePlayer) {
    PhysicsFactory_C& factory = World();
    EXPECT_FLOAT_EQ(factory.ActivationRadius(), 5.0f) << "no player";
    WorldOwner& player = Add(Kind::kAvatar, "player");
    session.player = &player;
    EXPECT_FLOAT_EQ(factory.ActivationRadius(), 15.0f);
    player.bits.insert(44);
    EXPECT_FLOAT_EQ(factory.ActivationRadius(), 7.5f);
    WorldOwner& vehicle = Add(Kind::kVehicle, "apc");
    player.container = &vehicle;
    EXPECT_FLOAT_EQ(factory.ActivationRadius(), 25.0f);
    session.developer = true;
    EXPECT_FLOAT_EQ(factory.ActivationRadius(), 5000.0f);
}

TEST_F(PhysicsSteppingTest, CratesNearThePlayerWakeAndFarOnesLoseTheirPhysics) {
    PhysicsFactory_C& factory = World();
    WorldOwner& player = Add(Kind::kAvatar, "player");
    player.sharedPosition = {0, 0, 0};
    player.bits.insert(52);
    session.player = &player;
    WorldOwner& near = Add();
    near.sharedPosition = {14, 0, 0};
    WorldOwner& far = Add();
    far.sharedPosition = {16, 0, 0};
    // The session double returns both crates whatever radius it is asked for, so it is the factory
    // that has to drop the one at 16, outside the radius of 15.
    session.nearby = {&near, &far};
    // A lone 1/60 is not enough for a sub-step, so activation must happen once a frame and not
    // depend on one.
    factory.Process(1.0f / 60.0f);
    EXPECT_EQ(player.bits.count(52), 0u) << "the on-aircraft mark is cleared every frame";
    ASSERT_NE(player.physics, nullptr) << "the player always has physics";
    ASSERT_NE(near.physics, nullptr);
    EXPECT_TRUE(near.physics->IsActive());
    EXPECT_EQ(far.physics, nullptr);

    // A vehicle that has not settled keeps its physics; the crate does not.
    WorldOwner& vehicle = Placed({14, 5, 0}, "apc", Kind::kVehicle);
    vehicle.settle = 0.5f;
    // The crate is now 34 away and the vehicle a little more, both well outside 15, so distance
    // alone cannot explain why the vehicle stays.
    player.sharedPosition = {-20, 0, 0};
    for (int i = 0; i < 30; ++i) {
        factory.Process(1.0f / 60.0f);
    }
    EXPECT_EQ(near.physics, nullptr);
    // DestroyPhysics counts calls even without an instance, so 1 shows that the factory did not
    // ask again in the remaining frames.
    EXPECT_EQ(near.destructions, 1);
    EXPECT_NE(vehicle.physics, nullptr);
    EXPECT_NE(player.physics, nullptr);
}

TEST_F(PhysicsSteppingTest, PausedTheHooksRunAndTheBodiesStay) {
    PhysicsFactory_C& factory = World();
    WorldOwner& crate = Placed({0, 0, 50});
    Vector3d start;
    crate.physics->GetPosition(start);
    factory.SetPaused(true);
    // Four sub-steps run and half of one is carried, which keeps the counts clear of the exact
    // 1/60 case. The next frame then has 1.5 and runs one sub-step, and the last has 2.5 and runs
    // two.
    factory.Process(4.5f / 60.0f);
    Vector3d paused;
    crate.physics->GetPosition(paused);
    EXPECT_FLOAT_EQ(paused.z, start.z);
    EXPECT_EQ(crate.before, 4);
    EXPECT_EQ(crate.after, 4);
    factory.StepOnce();
    factory.Process(1.0f / 60.0f);
    Vector3d once;
    crate.physics->GetPosition(once);
    EXPECT_LT(once.z, paused.z) << "one frame falls";
    factory.Process(2.0f / 60.0f);
    Vector3d after;
    crate.physics->GetPosition(after);
    EXPECT_FLOAT_EQ(after.z, once.z) << "step-once lasts one Process";
}

// A soldier riding a zip line answers the gravity query with his weight
// and false: the step holds him up and his motion forgets the step's
// contacts.  Off a line (true, or nothing filled in) he falls as anything.
TEST_F(PhysicsSteppingTest, AZipLineRiderWeighsNothingAndForgetsHisContacts) {
    World();
    // Only weight together with false holds the soldier. The last row answers false too, but with
    // no gravity filled in, and he falls.
    const struct {
        const char* what;
        Vector3d gravity;
        bool applies;
        bool holds;
    } rows[] = {
        {"riding", {0, 0, 9.81f}, false, true},
        {"autorun ramp off a line", {0, 0, 9.81f}, true, false},
        {"on foot", {}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WorldOwner& soldier = Placed({0, 0, 50}, "player", PhysicsOwner::Kind::kAvatar);
        soldier.zipGravity = row.gravity;
        soldier.zipGravityApplies = row.applies;
        Vector3d start;
        soldier.physics->GetPosition(start);
        // The rows share one factory, so time left over from one is carried into the next. The
        // exact count of six is checked in the first row only; a row put before it could change
        // that count.
        PhysicsFactory_C::Instance()->Process(6.0f / 60.0f);
        Vector3d end;
        soldier.physics->GetPosition(end);
        if (row.holds) {
            EXPECT_NEAR(end.z, start.z, 1e-3f);
            EXPECT_EQ(soldier.impulseClears, 6) << "once a sub-step";
        } else {
            EXPECT_LT(end.z, start.z - 0.01f);
            EXPECT_EQ(soldier.impulseClears, 0);
        }
        // The next soldier is placed at the same point and would start inside this one.
        soldier.DestroyPhysics();
    }
}

TEST_F(PhysicsSteppingTest, ResetLetsTheZonesGoAndProcessTakesThemAgain) {
    PhysicsFactory_C& factory = World();
    // Compared with a starting count, since the pool is shared with other tests.
    const size_t before = PhysicsPools::Instance().Zones().UsedCount();
    // Too short for a sub-step, yet the two zones are taken: that belongs to the frame, not to the
    // stepping.
    factory.Process(0.001f);
    EXPECT_EQ(PhysicsPools::Instance().Zones().UsedCount(), before + 2);
    factory.Reset();
    EXPECT_EQ(PhysicsPools::Instance().Zones().UsedCount(), before);
    EXPECT_EQ(factory.GetPlayerZone(), nullptr);
    factory.Process(0.001f);
    EXPECT_EQ(PhysicsPools::Instance().Zones().UsedCount(), before + 2);
    Vector3d normal;
    factory.Reset();
    // With the zones returned, the ground query still answers, and gives -1.
    EXPECT_FLOAT_EQ(factory.GetGroundHeight({0, 0, 0}, normal), -1.0f);
}

}  // namespace
