// Whether the player may hack a capture terminal (by its facility's links)
// or jack a vehicle (by the reach of his tool).
#include <map>
#include <string>

#include "core/Services.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/HackingRules.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneMapSettings.h"

using gametest::GameFixture;

namespace {

// Builds a facility with a chosen owner and links, then asks CheckHackTarget whether the player
// may hack its terminal or jack a vehicle. Link must run before a terminal check, as it creates
// the zone data that LinkedZones names and connects and ties the building object to it. A result
// of 0 allows the hack and the other numbers tell the refusals apart. The last test takes the same
// question through ShowHackHint and reads the prompt and client flag that come out.
constexpr uint32_t kZone = 1;

// Buildings named "B<guid>"; the facility is a capitol when asked; its links
// come from the test.
class LinkedZones : public ZoneDataManager {
public:
    // Replaces the plain building info by one whose name is made from its guid. Links are given as
    // pairs of names, so this must spell names exactly as GetMapSettings does: guid 101 is "B101"
    // in both.
    std::unique_ptr<ZoneBuildingInfo> CreateBuildingInfo(const ZoneBuildingInfo& source) override {
        const std::string name = "B" + std::to_string(source.GetGuid());
        const float position[3] = {0, 0, 0};
        // The capitol mark is fixed when the info is made, so capitol and facility must hold their
        // final values before the facility's entry is added.
        return std::make_unique<ZoneBuildingInfo>(
            source.GetZone(), source.GetGuid(), InternName("tower"), InternName(name.c_str()),
            position, 0, 1, false, capitol && source.GetGuid() == facility, 10);
    }
    // Answers the same for any map name. One pair is written for each linked guid, with the
    // facility as first name; an empty list is still a success with no links.
    bool GetMapSettings(StringRef, ZoneMapSettings& settings) override {
        settings.buildingLinks.clear();
        for (uint16_t other : linked) {
            const std::string a = "B" + std::to_string(facility);
            const std::string b = "B" + std::to_string(other);
            settings.buildingLinks.push_back({InternName(a.c_str()), InternName(b.c_str())});
        }
        return true;
    }
    bool capitol = false;
    uint16_t facility = 0;
    std::vector<uint16_t> linked;
};

class HackObjects : public gametest::RecordingClientObjects {
public:
    bool IsAvatarHacking() override { return hacking; }
    // Keeps one word of flags whatever object is named. With on, the mask's bits are added;
    // otherwise they are removed and other bits stay.
    void SetClientFlags(GameObject&, uint32_t mask, bool on) override {
        clientFlags = on ? (clientFlags | mask) : (clientFlags & ~mask);
    }
    bool hacking = false;
    uint32_t clientFlags = 0;
    // Puts the muzzle one unit above the origin with all angles zero, which the vehicle test sees
    // as a ray along positive x.
    bool GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = Vector3d(0, 0, 1);
        angles = {0, 0, 0};
        return true;
    }
};

