// The command uplink's markers and layer switches on the overhead map: the
// server's position events through the uplink handler and the game
// session's HUD rows into the map's "top_command" layer.
#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/game/links/UplinkHandler.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"

namespace {

constexpr uint32_t kUplinkZone = 4;
constexpr int32_t kRadarIcon = 12;    // "Radar" of the map's image table
constexpr int32_t kCircleImage = 29;  // "CircleImage"

class OverheadMapUplinkMarkersTest : public hudtest::HUDFixture {
protected:
    OverheadMapUplinkMarkersTest() {
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        // The handler reaches the HUD as in the program: through the
        // session's HUD rows.
        game->SetHud(hud->GetGameHud());
        UplinkHandler::Instance().Reset();
    }
    ~OverheadMapUplinkMarkersTest() override {
        UplinkHandler::Instance().Reset();
        game->SetHud(&this->GameParts::hud);
    }
    void SetUp() override {
        ASSERT_NE(map, nullptr);
        map->ShowZoneMap(kUplinkZone);
        map->SetShownContinent(kUplinkZone);
        ASSERT_EQ(map->GetCommandZone(), kUplinkZone);
    }
    static void Send(uint32_t kind, uint32_t markerId, float x, float y, int32_t icon, float radius,
                     int32_t duration, uint8_t flag) {
        UplinkPositionEvent event;
        event.SetKind(kind, markerId);
        event.SetMarker(x, y, 0.0f, static_cast<uint32_t>(icon) & 0xFFu, radius, 0.0f,
                        static_cast<uint32_t>(duration), 0, flag);
        UplinkHandler::Instance().HandlePositionEvent(event);
    }
    UIOverlayObject* Overlay(bool enemy, uint32_t markerId) const {
        UIOverlayLayer* layer = map->GetCommandSublayer(kUplinkZone, enemy ? 1 : 0);
        return layer != nullptr ? layer->FindChildByKey(markerId) : nullptr;
    }
    static UIOverlayImage* FirstImage(UIOverlayObject* overlay) {
        return overlay != nullptr ? static_cast<UIOverlayImage*>(
                                        overlay->FindChildByClass(UIOverlayImage::kClassId))
                                  : nullptr;
    }
    void Advance(uint32_t ms) { clock.Advance(ms); }

