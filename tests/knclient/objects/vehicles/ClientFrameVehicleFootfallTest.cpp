// The battle frame's footfalls: one per stride with its sound, dust by the
// surface and the view, the landing that forces one, the 25 ms merge, the
// stride arming by the leg swing and the walk that waits for a late foot,
// and the feet in liquid.
#include "ClientFrameVehicleGroundSupport.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace framegroundtest {

class ClientFrameFootfallTest : public ClientFrameGroundTest {
protected:
    GroundFrame* Walker(uint16_t guid) {
        GroundFrame* frame = Driven(guid);
        if (frame != nullptr) {
            frame->SetCruise(3.0f);
        }
        // Past the first 25 ms of the clock: the first footfall is not merged.
        Advance(1000);
        queue.Reset();
        return frame;
    }
    size_t FootfallSounds() const {
        size_t n = 0;
        for (const std::string& name : QueuedSounds()) {
            n += name.rfind("BFM_footfall_", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    static std::string Effect(const GroundFrame& frame) {
        const StringRef e = frame.GetFootfalls().GetLastFootImpactEffect();
        return e.IsNull() ? "" : e.c_str();
    }
};

TEST(ClientFrameLegSwing, TheSwingIsTheSignedHorizontalAngleOffTheSideAxis) {
    struct Case {
        Vector3d c;
        int32_t expected;
    };
    const Vector3d a(0.0f, 1.0f, 0.0f);
    const Vector3d b;
    const Case cases[] = {
        {{1.0f, 1.0f, 0.0f}, -2048},
        {{-1.0f, 1.0f, 0.0f}, 2048},
        {{1.0f, 0.0f, 0.0f}, -4096},
        {{0.0f, 2.0f, 0.0f}, 0},
        // A foot at the hip has no swing.
        {{0.0f, 0.0f, 0.0f}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FrameFootfalls::LegSwingAngle(a, b, c.c), c.expected, 1)
            << c.c.x << "," << c.c.y;
    }
}

TEST_F(ClientFrameFootfallTest, AFootTouchingTwiceInOneStrideFallsOnce) {
    GroundFrame* frame = Walker(9200);
    ASSERT_NE(frame, nullptr);
    frame->FrameBits().Set(ClientFrameVehicle::kRightArmed);
    frame->FrameBits().Set(ClientFrameVehicle::kRightFootInAir);
    frame->GetFootfalls().OnFootImpact(1, Vector3d(1, 2, 0), 0);
    EXPECT_EQ(frame->GetFootfalls().GetFootfallCount(), 1);
    EXPECT_EQ(FootfallSounds(), 1u);
    EXPECT_EQ(Effect(*frame), "frame_footimpact_dirt");
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kRightLanded));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kRightContact));
    Advance(100);
    frame->GetFootfalls().OnFootImpact(1, Vector3d(1, 2, 0), 0);
    EXPECT_EQ(frame->GetFootfalls().GetFootfallCount(), 1);
    EXPECT_EQ(FootfallSounds(), 1u);
    EXPECT_EQ(Effect(*frame), "frame_footimpact_dirt_small") << "the foot was in the air";
}

TEST_F(ClientFrameFootfallTest, ContactsWithin25MillisecondsMakeOneFootfall) {
    struct Case {
        uint32_t gap;
        int32_t footfalls;
    };
    const Case cases[] = {{10, 1}, {25, 1}, {26, 2}};
    uint16_t guid = 9210;
    for (const Case& c : cases) {
        GroundFrame* frame = Walker(guid++);
        ASSERT_NE(frame, nullptr);
        frame->FrameBits().Set(ClientFrameVehicle::kRightArmed);
        frame->GetFootfalls().OnFootImpact(1, Vector3d(), 0);
        Advance(c.gap);
        frame->FrameBits().Set(ClientFrameVehicle::kLeftArmed);
        frame->GetFootfalls().OnFootImpact(0, Vector3d(), 0);
        EXPECT_EQ(frame->GetFootfalls().GetFootfallCount(), c.footfalls) << c.gap;
    }
}

