// The battle-frame terminal's screen in the HUD over the sample markup: the
// tabs a pad or a loadout terminal opens on, its frame and weapon purchases
// and sale as the loopback test peer's world server receives them, its
// weapon rows and its frame favourites.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/terminals/BFMTerminalUI.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

// Runs the battle-frame terminal's screen against a fixed set of entries and checks its tabs,
// rows, purchases and favourites. The terminal's linked object decides between a pad and a loadout
// terminal and the player's parent decides the seated frame, so both must be set before the screen
// opens. Most tests open the screen with an entry source of their own, then set a widget's state
// and call the screen's handler as the UI would. Requests are compared as bytes with those the
// test peer received, and results are fed back through the HUD host.
TerminalItem FrameEntry(const char* name, uint32_t flags = TerminalItem::kAvailable) {
    TerminalItem entry;
    entry.typeName = InternName(name);
    // An entry needs kAvailable to get a row of its own; one with kLocked alone is dropped from
    // the list. Sub-items are the exception, since they show as icons in the row before them.
    entry.flags = flags;
    entry.displayName = ToWideString(name);
    return entry;
}

// Builds the expected bytes of a terminal request. In these tests a frame purchase is kind 1 with
// list 0, a weapon purchase kind 2 with list 1, and loading a favourite kind 6 with list 3, where
// the name is empty and the value holds the row counted from 0.
Bytes FrameTransaction(uint16_t terminal, uint32_t kind, uint32_t list, const char* name,
                       uint32_t value) {
    ItemTransactionMessage message;
    message.mTerminalGuid = terminal;
    message.mTransactionType = kind;
    message.mValue1 = list;
    message.SetItemName(name);
    message.mValue2 = value;
    return TestPeer::Serialise(message);
}

