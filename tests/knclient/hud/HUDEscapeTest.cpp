/*
 * Checks how menu items with an ampersand marker become coloured rows and a map from letter to
 * item index, and how the escape menu turns a chosen index into chat commands or screen calls. The
 * first tests feed hand-made items to the static HUDMenu functions; the later ones drive the menu
 * that the HUD fixture builds, with recorders linked in place of missions, chat, screens and zone
 * rules. Most of those open the menu through Show, then call OnMenuItem, type a letter or send a
 * notification, and read the recorders or the widgets. Client settings and the dialog count are
 * reached through static calls, so the fixture resets them around each test.
 */
#include "knclient/hud/windows/HUDEscape.h"

#include <gtest/gtest.h>

#include <string>

#include "knclient/engine/ClientSettings.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/support/RecordingCanvas.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIPopupMenu.h"
#include "ui/widgets/UIText.h"

namespace {

// A menu whose choices are recorded.
class RecordingMenu : public HUDMenu {
public:
    void OnMenuItem(int32_t index) override { chosen.push_back(index); }
    std::vector<int32_t> chosen;
};

// A null text or index leaves that property unset, which is how a test makes an item that has no
// MenuIndex at all, as opposed to one with an index of 0.
UIRef<UIData> EscapeItem(const char* name, const char16_t* text, const char16_t* index) {
    UIRef<UIData> item = MakeUIRef<UIData>();
    item->SetName(name);
    if (text != nullptr) {
        EXPECT_TRUE(item->SetProperty("Text", text));
    }
    if (index != nullptr) {
        EXPECT_TRUE(item->SetProperty("MenuIndex", index));
    }
    return item;
}

UIMessage Typed(char16_t letter) {
    UIMessage message = UIMessage::Make(UIMessage::Character, UIPoint());
    message.key = letter;
    return message;
}

// A row that does not exist gives an empty string, so a wrong row count shows up as a failed
// comparison and not as a null dereference.
std::u16string TextOf(const UIDataSource& source, int32_t row) {
    std::u16string text;
    const UIData* item = source.GetChildByIndex(row);
    if (item != nullptr) {
        (void)item->GetProperty("Text", text);
    }
    return text;
}

class HUDMenuTest : public hudtest::HUDFixture {};

TEST_F(HUDMenuTest, ShortcutsAreColouredAndChosenByEitherCase) {
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    UIRef<UIDataSource> target = MakeUIRef<UIDataSource>();
    const struct {
        const char* name;
        const char16_t* text;
        const char16_t* index;
    } items[] = {
        {"exit", u"E&xit", u"9"},          {"first", u"&Alpha", u"1"},
        {"later", u"&Another", u"2"},      {"plain", u"No letter", u"3"},
        {"unchosen", u"&Unused", nullptr}, {"trailing", u"End&", u"4"},
    };
    // The order of adding fixes the row numbers checked below, and these differ from the menu
    // indices: "trailing" is row 5 but carries index 4.
    for (const auto& item : items) {
        ASSERT_TRUE(source->AddChild(EscapeItem(item.name, item.text, item.index).Get()));
    }
    HUDMenu::ShortcutMap shortcuts;
    HUDMenu::BuildMenuItems(source.Get(), target.Get(), shortcuts);
    ASSERT_EQ(target->GetChildCount(), 6);
    // The marker is dropped and its letter wrapped in two colour codes, the second of which turns
    // the rest of the text white.
    EXPECT_EQ(TextOf(*target, 0), u"E\\#00F2C9x\\#FFFFFFit");
    EXPECT_EQ(TextOf(*target, 3), u"No letter");
    // Items without an index are shown untouched but never chosen.
    EXPECT_EQ(TextOf(*target, 4), u"&Unused");
    EXPECT_EQ(TextOf(*target, 5), u"End&");
    // Of two items with one letter the later wins.
    const HUDMenu::ShortcutMap expected = {{u'x', 9}, {u'a', 2}};
    // The keys are lower case although the texts mark capitals: "&Alpha" and "&Another" both land
    // on 'a', which ends up as 2. "&Unused" adds no key, having no index, and "End&" adds none
    // because no letter follows its marker.
    EXPECT_EQ(shortcuts, expected);

    RecordingMenu menu;
    menu.SetMenu(nullptr, target.Get(), &shortcuts);
    UIWidget* page = AddPage("Menu", UIRect(0, 0, 100, 100));
    // OnMessage returns false even when the letter picks an item, so the result cannot be used to
    // tell whether a shortcut matched.
    EXPECT_FALSE(menu.OnMessage(page, Typed(u'x')));
    EXPECT_FALSE(menu.OnMessage(page, Typed(u'X')));
    (void)menu.OnMessage(page, Typed(u'u'));
    (void)menu.OnMessage(page, Typed(u'n'));
    // Both cases of x choose index 9. The 'u' of the item without an index and the unmarked 'n'
    // add nothing, so the list stays at two entries.
    EXPECT_EQ(menu.chosen, (std::vector<int32_t>{9, 9}));
}

// The letter comes back in the case it was written in, 'R' for "&Recall", unlike the lower-case
// keys of the shortcut map. A result of 0 means no shortcut, and the text is then left as it was,
// including a marker at the very end.
TEST_F(HUDMenuTest, ExtractShortcutColoursOneText) {
    const struct {
        const char16_t* text;
        char16_t letter;
        const char16_t* shown;
    } cases[] = {
        {u"E&xit", u'x', u"E\\#00F2C9x\\#FFFFFFit"},
        {u"&Recall", u'R', u"\\#00F2C9R\\#FFFFFFecall"},
        {u"", 0, u""},
        {u"None", 0, u"None"},
        {u"End&", 0, u"End&"},
    };
    for (const auto& c : cases) {
        // ExtractShortcut rewrites its argument in place, so each case works on its own copy.
        std::u16string text = c.text;
        EXPECT_EQ(HUDMenu::ExtractShortcut(text), c.letter);
        EXPECT_EQ(text, c.shown);
    }
}

// The escape menu of the authored markup, with its links recorded.
class HUDEscapeTest : public hudtest::HUDFixture {
protected:
    HUDEscapeTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        HUDEscapeLinks links;
        links.missions = &missions;
        links.chat = &chat;
        links.screens = &screens;
        links.zone = &zone;
        // The links hold addresses of the fixture's own recorders, so what a test sets on them
        // later, such as missions.blocked or zone.allowed, is seen by the menu without linking
        // again.
        hud->SetEscapeLinks(links);
        escape = hud->GetEscapeMenu();
        HUDDialog::ResetShownCount();
    }
    ~HUDEscapeTest() override {
        // Without this a training zone flag set by one test would still be there for the next and
        // take a row out of its menu.
        ClientSettings::Get().stateFlags = 0;
        HUDDialog::ResetShownCount();
    }
    UIDataSource& Rows() const { return *escape->GetMenuData(); }
    // Hiding first makes every call a fresh opening, even when the menu is already up. Tests that
    // change a flag or a zone rule call this again before they count the rows.
    void Show() {
        escape->Hide();
        (void)escape->SetVisible(true);
    }

