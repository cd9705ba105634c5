// The battle frame's occupants: the pilot's smoothed view pitch, the body
// raised while turning in place, bailing from a standing or a flying frame,
// the seats' mount and dismount animations, and the flight pack's wings at
// take-off and landing.
#include "ClientFrameVehicleGroundSupport.h"
#include "core/math/Matrix.h"
#include "knclient/game/view/CameraManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

namespace framegroundtest {

// Adds a player-seating helper, a two-seat frame type and a pitch probe to the ground fixture. The
// tests set a frame's bits or state by hand, call its view, drive or seat methods directly, and
// read the result back. Where a timer decides the end, they move the clock to one millisecond
// before it and then onto it.
class ClientFrameViewTest : public ClientFrameGroundTest {
protected:
    // The pitch the pilot sees after a step whose raw pitch is `degrees`.
    static float Smoothed(GroundFrame& frame, float degrees) {
        // Angles are whole units with 16384 to a full turn, so a degree is 45.511112 units: 190°
        // goes in as 8647. Rounding to whole units is why the callers compare within 0.05° and not
        // exactly.
        std::array<int32_t, 3> o{0, static_cast<int32_t>(std::lround(degrees * 45.511112f)), 0};
        // The smoothing rewrites the orientation in place. Each call counts as one step, so
        // calling this helper twice adds two samples.
        frame.GetView().SmoothEyePitch(Vector3d(), o);
        return static_cast<float>(o[1]) / 45.511112f;
    }
    // Puts a new avatar in slot 0 as the player's own. A failed creation is recorded and null
    // returned, because ASSERT cannot be used in a function that returns a value; callers
    // therefore assert on the result.
    Avatar* SeatPlayer(ClientFrameVehicle& frame, uint16_t guid) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        if (avatar == nullptr) {
            return nullptr;
        }
        avatar->SetActive(true);
        // The avatar becomes the player's object before it enters the slot, so the frame already
        // knows its rider as the player while it seats him.
        game->SetPlayerObject(avatar, 0, 0);
        frame.GetVehicle()->AddChild(avatar, 0);
        return avatar;
    }
    // A frame with a pilot's and a gunner's seat; the gunner sits on a root
    // 1 m ahead and 3 m up (2 m up crouched), his seat's view point 0.5 m
    // to the left. Its chase camera keeps 10 to 30 m away.
    GroundFrame* TwoSeat(uint16_t guid) {
        // The type is added once for each test, since a test may ask for several such frames; the
        // camera test makes one for each seat.
        if (!twoSeatAdded) {
            twoSeatAdded = true;
            objects.AddRecords({{"twoseat",
                                 {{"type", "framevehicle"},
                                  {"meshsequence", "tank_mesh"},
                                  {"water_check_necessary", "false"},
                                  {"gunner_root_offset_standing", "1 0 3"},
                                  {"gunner_root_offset_crouched", "1 0 2"},
                                  {"mincamdist", "10"},
                                  {"maxcamdist", "30"},
                                  {"mountpoint1_name", "pilot"},
                                  {"mountpoint1_isdriver", "true"},
                                  {"mountpoint2_name", "gunner"},
                                  {"mountpoint2_isgunner", "true"},
                                  {"mountpoint2_viewpoint", "0 0.5 0"}}}});
        }
        return Driven(guid, "twoseat");
    }
    // Starts false in every test, because GoogleTest builds a new fixture object for each one.
    bool twoSeatAdded = false;
};

