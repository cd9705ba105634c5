// The battle frame on the ground and in its contacts: the lean toward the
// ground under its feet, sliding along obstacles, landing from a flight, the
// pinch test and freeing, the collision box, the way a remote frame follows
// its network position; the foot lists, touchdowns, landing sounds and
// splashes of its world contacts, the friction of its feet and the two sound
// tables.
#include "ClientFrameVehicleGroundSupport.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace framegroundtest {

// --- the lean to the ground ---------------------------------------------------------------

TEST(ClientFrameSlopeTilt, FlatGroundKeepsTheYawAndSlopesLeanByTheirAngle) {
    // Angles are in units of 16384 to the full turn: 90° is 4096 and 30° is 1365.33. The third
    // expected angle is the heading handed through unchanged.
    struct Case {
        Vector3d normal;
        int32_t heading;
        std::array<int32_t, 3> expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, 1000, {0, 0, 1000}},
        {{0.0f, 0.0f, 1.0f}, 0, {0, 0, 0}},
        // Rising toward -x while facing +x: the second angle takes it all.
        {Slope(30.0f), 0, {0, 1365, 0}},
        // Facing +y across the same slope: the first angle takes it.
        {Slope(30.0f), 4096, {1365, 0, 4096}},
    };
    for (const Case& c : cases) {
        const std::array<int32_t, 3> got = FrameContacts::SlopeTilt(c.normal, c.heading);
        for (size_t i = 0; i < 3; ++i) {
            // One unit of play, since 1365.33 may be truncated or rounded by the float steps
            // before it.
            EXPECT_NEAR(got[i], c.expected[i], 1) << c.heading << " angle " << i;
        }
    }
    // A normal past straight up (rounding) gives no NaN.
    const auto over = FrameContacts::SlopeTilt({0.0f, 0.0f, 1.0000001f}, 0);
    // An arc cosine of a value above 1 is NaN, which would then become a meaningless integer
    // angle. Exact zeros show that the value is limited before the angle is taken.
    EXPECT_EQ(over[0], 0);
    EXPECT_EQ(over[1], 0);
}

// Inside the window one call reaches the target whatever the time step, so each Tilt below shows
// the final lean and not a step toward it. The limit works on the size of the angle and keeps its
// sign.
TEST_F(ClientFrameGroundTest, InTheContactWindowTheBodyTakesItsTargetClampedToTheIncline) {
    GroundFrame* frame = Driven(9001);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Tilt(*frame, {0, 0, 0}), (std::array<int32_t, 2>{0, 0}));
    // One tilt computation on known feet costs four ground probes. The count runs on over later
    // calls, so it is read after the first.
    EXPECT_EQ(ground.probes, 4);
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kContactWindow));
    ground.normal = Slope(30.0f);
    EXPECT_NEAR(Tilt(*frame, {0, 0, 0})[1], 1365, 1);
    // maxinclineangle 45 by default: 2048 units at most.
    ground.normal = Slope(60.0f);
    // 60° would be 2730 units, and 45° is 45 / 360 * 16384 = 2048.
    EXPECT_EQ(Tilt(*frame, {0, 0, 0})[1], 2048);
    ground.normal = Slope(-60.0f);
    EXPECT_EQ(Tilt(*frame, {0, 0, 0})[1], -2048);

    // 25° is 1137.78 units: the limit is truncated.
    objects.AddRecords({{"steep25",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"maxinclineangle", "25"},
                          {"water_check_necessary", "false"}}}});
    GroundFrame* steep = Driven(9002, "steep25");
    ASSERT_NE(steep, nullptr);
    ground.normal = Slope(30.0f);
    // 25 / 360 * 16384 = 1137.78. An exact compare with 1137 is meant here: rounding the limit
    // would give 1138.
    EXPECT_EQ(Tilt(*steep, {0, 0, 0})[1], 1137);
}

