// Zone, warp, effect, experience and voice events as the hub applies them.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/squads/VoiceManager.h"
#include "knclient/squads/VoiceObserver.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knshare/zones/DroppodLandingGrid.h"
#include "knshare/zones/EmpireIncentives.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

using gametest::GameFixture;

namespace {

// Messages and window closings share one list, so a test can check which came first. Chat lines go
// to a separate list, each flattened to one string.
class ZoneEventsHud : public gametest::RecordingHud {
public:
    bool IsWarpQueueOpen() override { return queueOpen; }
    // Closing also clears the flag that IsWarpQueueOpen reports, so a later question within the
    // same event sees the window as closed.
    void CloseWarpQueue() override {
        queueOpen = false;
        lines.push_back("close");
    }
    void ShowLocalizedMessage(const std::string& key, bool, float) override {
        lines.push_back(key);
    }
    // The key and its arguments are joined with bars: a key "k" with the arguments "30" and "x" is
    // recorded as "k|30|x", and a key without arguments stays bare.
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override {
        std::string line = key;
        for (const std::string& arg : args) {
            line += "|" + arg;
        }
        chat.push_back(line);
    }
    void RefreshAwardPane() override { ++awardRefreshes; }
    bool queueOpen = false;
    int awardRefreshes = 0;
    std::vector<std::string> lines;
    std::vector<std::string> chat;
};

class EventsWorld : public gametest::RecordingWorld {
public:
    std::vector<OutfitDomain> GetOutfitDomains(int32_t) override { return domains; }
    // The exact float comparison works because the tests forbid a grid point such as 256, which a
    // float holds exactly. The default of -1 matches none of the points used here, so nothing is
    // forbidden until a test says so.
    bool IsDropForbidden(int32_t, float x, float y) override {
        return forbidAll || (x == forbiddenX && y == forbiddenY);
    }
    void StartEarthquake(int32_t magnitude, uint32_t, float, float, float) override {
        quakes.push_back(magnitude);
    }
    // The handle is the number of names recorded so far, so the first effect gets 1 and no handle
    // is 0. Clearing the list starts the numbering again.
    uint32_t CreateEffect(const std::string& name, const Vector3d&) override {
        effects.push_back(name);
        return static_cast<uint32_t>(effects.size());
    }
    // Each effect is reported at the same fixed place, so code that asks where an effect stands
    // gets an answer without a real effect system.
    bool GetEffectPosition(uint32_t, Vector3d& position) override {
        position = Vector3d(1.0f, 2.0f, 3.0f);
        return true;
    }
    // Played and created effects go into the same list, which is how a strike marker and the decal
    // that follows it can be read in order.
    void PlayEffect(const std::string& name, const Vector3d&) override { effects.push_back(name); }
    bool QueueEffect(const std::string& name, const Vector3d&, const std::array<int32_t, 3>&,
                     int32_t mode) override {
        queued.push_back(name + "|" + std::to_string(mode));
        return true;
    }
    void ReleaseEffect(uint32_t effect) override { released.push_back(effect); }
    // A gate without an entry in links returns false and leaves otherZone as it was, so a caller
    // has to look at the result before it uses the zone.
    bool FindWarpgateLinkEnd(int32_t, uint16_t gate, int32_t& otherZone) override {
        auto found = links.find(gate);
        if (found == links.end()) {
            return false;
        }
        otherZone = found->second;
        return true;
    }
    bool IsZoneActive(int32_t zone) override { return zone == activeZone; }

    std::map<uint16_t, int32_t> links;
    // With -1 no ordinary zone counts as active until a test names one.
    int32_t activeZone = -1;

    std::vector<OutfitDomain> domains;
    bool forbidAll = false;
    float forbiddenX = -1.0f;
    float forbiddenY = -1.0f;
    std::vector<int32_t> quakes;
    std::vector<std::string> effects;
    std::vector<uint32_t> released;
    // "name|mode" of each effect request queued.
    std::vector<std::string> queued;
};

using gametest::WaypointSquads;

class KorvaneGameZoneEventsTest : public GameFixture {
protected:
    KorvaneGameZoneEventsTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
        });
        game->SetHud(&eventsHud);
        game->SetWorld(&eventsWorld);
    }
    // Creates an avatar, gives it its empire and then hands it to the game as the player, so the
    // empire is already in place when the game takes it. A test that calls this again replaces the
    // player and uses a new guid, unless the world was started afresh in between.
    Avatar* MakePlayer(uint16_t guid, int32_t empire = 1) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetEmpire(empire);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // Sends a warpgate response in which just the kind varies; the other arguments stay fixed, so
    // differing results come from the kind and the window state alone.
    void Warp(uint32_t kind) {
        WarpgateResponse message;
        message.SetResponse(kind, 0, 4, 0);
        game->Receiver().OnWarpgateResponse(message);
    }

    ZoneEventsHud eventsHud;
    EventsWorld eventsWorld;
};

// Drives each response kind with the queue window open or closed and compares the exact order of
// notices and closing.
TEST_F(KorvaneGameZoneEventsTest, WarpQueueNoticesDependOnTheOpenWindow) {
    struct Case {
        uint32_t kind;
        bool open;
        std::vector<std::string> lines;
    };
    // Kinds 1, 5 and 6 speak first and then close, and stay silent without a window. Kind 2 is the
    // exception: it closes first, and it speaks even without a window, with another text. Kinds 3
    // and 7 close without a word, while 0 and 8 leave an open window alone.
    const Case cases[] = {
        {1, false, {}},
        {1, true, {"@WarpQueueViolation", "close"}},
        {2, false, {"@ZoneIsDownErr"}},
        {2, true, {"close", "@WarpQueueCanceled_ZoneDown"}},
        {3, true, {"close"}},
        {5, false, {}},
        {5, true, {"@WarpQueueRemoved", "close"}},
        {6, false, {}},
        {6, true, {"@WarpQueueCanceled_Parent", "close"}},
        {7, true, {"close"}},
        {0, true, {}},
        {8, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        eventsHud.lines.clear();
        // The flag is set anew for each case because a closing in the case before has cleared it.
        eventsHud.queueOpen = c.open;
        Warp(c.kind);
        EXPECT_EQ(eventsHud.lines, c.lines);
    }
}

// Walks the player along the x axis through three domains. The domain state carries over from step
// to step, so the order of the steps is part of the test.
TEST_F(KorvaneGameZoneEventsTest, OutfitDomainsAreLeftOnlyPastTheMarginAndEnteredDirectly) {
    MakePlayer(40, 1)->SetOutfitId(9);
    // The domains are centred at x 0, 200 and 400 with a radius of 50. The outfit id decides the
    // text: 7 differs from the player's 9 and is an enemy, 9 is his own, and 0 means that no
    // outfit owns the place.
    GameWorldHost::OutfitDomain enemy{4, 100, 0.0f, 0.0f, 50, "North Keep", 7, 0};
    GameWorldHost::OutfitDomain own{4, 101, 200.0f, 0.0f, 50, "Our Hall", 9, 1};
    GameWorldHost::OutfitDomain silent{4, 102, 400.0f, 0.0f, 50, "Nobody's", 0, 1};
    eventsWorld.domains = {enemy, own, silent};
    struct Step {
        float x;
        std::vector<std::string> chat;
        uint16_t domain;
    };
    // Entering needs the radius itself and leaving needs more than 50 + 16 = 66 units, so at 66
    // the old domain holds and at 67 it is gone. The margin keeps a player on the edge from
    // getting alternating texts. At 160 he is 40 units from the second centre and 160 from the
    // first, so one check both leaves and enters.
    const Step steps[] = {
        {50.0f, {"@OutfitDomain_EnemyEnter|North Keep"}, 100},
        // Within 16 units past the radius the player is still inside.
        {66.0f, {}, 100},
        {67.0f, {"@OutfitDomain_EnemyLeave|North Keep"}, 0},
        {40.0f, {"@OutfitDomain_EnemyEnter|North Keep"}, 100},
        // Straight from one domain into the next: only the new one's text.
        {160.0f, {"@OutfitDomain_MemberEnter|Our Hall"}, 101},
        // A domain without an owning outfit changes the domain silently.
        {400.0f, {}, 102},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.x);
        eventsHud.chat.clear();
        // With y and z at 0 the distance to a domain is simply the difference in x.
        game->GetPlayerObject()->SetPosition(Vector3d(step.x, 0.0f, 0.0f));
        game->Zones().CheckOutfitDomain();
        EXPECT_EQ(eventsHud.chat, step.chat);
        EXPECT_EQ(game->Zones().GetOutfitDomainBuilding(), step.domain);
    }
}

