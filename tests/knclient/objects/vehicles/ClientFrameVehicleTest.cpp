// The battle frame's client object: its thresholds and physics model names,
// the walk and flight model, and the movement steps on a physics instance
// that records what it was handed.
#include "ClientFrameVehicleTestSupport.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace frametest {

// --- the object -------------------------------------------------------------------------

TEST_F(ClientFrameVehicleTest, ThresholdsGrowInFifthsOfTheTopSpeedTimesTheModelMass) {
    // Made but not given a local behaviour, so nothing here depends on a driver. The top speed and
    // thresholds are already available once MakeFrame returns, without a single Update.
    ScriptedFrame* frame = MakeFrame("strider", 40);
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->GetMaxSpeed(), 10.0f, 0.001f) << "maxforward is m/s already";
    EXPECT_NEAR(frame->GetMaxForwardSpeed(), 10.0f, 0.001f);
    // A fifth of the 10 m/s top speed is 2 m/s and each threshold adds 12000, which corresponds to
    // a model mass of 6000. The five entries therefore run 12000, 24000, 36000, 48000 and 60000,
    // the last one standing for the full top speed.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(frame->GetCollisionThrottleSpeed(i), 12000.0f * static_cast<float>(i + 1), 1.0f)
            << i;
    }
    EXPECT_TRUE(std::isinf(frame->GetCollisionHeightSpeed(1))) << "an absent height is never met";
    EXPECT_GT(frame->GetCollisionHeightSpeed(0), 0.0f);
    EXPECT_TRUE(frame->GetFrameBits().Test(27));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kFlightMessageAllowed));
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateNone);
    EXPECT_NE(frame->GetStrideTracker(), nullptr) << "both foot bones named";
    // A type whose model the physics does not know weighs nothing.
    ScriptedFrame* light = MakeFrame("wader", 39);
    ASSERT_NE(light, nullptr);
    // Index 4 is the highest of the five thresholds. The mass is a factor of all of them, so a
    // zero here means the lower ones are zero too.
    EXPECT_EQ(light->GetCollisionThrottleSpeed(4), 0.0f);
    // This type gets no stride tracker, so the pointer is legitimately null and code that walks a
    // frame has to test it before use.
    EXPECT_EQ(light->GetStrideTracker(), nullptr);
}

// Follows one frame through three situations to fix the order of precedence: wreck first, then who
// drives it. The same type yields three different model names, so the name must be worked out from
// the current state and not stored at creation.
TEST_F(ClientFrameVehicleTest, PhysicsModelOfWreckedRemoteAndDrivenFrames) {
    ScriptedFrame* frame = MakeFrame("strider", 41);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetPhysicsModelName().c_str(), "strider_remote") << "driven elsewhere";
    // The frame takes ownership through the unique_ptr. Having a local behaviour is what switches
    // the name from the remote model to the plain one.
    frame->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    EXPECT_STREQ(frame->GetPhysicsModelName().c_str(), "strider");
    // Without a behaviour the frame is back in the situation that gave "strider_remote" above.
    // Only then does the wreck name prove that being destroyed outranks being driven elsewhere.
    frame->SetBehavior(nullptr);
    // Health is raised before it drops to 0, so the frame really passes from a living value to a
    // destroyed one whatever health it was created with.
    frame->GetGameObject()->SetHealth(100.0f);
    frame->GetGameObject()->SetHealth(0.0f);
    EXPECT_STREQ(frame->GetPhysicsModelName().c_str(), "strider_wreck")
        << "a wreck uses the wreck model even with a remote model named";
}

TEST_F(ClientFrameVehicleTest, TheSessionAsksWhetherAFrameIsAirborne) {
    ScriptedFrame* frame = MakeFrame("strider", 42);
    ASSERT_NE(frame, nullptr);
    // The cast is unchecked and relies on the "strider" type having a FrameVehicle as its shared
    // object. The other tests that reach for autorun, flight or deploy state depend on the same
    // rule.
    auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
    ClientObjectLink link;
    EXPECT_FALSE(link.VehicleOf(*shared).IsFrameAirborne());
    shared->SetFlightStatus(true);
    // Both answers are compared with the shared flight pack flag and not with a fixed true. The
    // rule is agreement: the session link and the client object have to report whatever the shared
    // frame holds.
    EXPECT_EQ(link.VehicleOf(*shared).IsFrameAirborne(),
              shared->TestFrameFlag(FrameVehicle::kFrameFlightPackActive));
    EXPECT_EQ(frame->IsFlying(), shared->TestFrameFlag(FrameVehicle::kFrameFlightPackActive));
}

// --- the walk model ---------------------------------------------------------------------

TEST_F(ClientFrameVehicleTest, WalkingTopsAtFiveAndStopsInAThirdOfASecondRunningIsFaster) {
    ScriptedFrame* frame = MakeDriven("strider", 43);
    ASSERT_NE(frame, nullptr);
    frame->SetCruise(1.0f);
    // Twenty steps of 0.1 s give the ramp 2 s, and the speed must then rest on the limit of 5 m/s
    // instead of climbing further.
    for (int i = 0; i < 20; ++i) {
        frame->UpdateGroundSpeed(0.1f);
    }
    EXPECT_NEAR(frame->GetDrive().GetWalkSpeed(), 5.0f, 0.001f);
    frame->SetCruise(0.0f);
    // Braking at 15 m/s² for 0.3 s takes off 4.5 of the 5 m/s and leaves 0.5, which is why the
    // next line can ask for more than 0.4.
    frame->UpdateGroundSpeed(0.3f);
    EXPECT_GT(frame->GetDrive().GetWalkSpeed(), 0.4f) << "not yet";
    // The last 1/30 s removes the remaining 0.5 m/s. The comparison after it is exact, so the
    // model has to land on zero itself: a small rounding remainder or an overshoot into negative
    // speed would both fail.
    frame->UpdateGroundSpeed(1.0f / 30.0f);
    EXPECT_EQ(frame->GetDrive().GetWalkSpeed(), 0.0f) << "5 m/s at 15 m/s² stops in 1/3 s";

    // The autorun state lives in the shared frame, and the client's walk model reads it from
    // there. With the same cruise input it lifts the limit from 5 to 10 m/s.
    static_cast<FrameVehicle*>(frame->GetGameObject())
        ->SetAutorunState(ClientFrameVehicle::kAutorunOn);
    frame->SetCruise(1.0f);
    for (int i = 0; i < 40; ++i) {
        frame->UpdateGroundSpeed(0.1f);
    }
    EXPECT_NEAR(frame->GetDrive().GetWalkSpeed(), 10.0f, 0.001f) << "runs at maxforward, in m/s";
}

