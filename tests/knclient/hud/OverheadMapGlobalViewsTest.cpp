/*
 * Checks the map's interstellar, cluster and continent views against zone data the tests set up
 * themselves. A test changes a zone record or a link, calls a refresh or lets the zone manager
 * announce the change, and then reads the map's records and widgets: planets, panes, links and
 * list rows. Input arrives as messages through OnMessage, and animation, typing and panning move
 * on with calls to Step. Modes, the model engine, the squad link, the settings and the game clock
 * are shared beyond a single check, so tests that change them set them back.
 */
#include "knclient/hud/map/OverheadMapUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "knclient/hud/map/MapSquadLink.h"
#include "knclient/hud/mappanes/OverheadMapToolbars.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/options/Settings.h"
#include "knclient/ui/canvas/UIGameObjectView.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/support/RecordingCanvas.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIPolyLine.h"
#include "ui/widgets/UIText.h"

namespace {

using ViewFacts = OverheadMapUI::ZoneStatusFacts;

// Keeps the low byte of each character, which is enough for the ASCII texts compared here; other
// characters would be mangled.
std::string ViewNarrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// Looks up the map of the HUD once. The pointer stays null without a HUD, so tests assert on it,
// directly or through Open, before they use it.
class OverheadMapGlobalViewsTest : public hudtest::HUDFixture {
protected:
    OverheadMapGlobalViewsTest() { map = hud != nullptr ? hud->GetOverheadMap() : nullptr; }
    void Open() {
        ASSERT_NE(map, nullptr);
        (void)map->SetVisible(true);
        ASSERT_TRUE(map->GetPage()->IsVisible());
    }
    // Finds the star widget by planet id, that is by map-data id and not by zone number. Returns
    // null for an id without a record.
    UIWidget* Star(uint32_t id) {
        const OverheadMapUI::PlanetRecord* planet = map->FindPlanet(id);
        return planet != nullptr ? planet->star : nullptr;
    }
    OverheadMapUI* map = nullptr;
};

// --- the status text ---------------------------------------------------------------------

struct ZoneStatusCase {
    const char* name;
    ViewFacts facts;
    int32_t empire;
    // Whether the text is to be shown. It is separate from the text, because a hidden status can
    // still carry its key.
    bool show;
    const char* text;
    // Whether the zone counts as closed, which can be so even when no text is shown.
    bool closed;
};

TEST_F(OverheadMapGlobalViewsTest, StatusTextFollowsTheFirstReasonThatApplies) {
    // A zone that is open for players of an empire. Each case changes a copy of it, so a row lists
    // just the facts that matter to it.
    ViewFacts open;
    open.known = true;
    open.active = true;
    open.lockFlag = true;  // counts only for a player without empire
    auto with = [&](auto change) {
        ViewFacts facts = open;
        change(facts);
        return facts;
    };
    // The rows fix the order of the reasons: locked comes before inactive and full. Empire 3
    // stands for no empire, so lockFlag closes the zone there although room is 5, while the same
    // flag leaves the row for empire 1 open.
    const ZoneStatusCase cases[] = {
        {"room above 100 shows 100 and a plus", with([](ViewFacts& f) { f.room = 250; }), 0, true,
         "100+ places open", false},
        {"room 37 ends at the number", with([](ViewFacts& f) { f.room = 37; }), 1, true,
         "37 places open", false},
        {"locked wins over inactive and full", with([](ViewFacts& f) {
             f.locked = true;
             f.active = false;
             f.full = true;
         }),
         2, true, "@OverheadMapLocked", true},
        {"no empire counts the second lock byte", with([](ViewFacts& f) { f.room = 5; }), 3, true,
         "@OverheadMapLocked", true},
        {"inactive", with([](ViewFacts& f) { f.active = false; }), 0, true, "@OverheadMapInactive",
         true},
        {"full", with([](ViewFacts& f) { f.full = true; }), 0, true, "@OverheadMapPopulationCap",
         true},
        {"full for the empire (no limit)", with([](ViewFacts& f) { f.empireFull = true; }), 0, true,
         "@OverheadMapPopulationEmpireCap", true},
        {"enemy sanctuary keeps its key hidden", with([](ViewFacts& f) {
             // Full would give the population text. The sanctuary fact hides it but changes
             // neither the key nor closed.
             f.full = true;
             f.enemySanctuary = true;
         }),
         0, false, "@OverheadMapPopulationCap", true},
        {"open enemy sanctuary has no text", with([](ViewFacts& f) {
             // With neither a reason to close nor the right to show, even the number of open
             // places is left out and the text is empty.
             f.room = 20;
             f.enemySanctuary = true;
         }),
         0, false, "", false},
        {"no record", ViewFacts(), 0, false, "", false},
    };
    for (const ZoneStatusCase& c : cases) {
        const OverheadMapUI::ZoneStatusText status =
            OverheadMapUI::ComposeZoneStatusText(c.facts, c.empire);
        EXPECT_EQ(status.show, c.show) << c.name;
        EXPECT_EQ(ViewNarrow(status.text), c.text) << c.name;
        EXPECT_EQ(status.closed, c.closed) << c.name;
    }
}

// --- zone states and the zone data --------------------------------------------------------

TEST_F(OverheadMapGlobalViewsTest, ZoneStatesAreMadeOnlyBySettingABit) {
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->TestZoneState(4, OverheadMapUI::kZoneStateOpen));
    EXPECT_FALSE(map->HasZoneStateEntry(4));
    // Clearing a bit of an unknown zone must not create an entry, and neither must a test for one.
    map->SetZoneState(4, OverheadMapUI::kZoneStateOpen, false);
    EXPECT_FALSE(map->HasZoneStateEntry(4));
    // State 4 is not accepted, so even setting it leaves the zone without an entry.
    map->SetZoneState(4, 4, true);
    EXPECT_FALSE(map->HasZoneStateEntry(4));
    map->SetZoneState(4, OverheadMapUI::kZoneStateWarpgate, true);
    EXPECT_TRUE(map->TestZoneState(4, OverheadMapUI::kZoneStateWarpgate));
    EXPECT_FALSE(map->TestZoneState(4, OverheadMapUI::kZoneStateOpen));
}

TEST_F(OverheadMapGlobalViewsTest, ModesDecideWhichZonesArePickedAndSelected) {
    ASSERT_NE(map, nullptr);
    // Three zones with different bits: 1 takes drop pods, 2 is open, and 3 is both open and a
    // warp-gate target.
    map->SetZoneState(1, OverheadMapUI::kZoneStateDroppod, true);
    map->SetZoneState(2, OverheadMapUI::kZoneStateOpen, true);
    map->SetZoneState(3, OverheadMapUI::kZoneStateOpen, true);
    map->SetZoneState(3, OverheadMapUI::kZoneStateWarpgate, true);
    struct Case {
        uint32_t mode;
        uint32_t zone;
        bool pickable;
        bool selectable;
    };
    // A mode asks for its own bit: zone 2 is open but no warp-gate target, so warp-gate mode
    // refuses it. Without a mode zone 5 passes with no entry at all, and zone 0 can be selected
    // though not picked. The respawn modes allow picking and refuse selecting.
    const Case cases[] = {
        {OverheadMapUI::kModeDroppod, 1, true, true},
        {OverheadMapUI::kModeDroppod, 3, false, false},
        {OverheadMapUI::kModeWarpgate, 2, false, false},
        {OverheadMapUI::kModeWarpgate, 3, true, true},
        {0, 5, true, true},
        {0, 0, false, true},
        {OverheadMapUI::kModeRespawnSelect, 5, true, false},
        {OverheadMapUI::kModeRespawnWait, 1, true, false},
    };
    for (const Case& c : cases) {
        map->SetModeFlags(c.mode);
        EXPECT_EQ(map->IsPickable(c.zone), c.pickable) << c.mode << " " << c.zone;
        EXPECT_EQ(map->IsSelectable(c.zone), c.selectable) << c.mode << " " << c.zone;
    }
    map->SetModeFlags(0);
}

