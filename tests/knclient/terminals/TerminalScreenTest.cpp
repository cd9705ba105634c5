// The terminal screens in the HUD over the sample markup: how the HUD
// opens them, their selection, their requests as the loopback test peer's
// world server receives them, their favourites and when they close.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/terminals/AmmoTerminalUI.h"
#include "knclient/terminals/OrderTerminalUI.h"
#include "knclient/terminals/RearmTerminalUI.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "support/WorldLink.h"
#include "testpeer/TestPeer.h"
#include "ui/UIData.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

// `subtype` ends up as the purchase number of the row: the armour entry passes 3, which comes back
// as the value in its purchase message and as the exosuit type the avatar wears.
TerminalItem ScreenEntry(const char* name, uint32_t flags, int32_t subtype = 0) {
    TerminalItem entry;
    entry.typeName = InternName(name);
    entry.flags = flags;
    entry.subtype = subtype;
    entry.displayName = ToWideString(name);
    return entry;
}

constexpr uint32_t kRowShown = TerminalItem::kAvailable;
constexpr uint32_t kRowSub = TerminalItem::kSubItem | TerminalItem::kAvailable;

// Gives the tests a player with GUID 22, an equipment terminal with GUID 40 and a vector of
// entries that the opened screen lists. A test that wants other entries has to replace `entries`
// before OpenOrder(), because opening already fills the list. Only the tests that read messages at
// the peer call Connect(); the others run without a session.
class TerminalScreenTest : public hudtest::HUDFixture {
protected:
    TerminalScreenTest() {
        objects.Initialize();
        // The rifle asks for a certification and command rank 5, the pistol for the rank alone, so
        // a test can tell which of the two checks answers first.
        objects.AddRecords({gametest::AvatarRecord(),
                            {"equipment_terminal", {{"type", "order_terminal"}}},
                            {"rearm_pad", {{"type", "rearm_terminal"}}},
                            {"generator", {{"type", "shield_generator"}}},
                            {"sample_rifle",
                             {{"type", "weapon"},
                              {"command_rank_required", "5"},
                              {"requirement_certification1", "medium_assault"}}},
                            {"sample_pistol", {{"type", "weapon"}, {"command_rank_required", "5"}}},
                            {"sample_knife", {{"type", "weapon"}, {"melee", "true"}}}});
        avatar = MakePlayer(22);
        terminal = objects.Create("equipment_terminal", 40);
        // The rifle row with two sub-items, then the knife row.
        entries = {ScreenEntry("sample_rifle", kRowShown), ScreenEntry("sample_ammo", kRowSub),
                   ScreenEntry("sample_knife", kRowSub), ScreenEntry("armour", kRowShown, 3)};
    }
    ~TerminalScreenTest() override {
        // Connect() makes the session host inside `world` the game's host. `world` is destroyed
        // before the base fixture, so the game is pointed back at the base's host first and does
        // not keep a pointer to a destroyed one.
        game->SetHost(&host);
        hud->DetachPage();
    }
    // The equipment screen over `entries`, opened by the HUD.
    OrderTerminalUI* OpenOrder() {
        auto view = std::make_unique<OrderTerminalUI>(hud->Context(), terminal);
        // Set before OpenView(), since the fill during opening already calls it. Each call records
        // the tab asked for and returns a copy of `entries` as they are at that moment.
        view->SetEntrySource([this](int32_t tab) {
            tabsAsked.push_back(tab);
            return entries;
        });
        // Ownership moves to the HUD and the result is a borrowed pointer. A null result passes
        // through the cast unchanged, which is why callers assert on it.
        return static_cast<OrderTerminalUI*>(hud->OpenView(std::move(view)));
    }
    UIWidget* ArmourTab() const {
        auto* tab = static_cast<UIWidget*>(
            hudPage->GetObjectFromPathTyped("EquipmentTerminal.ArmorTab", UITypeId::Checkbox));
        EXPECT_NE(tab, nullptr);
        return tab;
    }
    // A world session on the loopback peer, the hub's.
    void Connect() { ASSERT_TRUE(world.Connect(*game)); }
    bool Pump(const std::function<bool()>& done) { return world.Pump(done); }
    // Every message of the opcode the peer got, after a marker message
    // has arrived (so that none still travels).
    // The messages of the opcode the peer got, once `expected` of them
    // arrived (more show when they came first).
    std::vector<Bytes> Received(int opcode, size_t expected) {
        return world.Received(opcode, expected);
    }
    // Builds the whole packet a test expects, opcode byte included, so one comparison covers every
    // field. The tests use kind 2 for a purchase, 3 for a sale and 6 for loading a favourite.
    static Bytes Transaction(uint16_t terminal, uint32_t kind, uint32_t list, const char* name,
                             uint32_t value, uint32_t item) {
        ItemTransactionMessage message;
        message.mTerminalGuid = terminal;
        message.mTransactionType = kind;
        message.mValue1 = list;
        message.SetItemName(name);
        message.mValue2 = value;
        message.mValue3 = item;
        return TestPeer::Serialise(message);
    }
    // A mouse release over the item listbox at x in its own coordinates.
    static void ReleaseOver(TerminalListScreen& screen, int32_t x) {
        // The handler is called directly, with y fixed at 5. The row comes from the listbox's
        // selection, not from the point, and x alone picks the icon within that row.
        UIListbox* list = screen.GetItemListbox();
        (void)screen.OnMessage(list, UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(x, 5)));
    }

    Avatar* avatar = nullptr;
    GameObject* terminal = nullptr;
    std::vector<TerminalItem> entries;
    std::vector<int32_t> tabsAsked;
    // Shares the fixture's clock, so pumping the session also moves the time that the fixture's
    // other users of the clock see.
    peertest::WorldLink world{&host, clock};
    // These two references point into `world`, so it has to be declared above them.
    KorvaneComm& comm = world.comm;
    TestPeer& peer = world.peer;
};

