/*
 * Runs the whole Weather object the way the game would: a message brings storm cells, Update
 * evaluates them at the camera, and rain, snow, sky, lightning and sound follow. The fixture
 * supplies a recording device, a session link with a settable zone, and a clock that Run advances
 * together with the update step. Results are read from Weather's getters and its parts, or counted
 * as draw calls in the device's log. The fog tests call ComputeUnderwaterFog directly and need no
 * cells.
 */
#include <gtest/gtest.h>

#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/weather/CloudLayer.h"
#include "knclient/engine/weather/ParticleSet.h"
#include "knclient/engine/weather/Storm.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/engine/weather/WeatherAudio.h"
#include "knclient/engine/weather/WeatherLightning.h"
#include "knclient/engine/weather/WeatherTestSupport.h"
#include "knshare/zones/ZoneTable.h"

namespace {

using namespace weathertest;

// Plain fields behind the interface, so a test can change zone or switch to training while the
// weather keeps its pointer to the link.
class TestLink final : public WeatherSessionLink {
public:
    int32_t zone = 2;  // a temperate zone: rain
    bool training = false;
    int32_t GetZoneNumber() const override { return zone; }
    bool IsTrainingZone() const override { return training; }
};

// The weather over a recording device, the test clock and a link.
class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are shared by the whole process and some tests write maxYon, so they are
        // put back in TearDown, or later tests would depend on the order of running.
        saved = ClientSettings::Get().weatherFlags;
        savedDisplay = ClientSettings::Get().displayFlags;
        savedYon = ClientSettings::Get().maxYon;
        weather.InitializeWith(ServicesOn(d.device.get(), &modifier), nullptr,
                               [this] { return now; });
        weather.SetSessionLink(&link);
    }
    void TearDown() override {
        ClientSettings::Get().weatherFlags = saved;
        ClientSettings::Get().displayFlags = savedDisplay;
        ClientSettings::Get().maxYon = savedYon;
    }
    // A cell of the zone at map point (x, y) in world coordinates.
    StormCell CellAt(int32_t zone, float mapX, float mapY, uint8_t intensity, uint8_t radius) {
        float b[4];
        GetZoneWorldRect(zone, b);
        // Undoes the map's conversion, in which y is flipped: map point (4096, 2048) gives
        // fractions 0.5 and 0.75, which are then placed between the low and high corners of the
        // zone's rectangle.
        const float fx = mapX / 8192.0f, fy = 1.0f - mapY / 8192.0f;
        return {b[0] + fx * (b[2] - b[0]), b[1] + fy * (b[3] - b[1]), intensity, radius};
    }
    void Run(float seconds, float step = 0.05f) {
        // The small margin absorbs rounding in t, so Run(0.05f) does one update and not two. The
        // clock moves before Update, so the sounds see the time at the end of the step.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            now += uint32_t(step * 1000.0f);
            weather.Update(camera, step);
        }
    }
    // Heavy rain over the camera.
    void StartRain() {
        // Full intensity and the largest radius, centred on the camera; six seconds leave the
        // 5-second ramp time to climb.
        weather.ApplyWeatherMessage({}, {CellAt(2, camera.x, camera.y, 255, 255)});
        Run(6.0f);
    }

    RecordedDevice d;
    engine3d::TimeOfDayModifier modifier;
    uint32_t now = 1000;
    TestLink link;
    // Declared after the device, modifier, clock and link it points to, so it is destroyed before
    // them.
    Weather weather;
    Vector3d camera{4096, 4096, 50};
    uint32_t saved = 0, savedDisplay = 0;
    int32_t savedYon = 0;
};

TEST_F(WeatherTest, InitializationMakesEveryPartAndLeavesAFailedStormNull) {
    EXPECT_NE(weather.GetRainStorm(), nullptr);
    EXPECT_NE(weather.GetSnowStorm(), nullptr);
    EXPECT_NE(weather.GetSandStorm(), nullptr);
    EXPECT_NE(weather.GetClouds(), nullptr);
    EXPECT_NE(weather.GetLightning(), nullptr);
    EXPECT_NE(weather.GetAudio(), nullptr);
    Weather other;
    // The snow texture fails to load here, which costs this weather only its snow storm.
    other.InitializeWith(ServicesOn(d.device.get(), &modifier, "snow_64x64.dds"), nullptr,
                         [] { return 0u; });
    EXPECT_EQ(other.GetSnowStorm(), nullptr);
    EXPECT_NE(other.GetRainStorm(), nullptr);
    other.SetSessionLink(&link);
    link.zone = 6;  // arctic: snow, whose storm is missing
    other.ApplyWeatherMessage({}, {CellAt(6, 4096, 4096, 255, 255)});
    // The zone still counts as snowing without a storm object, so the update and the draw below
    // have to cope with the null pointer.
    other.Update(camera, 0.1f);
    EXPECT_TRUE(other.IsSnowActive());
    other.DrawPrecipitation(camera);
}

