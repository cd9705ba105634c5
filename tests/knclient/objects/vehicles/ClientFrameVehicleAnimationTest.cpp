// The battle frame's state animation of each tick (scripted plays and
// durations), the jet loop's volume, and its postures: crouching, standing,
// dismounting, ending a flight and binding the animation names.
#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientFrameVehicleTestSupport.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace frametest {

// Runs a battle frame through its animation choices with scripted plays, so that each result can
// be read back without real animation data. A test makes a frame, puts keys, cruise speed,
// autorun, flags or durations on it, then calls one entry point: the per-tick choice, a posture
// change, a reset or a dismount. The outcome shows in the frame state, in the flag bits and in the
// lists the scripted frame records, such as plays, bound names and speed factors. Timed postures
// end only when the test advances the clock, so durations have to be scripted before the posture
// starts. The dismount tests use a derived fixture that swaps the game's host for one capturing
// the messages sent upstream.
class ClientFrameVehicleAnimationTest : public ClientFrameVehicleTest {
protected:
    // A frame driven here whose animations are scripted.
    ScriptedFrame* MakeAnimated(uint16_t guid, const std::string& type = "strider") {
        // A null result goes back to the caller, because gtest's ASSERT macros cannot be used in a
        // function that returns a value. Callers therefore assert on the pointer before using it.
        ScriptedFrame* frame = MakeDriven(type, guid);
        if (frame != nullptr) {
            frame->scripted = true;
        }
        return frame;
    }
    // Bit numbers of the held walk keys: SetKey takes them, and GetVehicleFlags().Test reads the
    // same numbers back.
    static constexpr uint32_t kForward = 2, kBack = 3;
    static constexpr uint32_t kLeft = ClientFrameVehicle::kStrafeLeftKey;
    static constexpr uint32_t kRight = ClientFrameVehicle::kStrafeRightKey;
};

// Each row sets up a fresh frame and asks for one choice. A cruise speed within 0.1 either way
// counts as standing, so 0.1 stays idle while 0.11 walks; below that limit a strafe key decides.
// Autorun 1 and 2 both run forward, but backwards only 2 runs and 1 still walks.
TEST_F(ClientFrameVehicleAnimationTest, TheGroundChoiceFollowsSpeedKeysAndGait) {
    // strider: walks at 18 km/h against animations made at 18 km/h; runs at
    // maxforward 10 (reverse 4) against the default base run speed 18.
    const struct {
        // Signed speed: above zero the frame moves forward, below zero back.
        float cruise;
        uint32_t key;  // 0 for none
        int32_t autorun;
        int32_t state;
        // Expected playback rate. It comes from the frame's top speed and not from the cruise
        // speed: cruising at 5 with autorun still gives 10 / 18, about 0.556, and running back
        // gives 4 / 18, about 0.222.
        float rate;
    } rows[] = {
        {0.1f, 0, 0, ClientFrameVehicle::kStateIdle, 1.0f},
        {-0.1f, 0, 0, ClientFrameVehicle::kStateIdle, 1.0f},
        {0.11f, 0, 0, ClientFrameVehicle::kStateWalkForward, 1.0f},
        {-0.2f, 0, 0, ClientFrameVehicle::kStateWalkBack, 1.0f},
        {0.0f, kLeft, 0, ClientFrameVehicle::kStateStrafeLeft, 1.0f},
        {0.1f, kRight, 0, ClientFrameVehicle::kStateStrafeRight, 1.0f},
        {5.0f, 0, 2, ClientFrameVehicle::kStateRunForward, 10.0f / 18.0f},
        {5.0f, 0, 1, ClientFrameVehicle::kStateRunForward, 10.0f / 18.0f},
        {-3.0f, 0, 2, ClientFrameVehicle::kStateRunBack, 4.0f / 18.0f},
        {-3.0f, 0, 1, ClientFrameVehicle::kStateWalkBack, 1.0f},
    };
    uint16_t guid = 60;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeAnimated(guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetFrameVehicle()->SetAutorunState(row.autorun);
        frame->SetCruise(row.cruise);
        if (row.key != 0) {
            frame->SetKey(row.key, true);
        }
        frame->GetAnimation().SelectLocalAnimation();
        EXPECT_EQ(frame->GetDrive().GetFrameState(), row.state) << row.cruise << " " << row.key;
        EXPECT_EQ(frame->LastPlay().first, row.state) << row.cruise;
        EXPECT_NEAR(frame->LastPlay().second, row.rate, 1e-5f) << row.cruise;
        // The same choice again plays nothing new.
        const size_t plays = frame->plays.size();
        // Nothing has changed since the first call, so the state already matches the choice.
        // Without this check an animation restarted on every tick would go unnoticed, since the
        // state would look the same.
        frame->GetAnimation().SelectLocalAnimation();
        EXPECT_EQ(frame->plays.size(), plays) << row.cruise;
    }
}

