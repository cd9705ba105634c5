// Waypoints over the real engine: the console's numbering, the flags'
// colours and names, the ground drop and the fades by plan distance.
#include "knclient/engine/WaypointRenderer.h"

#include <gtest/gtest.h>

#include "EngineFrontFixture.h"
#include "game_engine/Engine3d.h"

namespace {

using enginefront::test::EngineFrontFixture;

class WaypointRendererTest : public EngineFrontFixture {
protected:
    WaypointRenderer& Waypoints() { return *front->GetWaypoints(); }
    const WaypointMarker& Get(const char* name) {
        const WaypointMarker* marker = Waypoints().Find(InternName(name));
        // EXPECT records the failure and lets the test go on, so a valid object must still be
        // returned. The static blank marker outlives the call and keeps the reference good.
        EXPECT_NE(marker, nullptr) << name;
        static const WaypointMarker none;
        return marker != nullptr ? *marker : none;
    }
    // The view runs along +x from the eye with z up. Tests that compare screen positions depend on
    // this direction.
    void CameraAt(const Vector3d& eye) {
        engine->SetCamera(eye, eye + Vector3d(1, 0, 0), Vector3d(0, 0, 1));
    }
};

TEST_F(WaypointRendererTest, SixCreatesNumberOneToFiveThenOneAgain) {
    StartOnSample();
    // The counter is shared and keeps its value between tests, so it is reset to make the first
    // waypoint number one whatever ran before.
    WaypointRenderer::Counter() = 0;
    const char* names[] = {"w1", "w2", "w3", "w4", "w5", "w6"};
    for (const char* name : names) {
        EXPECT_TRUE(Run({"wc_create", name}));
    }
    const char* icons[] = {"one", "two", "three", "four", "five", "one"};
    // The numbers wrap after five, so the sixth name gets the same icon as the first.
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(Get(names[i]).iconName, icons[i]) << names[i];
    }
    // A taken name changes nothing; remove takes exactly one name.
    EXPECT_FALSE(Waypoints().Create(InternName("w1"), {5, 5, 5}, 0x20, 0));
    EXPECT_EQ(Waypoints().GetCount(), 6u);
    // Run returns true even though the extra word keeps the command from removing anything, so the
    // marker itself has to be checked.
    EXPECT_TRUE(Run({"wc_remove", "w1", "extra"}));
    EXPECT_TRUE(Waypoints().HasMarker(InternName("w1")));
    EXPECT_TRUE(Run({"wc_remove", "w1"}));
    EXPECT_FALSE(Waypoints().HasMarker(InternName("w1")));
    EXPECT_FALSE(Waypoints().RemoveMarker(InternName("w1")));
    Waypoints().RemoveAll();
    EXPECT_EQ(Waypoints().GetCount(), 0u);
}