// The "wader" type has ramp times of zero. A rate formed by dividing the limit by such a time
// would be infinite or not a number, so the model has to treat zero as "at once".
TEST_F(ClientFrameVehicleTest, ZeroRampTimesReachTheLimitAtOnce) {
    ScriptedFrame* frame = MakeDriven("wader", 44);
    ASSERT_NE(frame, nullptr);
    frame->SetCruise(1.0f);
    // One step of 0.01 s is enough to reach the full 5 m/s, where the "strider" needs a real ramp.
    frame->UpdateGroundSpeed(0.01f);
    EXPECT_NEAR(frame->GetDrive().GetWalkSpeed(), 5.0f, 0.001f);
    EXPECT_TRUE(std::isfinite(frame->GetDrive().GetWalkSpeed()));
    frame->SetCruise(0.0f);
    // A positive direction is to the left, as the state word below confirms. The strafe limit is
    // given in km/h: 10 × 0.27778 is about 2.78 m/s, again reached in a single short step.
    frame->GetDrive().SetStrafeDirection(1.0f);
    frame->UpdateGroundSpeed(0.01f);
    EXPECT_NEAR(frame->GetDrive().GetStrafeSpeed(), 10.0f * 0.27778f, 0.001f);
    EXPECT_TRUE(frame->TestStateWord(ClientFrameVehicle::kWordSideLeft));
}

TEST_F(ClientFrameVehicleTest, TurningRatesInPlaceWalkingAndRunning) {
    // Angles count 16384 units to a full turn. The yaw of 1365 is about 30 degrees, 682 about 15
    // and 341 about 7.5, so the turn rate halves when walking and halves again when running.
    // Autorun 2 in the third row is the running state, and walking backwards turns as walking
    // forwards does.
    const struct {
        float cruise;
        int32_t autorun;
        int32_t yaw;
        bool inPlace;
    } rows[] = {
        {0.0f, 0, 1365, true},
        {1.0f, 0, 682, false},
        {1.0f, 2, 341, false},
        {-1.0f, 0, 682, false},
    };
    ScriptedFrame* frame = MakeDriven("strider", 45);
    ASSERT_NE(frame, nullptr);
    auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
    for (const auto& row : rows) {
        frame->SetCruise(row.cruise);
        shared->SetAutorunState(row.autorun);
        frame->SetTurnValue(1.0f);
        std::array<int32_t, 3> o{0, 0, 0};
        // A step of exactly one second from yaw 0 makes the resulting yaw equal to the rate per
        // second.
        frame->TurnOnGround(1.0f, o);
        EXPECT_EQ(o[2], row.yaw) << row.cruise << " " << row.autorun;
        // The one frame serves all rows, so the flag set by the first row has to be cleared again
        // by the second. A model that only ever sets it would fail there.
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kTurningInPlace), row.inPlace);
    }
    // Turning past a full turn wraps.
    frame->SetCruise(0.0f);
    // From yaw 100 a turn of 1365 the other way gives -1265, which has to come back as 15119.
    // Stored yaws stay within 0 to 16383.
    frame->SetTurnValue(-1.0f);
    std::array<int32_t, 3> o{0, 0, 100};
    frame->TurnOnGround(1.0f, o);
    EXPECT_EQ(o[2], 16384 + 100 - 1365);
}

// The driven frame turns by its input, while this one turns by the distance to a target yaw. The
// call moves the passed orientation in place and returns what is still left to turn.
TEST_F(ClientFrameVehicleTest, RemoteFrameTurnsTowardItsTargetAndMarksALargeRest) {
    ScriptedFrame* frame = MakeFrame("strider", 46);
    ASSERT_NE(frame, nullptr);
    std::array<int32_t, 3> o{0, 0, 0};
    const std::array<int32_t, 3> target{0, 0, 2000};
    // At 1365 a second, 0.1 s turns 136 of the 2000.
    EXPECT_EQ(frame->TurnTowardOnGround(0.1f, o, target), 2000 - 136);
    EXPECT_EQ(o[2], 136);
    // With 1864 units still to go the frame counts as turning in place, though it has no turn
    // input of its own.
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kTurningInPlace));
    // Only 100 units are missing here, less than the 136 the step allows. The turn has to stop on
    // the target and return 0, and the flag from the previous call must go away with it.
    std::array<int32_t, 3> near{0, 0, 1900};
    EXPECT_EQ(frame->TurnTowardOnGround(0.1f, near, target), 0);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kTurningInPlace));
}

// --- flight -----------------------------------------------------------------------------

TEST_F(ClientFrameVehicleTest, DiagonalFlightUsesTheDiagonalShareOfEachIncrement) {
    ScriptedFrame* frame = MakeDriven("strider", 47);
    ASSERT_NE(frame, nullptr);
    // 18 km/h converts to about 5 m/s, which one second of thrust adds in full.
    const float full = 18.0f * 0.27778f;
    // Forward and left together give about 3.54 m/s on each axis, so the combined length is still
    // 5 and a diagonal brings no extra speed. The last row turns the heading by 4096, a quarter
    // turn, which sends forward thrust along +y where left thrust went before.
    const struct {
        bool forward, left;
        int32_t heading;
        float x, y;
    } rows[] = {
        {true, false, 0, full, 0.0f},
        {false, true, 0, 0.0f, full},
        {true, true, 0, full * 0.70710677f, full * 0.70710677f},
        {true, false, 4096, 0.0f, full},
    };
    for (const auto& row : rows) {
        // Both flags are written for every row, set or cleared, because the frame is reused and a
        // key from the row before would otherwise still count.
        frame->GetVehicleFlags().Set(ClientVehicle::kDriveForward, row.forward);
        frame->GetVehicleFlags().Set(ClientFrameVehicle::kStrafeLeftKey, row.left);
        frame->SetFlightHeading(row.heading);
        Vector3d c;
        frame->UpdateFlightVelocity(1.0f, Vector3d(), c);
        EXPECT_NEAR(c.x, row.x, 0.001f) << row.forward << row.left << row.heading;
        EXPECT_NEAR(c.y, row.y, 0.001f) << row.forward << row.left << row.heading;
    }
}

