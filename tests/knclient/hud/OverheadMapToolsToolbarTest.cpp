// The commander, battle-plan, orbital strike and drop-pod toolbars of the
// overhead map on the sample markup, and drawing on the continent view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/hud/map/OverheadMapBattleplan.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/mappanes/OverheadMapToolbarBattleplan.h"
#include "knclient/hud/mappanes/OverheadMapToolbarCommander.h"
#include "knclient/hud/mappanes/OverheadMapToolbarFlash.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "knshare/zones/Waypoint.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/support/RecordingCanvas.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {

constexpr uint32_t kToolsLocalId = 7;
constexpr uint32_t kToolsZone = 4;

class ToolsLocalPlayer : public BattleplanLocalPlayer {
public:
    bool GetLocalPlayer(uint32_t& id, int32_t& rank, std::u16string& name) const override {
        id = kToolsLocalId;
        rank = 4;
        name = u"Vesna";
        return true;
    }
};

class OverheadMapToolsToolbarTest : public hudtest::HUDFixture {
protected:
    OverheadMapToolsToolbarTest() {
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        ClientBattleplanManager::SetLocalPlayerSource(&player);
    }
    ~OverheadMapToolsToolbarTest() override {
        plans.reset();
        ClientBattleplanManager::SetLocalPlayerSource(nullptr);
    }
    // The session's manager; the server lets the local commander draw.
    void StartPlans() {
        plans = std::make_unique<ClientBattleplanManager>(&factory);
        BattleplanMessage allow;
        allow.SetPlan(kToolsLocalId, u"", kToolsZone);
        for (uint32_t type : {12u, 14u}) {
            BattleplanAction action;
            action.mType = type;
            (void)allow.AddAction(action);
        }
        plans->HandleBattleplanMessage(kToolsLocalId, allow);
        ASSERT_TRUE(plans->CanEdit());
    }
    void ShowContinent() {
        ASSERT_NE(map, nullptr);
        (void)map->SetVisible(true);
        map->SetInterstellarView(false);
        map->ShowZoneMap(kToolsZone);
        map->SetShownContinent(kToolsZone);
        map->RefreshLayers();
    }
    OverheadMapBattleplan* OwnPlan() {
        return static_cast<OverheadMapBattleplan*>(plans->GetPlan(kToolsLocalId, false));
    }
    size_t LinePointCount() {
        const ClientBattleplanZoneData* data =
            OwnPlan() != nullptr ? OwnPlan()->FindZoneData(kToolsZone) : nullptr;
        size_t count = 0;
        if (data == nullptr) {
            return 0;
        }
        for (UIOverlayObject* child = data->mLineLayer->GetLastChild(); child != nullptr;
             child = child->GetPrevSibling()) {
            count += child->IsA(UIOverlayLinePoint::kClassId) && child->IsVisible() ? 1 : 0;
        }
        return count;
    }
    std::string EditModeText() {
        auto* text = static_cast<UIText*>(map->GetPage()->GetObjectFromPath("CommanderEditMode"));
        std::string out;
        for (char16_t c : text != nullptr ? text->GetText() : std::u16string()) {
            out.push_back(static_cast<char>(c));
        }
        return out;
    }

    OverheadMapUI* map = nullptr;
    ToolsLocalPlayer player;
    OverheadMapBattleplanFactory factory{[](BattleplanMessage&) {}};
    std::unique_ptr<ClientBattleplanManager> plans;
};

