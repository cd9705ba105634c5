// The corpse viewer in the HUD over the sample markup: the armour kind's
// sub-page, the one list behind the backpack and holster grids, the drags
// it takes part in, and the requests the loopback test peer's world server
// receives from it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/InventoryTestSupport.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/terminals/AvatarViewerUI.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"

namespace avatarviewertest {

using testpeer::Bytes;
using testpeer::TestPeer;

// Drives the HUD's corpse viewer with synthetic mouse messages and server answers and checks what
// it shows, what it hands to the drag manager and what it sends. The fixture builds corpses and
// their items by guid and slot, opens the viewer through the HUD as the program does, and passes
// messages straight to the viewer's handler. Expected requests are built as messages and compared
// byte for byte with what the test peer received. Tests that start from the server's use answer
// put a HUD host of their own into the game, and the fixture's destructor puts the shared parts
// back.
template <class Message>
Bytes Wire(Message message) {
    // The by-value parameter gives a temporary such as LootItemMessage(201, 10) a name, so a test
    // can build the expected message inside the comparison.
    return TestPeer::Serialise(message);
}

class AvatarViewerUITest : public hudtest::InventoryFixture {
protected:
    AvatarViewerUITest() {
        // The armour kinds the fixture lacks, for the player's empire.
        const std::pair<const char*, const char*> kinds[] = {{"olmlite", "lite_armor"},
                                                             {"olmsth", "stealth_armor"},
                                                             {"olmsi", "standard_issue_armor"}};
        for (const auto& [name, kind] : kinds) {
            // Each record turns on the four holsters, so slots 0 to 3 exist whichever armour a
            // test picks, and gives a backpack of 6 by 6 cells.
            objects.AddRecords({{name,
                                 {{"type", "armor"},
                                  {"armortype", kind},
                                  {"inventory_x_dim", "6"},
                                  {"inventory_y_dim", "6"},
                                  {"hasrighthipholster", "true"},
                                  {"haslefthipholster", "true"},
                                  {"hasrightbackholster", "true"},
                                  {"hasleftbackholster", "true"}}}});
        }
        // The tests never construct the viewer themselves: they ask the HUD for a view of the
        // corpse, so the screens are installed before any test body runs.
        InstallTerminalScreens(*hud);
    }
    ~AvatarViewerUITest() override {
        // A test may have given the game a HUD host that lived in its own body and is gone by now.
        // The link is a member of this class, destroyed after this body, so the game is turned
        // back to the base fixture's HUD and host while those are still alive.
        game->SetHud(&this->GameParts::hud);
        game->SetHost(&host);
    }