// Checks the edge of a facility's sphere of influence, the gap between two facilities, and that a
// neutral one does not count.
TEST_F(KorvaneGameZoneEventsTest, AFacilityCountsFromItsRadiusInward) {
    objects.AddRecords({
        {"amp", {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
    });
    GameObject* near = objects.Create("amp", 70);
    GameObject* far = objects.Create("amp", 71);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // Empire 0 is a real empire, not a mark for none; the neutral value used at the end of this
    // test is 3.
    near->SetEmpire(0);
    far->SetEmpire(1);
    near->SetPosition(Vector3d(0.0f, 0.0f, 0.0f));
    far->SetPosition(Vector3d(300.0f, 0.0f, 0.0f));
    MakePlayer(72);
    struct Case {
        float x;
        GameObject* facility;
    };
    // The radius is 100 around x 0 and x 300. So 200 is exactly on the edge of the far facility,
    // and 150 lies 50 units outside both.
    const Case cases[] = {
        {100.0f, near},  // exactly on the radius
        {100.5f, nullptr},
        {200.0f, far},
        {150.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The player stands 50 units up to show that height is ignored. If it counted, the
        // distance at x 100 would be about 111.8 and the first case would fail.
        game->GetPlayerObject()->SetPosition(Vector3d(c.x, 0.0f, 50.0f));
        game->Zones().UpdateCurrentFacility();
        EXPECT_EQ(game->GetCurrentFacility(), c.facility);
    }
    // A neutral facility is no one's.
    far->SetEmpire(3);
    // The player now stands at the facility's very centre, so its empire is the one reason left
    // for finding no facility.
    game->GetPlayerObject()->SetPosition(Vector3d(300.0f, 0.0f, 0.0f));
    game->Zones().UpdateCurrentFacility();
    EXPECT_EQ(game->GetCurrentFacility(), nullptr);
}

// The chat line depends on what the HUD returns: when QueueExclamationHelp reports false, the kick
// leaves no chat line behind.
TEST_F(KorvaneGameZoneEventsTest, TrainingZoneKickNeedsTheHelpWindow) {
    class HelpHud : public ZoneEventsHud {
    public:
        // The call is recorded before the answer is given, so a refused help is in the list too.
        // That is why the test reads the last entry, which belongs to the second kick.
        bool QueueExclamationHelp(const std::string& key, float value, int32_t count) override {
            helps.push_back(key + "|" + std::to_string(static_cast<int>(value)) + "|" +
                            std::to_string(count));
            return hasWindow;
        }
        bool hasWindow = false;
        std::vector<std::string> helps;
    } helpHud;
    game->SetHud(&helpHud);
    game->Receiver().OnTrainingZoneKick();
    EXPECT_TRUE(host.chat.empty());
    helpHud.hasWindow = true;
    game->Receiver().OnTrainingZoneKick();
    EXPECT_EQ(host.chat, (std::vector<std::string>{"@TrainingZoneKickRankViolationChat"}));
    EXPECT_EQ(helpHud.helps.back(), "@TrainingZoneKickRankViolationHelp|20|1");
    // The game keeps a pointer to the HUD and helpHud ends with this test, so the fixture's HUD is
    // put back first.
    game->SetHud(&eventsHud);
}

// A gate with a link follows the state of the linked zone; a gate without one is active just in
// the sanctuary, here the zone home1.
TEST_F(KorvaneGameZoneEventsTest, WarpgatesFollowTheirLinksOrTheSanctuary) {
    objects.AddRecords({{"gate", {{"type", "warpgate"}}}});
    struct Case {
        const char* zone;
        bool linked;
        bool active;
    };
    // The last case is the telling one: in home1 a link to an inactive zone turns the gate off, so
    // a link takes precedence over the sanctuary rule.
    const Case cases[] = {
        {"z1", false, false},
        {"home1", false, true},
        {"z1", true, true},
        {"home1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + (c.linked ? " linked" : ""));
        // The zone comes from loading the map, and a load starts the world afresh, so the gate has
        // to be created after it.
        ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", c.zone, 1, 1, 0, -1));
        auto* gate = static_cast<Warpgate*>(objects.Create("gate", 80));
        ASSERT_NE(gate, nullptr);
        // The gate starts in the opposite state, so the expected one can only come from the update
        // and not from a default.
        gate->SetWarpActive(!c.active);
        eventsWorld.links.clear();
        if (c.linked) {
            // Linked to zone 5, which is active only when the gate should be.
            eventsWorld.links[80] = 5;
            eventsWorld.activeZone = c.active ? 5 : -1;
        }
        game->Zones().UpdateWarpgateDestinations();
        EXPECT_EQ(gate->IsWarpActive(), c.active);
        // The next case creates guid 80 again, so the present gate has to leave the registry
        // first; the frame is run after the reset for that reason.
        objects.Reset();
        objects.ProcessFrame();
    }
}

// Builds a landing grid in memory: the map size and the cell size as 32-bit integers, then an x
// and y float for each cell, row by row. For 8192 and 512 that gives 16 by 16 cells, or 8 + 256 *
// 8 = 2056 bytes. The cell size must not be 0, since it is a divisor.
std::vector<uint8_t> GridFile(int32_t mapSize, int32_t cellSize) {
    std::vector<uint8_t> bytes;
    // Writes the low byte first, whatever the byte order of the machine running the test: 512
    // becomes the bytes 0, 2, 0, 0.
    auto put = [&bytes](uint32_t raw) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(raw >> (8 * i)));
        }
    };
    put(static_cast<uint32_t>(mapSize));
    put(static_cast<uint32_t>(cellSize));
    const int32_t n = mapSize / cellSize;
    for (int32_t row = 0; row < n; ++row) {
        for (int32_t column = 0; column < n; ++column) {
            // Each cell lands at its own centre.
            for (float v : {static_cast<float>(column * cellSize + cellSize / 2),
                            static_cast<float>(row * cellSize + cellSize / 2)}) {
                uint32_t raw = 0;
                // Copies the float's bit pattern into the integer. A cast would convert the value
                // and lose the float format that the file needs.
                std::memcpy(&raw, &v, sizeof raw);
                put(raw);
            }
        }
    }
    return bytes;
}

// Packs a generated grid into a temporary data file and searches it three ways: with all points
// allowed, with one forbidden, and with all forbidden.
TEST_F(KorvaneGameZoneEventsTest, DropPodSearchMovesOffForbiddenPointsAndEndsWhenNoneIsAllowed) {
    TempFolder folder;
    PackWriter writer(1);
    // The 04 in the packed name goes with the 4 that the searches below pass as their first
    // argument.
    writer.AddFile("map04.droppod", GridFile(8192, 512));
    ASSERT_TRUE(writer.Write(folder.Join("data.pak")));
    DataBaseManager::CreateInstance(folder.Path()).OpenPack("data");

    // 300 / 512 is 0 in both directions, so the point falls in the first cell and is moved to that
    // cell's centre at 256, 256.
    Vector3d point(300.0f, 300.0f, 0.0f);
    ASSERT_TRUE(game->Zones().FindDropPodLandingPoint(4, point));
    EXPECT_EQ(point.x, 256.0f);
    EXPECT_EQ(point.y, 256.0f);

    // The cell's own point is forbidden: the nearest allowed one is taken,
    // and of two as near the first in the grid's order.
    eventsWorld.forbiddenX = 256.0f;
    eventsWorld.forbiddenY = 256.0f;
    // Distance is measured from the requested point, not from the cell's centre, from which both
    // neighbours are 512 away. From 300, 260 the point 768, 256 is about 468 units off and 256,
    // 768 about 510, so the first wins.
    point = Vector3d(300.0f, 260.0f, 0.0f);
    ASSERT_TRUE(game->Zones().FindDropPodLandingPoint(4, point));
    EXPECT_EQ(point.x, 768.0f);
    EXPECT_EQ(point.y, 256.0f);
    // Here both neighbours are equally far: 468 and 44 units along the two axes, only swapped. The
    // tie goes to the point with the smaller x, although GridFile writes the other one earlier.
    point = Vector3d(300.0f, 300.0f, 0.0f);
    ASSERT_TRUE(game->Zones().FindDropPodLandingPoint(4, point));
    EXPECT_EQ(point.x, 256.0f);
    EXPECT_EQ(point.y, 768.0f);
    // Moving to another point is not reported; the player hears of the search only when it fails.
    EXPECT_TRUE(eventsHud.chat.empty());

    // Nothing allowed anywhere: the search ends and the player is told.
    eventsWorld.forbidAll = true;
    point = Vector3d(300.0f, 300.0f, 0.0f);
    EXPECT_FALSE(game->Zones().FindDropPodLandingPoint(4, point));
    EXPECT_EQ(eventsHud.chat, (std::vector<std::string>{"@CouldNotFindValidLandingPos"}));
    // The grid and the database manager are reached through static accessors and would outlast
    // this test. The grid is loaded under another name and the manager destroyed, before the
    // temporary folder behind them goes.
    DroppodLandingGrid::Get().Load("none", 0);
    DataBaseManager::DestroyInstance();
}

// Sends the same quake message under changing conditions: for another zone, for the player's zone,
// while one is running, and after it has finished.
TEST_F(KorvaneGameZoneEventsTest, EarthquakesOnlyInTheZoneAndOneAtATime) {
    ActOfGodMessage quake;
    quake.mKind = 1;
    quake.mZoneId = 9;
    // A fraction above one half shows that the magnitude is rounded: 2.6 reaches the world as 3,
    // where cutting it off would give 2.
    quake.mMagnitude = 2.6f;
    game->Receiver().OnReceive(quake);
    EXPECT_TRUE(eventsWorld.quakes.empty());
    EXPECT_FALSE(game->Zones().IsEarthquakeRunning());

    quake.mZoneId = static_cast<uint16_t>(game->GetZone());
    game->Receiver().OnReceive(quake);
    // The second message arrives while the first quake is still running and is dropped, so one
    // entry is expected and not two.
    game->Receiver().OnReceive(quake);
    EXPECT_EQ(eventsWorld.quakes, (std::vector<int32_t>{3}));
    // The running state ends with this call, not with time. Without it the next message would be
    // dropped as well.
    game->Zones().OnEarthquakeFinished();
    EXPECT_FALSE(game->Zones().IsEarthquakeRunning());
    game->Receiver().OnReceive(quake);
    EXPECT_EQ(eventsWorld.quakes.size(), 2u);
}

// An uplink response counts only if the matching request is on record in the state bits, so a late
// or unasked one changes nothing.
TEST_F(KorvaneGameZoneEventsTest, UplinkStrikeResultNeedsThePendingBit) {
    UplinkResponse response;
    response.SetResponse(5, 0);
    game->Receiver().OnUplinkResponse(response);
    EXPECT_FALSE(game->TestStateBit(KorvaneGameUseHints::kBitStrikeCountdown));

    // The same response now takes effect: it uses up the pending bit and starts the strike
    // countdown, so a repeat of it would find no pending bit.
    game->SetStateBit(KorvaneGame::kBitUplinkPending);
    game->Receiver().OnUplinkResponse(response);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitUplinkPending));
    EXPECT_TRUE(game->TestStateBit(KorvaneGameUseHints::kBitStrikeCountdown));

    // The response with 4 belongs to the other bit: it ends the request and so clears
    // kBitUplinkRequested.
    game->SetStateBit(KorvaneGame::kBitUplinkRequested);
    response.SetResponse(4, 0);
    game->Receiver().OnUplinkResponse(response);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitUplinkRequested));
}

