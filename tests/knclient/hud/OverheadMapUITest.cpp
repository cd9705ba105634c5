#include "knclient/hud/map/OverheadMapUI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/files/IniFile.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/map/MapSquadLink.h"
#include "knclient/hud/mappanes/OverheadMapContinentInfo.h"
#include "knclient/hud/mappanes/OverheadMapFacilityInfo.h"
#include "knclient/hud/mappanes/OverheadMapShieldGeneratorInfo.h"
#include "knclient/hud/mappanes/OverheadMapToolbar.h"
#include "knclient/hud/support/CodeCounter.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDDeployableDeconstruct.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {

using hudtest::CodeCounter;

// The squads' waypoints as the map asks for them.
class StandInSquads : public MapSquadLink {
public:
    bool GetWaypoint(int32_t id, MapWaypoint& waypoint) override {
        // The id is logged before the lookup, so failed requests count too. That lets a test see
        // how many waypoints the map tried, not just the one it found.
        asked.push_back(id);
        auto found = waypoints.find(id);
        if (found == waypoints.end()) {
            // On a miss the caller's waypoint is left untouched; the return value alone tells
            // whether it was filled.
            return false;
        }
        waypoint = found->second;
        return true;
    }
    std::map<int32_t, MapWaypoint> waypoints;
    std::vector<int32_t> asked;
};

// Returns the first zone in table order that passes the test, so tests can pick a zone by its
// property and not by a fixed number. A result of 0 means none was found, which callers assert
// against before using it.
int32_t ZoneWhere(bool (*test)(int32_t)) {
    for (int32_t zone : GetZoneNumberList()) {
        if (test(zone)) {
            return zone;
        }
    }
    return 0;
}

class OverheadMapUITest : public hudtest::HUDFixture {
protected:
    // The map pointer is borrowed from the HUD and is null when there is no HUD, so tests either
    // call Open or assert on it first. The counter is registered for these three codes; other
    // codes leave its counts alone.
    OverheadMapUITest() {
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        for (uint32_t code : {OverheadMapUI::kCodeZoomedIn, OverheadMapUI::kCodeZoomedOut,
                              OverheadMapUI::kCodeDropPointAccepted}) {
            (void)objects.AddCodeObserver(&codes, code);
        }
    }
    ~OverheadMapUITest() override {
        for (uint32_t code : {OverheadMapUI::kCodeZoomedIn, OverheadMapUI::kCodeZoomedOut,
                              OverheadMapUI::kCodeDropPointAccepted}) {
            // The counter is a member of this class and is destroyed before the base fixture, so
            // it must be taken off the object list here, under the same codes it was added with.
            objects.RemoveCodeObserver(&codes, code);
        }
        MapSquadLink::Install(nullptr);
    }
    void Open() {
        ASSERT_NE(map, nullptr);
        (void)map->SetVisible(true);
        ASSERT_TRUE(map->GetPage()->IsVisible());
    }
    // Gives false both for a layer that does not exist and for one that is hidden. A test that
    // expects false should therefore use a zone and layer known to exist.
    bool LayerShown(uint32_t zone, MapLayer layer) {
        UIOverlayLayer* found = map->GetLayer(zone, static_cast<int32_t>(layer));
        return found != nullptr && found->IsVisible();
    }
    // The typed lookup asks for a button, which is what makes the static cast valid. A path that
    // finds none is caught by the callers' null assertions.
    UIButton* Button(const char* path) {
        return static_cast<UIButton*>(
            map->GetPage()->GetObjectFromPathTyped(path, UITypeId::Button));
    }

    OverheadMapUI* map = nullptr;
    CodeCounter codes;
};

TEST_F(OverheadMapUITest, AttachBuildsAMapPerZoneWithTheLayerStackInOrder) {
    ASSERT_NE(map, nullptr);
    // One map per zone of the table and the global views' map.
    EXPECT_EQ(map->GetZoneMapCount(), GetZoneNumberList().size() + 1);
    EXPECT_EQ(MapLayerSource::Get(), map);
    EXPECT_FALSE(map->GetPage()->IsVisible());
    // Zone 0 is the global views' map and zone 4 a continent; both must carry the same stack of
    // layers.
    for (int32_t zone : {0, 4}) {
        UIOverlayMap* zoneMap = map->GetZoneMap(static_cast<uint32_t>(zone));
        ASSERT_NE(zoneMap, nullptr) << zone;
        // The last layer made is the topmost (first) child.
        std::vector<std::string> order;
        for (UIOverlayObject* child = zoneMap->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling()) {
            order.push_back(child->mName.c_str());
        }
        ASSERT_EQ(order.size(), 27u) << zone;
        EXPECT_EQ(order.front(), "top_capture_flag");
        EXPECT_EQ(order[1], "top_weather");
        EXPECT_EQ(order.back(), "top_cavern_building");
        // Layer indexes run from 0 to 26 in each zone map. The lookups further down check both
        // ends: 27 and -1 give null, as does a zone that is not in the table.
        for (int32_t layer = 0; layer < 27; ++layer) {
            EXPECT_NE(map->GetLayer(static_cast<uint32_t>(zone), layer), nullptr) << layer;
        }
    }
    // Ithran's map carries its map name: one overview tile and 4 x 4 finer
    // ones; the global views' map has none.
    UIOverlayMap* ithran = map->GetZoneMap(4);
    EXPECT_EQ(ithran->GetMapName(), "map04");
    ASSERT_EQ(ithran->GetLevelLayer(0).GetChildCount(), 1u);
    EXPECT_STREQ(
        static_cast<UIOverlayImage*>(ithran->GetLevelLayer(0).GetFirstChild())->mTexture.c_str(),
        "ui_map04g");
    EXPECT_EQ(ithran->GetLevelLayer(1).GetChildCount(), 16u);
    EXPECT_EQ(map->GetZoneMap(0)->GetLevelLayer(0).GetChildCount(), 0u);
    EXPECT_EQ(map->GetLayer(4, 27), nullptr);
    EXPECT_EQ(map->GetLayer(4, -1), nullptr);
    EXPECT_EQ(map->GetLayer(999, 0), nullptr);
    // Sublayers by their lookup index; beyond the table nothing.
    ASSERT_NE(map->GetEquipmentSublayer(4, 3), nullptr);
    EXPECT_STREQ(map->GetEquipmentSublayer(4, 3)->mName.c_str(), "equipment_motion_detector_range");
    EXPECT_STREQ(map->GetBuildingTextSublayer(4, 7, true)->mName.c_str(), "building_name");
    EXPECT_STREQ(map->GetRespawnSublayer(4, 0)->mName.c_str(), "respawn_mouse_over");
    EXPECT_EQ(map->GetEquipmentSublayer(4, 14), nullptr);
    EXPECT_EQ(map->GetZiplineSublayer(4, 3), nullptr);
    // The sample's map window has RespawnMap0 and RespawnMap1.
    EXPECT_EQ(map->GetRespawnWindowCount(), 2u);
    EXPECT_TRUE(map->HasRespawnProgress());
    ASSERT_NE(map->GetMapView(), nullptr);
    // The style tables came from the markup.
    EXPECT_NE(map->GetMapImage(14), nullptr);
    EXPECT_NE(map->GetSoldierBlip(), nullptr);
    EXPECT_NE(map->GetTextStyle(MapTextSize::kLarge), nullptr);
    EXPECT_NE(map->GetImage(MapImagePage::kBuildings, "tech_plant"), nullptr);
    EXPECT_EQ(map->GetFloorplans(4).size(), 2u);

    // Detaching the page must undo the registration as well as the maps: the global layer source
    // is cleared, so nobody reaches the window through it afterwards, and the zone map count drops
    // from one per zone plus one to 0.
    hud->DetachPage();
    EXPECT_EQ(MapLayerSource::Get(), nullptr);
    EXPECT_EQ(map->GetZoneMapCount(), 0u);
}