TEST_F(OverheadMapGlobalViewsTest, TheZoneDataSetsStatesAndThePlanetsLockAndText) {
    Open();
    ClientZoneDataManager zones(nullptr);
    // The qualified call runs the base class's Initialize and not one of ClientZoneDataManager.
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    ZoneDataRecord* ithran = zones.FindZone(4);
    ASSERT_NE(ithran, nullptr);
    // Removes what could keep the zone closed. Limit number 3 is raised because the player has no
    // empire, which is counted as empire 3.
    ithran->lockedWhileUnheld = false;
    ithran->populationLimit = 300;
    ithran->empirePopulationLimits[3] = 300;
    // Writing to the record does not reach the map by itself; the refresh reads it and sets the
    // state bits.
    map->RefreshZoneStatus(4);
    EXPECT_TRUE(map->TestZoneState(4, OverheadMapUI::kZoneStateDroppod));
    EXPECT_TRUE(map->TestZoneState(4, OverheadMapUI::kZoneStateOpen));

    // A cavern may be open but is no drop-pod target.
    ZoneDataRecord* cavern = zones.FindZone(23);
    ASSERT_NE(cavern, nullptr);
    cavern->lockedWhileUnheld = false;
    map->RefreshZoneStatus(23);
    EXPECT_FALSE(map->TestZoneState(23, OverheadMapUI::kZoneStateDroppod));
    EXPECT_TRUE(map->TestZoneState(23, OverheadMapUI::kZoneStateOpen));

    // An enemy sanctuary (the player has no empire): no status text, but
    // the lock in its faction's colour.
    const int32_t sanctuary = GetSanctuaryZone(1);
    ASSERT_NE(zones.FindZone(static_cast<uint32_t>(sanctuary)), nullptr);
    zones.FindZone(static_cast<uint32_t>(sanctuary))->locked = true;
    map->RefreshZoneStatus(static_cast<uint32_t>(sanctuary));
    // The star is found by map-data id, so the zone number of the sanctuary has to be translated
    // first.
    UIWidget* star = Star(static_cast<uint32_t>(GetZoneMapDataId(sanctuary)));
    ASSERT_NE(star, nullptr);
    auto* lock = static_cast<UIWidget*>(star->GetObjectFromPath("EmpireLock"));
    auto* text = static_cast<UIWidget*>(star->GetObjectFromPath("StatusText"));
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(lock->IsVisible());
    UIColor blue;
    // GetEmpireColor gives a packed ARGB value, which is turned into a UIColor to be compared with
    // the colour of the widget.
    blue.SetFromARGB(OverheadMapUI::GetEmpireColor(1));
    EXPECT_EQ(lock->GetColor(), blue);
    EXPECT_FALSE(text->IsVisible());
    EXPECT_FALSE(
        map->TestZoneState(static_cast<uint32_t>(sanctuary), OverheadMapUI::kZoneStateOpen));
}

TEST_F(OverheadMapGlobalViewsTest, AContinentClosingDuringDropPodChoiceSendsTheMapAway) {
    Open();
    ClientZoneDataManager zones(nullptr);
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    // Lifts this lock for all zones at the start, so that the active flag alone decides whether a
    // zone is closed.
    for (int32_t zone : GetZoneNumberList()) {
        if (ZoneDataRecord* record = zones.FindZone(static_cast<uint32_t>(zone))) {
            record->lockedWhileUnheld = false;
        }
    }
    // The islands share one map-data id: the map falls back to their cluster.
    struct Case {
        uint32_t zone;
        uint32_t mode;
        bool interstellar;
        bool cluster;
        bool stays;
    };
    // Zone 4 closing in drop-pod mode sends the map to the interstellar view, and zone 29, which
    // shares its map-data id, to the cluster view. In respawn selection the map stays on the
    // closed zone.
    const Case cases[] = {
        {4, OverheadMapUI::kModeDroppod, true, false, false},
        {29, OverheadMapUI::kModeDroppod, false, true, false},
        {4, OverheadMapUI::kModeRespawnSelect, false, false, true},
    };
    for (const Case& c : cases) {
        // The zone is opened before the map shows it and closed afterwards, so the refresh meets a
        // continent that closes while on show.
        zones.FindZone(c.zone)->active = true;
        map->SetModeFlags(c.mode);
        map->SetInterstellarView(false);
        map->ShowZoneMap(c.zone);
        map->SetShownContinent(c.zone);
        zones.FindZone(c.zone)->active = false;
        map->RefreshZoneStatus(c.zone);
        EXPECT_EQ(map->IsInterstellarViewShown(), c.interstellar) << c.zone;
        EXPECT_EQ(map->IsClusterViewShown(), c.cluster) << c.zone;
        // One comparison covers both outcomes: the zone must still be selected if the map stays,
        // and must not be if it leaves.
        EXPECT_EQ(map->GetSelectedZone() == c.zone, c.stays) << c.zone;
        if (c.cluster) {
            EXPECT_EQ(map->GetShownMapId(), static_cast<uint32_t>(GetZoneMapDataId(29)));
        }
    }
    map->SetModeFlags(0);
}

// --- the interstellar page -----------------------------------------------------------------

TEST_F(OverheadMapGlobalViewsTest, StarsWithAPlanetIdGetARecordAndModel) {
    ASSERT_NE(map, nullptr);
    ASSERT_NE(Star(4), nullptr);
    EXPECT_EQ(map->FindPlanet(4)->model, "planet_z_d");
    EXPECT_EQ(map->FindPlanet(0), nullptr);
    // Two more stars: one with id 0, one without any.
    auto* stars = static_cast<UIPage*>(Star(4)->GetParent());
    const size_t before = map->GetPlanetCount();
    // The cast is needed because the elements of a braced list must have one type, and a bare
    // nullptr has a type of its own.
    for (const char16_t* id : {u"0", static_cast<const char16_t*>(nullptr)}) {
        UIRef<UIPage> extra = MakeUIRef<UIPage>();
        if (id != nullptr) {
            ASSERT_TRUE(extra->SetProperty("PlanetId", id));
        }
        ASSERT_TRUE(stars->AddChild(extra.Get()));
    }
    // Binding again goes through the stars afresh. Neither the star with id 0 nor the one without
    // an id may add a record, so the count stays as it was.
    map->BindInterstellarPage();
    EXPECT_EQ(map->GetPlanetCount(), before);

    struct Case {
        int32_t id;
        const char* model;
    };
    // Covers both ends of the ranges: 1 and 10 give the letters a and j, 11 and 13 the home
    // planets a and c, 23 and 28 the caverns a and f. Numbers between and beyond them have no
    // model.
    const Case models[] = {{1, "planet_z_a"},     {10, "planet_z_j"}, {11, "planet_home_a"},
                           {13, "planet_home_c"}, {23, "planet_c_a"}, {28, "planet_c_f"},
                           {0, nullptr},          {14, nullptr},      {22, nullptr},
                           {29, nullptr},         {35, nullptr}};
    for (const Case& c : models) {
        const char* model = OverheadMapUI::GetPlanetModelName(c.id);
        // A std::string must not be built from a null pointer, so a planet without a model is
        // compared as a dash.
        EXPECT_EQ(model != nullptr ? std::string(model) : std::string("-"),
                  c.model != nullptr ? std::string(c.model) : std::string("-"))
            << c.id;
    }
}