// Follows a strike marker from its message to its removal, first without a player and then with
// one. The ending of the effect names follows the player's empire.
TEST_F(KorvaneGameZoneEventsTest, StrikeMarkersUseThePlayersEmpireOrTheNoEmpireSet) {
    OrbitalStrikeWaypointMessage add;
    // No player exists yet, so the marker takes the set for no empire, with the ending bo.
    add.SetWaypoint(77, true, 10.0f, 20.0f);
    game->Receiver().OnOrbitalStrikeWaypoint(add);
    EXPECT_EQ(eventsWorld.effects, (std::vector<std::string>{"orbital_strike_target_bo"}));
    EXPECT_EQ(game->Zones().GetStrikeMarkerCount(), 1u);

    OrbitalStrikeWaypointMessage remove;
    // Removal is found by the guid 77 alone, the coordinates being 0. It takes the marker out of
    // the count and leaves a decal of the same set as the last effect.
    remove.SetWaypoint(77, false, 0.0f, 0.0f);
    game->Receiver().OnOrbitalStrikeWaypoint(remove);
    EXPECT_EQ(eventsWorld.effects.back(), "decal_strike_bo");
    EXPECT_EQ(game->Zones().GetStrikeMarkerCount(), 0u);

    // The player's own guid marks him as the strike's target.
    MakePlayer(50, 2);
    // Clears the two earlier effects so that the comparison below shows just what the player's own
    // marker creates.
    eventsWorld.effects.clear();
    add.SetWaypoint(50, true, 10.0f, 20.0f);
    game->Receiver().OnOrbitalStrikeWaypoint(add);
    EXPECT_TRUE(game->TestStateBit(KorvaneGameUseHints::kBitStrikeTargetChosen));
    EXPECT_EQ(eventsWorld.effects, (std::vector<std::string>{"orbital_strike_target_zu"}));
    game->Zones().ClearStrikeMarkers();
    EXPECT_EQ(game->Zones().GetStrikeMarkerCount(), 0u);
}

// The message carries a total, not a gain, so the text shows the difference from what the avatar
// had. Flags and empire incentives decide which lines are added.
TEST_F(KorvaneGameZoneEventsTest, BattleExperienceOnlyForThePlayerAndRoundedAdjustment) {
    Avatar* player = MakePlayer(60, 0);
    auto* other = static_cast<Avatar*>(objects.Create("avatar", 61));
    ASSERT_NE(other, nullptr);
    BattleExperienceMessage message;
    // Guid 61 is a real avatar but not the player. Its total stays 0 and no text appears, although
    // the flag asks for one.
    message.SetExperience(61, 500, BattleExperienceMessage::kShowAdjustment);
    game->Receiver().OnBattleExperience(message);
    EXPECT_EQ(other->GetBattleExperience(), 0u);
    EXPECT_TRUE(host.chat.empty());

    // 0.004 is 0.4 percent, which rounds to 0. The adjustment line is therefore left out even
    // though the message asks for it, and the HUD's chat stays empty.
    const float tiny[EmpireIncentives::kValueCount] = {0.004f, 0, 0, 0, 0, 0, 0};
    GetEmpireIncentives().SetValues(0, 0, tiny);
    message.SetExperience(
        60, 100, BattleExperienceMessage::kShowAdjustment | BattleExperienceMessage::kRabbitBonus);
    game->Receiver().OnBattleExperience(message);
    EXPECT_EQ(player->GetBattleExperience(), 100u);
    EXPECT_EQ(
        host.chat,
        (std::vector<std::string>{"@Award_IncreasedBattleExperience^100~^@Award_RabbitBonus~"}));
    EXPECT_TRUE(eventsHud.chat.empty());

    // No increase: nothing at all.
    host.chat.clear();
    // The same total of 100 comes again, so the gain is 0 and not even the rabbit bonus is
    // mentioned.
    game->Receiver().OnBattleExperience(message);
    EXPECT_TRUE(host.chat.empty());

    // 0.25 becomes the 25 in the percentage line below.
    const float some[EmpireIncentives::kValueCount] = {0.25f, 0, 0, 0, 0, 0, 0};
    GetEmpireIncentives().SetValues(0, 0, some);
    // The total goes from 100 to 130, hence the 30 in the text. With both flags set, the support
    // text appears and the rabbit bonus does not.
    message.SetExperience(60, 130,
                          BattleExperienceMessage::kShowAdjustment |
                              BattleExperienceMessage::kDueToSupport |
                              BattleExperienceMessage::kRabbitBonus);
    game->Receiver().OnBattleExperience(message);
    EXPECT_TRUE(host.chat.empty());
    EXPECT_EQ(eventsHud.chat, (std::vector<std::string>{
                                  "@Award_IncreasedBattleExperienceDueToSupport|30",
                                  "@Award_IncreasedBattleExperienceAdjustmentPercentage|25"}));
    // The incentives are reached through a global accessor, so values left here would change the
    // percentages seen by later tests.
    GetEmpireIncentives().Reset();
}

// An effect name is accepted only as a plain name. One with a forward or backward slash is dropped
// before it can reach the world, which leaves a single queued request out of five messages.
TEST_F(KorvaneGameZoneEventsTest, PlacedEffectsQueueAndNamesLeavingTheContentAreRefused) {
    for (const char* name : {"spark", "../spark", "a/b", "spark\\x"}) {
        TriggerEffectMessage message;
        message.SetEffect(0, name);
        game->Receiver().OnTriggerEffect(message);
    }
    // An effect on an object that does not exist is dropped.
    TriggerEffectMessage onObject;
    onObject.SetEffect(999, "spark");
    game->Receiver().OnTriggerEffect(onObject);
    EXPECT_EQ(eventsWorld.queued, (std::vector<std::string>{"spark|3"}));
}

