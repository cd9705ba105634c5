// The local and network vehicle behaviours on a client vehicle double whose
// physics instance records the constraint calls, and the session's driven
// list reaching the client vehicle through the family link.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ClientVehicleTestSupport.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"

namespace {

using vehicletest::RecordingPhysics;
using vehicletest::ScriptedVehicle;

// The network behaviour with its reference state reachable.
class OpenNetworkBehavior : public NetworkVehicleBehavior {
public:
    // Fills the state a message would otherwise fill, so the Predict methods can be called
    // directly. The quaternion and the speed are derived here because prediction and blending use
    // them beside the raw angles and velocity; setting one without the other would leave the
    // reference state inconsistent.
    void SetTarget(const Vector3d& position, const Vector3d& velocity,
                   const std::array<int32_t, 3>& angles) {
        mTargetPosition = position;
        mTargetVelocity = velocity;
        mTargetAngles = angles;
        EulerToQuaternion(angles.data(), mTargetRotation);
        mSpeed = velocity.Length();
    }
    // Sets the blend's starting orientation in both forms, angles and quaternion, which have to
    // describe the same rotation.
    void SetStart(const std::array<int32_t, 3>& angles) {
        mStartAngles = angles;
        EulerToQuaternion(angles.data(), mStartRotation);
    }
    // Flips the sign of all four components, which names the same rotation, and leaves
    // mTargetAngles as they are. Call it after SetTarget, which writes the quaternion anew.
    void NegateTarget() {
        mTargetRotation = {-mTargetRotation.x, -mTargetRotation.y, -mTargetRotation.z,
                           -mTargetRotation.w};
    }
    // Lets a test state that a step was pending and what the latest mask says, without sending
    // messages: (1, 0) is a pending step that the latest mask no longer shows.
    void SetStepMasks(int16_t pending, int16_t latest) {
        mPendingStepMask = pending;
        mStepMask = latest;
    }
    // The reported orientation is taken at once (the blend is tested on its own).
    void BlendOrientation(float factor, Quaternion& rotation) override {
        // The start angles move to the target together with the output rotation, so the whole
        // difference is used up in one step and nothing is left for a later blend.
        if (snapBlend) {
            mStartAngles = mTargetAngles;
            rotation = mTargetRotation;
        } else {
            NetworkVehicleBehavior::BlendOrientation(factor, rotation);
        }
    }
    // Off by default, so tests get the real blend unless they ask otherwise; the treaded vehicle
    // test switches it on.
    bool snapBlend = false;
};

class VehicleBehaviorsTest : public vehicletest::ClientVehicleFixture {
protected:
    VehicleBehaviorsTest() {
        // Both class ids have to construct the double: the buggies and the tank as well as the
        // walker are cast to ScriptedVehicle, and a cast from another class would give null.
        for (ClientClassId id : {ClientClassId::Vehicle, ClientClassId::FrameVehicle}) {
            ClientObjectRegistry::Instance().Register(
                static_cast<int32_t>(id), &ClientObjectRegistry::ConstructInPlace<ScriptedVehicle>);
        }
        clock.Advance(1000);
    }
    ~VehicleBehaviorsTest() override {
        // The objects go before the test's bodies they hold.
        DestroyObjects();
        // The session test points the game at a link that is local to its body, so the game is
        // handed the fixture's own client objects again before the base fixture is torn down.
        if (game != nullptr) {
            game->SetClientObjects(&clientObjects);
        }
    }