// IsReportableImpact both answers whether a contact counts and rewrites the record's peak with the
// scaled values. The order of the checks matters to the result: empire, kind of object and height
// above the ground each change the outcome.
TEST_F(ClientFrameGroundTest, RammingScalesASoldiersDamageSparesFriendsAndAFallCrushesAnyone) {
    GroundFrame* frame = Driven(9300);
    ASSERT_NE(frame, nullptr);
    frame->GetGameObject()->SetEmpire(1);
    GameObject* enemy = Make("avatar", 9301);
    GameObject* friendly = Make("avatar", 9302);
    GroundFrame* other = Remote(9303);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(friendly, nullptr);
    ASSERT_NE(other, nullptr);
    enemy->SetEmpire(2);
    friendly->SetEmpire(1);
    // Fills in just the other object's guid and the peak. A fresh record is made for each check
    // because the call changes the peak in place, and a reused one would be scaled twice.
    auto record = [](uint16_t guid, const Vector3d& values) {
        ClientVehicle::ObjectContactRecord r;
        r.otherGuid = guid;
        r.tracker.peak = values;
        return r;
    };
    EXPECT_FALSE(frame->IsReportableImpact(nullptr));
    // No object was made under guid 9399: a contact whose partner can't be found is not reported,
    // however hard it was.
    auto gone = record(9399, {100.0f, 0.0f, 0.0f});
    EXPECT_FALSE(frame->IsReportableImpact(&gone));

    // On the ground: a soldier takes twice the values, a friend none.
    frame->GetDrive().SetHeightAboveGround(0.0f);
    // Height 0 adds nothing, so the doubling of all three components stands alone.
    auto rammed = record(9301, {3.0f, 4.0f, 5.0f});
    EXPECT_TRUE(frame->IsReportableImpact(&rammed));
    EXPECT_EQ(rammed.tracker.peak, Vector3d(6.0f, 8.0f, 10.0f));
    auto spared = record(9302, {3.0f, 4.0f, 5.0f});
    EXPECT_FALSE(frame->IsReportableImpact(&spared));
    // A vehicle counts from the lowest sideways band.
    const float band = frame->GetCollisionThrottleSpeed(0);
    ASSERT_GT(band, 0.0f);
    // The sideways length decides, not either component: 0.6 and 0.6 of the band make 0.849 of it,
    // just short. With 0.6 and 0.81 the length is 1.008 of the band, and the contact counts
    // although both parts are below it.
    auto brushed = record(9303, {band * 0.6f, band * 0.6f, 0.0f});
    EXPECT_FALSE(frame->IsReportableImpact(&brushed));
    auto struck = record(9303, {band * 0.6f, band * 0.81f, 0.0f});
    EXPECT_TRUE(frame->IsReportableImpact(&struck));
    // A vehicle struck at height 0 gets no vertical share added.
    EXPECT_EQ(struck.tracker.peak.z, 0.0f);

    // From 10 m, past the first crush height: the fall crushes even a friend,
    // and every 2 s interval of height adds 0.1.
    frame->GetDrive().SetHeightAboveGround(10.0f);
    PhysicsFactory* factory = PhysicsFactory_C::Instance();
    ASSERT_NE(factory, nullptr);
    const float mass = factory->GetModelMass(frame->GetPhysicsModelName());
    ASSERT_GT(mass, 0.0f);
    // The fall's share grows with the model's mass and the square root of the height: sqrt(10 *
    // 0.20387359) is about 1.428. The mass is read from the physics factory so that the test
    // follows the model's data.
    const float fall = mass * std::sqrt(10.0f * 0.20387359f) * 588.60004f;
    auto crushed = record(9302, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(frame->IsReportableImpact(&crushed));
    // The 0.5 is the height's own share at 10. The tolerance is relative because the fall term
    // scales with the mass.
    EXPECT_NEAR(crushed.tracker.peak.z, fall + 0.5f, fall * 1e-5f);
    // Below it the height still adds, and a friend is still spared.
    frame->GetDrive().SetHeightAboveGround(4.0f);
    auto low = record(9301, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(frame->IsReportableImpact(&low));
    // The soldier's doubling comes first and the height's share after it: 1 * 2 + 0.2 = 2.2.
    // Adding before doubling would give 2.4.
    EXPECT_NEAR(low.tracker.peak.z, 2.2f, 1e-5f);
    auto lowFriend = record(9302, {0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(frame->IsReportableImpact(&lowFriend));
}

// Runs the tilt as a loop of 1/60 s frames, each starting from the angles the last one returned,
// to show both the size of the step and the exact arrival.
TEST_F(ClientFrameGroundTest, OutsideTheWindowTheBodyTurnsAFullStepPerFrame) {
    GroundFrame* frame = Driven(9002);
    ASSERT_NE(frame, nullptr);
    CloseContactWindow(*frame);
    ground.normal = Slope(20.0f);
    // 20° is about 910 units. Taking the target from SlopeTilt keeps the last expected value equal
    // to it, whichever way it is rounded.
    const int32_t target = FrameContacts::SlopeTilt(ground.normal, 0)[1];
    std::array<int32_t, 3> now{0, 0, 0};
    std::vector<int32_t> seen;
    std::vector<bool> far;
    for (int i = 0; i < 4; ++i) {
        // Just the second angle is fed back: with heading 0 on this slope the first has nothing to
        // turn.
        now[1] = Tilt(*frame, now)[1];
        seen.push_back(now[1]);
        far.push_back(frame->GetFrameBits().Test(ClientFrameVehicle::kFarFromTilt));
    }
    // 273 units are about 6° per frame. After three steps 819 are done and some 91 are left, less
    // than a step, so the fourth lands on the target without passing it.
    EXPECT_EQ(seen, (std::vector<int32_t>{273, 546, 819, target}));
    // The lean is 910 units off before the first step, 637 after it and 364 after the second; the
    // bit is set for the first frame and gone from the second on.
    EXPECT_EQ(far, (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kContactWindow));
}

TEST_F(ClientFrameGroundTest, ProbesThatMissOrDropTooFarCountAsNoGround) {
    // The lowest height that still counts is the foot's less the step height, 0.2 - 0.5 = -0.3.
    // The cases at -0.29 and -0.31 stand on either side of it, and the last one misses outright.
    struct Case {
        bool hits;
        float hitHeight;
        bool noGround;
    };
    // Feet at 0.2 with a step height of 0.5.
    const Case cases[] = {
        {true, 0.0f, false}, {true, -0.29f, false}, {true, -0.31f, true}, {false, 0.0f, true}};
    uint16_t guid = 9010;
    for (const Case& c : cases) {
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetContacts().SetStepHeight(0.5f);
        ground.hits = c.hits;
        ground.hitHeight = c.hitHeight;
        // The probe hands out this sloped normal even when it misses or lies too deep. A frame
        // that used it without checking the hit would lean, and the check on the lean below would
        // catch it.
        ground.normal = Slope(30.0f);
        const int32_t lean = Tilt(*frame, {0, 0, 0})[1];
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kNoGround), c.noGround)
            << c.hitHeight;
        // Missed probes count the body's own up axis: a level body stays level.
        EXPECT_EQ(lean == 0, c.noGround) << c.hitHeight;
    }
    // A frame driven elsewhere never reports that it lost the ground.
    GroundFrame* remote = Remote(9020);
    ASSERT_NE(remote, nullptr);
    // The ground is shared by all frames of the test, so this turns the remote frame's probes into
    // misses as well.
    ground.hits = false;
    (void)Tilt(*remote, {0, 0, 0});
    EXPECT_FALSE(remote->GetFrameBits().Test(ClientFrameVehicle::kNoGround));
}

TEST_F(ClientFrameGroundTest, ADestroyedFrameOrOneWithoutFeetKeepsItsLean) {
    GroundFrame* frame = Driven(9030);
    ASSERT_NE(frame, nullptr);
    ground.feetKnown = false;
    ground.normal = Slope(30.0f);
    // Tilt starts both results at 0, so this also holds for a call that returns without writing
    // them. The probe count shows that no ground was looked for.
    EXPECT_EQ(Tilt(*frame, {100, 200, 0}), (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(ground.probes, 0);
    ground.feetKnown = true;
    frame->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, true);
    // The lean is kept but brought into the signed half turn: 16000 - 16384 = -384. The steep
    // ground has no say, as the unchanged probe count confirms.
    EXPECT_EQ(Tilt(*frame, {100, 16000, 0}), (std::array<int32_t, 2>{100, -384}));
    EXPECT_EQ(ground.probes, 0);
}

// --- contact normals and sliding ----------------------------------------------------------

TEST_F(ClientFrameGroundTest, ContactNormalsAreFlattenedAndOpenAContactFrameOnce) {
    GroundFrame* frame = Driven(9040);
    ASSERT_NE(frame, nullptr);
    // Time and one update pass first, so that the contacts below belong to a new contact frame.
    Advance(500);
    (void)frame->Update(0.016f);
    // A value other than 0 makes the reset by the first contact visible.
    frame->GetDrive().SetIdleTime(3.0f);
    // True is returned just for the contact that opens the frame; the next two join it and get
    // false.
    EXPECT_TRUE(frame->GetContacts().AddContactNormal({0.6f, 0.0f, 0.8f}));
    EXPECT_FALSE(frame->GetContacts().AddContactNormal({0.0f, 0.0f, -1.0f}));
    EXPECT_FALSE(frame->GetContacts().AddContactNormal({0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(frame->GetDrive().GetIdleTime(), 0.0f);
    EXPECT_EQ(frame->GetDrive().GetHitSpeedFactor(), 0.0f);
    // Normals pointing straight up or down have no horizontal part, yet they are counted like the
    // first.
    EXPECT_EQ(frame->GetContacts().GetContactNormalCount(), 3u);
    // The flattened (1, 0, 0) faces a push along +x most: it is slid along.
    Vector3d v(3.0f, 4.0f, 5.0f);
    // Sliding takes the part along the chosen normal out of the velocity: (3, 4, 5) loses its 3
    // along x. It also empties the list and keeps the normal it used.
    frame->SlideAlongContacts(v);
    EXPECT_EQ(v, Vector3d(0.0f, 4.0f, 5.0f));
    EXPECT_EQ(frame->GetContacts().GetSlideNormal(), Vector3d(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(frame->GetContacts().GetContactNormalCount(), 0u);
    // Without new contacts the last normal holds.
    Vector3d w(-2.0f, 1.0f, 0.0f);
    // The list is empty now, so the kept normal is applied. Here x is -2, away from the earlier
    // push, and it is removed all the same: the part along the normal goes in either direction.
    frame->SlideAlongContacts(w);
    EXPECT_EQ(w, Vector3d(0.0f, 1.0f, 0.0f));
    // The physics' contact push reaches the list (the frame is its vehicle
    // role), and penetration raises the peak.
    PhysicsVehicleRole* role = frame->AsPhysicsVehicle();
    ASSERT_EQ(role, static_cast<PhysicsVehicleRole*>(frame));
    role->AddContactPush({0.0f, -2.0f, 0.0f});
    EXPECT_EQ(frame->GetContacts().GetContactNormalCount(), 1u);
    // The peak is a maximum over the contact frame: the weaker 1 after the 3 must not replace it.
    role->NotePenetration(3.0f);
    role->NotePenetration(1.0f);
    EXPECT_EQ(frame->GetContacts().GetPeakContactImpulse(), 3.0f);
}

// --- landing and the pinch test -----------------------------------------------------------

TEST_F(ClientFrameGroundTest, TouchingDownFromAFlightLandsAndMayResumeTheAutorun) {
    // Autorun comes back when two things hold together: the flight cut it short, and the frame
    // still moves forward fast enough. The second and third cases each take one of them away.
    struct Case {
        float forward;  // m/s
        bool cutShort;
        int32_t autorun;
    };
    const Case cases[] = {{3.0f, true, ClientFrameVehicle::kAutorunOn},
                          {2.0f, true, ClientFrameVehicle::kAutorunOff},
                          {3.0f, false, ClientFrameVehicle::kAutorunOff}};
    uint16_t guid = 9050;
    for (const Case& c : cases) {
        GroundFrame* frame = Flyer(guid++);
        ASSERT_NE(frame, nullptr);
        frame->durations[ClientFrameVehicle::kStateLanding] = 0.6f;
        frame->SetVelocityVector(Vector3d(c.forward, 0.0f, -4.0f));
        frame->FrameBits().Set(ClientFrameVehicle::kAutorunCutShort, c.cutShort);
        // Set by hand in place of a ground contact. UpdateImpactTracking acts on this bit, ending
        // the flight and starting the landing.
        frame->FrameBits().Set(ClientFrameVehicle::kTouchedDown);
        frame->UpdateImpactTracking(0.016f);
        EXPECT_FALSE(frame->IsFlying());
        EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateLanding);
        EXPECT_EQ(frame->LastPlay(), (std::pair<int32_t, float>{15, 2.0f}));
        EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kLandingSoundDue));
        // Cleared in all three cases, also when the autorun isn't resumed, so the mark can't carry
        // over to a later landing.
        EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kAutorunCutShort));
        EXPECT_EQ(frame->GetFrameVehicle()->GetAutorunState(), c.autorun) << c.forward;
        // The fall of 4 m/s is stopped and the forward speed is kept.
        EXPECT_EQ(physics.velocity, Vector3d(c.forward, 0.0f, 0.0f));
        // The landing ends after half the animation and 0.1 s.
        Advance(390);
        EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateLanding);
        Advance(20);
        EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateNone);
    }
}

TEST_F(ClientFrameGroundTest, FeetPushedFromOppositeSidesHardEnoughPinchTheFrame) {
    const float r = 176.0f * std::numbers::pi_v<float> / 180.0f;
    // The up vector turned by 176°, about (0.07, 0, -0.998): nearly opposite to a foot on flat
    // ground.
    const Vector3d under(std::sin(r), 0.0f, std::cos(r));
    struct Case {
        Vector3d left, right;
        float peak;
        bool pinched;
    };
    // Three conditions are needed together: normals almost opposite, a peak impulse above 4.25,
    // and one foot on flat ground. Each case after the first breaks one of them; the last pair is
    // a full 180° apart but both normals lie level.
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, under, 5.0f, true},
        {{0.0f, 0.0f, 1.0f}, under, 4.25f, false},
        // 170° apart is not enough.
        {{0.0f, 0.0f, 1.0f}, {0.1736f, 0.0f, -0.9848f}, 5.0f, false},
        // Neither on flat ground.
        {{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f, false},
    };
    uint16_t guid = 9060;
    for (const Case& c : cases) {
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr);
        // Grip contacts fill the foot lists without the step lists, which is all the pinch test
        // needs. The flag without kContactRight means the left foot.
        frame->GetContacts().OnWorldCollision(ClientFrameVehicle::kContactGrip, false, Vector3d(),
                                              c.left, Vector3d(), 0);
        frame->GetContacts().OnWorldCollision(
            ClientFrameVehicle::kContactGrip | ClientFrameVehicle::kContactRight, false, Vector3d(),
            c.right, Vector3d(), 0);
        // The peak is raised directly, so the strength of the pinch doesn't depend on the contacts
        // above.
        frame->GetContacts().RaisePeakContactImpulse(c.peak);
        frame->UpdateImpactTracking(0.016f);
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kPinched), c.pinched) << c.peak;
        // The contact frame ends either way.
        EXPECT_TRUE(frame->GetContacts().GetLeftFootContactNormals().empty());
        // Normals and peak are dropped together. Left in place, they would be paired with the
        // contacts of the next frame and could report a pinch that isn't there.
        EXPECT_EQ(frame->GetContacts().GetPeakContactImpulse(), 0.0f);
    }
}

