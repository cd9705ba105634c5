// The battle-frame viewer in the HUD over the sample markup: the trunk grid
// sized to the frame's cells, the arm mounts (a single-seat frame's gunner
// mount greyed out), the destroy and clear buttons and console commands,
// and how a use of the frame at its terminal opens it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/InventoryTestSupport.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/terminals/BFMTerminalUI.h"
#include "knclient/terminals/BFMViewerUI.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIRectangle.h"
#include "ui/widgets/UIText.h"

namespace bfmviewertest {

using testpeer::Bytes;
using testpeer::TestPeer;

// Gives the bytes a message takes on the wire, to compare with what the link's server received.
// Taking the message by value lets a test pass a temporary and still hand Serialise a named
// object.
template <class Message>
Bytes Wire(Message message) {
    return TestPeer::Serialise(message);
}

// Record keys for a frame with a ten by five trunk. The weapon points are numbered from one here,
// while GetMountGrid counts from zero: weaponpoint1, "left", is mount grid 0 and weaponpoint3,
// "gun", is mount grid 2.
objtest::TestObjectDatabase::Keys FrameKeys(bool gunner) {
    objtest::TestObjectDatabase::Keys keys = {
        {"type", "framevehicle"},         {"inventory_x_dim", "10"},
        {"inventory_y_dim", "5"},         {"mountpoint1_name", "pilot"},
        {"mountpoint1_isdriver", "true"}, {"mountpoint1_weaponmountpointindexes", "1 2"},
        {"weaponpoint1_name", "left"},    {"weaponpoint2_name", "right"}};
    // The third weapon point comes only with the gunner's mount, so a record without a gunner has
    // two weapon points and its viewer has no mount grid 2.
    if (gunner) {
        keys.insert(keys.end(), {{"mountpoint2_name", "gunner"},
                                 {"mountpoint2_weaponmountpointindexes", "3"},
                                 {"weaponpoint3_name", "gun"}});
    }
    return keys;
}

class BFMViewerUITest : public hudtest::InventoryFixture {
protected:
    // Slot of the trunk's top left cell. With ten columns, column x of row y is kTrunkFirst + 10 *
    // y + x.
    static constexpr uint32_t kTrunkFirst = Vehicle::kTrunkFirstSlot;

    BFMViewerUITest() {
        // The weapon names try the arm endings, "gun_leftover" being the one with "_left" in its
        // middle. The crate covers two by two cells and may go into a trunk; the relic fits in one
        // cell but may not.
        objects.AddRecords({{"walker", FrameKeys(true)},
                            {"walker_solo", FrameKeys(false)},
                            {"frame_bay", {{"type", "bfm_terminal"}}},
                            {"abc_left", {{"type", "weapon"}}},
                            {"abc_right", {{"type", "weapon"}}},
                            {"cannon", {{"type", "weapon"}}},
                            {"gun_leftover", {{"type", "weapon"}}},
                            {"crate2",
                             {{"type", "inventoryobject"},
                              {"icon_width", "2"},
                              {"icon_height", "2"},
                              {"allowed_in_trunk", "true"}}},
                            {"relic",
                             {{"type", "inventoryobject"},
                              {"icon_width", "1"},
                              {"icon_height", "1"},
                              {"allowed_in_trunk", "false"}}}});
        InstallTerminalScreens(*hud);
    }
    // A destructor's body runs before the members go, so the game is back on the fixture's host
    // while the link still exists.
    ~BFMViewerUITest() override { game->SetHost(&host); }

