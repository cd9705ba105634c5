// The player's surroundings: the nearest object of each category and the
// handlers that open doors, serve, warp, transfer and pick up.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/objects/NearbyObjectProcessor.h"
#include "knclient/messages/UseItemMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/buildings/DoorLock.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/terminals/Terminal.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "samplecontent/SampleContent.h"

using gametest::GameFixture;

namespace {
namespace FILE_LOCAL {

using P = NearbyObjectProcessor;

// The client families' answers the handlers ask for.
class SurroundingObjects : public gametest::RecordingClientObjects {
public:
    // The tests drive the gate handler through this code: 1 brings the message that the gate is
    // not owned by the player's empire, and 0 lets the transfer go ahead with "@UsingWarpGate".
    int32_t GetWarpgateUseCode(GameObject&, GameObject&) override { return warpCode; }
    bool CanRecharge(GameObject&) override { return true; }
    // The sub kind is written as 0 on every call, so a test varies just the main kind. With
    // carried at 0 a pad or ball can be used; with 1 the tests expect a refusal.
    int32_t GetCarriedObjectKind(int32_t& sub) override {
        sub = 0;
        return carried;
    }
    int32_t TestProximityTerminal(GameObject&) override { return 0; }
    uint16_t GetRefuelSilo() override { return refuelSilo; }
    bool PainTerminalAffects(GameObject&) override { return painAffects; }
    bool PainTerminalDamages(GameObject&) override { return true; }
    bool MayImprint() override { return true; }
    bool MayImprintForFreePlay() override { return freePlay; }
    // An object counts as outside unless a test has put it in indoors. The player is looked up in
    // the same way, so inserting the pad alone places the two on different sides of a wall.
    bool IsOutside(GameObject& object) override { return indoors.count(&object) == 0; }
    std::set<GameObject*> indoors;
    bool painAffects = true;
    bool freePlay = false;
    int32_t GetVehicleKind() override { return 1; }
    int32_t GetPendingActionIndex() const override { return pendingAction; }
    // An object without an entry reads as state 0, which the tube test treats as in service. State
    // 1 is the one that takes a building out of service there.
    uint32_t GetObjectState(GameObject& object) override {
        const auto found = states.find(&object);
        return found != states.end() ? found->second : 0;
    }
    // Counts calls instead of changing anything, so a test can tell that a ridden frame was
    // stopped exactly once.
    void ResetMovementState() override { ++movementResets; }
    int movementResets = 0;
    int32_t pendingAction = kNoPendingAction;
    std::map<GameObject*, uint32_t> states;
    int32_t warpCode = 2;
    uint16_t refuelSilo = 0;
    int32_t carried = 0;
};

// Keeps the HUD calls in the order they came, with lasting messages and transient ones in separate
// lists, because the handlers use both and the tests check which one was chosen.
class SurroundingHud : public gametest::RecordingHud {
public:
    void ShowLocalizedMessage(const std::string& key, bool, float) override {
        messages.push_back(key);
    }
    void ShowTransientMessage(const std::string& key, int32_t) override {
        transients.push_back(key);
    }
    // The clear goes into the same list as the shown texts, so a test can expect it as an entry of
    // its own and can tell it from a scan that did nothing.
    void ClearTransientMessage() override { transients.push_back("(clear)"); }
    // Reports what ShowTransferWindow last set, so the processor sees its own window as open on
    // the next scan. Tests also set the field directly to start a case with the window closed.
    bool IsTransferWindowShown() override { return transfer; }
    void ShowTransferWindow(bool on) override { transfer = on; }
    std::vector<std::string> messages;
    std::vector<std::string> transients;
    bool transfer = false;
};

class NearbyObjectProcessorTest : public GameFixture {
protected:
    // The order matters: the records, with the avatar's among them, are added before the avatar is
    // made, and both doubles are installed before the player is set, so whatever the session asks
    // while taking the player is answered by them. Field values such as radii are text here, as in
    // the records the objects are built from.
    NearbyObjectProcessorTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"door", {{"type", "door"}}},
            {"warp_zone", {{"type", "warp_zone"}}},
            {"warpgate", {{"type", "warpgate"}}},
            {"cavern_gate",
             {{"type", "warpgate"}, {"wrp_barrier_radius", "8"}, {"wrp_barrier_offset", "0 0 0"}}},
            {"tower", {{"type", "building"}}},
            {"lock", {{"type", "lock_external"}, {"hackable", "true"}}},
            {"teleport_pad", {{"type", "teleport_pad"}, {"useradius", "3"}}},
            {"ball",
             {{"type", "ball"},
              {"useradius", "6"},
              {"auto_pickup", "true"},
              {"ball_type", "capture_flag"}}},
            {"matched_flag",
             {{"type", "ball"},
              {"useradius", "6"},
              {"auto_pickup", "true"},
              {"ball_type", "capture_flag"},
              {"carrier_empire_must_match", "true"}}},
            {"monolith",
             {{"type", "ball"},
              {"useradius", "6"},
              {"auto_pickup", "true"},
              {"ball_type", "monolith_unit"}}},
            {"still_ball", {{"type", "ball"}, {"useradius", "6"}, {"auto_pickup", "false"}}},
            {"recharge_terminal", {{"type", "recharge_terminal"}, {"useradius", "10"}}},
            {"rifle", {{"type", "weapon"}, {"firemode0_ammo_max", "50"}}},
            {"clip", {{"type", "ammunition"}}},
            {"silo", {{"type", "resource_silo"}}},
            {"tube", {{"type", "respawn_tube"}, {"useradius", "5"}}},
            {"ams", {{"type", "vehicle"}, {"canvehiclebedeployed", "true"}}},
            {"carrier", {{"type", "flightvehicle"}}},
            {"frame",
             {{"type", "framevehicle"}, {"inventory_x_dim", "4"}, {"inventory_y_dim", "4"}}},
            {"bfm", {{"type", "bfm_terminal"}, {"can_rearm_frame_vehicles", "true"}}},
            {"medical", {{"type", "medical_terminal"}, {"useradius", "10"}}},
            {"crystal",
             {{"type", "medical_terminal"}, {"useradius", "10"}, {"is_crystal", "true"}}},
            {"advanced",
             {{"type", "medical_terminal"},
              {"useradius", "10"},
              {"advanced_medical_terminal", "true"}}},
            {"hurtful",
             {{"type", "medical_terminal"}, {"useradius", "10"}, {"inflicts_damage", "true"}}},
            {"pain", {{"type", "pain_terminal"}}},
            {"pain_ranged",
             {{"type", "pain_terminal"}, {"damage_radius_type_pain_terminal", "true"}}},
            {"factory", {{"type", "zure_module_factory"}, {"damage_radius", "1.5"}}},
            {"ant",
             {{"type", "vehicle"},
              {"max_resource_level", "100"},
              {"canvehiclebedeployed", "true"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"}}},
        });
        game->SetClientObjects(&surroundings);
        game->SetHud(&surroundingHud);
        player = MakeActiveAvatar(10, Vector3d(100.0f, 100.0f, 0.0f));
        game->SetPlayerObject(player, 0, 0);
        // A plain pointer taken from the game, fetched after the player is set. The tests use it
        // without deleting it.
        nearby = game->GetNearbyObjects();
    }
    // The two doubles are members of this class and are destroyed before the GameFixture base.
    // Handing the fixture's own doubles back first keeps the game from holding pointers to dead
    // objects while the base is torn down.
    ~NearbyObjectProcessorTest() override {
        game->SetClientObjects(&clientObjects);
        game->SetHud(&hud);
    }

