// The HUD's player binding on the sample markup: which of the player's
// objects the HUD listens to, for which codes, as the player is chosen again,
// sits down in a vehicle and gets up, swaps what he holds and loses it; and
// the mount display of a player seated at an implant terminal.
#include <gtest/gtest.h>

#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/HUDVehicleSeats.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// The codes of each group of the binding.
constexpr uint32_t kPlayerCodes[] = {58, 44, 49, 53, 60, 55};
// The lists overlap in places, such as 58 for player and items or 34 for avatar and mounts. The
// counts are taken per object, though, and the two lists used on the player share no code, nor do
// the two used on a frame, so exactly one subscription per code is the right expectation.
constexpr uint32_t kAvatarCodes[] = {87,  137, 168, 147, 89,  90,  88,  91, 103, 158,
                                     26,  34,  37,  62,  64,  92,  109, 93, 110, 108,
                                     106, 134, 123, 161, 166, 167, 29,  30};
constexpr uint32_t kItemCodes[] = {38, 58, 207, 202, 201, 208};
constexpr uint32_t kMountCodes[] = {55, 34, 37, 60, 29, 30, 81, 75, 190};
constexpr uint32_t kFrameCodes[] = {269, 268, 270};

// Sets up the object types the tests seat, arm and mount, and counts the HUD's subscriptions on
// them. The binding is judged by those counts together with the held, mounted and watched objects
// the HUD reports.
class HUDPlayerBindingTest : public HUDFixture {
protected:
    // The weapon indexes of a seat say which weapon points its occupant controls. The buggy's
    // driver has its one gun; the walker's driver has the points left and right, while the point
    // named gun belongs to the gunner. The implant chair and the glider have the same seat and
    // console and differ in type alone, so the terminal test can show that the type decides.
    HUDPlayerBindingTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(),
                            {"buggy",
                             {{"type", "vehicle"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountpoint1_weaponmountpointindexes", "1"},
                              {"weaponpoint1_name", "gun"}}},
                            {"carrier", {{"type", "vehicle"}}},
                            {"walker_ar",
                             {{"type", "framevehicle"},
                              {"maxhealth", "100"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountpoint1_weaponmountpointindexes", "1 2"},
                              {"mountpoint2_name", "gunner"},
                              {"mountpoint2_weaponmountpointindexes", "3"},
                              {"weaponpoint1_name", "left"},
                              {"weaponpoint2_name", "right"},
                              {"weaponpoint3_name", "gun"}}},
                            {"implant_chair",
                             {{"type", "vehicle"},
                              {"mountpoint1_name", "seat"},
                              {"mountpoint1_isdriver", "true"},
                              {"equipmentmountpoint1_name", "console"}}},
                            {"glider",
                             {{"type", "flightvehicle"},
                              {"mountpoint1_name", "seat"},
                              {"mountpoint1_isdriver", "true"},
                              {"equipmentmountpoint1_name", "console"}}},
                            {"implant_console", {{"type", "implant_terminal_interface"}}},
                            {"cannon", {{"type", "weapon"}}},
                            {"rifle", {{"type", "weapon"}}},
                            {"medapp", {{"type", "applicator"}}},
                            {"clip", {{"type", "ammunition"}}}});
        // Each view opened gets a page of its own, named with a running number so that two views
        // never share a name.
        hud->ObjectViews().SetViewFactory([this](GameObject* object, int32_t mode) {
            const std::string name = "BindingView" + std::to_string(++made);
            return std::make_unique<TestView>(mode, object,
                                              AddPage(name.c_str(), UIRect(0, 0, 200, 100)));
        });
    }
    Vehicle* MakeVehicle(const char* type, uint16_t guid) {
        return hudtest::MakeActiveVehicle(objects, type, guid);
    }
    void Seat(Vehicle* vehicle, Avatar* avatar, const char* seat) {
        hudtest::SeatAvatar(vehicle, avatar, seat);
    }
    // Creates the object and hangs it in the slot that carries the point's name. The checks do not
    // stop the test, since gtest's stopping ones need a function returning void; a failed creation
    // therefore comes back as null.
    GameObject* Mount(Vehicle* vehicle, const char* type, uint16_t guid, const char* point) {
        GameObject* object = objects.Create(type, guid);
        EXPECT_NE(object, nullptr) << type;
        if (object != nullptr) {
            vehicle->AddChild(object, vehicle->GetSlotIndexByName(InternName(point)));
            EXPECT_EQ(object->GetParent(), vehicle) << point;
        }
        return object;
    }
    // How many times the HUD listens to each code of the object, as a list.
    std::vector<int32_t> Counts(GameObject* object, std::span<const uint32_t> codes) const {
        // The counts keep the order of the codes, so a failed comparison shows by its position
        // which code is missing or listened to twice.
        std::vector<int32_t> out;
        for (const uint32_t code : codes) {
            out.push_back(Subscriptions(*hud, object, code));
        }
        return out;
    }
    // The expected side of such a comparison: the same count n for each code of the group.
    static std::vector<int32_t> All(std::span<const uint32_t> codes, int32_t n) {
        return std::vector<int32_t>(codes.size(), n);
    }

    int made = 0;
};