TEST_F(OverheadMapGlobalViewsTest, HoverAndClickOnAPlanetLightItAndTypeItsInfo) {
    Open();
    map->SetInterstellarView(true);
    ASSERT_TRUE(map->IsInterstellarViewShown());
    UIWidget* star = Star(4);
    ASSERT_NE(star, nullptr);
    const OverheadMapUI::PlanetRecord* planet = map->FindPlanet(4);

    // The widget passed to OnMessage decides what is hovered, not the point: the same message sent
    // to the page ends the hover.
    UIMessage move = UIMessage::Make(UIMessage::MouseMove, UIPoint(10, 10));
    (void)map->OnMessage(star, move);
    EXPECT_EQ(map->GetHoveredPlanet(), 4u);
    EXPECT_TRUE(planet->hovered);
    ASSERT_NE(planet->image, nullptr);
    EXPECT_FLOAT_EQ(planet->image->GetOpacity(), 1.0f);
    (void)map->OnMessage(map->GetPage(), move);
    EXPECT_EQ(map->GetHoveredPlanet(), 0u);
    EXPECT_FALSE(planet->hovered);
    // An unlit planet rests at 0.55, and hovering raises it to full opacity.
    EXPECT_FLOAT_EQ(planet->image->GetOpacity(), 0.55f);

    // A click picks the planet and starts its info text, one character a
    // 16 ms step.
    UIMessage click = UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(10, 10));
    // False is the expected answer even though the click took effect: the planet is selected and
    // its text has started.
    EXPECT_FALSE(map->OnMessage(star, click));
    EXPECT_EQ(map->GetShownMapId(), 4u);
    EXPECT_TRUE(planet->selected);
    const std::u16string info = map->GetTypeOutString();
    ASSERT_FALSE(info.empty());
    EXPECT_NE(ViewNarrow(info).find("Ithran"), std::string::npos) << ViewNarrow(info);
    ASSERT_NE(map->GetTypeOutText(), nullptr);
    // The text is prepared at the click but the widget is still empty. Each step adds one
    // character, so two steps show the first two.
    EXPECT_TRUE(map->GetTypeOutText()->GetText().empty());
    map->Step();
    map->Step();
    EXPECT_EQ(map->GetTypeOutText()->GetText(), info.substr(0, 2));

    // A double click opens the continent.
    UIMessage twice = UIMessage::Make(UIMessage::LeftDoubleClick, UIPoint(10, 10));
    EXPECT_FALSE(map->OnMessage(star, twice));
    EXPECT_FALSE(map->IsInterstellarViewShown());
    EXPECT_EQ(map->GetSelectedZone(), 4u);
}

// --- the 16 ms step --------------------------------------------------------------------------

TEST_F(OverheadMapGlobalViewsTest, TypeOutEndsWithItsText) {
    Open();
    ASSERT_NE(map->GetTypeOutText(), nullptr);
    // The text has exactly 12 characters: 11 steps leave out the last one, the 12th completes it,
    // and the 13th must not move the index past 12.
    map->StartTypeOut(u"twelve chars");
    for (int step = 0; step < 11; ++step) {
        map->Step();
    }
    EXPECT_EQ(map->GetTypeOutText()->GetText(), u"twelve char");
    map->Step();
    map->Step();
    EXPECT_EQ(map->GetTypeOutText()->GetText(), u"twelve chars");
    EXPECT_EQ(map->GetTypeOutIndex(), 12u);
}

TEST_F(OverheadMapGlobalViewsTest, LinesGrowInTwentySteps) {
    ASSERT_NE(map, nullptr);
    struct Case {
        UIFloatPoint a;
        UIFloatPoint b;
        bool reverse;
    };
    // Covers a plain line, a reversed one that grows from its second point, and one of no length,
    // where the direction cannot be found by dividing by the length.
    const Case cases[] = {
        {{0.0f, 0.0f}, {1.0f, 0.0f}, false},
        {{0.2f, 0.2f}, {0.2f, 0.8f}, true},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, false},  // no length: no division by 0
    };
    for (const Case& c : cases) {
        UIRef<UIPolyLine> line = MakeUIRef<UIPolyLine>();
        line->AddPoint(c.a);
        line->AddPoint(c.b);
        line->SetVisible(false);
        map->AnimateLine(line.Get(), false);
        map->AnimateLine(line.Get(), c.reverse);  // a restart, not a second record
        EXPECT_EQ(map->GetLineAnimationCount(), 1u);
        map->Step();
        // A reversed line starts at b and moves towards a, so the expected ends are swapped before
        // the comparison.
        const UIFloatPoint from = c.reverse ? c.b : c.a;
        const UIFloatPoint to = c.reverse ? c.a : c.b;
        EXPECT_TRUE(line->IsVisible());
        // One step of twenty is 0.05 of the way. For the line from 0.2 to 0.8 run in reverse, y
        // stands at 0.8 - 0.6 * 0.05 = 0.77 after the first step.
        EXPECT_NEAR(line->GetPoint(1).x, from.x + (to.x - from.x) * 0.05f, 1e-5f);
        EXPECT_NEAR(line->GetPoint(1).y, from.y + (to.y - from.y) * 0.05f, 1e-5f);
        // 18 further steps make 19, so the animation must still be listed. The 20th step removes
        // it and puts both points back in their own order, for a reversed line too.
        for (int step = 1; step < 19; ++step) {
            map->Step();
        }
        EXPECT_EQ(map->GetLineAnimationCount(), 1u);
        map->Step();
        EXPECT_EQ(map->GetLineAnimationCount(), 0u);
        // The whole line in its own order.
        EXPECT_EQ(line->GetPoint(0), c.a);
        EXPECT_EQ(line->GetPoint(1), c.b);
    }
}