TEST_F(OverheadMapUITest, RespawnWindowsRunToTheFirstMissingNumberAndNeedAMapWindow) {
    struct Case {
        std::vector<std::string> respawnPages;
        bool mapWindow;
        size_t windows;
    };
    // Counting starts at RespawnMap0 and stops at the first gap: with 0, 1 and 3 present the
    // result is 2, and with 1 alone it is 0. The progress flag depends on the map window itself,
    // so the second case still has it although it counts no respawn window.
    const Case cases[] = {
        {{"RespawnMap0", "RespawnMap1", "RespawnMap3"}, true, 2},
        {{"RespawnMap1"}, true, 0},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        UIPage* page = AddPage("MapTest", UIRect(0, 0, 400, 300));
        if (c.mapWindow) {
            UIRef<UIPage> window = MakeUIRef<UIPage>();
            window->SetName("MapWindow");
            EXPECT_TRUE(page->AddChild(window.Get()));
            for (const std::string& name : c.respawnPages) {
                UIRef<UIPage> respawn = MakeUIRef<UIPage>();
                respawn->SetName(name);
                EXPECT_TRUE(window->AddChild(respawn.Get()));
            }
        }
        // This is a second map window on the HUD's context, attached to a page built for the case,
        // so the fixture's own map keeps its page.
        OverheadMapUI window(hud->Context());
        EXPECT_TRUE(window.AttachWidget(page));
        EXPECT_EQ(window.GetRespawnWindowCount(), c.windows);
        EXPECT_EQ(window.HasRespawnProgress(), c.mapWindow);
        EXPECT_EQ(window.GetMapView(), nullptr);
        // Without a map widget the window still opens and zooms nothing.
        (void)window.SetVisible(true);
        window.ZoomIn();
        EXPECT_TRUE(page->IsVisible());
        // The window lets go of the page before the page leaves the HUD page. The next case can
        // then add a new page under the same name.
        window.DetachWidget();
        (void)hudPage->RemoveChild(page);
    }
}

TEST_F(OverheadMapUITest, TitleBarButtonsOpenOneToolWindowAtATime) {
    Open();
    UIButton* toggles = Button("TitleBar.TogglesButton");
    UIButton* legend = Button("TitleBar.LegendButton");
    ASSERT_NE(toggles, nullptr);
    ASSERT_NE(legend, nullptr);
    HUDWindow* toolbar = map->GetToggleToolbar();
    ASSERT_NE(toolbar, nullptr);
    map->OnButtonPressed(toggles);
    EXPECT_TRUE(toolbar->GetWidget()->IsVisible());
    EXPECT_EQ(map->GetOpenSubWindow(), toolbar);
    // Pressing the same button again closes its window and clears the open window pointer, so the
    // pointer and the visibility change together.
    map->OnButtonPressed(toggles);
    EXPECT_FALSE(toolbar->GetWidget()->IsVisible());
    EXPECT_EQ(map->GetOpenSubWindow(), nullptr);
    // Another button swaps the open window.
    map->OnButtonPressed(toggles);
    map->OnButtonPressed(legend);
    EXPECT_FALSE(toolbar->GetWidget()->IsVisible());
    EXPECT_TRUE(map->GetLegend()->GetWidget()->IsVisible());
    EXPECT_EQ(map->GetOpenSubWindow(), map->GetLegend());
}

