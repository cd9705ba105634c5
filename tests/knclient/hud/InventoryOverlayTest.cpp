#include <string>

#include "InventoryTestSupport.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knclient/hud/views/ContainerViewer.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/effectors/RepeatingLocationEffector.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

template <class Message>
Bytes Wire(Message message) {
    return TestPeer::Serialise(message);
}

class InventoryOverlayTest : public InventoryFixture {
protected:
    static std::string Key(UIBaseObject* row, const char* key) {
        std::string value;
        return row != nullptr && row->GetPropertyNarrow(key, value) ? value : "<none>";
    }
    bool Shown(const char* page) const {
        auto* widget = static_cast<UIWidget*>(
            hudPage->GetObjectFromPathTyped(std::string("Inventory.") + page, UITypeId::Page));
        return widget != nullptr && widget->IsVisible();
    }
};

TEST_F(InventoryOverlayTest, ContainerRowsCarryCellExtentTemplateAndFollowTheItems) {
    player->SetExosuit(2, 0);
    ASSERT_EQ(player->GetInventoryGrid()->GetWidth(), 10u);
    InventoryObject* rifle = Carry("rifle", 20, kFirst + 13);
    InventoryObject* medkit = Carry("medkit", 21, kFirst, 3);
    InventoryObject* single = Carry("medkit", 22, kFirst + 40);
    // A holster item lies before the grid's first slot: no row.
    InventoryObject* holstered = Carry("rifle", 23, 2);
    medkit->SetInTrade(true);
    UIRef<UIDataSource> rows = MakeUIRef<UIDataSource>();
    ContainerViewer viewer(rows.Get());
    viewer.Watch(player, player->GetInventoryGrid());
    ASSERT_EQ(rows->GetChildCount(), 3);
    UIData* row = rows->GetChildById(20);
    EXPECT_EQ(Key(row, "L"), "3,1");
    EXPECT_EQ(Key(row, "E"), "2,3");
    EXPECT_EQ(Key(row, "T"), "/Icons.3x2");
    EXPECT_EQ(Key(row, "guid"), "20");
    EXPECT_EQ(Key(row, "Name"), "rifle");
    EXPECT_EQ(Key(row, "handvisible"), "false");
    EXPECT_EQ(Key(row, "qty"), "<none>");
    EXPECT_EQ(Key(rows->GetChildById(21), "qty"), "3");
    // A stack of one has no count until its quantity changes.
    EXPECT_EQ(Key(rows->GetChildById(22), "qty"), "<none>");
    // Marked for a trade before the list was built: full opacity until it changes.
    EXPECT_EQ(Key(rows->GetChildById(21), "opacity"), "<none>");
    EXPECT_EQ(rows->GetChildById(23), nullptr);
    medkit->SetQuantity(1);
    EXPECT_EQ(Key(rows->GetChildById(21), "qty"), "1");
    medkit->SetInTrade(false);
    EXPECT_EQ(Key(rows->GetChildById(21), "opacity"), "1.000000");
    single->SetInTrade(true);
    EXPECT_EQ(Key(rows->GetChildById(22), "opacity"), "0.500000");
    // Arrivals below the first slot are not listed; departures leave.
    player->RemoveChild(holstered);
    InventoryObject* late = Carry("box", 24, 1);
    EXPECT_EQ(rows->GetChildById(24), nullptr);
    player->RemoveChild(late);
    InventoryObject* arrived = Carry("box", 25, kFirst + 4);
    EXPECT_EQ(Key(rows->GetChildById(25), "L"), "4,0");
    player->RemoveChild(rifle);
    EXPECT_EQ(rows->GetChildById(20), nullptr);
    // A move into the hand slot takes the row off the grid.
    player->ChangeChildSlotIndex(arrived, HUDDragAndDropManager::kHandSlot);
    EXPECT_EQ(rows->GetChildById(25), nullptr);
    EXPECT_EQ(rows->GetChildCount(), 2);
}