TEST_F(ClientFrameVehicleTest, AnEmptyCapacitorAddsNoClimbAndDoesNotRechargeUnderThrust) {
    ScriptedFrame* frame = MakeDriven("strider", 48);
    ASSERT_NE(frame, nullptr);
    // The bit is set directly, in place of a held thrust key, so the climb and the capacitor can
    // be checked without any input handling.
    frame->FrameBits().Set(ClientFrameVehicle::kThrustHeld);
    Vector3d c;
    // Half a second at 36 km/h per second gives a climb of about 5 m/s, and draining 0.2 a second
    // for that time takes a full capacitor from 1.0 to 0.9.
    frame->UpdateFlightVelocity(0.5f, Vector3d(), c);
    EXPECT_NEAR(c.z, 0.5f * 36.0f * 0.27778f, 0.001f);
    EXPECT_NEAR(frame->GetFlightCapacitorFraction(), 0.9f, 0.0001f) << "0.2 a second";
    frame->GetDrive().SetFlightCapacitor(0.0f);
    frame->UpdateFlightVelocity(0.5f, Vector3d(), c);
    // The vector still holds the climb of about 5 from the earlier call, so an exact 0 also shows
    // that the call replaces the value instead of adding to it.
    EXPECT_EQ(c.z, 0.0f);
    // Thrust is still held, so the charge stays at exactly 0. If it recharged here, a frame
    // holding the key would get back a little climb in the following steps.
    EXPECT_EQ(frame->GetDrive().GetFlightCapacitor(), 0.0f);
    frame->FrameBits().Clear(ClientFrameVehicle::kThrustHeld);
    // One second without thrust restores 0.25, slightly more than the 0.2 that a second of thrust
    // costs.
    frame->UpdateFlightVelocity(1.0f, Vector3d(), c);
    EXPECT_NEAR(frame->GetDrive().GetFlightCapacitor(), 0.25f, 0.0001f)
        << "recharges once released";
    // The charge must stay at the 0.25 just reached, neither rising nor being reset, although
    // thrust is released and a full second passes.
    frame->FrameBits().Set(ClientFrameVehicle::kNoRecharge);
    frame->UpdateFlightVelocity(1.0f, Vector3d(), c);
    EXPECT_NEAR(frame->GetDrive().GetFlightCapacitor(), 0.25f, 0.0001f)
        << "not with a damaged pack";
}

// The average runs over a window of at most 75 samples. Before the first sample and after a clear
// it is 0, so an empty window must not lead to a division by zero.
TEST_F(ClientFrameVehicleTest, TheSeventySixthSpeedSampleDropsTheFirst) {
    ScriptedFrame* frame = MakeFrame("strider", 49);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetAverageSpeed(), 0.0f);
    // The odd sample is made large on purpose. If it stayed in a full window beside 74 samples of
    // 2, the average would be 248 / 75, about 3.3, instead of 2. The later samples point along y,
    // so the average cannot come from the x part alone.
    frame->AddSpeedSample(Vector3d(100.0f, 0.0f, 0.0f));
    for (int i = 0; i < 75; ++i) {
        frame->AddSpeedSample(Vector3d(0.0f, 2.0f, 0.0f));
    }
    EXPECT_EQ(frame->GetDrive().GetSpeedSampleCount(), 75u);
    EXPECT_NEAR(frame->GetAverageSpeed(), 2.0f, 0.0001f);
    frame->ClearSpeedSamples();
    EXPECT_EQ(frame->GetAverageSpeed(), 0.0f);
}

TEST_F(ClientFrameVehicleTest, NoTakeOffAtTheDragDepthAndTheRefusalPrintsOnceASecond) {
    LoadLake(10.0f);
    // With the water level at 10, this frame stands 2.0 deep, the next one 1.99 and the last one
    // 10. Refused at 2.0 and allowed at 1.99 means the limit itself already counts as too deep.
    ScriptedFrame* frame = MakeFrame("wader", 50, Vector3d(16.0f, 16.0f, 8.0f));
    ScriptedFrame* shallow = MakeFrame("wader", 51, Vector3d(16.0f, 16.0f, 8.01f));
    ScriptedFrame* dry = MakeFrame("strider", 52, Vector3d(16.0f, 16.0f, 0.0f));
    ASSERT_TRUE(frame && shallow && dry);
    EXPECT_TRUE(shallow->IsFlightAllowedHere(false));
    EXPECT_TRUE(dry->IsFlightAllowedHere(false)) << "a type that does not check the water";
    EXPECT_FALSE(frame->IsFlightAllowedHere(false));
    // The second refusal comes at the same clock time. The answer must still be false; only the
    // chat line is held back.
    EXPECT_FALSE(frame->IsFlightAllowedHere(false));
    EXPECT_EQ(CountChat("@BFM_No_Flight_Under_Water"), 1u);
    // At 999 ms even the other message, for a frame already in flight, stays quiet. Both texts
    // therefore share one timer per frame.
    Advance(999);
    EXPECT_FALSE(frame->IsFlightAllowedHere(true));
    EXPECT_EQ(CountChat("@BFM_No_Continue_Flying_Under_Water"), 0u);
    // Now 1001 ms have passed since the line that was printed. The silent refusal at 999 ms must
    // not have restarted the timer, or this one would be quiet as well.
    Advance(2);
    EXPECT_FALSE(frame->IsFlightAllowedHere(true));
    EXPECT_EQ(CountChat("@BFM_No_Continue_Flying_Under_Water"), 1u);
    // Deep in the water the walk model runs at the water's speed share.
    frame->UpdateWaterDepthLimit();
    EXPECT_EQ(frame->GetDrive().GetSpeedScale(), 0.5f);
    // At 1.99 the speed share stays at 1.0, so the slowdown starts at the same depth as the
    // refusal to take off.
    shallow->UpdateWaterDepthLimit();
    EXPECT_EQ(shallow->GetDrive().GetSpeedScale(), 1.0f);
}

TEST_F(ClientFrameVehicleTest, OutOfUnderwaterTimeTheFrameStopsOnce) {
    ScriptedFrame* frame = MakeDriven("strider", 53);
    ASSERT_NE(frame, nullptr);
    frame->GetDrive().SetWalkSpeed(3.0f);
    frame->SetUnderwaterTime(0.0f);
    // Called twice because the check runs again and again while the frame stays under water. The
    // stop may repeat, but the centre message has to appear only once.
    frame->UpdateWaterDepthLimit();
    frame->UpdateWaterDepthLimit();
    EXPECT_EQ(frame->GetDrive().GetWalkSpeed(), 0.0f);
    EXPECT_EQ(CountCenter("@VehicleIsDisabledDueToWater"), 1u);
}