TEST_F(TerminalScreenTest, UsingATerminalOpensTheScreenOfItsKind) {
    // The program's road: the world server's use answer reaches the game
    // session, which hands it to the HUD.
    InstallTerminalScreens(*hud);
    HUDGameHudHost hudHost(*hud);
    game->SetHud(hudHost.Parts());
    const struct {
        const char* record;
        const char* page;
    } cases[] = {{"equipment_terminal", "EquipmentTerminal"},
                 {"rearm_pad", "RearmTerminal"},
                 {"generator", "AmmoTerminal"}};
    uint16_t guid = 60;
    for (const auto& c : cases) {
        GameObject* used = objects.Create(c.record, guid++);
        ASSERT_NE(used, nullptr) << c.record;
        UseItemMessage use;
        // A screen opens only if the user is the player's own avatar; the third GUID names the
        // object being used. The foreign case below names another user for a terminal that would
        // otherwise open.
        use.mUserGuid = avatar->GetGuid();
        use.mGuid3 = used->GetGuid();
        game->Receiver().OnReceive(use);
        ASSERT_EQ(hud->GetOpenViewCount(), 1u) << c.record;
        auto* page = static_cast<UIPage*>(hudPage->GetObjectFromPathTyped(c.page, UITypeId::Page));
        ASSERT_NE(page, nullptr) << c.page;
        EXPECT_TRUE(page->IsVisible()) << c.page;
        // Closing hides the page before the purge has run. Both steps are done for each record, so
        // the count of 1 checked above is that of the new view alone.
        hud->CloseAllObjectViews();
        EXPECT_FALSE(page->IsVisible()) << c.page;
        hud->PurgeClosedViews();
    }
    // Another's use opens nothing; a plain object is no terminal screen.
    GameObject* other = objects.Create("avatar", guid++);
    UseItemMessage foreign;
    foreign.mUserGuid = other->GetGuid();
    foreign.mGuid3 = terminal->GetGuid();
    game->Receiver().OnReceive(foreign);
    // The crate goes straight to the window host, past the receiver, so it is the choice of screen
    // that has to turn a plain object away.
    GameObject* crate = objects.Create("crate", guid++);
    hudHost.Windows().OpenUseScreen(*avatar, *crate);
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
    // `hudHost` is a local that ends with this test, so the game gets the fixture's own HUD parts
    // back. The qualified name is needed because plain `hud` means the HUD object here.
    game->SetHud(&this->GameParts::hud);
}

