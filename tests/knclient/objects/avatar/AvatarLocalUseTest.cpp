// The player's uses without a server: items picked up into the holsters or
// the backpack, terminals, corpses and trunks opening their screens at once,
// a vehicle's implant terminal opening for the soldier who sits down, and
// the drop key putting the carried ball down.
#include <algorithm>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"

namespace {

using avatartest::AvatarFixture;
using avatartest::UpstreamCapture;

// The tests build objects from these records by name through Make, and their numbers rest on the
// values here. The trunk test places the player relative to "0 -3 0", the slot test stands him on
// "3 0 0", and Equip looks up its slot by the name "console". Changing one of these values means
// changing the tests that use it.
std::vector<gametest::ObjectRecord> LocalUseRecords() {
    return {{"pistol", {{"type", "weapon"}, {"animationtype", "pistol"}}},
            {"rifle", {{"type", "weapon"}, {"animationtype", "rifle"}}},
            {"clip", {{"type", "ammunition"}}},
            {"order_console", {{"type", "order_terminal"}}},
            {"bind_tube", {{"type", "spawn_terminal"}}},
            {"implant_console", {{"type", "implant_terminal_interface"}}},
            {"plain_ball", {{"type", "ball"}}},
            {"stuck_ball", {{"type", "ball"}, {"no_drop", "true"}}},
            // A rover whose trunk lies 3 south of its middle.
            {"rover",
             {{"type", "vehicle"},
              {"useradius", "10"},
              {"inventory_x_dim", "4"},
              {"inventory_y_dim", "4"},
              {"trunklocation", "0 -3 0"}}},
            // A truck whose equipment slot is worked from 3 east of its middle.
            {"slot_truck",
             {{"type", "vehicle"},
              {"useradius", "10"},
              {"hasattachedmountzones", "true"},
              {"equipmentmountpoint1_name", "console"},
              {"equipmentmountzone1_equipmentmountpointindexes", "1"},
              {"equipmentmountzone1_location", "3 0 0"},
              {"equipmentmountzone1_usableradius", "3"}}},
            // A seat with an implant console beside it, on the ground and in
            // the air.
            {"implant_chair",
             {{"type", "vehicle"},
              {"maxhealth", "100"},
              {"mountpoint1_name", "seat"},
              {"mountpoint1_isdriver", "true"},
              {"equipmentmountpoint1_name", "console"}}},
            {"implant_glider",
             {{"type", "flightvehicle"},
              {"maxhealth", "100"},
              {"mountpoint1_name", "seat"},
              {"mountpoint1_isdriver", "true"},
              {"equipmentmountpoint1_name", "console"}}}};
}

// Tests start offline, with a ClientObjectLink in place of the base fixture's client objects. A
// test of the online behaviour clears the offline bit itself and puts an UpstreamCapture in as the
// host, so that it can count the messages sent.
class AvatarLocalUseTest : public AvatarFixture {
protected:
    // The heavy suit carries a pack of 4 x 3.
    AvatarLocalUseTest()
        : AvatarFixture({}, {{"inventory_x_dim", "4"}, {"inventory_y_dim", "3"}},
                        LocalUseRecords()) {}
    void SetUp() override {
        game->SetClientObjects(&link);
        game->SetStateBit(KorvaneGame::kBitOffline, true);
    }
    // The link is a member of this class and is destroyed before the base fixture's members, so
    // the game must stop pointing to it here.
    void TearDown() override { game->SetClientObjects(&clientObjects); }
    // Makes a soldier and turns him into the local player, which takes two marks: the flag on the
    // client avatar and the game's own player object. A second call replaces the game's player
    // object. Null is passed on when the soldier could not be made, so callers assert the result
    // before using it.
    ClientAvatar* MakePlayerSoldier(uint16_t guid, const Vector3d& position = Vector3d(),
                                    int32_t exosuit = 0) {
        ClientAvatar* avatar = MakeSoldier(guid, position, exosuit);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }
    // Hangs a new object in the vehicle's slot of the given name. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value. A failed attachment therefore
    // marks the test as failed but still returns the object, and null comes back only if it could
    // not be made.
    GameObject* Equip(Vehicle& vehicle, const char* type, uint16_t guid, const char* point) {
        GameObject* object = Make(type, guid);
        EXPECT_NE(object, nullptr) << type;
        if (object != nullptr) {
            vehicle.AddChild(object, vehicle.GetSlotIndexByName(InternName(point)));
            EXPECT_EQ(object->GetParent(), &vehicle) << point;
        }
        return object;
    }