// A play can fail, and the two branches treat that differently. On the ground the old state stays,
// so the next tick still sees a difference and tries again. In flight the new state is stored
// whatever the play returned.
TEST_F(ClientFrameVehicleAnimationTest, AFailedPlayKeepsTheGroundStateButNotTheFlyingOne) {
    ScriptedFrame* walker = MakeAnimated(70);
    ASSERT_NE(walker, nullptr);
    walker->failing = {ClientFrameVehicle::kStateWalkForward};
    // A known starting state is needed here: the check below is that it survives, while a cruise
    // speed of 1.0, well over the 0.1 limit, asks for the forward walk.
    walker->GetDrive().SetFrameState(ClientFrameVehicle::kStateIdle);
    walker->SetCruise(1.0f);
    walker->GetAnimation().SelectLocalAnimation();
    EXPECT_EQ(walker->GetDrive().GetFrameState(), ClientFrameVehicle::kStateIdle)
        << "tried again next tick";

    // The record has to exist before the frame is made from its name. Its has_flight_pack entry is
    // what sets the flag asserted below.
    objects.AddRecords({{"jumper",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"has_flight_pack", "true"},
                          {"water_check_necessary", "false"}}}});
    ScriptedFrame* flyer = MakeAnimated(71, "jumper");
    ASSERT_NE(flyer, nullptr);
    FrameVehicle& shared = *flyer->GetFrameVehicle();
    ASSERT_TRUE(shared.TestFrameFlag(FrameVehicle::kFrameHasFlightPack));
    flyer->failing = {ClientFrameVehicle::kStateHangForward};
    // Forward and left are held together on purpose, since only a conflict shows which key has
    // priority in the air.
    flyer->SetKey(kForward, true);
    flyer->SetKey(kLeft, true);
    shared.SetFlightStatus(true);
    flyer->GetAnimation().SelectLocalAnimation();
    EXPECT_EQ(flyer->GetDrive().GetFrameState(), ClientFrameVehicle::kStateHangForward)
        << "forward wins over strafe, and the flying target is taken though the play failed";
}

// In autorun state 1 the speed factor climbs in a straight line from 0.5 to 1.0 over the enable
// time: factor = 0.5 + 0.5 * timer / 3. A timer of 1.5 gives 0.5 + 0.25 = 0.75. State 2 gives the
// full factor even with the timer at 0.
TEST_F(ClientFrameVehicleAnimationTest, TheAutorunRampsTheRunningSpeed) {
    const float enable = 3.0f;  // fast_transit_mode_enable_time's default
    const struct {
        int32_t autorun;
        float timer;
        float factor;
    } rows[] = {{1, 0.0f, 0.5f}, {1, enable, 1.0f}, {1, enable / 2.0f, 0.75f}, {2, 0.0f, 1.0f}};
    uint16_t guid = 72;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeAnimated(guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetFrameVehicle()->SetAutorunState(row.autorun);
        frame->SetCruise(5.0f);
        // The first call brings the frame into its run. The timer is set only after that, and the
        // second call then yields the factor for that timer value, which is why the last recorded
        // factor is the one compared.
        frame->GetAnimation().SelectLocalAnimation();
        ASSERT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateRunForward);
        frame->SetAutorunTimerValue(row.timer);
        frame->GetAnimation().SelectLocalAnimation();
        ASSERT_FALSE(frame->speedFactors.empty()) << row.timer;
        EXPECT_NEAR(frame->speedFactors.back(), row.factor, 1e-5f) << row.timer;
    }
}

