// Leaving a seat, asking for the training zone and the fire permission of
// the client avatar.
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/input/KeyMapManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knshare/zones/ZoneTable.h"

namespace {

using avatartest::AvatarFixture;
using avatartest::UpstreamCapture;

// Checks what the avatar asks of the world server and when it refuses: leaving seats and
// buildings, training zones, bailing out and firing, and also which key-map sets it offers. The
// fixture puts a connected session host and the real object link in place of the base fixture's
// own. Requests made on the avatar or through the link end up as text lines in the upstream
// capture, while refusals shown to the player arrive in the base host's centerMessages. A test
// first makes the session's player, then seats him with AddChild where the case needs it.
class AvatarUseTest : public AvatarFixture {
protected:
    void SetUp() override {
        // The capturing host wraps the base fixture's host, which is why refusals can still be
        // read from host.centerMessages while the sent messages are read from upstream.
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        // Logged in: requests go to the world server.
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        // The members below are destroyed before the base fixture is, so the game must be pointed
        // back at the base's objects first; otherwise it would keep pointers to a host and a link
        // that are gone.
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    ClientAvatar* MakePlayerSoldier(uint16_t guid) {
        ClientAvatar* avatar = MakeSoldier(guid);
        if (avatar != nullptr) {
            // Both marks are needed: the flag tells the client object that it is the player, and
            // the call below tells the session whose body it has.
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
};

TEST_F(AvatarUseTest, ASecondDismountWhileTheFirstIsUnderWaySendsNothing) {
    ClientAvatar* avatar = MakePlayerSoldier(500);
    ASSERT_NE(avatar, nullptr);
    GameObject* jeep = Make("jeep", 501);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(avatar->GetGameObject(), 0);
    ASSERT_EQ(avatar->GetGameObject()->GetParent(), jeep);
    // The session's console command and the use key both ask through the link.
    link.SoldierOf(*avatar->GetGameObject()).RequestDismount();
    EXPECT_TRUE(avatar->GetGameObject()->TestFlag(GameObject::kFlagBusy));
    // A repeat counts as accepted, so it returns true although nothing more is sent. Asking
    // through the link, asking directly and object action 33 together leave a single message.
    EXPECT_TRUE(avatar->RequestDismount());
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(33);
    EXPECT_EQ(upstream.Sent("DismountVehicleMsg").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    EXPECT_TRUE(host.centerMessages.empty()) << "the repeat is not refused aloud";
    // Another soldier's busy state with no request of its own is refused.
    ClientAvatar* other = MakeSoldier(502);
    ASSERT_NE(other, nullptr);
    // Busy is set here without a dismount request behind it. That is what separates this refusal,
    // with its message, from the quiet repeat above.
    other->GetGameObject()->AssignFlag(GameObject::kFlagBusy, true);
    EXPECT_FALSE(other->RequestDismount());
    EXPECT_EQ(host.centerMessages, (std::vector<std::string>{"@Busy|2000"}));
}

TEST_F(AvatarUseTest, OnlyTheOwnSanctuaryIsAskedForWhilePrivileged) {
    ClientAvatar* avatar = MakePlayerSoldier(510);
    ASSERT_NE(avatar, nullptr);
    GameObject& shared = *avatar->GetGameObject();
    shared.AssignFlag(GameObject::kFlagPrivileged, true);
    const int32_t sanctuary = GetSanctuaryZone(shared.GetEmpire());
    // Any zone other than the soldier's own sanctuary is turned down while the flag is set; the
    // refusal goes to the log and nothing is sent.
    avatar->RequestTrainingZone(sanctuary + 1);
    EXPECT_TRUE(upstream.Sent("TrainingZoneMessage").empty());
    EXPECT_EQ(logs.log->CountContaining("Avatar requested the training zone while black ops"), 1);
    avatar->RequestTrainingZone(sanctuary);
    EXPECT_EQ(upstream.Sent("TrainingZoneMessage").size(), 1u);
    shared.AssignFlag(GameObject::kFlagPrivileged, false);
    // The same zone that was refused above passes once the flag is gone. The capture keeps its
    // lines, so the count is now 2.
    avatar->RequestTrainingZone(sanctuary + 1);
    EXPECT_EQ(upstream.Sent("TrainingZoneMessage").size(), 2u);
    // The server's answer sets the training state and asks for nothing.
    avatar->SetInTrainingZone(true);
    EXPECT_TRUE(shared.IsTraining());
    avatar->SetInTrainingZone(false);
    EXPECT_FALSE(shared.IsTraining());
    EXPECT_EQ(upstream.Sent("TrainingZoneMessage").size(), 2u);
}

TEST_F(AvatarUseTest, SeatedInATrainingBuildingThePlayerGetsTheTrainingSelection) {
    ClientAvatar* player = MakePlayerSoldier(530);
    ClientAvatar* other = MakeSoldier(531);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    GameObject* tower = Make("tower_a", 532);
    GameObject* pods = Make("vt_building_ol", 533);
    GameObject* jeep = Make("jeep", 534);
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(pods, nullptr);
    ASSERT_NE(jeep, nullptr);
    // Neither another building, a vehicle nor another soldier's seat opens it.
    tower->AddChild(player->GetGameObject(), 0);
    ASSERT_EQ(player->GetGameObject()->GetParent(), tower);
    // The soldier has to leave one parent before he is given to the next, and each of these seats
    // must leave the selection list empty for the final check to mean something.
    tower->RemoveChild(player->GetGameObject());
    jeep->AddChild(player->GetGameObject(), 0);
    jeep->RemoveChild(player->GetGameObject());
    pods->AddChild(other->GetGameObject(), 0);
    ASSERT_EQ(other->GetGameObject()->GetParent(), pods);
    EXPECT_TRUE(hud.trainingSelect.empty());
    // Place 1, because the other soldier still sits in place 0 of the same building.
    pods->AddChild(player->GetGameObject(), 1);
    ASSERT_EQ(player->GetGameObject()->GetParent(), pods);
    EXPECT_EQ(hud.trainingSelect, (std::vector<bool>{true}));
}

TEST_F(AvatarUseTest, LeavingAsksToLeaveTheNearestBuildingWithinRange) {
    ClientAvatar* avatar = MakePlayerSoldier(540);
    ASSERT_NE(avatar, nullptr);
    GameObject& shared = *avatar->GetGameObject();
    // Placed exactly 500 away from the soldier at the origin, which is the range itself and
    // therefore no longer inside it.
    GameObject* far = Make("tower_a", 541, Vector3d(500.0f, 0.0f, 0.0f));
    ASSERT_NE(far, nullptr);
    // Exactly at the range is out of it.
    link.SoldierOf(shared).LeaveNearestBuilding();
    EXPECT_TRUE(upstream.Sent("DismountBuildingMsg").empty());
    // Both buildings are now in range, at 300 and 200. The farther one is made first, so taking
    // the first match would pick the wrong one, and the nearer one lies on the negative side, so
    // the distance and not the coordinate has to decide.
    GameObject* pods = Make("vt_building_ol", 542, Vector3d(0.0f, 300.0f, 0.0f));
    GameObject* near = Make("tower_a", 543, Vector3d(-200.0f, 0.0f, 0.0f));
    ASSERT_NE(pods, nullptr);
    ASSERT_NE(near, nullptr);
    link.SoldierOf(shared).LeaveNearestBuilding();
    const std::vector<std::string> sent = upstream.Sent("DismountBuildingMsg");
    ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(upstream.All());
    // The message text must name both the soldier, 540, and the building he leaves, 543.
    EXPECT_NE(sent[0].find("540"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("543"), std::string::npos) << sent[0];
    // The selection's zone request reaches the avatar through the link.
    link.SoldierOf(shared).RequestTrainingZone(GetShootingRangeZone(shared.GetEmpire()));
    EXPECT_EQ(upstream.Sent("TrainingZoneMessage").size(), 1u);
}

TEST_F(AvatarUseTest, TheDomeLockoutRefusesThroughItsLastMillisecond) {
    ClientAvatar* avatar = MakePlayerSoldier(520);
    ASSERT_NE(avatar, nullptr);
    // Seated, the soldier needs nothing in hand to pass the last check.
    GameObject* jeep = Make("jeep", 521);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(avatar->GetGameObject(), 0);
    ASSERT_EQ(avatar->GetGameObject()->GetParent(), jeep);
    std::string reason;
    const uint32_t start = clock.Now();
    avatar->SetFireLockout();
    EXPECT_EQ(avatar->Arms().GetFireLockoutUntil(), start + 2000);
    // The lockout ends after its last millisecond and not on it: at start + 2000 firing is still
    // refused, at start + 2001 it is allowed and the reason comes back empty.
    clock.Advance(2000);
    EXPECT_FALSE(avatar->CanFireWeapon(&reason));
    EXPECT_EQ(reason, "@nouse_insideforcedome");
    clock.Advance(1);
    EXPECT_TRUE(avatar->CanFireWeapon(&reason));
    EXPECT_EQ(reason, "");
}

TEST_F(AvatarUseTest, FirePermissionRefusalsInTheirOrder) {
    // Each row takes away the condition that decided the row before it, so the next check in line
    // shows itself. The first row sets all three at once to prove that teleporting is looked at
    // first.
    const struct {
        bool teleporting;
        bool autorun;
        float griefSeconds;
        bool allowed;
        const char* reason;
    } rows[] = {
        {true, true, 10.0f, false, ""},  // silent, before every other check
        {false, true, 10.0f, false, "@nouse_heavyrunmode"},
        {false, false, 10.0f, false, "@nouse_equipmentlock"},  // an empty hand in grief time
        {false, false, 0.0f, false, "@nouse_noheldobject"},
    };
    uint16_t guid = 530;
    for (const auto& row : rows) {
        ClientAvatar* avatar = MakePlayerSoldier(guid++);
        ASSERT_NE(avatar, nullptr);
        Avatar& shared = *avatar->GetAvatar();
        shared.AssignFlag(GameObject::kFlagTeleporting, row.teleporting);
        shared.AssignAvatarFlag(Avatar::kAutorun, row.autorun);
        shared.SetEquipmentLockTime(row.griefSeconds);
        // Seeded with a text that no check gives, so the silent refusal has to empty the string
        // and cannot just leave it alone.
        std::string reason = "stale";
        EXPECT_EQ(avatar->CanFireWeapon(&reason), row.allowed) << row.reason;
        EXPECT_EQ(reason, row.reason);
    }
}

TEST_F(AvatarUseTest, ABailAsksTheServerToLetTheSoldierOutAndOnFootAsksNothing) {
    ClientAvatar* avatar = MakePlayerSoldier(510);
    ASSERT_NE(avatar, nullptr);
    avatar->RequestBail();
    // The shorter start matches both the vehicle and the cargo form of the message, so neither may
    // have been sent.
    EXPECT_TRUE(upstream.Sent("DismountVehicle").empty()) << "nothing to bail out of";
    GameObject* jeep = Make("jeep", 511);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(avatar->GetGameObject(), 0);
    avatar->RequestBail();
    EXPECT_EQ(upstream.Sent("DismountVehicleMsg").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    EXPECT_TRUE(upstream.Sent("DismountVehicleCargoMsg").empty()) << "the jeep is not carried";
}

TEST_F(AvatarUseTest, TheSessionsNewPlayerBodyGetsTheKeyMapSetsOfWhereItIs) {
    ClientAvatar* avatar = MakePlayerSoldier(520);
    ASSERT_NE(avatar, nullptr);
    link.SoldierOf(*avatar->GetGameObject()).RebuildKeyMapStack(false);
    // The order is part of the result, as the list is what the key maps are searched by.
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (std::vector<int32_t>{3, 2, 0}));
    avatar->GetGameObject()->SetHealth(0.0f);
    link.SoldierOf(*avatar->GetGameObject()).RebuildKeyMapStack(false);
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (std::vector<int32_t>{0}))
        << "a dead soldier has none";
}

// The key-map manager searches the player's own list, which follows the
// overhead map, a seat, the heavy suit, death and revival without being
// asked, and forgets the soldier when his client object goes.
TEST_F(AvatarUseTest, TheKeyMapsSearchThePlayersOwnSetsAsHisSituationChanges) {
    // The manager is a single shared instance, so one left by an earlier test is dropped first.
    // Subscribing has to come before the soldier is made, because the manager learns of the player
    // when the session is given him.
    KeyMapManager::DestroyInstance();
    KeyMapManager& keys = KeyMapManager::GetInstance();
    keys.Subscribe();
    ClientAvatar* avatar = MakePlayerSoldier(530);
    ASSERT_NE(avatar, nullptr);
    using Sets = std::vector<int32_t>;
    ASSERT_EQ(keys.GetPlayer(), avatar) << "the session's new player is the avatar's client side";
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{3, 2, 0}));

    game->OnOverheadMapToggled(true);
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{1, 0})) << "map open: the map's and global";
    game->OnOverheadMapToggled(false);
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{3, 2, 0}));

    auto& shared = static_cast<Avatar&>(*avatar->GetGameObject());
    shared.SetExosuit(ClientAvatar::kHeavyExosuit, 0);
    // The heavy suit puts set 4 in second place, between 3 and 2, and the change back to suit 1
    // takes it out again without a rebuild being asked for.
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{3, 4, 2, 0})) << "the heavy suit's set";
    shared.SetExosuit(1, 0);
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{3, 2, 0}));

    GameObject* jeep = Make("jeep", 531);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(&shared, 0);
    // Having been seated by a bare AddChild, the soldier has his list rebuilt here through the
    // link. The steps that follow change it with no further request.
    link.SoldierOf(shared).RebuildKeyMapStack(false);
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{6, 5, 2, 0}));
    game->OnOverheadMapToggled(true);
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{1, 0}));
    game->OnOverheadMapToggled(false);
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{6, 5, 2, 0})) << "shut, the seat's sets again";

    shared.SetHealth(0.0f);
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{0})) << "dead: only the global keys";
    shared.SetHealth(100.0f);
    // Revival returns to the sets of the seat and not to those of a soldier on foot, since death
    // did not take him out of the jeep.
    EXPECT_EQ(avatar->GetActiveKeyMapSets(), (Sets{6, 5, 2, 0})) << "revived in his seat";

    // Another soldier's list stays empty: only the player's avatar keeps one.
    ClientAvatar* other = MakeSoldier(532);
    ASSERT_NE(other, nullptr);
    other->RebuildKeyMapStack(false);
    EXPECT_TRUE(other->GetActiveKeyMapSets().empty());

    // The shared object is destroyed here and a frame is run before the manager is asked, so
    // neither shared nor avatar may be used from this line on.
    manager->DestroyGameObject(&shared, true);
    NextFrame();
    EXPECT_EQ(keys.GetPlayer(), nullptr) << "no list of a soldier that is gone is searched";
    // Dropped again so that the subscribed instance does not outlive this test's game.
    KeyMapManager::DestroyInstance();
}

}  // namespace