TEST_F(HUDPlayerBindingTest, ThePlayerChosenAgainIsListenedToOncePerCode) {
    Avatar* player = MakePlayer(10);
    Weapon* rifle = gametest::ArmHolder(objects, *player, "rifle", 50);
    player->SetHeldObject(rifle);
    // The rifle was put in his hands after he became the player, so the HUD can know it only by
    // having followed the change.
    EXPECT_EQ(hud->GetHeldObject(), rifle);
    EXPECT_EQ(hud->GetHeldWeapon(), rifle);

    // The hub's choice, the HUD's own and the hub's again.
    hud->SetPlayerObject(player);
    hud->SetPlayerObject(player);
    // Choosing the same player repeatedly must not add up. A second subscription to a code would
    // have its message handled twice, and a single release would leave one behind.
    game->SetPlayerObject(player, 0, 0);
    EXPECT_EQ(hud->GetPlayerObject(), player);
    EXPECT_EQ(Counts(player, kPlayerCodes), All(kPlayerCodes, 1));
    EXPECT_EQ(Counts(player, kAvatarCodes), All(kAvatarCodes, 1));
    EXPECT_EQ(Counts(rifle, kItemCodes), All(kItemCodes, 1));
    EXPECT_EQ(hud->GetWatchedObjects(), std::vector<GameObject*>{rifle});
    EXPECT_EQ(hud->GetHeldObject(), rifle);
    // Codes of no group are not listened to; no other soldier is.
    EXPECT_EQ(Subscriptions(*hud, player, Avatar_ImplantStateChanged), 0);
    // Created but not chosen, so nothing may be subscribed on him yet.
    auto* other = static_cast<Avatar*>(objects.Create("avatar", 11));
    EXPECT_EQ(Counts(other, kAvatarCodes), All(kAvatarCodes, 0));

    // Another player: the first is let go entirely.
    game->SetPlayerObject(other, 0, 0);
    // Letting go covers the rifle as well as the first player himself. The new one carries
    // nothing, so the held object is null and not the rifle left over from before.
    EXPECT_EQ(Counts(player, kPlayerCodes), All(kPlayerCodes, 0));
    EXPECT_EQ(Counts(player, kAvatarCodes), All(kAvatarCodes, 0));
    EXPECT_EQ(Counts(rifle, kItemCodes), All(kItemCodes, 0));
    EXPECT_EQ(Counts(other, kPlayerCodes), All(kPlayerCodes, 1));
    EXPECT_EQ(hud->GetHeldObject(), nullptr);
    // Choosing nobody is a valid choice and must release the last player just as completely.
    game->SetPlayerObject(nullptr, 0, 0);
    EXPECT_EQ(Counts(other, kAvatarCodes), All(kAvatarCodes, 0));
    EXPECT_TRUE(hud->GetWatchedObjects().empty());
}