TEST_F(OverheadMapGlobalViewsTest, KeysAndEdgesPanTheMapExceptInStrikeMode) {
    Open();
    map->SetInterstellarView(false);
    map->ShowZoneMap(4);
    map->SetShownContinent(4);
    map->SetZoomLevel(7);
    UIOverheadMap* view = map->GetMapView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetMap(), nullptr);
    UIManager* manager = UIManager::Find();
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* name;
        uint32_t keys;
        bool edge;
        UIPoint mouse;
        uint32_t mode;
        // Just the sign of the move is checked, so the cases do not depend on the speed of
        // panning. The map's y grows upwards, hence 1 for up.
        int dx;  // sign of the move
        int dy;
    };
    // Opposite keys cancel out, as in 0x3. The last row holds keys and has the mouse in a corner
    // with the option on, and strike mode still keeps the map still.
    const Case cases[] = {
        {"top-left corner moves up and left", 0, true, UIPoint(0, 0), 0, -1, 1},
        {"bottom-right corner moves down and right", 0, true, UIPoint(1023, 767), 0, 1, -1},
        {"corner without the option stays", 0, false, UIPoint(0, 0), 0, 0, 0},
        {"pan up and down together stay", 0x3, false, UIPoint(500, 400), 0, 0, 0},
        {"pan right", 0x8, false, UIPoint(500, 400), 0, 1, 0},
        {"strike mode never pans", 0x5, true, UIPoint(0, 0), OverheadMapUI::kModeOrbitalStrike, 0,
         0},
    };
    Settings& settings = Settings::GetInstance();
    for (const Case& c : cases) {
        (void)settings.SetBool("game map edge scroll", c.edge);
        manager->SetLastMouseCoord(c.mouse);
        map->SetModeFlags(c.mode);
        // The first value sets keys and the second releases them. Passing the complement releases
        // whatever the case before had held.
        map->ChangePanKeys(c.keys, ~c.keys);
        // Each case starts from the same centre, away from the origin, so moves of earlier cases
        // do not add up.
        view->SetCenter(4000.0f, 4000.0f, 0.0f);
        const float x = view->GetMap()->center[0];
        const float y = view->GetMap()->center[1];
        map->Step();
        const float movedX = view->GetMap()->center[0] - x;
        const float movedY = view->GetMap()->center[1] - y;
        // The difference of the two comparisons is 1, 0 or -1, the sign of the move.
        EXPECT_EQ((movedX > 0.0f) - (movedX < 0.0f), c.dx) << c.name;
        EXPECT_EQ((movedY > 0.0f) - (movedY < 0.0f), c.dy) << c.name;
    }
    map->ChangePanKeys(0, 0xF);
    map->SetModeFlags(0);
    // Drops the settings object so that the edge-scroll option set here does not carry over to
    // later tests.
    Settings::DestroyInstance();
}

}  // namespace

namespace {

// The engine as the model views use it: every sequence asked for by name,
// and where each was drawn (the viewport in force).
class PlanetRecordingEngine : public UIGameObjectViewEngine {
public:
    // The viewport is copied at the moment of drawing, since the view may change it again
    // afterwards.
    struct Drawn {
        uint32_t sequence;
        Viewport viewport;
    };
    void FlushRenderQueues() override {}
    void ClearDepth() override {}
    std::string GetLightSetup() const override { return "day"; }
    void SetLightSetup(const std::string&, const float*) override {}
    Viewport GetViewport() const override { return viewport; }
    void SetViewport(const Viewport& next) override { viewport = next; }
    Projection GetProjection() const override { return {}; }
    void SetProjection(const Projection&) override {}
    Camera GetCamera() const override { return {}; }
    void SetCamera(const float*, const float*, const float*) override {}
    void RestoreCamera(const Camera&) override {}
    void PushRenderState(uint32_t, float, float, float, int32_t) override {}
    void PopRenderState() override {}
    void FlushMeshQueues() override {}
    void FlushLateMeshQueue() override {}
    uint32_t CreateMeshSequence(const char* name) override {
        // The name is noted before the answer is known, so failed requests are counted too. A
        // prefix match yields a fresh number starting from 1, and 0 means that there is no mesh.
        asked.emplace_back(name);
        // The engine has meshes for the continents only.
        return std::string(name).rfind("planet_z_", 0) == 0 ? next++ : 0;
    }
    void ReleaseMeshSequence(uint32_t) override {}
    void DrawMeshSequence(uint32_t sequence, const float*) override {
        drawn.push_back({sequence, viewport});
    }
    Viewport viewport;
    std::vector<std::string> asked;
    std::vector<Drawn> drawn;
    uint32_t next = 1;
};

// Each planet's model view draws its mesh inside the view's own rectangle;
// a mesh the engine lacks is asked for once and never drawn.
TEST_F(OverheadMapGlobalViewsTest, PlanetsDrawTheirMeshesInTheirViews) {
    PlanetRecordingEngine engine;
    // The engine is shared by all model views and lives on this test's stack, so it is taken out
    // again at the end.
    UIGameObjectView::SetEngine(&engine);
    Open();
    map->SetInterstellarView(true);
    struct Case {
        uint32_t planet;
        const char* mesh;
        bool drawn;
    };
    const Case cases[] = {
        {4, "planet_z_d", true}, {1, "planet_z_a", true}, {11, "planet_home_a", false}};
    uitest::RecordingCanvas canvas(UIPoint(1024, 768));
    for (const Case& c : cases) {
        const OverheadMapUI::PlanetRecord* planet = map->FindPlanet(c.planet);
        ASSERT_NE(planet, nullptr) << c.planet;
        ASSERT_NE(planet->view, nullptr) << c.planet;
        EXPECT_EQ(planet->view->GetMeshName(), c.mesh);
        // Two frames show that drawing repeats while asking does not: a view with a mesh draws
        // once in each, and the one without draws in neither.
        for (int frame = 0; frame < 2; ++frame) {
            engine.drawn.clear();
            planet->view->Render(canvas);
            ASSERT_EQ(engine.drawn.size(), c.drawn ? 1u : 0u) << c.mesh;
        }
        if (!c.drawn) {
            continue;
        }
        const UIPoint at = planet->view->GetWorldLocation();
        const UIPoint size = planet->view->GetSize();
        const auto& viewport = engine.drawn.front().viewport;
        // The right and bottom edges are inclusive: a view 96 pixels wide at x = 100 covers 100 to
        // 195.
        EXPECT_EQ(viewport.left, at.x) << c.mesh;
        EXPECT_EQ(viewport.top, at.y) << c.mesh;
        EXPECT_EQ(viewport.right, at.x + size.x - 1) << c.mesh;
        EXPECT_EQ(viewport.bottom, at.y + size.y - 1) << c.mesh;
    }
    // Each name was asked for once, the missing one too.
    EXPECT_EQ(std::count(engine.asked.begin(), engine.asked.end(), "planet_home_a"), 1);
    // Two planets must not share one view.
    EXPECT_NE(map->FindPlanet(4)->view, map->FindPlanet(1)->view);
    UIGameObjectView::SetEngine(nullptr);
}

// The cluster page: one map per continent of the shared map-data id;
// choosing one brightens it and dims the others; a double click opens it.
TEST_F(OverheadMapGlobalViewsTest, TheClusterPageChoosesAContinent) {
    Open();
    const OverheadMapUI::ClusterRecord& cluster = map->GetCluster();
    ASSERT_EQ(cluster.planetId, static_cast<uint32_t>(GetZoneMapDataId(29)));
    ASSERT_EQ(cluster.maps.size(), 4u);
    // The maps on the cluster page are further views of the same map objects the continent view
    // uses, not copies.
    for (const auto& [zone, view] : cluster.maps) {
        EXPECT_EQ(view->GetMap(), map->GetZoneMap(zone)) << zone;
    }
    // Another id's zone, and zone 0, change nothing.
    map->SetShownCluster(cluster.planetId);
    map->SetClusterView(true);
    ASSERT_TRUE(map->IsClusterViewShown());
    // Zone 4 belongs to another planet and zone 0 is no zone, so the choice must stay empty.
    map->SelectClusterContinent(cluster.planetId, 4);
    map->SelectClusterContinent(cluster.planetId, 0);
    EXPECT_EQ(map->GetSelectedZone(), 0u);

    UIOverheadMap* second = cluster.maps.at(30);
    EXPECT_FALSE(
        map->OnMessage(second, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(600, 200))));
    EXPECT_EQ(map->GetSelectedZone(), 30u);
    EXPECT_FLOAT_EQ(second->GetOpacity(), 1.0f);
    // The continents not chosen, and their name texts with them, drop to half opacity.
    EXPECT_FLOAT_EQ(cluster.maps.at(29)->GetOpacity(), 0.5f);
    const auto names = cluster.texts.find(29);
    ASSERT_NE(names, cluster.texts.end());
    ASSERT_NE(names->second[0], nullptr);
    EXPECT_FLOAT_EQ(names->second[0]->GetOpacity(), 0.5f);

