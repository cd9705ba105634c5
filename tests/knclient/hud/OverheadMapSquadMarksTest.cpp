// The squad handler's waypoint marks on the overhead map, the clicks that
// delete and set waypoints on them, and the map's strike and drop-pod
// target picking and the cavern clicks, on the sample markup.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/hud/map/OverheadMapSquadMarks.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/support/CodeCounter.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadMapMarks.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayBox.h"
#include "knclient/ui/overlay/UIOverlayClampedImage.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/zones/Waypoint.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"

namespace {

constexpr uint32_t kMarksZone = 4;
constexpr uint32_t kMarksSquad = 7;
constexpr uint32_t kMe = hudtest::RecordingSquadHost::kSelf;
using MarkRequest = hudtest::RecordingSquadHost::WaypointRequest;

using hudtest::CodeCounter;

class OverheadMapSquadMarksTest : public hudtest::HUDFixture {
protected:
    OverheadMapSquadMarksTest() { map = hud != nullptr ? hud->GetOverheadMap() : nullptr; }
    void ShowContinent() {
        ASSERT_NE(map, nullptr);
        (void)map->SetVisible(true);
        map->SetInterstellarView(false);
        map->ShowZoneMap(kMarksZone);
        map->SetShownContinent(kMarksZone);
        map->RefreshLayers();
    }
    // The world point under a canvas point of the map view.
    void WorldAt(int32_t x, int32_t y, float position[3]) {
        const float screen[2] = {static_cast<float>(x), static_cast<float>(y)};
        map->GetMapView()->ScreenToMap(screen, position);
        position[2] = 0.0f;
    }
    void Click(UIMessage::Kind kind, int32_t x, int32_t y) {
        UIManager::Find()->SetLastMouseCoord(UIPoint(x, y));
        (void)map->OnMessage(map->GetMapView(), UIMessage::Make(kind, UIPoint(x, y)));
    }
    OverheadMapUI* map = nullptr;
};

// The map installs its marks while it is attached; each slot's mark shows
// on its zone's waypoint layer (experience rows on theirs) with the row's
// image, label, place and colours, highlighted where the player may change
// the waypoint, and leaves the map with its waypoint.
TEST_F(OverheadMapSquadMarksTest, EachSlotShowsItsRowsMarkOnItsZonesLayer) {
    hudtest::RecordingSquadHost host;
    host.commandRank = 1;
    ClientSquadHandler squads(host);
    squads.Initialize();
    hudtest::AddSquadMember(squads, kMarksSquad, kMe, 0, u"Me");
    ShowContinent();
    ASSERT_NE(map->GetSquadMarks(), nullptr);
    EXPECT_EQ(SquadMapMarks::Get(), map->GetSquadMarks());

    const float at[3] = {1000.0f, 2000.0f, 0.0f};
    const auto zone = static_cast<int32_t>(kMarksZone);
    for (int32_t index : {0, 4, 6}) {
        ASSERT_TRUE(squads.RequestUpdateWaypoint(index, zone, at)) << index;
    }
    for (int32_t slot : {48, 49, 52, 55, 56, 58}) {
        squads.SetWaypoint(slot, at, zone);
    }
    squads.UpdateWaypointMapMarkers();

    using I = WaypointMarkImage;
    using L = WaypointLabelImage;
    using P = WaypointLabelPlace;
    struct Row {
        int32_t slot;
        bool experience;
        I image;
        L label;
        P place;
        bool highlighted;
        uint32_t colour;
        uint32_t flash;
    };
    const Row rows[] = {
        {0, false, I::kWaypoint, L::kNumber1, P::kRaised, true, 0xC0FFDC00, 0xFFFFFFFF},
        {4, true, I::kExperience, L::kExperience1, P::kUnmoved, true, 0xFF0050FF, 0xFF008CFF},
        {6, false, I::kLaze, L::kNumber1, P::kMiddle, true, 0xC0FFDC00, 0xFFFFFFFF},
        {48, false, I::kWaypoint, L::kDefault, P::kRaised, true, 0xC0808080, 0xFFFFFFFF},
        {49, false, I::kWaypoint, L::kCaptureFlag, P::kRaised, false, 0xFF1010FF, 0xC0FFFF10},
        {52, false, I::kWaypoint, L::kMonolithUnit, P::kRaised, false, 0xFF1010FF, 0xC0FFFF10},
        {55, false, I::kLaze, L::kDefault, P::kMiddle, false, 0xC0FFA000, 0xFFDD4500},
        {56, false, I::kWaypoint, L::kHomeBase, P::kRaised, false, 0xC0007700, 0xFFFFFFFF},
        {58, false, I::kWaypoint, L::kDefault, P::kRaised, false, 0xC0FF80FF, 0xFFFFFFFF},
    };
    OverheadMapSquadMarks* marks = map->GetSquadMarks();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        WaypointMapMark mark;
        ASSERT_TRUE(squads.GetWaypointMapMark(row.slot, mark));
        EXPECT_EQ(mark.zone, zone);
        EXPECT_EQ(mark.experience, row.experience);
        EXPECT_EQ(mark.image, row.image);
        EXPECT_EQ(mark.label, row.label);
        EXPECT_EQ(mark.place, row.place);
        EXPECT_EQ(mark.highlighted, row.highlighted);
        EXPECT_EQ(mark.colour, row.colour);
        EXPECT_EQ(mark.flashColour, row.flash);
        UIOverlayLayer* layer =
            map->GetLayer(kMarksZone, row.experience ? OverheadMapSquadMarks::kExperienceLayer
                                                     : OverheadMapSquadMarks::kWaypointLayer);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(marks->GetMark(row.slot)->GetParent(), layer);
        EXPECT_EQ(marks->GetLabel(row.slot)->GetParent(), layer);
        EXPECT_EQ(marks->GetMark(row.slot)->IsHighlighted(), row.highlighted);
        EXPECT_EQ(marks->GetMark(row.slot)->GetPosition().x, at[0]);
        EXPECT_TRUE(marks->GetMark(row.slot)->GetColorFlash(false).IsAnimating());
    }
    // A slot without waypoint shows nothing; a deleted waypoint's mark goes.
    EXPECT_FALSE(marks->IsShown(1));
    ASSERT_TRUE(squads.RequestDeleteWaypoint(0));
    squads.ClearWaypoint(49);
    squads.UpdateWaypointMapMarkers();
    EXPECT_FALSE(marks->IsShown(0));
    EXPECT_EQ(marks->GetLabel(0)->GetParent(), nullptr);
    EXPECT_FALSE(marks->IsShown(49));
    EXPECT_TRUE(marks->IsShown(48));
    // Highlights go off on request and come back with the next pass.
    squads.HighlightOffAllMarkers();
    EXPECT_FALSE(marks->GetMark(48)->IsHighlighted());
    squads.UpdateWaypointMapMarkers();
    EXPECT_TRUE(marks->GetMark(48)->IsHighlighted());
}