TEST_F(TerminalScreenTest, TheMarkerCoversTheReleasedIconAndItsTextShows) {
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSelectedTab(), OrderTerminalUI::kWeapons);
    UIListbox* list = screen->GetItemListbox();
    ASSERT_NE(list, nullptr);
    // The releases below act on the selected row, so they rely on opening having selected row 0.
    ASSERT_EQ(list->GetSelectedItemIndex(), 0);
    // Icons 64 x 64, 40 x 50 and 30 x 30 in a 300-wide list: x 210, 240, 265.
    ReleaseOver(*screen, 245);
    UIImage* marker = screen->GetSelectionMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsVisible());
    // 245 lies between the left edge of the ammo icon at 240 and that of the knife at 265. The
    // marker's place is the list's own location plus the icon's x, and its width of 21 is one more
    // than the 20 the icon takes.
    EXPECT_EQ(marker->GetLocation(), UIPoint(list->GetLocation().x + 240, list->GetLocation().y));
    EXPECT_EQ(marker->GetSize(), UIPoint(21, 31));
    EXPECT_EQ(screen->GetSelectedItem(), "sample_ammo");
    EXPECT_EQ(screen->GetItemInfoText()->GetText(), u"A box of rounds for the sample rifle.");
    // Left of every sub-item the main item stays chosen.
    ReleaseOver(*screen, 20);
    EXPECT_EQ(screen->GetSelectedItem(), "sample_rifle");
    EXPECT_EQ(marker->GetLocation().x, list->GetLocation().x + 210);
    // The second row sits one row height lower.
    list->SetSelectedItemIndex(1);
    ReleaseOver(*screen, 20);
    // An item without an image can still be chosen; only the marker goes away.
    EXPECT_EQ(screen->GetSelectedItem(), "armour");
    EXPECT_FALSE(marker->IsVisible()) << "the armour has no icon";
}

TEST_F(TerminalScreenTest, PurchasesAndSalesLeaveAsItemTransactions) {
    Connect();
    // Both entries are main items, so each has its own row and the armour is row 1.
    entries = {ScreenEntry("sample_ammo", kRowShown), ScreenEntry("armour", kRowShown, 3)};
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    // No row: nothing is sent.
    screen->GetItemListbox()->SetSelectedItemIndex(-1);
    // A message sent by this call would arrive ahead of the others and shift all the comparisons
    // below.
    screen->Buy(false);
    screen->GetItemListbox()->SetSelectedItemIndex(0);
    screen->Buy(false);
    // The armour tab buys by the row's purchase number.
    screen->OnCheckboxSet(ArmourTab());
    ASSERT_EQ(screen->GetSelectedTab(), OrderTerminalUI::kArmor);
    // The entry source ignores the tab and returns the same entries, so the armour is row 1 here
    // too.
    screen->GetItemListbox()->SetSelectedItemIndex(1);
    screen->Buy(false);
    // A sale of what the avatar holds in its hand slot.
    GameObject* held = objects.Create("crate", 70);
    avatar->AddChild(held, TerminalListScreen::kHoldingSlot);
    ASSERT_EQ(avatar->GetSlotObject(TerminalListScreen::kHoldingSlot), held);
    screen->Sell();
    const std::vector<Bytes> sent = Received(ItemTransactionMessage::kOpcode, 3);
    ASSERT_EQ(sent.size(), 3u);
    // The weapon tab sends list 0 and identifies the item by name, with value 0. The armour tab
    // sends list 1 and the purchase number 3 as well. The sale has an empty name and the held
    // object's GUID 70; its list is still 1 because the armour tab is open.
    EXPECT_EQ(sent[0], Transaction(40, 2, 0, "sample_ammo", 0, 0));
    EXPECT_EQ(sent[1], Transaction(40, 2, 1, "armour", 3, 0));
    EXPECT_EQ(sent[2], Transaction(40, 3, 1, "", 0, 70));
}

TEST_F(TerminalScreenTest, AResultThroughTheHubReachesTheOpenScreen) {
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    HUDGameHudHost hudHost(*hud);
    // A refusal without text and any other success leave the screen open.
    hudHost.Windows().ShowTransactionResult(*terminal, 2, false, 9999);
    // Kind 2 is a purchase: the player stays at the terminal whether it was refused or went
    // through.
    hudHost.Windows().ShowTransactionResult(*terminal, 2, true, 0);
    EXPECT_EQ(hud->GetOpenViewCount(), 1u);
    // A loaded favourite closes every view.
    hudHost.Windows().ShowTransactionResult(*terminal, TerminalListScreen::kTransactionLoadFavorite,
                                            true, 0);
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
}