TEST_F(HUDPlayerBindingTest, SeatedTheVehicleItsCarrierAndTheSeatsGunAreWatchedUntilHeGetsUp) {
    Avatar* player = MakePlayer(10);
    Weapon* rifle = gametest::ArmHolder(objects, *player, "rifle", 50);
    player->SetHeldObject(rifle);
    Vehicle* carrier = MakeVehicle("carrier", 20);
    Vehicle* buggy = MakeVehicle("buggy", 21);
    // The buggy itself rides in the carrier, so the player's seat has two vehicles above it and
    // the HUD has to follow both.
    ASSERT_TRUE(buggy->SetParent(carrier, 0));
    // Mounted before he sits down, so the HUD must find the gun when he takes the seat; no later
    // mounting will announce it.
    GameObject* gun = Mount(buggy, "cannon", 22, "gun");

    Seat(buggy, player, "driver");
    EXPECT_EQ(hud->GetMountObject(), buggy);
    EXPECT_EQ(hud->GetMountParent(), carrier);
    EXPECT_EQ(Counts(buggy, kMountCodes), All(kMountCodes, 1));
    EXPECT_EQ(Counts(carrier, kMountCodes), All(kMountCodes, 1));
    // The frame codes are for frame vehicles only, and the buggy is a plain one.
    EXPECT_EQ(Counts(buggy, kFrameCodes), All(kFrameCodes, 0));
    // The seat's gun is what he holds now; the rifle is let go.
    EXPECT_EQ(hud->GetHeldObject(), gun);
    EXPECT_EQ(hud->GetHeldWeapon(), gun);
    EXPECT_EQ(Counts(gun, kItemCodes), All(kItemCodes, 1));
    EXPECT_EQ(Counts(rifle, kItemCodes), All(kItemCodes, 0));

    // Getting up lets go of both mounts and the gun; the rifle is back.
    buggy->RemoveChild(player);
    // Taking the player out of the vehicle is all the test does. The HUD has to notice it and go
    // back to the rifle, which he carried all along.
    EXPECT_EQ(hud->GetMountObject(), nullptr);
    EXPECT_EQ(hud->GetMountParent(), nullptr);
    EXPECT_EQ(Counts(buggy, kMountCodes), All(kMountCodes, 0));
    EXPECT_EQ(Counts(carrier, kMountCodes), All(kMountCodes, 0));
    EXPECT_EQ(Counts(gun, kItemCodes), All(kItemCodes, 0));
    EXPECT_EQ(hud->GetHeldObject(), rifle);
    EXPECT_EQ(Counts(rifle, kItemCodes), All(kItemCodes, 1));
    // The avatar's own codes were never touched.
    EXPECT_EQ(Counts(player, kAvatarCodes), All(kAvatarCodes, 1));
}

TEST_F(HUDPlayerBindingTest, AFramesArmsAreWatchedAndHisOwnArmMountedLaterIsHeld) {
    Avatar* player = MakePlayer(10);
    // Created by type name and cast, so a record that gave another class would stop the test here.
    auto* frame = dynamic_cast<FrameVehicle*>(MakeVehicle("walker_ar", 11));
    ASSERT_NE(frame, nullptr);
    // Sits on the third weapon point, which the record gives to the gunner's seat.
    GameObject* gun = Mount(frame, "cannon", 22, "gun");
    Seat(frame, player, "driver");
    EXPECT_EQ(Counts(frame, kFrameCodes), All(kFrameCodes, 1));
    EXPECT_EQ(Counts(frame, kMountCodes), All(kMountCodes, 1));
    // The gunner's gun is watched though nobody sits behind it; the pilot
    // holds nothing yet.
    EXPECT_EQ(Counts(gun, kItemCodes), All(kItemCodes, 1));
    // Watching and holding are separate: a frame's arms are all watched, but only one that belongs
    // to the player's own seat can become what he holds.
    EXPECT_EQ(hud->GetHeldObject(), nullptr);

    // Mounted while he is already seated, so this time the HUD learns of the arm from the frame
    // and not from the sitting down.
    GameObject* left = Mount(frame, "cannon", 23, "left");
    EXPECT_EQ(Counts(left, kItemCodes), All(kItemCodes, 1));
    EXPECT_EQ(hud->GetHeldObject(), left);
    // The second arm is watched; the first stays held.
    GameObject* right = Mount(frame, "cannon", 24, "right");
    EXPECT_EQ(Counts(right, kItemCodes), All(kItemCodes, 1));
    // Both arms belong to the driver's seat, so the choice goes to the one held already; a newly
    // mounted arm does not displace it.
    EXPECT_EQ(hud->GetHeldObject(), left);

    frame->RemoveChild(player);
    // Getting up must release all three, the gunner's gun included, although he never held that
    // one or the right arm.
    for (GameObject* arm : {gun, left, right}) {
        EXPECT_EQ(Counts(arm, kItemCodes), All(kItemCodes, 0));
    }
    EXPECT_EQ(Counts(frame, kFrameCodes), All(kFrameCodes, 0));
}