    ClientObjectLink link;
};

// The pick-ups build on one another: nothing is put back between the rows, so their order matters.
// Rifle 811 takes slot 2, which pushes rifle 812 on to slot 3 and leaves no holster for the third.
TEST_F(AvatarLocalUseTest, PickedUpItemsGoIntoTheFirstFreeHolsterThatFitsElseTheBackpack) {
    // Exosuit 2 is the one with the 4 x 3 pack set up in the constructor. The grid is asserted
    // first because it is dereferenced below.
    ClientAvatar* player = MakePlayerSoldier(800, Vector3d(), 2);
    ASSERT_NE(player, nullptr);
    Avatar& avatar = *player->GetAvatar();
    ASSERT_NE(avatar.GetInventoryGrid(), nullptr);
    struct Case {
        const char* type;
        uint16_t guid;
        bool inHolster;
        // Read only when inHolster is true; the clip's 0 is a filler and not a slot to expect.
        uint32_t holster;
    };
    // A pistol in the right hip holster, the rifles on the back, the clip
    // (no holster takes it) in the backpack.
    const Case cases[] = {{"pistol", 810, true, 0},
                          {"rifle", 811, true, 2},
                          {"rifle", 812, true, 3},
                          {"clip", 813, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guid);
        GameObject* item = Make(c.type, c.guid);
        ASSERT_NE(item, nullptr);
        player->UseTarget(item, false, nullptr);
        // Holstered and packed items alike become children of the avatar, so the parent shows only
        // that the item was taken. The slot index or the grid then tells where it went.
        ASSERT_EQ(item->GetParent(), &avatar);
        if (c.inHolster) {
            EXPECT_EQ(item->GetSlotIndex(), c.holster);
        } else {
            EXPECT_TRUE(avatar.GetInventoryGrid()->Contains(item));
        }
    }
    // A third rifle fits no holster and not the clip's place: the pack.
    GameObject* third = Make("rifle", 814);
    ASSERT_NE(third, nullptr);
    player->UseTarget(third, false, nullptr);
    ASSERT_EQ(third->GetParent(), &avatar);
    EXPECT_TRUE(avatar.GetInventoryGrid()->Contains(third));
}

TEST_F(AvatarLocalUseTest, OnlineAPickUpIsAskedForAndTheItemStaysWhereItLies) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    // The capture goes in before the player is made, so whatever his spawn sends lands there too.
    // The check below therefore counts messages of one name and not the whole traffic.
    UpstreamCapture upstream{host};
    game->SetHost(&upstream.host);
    ClientAvatar* player = MakePlayerSoldier(820);
    ASSERT_NE(player, nullptr);
    GameObject* pistol = Make("pistol", 821);
    ASSERT_NE(pistol, nullptr);
    player->UseTarget(pistol, false, nullptr);
    EXPECT_EQ(pistol->GetParent(), nullptr);
    EXPECT_EQ(upstream.Sent("PickupItemMessage").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    // The capture is local to this test, so the game gets the fixture's host back before the
    // capture is destroyed.
    game->SetHost(&host);
}

// The list of opened screens is never cleared here, so each check sees the whole history: one
// entry after the console, still one after the tube, two after the living soldier and three after
// his corpse.
TEST_F(AvatarLocalUseTest, TerminalsAndCorpsesOpenTheirScreensAndABindTerminalBindsAtOnce) {
    ClientAvatar* player = MakePlayerSoldier(830);
    ClientAvatar* other = MakeSoldier(831, Vector3d(1, 0, 0));
    ASSERT_TRUE(player && other);
    GameObject* console = Make("order_console", 832);
    GameObject* tube = Make("bind_tube", 833);
    ASSERT_TRUE(console && tube);
    player->UseTarget(console, false, nullptr);
    EXPECT_EQ(hud.useScreens, std::vector<GameObject*>{console});
    // The bind tube opens nothing: the bind is made and told.
    player->UseTarget(tube, false, nullptr);
    EXPECT_EQ(hud.useScreens.size(), 1u);
    EXPECT_EQ(hud.bindRefreshes, 1);
    EXPECT_EQ(host.sounds, std::vector<std::string>{"spawn07.wav"});
    // Counted rather than compared as a whole, so other localized lines may stand beside this one.
    EXPECT_EQ(std::count(hud.localized.begin(), hud.localized.end(), "@BindBound"), 1);
    // A living soldier of the player's empire gets the menu of actions on
    // him; his corpse is searched.
    player->UseTarget(other->GetGameObject(), false, nullptr);
    EXPECT_EQ(hud.useScreens, (std::vector<GameObject*>{console, other->GetGameObject()}));
    // The flag alone turns the same object into a corpse, which is why its pointer stands twice in
    // the list expected below.
    other->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, true);
    player->UseTarget(other->GetGameObject(), false, nullptr);
    EXPECT_EQ(hud.useScreens,
              (std::vector<GameObject*>{console, other->GetGameObject(), other->GetGameObject()}));
    // Another soldier's use opens nothing on the player's screen.
    other->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, false);
    // He is made living again first, so a dead user cannot be the reason that the list stays at
    // three.
    other->UseTarget(console, false, nullptr);
    EXPECT_EQ(hud.useScreens.size(), 3u);
}