TEST_F(TerminalScreenTest, WalkingAwayClosesTheScreenAtTheNextTick) {
    terminal->SetPosition(Vector3d(100.0f, 100.0f, 0.0f));
    // The limit includes 5 itself: with the terminal at x 100, an avatar at 105 keeps the screen
    // and one at 105.001 loses it.
    const struct {
        float offset;
        bool open;
    } cases[] = {{5.0f, true}, {5.001f, false}};
    for (const auto& c : cases) {
        avatar->SetPosition(Vector3d(100.0f + c.offset, 100.0f, 0.0f));
        OrderTerminalUI* screen = OpenOrder();
        ASSERT_NE(screen, nullptr);
        // The distance is checked in this handler, so the tick is run by hand instead of waiting
        // for the clock.
        screen->OnClock(nullptr);
        EXPECT_EQ(hud->GetOpenViewCount(), c.open ? 1u : 0u) << c.offset;
        // The first case leaves its view open; without this it would be counted again in the
        // second.
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
}

TEST_F(TerminalScreenTest, FavouritesOpenTheirTabAndAreChosenByKey) {
    Connect();
    // One saved favourite, even in the tenth place, is enough for the screen to open on the
    // favourites tab. It has to be stored before OpenOrder(), since opening picks the tab.
    ASSERT_TRUE(avatar->SetInventoryFavorite(9, u"tenth", "kit", 0, 0));
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSelectedTab(), OrderTerminalUI::kFavorites);
    UIListbox* favourites = screen->GetFavoritesListbox();
    ASSERT_NE(favourites, nullptr);
    // "0" is the tenth row; it is filled, so it loads.
    EXPECT_TRUE(screen->ChooseFavoriteByKey(u'0'));
    // Key 0 stands for index 9, while key 2 below stands for index 1, the number that the save
    // request carries.
    EXPECT_EQ(favourites->GetSelectedItemIndex(), 9);
    // An empty row opens the save dialog; "@" never stays in a name.
    EXPECT_TRUE(screen->ChooseFavoriteByKey(u'2'));
    ASSERT_TRUE(screen->IsSaveDialogOpen());
    UITextbox* name = screen->GetSaveNameTextbox();
    UIButton* ok = screen->GetSaveOkButton();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(screen->ChooseFavoriteByKey(u'3')) << "keys wait while the dialog is open";
    name->SetLocalText(u"@");
    // The text was set directly, so the change handler is called by hand. It strips the character
    // first and then sets the OK button by what is left: nothing for "@", "abc" for "@abc".
    screen->OnTextboxChanged(name);
    EXPECT_EQ(name->GetLocalText(), u"");
    EXPECT_FALSE(ok->IsEnabled());
    name->SetLocalText(u"@abc");
    screen->OnTextboxChanged(name);
    EXPECT_EQ(name->GetLocalText(), u"abc");
    EXPECT_TRUE(ok->IsEnabled());
    screen->OnButtonPressed(ok);
    EXPECT_FALSE(screen->IsSaveDialogOpen());
    // One load only: choosing the empty row opened the dialog and sent no load request.
    const std::vector<Bytes> loads = Received(ItemTransactionMessage::kOpcode, 1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], Transaction(40, 6, 4, "", 9, 0));
    FavoritesRequest save;
    // The save names the avatar, GUID 22, while the load above names the terminal, GUID 40.
    save.mGuid = 22;
    save.mList = 0;
    save.mAction = FavoritesRequest::kActionAdd;
    save.mIndex = 1;
    save.SetName(u"abc");
    const std::vector<Bytes> saves = Received(FavoritesRequest::kOpcode, 1);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], TestPeer::Serialise(save));
}

TEST_F(TerminalScreenTest, WithoutFavouritesTheWeaponTabOpensAndKeysPassOn) {
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSelectedTab(), OrderTerminalUI::kWeapons);
    EXPECT_FALSE(screen->ChooseFavoriteByKey(u'1')) << "not on the favourites tab";
    // The pointer is put on the page's centre (440 x 470 at 292, 149: the
    // screen's centre).
    EXPECT_EQ(UIManager::Find()->GetLastMouseCoord(), UIPoint(512, 384));
    ASSERT_FALSE(tabsAsked.empty());
    // Only the last request is compared: the rows now shown must be those of the open tab.
    EXPECT_EQ(tabsAsked.back(), OrderTerminalUI::kWeapons);
}