// Follows one full cycle: CrouchDown, CrouchIdle, CrouchUp, None, Idle. The two moves end by the
// clock, while the last step from None to Idle needs a tick of the animation choice.
TEST_F(ClientFrameVehicleAnimationTest, CrouchingRunsItsAnimationThenSettles) {
    ScriptedFrame* frame = MakeAnimated(80);
    ASSERT_NE(frame, nullptr);
    // Durations are in seconds and Advance takes milliseconds, so the way down lasts 500 and the
    // way up 250.
    frame->durations[ClientFrameVehicle::kStateCrouchDown] = 0.5f;
    frame->durations[ClientFrameVehicle::kStateCrouchUp] = 0.25f;
    frame->CrouchDown();
    EXPECT_TRUE(frame->IsCrouched());
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateCrouchDown);
    // This bit marks the move down and not the posture: it is set while the animation runs and
    // clear once the frame has settled. IsCrouched is the test for the posture. The input lock
    // covers the same span as the bit.
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kCrouched));
    EXPECT_TRUE(frame->GetStateBits().Test(ClientVehicle::kInputLocked));
    // One millisecond short of the 500, the crouch must still be running; the next single
    // millisecond ends it. The pair pins the end to the scripted duration.
    Advance(499);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateCrouchDown);
    Advance(1);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateCrouchIdle);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kCrouched));
    EXPECT_FALSE(frame->GetStateBits().Test(ClientVehicle::kInputLocked));
    // The tick leaves a crouched frame alone.
    frame->GetAnimation().SelectLocalAnimation();
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateCrouchIdle);

    frame->StandUp(false);
    EXPECT_FALSE(frame->IsCrouched());
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateCrouchUp);
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kStandingUp));
    Advance(250);
    // None is only a stopover. It differs from whatever the ground choice wants, so the next tick
    // picks a real state again, here idle because the frame stands still.
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateNone);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kStandingUp));
    frame->GetAnimation().SelectLocalAnimation();
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateIdle)
        << "22 is never kept";
}

// The frame flag carries the crouch of a frame that is driven elsewhere, and the per-tick choice
// turns it into the animation. A running footfall mute event holds that back, so the muted frame
// stays in its idle state although the flag is set.
TEST_F(ClientFrameVehicleAnimationTest, ARemoteFrameReportedCrouchedCrouchesUnlessMuted) {
    for (bool muted : {false, true}) {
        ScriptedFrame* frame = MakeFrame("strider", muted ? 82 : 81);
        ASSERT_NE(frame, nullptr);
        // MakeFrame gives a frame not driven here and leaves the scripting off, so it is switched
        // on by hand.
        frame->scripted = true;
        frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateIdle);
        frame->GetFrameVehicle()->SetFrameFlag(true);  // the server's report
        if (muted) {
            (void)frame->StartTimedEvent(ClientFrameVehicle::kEventFootfallMute, 1.0f, 0);
        }
        frame->GetAnimation().SelectLocalAnimation();
        EXPECT_EQ(frame->GetDrive().GetFrameState(),
                  muted ? ClientFrameVehicle::kStateIdle : ClientFrameVehicle::kStateCrouchDown)
            << muted;
    }
}

// The volume jumps straight to its target when a jet key goes down, but sinks by 0.75 a second
// after release. A step of 0.1 s therefore takes off 0.075.
TEST_F(ClientFrameVehicleAnimationTest, TheJetLoopRisesAtOnceAndFallsSlowly) {
    ScriptedFrame* frame = MakeAnimated(83);
    ASSERT_NE(frame, nullptr);
    frame->GetAnimation().SetJetLoopSound(std::make_unique<SoundEmitter>());
    const float target = frame->GetFrameProperties()->soundJetStrafeAndTurnVolume;
    // The falling step below only works from a target this high: anything over 0.1 leaves more
    // than 0.025 after losing 0.075, which is still above the 0.01 where the volume snaps to zero.
    ASSERT_GT(target, 0.1f);
    frame->SetKey(kLeft, true);
    frame->GetAnimation().UpdateJetLoopVolume(0.01f);
    EXPECT_EQ(frame->GetAnimation().GetJetLoopVolume(), target) << "up in one frame";
    frame->SetKey(kLeft, false);
    frame->GetAnimation().UpdateJetLoopVolume(0.1f);
    EXPECT_NEAR(frame->GetAnimation().GetJetLoopVolume(), target - 0.075f, 1e-5f)
        << "0.75 a second down";
    // Ten seconds would take off 7.5, far more than is left, so the volume has to stop at exactly
    // zero and must not go negative. The further step after it shows that it stays there.
    frame->GetAnimation().UpdateJetLoopVolume(10.0f);
    EXPECT_EQ(frame->GetAnimation().GetJetLoopVolume(), 0.0f) << "silent below 0.01";
    frame->GetAnimation().UpdateJetLoopVolume(0.1f);
    EXPECT_EQ(frame->GetAnimation().GetJetLoopVolume(), 0.0f);
    frame->GetAnimation().SetJetLoopSound(nullptr);
}