TEST_F(OverheadMapToolsToolbarTest, BattleplanToolsSetThePlansToolAndColour) {
    StartPlans();
    ShowContinent();
    auto* toolbar = dynamic_cast<OverheadMapToolbarBattleplan*>(map->GetBattleplanToolbar());
    ASSERT_NE(toolbar, nullptr);
    // Whatever the view, the tools stay on the continent page.
    EXPECT_EQ(toolbar->GetViewLevel(), OverheadMapToolbarBattleplan::kLevel);
    EXPECT_TRUE(toolbar->IsUsable());
    UICheckbox* colour = toolbar->GetColorToggle(3);
    UICheckbox* draw = toolbar->GetToolToggle(OverheadMapToolbarBattleplan::kDraw);
    UICheckbox* erase = toolbar->GetToolToggle(OverheadMapToolbarBattleplan::kErase);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(colour->GetColor().GetARGB(), GetBattleplanColor(3));
    map->HideLayerOption(OverheadMapUI::kOptionBattleplans);

    struct Step {
        UICheckbox* box;
        int32_t tool;
        int32_t colour;
        const char* text;
    };
    const Step steps[] = {
        {colour, 0, 3, ""},                        // a colour keeps the tool
        {draw, 1, 3, "Drawing the battle plan"},   // checked: draw
        {erase, 2, 3, "Erasing the battle plan"},  // another tool
        {erase, 0, 3, ""},                         // unchecked: none
    };
    for (const Step& step : steps) {
        step.box->Toggle(true);
        EXPECT_EQ(plans->GetTool(), step.tool) << step.text;
        EXPECT_EQ(plans->GetColour(), step.colour) << step.text;
        EXPECT_EQ(EditModeText(), step.text);
    }
    // Using a tool turned the plans' layer on; the boxes follow the plan.
    EXPECT_TRUE(map->IsLayerOptionOn(OverheadMapUI::kOptionBattleplans));
    EXPECT_TRUE(colour->IsChecked());
    EXPECT_FALSE(draw->IsChecked());

    // In a global view nothing is usable.
    map->SetInterstellarView(true);
    EXPECT_FALSE(toolbar->IsUsable());
    EXPECT_FALSE(draw->IsEnabled());
}

// A palette colour picked on the toolbar colours the plan's text box: the
// text takes it, the selection stands out in white on a dark colour and in
// black on a light one, and the caret is white.
TEST_F(OverheadMapToolsToolbarTest, APaletteColourColoursTheEditBox) {
    StartPlans();
    ShowContinent();
    auto* toolbar = dynamic_cast<OverheadMapToolbarBattleplan*>(map->GetBattleplanToolbar());
    ASSERT_NE(toolbar, nullptr);
    UITextbox* box = map->GetEditTextbox();
    ASSERT_NE(box, nullptr);
    const UIColor background = box->GetBackgroundColor();
    const auto opaque = [](uint32_t rgb) {
        return UIColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                       static_cast<uint8_t>(rgb), 255);
    };
    int darkSeen = 0;
    int lightSeen = 0;
    for (int32_t i = 0; i < 8; ++i) {
        UICheckbox* colour = toolbar->GetColorToggle(i);
        ASSERT_NE(colour, nullptr) << i;
        colour->Toggle(true);
        const uint32_t rgb = GetBattleplanColor(i) & 0xFFFFFFu;
        const bool dark =
            BattleplanColorDistance(rgb, 0x000000u) < BattleplanColorDistance(rgb, 0xFFFFFFu);
        (dark ? darkSeen : lightSeen) += 1;
        EXPECT_EQ(box->GetTextColorOverride(), opaque(rgb)) << i;
        EXPECT_EQ(box->GetSelectionColorOverride(), opaque(dark ? 0xFFFFFFu : 0x000000u)) << i;
        EXPECT_EQ(box->GetCaretColorOverride(), opaque(0xFFFFFFu)) << i;
        EXPECT_EQ(box->GetBackgroundColor(), background) << i;
    }
    EXPECT_GT(darkSeen, 0);
    EXPECT_GT(lightSeen, 0);
}