TEST_F(TerminalScreenTest, OfflineArmourIsPutOnAndASaleDestroysTheObject) {
    // No session is connected in this test. Offline, the screen carries out the purchase and the
    // sale itself, so their effects are read from the avatar and not from a peer.
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    screen->OnCheckboxSet(ArmourTab());
    screen->GetItemListbox()->SetSelectedItemIndex(1);
    ReleaseOver(*screen, 20);
    ASSERT_EQ(screen->GetSelectedItem(), "armour");
    screen->Buy(false);
    EXPECT_EQ(avatar->GetExosuitType(), 3);
    GameObject* held = objects.Create("crate", 71);
    avatar->AddChild(held, TerminalListScreen::kHoldingSlot);
    screen->Sell();
    EXPECT_EQ(avatar->GetSlotObject(TerminalListScreen::kHoldingSlot), nullptr);
}

TEST_F(TerminalScreenTest, TheWornArmourCannotBeBoughtAgain) {
    // Type 3 equals the armour entry's subtype. That entry is row 1, because the rifle and its two
    // sub-items together form row 0.
    avatar->SetExosuit(3, 0);
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    screen->OnCheckboxSet(ArmourTab());
    UIButton* buy = screen->GetBuyButton();
    ASSERT_NE(buy, nullptr);
    screen->GetItemListbox()->SetSelectedItemIndex(0);
    EXPECT_TRUE(buy->IsEnabled()) << "another item";
    screen->GetItemListbox()->SetSelectedItemIndex(1);
    EXPECT_FALSE(buy->IsEnabled()) << "the suit the avatar wears";
}

TEST_F(TerminalScreenTest, TheRearmScreenOpensOnItsAmmunitionAndScalesItsIcons) {
    GameObject* pad = objects.Create("rearm_pad", 41);
    auto view = std::make_unique<RearmTerminalUI>(hud->Context(), pad);
    // The first entry has no flags and still gets a row, as this screen lists every entry; the two
    // after it join that row as icons 2 and 3.
    view->SetEntrySource([](int32_t) {
        return std::vector<TerminalItem>{ScreenEntry("sample_shell", 0),
                                         ScreenEntry("sample_cell", kRowSub),
                                         ScreenEntry("sample_flare", kRowSub)};
    });
    auto* screen = static_cast<RearmTerminalUI*>(hud->OpenView(std::move(view)));
    ASSERT_NE(screen, nullptr);
    // This avatar has no saved vehicle loadout, so the screen opens on the ammunition and not on
    // its favourites tab.
    EXPECT_EQ(screen->GetSelectedTab(), RearmTerminalUI::kVehicleAmmo);
    UIData* row = screen->GetItemListbox()->GetSelectedItem();
    ASSERT_NE(row, nullptr) << "a row without its show bit is listed";
    std::string width;
    // These widths follow the scaled rule. A 40 x 80 image, for instance, takes 40 / (80 / 25) =
    // 40 / 3 = 13 in whole numbers, where the grid rule would give 25.
    for (const auto& [key, expected] : std::vector<std::pair<std::string, std::string>>{
             {"item1.w", "13"}, {"item2.w", "25"}, {"item3.w", "40"}}) {
        ASSERT_TRUE(row->GetPropertyNarrow(key, width)) << key;
        EXPECT_EQ(width, expected) << key;
    }
}

TEST_F(TerminalScreenTest, TheClientRefusesOnlyWhatTheAvatarMayNotUse) {
    Connect();
    entries = {ScreenEntry("sample_rifle", kRowShown), ScreenEntry("sample_pistol", kRowShown),
               ScreenEntry("sample_ammo", kRowShown)};
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    // Missing certification and command rank: the certification's code.
    const struct {
        int32_t row;
        int32_t code;
    } cases[] = {{0, OrderTerminalUI::kErrorItemNotAvailable},
                 {1, OrderTerminalUI::kErrorCommandExperience},
                 {2, 0}};
    for (const auto& c : cases) {
        screen->GetItemListbox()->SetSelectedItemIndex(c.row);
        // A code of 0 lets the purchase go ahead. The rifle fails both requirements and reports
        // the certification, so that one takes precedence over the rank; the pistol fails the rank
        // alone.
        EXPECT_EQ(screen->CheckPurchase(), c.code) << c.row;
        screen->Buy(false);
    }
    // Buy() ran for the refused rows too and must have stopped before sending. The allowed row
    // comes last, so a message from an earlier row would arrive ahead of it and break the count of
    // one.
    const std::vector<Bytes> sent = Received(ItemTransactionMessage::kOpcode, 1);
    ASSERT_EQ(sent.size(), 1u) << "only the allowed item is sent";
    EXPECT_EQ(sent[0], Transaction(40, 2, 0, "sample_ammo", 0, 0));
}