TEST_F(ClientFrameVehicleTest, AutorunEngagesAfterTheTransitTimeAndDisengagesAfterTheRunDown) {
    ScriptedFrame* frame = MakeDriven("strider", 54);
    ASSERT_NE(frame, nullptr);
    auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
    shared->SetAutorunState(ClientFrameVehicle::kAutorunRequested);
    // 2.9 s is not enough and 2.9 + 0.2 = 3.1 s is, so the request ripens at about three seconds.
    // The timer adds up the steps; no single step has to be that long.
    frame->GetDrive().UpdateAutorunTimer(2.9f);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunRequested);
    frame->GetDrive().UpdateAutorunTimer(0.2f);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunOn);
    EXPECT_EQ(CountCenter("@AutorunEngage_BFM"), 1u);
    shared->SetAutorunState(ClientFrameVehicle::kAutorunStopping);
    // The run-down has to count from zero again. If the 3.1 s from engaging were still in the
    // timer, the first 2.0 s here would already switch the autorun off.
    frame->GetDrive().UpdateAutorunTimer(2.0f);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunStopping);
    frame->GetDrive().UpdateAutorunTimer(1.0f);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunOff);
    EXPECT_EQ(CountCenter("@AutorunDisengage_BFM"), 1u);
}

TEST_F(ClientFrameVehicleTest, JetLevelsOfAFraction) {
    // The level number falls as the fraction grows: 3 is the weakest, 1 the strongest, and 0 means
    // none, also for a negative fraction. The rows 0.333 and 0.667 sit at the thirds; 0.333 is a
    // little less than 1/3 and must still give level 2, so the limit cannot be an exact third.
    const struct {
        float x;
        int32_t level;
    } rows[] = {{0.0f, 0}, {0.1f, 3}, {0.333f, 2}, {0.5f, 2}, {0.667f, 1}, {1.0f, 1}, {-1.0f, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(FrameJets::JetLevel(row.x), row.level) << row.x;
    }
}

// --- the movement steps -------------------------------------------------------------------

TEST_F(ClientFrameVehicleTest, HeadingFollowsTheBodyOnlyPastTheLimit) {
    // The limits are 2048 units when walking, an eighth of a turn, and 455 in flight, about 10
    // degrees. Exactly at the limit the heading stays; one unit past it the heading takes the
    // whole body yaw and does not stop at the limit. The third row is a lean of 2049 to the other
    // side, and the heading is stored in its wrapped form.
    const struct {
        bool flying;
        int32_t bodyYaw;
        int32_t heading;
    } rows[] = {
        {false, 2049, 2049}, {false, 2048, 0}, {false, 16384 - 2049, 16384 - 2049},
        {true, 456, 456},    {true, 455, 0},
    };
    ScriptedFrame* frame = MakeDriven("strider", 55);
    ASSERT_NE(frame, nullptr);
    for (const auto& row : rows) {
        // Reset for each row, since a heading taken over from the row before would change the
        // difference that is being measured.
        frame->SetFlightHeading(0);
        // The yaw is written to the recording physics body, which is where the steps read the
        // body's direction from.
        physics.body = {0, 0, row.bodyYaw};
        if (row.flying) {
            frame->GetSteps().FlightStepLocal(0.1f, false);
        } else {
            frame->GetSteps().WalkStepLocal(0.1f, false);
        }
        EXPECT_EQ(frame->GetFlightHeading(), row.heading) << row.flying << " " << row.bodyYaw;
    }
}

TEST_F(ClientFrameVehicleTest, AStepOfZeroTimeRunsTheForcePhaseWithATenthOfASecond) {
    ScriptedFrame* frame = MakeDriven("strider", 56);
    ASSERT_NE(frame, nullptr);
    frame->GetDrive().SetWalkSpeed(2.0f);
    // The force is mass times wanted speed change divided by the time step, so a step of zero
    // cannot be used as it is. The result of 2000 shows 0.1 s in its place.
    frame->PhysicsStep(0.0f);
    ASSERT_EQ(physics.forces.size(), 1u);
    // mass 100 / 0.1 s × (2 m/s - 0), level ground.
    EXPECT_NEAR(physics.forces[0].x, 2000.0f, 0.01f);
    EXPECT_NEAR(physics.forces[0].y, 0.0f, 0.01f);
    EXPECT_EQ(physics.orientations.back(), (vehicletest::RecordingPhysics::Triple{2, 2, 1}));
    // The shared frame is told the velocity as well, so code that looks only at the shared object
    // sees the 2 m/s.
    EXPECT_NEAR(frame->GetGameObject()->GetVelocity().x, 2.0f, 0.001f);
}

TEST_F(ClientFrameVehicleTest, EveryForcePhaseButTheRemoteWalkLeavesOneUpVector) {
    // A sideways normal has z = 0 and an up vector has z = 1, so a vector left over from before
    // the step can be told from the fresh one.
    const Vector3d side(1.0f, 0.0f, 0.0f);
    const struct {
        const char* step;
        size_t left;
    } rows[] = {{"walk", 1}, {"flight", 1}, {"remote flight", 1}, {"remote walk", 3}};
    ScriptedFrame* frame = MakeDriven("strider", 57);
    ASSERT_NE(frame, nullptr);
    for (const auto& row : rows) {
        // Refilled with three entries for every row, because the step before may have cut the
        // lists down to one.
        frame->GetContacts().RightStepNormals().assign(3, side);
        frame->GetContacts().LeftStepNormals().assign(3, side);
        const std::string step = row.step;
        if (step == "walk") {
            frame->GetSteps().WalkStepLocal(0.1f, true);
        } else if (step == "flight") {
            frame->GetSteps().FlightStepLocal(0.1f, true);
        } else if (step == "remote flight") {
            frame->GetSteps().FlightStepRemote(0.1f, true);
        } else {
            frame->GetSteps().WalkStepRemote(0.1f, true);
        }
        // ASSERT and not EXPECT: the lines below index element 0, which must not happen on an
        // empty list.
        ASSERT_EQ(frame->GetContacts().RightStepNormals().size(), row.left) << row.step;
        ASSERT_EQ(frame->GetContacts().LeftStepNormals().size(), row.left) << row.step;
        if (row.left == 1) {
            EXPECT_EQ(frame->GetContacts().RightStepNormals()[0].z, 1.0f) << row.step;
            EXPECT_EQ(frame->GetContacts().LeftStepNormals()[0].z, 1.0f) << row.step;
        }
    }
}

TEST_F(ClientFrameVehicleTest, LevellingMovesEachLeanByTheStep) {
    // Both leans are 100 units, one to each side, as 16284 is 100 short of a full turn. A step of
    // 1/60 s moves 34 units, so one goes down to 66 and the other up towards 16384. The third
    // entry is the yaw and is left alone.
    std::array<int32_t, 3> o{100, 16384 - 100, 5};
    FrameSteps::LevelOrientation(o, 1.0f / 60.0f);
    EXPECT_EQ(o, (std::array<int32_t, 3>{66, 16384 - 66, 5}));
    // The lean of 20 is smaller than the fallback step of 227 and has to stop at 0. Subtracting
    // the full step would push it over to the other side.
    std::array<int32_t, 3> tiny{1000, 20, 0};
    FrameSteps::LevelOrientation(tiny, 0.0001f);
    EXPECT_EQ(tiny, (std::array<int32_t, 3>{773, 0, 0})) << "a step rounding to 0 uses 227";
    // The physics step truncates: 0.82 units is none (227), 1.54 is one.
    const struct {
        float dt;
        int32_t lean;
    } rows[] = {{0.0004f, 773}, {0.00075f, 999}};
    // Both rows follow from 2048 units a second: 0.0004 s gives 0.82, cut to 0, so the fallback of
    // 227 applies and 773 is left. With 0.00075 s it is 1.54, cut to 1, and 999 is left. Rounding
    // to the nearest would give 1 and 2 instead.
    for (const auto& row : rows) {
        std::array<int32_t, 3> o2{1000, 0, 0};
        FrameSteps::LevelOrientation(o2, row.dt);
        EXPECT_EQ(o2[0], row.lean) << row.dt;
    }
}

TEST_F(ClientFrameVehicleTest, AJumpLiftsWithoutHorizontalForceAndTellsTheWorldVelocity) {
    ScriptedFrame* frame = MakeDriven("strider", 58);
    ASSERT_NE(frame, nullptr);
    // Heading and body yaw are set to the same quarter turn, so the step finds no difference to
    // correct and the heading stays at 4096 throughout.
    frame->SetFlightHeading(4096);
    physics.body = {0, 0, 4096};
    frame->GetDrive().SetWalkSpeed(2.0f);
    frame->FrameBits().Set(ClientFrameVehicle::kJumpRequested);
    frame->GetSteps().WalkStepLocal(0.1f, true);
    EXPECT_TRUE(frame->GetDrive().WasLastStepJumping());
    ASSERT_EQ(physics.forces.size(), 1u);
    // The walk speed of 2 m/s would normally call for a force of 2000 at this mass and step.
    // During the jump step it must be exactly 0, on both axes.
    EXPECT_EQ(physics.forces[0].x, 0.0f);
    EXPECT_EQ(physics.forces[0].y, 0.0f);
    EXPECT_EQ(physics.positions.back(), (vehicletest::RecordingPhysics::Triple{0, 0, 0}));
    ASSERT_EQ(physics.changes.size(), 1u);
    EXPECT_TRUE(physics.changes[0].weighted);
    // The lift is handed over as a velocity change, not a force: 0.1 s × 100 × 0.27778 is about
    // 2.78 m/s upwards.
    EXPECT_NEAR(physics.changes[0].v.z, 0.1f * 100.0f * 0.27778f, 0.0001f);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateJump);
    // Facing +y, the shared frame hears the world velocity, not the local one.
    const Vector3d told = frame->GetGameObject()->GetVelocity();
    // Only the size is compared, since the point is the axis: the local velocity would have the 2
    // m/s on x.
    EXPECT_NEAR(std::fabs(told.y), 2.0f, 0.001f);
    EXPECT_NEAR(told.x, 0.0f, 0.001f);
    EXPECT_TRUE(frame->GetStateBits().Test(ClientVehicle::kInputLocked));
    // Without a "jumpu" animation the take-off ends after 0.25 × 0.5 + 0.1 s
    // and the frame hangs in the air with its input back.
    Advance(224);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateJump);
    // The limit is 225 ms. At 224 ms the state is still the jump, at 226 ms it has changed, with
    // the jump kept as the previous state and the input lock released in the same move.
    Advance(2);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateHang);
    EXPECT_EQ(frame->GetDrive().GetPreviousFrameState(), ClientFrameVehicle::kStateJump);
    EXPECT_FALSE(frame->GetStateBits().Test(ClientVehicle::kInputLocked));
}