TEST_F(OverheadMapUITest, TheHelpButtonShowsTheMapsTopic) {
    // Stands in for the help window and records each requested topic in order, so the test can see
    // both which topic was asked for and that it was asked for once.
    class HelpWindow : public KorvaneUIWindow {
    public:
        void Attach(UIPage*) override {}
        void SetVisible(bool on) override { visible = on; }
        bool IsVisible() const override { return visible; }
        void ShowTopic(const std::string& topic, bool) override { topics.push_back(topic); }
        std::vector<std::string> topics;
        bool visible = false;
    };
    auto made = std::make_unique<HelpWindow>();
    // Ownership moves away when the creator below runs, so a plain pointer is kept to read the
    // recorded topics afterwards.
    HelpWindow* help = made.get();
    // The creator hands over the one window made here, so it can deliver it a single time; a
    // second call would return a null pointer. It must be installed before the help button is
    // pressed, since that press is what leads to the topic being shown.
    KorvaneUI::Creators().helpPage = [&made](KorvaneUI&) { return std::move(made); };
    Open();
    UIButton* button = Button("TitleBar.HelpButton");
    ASSERT_NE(button, nullptr);
    map->OnButtonPressed(button);
    EXPECT_EQ(help->topics, std::vector<std::string>{"MapView"});
    // The creators outlive this test, and the lambda refers to a local variable by reference.
    // Clearing the entry keeps a later call from reaching a variable that no longer exists.
    KorvaneUI::Creators().helpPage = nullptr;
}

TEST_F(OverheadMapUITest, HidingTheMapClosesItsSideWindowsAndShowingBringsBackTheOpenOnes) {
    Open();
    ASSERT_NE(map->GetContinentInfo(), nullptr);
    // The continent window is opened through its option, while the three side windows below are
    // made visible directly. That difference decides which of them returns at the next showing.
    map->ShowContinentInfo(true);
    std::vector<HUDWindow*> side = {map->GetFacilityInfo(), map->GetShieldGeneratorInfo(),
                                    map->GetDeconstructDialog()};
    for (HUDWindow* window : side) {
        ASSERT_NE(window, nullptr);
        (void)window->SetVisible(true);
    }
    ASSERT_TRUE(map->GetContinentInfo()->GetWidget()->IsVisible());
    (void)map->SetVisible(false);
    EXPECT_FALSE(map->GetContinentInfo()->GetWidget()->IsVisible());
    for (HUDWindow* window : side) {
        EXPECT_FALSE(window->GetWidget()->IsVisible());
    }
    // The option stays, so the next showing opens the continent window again.
    EXPECT_TRUE(map->IsLayerOptionOn(OverheadMapUI::kOptionContinentInfo));
    Open();
    EXPECT_TRUE(map->GetContinentInfo()->GetWidget()->IsVisible());
    // The facility window has no option holding it open in this test, so it stays closed when the
    // map is shown again.
    EXPECT_FALSE(map->GetFacilityInfo()->GetWidget()->IsVisible());
    map->ShowContinentInfo(false);
}

TEST_F(OverheadMapUITest, UpdateRunsEveryDue16MillisecondStep) {
    ASSERT_NE(map, nullptr);
    // The first update runs a single step and takes 1000 as its time, without catching up on the
    // time before it.
    map->Update(1000);
    EXPECT_EQ(map->GetStepCount(), 1u);
    EXPECT_EQ(map->GetLastStepTime(), 1000u);
    // Steps fall every 16 ms after 1000: 1016, 1032, 1048, 1064, 1080 and 1096. Those six added to
    // the first make 7. The last step time is 1096 and not 1100, so the remaining 4 ms carry over
    // to the next update.
    map->Update(1100);
    EXPECT_EQ(map->GetStepCount(), 7u);
    EXPECT_EQ(map->GetLastStepTime(), 1096u);
    // Exactly 16 ms after the last step is not yet past it.
    map->Update(1112);
    EXPECT_EQ(map->GetStepCount(), 7u);
    // At 1113 the last step lies 17 ms back, which is past 16, so one more step runs.
    map->Update(1113);
    EXPECT_EQ(map->GetStepCount(), 8u);
}

TEST_F(OverheadMapUITest, RefreshLayersFollowsViewZoomAndZoneAndSkipsAHiddenWindow) {
    ASSERT_NE(map, nullptr);
    // Hidden: nothing changes, not even the title.
    auto* title = static_cast<UIText*>(
        map->GetPage()->GetObjectFromPathTyped("TitleBar.TitleText", UITypeId::Text));
    ASSERT_NE(title, nullptr);
    // A text of the test's own is put in, so any refresh of the title would show as a change.
    title->SetText(u"unchanged");
    const bool gridBefore = LayerShown(4, MapLayer::kGrid);
    map->RefreshLayers();
    EXPECT_EQ(title->GetText(), u"unchanged");
    EXPECT_EQ(LayerShown(4, MapLayer::kGrid), gridBefore);

    Open();
    EXPECT_TRUE(map->IsContinentViewShown());
    EXPECT_TRUE(LayerShown(4, MapLayer::kGrid));
    map->HideLayerOption(15);
    EXPECT_FALSE(LayerShown(4, MapLayer::kGrid));

    // Tower texts: from level 3 on the islands' map-data id 8, else from 5.
    const int32_t island = ZoneWhere([](int32_t z) { return GetZoneMapDataId(z) == 8; });
    // Caverns are left out because this zone is used again below as the ordinary continent whose
    // map window must be blue.
    const int32_t other =
        ZoneWhere([](int32_t z) { return GetZoneMapDataId(z) != 8 && !IsCavernZone(z); });
    ASSERT_NE(island, 0);
    struct Case {
        int32_t zone;
        int32_t level;
        bool shown;
    };
    // The two zones are tested on either side of their own threshold: 2 and 3 for the island, 4
    // and 5 for the other. The layer read is zone 4's, although another continent is shown, so the
    // shown continent's rule reaches zone 4's map as well.
    for (const Case& c : {Case{island, 2, false}, Case{island, 3, true}, Case{other, 4, false},
                          Case{other, 5, true}}) {
        map->SetShownContinent(static_cast<uint32_t>(c.zone));
        map->SetZoomLevel(c.level);
        EXPECT_EQ(LayerShown(4, MapLayer::kTowerText), c.shown) << c.zone << " " << c.level;
    }

    // A cavern turns the map window black; other continents keep the blue.
    const int32_t cavern = ZoneWhere(&IsCavernZone);
    ASSERT_NE(cavern, 0);
    map->SetShownContinent(static_cast<uint32_t>(cavern));
    map->RefreshLayers();
    EXPECT_EQ(map->GetMapWindow()->GetBackgroundColor(), UIColor(0, 0, 0, 255));
    // Going back to an ordinary continent checks that the black was not left behind: the colour is
    // set in both directions.
    map->SetShownContinent(static_cast<uint32_t>(other));
    map->RefreshLayers();
    EXPECT_EQ(map->GetMapWindow()->GetBackgroundColor(), UIColor(0x18, 0x21, 0x42, 255));
}