// An animation name missing from the known set is replaced: jumpif falls back to jumpi, and jumpu
// to idle. The return value is separate from the binding. It is true in the rows where states 1 to
// 6 all have a length, and false where state 6 has a length of zero or no entry.
TEST_F(ClientFrameVehicleAnimationTest, SettingUpBindsTheNamesWithTheirFallbacks) {
    // Static, because the handles given out below hold its address, and it has to outlive every
    // frame that was handed one.
    static engine3d::HandleRecord record;  // a system the engine never sees
    const struct {
        std::set<std::string> known;
        std::map<int32_t, float> durations;
        bool complete;
        const char* hangForward;
        const char* jump;
    } rows[] = {
        {{"jumpu", "jumpi", "jumpif"},
         {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {4, 1.0f}, {5, 1.0f}, {6, 1.0f}},
         true,
         "jumpif",
         "jumpu"},
        {{"jumpu"},
         {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {4, 1.0f}, {5, 1.0f}, {6, 1.0f}},
         true,
         "jumpi",
         "jumpu"},
        {{},
         {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {4, 1.0f}, {5, 1.0f}, {6, 0.0f}},
         false,
         "jumpi",
         "idle"},
        {{}, {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {4, 1.0f}, {5, 1.0f}}, false, "jumpi", "idle"},
    };
    uint16_t guid = 84;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeAnimated(guid++);
        ASSERT_NE(frame, nullptr);
        frame->known = row.known;
        frame->durations = row.durations;
        frame->GiveAnimationSystem(engine3d::E3DHandle{&record, 0});
        EXPECT_EQ(frame->SetUpAnimations(), row.complete) << guid;
        frame->GiveAnimationSystem(engine3d::E3DHandle());
        EXPECT_EQ(frame->bound[ClientFrameVehicle::kStateHangForward], row.hangForward) << guid;
        EXPECT_EQ(frame->bound[ClientFrameVehicle::kStateJump], row.jump) << guid;
        EXPECT_EQ(frame->bound[ClientFrameVehicle::kStateCrouchDeath], "crouchi_death");
        // All 18 names are bound in every row, including those that report an incomplete set: a
        // missing length does not cut the binding short.
        EXPECT_EQ(frame->bound.size(), 18u);
    }
    ScriptedFrame* bare = MakeAnimated(guid);
    ASSERT_NE(bare, nullptr);
    // With an empty handle the setup gives up before binding anything, unlike the incomplete rows
    // above, which bind everything and still return false.
    bare->GiveAnimationSystem(engine3d::E3DHandle());
    EXPECT_FALSE(bare->SetUpAnimations()) << "no animation system";
    EXPECT_TRUE(bare->bound.empty());
}

// The wings are held in two separate bits, open and closed, and ending a flight has to flip both.
// The frame is put in the air by its bits and state alone.
TEST_F(ClientFrameVehicleAnimationTest, StoppingAFlightClosesTheWingsSilently) {
    ScriptedFrame* frame = MakeAnimated(90);
    ASSERT_NE(frame, nullptr);
    frame->FrameBits().Set(ClientFrameVehicle::kWingsOpen);
    frame->FrameBits().Clear(ClientFrameVehicle::kWingsClosed);
    frame->FrameBits().Set(ClientFrameVehicle::kAirborneLong);
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateHang);
    // Emptied after the setup, so that the count at the end covers StopFlying and nothing earlier.
    queue.Reset();
    frame->StopFlying();
    EXPECT_FALSE(frame->IsFlying());
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kWingsOpen));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kWingsClosed));
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kAirborneLong));
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateIdle);
    EXPECT_EQ(queue.GetSoundCount(), 0u) << "no wing sound";
}

