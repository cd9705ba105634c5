/*
 * Loads light setups from script records and checks their parsing, their timed cycles, the choice
 * of dynamic lights for each frame and the blending of a day's sun from timed keys. Records have
 * to be registered before the lookup that reads them. Light selection is judged both by the
 * returned count and by the enable calls logged by the device. The time-of-day fixture builds on
 * the plain light fixture and shares its light factory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MaterialTestSupport.h"
#include "game_engine/TimeOfDayCycle.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/resources/DynamicLightFactory.h"

namespace engine3d::test {
namespace {

class LightTest : public ::testing::Test, public MaterialFixture {
protected:
    LightFactory& Lights() {
        // Made on first use and then reused, so setups found by a test and the objects built on
        // them share one factory.
        if (lights == nullptr) {
            lights = std::make_unique<LightFactory>(core.get());
        }
        return *lights;
    }
};

TEST_F(LightTest, AttenuationZeroAndDirectionCommands) {
    Record("light3d", "lamp",
           "lc_begin lamp\nlc_attenuation0 0\nlc_direction 0 0 0\nlc_type nosuch\n"
           "lc_range 2 3\nlc_end\n");
    LightSetup* lamp = Lights().FindLight("lamp", false);
    ASSERT_NE(lamp, nullptr);
    // An attenuation of 0 reads back as 1, and a zero direction, which has no length to normalise,
    // as the x axis. The unknown type and the range with two values leave the light directional
    // with a range of 1.
    EXPECT_FLOAT_EQ(lamp->attenuation[0], 1.0f);
    EXPECT_NEAR(lamp->direction[0], 1.0f, 1e-6f);
    EXPECT_NEAR(lamp->direction[1], 0.0f, 1e-6f);
    EXPECT_NEAR(lamp->direction[2], 0.0f, 1e-6f);
    EXPECT_EQ(lamp->type, LightSetup::kDirectional);
    EXPECT_FLOAT_EQ(lamp->range, 1.0f);
    EXPECT_EQ(Lights().FindLight("absent", false), nullptr);
}

TEST_F(LightTest, ALightCycleHoldsFadesHoldsAndFadesBack) {
    Record("light3d", "night", "lc_begin night\nlc_diffuse ff000000\nlc_end\n");
    Record("light3d", "day",
           "lc_begin day\nlc_diffuse ffffffff\nlc_light_cycle night 10 5 20\nlc_end\n");
    LightSetup* day = Lights().FindLight("day", false);
    LightSetup* night = Lights().FindLight("night", false);
    ASSERT_NE(day, nullptr);
    // Hold 10, fade 5, hold the other light 20, fade back 5: 40 seconds in all.
    EXPECT_FLOAT_EQ(day->cyclePeriod, 40.0f);
    EXPECT_EQ(day->GetCurrent(5.0f), day);
    // 12.5 is halfway through the fade from 10 to 15, so white and black mix to 0.5. During a hold
    // the setup itself is returned; during a fade it is a separate blended one.
    LightSetup* halfway = day->GetCurrent(12.5f);
    EXPECT_NE(halfway, day);
    EXPECT_NEAR(halfway->diffuse[0], 0.5f, 1e-5f);
    EXPECT_EQ(day->GetCurrent(30.0f), night);
    // The fade back runs from 35 to 40, so 37.5 is again the middle.
    EXPECT_NEAR(day->GetCurrent(37.5f)->diffuse[0], 0.5f, 1e-5f);
    uint32_t colour;
    float yon, start, end;
    night->type = LightSetup::kPoint;
    EXPECT_FALSE(night->GetFog(colour, yon, start, end));
}

TEST_F(LightTest, TheFourNearestLightsAreSelected) {
    Record("light3d", "spark", "lc_begin spark\nlc_type point\nlc_range 100\nlc_end\n");
    LightSetup* spark = Lights().FindLight("spark", false);
    DynamicLightFactory dynamic(*core, Lights());
    // The nearest light is added last, so keeping the first four would fail; the one at distance 4
    // has to give way.
    const float distances[] = {1, 2, 3, 4, 0.5f};
    for (float d : distances) {
        ASSERT_TRUE(dynamic.AddTimedLight(spark, Vector3d{0, 0, d}, 10.0f));
    }
    EXPECT_EQ(dynamic.UpdateAndSelect(0.1f), 4);
    std::vector<float> selected;
    for (DynamicLight* light : dynamic.GetSelection()) {
        selected.push_back(light->frame.GetTranslation().z);
    }
    // Sorted because the test asks only which lights were chosen, not their order.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<float>{0.5f, 1, 2, 3}));
}

TEST_F(LightTest, WithTwoLightsDeviceLights3And4AreDisabledEveryFrame) {
    Record("light3d", "spark", "lc_begin spark\nlc_type point\nlc_range 100\nlc_end\n");
    LightSetup* spark = Lights().FindLight("spark", false);
    DynamicLightFactory dynamic(*core, Lights());
    ASSERT_TRUE(dynamic.AddTimedLight(spark, Vector3d{0, 0, 1}, 10.0f));
    // An effect light is only created here; it takes part in a frame after AddFrameLight has
    // listed it, as done further down.
    ASSERT_NE(dynamic.AddEffectLight(spark, Vector3d{0, 0, 2}), nullptr);
    for (int frame = 0; frame < 2; ++frame) {
        recorder->ClearLog();
        EXPECT_EQ(dynamic.UpdateAndSelect(0.1f),
                  1);  // the effect light is not in this frame's list
        std::set<int> disabled;
        for (const auto& call : recorder->CallsOf("LightEnable")) {
            // The first argument is the device light's number, the second whether it is switched
            // on.
            if (call.args[1] == 0) {
                disabled.insert(int(call.args[0]));
            }
        }
        // With a single light chosen, others may be disabled too, so this asks only that 3 and 4
        // are among them. With two chosen, the check below demands exactly 3 and 4.
        EXPECT_TRUE(disabled.count(3) && disabled.count(4)) << "frame " << frame;
    }
    DynamicLight* carried = dynamic.AddEffectLight(spark, Vector3d{0, 0, 3});
    ASSERT_TRUE(dynamic.AddFrameLight(carried));
    recorder->ClearLog();
    EXPECT_EQ(dynamic.UpdateAndSelect(0.1f), 2);
    std::set<int> disabled;
    for (const auto& call : recorder->CallsOf("LightEnable")) {
        if (call.args[1] == 0) {
            disabled.insert(int(call.args[0]));
        }
    }
    EXPECT_EQ(disabled, (std::set<int>{3, 4}));
}

class TimeOfDayTest : public LightTest {
protected:
    void SetUp() override {
        Record("light3d", "dawn", "lc_begin dawn\nlc_diffuse ff000000\nlc_end\n");
        Record("light3d", "dusk", "lc_begin dusk\nlc_diffuse ffff0000\nlc_end\n");
        // The last two keys are malformed, one with an hour of 25 and one with no time, and must
        // be skipped. That leaves black at 6am and red at 6pm, on which the expected blends rest.
        Record("timeofday", "earth",
               "tod_begin earth\ntod_time dawn 6am 0\ntod_time dusk 6pm 0\ntod_time dusk 25pm 0\n"
               "tod_time dusk\ntod_end\n");
        cycle = std::make_unique<TimeOfDayCycle>(*core, Lights());
        cycle->Load("earth");
    }
    // The red of the blended sun at hour h.
    float RedAt(float hour) {
        cycle->SetTime(hour * 3600.0f);
        // No time passes in this update, so the blend is taken at exactly the hour just set.
        cycle->Update(0, true);
        return cycle->GetOutput().diffuse[0];
    }
    std::unique_ptr<TimeOfDayCycle> cycle;
};

TEST_F(TimeOfDayTest, KeysBlendAroundTheClockAndWrapAtMidnight) {
    EXPECT_NEAR(RedAt(12), 0.5f, 1e-5f);
    // 3am is 9 of the 12 hours from dusk to dawn, so red has fallen from 1 to 0.25.
    EXPECT_NEAR(RedAt(3), 0.25f, 1e-5f);  // three quarters of the way from 6pm to 6am
    EXPECT_NEAR(RedAt(6), 0.0f, 1e-5f);
    EXPECT_EQ(core->GetCurrentLight(), &cycle->GetOutput());
    // 90000 seconds is 25 hours and wraps to 1am. That is 7 of the 12 hours after 6pm, leaving
    // 5/12 of the red.
    cycle->SetTime(90000);
    cycle->Update(0, true);
    EXPECT_FLOAT_EQ(cycle->GetTime(), 3600.0f);
    EXPECT_NEAR(cycle->GetOutput().diffuse[0], 5.0f / 12.0f, 1e-5f);
}

TEST_F(TimeOfDayTest, AModifierTintsTheSun) {
    TimeOfDayModifier& m = cycle->GetModifier();
    m.diffuse.op = 3;
    m.diffuse.v[0] = 1;
    m.diffuse.v[1] = 0;
    m.diffuse.v[2] = 0;
    m.diffuse.v[3] = 1;
    // Called for its update, which applies the modifier; it must follow the assignments above.
    // Plain noon has a red of 0.5, so the 1.0 below shows the modifier at work.
    RedAt(12);
    const LightSetup& sun = cycle->GetOutput();
    EXPECT_FLOAT_EQ(sun.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(sun.diffuse[1], 0.0f);
    EXPECT_FLOAT_EQ(sun.diffuse[2], 0.0f);
    EXPECT_FLOAT_EQ(sun.diffuse[3], 1.0f);
}

}  // namespace
}  // namespace engine3d::test
