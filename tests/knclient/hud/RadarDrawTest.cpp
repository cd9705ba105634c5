#include <gtest/gtest.h>

#include <cmath>

#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/radar/Radar.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/widgets/UIText.h"

namespace {

constexpr uint32_t kIthran = 4;
constexpr float kMiddle = 4096.0f;

RadarObjectFacts Soldier(int32_t empire, float dx, float dy) {
    RadarObjectFacts soldier;
    soldier.classId = ObjectClassId::Avatar;
    soldier.empire = empire;
    soldier.x = kMiddle + dx;
    soldier.y = kMiddle + dy;
    return soldier;
}

// The HUD's radar on the sample markup, bound to the HUD's map window.
class RadarDrawTest : public hudtest::HUDFixture {
protected:
    RadarDrawTest() {
        radar = hud != nullptr ? hud->GetWindowAs<Radar>(HUDRole::kRadar) : nullptr;
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        coverage.empire = 1;
    }
    UIOverlayLayer* Sublayer(uint32_t zone, int32_t index) {
        return map->GetProximitySublayer(zone, index);
    }

    Radar* radar = nullptr;
    OverheadMapUI* map = nullptr;
    RadarCoverage coverage;
};

TEST_F(RadarDrawTest, BlipsArePoolImagesInTheZoneMapsProximityLayers) {
    ASSERT_NE(radar, nullptr);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(radar->GetMapWindow(), map);
    UIOverheadMap* widget = radar->GetMapWidget();
    ASSERT_NE(widget, nullptr);
    radar->ShowMapAt(kIthran, kMiddle, kMiddle);
    // The zone's map, centred on the player, twice the range across the
    // widget's 160 pixels.
    ASSERT_EQ(widget->GetMap(), map->GetZoneMap(kIthran));
    EXPECT_EQ(widget->GetMap()->center[0], kMiddle);
    EXPECT_EQ(widget->GetMap()->center[1], kMiddle);
    EXPECT_FLOAT_EQ(radar->GetMapScale(), 400.0f / 160.0f);
    EXPECT_EQ(widget->GetMap()->mode, 1);
    auto* grid = static_cast<UIText*>(
        radar->GetWidget()->GetObjectFromPathTyped("MapPage.GridLocation", UITypeId::Text));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetLocalText(), u"K10");

    RadarObjectFacts carrier = Soldier(2, -30.0f, 0.0f);
    carrier.carriesBall = true;
    RadarObjectFacts flag;
    flag.classId = ObjectClassId::CaptureFlag;
    flag.empire = 1;
    flag.x = kMiddle + 10.0f;
    flag.y = kMiddle;
    radar->PlaceBlips({Soldier(1, 0.0f, 50.0f), carrier, flag}, coverage, {}, false, false, false);
    radar->DrawBlips(kIthran);
    // The friend: one image under "proximity_radar" at its position, the
    // soldier blip's style at X = Y = 0.2 of its 48 pixels.
    UIOverlayImage* first = radar->GetPoolImage(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(), Sublayer(kIthran, 3));
    EXPECT_EQ(first->mStyle, map->FindBlipImage("soldier"));
    EXPECT_EQ(first->GetPosition().x, kMiddle);
    EXPECT_EQ(first->GetPosition().y, kMiddle + 50.0f);
    EXPECT_FLOAT_EQ(first->mWorldExtent[UIOverlayImage::kTop], 4.8f);
    EXPECT_FLOAT_EQ(first->mPixelExtent[UIOverlayImage::kLeft], -4.8f);
    EXPECT_TRUE(first->IsVisible());
    // The ball carrier: its capture pulse first (pulsing in scale), then its
    // blip; both in the radar sublayer.  The flag goes to the capture one.
    UIOverlayImage* pulse = radar->GetPoolImage(1);
    UIOverlayImage* carried = radar->GetPoolImage(2);
    EXPECT_EQ(pulse->GetParent(), Sublayer(kIthran, 3));
    EXPECT_TRUE(pulse->GetScaleFlash().IsAnimating());
    EXPECT_FALSE(carried->GetScaleFlash().IsAnimating());
    EXPECT_EQ(carried->GetPosition().x, kMiddle - 30.0f);
    EXPECT_EQ(radar->GetPoolImage(4)->GetParent(), Sublayer(kIthran, 4));
    EXPECT_EQ(radar->GetShownImageCount(), 5u);
    EXPECT_TRUE(radar->GetRadarAlert());

    // Jammed: no image shows; the alert keeps its last value.
    radar->PlaceBlips({Soldier(1, 0.0f, 50.0f)}, coverage, {}, false, true, false);
    radar->DrawBlips(kIthran);
    EXPECT_EQ(radar->GetShownImageCount(), 0u);
    EXPECT_TRUE(radar->GetRadarAlert());
}