// Loaded into a carrier's cargo bay, a flying frame lands there: the flight
// stops, the wings fold without a sound and the held inputs go.
TEST_F(ClientFrameVehicleAnimationTest, LoadingAFlyingFrameAsCargoStopsTheFlightSilently) {
    // The hauler has a pilot seat and a cargo bay. The seat takes index 0 and the bay index 1,
    // which is the index used for loading below.
    objects.AddRecords({{"hauler",
                         {{"type", "flightvehicle"},
                          {"mountpoint1_name", "pilot"},
                          {"mountpoint1_isdriver", "true"},
                          {"cargomountpoint1_name", "bay"}}},
                        {"packstrider",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"has_flight_pack", "true"},
                          {"water_check_necessary", "false"}}}});
    ScriptedFrame* frame = MakeAnimated(91, "packstrider");
    GameObject* hauler = Make("hauler", 92);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(hauler, nullptr);
    frame->GetFrameVehicle()->SetFlightStatus(true);
    frame->FrameBits().Set(ClientFrameVehicle::kWingsOpen);
    frame->FrameBits().Clear(ClientFrameVehicle::kWingsClosed);
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateHangForward);
    frame->SetKey(kForward, true);
    frame->GetDrive().SetWalkSpeed(3.0f);
    frame->GetDrive().SetStrafeSpeed(2.0f);
    // Confirms that the frame really flies before it is loaded; otherwise the checks for a stopped
    // flight would pass without proving anything.
    ASSERT_TRUE(frame->IsFlying());
    queue.Reset();
    static_cast<Vehicle*>(hauler)->AddChild(frame->GetGameObject(), 1);
    // The remaining checks only mean something if the hauler accepted the frame, so a refused load
    // ends the test here.
    ASSERT_EQ(frame->GetGameObject()->GetParent(), hauler);
    EXPECT_FALSE(frame->IsFlying());
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kWingsOpen));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kWingsClosed));
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateIdle);
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kForward));
    EXPECT_EQ(frame->GetDrive().GetWalkSpeed(), 0.0f);
    EXPECT_EQ(frame->GetDrive().GetStrafeSpeed(), 0.0f);
    EXPECT_EQ(queue.GetSoundCount(), 0u) << "no wing sound";
}

