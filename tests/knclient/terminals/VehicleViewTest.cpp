// The key card over the sample markup: the rows of a carrier's seats and
// cargo bays, the access boxes, and the kick, access and deconstruct
// requests as the loopback test peer's world server receives them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knclient/terminals/VehicleView.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIListbox.h"

namespace vehicleviewtest {

using testpeer::Bytes;
using testpeer::TestPeer;

template <class Message>
Bytes Wire(Message message) {
    return TestPeer::Serialise(message);
}

class VehicleViewTest : public hudtest::HUDFixture {
protected:
    // The carrier's rows: driver, gunner, passenger, then its two bays.
    enum Row : int32_t { kDriverRow, kGunnerRow, kPassengerRow, kFirstBayRow, kSecondBayRow };

    VehicleViewTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(),
                            gametest::DrivenJeepRecord(),
                            {"manned_turret",
                             {{"type", "vehicle"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"}}},
                            {"carrier",
                             {{"type", "flightvehicle"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountpoint2_name", "gunner"},
                              {"mountpoint2_isgunner", "true"},
                              {"mountpoint2_weaponmountpointindexes", "1"},
                              {"weaponpoint1_name", "turret"},
                              {"mountpoint3_name", "rear"},
                              {"cargomountpoint1_name", "bay"},
                              {"cargomountpoint2_name", "bay2"}}}});
        player = MakePlayer(10);
        rider = static_cast<Avatar*>(objects.Create("avatar", 11));
        carrier = static_cast<::Vehicle*>(objects.Create("carrier", 50));
        jeep = static_cast<::Vehicle*>(objects.Create("jeep", 51));
        InstallTerminalScreens(*hud);
    }
    ~VehicleViewTest() override { game->SetHost(&host); }

    // The player drives the carrier with a rider in the back and the jeep in
    // its first bay.
    void Board() {
        carrier->AddChild(player, 0);
        carrier->AddChild(rider, 2);
        VehicleCargoMountPoint* bay = Bay(0);
        ASSERT_NE(bay, nullptr);
        bay->mCargo = jeep;
        player->SetControlledVehicle(carrier);
    }
    // The carrier's bay k (its cargo mounts follow the seats' and weapons'
    // slots).
    VehicleCargoMountPoint* Bay(int32_t k) {
        for (size_t n = 0; n < carrier->GetCargoMountSlotCount(); ++n) {
            VehicleCargoMountPoint* mount = carrier->GetCargoMount(static_cast<int32_t>(n));
            if (mount != nullptr && k-- == 0) {
                return mount;
            }
        }
        return nullptr;
    }
    VehicleView* Open() {
        return dynamic_cast<VehicleView*>(hud->OpenObjectView(player, HUDView::kModeVehicle));
    }
    static std::string Key(UIDataSource* rows, int32_t row, const char* key) {
        auto* data = rows != nullptr ? rows->GetChildByIndex(row) : nullptr;
        std::string value;
        return data != nullptr && data->GetPropertyNarrow(key, value) ? value : "<none>";
    }
    static void Select(VehicleView& view, int32_t row) {
        view.GetOccupantsListbox()->SetSelectedItemIndex(row);
        view.OnListboxSelect(view.GetOccupantsListbox());
    }
    static void ChooseGroup(VehicleView& view, int32_t row) {
        view.GetAccessTypeDropdown()->SetSelectedItemIndex(row);
        view.OnDropdownboxSelect(view.GetAccessTypeDropdown());
    }
    // Which of the four boxes are set, as levels 0..3.
    static std::vector<int32_t> SetBoxes(const VehicleView& view) {
        std::vector<int32_t> set;
        for (int32_t level = 0; level < 4; ++level) {
            if (view.GetAccessBox(level)->IsChecked()) {
                set.push_back(level);
            }
        }
        return set;
    }

    Avatar* player = nullptr;
    Avatar* rider = nullptr;
    ::Vehicle* carrier = nullptr;
    ::Vehicle* jeep = nullptr;
    peertest::WorldLink link{&host, clock};
};

TEST_F(VehicleViewTest, RowsListTheSeatsThenTheBays) {
    Board();
    VehicleView* view = Open();
    ASSERT_NE(view, nullptr);
    UIDataSource* rows = view->GetOccupants();
    ASSERT_EQ(rows->GetChildCount(), 5);
    struct Case {
        int32_t row;
        const char* icon;
        const char* size;
        const char* location;
        bool empty;
    };
    const Case cases[] = {
        {kDriverRow, "driver", "16,16", "10,2", false},
        {kGunnerRow, "gunner", "27,16", "4,2", true},
        {kPassengerRow, "passenger", "17,16", "12,2", false},
        {kFirstBayRow, "vehicle", "30,17", "2,5", false},
        {kSecondBayRow, "vehicle", "30,17", "2,5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Key(rows, c.row, "Icon"), c.icon);
        EXPECT_EQ(Key(rows, c.row, "Size"), c.size);
        EXPECT_EQ(Key(rows, c.row, "Location"), c.location);
        EXPECT_EQ(Key(rows, c.row, "DisplayName") == "(empty)", c.empty);
    }
    // The card opens on the driver's group, its level shown.
    EXPECT_EQ(view->GetAccessGroup(), 1);
    EXPECT_EQ(SetBoxes(*view), std::vector<int32_t>{carrier->GetPermission(1)});
}

TEST_F(VehicleViewTest, WithoutAVehicleOrWithATurretTheCardDoesNotStay) {
    GameObject* turret = objects.Create("manned_turret", 60);
    for (GameObject* controlled : {static_cast<GameObject*>(nullptr), turret}) {
        SCOPED_TRACE(controlled != nullptr ? "turret" : "none");
        player->SetControlledVehicle(controlled);
        EXPECT_EQ(Open(), nullptr);
        EXPECT_EQ(hud->GetOpenViewCount(), 0u);
    }
    // The key that shows the card does the same.
    hud->ToggleOwnAvatarView();
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
    // A vehicle the card shows that goes closes it at the next refresh.
    player->SetControlledVehicle(carrier);
    VehicleView* view = Open();
    ASSERT_NE(view, nullptr);
    player->SetControlledVehicle(nullptr);
    EXPECT_FALSE(hud->IsViewOpen(view));
}

TEST_F(VehicleViewTest, DeconstructIsOfferedOnlyWhileTheDriverSeatIsEmpty) {
    Board();
    VehicleView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetDeconstructButton()->IsEnabled());
    carrier->RemoveChild(player);
    EXPECT_TRUE(view->GetDeconstructButton()->IsEnabled());
    EXPECT_EQ(Key(view->GetOccupants(), kDriverRow, "DisplayName"), "(empty)");
    // A passenger coming or going leaves it as it is.
    carrier->RemoveChild(rider);
    EXPECT_TRUE(view->GetDeconstructButton()->IsEnabled());
    carrier->AddChild(player, 0);
    EXPECT_FALSE(view->GetDeconstructButton()->IsEnabled());
}

TEST_F(VehicleViewTest, AccessChoicesAreSentOnceAndShownWithoutBeingSentAgain) {
    ASSERT_TRUE(link.Connect(*game));
    Board();
    VehicleView* view = Open();
    ASSERT_NE(view, nullptr);
    // All groups: no box is shown set; Squad goes to every group.
    ChooseGroup(*view, 0);
    EXPECT_TRUE(SetBoxes(*view).empty());
    view->GetAccessBox(VehicleView::kSquadAccess)->SetChecked(true);
    for (int32_t group = 1; group <= 4; ++group) {
        EXPECT_EQ(carrier->GetPermission(group), VehicleView::kSquadAccess) << group;
    }
    // Group 2 shows squad; Outfit goes to that group alone.
    ChooseGroup(*view, 2);
    EXPECT_EQ(SetBoxes(*view), std::vector<int32_t>{VehicleView::kSquadAccess});
    view->GetAccessBox(VehicleView::kOutfitAccess)->SetChecked(true);
    EXPECT_EQ(SetBoxes(*view), std::vector<int32_t>{VehicleView::kOutfitAccess});
    EXPECT_EQ(carrier->GetPermission(2), VehicleView::kOutfitAccess);
    // Showing the stored levels sends nothing.
    view->RefreshAccess();
    ChooseGroup(*view, 3);
    // A click on the set box keeps it set and sends its level again.
    ChooseGroup(*view, 2);
    view->GetAccessBox(VehicleView::kOutfitAccess)->SetChecked(false);
    EXPECT_EQ(SetBoxes(*view), std::vector<int32_t>{VehicleView::kOutfitAccess});
    const std::vector<Bytes> sent = link.Received(KorvaneAttributeMessage::kOpcode, 6);
    const std::vector<Bytes> expected = {
        Wire(KorvaneAttributeMessage(50, 12, 1)), Wire(KorvaneAttributeMessage(50, 10, 1)),
        Wire(KorvaneAttributeMessage(50, 11, 1)), Wire(KorvaneAttributeMessage(50, 13, 1)),
        Wire(KorvaneAttributeMessage(50, 11, 2)), Wire(KorvaneAttributeMessage(50, 11, 2))};
    // A message sent after them shows that no other came before it.
    link.comm.SendRequestDestroy(77);
    ASSERT_EQ(link.Received(RequestDestroyMessage::kOpcode, 1).size(), 1u);
    EXPECT_EQ(link.Found(KorvaneAttributeMessage::kOpcode), expected);
}

TEST_F(VehicleViewTest, KickTakesTheRowsSeatOrBayAndSparesTheDriver) {
    ASSERT_TRUE(link.Connect(*game));
    Board();
    VehicleView* view = Open();
    ASSERT_NE(view, nullptr);
    struct Case {
        int32_t row;
        bool enabled;
    };
    // The driver's row and the empty gunner's cannot be kicked.
    for (const Case& c :
         {Case{kDriverRow, false}, Case{kGunnerRow, false}, Case{kPassengerRow, true},
          Case{kFirstBayRow, true}, Case{kSecondBayRow, false}}) {
        SCOPED_TRACE(c.row);
        Select(*view, c.row);
        EXPECT_EQ(view->GetKickButton()->IsEnabled(), c.enabled);
        // Pressed anyway (a script may), an empty seat or bay sends nothing.
        if (c.row != kDriverRow) {
            view->OnButtonPressed(view->GetKickButton());
        }
    }
    // The bay row takes its own bay, not one past the list.
    const std::vector<Bytes> bays = link.Received(DismountVehicleCargoMsg::kOpcode, 1);
    ASSERT_EQ(bays.size(), 1u);
    EXPECT_EQ(bays[0], Wire(DismountVehicleCargoMsg(0, 51, 0, 0, 1)));
    link.comm.SendRequestDestroy(77);
    ASSERT_EQ(link.Received(RequestDestroyMessage::kOpcode, 1).size(), 1u);
    const std::vector<Bytes> riders = link.Found(DismountVehicleMsg::kOpcode);
    ASSERT_EQ(riders.size(), 1u);
    EXPECT_EQ(riders[0], Wire(DismountVehicleMsg(11, 0, 1)));
    EXPECT_EQ(link.Found(DismountVehicleCargoMsg::kOpcode).size(), 1u);
}

TEST_F(VehicleViewTest, DeconstructAsksTheServerAndCloses) {
    ASSERT_TRUE(link.Connect(*game));
    Board();
    carrier->RemoveChild(player);
    VehicleView* view = Open();
    ASSERT_NE(view, nullptr);
    view->OnButtonPressed(view->GetDeconstructButton());
    EXPECT_FALSE(hud->IsViewOpen(view));
    const std::vector<Bytes> sent = link.Received(RequestDestroyMessage::kOpcode, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Wire(RequestDestroyMessage(50)));
}

}  // namespace vehicleviewtest