    // The offsets count from the player's starting place at 100, 100, so a dx of 3 gives x 103.
    // The height is absolute, which comes to the same since the player stands at 0. The check is
    // an EXPECT because a fatal assertion cannot be used in a function that returns a value; a
    // failed creation therefore comes back as null and the caller has to cope with it.
    GameObject* Put(const char* type, uint16_t guid, float dx, float dy, float dz = 0.0f) {
        GameObject* object = objects.Create(type, guid);
        EXPECT_NE(object, nullptr);
        if (object != nullptr) {
            object->SetPosition(Vector3d(100.0f + dx, 100.0f + dy, dz));
        }
        return object;
    }
    // One scan over the objects at the second given.
    void ScanAt(const std::vector<GameObject*>& list, uint32_t seconds) {
        // Gathering comes first, since the handlers act on what it kept. An empty list thus stands
        // for walking away from everything. The handlers get the same moment on two clocks, so
        // second 500 is also millisecond 500000; a test that needs finer steps calls RunHandlers
        // itself.
        nearby->GatherNearest(list);
        nearby->RunHandlers(seconds, seconds * 1000);
    }
    // Counts over the whole list the host recorded, which the tests here do not empty. A test
    // therefore either compares with a count taken before the step or expects a running total.
    int Sent(int opcode) const {
        int n = 0;
        for (int sent : host.sent) {
            n += sent == opcode ? 1 : 0;
        }
        return n;
    }

    SurroundingObjects surroundings;
    SurroundingHud surroundingHud;
    Avatar* player = nullptr;
    NearbyObjectProcessor* nearby = nullptr;
};

TEST_F(NearbyObjectProcessorTest, TheSessionMakesTheProcessorAndEqualDistancesKeepTheEarlier) {
    ASSERT_NE(nearby, nullptr);
    // Both doors are 3 units away, on opposite sides, so their distances tie and the place in the
    // list decides.
    GameObject* first = Put("door", 20, 3.0f, 0.0f);
    GameObject* second = Put("door", 21, -3.0f, 0.0f);
    GameObject* far = Put("door", 22, 20.0f, 0.0f);
    nearby->GatherNearest({first, second, far});
    EXPECT_EQ(nearby->GetNearest(P::kDoor), first);
    // The best distance is kept squared: 3 units read as 9. A new door at 2 units gives 4 and wins
    // although it comes last in the list.
    EXPECT_FLOAT_EQ(nearby->GetBestDistance(P::kDoor), 9.0f);
    GameObject* nearer = Put("door", 23, 0.0f, 2.0f);
    nearby->GatherNearest({first, second, nearer});
    EXPECT_EQ(nearby->GetNearest(P::kDoor), nearer);
    // A destroyed player gathers nothing.
    player->AssignFlag(GameObject::kFlagDestroyed, true);
    // The previous gathering left a door in this slot, so the null result shows that the old
    // answer is dropped as well and not merely left unrenewed.
    nearby->GatherNearest({first});
    EXPECT_EQ(nearby->GetNearest(P::kDoor), nullptr);
}

TEST_F(NearbyObjectProcessorTest, AClosedDoorGetsAUseRequestAtMostEveryTwoSeconds) {
    // In local mode doors are only highlighted, never asked for.
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    GameObject* door = Put("door", 20, 2.0f, 0.0f);
    ScanAt({door}, 90);
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 0);
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    // Drops what the local mode scan left behind, so the request expected at second 100 does not
    // depend on the scan at 90.
    nearby->Reset();
    // Asking at 100 sets the next time to 102, and the handler acts once the clock is past that.
    // So 101 and 102 stay silent and 103 sends the second request.
    ScanAt({door}, 100);
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 1);
    ScanAt({door}, 101);
    ScanAt({door}, 102);
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 1);
    ScanAt({door}, 103);
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 2);
    // Out of the door's opening radius nothing is asked.
    GameObject* away = Put("door", 21, 8.0f, 0.0f);
    // Second 110 is long past the wait begun at 103, so just the distance of 8 units can hold the
    // request back.
    ScanAt({away}, 110);
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 2);
}

TEST_F(NearbyObjectProcessorTest, AWarpZoneOffersTheTransferWithinAboutOnePointSixUnits) {
    struct Case {
        float dx;
        bool pending;
    };
    // The two distances close in on the limit from both sides. Squared, as the processor measures,
    // they are 2.56 and 2.4025.
    const Case cases[] = {{1.60f, false}, {1.55f, true}};
    uint16_t guid = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // Both the processor's pending flag and the HUD's window state are cleared, or the second
        // case could pass on what the first one left. Earlier zones still exist but are not in the
        // list that is scanned.
        nearby->Reset();
        surroundingHud.transfer = false;
        GameObject* zone = Put("warp_zone", guid++, c.dx, 0.0f);
        ScanAt({zone}, 200);
        EXPECT_EQ((nearby->GetFlags() & P::kTransferPending) != 0, c.pending);
        EXPECT_EQ(surroundingHud.transfer, c.pending);
    }
    // Walking away cancels the pending transfer and hides the window.
    GameObject* far = Put("warp_zone", 40, 2.0f, 0.0f);
    // The last case left a transfer pending, so there is something to cancel. The zone is still in
    // the list at 2 units, which shows that its distance is enough and that it need not vanish.
    ScanAt({far}, 201);
    EXPECT_EQ(nearby->GetFlags() & P::kTransferPending, 0u);
    EXPECT_FALSE(surroundingHud.transfer);
}