TEST_F(ClientFrameVehicleTest, ALeanPastTheHitLimitGetsNoHorizontalForce) {
    // Between the two limits the share falls in a straight line: a lean of 250 gives (455 - 250) /
    // (455 - 45) = 0.5. With equal limits that division would be by zero, so the "wader" rows ask
    // for a plain switch from full to none at 455.
    const struct {
        const char* type;
        int32_t lean;
        float share;
    } rows[] = {
        {"strider", 44, 1.0f},   // under 45: the window changes nothing
        {"strider", 45, 1.0f},   // at the lower limit: full force
        {"strider", 250, 0.5f},  // halfway between 45 and 455
        {"strider", 455, 0.0f},  // at the upper limit: none
        {"strider", 900, 0.0f},  // past it: none
        {"wader", 455, 0.0f},    // limits equal (10°): none from the limit on
        {"wader", 454, 1.0f},
    };
    uint16_t guid = 60;
    for (const auto& row : rows) {
        // The recorder is shared by all frames of the test, so the forces of the row before are
        // dropped to keep the count at one.
        physics.forces.clear();
        // A new frame with its own guid for each row, so no tilt or contact state is carried from
        // one lean to the next.
        ScriptedFrame* frame = MakeDriven(row.type, guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetGameObject()->SetOrientation(row.lean, 0, 0);
        // The ground under the feet is level: the body's target is upright.
        frame->flatGround = true;
        // With an upright target stamped at the current time, the whole lean of the row counts as
        // deviation from the ground.
        frame->GetDrive().TiltTarget() = {0, 0, 0};
        frame->GetDrive().SetTiltTime(clock.Now());
        frame->GetDrive().SetWalkSpeed(1.0f);
        frame->GetSteps().WalkStepLocal(0.1f, true);
        ASSERT_EQ(physics.forces.size(), 1u) << row.type << " " << row.lean;
        // Full force is mass 100 / 0.1 s × 1 m/s = 1000, so the halfway row expects about 500.
        EXPECT_NEAR(physics.forces[0].x, 1000.0f * row.share, 1.0f) << row.type << " " << row.lean;
        EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kContactWindow));
    }
}