// A line drawn with the mouse on the continent view, then cleared by the
// toolbar's button.
TEST_F(OverheadMapToolsToolbarTest, DrawingWithTheMouseAndClearingThePlan) {
    StartPlans();
    ShowContinent();
    UIOverheadMap* view = map->GetMapView();
    ASSERT_NE(view, nullptr);
    auto* toolbar = dynamic_cast<OverheadMapToolbarBattleplan*>(map->GetBattleplanToolbar());
    ASSERT_NE(toolbar, nullptr);
    toolbar->GetToolToggle(OverheadMapToolbarBattleplan::kDraw)->Toggle(true);
    ASSERT_EQ(plans->GetTool(), OverheadMapBattleplan::kToolDraw);
    UIManager* manager = UIManager::Find();
    manager->SetLastMouseCoord(UIPoint(300, 300));
    (void)map->OnMessage(view, UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(300, 300)));
    EXPECT_NE(map->GetInputState() & OverheadMapUI::kInputStroke, 0u);
    map->StepBattleplanDrawing();
    manager->SetLastMouseCoord(UIPoint(420, 360));
    map->StepBattleplanDrawing();
    EXPECT_EQ(LinePointCount(), 2u);
    (void)map->OnMessage(view, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(420, 360)));
    map->StepBattleplanDrawing();
    EXPECT_EQ(map->GetInputState() & OverheadMapUI::kInputStroke, 0u);

    ASSERT_NE(toolbar->GetClearButton(), nullptr);
    toolbar->OnButtonPressed(toolbar->GetClearButton());
    EXPECT_EQ(LinePointCount(), 0u);
    EXPECT_EQ(plans->GetTool(), 0);
}

// The text tool: a click on the map opens the box for the highest free
// text at that point; Enter stores what was typed, as typed; a click on a
// text edits it (hidden meanwhile) and Escape shows it as it stood; Enter
// on an emptied box removes it; leaving the tool keeps what was typed.
TEST_F(OverheadMapToolsToolbarTest, TheTextToolPlacesEditsAndRemovesPlanTexts) {
    StartPlans();
    ShowContinent();
    auto* toolbar = dynamic_cast<OverheadMapToolbarBattleplan*>(map->GetBattleplanToolbar());
    ASSERT_NE(toolbar, nullptr);
    toolbar->GetToolToggle(OverheadMapToolbarBattleplan::kText)->Toggle(true);
    ASSERT_EQ(plans->GetTool(), OverheadMapBattleplan::kToolText);
    UITextbox* box = map->GetEditTextbox();
    UIOverheadMap* view = map->GetMapView();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(view, nullptr);
    auto release = [&](int32_t x, int32_t y) {
        UIManager::Find()->SetLastMouseCoord(UIPoint(x, y));
        return map->OnMessage(view, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(x, y)));
    };
    auto key = [&](uint16_t code) {
        UIMessage message;
        message.kind = UIMessage::KeyDown;
        message.key = code;
        return map->OnMessage(box, message);
    };
    auto type = [&](const std::u16string& text) {
        (void)map->OnMessage(box, UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(1, 1)));
        box->SetLocalText(text);
    };

    EXPECT_FALSE(release(300, 300));  // consumed
    ASSERT_TRUE(map->IsTextEditOpen());
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(map->GetEditTextId(), ClientBattleplan::kMarkerSlots - 1);
    EXPECT_TRUE(box->GetLocalText().empty());
    type(u"Rally ^here~");
    map->StepBattleplanDrawing();  // typing keeps it open
    EXPECT_TRUE(map->IsTextEditOpen());
    EXPECT_FALSE(key(UIKey::Enter));
    EXPECT_FALSE(map->IsTextEditOpen());
    EXPECT_FALSE(box->IsVisible());
    const int32_t slot = ClientBattleplan::kMarkerSlots - 1;
    const BattleplanMarker* marker = plans->GetMarker(kToolsZone, slot);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text, u"Rally ^here~");
    EXPECT_EQ(marker->colour, plans->GetColour());
    float world[2] = {0.0f, 0.0f};
    const float screen[2] = {300.0f, 300.0f};
    view->ScreenToMap(screen, world);
    EXPECT_EQ(marker->position.x, SnapBattleplanCoordinate(world[0]));
    EXPECT_EQ(marker->position.y, SnapBattleplanCoordinate(world[1]));

    // The plans show on the continent (option 0 on, the player may draw);
    // drawn once, the text is found under the mouse.
    UIOverlayLayer* plansLayer =
        map->GetLayer(kToolsZone, static_cast<int32_t>(MapLayer::kBattleplan));
    ASSERT_NE(plansLayer, nullptr);
    EXPECT_TRUE(plansLayer->IsVisible());
    UIOverlayText* label = OwnPlan()->GetLabel(kToolsZone, slot);
    ASSERT_NE(label, nullptr);
    // The test font measures nothing: the text gets a drawn size here.
    label->SetPixelExtent(-20.0f, 20.0f, -8.0f, 8.0f);
    uitest::RecordingCanvas canvas(UIPoint(1024, 768));
    view->Render(canvas);
    // (Its rectangle is kept relative to the view.)
    const float* rect = label->GetLastTextRect();
    const UIPoint origin = view->GetWorldLocation();
    const auto x = origin.x + static_cast<int32_t>((rect[0] + rect[2]) / 2.0f);
    const auto y = origin.y + static_cast<int32_t>((rect[1] + rect[3]) / 2.0f);
    EXPECT_FALSE(release(x, y));
    ASSERT_TRUE(map->IsTextEditOpen());
    EXPECT_EQ(map->GetEditTextId(), slot);
    EXPECT_EQ(box->GetLocalText(), u"Rally ^here~");
    EXPECT_FALSE(label->IsVisible());
    type(u"");
    EXPECT_FALSE(key(UIKey::Escape));
    EXPECT_TRUE(label->IsVisible());
    ASSERT_NE(plans->GetMarker(kToolsZone, slot), nullptr);
    EXPECT_EQ(plans->GetMarker(kToolsZone, slot)->text, u"Rally ^here~");

    (void)release(x, y);
    type(u"");
    EXPECT_FALSE(key(UIKey::Enter));
    EXPECT_EQ(plans->GetMarker(kToolsZone, slot), nullptr);
    EXPECT_EQ(OwnPlan()->GetLabel(kToolsZone, slot), nullptr);

    // A new text while the tool changes: the frame stores it and closes.
    (void)release(500, 400);
    type(u"B");
    toolbar->GetToolToggle(OverheadMapToolbarBattleplan::kDraw)->Toggle(true);
    map->StepBattleplanDrawing();
    EXPECT_FALSE(map->IsTextEditOpen());
    ASSERT_NE(plans->GetMarker(kToolsZone, slot), nullptr);
    EXPECT_EQ(plans->GetMarker(kToolsZone, slot)->text, u"B");
    // Without an open box the keys are the map's.
    EXPECT_TRUE(key(UIKey::Escape));
}

