// The certification terminal's screen over the sample markup, its lists
// built by the certification terminal's client object for the player, and
// its requests as the loopback test peer's world server receives them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/terminals/ClientCertificationTerminal.h"
#include "knclient/terminals/CertificationTerminalUI.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "support/WorldLink.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace certificationtest {

using testpeer::Bytes;
using testpeer::TestPeer;

// Puts a player, a terminal object and the terminal's client object side by side. The client
// object sorts the certifications into rows, and Open hands those rows to a screen the test can
// inspect.
class CertificationTerminalTest : public hudtest::HUDFixture {
protected:
    CertificationTerminalTest() {
        objects.Initialize();
        // The 29.6 minutes on the avatar and the 7 days on the game's properties are the two
        // numbers the grace period notice shows.
        objects.AddRecords(
            {{"avatar",
              {{"type", "avatar"}, {"maxhealth", "100"}, {"cert_neutralization_minutes", "29.6"}}},
             {"cert_term", {{"type", "cert_terminal"}}},
             {"game_properties", {{"type", "game"}, {"cert_unlearn_grace_period_days", "7"}}}});
        hudtest::AddStrings(
            "@Cert_Medical=Medical\n"
            "@Cert_standard_assault=Standard Assault\n"
            "@CertDescription_standard_assault=The standard weapons every soldier carries.\n"
            "@CertDescription_advanced_medical=Revive fallen soldiers.\n");
        player = MakePlayer(10);
        player->SetEmpire(1);
        terminal = objects.Create("cert_term", 40);
        client = std::make_unique<ClientCertificationTerminal>(terminal, nullptr);
        InstallTerminalScreens(*hud);
        // Both clocks start from fixed values so the timer tests can work out exact times. The
        // game clock counts milliseconds and decides when the timer is looked at; the wall clock
        // counts seconds and decides when it ends.
        GameClock::Get()->now = 1000;
        GameClock::Get()->wallSeconds = 5000;
    }
    // Costs and prerequisites set by a test live in tables outside the fixture, so without the
    // reset they would carry over into the next test.
    ~CertificationTerminalTest() override {
        ResetCertificationTables();
        game->SetHost(&host);
    }

    // The screen, its lists built by the terminal's own client object.
    CertificationTerminalUI* Open() {
        client->BuildItemList();
        // The view is made here and not through the HUD's host, so the test can give it its own
        // entry source and count the fills.
        auto view = std::make_unique<CertificationTerminalUI>(hud->Context(), terminal);
        // The source has to be set before OpenView, which fills the lists: the tests read rows and
        // selection straight after opening.
        view->SetEntrySource(
            [this](std::vector<TerminalItem>& unacquired, std::vector<TerminalItem>& acquired) {
                ++fills;
                // Sorts the rows again for the player's present certifications on every fill. The
                // locked rows become the list to learn from and the available ones the list of
                // those held.
                client->GetTerminalItems(player);
                for (const TerminalItem* row : client->GetLockedRows()) {
                    unacquired.push_back(*row);
                }
                for (const TerminalItem* row : client->GetAvailableRows()) {
                    acquired.push_back(*row);
                }
            });
        return static_cast<CertificationTerminalUI*>(hud->OpenView(std::move(view)));
    }
    static int32_t IndexOf(UIDataSource* rows, const char* name) {
        for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
            if (rows->GetChildByIndex(i)->GetName() == name) {
                return i;
            }
        }
        return -1;
    }
    static std::string Key(UIDataSource* rows, int32_t row, const char* key) {
        std::string value;
        UIData* data = row >= 0 ? rows->GetChildByIndex(row) : nullptr;
        return data != nullptr && data->GetPropertyNarrow(key, value) ? value : "<none>";
    }
    // Setting the index alone is not relied on to tell the screen, so the handler that a click
    // would reach is called as well.
    static void Select(CertificationTerminalUI& screen, UIListbox* list, int32_t row) {
        list->SetSelectedItemIndex(row);
        screen.OnListboxSelect(list);
    }
    static std::u16string Info(const CertificationTerminalUI& screen) {
        return screen.GetItemInfoText()->GetText();
    }
    // Takes the expected wording from the string table, so the tests need not repeat the text
    // behind a key.
    static std::u16string Text(const char* key) {
        return StringTable::GetInstance().GetString(key);
    }
    // Spends the avatar's points down to `left` on a held certification.
    void LeavePoints(int32_t left) {
        // The cost is made to be exactly the surplus: with 10 points available and 3 to be left,
        // "Repair" costs 7. A failed ASSERT leaves only this helper, not the test that called it.
        SetCertificationCost(InternName("Repair"),
                             player->GetAvailableCertificationPoints() - left);
        ASSERT_TRUE(player->AddCertification(InternName("Repair")));
        ASSERT_EQ(player->GetAvailableCertificationPoints(), left);
    }

    // Both raw pointers are to objects made through the fixture's helpers in the constructor; only
    // the client object below is owned here.
    Avatar* player = nullptr;
    GameObject* terminal = nullptr;
    std::unique_ptr<ClientCertificationTerminal> client;
    // How many times the screen filled its lists.
    int fills = 0;
};

