// The container viewer in the HUD over the sample markup: a vehicle's trunk
// and a locker's container, the drags it takes part in, and the requests the
// loopback test peer's world server receives from it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/InventoryTestSupport.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/terminals/ContainerViewerUI.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/WorldLink.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"

namespace containerviewertest {

using testpeer::Bytes;
using testpeer::TestPeer;

// The bytes of a message as the peer receives it.
template <class Message>
Bytes Wire(Message message) {
    // Expected messages pass through the same serialiser as the peer uses, so a comparison covers
    // every byte a message writes and not just its opcode.
    return TestPeer::Serialise(message);
}

// Tests create containers by record name, open them through the HUD with Open and drive the viewer
// by handing it grid messages through Mouse. The game objects, the HUD, the drag and the player
// come from the inventory fixture.
class ContainerViewerUITest : public hudtest::InventoryFixture {
protected:
    // Slot of a trunk's cell (0, 0). In the 10-wide hauler cell (x, y) is this plus y * 10 + x, so
    // cell (1, 1) is kTrunkFirst + 11 and cell (3, 0) is kTrunkFirst + 3.
    static constexpr uint32_t kTrunkFirst = Vehicle::kTrunkFirstSlot;

    ContainerViewerUITest() {
        // The tests count on these sizes: the two vehicles give grids of 10 x 5 and 6 x 3 cells,
        // crate2 covers four cells so that edges and repeated cells matter, and relic differs from
        // it in being barred from trunks.
        objects.AddRecords(
            {{"hauler", {{"type", "vehicle"}, {"inventory_x_dim", "10"}, {"inventory_y_dim", "5"}}},
             {"small_hauler",
              {{"type", "vehicle"}, {"inventory_x_dim", "6"}, {"inventory_y_dim", "3"}}},
             {"locker_box", {{"type", "locker_container"}}},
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
        // Done in the constructor, so that the screens are installed before a test's first Open.
        InstallTerminalScreens(*hud);
    }
    // Some tests build a HUDGameHudHost as a local, which is gone when the fixture is torn down.
    // The game gets the fixture's own host back here, while the base class that holds it is still
    // alive.
    ~ContainerViewerUITest() override { game->SetHost(&host); }

    // Gives null both when the HUD opens no view and when it opens one of another kind, so callers
    // assert on the result before using it. The view stays the HUD's: tests end it by closing and
    // purging, not by deleting it.
    ContainerViewerUI* Open(GameObject* container) {
        return dynamic_cast<ContainerViewerUI*>(
            hud->OpenObjectView(container, HUDView::kModeTerminal));
    }
    // An item of the record put into the container's slot.
    InventoryObject* Stow(GameObject* container, const char* type, uint16_t guid, uint32_t slot) {
        // The slot is the item's top left cell: crate2 at kTrunkFirst + 11 covers cells (1..2,
        // 1..2).
        auto* item = dynamic_cast<InventoryObject*>(objects.Create(type, guid));
        // A fatal ASSERT needs a function returning void, so this one only records the failure and
        // the null check below guards the rest.
        EXPECT_NE(item, nullptr) << type;
        if (item != nullptr) {
            container->AddChild(item, slot);
            // Shows that the container really took the item; otherwise a later click on its cell
            // would fail for a reason that is hard to see.
            EXPECT_EQ(item->GetParent(), container) << type << " in slot " << slot;
        }
        return item;
    }
    // Hands the message straight to the viewer as coming from its grid, without routing it through
    // the page. This name hides the fixture's own Mouse, which therefore has to be called with its
    // class name when a click is meant for the inventory.
    static void Mouse(ContainerViewerUI* viewer, UIMessage::Kind kind, UIPoint at) {
        UIMessage message;
        message.kind = kind;
        message.location = at;
        (void)viewer->OnMessage(viewer->GetGrid(), message);
    }
    // The page in the HUD markup that viewers are copied from. Moving it before an Open decides
    // where the next viewer appears.
    UIPage* Template() {
        return static_cast<UIPage*>(
            hudPage->GetObjectFromPathTyped(ContainerViewerUI::kPageName, UITypeId::Page));
    }

    // Stays offline until a test calls Connect. Tests that look at requests must connect first;
    // the others see what the viewer does locally.
    peertest::WorldLink link{&host, clock};
};

// A grid of n cells measures n * 24 + 1 pixels, so 10 x 5 cells give 241 x 121. The page changes
// by the same amount as its grid: 213 + (241 - 193) = 261 wide and 170 + (121 - 97) = 194 high.
// The small hauler shrinks it in the same way to 165 x 146.
TEST_F(ContainerViewerUITest, TheGridFitsTheContainerAndThePageStaysOnTheScreen) {
    // The sample page is 213 x 170 with a 193 x 97 grid of 24-pixel cells.
    struct Case {
        const char* record;
        // Where the template is put before opening; the three points after it are the expected
        // grid size, page size and page location. In the last case 900 + 261 would reach 1161, so
        // the page moves to 763, where 763 + 261 = 1024.
        UIPoint placed;
        UIPoint grid;
        UIPoint page;
        UIPoint at;
    };
    const Case cases[] = {
        {"hauler", UIPoint(50, 100), UIPoint(241, 121), UIPoint(261, 194), UIPoint(50, 100)},
        {"small_hauler", UIPoint(50, 100), UIPoint(145, 73), UIPoint(165, 146), UIPoint(50, 100)},
        // Past the right edge it ends exactly at it.
        {"hauler", UIPoint(900, 100), UIPoint(241, 121), UIPoint(261, 194), UIPoint(763, 100)},
    };
    UIPage* source = Template();
    ASSERT_NE(source, nullptr);
    // Kept to check in each round that the template's grid still has its 193 x 97. If a viewer
    // resized the template itself, the next case would start from the wrong size.
    auto* sourceGrid =
        static_cast<UIWidget*>(source->GetObjectFromPathTyped("Inventory", UITypeId::Grid));
    uint16_t guid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " at " + std::to_string(c.placed.x));
        // Must come before Open, since the viewer takes its place from the template as it opens.
        source->SetLocation(c.placed);
        // Containers of earlier rounds are not removed from the registry, so each round takes a
        // new guid.
        GameObject* trunk = objects.Create(c.record, guid++);
        ContainerViewerUI* viewer = Open(trunk);
        ASSERT_NE(viewer, nullptr);
        // Each viewer sizes a copy of its own.
        EXPECT_NE(viewer->GetPage(), source);
        EXPECT_EQ(sourceGrid->GetSize(), UIPoint(193, 97));
        EXPECT_EQ(viewer->GetGrid()->GetSize(), c.grid);
        EXPECT_EQ(viewer->GetPage()->GetSize(), c.page);
        EXPECT_EQ(viewer->GetPage()->GetLocation(), c.at);
        EXPECT_TRUE(viewer->GetPage()->IsVisible());
        EXPECT_EQ(hud->GetOpenContainerViewer(), viewer);
        hud->CloseAllObjectViews();
        // Closing only takes the view off the HUD's open list; the purge ends it. The viewer
        // pointer must not be used after this.
        hud->PurgeClosedViews();
        EXPECT_EQ(hud->GetOpenContainerViewer(), nullptr);
    }
}

// The HUD's open-viewer link: a viewer shown again takes it back, and one
// closing or going lets it be unless a later viewer holds it by now.
TEST_F(ContainerViewerUITest, OnlyTheViewerHoldingTheOpenLinkReleasesIt) {
    // The link passes from first to later, stays there while first closes, returns to first when
    // that is shown, survives the end of later, and is empty only after first closes as its
    // holder.
    ContainerViewerUI* first = Open(objects.Create("hauler", 100));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(hud->GetOpenContainerViewer(), first);
    // Built directly and not handed to the HUD, so the test decides when it ends. Construction
    // alone is enough to take the link.
    auto later =
        std::make_unique<ContainerViewerUI>(hud->Context(), objects.Create("small_hauler", 101));
    ASSERT_EQ(hud->GetOpenContainerViewer(), later.get());
    first->OnClose();
    EXPECT_EQ(hud->GetOpenContainerViewer(), later.get());
    EXPECT_TRUE(first->SetVisible(true));
    EXPECT_EQ(hud->GetOpenContainerViewer(), first);
    // The destructor must compare before it clears: first holds the link by now, and an
    // unconditional reset would lose the viewer that is on screen.
    later.reset();
    EXPECT_EQ(hud->GetOpenContainerViewer(), first);
    first->OnClose();
    EXPECT_EQ(hud->GetOpenContainerViewer(), nullptr);
}

TEST_F(ContainerViewerUITest, UsingATrunkOrALockerOpensItBesideTheInventory) {
    GameObject* trunk = objects.Create("hauler", 100);
    GameObject* locker = objects.Create("locker_box", 101);
    Stow(trunk, "crate2", 200, kTrunkFirst + 11);  // cell (1, 1)
    HUDGameHudHost hudHost(*hud);
    struct Case {
        GameObject* container;
        bool locker;
    };
    // Nothing is closed between the rounds. The count of two in the second round therefore also
    // shows that the locker took the trunk's place and did not open as a third view.
    for (const Case& c : {Case{trunk, false}, Case{locker, true}}) {
        SCOPED_TRACE(c.locker ? "locker" : "trunk");
        hudHost.Windows().OpenUseScreen(*player, *c.container);
        EXPECT_EQ(hud->GetOpenViewCount(), 2u) << "the container and the own inventory";
        EXPECT_TRUE(hud->IsInventoryOpen());
        auto* viewer = dynamic_cast<ContainerViewerUI*>(hud->GetOpenContainerViewer());
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->GetObject(), c.container);
        EXPECT_EQ(viewer->IsLockerContainer(), c.locker);
        EXPECT_EQ(viewer->GetPage()->GetLocation(), UIPoint(50, 100));
        std::u16string title;
        ASSERT_TRUE(viewer->GetPage()->GetProperty("TitleText.LocalText", title));
        EXPECT_EQ(title.empty(), !c.locker) << "only a locker names itself";
        // The trunk's crate covers four cells but is a single child of the data source: items are
        // counted, not cells.
        EXPECT_EQ(viewer->GetGridDataSource()->GetChildCount(), c.locker ? 0 : 1);
    }
}