    // Returns null after a recorded failure when the type does not give the double. EXPECT is used
    // because ASSERT cannot return from a function with a result, so callers check the pointer
    // themselves.
    ScriptedVehicle* MakeScripted(const std::string& type, uint16_t guid) {
        auto* made = dynamic_cast<ScriptedVehicle*>(MakeVehicle(type, guid));
        EXPECT_NE(made, nullptr) << type;
        return made;
    }
    template <class B>
    B& Install(ScriptedVehicle& vehicle) {
        auto behavior = std::make_unique<B>();
        // The reference is taken before the move, after which the local pointer is empty. The
        // vehicle owns the behaviour from then on, so the reference holds no longer than the
        // vehicle keeps this behaviour installed.
        B& kept = *behavior;
        vehicle.SetBehavior(std::move(behavior));
        return kept;
    }
    // A state message for the vehicle (messages are not copied).
    static std::unique_ptr<VehicleStateMessage> State(uint16_t guid, const Vector3d& at,
                                                      const Vector3d& velocity, uint32_t yaw = 0) {
        auto made = std::make_unique<VehicleStateMessage>();
        made->mObjectGuid = guid;
        made->mPosition[0] = at.x, made->mPosition[1] = at.y, made->mPosition[2] = at.z;
        made->mVelocity[0] = velocity.x, made->mVelocity[1] = velocity.y;
        made->mVelocity[2] = velocity.z;
        // Of the three angles only index 2 is filled in by this helper. It is in the game's
        // integer angle units, not degrees.
        made->mAngles[2] = yaw;
        return made;
    }
    // Sending does not advance the clock, so two calls in a row arrive in the same millisecond
    // unless the test advances the time between them.
    static void Send(VehicleBehavior& behavior, const VehicleStateMessage& message) {
        // Through the behaviour interface, as the session hands it on.
        static_cast<Behavior&>(behavior).ProcessStatePacket(message);
    }
    // The hooks pile up over a vehicle's life, so a test that wants to show a hook did not run has
    // to clear the list first.
    static bool Has(const ScriptedVehicle& vehicle, const char* hook) {
        return std::find(vehicle.hooks.begin(), vehicle.hooks.end(), hook) != vehicle.hooks.end();
    }

    // A member of this class is destroyed before the base fixture's members. That is why the
    // destructor above destroys the objects itself, while this body still exists.
    RecordingPhysics physics;
};

// The figures fit a doubled distance measured against the snap value of 75: at 30 m it is 60 and
// the vehicle is steered, at 40 m it is 80 and the vehicle is placed.
TEST_F(VehicleBehaviorsTest, ARemoteVehicleIsSteeredWithinTheSnapDistanceAndPlacedBeyondIt) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 40);
    ASSERT_NE(buggy, nullptr);
    auto& behavior = Install<OpenNetworkBehavior>(*buggy);
    GameObject& shared = *buggy->GetGameObject();
    Send(behavior, *State(40, Vector3d(), Vector3d(6, 8, 0)));
    Send(behavior, *State(40, Vector3d(), Vector3d(6, 8, 0)));
    EXPECT_FLOAT_EQ(behavior.PredictGroundPosition(0.0f).snap, 75.0f) << "2 x 10 m/s + 55";

    // 30 m off: steered toward P with the error (2 x 30) as speed scale.
    shared.SetPosition(Vector3d(-30, 0, 0));
    // Update answers false while the network behaviour moves the vehicle. The suspended case and
    // the local behaviour, tested further down, answer true.
    EXPECT_FALSE(behavior.Update(0.016f));
    EXPECT_TRUE(behavior.WasSteered());
    EXPECT_FALSE(behavior.WasPlaced());
    EXPECT_FLOAT_EQ(buggy->GetMotion().GetSpeedScale(), 60.0f);
    // The motion vector is the target point itself, not the way to it, which would be (30, 0, 0).
    // No time has passed since the message, so the point is still the reported origin.
    EXPECT_EQ(buggy->GetMotion().GetVector(), Vector3d());
    EXPECT_TRUE(Has(*buggy, "motion"));
    EXPECT_EQ(shared.GetPosition(), Vector3d(-30, 0, 0)) << "steering does not place";

    // 40 m off with a new message: placed at P, never steered.
    buggy->hooks.clear();
    shared.SetPosition(Vector3d(-40, 0, 0));
    EXPECT_FALSE(behavior.Update(0.016f));
    EXPECT_TRUE(behavior.WasPlaced());
    EXPECT_FALSE(behavior.WasSteered());
    // The hooks were cleared after the steered step, so a "motion" entry here could come only from
    // this update.
    EXPECT_FALSE(Has(*buggy, "motion"));
    EXPECT_EQ(shared.GetPosition(), Vector3d());

    // Near: the scale never drops below 1.
    shared.SetPosition(Vector3d(0.3f, 0, 0));
    (void)behavior.Update(0.016f);
    // At 0.3 m the doubled error would be 0.6, which is raised to the lower bound.
    EXPECT_FLOAT_EQ(buggy->GetMotion().GetSpeedScale(), 1.0f);
}