TEST_F(CertificationTerminalTest, TheHudOpensItAndItSelectsTheFirstLearnableRow) {
    HUDGameHudHost hudHost(*hud);
    hudHost.Windows().OpenUseScreen(*player, *terminal);
    EXPECT_EQ(hud->GetOpenViewCount(), 1u);
    // This first opening goes through the HUD's host, which hands back no screen, so the page is
    // looked up by its path to see that it is shown.
    auto* page = static_cast<UIWidget*>(
        hudPage->GetObjectFromPathTyped(CertificationTerminalUI::kPageName, UITypeId::Page));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsVisible());
    // The screen opened by the host is closed and purged before the test opens its own.
    hud->CloseAllObjectViews();
    hud->PurgeClosedViews();
    CertificationTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    UIDataSource* unacquired = screen->GetUnacquiredDataSource();
    // At least two rows are needed, since the first is a heading and the selection is expected on
    // the one after it.
    ASSERT_GT(unacquired->GetChildCount(), 1);
    EXPECT_EQ(Key(unacquired, 0, "IsHeading"), "true");
    EXPECT_EQ(screen->GetUnacquiredListbox()->GetSelectedItemIndex(), 1);
    EXPECT_EQ(Key(unacquired, 1, "IsNotHeading"), "true");
    // A selection stands in one list at a time, so choosing a row to learn leaves the list of held
    // ones without any.
    EXPECT_EQ(screen->GetAcquiredListbox()->GetSelectedItemIndex(), -1);
    // The held ones are listed apart: the default certifications among them.
    EXPECT_GE(IndexOf(screen->GetAcquiredDataSource(), "standard_assault"), 0);
    EXPECT_LT(IndexOf(unacquired, "standard_assault"), 0);
    // Selecting a held one clears the other list and Buy with it.
    Select(*screen, screen->GetAcquiredListbox(),
           IndexOf(screen->GetAcquiredDataSource(), "standard_assault"));
    EXPECT_EQ(screen->GetUnacquiredListbox()->GetSelectedItemIndex(), -1);
    EXPECT_FALSE(screen->GetBuyButton()->IsEnabled());
}

TEST_F(CertificationTerminalTest, AListOfHeadingsOnlySelectsNothing) {
    TerminalItem heading;
    // A cost of -1 with a display name is all it takes to make a heading row here.
    heading.cost = -1;
    heading.displayName = u"Weapons";
    auto view = std::make_unique<CertificationTerminalUI>(hud->Context(), terminal);
    view->SetEntrySource(
        [&heading](std::vector<TerminalItem>& unacquired, std::vector<TerminalItem>& acquired) {
            // Two headings make the search for a learnable row run past the first and off the end
            // of the list, which must leave nothing selected and no text.
            unacquired = {heading, heading};
            acquired.clear();
        });
    auto* screen = static_cast<CertificationTerminalUI*>(hud->OpenView(std::move(view)));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetUnacquiredListbox()->GetSelectedItemIndex(), -1);
    EXPECT_FALSE(screen->GetBuyButton()->IsEnabled());
    EXPECT_EQ(Info(*screen), u"");
}

