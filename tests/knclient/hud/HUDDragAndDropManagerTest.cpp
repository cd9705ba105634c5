/*
 * Drives the HUD's drag and drop from picking an item up to placing, dropping or cancelling it.
 * BeginDrag puts the item into the player's hand slot, a refresh works out what lies under the
 * target and colours the cells, and the drop then acts on that result. With a connected world the
 * manager sends requests and the tests compare the bytes received; without one it moves the items
 * itself. Several tests destroy a container in mid-drag, because the item and the drop target must
 * both survive that.
 */
#include <vector>

#include "InventoryTestSupport.h"
#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/sound/SoundSystem.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/WorldLink.h"
#include "ui/UIPage.h"

namespace hudtest {
namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

class HUDDragAndDropManagerTest : public InventoryFixture {
protected:
    // The backpack's target for the slot, as the inventory window tells it.
    void Aim(uint32_t slot, UIGrid* grid) {
        // The container, slot and grid are inputs that RefreshDropTarget reads together, so all
        // three are set first. The grid is cleared afterwards; the result and the highlighted
        // cells stay for the test to read.
        drag->SetDropContainer(player);
        drag->SetDropSlot(static_cast<int32_t>(slot));
        drag->SetTargetGrid(grid);
        drag->RefreshDropTarget();
        drag->SetTargetGrid(nullptr);
    }
    // Alpha is compared too, so a highlight of the right hue but the wrong transparency fails.
    static bool Same(const UIColor& a, const UIColor& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
};

TEST_F(HUDDragAndDropManagerTest, PickingUpAskesTheServerOnceAndItsAnswerEndsTheDrag) {
    peertest::WorldLink world{&host, clock};
    ASSERT_TRUE(world.Connect(*game));
    // Slots count along rows of six from kFirst, so + 7 is column 1, row 1. The box covers 2 x 2
    // cells, and the press on cell (2, 2) therefore takes it by its far corner.
    InventoryObject* box = Carry("box", 20, kFirst + 7);
    InventoryOverlay* window = OpenInventory();
    ASSERT_NE(window, nullptr);
    UIGrid* grid = window->GetBackpackGrid();
    ASSERT_NE(grid, nullptr);
    // The box lies at column 1, row 1 of the six-column backpack.
    Mouse(window, grid, UIMessage::LeftButtonDown, Cell(2, 2));
    EXPECT_EQ(drag->GetDraggedObject(), box);
    EXPECT_EQ(box->GetSlotIndex(), HUDDragAndDropManager::kHandSlot);
    EXPECT_NE(drag->GetDragImage(), nullptr);
    // The expected request is compared in its serialised form, so all its fields have to match and
    // not just the item's guid of 20.
    MoveItemMessage pickUp(10, 10, 250, 20, 1);
    const std::vector<Bytes> moves = world.Received(MoveItemMessage::kOpcode, 1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], TestPeer::Serialise(pickUp));
    // The server puts it down elsewhere: the drag ends without a request.
    player->ChangeChildSlotIndex(box, kFirst + 20);
    EXPECT_EQ(drag->GetDraggedObject(), nullptr);
    EXPECT_EQ(drag->GetDragImage(), nullptr);
    EXPECT_TRUE(drag->GetCellsInUse().empty());
    // That nothing more is sent can only be seen by waiting: these steps give a stray second
    // request time to arrive.
    for (int i = 0; i < 50; ++i) {
        world.Step();
    }
    EXPECT_EQ(world.Found(MoveItemMessage::kOpcode).size(), 1u);
}

// The pick-up sounds once from the asset packs, on a device that records
// what it was asked to play; moving the carried item over cells is silent.
TEST_F(HUDDragAndDropManagerTest, PickingUpPlaysTheSelectSoundOnce) {
    // The tone is packed under the manager's own sound name, so the sound is found by the same
    // lookup the game uses.
    PackWriter pack;
    pack.AddFile(HUDDragAndDropManager::kSelectSound,
                 soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 100), 22050, 16, 1));
    ASSERT_TRUE(pack.Write(folder.Join("sounds.pak")));
    ASSERT_TRUE(DataBaseManager::CreateInstance(folder.Path()).OpenPack("sounds"));
    auto madeDevice = std::make_unique<platform::sound::NullAudioDevice>();
    // Taken before the move below, which leaves madeDevice empty. The sound system owns the device
    // from then on, so this pointer is good only while `sound` lives.
    platform::sound::NullAudioDevice* device = madeDevice.get();
    SoundSystem sound(std::move(madeDevice), folder.Path());
    // Declared after the sound system, so the service is withdrawn before the system it points at
    // is destroyed.
    ScopedService<SoundSystem> scoped(&sound);
    Carry("box", 20, kFirst + 7);
    InventoryOverlay* window = OpenInventory();
    ASSERT_NE(window, nullptr);
    UIGrid* grid = window->GetBackpackGrid();
    ASSERT_NE(grid, nullptr);
    Mouse(window, grid, UIMessage::LeftButtonDown, Cell(2, 2));
    ASSERT_NE(drag->GetDraggedObject(), nullptr);
    Mouse(window, grid, UIMessage::MouseMove, Cell(4, 4));
    EXPECT_EQ(device->CountCalls("PlaySample"), 1);
    EXPECT_TRUE(drag->CancelDrag());
    // The database manager is a global instance and would otherwise stay open on this test's
    // folder.
    DataBaseManager::DestroyInstance();
}

