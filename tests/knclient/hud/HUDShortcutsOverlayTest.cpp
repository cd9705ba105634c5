/*
 * Checks the shortcut bar against the player's table of 64 entries, seen as eight banks of eight
 * slots. The table belongs to the avatar: the bar shows the current bank, and grid clicks change
 * entries in that bank, while gained items and implants search the whole table from entry 0.
 * Dragging state lives in the HUD's drag manager, which the bar consults for highlights and drops.
 * The bar normally takes up the player when it is made, but when attached without an object
 * manager it does so at a later HUD update.
 */
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/windows/HUDShortcutsOverlay.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// Offers one record that may have a shortcut and one that does not ask for it, so acceptance and
// refusal can be tested side by side. In the table, kind 0 is an item, kind 2 an implant and -1 an
// empty entry.
class HUDShortcutsOverlayTest : public HUDFixture {
protected:
    HUDShortcutsOverlayTest() {
        objects.Initialize();
        objects.AddRecords(
            {gametest::AvatarRecord(),
             {"medkit", {{"type", "inventoryobject"}, {"can_have_shortcut", "true"}}},
             {"rifle", {{"type", "weapon"}}}});
    }
    HUDShortcutsOverlay* Bar() const {
        return hud->GetWindowAs<HUDShortcutsOverlay>(HUDRole::kShortcutPage);
    }
    UIWidget* Part(const char* name) const {
        return static_cast<UIWidget*>(Bar()->GetWidget()->GetObjectFromPath(name));
    }
    std::u16string BankText() const { return Bar()->GetBankNumber()->GetLocalText(); }
    // A mouse message on the grid at the point (grid coordinates).
    void Mouse(UIMessage::Kind kind, UIPoint at) {
        // The message goes straight to the bar with the grid as its source, so no page has to find
        // the widget under the pointer. Cells are 24 pixels wide: x 5 is slot 0, 30 is slot 1, 50
        // is slot 2 and 100 is slot 4.
        UIMessage message;
        message.kind = kind;
        message.location = at;
        (void)Bar()->OnMessage(Bar()->GetGrid(), message);
    }
    static Shortcut Item(const char* name) {
        Shortcut shortcut;
        shortcut.kind = 0;
        shortcut.name = name;
        return shortcut;
    }
};

// Banks count from 0 but are shown from 1, so bank 7 reads 8. Stepping up from there wraps to bank
// 0, and stepping down from bank 0 wraps back to 7.
TEST_F(HUDShortcutsOverlayTest, TheBarFollowsThePlayerAndStepsItsBanksAround) {
    HUDShortcutsOverlay* bar = Bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetGrid(), nullptr);
    EXPECT_EQ(bar->GetKeyLabels().size(), 8u);
    Avatar* player = MakePlayer(10);
    ASSERT_EQ(bar->GetAvatar(), player);
    EXPECT_EQ(BankText(), u"1");
    player->SetShortcutBank(7);
    EXPECT_EQ(BankText(), u"8");
    bar->OnButtonPressed(Part("IncreaseBank"));
    EXPECT_EQ(BankText(), u"1");
    bar->OnButtonPressed(Part("DecreaseBank"));
    EXPECT_EQ(BankText(), u"8");
    // The bar must drop its pointer at this notice, before the avatar is gone.
    Notify(player, GameObject_Deleting);
    EXPECT_EQ(bar->GetAvatar(), nullptr);
}

// The program makes the HUD with the front end, before the game's session
// and its objects: the bar takes up the player once they exist.
class HUDShortcutsBeforeTheSessionTest : public DetachedHUDFixture {};

TEST_F(HUDShortcutsBeforeTheSessionTest, TheBarTakesUpThePlayerChosenBeforeItFollowed) {
    // With no object manager at attach time, the bar cannot take up a player yet.
    game->SetObjectManager(nullptr);
    hud->AttachPage(hudPage);
    auto* bar = hud->GetWindowAs<HUDShortcutsOverlay>(HUDRole::kShortcutPage);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetBankNumber(), nullptr);
    game->SetObjectManager(&objects);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* player = MakePlayer(10);
    ASSERT_NE(player, nullptr);
    // Making the player does not reach the bar by itself; the next HUD update does the catching
    // up.
    EXPECT_EQ(bar->GetAvatar(), nullptr);
    hud->Update(1000);
    EXPECT_EQ(bar->GetAvatar(), player);
    EXPECT_EQ(bar->GetBankNumber()->GetLocalText(), u"1");
    // It follows the player's bank from now on.
    player->SetShortcutBank(3);
    EXPECT_EQ(bar->GetBankNumber()->GetLocalText(), u"4");
}