class KorvaneGameHackingTest : public GameFixture {
protected:
    KorvaneGameHackingTest() {
        game->SetClientObjects(&hackObjects);
        EXPECT_TRUE(zones.Initialize(nullptr));
        objects.Initialize();
        objects.SetEngine(&engine);
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"hacker", {{"type", "weapon"}}},
            {"tower", {{"type", "building"}, {"basetype", "tower_a"}}},
            {"t_capture", {{"type", "capture_terminal"}, {"hackable", "true"}}},
            {"kit", {{"type", "rek"}}},
            gametest::JeepRecord(),
        });
        EXPECT_TRUE(game->MapLoad().RequestLoadMap("map01", "z1", 40000, 100, 1, -1));
        avatar = static_cast<Avatar*>(objects.Create("avatar", 70));
        avatar->SetActive(true);
        avatar->SetEmpire(1);
        tool = objects.Create("hacker", 71);
        avatar->AddChild(tool, 0);
        avatar->SetHeldObject(tool);
        building = objects.Create("tower", 72);
        terminal = objects.Create("t_capture", 73);
        // The terminal belongs to the building as its child; this is what ties a check on the
        // terminal to the facility, its links and its dome.
        building->AddChild(terminal, 0);
    }
    // The engine is a member of this class and is destroyed before the base fixture's members, so
    // the object manager has to let go of it here.
    ~KorvaneGameHackingTest() override { objects.SetEngine(nullptr); }
    // A new facility (owned by `owner`) under the terminal, and its linked
    // buildings, `friendly` of which are of the player's empire.  Links are
    // never forgotten, so each call takes fresh guids.
    void Link(int32_t owner, size_t links, size_t friendly) {
        // The facility takes the first number and its links the following ones. Starting at 100,
        // Link(2, 4, 2) makes facility 100 and links 101 to 104, of which 101 and 102 get empire
        // 1; the next call begins at 105.
        zones.facility = nextGuid++;
        zones.linked.clear();
        for (size_t i = 0; i < links; ++i) {
            const uint16_t guid = nextGuid++;
            zones.AddGenericBuildingInformation(kZone, guid, 1, 0, 0, 0)
                ->SetEmpire(i < friendly ? 1 : 2);
            zones.linked.push_back(guid);
        }
        // The facility and its linked buildings are all entered before the links are loaded, since
        // links refer to buildings by name.
        zones.AddGenericBuildingInformation(kZone, zones.facility, 1, 0, 0, 0)->SetEmpire(owner);
        ASSERT_TRUE(zones.LoadBuildingLinks(kZone));
        // Points the one building object at the new facility, so the terminal under it is judged
        // by the latest links.
        objects.SetMapObjectId(building, zones.facility);
    }
    int32_t Check() { return game->WorldDraw().CheckHackTarget(avatar, terminal); }

    LinkedZones zones;
    // Publishes zones as the service in use before the constructor body runs. Being declared after
    // zones, it is withdrawn before zones is destroyed.
    ScopedService<ZoneDataManager> scopedZones{&zones};
    objtest::ScriptedEngine engine;
    HackObjects hackObjects;
    Avatar* avatar = nullptr;
    GameObject* tool = nullptr;
    GameObject* building = nullptr;
    GameObject* terminal = nullptr;
    uint16_t nextGuid = 100;
};

// With four links two must be friendly, so 2 passes and 1 gives 5. With two links none is needed,
// and the count of 0 passes.
TEST_F(KorvaneGameHackingTest, ACapitolNeedsAllButTwoOfItsLinksFriendly) {
    zones.capitol = true;
    struct Case {
        size_t links;
        size_t friendly;
        int32_t result;
    };
    const Case cases[] = {
        {4, 2, 0},
        {4, 1, 5},
        // A single link always refuses, even a friendly one.
        {1, 1, 5},
        {1, 0, 5},
        {2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.links << " links, " << c.friendly << " friendly");
        Link(2, c.links, c.friendly);
        EXPECT_EQ(Check(), c.result);
    }
    // The last case ended with 0, so the 6 comes from the raised dome alone, which refuses even
    // when the links allow the hack.
    static_cast<Building*>(building)->SetForceDomeState(true, true);
    EXPECT_EQ(Check(), 6);
}

// Three links with none friendly give 4; a single friendly one is enough for 0, however many
// others belong to the enemy.
TEST_F(KorvaneGameHackingTest, AnOrdinaryFacilityNeedsOneFriendlyLink) {
    Link(2, 3, 0);
    EXPECT_EQ(Check(), 4);
    Link(2, 3, 1);
    EXPECT_EQ(Check(), 0);
    // The player's own facility: only a hacked terminal may be taken back.
    Link(1, 3, 1);
    EXPECT_EQ(Check(), 2);
    // Without a held tool nothing can be hacked.
    avatar->SetHeldObject(nullptr);
    // The facility is still the player's own, which gave 2 just above; getting 1 shows that the
    // missing tool is judged first.
    EXPECT_EQ(Check(), 1);
}

TEST_F(KorvaneGameHackingTest, AVehicleIsJackableOnlyWhenTheMuzzleRayTouchesIt) {
    GameObject* jeep = objects.Create("jeep", 74);
    // The scripted hit names guid 74, the jeep, two units ahead of the muzzle.
    engine.ScriptRayTrace(objtest::ScriptedEngine::MakeHit({2, 0, 1}, {-1, 0, 0}, 74));
    EXPECT_EQ(game->WorldDraw().CheckHackTarget(avatar, jeep), 0);
    ASSERT_EQ(engine.immediate.size(), 1u);
    // The ray starts at (0, 0, 1) and ends at x = 3, so the tool reaches three units. It ignores
    // guid 70, the avatar itself, who would otherwise be able to block it.
    EXPECT_EQ(engine.immediate[0].end, Vector3d(3, 0, 1));
    EXPECT_EQ(engine.immediate[0].ignoreId, 70u);
    // A nearer hit on something with id 0 does not count as touching the jeep. The second check
    // has no hit scripted for it and is refused as well.
    engine.ScriptRayTrace(objtest::ScriptedEngine::MakeHit({1, 0, 1}, {-1, 0, 0}, 0));
    EXPECT_EQ(game->WorldDraw().CheckHackTarget(avatar, jeep), 1);
    EXPECT_EQ(game->WorldDraw().CheckHackTarget(avatar, jeep), 1);
}

}  // namespace