    OverheadMapUI* map = nullptr;
};

// A reveal (code 0) goes under its marker's overlay among the enemy marks,
// a friendly empire mark (code 1) among the friendly ones, an area (code 2)
// spans its radius; each lives for its duration, fading to nothing, in its
// colour.
TEST_F(OverheadMapUplinkMarkersTest, EachMarkerCodePutsItsTimedImageUnderItsOverlay) {
    // A layer switch first: the markers' lives count from it.
    Send(3, 7, 0.0f, 0.0f, 0, 0.0f, 0, 0);
    Send(0, 7, 1000.0f, 2000.0f, kRadarIcon, 0.0f, 60000, 0);
    Send(1, 8, 1100.0f, 2100.0f, -kRadarIcon, 0.0f, 40000, 1);
    Send(2, 9, 1200.0f, 2200.0f, kRadarIcon, 150.0f, 40000, 0);

    UIOverlayImage* reveal = FirstImage(Overlay(true, 7));
    UIOverlayImage* friendly = FirstImage(Overlay(false, 8));
    UIOverlayImage* area = FirstImage(Overlay(false, 9));
    ASSERT_NE(reveal, nullptr);
    ASSERT_NE(friendly, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Overlay(false, 7), nullptr);

    EXPECT_EQ(reveal->GetPosition().x, 1000.0f);
    EXPECT_EQ(reveal->GetPosition().y, 2000.0f);
    EXPECT_EQ(reveal->mStyle, map->GetMapImage(kRadarIcon));
    EXPECT_EQ(friendly->mStyle, map->GetMapImage(kRadarIcon));
    EXPECT_EQ(area->mStyle, map->GetMapImage(kCircleImage));
    EXPECT_EQ(area->mWorldExtent[UIOverlayImage::kLeft], -150.0f);
    EXPECT_EQ(area->mWorldExtent[UIOverlayImage::kTop], 150.0f);
    EXPECT_EQ(reveal->GetTimeRemaining(), 60000);
    EXPECT_EQ(friendly->GetTimeRemaining(), 40000);

    // Colours: the marker's own, times the pulse's white; a highlighted icon
    // (negative byte) is opaque where the others are at three quarters.
    EXPECT_EQ(reveal->GetColor(false) & 0xFFFFFFu, 0x00FFFFu);
    EXPECT_EQ(friendly->GetColor(false) & 0xFFFFFFu, 0x308E2Bu);
    EXPECT_EQ(area->GetColor(false) & 0xFFFFFFu, 0xC0C0C0u);
    const uint32_t revealAlpha = reveal->GetColor(false) >> 24;
    const uint32_t friendlyAlpha = friendly->GetColor(false) >> 24;
    EXPECT_GT(friendlyAlpha, revealAlpha);
    EXPECT_GT(revealAlpha, 0u);

    // Three quarters into the fade (at the pulse's full white) it is
    // fainter; at the end it is gone.
    Advance(30000 + 22500);
    const uint32_t fading = reveal->GetColor(false) >> 24;
    EXPECT_LT(fading, revealAlpha);
    EXPECT_GT(fading, 0u);
    Advance(7500);
    TransientObject::ProcessExpired();
    EXPECT_EQ(FirstImage(Overlay(true, 7)), nullptr);
}

// A marker whose time since the last switch exceeds its duration shows
// nothing; an icon the map lacks shows nothing; a layer switch clears the
// overlay's images.
TEST_F(OverheadMapUplinkMarkersTest, StaleAndUnknownMarkersShowNothingAndASwitchClears) {
    Send(4, 5, 0.0f, 0.0f, 0, 0.0f, 0, 0);
    Advance(5000);
    Send(1, 5, 100.0f, 100.0f, kRadarIcon, 0.0f, 4000, 0);  // its time has passed
    Send(1, 5, 100.0f, 100.0f, 90, 0.0f, 60000, 0);         // no such image
    EXPECT_EQ(FirstImage(Overlay(false, 5)), nullptr);

    Send(1, 5, 100.0f, 100.0f, kRadarIcon, 0.0f, 60000, 0);
    Send(1, 5, 200.0f, 200.0f, kRadarIcon, 0.0f, 60000, 0);
    ASSERT_NE(Overlay(false, 5), nullptr);
    EXPECT_EQ(Overlay(false, 5)->GetChildCount(), 2u);
    Send(4, 5, 0.0f, 0.0f, 0, 0.0f, 0, 0);
    EXPECT_EQ(Overlay(false, 5)->GetChildCount(), 0u);
}

// Codes 3 and 4 switch on option 9 (enemy marks) and 8 (friendly marks) in
// the set in force: the respawn set while choosing a respawn point, where
// both start off; the plain set has them on already, so nothing changes.
TEST_F(OverheadMapUplinkMarkersTest, LayerSwitchesTurnOnTheUplinkOptionsOfTheSetInForce) {
    ASSERT_TRUE(map->IsLayerOptionSetIn(8, false));
    ASSERT_TRUE(map->IsLayerOptionSetIn(9, false));
    map->SetModeFlags(OverheadMapUI::kModeRespawnSelect);
    ASSERT_FALSE(map->IsLayerOptionSetIn(9, true));
    Send(3, 1, 0.0f, 0.0f, 0, 0.0f, 0, 0);
    EXPECT_TRUE(map->IsLayerOptionSetIn(9, true));
    EXPECT_FALSE(map->IsLayerOptionSetIn(8, true));
    Send(4, 1, 0.0f, 0.0f, 0, 0.0f, 0, 0);
    EXPECT_TRUE(map->IsLayerOptionSetIn(8, true));
}

// The command sublayers show in commander mode for a player with the
// matching ability and option: friendly marks from command rank 1 (ability
// 1), enemy marks from rank 2 (ability 0).
TEST_F(OverheadMapUplinkMarkersTest, CommandSublayersFollowRankAndOptions) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* player = MakePlayer(20);
    ASSERT_NE(player, nullptr);
    hudPage->SetVisible(true);
    (void)map->SetVisible(true);
    map->SetInterstellarView(false);
    SetUp();
    UIOverlayLayer* enemy = map->GetCommandSublayer(kUplinkZone, 1);
    UIOverlayLayer* friendly = map->GetCommandSublayer(kUplinkZone, 0);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(friendly, nullptr);
    struct Case {
        uint32_t rank;
        bool enemyOption;
        bool enemy;
        bool friendly;
    };
    const Case cases[] = {
        {0, true, false, false},
        {1, true, false, true},
        {2, true, true, true},
        {2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        player->SetCommandRank(c.rank);
        map->SetModeFlags(c.rank > 0 ? uint32_t{OverheadMapUI::kModeCommander} : 0u);
        map->AssignLayerOptionIn(9, c.enemyOption, false);
        map->RefreshLayers();
        EXPECT_EQ(enemy->IsVisible(), c.enemy);
        EXPECT_EQ(friendly->IsVisible(), c.friendly);
    }
}

}  // namespace
