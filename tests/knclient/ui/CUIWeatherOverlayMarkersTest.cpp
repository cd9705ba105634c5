// The weather widget's storms as markers on the overhead map's weather
// layer, built from the zone weather data of the last weather message.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "knclient/engine/weather/Weather.h"
#include "knclient/ui/overlay/CUIWeatherOverlay.h"
#include "knshare/zones/ZoneTable.h"

namespace weathermarkerstest_detail {

constexpr int32_t kZone = 6;

// The map window's layers as a record of what each zone holds.
class RecordingLayers : public UIWeatherMapLayers {
public:
    bool HasWeatherLayer(int32_t zone) const override { return zone == layerZone; }
    void ClearWeatherLayer(int32_t zone) override { markers[zone].clear(); }
    void AddWeatherMarker(int32_t zone, const UIWeatherMapMarker& marker) override {
        markers[zone].push_back(marker);
    }
    int32_t layerZone = kZone;
    std::map<int32_t, std::vector<UIWeatherMapMarker>> markers;
};

class WeatherMarkersTest : public ::testing::Test {
protected:
    static constexpr int32_t kZone = weathermarkerstest_detail::kZone;
    void SetUp() override { CUIWeatherOverlay::SetMapLayers(&layers); }
    void TearDown() override {
        CUIWeatherOverlay::SetMapLayers(nullptr);
        Weather::GetInstance().ApplyWeatherMessage({}, {});
    }
    // A storm at the fractions (fx, fy) of the zone's world rectangle.
    static StormCell StormAt(float fx, float fy, uint8_t intensity, uint8_t radius) {
        float rect[4];
        GetZoneWorldRect(kZone, rect);
        StormCell cell;
        cell.x = rect[0] + fx * (rect[2] - rect[0]);
        cell.y = rect[1] + fy * (rect[3] - rect[1]);
        cell.intensity = intensity;
        cell.radius = radius;
        return cell;
    }
    RecordingLayers layers;
};

}  // namespace weathermarkerstest_detail

using weathermarkerstest_detail::WeatherMarkersTest;

TEST_F(WeatherMarkersTest, EachStormOfTheZoneGivesADiscAndAnArrow) {
    Weather::GetInstance().ApplyWeatherMessage({}, {StormAt(0.25f, 0.5f, 255, 0)});
    UIRef<CUIWeatherOverlay> overlay = MakeUIRef<CUIWeatherOverlay>();
    // Wind along +y: a quarter turn, plus the arrow's eighth.
    overlay->SetWind(0.0f, 1.0f);
    overlay->SetZone(kZone);
    const std::vector<UIWeatherMapMarker>& placed = layers.markers[kZone];
    ASSERT_EQ(placed.size(), 2u);
    const UIWeatherMapMarker& disc = placed[0];
    const UIWeatherMapMarker& arrow = placed[1];
    EXPECT_FALSE(disc.arrow);
    EXPECT_NEAR(disc.position[0], 2048.0f, 0.5f);
    EXPECT_NEAR(disc.position[1], 8192.0f - 4096.0f, 0.5f);
    // Size 0: b = 640 map units either way.
    EXPECT_FLOAT_EQ(disc.corners[0], -640.0f);
    EXPECT_FLOAT_EQ(disc.corners[3], 640.0f);
    EXPECT_EQ(disc.colour, CUIWeatherOverlay::SeverityColour(1.0f, 255));
    EXPECT_TRUE(arrow.arrow);
    EXPECT_EQ(arrow.colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(arrow.corners[0], 0.0f);
    EXPECT_FLOAT_EQ(arrow.corners[1], 640.0f);
    EXPECT_FLOAT_EQ(arrow.corners[2], 640.0f);
    EXPECT_FLOAT_EQ(arrow.corners[3], 0.0f);
    EXPECT_NEAR(arrow.rotation, 0.375f, 1e-5f);
}

TEST_F(WeatherMarkersTest, ARefreshReplacesTheLayerAndAZoneWithoutOneGetsNothing) {
    Weather::GetInstance().ApplyWeatherMessage(
        {}, {StormAt(0.5f, 0.5f, 0, 255), StormAt(0.1f, 0.9f, 128, 128)});
    UIRef<CUIWeatherOverlay> overlay = MakeUIRef<CUIWeatherOverlay>();
    overlay->SetZone(kZone);
    ASSERT_EQ(layers.markers[kZone].size(), 4u);
    // Size 1: b = 2048.
    EXPECT_FLOAT_EQ(layers.markers[kZone][0].corners[2], 2048.0f);
    overlay->RefreshMapMarkers();
    EXPECT_EQ(layers.markers[kZone].size(), 4u);
    // The storms are gone: the refresh leaves the layer empty.
    Weather::GetInstance().ApplyWeatherMessage({}, {});
    overlay->RefreshMapMarkers();
    EXPECT_TRUE(layers.markers[kZone].empty());
    // A zone the map window has no weather layer for gets no markers.
    Weather::GetInstance().ApplyWeatherMessage({}, {StormAt(0.5f, 0.5f, 0, 0)});
    layers.layerZone = kZone + 1;
    overlay->RefreshMapMarkers();
    EXPECT_TRUE(layers.markers[kZone].empty());
    // The widget's end takes its zone's markers with it.
    layers.layerZone = kZone;
    overlay->RefreshMapMarkers();
    ASSERT_FALSE(layers.markers[kZone].empty());
    overlay.Reset();
    EXPECT_TRUE(layers.markers[kZone].empty());
}