// One message makes one sound and then one effect for each target that exists. Only targets that
// are avatars also show a hit reaction.
TEST_F(KorvaneGameZoneEventsTest, ChainLashAimsEachLinkFromTheSourceAndHitsAvatars) {
    class LashWorld : public EventsWorld {
    public:
        // The names are filled in for any type, so it is the returned false alone that must keep
        // an unknown type silent.
        bool GetChainLashEffects(uint32_t type, std::string& sound, std::string& effect) override {
            sound = "lash.wav";
            effect = "lash_chain";
            return type == 7;
        }
        // Records pitch, yaw and mode, so a level link straight east would read "lash_chain 0 0
        // 1".
        bool QueueEffect(const std::string& name, const Vector3d&,
                         const std::array<int32_t, 3>& angles, int32_t mode) override {
            queued.push_back(name + " " + std::to_string(angles[0]) + " " +
                             std::to_string(angles[2]) + " " + std::to_string(mode));
            return true;
        }
        bool QueueSound3D(const std::string& name, const Vector3d&) override {
            queued.push_back(name);
            return true;
        }
        // This list hides the one inherited from EventsWorld. The overrides here write to it, and
        // the inherited list stays empty.
        std::vector<std::string> queued;
    } lashWorld;
    class HitObjects : public gametest::RecordingClientObjects {
    public:
        void PlayHitReaction(GameObject& avatar, uint32_t) override {
            hits.push_back(avatar.GetGuid());
        }
        std::vector<uint16_t> hits;
    } hitObjects;
    game->SetWorld(&lashWorld);
    game->SetClientObjects(&hitObjects);
    GameObject* east = objects.Create("avatar", 31);
    GameObject* north = objects.Create("crate", 32);
    ASSERT_NE(east, nullptr);
    ASSERT_NE(north, nullptr);
    east->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    north->SetPosition(Vector3d(0.0f, 10.0f, 0.0f));

    ChainLashMessage lash;
    // The position itself is left at its default; the expected angles are those seen from a source
    // at the origin.
    lash.mHasPosition = 1;
    lash.mClassId = 7;
    // 999 names no object. It is skipped without ending the chain, so the target after it still
    // gets its link.
    lash.mTargets = {31, 999, 32};
    game->Receiver().OnReceive(lash);
    // Yaw is 16,384 units a turn: east 0, north a quarter turn; the targets
    // are aimed at a point raised above their feet, so the pitch is below 0.
    ASSERT_EQ(lashWorld.queued.size(), 3u);
    EXPECT_EQ(lashWorld.queued[0], "lash.wav");
    EXPECT_NE(lashWorld.queued[1].find(" 0 1"), std::string::npos) << lashWorld.queued[1];
    // North is a quarter turn, and 16384 / 4 = 4096.
    EXPECT_NE(lashWorld.queued[2].find(" 4096 1"), std::string::npos) << lashWorld.queued[2];
    // rfind with position 0 matches only at the start of the string, so this checks that the pitch
    // begins with a minus sign.
    EXPECT_EQ(lashWorld.queued[2].rfind("lash_chain -", 0), 0u) << lashWorld.queued[2];
    // The crate with guid 32 gets its link effect but no hit reaction, because it is not an
    // avatar.
    EXPECT_EQ(hitObjects.hits, (std::vector<uint16_t>{31}));

    // No targets, or a weapon type without a record: nothing at all.
    lashWorld.queued.clear();
    // Each of the two ways to get nothing is tried alone: type 8 with the targets still present,
    // then type 7 with the list empty.
    lash.mClassId = 8;
    game->Receiver().OnReceive(lash);
    lash.mClassId = 7;
    lash.mTargets.clear();
    game->Receiver().OnReceive(lash);
    EXPECT_TRUE(lashWorld.queued.empty());
    // Both replacements are locals of this test, so the fixture's own objects go back in before
    // they are destroyed.
    game->SetWorld(&eventsWorld);
    game->SetClientObjects(&clientObjects);
}

// Each refusal is shown separately, by changing one condition at a time until the waypoint is
// accepted.
TEST_F(KorvaneGameZoneEventsTest, AWaypointAtThePlayerNeedsAZoneAPlaceAndAMapPoint) {
    WaypointSquads squads;
    game->SetSquadHandler(&squads);
    Avatar* avatar = MakePlayer(95);
    avatar->SetPosition(Vector3d(120.0f, 40.0f, 33.0f));
    EXPECT_FALSE(game->Zones().SetWaypointAtPlayer(avatar));  // zone 0
    // Loading the map starts the world afresh: a new avatar.
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z1", 1, 1, 0, -1));
    avatar = MakePlayer(95);
    // The zone is valid now, but an avatar standing exactly at the origin counts as having no
    // place yet.
    avatar->SetPosition(Vector3d());
    EXPECT_FALSE(game->Zones().SetWaypointAtPlayer(avatar));
    avatar->SetPosition(Vector3d(120.0f, 40.0f, 33.0f));
    EXPECT_TRUE(game->Zones().SetWaypointAtPlayer(avatar));
    // The entry reads slot, x, y, z and zone. The avatar stands at height 33, but the waypoint is
    // set at height 0.
    EXPECT_EQ(squads.waypoints,
              (std::vector<std::string>{"48 120 40 0 " + std::to_string(game->GetZone())}));
}

// The message's position field carries the velocity for the ride. Which velocities reach the
// client object depends on the action and on how fast the ride is.
TEST_F(KorvaneGameZoneEventsTest, ZipLineRidesStartAndReleaseTheAvatar) {
    class ZipObjects : public gametest::RecordingClientObjects {
    public:
        void SetZipLine(int32_t line, bool flag) override {
            lines.push_back(std::to_string(line) + "/" + std::to_string(flag));
        }
        void SetMotionVelocity(GameObject&, const Vector3d& velocity) override {
            // Only x is kept, as a whole number. A 0.5 passed on by mistake would still show, as a
            // 0 where the slow case expects an empty list.
            velocities.push_back(static_cast<int>(velocity.x));
        }
        std::vector<std::string> lines;
        std::vector<int> velocities;
    } zipObjects;
    game->SetClientObjects(&zipObjects);
    Avatar* rider = MakePlayer(96);
    // The rider starts with a speed other than 0, so the 0 checked at the end must come from the
    // release.
    rider->SetVelocity(Vector3d(3.0f, 0.0f, 0.0f));
    struct Case {
        uint32_t action;
        float speed;
        std::vector<int> velocities;
    };
    // The velocities are cleared for each case but the lines are not, which is why four lines are
    // expected after the loop: the path is recorded whatever the action.
    const Case cases[] = {
        {0, 9.0f, {}},      // no action: only the line is recorded
        {1, 0.5f, {}},      // too slow to hand on
        {1, 9.0f, {9}},     // attach
        {2, 9.0f, {9, 0}},  // release: handed on, then stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        zipObjects.velocities.clear();
        ZipLineMessage message;
        message.mAvatarGuid = 96;
        message.mAction = c.action;
        message.mPathIndex = 4;
        message.mPosition[0] = c.speed;
        game->Receiver().OnReceive(message);
        EXPECT_EQ(zipObjects.velocities, c.velocities);
    }
    EXPECT_EQ(zipObjects.lines.size(), 4u);
    // The path index 4 followed by the flag, which is 1 for a message that carries no action.
    EXPECT_EQ(zipObjects.lines.front(), "4/1");
    EXPECT_EQ(rider->GetVelocity().x, 0.0f);
    game->SetClientObjects(&clientObjects);
}

// Separates three things an environmental damage message can cause: a reaction on the object, a
// queued effect, and the HUD's damage indicator for the player alone.
TEST_F(KorvaneGameZoneEventsTest, EnvironmentalDamageReactsAndMarksOnlyThePlayersDamage) {
    class IndicatorHud : public ZoneEventsHud {
    public:
        void UpdateDamageIndicator() override { ++indicators; }
        int indicators = 0;
    } indicatorHud;
    class ReactingObjects : public gametest::RecordingClientObjects {
    public:
        void PlayEnvironmentalDamage(GameObject& object) override {
            reactions.push_back(object.GetGuid());
        }
        std::vector<uint16_t> reactions;
    } reacting;
    game->SetHud(&indicatorHud);
    game->SetClientObjects(&reacting);
    MakePlayer(97);
    ASSERT_NE(objects.Create("crate", 98), nullptr);
    struct Case {
        uint16_t guid;
        uint32_t kind;
    };
    // The player comes first, then a crate with two other kinds, then guid 99, which was not
    // created and so must leave no trace.
    for (const Case& c : {Case{97, 1}, Case{98, 0}, Case{98, 3}, Case{99, 1}}) {
        TriggerEnvironmentalDamageMessage message;
        message.mObjectGuid = c.guid;
        message.mKind = c.kind;
        game->Receiver().OnReceive(message);
    }
    EXPECT_EQ(reacting.reactions, (std::vector<uint16_t>{97, 98, 98}));
    // Three reactions but two effects: not each of the three kinds used here has an effect of its
    // own.
    EXPECT_EQ(eventsWorld.queued, (std::vector<std::string>{"water_damage|1", "lava_damage|1"}));
    // Three damaged objects but one indicator, because only guid 97 is the player.
    EXPECT_EQ(indicatorHud.indicators, 1);
    game->SetHud(&eventsHud);
    game->SetClientObjects(&clientObjects);
}

// The search covers buildings and the objects attached to them, compares record names, and returns
// whether anything matched.
TEST_F(KorvaneGameZoneEventsTest, MapObjectsByNameAreBuildingsOrTheirChildren) {
    objects.AddRecords({
        {"shuttle_hangar", {{"type", "building"}, {"basetype", "tower_a"}}},
        {"base", {{"type", "building"}, {"basetype", "tower_a"}}},
    });
    GameObject* hangar = objects.Create("shuttle_hangar", 110);
    GameObject* base = objects.Create("base", 111);
    GameObject* pad = objects.Create("crate", 112);
    ASSERT_NE(hangar, nullptr);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(pad, nullptr);
    // The crate can be found by name because it is now a child of a building.
    base->AddChild(pad, 0);
    std::vector<GameObject*> found;
    // Not before the map's shuttles are placed.
    EXPECT_FALSE(game->Zones().FindMapObjectsByName(StringRef("shuttle_hangar"), found));
    // The same search that failed a moment ago succeeds with just this bit set, so the bit and not
    // the name was the reason.
    game->SetStateBit(KorvaneGame::kBitSanctuaryLoad);
    EXPECT_TRUE(game->Zones().FindMapObjectsByName(StringRef("shuttle_hangar"), found));
    EXPECT_EQ(found, (std::vector<GameObject*>{hangar}));
    // Emptied between the searches so that each comparison sees the result of one search alone.
    found.clear();
    EXPECT_TRUE(game->Zones().FindMapObjectsByName(StringRef("crate"), found));
    EXPECT_EQ(found, (std::vector<GameObject*>{pad}));
    found.clear();
    EXPECT_FALSE(game->Zones().FindMapObjectsByName(StringRef("nothing"), found));
}