TEST_F(HUDShortcutsOverlayTest, ANewShortcutItemTakesTheFirstFreeEntryOfTheWholeTable) {
    Avatar* player = MakePlayer(10);
    // Bank 3 starts at entry 24, so the medkit landing in entry 0 shows that the search ignores
    // the current bank.
    player->SetShortcutBank(3);
    GameObject* medkit = objects.Create("medkit", 20);
    GameObject* second = objects.Create("medkit", 21);
    GameObject* rifle = objects.Create("rifle", 22);
    ASSERT_NE(medkit, nullptr);
    ASSERT_NE(rifle, nullptr);
    player->AddChild(medkit, 0);
    EXPECT_EQ(player->GetShortcutAt(0).kind, 0);
    EXPECT_EQ(player->GetShortcutAt(0).name, "medkit");
    // One of the class is enough; a rifle may have none.
    player->AddChild(second, 1);
    player->AddChild(rifle, 2);
    // Entries 1 to 63 stay empty, so neither the second medkit nor the rifle was added anywhere.
    for (uint32_t entry = 1; entry < 64; ++entry) {
        EXPECT_EQ(player->GetShortcutAt(entry).kind, -1) << entry;
    }
}

TEST_F(HUDShortcutsOverlayTest, TheHighlightShowsOverOccupiedSlotsInTheDropsColour) {
    Avatar* player = MakePlayer(10);
    HUDShortcutsOverlay* bar = Bar();
    HUDDragAndDropManager* drag = hud->GetDragAndDropManager();
    ASSERT_NE(bar->GetHighlight(), nullptr);
    player->SetShortcut(Item("medkit"), 1);
    GameObject* medkit = objects.Create("medkit", 20);
    GameObject* rifle = objects.Create("rifle", 21);
    struct Case {
        GameObject* dragged;
        UIPoint at;
        bool shown;
        int32_t colour;
    };
    // Occupied slot 1 is highlighted for both objects, and only the colour tells whether the drop
    // is accepted. The rifle is refused because its record lacks can_have_shortcut. The two hidden
    // cases come after shown ones, so the highlight has to be taken away again.
    const Case cases[] = {
        {medkit, {30, 5}, true, HUDShortcutsOverlay::kDropColour},
        {rifle, {30, 5}, true, HUDShortcutsOverlay::kRefuseColour},
        {medkit, {5, 5}, false, 0},    // an empty slot
        {nullptr, {30, 5}, false, 0},  // nothing carried
    };
    for (const Case& c : cases) {
        drag->SetDraggedObject(c.dragged);
        Mouse(UIMessage::MouseMove, c.at);
        EXPECT_EQ(bar->GetHighlight()->IsVisible(), c.shown) << c.at.x;
        if (c.shown) {
            const UIColor want = ColorManager::Instance().GetColor(c.colour);
            const UIColor got = bar->GetHighlight()->GetBackgroundColor();
            EXPECT_EQ(got.r, want.r) << c.colour;
            EXPECT_EQ(got.g, want.g) << c.colour;
            EXPECT_FLOAT_EQ(bar->GetHighlight()->GetOpacity(), 0.6f);
            // Over slot 1 of 24-pixel cells, inside its frame.
            EXPECT_EQ(bar->GetHighlight()->GetLocation().x, bar->GetGrid()->GetLocation().x + 25);
        }
    }
    drag->SetDraggedObject(nullptr);
    Mouse(UIMessage::MouseExit, UIPoint(30, 5));
    EXPECT_FALSE(bar->GetHighlight()->IsVisible());
}