TEST_F(AvatarLocalUseTest, OnlyAFriendlyLivingSoldierOpensTheMenuAndNoRequestGoesOut) {
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    UpstreamCapture upstream{host};
    game->SetHost(&upstream.host);
    ClientAvatar* player = MakePlayerSoldier(840);
    ClientAvatar* other = MakeSoldier(841, Vector3d(1, 0, 0));
    ASSERT_TRUE(player && other);
    struct Case {
        const char* what;
        ClientAvatar* user;
        GameObject* target;
        int32_t empire;
        bool opens;
    };
    // Each row changes one thing against the first: the target's empire, the target himself, or
    // who does the using. Just the first may open the menu.
    const Case cases[] = {
        {"a friend", player, other->GetGameObject(), 0, true},
        {"an enemy", player, other->GetGameObject(), 1, false},
        {"oneself", player, player->GetGameObject(), 0, false},
        {"not the player's use", other, player->GetGameObject(), 0, false},
    };
    for (const Case& c : cases) {
        hud.useScreens.clear();
        // Set anew for every row, since the enemy row would otherwise leave the other soldier
        // hostile for the rows after it.
        other->GetGameObject()->SetEmpire(c.empire);
        c.user->UseTarget(c.target, false, nullptr);
        EXPECT_EQ(hud.useScreens,
                  c.opens ? std::vector<GameObject*>{c.target} : std::vector<GameObject*>{})
            << c.what;
        hud.useScreens.clear();
        // The same rule is checked on the direct call, without UseTarget's choice by kind of
        // target, so the two ways in cannot drift apart. The list is emptied in between to keep
        // their results separate.
        c.user->UseAvatar(*c.target);
        EXPECT_EQ(hud.useScreens.size(), c.opens ? 1u : 0u) << c.what;
    }
    // The menu is the client's own: the server hears of no use.
    EXPECT_TRUE(upstream.Sent("UseItemMessage").empty())
        << ::testing::PrintToString(upstream.All());
    // His corpse is asked for.
    other->GetGameObject()->SetEmpire(0);
    other->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, true);
    player->UseTarget(other->GetGameObject(), false, nullptr);
    EXPECT_EQ(upstream.Sent("UseItemMessage").size(), 1u);
    // Online the corpse's screen does not open with the request, unlike offline. The list is empty
    // on arrival here because the table's last row opens nothing; a row added after it that opens
    // the menu would need a clear before this check.
    EXPECT_TRUE(hud.useScreens.empty());
    other->GetGameObject()->AssignFlag(GameObject::kFlagDestroyed, false);
    game->SetHost(&host);
}