class BFMTerminalTest : public hudtest::HUDFixture {
protected:
    BFMTerminalTest() {
        // The order matters: the store is initialised, then given its records, and only then can
        // objects be created from them by name.
        objects.Initialize();
        // The two frames differ in their mount points: sample_frame has a pilot's and a gunner's,
        // solo_frame a pilot's alone. This decides whether the gunner tab opens for a seated
        // player.
        objects.AddRecords({gametest::AvatarRecord(),
                            {"frame_bay", {{"type", "bfm_terminal"}}},
                            {"frame_pad", {{"type", "vehicle_creation_pad"}}},
                            {"sample_frame",
                             {{"type", "framevehicle"},
                              {"mountpoint1_name", "pilot"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountpoint2_name", "gunner"}}},
                            {"solo_frame",
                             {{"type", "framevehicle"},
                              {"mountpoint1_name", "pilot"},
                              {"mountpoint1_isdriver", "true"}}},
                            {"frame_gun", {{"type", "weapon"}}}});
        // The guids 22 for the player and 45 for the terminal come back in the expected requests,
        // so changing them here means changing them there.
        avatar = MakePlayer(22);
        avatar->SetEmpire(0);
        terminal = objects.Create("frame_bay", 45);
        pad = objects.Create("frame_pad", 46);
        frame = dynamic_cast<Vehicle*>(objects.Create("sample_frame", 47));
        solo = dynamic_cast<Vehicle*>(objects.Create("solo_frame", 48));
        // The same two entries are served for whichever tab asks, so frame_gun also heads the
        // chassis list and sample_frame is at index 1.
        entries = {FrameEntry("frame_gun"), FrameEntry("sample_frame")};
    }
    ~BFMTerminalTest() override {
        // The link is a member of this class and is destroyed after this body, so the game is
        // given the base fixture's host again first.
        game->SetHost(&host);
        hud->DetachPage();
    }
    // Builds the view by hand instead of through the installed screens, so that it can be given
    // the entry source. The source copies the entries each time it is asked, so a test that wants
    // other rows sets them before opening.
    BFMTerminalUI* Open() {
        auto view = std::make_unique<BFMTerminalUI>(hud->Context(), terminal);
        view->SetEntrySource([this](int32_t tab) {
            tabsAsked.push_back(tab);
            return entries;
        });
        return static_cast<BFMTerminalUI*>(hud->OpenView(std::move(view)));
    }
    void Close() {
        // The view is destroyed by the purge, so a screen pointer from Open() must not be used
        // after this.
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
    UICheckbox* Tab(const char* name) const {
        // The lookup is by type as well as by path, so a widget of another type is not handed to
        // the static cast.
        return static_cast<UICheckbox*>(hudPage->GetObjectFromPathTyped(
            std::string("BFMTerminal.") + name, UITypeId::Checkbox));
    }
    UIButton* Button(const char* path) const {
        return static_cast<UIButton*>(
            hudPage->GetObjectFromPathTyped(std::string("BFMTerminal.") + path, UITypeId::Button));
    }
    static std::string Key(UIBaseObject* row, const char* key) {
        std::string value;
        return row != nullptr && row->GetPropertyNarrow(key, value) ? value : "<none>";
    }
    // Gives the colour as the text the rows carry, so that a row's key can be compared with a
    // palette index: 57 for a usable row, 58 for a locked or unavailable one.
    static std::string Colour(int32_t index) {
        std::string text;
        (void)ToNarrowString(ColorManager::Instance().GetColorString(index), text);
        return text;
    }
    UIBaseObject* Favourite(BFMTerminalUI& screen, int32_t row) {
        UIListbox* list = screen.GetFavoritesListbox();
        UIObjectList rows;
        list->GetDataSource()->GetChildren(rows);
        return row < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(row)] : nullptr;
    }

    Avatar* avatar = nullptr;
    GameObject* terminal = nullptr;
    // Linked to the terminal, this makes it a pad terminal; with no link it is a loadout terminal.
    GameObject* pad = nullptr;
    Vehicle* frame = nullptr;
    Vehicle* solo = nullptr;
    std::vector<TerminalItem> entries;
    // The tabs the screen asked entries for, oldest first, so the last one tells which list was
    // filled most recently.
    std::vector<int32_t> tabsAsked;
    peertest::WorldLink world{&host, clock};
};

TEST_F(BFMTerminalTest, TheTerminalsKindAndThePlayersSeatChooseTheTabs) {
    // This test opens the screen through the HUD and not through Open(), so the screens must be
    // installed, and the fixture's entries are not used.
    InstallTerminalScreens(*hud);
    // The program's road: the session's use answer through the hub.
    HUDGameHudHost hudHost(*hud);
    hudHost.Windows().OpenUseScreen(*avatar, *terminal);
    ASSERT_EQ(hud->GetOpenViewCount(), 1u);
    auto* page =
        static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped("BFMTerminal", UITypeId::Page));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsVisible());
    Close();
    // The first three members set up the terminal, the seat and the saved favourite; the rest are
    // the tab expected to open and the tabs expected to be enabled.
    struct Case {
        const char* what;
        bool pad;
        Vehicle* seat;
        const char* favourite;  // the frame of a saved favourite, or none
        int32_t tab;
        bool chassis, pilot, gunner;
    };
    // A pad opens its chassis tab, or the favourites once one is saved. A loadout terminal opens
    // the favourites only if the saved frame is the one sat in: seated in sample_frame, a
    // favourite of solo_frame still gives the pilot tab. The weapon tabs follow the seats, so on
    // foot both are shut.
    const Case cases[] = {
        {"loadout, on foot", false, nullptr, nullptr, BFMTerminalUI::kPilot, false, false, false},
        {"pad, nothing saved", true, nullptr, nullptr, BFMTerminalUI::kChassis, true, false, false},
        {"pad, a favourite", true, nullptr, "solo_frame", BFMTerminalUI::kFavorites, true, false,
         false},
        {"loadout, two seats", false, frame, nullptr, BFMTerminalUI::kPilot, false, true, true},
        {"loadout, its favourite", false, frame, "sample_frame", BFMTerminalUI::kFavorites, false,
         true, true},
        {"loadout, another's favourite", false, frame, "solo_frame", BFMTerminalUI::kPilot, false,
         true, true},
        {"loadout, one seat", false, solo, nullptr, BFMTerminalUI::kPilot, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, with null where there is no pad, because the terminal object is
        // shared and would keep the previous link.
        terminal->SetLinkedObject(c.pad ? pad : nullptr);
        // Favourite 0 is written in each case; an empty name and frame wipe what the case before
        // it saved.
        ASSERT_TRUE(avatar->SetBfmFavorite(0, c.favourite != nullptr ? u"kit" : u"", "",
                                           InternName(c.favourite != nullptr ? c.favourite : "")));
        if (c.seat != nullptr) {
            // Seat 0 is the first mount point, which both frames mark as the driver's.
            c.seat->AddChild(avatar, 0);
            ASSERT_EQ(avatar->GetParent(), c.seat);
        }
        auto* screen =
            dynamic_cast<BFMTerminalUI*>(hud->OpenObjectView(terminal, HUDView::kModeTerminal));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->IsPadTerminal(), c.pad);
        EXPECT_EQ(screen->GetSelectedTab(), c.tab);
        const std::pair<const char*, bool> tabs[] = {{"ChassisTab", c.chassis},
                                                     {"PilotTab", c.pilot},
                                                     {"GunnerTab", c.gunner},
                                                     {"FavoritesTab", true}};
        for (const auto& [name, enabled] : tabs) {
            ASSERT_NE(Tab(name), nullptr) << name;
            EXPECT_EQ(Tab(name)->IsEnabled(), enabled) << name;
            // A shut tab is shown at half opacity as well as disabled, so both are checked.
            EXPECT_FLOAT_EQ(Tab(name)->GetOpacity(), enabled ? 1.0f : 0.5f) << name;
        }
        Close();
        if (c.seat != nullptr) {
            // The player leaves the frame after the screen is closed, so the next case starts on
            // foot.
            c.seat->RemoveChild(avatar);
        }
    }
}

// The screen sets no frame of its page to take no input, so the page's
// frame must take none itself: a click at its buttons and open tabs
// reaches that widget, not the frame behind it.
TEST_F(BFMTerminalTest, EveryButtonAndTabOfTheOpenScreenTakesAClickAtItsPlace) {
    terminal->SetLinkedObject(pad);
    ASSERT_NE(Open(), nullptr);
    auto* page =
        static_cast<UIWidget*>(hudPage->GetObjectFromPathTyped("BFMTerminal", UITypeId::Page));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsVisible());
    // On a pad terminal the chassis tab is chosen and the two weapon tabs
    // are shut: the favourites tab is the one to click.
    for (UIWidget* widget : {static_cast<UIWidget*>(Button("CancelButton")),
                             static_cast<UIWidget*>(Button("HelpButton")),
                             static_cast<UIWidget*>(Tab("FavoritesTab"))}) {
        ASSERT_NE(widget, nullptr);
        SCOPED_TRACE(widget->GetName());
        // Location and size are in the page's own coordinates, which is what the lookup below
        // takes; halving the size gives a point well inside the widget.
        const UIPoint centre(widget->GetLocation().x + widget->GetSize().x / 2,
                             widget->GetLocation().y + widget->GetSize().y / 2);
        // The lookup must return the very widget: a frame lying over it and taking input would be
        // returned instead and the click would be lost.
        EXPECT_EQ(page->GetWidgetFromPoint(centre, true), widget);
    }
    Close();
}