TEST_F(WaypointRendererTest, FlagsChooseColoursNamesAndTheGroundDrop) {
    StartOnSample();
    // The drop needs ground to land on, which the sample provides.
    LoadSample();
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t colour;
        const char* marker;
        const char* model;
        const char* variant;
    };
    // With no flags the ol names are used. Adding 0x10 to 0x4 replaces the colour 0x800000 with
    // 0x00feca, and 0x10000 wins over 0x10 and takes the caller's colour.
    const Case cases[] = {
        {"plain", 0, 0x0000a0, "waypoint_personal_far", "ef_waypoint_personal", "ol"},
        {"au", 0x4, 0x800000, "waypoint_personal_far_au", "ef_waypoint_personal", "au"},
        {"zu_squad", 0x2 | 0x8, 0x1b0035, "waypoint_personal_far_zu", "ef_waypoint_squad", "zu"},
        {"au_help", 0x4 | 0x10, 0x00feca, "waypoint_personal_far_au", "ef_waypoint_personal", "au"},
        {"given", 0x1 | 0x10 | 0x10000, 0x123456, "waypoint_personal_far_ol",
         "ef_waypoint_personal", "ol"},
    };
    for (const Case& c : cases) {
        // Every case passes the same colour with a full top byte. The marker stores the lower
        // three bytes, so 0xFF123456 becomes 0x123456 in the last row.
        ASSERT_TRUE(Waypoints().AddMarker(InternName(c.name), {1030, 1040, 400}, c.flags,
                                          0xFF123456u));
        const WaypointMarker& marker = Get(c.name);
        EXPECT_EQ(marker.colour, c.colour) << c.name;
        EXPECT_STREQ(marker.markerName, c.marker) << c.name;
        EXPECT_STREQ(marker.modelName, c.model) << c.name;
        EXPECT_STREQ(marker.variant, c.variant) << c.name;
        EXPECT_TRUE(marker.wantsMarker);
        // Dropped from 500 to the sample's ground at height 100.
        EXPECT_FLOAT_EQ(marker.position.z, 100.0f) << c.name;
    }
    // Inside: the height as given and no distant marker.
    ASSERT_TRUE(Waypoints().AddMarker(InternName("inside"), {1030, 1040, 333}, 0x20, 0));
    EXPECT_FLOAT_EQ(Get("inside").position.z, 333.0f);
    EXPECT_FALSE(Get("inside").wantsMarker);
    EXPECT_TRUE(Get("inside").wantsModel);
    ASSERT_TRUE(Waypoints().AddMarker(InternName("bare"), {0, 0, 0}, 0x100000 | 0x20, 0));
    // With 0x20 alone the model was still wanted, so it is 0x100000 that turns it off here.
    EXPECT_FALSE(Get("bare").wantsMarker || Get("bare").wantsModel);
}

TEST_F(WaypointRendererTest, TheMarkerFadesInAndTheModelOutByPlanDistance) {
    StartOnSample();
    // 0x20 keeps the given height, so this test can do without the sample's ground.
    ASSERT_TRUE(Waypoints().Create(InternName("fade"), {0, 0, 10}, 0x20, 0));
    struct Case {
        float distance;
        int32_t marker, model;
    };
    // The marker's alpha is distance / 150 * 255, cut to a whole number, and the model gets the
    // rest up to 255. At 75 units that is 127.5, so 127 and 128; at 149 it is 253 and 2. From 150
    // on the marker stays at 255 and the model's -1 stands for not drawn.
    for (const Case& c : {Case{30, 51, 204}, Case{75, 127, 128}, Case{0, 0, 255},
                          Case{149, 253, 2}, Case{150, 255, -1}, Case{400, 255, -1}}) {
        // Height does not count: the distance is in plan.
        CameraAt({c.distance, 0, 500});
        // Draw works out both alphas from the current camera, so the camera has to be moved first.
        Waypoints().Draw(0.02f);
        EXPECT_EQ(Get("fade").lastMarkerAlpha, c.marker) << c.distance;
        EXPECT_EQ(Get("fade").lastModelAlpha, c.model) << c.distance;
    }
    EXPECT_EQ(WaypointRenderer::MarkerAlphaAt(75.0f), 127);
}

TEST_F(WaypointRendererTest, TheIconIsA32PixelQuadAtTheProjectedPoint) {
    StartOnSample();
    ASSERT_TRUE(Waypoints().Create(InternName("icon"), {0, 0, 0}, 0x20 | 0x40, 0));
    CameraAt({-2000, 0, 1000});
    Waypoints().Draw(0.02f);
    const WaypointMarker& marker = Get("icon");
    ASSERT_TRUE(marker.iconDrawn);
    engine3d::ScreenPoint point;
    bool onScreen = false;
    // The icon is drawn 1000 units above the waypoint. That is level with the camera, which looks
    // along +x, so the point lies straight ahead. Projecting it through the engine with the same
    // camera avoids a fixed screen size in the test.
    const Vector3d above(0, 0, 1000);
    (void)engine->WorldToScreen(&above, &point, onScreen);
    EXPECT_TRUE(onScreen);
    EXPECT_FLOAT_EQ(marker.iconX, point.x);
    EXPECT_FLOAT_EQ(marker.iconY, point.y);
}

}  // namespace