TEST_F(OverheadMapUITest, VehicleKindsWithoutABlipTypeGetTheSoldierBlip) {
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->GetSoldierBlip(), nullptr);
    for (int32_t kind : {3, 9, 12, 17, 23, 27, 36, 37, 38, 39, 43, 53, 60}) {
        EXPECT_EQ(map->GetVehicleBlipImage(kind), map->GetSoldierBlip()) << kind;
    }
    // Listed kinds take their type's blip, or none when the markup lacks it.
    EXPECT_EQ(map->GetVehicleBlipImage(0), map->FindBlipImage("ams"));
    EXPECT_NE(map->GetVehicleBlipImage(0), nullptr);
    // Kind 19 is a listed kind whose blip is absent from this markup. It gives null and does not
    // fall back to the soldier blip, so callers must expect null from here.
    EXPECT_EQ(map->GetVehicleBlipImage(19), nullptr);
}

TEST_F(OverheadMapUITest, TheSessionsIconRecordsAreDrawnInTheEquipmentLayer) {
    Open();
    HUDGameHudHost& seam = hud->GetGameHudHost();
    EXPECT_EQ(seam.Map().GetMapLayer(999, 0), nullptr);
    EXPECT_EQ(seam.Map().GetMapLayer(4, 14), nullptr);
    // Points the game at the map's own HUD parts, so the icon added next ends up in the map's
    // records. Without this the fixture's own HUD parts would receive it.
    game->SetHud(seam.Parts());
    game->DeployFeedback().AddDeployableIcon(50, 100.0f, 200.0f, 0, 77);
    std::vector<MapIconItem>* records = seam.Map().GetMapLayer(0, 0);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 1u);
    // Adding the icon changes just the record list; the overlay image is built when the map is
    // next updated, which is why the layer is read after this call.
    map->Update(5000);
    UIOverlayLayer* boomers = map->GetEquipmentSublayer(0, 0);
    ASSERT_NE(boomers, nullptr);
    ASSERT_EQ(boomers->GetChildCount(), 1u);
    auto* image = static_cast<UIOverlayImage*>(boomers->GetFirstChild());
    ASSERT_TRUE(image->IsA(UIOverlayImage::kClassId));
    EXPECT_EQ(image->GetPosition().x, 100.0f);
    EXPECT_EQ(image->GetPosition().y, 200.0f);
    // Records keep red and blue in the opposite order to the overlay, so the comparison has to
    // swap them.
    EXPECT_EQ(image->GetColor(false), OverheadMapUI::SwapRedBlue((*records)[0].colour));
    EXPECT_EQ(image->mStyle, map->GetMapImage(14));
    game->DeployFeedback().ClearDeployableIcons();
    // Removal works the same way as adding: the emptied record list takes effect in the layer at
    // the next update.
    map->Update(5100);
    EXPECT_EQ(boomers->GetChildCount(), 0u);
    // Gives the game back the fixture's own HUD parts, which this test replaced above.
    game->SetHud(&this->GameParts::hud);
}

TEST_F(OverheadMapUITest, OptionsStartAtTheDefaultsAndAChangeWritesEveryKey) {
    ASSERT_NE(map, nullptr);
    // These are the options that are on by default in the normal set: 21 of the 27, leaving 7, 17,
    // 21, 22, 23 and 26 off. The respawn set below starts with just four on. The loop also checks
    // the numbers not listed, so an option switched on by mistake fails too.
    const std::set<int32_t> normal = {0,  1,  2,  3,  4,  5,  6,  8,  9,  10, 11,
                                      12, 13, 14, 15, 16, 18, 19, 20, 24, 25};
    const std::set<int32_t> respawn = {4, 18, 19, 20};
    for (int32_t option = 0; option < 27; ++option) {
        EXPECT_EQ(map->IsLayerOptionSetIn(option, false), normal.count(option) == 1) << option;
        EXPECT_EQ(map->IsLayerOptionSetIn(option, true), respawn.count(option) == 1) << option;
    }
    Open();
    // Option 21 starts off in the normal set, so showing it is a real change, and that change is
    // what writes the layout file read below.
    map->ShowLayerOption(21);
    EXPECT_TRUE(map->IsLayerOptionOn(21));
    // The layout file now holds every key of both sets and no others.
    const std::string path = folder.Path() + "/user_ui.lst";
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::set<std::string> keys;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '[') {
            // A header line switches collecting on or off, so keys of other sections in the same
            // file are not mixed in.
            inSection = line == "[OverheadMap]";
        } else if (inSection && line.find('=') != std::string::npos) {
            keys.insert(line.substr(0, line.find('=')));
        }
    }
    // Twenty keys begin with v_, for the normal set: 27 options less the 7 that have no key.
    // Fifteen begin with vr_, for the respawn set, which has none for the continent info,
    // population list, empire benefits, squad home base and squad experience waypoints. Six
    // tactical settings make 41 in all.
    for (const char* key : {"v_bldg_resources",
                            "v_soi",
                            "v_bldg_warnings",
                            "v_equipment",
                            "v_hotspots",
                            "v_squad",
                            "v_text",
                            "v_waypoints",
                            "v_battleplans",
                            "v_weather",
                            "v_grid",
                            "v_cont_info",
                            "v_pop_list",
                            "v_empire_ben",
                            "v_squad_home_base",
                            "v_squad_exp_waypts",
                            "v_ceiling",
                            "v_ground",
                            "v_ziplines",
                            "v_tactics",
                            "vr_bldg_resources",
                            "vr_soi",
                            "vr_bldg_warnings",
                            "vr_equipment",
                            "vr_hotspots",
                            "vr_squad",
                            "vr_text",
                            "vr_waypoints",
                            "vr_battleplans",
                            "vr_weather",
                            "vr_grid",
                            "vr_ceiling",
                            "vr_ground",
                            "vr_ziplines",
                            "vr_tactics",
                            "tactical_show_empire0",
                            "tactical_show_empire1",
                            "tactical_show_empire2",
                            "tactical_show_detection",
                            "tactical_influence_gain",
                            "tactical_detection_opacity"}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
    // The default passed is false, so a true result must come from the file and not from a missing
    // key.
    EXPECT_EQ(IniFile(path).ReadBool("OverheadMap", "v_weather", false), true);

    // Keyless options never reach the file: a layout that sets every key off
    // leaves them as they were.
    OverheadMapUI other(hud->Context());
    const IniFile file(path);
    // Copies the option keys of both sets into a new section with each one off. The test on the
    // first letter leaves the tactical settings out, since those are not option switches. The
    // writes go through the same file object that LoadSettings then reads.
    for (const std::string& key : keys) {
        if (key[0] == 'v') {
            (void)file.WriteBool("Other", key.c_str(), false);
        }
    }
    EXPECT_TRUE(other.LoadSettings("Other", file));
    for (int32_t option = 0; option < 27; ++option) {
        // Options with a key must now be off. Those without one keep their default: 1, 2, 8, 9, 11
        // and 16 stay on, and 7 stays off as it was.
        const bool keyless = std::set<int32_t>{1, 2, 7, 8, 9, 11, 16}.count(option) == 1;
        EXPECT_EQ(other.IsLayerOptionSetIn(option, false), keyless && normal.count(option) == 1)
            << option;
    }
}