// The pinch is first produced through contacts and tracking, since FreePinchedFrame depends on
// what they leave behind: the bit and which foot had the flatter ground.
TEST_F(ClientFrameGroundTest, APinchedFrameStandsUprightHalfwayFromTheFlatterFoot) {
    GroundFrame* frame = Driven(9070);
    ASSERT_NE(frame, nullptr);
    const float r = 176.0f * std::numbers::pi_v<float> / 180.0f;
    frame->GetContacts().OnWorldCollision(ClientFrameVehicle::kContactGrip, false, Vector3d(),
                                          {0, 0, 1}, Vector3d(), 0);
    frame->GetContacts().OnWorldCollision(
        ClientFrameVehicle::kContactGrip | ClientFrameVehicle::kContactRight, false, Vector3d(),
        {std::sin(r), 0.0f, std::cos(r)}, Vector3d(), 0);
    frame->GetContacts().RaisePeakContactImpulse(10.0f);
    frame->UpdateImpactTracking(0.016f);
    ASSERT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kPinched));
    // Moved after the pinch was found: the freeing reads the foot positions when it is called.
    ground.left = Vector3d(10.0f, 0.0f, 2.0f);
    ground.right = Vector3d(14.0f, 0.0f, 5.0f);
    frame->FreePinchedFrame();
    // |R - L| = 5: 2.5 from the left foot (the flatter ground) toward the right.
    const Vector3d at = frame->GetGameObject()->GetPosition();
    // Half the full distance is laid off along the level direction only. R - L is (4, 0, 3) with
    // length 5, so x is 10 + 2.5 and z stays at the left foot's 2. Along the slanted line it would
    // be x 12 and z 3.5.
    EXPECT_NEAR(at.x, 12.5f, 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(at.z, 2.0f, 1e-4f);
    // Freed once: a second call moves nothing.
    frame->GetGameObject()->SetPosition(Vector3d());
    frame->FreePinchedFrame();
    EXPECT_EQ(frame->GetGameObject()->GetPosition(), Vector3d());
}