TEST_F(VehicleBehaviorsTest, TheDebugFlagMarksThePredictedPointOfEachStep) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 41);
    ASSERT_NE(buggy, nullptr);
    auto& behavior = Install<OpenNetworkBehavior>(*buggy);
    Send(behavior, *State(41, Vector3d(), Vector3d(6, 8, 0)));
    Send(behavior, *State(41, Vector3d(), Vector3d(6, 8, 0)));
    engine3d::RenderCore& core = engine3d::Engine3d::Instance()->GetRenderCore();
    const engine3d::WireTrianglePool& wires = core.GetWireTriangles();
    // The pool belongs to the shared engine and may already hold lines, so the test compares
    // against a starting count and not against zero.
    const int32_t before = wires.GetActiveCount();
    (void)behavior.Update(0.016f);
    EXPECT_EQ(wires.GetActiveCount(), before) << "no mark without the flag";
    // The render core's 0x1000 (the sphere packs' display) is not the switch.
    core.SetDebugFlags(0x1000);
    (void)behavior.Update(0.016f);
    // The render core outlives the test, so the flag is taken back before the expectation is
    // checked.
    core.ClearDebugFlags(0x1000);
    EXPECT_EQ(wires.GetActiveCount(), before) << "the sphere packs' display marks nothing";
    // The same bit value as above, but in the client settings: this is the word the behaviour
    // reads.
    ClientSettings::Get().debugFlags |= 0x1000;
    (void)behavior.Update(0.016f);
    (void)behavior.Update(0.016f);
    // The settings are shared by the whole process; a bit left set would add marks in later tests.
    ClientSettings::Get().debugFlags &= ~0x1000u;
    // Two updates of three lines each make six, which also shows that the first mark is still
    // active when the second is added.
    EXPECT_EQ(wires.GetActiveCount(), before + 6) << "a point is three lines, one per step";
}

// No Update is called here: the mark has to come from the arrival of the message alone.
TEST_F(VehicleBehaviorsTest, TheNetworkSwitchMarksEachReport) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 42);
    ASSERT_NE(buggy, nullptr);
    auto& behavior = Install<OpenNetworkBehavior>(*buggy);
    const engine3d::WireTrianglePool& wires =
        engine3d::Engine3d::Instance()->GetRenderCore().GetWireTriangles();
    ClientSettings& settings = ClientSettings::Get();
    for (const bool on : {false, true}) {
        if (on) {
            settings.stateFlags |= ClientSettings::kStateShowNetworkVehicles;
        }
        // Taken afresh in both passes, so lines drawn before the pass do not count towards its
        // result.
        const int32_t before = wires.GetActiveCount();
        Send(behavior, *State(42, Vector3d(5, 5, 0), Vector3d(6, 8, 0)));
        EXPECT_EQ(wires.GetActiveCount(), before + (on ? 3 : 0)) << on;
    }
    // Only this one bit is taken back, so the other state flags of the shared settings keep their
    // values.
    settings.stateFlags &= ~ClientSettings::kStateShowNetworkVehicles;
}

TEST_F(VehicleBehaviorsTest, WithoutANewMessageAGroundVehicleIsNotPlacedButABattleFrameIs) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 41);
    ASSERT_NE(buggy, nullptr);
    auto& behavior = Install<OpenNetworkBehavior>(*buggy);
    Send(behavior, *State(41, Vector3d(), Vector3d(6, 8, 0)));
    // The snapshot notes the time up to which messages count as dealt with. Since the clock stands
    // still, the message sent next is not later than it.
    behavior.Snapshot();
    // A message of the same millisecond as the snapshot is no new message.
    Send(behavior, *State(41, Vector3d(), Vector3d(6, 8, 0)));
    buggy->GetGameObject()->SetPosition(Vector3d(-40, 0, 0));
    (void)behavior.Update(0.016f);
    // At 40 m the vehicle is beyond the snap distance and would be placed if the message counted
    // as new, so the missing placement comes from the time comparison alone.
    EXPECT_FALSE(behavior.WasPlaced());
    EXPECT_FALSE(behavior.WasSteered());
    EXPECT_EQ(buggy->GetGameObject()->GetPosition(), Vector3d(-40, 0, 0));

    // Make returns the shared object, and Client finds the client vehicle that belongs to it; the
    // behaviour goes on the latter while the position is read from the former.
    GameObject* walker = Make("walker", 42);
    ASSERT_NE(walker, nullptr);
    auto* frame = dynamic_cast<ScriptedVehicle*>(Client(walker));
    ASSERT_NE(frame, nullptr);
    auto& frameBehavior = Install<OpenNetworkBehavior>(*frame);
    Send(frameBehavior, *State(42, Vector3d(), Vector3d()));
    frameBehavior.Snapshot();
    walker->SetPosition(Vector3d(-40, 0, 0));
    (void)frameBehavior.Update(0.016f);
    // The set-up matches the buggy's, with no message after the snapshot, yet the frame is put
    // back at the reported point.
    EXPECT_TRUE(frameBehavior.WasPlaced());
    EXPECT_NEAR(walker->GetPosition().x, 0.0f, 0.001f);
}