TEST_F(WeatherTest, IntensityAtTheCamera) {
    const std::vector<StormCell> full = {{0.5f, 0.5f, 255, 255}};
    EXPECT_FLOAT_EQ(Weather::ComputeIntensity(full, {4096, 4096, 0}), 1.0f);
    // A quarter of coverage or less gives nothing.
    const std::vector<StormCell> quarter = {{0.5f, 0.5f, 63, 255}};
    // 63 / 255 is about 0.247, just under the quarter.
    EXPECT_EQ(Weather::ComputeIntensity(quarter, {4096, 4096, 0}), 0.0f);
    const std::vector<StormCell> noRadius = {{0.5f, 0.5f, 255, 0}};
    EXPECT_EQ(Weather::ComputeIntensity(noRadius, {4096, 4096, 0}), 0.0f);
    // This cell's centre is at least a whole map side of 8192 away from the camera, outside even
    // the largest radius.
    const std::vector<StormCell> far = {{0.0f, 0.0f, 255, 255}};
    EXPECT_EQ(Weather::ComputeIntensity(far, {8192, 8192, 0}), 0.0f);
}

TEST_F(WeatherTest, ZoneZeroCountsAsZoneSix) {
    link.zone = 0;
    weather.ApplyWeatherMessage({}, {});
    EXPECT_EQ(weather.GetZone(), 6);
}

TEST_F(WeatherTest, HeavyRainRampsAndEnablesLightning) {
    StartRain();
    ASSERT_TRUE(weather.IsRainActive());
    EXPECT_FALSE(weather.IsSnowActive());
    EXPECT_FLOAT_EQ(weather.GetLastIntensity(), 1.0f);
    // Every evaluation starts the 5-second ramp again from where it stands.
    EXPECT_EQ(weather.GetRainStorm()->GetState(), Storm::kRising);
    // The target is 1 but may not be reached yet, so the test asks for a lower bound and for a sky
    // well down from its clear 200.
    EXPECT_GT(weather.GetRainStorm()->GetIntensity(), 0.7f);
    EXPECT_LT(weather.GetSkyVisibility(), 60);
    EXPECT_TRUE(weather.IsLightningEnabled());
    EXPECT_EQ(weather.GetLightningIntervalMs(), 10000);
    EXPECT_EQ(weather.GetLightningChance(), 1000);
    EXPECT_EQ(weather.GetCloseStrikeChance(), 350);
    EXPECT_EQ(weather.GetZoneStormCells().count(2), 1u);
    EXPECT_EQ(weather.GetZoneStormCells().count(14), 0u) << "orbital stations have no weather";
}

TEST_F(WeatherTest, EmptyCellListStopsEveryStormAtOnce) {
    StartRain();
    weather.ApplyWeatherMessage({}, {});
    // Time enough for the rain to end and the sky to return to 200.
    Run(2.6f);
    EXPECT_EQ(weather.GetRainStorm()->GetState(), Storm::kOff);
    EXPECT_EQ(weather.GetRainStorm()->GetIntensity(), 0.0f);
    EXPECT_EQ(weather.GetSkyVisibility(), 200);
    EXPECT_FALSE(weather.IsRainActive());
    EXPECT_FALSE(weather.IsLightningEnabled());
    EXPECT_TRUE(weather.GetClouds()->GetDome()->GetCells().empty());
}

TEST_F(WeatherTest, SnowAndSandEndLightning) {
    StartRain();
    ASSERT_TRUE(weather.IsLightningEnabled());
    // Rain is still running when the zone changes; the next message and two updates must switch to
    // snow and take the lightning away with the rain.
    link.zone = 6;  // arctic
    weather.ApplyWeatherMessage({}, {CellAt(6, camera.x, camera.y, 255, 255)});
    Run(0.1f);
    EXPECT_TRUE(weather.IsSnowActive());
    EXPECT_FALSE(weather.IsLightningEnabled());
}

TEST_F(WeatherTest, ShelterFadesPrecipitationAndTheWeatherVolume) {
    StartRain();
    CWeatherAudio& audio = *weather.GetAudio();
    // Two separate flags: player sheltered with the camera indoors mutes the weather, sheltered
    // with the camera outdoors gives 0.35, and a player in the open gives 1. The last change takes
    // 1000 ms, the others 500.
    weather.SetPlayerSheltered(true);
    weather.SetCameraOutdoors(false);
    Run(0.05f);
    EXPECT_FALSE(weather.IsPrecipitationVisible());
    EXPECT_EQ(audio.GetMasterTarget(), 0.0f);
    EXPECT_EQ(audio.GetMasterFadeMs(), 500u);
    Run(0.05f);
    EXPECT_NEAR(weather.GetRainStorm()->GetVisibility(), 0.0f, 1e-5) << "faded over 0.1 s";
    // At zero visibility nothing may be submitted, not even an invisible draw.
    d.recorder->ClearLog();
    weather.DrawPrecipitation(camera);
    EXPECT_EQ(d.recorder->Count("DrawIndexedPrimitive"), 0u);

    weather.SetCameraOutdoors(true);
    Run(0.05f);
    EXPECT_TRUE(weather.IsPrecipitationVisible());
    EXPECT_FLOAT_EQ(audio.GetMasterTarget(), 0.35f);
    EXPECT_EQ(audio.GetMasterFadeMs(), 500u);
    weather.SetPlayerSheltered(false);
    Run(0.05f);
    EXPECT_FLOAT_EQ(audio.GetMasterTarget(), 1.0f);
    EXPECT_EQ(audio.GetMasterFadeMs(), 1000u);
}