TEST_F(ClientFrameGroundTest, TheCollisionZoneIsTheFramesBox) {
    GroundFrame* frame = Driven(9080);
    ASSERT_NE(frame, nullptr);
    PhysicsOwner::ZoneRegion region;
    // The region comes back through the argument. Its box is even in x and y but reaches further
    // up, 7.5, than down, 5.25.
    frame->GetCollisionZoneRegion(region);
    EXPECT_EQ(region.low, Vector3d(-7.0f, -7.0f, -5.25f));
    EXPECT_EQ(region.high, Vector3d(7.0f, 7.0f, 7.5f));
    EXPECT_EQ(region.margin, 0.5f);
    EXPECT_EQ(region.value, 0.25f);
    EXPECT_FALSE(region.full);
    EXPECT_EQ(region.mode, 2);
}

// --- a frame driven elsewhere -------------------------------------------------------------

TEST_F(ClientFrameGroundTest, ARemoteFrameHeadsForItsNetworkPositionOutsideTheDeadZones) {
    // The velocity is the way to the target divided by the time step, so (1, -0.5, 0) in 0.5 s
    // gives (2, -1, 0). A speed limit of 0 means no limit: the third case exceeds 22 m/s
    // unhindered.
    struct Case {
        Vector3d target;
        float dt, limit, hitHeight;
        Vector3d velocity;
        bool atPosition;
    };
    // In the fourth case (3, 4, 0) has length 5 and is scaled as a whole to 2.5, keeping its
    // direction. In the last the ground at 1 replaces the target's -2, so the frame rises by 1.
    // The other cases put the ground at -10, out of the way.
    const Case cases[] = {
        // 3 cm off and 40 cm below: inside every dead zone.
        {{0.03f, 0.0f, -0.4f}, 0.1f, 0.0f, -10.0f, {0, 0, 0}, true},
        {{1.0f, -0.5f, 0.0f}, 0.5f, 0.0f, -10.0f, {2.0f, -1.0f, 0.0f}, false},
        // No time step: a tenth of a second.
        {{1.0f, 0.0f, 2.0f}, 0.0f, 0.0f, -10.0f, {10.0f, 0.0f, 20.0f}, false},
        // The order's speed limit caps it.
        {{3.0f, 4.0f, 0.0f}, 1.0f, 2.5f, -10.0f, {1.5f, 2.0f, 0.0f}, false},
        // Ground under the feet at the target lifts a target below it.
        {{2.0f, 0.0f, -2.0f}, 1.0f, 0.0f, 1.0f, {2.0f, 0.0f, 1.0f}, false},
    };
    uint16_t guid = 9160;
    for (const Case& c : cases) {
        GroundFrame* frame = Remote(guid++);
        ASSERT_NE(frame, nullptr);
        ground.hitHeight = c.hitHeight;
        frame->GetMotion().MoveToPoint(c.target, 0.0f, c.limit, 0.0f);
        // Starts with values no case expects, so a component left unwritten would show, above all
        // in the dead zone case that must give zeros.
        Vector3d v(9.0f, 9.0f, 9.0f);
        frame->ComputeRemoteVelocity(v, c.dt);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << c.target.x;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f) << c.target.x;
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f) << c.target.x;
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kAtNetworkPosition), c.atPosition);
        // The ground is probed over a depth of 5 in every case, also when the frame is already at
        // its position.
        EXPECT_EQ(ground.lastDepth, 5.0f);
    }
}