    // EXPECT is used because the fatal ASSERT macros only work in functions returning void. A
    // record of another type gives null, which the caller gets back.
    FrameVehicle* Frame(const char* type, uint16_t guid) {
        auto* frame = dynamic_cast<FrameVehicle*>(objects.Create(type, guid));
        EXPECT_NE(frame, nullptr) << type;
        return frame;
    }
    // Mounts a weapon on the weapon point named in the frame's record, such as "left". The parent
    // check is what shows that the frame took it, since AddChild's own outcome isn't looked at.
    GameObject* Arm(FrameVehicle* frame, const char* type, uint16_t guid, const char* mount) {
        GameObject* weapon = objects.Create(type, guid);
        EXPECT_NE(weapon, nullptr) << type;
        if (weapon != nullptr) {
            frame->AddChild(weapon, frame->GetSlotIndexByName(InternName(mount)));
            EXPECT_EQ(weapon->GetParent(), frame) << type << " on " << mount;
        }
        return weapon;
    }
    // Puts an item into an absolute slot of the frame, so callers add kTrunkFirst to the cell's
    // number. For an item larger than one cell the slot is that of its top left cell.
    InventoryObject* Stow(GameObject* frame, const char* type, uint16_t guid, uint32_t slot) {
        auto* item = dynamic_cast<InventoryObject*>(objects.Create(type, guid));
        EXPECT_NE(item, nullptr) << type;
        if (item != nullptr) {
            frame->AddChild(item, slot);
            EXPECT_EQ(item->GetParent(), frame) << type << " in slot " << slot;
        }
        return item;
    }
    // Null comes back both when the HUD opens nothing and when it opens a view of another class,
    // so callers assert on it. The tests expect the page at the point given here.
    BFMViewerUI* Open(GameObject* frame) {
        const UIPoint at(50, 100);
        return dynamic_cast<BFMViewerUI*>(
            hud->OpenObjectView(frame, HUDView::kModeBattleFrame, &at));
    }
    // Closing and purging are two steps. A test reads what it needs from the viewer before this
    // call and asks only the HUD afterwards.
    void Close() {
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
    // Hands the message straight to the viewer as if the widget had sent it. It does not set the
    // manager's last mouse coordinate; a test that depends on that calls PointAt first.
    static void Mouse(BFMViewerUI* viewer, UIWidget* widget, UIMessage::Kind kind, UIPoint at) {
        UIMessage message;
        message.kind = kind;
        message.location = at;
        (void)viewer->OnMessage(widget, message);
    }
    // Sets the manager's last mouse coordinate to a point inside the widget. FindDropTarget takes
    // no point of its own, so the tests place the mouse with this before asking it.
    static void PointAt(const UIWidget* widget, UIPoint offset) {
        const UIPoint at = widget->GetWorldLocation();
        UIManager::GetInstance()->SetLastMouseCoord(UIPoint(at.x + offset.x, at.y + offset.y));
    }
    static std::string Key(const UIBaseObject* row, const char* key) {
        std::string value;
        return row != nullptr && row->GetPropertyNarrow(key, value) ? value : "<none>";
    }
    // Null unless the grid exists, has a data source and holds exactly one row, so a test
    // asserting on the result also checks that no second row is there.
    static const UIData* OnlyRow(const UIGrid* grid) {
        UIDataSource* rows = grid != nullptr ? grid->GetDataSource() : nullptr;
        return rows != nullptr && rows->GetChildCount() == 1 ? rows->GetChildByIndex(0) : nullptr;
    }

    // Only a test that calls Connect talks to the test world server; the others run offline, where
    // the viewer's commands act on the objects directly.
    peertest::WorldLink link{&host, clock};
};

TEST_F(BFMViewerUITest, ASingleSeatFrameGreysTheGunnerAndTheTrunkFitsItsCells) {
    // The colour the markup's white header turns to, as the text writes it.
    UIRef<UIText> grey = MakeUIRef<UIText>();
    // A scratch text turns the colour into the same written form as the header's property, so the
    // test does not depend on how colours are spelled.
    grey->SetTextColor(UIColor(128, 128, 128, 255));
    const std::string greyText = Key(grey.Get(), "TextColor");
    struct Case {
        const char* record;
        bool single;
    };
    // The first frame is not deleted before the second is made, so each gets a guid of its own.
    uint16_t guid = 100;
    for (const Case& c : {Case{"walker", false}, Case{"walker_solo", true}}) {
        SCOPED_TRACE(c.record);
        FrameVehicle* frame = Frame(c.record, guid++);
        BFMViewerUI* viewer = Open(frame);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->IsSingleSeat(), c.single);
        ASSERT_NE(viewer->GetGunnerHeader(), nullptr);
        // Comparing the match with c.single checks both directions: the single-seat frame's header
        // must be grey and the other one's must not be.
        EXPECT_EQ(Key(viewer->GetGunnerHeader(), "TextColor") == greyText, c.single);
        ASSERT_NE(viewer->GetGunnerMountRect(), nullptr);
        EXPECT_EQ(viewer->GetGunnerMountRect()->IsVisible(), !c.single);
        // A weapon point the frame lacks has no grid at all, unlike an unarmed one, whose grid
        // exists and is empty.
        EXPECT_EQ(viewer->GetMountGrid(2) == nullptr, c.single);
        EXPECT_NE(viewer->GetMountGrid(0), nullptr);
        EXPECT_NE(viewer->GetMountGrid(1), nullptr);
        // Ten by five cells of 24 pixels and the closing line, centred.
        UIGrid* trunk = viewer->GetTrunkGrid();
        ASSERT_NE(trunk, nullptr);
        EXPECT_EQ(trunk->GetCellCount(), UIPoint(10, 5));
        // Ten cells of 24 pixels plus one for the closing line make 241, and five cells plus one
        // make 121.
        EXPECT_EQ(trunk->GetSize(), UIPoint(241, 121));
        EXPECT_EQ(trunk->GetLocation().x, (viewer->GetPage()->GetSize().x - 241) / 2);
        EXPECT_EQ(viewer->GetPage()->GetLocation(), UIPoint(50, 100));
        EXPECT_TRUE(viewer->GetPage()->IsVisible());
        EXPECT_EQ(hud->GetOpenContainerViewer(), viewer);
        Close();
        EXPECT_EQ(hud->GetOpenContainerViewer(), nullptr);
    }
}

// FillMountGrid names the row after the weapon's record without a trailing "_left" or "_right".
// Only the ending counts: "gun_leftover" contains "_left" but keeps its whole name.
TEST_F(BFMViewerUITest, AMountWeaponsRowDropsItsArmEnding) {
    struct Case {
        const char* record;
        const char* name;
    };
    const Case cases[] = {
        {"abc_left", "abc"},
        {"abc_right", "abc"},
        {"cannon", "cannon"},
        {"gun_leftover", "gun_leftover"},
    };
    uint16_t guid = 200;
    // The same source is filled for every case, so a count of one each time shows that a fill
    // replaces the earlier row and does not add to it.
    UIRef<UIDataSource> rows = MakeUIRef<UIDataSource>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        GameObject* weapon = objects.Create(c.record, guid++);
        ASSERT_NE(weapon, nullptr);
        BFMViewerUI::FillMountGrid(rows.Get(), weapon);
        ASSERT_EQ(rows->GetChildCount(), 1);
        const UIData* row = rows->GetChildByIndex(0);
        EXPECT_EQ(row->GetName(), c.name);
        EXPECT_EQ(Key(row, "tooltip"), std::string("@") + c.name);
        EXPECT_EQ(Key(row, "L"), "0,0");
        EXPECT_EQ(Key(row, "guid"), std::to_string(weapon->GetGuid()));
        EXPECT_EQ(Key(row, "isDestroyed"), "false");
    }
    // An empty mount passes a null weapon, which must clear the row left by the last case.
    BFMViewerUI::FillMountGrid(rows.Get(), nullptr);
    EXPECT_EQ(rows->GetChildCount(), 0);
}