TEST_F(OverheadMapUITest, RespawnModesUseTheirOwnOptionSet) {
    Open();
    map->SetModeFlags(OverheadMapUI::kModeRespawnSelect);
    // Option 15 is off by default in the respawn set and on in the normal one, so this call and
    // the hiding below each change the set they act on.
    map->ShowLayerOption(15);
    EXPECT_TRUE(map->IsLayerOptionSetIn(15, true));
    map->SetModeFlags(0);
    map->HideLayerOption(15);
    // The waiting mode reads the same set as the selection mode: the option shown there is still
    // on, although it was hidden in the normal set in between.
    map->SetModeFlags(OverheadMapUI::kModeRespawnWait);
    EXPECT_TRUE(map->IsLayerOptionOn(15));
    map->SetModeFlags(0);
    EXPECT_FALSE(map->IsLayerOptionOn(15));
}

TEST_F(OverheadMapUITest, GridReferencesNameColumnAndRowAndNeverWrapTheRow) {
    ASSERT_NE(map, nullptr);
    struct Case {
        float x, y;
        const char16_t* text;
    };
    // The results fit 20 cells across 8192 units, or 409.6 units each. At 4100 the index is 10,
    // which gives column K and row 20 - 10 = 10. Rows count down as y grows and stop at 1, so y of
    // 8192 or 20000 still gives row 1, while x of 8192 goes on to the letter U.
    for (const Case& c : {Case{0.0f, 0.0f, u"A20"}, Case{8191.0f, 8191.0f, u"T1"},
                          Case{8192.0f, 100.0f, u"U20"}, Case{100.0f, 8192.0f, u"A1"},
                          Case{100.0f, 20000.0f, u"A1"}, Case{4100.0f, 4100.0f, u"K10"}}) {
        const float at[2] = {c.x, c.y};
        EXPECT_EQ(map->GetGridReference(at, 4), c.text) << c.x << "," << c.y;
    }
    const float origin[2] = {0.0f, 0.0f};
    // A zone without a map gives an empty text, so the caller has nothing to show and no error to
    // handle.
    EXPECT_EQ(map->GetGridReference(origin, 999), u"");
    // The grid: 42 lines of two points and 80 labels on each zone map.
    EXPECT_EQ(map->GetLayer(4, static_cast<int32_t>(MapLayer::kGrid))->GetChildCount(), 164u);
    EXPECT_EQ(map->GetLayer(0, static_cast<int32_t>(MapLayer::kGrid))->GetChildCount(), 0u);
}

TEST_F(OverheadMapUITest, ZoomLevelsWheelAndDrag) {
    // The factor falls in equal steps from 1 at level 0 to 1/24 at level 7. Each step is (1 -
    // 1/24) / 7, about 0.1369, so level 3 gives 1 - 3 x 0.1369 = 0.5893.
    EXPECT_NEAR(OverheadMapUI::GetZoomFactor(3), 0.5892857f, 1e-6f);
    EXPECT_NEAR(OverheadMapUI::GetZoomFactor(0), 1.0f, 1e-6f);
    EXPECT_NEAR(OverheadMapUI::GetZoomFactor(7), 1.0f / 24.0f, 1e-6f);
    Open();
    // The zone map has to be in the view before the wheel and the drag are tried, because both act
    // on the map the view holds.
    map->SetShownContinent(4);
    map->ShowZoneMap(4);
    UIOverheadMap* view = map->GetMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetMap(), map->GetZoneMap(4));
    UIMessage wheel = UIMessage::Make(UIMessage::MouseWheel, UIPoint(500, 300));
    wheel.wheelDelta = 120;
    // The wheel is never consumed: the message goes on.
    EXPECT_TRUE(map->OnMessage(view, wheel));
    EXPECT_EQ(map->GetZoomLevel(), 1);
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeZoomedIn], 1);
    // Setting a level directly sends no code, and a wheel turn at the top level neither moves nor
    // sends one. The count is therefore still 1 after both.
    map->SetZoomLevel(7);
    (void)map->OnMessage(view, wheel);
    EXPECT_EQ(map->GetZoomLevel(), 7);
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeZoomedIn], 1);
    wheel.wheelDelta = -120;
    (void)map->OnMessage(view, wheel);
    EXPECT_EQ(map->GetZoomLevel(), 6);
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeZoomedOut], 1);
    // From level 6 the first call reaches 7 and is counted; the second finds the limit and is not.
    // That brings the total to 2.
    map->ZoomIn();
    map->ZoomIn();
    EXPECT_EQ(map->GetZoomLevel(), 7);
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeZoomedIn], 2);

    // A drag 10 pixels right moves the centre 10 x zoom world units left.
    map->SetZoomLevel(3);
    UIOverlayMap* zoneMap = view->GetMap();
    view->SetCenter(4000.0f, 4000.0f, 0.0f);
    const float z = zoneMap->GetZoom();
    EXPECT_FALSE(map->OnMessage(view, UIMessage::Make(UIMessage::LeftButtonDown, {300, 300})));
    // The press over the map starts the drag, and the move that follows is measured from its
    // point: 310 - 300 gives the 10 pixels used below.
    EXPECT_NE(map->GetInputState() & OverheadMapUI::kInputDragging, 0u);
    EXPECT_FALSE(map->OnMessage(view, UIMessage::Make(UIMessage::MouseMove, {310, 300})));
    EXPECT_NEAR(zoneMap->center[0], 4000.0f - 10.0f * z, 1e-3f);
    EXPECT_NEAR(zoneMap->center[1], 4000.0f, 1e-3f);
    // A release over another widget still ends the drag.
    EXPECT_FALSE(map->OnMessage(map->GetPage(), UIMessage::Make(UIMessage::LeftButtonUp, {0, 0})));
    EXPECT_EQ(map->GetInputState() & OverheadMapUI::kInputDragging, 0u);
}