    (void)map->OnMessage(second, UIMessage::Make(UIMessage::LeftDoubleClick, UIPoint(600, 200)));
    EXPECT_FALSE(map->IsClusterViewShown());
    EXPECT_TRUE(map->IsContinentViewShown());
    // The double click selects nothing new; it leaves the cluster page for the continent that the
    // first click chose.
    EXPECT_EQ(map->GetSelectedZone(), 30u);
}

// In squad waypoint editing a click on a continent of the cluster page
// places the waypoint there: the waypoint handler comes before the map
// click, which would choose the continent.
TEST_F(OverheadMapGlobalViewsTest, AWaypointClickOnTheClusterPagePlacesItInThatContinent) {
    // A squad link that has no waypoint, offers slot 2 as free, and notes the slot and zone of
    // each request.
    struct Squads : MapSquadLink {
        bool GetWaypoint(int32_t, MapWaypoint&) override { return false; }
        bool FindFreeWaypointSlot(int32_t& index) override {
            index = 2;
            return true;
        }
        bool RequestUpdateWaypoint(int32_t index, uint32_t zone, float, float) override {
            placed.push_back({index, zone});
            return true;
        }
        std::vector<std::pair<int32_t, uint32_t>> placed;
    } squads;
    // The link is installed for the whole program and points to a local object, so it is removed
    // before the test ends.
    MapSquadLink::Install(&squads);
    Open();
    const OverheadMapUI::ClusterRecord& cluster = map->GetCluster();
    map->SetShownCluster(cluster.planetId);
    map->SetClusterView(true);
    ASSERT_TRUE(map->IsClusterViewShown());
    ASSERT_EQ(map->GetSelectedZone(), 0u);
    map->SetModeFlags(OverheadMapUI::kModeWaypoints);
    UIOverheadMap* second = cluster.maps.at(30);
    EXPECT_FALSE(
        map->OnMessage(second, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(600, 200))));
    EXPECT_EQ(squads.placed, (std::vector<std::pair<int32_t, uint32_t>>{{2, 30}}));
    // The zone stays unselected, which shows that the click was used up by the waypoint and did
    // not go on to choose continent 30.
    EXPECT_EQ(map->GetSelectedZone(), 0u);
    map->SetModeFlags(0);
    MapSquadLink::Install(nullptr);
}

// The claimed facilities, longest-held first, the player's own in grey; a
// double click centres the map on the facility.
TEST_F(OverheadMapGlobalViewsTest, TheClaimedFacilityListSortsByTheClaimAndCentresOnARow) {
    ClientZoneDataManager zones(nullptr);
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    struct Claim {
        uint32_t zone;
        uint32_t guid;
        int32_t empire;
        uint32_t held;
    };
    // Facility 78 is held by nobody's claim, its time being 0, and must be left out of the list.
    // The other two differ in empire and in time: 77 for one hour, 90 for 1 day, 1 hour, 1 minute
    // and 1 second.
    const Claim claims[] = {{4, 77, 2, 3600000u}, {4, 78, 1, 0}, {30, 90, 1, 90061000u}};
    for (const Claim& c : claims) {
        // The x position is 100 plus the guid, so facility 77 lies at 177, the value the centred
        // map must show at the end.
        ZoneBuildingInfo* record =
            zones.AddGenericBuildingInformation(c.zone, c.guid, 1, 100.0f + c.guid, 200.0f, 0.0f);
        ASSERT_NE(record, nullptr);
        record->SetEmpire(c.empire);
        if (c.held != 0) {
            record->SetClaimId(7);
            record->SetClaimElapsed(c.held);
        }
    }
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    // The player shares empire 1 with facility 90, which decides the colour of that row.
    MakePlayer(10)->SetEmpire(1);
    Open();
    ASSERT_EQ(map->GetPlayerEmpire(), 1);
    auto* toolbar =
        dynamic_cast<OverheadMapToolbarClaimedFacilities*>(map->GetClaimedFacilityToolbar());
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(toolbar->GetRows(), nullptr);
    (void)toolbar->SetVisible(true);
    UIObjectList rows;
    toolbar->GetRows()->GetChildren(rows);
    // Two rows from three facilities: the unclaimed one is not listed.
    ASSERT_EQ(rows.size(), 2u);
    const auto text = [](UIBaseObject* row, const char* key) {
        std::string out;
        EXPECT_TRUE(row->GetPropertyNarrow(key, out)) << key;
        return out;
    };
    EXPECT_EQ(text(rows[0], "FacilityMapGuid"), "90");
    EXPECT_EQ(text(rows[0], "FacilityZoneID"), "30");
    // The duration reads days, hours and minutes. 90061000 ms is 86400000 + 3600000 + 60000 +
    // 1000, so it gives 01:01:01 and the odd second is dropped; the 3600000 ms of the other row
    // give 00:01:00.
    EXPECT_EQ(text(rows[0], "FacilityClaimDuration"), "01:01:01");
    EXPECT_EQ(text(rows[0], "FacilityColor"), "#C0C0C0");
    EXPECT_EQ(text(rows[1], "FacilityMapGuid"), "77");
    EXPECT_EQ(text(rows[1], "FacilityClaimDuration"), "00:01:00");
    EXPECT_EQ(text(rows[1], "FacilityColor"), "#FFFFFF");
    // The second row: Ithran shown, centred on the facility.
    ASSERT_NE(toolbar->GetList(), nullptr);
    // The double click acts on the selected row, so the selection has to be made first.
    toolbar->GetList()->SetSelectedItemIndex(1);
    toolbar->OnListboxDoubleClick(toolbar->GetList());
    EXPECT_EQ(map->GetSelectedZone(), 4u);
    EXPECT_TRUE(map->IsContinentViewShown());
    ASSERT_NE(map->GetMapView(), nullptr);
    ASSERT_NE(map->GetMapView()->GetMap(), nullptr);
    EXPECT_FLOAT_EQ(map->GetMapView()->GetMap()->center[0], 177.0f);
}

// A legend without a page for the level shows its first page.
TEST_F(OverheadMapGlobalViewsTest, TheLegendFallsBackToItsFirstPage) {
    Open();
    auto* legend = dynamic_cast<OverheadMapLegend*>(map->GetLegend());
    ASSERT_NE(legend, nullptr);
    for (int32_t level = 0; level < OverheadMapToolbar::kLevelCount; ++level) {
        legend->SetViewLevel(level);
        // The legend is asked about every level. It keeps a level that has a page and reports 0
        // for one that has none.
        EXPECT_EQ(legend->GetViewLevel(), legend->GetViewPage(level) != nullptr ? level : 0);
    }
}

// --- warp-gate links of the global views ---------------------------------------------------