TEST_F(ClientFrameFootfallTest, AStandingFrameDroppingAFootRaisesDustWithoutASound) {
    GroundFrame* frame = Walker(9220);
    ASSERT_NE(frame, nullptr);
    frame->SetCruise(0.1f);
    frame->FrameBits().Set(ClientFrameVehicle::kLeftArmed);
    frame->FrameBits().Set(ClientFrameVehicle::kLeftFootInAir);
    frame->GetFootfalls().OnFootImpact(0, Vector3d(), 1);
    EXPECT_EQ(frame->GetFootfalls().GetFootfallCount(), 0);
    EXPECT_EQ(FootfallSounds(), 0u);
    EXPECT_EQ(Effect(*frame), "frame_footimpact_dirt");
}

TEST_F(ClientFrameFootfallTest, TheSurfaceAndTheLiquidChooseTheImpact) {
    struct Case {
        int32_t surface;
        uint32_t feetInLiquid;
        float level;  // the impact is at z 0
        bool lava;
        const char* effect;
    };
    const Case cases[] = {
        {4, 0, 0.0f, false, "frame_footimpact_concrete"},
        {3, 0, 0.0f, false, "frame_footimpact_concrete"},
        {6, 0, 0.0f, false, "frame_footimpact_snow"},
        {5, 0, 0.0f, false, "frame_footimpact_dirt"},
        {0, 2, 1.9f, false, "frame_footimpact_water"},
        // Deeper than max_splash_depth: no splash on the simulated path.
        {0, 2, 2.0f, false, ""},
        {0, 2, 5.0f, true, "frame_footimpact_lava"},
        // The other foot in the liquid does not count.
        {4, 1, 1.0f, false, "frame_footimpact_concrete"},
        {-1, 0, 0.0f, false, ""},
        {8, 0, 0.0f, false, ""},
    };
    uint16_t guid = 9230;
    for (const Case& c : cases) {
        GroundFrame* frame = Walker(guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetFootfalls().SetFeetInLiquid(c.feetInLiquid, c.level);
        frame->FrameBits().Set(ClientFrameVehicle::kLiquidIsLava, c.lava);
        frame->FrameBits().Set(ClientFrameVehicle::kRightArmed);
        frame->GetFootfalls().OnFootImpact(1, Vector3d(), c.surface);
        EXPECT_EQ(Effect(*frame), c.effect) << c.surface << " " << c.level;
        EXPECT_EQ(frame->GetFootfalls().GetFootfallCount(), 1)
            << "the sound plays whatever the effect";
    }
}

TEST_F(ClientFrameFootfallTest, AfterALandingTheFirstContactSoundsAndFirstPersonShowsNoDust) {
    GroundFrame* frame = Walker(9250);
    ASSERT_NE(frame, nullptr);
    frame->thirdPerson = false;
    frame->FrameBits().Set(ClientFrameVehicle::kShakeOnLanding);
    // The contact handler hands a foot contact of the driven frame on.
    frame->GetContacts().OnWorldCollision(ClientFrameVehicle::kContactImpulse, true, Vector3d(),
                                          {0, 0, 1}, Vector3d(), 1);
    EXPECT_EQ(frame->GetFootfalls().GetFootfallCount(), 1) << "no stride was armed";
    EXPECT_EQ(FootfallSounds(), 1u);
    EXPECT_EQ(Effect(*frame), "");
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kShakeOnLanding));
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kFootfallForced));
    // While the mount animation runs the feet are silent.
    frame->FrameBits().Set(ClientFrameVehicle::kMountAnimation);
    frame->FrameBits().Set(ClientFrameVehicle::kFootfallForced);
    Advance(100);
    frame->GetFootfalls().OnFootImpact(0, Vector3d(), 1);
    EXPECT_EQ(frame->GetFootfalls().GetFootfallCount(), 1);
}