// --- world contacts -----------------------------------------------------------------------

TEST_F(ClientFrameGroundTest, WorldContactsFillTheFootListsByKind) {
    using F = ClientFrameVehicle;
    // An impulse goes to the step list and the foot list of its side, a grip only to the foot
    // list. The foot-up bit needs a normal close enough to upright: 1 is, 0.6 is not.
    struct Case {
        int32_t flags;
        Vector3d normal;
        size_t rightStep, leftStep, rightFoot, leftFoot;
        bool leftUp, rightUp, slip;
    };
    const Case cases[] = {
        // A steep right-foot impulse: both right lists, no foot-up bit.
        {F::kContactImpulse | F::kContactRight, {0, 0.8f, 0.6f}, 1, 0, 1, 0, false, false, false},
        {F::kContactImpulse, {0, 0, 1}, 0, 1, 0, 1, true, false, false},
        // A grip contact reaches only the foot list.
        {F::kContactGrip | F::kContactRight, {0, 0, 1}, 0, 0, 1, 0, false, true, false},
        // Neither: only the slip bit.
        {0, {0, 0, 1}, 0, 0, 0, 0, false, false, true},
    };
    uint16_t guid = 9090;
    for (const Case& c : cases) {
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr);
        // The step lists are emptied so that the sizes below count this one contact. The foot
        // lists are expected to be empty on a new frame.
        frame->GetContacts().RightStepNormals().clear();
        frame->GetContacts().LeftStepNormals().clear();
        frame->GetContacts().OnWorldCollision(c.flags, true, {1, 2, 3}, c.normal, Vector3d(), 0);
        EXPECT_EQ(frame->GetContacts().RightStepNormals().size(), c.rightStep) << c.flags;
        EXPECT_EQ(frame->GetContacts().LeftStepNormals().size(), c.leftStep) << c.flags;
        EXPECT_EQ(frame->GetContacts().GetRightFootContactNormals().size(), c.rightFoot) << c.flags;
        EXPECT_EQ(frame->GetContacts().GetLeftFootContactNormals().size(), c.leftFoot) << c.flags;
        EXPECT_EQ(frame->GetFrameBits().Test(F::kLeftFootUp), c.leftUp) << c.flags;
        EXPECT_EQ(frame->GetFrameBits().Test(F::kRightFootUp), c.rightUp) << c.flags;
        EXPECT_EQ(frame->GetFrameBits().Test(F::kSlipContact), c.slip) << c.flags;
    }
}

// Thrust holds the frame in the air only while the capacitor has charge to feed it: 0.02 is
// enough, 0.01 is not. Without thrust a full charge doesn't help, and a wall, with its level
// normal, is no ground to land on.
TEST_F(ClientFrameGroundTest, AFlyingFrameTouchesDownUnlessItsThrustHoldsIt) {
    struct Case {
        bool thrust;
        float charge;
        Vector3d normal;
        bool touched;
    };
    const Case cases[] = {{true, 0.02f, {0, 0, 1}, false},
                          {true, 0.01f, {0, 0, 1}, true},
                          {false, 1.0f, {0, 0, 1}, true},
                          {false, 1.0f, {1, 0, 0}, false}};
    uint16_t guid = 9100;
    for (const Case& c : cases) {
        GroundFrame* frame = Flyer(guid++);
        ASSERT_NE(frame, nullptr);
        // Thrust and charge must be in place before the contact, because the handler decides at
        // once.
        frame->FrameBits().Set(ClientFrameVehicle::kThrustHeld, c.thrust);
        frame->GetDrive().SetFlightCapacitor(c.charge);
        frame->GetContacts().OnWorldCollision(ClientFrameVehicle::kContactImpulse, true, Vector3d(),
                                              c.normal, Vector3d(), 1);
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kTouchedDown), c.touched)
            << c.charge;
    }
}

