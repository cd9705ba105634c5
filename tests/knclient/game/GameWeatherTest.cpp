// The world session's weather message reaches the weather through the
// display receiver the program installs.
#include "knclient/game/links/GameWeather.h"

#include <gtest/gtest.h>

#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knshare/zones/ZoneTable.h"

namespace {

// Sends a storm and a cloud through the social message router and GameSocialDisplay into the
// weather, with a session link that always answers zone 2 and training zone, and checks what the
// weather keeps.
class FixedZone final : public WeatherSessionLink {
public:
    int32_t GetZoneNumber() const override { return 2; }
    bool IsTrainingZone() const override { return true; }
};

TEST(GameWeatherTest, TheRoutedWeatherMessageReachesTheWeather) {
    Weather weather;
    FixedZone zone;
    weather.SetSessionLink(&zone);
    GameSocialDisplay display(weather);
    SocialReceivers receivers;
    receivers.display = &display;
    SocialMessageRouter router(receivers);

    float b[4];
    GetZoneWorldRect(2, b);
    WeatherMessage message;
    // The storm sits at the centre of the zone's rectangle, so its zone-relative position is 0.5,
    // 0.5 whatever size the rectangle has.
    message.AddStorm({(b[0] + b[2]) / 2, (b[1] + b[3]) / 2, 200, 300});
    message.AddCloud({2, 0, 0, 8.0f, -4.0f});
    router.Handle(message);

    ASSERT_EQ(weather.GetStormCells().size(), 1u);
    EXPECT_EQ(weather.GetStormCells()[0].intensity, 200);
    // 300 does not fit in eight bits: 300 - 256 leaves a radius of 44.
    EXPECT_EQ(weather.GetStormCells()[0].radius, 300 & 0xFF) << "an 8-bit field";
    const auto& cells = weather.GetZoneStormCells().at(2);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NEAR(cells[0].x, 0.5f, 1e-5);
    EXPECT_NEAR(cells[0].y, 0.5f, 1e-5);
    EXPECT_EQ(weather.GetZone(), 2);
    EXPECT_FALSE(weather.IsWeatherAllowed()) << "a training zone";
    EXPECT_FLOAT_EQ(weather.GetCloudDriftU(), 8.0f / (b[2] - b[0]));
    // V changes its sign on the way, -4 becoming 4 over the zone's height, while U keeps its own.
    EXPECT_FLOAT_EQ(weather.GetCloudDriftV(), 4.0f / (b[3] - b[1]));
}

}  // namespace