TEST_F(InventoryOverlayTest, ThePlayersViewerPlacesHolstersTheHandAndCellsWithTheirTemplates) {
    objects.AddRecords(
        {{"stick", {{"type", "inventoryobject"}, {"icon_width", "1"}, {"icon_height", "2"}}}});
    player->SetExosuit(2, 0);
    ASSERT_EQ(player->GetInventoryGrid()->GetWidth(), 10u);
    Carry("medkit", 20, 4);
    Carry("rifle", 21, 2);
    Carry("stick", 22, kFirst + 13);
    Carry("medkit", 23, kFirst + 1, 3);
    InventoryObject* held = Carry("medkit", 24, kFirst + 2);
    player->ChangeChildSlotIndex(held, HUDDragAndDropManager::kHandSlot);
    ASSERT_EQ(player->GetChildAt(HUDDragAndDropManager::kHandSlot), held);
    UIRef<UIDataSource> rows = MakeUIRef<UIDataSource>();
    AvatarViewer viewer(rows.Get());
    viewer.BindAvatar(player);
    const struct {
        uint16_t guid;
        const char* location;
        const char* extent;
        const char* icon;
        const char* quantity;
    } cases[] = {
        // The knife holster draws its own template whatever the item.
        {20, "0,27", "1,1", "/Icons.knife", "<none>"},
        {21, "0,21", "2,3", "/Icons.3x2", "<none>"},
        // One wide and two high: the template is named height first.
        {22, "3,1", "1,2", "/Icons.2x1", "<none>"},
        {23, "1,0", "1,1", "/Icons.1x1", "3"},
        // The hand lies below the holsters.
        {24, "0,33", "1,1", "/Icons.1x1", "<none>"},
    };
    ASSERT_EQ(rows->GetChildCount(), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guid);
        UIData* row = rows->GetChildById(c.guid);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Key(row, "L"), c.location);
        EXPECT_EQ(Key(row, "E"), c.extent);
        EXPECT_EQ(Key(row, "T"), c.icon);
        EXPECT_EQ(Key(row, "qty"), c.quantity);
        EXPECT_EQ(Key(row, "guid"), std::to_string(c.guid));
        EXPECT_EQ(Key(row, "tooltip"), "@" + row->GetName());
        EXPECT_EQ(Key(row, "isDestroyed"), "false");
    }
    EXPECT_EQ(rows->GetChildById(22)->GetName(), "stick");
}

TEST_F(InventoryOverlayTest, TheKeyOpensTheArmoursPageAndAnArmourChangeRebindsIt) {
    Carry("medkit", 20, kFirst + 1);
    InventoryOverlay* window = OpenInventory();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetInventoryPage()->IsVisible());
    EXPECT_TRUE(Shown("SoldierMediumArmor"));
    EXPECT_FALSE(Shown("SoldierHeavyArmor"));
    UIGrid* mediumGrid = window->GetBackpackGrid();
    ASSERT_NE(mediumGrid, nullptr);
    ASSERT_NE(mediumGrid->GetDataSource(), nullptr);
    EXPECT_EQ(mediumGrid->GetDataSource()->GetChildCount(), 1);
    // Opened at a third of the HUD page.
    EXPECT_EQ(window->GetInventoryPage()->GetLocation(), UIPoint(1024 / 3, 768 / 3));
    player->SetExosuit(2, 0);
    EXPECT_FALSE(Shown("SoldierMediumArmor"));
    EXPECT_TRUE(Shown("SoldierHeavyArmor"));
    EXPECT_EQ(window->GetArmorPage()->GetName(), "SoldierHeavyArmor");
    ASSERT_NE(window->GetBackpackGrid(), nullptr);
    EXPECT_NE(window->GetBackpackGrid(), mediumGrid);
    EXPECT_EQ(window->GetBackpackGrid()->GetParent(), window->GetArmorPage());
    EXPECT_EQ(mediumGrid->GetDataSource(), nullptr);
    for (int32_t i = 0; i < InventoryOverlay::kHolsters; ++i) {
        ASSERT_NE(window->GetHolsterGrid(i), nullptr) << i;
        EXPECT_EQ(window->GetHolsterGrid(i)->GetParentOfType(UITypeId::Page) != nullptr, true);
        // Holster i shows the band of rows 3i + 15.
        EXPECT_EQ(window->GetHolsterGrid(i)->GetScrollLocation().y, 3 * (i + 5) * 24) << i;
    }
    EXPECT_EQ(window->GetArmorPage()->GetSize(), window->GetInventoryPage()->GetSize());
    // The key again closes it.
    ui->ExecuteKeyCommand(kToggleInventoryAction);
    EXPECT_FALSE(hud->IsInventoryOpen());
}