// A click on a waypoint's mark deletes that waypoint; the right button sets
// the player's personal waypoint, clears it on its mark and deletes his own
// laze waypoint on its mark.
TEST_F(OverheadMapSquadMarksTest, ClicksOnMarksDeleteTheirWaypoints) {
    hudtest::RecordingSquadHost host;
    host.commandRank = 1;
    ClientSquadHandler squads(host);
    squads.Initialize();
    hudtest::AddSquadMember(squads, kMarksSquad, kMe, 0, u"Me");
    ShowContinent();
    map->SetEditWaypoints(true);
    Click(UIMessage::LeftButtonUp, 300, 300);
    ASSERT_NE(squads.GetWaypoint(0), nullptr);
    squads.UpdateWaypointMapMarkers();
    host.waypointRequests.clear();
    Click(UIMessage::LeftButtonUp, 300, 300);
    EXPECT_EQ(host.waypointRequests, (std::vector<MarkRequest>{{2, 0, kMe, 0}}));
    EXPECT_EQ(squads.GetWaypoint(0), nullptr);

    // The personal waypoint: set where the right button lets go ...
    host.waypointRequests.clear();
    float expected[3];
    WorldAt(400, 300, expected);
    Click(UIMessage::RightButtonUp, 400, 300);
    const Waypoint* personal = squads.GetWaypoint(ClientSquadHandler::kPersonalWaypointSlot);
    ASSERT_NE(personal, nullptr);
    EXPECT_NEAR(personal->GetPosition()[0], expected[0], 1e-3f);
    EXPECT_NEAR(personal->GetPosition()[1], expected[1], 1e-3f);
    EXPECT_EQ(personal->GetZone(), static_cast<int32_t>(kMarksZone));
    // ... and cleared on its mark, which a left click leaves alone.
    squads.UpdateWaypointMapMarkers();
    Click(UIMessage::LeftButtonUp, 400, 300);
    EXPECT_NE(squads.GetWaypoint(ClientSquadHandler::kPersonalWaypointSlot), nullptr);
    ASSERT_TRUE(squads.RequestDeleteWaypoint(0));
    host.waypointRequests.clear();
    Click(UIMessage::RightButtonUp, 400, 300);
    EXPECT_EQ(squads.GetWaypoint(ClientSquadHandler::kPersonalWaypointSlot), nullptr);
    EXPECT_TRUE(host.waypointRequests.empty());

    // The player's own laze waypoint (member slot 0: index 6).
    float laze[3];
    WorldAt(500, 300, laze);
    ASSERT_TRUE(squads.RequestUpdateWaypoint(6, static_cast<int32_t>(kMarksZone), laze));
    EXPECT_EQ(squads.GetOwnLazeWaypointSlot(), 6);
    squads.UpdateWaypointMapMarkers();
    host.waypointRequests.clear();
    Click(UIMessage::RightButtonUp, 500, 300);
    EXPECT_EQ(host.waypointRequests, (std::vector<MarkRequest>{{2, 6, kMe, 0}}));
    EXPECT_EQ(squads.GetOwnLazeWaypointSlot(), -1);
}