TEST_F(HUDDragAndDropManagerTest, TheDropResultAndItsCellsFollowTheTarget) {
    InventoryOverlay* window = OpenInventory();
    ASSERT_NE(window, nullptr);
    UIGrid* grid = window->GetBackpackGrid();
    // 18 is 3 rows of 6 and column 0. In the same way 34 is 5 * 6 + 4, which is column 4, row 5.
    Carry("box", 30, kFirst + 18);        // cells (0..1, 3..4)
    Carry("medkit", 31, kFirst + 34, 2);  // (4, 5), room for 3 more
    Carry("medkit", 32, kFirst + 35, 5);  // (5, 5), full
    InventoryObject* medkit = Carry("medkit", 33, kFirst + 33);
    InventoryObject* rifle = Carry("rifle", 34, kFirst + 16);
    InventoryObject* launcher = Carry("launcher", 35, kFirst + 2);
    // `partner` is the guid of the item to swap or stack with, 0 for none, and `cells` is how many
    // cells light up. For "over the box" the 2 x 3 rifle at + 12 covers columns 0 to 1 and rows 2
    // to 4, which meets the box in rows 3 and 4: a swap with guid 30 and six cells.
    struct Case {
        const char* what;
        InventoryObject* item;
        uint32_t slot;
        UIGrid* grid;
        int32_t result;
        uint16_t partner;
        size_t cells;
        bool allowed;
    };
    // A holster grid highlights its whole area (3 x 3 cells).
    const Case cases[] = {
        {"free cells", rifle, kFirst, grid, HUDDropTarget::kFree, 0, 6, true},
        {"over the box", rifle, kFirst + 12, grid, HUDDropTarget::kSwap, 30, 6, true},
        {"onto a stack with room", medkit, kFirst + 34, grid, HUDDropTarget::kStack, 31, 1, true},
        {"onto a full stack", medkit, kFirst + 35, grid, HUDDropTarget::kSwap, 32, 1, true},
        // Only the existing column of a 2 x 3 item over the last column.
        {"over the last column", rifle, kFirst + 5, grid, HUDDropTarget::kFree, 0, 3, true},
        {"a hip holster", medkit, 0, window->GetHolsterGrid(0), HUDDropTarget::kInvalid, 0, 9,
         false},
        // Medium armour lacks the left back holster; the empty holster's
        // cells still show allowed.
        {"two back holsters", launcher, 2, window->GetHolsterGrid(2), HUDDropTarget::kBlocked, 0, 9,
         true},
        {"a back holster", rifle, 2, window->GetHolsterGrid(2), HUDDropTarget::kFree, 0, 9, true},
    };
    for (const Case& c : cases) {
        // Picking the item up empties its own cells, so it cannot stand in its own way as a swap
        // partner.
        drag->BeginDrag(c.item);
        ASSERT_EQ(drag->GetDraggedObject(), c.item) << c.what;
        Aim(c.slot, c.grid);
        EXPECT_EQ(drag->GetDropResult(), c.result) << c.what;
        const GameObject* partner = drag->GetDropTarget().mPartner;
        EXPECT_EQ(partner != nullptr ? partner->GetGuid() : 0, c.partner) << c.what;
        ASSERT_EQ(drag->GetCellsInUse().size(), c.cells) << c.what;
        for (const UIRef<UIPage>& cell : drag->GetCellsInUse()) {
            EXPECT_TRUE(
                Same(cell->GetBackgroundColor(), c.allowed ? HUDDragAndDropManager::kAllowedColor
                                                           : HUDDragAndDropManager::kRefusedColor))
                << c.what;
            EXPECT_FLOAT_EQ(cell->GetOpacity(), 0.6f);
            // The highlights are siblings of the grid and not its children, so their locations are
            // in the coordinates of the grid's parent.
            EXPECT_EQ(cell->GetParent(), c.grid->GetParent()) << c.what;
        }
        // Puts the item back where it was, so that each case meets the same backpack.
        EXPECT_TRUE(drag->CancelDrag());
        EXPECT_EQ(c.item->GetSlotIndex() < HUDDragAndDropManager::kHandSlot, true) << c.what;
    }
    // The first cell of a free target sits over its grid cell.
    drag->BeginDrag(rifle);
    // One slot to the right is one column, 24 pixels, added to the grid's own location.
    Aim(kFirst + 1, grid);
    ASSERT_FALSE(drag->GetCellsInUse().empty());
    EXPECT_EQ(drag->GetCellsInUse()[0]->GetLocation(),
              UIPoint(grid->GetLocation().x + 24, grid->GetLocation().y));
}

