// The help window on the sample "ui_help.inc": topics found under collapsed
// headings, unknown topics, expanding and collapsing, command topics, the
// game master's rows, the field manual and the notice of its showing.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HelpPage.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "support/ObjectTestFixture.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/markup/UILoader.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class HelpPageTest : public HUDFixture {
protected:
    HelpPageTest() { Attach(); }
    // The game master flag is static and outlives the fixture, so it is cleared for the tests that
    // follow.
    ~HelpPageTest() override { ClientChatManager::SetGMClient(false); }

    // Can be called again to build the window anew, for example after the game master flag
    // changed. The old HelpPage is destroyed first, while page still holds its widget. The loading
    // is in a void method because fatal assertions cannot be used in a constructor.
    void Attach() {
        help = std::make_unique<HelpPage>(hud->Context());
        UILoader loader(SampleUiFolder());
        page = loader.Load("ui_help.inc", root.Get());
        ASSERT_TRUE(page) << "the sample help markup did not load";
        ASSERT_TRUE(help->AttachWidget(page.Get()));
    }
    // Gives an empty name both when nothing is selected and when the row has no "Name", so a
    // comparison with a topic fails instead of reading a null row.
    std::u16string SelectedName() const {
        UIData* row = help->GetTopicsList()->GetSelectedItem();
        std::u16string name;
        return row != nullptr && row->GetProperty("Name", name) ? name : std::u16string();
    }
    // Counts the rows that are listed now, so it falls when a heading collapses. GetFullTopics
    // holds the collapsed rows too.
    int32_t Listed() const { return help->GetVisibleTopics()->GetChildCount(); }
    // Expected texts are looked up by key in the string table, so the tests do not depend on the
    // wording.
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }

    // Declared before help, so it is released after the HelpPage that is attached to it.
    UIRef<UIPage> page;
    std::unique_ptr<HelpPage> help;
};

TEST_F(HelpPageTest, ATopicUnderTwoCollapsedLevelsIsOpenedSelectedAndShown) {
    ASSERT_NE(help->GetTopicsList(), nullptr);
    EXPECT_FALSE(help->IsWidgetVisible());
    // Taken while the headings are still collapsed; opening the two levels above the topic has to
    // add rows to this count.
    const int32_t before = Listed();
    help->ShowTopic(u"cmd_tell");
    EXPECT_TRUE(help->IsWidgetVisible());
    EXPECT_EQ(SelectedName(), u"cmd_tell");
    EXPECT_GT(Listed(), before);
    // A command topic: its usage, an empty line, its help.
    EXPECT_EQ(help->GetTopicText()->GetLocalText(),
              Text("@CMT_TELL_usage") + u"\n\n" + Text("@CMT_TELL_help"));
}

TEST_F(HelpPageTest, PlainTopicsShowTheirTextKeyAndUnknownOnesSelectTheFirstRow) {
    help->ShowTopic(u"HUDChatOptions");
    EXPECT_EQ(SelectedName(), u"HUDChatOptions");
    EXPECT_EQ(help->GetTopicText()->GetLocalText(), Text("@HelpHUDChatOptionsText"));
    // The selection from the topic above does not stay: an unknown name moves it to row 0, and the
    // window remains shown.
    help->ShowTopic(u"NoSuchTopic");
    EXPECT_EQ(help->GetTopicsList()->GetSelectedItemIndex(), 0);
    EXPECT_TRUE(help->IsWidgetVisible());
}

TEST_F(HelpPageTest, EveryTopicTheClientAsksForHasItsOwnRowAndText) {
    const char16_t* topics[] = {
        u"HUDView", u"MapView", u"FrontendServer", u"FrontendCreate", u"FrontendEmpire",
        u"InstantActionHelp", u"Options", u"OptionsKeymap", u"OptionsVideo", u"OptionsSound",
        u"OptionsOther", u"OptionsColor", u"OptionsJoystickConfig", u"HUDPlayerPane",
        u"HUDMailPane", u"HUDCharacterPane", u"HUDAwardProgress", u"HUDTrade", u"HUDInventory",
        u"HUDVehicle", u"HUDChatOptions", u"HUDFriends", u"ChatCommands", u"HUDStatisticsPane",
        u"HUDCorpse", u"HUDBFMView", u"HUDLocker", u"HUDTrunk", u"HUDAlarm", u"HUDBugReport",
        u"HUDEquipment", u"HUDCertification", u"HUDImplant", u"HUDBFMTerminal", u"HUDVehicleAccess",
        u"SquadHomeBase", u"HUDOutfitPane", u"HUDOutfitListPane", u"HUDOutfitCreationPane",
        u"HUDVoiceHost",
        // The headings show a text of their own too.
        u"Game", u"FrontEnd", u"Terminals", u"Chat"};
    for (const char16_t* topic : topics) {
        help->ShowTopic(topic);
        EXPECT_EQ(SelectedName(), topic);
        const std::u16string text = help->GetTopicText()->GetLocalText();
        // Text keys begin with '@', so a text that still starts with one is a key shown in place
        // of its text.
        EXPECT_FALSE(text.empty() || text[0] == u'@') << std::string(text.begin(), text.end());
    }
}