TEST_F(HUDPlayerBindingTest, AToolsEndLetsGoOfItAndTheNextCarriedOneIsHeld) {
    Avatar* player = MakePlayer(10);
    Weapon* rifle = gametest::ArmHolder(objects, *player, "rifle", 50);
    GameObject* medapp = objects.Create("medapp", 60);
    ASSERT_NE(medapp, nullptr);
    // Goes into slot 1 as something he carries, beside the rifle and not in place of it.
    player->AddChild(medapp, 1);
    player->SetHeldObject(rifle);
    player->SetHeldObject(medapp);
    // Changing to another carried tool does not end the watch on the first; the list has them in
    // the order they were held. This differs from taking a seat with a gun, where the rifle is let
    // go.
    EXPECT_EQ(hud->GetWatchedObjects(), (std::vector<GameObject*>{rifle, medapp}));
    // An applicator counts as the held weapon too, and the heal or repair message below depends on
    // what is held.
    EXPECT_EQ(hud->GetHeldWeapon(), medapp);
    // Holding the applicator, nothing to heal says so (the HUD knew no held
    // tool before, and asked it the wrong question: always repair).
    hud->ShowNoHealOrRepairRequired();
    EXPECT_EQ(hud->GetCentreMessageText()->GetLocalText(),
              StringTable::GetInstance().Lookup("@NoHealRequired"));

    // It goes away: let go of, and the rifle he still carries is held.
    Notify(medapp, GameObject_Deleting);
    // Only the deleting message is sent; the object itself is still there, so its subscriptions
    // can be counted afterwards. The HUD must release it on the message, since a real deletion
    // leaves nothing to release later.
    EXPECT_EQ(Counts(medapp, kItemCodes), All(kItemCodes, 0));
    EXPECT_EQ(hud->GetHeldObject(), rifle);
    EXPECT_EQ(hud->GetPlayerObject(), player);
    // The same call now gives the repair text, because the rifle is no applicator. The answer thus
    // follows the change of the held object.
    hud->ShowNoHealOrRepairRequired();
    EXPECT_EQ(hud->GetCentreMessageText()->GetLocalText(),
              StringTable::GetInstance().Lookup("@NoRepairRequired"));

    // The player's object going away lets go of everything.
    Notify(player, GameObject_Deleting);
    // The player's end is announced in the same way, and nothing he carried may stay subscribed,
    // although the rifle itself has not gone.
    EXPECT_EQ(hud->GetPlayerObject(), nullptr);
    EXPECT_EQ(hud->GetHeldObject(), nullptr);
    EXPECT_EQ(Counts(rifle, kItemCodes), All(kItemCodes, 0));
    EXPECT_EQ(Counts(player, kAvatarCodes), All(kAvatarCodes, 0));
}

TEST_F(HUDPlayerBindingTest, ANewPlayerSeatedAtAnImplantTerminalSeesItsScreen) {
    // A null mounted name stands for a vehicle whose equipment point is left empty.
    struct Case {
        const char* vehicle;
        const char* mounted;
        bool screen;
    };
    const Case cases[] = {
        {"implant_chair", "implant_console", true},
        // An aircraft's console, or a plain vehicle, opens nothing.
        {"glider", "implant_console", false},
        {"implant_chair", nullptr, false},
    };
    // Runs on across the cases, so that objects of an earlier case, which are not removed, never
    // share a number with new ones: the first case takes 100 to 102 and the second starts at 103.
    uint16_t guid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vehicle) + (c.mounted != nullptr ? " with console" : ""));
        // Closes the view left by the case before, so the count of open views below belongs to
        // this case alone.
        hud->CloseAllObjectViews();
        Vehicle* chair = MakeVehicle(c.vehicle, guid++);
        GameObject* console = nullptr;
        if (c.mounted != nullptr) {
            // The console goes on an equipment point and not on a weapon point, so its slot is
            // taken from the mount point found by name. The point must exist before its index is
            // read.
            VehicleEquipmentMountPoint* point = chair->FindEquipmentMountByName("console");
            ASSERT_NE(point, nullptr);
            console = objects.Create(c.mounted, guid++);
            ASSERT_NE(console, nullptr);
            chair->AddChild(console, static_cast<uint32_t>(point->mSlotIndex));
            ASSERT_EQ(console->GetParent(), chair);
        }
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid++));
        // He is seated first and chosen as the player afterwards. There is no sitting down for the
        // HUD to hear of, so the terminal's screen has to open from the seat he is found in when
        // the binding is made.
        Seat(chair, avatar, "seat");
        game->SetPlayerObject(avatar, 0, 0);
        EXPECT_EQ(hud->GetOpenViewCount(), c.screen ? 1u : 0u);
        if (console != nullptr) {
            // Checked for the glider too: its console must have no view of its own, beyond the
            // open count being zero.
            EXPECT_EQ(hud->HasObjectView(console), c.screen);
        }
        if (c.screen) {
            // The view belongs to the console and not to the chair, and must have been opened in
            // terminal mode.
            HUDView* view = hud->FindObjectView(console);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetMode(), HUDView::kModeTerminal);
        }
    }
}

}  // namespace
}  // namespace hudtest
