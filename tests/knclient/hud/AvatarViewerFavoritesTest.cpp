// The favourites lists as the player's avatar viewer writes them into the
// shared data sources under the root page: one row per slot, filled or not,
// and rewritten when the avatar's lists change or the player changes.
#include <string>

#include "InventoryTestSupport.h"
#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/game/objects/SessionObjectMessages.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knclient/session/SocialReceivers.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/support/RecordingCanvas.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// Each test changes an avatar's favourites and then reads the rows from the shared data sources,
// so the viewer between the two is tested without being called directly.
class AvatarViewerFavoritesTest : public InventoryFixture {
protected:
    // The lookup asks for the DataSource type, which is what allows the static_cast.
    UIDataSource* Source(const char* path) const {
        return static_cast<UIDataSource*>(root->GetObjectFromPathTyped(path, UITypeId::DataSource));
    }
    UIDataSource* Equipment() const { return Source("/DataSources.InventoryFavorites"); }
    UIDataSource* Vehicles() const { return Source("/DataSources.VehicleFavorites"); }
    UIDataSource* Frames() const { return Source("/DataSources.BFMFavorites"); }
    // An empty text is kept as no property: both read as empty.
    static std::u16string Read(UIDataSource* rows, int32_t index, const char* name) {
        // A missing source, a missing row and a missing property all read as an empty text. An
        // expectation of u"" therefore cannot prove that a row exists; the tests check
        // GetChildCount or a non-empty property for that.
        UIData* row = rows != nullptr ? rows->GetChildByIndex(index) : nullptr;
        std::u16string value;
        return row != nullptr && row->GetProperty(name, value) ? value : std::u16string();
    }
    // Takes the expected text from the string table, so a check does not depend on the table's
    // wording.
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
};

TEST_F(AvatarViewerFavoritesTest, EveryListHasARowPerSlotAndAnEmptySlotSaysSo) {
    struct Case {
        UIDataSource* rows;
        int32_t count;
    };
    // The fixed sizes of the lists: ten equipment slots, five vehicles and five frames, present
    // before anything is saved.
    const Case cases[] = {{Equipment(), 10}, {Vehicles(), 5}, {Frames(), 5}};
    for (const Case& c : cases) {
        ASSERT_NE(c.rows, nullptr);
        ASSERT_EQ(c.rows->GetChildCount(), c.count);
        for (int32_t i = 0; i < c.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Read(c.rows, i, "isEmpty"), u"true");
            EXPECT_EQ(Read(c.rows, i, "FavoriteName"), Text("@FavoriteInventorySlotEmpty"));
            // slotIndex counts from zero, unlike the caption in "slot": the row with slotIndex 0
            // is captioned "Slot 1".
            EXPECT_EQ(Read(c.rows, i, "slotIndex"), ToWideString(std::to_string(i)));
            EXPECT_EQ(Read(c.rows, i, "textcolor"), u"#ffffff");
        }
    }
    // The caption numbers slots from one, as the sample's table says it.
    EXPECT_EQ(Read(Equipment(), 0, "slot"), u"Slot 1");
    EXPECT_EQ(Read(Frames(), 4, "slot"), u"Slot 5");
}