TEST_F(ClientFrameViewTest, ThePilotsPitchIsTheMeanOfTheLastHundredSteps) {
    GroundFrame* frame = Driven(9300);
    ASSERT_NE(frame, nullptr);
    // 190° counts as -170°.
    EXPECT_NEAR(Smoothed(*frame, 190.0f), -170.0f, 0.05f);
    // One sample of -170° and these 99 of 10° fill the window to exactly 100, with the odd one
    // still the oldest in it.
    for (int i = 0; i < 99; ++i) {
        (void)Smoothed(*frame, 10.0f);
    }
    EXPECT_EQ(frame->GetView().GetViewPitchSampleCount(), 100u);
    // This is the 101st step, so the -170° leaves and all hundred samples are 10°. Had it stayed,
    // the mean would be (1000 - 170) / 101, about 8.2°.
    EXPECT_NEAR(Smoothed(*frame, 10.0f), 10.0f, 0.05f) << "the 190° sample has dropped out";
    EXPECT_EQ(frame->GetView().GetViewPitchSampleCount(), 100u);
    // 99 samples of 10° and one of -90° give (990 - 90) / 100 = 9°.
    EXPECT_NEAR(Smoothed(*frame, -90.0f), 9.0f, 0.05f);
    // Crouching neither smooths nor keeps; the smoothing starts again after.
    frame->FrameBits().Set(ClientFrameVehicle::kCrouched);
    // The raw 30° comes straight back while the crouched bit is set; a mean over the old window
    // would lie near 9°.
    EXPECT_NEAR(Smoothed(*frame, 30.0f), 30.0f, 0.05f);
    frame->FrameBits().Clear(ClientFrameVehicle::kCrouched);
    // The window begins empty again, so the first sample is its own mean. With the samples from
    // before the crouch it would be (980 - 90 + 20) / 100 = 9.1°.
    EXPECT_NEAR(Smoothed(*frame, 20.0f), 20.0f, 0.05f);
    EXPECT_EQ(frame->GetView().GetViewPitchSampleCount(), 1u);
}

TEST_F(ClientFrameViewTest, TurningInPlaceRaisesTheBodyStepByStepAndLowersItAfter) {
    GroundFrame* frame = Driven(9310);
    ASSERT_NE(frame, nullptr);
    // turn_render_elevation_time 1 s: a tenth of a second a step.
    (void)frame->Update(0.1f);
    // The bit is set by hand to stand for a turn on the spot. UpdateBodyElevation takes no time
    // argument, so the earlier 0.1 s update sets how far each call moves the body.
    frame->FrameBits().Set(ClientFrameVehicle::kTurningInPlace);
    std::vector<float> heights;
    for (int i = 0; i < 4; ++i) {
        heights.push_back(frame->GetView().UpdateBodyElevation());
    }
    frame->FrameBits().Clear(ClientFrameVehicle::kTurningInPlace);
    for (int i = 0; i < 4; ++i) {
        heights.push_back(frame->GetView().UpdateBodyElevation());
    }
    // Rising stops at 0.3, so the fourth call repeats it. After the bit is cleared the body goes
    // down by the same 0.1 a call and stays at 0.
    const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f};
    ASSERT_EQ(heights.size(), expected.size());
    for (size_t i = 0; i < heights.size(); ++i) {
        EXPECT_NEAR(heights[i], expected[i], 1e-5f) << i;
    }
    // The comparison is exact: the descent has to end on 0 itself, not on a small remainder of
    // repeated subtraction.
    EXPECT_EQ(frame->GetView().GetBodyElevation(), 0.0f);
}

TEST_F(ClientFrameViewTest, AStandingDriverMayNotBailAFlyingOneMay) {
    GroundFrame* standing = Driven(9320);
    ASSERT_NE(standing, nullptr);
    ASSERT_NE(SeatPlayer(*standing, 9321), nullptr);
    // Seating may have left messages, so the list is emptied to count only what the request itself
    // says.
    host.centerMessages.clear();
    EXPECT_FALSE(standing->RequestBail());
    EXPECT_EQ(CountCenter("@Bail_DriversCannotBail"), 1u);

    objects.AddRecords({{"winged",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"has_flight_pack", "true"},
                          {"water_check_necessary", "false"},
                          {"mountpoint1_name", "pilot"},
                          {"mountpoint1_isdriver", "true"}}}});
    GroundFrame* flying = Driven(9322, "winged");
    ASSERT_NE(flying, nullptr);
    ASSERT_NE(SeatPlayer(*flying, 9323), nullptr);
    // Flight is switched on directly, without a take-off. The assertion after it makes sure the
    // state took hold; otherwise a refused bail would say nothing about flying frames.
    flying->SetFlying(true);
    ASSERT_TRUE(flying->IsFlying());
    host.centerMessages.clear();
    EXPECT_TRUE(flying->RequestBail());
    EXPECT_EQ(CountCenter("@Bail_DriversCannotBail"), 0u);
}