// Game code walks the frame for its driver: a crouched frame stands, the
// imposed keys survive the drive reset, and ending the walk hands control
// back.
TEST_F(ClientFrameVehicleAnimationTest, ImposedWalkAndStrafeOnACrouchedFrame) {
    ScriptedFrame* frame = MakeAnimated(93);
    ASSERT_NE(frame, nullptr);
    FrameVehicle* shared = frame->GetFrameVehicle();
    shared->SetFrameFlag(true);
    ASSERT_TRUE(frame->IsCrouched());
    // The driver's own left strafe, steering and walk speed are set first, so that the imposed
    // walk has something to replace: left must give way to right, bit 0 must clear and the speed
    // must drop to zero.
    frame->SetKey(kLeft, true);
    frame->SetKey(0, true);
    frame->GetDrive().SetWalkSpeed(3.0f);
    // Cleared so that the later check proves that starting the imposed walk shows the driver no
    // message; only the end of it does.
    host.centerMessages.clear();
    frame->SetForcedControls(true, 0.5f, true, 0.8f, true, 1, 3);
    EXPECT_TRUE(frame->GetVehicleFlags().Test(kForward));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kBack));
    EXPECT_TRUE(frame->GetVehicleFlags().Test(kRight));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kLeft));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(0)) << "no steering of its own";
    // The direction's sign runs against the intuitive one: right is -1 and left is 1, as the
    // second call below shows.
    EXPECT_EQ(frame->GetDrive().GetStrafeDirection(), -1.0f);
    EXPECT_EQ(frame->GetDrive().GetWalkSpeed(), 0.0f);
    EXPECT_TRUE(frame->GetStateBits().Test(ClientVehicle::kThrottleForced));
    EXPECT_TRUE(frame->GetStateBits().Test(ClientVehicle::kSteerForced));
    EXPECT_FALSE(frame->IsCrouched());
    EXPECT_TRUE(host.centerMessages.empty());
    // The imposed walk outlasts the frame's drive reset.
    frame->ResetDriveControls();
    // Both resets normally release the drive keys. An imposed forward key has to come through
    // them, or the walk would stop at the first reset.
    frame->GetControls().ResetFrameDriveControls();
    EXPECT_TRUE(frame->GetVehicleFlags().Test(kForward));
    // Strafing left, walking back.
    frame->SetForcedControls(true, -0.5f, false, 0.0f, false, 0, 2);
    // The sign of the throttle picks the key, 0.5 for forward and -0.5 for back, and the opposite
    // key is released each time, so the two are not held together after a change of direction.
    EXPECT_TRUE(frame->GetVehicleFlags().Test(kBack));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kForward));
    EXPECT_TRUE(frame->GetVehicleFlags().Test(kLeft));
    EXPECT_EQ(frame->GetDrive().GetStrafeDirection(), 1.0f);

    // Throttle off ends it: control returns with the message.
    frame->GetStateBits().Set(ClientVehicle::kInputLocked);
    // Ending the walk also lifts the input lock, which the test set by hand just before, and
    // releases the imposed keys. A key left behind would keep the frame moving with nobody holding
    // it.
    frame->SetForcedControls(false, 0.0f, false, 0.0f, false, 0, 0);
    EXPECT_EQ(CountCenter("@Bail_ResumeFullControlOfVehicle"), 1u);
    EXPECT_FALSE(frame->GetStateBits().Test(ClientVehicle::kInputLocked));
    EXPECT_FALSE(frame->GetStateBits().Test(ClientVehicle::kThrottleForced));
    EXPECT_FALSE(frame->GetStateBits().Test(ClientVehicle::kSteerForced));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kForward));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kBack));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kLeft));
}

// Only the change to translucent drops the inputs. The opaque call comes first, while autorun,
// keys, speeds and the turn word are still set, to show that it leaves the autorun alone.
TEST_F(ClientFrameVehicleAnimationTest, TurningTranslucentDropsTheInputsAndTheAutorun) {
    ScriptedFrame* frame = MakeAnimated(95);
    ASSERT_NE(frame, nullptr);
    frame->GetFrameVehicle()->SetAutorunState(ClientFrameVehicle::kAutorunOn);
    frame->SetKey(kForward, true);
    frame->SetKey(kLeft, true);
    frame->GetDrive().SetWalkSpeed(3.0f);
    frame->GetDrive().SetStrafeSpeed(2.0f);
    frame->SetStateWord(ClientFrameVehicle::kWordTurn5, true);
    frame->SetTranslucent(false);
    EXPECT_EQ(frame->GetFrameVehicle()->GetAutorunState(), ClientFrameVehicle::kAutorunOn)
        << "turning opaque keeps them";
    frame->SetTranslucent(true);
    EXPECT_EQ(frame->GetFrameVehicle()->GetAutorunState(), ClientFrameVehicle::kAutorunOff);
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kForward));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kLeft));
    EXPECT_EQ(frame->GetDrive().GetWalkSpeed(), 0.0f);
    EXPECT_EQ(frame->GetDrive().GetStrafeSpeed(), 0.0f);
    EXPECT_FALSE(frame->TestStateWord(ClientFrameVehicle::kWordTurn5));
    frame->SetTranslucent(false);
}