TEST_F(ClientFrameFootfallTest, ALegSwingingAheadArmsItsStrideAndALateFootSlowsTheWalk) {
    GroundFrame* frame = Walker(9260);
    ASSERT_NE(frame, nullptr);
    frame->durations[ClientFrameVehicle::kStateWalkForward] = 1.0f;
    // Left foot ahead, right foot behind.
    ground.left = Vector3d(1.0f, 1.0f, 0.2f);
    ground.right = Vector3d(-1.0f, -1.0f, 0.2f);
    frame->UpdateStridePhase(0.1f);
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kLeftArmed));
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kRightArmed));
    // 0.6 of the walk animation at the base speed, less the first tick.
    EXPECT_NEAR(frame->GetFootfalls().GetLeftStrideTimer(), 0.5f, 1e-5f);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kWalkSlowed));
    frame->UpdateStridePhase(0.6f);
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kWalkSlowed));
    ASSERT_FALSE(frame->speedFactors.empty());
    EXPECT_EQ(frame->speedFactors.back(), 0.5f);
    // The foot lands: the walk resumes its speed.
    frame->GetFootfalls().OnFootImpact(0, Vector3d(), 0);
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kLeftLanded));
    frame->UpdateStridePhase(0.1f);
    EXPECT_EQ(frame->speedFactors.back(), -1.0f);
    // Swinging the other way arms the right foot and clears the left.
    ground.left = Vector3d(-1.0f, 1.0f, 0.2f);
    ground.right = Vector3d(1.0f, -1.0f, 0.2f);
    frame->UpdateStridePhase(0.1f);
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kRightArmed));
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kLeftArmed));
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kLeftLanded));
    // Standing still, the walk animation's speed is restored.
    frame->SetCruise(0.0f);
    frame->speedFactors.clear();
    frame->UpdateStridePhase(0.1f);
    EXPECT_EQ(frame->speedFactors, std::vector<float>{-1.0f});
}

TEST_F(ClientFrameFootfallTest, FeetAtOrBelowTheLiquidAreInIt) {
    LoadLake(5.0f);
    GroundFrame* frame = Walker(9270);
    ASSERT_NE(frame, nullptr);
    ground.left = Vector3d(16.0f, 16.0f, 5.0f);
    ground.right = Vector3d(16.0f, 16.0f, 5.01f);
    frame->GetFootfalls().UpdateFeetInLiquid();
    EXPECT_EQ(frame->GetFootfalls().GetFeetInLiquid(), 1u);
    EXPECT_EQ(frame->GetFootfalls().GetLiquidLevel(), 5.0f);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kLiquidIsLava));
    // The landing after a flight in water is a water landing.
    EXPECT_EQ(frame->GetContactSurface(Vector3d()), 7);
}

TEST_F(ClientFrameFootfallTest, FramesDrivenElsewhereAreTracedOnlyNearThePlayerAndWhileMoving) {
    struct Case {
        float playerX;
        int32_t state;
        int probes;
    };
    // camera_shake_dist 50 m.
    const Case cases[] = {{49.0f, ClientFrameVehicle::kStateWalkForward, 2},
                          {51.0f, ClientFrameVehicle::kStateWalkForward, 0},
                          {10.0f, ClientFrameVehicle::kStateIdle, 0}};
    uint16_t guid = 9280;
    for (const Case& c : cases) {
        GroundFrame* frame = Remote(guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetDrive().SetFrameState(c.state);
        auto* player = static_cast<Avatar*>(Make("avatar", guid++, Vector3d(c.playerX, 0, 0)));
        ASSERT_NE(player, nullptr);
        player->SetActive(true);
        game->SetPlayerObject(player, 0, 0);
        ground.probes = 0;
        frame->TraceFeet();
        EXPECT_EQ(ground.probes, c.probes) << c.playerX;
        // A foot 0.5 above its bone, traced 0.25 further.
        if (c.probes > 0) {
            EXPECT_NEAR(ground.lastDepth, 0.75f, 1e-5f);
        }
        if (c.state == ClientFrameVehicle::kStateIdle) {
            EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kLeftContact));
            EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kRightContact));
        }
    }
}