class OverheadMapGlobalLinksTest : public OverheadMapGlobalViewsTest {
protected:
    using Kind = OverheadMapUI::GlobalLinkKind;
    // The map is opened before the zone data is loaded, and each test then adds its own gates and
    // links.
    void SetUp() override {
        Open();
        ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    }
    // A warp gate (building type 8) at a point of the zone.
    void Gate(uint32_t zone, uint32_t guid, float x, float y) {
        ASSERT_NE(zones.AddGenericBuildingInformation(zone, guid, 8, x, y, 0.0f), nullptr);
    }
    // Finds the links of one kind between two zones, whichever of them was stored first. The
    // entries are copies, but their widget pointers still lead to the live widgets.
    std::vector<OverheadMapUI::GlobalLinkWidget> Links(Kind kind, uint32_t a, uint32_t b) const {
        std::vector<OverheadMapUI::GlobalLinkWidget> out;
        for (const auto& link : map->GetGlobalLinks()) {
            if (link.kind == kind && ((link.zones[0] == a && link.zones[1] == b) ||
                                      (link.zones[0] == b && link.zones[1] == a))) {
                out.push_back(link);
            }
        }
        return out;
    }
    ClientZoneDataManager zones{nullptr};
};

// Between planets: a continent link, a cavern link in the cavern colour, and
// none between two continents of one map-data id; each shows with its planet.
TEST_F(OverheadMapGlobalLinksTest, PlanetsAreLinkedUnlessTheyShareOneMapId) {
    Gate(4, 901, 100.0f, 100.0f);
    Gate(2, 902, 200.0f, 200.0f);
    Gate(4, 903, 300.0f, 300.0f);
    Gate(23, 904, 300.0f, 300.0f);
    Gate(29, 905, 100.0f, 100.0f);
    Gate(30, 906, 100.0f, 100.0f);
    // An override changes the link data alone; the widgets are made by the announcement that
    // follows the last override.
    zones.OverrideWarpgateLink(4, 901, 2, 902);
    zones.OverrideWarpgateLink(4, 903, 23, 904);
    zones.OverrideWarpgateLink(29, 905, 30, 906);
    // The server's override message is what rebuilds the drawn links.
    zones.OnWarpgateLinksOverridden();

    const auto continent = Links(Kind::kContinent, 4, 2);
    ASSERT_EQ(continent.size(), 1u);
    const auto cavern = Links(Kind::kCavern, 4, 23);
    ASSERT_EQ(cavern.size(), 1u);
    // Zones 29 and 30 lie on one planet, so a line between planets would start and end at the same
    // star.
    EXPECT_TRUE(Links(Kind::kContinent, 29, 30).empty());
    UIColor cavernColour;
    cavernColour.SetFromARGB(ClientZoneDataManager::GetCavernLinkColor());
    EXPECT_EQ(cavern[0].widget->GetColor(), cavernColour);

    // The line runs between the two stars, as fractions of its page.
    auto* line = dynamic_cast<UIPolyLine*>(continent[0].widget);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetPointCount(), 2u);
    const UIPoint size = line->GetSize();
    const UIFloatPoint from = line->GetPoint(0);
    const UIFloatPoint to = line->GetPoint(1);
    const UIPoint starA = Star(4)->GetLocation();
    const UIPoint starB = Star(2)->GetLocation();
    // Line points are fractions of the widget's size and are scaled back to pixels. The line
    // leaves 96 pixels to the right of star 4's left edge and ends at the left edge of star 2.
    EXPECT_NEAR(from.x * static_cast<float>(size.x), static_cast<float>(starA.x) + 96.0f, 1.0f);
    EXPECT_NEAR(to.x * static_cast<float>(size.x), static_cast<float>(starB.x), 1.0f);

    // Hidden until planet 4 is chosen on the interstellar page.
    EXPECT_FALSE(line->IsVisible());
    map->SetInterstellarView(true);
    ASSERT_TRUE(map->IsInterstellarViewShown());
    (void)map->OnMessage(Star(4), UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(400, 40)));
    EXPECT_TRUE(line->IsVisible());
    EXPECT_TRUE(cavern[0].widget->IsVisible());
    (void)map->OnMessage(Star(1), UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(200, 360)));
    // Planet 1 is at neither end of the links, so choosing it hides both again.
    EXPECT_FALSE(line->IsVisible());
    EXPECT_FALSE(cavern[0].widget->IsVisible());
}

// The cluster page: a line between two of its continents, a dot on each
// gate, and for a link leaving the cluster the far zone's name beside the
// near gate, shown while the near continent is the chosen one.
TEST_F(OverheadMapGlobalLinksTest, TheClusterPageDrawsItsLinksForTheChosenContinent) {
    const OverheadMapUI::ClusterRecord& cluster = map->GetCluster();
    ASSERT_EQ(cluster.maps.count(29), 1u);
    const UIOverlayMap* map29 = cluster.maps.at(29)->GetMap();
    ASSERT_NE(map29, nullptr);
    const UIOverlayMap::Projection& p = map29->projection;
    // In the upper left quarter of zone 29's map (its y grows upward).
    const float gateX = p.minX + (p.maxX - p.minX) * 0.1f;
    // One tenth in from the left and the top. As y grows upwards, the upper edge is maxY and the
    // offset is subtracted.
    const float gateY = p.maxY - (p.maxY - p.minY) * 0.1f;
    Gate(29, 911, gateX, gateY);
    Gate(30, 912, 500.0f, 500.0f);
    // Placed at the same point as gate 911, so one screen position serves both the link inside the
    // cluster and the one leaving it.
    Gate(29, 913, gateX, gateY);
    Gate(4, 914, 100.0f, 100.0f);
    zones.OverrideWarpgateLink(29, 911, 30, 912);
    zones.OverrideWarpgateLink(29, 913, 4, 914);
    for (uint32_t zone : {29u, 30u}) {
        zones.FindZone(zone)->active = true;
    }
    zones.OnWarpgateLinksOverridden();

    const auto lines = Links(Kind::kClusterLine, 29, 30);
    ASSERT_EQ(lines.size(), 1u);
    // A link within the cluster has a dot at both ends, while the link to zone 4 has one, since
    // its far gate is not on this page.
    EXPECT_EQ(Links(Kind::kClusterDot, 29, 30).size(), 2u);
    EXPECT_EQ(Links(Kind::kClusterDot, 29, 4).size(), 1u);
    const auto labels = Links(Kind::kClusterLabel, 29, 4);
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_EQ(Links(Kind::kClusterPointer, 29, 4).size(), 1u);
    // The near zone is stored first, and it is the one whose choice shows the label.
    EXPECT_EQ(labels[0].zones[0], 29u);
    EXPECT_FALSE(lines[0].widget->IsVisible());

    // The label: 75 pixels left of and below the gate, its bottom 10 above.
    float screen[2] = {0.0f, 0.0f};
    const float gate[2] = {gateX, gateY};
    cluster.maps.at(29)->MapToScreen(gate, screen);
    const UIPoint pane = cluster.pane->GetWorldLocation();
    const UIPoint labelAt = labels[0].widget->GetWorldLocation();
    const UIPoint labelSize = labels[0].widget->GetSize();
    // Screen y grows downwards: the bottom edge lies at the gate's y + 75 - 10, thus 65 below it,
    // and the middle 75 to the left. The pane's position is taken off because MapToScreen gives
    // places within the pane.
    EXPECT_NEAR(static_cast<float>(labelAt.x + labelSize.x / 2 - pane.x), screen[0] - 75.0f, 1.0f);
    EXPECT_NEAR(static_cast<float>(labelAt.y + labelSize.y - pane.y), screen[1] + 75.0f - 10.0f,
                1.0f);
    EXPECT_EQ(ViewNarrow(static_cast<UIText*>(labels[0].widget)->GetText()),
              ViewNarrow(OverheadMapUI::Localize("@z4")));

    map->SetShownCluster(cluster.planetId);
    map->SetClusterView(true);
    map->SelectClusterContinent(cluster.planetId, 29);
    EXPECT_TRUE(lines[0].widget->IsVisible());
    EXPECT_TRUE(labels[0].widget->IsVisible());
    for (const auto& dot : Links(Kind::kClusterDot, 29, 4)) {
        EXPECT_TRUE(dot.widget->IsVisible());
    }
    // Choosing zone 30: the joining line stays, the label of 29's far link goes.
    map->SelectClusterContinent(cluster.planetId, 30);
    // Zone 30 is the other end of this line, so it stays on show; the link to zone 4 belongs to 29
    // alone.
    EXPECT_TRUE(lines[0].widget->IsVisible());
    EXPECT_FALSE(labels[0].widget->IsVisible());
    for (const auto& dot : Links(Kind::kClusterDot, 29, 4)) {
        EXPECT_FALSE(dot.widget->IsVisible());
    }

    // A rebuild leaves no widget of the old links behind.
    const size_t before = map->GetGlobalLinks().size();
    map->RefreshClusterLinks();
    // The same number before and after shows that the old links are replaced and not added to.
    EXPECT_EQ(map->GetGlobalLinks().size(), before);
}