TEST_F(InventoryOverlayTest, TheBlurLineSweepsUpItsPageUntilTheWindowCloses) {
    InventoryOverlay* window = OpenInventory();
    ASSERT_NE(window, nullptr);
    auto* line = static_cast<UIWidget*>(
        window->GetArmorPage()->GetObjectFromPathTyped("BlurLine", UITypeId::Widget));
    ASSERT_NE(line, nullptr);
    // From the foot of the 250-high armour page up to where the markup puts
    // it (y 176), at a tenth of that way a second, truncated (7).
    ASSERT_EQ(window->GetEffects().size(), 1u);
    RepeatingLocationEffector* sweep = window->GetEffects().front().first.Get();
    EXPECT_EQ(window->GetEffects().front().second.Get(), line);
    EXPECT_EQ(line->GetLocation(), UIPoint(0, 250));
    EXPECT_EQ(sweep->GetStart(), UIPoint(0, 250));
    EXPECT_EQ(sweep->GetTarget(), UIPoint(0, 176));
    EXPECT_EQ(sweep->GetSpeed(), UIPoint(0, 7));
    EXPECT_TRUE(UIManager::GetInstance()->IsEffectorRunning(sweep, line));
    // Each tick moves it up; on its mark it starts over.
    int32_t last = line->GetLocation().y;
    for (int tick = 0; tick < 2000 && line->GetLocation().y != 176; ++tick) {
        sweep->AdvanceStep();
        EXPECT_FALSE(sweep->Operate(line));
        EXPECT_LE(line->GetLocation().y, last);
        last = line->GetLocation().y;
    }
    EXPECT_EQ(line->GetLocation(), UIPoint(0, 176));
    EXPECT_FALSE(sweep->Operate(line));
    EXPECT_EQ(line->GetLocation(), UIPoint(0, 250));
    // An armour change builds the page again: one sweep still.
    player->SetExosuit(2, 0);
    ASSERT_EQ(window->GetEffects().size(), 1u);
    EXPECT_FALSE(UIManager::GetInstance()->IsEffectorRunning(sweep, line));
    EXPECT_EQ(line->GetLocation(), UIPoint(0, 176));
    UIWidget* heavyLine = window->GetEffects().front().second.Get();
    const UIRef<RepeatingLocationEffector> heavySweep = window->GetEffects().front().first;
    EXPECT_NE(heavyLine, line);
    EXPECT_EQ(heavyLine->GetLocation(), UIPoint(0, 250));
    // Closing stops it and leaves the line on its mark.
    ui->ExecuteKeyCommand(kToggleInventoryAction);
    EXPECT_FALSE(hud->IsInventoryOpen());
    EXPECT_EQ(heavyLine->GetLocation(), UIPoint(0, 176));
    EXPECT_FALSE(UIManager::GetInstance()->IsEffectorRunning(heavySweep.Get(), heavyLine));
}