// The last argument of both setters is the state: 0 grants or reports progress and 2 removes. The
// refresh counter shows which messages touch the HUD.
TEST_F(KorvaneGameZoneEventsTest, AwardsAreGrantedAndRemovedByTheMessageState) {
    AvatarAwardMessage award;
    award.SetCompleted(12, 0, 0);
    // Without a player there is no one to hold the award, so the pane is not refreshed either.
    game->Receiver().OnAvatarAward(award);
    EXPECT_EQ(eventsHud.awardRefreshes, 0);

    Avatar* avatar = MakePlayer(90);
    game->Receiver().OnAvatarAward(award);
    // A repeated grant adds no second entry, since the awards are a set, but it refreshes the pane
    // again: two messages, two refreshes.
    game->Receiver().OnAvatarAward(award);
    EXPECT_EQ(avatar->GetAwards(), (std::set<int32_t>{12}));
    EXPECT_EQ(eventsHud.awardRefreshes, 2);
    // Only progress: the HUD is not touched.
    award.SetProgress(13, 1, 5, 0);
    game->Receiver().OnAvatarAward(award);
    EXPECT_EQ(eventsHud.awardRefreshes, 2);
    // State 2 removes, also an award not held, and the pane refreshes.
    award.SetProgress(14, 0, 0, 2);
    game->Receiver().OnAvatarAward(award);
    award.SetCompleted(12, 0, 2);
    game->Receiver().OnAvatarAward(award);
    EXPECT_TRUE(avatar->GetAwards().empty());
    EXPECT_EQ(eventsHud.awardRefreshes, 4);
}

// A voice manager whose results the test sets.
class ScriptedVoice : public VoiceManager {
public:
    bool IsInitialized() const override { return true; }
    int32_t KillHost() override { return result; }
    int32_t Disconnect() override { return result; }
    bool IsConnected() const override { return false; }
    // The comma operator stores the value first and then returns result, so the setting changes
    // even when an error is reported.
    int32_t EnableVox(bool on) override { return vox = on, result; }
    bool IsVoxEnabled() const override { return vox; }
    int32_t SetVoxLevel(int32_t level) override { return voxLevel = level, result; }
    int32_t GetVoxLevel() const override { return voxLevel; }
    int32_t SetVoxDelay(int32_t) override { return result; }
    int32_t GetVoxDelay() const override { return 0; }
    int32_t EnableLoopback(bool) override { return result; }
    bool IsLoopbackEnabled() const override { return false; }
    int32_t SetAmplifyIn(int32_t) override { return result; }
    int32_t GetAmplifyIn() const override { return 0; }
    int32_t SetAmplifyOut(int32_t) override { return result; }
    int32_t GetAmplifyOut() const override { return 0; }
    // Returns false for an empty list, which tells a caller that there is nobody to name.
    bool GetConnections(std::vector<std::string>& names) const override {
        names = connections;
        return !connections.empty();
    }
    int32_t SetCodec(int32_t, bool) override { return result; }
    std::string GetCodecName(int32_t) const override { return "codec"; }

    int32_t result = kOk;
    bool vox = false;
    int32_t voxLevel = 0;
    std::vector<std::string> connections;
};

// Writes each voice request with its numbers as one line, so a test sees both that the command got
// through and how its words were parsed.
class RecordingSquads : public GameSquadHost {
public:
    void VoiceHost(int32_t port, int32_t codec) override {
        calls.push_back("host " + std::to_string(port) + " " + std::to_string(codec));
    }
    void VoiceRemoteHost(const std::string& machine, int32_t port, int32_t codec) override {
        calls.push_back("remote " + machine + " " + std::to_string(port) + " " +
                        std::to_string(codec));
    }
    void VoiceConnect() override { calls.push_back("connect"); }
    std::vector<std::string> calls;
};

// No voice manager is set here, so the commands meet the game's default. Each command still
// answers with a text of its own, or with nothing if its words do not fit.
TEST_F(KorvaneGameZoneEventsTest, OfflineVoiceReportsNotAvailable) {
    RecordingSquads squads;
    game->SetSquadHandler(&squads);
    struct Case {
        uint32_t type;
        std::vector<std::string> words;
        std::vector<std::string> chat;
    };
    // The first word is the command itself, so "/vlevel 5" counts as two words. The last case,
    // 281, is not one of the named voice commands and must pass without a reply.
    const Case cases[] = {
        {KorvaneGameVoice::kVoiceHost, {"/vhost"}, {"@VoiceErrorInitializeFailed"}},
        {KorvaneGameVoice::kVoiceConnect, {"/vconnect"}, {"@VoiceErrorInitializeFailed"}},
        {KorvaneGameVoice::kVoiceIsConnected, {"/vstatus"}, {"@VoiceNotConnected"}},
        {KorvaneGameVoice::kVoiceDisconnect, {"/vdisconnect"}, {"@VoiceErrorInitializeFailed"}},
        {KorvaneGameVoice::kVoiceWho, {"/vwho"}, {"@VoiceNotConnected"}},
        {KorvaneGameVoice::kVoiceSetVoxLevel, {"/vlevel", "5"}, {"@VoiceErrorInitializeFailed"}},
        // Three words: the command does nothing.
        {KorvaneGameVoice::kVoiceSetVoxLevel, {"/vlevel", "5", "6"}, {}},
        {KorvaneGameVoice::kVoiceRemoteHost, {"/vremote"}, {}},
        {281, {"/other"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        host.chat.clear();
        game->VoiceChat().HandleVoiceCommand(c.type, c.words);
        EXPECT_EQ(host.chat, c.chat);
    }
    // The host command was valid, yet the squad handler was not asked: the voice system is checked
    // before the request goes on.
    EXPECT_TRUE(squads.calls.empty());
}

// Uses a manager that reports itself as initialized, so commands get past that check and their
// words and results can be tested.
TEST_F(KorvaneGameZoneEventsTest, VoiceCommandsParseTheirWordsAndReportResults) {
    ScriptedVoice voice;
    RecordingSquads squads;
    game->VoiceChat().SetVoiceManager(&voice);
    game->SetSquadHandler(&squads);
    // The first word after the command is the port and the second the codec. The remote command
    // below names the machine first and gives no codec, which is then sent as 0.
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceHost, {"/vhost", "4000", "2"});
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceRemoteHost,
                                         {"/vremote", "box", "4100"});
    // A word that is no number ends the command.
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceHost, {"/vhost", "port"});
    // Two entries for three commands: the one with "port" in place of a number was dropped without
    // reaching the squad handler.
    EXPECT_EQ(squads.calls, (std::vector<std::string>{"host 4000 2", "remote box 4100 0"}));

    // Enable vox: no word enables, a non-boolean word does nothing.
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceEnableVox, {"/vox"});
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceEnableVox, {"/vox", "maybe"});
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceEnableVox, {"/vox", "false"});
    EXPECT_EQ(host.chat, (std::vector<std::string>{"@VoiceVoxEnabled", "@VoiceVoxDisabled"}));

    host.chat.clear();
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceSetVoxLevel, {"/vlevel", "12"});
    // Texts that take a value go through the HUD with an argument, while texts without one go to
    // the host's chat. The two lists are therefore checked separately.
    EXPECT_EQ(eventsHud.chat, (std::vector<std::string>{"@VoiceVoxLevelSet|12"}));
    // With 7 both commands fall back to their general failure texts. The named result set further
    // down gets a more exact one.
    voice.result = 7;
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceKillHost, {"/vkill"});
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceDisconnect, {"/vdisc"});
    voice.result = VoiceManager::kNotConnected;
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceDisconnect, {"/vdisc"});
    voice.result = VoiceManager::kInvalidCodec;
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceSetCodec, {"/vcodec", "9"});
    // A player's name may contain percent signs. It has to appear unchanged in the list, so it
    // must not be used as a format string.
    voice.connections = {"%s%n", "bob"};
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceWho, {"/vwho"});
    EXPECT_EQ(host.chat, (std::vector<std::string>{
                             "@VoiceErrorHostKillUnknown", "@VoiceErrorDisconnectFailed",
                             "@VoiceNotConnected", "1. %s%n", "2. bob", "2 connections."}));
    // The rejected codec number is repeated from the command's word.
    EXPECT_EQ(eventsHud.chat.back(), "@VoiceErrorInvalidCodec|9");
}