TEST_F(AvatarLocalUseTest, TheTrunkOpensWithinReachWithoutAsking) {
    struct Case {
        float distance;
        size_t screens;
    };
    // The limit itself is out of reach. The trunk lies at y = -3, so the player stands at y =
    // -5.24 in the first row and at -5.25 in the second. Both are well inside the use radius of
    // 10, which leaves the trunk's own reach to decide.
    const Case cases[] = {{2.24f, 1u}, {2.25f, 0u}};
    uint16_t guid = 840;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        hud.useScreens.clear();
        auto* rover = dynamic_cast<Vehicle*>(Make("rover", guid++));
        ASSERT_NE(rover, nullptr);
        ClientAvatar* player = MakePlayerSoldier(guid++, Vector3d(0.0f, -3.0f - c.distance, 0.0f));
        ASSERT_NE(player, nullptr);
        // False in both rows, so the return value does not tell an opened trunk from one out of
        // reach; the list of screens does.
        EXPECT_FALSE(player->UseObject(rover));
        ASSERT_EQ(hud.useScreens.size(), c.screens);
        if (c.screens != 0) {
            EXPECT_EQ(hud.useScreens[0], rover);
        }
    }
}

TEST_F(AvatarLocalUseTest, SittingDownBesideAnImplantConsoleOpensItOnTheGroundOnly) {
    // Without the help mode the seat is taken at once.
    const bool help = ClientSettings::Get().IsFlagSet(ClientAvatar::kUseHelpFlag);
    (void)ClientSettings::Get().ClearFlags(ClientAvatar::kUseHelpFlag);
    auto* chair = dynamic_cast<Vehicle*>(Make("implant_chair", 850));
    auto* glider = dynamic_cast<Vehicle*>(Make("implant_glider", 851));
    ASSERT_TRUE(chair && glider);
    GameObject* console = Equip(*chair, "implant_console", 852, "console");
    // The glider gets the same console at a point of the same name, so the kind of vehicle is what
    // differs between the two sittings.
    ASSERT_NE(Equip(*glider, "implant_console", 853, "console"), nullptr);
    // Another soldier sitting down opens nothing for the player.
    ClientAvatar* other = MakeSoldier(854);
    ClientAvatar* player = MakePlayerSoldier(855);
    ASSERT_TRUE(other && player);
    game->Mounting().MountVehicle(854, 850, 0);
    ASSERT_EQ(other->GetGameObject()->GetParent(), chair);
    EXPECT_TRUE(hud.useScreens.empty());
    // The chair has a single seat, so he must leave it before the player can sit there below.
    game->Mounting().DismountVehicle(854, false);
    game->Mounting().MountVehicle(855, 851, 0);
    ASSERT_EQ(player->GetGameObject()->GetParent(), glider);
    // Proves that he is fully seated, so the empty list comes from the aircraft and not from a
    // sitting that is still under way.
    ASSERT_TRUE(player->GetStateBits().Test(ClientAvatar::kBitSeated));
    EXPECT_TRUE(hud.useScreens.empty()) << "not in an aircraft";
    game->Mounting().DismountVehicle(855, false);
    ASSERT_EQ(player->GetGameObject()->GetParent(), nullptr);
    game->Mounting().MountVehicle(855, 850, 0);
    ASSERT_EQ(player->GetGameObject()->GetParent(), chair);
    EXPECT_EQ(hud.useScreens, std::vector<GameObject*>{console});
    (void)ClientSettings::Get().SetFlags(ClientAvatar::kUseHelpFlag, help);
}

TEST_F(AvatarLocalUseTest, InTheHelpModeTheImplantConsoleOpensWhenTheReadinessWaitEnds) {
    const bool help = ClientSettings::Get().IsFlagSet(ClientAvatar::kUseHelpFlag);
    (void)ClientSettings::Get().SetFlags(ClientAvatar::kUseHelpFlag, true);
    auto* chair = dynamic_cast<Vehicle*>(Make("implant_chair", 870));
    ASSERT_NE(chair, nullptr);
    GameObject* console = Equip(*chair, "implant_console", 871, "console");
    ClientAvatar* player = MakePlayerSoldier(872);
    ASSERT_TRUE(console && player);
    game->Mounting().MountVehicle(872, 870, 0);
    ASSERT_EQ(player->GetGameObject()->GetParent(), chair);
    // He is already the chair's child at this point; what is still pending is the readiness, and
    // the console's screen waits for that.
    ASSERT_NE(player->Seat().GetMountReadiness(), nullptr);
    player->UpdateMountReadiness(1.9f);
    EXPECT_TRUE(hud.useScreens.empty()) << "still waiting";
    // The steps add up: 1.9 leaves the wait open, and 0.1 more brings it to 2.0, where the
    // readiness object goes away and the screen opens.
    player->UpdateMountReadiness(0.1f);
    EXPECT_EQ(player->Seat().GetMountReadiness(), nullptr);
    EXPECT_EQ(hud.useScreens, std::vector<GameObject*>{console});
    // Leaving waits too, and opens nothing.
    game->Mounting().DismountVehicle(872, false);
    ASSERT_NE(player->Seat().GetMountReadiness(), nullptr);
    // One step of the full 2.0 ends this wait. The single entry still in the list is the one from
    // sitting down.
    player->UpdateMountReadiness(2.0f);
    EXPECT_EQ(hud.useScreens.size(), 1u);
    (void)ClientSettings::Get().SetFlags(ClientAvatar::kUseHelpFlag, help);
}