    hudtest::RecordingMissions missions;
    hudtest::RecordingChatCommands chat;
    hudtest::RecordingScreens screens;
    hudtest::FixedZoneRules zone;
    HUDEscape* escape = nullptr;
};

TEST_F(HUDEscapeTest, TheAuthoredMenuHasTenRowsWithShortcuts) {
    ASSERT_NE(escape, nullptr);
    ASSERT_NE(escape->GetMenu(), nullptr);
    EXPECT_EQ(Rows().GetChildCount(), 10);
    EXPECT_EQ(TextOf(Rows(), 9), u"E\\#00F2C9x\\#FFFFFFit");
    // The map has one entry per letter, so ten entries for ten rows also prove that no two rows
    // share a shortcut.
    EXPECT_EQ(escape->GetShortcuts().size(), 10u);
    EXPECT_EQ(escape->GetShortcuts().at(u'x'), 9);
    EXPECT_TRUE(escape->HasFlag(HUDWindow::kFixedPlacement));
    EXPECT_TRUE(escape->HasFlag(HUDWindow::kHideOnEscape));
    EXPECT_TRUE(escape->HasFlag(HUDWindow::kActivateOnHover));
    EXPECT_TRUE(escape->HasFlag(HUDWindow::kNeedsMouse));
    EXPECT_EQ(escape->GetKeyboardMode(), 3u);
    EXPECT_FLOAT_EQ(escape->GetNormalOpacity(), 0.95f);
}