TEST_F(BFMViewerUITest, TheMountGridsFollowTheFramesWeapons) {
    FrameVehicle* frame = Frame("walker", 100);
    GameObject* left = Arm(frame, "abc_left", 200, "left");
    BFMViewerUI* viewer = Open(frame);
    ASSERT_NE(viewer, nullptr);
    const UIData* row = OnlyRow(viewer->GetMountGrid(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetName(), "abc");
    EXPECT_EQ(row->GetId(), left->GetGuid());
    // The right arm carries nothing, so its grid is there with no rows.
    EXPECT_EQ(viewer->GetMountGrid(1)->GetDataSource()->GetChildCount(), 0);
    // A weapon mounted while open shows at once.
    GameObject* gun = Arm(frame, "cannon", 201, "gun");
    // The row is looked up again after the mounting and not kept from before, as it comes from
    // another grid and the viewer may have refilled its sources.
    row = OnlyRow(viewer->GetMountGrid(2));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetId(), gun->GetGuid());
    // A press on a mount picks its weapon up.
    Mouse(viewer, viewer->GetMountGrid(0), UIMessage::LeftButtonDown, UIPoint(5, 5));
    EXPECT_EQ(drag->GetDraggedItem(), left);
    (void)drag->CancelDrag();
}

// No Connect is made here, so the objects themselves must go and no request is looked for. The
// first command may empty only the trunk; the second also takes the arms.
TEST_F(BFMViewerUITest, ClearingOfflineDestroysTheTrunkThenTheArmsLocally) {
    FrameVehicle* frame = Frame("walker", 100);
    // Slot 11 is column 1 of row 1, so the crate covers slots 11, 12, 21 and 22, and the medkit in
    // slot 5 lies clear of it in the first row.
    InventoryObject* crate = Stow(frame, "crate2", 200, kTrunkFirst + 11);  // four cells
    InventoryObject* medkit = Stow(frame, "medkit", 201, kTrunkFirst + 5);
    GameObject* left = Arm(frame, "abc_left", 202, "left");
    BFMViewerUI* viewer = Open(frame);
    ASSERT_NE(viewer, nullptr);
    // Accepts an object that is destroyed, on its way to being destroyed or merely taken out of
    // its parent, so the test does not depend on when the deletion is finished.
    auto gone = [](const GameObject* object) {
        return object->IsDestroyed() || object->IsBeingDestroyed() ||
               object->GetParent() == nullptr;
    };
    EXPECT_TRUE(parser.ExecuteText(BFMViewerUI::kClearTrunkCommandName));
    EXPECT_TRUE(gone(crate));
    EXPECT_TRUE(gone(medkit));
    EXPECT_FALSE(gone(left)) << "the trunk command leaves the arms alone";
    EXPECT_EQ(viewer->GetTrunkDataSource()->GetChildCount(), 0);
    EXPECT_TRUE(parser.ExecuteText(BFMViewerUI::kClearAllCommandName));
    EXPECT_TRUE(gone(left));
    EXPECT_EQ(viewer->GetMountGrid(0)->GetDataSource()->GetChildCount(), 0);
}