class PropertiesSquadHost : public hudtest::RecordingSquadHost {
public:
    const GameProperties* GetGameProperties() override { return &properties; }
    GameProperties properties;
};

// A promotion that leaves the new leader below the second experience
// waypoint's rank asks the server to delete it; the first stays.
TEST_F(OverheadMapSquadMarksTest, APromotionDeletesTheExperienceWaypointsTheRankForbids) {
    PropertiesSquadHost host;
    host.commandRank = 2;
    ClientSquadHandler squads(host);
    squads.Initialize();
    hudtest::AddSquadMember(squads, kMarksSquad, 2001, 0, u"Ana");
    hudtest::AddSquadMember(squads, kMarksSquad, kMe, 1, u"Me");
    hudtest::WaypointEvent(squads, 0, kMarksSquad, 2001, 4);
    hudtest::WaypointEvent(squads, 0, kMarksSquad, 2001, 5);
    ASSERT_NE(squads.GetWaypoint(5), nullptr);
    host.waypointRequests.clear();
    SquadMemberEvent promoted;
    promoted.SetEvent(SquadMemberEvent::kPromoted, kMarksSquad, kMe, 0);
    squads.HandleSquadMemberEvent(promoted);
    EXPECT_EQ(host.waypointRequests, (std::vector<MarkRequest>{{2, 5, kMe, 0}}));
    EXPECT_NE(squads.GetWaypoint(4), nullptr);
}

class LiveAvatarSquadHost : public hudtest::RecordingSquadHost {
public:
    bool GetLiveAvatarPosition(uint32_t characterId, float position[3]) override {
        if (characterId != liveId) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            position[i] = live[i];
        }
        return true;
    }
    uint32_t liveId = 0;
    float live[3] = {0.0f, 0.0f, 0.0f};
};