// --- the planets' map panes -----------------------------------------------------------------

// Each planet's pane shows its continents' maps; a continent pane gets two
// lines from its star to the pane's facing edge, shown while it is chosen.
TEST_F(OverheadMapGlobalLinksTest, PanesShowTheirMapsAndConnectToTheirStar) {
    const OverheadMapUI::PlanetRecord* one = map->FindPlanet(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->pane, nullptr);
    EXPECT_FLOAT_EQ(one->pane->GetOpacity(), 0.55f);
    ASSERT_EQ(one->maps.count(1), 1u);
    EXPECT_NE(one->maps.at(1)->GetMap(), nullptr);
    ASSERT_EQ(one->continentImages.count(1), 1u);
    EXPECT_FALSE(one->continentImages.at(1)->IsVisible());
    EXPECT_FLOAT_EQ(one->continentImages.at(1)->GetOpacity(), 0.8f);
    EXPECT_NE(one->timeUntilOnline, nullptr);
    const OverheadMapUI::PlanetRecord* cluster = map->FindPlanet(8);
    ASSERT_NE(cluster, nullptr);
    EXPECT_TRUE(cluster->leftSide);
    // This pane shows two maps, fewer than the four of the cluster page.
    EXPECT_EQ(cluster->maps.size(), 2u);

    // Side 1 starts 20 pixels towards the pane and 33 above the star's
    // centre and ends one pixel inside the pane's top corner.
    UIPolyLine* upper = one->connectors[0];
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(one->connectors[1], nullptr);
    ASSERT_EQ(upper->GetPointCount(), 2u);
    const UIPoint size = upper->GetSize();
    const UIPoint star = one->star->GetWorldLocation();
    const UIPoint starSize = one->star->GetSize();
    const UIPoint pane = one->pane->GetWorldLocation();
    const UIPoint origin = upper->GetWorldLocation();
    // Turns a point of the line, kept as a fraction of the widget's size, into screen pixels by
    // scaling it and adding the widget's origin.
    const auto at = [&](size_t index) {
        const UIFloatPoint point = upper->GetPoint(index);
        return UIFloatPoint(point.x * static_cast<float>(size.x) + static_cast<float>(origin.x),
                            point.y * static_cast<float>(size.y) + static_cast<float>(origin.y));
    };
    EXPECT_NEAR(at(0).x, static_cast<float>(star.x) + starSize.x * 0.5f + 20.0f, 0.5f);
    // Above means a smaller y on the screen, hence the subtraction.
    EXPECT_NEAR(at(0).y, static_cast<float>(star.y) + starSize.y * 0.5f - 33.0f, 0.5f);
    EXPECT_NEAR(at(1).x, static_cast<float>(pane.x) + 1.0f, 0.5f);
    EXPECT_NEAR(at(1).y, static_cast<float>(pane.y) + 1.0f, 0.5f);

    EXPECT_FALSE(upper->IsVisible());
    map->SetInterstellarView(true);
    ASSERT_TRUE(map->IsInterstellarViewShown());
    (void)map->OnMessage(Star(1), UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(200, 360)));
    // Choosing the star shows both connectors and brings the pane to full opacity; choosing
    // another star undoes both.
    EXPECT_TRUE(upper->IsVisible());
    EXPECT_TRUE(one->connectors[1]->IsVisible());
    EXPECT_FLOAT_EQ(one->pane->GetOpacity(), 1.0f);
    (void)map->OnMessage(Star(4), UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(400, 40)));
    EXPECT_FALSE(upper->IsVisible());
    EXPECT_FLOAT_EQ(one->pane->GetOpacity(), 0.55f);

    // A rebind leaves no line behind.
    UIWidget* connections =
        static_cast<UIWidget*>(Star(1)->GetParent()->GetParent()->GetObjectFromPath("Connections"));
    ASSERT_NE(connections, nullptr);
    // Bound twice so that the comparison is between two states after a rebind. If old lines were
    // kept, the second count would be larger.
    map->BindInterstellarPage();
    UIObjectList lines;
    connections->GetChildren(lines);
    map->BindInterstellarPage();
    UIObjectList again;
    connections->GetChildren(again);
    EXPECT_EQ(again.size(), lines.size());
}

// A link between two continents of one cluster is drawn inside the
// cluster planet's pane, through the pane's two maps.
TEST_F(OverheadMapGlobalLinksTest, ALinkInsideAClusterIsDrawnOnItsPlanetsPane) {
    Gate(29, 921, 100.0f, 100.0f);
    Gate(30, 922, 200.0f, 200.0f);
    Gate(29, 924, 300.0f, 300.0f);
    Gate(4, 923, 100.0f, 100.0f);
    zones.OverrideWarpgateLink(29, 921, 30, 922);
    zones.OverrideWarpgateLink(29, 924, 4, 923);
    zones.OnWarpgateLinksOverridden();

    const auto inside = Links(Kind::kPlanetMap, 29, 30);
    ASSERT_EQ(inside.size(), 1u);
    // The link to zone 4 leaves the cluster, and the pane has no map on which to put its far end.
    EXPECT_TRUE(Links(Kind::kPlanetMap, 29, 4).empty());
    auto* line = dynamic_cast<UIPolyLine*>(inside[0].widget);
    ASSERT_NE(line, nullptr);
    // Visible without any planet having been chosen, unlike the links between planets.
    EXPECT_TRUE(line->IsVisible());
    UIColor colour;
    colour.SetFromARGB(OverheadMapUI::kPlanetMapLinkColor);
    EXPECT_EQ(line->GetColor(), colour);
    const OverheadMapUI::PlanetRecord* cluster = map->FindPlanet(8);
    ASSERT_NE(cluster, nullptr);
    float screen[2] = {0.0f, 0.0f};
    // The expected place is worked out by the pane's own map of zone 29, from the position of the
    // first gate.
    cluster->maps.at(29)->MapToScreen(zones.FindBuildingInfo(29, 921)->GetPosition(), screen);
    const UIPoint size = line->GetSize();
    const UIPoint origin = line->GetWorldLocation();
    EXPECT_NEAR(line->GetPoint(0).x * static_cast<float>(size.x) + static_cast<float>(origin.x),
                screen[0], 0.5f);
    EXPECT_NEAR(line->GetPoint(0).y * static_cast<float>(size.y) + static_cast<float>(origin.y),
                screen[1], 0.5f);
}