TEST_F(TerminalScreenTest, AMeleeWeaponInTheKnifeSlotIsGrey) {
    GameObject* knife = objects.Create("sample_knife", 80);
    ASSERT_NE(knife, nullptr);
    // The grey row and the disabled button depend on what this slot holds, so the knife has to be
    // in place before the screen opens and fills its rows.
    avatar->AddChild(knife, Avatar::kKnifeSlot);
    ASSERT_EQ(avatar->GetSlotObject(Avatar::kKnifeSlot), knife);
    entries = {ScreenEntry("sample_knife", kRowShown), ScreenEntry("sample_pistol", kRowShown)};
    OrderTerminalUI* screen = OpenOrder();
    ASSERT_NE(screen, nullptr);
    UIData* knifeRow =
        static_cast<UIData*>(screen->GetItemListbox()->GetDataSource()->GetChild("sample_knife"));
    UIData* pistolRow =
        static_cast<UIData*>(screen->GetItemListbox()->GetDataSource()->GetChild("sample_pistol"));
    ASSERT_NE(knifeRow, nullptr);
    ASSERT_NE(pistolRow, nullptr);
    std::u16string colour;
    ASSERT_TRUE(knifeRow->GetProperty("color", colour));
    EXPECT_EQ(colour, ColorManager::Instance().GetColorString(58));
    // The pistol stays white although this avatar lacks the command rank it asks for: the row
    // colour does not show that requirement.
    ASSERT_TRUE(pistolRow->GetProperty("color", colour));
    EXPECT_EQ(colour, ColorManager::Instance().GetColorString(57));
    screen->GetItemListbox()->SetSelectedItemIndex(0);
    EXPECT_FALSE(screen->GetBuyButton()->IsEnabled());
}

TEST_F(TerminalScreenTest, TheRearmScreenOpensOnSavedVehicleLoadoutsWithFiveKeys) {
    // Index 4 is the fifth and last place for a vehicle loadout. Filling it alone is enough to
    // make the favourites tab the first one shown.
    ASSERT_TRUE(avatar->SetVehicleFavorite(4, u"convoy", "jeep"));
    GameObject* pad = objects.Create("rearm_pad", 42);
    auto view = std::make_unique<RearmTerminalUI>(hud->Context(), pad);
    view->SetEntrySource([](int32_t) { return std::vector<TerminalItem>(); });
    auto* screen = static_cast<RearmTerminalUI*>(hud->OpenView(std::move(view)));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetSelectedTab(), RearmTerminalUI::kFavorites);
    // There are five places here against ten on the equipment screen, so keys 6 and 0 match no row
    // and are not taken, while key 5 gives index 4.
    EXPECT_FALSE(screen->ChooseFavoriteByKey(u'6'));
    EXPECT_FALSE(screen->ChooseFavoriteByKey(u'0'));
    EXPECT_TRUE(screen->ChooseFavoriteByKey(u'5'));
    EXPECT_EQ(screen->GetFavoritesListbox()->GetSelectedItemIndex(), 4);
}

TEST_F(TerminalScreenTest, TheAmmunitionScreenListsOnlyAGeneratorsOffer) {
    const struct {
        const char* record;
        int32_t rows;
    } cases[] = {{"generator", 2}, {"equipment_terminal", 0}};
    // Starts clear of the GUIDs 22 and 40 that the fixture has already given out.
    uint16_t guid = 90;
    for (const auto& c : cases) {
        auto view =
            std::make_unique<AmmoTerminalUI>(hud->Context(), objects.Create(c.record, guid++));
        // Both terminals are offered the same two entries, so the difference in rows comes from
        // the terminal's record alone. For the generator the entry without flags is listed as
        // well, which makes 2.
        view->SetEntrySource([](int32_t) {
            return std::vector<TerminalItem>{ScreenEntry("sample_shell", 0),
                                             ScreenEntry("sample_cell", kRowShown)};
        });
        auto* screen = static_cast<AmmoTerminalUI*>(hud->OpenView(std::move(view)));
        ASSERT_NE(screen, nullptr) << c.record;
        EXPECT_EQ(screen->GetItemListbox()->GetDataSource()->GetChildCount(), c.rows) << c.record;
        // With no rows there is nothing to buy, so the button has to be disabled.
        EXPECT_EQ(screen->GetBuyButton()->IsEnabled(), c.rows > 0) << c.record;
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
}

}  // namespace