TEST_F(CertificationTerminalTest, TheInformationTextWarnsBeforeTheDescription) {
    // The cost of four is one more than the points left below, so the certification cannot be
    // afforded in any of the cases.
    SetCertificationCost(InternName("advanced_medical"), 4);
    // Clears what the table holds first, so that "Medical" is the only prerequisite the text can
    // name.
    ClearCertificationPrerequisites(InternName("advanced_medical"));
    AddCertificationPrerequisite(InternName("advanced_medical"), InternName("Medical"));
    // Free of cost, so that adding or removing "Medical" between the cases leaves the three points
    // as they are.
    SetCertificationCost(InternName("Medical"), 0);
    LeavePoints(3);
    // The warning and the description are parted by a line that only sets the colour back to
    // white.
    const std::u16string separator = u"\n\\#FFFFFF\n";
    struct Case {
        const char* what;
        bool holdsPrerequisite;
        bool acquiredList;
        const char* name;
        std::u16string begins;
    };
    // In the last case the points are short as well, so it also fixes the order: a missing
    // prerequisite is named ahead of the lack of points.
    const Case cases[] = {
        {"held for good", false, true, "standard_assault",
         Text("@CertificationIsPermanent") + separator + Text("@CertDescription_standard_assault")},
        {"three points for four", true, false, "advanced_medical",
         Text("@CertificationNotEnoughPoints") + separator},
        {"a missing prerequisite", false, false, "advanced_medical",
         u"You must first learn Medical." + separator},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is set for each case before Open, so the lists are built from it. The
        // removal's result is ignored because "Medical" may not be held.
        if (c.holdsPrerequisite) {
            ASSERT_TRUE(player->AddCertification(InternName("Medical")));
        } else {
            (void)player->RemoveCertification(InternName("Medical"));
        }
        CertificationTerminalUI* screen = Open();
        ASSERT_NE(screen, nullptr);
        UIListbox* list =
            c.acquiredList ? screen->GetAcquiredListbox() : screen->GetUnacquiredListbox();
        UIDataSource* rows =
            c.acquiredList ? screen->GetAcquiredDataSource() : screen->GetUnacquiredDataSource();
        Select(*screen, list, IndexOf(rows, c.name));
        // Only the beginning is compared, as the two advanced cases stop at the separator and
        // leave the description unchecked.
        EXPECT_EQ(Info(*screen).substr(0, c.begins.size()), c.begins);
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
}

TEST_F(CertificationTerminalTest, TheUnlearnTimerCountsDownAndItsEndRebuildsTheLists) {
    // 3725 seconds are one hour, two minutes and five seconds, shown as 1:02:05.
    ASSERT_TRUE(player->SetCertificationCooldown(3725));
    CertificationTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    std::string shown;
    (void)screen->GetUnlearnTime()->GetPropertyNarrow("LocalText", shown);
    EXPECT_EQ(shown, "Unlearning again in 1:02:05");
    EXPECT_TRUE(screen->GetUnlearnRect()->IsVisible());
    // The timer is looked at more than 800 ms apart on the game clock.
    GameClock* clock = GameClock::Get();
    // Just over the 800 ms, so this call is a real look while the timer still runs, and the next
    // interval is counted from here.
    clock->now += 801;
    screen->OnClock(clock);
    // It runs out: the next look, more than 800 ms on, rebuilds the lists
    // and hides the line.
    clock->wallSeconds += 3725;
    // Taken after the first look, so the checks below count only the fills caused by the timer's
    // end.
    const int before = fills;
    // Only 400 ms since the last look, so the end is not noticed yet although the wall clock has
    // reached it. The 401 ms added next bring the total to 801.
    clock->now += 400;
    screen->OnClock(clock);
    EXPECT_EQ(fills, before);
    EXPECT_TRUE(screen->GetUnlearnRect()->IsVisible()) << "not looked at yet";
    clock->now += 401;
    screen->OnClock(clock);
    EXPECT_EQ(fills, before + 1);
    EXPECT_FALSE(screen->GetUnlearnRect()->IsVisible());
    EXPECT_FALSE(screen->GetUnlearnTime()->IsVisible());
    // Later looks find it stopped and rebuild nothing.
    clock->now += 801;
    screen->OnClock(clock);
    EXPECT_EQ(fills, before + 1);
}

// Here no look falls within the five seconds, so the screen must know from its opening that a
// timer was running; otherwise it would take it for stopped and leave the line standing.
TEST_F(CertificationTerminalTest, ATimerEndingBeforeTheFirstLookStillHidesTheLine) {
    ASSERT_TRUE(player->SetCertificationCooldown(5));
    CertificationTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->GetUnlearnRect()->IsVisible());
    GameClock* clock = GameClock::Get();
    clock->wallSeconds += 5;
    clock->now += 801;
    screen->OnClock(clock);
    EXPECT_FALSE(screen->GetUnlearnRect()->IsVisible());
    EXPECT_FALSE(screen->GetUnlearnTime()->IsVisible());
}