TEST_F(VehicleBehaviorsTest, PredictionLooksAtMostThreeSecondsAheadAndAFrameOne) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 43);
    GameObject* walker = Make("walker", 44);
    ASSERT_TRUE(buggy && walker);
    auto* frame = dynamic_cast<ScriptedVehicle*>(Client(walker));
    ASSERT_NE(frame, nullptr);
    auto& ground = Install<OpenNetworkBehavior>(*buggy);
    auto& walking = Install<OpenNetworkBehavior>(*frame);
    Send(ground, *State(43, Vector3d(), Vector3d(1, 0, 0)));
    Send(walking, *State(44, Vector3d(), Vector3d(1, 0, 0)));
    // At 1 m/s the travelled metres equal the seconds looked ahead, so an uncapped prediction
    // would give 5 for both. The caps show as 3 for the ground vehicle and 1 for the frame.
    Advance(5000);
    (void)ground.Update(0.016f);
    (void)walking.Update(0.016f);
    EXPECT_NEAR(ground.GetLastTarget().x, 3.0f, 1e-4f);
    EXPECT_NEAR(walking.GetLastTarget().x, 1.0f, 1e-4f);
}

TEST_F(VehicleBehaviorsTest, TheOrientationBlendIsHalfwayAfterThreeEighthsOfASecond) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 45);
    ASSERT_NE(buggy, nullptr);
    auto& behavior = Install<OpenNetworkBehavior>(*buggy);
    Send(behavior, *State(45, Vector3d(), Vector3d()));
    // The first message gives yaw 0 as the start and this one gives 4096 as the goal. The blend
    // takes 0.75 s, so 375 ms is a factor of 0.5 and a yaw of 2048; the tolerance covers rounding
    // on the way through quaternions.
    Send(behavior, *State(45, Vector3d(), Vector3d(), 4096));
    Advance(375);
    (void)behavior.Update(0.016f);
    EXPECT_NEAR(behavior.GetBlendedAngles()[2], 2048, 2);
    Advance(375);
    (void)behavior.Update(0.016f);
    EXPECT_NEAR(behavior.GetBlendedAngles()[2], 4096, 2) << "there after 0.75 s";

    // The same rotation written as -q blends the same way.
    Quaternion plain;
    Quaternion negated;
    // The start is set again before both direct blends, so the two runs differ in nothing but the
    // sign of the target.
    behavior.SetStart({0, 0, 0});
    behavior.SetTarget(Vector3d(), Vector3d(), {0, 0, 4096});
    behavior.BlendOrientation(0.5f, plain);
    const int32_t plainYaw = behavior.GetBlendedAngles()[2];
    behavior.SetStart({0, 0, 0});
    behavior.NegateTarget();
    // A blend that ignored the sign would travel the long way round and give another yaw at the
    // halfway point.
    behavior.BlendOrientation(0.5f, negated);
    EXPECT_NEAR(behavior.GetBlendedAngles()[2], plainYaw, 1);
    // Two unit quaternions describe the same rotation when their dot product is 1 or -1, hence the
    // absolute value: the negated run may come out with either sign.
    EXPECT_NEAR(std::fabs(plain.x * negated.x + plain.y * negated.y + plain.z * negated.z +
                          plain.w * negated.w),
                1.0f, 1e-4f);
}