namespace {

// Vehicles the use key may not be left by: one that may not be left
// deployed, one that may, and a carrier with a cargo bay.
std::vector<gametest::ObjectRecord> SeatExitRecords() {
    // The two rovers differ in one key. The second leaves out can_dismount_vehicle_when_deployed,
    // which shows that a vehicle may be left while deployed unless its record forbids it.
    return {{"stuck_rover",
             {{"type", "vehicle"},
              {"canvehiclebedeployed", "true"},
              {"can_dismount_vehicle_when_deployed", "false"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"}}},
            {"open_rover",
             {{"type", "vehicle"},
              {"canvehiclebedeployed", "true"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"}}},
            {"bay_lifter", {{"type", "flightvehicle"}, {"cargomountpoint1_name", "bay"}}}};
}

class AvatarSeatExitTest : public avatartest::AvatarFixture {
protected:
    AvatarSeatExitTest() : AvatarFixture({}, {}, SeatExitRecords()) {}
    void SetUp() override {
        // Seated at once, without the help mode's readiness wait.
        help = ClientSettings::Get().IsFlagSet(ClientAvatar::kUseHelpFlag);
        (void)ClientSettings::Get().ClearFlags(ClientAvatar::kUseHelpFlag);
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    // The help flag lives in the shared settings, so it gets back the value that SetUp remembered,
    // whether it was set or not.
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
        (void)ClientSettings::Get().SetFlags(ClientAvatar::kUseHelpFlag, help);
    }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
    bool help = false;
};

TEST_F(AvatarSeatExitTest, TheUseKeyIsRefusedOnAPathDeployedOrAboardAFlyingCarrier) {
    struct Case {
        const char* what;
        const char* type;
        // In these rows 3 is a deployed vehicle and 0 one that is folded up.
        int32_t deployState;
        // An index of -1 means that the vehicle follows no path; the row with 4 is the one that is
        // refused for it.
        int32_t path;
        int32_t carrierFlight;  // -1: not carried
        const char* refusal;    // empty: the dismount is asked for
    };
    const Case cases[] = {
        {"a plain seat", "jeep", 0, -1, -1, ""},
        {"on its path", "jeep", 0, 4, -1, "@CannotDismountWhileOnPath|2000"},
        {"deployed, not to be left so", "stuck_rover", 3, -1, -1,
         "@CannotDismountWhileDeployed|2000"},
        {"the same folded up", "stuck_rover", 0, -1, -1, ""},
        {"deployed, to be left so", "open_rover", 3, -1, -1, ""},
        {"aboard a flying carrier", "jeep", 0, -1, 5, "@CargoCannotDismountOnlyBail|2000"},
        {"aboard a carrier on the ground", "jeep", 0, -1, 0, ""},
    };
    // A row uses up two numbers, or three with a carrier, so counting on keeps the objects of
    // different rows apart.
    uint16_t guid = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientAvatar* avatar = MakeSoldier(guid++);
        ASSERT_NE(avatar, nullptr);
        avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        auto* vehicle = dynamic_cast<Vehicle*>(Make(c.type, guid++));
        ASSERT_NE(vehicle, nullptr);
        if (c.carrierFlight >= 0) {
            auto* carrier = dynamic_cast<FlightVehicle*>(Make("bay_lifter", guid++));
            ASSERT_NE(carrier, nullptr);
            // The vehicle goes into the carrier before the soldier takes his seat, which gives a
            // chain of soldier, vehicle, carrier. The refusal depends on the far end of that
            // chain: flight status 5 blocks the dismount and 0 lets it through.
            carrier->AddChild(vehicle, 0);
            ASSERT_EQ(vehicle->GetParent(), carrier);
            carrier->SetFlightStatus(static_cast<uint8_t>(c.carrierFlight));
        }
        vehicle->AddChild(avatar->GetGameObject(), 0);
        ASSERT_EQ(avatar->GetGameObject()->GetParent(), vehicle);
        vehicle->SetDeployState(c.deployState);
        vehicle->SetAutoDrivePathIndex(c.path);
        // Refusals are compared as a whole list, so what earlier rows or the seating may have
        // shown has to go first.
        host.centerMessages.clear();
        // The capture holds the messages of the rows before as well, so this row's share is the
        // difference between the counts before and after the key.
        const size_t before = upstream.Sent("DismountVehicleMsg").size();
        // Action 33 is the use key's action, handed straight to the controls here instead of
        // through the link.
        avatar->Controls().HandleObjectAction(33);
        const size_t sent = upstream.Sent("DismountVehicleMsg").size() - before;
        if (c.refusal[0] == '\0') {
            EXPECT_EQ(sent, 1u) << ::testing::PrintToString(host.centerMessages);
        } else {
            // A refused dismount must show its one message and also send nothing, so both halves
            // are checked.
            EXPECT_EQ(sent, 0u);
            EXPECT_EQ(host.centerMessages, std::vector<std::string>{c.refusal});
        }
    }
}

}  // namespace