// Indices 0 to 2 send a chat command, 3 to 7 open the options on a given page (3 gives page 1,
// while 7 gives page 0), 8 opens the help and 9 quits. Index 12 belongs to no row: it runs
// nothing, yet the menu still closes.
TEST_F(HUDEscapeTest, EachItemRunsItsAction) {
    const struct {
        int32_t index;
        std::vector<int32_t> commands;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {48}, {}},
        {1, {49}, {}},
        {2, {47}, {}},
        {3, {}, {"options 1 false"}},
        {4, {}, {"options 2 false"}},
        {5, {}, {"options 3 false"}},
        {6, {}, {"options 4 false"}},
        {7, {}, {"options 0 false"}},
        {8, {}, {"help "}},
        // Disconnected: the quit question first, then the quit command.
        {9, {61}, {"checkquit"}},
        {12, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The recorders add up over calls, so they are emptied to leave just this item's actions
        // for the exact comparisons.
        chat.commands.clear();
        screens.calls.clear();
        Show();
        escape->OnMenuItem(c.index);
        EXPECT_EQ(chat.commands, c.commands);
        EXPECT_EQ(screens.calls, c.calls);
        EXPECT_FALSE(escape->GetPage()->IsVisible());
    }
}

TEST_F(HUDEscapeTest, TypingXQuits) {
    Show();
    // The capital goes through the whole path: 'X' finds the key 'x', which gives index 9, whose
    // action sends command 61.
    EXPECT_FALSE(escape->OnMessage(escape->GetPage(), Typed(u'X')));
    EXPECT_EQ(chat.commands, (std::vector<int32_t>{61}));
}

TEST_F(HUDEscapeTest, ARecallBlockedByTheMissionShowsTheDialogAndSendsNothing) {
    missions.blocked = true;
    for (int32_t index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        Show();
        escape->OnMenuItem(index);
        // The commands are not cleared between rounds, so the last check covers all three recalls.
        EXPECT_TRUE(chat.commands.empty());
        HUDDialog* dialog = hud->GetMessageDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetText()->GetLocalText(),
                  u"The mission you are running does not allow recall now.");
    }
    // The options are not blocked.
    escape->OnMenuItem(5);
    // Comparing the whole list also shows that the three blocked recalls made no screen call
    // before this one.
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"options 3 false"}));
}

TEST_F(HUDEscapeTest, OutfitRecallLeavesTheMenuInATrainingZoneAndComesBackSecond) {
    Show();
    ASSERT_EQ(Rows().GetChildCount(), 10);
    ClientSettings::Get().stateFlags |= ClientSettings::kStateTrainingZone;
    Show();
    EXPECT_EQ(Rows().GetChildCount(), 9);
    EXPECT_EQ(Rows().GetChild("OutfitRecall"), nullptr);
    // Not available: the item does nothing at all, the menu stays.
    escape->OnMenuItem(1);
    EXPECT_TRUE(chat.commands.empty());
    EXPECT_TRUE(escape->GetPage()->IsVisible());

    // Only this bit is cleared, so other state flags keep their values.
    ClientSettings::Get().stateFlags &= ~ClientSettings::kStateTrainingZone;
    Show();
    ASSERT_EQ(Rows().GetChildCount(), 10);
    // The row must return to its old place, not to the end, and the data source and the popup's
    // buttons must agree on it.
    EXPECT_EQ(Rows().GetChildByIndex(1)->GetName(), "OutfitRecall");
    EXPECT_EQ(escape->GetMenu()->GetItemButton(1)->GetName(), "OutfitRecall");

    // The zone's rules and local mode take it away as well.
    zone.allowed = false;
    Show();
    EXPECT_EQ(Rows().GetChildCount(), 9);
    // Allowing the zone again leaves the offline bit as the only cause of the missing row below.
    zone.allowed = true;
    game->SetStateBit(KorvaneGame::kBitOffline);
    Show();
    EXPECT_EQ(Rows().GetChildCount(), 9);
}