TEST_F(OverheadMapUITest, NextWaypointVisitsTheSquadWaypointsInOrder) {
    Open();
    StandInSquads squads;
    // Both waypoints lie in zone 4, so the second call must move the centre of the same map, and
    // the map pointer taken below stays the one to check.
    squads.waypoints[2] = {4, 1000.0f, 1500.0f};
    squads.waypoints[57] = {4, 3000.0f, 3500.0f};
    MapSquadLink::Install(&squads);
    map->CenterOnNextWaypoint();
    EXPECT_EQ(map->GetWaypointCycle(), 4u);
    EXPECT_EQ(map->GetSelectedZone(), 4u);
    UIOverlayMap* zoneMap = map->GetMapView()->GetMap();
    ASSERT_EQ(zoneMap, map->GetZoneMap(4));
    EXPECT_EQ(zoneMap->center[0], 1000.0f);
    EXPECT_EQ(zoneMap->center[1], 1500.0f);
    // The search goes on from where the last one ended: the cycle moves from 4 to 17 and the
    // second waypoint is found, not the first one again.
    map->CenterOnNextWaypoint();
    EXPECT_EQ(map->GetWaypointCycle(), 17u);
    EXPECT_EQ(zoneMap->center[0], 3000.0f);
    // Without any waypoint all 18 are tried and nothing moves.
    squads.waypoints.clear();
    // The log still holds the ids asked for in the earlier calls. It is emptied so that the 18
    // belong to the next call alone.
    squads.asked.clear();
    map->CenterOnNextWaypoint();
    EXPECT_EQ(squads.asked.size(), 18u);
    EXPECT_EQ(zoneMap->center[0], 3000.0f);
}

TEST_F(OverheadMapUITest, DropPodRefusalsAndTheAcceptedPoint) {
    Open();
    map->EnterDropPodMode();
    EXPECT_TRUE(map->IsInterstellarViewShown());
    // An accepted point is the one the launch command reads.
    map->SetShownContinent(4);
    map->SetInterstellarView(false);
    // The accepted point is announced by a code and kept by the map, where the host seam reads it
    // back as a zone and a position.
    map->SetDropTarget(4, 1200.0f, 3400.0f);
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeDropPointAccepted], 1);
    int32_t zone = 0;
    Vector3d position;
    ASSERT_TRUE(hud->GetGameHudHost().Map().GetDropPodTarget(zone, position));
    EXPECT_EQ(zone, 4);
    EXPECT_EQ(position.x, 1200.0);
    // Type 3: the continent stays, the point goes.
    hud->GetGameHudHost().Map().OnDropPodError(3);
    EXPECT_EQ(map->GetSelectedZone(), 4u);
    EXPECT_FALSE(map->IsInterstellarViewShown());
    EXPECT_FALSE(hud->GetGameHudHost().Map().GetDropPodTarget(zone, position));
    // Type 5: back to the interstellar view with no continent.
    map->SetDropTarget(4, 1200.0f, 3400.0f);
    // The target was set again first, since the refusal above had removed it. Here the point, the
    // selected zone and the continent view all go together.
    hud->GetGameHudHost().Map().OnDropPodError(5);
    EXPECT_TRUE(map->IsInterstellarViewShown());
    EXPECT_EQ(map->GetSelectedZone(), 0u);
    EXPECT_FALSE(hud->GetGameHudHost().Map().GetDropPodTarget(zone, position));
    // The warp queue's wait swaps drop-pod selection for the waiting mark.
    hud->GetGameHudHost().Map().UpdateWarpQueue("@z4", 1, 2);
    // The mask reads the two lowest mode bits together, so equality with the queue flag shows that
    // the other bit is clear.
    EXPECT_EQ(map->GetModeFlags() & 0x3u, OverheadMapUI::kModeDroppodQueue);
    hud->GetGameHudHost().Map().CloseWarpQueue();
    EXPECT_EQ(map->GetModeFlags() & 0x3u, 0u);
}