TEST_F(BFMTerminalTest, AFrameWaitsForItsResultWhileWeaponsAndSalesDoNot) {
    ASSERT_TRUE(world.Connect(*game));
    terminal->SetLinkedObject(pad);
    BFMTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetSelectedTab(), BFMTerminalUI::kChassis);
    // The chassis rows are vehicle rows: the frame's icon 25 from the edge.
    UIData* row = screen->GetChassisListbox()->GetSelectedItem();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetName(), "frame_gun");
    // Setting the index only changes the listbox, so the test calls the screen's handler itself to
    // have the selection acted on. Index 1 is sample_frame.
    screen->GetChassisListbox()->SetSelectedItemIndex(1);
    screen->OnListboxSelect(screen->GetChassisListbox());
    EXPECT_EQ(Key(screen->GetChassisListbox()->GetSelectedItem(), "item.x"),
              std::to_string(300 - 56 - 25));
    EXPECT_EQ(screen->GetChassisInfoText()->GetText(),
              u"A walking frame for one pilot, armed on both arms.");
    screen->OnButtonPressed(screen->GetChassisBuyButton());
    // The purchase stays pending until a result for it arrives, and this state is what blocks the
    // next steps.
    EXPECT_TRUE(screen->IsPurchasePending());
    // Meanwhile neither the button nor a tab does anything.
    screen->OnButtonPressed(screen->GetChassisBuyButton());
    // A real click checks the box before the screen hears of it. The screen must therefore undo
    // the check, as well as keep its tab.
    Tab("FavoritesTab")->SetChecked(true);
    screen->OnCheckboxSet(Tab("FavoritesTab"));
    EXPECT_EQ(screen->GetSelectedTab(), BFMTerminalUI::kChassis);
    EXPECT_FALSE(Tab("FavoritesTab")->IsChecked());
    HUDGameHudHost hudHost(*hud);
    // The result names the terminal and the kind of request, here 1 for a frame. With false as its
    // outcome it ends the wait and leaves the screen open, so the player can try again.
    hudHost.Windows().ShowTransactionResult(*terminal, 1, false, 9999);
    EXPECT_FALSE(screen->IsPurchasePending());
    const std::vector<Bytes> frames = world.Received(ItemTransactionMessage::kOpcode, 1);
    // The second press during the wait must have sent nothing; the total of two transactions
    // checked at the end of the test confirms it.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], FrameTransaction(45, 1, 0, "sample_frame", 0));
    Close();

    // A loadout terminal: a weapon for the frame the player sits in.
    terminal->SetLinkedObject(nullptr);
    // The seat is taken before the screen opens, since the tabs are chosen at opening.
    frame->AddChild(avatar, 0);
    screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetSelectedTab(), BFMTerminalUI::kPilot);
    EXPECT_TRUE(screen->GetBuyButton()->IsEnabled());
    screen->OnButtonPressed(screen->GetBuyButton());
    // A weapon purchase does not wait for its result, unlike the frame bought at the pad.
    EXPECT_FALSE(screen->IsPurchasePending());
    // A weapon held is sold back by a destroy request alone.
    GameObject* gun = objects.Create("frame_gun", 60);
    // The sale acts on what is in the holding slot, so the gun is put there and the slot checked
    // before the button is pressed.
    avatar->AddChild(gun, TerminalListScreen::kHoldingSlot);
    ASSERT_EQ(avatar->GetSlotObject(TerminalListScreen::kHoldingSlot), gun);
    screen->OnButtonPressed(Button("WeaponsPage.SellButton"));
    const std::vector<Bytes> destroys = world.Received(RequestDestroyMessage::kOpcode, 1);
    ASSERT_EQ(destroys.size(), 1u);
    RequestDestroyMessage destroy(60);
    EXPECT_EQ(destroys[0], TestPeer::Serialise(destroy));
    // The peer's list is cumulative: the first entry is the frame bought at the pad, the second
    // the weapon. A transaction from the sale would make it three.
    const std::vector<Bytes> all = world.Received(ItemTransactionMessage::kOpcode, 2);
    ASSERT_EQ(all.size(), 2u) << "the sale sends no transaction";
    EXPECT_EQ(all[1], FrameTransaction(45, 2, 1, "frame_gun", 0));
    EXPECT_EQ(tabsAsked.back(), BFMTerminalUI::kPilot);
}