TEST_F(ClientFrameGroundTest, TheLandingSoundPlaysOncePerLandingAndWaterSplashes) {
    UseSound();
    // Sound and splash are decided apart: distance can silence the first but not the second. A
    // surface of -1 gives neither, yet the landing still counts as done.
    struct Case {
        int32_t surface;
        Vector3d at;  // the frame; the listener stays at the origin
        std::vector<std::string> sounds;
        int32_t splashes;
    };
    const Case cases[] = {
        {1, {10, 0, 0}, {"BFM_land_grass.wav"}, 0},
        {2, {10, 0, 0}, {"BFM_land_dirt.wav"}, 0},
        {7, {10, 0, 0}, {"BFM_land_water.wav"}, 1},
        // Out of range: no sound, and the splash all the same.
        {7, {100, 0, 0}, {}, 1},
        {-1, {10, 0, 0}, {}, 0},
    };
    uint16_t guid = 9110;
    for (const Case& c : cases) {
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetGameObject()->SetPosition(c.at);
        // Clears what earlier cases queued, so that the list compared below holds this frame's
        // sounds alone.
        queue.Reset();
        frame->FrameBits().Set(ClientFrameVehicle::kLandingSoundDue);
        frame->GetContacts().OnWorldCollision(ClientFrameVehicle::kContactImpulse, true, Vector3d(),
                                              {0, 0, 1}, c.at, c.surface);
        // The same contact again. The first one cleared kLandingSoundDue, so this one must add
        // neither a sound nor a splash.
        frame->GetContacts().OnWorldCollision(ClientFrameVehicle::kContactImpulse, true, Vector3d(),
                                              {0, 0, 1}, c.at, c.surface);
        EXPECT_EQ(QueuedSounds(), c.sounds) << c.surface;
        EXPECT_EQ(frame->GetContacts().GetSplashCount(), c.splashes) << c.surface;
        EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kLandingSoundDue));
    }
}

// The kit's contact names the ground's material: it chooses the landing
// sound and is the step's contact surface; a contact without a material
// keeps the kind of the ground under the point.
TEST_F(ClientFrameGroundTest, TheGroundsMaterialNamesTheLandingSoundAndTheStepsSurface) {
    UseSound();
    // The material is looked up by name in the engine's factory and one object serves all cases;
    // each case just changes its surface type.
    engine3d::Material* material =
        Engine().GetMaterialFactory().LocateMaterial(InternName("frame_floor_probe"));
    ASSERT_NE(material, nullptr);
    struct Case {
        int32_t kind;  // -1: no material
        const char* sound;
        int32_t stepSurface;
    };
    // The kind picks both results. The last case shows that they have separate sources: the sound
    // falls back to the ground under the point, grass, while the step's surface stays none.
    const Case cases[] = {
        {2, "BFM_land_concrete.wav", ClientVehicle::kSurfaceStructure},
        {20, "BFM_land_water.wav", ClientVehicle::kSurfaceWater},
        {17, "BFM_land_dirt.wav", ClientVehicle::kSurfaceGround},
        {-1, "BFM_land_grass.wav", ClientVehicle::kSurfaceNone},
    };
    const Vector3d at(10, 0, 0);
    uint16_t guid = 9120;
    for (const Case& c : cases) {
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr);
        // Differs from what the three materials name, so a sound chosen from the point and not
        // from the material would be grass and fail.
        frame->surface = 1;  // grass under the point
        frame->GetGameObject()->SetPosition(at);
        physics.terrainMaterials.clear();
        if (c.kind >= 0) {
            material->surfaceType = c.kind;
            physics.terrainMaterials.push_back(material);
        }
        queue.Reset();
        // Opens the physics step that the contact belongs to; the step's surface is read back
        // after it.
        frame->OnPhysicsStepBegin();
        frame->FrameBits().Set(ClientFrameVehicle::kLandingSoundDue);
        frame->OnWorldContact(StringRef(), ClientFrameVehicle::kContactImpulse, true, Vector3d(),
                              Vector3d(), {0, 0, 1}, at, 1);
        EXPECT_EQ(QueuedSounds(), std::vector<std::string>{c.sound}) << c.kind;
        EXPECT_EQ(frame->GetSurfaces().GetStepContactSurface(), c.stepSurface) << c.kind;
    }
    // Drops the pointer and resets the shared material, so that neither stays behind when the
    // cases are done.
    physics.terrainMaterials.clear();
    material->surfaceType = 0;
}