TEST_F(AvatarLocalUseTest, AnItemInAVehiclesSlotCannotBeTakenWithoutAServer) {
    auto* truck = dynamic_cast<Vehicle*>(Make("slot_truck", 880));
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(Equip(*truck, "clip", 881, "console"), nullptr);
    // Exactly on the equipment zone's location, so distance cannot be the reason for the refusal.
    // The zone's index "1" leads to equipmentmountpoint1, the slot that holds the clip.
    ClientAvatar* player = MakePlayerSoldier(882, Vector3d(3.0f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    // Both records are emptied so that the exact comparisons below see just what the use writes.
    hud.localized.clear();
    host.chat.clear();
    EXPECT_FALSE(player->UseObject(truck));
    // The system's own line, not a string-table key.
    EXPECT_EQ(host.chat,
              std::vector<std::string>{"Cannot obtain thingy in slotty if Not Connected"});
    EXPECT_TRUE(hud.localized.empty()) << ::testing::PrintToString(hud.localized);
    // The clip still hangs in its slot, so the refusal took nothing.
    EXPECT_EQ(truck->GetChildAt(truck->GetSlotIndexByName(InternName("console")))->GetParent(),
              truck);
}

TEST_F(AvatarLocalUseTest, TheDropKeyPutsTheBallDownHereAsksTheServerOnlineAndKeepsANoDropBall) {
    ClientAvatar* player = MakePlayerSoldier(860, Vector3d(7, 8, 0));
    ASSERT_NE(player, nullptr);
    Avatar& avatar = *player->GetAvatar();
    GameObject* stuck = Make("stuck_ball", 861);
    ASSERT_NE(stuck, nullptr);
    avatar.AddChild(stuck, Avatar::kBallSlot);
    ASSERT_EQ(avatar.GetCarriedBall(), stuck);
    player->Controls().HandleObjectAction(76);
    EXPECT_EQ(avatar.GetCarriedBall(), stuck);
    EXPECT_EQ(host.centerMessages, std::vector<std::string>{"@BallNoDrop|2000"});
    // The refused ball is still in the ball slot and has to be taken out by hand before the next
    // one can be carried.
    avatar.RemoveChild(stuck);
    GameObject* ball = Make("plain_ball", 862);
    ASSERT_NE(ball, nullptr);
    avatar.AddChild(ball, Avatar::kBallSlot);
    ASSERT_EQ(avatar.GetCarriedBall(), ball);
    player->Controls().HandleObjectAction(76);
    EXPECT_EQ(ball->GetParent(), nullptr);
    EXPECT_EQ(avatar.GetCarriedBall(), nullptr);
    // The ball was made without a position, so 7 and 8 can only come from the player who put it
    // down.
    EXPECT_FLOAT_EQ(ball->GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(ball->GetPosition().y, 8.0f);
    // Online the server is asked and the ball stays until it answers.
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    UpstreamCapture upstream{host};
    game->SetHost(&upstream.host);
    avatar.AddChild(ball, Avatar::kBallSlot);
    player->Controls().HandleObjectAction(76);
    // The same action that emptied the slot offline leaves the ball in it here; one request,
    // matched down to its action code, is the whole effect checked.
    EXPECT_EQ(avatar.GetCarriedBall(), ball);
    EXPECT_EQ(upstream.Sent("GenericActionMessage(167): actionCode=11").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    game->SetHost(&host);
}

}  // namespace
