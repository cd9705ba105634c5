/*
 * Feeds hand-made state messages to a vehicle behaviour and checks what it asks of its owner. The
 * registered vehicle class is replaced by a recorder that implements the owner interface, so
 * results are read from plain fields. Drive makes the vehicle and gives it a local or remote
 * behaviour; State and Frame build the two kinds of message. A remote vehicle takes its motion
 * bits and firing from them, while a local one is moved just when the sequence changes. Looping
 * tests destroy the vehicle after each case, because the next Drive uses guid 40 again.
 */
#include "knclient/objects/vehicles/behavior/VehicleBehavior.h"

#include <gtest/gtest.h>

#include <bitset>
#include <memory>

#include "../MapObjectTestSupport.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/vehicles/behavior/VehicleBehaviorOwner.h"

namespace {

// A vehicle's client object that keeps what the behaviour sets.
class RecordingVehicle : public ClientGameObject, public VehicleBehaviorOwner {
public:
    using ClientGameObject::ClientGameObject;

    void SetMotionBit(uint32_t bit, bool on) override { motion.set(bit, on); }
    // Answers for bit 24 alone and is false unless a test sets takesVelocity, so by default the
    // behaviour sees a vehicle without flags.
    bool TestVehicleFlag(uint32_t bit) const override { return bit == 24 && takesVelocity; }
    void ResetMotion() override { ++resets; }
    // A negative mount turns into a huge size_t here, which the bitset rejects with an exception.
    void FireMountTrigger(int32_t mount) override { fired.set(static_cast<size_t>(mount)); }
    void SetCurrentSpeed(float speed) override { currentSpeed = speed; }
    void SetFlightSpeed(float speed) override { flightSpeed = speed; }
    void SetFlightValue(uint32_t value) override { flightValue = value; }
    void SetStateIndex(int32_t index) override { stateIndex = index; }
    void ClearMountFiredMarks() override { ++markClears; }
    uint32_t GetSequence() const override { return sequence; }
    void SetSequence(uint32_t value) override { sequence = value; }
    void SetThrottle(float value) override {
        previousThrottle = throttle;
        throttle = value;
    }
    bool TestStateBit(uint32_t bit) const override { return state.test(bit); }
    void SetStateBit(uint32_t bit, bool on) override { state.set(bit, on); }
    void SetDriveValue(float value) override {
        previousDrive = drive;
        drive = value;
    }
    void SetStance(uint32_t value) override { stance = value; }
    void SetFrameStateA(bool on) override { stateA = on; }
    void SetFrameStateB(bool on) override { stateB = on; }
    void SetFrameControlBit(uint32_t bit, bool on) override { control.set(bit, on); }
    bool TestFrameSecondFlag(uint32_t bit) const override { return bit == 19 && keepsStates; }
    float GetFrameTenths() const override { return tenths; }
    void SetFrameTenths(float value) override { tenths = value; }
    void SetFrameValueE(float value) override { valueE = value; }
    void RunFrameStateA() override { ++runsA; }
    void RunFrameStateB() override { ++runsB; }

    // A bitset throws on a bit past its size, so these widths check the behaviour's bit numbers
    // too: motion takes 0 to 34, mounts 0 to 3, state 0 to 7.
    std::bitset<35> motion;
    std::bitset<4> fired;
    std::bitset<8> state;
    std::bitset<32> control;
    bool takesVelocity = false;
    bool keepsStates = false;
    int resets = 0, markClears = 0, runsA = 0, runsB = 0;
    float currentSpeed = 0, flightSpeed = 0, throttle = 0, previousThrottle = 0;
    float drive = 0, previousDrive = 0, tenths = 0, valueE = 0;
    uint32_t flightValue = 0, sequence = 0, stance = 0;
    // A start value that the tests do not expect, so an index of 2 later on must have come from a
    // message.
    int32_t stateIndex = 99;
    bool stateA = false, stateB = false;
};

// Supplies the two overrides a behaviour needs. Update does nothing, so what the tests see comes
// from the messages alone, and the constructor argument decides which side drives.
class TestVehicleBehavior : public VehicleBehavior {
public:
    explicit TestVehicleBehavior(bool local) : mLocal(local) {}
    bool Update(float) override { return true; }
    bool IsLocal() const override { return mLocal; }

private:
    bool mLocal;
};

class VehicleBehaviorTest : public mapobjtest::MapObjectFixture {
protected:
    VehicleBehaviorTest() : MapObjectFixture({{"buggy", {{"type", "vehicle"}}}}) {
        // Must run before Drive: the client object made for a shared vehicle is then a
        // RecordingVehicle, which the dynamic_cast there relies on.
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<RecordingVehicle>);
    }