// The two waypoint modes exclude each other; the marker boxes switch the
// command layers' options.
TEST_F(OverheadMapToolsToolbarTest, CommanderToolsSwitchModesAndOptions) {
    ShowContinent();
    auto* toolbar = dynamic_cast<OverheadMapToolbarCommander*>(map->GetCommanderToolbar());
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetViewLevel(), OverheadMapToolbarCommander::kLevel);
    UICheckbox* add = toolbar->GetControl(OverheadMapToolbarCommander::kAddWaypoint);
    UICheckbox* exp = toolbar->GetControl(OverheadMapToolbarCommander::kExpWaypoint);
    UICheckbox* enemy = toolbar->GetControl(OverheadMapToolbarCommander::kEnemy);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(exp, nullptr);
    ASSERT_NE(enemy, nullptr);
    // Without a command rank nothing is usable.
    EXPECT_FALSE(map->CanPlaceEnemyMarkers());
    EXPECT_FALSE(add->IsEnabled());

    exp->Toggle(true);
    EXPECT_NE(map->GetModeFlags() & OverheadMapUI::kModeExpWaypoints, 0u);
    add->Toggle(true);
    EXPECT_FALSE(exp->IsChecked());
    EXPECT_NE(map->GetModeFlags() & OverheadMapUI::kModeWaypoints, 0u);
    EXPECT_EQ(map->GetModeFlags() & OverheadMapUI::kModeExpWaypoints, 0u);
    EXPECT_EQ(EditModeText(), "Placing squad waypoints");
    // Squad selection is a third mode: choosing it ends the waypoint mode
    // and unchecks its box, and the other way round.
    UICheckbox* select = toolbar->GetControl(OverheadMapToolbarCommander::kSquadSelect);
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(select->IsEnabled());
    select->Toggle(true);
    EXPECT_FALSE(add->IsChecked());
    EXPECT_EQ(
        map->GetModeFlags() & (OverheadMapUI::kModeWaypoints | OverheadMapUI::kModeSquadSelect),
        OverheadMapUI::kModeSquadSelect);
    EXPECT_EQ(EditModeText(), "Selecting squad members");
    add->Toggle(true);
    EXPECT_FALSE(select->IsChecked());
    EXPECT_EQ(map->GetModeFlags() & OverheadMapUI::kModeSquadSelect, 0u);
    add->Toggle(true);
    EXPECT_EQ(
        map->GetModeFlags() & (OverheadMapUI::kModeWaypoints | OverheadMapUI::kModeExpWaypoints),
        0u);
    EXPECT_EQ(EditModeText(), "");

    // The box follows its own state: checked shows the enemy markers'
    // layer, unchecked hides it.
    for (int press = 0; press < 2; ++press) {
        enemy->Toggle(true);
        EXPECT_EQ(map->IsLayerOptionOn(OverheadMapToolbarCommander::kOptionEnemy),
                  enemy->IsChecked());
    }
    EXPECT_FALSE(enemy->IsChecked());
}