TEST_F(ContainerViewerUITest, ADraggedItemTargetsCellsWhereItFits) {
    GameObject* trunk = objects.Create("hauler", 100);
    // Covers cells (3..4, 0..1), so the press on (4, 1) below hits its lower right cell and not
    // the one its slot names.
    InventoryObject* crate = Stow(trunk, "crate2", 200, kTrunkFirst + 3);  // cell (3, 0)
    ContainerViewerUI* viewer = Open(trunk);
    ASSERT_NE(viewer, nullptr);
    // Picking the crate up from its cell starts the drag.
    Mouse(viewer, UIMessage::LeftButtonDown, Cell(4, 1));
    ASSERT_EQ(drag->GetDraggedItem(), crate);
    struct Case {
        // The cell under the mouse, and below it the slot expected for the crate's top left cell.
        // (2, 1) gives 1 * 10 + 2 = 12. At (9, 4) a 2 x 2 item would stick out on both sides, so
        // it moves to (8, 3), which is 3 * 10 + 8 = 38.
        UIPoint cell;
        GameObject* container;
        int32_t slot;
    };
    const Case cases[] = {
        {UIPoint(2, 1), trunk, static_cast<int32_t>(kTrunkFirst) + 12},
        // Over the last column and the last row it moves left and up.
        {UIPoint(9, 0), trunk, static_cast<int32_t>(kTrunkFirst) + 8},
        {UIPoint(9, 4), trunk, static_cast<int32_t>(kTrunkFirst) + 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        // The mouse's cell becomes the item's top left one, wherever the item was gripped. At (2,
        // 1) the crate would overlap its old cell (3, 1), which does not count against it while it
        // is being dragged.
        Mouse(viewer, UIMessage::MouseMove, Cell(c.cell.x, c.cell.y));
        EXPECT_EQ(drag->GetDropTarget().mContainer, c.container);
        EXPECT_EQ(drag->GetDropTarget().mSlot, c.slot);
    }
    // Off the grid there is no target.
    Mouse(viewer, UIMessage::MouseMove, UIPoint(400, 300));
    // Both parts are reset, so the slot of the last case, kTrunkFirst + 38, cannot linger without
    // a container.
    EXPECT_EQ(drag->GetDropTarget().mContainer, nullptr);
    EXPECT_EQ(drag->GetDropTarget().mSlot, 0);
}

TEST_F(ContainerViewerUITest, OnlyItemsAllowedInTrunksAreDroppedIntoATrunk) {
    struct Case {
        const char* container;
        const char* item;
        bool dropped;
    };
    const Case cases[] = {
        {"hauler", "relic", false},
        {"hauler", "crate2", true},
        {"locker_box", "relic", true},
    };
    uint16_t guid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " into " + c.container);
        GameObject* container = objects.Create(c.container, guid++);
        InventoryObject* item = Carry(c.item, guid++, kFirst);
        ContainerViewerUI* viewer = Open(container);
        ASSERT_NE(viewer, nullptr);
        // Starts the drag directly, so that the case depends on the drop alone and not on a click
        // in the inventory.
        drag->BeginDrag(item);
        // The move sets the drop target and the press then puts the item down there. With nothing
        // being dragged the same press would pick an item up.
        Mouse(viewer, UIMessage::MouseMove, Cell(0, 0));
        Mouse(viewer, UIMessage::LeftButtonDown, Cell(0, 0));
        EXPECT_EQ(item->GetParent() == container, c.dropped);
        // A refused item stays on the drag and is not lost, so the drag has to be cancelled before
        // the next case begins its own.
        EXPECT_EQ(drag->GetDraggedItem() == nullptr, c.dropped);
        (void)drag->CancelDrag();
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
}