TEST_F(ClientFrameViewTest, AMountAnimationHoldsTheMountingStateForItsLengthAndAQuarterSecond) {
    GroundFrame* frame = TwoSeat(9340);
    ASSERT_NE(frame, nullptr);
    auto* gunner = static_cast<Avatar*>(Make("avatar", 9341));
    ASSERT_NE(gunner, nullptr);
    gunner->SetActive(true);
    // As in SeatPlayer, the avatar becomes the player's before he is seated, here in slot 1, the
    // gunner's.
    game->SetPlayerObject(gunner, 0, 0);
    frame->GetVehicle()->AddChild(gunner, 1);
    VehicleAvatarMountPoint* seat = frame->GetVehicle()->GetMountPoint(1);
    ASSERT_NE(seat, nullptr);
    ASSERT_EQ(frame->GetVehicle()->GetSeatOccupant(1), gunner);
    // Animation lengths are looked up by the seat's name with an ending, here \"_mount\". The
    // script answers 1.5 s, so the mounting state should last 1.75 s.
    frame->script->seatDurations["gunner_mount"] = 1.5f;
    // The settling flag is raised beforehand to show that starting the animation replaces it: the
    // check below wants the animating flag alone within the 0x6 mask.
    seat->mFlags |= ClientFrameVehicle::kSeatMountSettling;

    (void)frame->PlayMountAnimation(InternName("gunner"), nullptr, false, 1);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateMounting);
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kMountAnimation));
    EXPECT_EQ(seat->mFlags & 0x6u, ClientFrameVehicle::kSeatMountAnimating)
        << "the player's gunner seat waits to aim";
    // 1500 ms of animation and 250 ms more make 1750 ms. At 1749 the state must still hold, and
    // the next millisecond must end it, together with the frame's bit and the seat's flags.
    Advance(1749);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateMounting);
    Advance(1);
    EXPECT_NE(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateMounting);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kMountAnimation));
    EXPECT_EQ(seat->mFlags & 0x6u, 0u);
}

TEST_F(ClientFrameViewTest, ADriverPutInPlaceWithoutAnAnimationTakesTheIdlePosture) {
    const struct {
        const char* what;
        bool idlePlays;
        int32_t state;
    } rows[] = {{"the idle plays", true, ClientFrameVehicle::kStateIdle},
                {"the idle is missing", false, ClientFrameVehicle::kStateNone}};
    uint16_t guid = 9350;
    for (const auto& row : rows) {
        // Each row gets a frame of its own, so a state made to fail in one row cannot affect the
        // other.
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr) << row.what;
        auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
        shared->SetFrameFlag(true);
        if (!row.idlePlays) {
            // Any state in this set is refused when the frame tries to play it, which stands for a
            // mesh without an idle animation.
            frame->failing.insert(ClientFrameVehicle::kStateIdle);
        }
        // A distinct starting state makes the change visible. In both rows it must become the
        // previous state, so the refused idle leaves no trace of its own between crouch idle and
        // none.
        frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateCrouchIdle);
        (void)frame->PlayMountAnimation(InternName("pilot"), nullptr, true, 0);
        EXPECT_EQ(frame->GetDrive().GetFrameState(), row.state) << row.what;
        EXPECT_EQ(frame->GetDrive().GetPreviousFrameState(), ClientFrameVehicle::kStateCrouchIdle)
            << row.what;
        EXPECT_FALSE(shared->TestFrameFlag(FrameVehicle::kFrameReady)) << row.what;
        EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kMountAnimation)) << row.what;
    }
}