TEST_F(ClientFrameVehicleTest, ARemoteFrameAtItsNetworkPositionStandsStill) {
    ScriptedFrame* frame = MakeFrame("strider", 70, Vector3d(5.0f, 6.0f, 7.0f));
    ASSERT_NE(frame, nullptr);
    // Followed for 0.5 s, this velocity would carry the frame from x = 5 to 6.5. The bit set below
    // has to win over it.
    frame->GetDrive().SetRemotePhysicsTarget(Vector3d(3.0f, 0.0f, 0.0f));
    frame->FrameBits().Set(ClientFrameVehicle::kAtNetworkPosition);
    frame->GetSteps().WalkStepRemote(0.5f, false);
    Vector3d v;
    frame->GetVelocityVector(v);
    EXPECT_EQ(v.Length(), 0.0f);
    // The step also clears the stored target, so an old prediction cannot move the frame again
    // once the bit goes away.
    EXPECT_EQ(frame->GetDrive().GetRemotePhysicsTarget().Length(), 0.0f);
    EXPECT_EQ(frame->GetGameObject()->GetPosition().x, 5.0f);
    // Away from it, it follows the predicted velocity.
    frame->FrameBits().Clear(ClientFrameVehicle::kAtNetworkPosition);
    // Set again because the step above has zeroed it. 2 m/s for 0.5 s moves the frame by 1, from 5
    // to 6.
    frame->GetDrive().SetRemotePhysicsTarget(Vector3d(2.0f, 0.0f, 0.0f));
    frame->GetSteps().WalkStepRemote(0.5f, false);
    EXPECT_NEAR(frame->GetGameObject()->GetPosition().x, 6.0f, 0.0001f);
}

// A frame driven elsewhere turns in place while the network reports it
// thrusting sideways (its state bits 3 and 4) or its own turn flags are on.
TEST_F(ClientFrameVehicleTest, ARemoteFrameThrustingSidewaysTurnsInPlace) {
    struct Case {
        int32_t networkBit;  // -1: none
        bool turnFlag;
        bool inPlace;
    };
    const Case cases[] = {{3, false, true}, {4, false, true}, {-1, true, true}, {-1, false, false}};
    uint16_t guid = 75;
    for (const Case& c : cases) {
        // Each case needs a fresh frame: the state bits are only switched on here, so a reused
        // frame would keep bit 3 or 4 and turn in the last case too.
        ScriptedFrame* frame = MakeFrame("strider", guid++);
        ASSERT_NE(frame, nullptr);
        if (c.networkBit >= 0) {
            frame->SetStateBit(static_cast<uint32_t>(c.networkBit), true);
        }
        frame->SetStateWord(ClientFrameVehicle::kWordTurn5, c.turnFlag);
        frame->GetSteps().WalkStepRemote(0.1f, false);
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kTurningInPlace), c.inPlace)
            << c.networkBit << " " << c.turnFlag;
    }
}

// --- drive keys and control actions ------------------------------------------------------

TEST_F(ClientFrameVehicleTest, WalkKeysAgainstTheAutorunStates) {
    // F and B mean only "flag set" and "flag clear" in the table, not forward and back. A row with
    // F, F has both drive flags set.
    const bool F = true, B = false;
    // Autorun counts 0 off, 1 requested, 2 running, 3 stopping. A back key while running only asks
    // for the stop: the state goes to 3 and the forward flag stays on beside the back flag. A
    // forward key cancels a mere request at once, from 1 to 0, but does not touch a stop already
    // under way.
    const struct {
        const char* what;
        std::initializer_list<int32_t> keys;
        int32_t autorun;
        int32_t autorunAfter;
        bool forwardBit, backBit;
        const char* message;
    } rows[] = {
        {"forward", {0}, 0, 0, F, B, nullptr},
        {"back", {1}, 0, 0, B, F, nullptr},
        {"both cancel", {0, 1}, 0, 0, B, B, nullptr},
        {"running, no key", {}, 2, 2, F, B, nullptr},
        {"back while running", {1}, 2, 3, F, F, "@AutorunDisableRequest_BFM"},
        {"forward while engaging", {0}, 1, 0, F, B, "@AutorunCanceled_BFM"},
        {"forward while stopping", {0}, 3, 3, F, B, nullptr},
    };
    uint16_t guid = 80;
    for (const auto& row : rows) {
        // The host collects messages for the whole test, so they are cleared to let the rows
        // without a message expect an empty list.
        host.centerMessages.clear();
        ScriptedFrame* frame = MakeDriven("strider", guid++);
        ASSERT_NE(frame, nullptr);
        auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
        shared->SetAutorunState(row.autorun);
        frame->HandleKeyInput(FrameKeys(row.keys));
        EXPECT_EQ(shared->GetAutorunState(), row.autorunAfter) << row.what;
        EXPECT_EQ(frame->GetVehicleFlags().Test(ClientVehicle::kDriveForward), row.forwardBit)
            << row.what;
        EXPECT_EQ(frame->GetVehicleFlags().Test(ClientVehicle::kDriveReverse), row.backBit)
            << row.what;
        if (row.message != nullptr) {
            EXPECT_EQ(CountCenter(row.message), 1u) << row.what;
        } else {
            EXPECT_TRUE(host.centerMessages.empty()) << row.what;
        }
    }
}

TEST_F(ClientFrameVehicleTest, StrafeKeysCountOnlyWithoutAForwardOrBackKey) {
    ScriptedFrame* frame = MakeDriven("strider", 90);
    ASSERT_NE(frame, nullptr);
    // Keys 0 and 1 are forward and back, 2 and 3 turn, 4 and 5 strafe left and right. Forward is
    // held here, so the left key is ignored and the direction stays 0.
    frame->HandleKeyInput(FrameKeys({0, 4}));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(ClientFrameVehicle::kStrafeLeftKey));
    EXPECT_EQ(frame->GetDrive().GetStrafeDirection(), 0.0f);
    frame->HandleKeyInput(FrameKeys({0, 1, 5}));
    EXPECT_TRUE(frame->GetVehicleFlags().Test(ClientFrameVehicle::kStrafeRightKey))
        << "forward and back together leave the strafe keys counting";
    EXPECT_EQ(frame->GetDrive().GetStrafeDirection(), -1.0f);
    // Both turn keys: the first one counts.
    frame->HandleKeyInput(FrameKeys({2, 3}));
    EXPECT_TRUE(frame->GetVehicleFlags().Test(ClientVehicle::kSteerPlusKey));
    EXPECT_FALSE(frame->GetVehicleFlags().Test(ClientVehicle::kSteerMinusKey));
    frame->HandleKeyInput(FrameKeys({3}));
    EXPECT_EQ(frame->GetTurnValue(), -1.0f);
    EXPECT_TRUE(frame->TestStateWord(ClientFrameVehicle::kWordTurn6));
    // Key 2 turns the positive way and key 3 the negative way, each with its own state word, while
    // no walk key is held.
    frame->HandleKeyInput(FrameKeys({2}));
    EXPECT_EQ(frame->GetTurnValue(), 1.0f);
    EXPECT_TRUE(frame->TestStateWord(ClientFrameVehicle::kWordTurn5)) << "turning in place";
}