TEST_F(VehicleBehaviorsTest, ASuspendedBehaviourMovesNothingAndTheNextMessageAfterResumePlaces) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 46);
    ASSERT_NE(buggy, nullptr);
    auto& behavior = Install<OpenNetworkBehavior>(*buggy);
    GameObject& shared = *buggy->GetGameObject();
    Send(behavior, *State(46, Vector3d(), Vector3d()));
    behavior.Suspend();
    Send(behavior, *State(46, Vector3d(5, 0, 0), Vector3d()));
    // Set after the message, so whatever the message did on arrival, the check below is about
    // Update leaving the position alone.
    shared.SetPosition(Vector3d(-40, 0, 0));
    buggy->hooks.clear();
    // True means the behaviour did not move the vehicle. The hooks before and after the step still
    // run, and only the motion between them is left out.
    EXPECT_TRUE(behavior.Update(0.016f));
    EXPECT_EQ(shared.GetPosition(), Vector3d(-40, 0, 0));
    EXPECT_FALSE(Has(*buggy, "motion"));
    EXPECT_TRUE(Has(*buggy, "pre"));
    EXPECT_TRUE(Has(*buggy, "post"));

    behavior.Resume();
    Send(behavior, *State(46, Vector3d(7, 8, 9), Vector3d()));
    // No Update has run since Resume, so the message itself placed the vehicle. Three different
    // coordinates would show a mixed-up axis.
    EXPECT_EQ(shared.GetPosition(), Vector3d(7, 8, 9)) << "the first message after Resume";
    EXPECT_FALSE(behavior.Update(0.016f));
}