TEST_F(ClientFrameViewTest, DismountingMutesTheFootfallsForTheAnimationABailDoesNot) {
    GroundFrame* frame = Driven(9360);
    ASSERT_NE(frame, nullptr);
    auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
    // 2 s of animation and the quarter second after it make 2250 ms, so the frame is still not
    // ready at 2249 and is ready one millisecond later.
    frame->script->seatDurations["pilot_dismount"] = 2.0f;
    (void)frame->PlayDismountAnimation(InternName("pilot"), 0, false, false, false);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateDismounting);
    EXPECT_FALSE(shared->TestFrameFlag(FrameVehicle::kFrameReady));
    Advance(2249);
    EXPECT_FALSE(shared->TestFrameFlag(FrameVehicle::kFrameReady));
    Advance(1);
    EXPECT_TRUE(shared->TestFrameFlag(FrameVehicle::kFrameReady)) << "event 26 readies the frame";

    // A driver who bails leaves the frame ready at once and its state alone.
    GroundFrame* bailed = Driven(9361);
    ASSERT_NE(bailed, nullptr);
    auto* other = static_cast<FrameVehicle*>(bailed->GetGameObject());
    // A known state is set first, so that finding it again afterwards shows the bail did not
    // switch to the dismounting state.
    bailed->GetDrive().SetFrameState(ClientFrameVehicle::kStateIdle);
    (void)bailed->PlayDismountAnimation(InternName("pilot"), 0, false, false, true);
    EXPECT_EQ(bailed->GetDrive().GetFrameState(), ClientFrameVehicle::kStateIdle);
    EXPECT_TRUE(other->TestFrameFlag(FrameVehicle::kFrameReady));
}

TEST_F(ClientFrameViewTest, AGunnerInFirstPersonSeesFromHisRootWithThePitchSmoothed) {
    GroundFrame* frame = TwoSeat(9370);
    ASSERT_NE(frame, nullptr);
    GameObject& shared = *frame->GetGameObject();
    shared.SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    // 455 units are 10° of pitch and 4096 a quarter turn of heading. The gunner looks along the
    // same heading but level, which keeps the frame's turn and his own apart.
    shared.SetOrientation(0, 455, 4096);
    auto* gunner = static_cast<Avatar*>(Make("avatar", 9371));
    ASSERT_NE(gunner, nullptr);
    gunner->SetActive(true);
    game->SetPlayerObject(gunner, 0, 0);
    frame->GetVehicle()->AddChild(gunner, 1);
    ASSERT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerView));
    gunner->SetViewOrientation(0, 0, 4096);

    // Root turned with the frame, seat view point turned with the gunner.
    Matrix body, look;
    body.SetRotation(0, 455, 4096);
    look.SetRotation(0, 0, 4096);
    // The expected eye is the frame's position, plus the standing root offset turned by the frame,
    // plus the seat's view point turned by the gunner's look.
    const Vector3d expected = Vector3d(10.0f, 0.0f, 0.0f) +
                              body.RotateVector(Vector3d(1.0f, 0.0f, 3.0f)) +
                              look.RotateVector(Vector3d(0.0f, 0.5f, 0.0f));
    frame->thirdPerson = false;
    Vector3d position;
    std::array<int32_t, 3> orientation{};
    frame->GetChildEyePose(Client(gunner), position, orientation);
    EXPECT_NEAR(position.x, expected.x, 1e-4f);
    EXPECT_NEAR(position.y, expected.y, 1e-4f);
    EXPECT_NEAR(position.z, expected.z, 1e-4f);
    // With a single sample the mean is the frame's own pitch, 455. The heading comes out as 0
    // although frame and gunner both face 4096.
    EXPECT_EQ(orientation, (std::array<int32_t, 3>{0, 455, 0}));

    // The next frame pitches 20°: the view takes the mean, 15°; a second
    // look within the frame adds no sample.
    shared.SetOrientation(0, 910, 4096);
    // Clearing the cached bit stands for a new drawn frame. Left set, the old pose would be handed
    // out again and the 20° pitch never sampled.
    frame->GetStateBits().Clear(ClientVehicle::kEyePoseCached);
    frame->GetChildEyePose(Client(gunner), position, orientation);
    // The mean of 455 and 910 is 682.5, rounded to 683.
    EXPECT_EQ(orientation[1], 683);
    frame->GetChildEyePose(Client(gunner), position, orientation);
    EXPECT_EQ(orientation[1], 683);
    // Three looks were taken but only two computed a pose; the third was answered from the cache.
    // Sampling on every look would make the smoothing depend on how often the pose is asked for.
    EXPECT_EQ(frame->GetView().GetViewPitchSampleCount(), 2u);

    // The third-person camera keeps the seat's own pose.
    frame->thirdPerson = true;
    frame->GetChildEyePose(Client(gunner), position, orientation);
    EXPECT_GT(std::fabs(position.z - expected.z) + std::fabs(position.x - expected.x), 0.5f);
}