TEST_F(ClientFrameFootfallTest, ATracedFootRaisesDirtOnStructuresAndSplashesAtAnyDepth) {
    struct Case {
        int32_t surface;
        uint32_t feetInLiquid;
        float level;
        const char* effect;
    };
    const Case cases[] = {{4, 0, 0.0f, "frame_footimpact_dirt"},
                          {3, 0, 0.0f, ""},
                          {5, 0, 0.0f, ""},
                          {6, 0, 0.0f, "frame_footimpact_snow"},
                          {0, 2, 10.0f, "frame_footimpact_water"}};
    uint16_t guid = 9290;
    for (const Case& c : cases) {
        GroundFrame* frame = Remote(guid++);
        ASSERT_NE(frame, nullptr);
        Advance(1000);
        // Moving along its facing at 2 m/s.
        frame->SetVelocityVector(Vector3d(2.0f, 0.0f, 0.0f));
        frame->GetFootfalls().SetFeetInLiquid(c.feetInLiquid, c.level);
        frame->FrameBits().Set(ClientFrameVehicle::kRightArmed);
        frame->GetFootfalls().OnTracedFootImpact(1, Vector3d(), c.surface);
        EXPECT_EQ(frame->GetFootfalls().GetFootfallCount(), 1) << c.surface;
        EXPECT_EQ(Effect(*frame), c.effect) << c.surface;
    }
}

// The driven frame's feet: a foot that touched in a frame was on the ground
// in the next, one that did not was in the air, and a resting body stands
// on both for one more frame.
TEST_F(ClientFrameFootfallTest, EachFrameTheDrivenFramesFeetThatTouchedAreDownTheOthersInTheAir) {
    struct Case {
        bool left;
        bool right;
        bool resting;
        bool leftInAir;
        bool rightInAir;
    };
    const Case cases[] = {
        {true, false, false, false, true},  {false, true, false, true, false},
        {true, true, false, false, false},  {false, false, false, true, true},
        {false, false, true, false, false},
    };
    uint16_t guid = 9300;
    for (const Case& c : cases) {
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr);
        physics.active = !c.resting;
        if (c.left) {
            frame->GetContacts().OnWorldCollision(ClientFrameVehicle::kContactImpulse, true,
                                                  Vector3d(), {0, 0, 1}, Vector3d(), 0);
        }
        if (c.right) {
            frame->GetContacts().OnWorldCollision(
                ClientFrameVehicle::kContactImpulse | ClientFrameVehicle::kContactRight, true,
                Vector3d(), {0, 0, 1}, Vector3d(), 0);
        }
        (void)frame->Update(0.016f);
        const FrameStateBits& bits = frame->GetFrameBits();
        EXPECT_EQ(bits.Test(ClientFrameVehicle::kLeftFootInAir), c.leftInAir) << guid;
        EXPECT_EQ(bits.Test(ClientFrameVehicle::kRightFootInAir), c.rightInAir) << guid;
        EXPECT_FALSE(bits.Test(ClientFrameVehicle::kLeftContact)) << "one frame only";
        EXPECT_FALSE(bits.Test(ClientFrameVehicle::kRightContact)) << "one frame only";
        // The frame after: a moving body without contacts has both feet up,
        // a body that rested keeps them down once more.
        physics.active = true;
        (void)frame->Update(0.016f);
        EXPECT_EQ(bits.Test(ClientFrameVehicle::kLeftFootInAir), !c.resting) << guid;
        EXPECT_EQ(bits.Test(ClientFrameVehicle::kRightFootInAir), !c.resting) << guid;
        (void)frame->Update(0.016f);
        EXPECT_TRUE(bits.Test(ClientFrameVehicle::kLeftFootInAir)) << guid;
    }
}

// A standing frame whose foot is down raises no dust at each further
// contact, and off the ground without contacts it is airborne after 0.75 s.
TEST_F(ClientFrameFootfallTest, ADrivenFramesPlantedFootRaisesDustOnceAndLeavingTheGroundCounts) {
    GroundFrame* frame = Walker(9310);
    ASSERT_NE(frame, nullptr);
    physics.active = true;
    frame->SetCruise(0.0f);
    frame->GetFootfalls().OnFootImpact(0, Vector3d(), 1);
    EXPECT_EQ(Effect(*frame), "frame_footimpact_dirt") << "the foot came down from the air";
    (void)frame->Update(0.016f);
    frame->GetFootfalls().OnFootImpact(0, Vector3d(), 4);
    EXPECT_EQ(Effect(*frame), "frame_footimpact_dirt") << "no concrete dust: the foot stood";
    (void)frame->Update(0.016f);
    frame->FrameBits().Set(ClientFrameVehicle::kNoGround);
    for (int i = 0; i < 4; ++i) {
        (void)frame->Update(0.2f);
    }
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kAirborneLong));
}

}  // namespace framegroundtest