TEST_F(BFMViewerUITest, ClearLootAndCloseReachTheWorldServer) {
    ASSERT_TRUE(link.Connect(*game));
    FrameVehicle* frame = Frame("walker", 100);
    Stow(frame, "crate2", 200, kTrunkFirst + 11);
    Stow(frame, "medkit", 201, kTrunkFirst + 5);
    BFMViewerUI* viewer = Open(frame);
    ASSERT_NE(viewer, nullptr);
    // A right click on an empty cell loots nothing; on the crate it does.
    Mouse(viewer, viewer->GetTrunkGrid(), UIMessage::RightButtonDown, Cell(9, 4));
    // The crate starts at column 1, row 1, so this is its bottom right cell: a click on any
    // covered cell has to find the item, not just one on its first cell.
    Mouse(viewer, viewer->GetTrunkGrid(), UIMessage::RightButtonDown, Cell(2, 2));
    const std::vector<Bytes> loots = link.Received(LootItemMessage::kOpcode, 1);
    ASSERT_EQ(loots.size(), 1u);
    EXPECT_EQ(loots[0], Wire(LootItemMessage(200, 10)));
    EXPECT_TRUE(parser.ExecuteText(BFMViewerUI::kClearTrunkCommandName));
    // One request goes out per item, though the crate covers four cells. The crate's comes first
    // although the medkit lies in a lower slot, 5 against 11, so the order is not that of the
    // slots.
    const std::vector<Bytes> destroys = link.Received(RequestDestroyMessage::kOpcode, 2);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(destroys[0], Wire(RequestDestroyMessage(200)));
    EXPECT_EQ(destroys[1], Wire(RequestDestroyMessage(201)));
    viewer->OnButtonPressed(viewer->GetCloseButton());
    EXPECT_FALSE(hud->IsViewOpen(viewer));
    hud->PurgeClosedViews();
    // Pressing Close and purging the view together send the frame's release twice with the same
    // contents. The messages are read after both steps, so the test does not say which step sends
    // which.
    const std::vector<Bytes> unuses = link.Received(UnuseItemMessage::kOpcode, 2);
    ASSERT_EQ(unuses.size(), 2u);
    EXPECT_EQ(unuses[0], Wire(UnuseItemMessage(10, 100)));
    EXPECT_EQ(unuses[1], unuses[0]);
}

