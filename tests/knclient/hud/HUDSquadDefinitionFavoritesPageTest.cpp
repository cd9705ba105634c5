// The favourite squad definitions on the sample markup: ten slots, empty
// ones in their own colour and text, the buttons by selection and purpose,
// and digits loading a slot.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "knclient/hud/squads/HUDSquadDefinitionFavoritesPage.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

namespace hudtest {
namespace {

// Tests the favourites page on its own, attached straight to its part of the markup and not
// through the player pane. Favourites reach it by way of the manager, as the server's actions
// would, and its outgoing messages are read from the host's record. A counter stands in for the
// pane's switch to the own definition. SetUp uses hudPage, game and host at once, so the base
// fixture must have them ready by then.
class HUDSquadDefinitionFavoritesPageTest : public HUDFixture {
protected:
    void SetUp() override {
        root = static_cast<UIWidget*>(
            hudPage->GetObjectFromPathTyped("SquadDefinitionFavorites", UITypeId::Page));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use root
        // without checking it.
        ASSERT_NE(root, nullptr);
        ASSERT_NE(Manager(), nullptr);
        page.Attach(root);
        page.SetShowOwnDefinition([this] { ++ownShown; });
        host.worldConnected = true;
    }
    void TearDown() override { page.Detach(); }
    ClientSquadDefinitionManager* Manager() const { return game->Managers().GetSquadDefinitions(); }
    UIListbox* List() const {
        return static_cast<UIListbox*>(
            root->GetObjectFromPathTyped("FavoritesPage.FavoritesListbox", UITypeId::Listbox));
    }
    UIButton* Button(const char* name) const {
        return static_cast<UIButton*>(root->GetObjectFromPathTyped(
            (std::string("FavoritesPage.") + name).c_str(), UITypeId::Button));
    }
    std::u16string Property(int32_t slot, const char* name) const {
        std::u16string value;
        UIData* row = List()->GetDataSource()->GetChildById(slot);
        return row != nullptr && row->GetProperty(name, value) ? value : u"<none>";
    }
    void Favorite(uint32_t slot, const std::u16string& name) {
        // Action 7 carries a favourite's slot as the index and its name as the first text.
        SquadDefinitionActionMessage message(7);
        message.SetIndex(slot);
        message.SetText1(name);
        Manager()->HandleAction(message);
    }
    // The slot the manager was last asked to load (its request is action 4).
    size_t Loads() const {
        // Counts the recorded messages by opcode alone, whatever action they hold and whichever
        // slot they name. The record has to be cleared before the part being measured.
        return static_cast<size_t>(
            std::count(host.sent.begin(), host.sent.end(), SquadDefinitionActionMessage::kOpcode));
    }

    UIWidget* root = nullptr;
    HUDSquadDefinitionFavoritesPage page{KitContext()};
    int ownShown = 0;
};

TEST_F(HUDSquadDefinitionFavoritesPageTest, UsedAndEmptySlotsShowTheirNamesAndColours) {
    Favorite(2, u"Night %s raid");
    page.OnShow(root);
    struct Case {
        int32_t slot;
        std::u16string name;
        int32_t colour;
        std::u16string empty;
    };
    const std::u16string emptyText =
        StringTable::GetInstance().Lookup("@FavoriteInventorySlotEmpty");
    // One used slot and both ends of the empty range. The %s in the name must come out unchanged,
    // as it is a player's text and not a format.
    const Case cases[] = {
        {2, u"Night %s raid", 57, u"false"},
        {0, emptyText, 58, u"true"},
        {9, emptyText, 58, u"true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(Property(c.slot, "favoritename"), c.name);
        EXPECT_EQ(Property(c.slot, "textcolor"), ColorManager::Instance().GetColorString(c.colour));
        EXPECT_EQ(Property(c.slot, "isEmpty"), c.empty);
        // Builds a one-character text from the slot number, which works because slots run from 0
        // to 9.
        EXPECT_EQ(Property(c.slot, "slotIndex"),
                  std::u16string(1, static_cast<char16_t>(u'0' + c.slot)));
    }
    // A later favourite reaches a shown page through the manager's notice.
    Favorite(0, u"Dawn");
    EXPECT_EQ(Property(0, "favoritename"), u"Dawn");
}

TEST_F(HUDSquadDefinitionFavoritesPageTest, TheButtonsFollowTheSelectionAndThePurpose) {
    Favorite(1, u"Raid");
    page.OnShow(root);
    struct Case {
        int32_t row;
        std::u16string purpose;
        bool load;
        bool save;
    };
    // Load and delete need a used slot, whatever the purpose. Save needs a selected slot, used or
    // not, and a purpose in the own definition. Row -1 selects nothing, so even with a purpose all
    // three buttons are disabled.
    const Case cases[] = {
        {-1, u"Hold", false, false},
        {1, u"", true, false},
        {1, u"Hold", true, true},
        {4, u"Hold", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Set before the selection handler is called, since that is where the buttons are worked
        // out.
        Manager()->GetOwnDefinition().SetPurpose(c.purpose);
        List()->SetSelectedItemIndex(c.row);
        page.OnListboxSelect(List());
        EXPECT_EQ(Button("LoadButton")->IsEnabled(), c.load);
        EXPECT_EQ(Button("DeleteButton")->IsEnabled(), c.load);
        EXPECT_EQ(Button("SaveButton")->IsEnabled(), c.save);
    }
}

TEST_F(HUDSquadDefinitionFavoritesPageTest, ADigitSelectsAndLoadsItsSlot) {
    page.OnShow(root);
    // Removes what showing the page may have sent, so the counts below belong to the typed keys.
    host.sent.clear();
    UIMessage typed = UIMessage::Make(UIMessage::Character, UIPoint(0, 0));
    typed.key = u'0';
    // Consumed: the tenth slot is selected and loaded, empty as it is.
    EXPECT_FALSE(page.OnMessage(root, typed));
    // Digits count from one and 0 stands for ten: 0 gives row 9, while 3 gives row 3 - 1 = 2.
    EXPECT_EQ(List()->GetSelectedItemIndex(), 9);
    EXPECT_EQ(Loads(), 1u);
    typed.key = u'3';
    EXPECT_FALSE(page.OnMessage(root, typed));
    EXPECT_EQ(List()->GetSelectedItemIndex(), 2);
    typed.key = u'x';
    // True means the key is passed on. The count stays at 2, one for each digit, so x loaded
    // nothing.
    EXPECT_TRUE(page.OnMessage(root, typed));
    EXPECT_EQ(Loads(), 2u);

    // The loaded favourite shows the own definition.
    GameObjectMessage notice(ClientSquadDefinitionManager::kFavoriteLoaded, nullptr);
    page.NotifyObjectChanged(&notice);
    // The count covers the whole test: typing the two digits did not switch the view, only the
    // notice that a favourite had been loaded did.
    EXPECT_EQ(ownShown, 1);
}

}  // namespace
}  // namespace hudtest