TEST_F(AvatarViewerFavoritesTest, SavedLoadoutsShowTheirNameModelAndChassis) {
    // Gives the key a text, so that a favourite named "@FavTestKit" must appear as "Sniper kit". A
    // name without the @, such as "Tank" below, is shown as it is.
    AddStrings("@FavTestKit=Sniper kit\n");
    ASSERT_TRUE(player->SetInventoryFavorite(2, u"@FavTestKit", "", 1, 0));
    // A heavy suit names the model of its loadout, and no sex.
    ASSERT_TRUE(player->SetInventoryFavorite(9, u"Tank", "", 2, 3));
    EXPECT_EQ(Read(Equipment(), 2, "FavoriteName"), u"Sniper kit");
    EXPECT_EQ(Read(Equipment(), 2, "isEmpty"), u"false");
    // The last two arguments of SetInventoryFavorite choose the model: 1 and 0 give olmmed here,
    // while 2 and 3 give olhev_antiaircraft for slot 9.
    EXPECT_EQ(Read(Equipment(), 2, "armorType"), u"olmmed");
    EXPECT_EQ(Read(Equipment(), 9, "armorType"), u"olhev_antiaircraft");
    EXPECT_EQ(Read(Equipment(), 9, "slot"), u"Slot 10");
    // A slot that was never filled has no model, even when others in the same list do.
    EXPECT_EQ(Read(Equipment(), 0, "armorType"), u"");

    ASSERT_TRUE(player->SetVehicleFavorite(4, u"Convoy", "jeep"));
    EXPECT_EQ(Read(Vehicles(), 4, "FavoriteName"), u"Convoy");
    // Filling slot 4 leaves its neighbour empty, so a change reaches only its own row.
    EXPECT_EQ(Read(Vehicles(), 3, "isEmpty"), u"true");

    ASSERT_TRUE(player->SetBfmFavorite(1, u"Brawler", "", InternName("sample_frame")));
    EXPECT_EQ(Read(Frames(), 1, "FavoriteName"), u"Brawler");
    EXPECT_EQ(Read(Frames(), 1, "chassisName"), u"sample_frame");
    EXPECT_EQ(Read(Frames(), 0, "chassisName"), u"");
    // A slot cleared again reads empty.
    ASSERT_TRUE(player->SetBfmFavorite(1, u"", "", StringRef()));
    // An empty name is what empties the slot. The row itself stays, with its chassis gone, and the
    // list keeps its five rows.
    EXPECT_EQ(Read(Frames(), 1, "isEmpty"), u"true");
    EXPECT_EQ(Read(Frames(), 1, "chassisName"), u"");
    EXPECT_EQ(Frames()->GetChildCount(), 5);
}

TEST_F(AvatarViewerFavoritesTest, ANewPlayerRefillsTheListsFromHisOwnLoadouts) {
    ASSERT_TRUE(player->SetVehicleFavorite(0, u"Old convoy", ""));
    ASSERT_EQ(Read(Vehicles(), 0, "FavoriteName"), u"Old convoy");
    // The viewer moves over to the new avatar, while the fixture's player still points to the old
    // one; the test uses that below to change the old avatar's lists.
    Avatar* next = MakePlayer(11);
    ASSERT_NE(hud->GetAvatarViewer(), nullptr);
    EXPECT_EQ(hud->GetAvatarViewer()->GetAvatar(), next);
    ASSERT_EQ(Vehicles()->GetChildCount(), 5);
    // The old avatar's "Old convoy" must be gone from slot 0, because the new avatar has saved
    // nothing there.
    EXPECT_EQ(Read(Vehicles(), 0, "isEmpty"), u"true");
    // The old soldier's lists reach nobody's rows.
    ASSERT_TRUE(player->SetVehicleFavorite(1, u"Stale", ""));
    // The old avatar accepts the change, since the call returns true, but row 1 stays empty: its
    // lists no longer feed the shared rows.
    EXPECT_EQ(Read(Vehicles(), 1, "isEmpty"), u"true");
    ASSERT_TRUE(next->SetVehicleFavorite(1, u"Fresh", ""));
    EXPECT_EQ(Read(Vehicles(), 1, "FavoriteName"), u"Fresh");
    EXPECT_EQ(Equipment()->GetChildCount(), 10);
}