TEST_F(HUDDragAndDropManagerTest, DroppingAskesTheServerByTheItemsKind) {
    peertest::WorldLink world{&host, clock};
    ASSERT_TRUE(world.Connect(*game));
    InventoryObject* rifle = Carry("rifle", 20, kFirst);
    InventoryObject* box = Carry("box", 21, kFirst + 3);
    InventoryObject* badge = Carry("badge", 22, kFirst + 20);
    drag->BeginDrag(rifle);
    // The item's type decides the request: the rifle is dropped, the box, which cannot be picked
    // up again, is destroyed, and the badge is refused with no request at all.
    EXPECT_TRUE(drag->DropOnGround());
    DropItemMessage dropped(20);
    const std::vector<Bytes> drops = world.Received(DropItemMessage::kOpcode, 1);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], TestPeer::Serialise(dropped));
    // DropOnGround only asks the server, so the drag is ended by hand before the next item is
    // taken.
    drag->CancelDrag();
    drag->BeginDrag(box);
    EXPECT_TRUE(drag->DropOnGround());
    RequestDestroyMessage destroyed(21);
    const std::vector<Bytes> destroys = world.Received(RequestDestroyMessage::kOpcode, 1);
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys[0], TestPeer::Serialise(destroyed));
    drag->CancelDrag();
    drag->BeginDrag(badge);
    EXPECT_FALSE(drag->DropOnGround());
    // Waits so that a request wrongly sent for the badge would be counted below.
    for (int i = 0; i < 50; ++i) {
        world.Step();
    }
    EXPECT_EQ(world.Found(DropItemMessage::kOpcode).size(), 1u);
    EXPECT_EQ(world.Found(RequestDestroyMessage::kOpcode).size(), 1u);
}

TEST_F(HUDDragAndDropManagerTest, OfflineASwapPlacesTheItemAndCarriesThePartner) {
    InventoryOverlay* window = OpenInventory();
    ASSERT_NE(window, nullptr);
    UIGrid* grid = window->GetBackpackGrid();
    // No world is connected here, so the manager has to do the moves itself. The box takes columns
    // 0 to 1 from row 2, the rifle columns 3 to 4 from row 0.
    InventoryObject* box = Carry("box", 20, kFirst + 12);
    InventoryObject* rifle = Carry("rifle", 21, kFirst + 3);
    Mouse(window, grid, UIMessage::LeftButtonDown, Cell(3, 0));
    ASSERT_EQ(drag->GetDraggedObject(), rifle);
    Mouse(window, grid, UIMessage::MouseMove, Cell(0, 2));
    EXPECT_EQ(drag->GetDropResult(), HUDDropTarget::kSwap);
    // A second press places the item; the drag goes by clicks, not by holding the button down.
    Mouse(window, grid, UIMessage::LeftButtonDown, Cell(0, 2));
    EXPECT_EQ(rifle->GetParent(), player);
    EXPECT_EQ(rifle->GetSlotIndex(), kFirst + 12);
    // The swap is done in one step: the rifle leaves the hand slot and the box takes its place
    // there, so the drag goes on with the box.
    EXPECT_EQ(drag->GetDraggedObject(), box);
    EXPECT_EQ(box->GetSlotIndex(), HUDDragAndDropManager::kHandSlot);
    // The box goes into free cells; the hand is empty again.
    Mouse(window, grid, UIMessage::MouseMove, Cell(4, 0));
    // Column 4 is free only because the rifle has left it, so this also proves that its old cells
    // were given up.
    Mouse(window, grid, UIMessage::LeftButtonDown, Cell(4, 0));
    EXPECT_EQ(box->GetSlotIndex(), kFirst + 4);
    EXPECT_EQ(drag->GetDraggedObject(), nullptr);
    EXPECT_EQ(drag->GetDragImage(), nullptr);
}

