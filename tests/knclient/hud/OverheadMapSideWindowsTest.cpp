/*
 * Checks the windows beside the overhead map by changing game data, letting a window refresh, and
 * reading its widgets back. The fixture takes the map from the HUD and owns a zone data manager.
 * Population tests write counts into that manager's zone records and call a window's Update with a
 * chosen time, while facility tests build a ZoneBuildingInfo, change it and pass it to Show again.
 * Toolbar tests first select a view, because controls are looked up by view level, then press
 * boxes or buttons and compare the map's options. Results are mostly read as text found by widget
 * path, so the names in the page markup are part of what is checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/mappanes/OverheadMapContinentInfo.h"
#include "knclient/hud/mappanes/OverheadMapFacilityInfo.h"
#include "knclient/hud/mappanes/OverheadMapPopulationList.h"
#include "knclient/hud/mappanes/OverheadMapToolbarMain.h"
#include "knclient/hud/mappanes/OverheadMapToolbarToggle.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "knshare/zones/EmpireBenefits.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {

// Keeps the low eight bits of each UTF-16 unit so that widget text can be compared with plain
// literals. This is faithful for ASCII alone: U+0041 gives "A", but U+0141 would give "A" as well,
// so expected texts that pass through here must be ASCII.
std::string SideNarrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c));
    }
    return out;
}

class OverheadMapSideWindowsTest : public hudtest::HUDFixture {
protected:
    // Without a HUD the map stays null, which the tests check before using it. Checks in this
    // constructor are EXPECT because ASSERT returns from its function with a value, which a
    // constructor cannot do.
    OverheadMapSideWindowsTest() {
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        // The registry has to be set up and given a game_properties record before
        // GetGameProperties can hand out something to adjust.
        objects.Initialize();
        objects.AddRecords({{"game_properties", {{"type", "game"}}}});
        if (GameProperties* game = objects.GetGameProperties()) {
            // The count alone decides whether a zone's population shows.
            game->populationSensorContinentThresholdPercentage = 2.0f;
            // Ten is inclusive: zone 1 with exactly 10 players is listed in the population list
            // test, zone 3 with 5 is not.
            game->populationSensorContinentThresholdCount = 10;
        }
        zones = std::make_unique<ClientZoneDataManager>(nullptr);
        // The qualified name runs the base class's Initialize directly, even if the client class
        // overrides it.
        EXPECT_TRUE(zones->ZoneDataManager::Initialize(&objects));
    }
    // The manager was initialized with a pointer to the registry, so it is dropped while the base
    // fixture still holds that registry.
    ~OverheadMapSideWindowsTest() override { zones.reset(); }
    // Must return void because ASSERT is used inside. Tests that depend on the map's page being
    // visible call this before they choose a view.
    void Open() {
        ASSERT_NE(map, nullptr);
        (void)map->SetVisible(true);
        ASSERT_TRUE(map->GetPage()->IsVisible());
    }
    // Overwrites the three counts straight in the zone's record. No window is told, so a test has
    // to call Update afterwards to see the effect. Slot 0 appears in TRPopulationText, slot 1 in
    // NCPopulationText and slot 2 in VSPopulationText.
    void Populate(uint32_t zone, int32_t au, int32_t ol, int32_t zu) {
        ZoneDataRecord* record = zones->FindZone(zone);
        ASSERT_NE(record, nullptr) << zone;
        record->empirePopulations[0] = au;
        record->empirePopulations[1] = ol;
        record->empirePopulations[2] = zu;
    }
    // Looks the widget up below the continent info window, with dots between nested names. A wrong
    // path yields "(missing)", so the comparison fails with a readable message and a missing
    // widget is not mistaken for an empty text.
    std::string Text(const char* path) {
        auto* text =
            static_cast<UIText*>(map->GetContinentInfo()->GetWidget()->GetObjectFromPath(path));
        return text != nullptr ? SideNarrow(text->GetText()) : "(missing)";
    }

    // Borrowed from the HUD, not owned here.
    OverheadMapUI* map = nullptr;
    std::unique_ptr<ClientZoneDataManager> zones;
};

TEST_F(OverheadMapSideWindowsTest, ContinentInfoSharesTheWorldsPopulation) {
    Open();
    ASSERT_NE(map->GetContinentInfo(), nullptr);
    // The interstellar view makes the window report on the whole world under its global title. The
    // single-continent form is covered by the next test.
    map->SetInterstellarView(true);
    map->ShowContinentInfo(true);
    EXPECT_TRUE(map->GetContinentInfo()->GetWidget()->IsVisible());
    EXPECT_TRUE(map->IsLayerOptionOn(OverheadMapUI::kOptionContinentInfo));
    struct Case {
        int32_t au;
        int32_t ol;
        int32_t zu;
        // In the order of the counts above: TR, NC, VS.
        const char* shares[3];
    };
    // Nobody anywhere divides by 1, not by 0.
    const Case cases[] = {{0, 0, 0, {"0%", "0%", "0%"}},
                          {10, 30, 60, {"10%", "30%", "60%"}},
                          {1, 1, 1, {"33%", "33%", "33%"}}};
    // Shares are whole percentages rounded down: 1 of 3 gives 100 / 3 = 33, so three equal empires
    // add up to 99 and not 100.
    for (const Case& c : cases) {
        Populate(4, c.au, c.ol, c.zu);
        // Each case passes the same time, so the window has to recompute even though the clock has
        // not moved, unlike the population list with its two-second interval.
        map->GetContinentInfo()->Update(1);
        EXPECT_EQ(Text("TRPopulationText"), c.shares[0]);
        EXPECT_EQ(Text("NCPopulationText"), c.shares[1]);
        EXPECT_EQ(Text("VSPopulationText"), c.shares[2]);
        EXPECT_EQ(Text("Title.TitleText"), "@ContinentInfoGlobalTitle");
    }
    // The close button hides it and clears the option.
    map->ShowContinentInfo(false);
    // Window and layer option have to change together, otherwise the toolbar's box would disagree
    // with what is on screen.
    EXPECT_FALSE(map->GetContinentInfo()->GetWidget()->IsVisible());
    EXPECT_FALSE(map->IsLayerOptionOn(OverheadMapUI::kOptionContinentInfo));
}

TEST_F(OverheadMapSideWindowsTest, ContinentInfoOfAContinentWithoutSensorShowsNoData) {
    Open();
    // These three calls select the view of one continent: leave the interstellar page, show the
    // zone's map, then make it the continent the side windows report on.
    map->SetInterstellarView(false);
    map->ShowZoneMap(4);
    map->SetShownContinent(4);
    map->ShowContinentInfo(true);
    Populate(4, 2, 1, 1);  // below the sensor's count
    // 2 + 1 + 1 = 4 players are under the threshold of 10, so the share is replaced by a question
    // mark while the title still names the zone.
    map->GetContinentInfo()->Update(1);
    EXPECT_EQ(Text("Title.TitleText"), "@z4");
    EXPECT_EQ(Text("TRPopulationText"), "?");
    // 8 + 4 + 4 = 16 passes the threshold: 8 of 16 is 50% and 4 of 16 is 25%.
    Populate(4, 8, 4, 4);
    map->GetContinentInfo()->Update(2);
    EXPECT_EQ(Text("TRPopulationText"), "50%");
    EXPECT_EQ(Text("NCPopulationText"), "25%");
}

TEST_F(OverheadMapSideWindowsTest, PopulationListHoldsSensedActiveZonesMostPopulatedFirst) {
    Open();
    map->ShowPopulationList(true);
    OverheadMapPopulationList* list = map->GetPopulationList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetRows(), nullptr);
    Populate(1, 10, 0, 0);   // 10 of 100
    Populate(2, 30, 20, 0);  // 50
    Populate(3, 5, 0, 0);    // under the sensor's count
    Populate(5, 35, 0, 0);   // closed
    // Closed after it was filled, so its 35 players would pass the sensor's count and the active
    // flag alone keeps it off the list.
    zones->FindZone(5)->active = false;
    const int32_t training = GetVRShootingZone(0);
    // The zone number comes from the zone table, so the record may be absent; the test then runs
    // without this extra population.
    if (ZoneDataRecord* record = zones->FindZone(static_cast<uint32_t>(training))) {
        record->empirePopulations[0] = 40;  // training zones never count
    }
    // The first update builds the rows, and its time of 5000 starts the interval that is tested
    // further down.
    list->Update(5000);
    UIObjectList rows;
    list->GetRows()->GetChildren(rows);
    std::vector<std::string> seen;
    for (UIBaseObject* object : rows) {
        auto* row = static_cast<UIData*>(object);
        std::u16string name;
        std::u16string share;
        (void)row->GetProperty("Continent", name);
        (void)row->GetProperty("population", share);
        // Joining name and share into one string lets a single vector comparison check the order,
        // the number of rows and their contents.
        seen.push_back(SideNarrow(name) + " " + SideNarrow(share));
    }
    const int32_t total = zones->GetTotalPopulation();
    // The expected shares divide by this total, so zero has to stop the test here.
    ASSERT_GT(total, 0);
    // Uses the same rounding down as the list. With a total of 100 the rows read "Morvek 50%" and
    // "Tarsen 10%", the larger zone first although it was filled second.
    const std::vector<std::string> expected = {"Morvek " + std::to_string(50 * 100 / total) + "%",
                                               "Tarsen " + std::to_string(10 * 100 / total) + "%"};
    EXPECT_EQ(seen, expected);
    // Within 2 s nothing is rebuilt.
    Populate(1, 0, 0, 0);
    // 6999 - 5000 = 1999 ms, one short of the interval. Zone 1 is empty by now and would lose its
    // row in a rebuild, so two rows prove that none took place.
    list->Update(6999);
    list->GetRows()->GetChildren(rows);
    EXPECT_EQ(list->GetRows()->GetChildCount(), 2);
}

TEST_F(OverheadMapSideWindowsTest, ToggleToolbarSwitchesOptionsAndWindows) {
    Open();
    auto* toggles = dynamic_cast<OverheadMapToolbarToggle*>(map->GetToggleToolbar());
    ASSERT_NE(toggles, nullptr);
    map->SetInterstellarView(false);
    map->ShowZoneMap(4);
    map->SetShownContinent(4);
    // Brings the toolbar to the continent's view level, 2, which the control lookups below depend
    // on.
    map->RefreshLayers();
    ASSERT_EQ(toggles->GetViewLevel(), 2);
    // Finds a row's index by its name, so the test does not depend on the order of the table. An
    // unknown name gives kRowCount, one past the last valid index.
    auto row = [&](const char* name) -> size_t {
        for (size_t i = 0; i < OverheadMapToolbarToggle::kRowCount; ++i) {
            if (std::string(OverheadMapToolbarToggle::Rows()[i].name) == name) {
                return i;
            }
        }
        return OverheadMapToolbarToggle::kRowCount;
    };
    struct Case {
        const char* control;
        int32_t option;
    };
    const Case cases[] = {{"GridToggle", 15},
                          {"HotSpotToggle", 14},
                          {"PopulationListToggle", OverheadMapUI::kOptionPopulationList},
                          {"ContinentInfoToggle", OverheadMapUI::kOptionContinentInfo}};
    for (const Case& c : cases) {
        UICheckbox* box = toggles->GetControl(2, row(c.control));
        ASSERT_NE(box, nullptr) << c.control;
        // The option's starting state is not assumed; the checks compare against whatever it was.
        const bool before = map->IsLayerOptionOn(c.option);
        EXPECT_EQ(box->IsChecked(), before) << c.control;
        box->Toggle(true);
        EXPECT_EQ(map->IsLayerOptionOn(c.option), !before) << c.control;
        // The second press restores the option, so each case leaves the map as it found it.
        box->Toggle(true);
        EXPECT_EQ(map->IsLayerOptionOn(c.option), before) << c.control;
    }
    // The population list's box opens the window itself.
    UICheckbox* population = toggles->GetControl(2, row("PopulationListToggle"));
    // The loop above put the box back to its starting state. Pressing it while it is already
    // checked would close the window instead of opening it.
    if (!population->IsChecked()) {
        population->Toggle(true);
    }
    EXPECT_TRUE(map->GetPopulationList()->GetWidget()->IsVisible());

    // In a respawn mode the grid box changes only the respawn set.
    map->SetModeFlags(OverheadMapUI::kModeRespawnSelect);
    map->RefreshLayers();
    // The option is stored in two sets, the normal one and the respawn one (second argument true).
    // Both are read before the press, so that a change in the wrong set is noticed.
    const bool plain = map->IsLayerOptionSetIn(15, false);
    const bool respawn = map->IsLayerOptionSetIn(15, true);
    toggles->GetControl(2, row("GridToggle"))->Toggle(true);
    EXPECT_EQ(map->IsLayerOptionSetIn(15, false), plain);
    EXPECT_NE(map->IsLayerOptionSetIn(15, true), respawn);
    // Leaves the respawn mode so that the checks below run in the normal one.
    map->SetModeFlags(0);

    // Cavern boxes are greyed outside a cavern.
    UICheckbox* ceiling = toggles->GetControl(3, row("CeilingToggle"));
    ASSERT_NE(ceiling, nullptr);
    // The control exists at view level 3, but zone 4 is shown, so the row has to report itself as
    // disabled.
    EXPECT_FALSE(toggles->IsRowEnabled(OverheadMapToolbarToggle::Rows()[row("CeilingToggle")]));
}

TEST_F(OverheadMapSideWindowsTest, TheToggleToolbarsMapRowsAskTheMapWindow) {
    Open();
    auto* toggles = dynamic_cast<OverheadMapToolbarToggle*>(map->GetToggleToolbar());
    ASSERT_NE(toggles, nullptr);
    map->SetInterstellarView(false);
    map->ShowZoneMap(4);
    map->SetShownContinent(4);
    map->RefreshLayers();
    // Returns the control of the continent view, level 2, for a row name, or null if the table has
    // no such row.
    auto box = [&](const char* name) -> UICheckbox* {
        for (size_t i = 0; i < OverheadMapToolbarToggle::kRowCount; ++i) {
            if (std::string(OverheadMapToolbarToggle::Rows()[i].name) == name) {
                return toggles->GetControl(2, i);
            }
        }
        return nullptr;
    };
    // All five boxes are confirmed first because the code below dereferences them without further
    // checks.
    for (const char* name : {"ResourceToggle", "EquipmentToggle", "HomeBaseWaypointToggle",
                             "BattleplanToggle", "TacticalToggle"}) {
        ASSERT_NE(box(name), nullptr) << name;
    }
    // Facility resources: any continent that is no cavern.
    toggles->Refresh();
    EXPECT_TRUE(box("ResourceToggle")->IsEnabled());
    const bool resources = map->IsLayerOptionOn(3);
    box("ResourceToggle")->Toggle(true);
    EXPECT_NE(map->IsLayerOptionOn(3), resources);
    // Equipment: only on the player's own zone (not Ithran here); tactics
    // likewise, although its controls exist; battle plans only with a plan
    // to show or edit.
    EXPECT_FALSE(box("EquipmentToggle")->IsEnabled());
    ASSERT_NE(map->GetTacticalOverlayControls(), nullptr);
    EXPECT_FALSE(box("TacticalToggle")->IsEnabled());
    // Compared with the map's own answer, so the check holds whether or not a battle plan is
    // available.
    EXPECT_EQ(box("BattleplanToggle")->IsEnabled(), map->CanToggleBattleplans());
    // The squad home base waypoint: the box switches option 24, and the
    // toolbar leaves the box's enabled state alone.
    box("HomeBaseWaypointToggle")->SetEnabled(false);
    toggles->Refresh();
    EXPECT_FALSE(box("HomeBaseWaypointToggle")->IsEnabled());
    box("HomeBaseWaypointToggle")->SetEnabled(true);
    const bool homeBase = map->IsSquadHomeBaseOn();
    EXPECT_EQ(box("HomeBaseWaypointToggle")->IsChecked(), homeBase);
    box("HomeBaseWaypointToggle")->Toggle(true);
    EXPECT_NE(map->IsSquadHomeBaseOn(), homeBase);
    // Battle plans: without a plan to show or edit the box is greyed; its
    // switch goes through SetBattleplans, whose off resets the edit mode.
    if (ClientBattleplanManager::GetInstance() == nullptr) {
        EXPECT_FALSE(box("BattleplanToggle")->IsEnabled());
    }
    auto* editMode = static_cast<UIText*>(map->GetPage()->GetObjectFromPath("CommanderEditMode"));
    ASSERT_NE(editMode, nullptr);
    // Null puts the text back to its neutral form, which is kept as the reference for the two
    // comparisons below.
    map->SetCommandEditModeText(nullptr);
    const std::u16string none = editMode->GetText();
    // The handler is called directly because the box itself may be greyed here.
    toggles->OnToggle(box("BattleplanToggle"), true);
    EXPECT_TRUE(map->IsLayerOptionOn(OverheadMapUI::kOptionBattleplans));
    // Gives the text something to lose. Otherwise the last comparison would pass even if switching
    // off reset nothing.
    map->SetBattleplanEditMode(1);
    EXPECT_NE(editMode->GetText(), none);
    toggles->OnToggle(box("BattleplanToggle"), false);
    EXPECT_FALSE(map->IsLayerOptionOn(OverheadMapUI::kOptionBattleplans));
    EXPECT_EQ(editMode->GetText(), none);
}

}  // namespace

namespace {

// Adds a sample facility and reads widgets from the facility info window, while reusing the map
// and zone manager of the base fixture.
class OverheadMapFacilityInfoTest : public OverheadMapSideWindowsTest {
protected:
    // Builds facility 77 of zone 4, the numbers under which the capture flag test files its flag.
    // The caller owns the result and passes the window a raw pointer.
    std::unique_ptr<ZoneBuildingInfo> Facility(bool capitol) {
        const float position[3] = {4000.0f, 4000.0f, 0.0f};
        return std::make_unique<ZoneBuildingInfo>(4, 77, InternName("tech_plant"),
                                                  InternName("Ithran_tech"), position, 0, 4, false,
                                                  capitol, 10);
    }
    // Hides the base fixture's Text, so the same call in these tests reads the facility info
    // window and not the continent info.
    std::string Text(const char* name) {
        auto* text =
            static_cast<UIText*>(map->GetFacilityInfo()->GetWidget()->GetObjectFromPath(name));
        return text != nullptr ? SideNarrow(text->GetText()) : "(missing)";
    }
};

TEST_F(OverheadMapFacilityInfoTest, TheSiloIsColouredByItsLevel) {
    ASSERT_NE(map->GetFacilityInfo(), nullptr);
    struct Case {
        int32_t level;
        const char* text;
    };
    // Each level is worth ten percent. "\#FF0000" in front of "10%" is a colour tag, not part of
    // the number. Levels 5 and 6 pin the border: at 5 the text still has a tag, from 6 on it has
    // none.
    const Case cases[] = {{1, "\\#FF000010%"}, {5, "\\#FFFF0050%"}, {6, "60%"}, {10, "100%"}};
    std::unique_ptr<ZoneBuildingInfo> facility = Facility(false);
    for (const Case& c : cases) {
        facility->SetLevel(c.level);
        map->GetFacilityInfo()->Show(facility.get());
        EXPECT_EQ(Text("NTUSiloStateText"), c.text) << c.level;
    }
}

TEST_F(OverheadMapFacilityInfoTest, TheMainTerminalAlwaysGetsItsOwnText) {
    ASSERT_NE(map->GetFacilityInfo(), nullptr);
    const int32_t player = game->GetPlayerEmpire();
    // Picks an empire that is surely not the player's: 2 if the player is in 1, otherwise 1.
    const int32_t other = player == 1 ? 2 : 1;
    struct Case {
        int32_t virus;
        bool flag;
        int32_t empire;
        const char* text;
    };
    const std::string normal = SideNarrow(OverheadMapUI::Localize("@FacilityInfoNormal"));
    const Case cases[] = {
        {3, true, other, "Infected"},
        {3, false, other, nullptr},  // not yet known: normal, never the previous text
        {8, true, other, nullptr},
    };
    std::unique_ptr<ZoneBuildingInfo> facility = Facility(false);
    // The order matters: the infected case runs first, so a text left over from it would show up
    // in the next case, which expects the normal one. A null text in the table stands for normal.
    for (const Case& c : cases) {
        facility->SetStatus(c.virus, c.flag, c.empire);
        facility->SetFlags(ZoneBuildingInfo::kFlagStatus, c.flag);
        map->GetFacilityInfo()->Show(facility.get());
        EXPECT_EQ(Text("MainTerminalStateText"), c.text != nullptr ? c.text : normal) << c.virus;
    }
}

TEST_F(OverheadMapFacilityInfoTest, ClaimsShowTheOutfitLiterallyAndTheirAge) {
    ASSERT_NE(map->GetFacilityInfo(), nullptr);
    std::unique_ptr<ZoneBuildingInfo> facility = Facility(false);
    map->GetFacilityInfo()->Show(facility.get());
    auto* claimedBy = static_cast<UIText*>(
        map->GetFacilityInfo()->GetWidget()->GetObjectFromPath("ClaimedByText"));
    ASSERT_NE(claimedBy, nullptr);
    // Shown once without a claim, to prove that the line is hidden until there is one.
    EXPECT_FALSE(claimedBy->IsVisible());
    facility->SetClaimId(5);
    // The name begins like a localization key on purpose. It has to appear letter for letter and
    // not be replaced by the text that key stands for.
    facility->SetClaimantName(u"@FacilityInfoHacked^x~");
    // 26 hours and 3 minutes plus 999 ms. The format is days, hours, minutes, so this reads
    // 01:02:03 and the rest below a minute is dropped.
    facility->SetClaimElapsed(((24u + 2u) * 60u + 3u) * 60000u + 999u);
    map->GetFacilityInfo()->Show(facility.get());
    EXPECT_TRUE(claimedBy->IsVisible());
    EXPECT_EQ(SideNarrow(claimedBy->GetLocalText()), "@FacilityInfoHacked^x~");
    EXPECT_EQ(Text("ClaimDurationText"), "01:02:03");
    // One millisecond short of a minute still counts as zero minutes.
    EXPECT_EQ(SideNarrow(OverheadMapFacilityInfo::FormatClaimDuration(59999)), "00:00:00");
}

TEST_F(OverheadMapFacilityInfoTest, AHackedCapitolCountsDownItsFlag) {
    Open();
    map->SetInterstellarView(false);
    map->ShowZoneMap(4);
    map->SetShownContinent(4);
    std::unique_ptr<ZoneBuildingInfo> facility = Facility(true);
    // Owner and hacker differ: empire 0 holds the capitol and empire 1 has hacked it.
    facility->SetEmpire(0);
    facility->SetHackEmpire(1);
    facility->SetHacked(true);
    struct Case {
        uint32_t flagLeft;
        const char* text;
    };
    // A small remainder still reads 0:01, and at zero the countdown disappears while the hacked
    // state stays.
    const Case cases[] = {{200, "Hacked (0:01)"}, {0, "Hacked"}};
    for (const Case& c : cases) {
        // Removes the previous case's flag, so the window can find only the one added next. The
        // facility itself does not change between cases; the countdown comes from the zone data.
        zones->ClearCaptureFlags(4);
        ASSERT_TRUE(zones->AddCaptureFlagInformation(
            4, ZoneCaptureFlagInfo(4, 1, 77, 78, 0.0f, 0.0f, c.flagLeft, false)));
        map->GetFacilityInfo()->Show(facility.get());
        EXPECT_EQ(Text("ControlRoomStateText"), c.text) << c.flagLeft;
    }
    // Hiding forgets the facility.
    (void)map->GetFacilityInfo()->SetVisible(false);
    EXPECT_EQ(map->GetFacilityInfo()->GetFacility(), nullptr);
}

// A benefit row shows while the facility gives the benefit (its part word)
// or while its owner holds it as an empire benefit, then with the locked
// text; the tech row keeps its own text.
TEST_F(OverheadMapFacilityInfoTest, BenefitRowsShowWhatTheFacilityGivesOrItsEmpireHolds) {
    OverheadMapFacilityInfo* window = map->GetFacilityInfo();
    ASSERT_NE(window, nullptr);
    UIWidget* page = window->GetWidget();
    // Tells whether a benefit row is visible and checks that its text and icon agree. It returns a
    // value, so it cannot use ASSERT; a missing widget is reported and counted as hidden.
    auto shown = [page](const std::string& row) {
        auto* text = static_cast<UIWidget*>(page->GetObjectFromPath(row + "BenefitText"));
        auto* icon = static_cast<UIWidget*>(page->GetObjectFromPath(row + "BenefitIcon"));
        EXPECT_NE(text, nullptr) << row;
        EXPECT_NE(icon, nullptr) << row;
        if (text == nullptr || icon == nullptr) {
            return false;
        }
        EXPECT_EQ(text->IsVisible(), icon->IsVisible()) << row;
        return text->IsVisible();
    };
    auto text = [](const char* key) { return SideNarrow(OverheadMapUI::Localize(key)); };
    // Read before the window shows any facility, so this is the row's initial text, which has to
    // survive each case.
    const std::string techText = Text("TechBenefitText");
    std::unique_ptr<ZoneBuildingInfo> facility = Facility(false);
    // Must be the empire named in the benefit update below, since a held benefit counts for the
    // facility's owner.
    facility->SetEmpire(1);
    struct Case {
        // Given already shifted down, so bit 0 here is bit 8 of the word. 0x01 is amp and 0x04 is
        // bio; 0x1A is binary 11010, which sets bits 1, 3 and 4 for drop, inter and tech.
        uint32_t parts;  // part word bits 8-12
        bool bioHeld;    // empire 1 holds benefit 3
        bool amp, bio, drop, inter, tech;
        const char* bioText;
    };
    const Case cases[] = {
        {0x01, false, true, false, false, false, false, nullptr},
        {0x04, false, false, true, false, false, false, "@FacilityInfoBenefitBio"},
        {0x00, true, false, true, false, false, false, "@FacilityInfoBenefitBio_lock_i1"},
        {0x1A, false, false, false, true, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        EmpireBenefits::Update update;
        if (c.bioHeld) {
            update.benefits.emplace_back(1, 3u);
        }
        // Applied in each round, even when empty: the update replaces what was held before, so the
        // bio benefit of the third case is gone in the fourth.
        EmpireBenefits::ApplyMessage(update);
        facility->SetIndicatorBits(c.parts);
        window->Show(facility.get());
        EXPECT_EQ(shown("Amp"), c.amp);
        EXPECT_EQ(shown("Bio"), c.bio);
        EXPECT_EQ(shown("Drop"), c.drop);
        EXPECT_EQ(shown("Inter"), c.inter);
        EXPECT_EQ(shown("Tech"), c.tech);
        if (c.amp) {
            EXPECT_EQ(Text("AmpBenefitText"), text("@FacilityInfoBenefitAmp"));
        }
        if (c.bioText != nullptr) {
            EXPECT_EQ(Text("BioBenefitText"), text(c.bioText));
        }
        EXPECT_EQ(Text("TechBenefitText"), techText);
    }
    // The benefits are held statically, outside the fixture, and would otherwise carry over into
    // later tests.
    EmpireBenefits::Clear();
}

// Modules 2 to 7, each once: held ones with their time left first, then
// those of the lattice, then those of a cavern lock.
TEST_F(OverheadMapFacilityInfoTest, ModulesAreListedOnceHeldFirst) {
    OverheadMapFacilityInfo* window = map->GetFacilityInfo();
    ASSERT_NE(window, nullptr);
    std::unique_ptr<ZoneBuildingInfo> facility = Facility(false);
    // Shown first without modules: the list is bound but empty, and the "no modules" text takes
    // its place.
    window->Show(facility.get());
    UIDataSource* source = window->GetModuleSource();
    ASSERT_NE(source, nullptr);
    auto* list = dynamic_cast<UIListbox*>(
        static_cast<UIBaseObject*>(window->GetWidget()->GetObjectFromPath("ModulesListbox")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetDataSource(), source);
    EXPECT_EQ(source->GetChildCount(), 0);
    auto* none = static_cast<UIWidget*>(window->GetWidget()->GetObjectFromPath("NoModulesText"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsVisible());

    // 2 hours, 5 minutes and 30 seconds, shown as 02:05 because seconds are dropped.
    facility->SetModuleTimer(4, 2 * 3600000 + 5 * 60000 + 30000);
    facility->SetModuleTimer(5, 0);                   // run out: 00:00
    // Bit n stands for module type n. Type 4 already has a timer, so it keeps its place among the
    // held ones and the lattice adds only type 6.
    facility->SetModuleMaskB((1u << 4) | (1u << 6));  // vehicle also from the lattice
    // Type 3 comes last as a cavern lock. Bit 8 lies outside the listed types 2 to 7 and adds no
    // row, which leaves four: 4, 5, 6, 3.
    facility->SetModuleMaskA((1u << 3) | (1u << 8));  // bind point is no listed type
    window->Show(facility.get());
    struct Row {
        const char* name;
        const char* colour;
        const char* textColour;
        const char* lifespan;
    };
    const Row expected[] = {
        {"@ZureModuleVehicle", "#500ADC", "#FFFFFF", "02:05"},
        {"@ZureModuleWeapon", "#007FFF", "#FFFFFF", "00:00"},
        {"@ZureModuleHealing", "#FFFF00", "#FFE400", "@FacilityInfoLatticeBenefit"},
        {"@ZureModuleDefender", "#00FFFF", "#00FF00", "@FacilityInfoCavernLock"},
    };
    // Has to stop the test on a mismatch, because the loop uses the row number as an index into
    // the four expected entries.
    ASSERT_EQ(source->GetChildCount(), 4);
    UIObjectList rows;
    source->GetChildren(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* row = static_cast<UIData*>(rows[i]);
        std::u16string value;
        ASSERT_TRUE(row->GetProperty("ModuleName", value));
        EXPECT_EQ(value, OverheadMapUI::Localize(expected[i].name)) << i;
        ASSERT_TRUE(row->GetProperty("ModuleColor", value));
        EXPECT_EQ(SideNarrow(value), expected[i].colour) << i;
        ASSERT_TRUE(row->GetProperty("TextColor", value));
        EXPECT_EQ(SideNarrow(value), expected[i].textColour) << i;
        ASSERT_TRUE(row->GetProperty("Lifespan", value));
        // A leading "@" marks a key to be localized; other entries are literal times, widened
        // character by character.
        const std::u16string lifespan =
            expected[i].lifespan[0] == '@'
                ? OverheadMapUI::Localize(expected[i].lifespan)
                : std::u16string(expected[i].lifespan,
                                 expected[i].lifespan + std::string(expected[i].lifespan).size());
        EXPECT_EQ(value, lifespan) << i;
    }
    EXPECT_FALSE(none->IsVisible());
    // A negative time is treated as run out and not printed with a sign.
    EXPECT_EQ(SideNarrow(OverheadMapFacilityInfo::FormatModuleLifespan(-5)), "00:00");
}

}  // namespace

namespace {

TEST_F(OverheadMapSideWindowsTest, MainToolbarButtonsFollowTheMap) {
    Open();
    HUDWindow* window = nullptr;
    map->SetInterstellarView(false);
    map->ShowZoneMap(4);
    map->SetShownContinent(4);
    // Starts at the lowest zoom level, where zooming out has to be disabled.
    map->SetZoomLevel(0);
    auto* main = dynamic_cast<OverheadMapToolbarMain*>(map->GetMainToolbar());
    ASSERT_NE(main, nullptr);
    window = main;
    ASSERT_EQ(main->GetViewLevel(), 2);
    UIButton* zoomIn = main->GetButton(2, OverheadMapToolbarMain::kZoomIn);
    UIButton* zoomOut = main->GetButton(2, OverheadMapToolbarMain::kZoomOut);
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_NE(zoomOut, nullptr);
    EXPECT_FALSE(zoomOut->IsEnabled());
    main->OnButtonPressed(zoomIn);
    EXPECT_EQ(map->GetZoomLevel(), 1);
    EXPECT_TRUE(zoomOut->IsEnabled());
    // Seven more presses from level 1 would reach 8, so this also proves that the level stops at
    // 7. The handler is called directly, so the limit has to hold in the code behind the button
    // and not just in its greyed state.
    for (int i = 0; i < 7; ++i) {
        main->OnButtonPressed(zoomIn);
    }
    EXPECT_EQ(map->GetZoomLevel(), 7);
    EXPECT_FALSE(zoomIn->IsEnabled());
    main->OnButtonPressed(main->GetButton(2, OverheadMapToolbarMain::kGlobalView));
    EXPECT_TRUE(map->IsInterstellarViewShown());
    // Leaving the continent moves the toolbar from view level 2 to level 0, which has its own set
    // of buttons.
    EXPECT_EQ(main->GetViewLevel(), 0);
    EXPECT_NE(window, nullptr);
}

}  // namespace