// A pane's dominion icon wears the holder's emblem, and hides for nobody.
TEST_F(OverheadMapGlobalLinksTest, APanesDominionIconFollowsTheHolder) {
    const OverheadMapUI::PlanetRecord* one = map->FindPlanet(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->dominionIcon, nullptr);
    ZoneDataRecord* record = zones.FindZone(1);
    ASSERT_NE(record, nullptr);
    record->holdingEmpire = 1;
    map->RefreshZoneEmpireImage(1);
    EXPECT_TRUE(one->dominionIcon->IsVisible());
    // Empire 3 stands for no holder, so the icon is hidden and not given another emblem.
    record->holdingEmpire = 3;
    map->RefreshZoneEmpireImage(1);
    EXPECT_FALSE(one->dominionIcon->IsVisible());
}

// A cavern's pane takes the first free marker while the cavern is open or
// closing with time left, and gives it back when it closes.
TEST_F(OverheadMapGlobalLinksTest, ACavernPaneTakesAMarkerWhileOpen) {
    std::vector<int32_t> caverns;
    // Planet 23 is looked up for its zones, because the records and the refresh go by zone number
    // and the panes by planet id.
    GetZonesByMapDataId(23, caverns);
    ASSERT_EQ(caverns.size(), 1u);
    const auto zone = static_cast<uint32_t>(caverns.front());
    const OverheadMapUI::PlanetRecord* cavern = map->FindPlanet(23);
    ASSERT_NE(cavern, nullptr);
    ASSERT_NE(cavern->pane, nullptr);
    ZoneDataRecord* record = zones.FindZone(zone);
    ASSERT_NE(record, nullptr);

    // Neither open nor on a timer: the cavern has no marker, its pane is hidden and no connectors
    // exist.
    record->active = false;
    record->activeUntil = 0;
    map->RefreshCavernEntry(zone);
    EXPECT_FALSE(cavern->pane->IsVisible());
    EXPECT_EQ(cavern->connectors[0], nullptr);

    GameClock::Get()->now = 1000;
    // The timer is an end time on the game clock. 90000 ms ahead of now reads as 1:30, and it puts
    // the pane on a marker although active is still false.
    record->activeUntil = 1000 + 90'000;
    map->RefreshCavernEntry(zone);
    EXPECT_EQ(map->GetCavernMarkerZone(0), zone);
    EXPECT_TRUE(cavern->pane->IsVisible());
    EXPECT_NE(cavern->connectors[0], nullptr);
    EXPECT_NE(cavern->connectors[1], nullptr);
    ASSERT_NE(cavern->timeUntilOnline, nullptr);
    EXPECT_TRUE(cavern->timeUntilOnline->IsVisible());
    EXPECT_EQ(ViewNarrow(cavern->timeUntilOnline->GetText()), "Open for 1:30 more");

    // Open without a timer: still on its marker, no time shown.
    record->active = true;
    map->RefreshCavernEntry(zone);
    EXPECT_EQ(map->GetCavernMarkerZone(0), zone);
    // The second refresh must keep the marker already held. Taking another would leave the zone on
    // two.
    EXPECT_EQ(map->GetCavernMarkerZone(1), 0u);
    EXPECT_FALSE(cavern->timeUntilOnline->IsVisible());

    // With both the flag and the timer gone, the marker is free again, shown as zone 0, and the
    // connectors are removed.
    record->active = false;
    record->activeUntil = 0;
    map->RefreshCavernEntry(zone);
    EXPECT_FALSE(cavern->pane->IsVisible());
    EXPECT_EQ(map->GetCavernMarkerZone(0), 0u);
    EXPECT_EQ(cavern->connectors[0], nullptr);
    // The clock is shared by the whole program, so it goes back to 0 for the tests that follow.
    GameClock::Get()->now = 0;
}

// While the interstellar page shows, every frame brings the caverns' open
// times and the zones' emblems up to date; the continent view leaves them.
TEST_F(OverheadMapGlobalLinksTest, TheInterstellarPageRefreshesCavernsAndEmblemsEachFrame) {
    std::vector<int32_t> caverns;
    GetZonesByMapDataId(23, caverns);
    ASSERT_EQ(caverns.size(), 1u);
    const auto zone = static_cast<uint32_t>(caverns.front());
    const OverheadMapUI::PlanetRecord* cavern = map->FindPlanet(23);
    const OverheadMapUI::PlanetRecord* one = map->FindPlanet(1);
    ASSERT_NE(cavern, nullptr);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(cavern->timeUntilOnline, nullptr);
    ASSERT_NE(one->dominionIcon, nullptr);
    ZoneDataRecord* record = zones.FindZone(zone);
    ZoneDataRecord* held = zones.FindZone(1);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(held, nullptr);
    record->active = false;
    // The zone timer counts game-clock milliseconds.
    GameClock::Get()->now = 1000;
    record->activeUntil = 1000 + 90'000;
    held->holdingEmpire = 3;
    map->RefreshZoneEmpireImage(1);

    map->SetInterstellarView(true);
    // The number passed to Update has no part in the countdown: the text follows the game clock,
    // 91000 - 1000 = 90000 ms.
    map->Update(5000);
    EXPECT_EQ(ViewNarrow(cavern->timeUntilOnline->GetText()), "Open for 1:30 more");
    // 59.9 s left read as 59 s.
    GameClock::Get()->now = 1000 + 30'100;
    // Changed without a refresh call, so the emblem can only come from the update of the frame.
    held->holdingEmpire = 1;
    map->Update(5016);
    // 91000 - 31100 leaves 59900 ms, and the started second is dropped rather than rounded up.
    EXPECT_EQ(ViewNarrow(cavern->timeUntilOnline->GetText()), "Open for 0:59 more");
    EXPECT_TRUE(one->dominionIcon->IsVisible());

    map->SetInterstellarView(false);
    GameClock::Get()->now = 1000 + 60'000;
    held->holdingEmpire = 3;
    map->Update(5032);
    // By the clock 30 seconds are left and nobody holds zone 1, yet text and emblem keep their
    // earlier state, because the interstellar page is not on show.
    EXPECT_EQ(ViewNarrow(cavern->timeUntilOnline->GetText()), "Open for 0:59 more");
    EXPECT_TRUE(one->dominionIcon->IsVisible());
    // Half a second left: no text, the widget still shown.
    GameClock::Get()->now = 1000 + 89'500;
    map->RefreshCavernEntry(zone);
    // 500 ms is less than a whole second and gives an empty text. The timer has not run out,
    // though, so the widget remains visible.
    EXPECT_EQ(ViewNarrow(cavern->timeUntilOnline->GetText()), "");
    EXPECT_TRUE(cavern->timeUntilOnline->IsVisible());
    record->activeUntil = 0;
    map->RefreshCavernEntry(zone);
    GameClock::Get()->now = 0;
}

}  // namespace