// The chosen point carries its mark in the zone's drop-pod layer, only in a
// zone that takes drop pods.
TEST_F(OverheadMapUITest, TheDropMarkerStandsAtTheChosenPoint) {
    Open();
    map->EnterDropPodMode();
    map->SetShownContinent(4);
    map->SetInterstellarView(false);
    // The state is set to false explicitly, so the refusal does not depend on how the zone
    // happened to start.
    map->SetZoneState(4, OverheadMapUI::kZoneStateDroppod, false);
    map->SetDropTarget(4, 1200.0f, 3400.0f);
    ASSERT_EQ(map->GetDropMarker(), nullptr);
    // Nor may the pod launch onto a zone that takes none.
    EXPECT_FALSE(map->CanLaunchDroppod());
    map->SetZoneState(4, OverheadMapUI::kZoneStateDroppod, true);
    // The target was not set again: the point chosen while the zone took no pods had been kept,
    // and the zone's state decides at the time of asking whether a launch is possible.
    EXPECT_TRUE(map->CanLaunchDroppod());
    // The marker is looked up after a refresh, since the change of zone state has to reach the
    // layers first.
    map->RefreshLayers();
    UIOverlayImage* marker = map->GetDropMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetParent(), map->GetLayer(4, static_cast<int32_t>(MapLayer::kDroppod)));
    EXPECT_TRUE(marker->IsVisible());
    EXPECT_EQ(marker->GetPosition().x, 1200.0f);
    EXPECT_EQ(marker->GetPosition().y, 3400.0f);
    EXPECT_FLOAT_EQ(marker->mWorldExtent[UIOverlayImage::kRight], 64.0f);
    // The point dropped: the mark hides.
    hud->GetGameHudHost().Map().OnDropPodError(3);
    map->RefreshLayers();
    // The marker object from before is hidden and not destroyed, so the pointer taken above can
    // still be read here.
    EXPECT_FALSE(marker->IsVisible());
}

// The soldier's stasis opens the shut map in drop-pod selection on the
// interstellar page; a second opening keeps the choice made so far.
TEST_F(OverheadMapUITest, StasisOpensTheMapInDropPodSelection) {
    ASSERT_NE(map, nullptr);
    // The game screen shows, as in the running program.
    hudPage->SetVisible(true);
    ASSERT_FALSE(hud->IsOverheadMapOpen());
    hud->GetGameHudHost().Map().OpenDropPodMap();
    EXPECT_TRUE(hud->IsOverheadMapOpen());
    EXPECT_NE(map->GetModeFlags() & OverheadMapUI::kModeDroppod, 0u);
    EXPECT_TRUE(map->IsInterstellarViewShown());
    map->SetZoneState(4, OverheadMapUI::kZoneStateDroppod, true);
    map->SetDropTarget(4, 1200.0f, 3400.0f);
    // The target set above must survive the second opening. Being able to launch proves it,
    // because a launch needs both a chosen point and a zone that takes pods.
    hud->GetGameHudHost().Map().OpenDropPodMap();
    EXPECT_TRUE(hud->IsOverheadMapOpen());
    EXPECT_TRUE(map->CanLaunchDroppod());
}

TEST_F(OverheadMapUITest, StrikeModeZoomAndUpload) {
    Open();
    // Without a target nothing is sent.
    map->EnterOrbitalStrikeMode();
    // The test session sits in zone 0, whose map data no other zone shares.
    EXPECT_EQ(map->GetZoomLevel(), 6);
    // With no target chosen the upload sends nothing and leaves the game's state bit clear. The
    // mode must also survive it, or the target set next would have nothing to act for.
    map->UploadStrikeCoordinates();
    EXPECT_TRUE(host.sent.empty());
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitUplinkRequested));
    map->SetStrikeTarget(1500.0f, 2500.0f);
    map->UploadStrikeCoordinates();
    // The game keeps that the strike went up.
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitUplinkRequested));
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], static_cast<int>(UplinkRequest::kOpcode));
    // A successful upload ends the strike mode by itself, so no separate call to leave it is
    // needed.
    EXPECT_EQ(map->GetModeFlags() & OverheadMapUI::kModeOrbitalStrike, 0u);
}

TEST_F(OverheadMapUITest, ARevivalDuringRespawnChoiceLeavesTheModeAndClosesTheMap) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    GameObject* avatar = MakePlayer(7);
    ASSERT_NE(avatar, nullptr);
    // The health is set before the messages, because a message carries the old value while the
    // avatar holds the new one. Both messages below therefore describe a change to 60.
    avatar->SetHealth(60.0f);
    // The game screen shows, as in the running program.
    hudPage->SetVisible(true);
    ASSERT_TRUE(ui->ToggleOverheadMap(false));
    // The map must know the player's avatar by now, since the health messages below name that
    // avatar as their subject.
    ASSERT_EQ(map->GetPlayerAvatar(), avatar);
    ASSERT_TRUE(map->GetPage()->IsVisible());
    hud->GetGameHudHost().Map().ShowRespawnDisplay(Vector3d(300, 400, 0), 1, 5000);
    EXPECT_NE(map->GetModeFlags() & OverheadMapUI::kModeRespawnSelect, 0u);
    EXPECT_EQ(map->GetFallbackPosition().x, 300.0);
    EXPECT_EQ(map->GetRespawnDelay(), 5000u);
    // A second display keeps the first death position.
    hud->GetGameHudHost().Map().ShowRespawnDisplay(Vector3d(900, 900, 0), 1, 0);
    EXPECT_EQ(map->GetFallbackPosition().x, 300.0);
    // 50 -> 60 is no revival.
    GameObjectHealthChangedMessage notHealed(avatar, 50.0f);
    map->NotifyObjectChanged(&notHealed);
    EXPECT_NE(map->GetModeFlags() & OverheadMapUI::kModeRespawnSelect, 0u);
    // An old health of 0 with a present health of 60 is a revival. It clears the selection mode,
    // hides the page and takes the UI out of map mode, and those three must change together.
    GameObjectHealthChangedMessage revived(avatar, 0.0f);
    map->NotifyObjectChanged(&revived);
    EXPECT_EQ(map->GetModeFlags() & OverheadMapUI::kModeRespawnSelect, 0u);
    EXPECT_FALSE(map->GetPage()->IsVisible());
    EXPECT_FALSE(ui->IsOverheadMapMode());
}

}  // namespace