TEST_F(ClientFrameViewTest, RidingAFrameKeepsTheChaseCameraToItsDistancesUntilLeaving) {
    CameraManager camera;
    game->SetCameraManager(&camera);
    // The starting zoom lies below the type's nearest distance of 10 m, so mounting has to change
    // it and leaving has something to restore.
    ASSERT_FLOAT_EQ(camera.GetZoom(), 6.5f);
    uint16_t guid = 9380;
    // Both seats are tried, since the camera limits apply to a gunner as well as to the pilot.
    // Each pass uses two guids, one for the frame and one for the rider.
    for (const uint32_t seat : {0u, 1u}) {
        GroundFrame* frame = TwoSeat(guid);
        auto* rider = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 1)));
        guid = static_cast<uint16_t>(guid + 2);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(rider, nullptr);
        rider->SetActive(true);
        game->SetPlayerObject(rider, 0, 0);
        frame->GetVehicle()->AddChild(rider, seat);
        EXPECT_FLOAT_EQ(camera.GetZoom(), 10.0f) << "pulled out to the nearest, seat " << seat;
        frame->GetVehicle()->RemoveChild(rider);
        EXPECT_FLOAT_EQ(camera.GetZoom(), 6.5f) << "back as it was, seat " << seat;
    }
    // The camera lives on this function's stack, so the game must let go of the pointer before the
    // function returns.
    game->SetCameraManager(nullptr);
}

TEST_F(ClientFrameViewTest, TakingOffOpensTheWingsOnceAndLandingClosesThem) {
    objects.AddRecords({{"glider",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"has_flight_pack", "true"},
                          {"water_check_necessary", "false"},
                          {"soundkey_extend_wings", "wings_out.wav 0.8 40"},
                          {"soundkey_retract_wings", "wings_in.wav 0.8 40"}}}});
    GroundFrame* frame = Driven(9330, "glider");
    ASSERT_NE(frame, nullptr);
    // Drops whatever making the frame queued, so that the sound lists below begin empty.
    queue.Reset();
    frame->GetAnimation().UpdateStateSounds();
    EXPECT_TRUE(QueuedSounds().empty()) << "a new frame's wings are in";
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateJump);
    frame->GetAnimation().UpdateStateSounds();
    // The second call in the same state must add nothing: the wings are already open, and the list
    // still holds one sound.
    frame->GetAnimation().UpdateStateSounds();
    EXPECT_EQ(QueuedSounds(), std::vector<std::string>{"wings_out.wav"});
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kWingsOpen));
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kWingsClosed));
    // Hanging in the air changes nothing; landing closes them.
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateHang);
    frame->GetAnimation().UpdateStateSounds();
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateLanding);
    frame->GetAnimation().UpdateStateSounds();
    // The queue was not reset since take-off, so the list holds the whole flight in order. A sound
    // played while hanging would show up between the two.
    EXPECT_EQ(QueuedSounds(), (std::vector<std::string>{"wings_out.wav", "wings_in.wav"}));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kWingsClosed));
    // A frame without a flight pack has no wings.
    GroundFrame* walker = Driven(9331);
    ASSERT_NE(walker, nullptr);
    walker->GetDrive().SetFrameState(ClientFrameVehicle::kStateJump);
    walker->GetAnimation().UpdateStateSounds();
    EXPECT_FALSE(walker->GetFrameBits().Test(ClientFrameVehicle::kWingsOpen));
}

}  // namespace framegroundtest