TEST_F(ContainerViewerUITest, LootClearAndCloseReachTheWorldServer) {
    ASSERT_TRUE(link.Connect(*game));
    GameObject* trunk = objects.Create("hauler", 100);
    Stow(trunk, "crate2", 200, kTrunkFirst + 11);  // four cells
    // Cell (5, 0), one row above the crate but further right, which makes the order of the clear
    // below tell columns from rows.
    Stow(trunk, "medkit", 201, kTrunkFirst + 5);
    ContainerViewerUI* viewer = Open(trunk);
    ASSERT_NE(viewer, nullptr);
    // A right click on an empty cell loots nothing; on the crate it does.
    Mouse(viewer, UIMessage::RightButtonDown, Cell(9, 4));
    Mouse(viewer, UIMessage::RightButtonDown, Cell(2, 2));
    const std::vector<Bytes> loots = link.Received(LootItemMessage::kOpcode, 1);
    // One request after two clicks: the click on the empty cell sent nothing. Cell (2, 2) is the
    // crate's lower right one, so any covered cell will do for looting.
    ASSERT_EQ(loots.size(), 1u);
    EXPECT_EQ(loots[0], Wire(LootItemMessage(200, 10)));
    // The console command asks once for each item, however many cells.
    EXPECT_TRUE(parser.ExecuteText(ContainerViewerUI::kClearCommandName));
    // The crate is still in the trunk, as nothing here answers the loot request. Going by rows,
    // the medkit in row 0 would come before the crate in row 1; going by columns, column 1 comes
    // before column 5.
    const std::vector<Bytes> destroys = link.Received(RequestDestroyMessage::kOpcode, 2);
    ASSERT_EQ(destroys.size(), 2u);
    // Columns first: the crate's column comes before the medkit's.
    EXPECT_EQ(destroys[0], Wire(RequestDestroyMessage(200)));
    EXPECT_EQ(destroys[1], Wire(RequestDestroyMessage(201)));
    // Close tells the server at once, and the viewer's end does once more.
    viewer->OnButtonPressed(viewer->GetCloseButton());
    EXPECT_FALSE(hud->IsViewOpen(viewer));
    // Ends the closed viewer, which sends the second of the two messages expected below.
    hud->PurgeClosedViews();
    const std::vector<Bytes> unuses = link.Received(UnuseItemMessage::kOpcode, 2);
    ASSERT_EQ(unuses.size(), 2u);
    EXPECT_EQ(unuses[0], Wire(UnuseItemMessage(10, 100)));
    EXPECT_EQ(unuses[1], unuses[0]);
}