    // The start position differs from the (10, 20, 30) of the messages, so a test can tell a
    // placed vehicle from an untouched one. The vehicle owns the behaviour once it is set; the
    // returned reference is good only as long as the vehicle keeps it.
    TestVehicleBehavior& Drive(bool local, const Vector3d& position = Vector3d(1, 2, 3)) {
        buggy = Make("buggy", 40, position);
        vehicle = dynamic_cast<RecordingVehicle*>(Client(buggy));
        EXPECT_NE(vehicle, nullptr);
        auto behavior = std::make_unique<TestVehicleBehavior>(local);
        TestVehicleBehavior& kept = *behavior;
        vehicle->SetBehavior(std::move(behavior));
        return kept;
    }
    // Messages are not copied: each helper hands out its own.
    static std::unique_ptr<VehicleStateMessage> State(float control, uint32_t sequence = 0) {
        auto made = std::make_unique<VehicleStateMessage>();
        VehicleStateMessage& message = *made;
        message.mObjectGuid = 40;
        message.mStateValue = sequence;
        message.mPosition[0] = 10, message.mPosition[1] = 20, message.mPosition[2] = 30;
        // Chosen for a whole-number speed: the root of 9 + 16 is 5.
        message.mVelocity[0] = 3, message.mVelocity[1] = 4;
        message.mAngles[2] = 4096;
        // The setter packs the throttle into its coarse travelling form, so tests use multiples of
        // 1/15, which survive the trip up to rounding.
        message.SetControlValue(control);
        return made;
    }
    // Unlike State, the drive goes into a float field and is not rounded to steps, so values such
    // as 0.01 arrive exactly. The default velocity of zero keeps walking bits out of tests that
    // look at the drive.
    static std::unique_ptr<FrameVehicleStateMessage> Frame(float drive, uint32_t special = 0,
                                                           const Vector3d& velocity = Vector3d()) {
        auto made = std::make_unique<FrameVehicleStateMessage>();
        FrameVehicleStateMessage& message = *made;
        message.mObjectGuid = 40;
        message.mPosition[0] = 10, message.mPosition[1] = 20, message.mPosition[2] = 30;
        message.mVelocity[0] = velocity.x, message.mVelocity[1] = velocity.y;
        message.mVelocity[2] = velocity.z;
        message.mValue2 = special;
        message.mFloat1 = drive;
        return made;
    }

    GameObject* buggy = nullptr;
    RecordingVehicle* vehicle = nullptr;
};

