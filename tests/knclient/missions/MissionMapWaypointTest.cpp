// A mission's waypoints on the overhead map of the sample HUD: the flashing
// icon on the waypoint layer of the player's zone, and its removal with the
// waypoint and with the mission.
#include <gtest/gtest.h>

#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/missions/ClientMissionData.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/missions/MissionMapWaypoints.h"
#include "knclient/missions/SessionMissionHost.h"
#include "knclient/ui/overlay/UIOverlayClampedImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"

namespace {

// The session's host in a zone of the test's choosing.
class ZoneHost : public SessionMissionHost {
public:
    explicit ZoneHost(KorvaneGame* game) : SessionMissionHost(nullptr, nullptr, game) {}
    int32_t GetZone() override { return zone; }
    int32_t zone = 4;
};

class MissionMapWaypointTest : public hudtest::HUDFixture {
protected:
    MissionMapWaypointTest() : record(InternName("map_drill")), host(game.get()) {
        map = hud->GetOverheadMap();
    }
    UIOverlayLayer* Layer(uint32_t zone) const {
        return map != nullptr ? map->GetLayer(zone, MissionMapWaypoints::kWaypointLayer) : nullptr;
    }
    static StringRef Key(const char* name) {
        return InternName((std::string(Mission::kWaypointPrefix) + name).c_str());
    }

    ClientMissionData record;
    ZoneHost host;
    OverheadMapUI* map = nullptr;
};

TEST_F(MissionMapWaypointTest, AWaypointFlashesOnItsZonesMapUntilItOrItsMissionGoes) {
    ASSERT_NE(Layer(4), nullptr);
    const uint16_t before = Layer(4)->GetChildCount();
    auto mission = std::make_unique<Mission>(record, &host, MissionManager::Instance());
    ASSERT_TRUE(mission->AddWaypoint("beacon", Vector3d(1000, 2000, 30), 0xFF00FF00u, true));
    ASSERT_TRUE(mission->AddWaypoint("tower", Vector3d(1500, 2500, 30), 0xFFFF0000u, true));
    EXPECT_EQ(Layer(4)->GetChildCount(), before + 2);
    auto* icon = static_cast<UIOverlayClampedImage*>(Layer(4)->FindChildByName(Key("beacon")));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(host.GetMapWaypoints().Find(map, Key("beacon")), icon);
    // The map's waypoint icon, kept at the edge, its foot on the map point.
    EXPECT_EQ(icon->mStyle, map->GetMapImage(MissionMapWaypoints::kWaypointImage));
    EXPECT_EQ(icon->mClampMode, UIOverlayClampedImage::kBoxAlongRay);
    EXPECT_FLOAT_EQ(icon->mMargin, 5.0f);
    EXPECT_FLOAT_EQ(icon->mPixelExtent[UIOverlayImage::kTop], -2.0f);
    const float world[2] = {1000.0f, 2000.0f};
    float point[2] = {0.0f, 0.0f};
    map->WorldToMapPoint(world, point);
    EXPECT_FLOAT_EQ(icon->GetPosition().x, point[0]);
    EXPECT_FLOAT_EQ(icon->GetPosition().y, point[1]);
    // It flashes between white and the waypoint's colour.
    EXPECT_TRUE(icon->GetColorFlash(false).IsAnimating());
    // Removing the waypoint takes its icon along; the other stays.
    mission->RemoveWaypoint("beacon");
    EXPECT_EQ(Layer(4)->FindChildByName(Key("beacon")), nullptr);
    EXPECT_NE(Layer(4)->FindChildByName(Key("tower")), nullptr);
    // The mission's end takes the rest.
    mission.reset();
    EXPECT_EQ(Layer(4)->GetChildCount(), before);
    EXPECT_EQ(host.GetMapWaypoints().GetCount(), 0u);
}

TEST_F(MissionMapWaypointTest, WithoutAZoneMapTheWaypointStillStandsInTheWorld) {
    host.zone = 0;
    Mission mission(record, &host, MissionManager::Instance());
    EXPECT_TRUE(mission.AddWaypoint("beacon", Vector3d(1, 2, 3), 0xFF00FF00u, true));
    EXPECT_EQ(mission.GetWaypointCount(), 1u);
    EXPECT_EQ(host.GetMapWaypoints().GetCount(), 0u);
    mission.RemoveWaypoint("beacon");
}

}  // namespace