// The loot sound plays from the asset database's packs on a device that
// records what it was asked to play; the pack holds only that sample.
TEST_F(ContainerViewerUITest, ALootByRightClickPlaysTheDropSound) {
    // No link is connected in this test, so the sound does not wait for an answer from the server.
    PackWriter pack;
    pack.AddFile(ContainerViewerUI::kLootSound,
                 soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 100), 22050, 16, 1));
    ASSERT_TRUE(pack.Write(folder.Join("sounds.pak")));
    // The pack is opened by its name without the extension. The database is a single shared
    // instance, which is why the test destroys it at the end.
    ASSERT_TRUE(DataBaseManager::CreateInstance(folder.Path()).OpenPack("sounds"));
    auto madeDevice = std::make_unique<platform::sound::NullAudioDevice>();
    // The sound system takes ownership of the device, so this plain pointer is how the test reads
    // the recorded calls; it is good only while the sound system lives.
    platform::sound::NullAudioDevice* device = madeDevice.get();
    SoundSystem sound(std::move(madeDevice), folder.Path());
    // Declared after the sound system and so destroyed before it.
    ScopedService<SoundSystem> scoped(&sound);
    GameObject* trunk = objects.Create("hauler", 100);
    Stow(trunk, "crate2", 200, kTrunkFirst + 11);
    ContainerViewerUI* viewer = Open(trunk);
    ASSERT_NE(viewer, nullptr);
    Mouse(viewer, UIMessage::RightButtonDown, Cell(9, 4));
    EXPECT_EQ(device->CountCalls("PlaySample"), 0) << "an empty cell loots nothing";
    Mouse(viewer, UIMessage::RightButtonDown, Cell(2, 2));
    EXPECT_EQ(device->CountCalls("PlaySample"), 1);
    // The views end while the sound system and the asset database they may use still exist.
    hud->CloseAllObjectViews();
    hud->PurgeClosedViews();
    DataBaseManager::DestroyInstance();
}