TEST_F(BFMTerminalTest, WeaponRowsKeepTheFirstIconsWidthAndGreyTheLocked) {
    terminal->SetLinkedObject(nullptr);
    frame->AddChild(avatar, 0);
    // The two sub-items join the row of frame_gun as icons 2 and 3, and sample_ammo lacks the show
    // bit, so five entries make two rows.
    entries = {FrameEntry("frame_gun"), FrameEntry("sample_rifle", TerminalItem::kSubItem),
               FrameEntry("sample_knife", TerminalItem::kSubItem),
               FrameEntry("sample_frame", TerminalItem::kAvailable | TerminalItem::kLocked),
               FrameEntry("sample_ammo", TerminalItem::kLocked)};
    BFMTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    UIDataSource* rows = screen->GetItemListbox()->GetDataSource();
    ASSERT_EQ(rows->GetChildCount(), 2) << "a row without its show bit is dropped";
    UIBaseObject* gun = rows->GetChild("frame_gun");
    UIBaseObject* locked = rows->GetChild("sample_frame");
    // Icon 1 is as wide as its style (44); the sub-items are 30 wide,
    // however wide their pictures.
    EXPECT_EQ(Key(gun, "item1.w"), "44");
    EXPECT_EQ(Key(gun, "item2.w"), "30");
    EXPECT_EQ(Key(gun, "item3.w"), "30");
    // The last icon ends 5 short of the 300 wide row: 300 - 5 - 30 puts its left edge at 265.
    EXPECT_EQ(Key(gun, "item3.x"), std::to_string(300 - 5 - 30));
    EXPECT_EQ(Key(gun, "color"), Colour(57));
    EXPECT_EQ(Key(locked, "color"), Colour(58));
    // A plain weapon row carries neither a heading mark nor a time; the keys must be absent, not
    // empty.
    EXPECT_EQ(Key(gun, "IsHeading"), "<none>");
    EXPECT_EQ(Key(gun, "time"), "<none>");
}