TEST_F(NearbyObjectProcessorTest, TeleportRoomNamesAreReadFieldByField) {
    struct Case {
        const char* name;
        bool ok;
        const char* a;
        const char* b;
        const char* c;
    };
    // The accepted names have a first field of two characters, a region of one or two, the word
    // Tport and a last field. The rejected ones break one of these at a time: abc is too long in
    // front, SEX is too long as a region, and ab_SE_Tport_ stops right after its last underscore.
    const Case cases[] = {
        {"ab_SE_Tport_01", true, "ab", "SE", "01"},
        {"ab_S_Tport_01", true, "ab", "S", "01"},
        {"x_y", false, "", "", ""},
        {"abc_SE_Tport_01", false, "", "", ""},
        {"ab_SE_Tport_", false, "", "", ""},
        {"ab_SEX_Tport_01", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string a;
        std::string b;
        std::string rest;
        ASSERT_EQ(P::ParseTeleportRoomName(c.name, a, b, rest), c.ok);
        // The three outputs are compared just for names that parse. What they hold after a failure
        // is left open, so callers should look at the result first.
        if (c.ok) {
            EXPECT_EQ(a, c.a);
            EXPECT_EQ(b, c.b);
            EXPECT_EQ(rest, c.c);
        }
    }
    // The ring belongs to the map: SE leads to NE on map11, while E leads to SW on map12. MAP11
    // with nw shows that neither argument depends on case and that the answer comes back in
    // capitals.
    EXPECT_EQ(P::NextTeleportRegion("map11", "SE"), "NE");
    EXPECT_EQ(P::NextTeleportRegion("MAP11", "nw"), "SE");
    EXPECT_EQ(P::NextTeleportRegion("map12", "E"), "SW");
    EXPECT_EQ(P::NextTeleportRegion("map13", "NE"), "S");
    EXPECT_EQ(P::NextTeleportRegion("map13", "E"), "");
    EXPECT_EQ(P::NextTeleportRegion("map10", "SE"), "");
}

TEST_F(NearbyObjectProcessorTest, AWarpgateRefusalShowsOncePerApproach) {
    // With code 1 each new approach brings one refusal, so the number of messages counts the
    // approaches the handler recognised.
    surroundings.warpCode = 1;
    GameObject* gate = Put("warpgate", 50, 4.0f, 0.0f);
    ScanAt({gate}, 300);
    ScanAt({gate}, 301);
    EXPECT_EQ(surroundingHud.messages,
              std::vector<std::string>{"@WarpGateNotOwnedByPlayersEmpire"});
    // Timed event 0 re-arms the handler.
    TimedEvent event;
    // The gate stays the nearest throughout, so the second message at 302 can come just from the
    // event making the handler forget it.
    event.type = P::kForgetWarpgate;
    EXPECT_TRUE(nearby->OnTimedEvent(0, &event));
    ScanAt({gate}, 302);
    EXPECT_EQ(surroundingHud.messages.size(), 2u);
    // Leaving and coming back shows it again.
    ScanAt({}, 303);
    ScanAt({gate}, 304);
    EXPECT_EQ(surroundingHud.messages.size(), 3u);
}

TEST_F(NearbyObjectProcessorTest, AWarpgateTransferStopsTheFrameThePlayerRidesIn) {
    // Code 0 allows the transfer, and the message "@UsingWarpGate" proves that the handler ran
    // even in the steps where no movement reset is expected.
    surroundings.warpCode = 0;
    GameObject* gate = Put("warpgate", 50, 4.0f, 0.0f);
    GameObject* frame = Put("frame", 51, 0.0f, 0.0f);
    GameObject* buggy = Put("ams", 52, 0.0f, 0.0f);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(buggy, nullptr);
    // On foot nothing is stopped.
    ScanAt({gate}, 300);
    EXPECT_EQ(surroundings.movementResets, 0);
    EXPECT_EQ(surroundingHud.messages, std::vector<std::string>{"@UsingWarpGate"});
    // Ends the approach before the next step. Otherwise the gate would already be answered and the
    // missing reset would say nothing about the vehicle.
    ScanAt({}, 301);
    // Another vehicle is not told either.
    buggy->AddChild(player, 0);
    // The buggy is of type vehicle and the frame of type framevehicle. Just the second one leads
    // to a movement reset, so the kind of parent decides and not the mere fact of riding.
    ScanAt({gate}, 302);
    EXPECT_EQ(surroundings.movementResets, 0);
    buggy->RemoveChild(player);
    ScanAt({}, 303);
    frame->AddChild(player, 0);
    ScanAt({gate}, 304);
    EXPECT_EQ(surroundings.movementResets, 1);
    frame->RemoveChild(player);
}

TEST_F(NearbyObjectProcessorTest, APadRefusalRepeatsEveryScanABallRefusalOncePerSecond) {
    surroundings.carried = 1;
    GameObject* pad = Put("teleport_pad", 60, 1.0f, 0.0f);
    pad->AssignFlag(GameObject::kFlag19, true);  // the pad is ready
    // Three scans within one second give three messages, so the pad's refusal has no wait of its
    // own. The ball further down is tested with the same object carried, to show the difference.
    ScanAt({pad}, 400);
    ScanAt({pad}, 400);
    ScanAt({pad}, 400);
    EXPECT_EQ(surroundingHud.transients, std::vector<std::string>(3, "@NoTeleport_LLU"));
    surroundingHud.transients.clear();
    GameObject* ball = Put("ball", 61, 2.0f, 0.0f);
    // Its next time is S + 1 and it acts once the time is past that.
    ScanAt({ball}, 500);
    ScanAt({ball}, 500);
    ScanAt({ball}, 501);
    ScanAt({ball}, 502);
    EXPECT_EQ(surroundingHud.transients,
              std::vector<std::string>(2, "@CTF_NoPickup_AlreadyHaveFlag"));
    // Carrying nothing: the ball is asked for.
    surroundings.carried = 0;
    ScanAt({ball}, 504);
    // The count runs from the start of the test, so a total of one also shows that none of the
    // refused pad and ball scans sent a request.
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 1);
}

// The sample map's flag and ball, on their own records: a player who walks
// within their use radius asks the world for them, one a step off does not.
TEST_F(NearbyObjectProcessorTest, TheSampleFlagAndBallAreAskedForOnlyWithinTheirUseRadius) {
    for (const char* type : {samplecontent::kCaptureFlagType, samplecontent::kBallType}) {
        // The types get the sample content's own keys, so the use radii under test come from there
        // and not from this fixture. The cases place the flag's radius between 1 and 2 units and
        // the ball's between 1.4 and 1.6.
        objects.AddRecords({{type, samplecontent::CarriedObjectRecordKeys(type)}});
    }
    struct Case {
        const char* type;
        float distance;
        int asked;
    };
    const Case cases[] = {
        {samplecontent::kCaptureFlagType, 1.0f, 1},
        {samplecontent::kCaptureFlagType, 2.0f, 0},
        {samplecontent::kBallType, 1.4f, 1},
        {samplecontent::kBallType, 1.6f, 0},
    };
    uint16_t guid = 95;
    uint32_t second = 700;
    for (const Case& c : cases) {
        const int before = Sent(UseItemMessage::kOpcode);
        GameObject* carried = Put(c.type, guid++, c.distance, 0.0f);
        ScanAt({carried}, second);
        // The ball handler waits until the clock is past the last second plus one, so two is the
        // smallest step that frees it. With a smaller one a case could go unasked because of the
        // wait and not because of the distance.
        second += 2;
        EXPECT_EQ(Sent(UseItemMessage::kOpcode) - before, c.asked) << c.type << " " << c.distance;
    }
}

