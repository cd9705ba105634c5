// The equipment screen's favourites by their armour: a loadout saved in the
// suit the soldier wears loads, one in another suit does not unless the
// terminal sells that suit, and the suit's purchase delay counts down on the
// row until it runs out.
#include <string>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/terminals/OrderTerminalUI.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

namespace {

class EquipmentFavouritesTest : public hudtest::HUDFixture {
protected:
    EquipmentFavouritesTest() {
        objects.Initialize();
        objects.AddRecords(
            {gametest::AvatarRecord(), {"equipment_terminal", {{"type", "order_terminal"}}}});
        avatar = MakePlayer(22);
        avatar->SetEmpire(0);
        avatar->SetSex(1);
        // The agile suit.
        avatar->SetExosuit(1, 0);
        terminal = objects.Create("equipment_terminal", 40);
    }
    ~EquipmentFavouritesTest() override { hud->DetachPage(); }
    OrderTerminalUI* Open() {
        auto view = std::make_unique<OrderTerminalUI>(hud->Context(), terminal);
        view->SetEntrySource([](int32_t) { return std::vector<TerminalItem>(); });
        return static_cast<OrderTerminalUI*>(hud->OpenView(std::move(view)));
    }
    static std::string Key(UIBaseObject* row, const char* key) {
        std::string value;
        return row != nullptr && row->GetPropertyNarrow(key, value) ? value : "";
    }
    static std::string Colour(int32_t index) {
        std::string text;
        (void)ToNarrowString(ColorManager::Instance().GetColorString(index), text);
        return text;
    }
    static UIBaseObject* Row(OrderTerminalUI& screen, int32_t index) {
        UIObjectList rows;
        screen.GetFavoritesListbox()->GetDataSource()->GetChildren(rows);
        return index < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(index)]
                                                         : nullptr;
    }

    Avatar* avatar = nullptr;
    GameObject* terminal = nullptr;
};

TEST_F(EquipmentFavouritesTest, OnlyTheWornSuitsLoadoutsLoadAndTheDelayCountsDown) {
    GameClock* gameClock = GameClock::Get();
    const uint32_t savedWall = gameClock->wallSeconds;
    const uint32_t savedNow = gameClock->now;
    gameClock->wallSeconds = 1000;
    gameClock->now = 50000;
    // Slot 0 in the worn agile suit, slot 1 in the light suit the terminal
    // does not sell, under a purchase delay.
    ASSERT_TRUE(avatar->SetInventoryFavorite(0, u"worn", "", 1, 0));
    ASSERT_TRUE(avatar->SetInventoryFavorite(1, u"light", "", 0, 0));
    avatar->SetPurchaseTimer(InternName("aumlite"), 1065);
    OrderTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetSelectedTab(), OrderTerminalUI::kFavorites);
    const struct {
        int32_t row;
        const char* armour;
        const char* available;
        int32_t colour;
        const char* time;
    } rows[] = {{0, "aummed", "true", 57, ""},
                {1, "aumlite", "false", 58, "1:05"},
                {2, "", "false", 58, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Key(Row(*screen, r.row), "armorType"), r.armour);
        EXPECT_EQ(Key(Row(*screen, r.row), "available"), r.available);
        EXPECT_EQ(Key(Row(*screen, r.row), "textcolor"), Colour(r.colour));
        EXPECT_EQ(Key(Row(*screen, r.row), "time"), r.time);
    }
    UIListbox* list = screen->GetFavoritesListbox();
    list->SetSelectedItemIndex(1);
    screen->OnListboxSelect(list);
    auto* load = static_cast<UIButton*>(hudPage->GetObjectFromPathTyped(
        "EquipmentTerminal.FavoritesPage.LoadButton", UITypeId::Button));
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsEnabled());
    // Once a second the delay is rewritten; when it ends the row is empty.
    gameClock->wallSeconds = 1001;
    gameClock->now = 51001;
    screen->OnClock(gameClock);
    EXPECT_EQ(Key(Row(*screen, 1), "time"), "1:04");
    gameClock->wallSeconds = 1065;
    gameClock->now = 52002;
    screen->OnClock(gameClock);
    EXPECT_EQ(Key(Row(*screen, 1), "time"), "");
    gameClock->wallSeconds = savedWall;
    gameClock->now = savedNow;
}

}  // namespace
