// The voice macro menus on the sample layout: the code a leaf sends, the
// spam guard and the keys.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "knclient/hud/chat/VoiceMacro.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadMapMarks.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIPopupMenu.h"

namespace hudtest {
namespace {

// The map's answer which member icons show.
class ShownIcons : public SquadMapMarks {
public:
    void ShowMark(int32_t, const WaypointMapMark&) override {}
    void HideMark(int32_t) override {}
    void HighlightOffAll() override {}
    bool IsMemberIconShown(uint32_t characterId) const override {
        return shown.count(characterId) != 0;
    }
    std::map<uint32_t, bool> shown;
};

class VoiceMacroMenusTest : public ::testing::Test, protected HUDParts {
protected:
    VoiceMacroMenusTest() : HUDParts(true, true) {
        hud->SetChatManager(&chat);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        player = MakePlayer(10);
        player->SetDatabaseId(RecordingSquadHost::kSelf);
        clock.Advance(100000);
    }
    ~VoiceMacroMenusTest() override { hud->SetChatManager(nullptr); }

    VoiceMacro* Menu() const { return hud->GetWindowAs<VoiceMacro>(HUDRole::kVoiceMacro); }
    bool Open() {
        hud->ShowVoiceMacroMenu();
        return Menu()->IsShown();
    }
    // A click on a row of the level's menu.
    void Click(int32_t level, int32_t row) {
        UIPopupMenu* menu = Menu()->GetLevelMenu(level);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->GetItemButton(row), nullptr) << "row " << row;
        menu->OnButtonPressed(menu->GetItemButton(row));
    }
    void Key(uint16_t key, int32_t kind = UIMessage::KeyDown) {
        UIMessage message;
        message.kind = kind;
        message.key = key;
        (void)Menu()->OnMessage(Menu()->GetWidget(), message);
    }
    std::u16string LastSent() const {
        return sessions->sentChats.empty() ? u"" : sessions->sentChats.back().second;
    }

    RecordingChatManager chat;
    Avatar* player = nullptr;
};

TEST_F(VoiceMacroMenusTest, ALeafSendsTheCodeOfItsRowsWithTheScopeOfItsCategory) {
    ASSERT_NE(Menu(), nullptr);
    struct Case {
        int32_t category;
        int32_t entry;
        const char16_t* code;
    };
    const Case cases[] = {
        {1, 3, u"EBD"},  // Attack, generator
        {0, 0, u"NAA"},  // the quick phrases speak to everyone near
        {7, 2, u"SHC"},  // tactical orders are for the squad
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open());
        EXPECT_EQ(Menu()->GetCurrentLevel(), VoiceMacro::kFirstLevel);
        Click(2, c.category);
        EXPECT_EQ(Menu()->GetCurrentLevel(), 3);
        EXPECT_TRUE(Menu()->GetLevelPage(3)->IsVisible());
        Click(3, c.entry);
        ASSERT_FALSE(sessions->sentChats.empty());
        EXPECT_EQ(sessions->sentChats.back().first, VoiceMacro::kChatTypeVoice);
        EXPECT_EQ(LastSent(), c.code);
        // A leaf closes the menus.
        EXPECT_FALSE(Menu()->IsShown());
        clock.Advance(60000);
    }
    // The self category opens a fourth level: attacking a deployable.
    ASSERT_TRUE(Open());
    Click(2, 6);
    Click(3, 0);
    EXPECT_EQ(Menu()->GetCurrentLevel(), 4);
    Click(4, 1);
    EXPECT_EQ(LastSent(), u"EGAB");
}

TEST_F(VoiceMacroMenusTest, TheSquadsOwnMembersOnTheMapGetTheirIdsAfterTheCode) {
    RecordingSquadHost squadHost;
    ClientSquadHandler squads(squadHost);
    squads.Initialize();
    AddSquadMember(squads, 5, RecordingSquadHost::kSelf, 0, u"Ann");
    AddSquadMember(squads, 5, 42, 1, u"Bob");
    AddSquadMember(squads, 5, 43, 2, u"Cid");
    AddSquadMember(squads, 5, 44, 3, u"Dee");
    ShownIcons icons;
    icons.shown = {{42, true}, {44, true}};
    SquadMapMarks* before = SquadMapMarks::Get();
    SquadMapMarks::Install(&icons);
    ASSERT_TRUE(Open());
    // With a squad the tactical orders may be chosen.
    EXPECT_TRUE(Menu()->GetLevelMenu(2)->GetItemButton(VoiceMacro::kSquadOnlyRow)->IsEnabled());
    Click(2, 1);
    Click(3, 3);
    EXPECT_EQ(LastSent(), u"SBD 1000 42 44");
    // Nobody shown on the map: the squad's own scope letters again.
    icons.shown.clear();
    ASSERT_TRUE(Open());
    Click(2, 1);
    Click(3, 3);
    EXPECT_EQ(LastSent(), u"EBD");
    SquadMapMarks::Install(before);
}

TEST_F(VoiceMacroMenusTest, TheSpamGuardRefusesAFourthOpeningWithinItsWindow) {
    for (int sent = 0; sent < 3; ++sent) {
        ASSERT_TRUE(Open());
        Click(2, 0);
        Click(3, 13);
        clock.Advance(1000);
    }
    EXPECT_EQ(sessions->sentChats.size(), 3u);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Menu()->GetWidget()->IsVisible());
    ASSERT_FALSE(chat.systemLines.empty());
    EXPECT_EQ(chat.systemLines.back(), u"Too many voice macros: 3 in 10 seconds.");
    // Ten seconds after the first send one more may go.
    clock.Advance(7000);
    EXPECT_TRUE(Open());
}

TEST_F(VoiceMacroMenusTest, KeysChooseByHotKeyStepBackAndClose) {
    ASSERT_TRUE(Open());
    // Without a squad the tactical row cannot be chosen, by click or key.
    EXPECT_FALSE(Menu()->GetLevelMenu(2)->GetItemButton(VoiceMacro::kSquadOnlyRow)->IsEnabled());
    Key(u't', UIMessage::Character);
    EXPECT_EQ(Menu()->GetCurrentLevel(), 2);
    // "a" opens Attack, Escape steps back to level 2.
    Key(u'a', UIMessage::Character);
    EXPECT_EQ(Menu()->GetCurrentLevel(), 3);
    Key(UIKey::Escape);
    EXPECT_EQ(Menu()->GetCurrentLevel(), 2);
    EXPECT_FALSE(Menu()->GetLevelPage(3)->IsVisible());
    EXPECT_TRUE(Menu()->IsShown());
    // Hovering out of level 2's menu closes everything; so does Tab.
    Menu()->OnHoverOut(Menu()->GetLevelMenu(2));
    EXPECT_FALSE(Menu()->IsShown());
    ASSERT_TRUE(Open());
    Key(u'a', UIMessage::Character);
    Key(u'g', UIMessage::Character);
    EXPECT_EQ(LastSent(), u"EBD");
    ASSERT_TRUE(Open());
    Key(UIKey::Tab);
    EXPECT_FALSE(Menu()->IsShown());
    EXPECT_EQ(sessions->sentChats.size(), 1u);
}

}  // namespace
}  // namespace hudtest