TEST_F(ContainerViewerUITest, AContainerThatGoesClosesTheViewerWithoutAnUnuse) {
    ASSERT_TRUE(link.Connect(*game));
    struct Case {
        uint32_t code;
        bool byServer;
    };
    // A container destroyed while open, and one the server closes.
    uint16_t guid = 100;
    // The first case reports the destruction to the viewer as a message; the second closes the
    // view through the HUD, and its code is used only for the trace.
    for (const Case& c : {Case{HUDView::kCodeDestroyed, false}, Case{0, true}}) {
        SCOPED_TRACE(c.code);
        GameObject* trunk = objects.Create("hauler", guid++);
        ContainerViewerUI* viewer = Open(trunk);
        ASSERT_NE(viewer, nullptr);
        if (c.byServer) {
            hud->CloseObjectView(trunk, true);
        } else {
            Notify(trunk, c.code);
        }
        EXPECT_FALSE(hud->IsViewOpen(viewer));
        // Needed before looking for messages: the end of a viewer can send an unuse too, as the
        // close button's test shows.
        hud->PurgeClosedViews();
    }
    // A message sent after them shows that none came before it.
    link.comm.SendRequestDestroy(77);
    ASSERT_EQ(link.Received(RequestDestroyMessage::kOpcode, 1).size(), 1u);
    EXPECT_TRUE(link.Found(UnuseItemMessage::kOpcode).empty());
}

TEST_F(ContainerViewerUITest, ARightClickInTheInventoryMovesTheItemIntoTheOpenTrunk) {
    ASSERT_TRUE(link.Connect(*game));
    GameObject* trunk = objects.Create("hauler", 100);
    Carry("relic", 300, kFirst);       // backpack cell (0, 0)
    Carry("crate2", 301, kFirst + 2);  // cells (2..3, 0..1)
    HUDGameHudHost hudHost(*hud);
    hudHost.Windows().OpenUseScreen(*player, *trunk);
    // The use screen has brought up the inventory beside the trunk; asking for the player's
    // inventory view is how the test gets a pointer to it.
    auto* inventory =
        dynamic_cast<InventoryOverlay*>(hud->OpenObjectView(player, HUDView::kModeInventory));
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(hud->GetOpenContainerViewer(), nullptr);
    // The relic may not ride in a trunk; the crate goes to the trunk's first
    // free place.
    hudtest::InventoryFixture::Mouse(inventory, inventory->GetBackpackGrid(),
                                     UIMessage::RightButtonDown, Cell(0, 0));
    hudtest::InventoryFixture::Mouse(inventory, inventory->GetBackpackGrid(),
                                     UIMessage::RightButtonDown, Cell(2, 1));
    const std::vector<Bytes> moves = link.Received(MoveItemMessage::kOpcode, 1);
    ASSERT_EQ(moves.size(), 1u);
    // The trunk is empty, so the first free place is its cell (0, 0), kTrunkFirst. The only move
    // names item 301, so the click on the relic sent none.
    EXPECT_EQ(moves[0], Wire(MoveItemMessage(10, 100, kTrunkFirst, 301, 1)));
}

TEST_F(ContainerViewerUITest, ClearingOfflineDestroysTheItemsLocally) {
    GameObject* trunk = objects.Create("hauler", 100);
    InventoryObject* crate = Stow(trunk, "crate2", 200, kTrunkFirst);
    ContainerViewerUI* viewer = Open(trunk);
    ASSERT_NE(viewer, nullptr);
    // Without a connection there is no server to ask, so the viewer has to remove the items
    // itself.
    viewer->ClearContainer();
    // Either outcome will do: the crate is marked destroyed, or it has left the trunk.
    EXPECT_TRUE(crate->IsDestroyed() || crate->GetParent() == nullptr);
    EXPECT_EQ(viewer->GetGridDataSource()->GetChildCount(), 0);
}

}  // namespace containerviewertest