TEST_F(InventoryOverlayTest, ClearingKeepsTheKnifeAndTheHeavyArmoursHolsters) {
    struct Case {
        int32_t exosuit;
        bool holstersKept;
    };
    const Case cases[] = {{1, false}, {2, true}};
    uint16_t guid = 20;
    for (const Case& c : cases) {
        player->SetExosuit(c.exosuit, 0);
        InventoryOverlay* window = OpenInventory();
        ASSERT_NE(window, nullptr);
        GameObject* holstered = Carry("rifle", guid++, 2);
        GameObject* knife = Carry("medkit", guid++, 4);
        GameObject* packed = Carry("box", guid++, kFirst);
        ASSERT_TRUE(parser.ExecuteText("inv_clear"));
        objects.ProcessFrame();
        EXPECT_EQ(player->GetChildAt(2) == holstered, c.holstersKept) << c.exosuit;
        EXPECT_EQ(player->GetChildAt(4), knife) << c.exosuit;
        EXPECT_EQ(player->GetChildAt(kFirst), nullptr) << c.exosuit;
        (void)packed;
        player->RemoveAllChildren();
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
}

// A right click on a backpack item with no container open: into the first
// free holster it fits; with every fitting holster taken, it changes places
// with the first one's occupant through the hand; a blade that fits none is
// given up.  A press on the knife starts no drag.
TEST_F(InventoryOverlayTest, ARightClickEquipsSwapsOrGivesUpByTheHolsters) {
    peertest::WorldLink world{&host, clock};
    ASSERT_TRUE(world.Connect(*game));
    objects.AddRecords({{"blade", {{"type", "weapon"}, {"melee", "true"}}}});
    InventoryObject* rifle = Carry("rifle", 20, kFirst);
    InventoryObject* blade = Carry("blade", 22, kFirst + 3);
    InventoryObject* knife = Carry("medkit", 23, 4);
    ASSERT_NE(blade, nullptr);
    InventoryOverlay* window = OpenInventory();
    ASSERT_NE(window, nullptr);
    UIGrid* backpack = window->GetBackpackGrid();
    ASSERT_NE(backpack, nullptr);

    // Medium armour: the rifle fits only the right back holster (slot 2).
    Mouse(window, backpack, UIMessage::RightButtonDown, Cell(0, 0));
    std::vector<Bytes> moves = world.Received(MoveItemMessage::kOpcode, 1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], Wire(MoveItemMessage(10, 10, 2, 20, 1)));

    InventoryObject* other = Carry("rifle", 21, 2);
    Mouse(window, backpack, UIMessage::RightButtonDown, Cell(0, 0));
    moves = world.Received(MoveItemMessage::kOpcode, 4);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[1], Wire(MoveItemMessage(10, 10, 250, 20, 1)));
    EXPECT_EQ(moves[2], Wire(MoveItemMessage(10, 10, kFirst, 21, 1)));
    EXPECT_EQ(moves[3], Wire(MoveItemMessage(10, 10, 2, 20, 1)));
    (void)other;

    Mouse(window, backpack, UIMessage::RightButtonDown, Cell(3, 0));
    const std::vector<Bytes> destroyed = world.Received(RequestDestroyMessage::kOpcode, 1);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0], Wire(RequestDestroyMessage(22)));

    UIGrid* knifeGrid = window->GetHolsterGrid(4);
    ASSERT_NE(knifeGrid, nullptr);
    Mouse(window, knifeGrid, UIMessage::LeftButtonDown, UIPoint(12, 12));
    EXPECT_EQ(drag->GetDraggedObject(), nullptr);
    EXPECT_EQ(knife->GetParent(), player);
    EXPECT_EQ(rifle->GetSlotIndex(), kFirst);

    // Carried over the drop button it shows pressed; back over the pack, not.
    Mouse(window, backpack, UIMessage::LeftButtonDown, Cell(0, 0));
    ASSERT_EQ(drag->GetDraggedObject(), rifle);
    UIButton* drop = window->GetButton("btn_drop");
    ASSERT_NE(drop, nullptr);
    Mouse(window, drop, UIMessage::MouseMove, UIPoint(2, 2));
    EXPECT_TRUE(drop->IsPressed());
    Mouse(window, backpack, UIMessage::MouseMove, Cell(4, 4));
    EXPECT_FALSE(drop->IsPressed());
    EXPECT_TRUE(drag->CancelDrag());

    // An item used from the pack that the rules forbid says so and asks nothing.
    objects.AddRecords(
        {{"stim",
          {{"type", "inventoryobject"}, {"usable_from_inventory", "true"}, {"allowed", "false"}}}});
    Carry("stim", 24, kFirst + 5);
    Mouse(window, backpack, UIMessage::RightButtonDown, Cell(5, 0));
    ASSERT_NE(hud->GetCentreMessageText(), nullptr);
    EXPECT_EQ(hud->GetCentreMessageText()->GetLocalText(),
              StringTable::GetInstance().Lookup("@NotAllowed"));
    EXPECT_TRUE(world.Found(UseItemMessage::kOpcode).empty());
}

}  // namespace
}  // namespace hudtest