TEST_F(VehicleBehaviorsTest, TheRootConstraintHoldsALocallySimulatedVehicleAndEasesOthers) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 47);
    ASSERT_NE(buggy, nullptr);
    // The physics has to be attached before the behaviour is installed, because installing is what
    // makes the call checked below.
    buggy->UsePhysics(&physics);
    auto& behavior = Install<OpenNetworkBehavior>(*buggy);
    EXPECT_TRUE(physics.orientationEnabled) << "attaching switches the orientation constraint on";
    host.worldConnected = true;
    using T = RecordingPhysics::Triple;

    (void)behavior.Update(0.016f);
    ASSERT_FALSE(physics.positions.empty());
    // The triples are strengths per axis: the local behaviour's test uses 0 for a free root and 1
    // for a fully constrained one, so these values pull partway towards the reported state.
    EXPECT_EQ(physics.positions.back(), (T{0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(physics.orientations.back(), (T{0.75f, 0.75f, 1.0f}));

    // Entering the vehicle in the session's driven list is what makes it count as locally
    // simulated; the behaviour installed stays the network one.
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(buggy->GetGameObject()));
    physics.positions.clear();
    physics.orientations.clear();
    (void)behavior.Update(0.016f);
    // The lists were emptied just before, so this also shows that one update sets each constraint
    // exactly once.
    ASSERT_EQ(physics.positions.size(), 1u);
    ASSERT_EQ(physics.orientations.size(), 1u);
    EXPECT_EQ(physics.positions[0], (T{0, 0, 0}));
    EXPECT_EQ(physics.orientations[0], (T{0, 0, 0}));

    // Offline, the server holds no view of it: no constraint is set.
    host.worldConnected = false;
    physics.positions.clear();
    (void)behavior.Update(0.016f);
    EXPECT_TRUE(physics.positions.empty());
}

TEST_F(VehicleBehaviorsTest, ATreadedVehicleTurnsOnlyPastElevenAndAQuarterUnits) {
    ScriptedVehicle* tank = MakeScripted("tank", 48);
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(tank->IsTreaded());
    auto& behavior = Install<OpenNetworkBehavior>(*tank);
    // With the real blend, 10 ms out of 750 would turn the vehicle by a small fraction of the
    // difference, and the threshold would never be met by the numbers used here.
    behavior.snapBlend = true;
    Send(behavior, *State(48, Vector3d(), Vector3d()));
    // The clock has to move between messages, since one of the same millisecond may not count as
    // new.
    Advance(10);
    Send(behavior, *State(48, Vector3d(), Vector3d(), 11));
    (void)behavior.Update(0.016f);
    EXPECT_FALSE(tank->TestMotionBit(0));
    EXPECT_FALSE(tank->TestMotionBit(1));
    // The small turn is still applied to the orientation; staying under the threshold only keeps
    // the two turning bits off.
    EXPECT_EQ(tank->GetGameObject()->GetOrientation()[2], 11);

    Advance(10);
    Send(behavior, *State(48, Vector3d(), Vector3d(), 23));
    (void)behavior.Update(0.016f);
    // The difference is taken from the last orientation, not from zero: 23 - 11 = 12, which is
    // just above 11.25.
    EXPECT_TRUE(tank->TestMotionBit(0)) << "12 units off";
    EXPECT_FALSE(tank->TestMotionBit(1));

    Advance(10);
    Send(behavior, *State(48, Vector3d(), Vector3d(), 0));
    (void)behavior.Update(0.016f);
    // The next step goes from 23 to 0, so bit 0 has to be cleared as bit 1 is set; the two stand
    // for opposite directions.
    EXPECT_FALSE(tank->TestMotionBit(0));
    EXPECT_TRUE(tank->TestMotionBit(1)) << "23 units the other way";
}

TEST_F(VehicleBehaviorsTest, ATurningAircraftsPredictionLiesOnItsCircle) {
    // A buggy serves here because PredictFlightPosition is called directly, and the double
    // supplies the turn, the reference speed and the rates.
    ScriptedVehicle* craft = MakeScripted("buggy", 49);
    ASSERT_NE(craft, nullptr);
    auto& behavior = Install<OpenNetworkBehavior>(*craft);
    craft->turn = 0.5f;
    craft->referenceSpeed = 40.0f;
    craft->flightTurn.maxFlightSpeed = 50.0f;
    craft->flightTurn.lowSpeedRate = 30.0f * kAngleUnitsPerDegree;
    craft->flightTurn.highSpeedRate = 10.0f * kAngleUnitsPerDegree;
    const Vector3d start(100, 200, 50);
    behavior.SetTarget(start, Vector3d(20, 0, 0), {0, 0, 0});
    const auto p = behavior.PredictFlightPosition(2.0f);
    EXPECT_FLOAT_EQ(p.snap, 160.0f) << "4 x the reference speed";
    const float ratio = 20.0f / 50.0f;
    // Worked in degrees, the speed ratio is 0.4 and the rate 30 - 20 x 0.4 x 0.5 = 26 per second.
    // The code keeps it in angle units, so the radius has to be converted through radians and
    // comes to about 44 m.
    const float w =
        craft->flightTurn.lowSpeedRate -
        (craft->flightTurn.lowSpeedRate - craft->flightTurn.highSpeedRate) * ratio * 0.5f;
    const float radius = 20.0f / w * kAngleUnitsPerRadian;
    // The velocity runs along x, so the centre of the circle lies one radius to the side, along y.
    const Vector3d centre = start + Vector3d(0, radius, 0);
    EXPECT_NEAR((p.position - centre).Length(), radius, 0.01f);
    // The straight line would end at (140, 200, 50), about 60 m from the centre and so well off
    // the circle.
    EXPECT_GT((p.position - (start + Vector3d(40, 0, 0))).Length(), 1.0f) << "not the line";

    // No turn, or a zero turn rate: the straight line.
    craft->turn = 0.0f;
    EXPECT_EQ(behavior.PredictFlightPosition(2.0f).position, start + Vector3d(40, 0, 0));
    craft->turn = 0.5f;
    craft->flightTurn = ClientVehicle::FlightTurn();
    const Vector3d line = behavior.PredictFlightPosition(2.0f).position;
    // A zero rate would make the radius a division by zero, so the prediction has to fall back to
    // the line before it gets there.
    EXPECT_FALSE(std::isnan(line.x));
    EXPECT_EQ(line, start + Vector3d(40, 0, 0));
}

TEST_F(VehicleBehaviorsTest, AFrameWhoseStepEndedWalksOnTowardATargetTwoMetresAhead) {
    ScriptedVehicle* frame = MakeScripted("buggy", 50);
    ASSERT_NE(frame, nullptr);
    auto& behavior = Install<OpenNetworkBehavior>(*frame);
    frame->GetGameObject()->SetPosition(Vector3d(10, 10, 0));
    behavior.SetTarget(Vector3d(12, 10, 0), Vector3d(), {0, 0, 0});
    // The pending mask holds a step that the latest mask lacks, which is how the end of a step
    // looks. The target is 2 m along x, beyond the half metre that counts as arrived.
    behavior.SetStepMasks(1, 0);
    (void)behavior.PredictFramePosition(0.0f);
    EXPECT_TRUE(frame->TestMotionBit(2));
    EXPECT_FALSE(frame->TestMotionBit(3));

    // Within half a metre the step is over.
    behavior.SetTarget(Vector3d(10.4f, 10, 0), Vector3d(), {0, 0, 0});
    (void)behavior.PredictFramePosition(0.0f);
    // The target is now 0.4 m away, so the walking bit goes out and the pending step is used up.
    EXPECT_FALSE(frame->TestMotionBit(2));
    (void)behavior.PredictFramePosition(0.0f);
    EXPECT_FALSE(frame->TestMotionBit(2)) << "no pending step any more";
}

TEST_F(VehicleBehaviorsTest, TheLocalBehaviourKeepsTheRootFreeAndRunsTheDriveSteps) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 51);
    ASSERT_NE(buggy, nullptr);
    buggy->UsePhysics(&physics);
    // Dropping the network behaviour puts the local one in its place; the cast below confirms the
    // exchange.
    buggy->DropNetworkBehavior();
    ASSERT_NE(dynamic_cast<LocalVehicleBehavior*>(buggy->GetBehavior()), nullptr);
    EXPECT_TRUE(buggy->IsControlledLocally());
    buggy->hooks.clear();
    EXPECT_TRUE(buggy->GetBehavior()->Update(0.016f));
    // The whole list is compared, so both the order and the absence of the network's "motion" hook
    // are checked.
    EXPECT_EQ(buggy->hooks, (std::vector<std::string>{"pre", "drive", "post"}));
    ASSERT_FALSE(physics.positions.empty());
    EXPECT_EQ(physics.positions.back(), (RecordingPhysics::Triple{0, 0, 0}));

    // Held frozen: fully constrained.
    buggy->GetVehicleFlags().Set(ClientVehicle::kPhysicsFrozen);
    (void)buggy->GetBehavior()->Update(0.016f);
    // The frozen flag is read on each update, so setting it between two steps is enough and the
    // behaviour need not be exchanged.
    EXPECT_EQ(physics.positions.back(), (RecordingPhysics::Triple{1, 1, 1}));
    EXPECT_EQ(physics.orientations.back(), (RecordingPhysics::Triple{1, 1, 1}));

    buggy->DropLocalBehavior();
    EXPECT_NE(dynamic_cast<NetworkVehicleBehavior*>(buggy->GetBehavior()), nullptr);
}