// An experience waypoint that follows a member moves with his living
// avatar every frame (not while it stands at the origin); once he has left
// the squad the next squad state drops it and the experience centre comes
// back.
TEST_F(OverheadMapSquadMarksTest, FollowedExperienceWaypointsMoveWithTheirMember) {
    LiveAvatarSquadHost host;
    ClientSquadHandler squads(host);
    squads.Initialize();
    hudtest::AddSquadMember(squads, kMarksSquad, kMe, 0, u"Me");
    hudtest::AddSquadMember(squads, kMarksSquad, 2001, 1, u"Ana");
    hudtest::WaypointEvent(squads, 1, kMarksSquad, kMe, 4, 2001);
    const Waypoint* followed = squads.GetWaypoint(4);
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->GetFollowedMemberSlot(), 1);
    EXPECT_EQ(squads.GetWaypoint(ClientSquadHandler::kExperienceCentreSlot), nullptr);

    host.liveId = 2001;
    host.live[0] = 1.0f;
    host.live[1] = 2.0f;
    squads.FollowExperienceWaypoints(true);
    EXPECT_NE(followed->GetPosition()[0], 1.0f);
    host.live[0] = 500.0f;
    host.live[1] = 600.0f;
    squads.Update(0.0f);
    EXPECT_EQ(followed->GetPosition()[0], 500.0f);
    EXPECT_EQ(followed->GetPosition()[1], 600.0f);
    EXPECT_EQ(followed->GetOwner(), 2001u);

    SquadMemberEvent left;
    left.SetEvent(SquadMemberEvent::kRemoved, kMarksSquad, 2001, 1);
    squads.HandleSquadMemberEvent(left);
    SquadState built;
    built.SetSquadId(kMarksSquad);
    SquadMemberState me;
    me.mCharacterId = kMe;
    ASSERT_TRUE(built.AddMember(me));
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    SquadState received;
    received.ReadFrom(wire);
    squads.HandleSquadState(received);
    EXPECT_EQ(squads.GetWaypoint(4), nullptr);
    EXPECT_NE(squads.GetWaypoint(ClientSquadHandler::kExperienceCentreSlot), nullptr);
}

// Every member of the squad stands on the squad layer of his zone as his
// slot's icon in his squad's colour; the player's own icon is hidden, and a
// member who left loses his.
TEST_F(OverheadMapSquadMarksTest, MembersStandOnTheMapAsIcons) {
    hudtest::RecordingSquadHost host;
    ClientSquadHandler squads(host);
    squads.Initialize();
    hudtest::AddSquadMember(squads, kMarksSquad, kMe, 0, u"Me");
    hudtest::AddSquadMember(squads, kMarksSquad, 2001, 3, u"Ana");
    SquadState built;
    built.SetSquadId(kMarksSquad);
    SquadMemberState ana;
    ana.mCharacterId = 2001;
    ana.mMemberValue = kMarksZone;
    ana.mPosition[0] = 1200.0f;
    ana.mPosition[1] = 3400.0f;
    SquadMemberState me;
    me.mCharacterId = kMe;
    me.mMemberValue = kMarksZone;
    ASSERT_TRUE(built.AddMember(ana));
    ASSERT_TRUE(built.AddMember(me));
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    SquadState received;
    received.ReadFrom(wire);
    squads.HandleSquadState(received);
    squads.UpdateMemberMapIcons();

    OverheadMapSquadMarks* marks = map->GetSquadMarks();
    UIOverlayImage* icon = marks->GetMemberIcon(2001);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetParent(), map->GetLayer(kMarksZone, OverheadMapSquadMarks::kSquadLayer));
    EXPECT_NEAR(icon->GetPosition().x, 1200.0f, 1e-3f);
    EXPECT_NEAR(icon->GetPosition().y, 3400.0f, 1e-3f);
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_EQ(icon->mStyle, map->GetSquadBlip(3));
    EXPECT_EQ(icon->GetNormalColor(), 0xFFFFDC00u);
    ASSERT_NE(marks->GetMemberIcon(kMe), nullptr);
    EXPECT_FALSE(marks->GetMemberIcon(kMe)->IsVisible());
    // His name stands beside the icon, on its right, in the same colour.
    UIOverlayText* label = marks->GetMemberLabel(2001);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetParent(), icon->GetParent());
    EXPECT_EQ(label->mText, u"Ana");
    EXPECT_FALSE(label->mReadTags);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(label->GetNormalColor(), 0xFFFFDC00u);
    EXPECT_GE(label->mPixelExtent[UIOverlayImage::kLeft],
              icon->mPixelExtent[UIOverlayImage::kRight] - 1e-3f);
    EXPECT_FALSE(marks->GetMemberLabel(kMe)->IsVisible());
    // A flash (the chat's squad line names him) starts once on both.
    EXPECT_FALSE(icon->GetColorFlash(false).IsAnimating());
    static_cast<ClientSquadMember*>(squads.FindSquadMember(2001))->FlashIcon();
    squads.UpdateMemberMapIcons();
    EXPECT_TRUE(icon->GetColorFlash(false).IsAnimating());
    EXPECT_TRUE(label->GetColorFlash(false).IsAnimating());
    icon->StopColorFlash(false);
    squads.UpdateMemberMapIcons();
    EXPECT_FALSE(icon->GetColorFlash(false).IsAnimating());

    SquadMemberEvent left;
    left.SetEvent(SquadMemberEvent::kRemoved, kMarksSquad, 2001, 3);
    squads.HandleSquadMemberEvent(left);
    squads.UpdateMemberMapIcons();
    EXPECT_EQ(marks->GetMemberIcon(2001), nullptr);
}