// Every kind of motion the reset covers gets a value other than its rest value first, and the
// state is set to running. Each check afterwards thus proves a change and not a default.
TEST_F(ClientFrameVehicleAnimationTest, AFrameMovedFromOutsideStopsEveryMotionAndStandsIdle) {
    ScriptedFrame* frame = MakeAnimated(97);
    ASSERT_NE(frame, nullptr);
    frame->GetFrameVehicle()->SetAutorunState(ClientFrameVehicle::kAutorunOn);
    frame->SetKey(kForward, true);
    frame->SetKey(kRight, true);
    frame->GetDrive().SetWalkSpeed(3.0f);
    frame->GetDrive().SetStrafeSpeed(2.0f);
    frame->GetDrive().SetAutorunTimer(1.5f);
    frame->SetStateWord(ClientFrameVehicle::kWordTurn6, true);
    frame->SetCruiseSpeed(4.0f);
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateRunForward);
    frame->ResetMovementState();
    EXPECT_EQ(frame->GetFrameVehicle()->GetAutorunState(), ClientFrameVehicle::kAutorunOff);
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kForward));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(kRight));
    EXPECT_FALSE(frame->TestStateWord(ClientFrameVehicle::kWordTurn6));
    EXPECT_EQ(frame->GetDrive().GetWalkSpeed(), 0.0f);
    EXPECT_EQ(frame->GetDrive().GetStrafeSpeed(), 0.0f);
    EXPECT_EQ(frame->GetDrive().GetStrafeDirection(), 0.0f);
    EXPECT_EQ(frame->GetCruiseSpeed(), 0.0f);
    EXPECT_EQ(frame->GetDrive().GetAutorunTimer(), 0.0f);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateIdle);
}

// A frame driven elsewhere loses its flight through RunFrameStateB; the test itself does not clear
// the flight status. The state goes straight from hanging to idle, so the hanging pose does not
// linger on the ground.
TEST_F(ClientFrameVehicleAnimationTest, ARemoteFrameThatStopsFlyingStandsIdle) {
    objects.AddRecords({{"glider",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"has_flight_pack", "true"},
                          {"water_check_necessary", "false"}}}});
    ScriptedFrame* frame = MakeFrame("glider", 96);
    ASSERT_NE(frame, nullptr);
    frame->scripted = true;
    frame->GetFrameVehicle()->SetFlightStatus(true);
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateHangForward);
    ASSERT_TRUE(frame->IsFlying());
    frame->RunFrameStateB();
    EXPECT_FALSE(frame->IsFlying());
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateIdle);
    // Reported crouched: the crouch plays.
    frame->RunFrameStateA();
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateCrouchDown);
}

// Fixture for leaving the frame: the game runs online and its host is the capturing one, so a test
// can count the dismount messages sent upstream.
class ClientFrameDismountTest : public ClientFrameVehicleAnimationTest {
protected:
    void SetUp() override {
        // The base setup comes first, because it prepares the game that the next lines change.
        ClientFrameVehicleAnimationTest::SetUp();
        game->SetHost(&upstream.host);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        // The game gets its usual host back before the base teardown. The capture is a member of
        // this derived class and is destroyed before the base's members, so the game must not be
        // left pointing into it.
        game->SetHost(&host);
        ClientFrameVehicleAnimationTest::TearDown();
    }
    avatartest::UpstreamCapture upstream{host};
};

// BeginDismount returning true means that the driver has to wait, false that he may leave now. The
// first request starts the crouch and one message goes out when it ends. The message is only a
// request: the driver is still in his seat after it was sent.
TEST_F(ClientFrameDismountTest, TheDriverLeavesOnceAtTheEndOfTheCrouch) {
    ScriptedFrame* frame = MakeAnimated(91);
    ASSERT_NE(frame, nullptr);
    frame->durations[ClientFrameVehicle::kStateCrouchDown] = 0.5f;
    auto* driver = static_cast<Avatar*>(Make("avatar", 92));
    ASSERT_NE(driver, nullptr);
    driver->SetActive(true);
    // Index 0 is the driver's seat, as the asserts below confirm; without a driver seated there
    // the message count would say nothing.
    frame->GetVehicle()->AddChild(driver, 0);
    ASSERT_EQ(frame->GetVehicle()->GetDriver(), driver);
    ASSERT_TRUE(frame->GetVehicle()->IsChildInDriverSeat(driver));
    ASSERT_NE(dynamic_cast<ClientAvatar*>(ClientGameObject::Of(driver)), nullptr);
    EXPECT_TRUE(frame->BeginDismount());
    // A repeated request joins the one already waiting. It neither restarts the crouch nor adds a
    // second message, which the count of 1 at the end proves.
    EXPECT_TRUE(frame->BeginDismount()) << "a second request in the same crouch";
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateCrouchDown);
    EXPECT_TRUE(upstream.Sent("DismountVehicleMsg").empty()) << "not before the crouch ends";
    EXPECT_EQ(frame->GetVehicle()->GetDriver(), driver);
    Advance(100);
    EXPECT_EQ(frame->GetVehicle()->GetDriver(), driver);
    EXPECT_EQ(driver->GetParent(), frame->GetGameObject());
    // The steps add up to the crouch's 500 ms: 100 + 300 leaves it running at 400, and the last
    // 100 ends it.
    Advance(300);
    Advance(100);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateCrouchIdle);
    EXPECT_EQ(frame->GetVehicle()->GetDriver(), driver);
    EXPECT_EQ(upstream.Sent("DismountVehicleMsg").size(), 1u);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kDismountRequested));
    // Settled in the crouch, the frame lets him out at once.
    EXPECT_FALSE(frame->BeginDismount());
    // No step above unseated the driver, so the test takes him out itself.
    driver->SetParent(nullptr, 0);
}