TEST_F(BFMViewerUITest, TheTrunkTakesWhatMayRideInTrunksAndTheDestroyButtonEndsADrag) {
    FrameVehicle* frame = Frame("walker", 100);
    InventoryObject* relic = Carry("relic", 300, kFirst);
    InventoryObject* crate = Carry("crate2", 301, kFirst + 2);
    BFMViewerUI* viewer = Open(frame);
    ASSERT_NE(viewer, nullptr);
    struct Case {
        InventoryObject* item;
        bool dropped;
    };
    // The order matters: the crate is dropped and frees the drag for the relic, and the relic is
    // refused, which leaves it being dragged for the steps after the loop.
    for (const Case& c : {Case{crate, true}, Case{relic, false}}) {
        SCOPED_TRACE(c.item->GetGuid());
        drag->BeginDrag(c.item);
        Mouse(viewer, viewer->GetTrunkGrid(), UIMessage::MouseMove, Cell(9, 4));
        // A press while dragging is what drops the item. Column 9 of row 4 is the trunk's last
        // cell, where a two by two item would stick out on both sides.
        Mouse(viewer, viewer->GetTrunkGrid(), UIMessage::LeftButtonDown, Cell(9, 4));
        EXPECT_EQ(c.item->GetParent() == frame, c.dropped);
        // The crate lands at column 8, row 3, which is slot 10 * 3 + 8 = 38 of the trunk, so its
        // four cells end exactly at the corner.
        if (c.dropped) {
            // Over the last cell a 2 x 2 item moves left and up.
            EXPECT_EQ(c.item->GetSlotIndex(), kTrunkFirst + 10 * 3 + 8);
        }
    }
    // Still dragging the relic: over the destroy button it is highlighted,
    // and a press there destroys the relic.
    ASSERT_EQ(drag->GetDraggedItem(), relic);
    PointAt(viewer->GetDestroyButton(), UIPoint(5, 5));
    GameObject* object = nullptr;
    int32_t slot = 0;
    // The return value tells what kind of place the mouse is over; object and slot are filled in
    // for places that have them, as the mount check further down shows.
    EXPECT_EQ(viewer->FindDropTarget(object, slot), BFMViewerUI::kDestroyButton);
    // The message's own location is 0,0, so it is the coordinate set by PointAt that puts the
    // relic over the destroy button.
    Mouse(viewer, viewer->GetPage(), UIMessage::MouseMove, UIPoint(0, 0));
    Mouse(viewer, viewer->GetPage(), UIMessage::LeftButtonDown, UIPoint(0, 0));
    EXPECT_EQ(drag->GetDraggedItem(), nullptr);
    EXPECT_TRUE(relic->IsDestroyed() || relic->IsBeingDestroyed() || relic->GetParent() == nullptr);
    // With the drag over there is nothing left to destroy, while the crate dropped earlier still
    // lies in the trunk and keeps the clear button enabled.
    EXPECT_FALSE(viewer->GetDestroyButton()->IsEnabled());
    EXPECT_TRUE(viewer->GetClearTrunkButton()->IsEnabled());
    // Over a mount the target is the frame and the mount's number.
    drag->BeginDrag(crate);
    PointAt(viewer->GetMountGrid(1), UIPoint(5, 5));
    // The crate is no weapon, yet the mount is still reported: the target says where the mouse is,
    // not whether the item may go there.
    EXPECT_EQ(viewer->FindDropTarget(object, slot), BFMViewerUI::kMountSlot);
    EXPECT_EQ(object, frame);
    EXPECT_EQ(slot, 1);
    (void)drag->CancelDrag();
}

// The same use of the same frame has two outcomes, depending on whether the terminal's screen is
// already open, so the order of the calls is what is tested.
TEST_F(BFMViewerUITest, UsingAFrameAtItsTerminalOpensTheViewerBesideTheTerminal) {
    FrameVehicle* frame = Frame("walker", 100);
    GameObject* terminal = objects.Create("frame_bay", 101);
    ASSERT_NE(terminal, nullptr);
    HUDGameHudHost hudHost(*hud);
    // Without the terminal's screen the frame's trunk opens as any trunk.
    hudHost.Windows().OpenUseScreen(*player, *frame);
    EXPECT_EQ(dynamic_cast<BFMViewerUI*>(hud->GetOpenContainerViewer()), nullptr);
    EXPECT_TRUE(hud->IsInventoryOpen());
    // Closes the ordinary trunk view so that the counts of open views below start from nothing.
    Close();
    hudHost.Windows().OpenUseScreen(*player, *terminal);
    ASSERT_EQ(hud->GetOpenViewCount(), 1u);
    hudHost.Windows().OpenUseScreen(*player, *frame);
    EXPECT_EQ(hud->GetOpenViewCount(), 2u) << "the terminal and the frame";
    EXPECT_FALSE(hud->IsInventoryOpen());
    auto* viewer = dynamic_cast<BFMViewerUI*>(hud->GetOpenContainerViewer());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetMode(), HUDView::kModeBattleFrame);
    EXPECT_EQ(viewer->GetFrame(), frame);
    EXPECT_EQ(viewer->GetPage()->GetLocation(), UIPoint(50, 100));
    // The console command has to be registered once the viewer is open, also when it was opened
    // through a use and not by the fixture's Open.
    EXPECT_TRUE(parser.IsRegistered(InternName(BFMViewerUI::kClearTrunkCommandName)));
}

}  // namespace bfmviewertest