// Squad selection, the commander's tool beside the waypoint modes: a left
// drag opens a rubber band that highlights the member icons inside it, a
// click toggles the icon under it (the old selection goes unless shift or
// control is held); a commander below rank 2 drags the map instead.
TEST_F(OverheadMapSquadMarksTest, TheSquadSelectionBandHighlightsTheMembersInside) {
    ASSERT_NE(map, nullptr);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    auto* commander = static_cast<Avatar*>(MakePlayer(7));
    ASSERT_NE(commander, nullptr);
    commander->SetCommandRank(2);
    hudtest::RecordingSquadHost host;
    ClientSquadHandler squads(host);
    squads.Initialize();
    hudtest::AddSquadMember(squads, kMarksSquad, kMe, 0, u"Me");
    hudtest::AddSquadMember(squads, kMarksSquad, 2001, 1, u"Ana");
    hudtest::AddSquadMember(squads, kMarksSquad, 2002, 2, u"Bo");
    ShowContinent();
    // Two members a little apart in the middle of the view.
    float ana[3];
    float bo[3];
    WorldAt(400, 300, ana);
    WorldAt(480, 340, bo);
    SquadState built;
    built.SetSquadId(kMarksSquad);
    for (const auto& [id, at] : {std::pair<uint32_t, const float*>{2001, ana}, {2002, bo}}) {
        SquadMemberState member;
        member.mCharacterId = id;
        member.mMemberValue = kMarksZone;
        member.mPosition[0] = at[0];
        member.mPosition[1] = at[1];
        ASSERT_TRUE(built.AddMember(member));
    }
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    SquadState received;
    received.ReadFrom(wire);
    squads.HandleSquadState(received);
    squads.UpdateMemberMapIcons();
    OverheadMapSquadMarks* marks = map->GetSquadMarks();
    UIOverlayImage* anaIcon = marks->GetMemberIcon(2001);
    UIOverlayImage* boIcon = marks->GetMemberIcon(2002);
    ASSERT_NE(anaIcon, nullptr);
    ASSERT_NE(boIcon, nullptr);

    ASSERT_NE(map->GetSelectionBox(), nullptr);
    EXPECT_FALSE(map->GetSelectionBox()->IsVisible());
    EXPECT_EQ(map->GetSelectionBox()->GetParent(), nullptr);
    EXPECT_TRUE(map->CanSelectSquad());
    map->SetEditWaypoints(true);
    map->SetSquadSelect(true);
    EXPECT_EQ(
        map->GetModeFlags() & (OverheadMapUI::kModeWaypoints | OverheadMapUI::kModeSquadSelect),
        OverheadMapUI::kModeSquadSelect);

    // The band opens hidden at the press, shows from 8 pixels on, and
    // highlights both icons at the release.
    Click(UIMessage::LeftButtonDown, 360, 260);
    EXPECT_EQ(map->GetSelectionBox()->GetParent(), map->GetMapView()->GetMap());
    EXPECT_EQ(map->GetInputState() & OverheadMapUI::kInputDragging, 0u);
    UIManager::Find()->SetLastMouseCoord(UIPoint(365, 264));
    map->Update(1000);
    EXPECT_FALSE(map->GetSelectionBox()->IsVisible());
    UIManager::Find()->SetLastMouseCoord(UIPoint(520, 380));
    map->Update(1016);
    EXPECT_TRUE(map->GetSelectionBox()->IsVisible());
    Click(UIMessage::LeftButtonUp, 520, 380);
    EXPECT_TRUE(anaIcon->IsHighlighted());
    EXPECT_TRUE(boIcon->IsHighlighted());
    EXPECT_EQ(map->GetSelectionBox()->GetParent(), nullptr);
    EXPECT_FALSE(map->GetSelectionBox()->IsVisible());

    // A plain click on Ana: the selection is cleared, then hers toggles on.
    Click(UIMessage::LeftButtonDown, 400, 300);
    Click(UIMessage::LeftButtonUp, 400, 300);
    EXPECT_TRUE(anaIcon->IsHighlighted());
    EXPECT_FALSE(boIcon->IsHighlighted());
    // With shift held Bo joins her.
    UIMessage shifted = UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(480, 340));
    shifted.leftShift = 1;
    Click(UIMessage::LeftButtonDown, 480, 340);
    (void)map->OnMessage(map->GetMapView(), shifted);
    EXPECT_TRUE(anaIcon->IsHighlighted());
    EXPECT_TRUE(boIcon->IsHighlighted());

    // Below rank 2 the press drags the map.
    commander->SetCommandRank(1);
    EXPECT_FALSE(map->CanSelectSquad());
    Click(UIMessage::LeftButtonDown, 400, 300);
    EXPECT_NE(map->GetInputState() & OverheadMapUI::kInputDragging, 0u);
    Click(UIMessage::LeftButtonUp, 400, 300);
    EXPECT_TRUE(boIcon->IsHighlighted());
    map->SetSquadSelect(false);
    EXPECT_EQ(map->GetModeFlags() & OverheadMapUI::kModeSquadSelect, 0u);
}