// The options window is refreshed only if the command was understood, the manager accepted it, and
// the setting is one that is stored as an option.
TEST_F(KorvaneGameZoneEventsTest, AVoiceOptionAChatCommandStoresShowsInTheOptionsWindow) {
    ScriptedVoice voice;
    game->VoiceChat().SetVoiceManager(&voice);
    using V = KorvaneGameVoice;
    // Each false row fails for one reason: a word that is no boolean, an error result, a setting
    // that is no option, or the extra "1" that makes an amplification temporary.
    const struct {
        uint32_t type;
        std::vector<std::string> words;
        int32_t result;
        bool refreshed;
    } cases[] = {
        {V::kVoiceEnableVox, {"/vox"}, VoiceManager::kOk, true},
        {V::kVoiceEnableVox, {"/vox", "maybe"}, VoiceManager::kOk, false},
        {V::kVoiceEnableVox, {"/vox"}, 7, false},
        {V::kVoiceEnableLoopback, {"/vloop", "false"}, VoiceManager::kOk, true},
        {V::kVoiceSetVoxLevel, {"/vlevel", "12"}, VoiceManager::kOk, true},
        // The delay is no option; a temporary amplification is not stored.
        {V::kVoiceSetVoxDelay, {"/vdelay", "300"}, VoiceManager::kOk, false},
        {V::kVoiceAmplifyIn, {"/vin", "150", "1"}, VoiceManager::kOk, false},
        {V::kVoiceAmplifyIn, {"/vin", "150"}, VoiceManager::kOk, true},
        {V::kVoiceAmplifyOut, {"/vout", "90"}, VoiceManager::kOk, true},
        {V::kVoiceAmplifyOut, {"/vout", "90"}, VoiceManager::kNotInitialized, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + std::to_string(c.result));
        voice.result = c.result;
        // The counter runs on through all cases, so each one is compared with the value it started
        // from.
        const int before = host.voiceOptionsRefreshed;
        game->VoiceChat().HandleVoiceCommand(c.type, c.words);
        EXPECT_EQ(host.voiceOptionsRefreshed > before, c.refreshed);
    }
}

// The squad handler's voice side over one squad.
class VoiceSquad : public VoiceObserverHost {
public:
    // Returns null outside a squad, which is how the observer learns that there is no record to
    // update.
    SquadVoiceRecord* FindPlayerSquad() override { return inSquad ? &squad : nullptr; }
    // Matches the member "me" in the test below, so a host with another id is someone else.
    uint32_t GetPlayerCharacterId() override { return 5; }
    void ShowVoiceInvitation(const std::string& name) override { invitations.push_back(name); }
    void PrintChat(const std::string& key) override { chat.push_back(key); }
    void VoiceDisconnect() override { ++disconnects; }

    bool inSquad = true;
    SquadVoiceRecord squad;
    std::vector<std::string> invitations;
    std::vector<std::string> chat;
    int disconnects = 0;
};

// The observer needs only its host interface and a voice manager, so this runs without the game
// fixture. The calls build on each other through the squad record and the flags.
TEST(VoiceObserverTest, HostInfoSetsTheFlagsAndTellsOnlyOfChanges) {
    VoiceSquad squad;
    squad.squad.members = {{5, "me", 0}, {6, "ally", 0}};
    VoiceObserver observer(squad, OfflineVoiceManager::Instance());

    // No host, and the squad has none either: only the known flag.
    observer.UpdateVoiceHost(VoiceHostInfo(VoiceHostInfo::kNoHost));
    EXPECT_EQ(observer.GetVoiceFlags(), VoiceObserver::kFlagHostKnown);
    EXPECT_TRUE(squad.chat.empty());
    EXPECT_EQ(squad.squad.members[1].indicator, 0);

    VoiceHostInfo info;
    // Member 6 becomes the host, so the player, who is 5, is invited under the name "ally".
    info.SetHost(6, "10.0.0.1", 4000, 2);
    observer.UpdateVoiceHost(info);
    // The same news a second time: the squad record already holds this host, so neither a chat
    // line nor an invitation is added.
    observer.UpdateVoiceHost(info);
    EXPECT_EQ(squad.chat, (std::vector<std::string>{"@VoiceHostStarted"}));
    EXPECT_EQ(squad.invitations, (std::vector<std::string>{"ally"}));
    EXPECT_EQ(squad.squad.port, 4000);

    // Clearing the flags does not clear the squad's record. The observer can still see that there
    // was a host, so the next message counts as a loss and also disconnects the player.
    observer.ClearVoiceFlags();
    observer.UpdateVoiceHost(VoiceHostInfo(VoiceHostInfo::kNoHost));
    EXPECT_EQ(observer.GetVoiceFlags(),
              VoiceObserver::kFlagHostKnown | VoiceObserver::kFlagHostGone);
    EXPECT_EQ(squad.chat.back(), "@VoiceHostKilled");
    EXPECT_EQ(squad.disconnects, 1);
    // The loss switches off the indicator of each member, not just that of the former host.
    for (const SquadVoiceRecord::Member& member : squad.squad.members) {
        EXPECT_EQ(member.indicator, SquadVoiceRecord::kIndicatorOff);
    }

    // Outside a squad nothing changes.
    observer.ClearVoiceFlags();
    // The flags were just cleared, so 0 at the end shows that not even the known flag is set
    // without a squad.
    squad.inSquad = false;
    observer.UpdateVoiceHost(info);
    EXPECT_EQ(observer.GetVoiceFlags(), 0u);
}

// Steps through a two-part sequence with the test clock. The time given to Update stays at 0.01,
// so the waiting is measured by the clock and not by that argument.
TEST_F(KorvaneGameZoneEventsTest, AServerSequenceStartsAfterHalfASecondAndDropsUnsafeSounds) {
    struct Host : gametest::RecordingHost {
        void PlaySound(const std::string& name) override { sounds.push_back(name); }
        std::vector<std::string> sounds;
    } sounding;
    game->SetHost(&sounding);
    AudioSequenceMessage message;
    // The sound name leads out of the content folder and is dropped, but the text of the same step
    // must still be shown.
    message.AddStep({"@first", "../../etc/passwd", 2000});
    message.AddStep({"@second", "b.wav", 0});
    game->Receiver().OnAudioSequence(message);
    // One millisecond short of the half second, so nothing may appear yet; the next advance of 1
    // reaches exactly 500.
    clock.Advance(499);
    game->Update(0.01f);
    EXPECT_TRUE(sounding.centerMessages.empty());
    clock.Advance(1);
    game->Update(0.01f);
    // The first step's 2000 is the wait before the second step, which then brings its text and its
    // sound.
    clock.Advance(2000);
    game->Update(0.01f);
    EXPECT_EQ(sounding.centerMessages, (std::vector<std::string>{"@first|1000", "@second|0"}));
    EXPECT_EQ(sounding.sounds, std::vector<std::string>{"b.wav"});
    // An empty sequence ends a running one and schedules nothing.
    game->Receiver().OnAudioSequence(message);
    // The call before has scheduled two steps again, so the 0 checked next shows that they were
    // thrown away.
    game->Receiver().OnAudioSequence(AudioSequenceMessage());
    EXPECT_EQ(game->MessageScripts().GetMessageScriptStepsLeft(), 0u);
    // The local host ends with this test, so the game gets the fixture's host back.
    game->SetHost(&host);
}

// The HUD must hear of each update, whatever the sound decides. The capture sound needs three
// things together: a round end, a player of a real empire, and that same empire in the message.
TEST_F(KorvaneGameZoneEventsTest, RabbitRoundEndsPlayTheCueOfWinnerOrLoserAndAlwaysReachTheHud) {
    class RabbitHud : public ZoneEventsHud {
    public:
        void UpdateRabbitDisplay(const RabbitUpdateMessage& message) override {
            shown.push_back(message.mEmpire);
        }
        std::vector<uint32_t> shown;
    } rabbitHud;
    class SoundHost : public gametest::RecordingHost {
    public:
        void PlaySound(const std::string& name) override { sounds.push_back(name); }
        std::vector<std::string> sounds;
    } soundHost;
    game->SetHud(&rabbitHud);
    game->SetHost(&soundHost);
    struct Case {
        uint32_t mask;
        int32_t playerEmpire;  // -1: no avatar
        uint32_t messageEmpire;
        bool capture;
    };
    // In the fourth case both empires are 3 and so are equal, yet no sound is expected: comparing
    // them alone would not be enough.
    const Case cases[] = {
        {RabbitUpdateMessage::kRoundEnd, 1, 1, true},
        {RabbitUpdateMessage::kRoundEnd, 1, 2, false},  // the loss cue only
        {RabbitUpdateMessage::kRoundEnd, 1, 3, false},  // nobody's
        {RabbitUpdateMessage::kRoundEnd, 3, 3, false},  // a player of no empire
        {RabbitUpdateMessage::kRoundEnd, -1, 1, false},
        {0x7F, 1, 1, false},  // no change of hands
    };
    uint16_t guid = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + std::to_string(c.playerEmpire) + " " +
                     std::to_string(c.messageEmpire));
        if (c.playerEmpire >= 0) {
            // Each case makes a new avatar, so the guid counts up to avoid asking for one that is
            // already taken.
            MakePlayer(guid++, c.playerEmpire);
        } else {
            game->SetPlayerObject(nullptr, 0, 0);
        }
        soundHost.sounds.clear();
        rabbitHud.shown.clear();
        RabbitUpdateMessage message;
        message.mMask = c.mask;
        message.mEmpire = c.messageEmpire;
        game->Receiver().OnRabbitUpdate(message);
        EXPECT_EQ(soundHost.sounds, c.capture ? std::vector<std::string>{"llu_capture.wav"}
                                              : std::vector<std::string>{});
        // Checked outside any condition: exactly one display update per message, with the
        // message's empire passed on unchanged.
        EXPECT_EQ(rabbitHud.shown, std::vector<uint32_t>{c.messageEmpire});
    }
    game->SetHud(&eventsHud);
    game->SetHost(&host);
}