TEST_F(BFMTerminalTest, APadFavouriteUnderADelayTurnsAvailableWhenItEnds) {
    ASSERT_TRUE(world.Connect(*game));
    GameClock* gameClock = GameClock::Get();
    // The clock is shared beyond this test, so both values are kept and put back at the end.
    const uint32_t savedWall = gameClock->wallSeconds;
    const uint32_t savedNow = gameClock->now;
    gameClock->wallSeconds = 1000;
    gameClock->now = 50000;
    terminal->SetLinkedObject(pad);
    // In training a pad offers every frame.
    avatar->SetTraining(true);
    ASSERT_TRUE(avatar->SetBfmFavorite(0, u"kit", "", InternName("sample_frame")));
    // The timer holds the wall time at which the delay ends. From 1000 to 1065 leaves 65 seconds,
    // shown as "1:05".
    avatar->SetPurchaseTimer(InternName("sample_frame"), 1065);
    BFMTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetSelectedTab(), BFMTerminalUI::kFavorites);
    EXPECT_EQ(Key(Favourite(*screen, 0), "time"), "1:05");
    EXPECT_EQ(Key(Favourite(*screen, 0), "available"), "false");
    EXPECT_EQ(Key(Favourite(*screen, 0), "textcolor"), Colour(58));
    // A pad saves nothing: an empty row chosen by key opens no dialog.
    EXPECT_TRUE(screen->ChooseFavoriteByKey(u'2'));
    EXPECT_FALSE(screen->IsSaveDialogOpen());
    EXPECT_FALSE(screen->ChooseFavoriteByKey(u'0')) << "five rows: key 0 passes on";
    // Both readings move: the wall time reaches the timer's end exactly, which already counts as
    // over, and the running clock goes on by 1001. The screen changes its row in OnClock, so the
    // test calls it after setting them.
    gameClock->wallSeconds = 1065;
    gameClock->now = 51001;
    screen->OnClock(gameClock);
    const std::string ended = Key(Favourite(*screen, 0), "time");
    // The time may be blanked or removed; either way no countdown is left to show.
    EXPECT_TRUE(ended.empty() || ended == "<none>") << ended;
    EXPECT_EQ(Key(Favourite(*screen, 0), "available"), "true");
    EXPECT_EQ(Key(Favourite(*screen, 0), "textcolor"), Colour(57));
    // Loading it waits for its result at a pad.
    EXPECT_TRUE(screen->ChooseFavoriteByKey(u'1'));
    EXPECT_TRUE(screen->IsPurchasePending());
    const std::vector<Bytes> loads = world.Received(ItemTransactionMessage::kOpcode, 1);
    ASSERT_EQ(loads.size(), 1u);
    // Key 1 is row 0, and the request carries that row in place of a frame's name.
    EXPECT_EQ(loads[0], FrameTransaction(45, 6, 3, "", 0));
    HUDGameHudHost hudHost(*hud);
    // A successful result for the load closes the screen by itself, so the pointer to it is not
    // used after this.
    hudHost.Windows().ShowTransactionResult(*terminal, 6, true, 0);
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
    gameClock->wallSeconds = savedWall;
    gameClock->now = savedNow;
}