namespace {

// Records a prompt as its kind's number, a colon and the text key, dropping the arguments. In the
// test below kind 1 offers the hack and kind 2 gives the reason against it.
class HackPromptHud : public gametest::RecordingHud {
public:
    void ShowUsePrompt(PromptKind kind, const std::string& key,
                       const std::vector<std::string>&) override {
        prompts.push_back(std::to_string(static_cast<int>(kind)) + ":" + key);
    }
    std::vector<std::string> prompts;
};

TEST_F(KorvaneGameHackingTest, TheHackPromptSaysWhatTheKitWouldDoOrWhyNot) {
    HackPromptHud hud;
    game->SetHud(&hud);
    GameObject* kit = objects.Create("kit", 74);
    ASSERT_NE(kit, nullptr);
    // The hacker tool occupies slot 0, so the kit goes into slot 1 and is made the held object
    // after that.
    avatar->SetHeldObject(nullptr);
    avatar->AddChild(kit, 1);
    avatar->SetHeldObject(kit);
    ASSERT_EQ(avatar->GetHeldObject(), kit);
    game->SetPlayerObject(avatar, 0, 0);
    game->SetInspectedObject(terminal);
    game->SetNearbyState(KorvaneGame::kNearbyHacking);
    // An enemy facility: the kit would capture it, when a link allows.
    building->SetEmpire(2);
    terminal->SetEmpire(2);
    // No link is friendly, so a check of the links would refuse. The offline prompt that follows
    // therefore proves that the links were not consulted.
    Link(2, 3, 0);
    ASSERT_EQ(GetHackAction(avatar, terminal), kHackCaptureBase);
    // Offline there are no links to ask about.
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    ASSERT_TRUE(game->WorldDraw().ShowHackHint());
    EXPECT_EQ(hud.prompts, std::vector<std::string>{"1:@HackCaptureBase"});
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    hud.prompts.clear();
    ASSERT_TRUE(game->WorldDraw().ShowHackHint());
    EXPECT_EQ(hud.prompts,
              std::vector<std::string>{"2:@HackThisFacilityNotLinkedToFriendlyFacility"});
    // A refusal must leave the allowed flag off; it is seen set once a friendly link exists.
    EXPECT_EQ(hackObjects.clientFlags, 0u);
    Link(2, 3, 1);
    hud.prompts.clear();
    ASSERT_TRUE(game->WorldDraw().ShowHackHint());
    EXPECT_EQ(hud.prompts, std::vector<std::string>{"1:@HackCaptureBase"});
    EXPECT_EQ(hackObjects.clientFlags, KorvaneGameWorldDraw::kClientFlagHackAllowed);
    // A running hack keeps the frame and shows nothing new.
    hud.prompts.clear();
    // While a hack runs the method still returns true, so the use hint does not take over, but it
    // adds no prompt.
    hackObjects.hacking = true;
    EXPECT_TRUE(game->WorldDraw().ShowHackHint());
    EXPECT_TRUE(hud.prompts.empty());
    hackObjects.hacking = false;
    // Outside the scan's hacking range, or with another tool, the prompt is
    // the use hint's.
    game->SetNearbyState(0);
    // False hands the prompt over to the use hint. The two conditions are tried one at a time:
    // first the nearby state is missing, then the state is back but the held tool is wrong.
    EXPECT_FALSE(game->WorldDraw().ShowHackHint());
    game->SetNearbyState(KorvaneGame::kNearbyHacking);
    avatar->SetHeldObject(tool);
    EXPECT_FALSE(game->WorldDraw().ShowHackHint());
    EXPECT_TRUE(hud.prompts.empty());
    // The HUD is a local of this test and dies before the game does, so the game must not keep a
    // pointer to it.
    game->SetHud(nullptr);
}

}  // namespace