// Only mode 0 is a score board. Of the modes 0, 1, -1 and 0 two get through, each with both
// entries.
TEST_F(KorvaneGameZoneEventsTest, OnlyTheScoreBoardKindReachesTheScoreWindow) {
    class ScoreHud : public ZoneEventsHud {
    public:
        bool ShowScores(const GameScoreUpdateMessage& message) override {
            boards.push_back(message.mEntries.size());
            return true;
        }
        std::vector<size_t> boards;
    } scoreHud;
    game->SetHud(&scoreHud);
    GameScoreUpdateMessage message;
    message.mTime = 90000;
    message.mEntries.push_back({u"Ann", 1, 12});
    message.mEntries.push_back({u"Bo", 2, 7});
    for (int32_t kind : {0, 1, -1, 0}) {
        message.mMode = kind;
        game->Receiver().OnGameScoreUpdate(message);
    }
    EXPECT_EQ(scoreHud.boards, (std::vector<size_t>{2, 2}));
    // Without a HUD the board goes nowhere.
    game->SetHud(nullptr);
    message.mMode = 0;
    game->Receiver().OnGameScoreUpdate(message);
    game->SetHud(&eventsHud);
}

// Only the release marks the avatar as stale and sets the flag 0x4; riding and attaching leave
// both alone.
TEST_F(KorvaneGameZoneEventsTest, ZipLineReleaseLeavesTheAvatarWaitingForTheServer) {
    Avatar* rider = MakePlayer(98);
    for (uint32_t action : {0u, 1u, 2u}) {
        SCOPED_TRACE(action);
        // Only the stale mark is reset between rounds, not the flag 0x4. Action 2 therefore has to
        // stay last, or the rounds after it would still find the flag set.
        rider->SetStale(false);
        ZipLineMessage message;
        message.mAvatarGuid = 98;
        message.mAction = action;
        game->Receiver().OnReceive(message);
        EXPECT_EQ(rider->IsStale(), action == 2);
        EXPECT_EQ((rider->GetFlags() & 0x4u) != 0, action == 2);
    }
}

// Lets a test set what the client objects answer. Where a call has no object argument, portSubject
// tells which object it is about, so it must be set before the call.
class ZoneFacilityObjects : public gametest::RecordingClientObjects {
public:
    GameObject* GetResupplyObject() override { return resupply; }
    GameObject* GetProximityTerminal() override { return terminal; }
    int32_t TestProximityTerminal(GameObject&) override { return terminalTest; }
    // An object without an entry reports state 0, so a test lists only the guids it cares about.
    uint32_t GetObjectState(GameObject& object) override {
        auto found = states.find(object.GetGuid());
        return found != states.end() ? found->second : 0;
    }
    bool SetTargetMark(bool shown) override {
        marks.push_back(std::to_string(portSubject->GetGuid()) + (shown ? " on" : " off"));
        return true;
    }
    // One guid can be declared to have no client object. The default 0 is not used as a guid here,
    // so normally each object has one.
    bool HasClientObject(GameObject& object) override { return object.GetGuid() != noClient; }
    bool GetPadMount(Vector3d& offset, int32_t& index) override {
        offset = Vector3d(0.0f, 0.0f, 2.0f);
        // The index comes from the pad's guid, 151 % 10 = 1, so a docking record shows that the
        // index of the right pad was passed on.
        index = portSubject->GetGuid() % 10;
        return true;
    }
    // Recorded as pad>shuttle@index.
    void DockShuttle(GameObject& shuttle, int32_t index) override {
        docked.push_back(std::to_string(portSubject->GetGuid()) + ">" +
                         std::to_string(shuttle.GetGuid()) + "@" + std::to_string(index));
    }
    GameObject* resupply = nullptr;
    GameObject* terminal = nullptr;
    int32_t terminalTest = 0;
    std::map<uint16_t, uint32_t> states;
    std::vector<std::string> marks;
    uint16_t noClient = 0;
    std::vector<std::string> docked;
};

class FacilityWorld : public EventsWorld {
public:
    // Written as weapon@resupply, so "122@123" is the rifle offered at the crate.
    void OfferResupply(GameObject& weapon, GameObject& resupply) override {
        offers.push_back(std::to_string(weapon.GetGuid()) + "@" +
                         std::to_string(resupply.GetGuid()));
    }
    GameObject* GetCurrentTargetBuilding() override { return targetBuilding; }
    std::vector<std::string> offers;
    GameObject* targetBuilding = nullptr;
};

// Each call of UpdateCurrentFacility finds the facility again and sends its requests again, even
// if the player has not moved. The cases change one condition each and compare the messages sent.
TEST_F(KorvaneGameZoneEventsTest, AFacilityChargesShieldsResuppliesAndServesFromItsTerminal) {
    objects.AddRecords({
        {"amp", {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
        {"shielded",
         {{"type", "avatar"},
          {"maxhealth", "100"},
          {"has_facility_benefit_shield", "true"},
          {"facility_benefit_shield_max", "1"}}},
        {"rifle", {{"type", "weapon"}}},
    });
    ZoneFacilityObjects facilityObjects;
    FacilityWorld facilityWorld;
    game->SetClientObjects(&facilityObjects);
    game->SetWorld(&facilityWorld);
    auto* facility = static_cast<Building*>(objects.Create("amp", 120));
    auto* player = static_cast<Avatar*>(objects.Create("shielded", 121));
    GameObject* rifle = objects.Create("rifle", 122);
    GameObject* resupply = objects.Create("crate", 123);
    GameObject* terminal = objects.Create("crate", 124);
    ASSERT_TRUE(facility && player && rifle && resupply && terminal);
    // The shield comes from the two benefit entries in the avatar's record. Without it there would
    // be nothing to charge and the expected requests would not be sent.
    ASSERT_NE(player->GetShield(), nullptr);
    // The rifle has to be attached to the player, because the resupply offer is made for a weapon
    // he carries.
    player->AddChild(rifle, 0);
    ASSERT_EQ(rifle->GetParent(), player);
    facility->SetEmpire(0);
    player->SetEmpire(0);
    game->SetPlayerObject(player, 0, 0);
    facilityObjects.resupply = resupply;
    facilityObjects.terminal = terminal;

    struct Case {
        const char* name;
        int32_t playerEmpire;
        uint32_t benefits;
        int32_t terminalTest;
        bool destroyed;
        std::vector<int> sent;
        std::vector<std::string> offers;
    };
    const int kShield = FacilityBenefitShieldChargeRequestMessage::kOpcode;
    const int kTerminal = ProximityTerminalUseMessage::kOpcode;
    // The shield request needs the player's own facility, but the terminal still serves in the
    // fourth case, where the empires differ. A terminal test of 0 means yes and 1 means no. A
    // destroyed player loses the terminal and the resupply, while the shield request is still
    // sent.
    const Case cases[] = {
        {"own facility, no benefits", 0, 0, 0, false, {kShield}, {}},
        {"resupply and terminal", 0, 0x60, 0, false, {kShield, kTerminal}, {"122@123"}},
        {"the terminal refuses", 0, 0x60, 1, false, {kShield}, {"122@123"}},
        {"another empire's facility", 1, 0x40, 0, false, {kTerminal}, {}},
        {"a destroyed player", 0, 0x60, 0, true, {kShield}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.sent.clear();
        facilityWorld.offers.clear();
        player->SetEmpire(c.playerEmpire);
        player->AssignFlag(GameObject::kFlagDestroyed, c.destroyed);
        facility->SetBenefitFlags(c.benefits);
        facilityObjects.terminalTest = c.terminalTest;
        // 10 units from the facility at the origin and so well within its radius of 100.
        player->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
        game->Zones().UpdateCurrentFacility();
        EXPECT_EQ(game->GetCurrentFacility(), facility);
        EXPECT_EQ(host.sent, c.sent);
        EXPECT_EQ(facilityWorld.offers, c.offers);
    }
    player->AssignFlag(GameObject::kFlagDestroyed, false);
    game->SetClientObjects(&clientObjects);
    game->SetWorld(&eventsWorld);
}

// The waypoint follows three conditions: the player carries the ball, the ball is in state 2, and
// it has a target. If one is not met, the empire's slot is cleared instead.
TEST_F(KorvaneGameZoneEventsTest, ACarriedBallsTargetGetsThePersonalWaypointByEmpire) {
    objects.AddRecords({
        {"base", {{"type", "building"}, {"basetype", "tower_a"}}},
        {"llu", {{"type", "ball"}, {"ball_type", "capture_flag"}}},
    });
    WaypointSquads squads;
    ZoneFacilityObjects markObjects;
    FacilityWorld markWorld;
    game->SetSquadHandler(&squads);
    game->SetClientObjects(&markObjects);
    game->SetWorld(&markWorld);
    GameObject* target = objects.Create("base", 130);
    GameObject* other = objects.Create("base", 131);
    auto* ball = static_cast<Ball*>(objects.Create("llu", 132));
    ASSERT_TRUE(target && other && ball);
    target->SetPosition(Vector3d(400.0f, 500.0f, 60.0f));
    ball->SetBallTarget(target);
    // This building differs from the ball's target so that the marks can be told apart: "130 on"
    // goes to the target, and "131 off" goes to the world's current target building.
    markWorld.targetBuilding = other;

    struct Case {
        int32_t empire;
        bool carried;
        uint32_t ballState;
        std::vector<std::string> waypoints;
        std::vector<std::string> marks;
    };
    // The slots do not follow the empire's number: empire 0 has 53, 1 has 52 and 2 has 54. Each
    // waypoint is placed at height 0 although the target stands at 60.
    const Case cases[] = {
        {0, true, 2, {"53 400 500 0 0"}, {"130 on"}},
        {1, true, 2, {"52 400 500 0 0"}, {"130 on"}},
        {2, true, 2, {"54 400 500 0 0"}, {"130 on"}},
        {1, true, 1, {"clear 52"}, {"131 off"}},  // the ball is not under way
        {2, false, 2, {"clear 54"}, {"131 off"}},
        {3, true, 2, {}, {}},  // no slot for a player of no empire
    };
    uint16_t guid = 140;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.empire) + (c.carried ? " carried" : ""));
        Avatar* carrier = MakePlayer(guid++, c.empire);
        if (c.carried) {
            carrier->PickUpBall(ball);
            ASSERT_EQ(carrier->GetCarriedBall(), ball);
        }
        // 132 is the ball, so this sets the state that decides whether it is under way.
        markObjects.states[132] = c.ballState;
        squads.waypoints.clear();
        markObjects.marks.clear();
        game->Zones().UpdateCarriedObjectWaypoint();
        EXPECT_EQ(squads.waypoints, c.waypoints);
        EXPECT_EQ(markObjects.marks, c.marks);
    }
    // The target gone with its building: the waypoint is cleared.
    Avatar* carrier = MakePlayer(guid++, 0);
    carrier->PickUpBall(ball);
    // The last case left the ball's state at 2 and the ball is carried, so the lost target is the
    // only reason for the clearing.
    ball->SetBallTarget(nullptr);
    squads.waypoints.clear();
    game->Zones().UpdateCarriedObjectWaypoint();
    EXPECT_EQ(squads.waypoints, (std::vector<std::string>{"clear 53"}));
    game->SetSquadHandler(nullptr);
    game->SetClientObjects(&clientObjects);
    game->SetWorld(&eventsWorld);
}