TEST_F(NearbyObjectProcessorTest, ARechargeTerminalAsksOncePerWeaponBelowFull) {
    Weapon* rifle = gametest::ArmHolder(objects, *player, "rifle", 70);
    ASSERT_NE(rifle, nullptr);
    GameObject* terminal = Put("recharge_terminal", 80, 3.0f, 0.0f);
    // The rifle's record allows 50 rounds and the weapon starts below that, so the terminal has
    // something to ask for.
    ScanAt({terminal}, 600);
    EXPECT_EQ(Sent(ProximityTerminalUseMessage::kOpcode), 1);
    // Fifty is the record's firemode0_ammo_max, so the weapon is now full. The next scan comes two
    // seconds later, which leaves the full magazine as the reason that no second request goes out.
    rifle->SetAmmoCount(50);
    ScanAt({terminal}, 602);
    EXPECT_EQ(Sent(ProximityTerminalUseMessage::kOpcode), 1);
}

// A world whose answer about the mission lock can be switched during a test. It starts locked.
class MissionWorld : public gametest::RecordingWorld {
public:
    bool IsWarpgateLockedByMission() override { return locked; }
    bool locked = true;
};

TEST_F(NearbyObjectProcessorTest, AMissionLockKeepsTheGateAsIfAbsent) {
    MissionWorld mission;
    game->SetWorld(&mission);
    // This code would bring the refusal message if the gate were handled at all. The empty message
    // list below therefore shows that the mission lock is looked at first; its own notice goes out
    // as a transient.
    surroundings.warpCode = 1;
    GameObject* gate = Put("warpgate", 50, 4.0f, 0.0f);
    ScanAt({gate}, 300);
    EXPECT_EQ(surroundingHud.transients, std::vector<std::string>{"@Mission_WarpgateLocked"});
    EXPECT_TRUE(surroundingHud.messages.empty());
    // Unlocked, the same gate now counts as a new approach.
    mission.locked = false;
    ScanAt({gate}, 301);
    EXPECT_EQ(surroundingHud.messages,
              std::vector<std::string>{"@WarpGateNotOwnedByPlayersEmpire"});
    // The mission world is a local of this test and dies at its end, so the game must be given the
    // fixture's world again before that.
    game->SetWorld(&world);
}

TEST_F(NearbyObjectProcessorTest, TheRefuellingSiloTellsTheDriverItsStateOncePerSecond) {
    auto* ant = static_cast<Vehicle*>(Put("ant", 60, 0.0f, 0.0f));
    ASSERT_NE(ant, nullptr);
    // Slot 1 is the mount point the record marks as the driver's. The silo's notices are meant for
    // the driver, so the seat matters.
    ant->AddChild(player, 1);
    ASSERT_EQ(player->GetParent(), ant);
    auto* silo = static_cast<BuildingResourceSilo*>(Put("silo", 61, 5.0f, 0.0f));
    ASSERT_NE(silo, nullptr);
    // Another building's silo: nothing.
    ScanAt({silo}, 400);
    EXPECT_TRUE(surroundingHud.transients.empty());
    // The handler compares this guid with the silo's own, 61. Until now it was 0, so the same silo
    // at the same distance was passed over.
    surroundings.refuelSilo = 61;
    struct Case {
        float resources;
        int32_t deploy;
        int32_t siloStep;
        const char* shown;
    };
    // The rows follow the order of precedence. An ant without resources is told so first; then
    // deploy states 2 and 3 both count as refuelling; then, undeployed, the silo's step decides,
    // where 10 is full and 9 merely clears the notice.
    const Case cases[] = {
        {0.0f, 0, 0, "@Vehicle_NoResources"},
        {50.0f, 2, 0, "@Vehicle_RefuelingSilo"},
        {50.0f, 3, 0, "@Vehicle_RefuelingSilo"},
        {50.0f, 0, 10, "@BuildingSilo_MaxResources"},
        {50.0f, 0, 9, "(clear)"},
    };
    // The scan at 400 came before, so starting at 402 and going on in steps of two keeps every
    // case clear of the one second wait.
    uint32_t second = 402;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        surroundingHud.transients.clear();
        ant->SetResourceLevel(c.resources);
        ant->SetDeployState(c.deploy);
        silo->SetResourceStep(c.siloStep);
        ScanAt({silo}, second);
        // Within the same second the handler waits.
        ScanAt({silo}, second);
        EXPECT_EQ(surroundingHud.transients, std::vector<std::string>{c.shown});
        second += 2;
    }
}

TEST_F(NearbyObjectProcessorTest, APainTerminalWarnsOncePerSecondWhenItActsOnThePlayer) {
    GameObject* far = Put("pain", 70, 18.0f, 0.0f);
    GameObject* ranged = Put("pain_ranged", 71, 3.0f, 0.0f);
    // One without a damage radius is taken at once, wherever it stands.
    nearby->GatherNearest({ranged, far});
    EXPECT_EQ(nearby->GetNearest(P::kPain), far);
    EXPECT_EQ(nearby->GetNearest(P::kMedical), nullptr);
    ScanAt({ranged}, 500);
    ScanAt({ranged}, 500);
    EXPECT_EQ(surroundingHud.messages, std::vector<std::string>{"@PainModuleDamage"});
    ScanAt({ranged}, 502);
    EXPECT_EQ(surroundingHud.messages.size(), 2u);
    // A terminal that does not act on this player is not even kept.
    surroundings.painAffects = false;
    nearby->GatherNearest({ranged});
    EXPECT_EQ(nearby->GetNearest(P::kPain), nullptr);
}

TEST_F(NearbyObjectProcessorTest, AModuleFactoryAsksEveryQuarterSecondWithinItsDamageRadius) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    GameObject* factory = Put("factory", 80, 1.0f, 0.0f);
    nearby->GatherNearest({factory});
    const int before = Sent(ProximityTerminalUseMessage::kOpcode);
    // The seconds argument stays at 600, so just the millisecond clock can pace the requests. The
    // first call sends, 200 ms later is too soon, and 300 ms after the first is past the quarter
    // second.
    nearby->RunHandlers(600, 600000);
    nearby->RunHandlers(600, 600200);
    EXPECT_EQ(Sent(ProximityTerminalUseMessage::kOpcode), before + 1);
    // Free play adds a warning but does not stop the request: the count still rises at 600300.
    surroundings.freePlay = true;
    nearby->RunHandlers(600, 600300);
    EXPECT_EQ(Sent(ProximityTerminalUseMessage::kOpcode), before + 2);
    EXPECT_EQ(surroundingHud.transients, std::vector<std::string>{"@BFMImprintFreePlayWarning"});
    // Beyond the damage radius nothing is asked.
    factory->SetPosition(Vector3d(102.0f, 100.0f, 0.0f));
    nearby->GatherNearest({factory});
    nearby->RunHandlers(601, 601000);
    EXPECT_EQ(Sent(ProximityTerminalUseMessage::kOpcode), before + 2);
}