// The strike's reach is a circle round the player on the orbital layer: a
// click inside it chooses the target, outside nothing; it goes with the
// mode.
TEST_F(OverheadMapSquadMarksTest, StrikeClicksChooseATargetOnlyWithinReach) {
    ASSERT_NE(map, nullptr);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    auto* commander = static_cast<Avatar*>(MakePlayer(7));
    ASSERT_NE(commander, nullptr);
    commander->SetCommandRank(5);
    (void)map->SetVisible(true);
    map->EnterOrbitalStrikeMode();
    UIOverlayImage* reticle = map->GetStrikeReticle();
    ASSERT_NE(reticle, nullptr);
    EXPECT_EQ(reticle->GetParent(), map->GetLayer(map->GetSelectedZone(), 15));
    const float centre[2] = {reticle->GetPosition().x, reticle->GetPosition().y};
    // The canvas point of a world point, by the view's own conversion.
    const float s0[2] = {0.0f, 0.0f};
    const float s1[2] = {100.0f, 100.0f};
    float w0[2];
    float w1[2];
    map->GetMapView()->ScreenToMap(s0, w0);
    map->GetMapView()->ScreenToMap(s1, w1);
    auto canvas = [&](float wx, float wy, int32_t& x, int32_t& y) {
        x = static_cast<int32_t>(std::lround((wx - w0[0]) * 100.0f / (w1[0] - w0[0])));
        y = static_cast<int32_t>(std::lround((wy - w0[1]) * 100.0f / (w1[1] - w0[1])));
    };
    int32_t x = 0;
    int32_t y = 0;
    canvas(centre[0] + 1000.0f, centre[1], x, y);
    Click(UIMessage::LeftButtonUp, x, y);
    EXPECT_EQ(map->GetInputState() & OverheadMapUI::kInputStrikeTarget, 0u);
    canvas(centre[0] + 100.0f, centre[1], x, y);
    Click(UIMessage::LeftButtonUp, x, y);
    EXPECT_NE(map->GetInputState() & OverheadMapUI::kInputStrikeTarget, 0u);
    ASSERT_NE(map->GetStrikeMarker(), nullptr);
    EXPECT_NEAR(map->GetStrikeMarker()->GetPosition().x, centre[0] + 100.0f, 5.0f);
    map->LeaveOrbitalStrikeMode(false);
    EXPECT_EQ(map->GetStrikeReticle(), nullptr);
}