// The player feels a blow to the frame he drives only while it flies or
// after it has been off the ground for 0.75 s.
TEST_F(ClientFrameGroundTest, AWalkingFrameShrugsOffABlowAFlyingOrFallingOneFeelsIt) {
    // Either condition alone is enough for the blow to be felt, and the first case has neither.
    struct Case {
        bool flying;
        bool airborneLong;
        bool felt;
    };
    const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    // The hopper of the fixture has no seat. This type adds a driver's seat, so that the player
    // can sit in the frame as its pilot.
    objects.AddRecords({{"piloted_hopper",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"has_flight_pack", "true"},
                          {"water_check_necessary", "false"},
                          {"mountpoint1_name", "pilot"},
                          {"mountpoint1_isdriver", "true"}}}});
    uint16_t guid = 9130;
    for (const Case& c : cases) {
        GroundFrame* frame = Driven(guid, "piloted_hopper");
        ASSERT_NE(frame, nullptr);
        frame->SetFlying(c.flying);
        ASSERT_EQ(frame->IsFlying(), c.flying);
        auto* pilot = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 1)));
        ASSERT_NE(pilot, nullptr);
        guid = static_cast<uint16_t>(guid + 2);
        pilot->SetActive(true);
        // The avatar has to be the player and also the frame's child, because what is tested is a
        // blow to the frame the player himself drives.
        game->SetPlayerObject(pilot, 0, 0);
        frame->GetVehicle()->AddChild(pilot, 0);
        // Collisions are armed only some time after the frame is made. The assertion below makes
        // sure that an unfelt blow isn't just one that came too early.
        Advance(3000);
        ASSERT_NE(frame->GetAuxFlags() & ClientVehicle::kAuxCollisionArmed, 0u);
        frame->FrameBits().Set(ClientFrameVehicle::kAirborneLong, c.airborneLong);
        // The same very large push in each case, so its strength can't be the reason for a
        // difference.
        frame->ApplyCollisionKick(Vector3d(0, 0, 1e6f), frame->GetGameObject()->GetPosition());
        // The queued lock-out event is the sign that the player feels the blow.
        EXPECT_EQ(frame->HasPendingEvent(ClientVehicle::kEventLockOut6), c.felt)
            << c.flying << " " << c.airborneLong;
    }
}

// The frame driven here tracks a vehicle it touches only when that vehicle
// has a "Driver" seat, the frame's touching part is none its type ignores
// and the other's part is no dirt; a frame driven elsewhere tracks nothing.
TEST_F(ClientFrameGroundTest, ItTracksOnlyDrivableVehiclesItsOwnPartsMayTouch) {
    objects.AddRecords({{"shy_strider",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"water_check_necessary", "false"},
                          {"ignore_collisions_for_physics_cookies", "leftfoot"}}},
                        {"driven_buggy",
                         {{"type", "vehicle"},
                          {"mountpoint1_name", "Driver"},
                          {"mountpoint1_isdriver", "true"}}}});
    // Each case after the first changes one thing: the frame's own part, the other's part, the
    // other's seats, or who drives the frame. Any one of them is enough to stop the tracking.
    struct Case {
        const char* other;
        const char* ownPart;
        const char* otherPart;
        bool local;
        size_t tracked;
    };
    const Case cases[] = {
        {"driven_buggy", "root", "body", true, 1},
        {"driven_buggy", "leftfoot", "body", true, 0},
        {"driven_buggy", "root", "dirt_skirt", true, 0},
        {"tank", "root", "body", true, 0},  // no "Driver" seat
        {"driven_buggy", "root", "body", false, 0},
    };
    uint16_t guid = 9140;
    for (const Case& c : cases) {
        // The frame driven elsewhere is of the same type, so its result comes from who drives it
        // and not from its record.
        GroundFrame* frame = c.local ? Driven(guid, "shy_strider")
                                     : static_cast<GroundFrame*>(MakeFrame("shy_strider", guid));
        ASSERT_NE(frame, nullptr);
        GameObject* other =
            Make(c.other, static_cast<uint16_t>(guid + 1), Vector3d(3.0f, 0.0f, 0.0f));
        ASSERT_NE(other, nullptr);
        other->SetActive(true);
        guid = static_cast<uint16_t>(guid + 2);
        // The two names near the end are the touching parts, the frame's own first and the other
        // object's second; swapping them would check the wrong side's rule.
        frame->OnObjectContact(Client(other), true, Vector3d(-5.0f, 0.0f, 0.0f),
                               Vector3d(-1.0f, 0.0f, 0.0f), Vector3d(2.0f, 0.0f, 0.0f), 0, 0,
                               InternName(c.ownPart), InternName(c.otherPart), 0, 0);
        // Touched vehicles are kept in this list too, despite its name.
        EXPECT_EQ(frame->GetImpacts().GetAvatarContacts().size(), c.tracked)
            << c.other << " " << c.ownPart << " " << c.otherPart << " " << c.local;
    }
}