    // A dead soldier in the armour kind.
    Avatar* Corpse(uint16_t guid, int32_t armor) {
        // The armour number counts in the order light, medium, heavy, stealth, standard. It is set
        // before anything is put on the corpse, because callers work out backpack slots from the
        // resulting grid's first slot and width. Health is not touched here; tests that need a
        // destroyed avatar set it themselves.
        auto* corpse = static_cast<Avatar*>(objects.Create("avatar", guid));
        EXPECT_NE(corpse, nullptr);
        if (corpse != nullptr) {
            corpse->SetEmpire(1);
            corpse->SetSex(1);
            corpse->SetExosuit(armor, 0);
        }
        return corpse;
    }
    // Slots 0 to 3 are the holsters. A backpack cell is the grid's first slot + width * row +
    // column. The parent is checked after AddChild so that a slot that did not take the item fails
    // here, with its name, and not later as a missing row.
    InventoryObject* Give(Avatar* owner, const char* type, uint16_t guid, uint32_t slot) {
        auto* item = dynamic_cast<InventoryObject*>(objects.Create(type, guid));
        EXPECT_NE(item, nullptr) << type;
        if (item != nullptr) {
            owner->AddChild(item, slot);
            EXPECT_EQ(item->GetParent(), owner) << type << " in slot " << slot;
        }
        return item;
    }
    AvatarViewerUI* Open(GameObject* corpse) {
        // The cast yields null when the HUD opened nothing or a view of another class, so callers
        // assert on the result.
        return dynamic_cast<AvatarViewerUI*>(hud->OpenObjectView(corpse, HUDView::kModeTerminal));
    }
    void Close() {
        // Closing and purging are two steps. Between them a test can still ask a closed viewer
        // about its state; after the purge its pointer must not be used.
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
    // Calls the viewer's handler directly, without hit testing, so the widget passed in counts as
    // the one under the pointer. For a grid the location is measured from its visible corner, not
    // from the top of its scrolled contents.
    static void Mouse(AvatarViewerUI* viewer, UIWidget* widget, UIMessage::Kind kind, UIPoint at) {
        UIMessage message;
        message.kind = kind;
        message.location = at;
        (void)viewer->OnMessage(widget, message);
    }
    // Puts the pointer over the centre of a cell of the grid.
    static void PointAt(UIWidget* grid, int32_t column, int32_t row) {
        // Drop targets are found from the manager's last pointer position and not from a message's
        // location, so this must run before FindDropTarget or a mouse move. Cells are 24 units
        // wide and high, and 12 more reaches the centre: cell (1, 2) lies at (36, 60) from the
        // grid's corner.
        const UIPoint at = grid->GetWorldLocation();
        UIManager::GetInstance()->SetLastMouseCoord(
            UIPoint(at.x + column * 24 + 12, at.y + row * 24 + 12));
    }
    static std::string Key(const UIData* row, const char* key) {
        std::string value;
        return row != nullptr && row->GetPropertyNarrow(key, value) ? value : "<none>";
    }

    peertest::WorldLink link{&host, clock};
};

TEST_F(AvatarViewerUITest, OnlyTheArmourKindsPageShowsWithTheHolstersOnTheirBands) {
    const char* const pages[] = {"LightArmor", "MediumArmor", "HeavyArmor", "StealthArmor",
                                 "StandardArmor"};
    // The corpses of earlier rounds are not removed from the object store, so each round takes a
    // fresh guid.
    uint16_t guid = 100;
    for (int32_t armor = 0; armor < 5; ++armor) {
        SCOPED_TRACE(pages[armor]);
        Avatar* corpse = Corpse(guid++, armor);
        ASSERT_EQ(corpse->GetArmorType(), armor);
        AvatarViewerUI* viewer = Open(corpse);
        ASSERT_NE(viewer, nullptr);
        ASSERT_NE(viewer->GetArmorPage(), nullptr);
        for (int32_t other = 0; other < 5; ++other) {
            auto* page = static_cast<UIWidget*>(viewer->GetPage()->GetObjectFromPath(pages[other]));
            ASSERT_NE(page, nullptr);
            // The viewer's page holds the five sub-pages side by side, so the four that do not
            // match must be hidden as well as the right one shown.
            EXPECT_EQ(page->IsVisible(), other == armor) << pages[other];
        }
        EXPECT_EQ(viewer->GetPage()->GetSize(), viewer->GetArmorPage()->GetSize());
        // Where the HUD opens a view it is given no place for.
        EXPECT_EQ(viewer->GetPage()->GetLocation(), UIPoint(100, 100));
        ASSERT_NE(viewer->GetBackpackGrid(), nullptr);
        EXPECT_EQ(viewer->GetBackpackGrid()->GetScrollLocation(), UIPoint(0, 0));
        for (int32_t slot = 0; slot < 4; ++slot) {
            UIGrid* grid = viewer->GetHolsterGrid(slot);
            ASSERT_NE(grid, nullptr) << slot;
            // The shared list is laid out in rows of 24, and holster n owns the three rows from (n
            // + 5) * 3 on. Slots 0 to 3 thus scroll to rows 15, 18, 21 and 24, that is 360, 432,
            // 504 and 576 units down, so each grid looks at its own band.
            EXPECT_EQ(grid->GetScrollLocation(), UIPoint(0, 24 * (slot + 5) * 3)) << slot;
            EXPECT_EQ(grid->GetDataSource(), viewer->GetGridDataSource()) << slot;
        }
        // Slot 4 is past the last holster and must give null, not another holster's grid.
        EXPECT_EQ(viewer->GetHolsterGrid(4), nullptr);
        EXPECT_EQ(viewer->GetBackpackGrid()->GetDataSource(), viewer->GetGridDataSource());
        Close();
    }
}

TEST_F(AvatarViewerUITest, TheOneListPlacesHolstersInBandsAndTheBackpackInItsCells) {
    Avatar* corpse = Corpse(100, 1);
    const uint32_t first = corpse->GetInventoryGrid()->GetFirstSlot();
    const uint32_t width = corpse->GetInventoryGrid()->GetWidth();
    Give(corpse, "rifle", 200, 2);
    // One full row plus three cells past the first slot is column 3 of row 1, the "3,1" expected
    // below.
    Give(corpse, "medkit", 201, first + width + 3)->SetQuantity(3);
    AvatarViewerUI* viewer = Open(corpse);
    ASSERT_NE(viewer, nullptr);
    UIDataSource* rows = viewer->GetGridDataSource();
    ASSERT_EQ(rows->GetChildCount(), 2);
    // The guid is also the row's id in the list; the other members are the text expected under the
    // row's keys.
    struct Case {
        int32_t guid;
        const char* location;
        const char* extent;
        const char* icon;
        const char* quantity;
        const char* tooltip;
    };
    // Holster 2 begins at row (2 + 5) * 3 = 21, hence "0,21". The extent is width then height
    // while the icon's name is height then width, so the 2 wide, 3 high rifle uses 3x2. A quantity
    // is written for the stack of three and left out for the rifle.
    const Case cases[] = {
        {200, "0,21", "2,3", "/Icons.3x2", "<none>", "@rifle"},
        {201, "3,1", "1,1", "/Icons.1x1", "3", "@medkit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guid);
        const UIData* row = rows->GetChildById(c.guid);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Key(row, "L"), c.location);
        EXPECT_EQ(Key(row, "E"), c.extent);
        EXPECT_EQ(Key(row, "T"), c.icon);
        EXPECT_EQ(Key(row, "qty"), c.quantity);
        EXPECT_EQ(Key(row, "tooltip"), c.tooltip);
        EXPECT_EQ(Key(row, "isDestroyed"), "false");
    }
    // The rifle shows at the top of its holster grid, the medkit in its cell.
    EXPECT_EQ(viewer->GetHolsterGrid(2)->GetItemAtPoint(UIPoint(12, 24 * 21 + 12)),
              rows->GetChildById(200));
    EXPECT_EQ(viewer->GetBackpackGrid()->GetItemAtPoint(Cell(3, 1)), rows->GetChildById(201));
    // An item taken away leaves the list.
    corpse->RemoveChild(corpse->GetChildAt(2));
    // Removing the child is enough: the list follows the corpse without a message, a clock tick or
    // reopening the viewer.
    EXPECT_EQ(rows->GetChildCount(), 1);
    EXPECT_EQ(rows->GetChildById(200), nullptr);
}

TEST_F(AvatarViewerUITest, ADraggedItemTargetsTheCorpsesHolstersAndFittingCells) {
    Avatar* corpse = Corpse(100, 2);
    const InventoryGrid* layout = corpse->GetInventoryGrid();
    // The grid's measures are made signed because the expected slots are compared with an int32_t
    // that uses -1 for no slot.
    const auto first = static_cast<int32_t>(layout->GetFirstSlot());
    const auto width = static_cast<int32_t>(layout->GetWidth());
    const auto height = static_cast<int32_t>(layout->GetHeight());
    InventoryObject* rifle = Give(corpse, "rifle", 200, 2);
    AvatarViewerUI* viewer = Open(corpse);
    ASSERT_NE(viewer, nullptr);
    // A press on the holster grid's band picks its item up.
    Mouse(viewer, viewer->GetHolsterGrid(2), UIMessage::LeftButtonDown, UIPoint(12, 12));
    ASSERT_EQ(drag->GetDraggedItem(), rifle);
    struct Case {
        const char* what;
        UIWidget* grid;
        UIPoint cell;
        AvatarViewerUI::DropTarget result;
        int32_t slot;
    };
    // A holster yields its own slot number, a backpack cell the slot counted along the rows. For
    // the corner, the rifle needs column width - 2 and row height - 3: in a 6 by 6 backpack cell
    // (5, 5) would become (4, 3), slot first + 22.
    const Case cases[] = {
        {"left hip", viewer->GetHolsterGrid(1), UIPoint(0, 0), AvatarViewerUI::kAvatarSlot, 1},
        {"backpack (1, 2)", viewer->GetBackpackGrid(), UIPoint(1, 2), AvatarViewerUI::kAvatarSlot,
         first + width * 2 + 1},
        // A 2 x 3 item over the last cell moves left and up to fit.
        {"backpack corner", viewer->GetBackpackGrid(), UIPoint(width - 1, height - 1),
         AvatarViewerUI::kAvatarSlot, first + width * (height - 3) + width - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointAt(c.grid, c.cell.x, c.cell.y);
        // Both outputs start from values no case expects, so a result left unwritten cannot pass.
        GameObject* object = nullptr;
        int32_t slot = -1;
        EXPECT_EQ(viewer->FindDropTarget(object, slot), c.result);
        EXPECT_EQ(object, corpse);
        EXPECT_EQ(slot, c.slot);
        // The move makes the viewer hand the same target to the drag manager. Its location can be
        // (0, 0) since the pointer was placed by PointAt.
        Mouse(viewer, viewer->GetPage(), UIMessage::MouseMove, UIPoint(0, 0));
        EXPECT_EQ(drag->GetDropTarget().mContainer, corpse);
        EXPECT_EQ(drag->GetDropTarget().mSlot, c.slot);
    }
    // Off the window there is no target.
    UIManager::GetInstance()->SetLastMouseCoord(UIPoint(1000, 700));
    // Starting from the corpse instead of null proves that the viewer clears the object when it
    // finds no target.
    GameObject* object = corpse;
    int32_t slot = -1;
    EXPECT_EQ(viewer->FindDropTarget(object, slot), AvatarViewerUI::kNoTarget);
    EXPECT_EQ(object, nullptr);
    (void)drag->CancelDrag();
}

TEST_F(AvatarViewerUITest, ADropTheManagerFindsBlockedLeavesTheItemInHand) {
    Avatar* corpse = Corpse(100, 2);
    const auto first = corpse->GetInventoryGrid()->GetFirstSlot();
    InventoryObject* rifle = Give(corpse, "rifle", 200, 2);
    // Each medkit fills one cell, (0, 0) and (1, 0), so a rifle 2 wide placed at the first cell
    // covers both.
    InventoryObject* left = Give(corpse, "medkit", 201, first);
    InventoryObject* right = Give(corpse, "medkit", 202, first + 1);
    AvatarViewerUI* viewer = Open(corpse);
    ASSERT_NE(viewer, nullptr);
    Mouse(viewer, viewer->GetHolsterGrid(2), UIMessage::LeftButtonDown, UIPoint(12, 12));
    ASSERT_EQ(drag->GetDraggedItem(), rifle);
    // Over both medkits the 2 x 3 rifle is blocked: the press keeps it in hand.
    PointAt(viewer->GetBackpackGrid(), 0, 0);
    // The move comes before the press because it is what gives the drag manager its target and
    // result, and the press then acts on them.
    Mouse(viewer, viewer->GetPage(), UIMessage::MouseMove, UIPoint(0, 0));
    EXPECT_EQ(drag->GetDropResult(), HUDDropTarget::kBlocked);
    Mouse(viewer, viewer->GetPage(), UIMessage::LeftButtonDown, UIPoint(0, 0));
    EXPECT_EQ(drag->GetDraggedItem(), rifle);
    // A blocked press must leave the items in the way where they are, as well as keep the rifle.
    EXPECT_EQ(left->GetSlotIndex(), first);
    EXPECT_EQ(right->GetSlotIndex(), first + 1);
    // Beside them the cells are free and the rifle goes in.
    PointAt(viewer->GetBackpackGrid(), 3, 0);
    Mouse(viewer, viewer->GetPage(), UIMessage::MouseMove, UIPoint(0, 0));
    Mouse(viewer, viewer->GetPage(), UIMessage::LeftButtonDown, UIPoint(0, 0));
    EXPECT_EQ(drag->GetDraggedItem(), nullptr);
    EXPECT_EQ(rifle->GetParent(), corpse);
    // At column 3 the rifle takes columns 3 and 4 of rows 0 to 2, clear of the medkits in columns
    // 0 and 1.
    EXPECT_EQ(rifle->GetSlotIndex(), first + 3);
}

TEST_F(AvatarViewerUITest, LootAndCloseReachTheWorldServerUnlessTheServerClosedIt) {
    // The link is connected before the viewer opens, so that the requests made from here on reach
    // the peer.
    ASSERT_TRUE(link.Connect(*game));
    Avatar* corpse = Corpse(100, 1);
    const uint32_t first = corpse->GetInventoryGrid()->GetFirstSlot();
    Give(corpse, "medkit", 201, first);
    AvatarViewerUI* viewer = Open(corpse);
    ASSERT_NE(viewer, nullptr);
    // A right click on an empty cell loots nothing; on the medkit it does.
    Mouse(viewer, viewer->GetBackpackGrid(), UIMessage::RightButtonDown, Cell(4, 4));
    Mouse(viewer, viewer->GetBackpackGrid(), UIMessage::RightButtonDown, Cell(0, 0));
    const std::vector<Bytes> loots = link.Received(LootItemMessage::kOpcode, 1);
    // The click on the empty cell went first, so a request from it would be the first one here and
    // would fail the comparison with medkit 201.
    ASSERT_EQ(loots.size(), 1u);
    EXPECT_EQ(loots[0], Wire(LootItemMessage(201, 10)));
    // The close button, then the server's close of another corpse.
    viewer->OnButtonPressed(viewer->GetCloseButton());
    EXPECT_FALSE(hud->IsViewOpen(viewer));
    hud->PurgeClosedViews();
    Avatar* other = Corpse(101, 1);
    ASSERT_NE(Open(other), nullptr);
    // The second argument says that the server closed the view, in which case the viewer owes it
    // no unuse request.
    hud->CloseObjectView(other, true);
    hud->PurgeClosedViews();
    // This request only marks the end of the stream: once it has arrived, an unuse sent before it
    // would have arrived too. Without it the count below could be taken too early.
    link.comm.SendRequestDestroy(77);
    ASSERT_EQ(link.Received(RequestDestroyMessage::kOpcode, 1).size(), 1u);
    const std::vector<Bytes> unuses = link.Found(UnuseItemMessage::kOpcode);
    // Two viewers were closed, but a single unuse may exist, and it must name corpse 100, the one
    // closed by its button.
    ASSERT_EQ(unuses.size(), 1u);
    EXPECT_EQ(unuses[0], Wire(UnuseItemMessage(10, 100)));
}

TEST_F(AvatarViewerUITest, SearchingACorpseOpensItBesideTheOwnInventory) {
    Avatar* corpse = Corpse(100, 2);
    // Corpse() leaves the health as it is; zero health is what makes the avatar count as
    // destroyed.
    corpse->SetHealth(0.0f);
    ASSERT_TRUE(corpse->IsDestroyed());
    HUDGameHudHost hudHost(*hud);
    game->SetHud(hudHost.Parts());
    // The world server's answer to the player's use of the corpse.
    UseItemMessage use;
    use.mUserGuid = player->GetGuid();
    use.mGuid3 = corpse->GetGuid();
    // The answer goes straight to the game's receiver, so this half of the test needs no
    // connection.
    game->Receiver().OnReceive(use);
    EXPECT_EQ(hud->GetOpenViewCount(), 2u);
    EXPECT_TRUE(hud->IsInventoryOpen());
    // The corpse already has a view, and this call returns it. The place (50, 100) below tells it
    // from one opened anew, which would stand at (100, 100).
    auto* viewer =
        dynamic_cast<AvatarViewerUI*>(hud->OpenObjectView(corpse, HUDView::kModeTerminal));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->GetPage()->IsVisible());
    EXPECT_EQ(viewer->GetPage()->GetLocation(), UIPoint(50, 100));
    auto* heavy = static_cast<UIWidget*>(viewer->GetPage()->GetObjectFromPath("HeavyArmor"));
    ASSERT_NE(heavy, nullptr);
    EXPECT_TRUE(heavy->IsVisible());
    // The same answer again ends the search, and the server knows it.
    ASSERT_TRUE(link.Connect(*game));
    // The use answer works as a toggle: with the corpse's view open it closes it. The viewer has
    // not been purged yet, so its pointer can still be asked how it was closed.
    game->Receiver().OnReceive(use);
    EXPECT_FALSE(hud->IsViewOpen(viewer));
    EXPECT_TRUE(viewer->IsClosedByServer());
}

TEST_F(AvatarViewerUITest, TheServersCloseLeavesTheCursorToTheViewsStillOpen) {
    Avatar* corpse = Corpse(100, 2);
    corpse->SetHealth(0.0f);
    HUDGameHudHost hudHost(*hud);
    game->SetHud(hudHost.Parts());
    UseItemMessage use;
    use.mUserGuid = player->GetGuid();
    use.mGuid3 = corpse->GetGuid();
    for (bool inventoryStays : {true, false}) {
        SCOPED_TRACE(inventoryStays);
        game->Receiver().OnReceive(use);
        ASSERT_EQ(hud->GetOpenViewCount(), 2u);
        // The cursor is taken by hand, so that the rest of the round shows who gives it back.
        hud->CaptureMouseCursor();
        ASSERT_TRUE(hud->IsCursorShown());
        if (!inventoryStays) {
            // The inventory is the view of the player object, and false marks this as the player's
            // own close.
            hud->CloseObjectView(player, false);
        }
        // The server ends the search: the corpse's view goes, and the cursor
        // with it unless the inventory still needs it.
        game->Receiver().OnReceive(use);
        EXPECT_EQ(hud->GetOpenViewCount(), inventoryStays ? 1u : 0u);
        EXPECT_EQ(hud->IsCursorShown(), inventoryStays);
        // The next round's use answer must find no view of the corpse, or it would end a search
        // instead of starting one. The cursor is released as well, since it is still shown after
        // the round in which the inventory stays.
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
        hud->ReleaseMouseCursor(true);
    }
}

// The close button likewise: with the inventory still open the cursor stays,
// with the corpse's view alone it goes back to the game.
TEST_F(AvatarViewerUITest, TheCloseButtonLeavesTheCursorToTheViewsStillOpen) {
    Avatar* corpse = Corpse(100, 2);
    corpse->SetHealth(0.0f);
    HUDGameHudHost hudHost(*hud);
    game->SetHud(hudHost.Parts());
    UseItemMessage use;
    use.mUserGuid = player->GetGuid();
    use.mGuid3 = corpse->GetGuid();
    for (bool inventoryStays : {true, false}) {
        SCOPED_TRACE(inventoryStays);
        game->Receiver().OnReceive(use);
        ASSERT_EQ(hud->GetOpenViewCount(), 2u);
        hud->CaptureMouseCursor();
        if (!inventoryStays) {
            hud->CloseObjectView(player, false);
        }
        // Looks up the view the use answer opened and, unlike OpenObjectView, is not a request to
        // open one.
        auto* viewer = dynamic_cast<AvatarViewerUI*>(hud->FindObjectView(corpse));
        ASSERT_NE(viewer, nullptr);
        // In the second round the inventory is already closed here, so this also shows that the
        // corpse's view alone is enough to keep the cursor.
        ASSERT_TRUE(hud->IsCursorShown());
        viewer->OnButtonPressed(viewer->GetCloseButton());
        EXPECT_FALSE(hud->IsViewOpen(viewer));
        // The expectation equals that of the server's close: the button may give the cursor back
        // only when no other view is left.
        EXPECT_EQ(hud->IsCursorShown(), inventoryStays);
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
        hud->ReleaseMouseCursor(true);
    }
}

}  // namespace avatarviewertest