TEST_F(ClientFrameVehicleTest, JoystickTurnAndStrafeAxes) {
    // The turn axis runs against the steering sign: 0.5 on the stick becomes -0.5 and sets the
    // minus flag. The -0.02 falls in the dead zone and gives exactly 0, while larger values pass
    // unscaled.
    const struct {
        float turn;
        bool plus, minus;
        float steering;
    } rows[] = {
        {-0.02f, false, false, 0.0f},
        {0.5f, false, true, -0.5f},
        {-0.5f, true, false, 0.5f},
    };
    ScriptedFrame* frame = MakeDriven("strider", 91);
    ASSERT_NE(frame, nullptr);
    for (const auto& row : rows) {
        frame->HandleJoystickInput(row.turn, true, 0.0f, false);
        EXPECT_EQ(frame->GetVehicleFlags().Test(ClientVehicle::kSteerPlusKey), row.plus)
            << row.turn;
        EXPECT_EQ(frame->GetVehicleFlags().Test(ClientVehicle::kSteerMinusKey), row.minus)
            << row.turn;
        EXPECT_EQ(frame->GetTurnValue(), row.steering) << row.turn;
    }
    // The strafe axis keeps its sign, unlike the turn axis: -0.3 is right, matching the -1 of the
    // right strafe key. The two bool arguments say which axis the call carries.
    frame->HandleJoystickInput(0.0f, false, -0.3f, true);
    EXPECT_TRUE(frame->GetVehicleFlags().Test(ClientFrameVehicle::kStrafeRightKey));
    EXPECT_EQ(frame->GetDrive().GetStrafeDirection(), -0.3f);
    // The axis keeps its strafe through the next key pass.
    frame->HandleKeyInput(FrameKeys({}));
    // An empty key list would normally reset the direction to 0. It must not do so while the
    // joystick supplies it, or the two inputs would cancel each other in every pass.
    EXPECT_EQ(frame->GetDrive().GetStrafeDirection(), -0.3f);
}

TEST_F(ClientFrameVehicleTest, CrouchToggleAtTheSpeedLimit) {
    // The limit of 2 m/s still permits crouching; anything above refuses it with one message and
    // leaves the posture as it was. The speed is read from the shared object's velocity, here
    // along y.
    const struct {
        float speed;
        bool crouched;
        size_t refusals;
    } rows[] = {{2.0f, true, 0}, {2.01f, false, 1}};
    uint16_t guid = 92;
    for (const auto& row : rows) {
        host.centerMessages.clear();
        ScriptedFrame* frame = MakeDriven("strider", guid++);
        ASSERT_NE(frame, nullptr);
        frame->GetGameObject()->SetVelocity(Vector3d(0.0f, row.speed, 0.0f));
        frame->HandleControlAction(31);
        EXPECT_EQ(frame->IsCrouched(), row.crouched) << row.speed;
        EXPECT_EQ(CountCenter("@TooFastToCrouch"), row.refusals) << row.speed;
    }
}

TEST_F(ClientFrameVehicleTest, AutorunToggleRequestsAndStops) {
    ScriptedFrame* frame = MakeDriven("strider", 94);
    ASSERT_NE(frame, nullptr);
    auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
    frame->HandleControlAction(30);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunRequested);
    EXPECT_EQ(CountCenter("@AutorunRequest_BFM"), 1u);
    // The second press comes before the autorun has engaged, and still goes to the stopping state
    // with its run-down. This differs from the forward key, which takes a request straight back to
    // off.
    frame->HandleControlAction(30);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunStopping);
    EXPECT_EQ(CountCenter("@AutorunDisableRequest_BFM"), 1u);
}

TEST_F(ClientFrameVehicleTest, ADeployedFrameRefusesTheAutorunAndAnUndeployedOneStartsIt) {
    ScriptedFrame* frame = MakeDriven("deploystrider", 98);
    ASSERT_NE(frame, nullptr);
    auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
    // Deploy state 2 blocks the action before anything changes: the autorun stays off and the
    // request message is not shown. State 0 lets the very same action through.
    shared->SetDeployState(2);
    frame->HandleControlAction(30);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunOff);
    EXPECT_EQ(CountCenter("@AMSDeployedCannotMove"), 1u);
    EXPECT_EQ(CountCenter("@AutorunRequest_BFM"), 0u);
    shared->SetDeployState(0);
    frame->HandleControlAction(30);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunRequested);
}

TEST_F(ClientFrameVehicleTest, AnEquipmentLockedDriverCannotToggleTheAutorun) {
    ScriptedFrame* frame = MakeDriven("strider", 96);
    auto* pilot = static_cast<Avatar*>(Make("avatar", 97));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(pilot, nullptr);
    frame->GetVehicle()->AddChild(pilot, 0);
    // The lock is looked up on whoever controls the frame, so the test is only meaningful if the
    // child in seat 0 really is that object.
    ASSERT_EQ(frame->ControllingObject(), pilot);
    pilot->SetEquipmentLockTime(60.0f);
    auto* shared = static_cast<FrameVehicle*>(frame->GetGameObject());
    frame->HandleControlAction(30);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunOff);
    EXPECT_EQ(CountCenter("@Autorun_CannotWhenInEquipLock"), 1u);
    EXPECT_EQ(CountCenter("@AutorunRequest_BFM"), 0u);
    // With the lock run out the same action asks for the autorun.
    pilot->SetEquipmentLockTime(0.0f);
    // The lock is asked for anew on every action; the refusal before leaves nothing behind that
    // would block this one.
    frame->HandleControlAction(30);
    EXPECT_EQ(shared->GetAutorunState(), ClientFrameVehicle::kAutorunRequested);
}