// The landing sound depends on the surface alone. A footfall also picks one of three samples by
// the remainder of the random number by 3, plus one: 4 gives 02, 5 gives 03 and 3 wraps round to
// 01.
TEST_F(ClientFrameGroundTest, TheSoundTablesMapSurfacesToTheirSamples) {
    struct Case {
        int32_t surface;
        uint32_t random;
        const char* land;
        const char* footfall;
    };
    // Surfaces 0 and 9 have no sounds of their own and fall back to dirt, as 2 does. Just the -1
    // checked below gives no name at all.
    const Case cases[] = {
        {1, 0, "BFM_land_grass.wav", "BFM_footfall_grass01.wav"},
        {3, 4, "BFM_land_metal.wav", "BFM_footfall_metal02.wav"},
        {4, 5, "BFM_land_concrete.wav", "BFM_footfall_concrete03.wav"},
        {7, 3, "BFM_land_water.wav", "BFM_footfall_water01.wav"},
        {2, 1, "BFM_land_dirt.wav", "BFM_footfall_dirt02.wav"},
        {0, 2, "BFM_land_dirt.wav", "BFM_footfall_dirt03.wav"},
        {9, 0, "BFM_land_dirt.wav", "BFM_footfall_dirt01.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FrameContacts::LandingSoundName(c.surface).c_str(), c.land);
        EXPECT_STREQ(FrameContacts::FootfallSoundTable(c.surface, c.random).c_str(), c.footfall);
    }
    EXPECT_TRUE(FrameContacts::LandingSoundName(-1).IsNull());
    EXPECT_TRUE(FrameContacts::FootfallSoundTable(-1, 7).IsNull());
}

// --- friction -----------------------------------------------------------------------------

TEST_F(ClientFrameGroundTest, FeetGripOrSlideByWhatTheFrameDoes) {
    using F = ClientFrameVehicle;
    using G = PhysicsVehicleRole::GroundContact;
    // Standing is cruise 0 and strafing is a nonzero strafe; the remaining impulse cases turn on
    // whether the foot is planted, whether the frame is near, and whether it slips. Slipping
    // matters only when near: the far case with the slip bit keeps its slip of 0.5.
    struct Case {
        const char* name;
        int32_t flags;
        float cruise, strafe;
        uint32_t planted;
        bool near, slipping;
        bool answered;
        G expected;
    };
    // The material's values on entry: 1, 1, 0.5, 0.5, 0.2.
    const Case cases[] = {
        {"standing",
         F::kContactImpulse,
         0.0f,
         0.0f,
         0,
         true,
         false,
         true,
         {1, 1, 0.5f, 0.5f, 0.05f}},
        {"strafing", F::kContactImpulse, 3.0f, 0.5f, 0, true, false, true, {0, 0, 1, 1, 0.2f}},
        {"planted near",
         F::kContactImpulse,
         3.0f,
         0.0f,
         1,
         true,
         false,
         true,
         {0, 0, 0.5f, 0.5f, 0.05f}},
        {"planted near slipping",
         F::kContactImpulse,
         3.0f,
         0.0f,
         1,
         true,
         true,
         true,
         {0, 0, 10, 10, 0.05f}},
        {"planted far",
         F::kContactImpulse,
         3.0f,
         0.0f,
         1,
         false,
         true,
         true,
         {0, 0, 0.5f, 0.5f, 0.2f}},
        // The right foot is bit 1: the left foot's plant does not count.
        {"right swinging near",
         F::kContactImpulse | F::kContactRight,
         3.0f,
         0.0f,
         1,
         true,
         false,
         true,
         {3, 3, 0.5f, 0.5f, 0.2f}},
        {"swinging near slipping",
         F::kContactImpulse,
         3.0f,
         0.0f,
         0,
         true,
         true,
         true,
         {0, 0, 10, 10, 0.2f}},
        {"swinging far",
         F::kContactImpulse,
         3.0f,
         0.0f,
         0,
         false,
         false,
         true,
         {0.5f, 0.5f, 0.5f, 0.5f, 0.2f}},
        {"grip driven here",
         F::kContactGrip,
         3.0f,
         0.0f,
         0,
         true,
         false,
         false,
         {1, 1, 0.5f, 0.5f, 0.2f}},
        {"neither kind", 0, 3.0f, 0.0f, 0, true, false, false, {1, 1, 0.5f, 0.5f, 0.2f}},
    };
    uint16_t guid = 9130;
    for (const Case& c : cases) {
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr);
        frame->SetCruise(c.cruise);
        frame->GetDrive().SetStrafeDirection(c.strafe);
        frame->FrameBits().Set(F::kNearOrLocal, c.near);
        frame->FrameBits().Set(F::kSlipContact, c.slipping);
        // A mask with one bit per foot, bit 0 for the left and bit 1 for the right. That is why a
        // value of 1 leaves the right foot swinging.
        frame->GetDrive().SetFootContact(c.planted);
        // The values go in and come out through the same struct. With friction 1 on entry, a
        // result of 3 can't tell a factor of 3 from a fixed 3.
        G p{1, 1, 0.5f, 0.5f, 0.2f};
        // False means the material's values stand, and the checks below then expect them
        // unchanged. True doesn't mean all five change: standing alters only the softness, from
        // 0.2 to 0.05.
        EXPECT_EQ(frame->GetContactFriction(c.flags, Vector3d(), p), c.answered) << c.name;
        EXPECT_EQ(p.friction, c.expected.friction) << c.name;
        EXPECT_EQ(p.friction2, c.expected.friction2) << c.name;
        EXPECT_EQ(p.slip, c.expected.slip) << c.name;
        EXPECT_EQ(p.slip2, c.expected.slip2) << c.name;
        EXPECT_EQ(p.softness, c.expected.softness) << c.name;
    }
}

TEST_F(ClientFrameGroundTest, ARemoteFramesGripHoldsWhenParkedAndSlidesWhenDriven) {
    GroundFrame* frame = Remote(9150);
    ASSERT_NE(frame, nullptr);
    // The cruise speed shows that the missing driver decides the grip here, not whether the frame
    // is standing.
    frame->SetCruise(3.0f);
    PhysicsVehicleRole::GroundContact p{1, 1, 0.5f, 0.5f, 0.2f};
    // No driver: twice the friction and no slip.
    EXPECT_TRUE(frame->GetGroundContactParams(StringRef(), ClientFrameVehicle::kContactGrip,
                                              Vector3d(0, 0, 1), p));
    // A grip contact is answered for a remote frame, while the same contact on a frame driven here
    // is left alone. Friction goes from 1 to 2 and slip from 0.5 to 0.
    EXPECT_EQ(p.friction, 2.0f);
    EXPECT_EQ(p.friction2, 2.0f);
    EXPECT_EQ(p.slip, 0.0f);
    // A destroyed frame keeps the material's values.
    frame->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, true);
    // A new set of values, as p was overwritten by the call before.
    PhysicsVehicleRole::GroundContact q{1, 1, 0.5f, 0.5f, 0.2f};
    EXPECT_FALSE(frame->GetContactFriction(ClientFrameVehicle::kContactGrip, Vector3d(), q));
    EXPECT_EQ(q.friction, 1.0f);
}

}  // namespace framegroundtest