TEST_F(CertificationTerminalTest, FullRecertificationIsOfferedOnlyWithItsFlag) {
    // The link is local to the test, so it is gone by the time the fixture's destructor gives the
    // game its usual host back.
    peertest::WorldLink link{&host, clock};
    ASSERT_TRUE(link.Connect(*game));
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        // The flag is set before Open, and each round opens a new screen, so the button's
        // visibility is judged as the screen starts.
        player->SetFlag33(flag);
        CertificationTerminalUI* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetSellAllButton()->IsVisible(), flag);
        if (flag) {
            screen->OnButtonPressed(screen->GetSellAllButton());
            ASSERT_NE(screen->GetRecertOkButton(), nullptr);
            screen->OnButtonPressed(screen->GetRecertOkButton());
            // The button goes as soon as the dialog is confirmed, on the same screen and with the
            // player's flag untouched by the test.
            EXPECT_FALSE(screen->GetSellAllButton()->IsVisible());
        }
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
    GenericActionMessage expected(34);
    // The round without the flag presses nothing, so a single request is expected from the two
    // rounds.
    const std::vector<Bytes> sent = link.Received(GenericActionMessage::kOpcode, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], TestPeer::Serialise(expected));
}

TEST_F(CertificationTerminalTest, LearningAndUnlearningAreConfirmedItemTransactions) {
    peertest::WorldLink link{&host, clock};
    ASSERT_TRUE(link.Connect(*game));
    CertificationTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    const int32_t medical = IndexOf(screen->GetUnacquiredDataSource(), "Medical");
    Select(*screen, screen->GetUnacquiredListbox(), medical);
    ASSERT_TRUE(screen->GetBuyButton()->IsEnabled());
    screen->OnButtonPressed(screen->GetBuyButton());
    ASSERT_NE(screen->GetBuyOkButton(), nullptr);
    screen->OnButtonPressed(screen->GetBuyOkButton());
    // Once the dialog is answered its button is given as null, so a later press cannot be matched
    // against it.
    EXPECT_EQ(screen->GetBuyOkButton(), nullptr);
    // Unlearning the held default is refused by its row; another goes out.
    ASSERT_TRUE(player->AddCertification(InternName("Hacking")));
    // "Hacking" was added after the screen opened, so finding its row also shows that the open
    // screen's list has taken in the change.
    Select(*screen, screen->GetAcquiredListbox(),
           IndexOf(screen->GetAcquiredDataSource(), "Hacking"));
    ASSERT_TRUE(screen->GetSellButton()->IsEnabled());
    screen->OnButtonPressed(screen->GetSellButton());
    ASSERT_NE(screen->GetSellOkButton(), nullptr);
    screen->OnButtonPressed(screen->GetSellOkButton());
    // Both requests carry the terminal's guid 40 and the certification's name; learning goes out
    // as type 1 and unlearning as type 3.
    ItemTransactionMessage learn;
    learn.mTerminalGuid = 40;
    learn.mTransactionType = 1;
    learn.SetItemName("Medical");
    ItemTransactionMessage unlearn;
    unlearn.mTerminalGuid = 40;
    unlearn.mTransactionType = 3;
    unlearn.SetItemName("Hacking");
    // Read together at the end, so the order of arrival is checked too: the learning first, then
    // the unlearning.
    const std::vector<Bytes> sent = link.Received(ItemTransactionMessage::kOpcode, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], TestPeer::Serialise(learn));
    EXPECT_EQ(sent[1], TestPeer::Serialise(unlearn));
}