TEST_F(ClientFrameVehicleTest, HeldKeysBecomeTheCruiseSpeedInMetresASecond) {
    ScriptedFrame* frame = MakeDriven("strider", 95);
    ASSERT_NE(frame, nullptr);
    frame->GetGameObject()->SetHealth(1000.0f);
    frame->HandleKeyInput(FrameKeys({0}));
    // Input takes two steps: the key handler only records which keys are held, and this call turns
    // them into throttle and cruise speed. Without it the cruise speed would not follow the keys.
    frame->UpdateDriveInput();
    EXPECT_NEAR(frame->GetCruiseSpeed(), 10.0f, 0.001f);
    EXPECT_NEAR(frame->GetThrottle(), 1.0f, 0.001f);
    frame->HandleKeyInput(FrameKeys({1}));
    frame->UpdateDriveInput();
    // Backwards the limit is 4 m/s and the sign carries the direction. It follows straight from
    // the forward 10, with no ramp in between, because the ramp belongs to the walk model.
    EXPECT_NEAR(frame->GetCruiseSpeed(), -4.0f, 0.001f);
    frame->HandleKeyInput(FrameKeys({}));
    frame->UpdateDriveInput();
    EXPECT_EQ(frame->GetCruiseSpeed(), 0.0f);
    EXPECT_TRUE(frame->GetFrameBits().Test(34));
}

TEST_F(ClientFrameVehicleTest, TheDrivenFrameCountsAsAirborneAfterThreeQuartersOfASecond) {
    ScriptedFrame* frame = MakeDriven("strider", 96);
    ScriptedFrame* remote = MakeFrame("strider", 97);
    ASSERT_TRUE(frame && remote);
    // Both frames get the same bit and the same time, so the only difference left is who drives
    // them.
    for (ScriptedFrame* f : {frame, remote}) {
        f->FrameBits().Set(ClientFrameVehicle::kNoGround);
        (void)f->Update(0.5f);
        EXPECT_FALSE(f->GetFrameBits().Test(ClientFrameVehicle::kAirborneLong));
        (void)f->Update(0.25f);
    }
    // The times 0.5 and 0.25 add up to 0.75 without rounding, so the flag must already be set when
    // the limit is reached, not just after it.
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kAirborneLong));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kNearOrLocal));
    EXPECT_FALSE(remote->GetFrameBits().Test(ClientFrameVehicle::kAirborneLong))
        << "only the frame driven here";
    // A foot on the ground starts the count again.
    frame->FrameBits().Set(ClientFrameVehicle::kLeftContact);
    (void)frame->Update(0.1f);
    // Contact of one foot is enough. The flag and the time both go back at once, so a short touch
    // costs the whole three quarters of a second again.
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kAirborneLong));
    EXPECT_EQ(frame->GetDrive().GetAirborneTime(), 0.0f);
}

TEST_F(ClientFrameVehicleTest, TheNetworkMotionOrderBecomesTheRemoteTargetWithoutGravity) {
    ScriptedFrame* frame = MakeFrame("strider", 98, Vector3d(0.0f, 0.0f, 5.0f));
    ASSERT_NE(frame, nullptr);
    frame->MoveTo(Vector3d(20.0f, 0.0f, 5.0f), 0.0f, 5.0f, 0.0f);
    // The scale is set by hand because no network behaviour runs here to do it.
    frame->GetMotion().SetSpeedScale(1.0f);  // as the network behaviour scales it
    // The order of calls matters: MoveTo gives the order, the motion step turns it into a
    // predicted velocity, and the remote walk below uses that velocity to move the frame.
    frame->MotionStep(0.1f, 1.0f, 0);
    const Vector3d target = frame->GetDrive().GetRemotePhysicsTarget();
    EXPECT_GT(target.x, 0.0f) << "toward the ordered point";
    EXPECT_EQ(target.z, 0.0f) << "no fall for a frame";
    // No physics: the remote walk moves the shared frame along it.
    frame->GetSteps().WalkStepRemote(0.1f, false);
    EXPECT_GT(frame->GetGameObject()->GetPosition().x, 0.0f);
    EXPECT_EQ(frame->GetGameObject()->GetPosition().z, 5.0f);
}

TEST_F(ClientFrameVehicleTest, AFrameTracksEverySoldierItTouchesAndIsSlowedByAnotherFrame) {
    ScriptedFrame* frame = MakeDriven("strider", 120);
    ASSERT_NE(frame, nullptr);
    auto* pilot = static_cast<Avatar*>(Make("avatar", 121));
    ASSERT_NE(pilot, nullptr);
    pilot->SetActive(true);
    game->SetPlayerObject(pilot, 0, 0);
    // The player's own avatar sits in seat 0, which makes this the frame the player is driving.
    frame->GetVehicle()->AddChild(pilot, 0);
    // Collisions are not armed from the start. Three seconds are let pass and the armed flag is
    // asserted, since otherwise the contacts below could be ignored for the wrong reason.
    Advance(3000);
    ASSERT_NE(frame->GetAuxFlags() & ClientVehicle::kAuxCollisionArmed, 0u);

    // Standing still, where a wheeled vehicle would only brush him.
    auto* soldier = static_cast<Avatar*>(Make("avatar", 122, Vector3d(3.0f, 0.0f, 0.0f)));
    ASSERT_NE(soldier, nullptr);
    soldier->SetActive(true);
    frame->SetForwardSpeed(0.0f);
    frame->OnObjectCollision(*Client(soldier), true, Vector3d(-5000.0f, 0.0f, 0.0f),
                             Vector3d(-1.0f, 0.0f, 0.0f), Vector3d(2.0f, 0.0f, 0.0f));
    // The contact has to be recorded as touched with its tracker running, even at speed 0, and
    // without slowing the frame.
    ASSERT_EQ(frame->GetImpacts().GetAvatarContacts().size(), 1u);
    EXPECT_TRUE(frame->GetImpacts().GetAvatarContacts()[0].touched);
    EXPECT_TRUE(frame->GetImpacts().GetAvatarContacts()[0].tracker.started);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kCollisionSlowed));

    // Another frame slows it; a plain vehicle does not.
    ScriptedFrame* other = MakeFrame("strider", 123, Vector3d(5.0f, 0.0f, 0.0f));
    GameObject* tank = Make("tank", 124, Vector3d(-5.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(tank, nullptr);
    // The tank comes before the other frame on purpose. The test never clears the slowed flag, so
    // after a frame contact the tank's result could no longer be seen.
    frame->OnObjectCollision(*Client(tank), true, Vector3d(100.0f, 0.0f, 0.0f),
                             Vector3d(1.0f, 0.0f, 0.0f), Vector3d(-2.0f, 0.0f, 0.0f));
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kCollisionSlowed));
    frame->OnObjectCollision(*other, true, Vector3d(-100.0f, 0.0f, 0.0f),
                             Vector3d(-1.0f, 0.0f, 0.0f), Vector3d(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kCollisionSlowed));
}

}  // namespace frametest