// In drop-pod selection a click on another empire's sanctuary is taken and
// selects nothing; a continent a pod may reach is shown, and a double-click
// leaves the interstellar page for it.
TEST_F(OverheadMapSquadMarksTest, DropPodChoiceSkipsOtherEmpiresSanctuaries) {
    ASSERT_NE(map, nullptr);
    (void)map->SetVisible(true);
    map->EnterDropPodMode();
    ASSERT_TRUE(map->IsInterstellarViewShown());
    const auto sanctuary = static_cast<uint32_t>(GetSanctuaryZone(1));
    ASSERT_NE(sanctuary, 0u);
    map->SetZoneState(sanctuary, OverheadMapUI::kZoneStateDroppod, true);
    map->SetZoneState(kMarksZone, OverheadMapUI::kZoneStateDroppod, true);
    const OverheadMapUI::PlanetRecord* holy = map->FindPlanet(sanctuary);
    const OverheadMapUI::PlanetRecord* open = map->FindPlanet(kMarksZone);
    ASSERT_NE(holy, nullptr);
    ASSERT_NE(open, nullptr);
    const uint32_t before = map->GetSelectedZone();
    (void)map->OnMessage(holy->star, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(5, 5)));
    EXPECT_EQ(map->GetSelectedZone(), before);
    // Taken by the drop-pod choice: the planet's info is not typed out.
    EXPECT_TRUE(map->GetTypeOutString().empty());
    (void)map->OnMessage(open->star, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(5, 5)));
    EXPECT_EQ(map->GetSelectedZone(), kMarksZone);
    EXPECT_TRUE(map->IsInterstellarViewShown());
    (void)map->OnMessage(open->star, UIMessage::Make(UIMessage::LeftDoubleClick, UIPoint(5, 5)));
    EXPECT_FALSE(map->IsInterstellarViewShown());
    EXPECT_EQ(map->GetSelectedZone(), kMarksZone);
}

// A double-click on a warp gate of the continent view shows the continent
// at its far end and broadcasts 286; elsewhere it does neither.
TEST_F(OverheadMapSquadMarksTest, AWarpgateDoubleClickShowsTheFarContinent) {
    ClientZoneDataManager zones(nullptr);
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    uint32_t far = 0;
    for (int32_t zone : GetZoneNumberList()) {
        if (zone != static_cast<int32_t>(kMarksZone) && !IsSanctuaryZone(zone) &&
            map->GetZoneMap(static_cast<uint32_t>(zone)) != nullptr) {
            far = static_cast<uint32_t>(zone);
            break;
        }
    }
    ASSERT_NE(far, 0u);
    constexpr uint32_t kGate = 77;
    ASSERT_NE(zones.AddGenericBuildingInformation(kMarksZone, kGate, 51, 0.0f, 0.0f, 0.0f),
              nullptr);
    ASSERT_NE(zones.AddGenericBuildingInformation(far, 88, 51, 0.0f, 0.0f, 0.0f), nullptr);
    zones.OverrideWarpgateLink(kMarksZone, kGate, far, 88);
    ASSERT_NE(zones.FindWarpgateLink(kMarksZone, kGate), nullptr);
    ShowContinent();
    UIOverlayLayer* gates = map->GetLayer(kMarksZone, static_cast<int32_t>(MapLayer::kWarpgate));
    ASSERT_NE(gates, nullptr);
    UIOverlayObject* structures = gates->FindChildByName(InternName("warpgate_structure"));
    ASSERT_NE(structures, nullptr);
    float at[3];
    WorldAt(300, 300, at);
    auto* gate = new UIOverlayImage(structures, true);  // owned by its layer
    gate->mKey = (kMarksZone << 16) | kGate;
    gate->SetPosition({at[0], at[1]});
    gate->SetWorldExtent(-60.0f, 60.0f, -60.0f, 60.0f);
    CodeCounter codes;
    ASSERT_TRUE(objects.AddCodeObserver(&codes, OverheadMapUI::kCodeWarpgateChosen));

    Click(UIMessage::LeftDoubleClick, 700, 600);
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeWarpgateChosen], 0);
    EXPECT_EQ(map->GetSelectedZone(), kMarksZone);
    Click(UIMessage::LeftDoubleClick, 300, 300);
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeWarpgateChosen], 1);
    EXPECT_EQ(map->GetSelectedZone(), far);
    objects.RemoveCodeObserver(&codes, OverheadMapUI::kCodeWarpgateChosen);
}

}  // namespace