TEST_F(NearbyObjectProcessorTest, BallRefusalsByEmpireArmourAndWhatIsCarried) {
    // Without auto pickup a ball is not even kept.
    GameObject* still = Put("still_ball", 90, 1.0f, 0.0f);
    // Auto pickup is checked while gathering. The ball is 1 unit off with a use radius of 6, so
    // its distance is no reason to drop it.
    nearby->GatherNearest({still});
    EXPECT_EQ(nearby->GetNearest(P::kBall), nullptr);

    // The flag's record demands that the carrier's empire match. Player and flag get 1 and 2 so
    // that this rule refuses even a player who carries nothing.
    player->SetEmpire(1);
    GameObject* matched = Put("matched_flag", 91, 2.0f, 0.0f);
    matched->SetEmpire(2);
    GameObject* monolith = Put("monolith", 92, 2.0f, 0.0f);
    struct Case {
        GameObject* ball;
        int32_t carried;
        const char* shown;
    };
    // Both balls lie at the same distance, so the rule is what differs. The monolith is refused
    // while something is carried and asked for once the player carries nothing.
    const Case cases[] = {
        {matched, 0, "@CTF_NoPickup_WrongEmpire"},
        {monolith, 1, "@Monolith_NoPickup_HasFlag"},
        {monolith, 0, ""},
    };
    uint32_t second = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        surroundings.carried = c.carried;
        surroundingHud.transients.clear();
        const int before = Sent(UseItemMessage::kOpcode);
        ScanAt({c.ball}, second);
        second += 2;
        // A row with a text expects that refusal and no request; a row without one expects a
        // request and silence. Checking both sides catches a handler that refuses and asks in the
        // same scan.
        if (*c.shown != '\0') {
            EXPECT_EQ(surroundingHud.transients, std::vector<std::string>{c.shown});
            EXPECT_EQ(Sent(UseItemMessage::kOpcode), before);
        } else {
            EXPECT_TRUE(surroundingHud.transients.empty());
            EXPECT_EQ(Sent(UseItemMessage::kOpcode), before + 1);
        }
    }
    // A respawn under way keeps the handler still.
    game->SetStateBit(KorvaneGame::kBitRespawnPending, true);
    surroundingHud.transients.clear();
    // Carrying something would bring the monolith's refusal, as the second case showed. The
    // silence therefore means that the handler did not run, not that it had nothing to say.
    surroundings.carried = 1;
    ScanAt({monolith}, second);
    EXPECT_TRUE(surroundingHud.transients.empty());
    game->SetStateBit(KorvaneGame::kBitRespawnPending, false);
}

TEST_F(NearbyObjectProcessorTest, APadTakesOnlyAReadyPadInFrontOnTheSameSide) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    GameObject* pad = Put("teleport_pad", 60, 1.0f, 0.0f);
    struct Case {
        const char* what;
        bool ready;
        int32_t yaw;  // the player's facing; the pad lies along +x
        bool padIndoors;
        bool teleporting;
        int32_t pendingAction;
        bool used;
    };
    // Each row after the first changes one condition of the accepted one. The two yaw values close
    // in on the facing limit: 3000 is still enough in front, 8192 is not. The pad stands 1 unit
    // away with a use radius of 3, so distance plays no part.
    const Case cases[] = {
        {"ready, in front", true, 0, false, false, -1, true},
        {"not ready", false, 0, false, false, -1, false},
        {"behind", true, 8192, false, false, -1, false},
        {"turned partly away", true, 3000, false, false, -1, true},
        {"across a wall", true, 0, true, false, -1, false},
        {"already teleporting", true, 0, false, true, -1, false},
        {"an action pending", true, 0, false, false, 2, false},
    };
    uint32_t second = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every condition is set again from the row, including those that return to normal, so
        // that no case inherits a state from the one before it.
        pad->AssignFlag(GameObject::kFlag19, c.ready);
        player->SetOrientation(0, 0, c.yaw);
        surroundings.indoors.clear();
        if (c.padIndoors) {
            // Just the pad goes indoors. The player stays outside, and it is this difference that
            // stops the pad.
            surroundings.indoors.insert(pad);
        }
        player->AssignFlag(GameObject::kFlagTeleporting, c.teleporting);
        surroundings.pendingAction = c.pendingAction;
        const int before = Sent(UseItemMessage::kOpcode);
        ScanAt({pad}, second);
        second += 2;
        EXPECT_EQ(Sent(UseItemMessage::kOpcode), before + (c.used ? 1 : 0));
    }
}

TEST_F(NearbyObjectProcessorTest, MedicalTerminalsServeTheHurtTheWornAndHolsterTheHeldItem) {
    Weapon* rifle = static_cast<Weapon*>(objects.Create("rifle", 95));
    ASSERT_NE(rifle, nullptr);
    // The rifle stays attached through all the cases; whether it counts as held is decided per
    // case by SetHeldObject further down.
    player->AddChild(rifle, 0);
    struct Case {
        const char* type;
        float health;
        bool armourWorn;
        bool holding;
        bool served;
        bool holstered;
    };
    // A plain terminal serves health 50 but not health 100, while one that inflicts damage also
    // serves a player in full health. Serving normally puts the held item away; the crystal serves
    // without doing so.
    const Case cases[] = {
        {"medical", 50.0f, false, false, true, false},
        {"medical", 100.0f, true, false, false, false},
        {"advanced", 100.0f, false, false, false, false},
        {"hurtful", 100.0f, false, false, true, false},
        {"medical", 50.0f, false, true, true, true},
        {"crystal", 50.0f, false, true, true, false},
    };
    uint32_t second = 900;
    uint16_t guid = 96;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.health));
        GameObject* terminal = Put(c.type, guid++, 2.0f, 0.0f);
        player->SetHealth(c.health);
        player->SetMaxArmorIntegrity(50.0f);
        // Worn armour stands at 20 of its maximum of 50. The other cases set it to the full 50, so
        // armour gives a terminal no reason to serve there.
        player->SetArmorIntegrity(c.armourWorn ? 20.0f : 50.0f, true);
        player->SetHeldObject(c.holding ? rifle : nullptr);
        // Holsters from earlier cases would add up, since the double keeps recording. Cleared
        // here, the size is this case's alone.
        surroundings.holsters.clear();
        const int before = Sent(ProximityTerminalUseMessage::kOpcode);
        ScanAt({terminal}, second);
        second += 2;
        EXPECT_EQ(Sent(ProximityTerminalUseMessage::kOpcode), before + (c.served ? 1 : 0));
        EXPECT_EQ(surroundings.holsters.size(), c.holstered ? 1u : 0u);
    }
}