TEST_F(HelpPageTest, DoubleClickingAHeadingCollapsesThenExpandsItsGroup) {
    // Showing the heading leaves its group expanded, which makes this the larger of the two
    // counts.
    help->ShowTopic(u"Game");
    ASSERT_EQ(SelectedName(), u"Game");
    const int32_t open = Listed();
    help->OnListboxDoubleClick(help->GetTopicsList());
    const int32_t closed = Listed();
    EXPECT_LT(closed, open);
    // The selection has to stay on the heading, because the second double click acts on the
    // selected row.
    EXPECT_EQ(SelectedName(), u"Game");
    help->OnListboxDoubleClick(help->GetTopicsList());
    EXPECT_EQ(Listed(), open);
    // A row without children does nothing.
    help->ShowTopic(u"HUDView");
    help->OnListboxDoubleClick(help->GetTopicsList());
    EXPECT_EQ(Listed(), open);
}

TEST_F(HelpPageTest, AnyButtonReleasedOverTheListTogglesTheSelectedHeading) {
    help->ShowTopic(u"Game");
    ASSERT_EQ(SelectedName(), u"Game");
    const int32_t open = Listed();
    struct Case {
        int32_t kind;
        bool toggles;
    };
    // Left, middle and right releases toggle; a press or a move does not.
    const Case cases[] = {{UIMessage::LeftButtonUp, true},  {UIMessage::MiddleButtonUp, true},
                          {UIMessage::RightButtonUp, true}, {UIMessage::MiddleButtonDown, false},
                          {UIMessage::MouseMove, false},    {UIMessage::RightDoubleClick, false}};
    // Follows the expected state from case to case, as every message goes to the same list. The
    // three releases take it from open to closed, open and closed again, so the last three kinds
    // are checked against a collapsed group.
    bool expanded = true;
    for (const Case& c : cases) {
        UIMessage message;
        message.kind = c.kind;
        // The message is reported as handled for every kind listed, also for those that toggle
        // nothing.
        EXPECT_TRUE(help->OnMessage(help->GetTopicsList(), message)) << c.kind;
        // Flips the expected state only when the case toggles; with false it stays as it was.
        expanded = expanded != c.toggles;
        EXPECT_EQ(Listed() == open, expanded) << c.kind;
        EXPECT_EQ(SelectedName(), u"Game") << c.kind;
    }
}

TEST_F(HelpPageTest, GameMasterRowsAreKeptOnlyForAGameMasterClient) {
    // Counted on the full topics, since collapsed rows would be missing from the visible ones.
    const int32_t plain = help->GetFullTopics()->GetChildCount();
    help->ShowTopic(u"GameMasterTools");
    EXPECT_NE(SelectedName(), u"GameMasterTools");
    // The flag has to be set before Attach, because the window made for a plain client has already
    // left the game master rows out. The new one keeps two more.
    ClientChatManager::SetGMClient(true);
    Attach();
    EXPECT_EQ(help->GetFullTopics()->GetChildCount(), plain + 2);
    help->ShowTopic(u"GameMasterTools");
    EXPECT_EQ(SelectedName(), u"GameMasterTools");
}

TEST_F(HelpPageTest, TheFieldManualTabShowsOneParagraphPerRowAndShowingIsAnnounced) {
    EXPECT_EQ(help->GetParagraphCount(), 3u);
    objtest::RecordingObserver watcher;
    // The observer is a local object, so it is removed again below before it goes out of scope.
    objects.AddCodeObserver(&watcher, Game_HelpPageShown);
    help->ShowTopic(u"HUDView");
    // Showing one topic is announced once, even though it opens the window and selects a row.
    EXPECT_EQ(watcher.Count(Game_HelpPageShown), 1);
    objects.RemoveCodeObserverAll(&watcher, Game_HelpPageShown);
}

}  // namespace
}  // namespace hudtest