// The wait is ended by the crouch animation, so when that cannot play the request must not be
// kept: false is returned, and neither the request bit nor the input lock may remain, or the
// driver would be stuck. The crouched posture is taken all the same.
TEST_F(ClientFrameDismountTest, WithoutACrouchAnimationTheDriverLeavesAtOnce) {
    ScriptedFrame* frame = MakeAnimated(97);
    ASSERT_NE(frame, nullptr);
    frame->failing = {ClientFrameVehicle::kStateCrouchDown};
    EXPECT_FALSE(frame->BeginDismount()) << "nothing would end the wait";
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kDismountRequested));
    EXPECT_FALSE(frame->GetStateBits().Test(ClientVehicle::kInputLocked));
    EXPECT_TRUE(frame->IsCrouched()) << "the frame still kneels";
}

// The limit itself is allowed: a speed of 2.0 still crouches, 2.01 does not. Both cases return
// true, since the driver stays seated either way, either waiting for the crouch or refused with a
// message.
TEST_F(ClientFrameDismountTest, AFastFrameRefusesToCrouchForTheDriver) {
    const struct {
        float speed;
        // The refused row has to stay last. The messages are not cleared between rows, so a
        // refusal placed earlier would still be counted where the allowed row expects 0.
        bool refused;
    } rows[] = {{2.0f, false}, {2.01f, true}};
    uint16_t guid = 93;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeAnimated(guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetGameObject()->SetVelocity(Vector3d(row.speed, 0.0f, 0.0f));
        EXPECT_TRUE(frame->BeginDismount());
        EXPECT_EQ(CountCenter("@TooFastToDismount"), row.refused ? 1u : 0u) << row.speed;
        EXPECT_EQ(frame->GetDrive().GetFrameState() == ClientFrameVehicle::kStateCrouchDown,
                  !row.refused)
            << row.speed;
    }
}

}  // namespace frametest

namespace frametest {

// SwitchDeployState has to start the crouch again for a frame whose flag says crouched, and must
// not do so for a standing one.
TEST_F(ClientFrameVehicleAnimationTest, AMeshSwitchWhileCrouchedPlaysTheCrouchAgain) {
    for (const bool crouched : {false, true}) {
        ScriptedFrame* frame = MakeAnimated(crouched ? 9701 : 9700);
        ASSERT_NE(frame, nullptr);
        // A whole second, and the clock is not advanced, so the replayed crouch is still running
        // when its bit is checked.
        frame->durations[ClientFrameVehicle::kStateCrouchDown] = 1.0f;
        frame->GetFrameVehicle()->SetFrameFlag(crouched);
        // Setting the flag or making the frame may have recorded plays; dropping them leaves only
        // those caused by the switch.
        frame->plays.clear();
        frame->SwitchDeployState();
        // A standing frame may have played nothing, so the list is checked before its last entry
        // is read.
        const bool crouchPlayed = !frame->plays.empty() &&
                                  frame->LastPlay().first == ClientFrameVehicle::kStateCrouchDown;
        EXPECT_EQ(crouchPlayed, crouched) << crouched;
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kCrouched), crouched);
        frame->UsePhysics(nullptr);
        frame->SetBehavior(nullptr);
    }
}

}  // namespace frametest