// The flash blinks with a half period of at least 351 ms while its button
// can be used, and is hidden while it cannot.
TEST_F(OverheadMapToolsToolbarTest, TheStrikeButtonsFlashBlinksOnlyWhileUsable) {
    ShowContinent();
    map->EnterOrbitalStrikeMode();
    auto* toolbar = dynamic_cast<OverheadMapToolbarFlash*>(map->GetOrbitalStrikeToolbar());
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(toolbar->GetFlash(), nullptr);
    ASSERT_TRUE(toolbar->GetWidget()->IsVisible());
    EXPECT_FALSE(toolbar->GetButton()->IsEnabled());
    map->SetStrikeTarget(2000.0f, 2000.0f);
    EXPECT_TRUE(toolbar->GetButton()->IsEnabled());
    struct Tick {
        uint32_t now;
        bool shown;
    };
    const Tick ticks[] = {{1000, false}, {1200, false}, {1350, false}, {1351, true},
                          {1600, true},  {1702, false}, {2053, true}};
    for (const Tick& tick : ticks) {
        toolbar->UpdateFlash(tick.now);
        EXPECT_EQ(toolbar->GetFlash()->IsVisible(), tick.shown) << tick.now;
    }
    map->LeaveOrbitalStrikeMode(false);
    map->EnterOrbitalStrikeMode();
    toolbar->Refresh();
    if (!toolbar->GetButton()->IsEnabled()) {
        toolbar->UpdateFlash(5000);
        EXPECT_FALSE(toolbar->GetFlash()->IsVisible());
    }

    // The drop pod's button is usable once a drop point is accepted, and
    // stays unbound: the launch is the console command's.
    auto* droppod = dynamic_cast<OverheadMapToolbarFlash*>(map->GetDroppodToolbar());
    ASSERT_NE(droppod, nullptr);
    ASSERT_NE(droppod->GetButton(), nullptr);
    droppod->Refresh();
    EXPECT_FALSE(droppod->GetButton()->IsEnabled());
    map->SetDropTarget(kToolsZone, 1000.0f, 1000.0f);
    // Only onto a zone that takes drop pods.
    map->SetZoneState(kToolsZone, OverheadMapUI::kZoneStateDroppod, false);
    droppod->Refresh();
    EXPECT_FALSE(droppod->GetButton()->IsEnabled());
    map->SetZoneState(kToolsZone, OverheadMapUI::kZoneStateDroppod, true);
    droppod->Refresh();
    EXPECT_TRUE(droppod->GetButton()->IsEnabled());
}