TEST_F(NearbyObjectProcessorTest, AFrameTerminalServesTheFrameItCanServeUnlessLocked) {
    GameObject* carrier = Put("carrier", 30, 5.0f, 0.0f);
    auto* terminal = static_cast<Terminal*>(Put("bfm", 31, 5.0f, 0.0f));
    GameObject* frame = Put("frame", 32, 0.0f, 0.0f);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(terminal, nullptr);
    ASSERT_NE(frame, nullptr);
    // The terminal is mounted on a flight vehicle and the player sits in a frame. Carrier and
    // frame go into the list beside it, and the terminal still has to be the one that fills the
    // slot.
    carrier->AddChild(terminal, 0);
    frame->AddChild(player, 0);
    const std::vector<GameObject*> list{carrier, terminal, frame};
    nearby->GatherNearest(list);
    EXPECT_EQ(nearby->GetNearest(NearbyObjectProcessor::kBfm), terminal);
    GameObject* lock = Put("lock", 33, 5.0f, 0.0f);
    // The lock is hung on the terminal directly and is not in the list. Nothing else changes
    // between the two gatherings, so the emptied slot is due to the lock alone.
    terminal->SetLock(lock);
    nearby->GatherNearest(list);
    EXPECT_EQ(nearby->GetNearest(NearbyObjectProcessor::kBfm), nullptr) << "a locked terminal";
    // Takes the links between terminal, lock, frame and player apart before the fixture goes down.
    terminal->SetLock(nullptr);
    frame->RemoveChild(player);
}

TEST_F(NearbyObjectProcessorTest, AVehicleTubeCountsOnlyOnceTheVehicleIsDeployed) {
    auto* ams = static_cast<Vehicle*>(Put("ams", 110, 30.0f, 0.0f));
    ASSERT_NE(ams, nullptr);
    GameObject* tube = Put("tube", 111, 1.0f, 0.0f);
    ams->AddChild(tube, 0);
    ASSERT_EQ(tube->GetParent(), ams);
    // The position is set again after attaching, so the tube is known to stand 1 unit from the
    // player whatever attaching does to it. The vehicle itself is 30 units away, which shows that
    // the tube's own distance counts.
    tube->SetPosition(Vector3d(101.0f, 100.0f, 0.0f));
    // The spawn put the player in a building's tube; walking off ends it.
    ScanAt({}, 998);
    // State 2 does not yet open the tube and state 3 does. The tube and the player stay where they
    // are, so the deploy state is the one thing that differs between the two scans.
    ams->SetDeployState(2);
    ScanAt({tube}, 1000);
    EXPECT_EQ(nearby->GetFlags() & P::kInVehicleTube, 0u);
    ams->SetDeployState(3);
    ScanAt({tube}, 1002);
    EXPECT_NE(nearby->GetFlags() & P::kInVehicleTube, 0u);
    // Without a tube near, the flags go.
    ScanAt({}, 1004);
    EXPECT_EQ(nearby->GetFlags() & P::kInVehicleTube, 0u);
}

TEST_F(NearbyObjectProcessorTest, ABuildingTubeNeedsABuildingInServiceAndBecomesTheSessionsTube) {
    auto* tower = Put("tower", 120, 20.0f, 0.0f);
    GameObject* tube = Put("tube", 121, 1.0f, 0.0f);
    ASSERT_NE(tower, nullptr);
    tower->AddChild(tube, 0);
    tube->SetPosition(Vector3d(101.0f, 100.0f, 0.0f));
    // A spawn starts in a building's tube: nothing more is asked until the
    // player has left every tube.
    EXPECT_NE(nearby->GetFlags() & P::kInBuildingTube, 0u);
    // The flag from the spawn is still set, so the tube is not taken as newly entered and the
    // session's tube stays 0 although the player stands at it.
    ScanAt({tube}, 1000);
    EXPECT_EQ(game->GetCurrentTube(), 0u);
    ScanAt({}, 1002);
    EXPECT_EQ(nearby->GetFlags() & P::kInBuildingTube, 0u);
    // Out of service (state 1) it takes nobody.
    surroundings.states[tower] = 1;
    ScanAt({tube}, 1004);
    EXPECT_EQ(nearby->GetFlags() & P::kInBuildingTube, 0u);
    EXPECT_EQ(game->GetCurrentTube(), 0u);
    surroundings.states[tower] = 0;
    ScanAt({tube}, 1006);
    EXPECT_NE(nearby->GetFlags() & P::kInBuildingTube, 0u);
    // The session keeps the guid of the tube, 121, and not that of the tower it belongs to.
    EXPECT_EQ(game->GetCurrentTube(), 121u);
    // Leaving it clears the session's tube too.
    ScanAt({}, 1008);
    EXPECT_EQ(game->GetCurrentTube(), 0u);
}

TEST_F(NearbyObjectProcessorTest, ABlockingValueHoldsTheScanAndClearsWhatItKept) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    GameObject* zone = Put("warp_zone", 130, 1.0f, 0.0f);
    ScanAt({zone}, 1100);
    ASSERT_NE(nearby->GetFlags() & P::kTransferPending, 0u);
    // A blocking value cancels the pending transfer on the next scan even
    // at the zone, and a closed door is not asked for meanwhile.
    game->SetBlockingValue(0, 1);
    // The door is 2 units away, near enough to be asked for, as the last scan of this test proves
    // with the same door. The blocking value is thus what holds the request back here.
    GameObject* door = Put("door", 131, 2.0f, 0.0f);
    ScanAt({zone, door}, 1102);
    EXPECT_EQ(nearby->GetFlags() & P::kTransferPending, 0u);
    EXPECT_FALSE(surroundingHud.transfer);
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 0);
    game->SetBlockingValue(0, 0);
    // Starts the processor afresh once the block is gone, so the request expected next owes
    // nothing to the blocked scan.
    nearby->Reset();
    ScanAt({door}, 1104);
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 1);
}

// Adds nothing of its own; the arrival tests fill it with building records one gate at a time.
class CavernZones : public ZoneDataManager {};

class ArrivalGateTest : public NearbyObjectProcessorTest {
protected:
    // The zone the building records are filed under. It has to be the one the map load puts the
    // game in, which the constructor checks.
    static constexpr uint32_t kZone = 1;
    // The base constructor has already made a player, but the map load resets the world, so the
    // avatar is made and set a second time with the same guid. The checks are EXPECTs because
    // fatal assertions cannot be used in a constructor.
    ArrivalGateTest() {
        EXPECT_TRUE(zones.Initialize(nullptr));
        // The map load starts the world afresh: the player comes after it.
        EXPECT_TRUE(game->MapLoad().RequestLoadMap("map01", "z1", 40000, 100, 1, -1));
        EXPECT_EQ(game->GetZone(), static_cast<int32_t>(kZone));
        player = MakeActiveAvatar(10, Vector3d(100.0f, 100.0f, 0.0f));
        game->SetPlayerObject(player, 0, 0);
    }
    // A gate whose building record in the zone has the type.
    GameObject* Gate(uint16_t guid, float dx, uint32_t buildingType) {
        GameObject* gate = Put("cavern_gate", guid, dx, 0.0f);
        const auto* shared = dynamic_cast<const Warpgate*>(gate);
        EXPECT_TRUE(shared != nullptr && shared->GetBarrierRadius() == 8.0f);
        const ZoneBuildingInfo* record = zones.AddGenericBuildingInformation(
            kZone, guid, buildingType, 100.0f + dx, 100.0f, 0.0f);
        EXPECT_TRUE(record != nullptr && record->GetBuildingType() == buildingType);
        EXPECT_EQ(ZoneDataManager::Instance(), &zones);
        return gate;
    }

