// The orbital shuttle's timed launch and landing effects.
#include <string>
#include <vector>

#include "VehicleTestSupport.h"
#include "knclient/objects/vehicles/flight/OrbitalShuttleInfo.h"
#include "knclient/objects/vehicles/flight/ShuttleEffectSequencer.h"
#include "knobjects/shared/properties/Properties.h"

using vehtest::kFadeIn;
using vehtest::kFadeOut;
using vehtest::Request;
using S = ShuttleEffectSequencer;

namespace {

// Effect i of a phase is named by bit 1 << (i + 8).
constexpr uint32_t Bit(int32_t effect) {
    return 1u << (effect + 8);
}

class ShuttleEffectSequencerTest : public vehtest::VehicleFixture {
protected:
    ShuttleEffectSequencerTest() {
        // Package rows: 0 warm-up glow, 1 thrust, 2 vent, 3 skid.
        package =
            MakePackage("veh_shuttle", Looping({"os_glow", "os_thrust", "os_vent", "os_skid"}));
    }
    void Set(const std::string& key, const char* text) {
        record.SetProperty(InternName(key.c_str()), text);
    }
    // Launch: warm-up on at 2 s, off at 3 s; thrust on at once, never off;
    // the left vent names an effect the package lacks.  Land: front skid at
    // 2 s.
    void Standard() {
        Set("flight_os_launch_engine_warmup_effect_name", "os_glow");
        Set("flight_os_launch_engine_warmup_effect_on_time", "2");
        Set("flight_os_launch_engine_warmup_effect_off_time", "3");
        Set("flight_os_launch_engine_thrust_effect_name", "os_thrust");
        Set("flight_os_launch_vent_left_effect_name", "os_missing");
        Set("flight_os_land_skid_front_effect_name", "os_skid");
        Set("flight_os_land_skid_front_effect_on_time", "2");
    }

    engine3d::E3DHandle package;
    Properties record;
    ShuttleEffectSequencer sequencer;
};

TEST_F(ShuttleEffectSequencerTest, SetupFindsTheNamedEffectsAndScalesTheirTimes) {
    Standard();
    // Launch times scale by duration A / launch length, land times by
    // duration B / land length.
    sequencer.Setup(package, &record, 5.0f, 4.0f, 10.0f, 2.0f, &queue);
    EXPECT_EQ(sequencer.GetLaunchMask(), 0x5u);
    EXPECT_EQ(sequencer.GetLandMask(), 0x20u);
    EXPECT_EQ(sequencer.GetPhase(), S::kIdle);
    const S::Entry& warmup = sequencer.GetEntry(S::kLaunch, 0);
    EXPECT_EQ(warmup.index, 0);
    EXPECT_EQ(warmup.onTime, 4.0f);
    EXPECT_EQ(warmup.offTime, 6.0f);
    EXPECT_EQ(sequencer.GetEntry(S::kLaunch, 2).offTime, -1.0f);
    EXPECT_EQ(sequencer.GetEntry(S::kLaunch, 3).index, -1);
    EXPECT_EQ(sequencer.GetEntry(S::kLand, 5).onTime, 1.0f);
}

TEST_F(ShuttleEffectSequencerTest, ALengthOfZeroOrLessKeepsTheTimesAsGiven) {
    Standard();
    for (float length : {0.0f, -3.0f}) {
        sequencer.Setup(package, &record, length, length, 10.0f, 10.0f, &queue);
        EXPECT_EQ(sequencer.GetEntry(S::kLaunch, 0).onTime, 2.0f) << length;
        EXPECT_EQ(sequencer.GetEntry(S::kLand, 5).onTime, 2.0f) << length;
    }
    sequencer.Setup(engine3d::E3DHandle(), &record, 1.0f, 1.0f, 1.0f, 1.0f, &queue);
    EXPECT_EQ(sequencer.GetLaunchMask(), 0u);
    sequencer.Setup(package, nullptr, 1.0f, 1.0f, 1.0f, 1.0f, &queue);
    EXPECT_EQ(sequencer.GetLandMask(), 0u);
}

TEST_F(ShuttleEffectSequencerTest, EffectsSwitchOnAndOffOnceAtTheirTimes) {
    Standard();
    sequencer.Setup(package, &record, 10.0f, 10.0f, 10.0f, 10.0f, &queue);
    sequencer.Trigger(S::kLaunch, Bit(0), 0.0f);
    sequencer.Trigger(S::kLaunch, Bit(2), 0.0f);
    // The thrust's on time of 0 switches it on at the trigger.
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeIn, 1, 0.33f, ""}}));
    EXPECT_EQ(sequencer.GetPhase(), S::kLaunch);
    // A second trigger without a stop does nothing.
    sequencer.Trigger(S::kLaunch, Bit(2), 0.0f);
    EXPECT_TRUE(Take().empty());

    std::vector<Request> all;
    for (int i = 0; i < 40; ++i) {
        sequencer.Update(0.25f);
        for (const Request& r : Take()) {
            all.push_back(r);
        }
    }
    // The warm-up comes on at 2 s and goes at 3 s, never again; the thrust
    // has no off time and stays on.
    EXPECT_EQ(all, (std::vector<Request>{{kFadeIn, 0, 0.33f, ""}, {kFadeOut, 0, 0.33f, ""}}));
    EXPECT_TRUE(sequencer.GetEntry(S::kLaunch, 2).on);

    sequencer.Stop(S::kLaunch);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 1, 0.33f, ""}}));
    EXPECT_EQ(sequencer.GetPhase(), S::kIdle);
    EXPECT_FALSE(sequencer.GetEntry(S::kLaunch, 0).triggered);
    EXPECT_FALSE(sequencer.GetEntry(S::kLaunch, 2).on);
}

TEST_F(ShuttleEffectSequencerTest, LandingStopsTheLaunchAndOtherPhasesIdle) {
    Standard();
    sequencer.Setup(package, &record, 10.0f, 10.0f, 10.0f, 10.0f, &queue);
    sequencer.Trigger(S::kLaunch, Bit(2), 0.0f);
    Take();
    // The start time seeds the timer: 1.5 s already passed of the skid's 2.
    sequencer.Trigger(S::kLand, Bit(5), 1.5f);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 1, 0.33f, ""}}));
    EXPECT_EQ(sequencer.GetPhase(), S::kLand);
    EXPECT_FALSE(sequencer.GetEntry(S::kLaunch, 2).triggered);
    sequencer.Update(0.5f);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeIn, 3, 0.33f, ""}}));
    // Bits the masks lack and phases other than 0 and 1.
    sequencer.Trigger(S::kLand, Bit(1), 0.0f);
    sequencer.Trigger(S::kLand, 0x1, 0.0f);
    EXPECT_TRUE(Take().empty());
    sequencer.Trigger(2, Bit(5), 0.0f);
    EXPECT_EQ(sequencer.GetPhase(), S::kIdle);
    sequencer.Update(10.0f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ShuttleEffectSequencerTest, TheShuttleRecordOwnsItsSequencer) {
    Standard();
    OrbitalShuttleInfo info;
    EXPECT_EQ(info.animTimeOffset, -1.0f);
    EXPECT_EQ(info.slot, -1);
    info.sequencer = std::make_unique<ShuttleEffectSequencer>();
    info.sequencer->Setup(package, &record, 10.0f, 10.0f, 10.0f, 10.0f, &queue);
    info.sequencer->Trigger(S::kLaunch, Bit(2), 0.0f);
    Take();
    info.sequencer->Reset();
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 1, 0.33f, ""}}));
    EXPECT_EQ(info.sequencer->GetPhase(), S::kIdle);
}

}  // namespace