TEST_F(VehicleBehaviorsTest, TheSessionsDrivenVehicleIsWokenAndPushedDownThroughTheClientVehicle) {
    ScriptedVehicle* buggy = MakeScripted("buggy", 52);
    ASSERT_NE(buggy, nullptr);
    buggy->UsePhysics(&physics);
    // The downward force is derived from the mass, so the mass has to be set before the vehicle
    // joins the driven list: 1000 x 98 = 98000.
    physics.SetMass(1000.0f);
    ClientObjectLink link;
    // Installed before the vehicle is added, because the session reaches the client vehicle
    // through this link at that moment.
    game->SetClientObjects(&link);
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(buggy->GetGameObject()));
    EXPECT_EQ(physics.wakes, 1);
    ASSERT_EQ(physics.forces.size(), 1u);
    EXPECT_EQ(physics.forces[0], Vector3d(0, 0, -98000.0f));
    EXPECT_EQ(link.VehicleOf(*buggy->GetGameObject()).GetVehicleKind(),
              ClientVehicle::kUnknownKind);
    EXPECT_FLOAT_EQ(buggy->GetSubStateCountdown(), 10.0f) << "the session's drive timer";
    EXPECT_TRUE(buggy->IsCarryingOrCarried());

    // Leaving the list undoes the entry: the body is frozen once and the carrying state ends.
    game->Mounting().RemoveDrivenVehicle(buggy->GetGameObject());
    EXPECT_EQ(physics.freezes, 1);
    EXPECT_FALSE(buggy->IsCarryingOrCarried());
}

}  // namespace
