// The battle frame's wakes: one at each planted leg standing in water while
// the frame moves, one round its middle when it wades waist deep, none when
// it stands still or walks through lava.
#include <set>
#include <utility>
#include <vector>

#include "ClientFrameVehicleGroundSupport.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"

namespace framegroundtest {

// Gives the test mesh an effect package with three wakes and reads the wakes back from the effect
// commands a frame queues. Nothing is drawn: a wake counts as on when its fade-in command is
// queued and as off when its fade-out is.
class ClientFrameWakesTest : public ClientFrameGroundTest {
protected:
    ClientFrameWakesTest() {
        // The package carries the mesh's name, and its wake1 to wake3 are the indexes 0 to 2 used
        // below. It has to exist before a frame is made, so it is set up in the constructor.
        EXPECT_TRUE(
            Engine().ExecuteCommands("ef_begin fx_loop\nef_end\n"
                                     "efp_begin tank_mesh\n"
                                     "efp_effect wake1 fx_loop\n"
                                     "efp_effect wake2 fx_loop\n"
                                     "efp_effect wake3 fx_loop\n"
                                     "efp_end\n"));
    }
    // The wakes (0 left leg, 1 right leg, 2 middle) faded in and out by one
    // update; the queue is emptied.
    std::pair<std::set<int32_t>, std::set<int32_t>> Wakes(GroundFrame& frame) {
        // Commands left over from making the frame would be counted as this update's, so they are
        // dropped first.
        queue.Reset();
        frame.GetFootfalls().UpdateWaterEffects();
        const VehicleEffectSet* effects = frame.GetVehicleEffects();
        std::set<int32_t> in, out;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            for (int32_t wake = 0; wake < 3; ++wake) {
                // Other effects share the queue, so a command counts only when its index is that
                // of one of the three wakes. The sets ignore repeated commands.
                if (c.index != effects->GetEffectIndex(VehicleEffectSet::kWake, wake)) {
                    continue;
                }
                if (c.kind == EffectPackageCommand::kFadeInEffect) {
                    in.insert(wake);
                } else if (c.kind == EffectPackageCommand::kFadeOutEffect) {
                    out.insert(wake);
                }
            }
        }
        queue.Reset();
        return {in, out};
    }
};

TEST_F(ClientFrameWakesTest, WakesFollowTheLegsInWaterAndTheDepth) {
    const struct {
        const char* what;
        float speed;
        uint32_t feetInWater;
        float lake;  // the lake's level, or below 0 for none
        bool lava;
        std::set<int32_t> on;
    } cases[] = {
        {"standing in water", 0.0f, 3u, -1.0f, false, {}},
        {"walking, the left leg in water", 3.0f, 1u, -1.0f, false, {0}},
        {"walking, both legs in water", 3.0f, 3u, -1.0f, false, {0, 1}},
        {"wading waist deep", 3.0f, 3u, 2.0f, false, {2}},
        {"under water", 3.0f, 3u, 7.0f, false, {}},
        {"walking through lava", 3.0f, 3u, -1.0f, true, {}},
    };
    uint16_t guid = 9600;
    for (const auto& c : cases) {
        GroundFrame* frame = Driven(guid++);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->GetVehicleEffects(), nullptr);
        // A negative index would mean that the package has no such wake, and the fade checks would
        // then compare nothing real.
        ASSERT_GE(frame->GetVehicleEffects()->GetEffectIndex(VehicleEffectSet::kWake, 2), 0);
        // The level doubles as the switch: -1 loads no lake, while 2 and 7 put the surface at
        // waist height and over the frame.
        LoadLake(c.lake, c.lake >= 0.0f);
        frame->SetVelocityVector(Vector3d(c.speed, 0.0f, 0.0f));
        // Bit 0 is the left foot and bit 1 the right, so 1 is the left alone and 3 both. Both feet
        // are planted in every row, which leaves speed, depth and liquid to decide.
        frame->GetFootfalls().SetFeetInLiquid(c.feetInWater, 0.5f);
        frame->GetDrive().SetFootContact(3u);
        frame->FrameBits().Set(ClientFrameVehicle::kLiquidIsLava, c.lava);
        const auto [in, out] = Wakes(*frame);
        EXPECT_EQ(in, c.on) << c.what;
        for (int32_t wake = 0; wake < 3; ++wake) {
            // Wakes that should be off must be told to fade out, not merely left alone. Each
            // update therefore queues one or the other for all three.
            EXPECT_EQ(out.count(wake), c.on.count(wake) == 0 ? 1u : 0u) << c.what << " " << wake;
        }
        frame->UsePhysics(nullptr);
        frame->SetBehavior(nullptr);
    }
}

// A behaviour that starts the frame walking at 3 m/s in its step.
class WalkingBehavior : public Behavior {
public:
    bool Update(float) override {
        // The speed appears only once the behaviour runs inside the frame's update, never before
        // it.
        GetOwner()->SetVelocityVector(Vector3d(3.0f, 0.0f, 0.0f));
        return true;
    }
    void Suspend() override {}
    void Resume() override {}
    bool IsLocal() const override { return true; }
};

TEST_F(ClientFrameWakesTest, TheWakesOfAFrameFollowTheMotionOfTheSameUpdate) {
    GroundFrame* frame = Driven(9630);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetVehicleEffects(), nullptr);
    LoadLake(0.5f, true);
    // The frame is at rest when its update begins. Wakes worked out before the behaviour's step
    // would see no speed and start nothing.
    frame->SetVelocityVector(Vector3d());
    frame->SetBehavior(std::make_unique<WalkingBehavior>());
    frame->GetDrive().SetFootContact(3u);
    const int32_t leftWake = frame->GetVehicleEffects()->GetEffectIndex(VehicleEffectSet::kWake, 0);
    ASSERT_GE(leftWake, 0);
    queue.Reset();
    // The frame's own step moves it first; its wakes come after.
    (void)frame->Update(1.0f / 60.0f);
    bool started = false;
    for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
        const EffectPackageCommand& c = queue.GetCommand(i);
        started = started || (c.index == leftWake && c.kind == EffectPackageCommand::kFadeInEffect);
    }
    EXPECT_TRUE(started);
    // The test never sets the feet itself; the update has to find the left one in the 0.5 m lake.
    EXPECT_EQ(frame->GetFootfalls().GetFeetInLiquid() & 1u, 1u);
    frame->UsePhysics(nullptr);
    frame->SetBehavior(nullptr);
    LoadLake(-1.0f, false);
}

TEST_F(ClientFrameWakesTest, ALegInTheAirMakesNoWake) {
    GroundFrame* frame = Driven(9620);
    ASSERT_NE(frame, nullptr);
    frame->SetVelocityVector(Vector3d(0.0f, 3.0f, 0.0f));
    frame->GetFootfalls().SetFeetInLiquid(3u, 0.5f);
    // Both feet are marked wet but only bit 1, the right one, touches the ground, so contact alone
    // decides here.
    frame->GetDrive().SetFootContact(2u);
    EXPECT_EQ(Wakes(*frame).first, (std::set<int32_t>{1})) << "only the planted right leg";
}

}  // namespace framegroundtest