namespace {

// A click on a cavern's structure makes it pulse with the ziplines that
// end at it and the structure at each line's other end; a click on
// nothing stops every pulse and the lines take their plain colour.
TEST_F(OverheadMapSquadMarksTest, ACavernClickPulsesTheStructureAndItsZiplines) {
    ASSERT_NE(map, nullptr);
    uint32_t cavern = 0;
    for (int32_t zone : GetZoneNumberList()) {
        if (IsCavernZone(zone) && map->GetZoneMap(static_cast<uint32_t>(zone)) != nullptr) {
            cavern = static_cast<uint32_t>(zone);
            break;
        }
    }
    ASSERT_NE(cavern, 0u);
    (void)map->SetVisible(true);
    map->SetInterstellarView(false);
    map->ShowZoneMap(cavern);
    map->SetShownContinent(cavern);
    map->RefreshLayers();
    if (!map->IsLayerOptionOn(22)) {
        map->ShowLayerOption(22);
    }
    ClientZoneDataManager zones(nullptr);
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    float at[3];
    WorldAt(300, 300, at);
    float far[3];
    WorldAt(500, 200, far);
    // Two cavern structures (type 30) and a zipline from the first to the
    // second.
    UIOverlayLayer* structures = map->GetBuildingSublayer(cavern, 1, false);
    ASSERT_NE(structures, nullptr);
    auto structure = [&](uint32_t guid, const float where[3]) {
        EXPECT_NE(zones.AddGenericBuildingInformation(cavern, guid, 30, where[0], where[1], 0),
                  nullptr);
        auto* image = new UIOverlayImage(structures, true);  // owned by its layer
        image->mKey = (cavern << 16) | guid;
        image->SetPosition({where[0], where[1]});
        image->SetWorldExtent(-60.0f, 60.0f, -60.0f, 60.0f);
        return image;
    };
    UIOverlayImage* clicked = structure(11, at);
    UIOverlayImage* other = structure(12, far);
    UIOverlayLayer* lines = map->GetZiplineSublayer(cavern, 2);
    ASSERT_NE(lines, nullptr);
    auto* cable = new UIOverlayLinePoint(lines, true);  // owned by its layer
    cable->mKey = (11u << 16) | 12u;
    auto* shadow = new UIOverlayLinePoint(lines, true);
    shadow->SetColor(0xD0000000u, false);

    Click(UIMessage::LeftButtonUp, 300, 300);
    EXPECT_TRUE(clicked->GetColorFlash(false).IsAnimating());
    EXPECT_TRUE(other->GetColorFlash(false).IsAnimating());
    EXPECT_TRUE(cable->GetColorFlash(false).IsAnimating());
    EXPECT_FALSE(shadow->GetColorFlash(false).IsAnimating());

    Click(UIMessage::LeftButtonUp, 900, 700);
    for (UIOverlayObject* object :
         {static_cast<UIOverlayObject*>(clicked), static_cast<UIOverlayObject*>(other),
          static_cast<UIOverlayObject*>(cable)}) {
        EXPECT_FALSE(object->GetColorFlash(false).IsAnimating());
    }
    const ClientBuildingInfo* record = zones.FindClientBuilding(cavern, 11);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(clicked->GetColorFlash(false).GetValue(), record->GetCavernBuildingColor(false));
    EXPECT_EQ(cable->GetColorFlash(false).GetValue(), ClientZoneDataManager::kZiplineColor);
}

}  // namespace