TEST_F(CertificationTerminalTest, DuringTheGracePeriodSellShowsAnOkOnlyNoticeThatSends) {
    peertest::WorldLink link{&host, clock};
    ASSERT_TRUE(link.Connect(*game));
    ASSERT_TRUE(player->AddCertification(InternName("Hacking")));
    // The player's client avatar, in its grace period.
    ClientGameObject soldier(player, nullptr);
    // The player's own client object and observer are kept to be put back at the end, because the
    // soldier replacing them is a local that dies with the test.
    void* recorder = player->GetClientObject();
    GameObjectObserver* first = player->GetFirstObserver();
    player->SetClientObject(&soldier);
    player->SetFirstObserver(&soldier);
    // Marks the grace period on the client avatar. It is set before the screen opens and Sell is
    // pressed, so the notice takes the place of the usual question.
    soldier.SetGameFlag16(true);
    CertificationTerminalUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    Select(*screen, screen->GetAcquiredListbox(),
           IndexOf(screen->GetAcquiredDataSource(), "Hacking"));
    screen->OnButtonPressed(screen->GetSellButton());
    ASSERT_NE(screen->GetSellOkButton(), nullptr);
    EXPECT_EQ(screen->GetDialogCancelButton(), nullptr) << "the notice has no Cancel";
    // Seven days from the game's properties, 29.6 minutes to the nearest one.
    UIText* text = nullptr;
    KorvaneUI::DialogParts parts;
    // The parts are filled through pointers: GetFrontmostDialog writes the dialog's text widget
    // into the local text, which stays null if it is not found.
    parts.text = &text;
    std::string dialog;
    ASSERT_NE(ui->GetFrontmostDialog(&dialog, parts), nullptr);
    EXPECT_EQ(dialog, "DefaultOKDialog");
    ASSERT_NE(text, nullptr);
    // The expected text is the key followed by its two values, each between ^ and ~: 7 as it
    // stands and 29.6 rounded up to 30.
    EXPECT_EQ(text->GetText(), u"@CertUnlearnGracePeriodActive^7~^30~");
    screen->OnButtonPressed(screen->GetSellOkButton());
    EXPECT_EQ(screen->GetSellOkButton(), nullptr);
    ItemTransactionMessage unlearn;
    unlearn.mTerminalGuid = 40;
    unlearn.mTransactionType = 3;
    unlearn.SetItemName("Hacking");
    // The notice has only an OK, yet pressing it must send the same unlearning request that the
    // confirmed question sends.
    const std::vector<Bytes> sent = link.Received(ItemTransactionMessage::kOpcode, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], TestPeer::Serialise(unlearn));
    // The screen is closed while the soldier is still in place, and only then does the player get
    // the former client object and observer back.
    hud->CloseAllObjectViews();
    hud->PurgeClosedViews();
    player->SetClientObject(recorder);
    player->SetFirstObserver(first);
}

}  // namespace certificationtest