namespace {

TEST_F(OverheadMapUITest, RespawnMarkersSanctuaryKindExtentsAndWaitingTime) {
    Open();
    // Without an avatar the player is of no empire: its sanctuary marker is
    // kind 10 at (512, 512).
    map->RefreshRespawnMarkers();
    // Index 3 stands for a player of no empire here, and the sanctuary found for it is where the
    // marker is expected.
    const uint32_t sanctuary = static_cast<uint32_t>(GetSanctuaryZone(3));
    UIOverlayLayer* normal = map->GetRespawnSublayer(sanctuary, 1);
    ASSERT_NE(normal, nullptr);
    ASSERT_EQ(normal->GetChildCount(), 1u);
    auto* marker = static_cast<UIOverlayImage*>(normal->GetFirstChild());
    EXPECT_EQ(marker->GetPosition().x, 512.0f);
    EXPECT_EQ(marker->GetPosition().y, 512.0f);
    EXPECT_STREQ(marker->mName.c_str(), "RespawnOverlayObject");
    const OverheadMapUI::RespawnMarkerData* data = map->FindRespawnMarkerData(marker->mKey);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->kind, 10u);
    // Its image follows the rule of any other kind, its text the sanctuary's.
    EXPECT_EQ(marker->mWorldExtent[1], 80.0f);
    EXPECT_EQ(marker->mPixelExtent[1], 6.0f);
    UIOverlayLayer* over = map->GetRespawnSublayer(sanctuary, 0);
    // The mouse-over layer gets two objects for each marker, with the text as its first child. The
    // normal layer above gets one.
    ASSERT_EQ(over->GetChildCount(), 2u);
    auto* text = static_cast<UIOverlayText*>(over->GetFirstChild());
    ASSERT_TRUE(text->IsA(UIOverlayText::kClassId));
    EXPECT_EQ(text->mWorldExtent[1], 256.0f);
    EXPECT_EQ(text->mPixelExtent[1], 4.0f);

    // 1,999 ms wait: one whole second.
    map->AddRespawnMarker(4, 100.0f, 200.0f, 8, 1999, 33);
    // The waiting time is cut down to whole seconds and not rounded: 1999 / 1000 gives 1, so the
    // text reads 1 s although almost two seconds are left.
    UIOverlayLayer* ithranOver = map->GetRespawnSublayer(4, 0);
    ASSERT_EQ(ithranOver->GetChildCount(), 2u);
    EXPECT_EQ(static_cast<UIOverlayText*>(ithranOver->GetFirstChild())->mText, u"1 s");
    // Zones with markers, in the order of their first marker.
    EXPECT_EQ(map->GetRespawnZones(), (std::vector<uint32_t>{sanctuary, 4}));
    // Clearing empties the layers and also the list of zones, so a zone is not offered for respawn
    // once its markers are gone.
    map->ClearRespawnMarkers();
    EXPECT_EQ(map->GetRespawnSublayer(4, 1)->GetChildCount(), 0u);
    EXPECT_TRUE(map->GetRespawnZones().empty());
}

TEST_F(OverheadMapUITest, TheOwnArrowHidesInDropPodSelectionAndWrapsOnAWrappingMap) {
    Open();
    map->Update(100);
    UIOverlayImage* arrow = map->GetAvatarMarker();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsVisible());
    map->SetModeFlags(OverheadMapUI::kModeDroppod);
    // The arrow's visibility is worked out during an update, so each change of mode is followed by
    // one before the marker is checked.
    map->Update(200);
    EXPECT_FALSE(arrow->IsVisible());
    map->SetModeFlags(0);
    // The view's map wraps: a point past its width comes back from the left.
    map->ShowZoneMap(4);
    UIOverlayMap* ithran = map->GetZoneMap(4);
    ithran->wrap = true;
    // This test makes no avatar, so the position given to the respawn display is what places the
    // arrow. It lies 10 units past the map's width and must come back as x = 10, while y stays at
    // 300.
    map->ShowRespawnDisplay(Vector3d(ithran->GetMapWidth() + 10.0, 300.0, 0.0), 3, 0);
    // The display also switched the map into respawn selection. The mode is cleared and zone 4 is
    // shown again, so the update below runs in the normal view.
    map->SetModeFlags(0);
    map->ShowZoneMap(4);
    map->Update(300);
    EXPECT_NEAR(arrow->GetPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(arrow->GetPosition().y, 300.0f, 1e-3f);
    EXPECT_TRUE(arrow->IsVisible());
}

TEST_F(OverheadMapUITest, TheStrikeMarkerFlashesAtTheChosenTarget) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    auto* avatar = static_cast<Avatar*>(MakePlayer(7));
    ASSERT_NE(avatar, nullptr);
    // Below command rank 4 the strike layer stays hidden and draws no
    // marker.
    avatar->SetCommandRank(3);
    Open();
    map->EnterOrbitalStrikeMode();
    map->SetStrikeTarget(700.0f, 900.0f);
    EXPECT_FALSE(LayerShown(map->GetSelectedZone(), MapLayer::kOrbital));
    EXPECT_EQ(map->GetStrikeMarker(), nullptr);
    // The mode is left and entered again around the change of rank, so the layer is judged afresh
    // with rank 4.
    map->LeaveOrbitalStrikeMode(false);
    avatar->SetCommandRank(4);
    map->EnterOrbitalStrikeMode();
    EXPECT_TRUE(LayerShown(map->GetSelectedZone(), MapLayer::kOrbital));
    // The target is set again after the second entry, and this time a marker is made because the
    // strike layer is shown.
    map->SetStrikeTarget(700.0f, 900.0f);
    UIOverlayImage* marker = map->GetStrikeMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsVisible());
    EXPECT_EQ(marker->GetPosition().x, 700.0f);
    EXPECT_EQ(marker->mStyle, map->GetMapImage(28));
    // Colour and size are animated separately, so both must be running for the marker to flash as
    // intended.
    EXPECT_TRUE(marker->GetColorFlash(false).IsAnimating());
    EXPECT_TRUE(marker->GetScaleFlash().IsAnimating());
}

}  // namespace