    CavernZones zones;
    // Declared after the zones on purpose. Members are destroyed in reverse, so the service lets
    // go of the zone data while it still exists.
    ScopedService<ZoneDataManager> scopedZones{&zones};
};

TEST_F(ArrivalGateTest, OnlyACavernGateWhoseEntryHoldsThePlayerIsWatched) {
    struct Case {
        const char* what;
        float dx;
        uint32_t buildingType;
        bool watched;
    };
    // At 3 units the player is inside the barrier radius of 8, so there just the building type
    // decides. At 30 the gate is within the 50 units but outside its entry, and at 60 it fails
    // both.
    const Case cases[] = {
        {"cavern gate, player inside its entry", 3.0f, 49, true},
        {"another kind of gate", 3.0f, 8, false},
        {"cavern gate, player outside its entry", 30.0f, 49, false},
        {"cavern gate beyond 50 units", 60.0f, 49, false},
    };
    uint16_t guid = 140;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* gate = Gate(guid, c.dx, c.buildingType);
        nearby->WatchArrivalWarpgate(*player);
        // A guid of 0 stands for no gate being watched.
        EXPECT_EQ(nearby->GetArrivalWarpgate(), c.watched ? guid : 0);
        // The gate is destroyed and a frame is run before the next case, so that no earlier gate
        // stands near the player when the search is made again.
        objects.DestroyGameObject(gate, true);
        objects.ProcessFrame();
        ++guid;
    }
}

TEST_F(ArrivalGateTest, TheArrivalGateIsLeftAloneUntilAnotherGateIsNearest) {
    surroundings.warpCode = 1;
    GameObject* arrival = Gate(150, 3.0f, 49);
    // The session watches the gate the player spawns in.
    game->SetPlayerObject(player, 0, 0);
    ASSERT_EQ(nearby->GetArrivalWarpgate(), 150u);
    // Code 1 would bring a refusal from a gate that is handled, so the empty list proves that the
    // watched gate was skipped.
    ScanAt({arrival}, 1200);
    EXPECT_TRUE(surroundingHud.messages.empty());
    // Nearer another gate the arrival gate is forgotten and the other one
    // answers; coming back to the first then counts as an approach.
    GameObject* other = Gate(151, -2.0f, 8);
    ScanAt({arrival, other}, 1201);
    EXPECT_EQ(nearby->GetArrivalWarpgate(), 0u);
    EXPECT_EQ(surroundingHud.messages,
              std::vector<std::string>{"@WarpGateNotOwnedByPlayersEmpire"});
    // The same gate that was silent at 1200 now answers, which brings the total to two.
    ScanAt({arrival}, 1202);
    EXPECT_EQ(surroundingHud.messages.size(), 2u);
}

TEST_F(NearbyObjectProcessorTest, AnEnemyLockKeepsItsDoorUnlitUnlessHackedOrOwned) {
    // In local mode doors are lit, never asked for.
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    player->SetEmpire(1);
    struct Case {
        const char* what;
        int32_t doorEmpire;
        int32_t buildingEmpire;
        float lockDx;  // from the door
        bool hacked;
        bool lit;
    };
    // The player is of empire 1. The door stays dark just in the first row, where door and
    // building both belong to empire 2 and an unhacked lock stands within reach of the door. The
    // other rows each take away one of these conditions; empire 3 plays the neutral side.
    const Case cases[] = {
        {"enemy lock", 2, 2, 1.0f, false, false},
        {"enemy lock, hacked", 2, 2, 1.0f, true, true},
        {"own building's lock", 2, 1, 1.0f, false, true},
        {"neutral building's lock", 2, 3, 1.0f, false, true},
        {"lock of another door (5 units off)", 2, 2, 5.0f, false, true},
        {"neutral door", 3, 2, 1.0f, false, true},
    };
    uint16_t guid = 160;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nearby->Reset();
        // Proves that the reset cleared the highlight, so that a guid found after the scan was set
        // by this case.
        ASSERT_EQ(nearby->GetDoorHighlight(), 0u);
        GameObject* building = Put("tower", guid++, 0.0f, 10.0f);
        GameObject* door = Put("door", guid++, 2.0f, 0.0f);
        GameObject* lock = Put("lock", guid++, 2.0f + c.lockDx, 0.0f);
        building->AddChild(door, 0);
        building->AddChild(lock, 1);
        // Door and lock are placed again after being attached, so the gap between them is exactly
        // the case's: 1 unit makes it this door's lock, 5 units that of another.
        door->SetPosition(Vector3d(102.0f, 100.0f, 0.0f));
        lock->SetPosition(Vector3d(102.0f + c.lockDx, 100.0f, 0.0f));
        building->SetEmpire(c.buildingEmpire);
        door->SetEmpire(c.doorEmpire);
        if (c.hacked) {
            lock->SetHacked(1, player, 60.0f, 0, 0);
            ASSERT_TRUE(lock->IsHacked());
        }
        ScanAt({door}, 1300);
        EXPECT_EQ(nearby->GetDoorHighlight(), c.lit ? door->GetGuid() : 0);
        EXPECT_EQ(Sent(UseItemMessage::kOpcode), 0);
        // The children go before the building that holds them, and a frame is run afterwards, so
        // that no lock of one case is near the door of the next.
        for (GameObject* object : {lock, door, building}) {
            objects.DestroyGameObject(object, true);
        }
        objects.ProcessFrame();
    }
}