// The frame's respawn hover: the point under the mouse lights up and its
// mouse-over marker shows; moving off hides it again.
TEST_F(OverheadMapToolsToolbarTest, TheRespawnPointUnderTheMouseLightsUp) {
    (void)map->SetVisible(true);
    map->ShowRespawnDisplay(Vector3d(100.0, 100.0, 0.0), 3, 0);
    ASSERT_NE(map->GetModeFlags() & OverheadMapUI::kModeRespawnSelect, 0u);
    map->AddRespawnMarker(0, 50.0f, 60.0f, 8, 0, 41);
    UIOverlayLayer* normal = map->GetRespawnSublayer(0, 1);
    UIOverlayLayer* over = map->GetRespawnSublayer(0, 0);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(over, nullptr);
    UIOverlayObject* marker = normal->GetFirstChild();
    ASSERT_NE(marker, nullptr);
    const UIFloatPoint at = marker->WorldToCanvas({50.0f, 60.0f});
    struct Case {
        UIPoint mouse;
        bool lit;
    };
    const Case cases[] = {{UIPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)), true},
                          {UIPoint(1, 700), false}};
    for (const Case& c : cases) {
        UIManager::Find()->SetLastMouseCoord(c.mouse);
        UIOverlayObject* picked = map->UpdateRespawnHover();
        EXPECT_EQ(picked == marker, c.lit) << c.mouse.x;
        EXPECT_EQ(marker->IsHighlighted(), c.lit) << c.mouse.x;
        bool shown = false;
        for (UIOverlayObject* mark = over->GetFirstChild(); mark != nullptr;
             mark = mark->GetNextSibling()) {
            shown = shown || (mark->mKey == marker->mKey && mark->IsVisible());
        }
        EXPECT_EQ(shown, c.lit) << c.mouse.x;
    }
}

// A commander's clicks in the waypoint modes place his squad's waypoints:
// the four squad waypoints in turn, then the oldest gives way; one
// experience waypoint for a squad leader of low rank.
TEST_F(OverheadMapToolsToolbarTest, WaypointClicksPlaceTheSquadsWaypointsInTurn) {
    hudtest::RecordingSquadHost host;
    host.commandRank = 1;
    ClientSquadHandler squads(host);
    squads.Initialize();
    hudtest::AddSquadMember(squads, 7, hudtest::RecordingSquadHost::kSelf, 0, u"Me");
    hudtest::AddSquadMember(squads, 7, 2001, 1, u"Ana");
    ShowContinent();
    UIOverheadMap* view = map->GetMapView();
    ASSERT_NE(view, nullptr);
    UIManager::Find()->SetLastMouseCoord(UIPoint(300, 300));
    auto click = [&] {
        return map->OnMessage(view, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(300, 300)));
    };
    map->SetEditWaypoints(true);
    for (int i = 0; i < 5; ++i) {
        (void)click();
    }
    using Request = hudtest::RecordingSquadHost::WaypointRequest;
    const uint32_t me = hudtest::RecordingSquadHost::kSelf;
    const std::vector<Request> placed = {{0, 0, me, 0}, {0, 1, me, 0}, {0, 2, me, 0},
                                         {0, 3, me, 0}, {2, 0, me, 0}, {0, 0, me, 0}};
    EXPECT_EQ(host.waypointRequests, placed);
    ASSERT_NE(squads.GetWaypoint(0), nullptr);
    EXPECT_EQ(squads.GetWaypoint(0)->GetZone(), static_cast<int32_t>(kToolsZone));

    host.waypointRequests.clear();
    map->SetEditSquadXPWaypoints(true);
    (void)click();
    (void)click();
    const std::vector<Request> experience = {{0, 4, me, 0}};
    EXPECT_EQ(host.waypointRequests, experience);
}

}  // namespace