// Runs the network path from end to end: a message goes through the router and the object messages
// to the avatar with its guid, and from there into the rows. Guid 10 is the fixture's player.
TEST_F(AvatarViewerFavoritesTest, TheWorldsFavouriteLinesReachThePlayersListsThroughTheRouter) {
    SessionObjectMessages objectMessages(*game);
    SocialReceivers receivers;
    receivers.objects = &objectMessages;
    SocialMessageRouter router(receivers);
    // Builds one message per call. The armour value matters for the inventory line and the frame
    // value for the battle frame line; the calls pass 0 where a value does not apply.
    const auto send = [&router](uint32_t type, uint32_t guid, uint32_t line, const char16_t* name,
                                uint32_t armor, uint32_t frame) {
        FavoritesMessage message;
        message.SetLine(type, guid, line, name, armor, frame);
        router.Handle(message);
    };
    send(FavoritesMessage::kInventory, 10, 3, u"Medic", 1, 0);
    send(FavoritesMessage::kVehicle, 10, 0, u"Scout", 0, 0);
    send(FavoritesMessage::kBattleFrame, 10, 4, u"Siege", 0, 2);
    EXPECT_EQ(Read(Equipment(), 3, "FavoriteName"), u"Medic");
    EXPECT_EQ(Read(Equipment(), 3, "armorType"), u"olmmed");
    EXPECT_EQ(Read(Vehicles(), 0, "FavoriteName"), u"Scout");
    EXPECT_EQ(Read(Frames(), 4, "FavoriteName"), u"Siege");
    // The message carries the frame as a number, 2, and the row shows a name, so the expected text
    // is taken from the same number-to-name function.
    EXPECT_EQ(Read(Frames(), 4, "chassisName"), ToWideString(BattleFrameNameFromType(2).c_str()));
    // A line past its list, another object's guid and an unknown guid
    // change nothing.
    send(FavoritesMessage::kVehicle, 10, 9, u"Too far", 0, 0);
    objects.Create("olmmed", 30);
    send(FavoritesMessage::kVehicle, 30, 1, u"Armour", 0, 0);
    send(FavoritesMessage::kVehicle, 99, 1, u"Nobody", 0, 0);
    ASSERT_EQ(Vehicles()->GetChildCount(), 5);
    // Starts at 1 because slot 0 rightly holds "Scout" from the earlier message.
    for (int32_t i = 1; i < 5; ++i) {
        EXPECT_EQ(Read(Vehicles(), i, "isEmpty"), u"true") << i;
    }
}

// The character window's soldier page lists the three sources: each list box
// takes its shared source by path, and a saved loadout's row shows its slot
// and name.
TEST_F(AvatarViewerFavoritesTest, TheCharacterWindowShowsTheThreeLists) {
    const struct {
        const char* listbox;
        UIDataSource* rows;
    } lists[] = {
        {"CharacterPane.SoldierPage.Favorites.InventoryFavoritesListbox", Equipment()},
        {"CharacterPane.SoldierPage.Favorites.VehicleFavoritesListbox", Vehicles()},
        {"CharacterPane.SoldierPage.Favorites.BFMFavoritesListbox", Frames()},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.listbox);
        const auto* box = static_cast<UIListbox*>(
            hudPage->GetObjectFromPathTyped(list.listbox, UITypeId::Listbox));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(list.rows, nullptr);
        // Compares pointers: the box must use the very source the viewer writes, as a copy with
        // equal rows would miss later changes.
        EXPECT_EQ(box->GetDataSource(), list.rows);
    }
    ASSERT_TRUE(player->SetInventoryFavorite(0, u"Scout", "", 1, 0));
    auto* box = static_cast<UIListbox*>(hudPage->GetObjectFromPathTyped(
        "CharacterPane.SoldierPage.Favorites.InventoryFavoritesListbox", UITypeId::Listbox));
    ASSERT_NE(box, nullptr);
    uitest::RecordingCanvas canvas;
    box->Render(canvas);
    const auto* widgets = box->GetItemWidget(Equipment()->GetChildByIndex(0), false);
    ASSERT_NE(widgets, nullptr);
    std::u16string shown;
    for (const auto& widget : *widgets) {
        if (widget->IsA(UITypeId::Text)) {
            // The template's body text keeps the markup's line end.
            std::u16string text = static_cast<const UIText*>(widget.Get())->GetText();
            // Cuts line ends from the tail only: in "Slot 1\n" the last other character is at 5,
            // so erasing starts at 6. If the text is nothing but line ends, the search returns
            // npos, adding 1 wraps to 0, and the whole text goes.
            text.erase(text.find_last_not_of(u"\r\n") + 1);
            shown += text + u"|";
        }
    }
    // Each text widget adds its text and a bar, so this one comparison checks the number of texts,
    // their order and their content.
    EXPECT_EQ(shown, u"Slot 1|Scout|");
}

}  // namespace
}  // namespace hudtest