// Calls the creation twice with the same map record, first without a count and then with one, and
// checks which objects exist, where they stand and which of them docked.
TEST_F(KorvaneGameZoneEventsTest, OrbitalShuttlesDockOnEveryPadTheMapRecordNames) {
    objects.AddRecords({
        {"hangar", {{"type", "building"}, {"basetype", "tower_a"}}},
        {"shuttle_pad", {{"type", "orbital_shuttle_pad"}}},
        {"shuttle", {{"type", "flightvehicle"}}},
    });
    ZoneFacilityObjects padObjects;
    game->SetClientObjects(&padObjects);
    GameObject* hangar = objects.Create("hangar", 150);
    GameObject* first = objects.Create("shuttle_pad", 151);
    GameObject* second = objects.Create("shuttle_pad", 152);
    ASSERT_TRUE(hangar && first && second);
    hangar->AddChild(first, 0);
    hangar->AddChild(second, 1);
    first->SetPosition(Vector3d(10.0f, 20.0f, 30.0f));
    first->SetOrientation(0, 0, 100);

    MapProperties map;
    // Without a shuttle count nothing happens, not even the map's mark.
    (void)map.SetProperty("orbital_shuttle_name", "shuttle");
    (void)map.SetProperty("orbital_shuttle_parent_name", "shuttle_pad");
    (void)map.SetProperty("orbital_shuttle_z_rotation", "2");
    game->MapLoad().CreateOrbitalShuttles(map, KorvaneGameMapLoad::kFirstShuttleGuid);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitSanctuaryLoad));
    EXPECT_EQ(objects.GetObject(KorvaneGameMapLoad::kFirstShuttleGuid), nullptr);

    // One shuttle a pad, whatever the count; the second has no client object.
    (void)map.SetProperty("num_orbital_shuttles", "5");
    // The second shuttle is created as an object all the same; it is only left out of the docking,
    // so one docking record is expected.
    padObjects.noClient = KorvaneGameMapLoad::kFirstShuttleGuid + 1;
    game->MapLoad().CreateOrbitalShuttles(map, KorvaneGameMapLoad::kFirstShuttleGuid);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitSanctuaryLoad));
    GameObject* shuttle = objects.GetObject(KorvaneGameMapLoad::kFirstShuttleGuid);
    ASSERT_NE(shuttle, nullptr);
    EXPECT_NE(objects.GetObject(KorvaneGameMapLoad::kFirstShuttleGuid + 1), nullptr);
    // Two pads give two shuttles with consecutive guids, so the third guid stays free although the
    // record asks for five.
    EXPECT_EQ(objects.GetObject(KorvaneGameMapLoad::kFirstShuttleGuid + 2), nullptr);
    EXPECT_EQ(padObjects.docked, (std::vector<std::string>{"151>17000@1"}));
    // The pad's place plus the mount's offset of 2 in height: 30 + 2 = 32.
    EXPECT_EQ(shuttle->GetPosition(), Vector3d(10.0f, 20.0f, 32.0f));
    // The pad's own turn of 100 plus the record's rotation of 2, counted in steps of 45, gives
    // 190.
    EXPECT_EQ(shuttle->GetOrientation()[2], 100 + 2 * 45);
    game->SetClientObjects(&clientObjects);
}

// A building takes pads only if its record says so, as the bay's does and the shed's does not.
// Pads get slots in the order in which they are attached.
TEST_F(KorvaneGameZoneEventsTest, LoosePadsJoinTheNearestBuildingThatTakesPads) {
    objects.AddRecords({
        {"bay",
         {{"type", "building"}, {"basetype", "tower_a"}, {"canberepairedbynanodispenser", "true"}}},
        {"shed", {{"type", "building"}, {"basetype", "tower_a"}}},
        {"shuttle_pad", {{"type", "orbital_shuttle_pad"}}},
        {"creation_pad", {{"type", "vehicle_creation_pad"}}},
    });
    GameObject* bay = objects.Create("bay", 160);
    GameObject* shed = objects.Create("shed", 161);
    GameObject* creation = objects.Create("creation_pad", 162);
    GameObject* near = objects.Create("shuttle_pad", 163);
    GameObject* byShed = objects.Create("shuttle_pad", 164);
    GameObject* faraway = objects.Create("shuttle_pad", 165);
    ASSERT_TRUE(bay && shed && creation && near && byShed && faraway);
    bay->SetPosition(Vector3d(0.0f, 0.0f, 0.0f));
    shed->SetPosition(Vector3d(2000.0f, 0.0f, 0.0f));
    creation->SetPosition(Vector3d(50.0f, 0.0f, 0.0f));
    near->SetPosition(Vector3d(100.0f, 0.0f, 0.0f));
    // 100 units from the shed and 1900 from the bay. The search does not go on to the next
    // building, so this pad stays loose.
    byShed->SetPosition(Vector3d(1900.0f, 0.0f, 0.0f));  // its nearest takes no pads
    faraway->SetPosition(Vector3d(0.0f, 900.0f, 0.0f));  // beyond the range
    game->MapLoad().AttachVehiclePads();
    // The shuttle pads come first, then the creation pads.
    EXPECT_EQ(near->GetParent(), bay);
    // The creation pad is closer to the bay, at 50 units against 100, and was created earlier, yet
    // it gets slot 2: the kind of pad sets the order.
    EXPECT_EQ(near->GetSlotIndex(), 1u);
    EXPECT_EQ(creation->GetParent(), bay);
    EXPECT_EQ(creation->GetSlotIndex(), 2u);
    EXPECT_EQ(byShed->GetParent(), nullptr);
    EXPECT_EQ(faraway->GetParent(), nullptr);
    // A pad already owned stays where it is.
    game->MapLoad().AttachVehiclePads();
    EXPECT_EQ(near->GetSlotIndex(), 1u);
    EXPECT_EQ(creation->GetSlotIndex(), 2u);
}

// The bit and the marker are handled apart: a removal for the player's guid clears the bit even if
// no marker was ever placed for him.
TEST_F(KorvaneGameZoneEventsTest, RemovingAMissingStrikeMarkerOnlyClearsThePlayersTargetBit) {
    MakePlayer(51, 0);
    game->SetStateBit(KorvaneGameUseHints::kBitStrikeTargetChosen);
    OrbitalStrikeWaypointMessage remove;
    // Guid 52 is not the player, so his bit must survive this message.
    remove.SetWaypoint(52, false, 0.0f, 0.0f);
    game->Receiver().OnOrbitalStrikeWaypoint(remove);
    EXPECT_TRUE(game->TestStateBit(KorvaneGameUseHints::kBitStrikeTargetChosen));
    remove.SetWaypoint(51, false, 0.0f, 0.0f);
    game->Receiver().OnOrbitalStrikeWaypoint(remove);
    EXPECT_FALSE(game->TestStateBit(KorvaneGameUseHints::kBitStrikeTargetChosen));
    // No marker, so no decal and nothing released.
    EXPECT_TRUE(eventsWorld.effects.empty());
    EXPECT_TRUE(eventsWorld.released.empty());
}

}  // namespace