TEST_F(NearbyObjectProcessorTest, ADoorLockedByAnEnemyIsStillAskedAndSaysSoEveryTwoSeconds) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    // A base of empire 1: its door 2.5 units ahead, the lock two units
    // beyond it in the player's region 100; north of the door lies region
    // 200, the side the lock protects.
    objects.engine.locationIds[{104, 100}] = 100;
    objects.engine.locationIds[{100, 100}] = 100;
    objects.engine.locationIds[{102, 101}] = 200;
    GameObject* base = Put("tower", 170, 0.0f, 10.0f);
    auto* door = static_cast<Door*>(Put("door", 171, 2.5f, 0.5f));
    GameObject* lock = Put("lock", 172, 4.5f, 0.5f);
    ASSERT_TRUE(base != nullptr && door != nullptr && lock != nullptr);
    base->AddChild(door, 0);
    base->AddChild(lock, 1);
    door->SetPosition(Vector3d(102.5f, 100.5f, 0.0f));
    lock->SetPosition(Vector3d(104.5f, 100.5f, 0.0f));
    base->SetEmpire(1);
    door->SetEmpire(1);
    player->SetEmpire(2);
    // Has to come after door and lock are attached and placed, because this is the step that pairs
    // them. The two assertions below check the pairing and that the player is indeed shut out;
    // without them the notices would prove little.
    objects.OnMapLoaded();
    ASSERT_EQ(door->GetLock(), lock);
    ASSERT_FALSE(door->CanOpenFor(player));
    struct Step {
        uint32_t second;
        int requests;  // so far
        size_t notices;
    };
    // The request goes out although the door is locked, and the notice keeps step with it. Both
    // happen at 500, wait through 501 and 502, and come again at 503.
    const Step steps[] = {{500, 1, 1}, {501, 1, 1}, {502, 1, 1}, {503, 2, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.second);
        ScanAt({door}, step.second);
        EXPECT_EQ(Sent(UseItemMessage::kOpcode), step.requests);
        EXPECT_EQ(surroundingHud.messages,
                  std::vector<std::string>(step.notices, "@DoorLockedByEnemy"));
    }
    // The door's own empire is let through without a word.
    player->SetEmpire(1);
    ScanAt({door}, 506);
    EXPECT_EQ(Sent(UseItemMessage::kOpcode), 3);
    EXPECT_EQ(surroundingHud.messages.size(), 2u);
}

TEST_F(NearbyObjectProcessorTest, OfTwoRefuellingSilosTheLaterInTheListIsTaken) {
    auto* ant = static_cast<Vehicle*>(Put("ant", 60, 0.0f, 0.0f));
    ASSERT_NE(ant, nullptr);
    ant->AddChild(player, 1);
    GameObject* nearSilo = Put("silo", 61, 2.0f, 0.0f);
    GameObject* farSilo = Put("silo", 62, 12.0f, 0.0f);
    // Unlike the other categories, distance does not matter here: the silo at 12 units wins when
    // it comes last. GetRefuelSilo still answers 0 in this test, so whether a silo is the
    // refuelling one is left to the handler and not checked while gathering.
    nearby->GatherNearest({nearSilo, farSilo});
    EXPECT_EQ(nearby->GetNearest(P::kSilo), farSilo);
    nearby->GatherNearest({farSilo, nearSilo});
    EXPECT_EQ(nearby->GetNearest(P::kSilo), nearSilo);
}

// Zone data whose buildings known from the server carry the names the map
// data gives them.
class NamedBuildings : public ZoneDataManager {
public:
    // The name is looked up by guid at the moment the record is made, so names has to be filled
    // before a building is added. A guid without an entry takes the base class's way; otherwise
    // the source's values are carried over with just the name exchanged.
    std::unique_ptr<ZoneBuildingInfo> CreateBuildingInfo(const ZoneBuildingInfo& source) override {
        const auto found = names.find(source.GetGuid());
        if (found == names.end()) {
            return ZoneDataManager::CreateBuildingInfo(source);
        }
        return std::make_unique<ZoneBuildingInfo>(
            source.GetZone(), source.GetGuid(), source.GetTypeName(),
            InternName(found->second.c_str()), source.GetPosition(), source.GetHeading(),
            source.GetBuildingType(), false, false, source.GetSoiRadius());
    }
    std::map<uint16_t, std::string> names;
};

TEST_F(NearbyObjectProcessorTest,
       ATeleportRoomSendsToTheNextRoomOfTheRingOtherRoomsOfferTheWindow) {
    NamedBuildings zones;
    ScopedService<ZoneDataManager> scopedZones{&zones};
    ASSERT_TRUE(zones.Initialize(nullptr));
    // The map load starts the world afresh: the player comes after it.  Its
    // second stage names the map (no server needed to step it).
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("map11", "z1", 40000, 100, 1, -1));
    (void)game->MapLoad().LoadMap();
    (void)game->MapLoad().LoadMap();
    ASSERT_EQ(game->GetMapName(), "map11");
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    player = MakeActiveAvatar(10, Vector3d(100.0f, 100.0f, 0.0f));
    game->SetPlayerObject(player, 0, 0);
    // Room 80 is SE, and on map11 the ring goes from SE to NE, so room 81 with the same first and
    // last field is the target. The name of room 82 does not parse as a teleport room, so its zone
    // has to fall back on the window.
    zones.names = {{80, "ab_SE_Tport_01"}, {81, "ab_NE_Tport_01"}, {82, "x_y"}};
    ASSERT_NE(zones.AddGenericBuildingInformation(1, 80, 1, 100.0f, 110.0f, 0.0f), nullptr);
    ASSERT_NE(zones.AddGenericBuildingInformation(1, 81, 1, 300.0f, 400.0f, 5.0f), nullptr);
    ASSERT_NE(zones.AddGenericBuildingInformation(1, 82, 1, 100.0f, 90.0f, 0.0f), nullptr);
    struct Case {
        uint16_t room;
        bool sent;  // else the transfer window
    };
    const Case cases[] = {{80, true}, {82, false}};
    uint16_t guid = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        nearby->Reset();
        surroundingHud.transfer = false;
        // The first case carries the player off to the next room. Without putting him back, the
        // zone of the second case would be hundreds of units away.
        player->SetPosition(Vector3d(100.0f, 100.0f, 0.0f));
        // The tower takes the guid of a building record, and the zone becomes its child. That is
        // how a warp zone leads to the name of the room it belongs to.
        GameObject* room = Put("tower", c.room, 0.0f, 10.0f);
        GameObject* zone = Put("warp_zone", guid++, 1.5f, 0.0f);
        ASSERT_TRUE(room != nullptr && zone != nullptr);
        room->AddChild(zone, 0);
        // At 1.5 units the zone is inside the limit that lies between 1.55 and 1.60.
        zone->SetPosition(Vector3d(101.5f, 100.0f, 0.0f));
        ScanAt({zone}, 600);
        const Vector3d& at = player->GetPosition();
        if (c.sent) {
            // 6.5 units round the next room, just over its ground.
            EXPECT_NEAR(std::hypot(at.x - 300.0f, at.y - 400.0f), 6.5f, 1e-3f);
            EXPECT_NEAR(at.z, 5.05f, 1e-4f);
            EXPECT_FALSE(surroundingHud.transfer);
        } else {
            // The window merely offers a transfer, so the player must not have moved yet, and the
            // pending flag stays set until he chooses or walks away.
            EXPECT_EQ(at, Vector3d(100.0f, 100.0f, 0.0f));
            EXPECT_TRUE(surroundingHud.transfer);
            EXPECT_NE(nearby->GetFlags() & P::kTransferPending, 0u);
        }
    }
}

}  // namespace FILE_LOCAL
}  // namespace