TEST_F(WeatherTest, TrainingZoneDrawsNoCloudsOrRain) {
    StartRain();
    d.recorder->ClearLog();
    weather.DrawSky(camera, 0.05f);
    weather.DrawPrecipitation(camera);
    // Three draws for the clouds and one for the rain; the bound leaves room for other sky layers.
    EXPECT_GE(d.recorder->Count("DrawIndexedPrimitive"), 4u) << "clouds and rain outside training";
    link.training = true;
    Run(0.05f);
    d.recorder->ClearLog();
    weather.DrawSky(camera, 0.05f);
    weather.DrawPrecipitation(camera);
    EXPECT_EQ(d.recorder->Count("DrawIndexedPrimitive"), 0u);
}

TEST_F(WeatherTest, UnderwaterFog) {
    struct Case {
        float cameraZ;
        float yon, start, end;
        int32_t state;
    };
    // At height 7 the values lie halfway between the water's and those passed in: yon (100 + 1000)
    // / 2 = 550, start 0.25, end 0.55. At 20 the passed values come back unchanged.
    for (const Case c : {Case{5.0f, 100.0f, 0.0f, 0.1f, Weather::kUnderFluid},
                         Case{7.0f, 550.0f, 0.25f, 0.55f, Weather::kInBand},
                         Case{20.0f, 1000.0f, 0.5f, 1.0f, Weather::kAboveFluid}}) {
        // The function reads and overwrites these, so they start afresh for every case.
        float yon = 1000.0f, start = 0.5f, end = 1.0f;
        uint32_t colour = 0xFFFFFFFFu;
        // High enough that the cap on yon does not show in these cases.
        ClientSettings::Get().maxYon = 4096;
        weather.ComputeUnderwaterFog({0, 0, c.cameraZ}, yon, start, end, colour, 8.0f);
        EXPECT_FLOAT_EQ(yon, c.yon) << c.cameraZ;
        EXPECT_FLOAT_EQ(start, c.start) << c.cameraZ;
        EXPECT_FLOAT_EQ(end, c.end) << c.cameraZ;
        EXPECT_EQ(weather.GetUnderwaterState(), c.state) << c.cameraZ;
        EXPECT_EQ(colour, weather.GetFogColour());
    }
    // Fully under water the fog takes the water's tint.
    float yon = 1000.0f, start = 0.5f, end = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    weather.ComputeUnderwaterFog({0, 0, 5.0f}, yon, start, end, colour, 8.0f);
    EXPECT_EQ(colour, 0xFE070F14u);
    // Never beyond max_yon.
    ClientSettings::Get().maxYon = 300;
    // Yon is reset, since the call before lowered it. The blend would again give 550, which the
    // setting cuts to 300.
    yon = 1000.0f;
    weather.ComputeUnderwaterFog({0, 0, 7.0f}, yon, start, end, colour, 8.0f);
    EXPECT_EQ(yon, 300.0f);
}

TEST_F(WeatherTest, LavaFogIsNearer) {
    ClientSettings::Get().maxYon = 4096;
    weather.SetFluidProbe(
        [](const Vector3d&, const Vector3d&, uint32_t mask, float& z, int32_t& surface) {
            EXPECT_EQ(mask, 8u);
            // The probe's surface replaces the water height of 8 passed below: a camera at 20 is
            // above 8 but under 30, so it counts as submerged. The view then ends at 10, against
            // 100 in water.
            z = 30.0f;
            surface = Weather::kLavaSurface;
            return true;
        });
    float yon = 1000.0f, start = 0.5f, end = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    weather.ComputeUnderwaterFog({0, 0, 20.0f}, yon, start, end, colour, 8.0f);
    EXPECT_EQ(yon, 10.0f);
    EXPECT_EQ(weather.GetUnderwaterState(), Weather::kUnderFluid);
}

TEST_F(WeatherTest, StopSilencesAndClears) {
    StartRain();
    weather.Stop();
    // No update runs after Stop, so the storm must be off and the sky clear at once, without a
    // fade.
    EXPECT_EQ(weather.GetRainStorm()->GetState(), Storm::kOff);
    EXPECT_EQ(weather.GetSkyVisibility(), 200);
    EXPECT_TRUE(weather.GetClouds()->GetDome()->GetCells().empty());
}

TEST_F(WeatherTest, DeviceObjectsGoAndComeBack) {
    // Releasing and restoring the device objects must leave the storms usable: the rain started
    // afterwards still goes out in a single draw call.
    EXPECT_EQ(weather.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(weather.RestoreDeviceObjects(), 0);
    StartRain();
    d.recorder->ClearLog();
    weather.DrawPrecipitation(camera);
    EXPECT_EQ(d.recorder->Count("DrawIndexedPrimitive"), 1u);
}

}  // namespace