TEST_F(RadarDrawTest, ThePoolCapsImagesAndAnotherZoneTakesThemAlong) {
    ASSERT_NE(radar, nullptr);
    radar->ShowMapAt(kIthran, kMiddle, kMiddle);
    std::vector<RadarObjectFacts> crowd(200, Soldier(1, 5.0f, 5.0f));
    radar->PlaceBlips(crowd, coverage, {}, false, false, false);
    radar->DrawBlips(kIthran);
    EXPECT_EQ(radar->GetBlips().size(), Radar::kBlipPool);
    EXPECT_EQ(radar->GetShownImageCount(), Radar::kBlipPool);
    // Moving onto another zone's map lets go of the old map's layers.
    uint32_t other = 0;
    for (int32_t zone : GetZoneNumberList()) {
        other = zone != static_cast<int32_t>(kIthran) && other == 0 ? static_cast<uint32_t>(zone)
                                                                    : other;
    }
    ASSERT_NE(map->GetZoneMap(other), nullptr);
    radar->ShowMapAt(other, kMiddle, kMiddle);
    EXPECT_EQ(radar->GetShownImageCount(), 0u);
    EXPECT_EQ(Sublayer(kIthran, 3)->GetChildCount(), 0u);
}

TEST(RadarFinder, TurnsTowardsTheTargetAgainstTheHeadingWhenRotating) {
    const struct {
        float dx;
        float dy;
        int32_t heading;
        bool rotate;
        float turns;
    } cases[] = {
        {0.0f, 10.0f, 0, false, 0.0f},     // north: straight up
        {10.0f, 0.0f, 0, false, 0.25f},    // east: a quarter turn
        {-10.0f, 0.0f, 0, false, 0.75f},   // west
        {0.0f, -10.0f, 0, false, 0.5f},    // south
        {0.0f, 10.0f, 4096, true, 0.0f},   // facing north, turning with him
        {0.0f, 10.0f, 8192, true, 0.25f},  // facing west: north is to the right
        {10.0f, 0.0f, 4096, true, 0.25f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(radar::FinderRotation(c.dx, c.dy, c.heading, c.rotate), c.turns, 1e-4f)
            << c.dx << " " << c.dy << " " << c.heading;
    }
}

TEST(RadarSquadRing, ShownAndColouredByRangeStateAndPulse) {
    radar::AllowRingPeriodRecompute();
    radar::RadarRingInput in;
    in.width = 160;
    in.height = 160;
    bool wrapped = false;
    bool restart = false;
    // Still: range 0 hides it; 1 shows A, 2 shows B, at full size.
    const struct {
        int32_t choice;
        int32_t state;
        bool shown;
        uint32_t colour;
    } still[] = {{1, 0, false, 0}, {1, 1, true, 0xFF004080u}, {2, 2, true, 0xFF000080u}};
    for (const auto& c : still) {
        in.colourChoice = c.choice;
        in.rangeState = c.state;
        const RadarRingLook look = radar::SquadRingLook(in, wrapped, restart);
        EXPECT_EQ(look.shown, c.shown) << c.state;
        EXPECT_EQ(look.colour, c.colour) << c.state;
        EXPECT_EQ(look.width, 160);
        EXPECT_EQ(look.x, 0);
    }
    // Flashing at the pulse's peak (a quarter of the 2 s period): range 2
    // grows to almost twice its size about the centre, in B at alpha 255.
    in.flashing = true;
    in.rangeState = 2;
    in.t2 = 0.5f;
    RadarRingLook look = radar::SquadRingLook(in, wrapped, restart);
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.colour, 0xFF000080u);
    EXPECT_EQ(look.width, 319);
    EXPECT_EQ(look.x, -80);
    // Range 1 blends A towards B by the pulse instead of growing.
    in.rangeState = 1;
    look = radar::SquadRingLook(in, wrapped, restart);
    EXPECT_EQ(look.width, 160);
    EXPECT_EQ(look.colour, 0xFF000080u);
    // Range 0 flashing: colour choice 1 is A, any other none.
    in.rangeState = 0;
    in.colourChoice = 3;
    look = radar::SquadRingLook(in, wrapped, restart);
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.colour & 0x00FFFFFFu, 0u);
    // The pulse's trough sets the wrap mark (alpha 0); its next rise clears
    // it and starts the pulse over.
    in.rangeState = 2;
    in.t2 = 1.5f;
    look = radar::SquadRingLook(in, wrapped, restart);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(look.colour >> 24, 0u);
    EXPECT_EQ(look.width, 160);
    in.t2 = 2.0f;
    (void)radar::SquadRingLook(in, wrapped, restart);
    EXPECT_FALSE(wrapped);
    EXPECT_TRUE(restart);
}

}  // namespace