TEST_F(VehicleBehaviorTest, TheFirstMessagePlacesARemoteVehicleAndLaterOnesOnlySetTargets) {
    TestVehicleBehavior& behavior = Drive(false);
    // Moves the clock on from its start, so the packet time compared below is not just the initial
    // 0.
    clock.Advance(7);
    behavior.ProcessStatePacket(*State(0.0f));
    EXPECT_FALSE(behavior.IsFirstPacket());
    EXPECT_EQ(buggy->GetPosition(), Vector3d(10, 20, 30));
    EXPECT_EQ(buggy->GetOrientation()[2], 4096);
    EXPECT_EQ(behavior.GetPacketTime(), clock.Now());
    EXPECT_EQ(behavior.GetTargetPosition(), Vector3d(10, 20, 30));
    EXPECT_FLOAT_EQ(behavior.GetSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(vehicle->currentSpeed, 5.0f);
    auto later = State(0.0f);
    later->mPosition[0] = 60;
    behavior.ProcessStatePacket(*later);
    EXPECT_EQ(buggy->GetPosition(), Vector3d(10, 20, 30)) << "placed only by the first";
    // The blend starts where the first message put the vehicle and ends at the new x of 60. The
    // shared object itself does not move here, since Update is a stub.
    EXPECT_EQ(behavior.GetStartPosition(), Vector3d(10, 20, 30));
    EXPECT_EQ(behavior.GetTargetPosition(), Vector3d(60, 20, 30));
}

TEST_F(VehicleBehaviorTest, ThrottleBeyondTheDeadZoneSetsTheThrustBitsOfARemoteVehicle) {
    struct Case {
        float control;
        bool forward;
        bool reverse;
    };
    // Throttle travels in fifteenths: code 15 is 0 (within 0.01), 16 and
    // 14 lie one step either side.
    const Case cases[] = {{0.0f, false, false},
                          {1.0f / 15.0f, true, false},
                          {-1.0f / 15.0f, false, true},
                          {1.0f, true, false}};
    for (const Case& c : cases) {
        TestVehicleBehavior& behavior = Drive(false);
        // Both bits start on, so a row that expects false proves the behaviour clears the bit and
        // does not merely leave it alone.
        vehicle->motion.set(0).set(1);
        behavior.ProcessStatePacket(*State(c.control));
        EXPECT_EQ(vehicle->motion.test(0), c.forward) << c.control;
        EXPECT_EQ(vehicle->motion.test(1), c.reverse) << c.control;
        EXPECT_NEAR(vehicle->throttle, c.control, 1e-5f);
        // The vehicle must go before the next round, which makes another one with the same guid.
        buggy->GetManager()->DestroyGameObject(buggy, false);
        NextFrame();
    }
}

TEST_F(VehicleBehaviorTest, AFrameDriveOfExactlyTheDeadZoneSetsNoThrustBit) {
    struct Case {
        float drive;
        bool forward;
        bool reverse;
        int16_t code;
    };
    // The comparison is strict: 0.01 itself counts as rest, while 0.02 gives motion bit 0 with
    // code 16 and -0.02 gives bit 1 with code 32.
    const Case cases[] = {{0.01f, false, false, 0},
                          {0.02f, true, false, 16},
                          {-0.01f, false, false, 0},
                          {-0.02f, false, true, 32}};
    for (const Case& c : cases) {
        TestVehicleBehavior& behavior = Drive(false);
        behavior.ProcessFrameVehicleStatePacket(*Frame(c.drive));
        EXPECT_EQ(vehicle->motion.test(0), c.forward) << c.drive;
        EXPECT_EQ(vehicle->motion.test(1), c.reverse) << c.drive;
        EXPECT_EQ(behavior.GetStepMask(), c.code) << c.drive;
        EXPECT_FLOAT_EQ(vehicle->drive, c.drive);
        buggy->GetManager()->DestroyGameObject(buggy, false);
        NextFrame();
    }
}

TEST_F(VehicleBehaviorTest, AFramesMovementAndSpecialStatesMakeItsMotionBitsAndCode) {
    struct Case {
        // Walking is judged along the facing, so (0, 2, 0) is forward and (2, 0, 0) has no forward
        // part at all.
        Vector3d velocity;
        // A special state takes the place of walking: with the same forward velocity, value 1
        // gives bit 8 and code 4, and value 2 gives bit 9 and code 8, both without bit 2 or code
        // 1.
        uint32_t special;
        uint32_t flag;
        std::bitset<35> bits;
        int16_t code;
        bool stateThree;
        bool stateFour;
    };
    auto bits = [](std::initializer_list<int> on) {
        std::bitset<35> set;
        for (int bit : on) {
            set.set(static_cast<size_t>(bit));
        }
        return set;
    };
    // The frame faces +y (yaw 4096 in the message below).
    const Case cases[] = {
        {{0, 2, 0}, 0, 0, bits({2}), 1, false, false},
        {{0, -2, 0}, 0, 0, bits({3}), 2, false, false},
        {{2, 0, 0}, 0, 0, bits({}), 0, false, false},      // sideways
        {{0, 0.05f, 0}, 0, 0, bits({}), 0, false, false},  // too slow
        {{0, 2, 0}, 1, 0, bits({8}), 4, true, false},
        {{0, 2, 0}, 2, 0, bits({9}), 8, false, true},
        {{0, 2, 0}, 0, 1, bits({}), 0, false, false},  // flag F: no walking bits
    };
    for (const Case& c : cases) {
        TestVehicleBehavior& behavior = Drive(false);
        auto message = Frame(0.0f, c.special, c.velocity);
        message->mAngles[2] = 4096;
        message->mFlag1 = static_cast<uint8_t>(c.flag);
        behavior.ProcessFrameVehicleStatePacket(*message);
        // Compares the whole set, so an extra bit fails the case as surely as a lacking one.
        EXPECT_EQ(vehicle->motion, c.bits)
            << c.velocity.x << "," << c.velocity.y << " " << c.special;
        EXPECT_EQ(behavior.GetStepMask(), c.code) << c.special;
        EXPECT_EQ(vehicle->state.test(3), c.stateThree);
        EXPECT_EQ(vehicle->state.test(4), c.stateFour);
        // The frame's position is taken a little higher.
        EXPECT_FLOAT_EQ(behavior.GetTargetPosition().z, 30.025f);
        buggy->GetManager()->DestroyGameObject(buggy, false);
        NextFrame();
    }
}

TEST_F(VehicleBehaviorTest, TheLastNonZeroCodeIsKeptAsThePreviousOne) {
    TestVehicleBehavior& behavior = Drive(false);
    behavior.ProcessFrameVehicleStatePacket(*Frame(0.5f, 1));
    // The codes add up: 4 for special state 1 and 16 for a drive above the dead zone, 20 in all.
    EXPECT_EQ(behavior.GetStepMask(), 4 + 16);
    behavior.ProcessFrameVehicleStatePacket(*Frame(0.0f));
    EXPECT_EQ(behavior.GetStepMask(), 0);
    // The zero code became the current one, and the 20 it replaced moved to the previous place.
    EXPECT_EQ(behavior.GetPendingStepMask(), 20);
    behavior.ProcessFrameVehicleStatePacket(*Frame(0.0f));
    EXPECT_EQ(behavior.GetPendingStepMask(), 20) << "a zero code leaves the previous one";
}

TEST_F(VehicleBehaviorTest, ALocalVehicleResetsOnANewSequenceAndStoresItWithinThreeBits) {
    struct Case {
        uint32_t sequence;
        uint32_t stored;
        int resets;
    };
    // The vehicle starts at sequence 0, so 0 is no change. 5 fits in three bits and is stored as
    // it is. 9 does not fit: it still resets, but is stored as 0, not as its low bits, which would
    // be 1.
    const Case cases[] = {{0, 0, 0}, {5, 5, 1}, {9, 0, 1}};
    for (const Case& c : cases) {
        TestVehicleBehavior& behavior = Drive(true);
        // A throttle one step past the dead zone would set motion bit 0 on a remote vehicle, which
        // gives the check for no motion bits its meaning.
        behavior.ProcessStatePacket(*State(1.0f / 15.0f, c.sequence));
        EXPECT_EQ(vehicle->sequence, c.stored) << c.sequence;
        EXPECT_EQ(vehicle->resets, c.resets) << c.sequence;
        // A local vehicle keeps its own motion bits.
        EXPECT_FALSE(vehicle->motion.any());
        if (c.resets != 0) {
            EXPECT_EQ(buggy->GetPosition(), Vector3d(10, 20, 30));
            EXPECT_EQ(buggy->GetVelocity(), Vector3d(3, 4, 0));
        } else {
            EXPECT_EQ(buggy->GetPosition(), Vector3d(1, 2, 3)) << "not placed without a reset";
        }
        buggy->GetManager()->DestroyGameObject(buggy, false);
        NextFrame();
    }
}

TEST_F(VehicleBehaviorTest, ARemoteVehicleFiresTheMountsOfItsMaskAndTakesItsStateIndex) {
    TestVehicleBehavior& behavior = Drive(false);
    auto message = State(0.0f);
    message->SetValue2(0b1010);
    message->mValue1 = 3;
    behavior.ProcessStatePacket(*message);
    // Mask 0b1010 names mounts 1 and 3, bit for bit.
    EXPECT_EQ(vehicle->fired, std::bitset<4>(0b1010));
    EXPECT_EQ(vehicle->markClears, 1);
    // The message's 3 arrives as 2: the index is one less than the value sent.
    EXPECT_EQ(vehicle->stateIndex, 2);
}

// The sequence goes from 0 to 4, which resets a local vehicle that the session does not list as
// driven. Here the number is stored and handling ends there, so the packet time stays 0 and the
// first-packet mark stays set.
TEST_F(VehicleBehaviorTest, AVehicleTheSessionDrivesIgnoresTheMessageAfterTheSequence) {
    TestVehicleBehavior& behavior = Drive(true);
    ASSERT_TRUE(game->Mounting().AddDrivenVehicle(buggy));
    clock.Advance(3);
    behavior.ProcessStatePacket(*State(0.5f, 4));
    EXPECT_EQ(vehicle->sequence, 4u);
    EXPECT_EQ(behavior.GetPacketTime(), 0u);
    EXPECT_TRUE(behavior.IsFirstPacket());
    EXPECT_EQ(vehicle->resets, 0);
    // Undoes the registration above, so the session does not keep the buggy listed when the
    // fixture is torn down.
    game->Mounting().RemoveDrivenVehicle(buggy);
}

TEST_F(VehicleBehaviorTest, IsAtOriginOnlyWithinATolerance) {
    struct Case {
        Vector3d position;
        bool atOrigin;
    };
    // The limit is strict and taken per axis: the second row lies about 0.0000127 from the origin,
    // beyond 0.00001, yet passes because neither axis reaches the limit. The last row shows that
    // height and negative values count.
    const Case cases[] = {{{0, 0, 0}, true},
                          {{0.000009f, -0.000009f, 0}, true},
                          {{0.00001f, 0, 0}, false},
                          {{0, 0, -0.5f}, false}};
    for (const Case& c : cases) {
        // Local and with sequence 0, so the message leaves the vehicle at the case's position. A
        // remote one would be moved to (10, 20, 30) first.
        TestVehicleBehavior& behavior = Drive(true, c.position);
        behavior.ProcessStatePacket(*State(0.0f));
        EXPECT_EQ(behavior.IsAtOrigin(), c.atOrigin) << c.position.x << " " << c.position.z;
        buggy->GetManager()->DestroyGameObject(buggy, false);
        NextFrame();
    }
}

TEST_F(VehicleBehaviorTest, TheSessionHandsBothMessagesToTheBehaviour) {
    TestVehicleBehavior& behavior = Drive(false);
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();
    // The session gets a bare pointer to a link that this test owns, in place of the fixture's own
    // client objects.
    game->SetClientObjects(link.get());
    game->Receiver().OnReceive(*State(0.0f));
    EXPECT_EQ(behavior.GetTargetPosition(), Vector3d(10, 20, 30));
    // The frame message, handed on as the behaviour interface takes it, goes
    // on to the frame handling by its type alone.
    const auto frame = Frame(0.5f);
    // The call goes through the base interface, so the static type says nothing of a frame. The
    // code of 16, from a drive of 0.5, shows that the frame handling ran.
    static_cast<Behavior&>(behavior).ProcessStatePacket(*frame);
    EXPECT_EQ(behavior.GetStepMask(), 16);
    // Put back before the local link is destroyed at the end of the test, or the session would be
    // left with a dangling pointer.
    game->SetClientObjects(&clientObjects);
}

}  // namespace