TEST_F(HUDShortcutsOverlayTest, ClicksDropPickUpAndClearSlotsOfTheCurrentBank) {
    Avatar* player = MakePlayer(10);
    HUDDragAndDropManager* drag = hud->GetDragAndDropManager();
    player->SetShortcutBank(2);
    GameObject* medkit = objects.Create("medkit", 20);
    // An item carried onto slot 2 becomes its shortcut.
    drag->SetDraggedObject(medkit);
    // 50 / 24 is slot 2, and in bank 2 that is entry 2 * 8 + 2 = 18 of the whole table.
    Mouse(UIMessage::LeftButtonDown, UIPoint(50, 5));
    EXPECT_EQ(player->GetShortcutAt(2 * 8 + 2).name, "medkit");
    // With nothing carried, a click picks the shortcut up and empties the slot...
    drag->SetDraggedObject(nullptr);
    Mouse(UIMessage::LeftButtonDown, UIPoint(50, 5));
    EXPECT_TRUE(drag->IsShortcutDragged());
    EXPECT_EQ(player->GetShortcutAt(2 * 8 + 2).kind, -1);
    // ...and puts it down on another slot.
    Mouse(UIMessage::LeftButtonDown, UIPoint(100, 5));
    EXPECT_EQ(player->GetShortcutAt(2 * 8 + 4).name, "medkit");
    // Putting the shortcut down ends the drag, or the next click would place it a second time.
    EXPECT_FALSE(drag->IsShortcutDragged());
    // A right click empties the slot; a point off the grid does nothing.
    Mouse(UIMessage::RightButtonDown, UIPoint(400, 5));
    EXPECT_EQ(player->GetShortcutAt(2 * 8 + 4).name, "medkit");
    Mouse(UIMessage::RightButtonDown, UIPoint(100, 5));
    EXPECT_EQ(player->GetShortcutAt(2 * 8 + 4).kind, -1);
}

// Shortcut entries do not mirror implant slots: an implant takes the first free entry, so the slot
// number and the entry number can differ.
TEST_F(HUDShortcutsOverlayTest, ImplantsGainAndLoseTheirShortcutsAndAFullTableTakesNoMore) {
    objects.AddRecords(
        {{ImplantNameFromType(1).c_str(), {{"type", "implant"}}},
         {ImplantNameFromType(2).c_str(), {{"type", "implant"}, {"automatic", "true"}}},
         {ImplantNameFromType(3).c_str(), {{"type", "implant"}}}});
    Avatar* player = MakePlayer(10);
    ASSERT_TRUE(player->SetMaxImplants(3));
    // Entry 0 is taken beforehand, so the first implant has to go to entry 1.
    player->SetShortcutAt(Item("medkit"), 0);
    // A switchable implant takes the first free entry; an automatic one none.
    ASSERT_TRUE(player->SetImplant(0, 1));
    ASSERT_TRUE(player->SetImplant(1, 2));
    // The automatic implant in slot 1 used no entry, so this one gets entry 2 and entry 3 stays
    // empty.
    ASSERT_TRUE(player->SetImplant(2, 3));
    EXPECT_EQ(player->GetShortcutAt(1).kind, 2);
    EXPECT_EQ(player->GetShortcutAt(1).name, ImplantNameFromType(1).c_str());
    EXPECT_EQ(player->GetShortcutAt(2).name, ImplantNameFromType(3).c_str());
    EXPECT_EQ(player->GetShortcutAt(3).kind, -1);
    // One the soldier lost goes; the kept implant and the item stay.
    Shortcut lost;
    lost.kind = 2;
    lost.name = "not_carried";
    // Entry 40 is the first slot of bank 5, outside the current bank, and names an implant the
    // avatar never had. Its removal below shows that losing any implant sweeps the whole table.
    player->SetShortcutAt(lost, 40);
    ASSERT_TRUE(player->RemoveImplant(2));
    EXPECT_EQ(player->GetShortcutAt(0).name, "medkit");
    EXPECT_EQ(player->GetShortcutAt(1).name, ImplantNameFromType(1).c_str());
    EXPECT_EQ(player->GetShortcutAt(2).kind, -1);
    EXPECT_EQ(player->GetShortcutAt(40).kind, -1);
    // With all 64 entries in use nothing new is added.
    for (uint32_t entry = 2; entry < 64; ++entry) {
        // Entries 0 and 1 still hold the medkit and the first implant, so filling 2 to 63 leaves
        // no entry free.
        player->SetShortcutAt(Item("filler"), entry);
    }
    // A new class is needed here: a medkit already has its shortcut and would be passed over even
    // with room left.
    objects.AddRecords({{"bandage", {{"type", "inventoryobject"}, {"can_have_shortcut", "true"}}}});
    GameObject* bandage = objects.Create("bandage", 20);
    ASSERT_NE(bandage, nullptr);
    player->AddChild(bandage, 0);
    ASSERT_TRUE(player->SetImplant(2, 3));
    // The bandage and the regained implant must not overwrite an entry, so each filler is still in
    // place.
    for (uint32_t entry = 2; entry < 64; ++entry) {
        EXPECT_EQ(player->GetShortcutAt(entry).name, "filler") << entry;
    }
}

}  // namespace
}  // namespace hudtest