TEST_F(HUDDragAndDropManagerTest, AVanishingContainerLeavesTheItemInTheHand) {
    InventoryObject* rifle = Carry("rifle", 20, kFirst);
    GameObject* crate = objects.Create("avatar", 40);
    ASSERT_NE(crate, nullptr);
    drag->BeginDrag(rifle);
    // The crate is only the target. The rifle came from the backpack, so losing the crate must not
    // cost it its way back.
    drag->SetDropContainer(crate);
    drag->SetDropSlot(7);
    drag->RefreshDropTarget();
    objects.DestroyGameObject(crate, true);
    objects.ProcessFrame();
    EXPECT_EQ(drag->GetDraggedObject(), rifle);
    EXPECT_EQ(drag->GetDropResult(), HUDDropTarget::kInvalid);
    // The pointer has to be cleared with the container, or the next refresh or drop would read a
    // destroyed object.
    EXPECT_EQ(drag->GetDropTarget().mContainer, nullptr);
    EXPECT_EQ(rifle->GetParent(), player);
    // Escape puts it back where it came from.
    EXPECT_TRUE(drag->CancelDrag());
    EXPECT_EQ(rifle->GetSlotIndex(), kFirst);
    EXPECT_FALSE(drag->IsDragInProgress());
}

// An item whose container went while it was carried stays in the hand when
// the drag is cancelled; Escape closing the windows then asks the world to
// drop it, or to destroy what cannot be picked up, and keeps a "nodrop"
// item.  An item whose origin is still there only goes back.
TEST_F(HUDDragAndDropManagerTest, EscapeDiscardsAnItemLeftInTheHand) {
    peertest::WorldLink world{&host, clock};
    ASSERT_TRUE(world.Connect(*game));
    const struct {
        const char* type;
        uint16_t guid;
        int opcode;  // 0: no request
    } cases[] = {{"rifle", 20, DropItemMessage::kOpcode},
                 {"box", 21, RequestDestroyMessage::kOpcode},
                 {"badge", 22, 0}};
    // Each crate gets a guid of its own, 40 to 42, so that no case meets the crate destroyed
    // before it.
    uint16_t crateGuid = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        GameObject* crate = objects.Create("avatar", crateGuid++);
        GameObject* item = objects.Create(c.type, c.guid);
        ASSERT_TRUE(crate != nullptr && item != nullptr);
        // Puts the item into the crate first, which makes the crate the origin that the cancelled
        // drag would return to.
        crate->AddChild(item, kFirst);
        drag->BeginDrag(item);
        // The item changes parent as soon as the drag begins, so it is not destroyed along with
        // the crate.
        ASSERT_EQ(item->GetParent(), player);
        objects.DestroyGameObject(crate, true);
        objects.ProcessFrame();
        // The cancel succeeds although there is nowhere to return to; the drag is over, and the
        // item remains in the hand slot as the next check shows.
        EXPECT_TRUE(drag->CancelDrag());
        ASSERT_EQ(player->GetChildAt(HUDDragAndDropManager::kHandSlot), item);
        ASSERT_NE(OpenInventory(), nullptr);
        // Requests add up over the cases, so each one is judged by the increase. The badge sends
        // nothing, and for it the drop requests are watched.
        const size_t before =
            world.Found(c.opcode == 0 ? DropItemMessage::kOpcode : c.opcode).size();
        hud->HandleEscapeKey(true);
        for (int i = 0; i < 50; ++i) {
            world.Step();
        }
        if (c.opcode == 0) {
            EXPECT_FALSE(drag->DiscardHeldItem());
            EXPECT_EQ(world.Found(DropItemMessage::kOpcode).size(), before);
        } else {
            EXPECT_EQ(world.Found(c.opcode).size(), before + 1);
        }
        // Empties the hand for the next case, since a request alone does not remove the item from
        // the player.
        player->RemoveChild(item);
    }
    EXPECT_EQ(world.Found(RequestDestroyMessage::kOpcode).size(), 1u);
    // Carried from the backpack, the rifle only goes back.
    InventoryObject* rifle = Carry("rifle", 30, kFirst);
    drag->BeginDrag(rifle);
    // False means that nothing was discarded: the origin still exists, so the call ends the drag
    // by returning the rifle to its slot.
    EXPECT_FALSE(drag->DiscardHeldItem());
    EXPECT_EQ(rifle->GetSlotIndex(), kFirst);
    EXPECT_EQ(drag->GetDraggedObject(), nullptr);
}

}  // namespace
}  // namespace hudtest