TEST_F(BFMTerminalTest, ALoadoutTerminalLoadsOnlyTheSeatedFramesFavouritesAndSaves) {
    ASSERT_TRUE(world.Connect(*game));
    terminal->SetLinkedObject(nullptr);
    frame->AddChild(avatar, 0);
    // Row 0 holds a frame the player does not sit in and row 1 the seated one, so the one usable
    // favourite is not the first. It still makes the favourites tab open.
    ASSERT_TRUE(avatar->SetBfmFavorite(0, u"other", "", InternName("solo_frame")));
    ASSERT_TRUE(avatar->SetBfmFavorite(1, u"mine", "", InternName("sample_frame")));
    BFMTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetSelectedTab(), BFMTerminalUI::kFavorites);
    EXPECT_EQ(Key(Favourite(*screen, 0), "available"), "false");
    EXPECT_EQ(Key(Favourite(*screen, 0), "textcolor"), Colour(58));
    EXPECT_EQ(Key(Favourite(*screen, 1), "available"), "true");
    EXPECT_EQ(Key(Favourite(*screen, 1), "textcolor"), Colour(57));
    UIListbox* list = screen->GetFavoritesListbox();
    list->SetSelectedItemIndex(0);
    screen->OnListboxSelect(list);
    // A favourite of another frame cannot be loaded here, but its row can still be saved over.
    EXPECT_FALSE(screen->GetLoadButton()->IsEnabled());
    EXPECT_TRUE(screen->GetSaveButton()->IsEnabled());
    // The other frame's favourite is refused; the seated frame's loads, and
    // the tabs stay usable while its result is awaited.
    EXPECT_TRUE(screen->ChooseFavoriteByKey(u'1'));
    EXPECT_TRUE(screen->ChooseFavoriteByKey(u'2'));
    EXPECT_FALSE(screen->IsPurchasePending());
    // An empty row opens the save dialog; the name goes out as kind 2.
    EXPECT_TRUE(screen->ChooseFavoriteByKey(u'3'));
    ASSERT_TRUE(screen->IsSaveDialogOpen());
    // The leading @ is typed to show that it is dropped: the request expected below carries plain
    // "heavy".
    screen->GetSaveNameTextbox()->SetLocalText(u"@heavy");
    // The box's text was set from code, so the screen is told of the change before the OK button
    // is pressed.
    screen->OnTextboxChanged(screen->GetSaveNameTextbox());
    screen->OnButtonPressed(screen->GetSaveOkButton());
    const std::vector<Bytes> loads = world.Received(ItemTransactionMessage::kOpcode, 1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], FrameTransaction(45, 6, 3, "", 1));
    FavoritesRequest save;
    save.mGuid = 22;
    save.mList = 2;
    save.mAction = FavoritesRequest::kActionAdd;
    // Key 3 is the third row, index 2 counted from 0, and the name must be saved into that row.
    save.mIndex = 2;
    save.SetName(u"heavy");
    const std::vector<Bytes> saves = world.Received(FavoritesRequest::kOpcode, 1);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], TestPeer::Serialise(save));
}

}  // namespace