TEST_F(HUDEscapeTest, APrivilegedPlayerSeesTheOrbitalRecallText) {
    Show();
    UIButton* first = escape->GetMenu()->GetItemButton(0);
    ASSERT_NE(first, nullptr);
    GameObject* avatar = objects.Create("avatar", 30);
    // The flag is set before the avatar is announced, so the menu has to read it when it takes the
    // avatar over, without a separate privilege notification.
    avatar->AssignFlag(GameObject::kFlagPrivileged, true);
    NotifyCode(avatar, HUDEscape::kCodePlayerAvatarChanged);
    EXPECT_EQ(escape->GetPlayerAvatar(), avatar);
    EXPECT_EQ(first->GetLocalText(), u"\\#00F2C9R\\#FFFFFFecall to Orbital Station");

    // Losing the privilege switches back at once, with the menu open.
    avatar->AssignFlag(GameObject::kFlagPrivileged, false);
    Notify(avatar, HUDEscape::kCodePrivilegeChanged);
    EXPECT_EQ(first->GetLocalText(), u"\\#00F2C9R\\#FFFFFFecall to Sanctuary");

    // The privilege is still set when the avatar goes, so the Sanctuary text below must come from
    // losing the avatar and not from the flag.
    avatar->AssignFlag(GameObject::kFlagPrivileged, true);
    Notify(avatar, HUDEscape::kCodeAboutToDelete);
    EXPECT_EQ(escape->GetPlayerAvatar(), nullptr);
    EXPECT_EQ(first->GetLocalText(), u"\\#00F2C9R\\#FFFFFFecall to Sanctuary");
    // The subscription has to go together with the pointer, or the menu would stay registered on
    // an object about to be deleted.
    EXPECT_EQ(Subscriptions(*escape, avatar, HUDEscape::kCodePrivilegeChanged), 0);
}

// Each row draws its shortcut letter in the shortcut colour, and only rows
// with a letter do (the recall row's, like the others', from the markup).
TEST_F(HUDEscapeTest, RowsWithAShortcutDrawItsColour) {
    Show();
    UIPopupMenu* menu = escape->GetMenu();
    ASSERT_EQ(menu->GetItemCount(), 10);
    const UIColor shortcut(0x00, 0xF2, 0xC9, 0xFF);
    for (int32_t row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        UIButton* button = menu->GetItemButton(row);
        ASSERT_NE(button, nullptr);
        // A row without a letter, as a template item without "&" gives.
        if (row == 4) {
            button->SetText(u"Sound Options");
        }
        // Draws pile up in the shared test font, so the list is emptied to judge this row alone.
        fonts.font.drawn.clear();
        uitest::RecordingCanvas canvas(UIPoint(1024, 768));
        button->Render(canvas);
        bool coloured = false;
        // White counts as a sign of the second colour code because a row without a shortcut is
        // expected to draw no white at all.
        bool white = false;
        for (const auto& draw : fonts.font.drawn) {
            coloured |= draw.color.r == shortcut.r && draw.color.g == shortcut.g &&
                        draw.color.b == shortcut.b;
            white |= draw.color.r == 0xFF && draw.color.g == 0xFF && draw.color.b == 0xFF;
        }
        // Row 4 expects neither colour, which a button that drew nothing would also satisfy; this
        // rules that out.
        EXPECT_FALSE(fonts.font.drawn.empty());
        EXPECT_EQ(coloured, row != 4);
        // After the letter the text goes on in white.
        EXPECT_EQ(white, row != 4);
    }
}

TEST_F(HUDEscapeTest, ShownTheMenuIsCentredAndTakesTheKeyboard) {
    // The HUD page is up, as in the game.
    hudPage->SetVisible(true);
    Show();
    UIWidget* page = escape->GetPage();
    const UIPoint size = page->GetSize();
    const UIPoint at = page->GetLocation();
    // The middle of the 1024 by 768 screen is (512, 384); the tolerance of one pixel leaves room
    // for rounding when the page has an odd size.
    EXPECT_NEAR(at.x + size.x / 2, 512, 1);
    EXPECT_NEAR(at.y + size.y / 2, 384, 1);
    EXPECT_TRUE(escape->IsActive());
    EXPECT_TRUE(ui->IsKeyboardCaptureRequested());
    escape->Hide();
    // Hiding must give the keyboard back, or typed keys would go on being claimed by the UI with
    // the menu closed.
    EXPECT_FALSE(ui->IsKeyboardCaptureRequested());
}

}  // namespace
