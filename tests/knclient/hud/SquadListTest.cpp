// The squad bar on the authored markup over a real squad handler: the cells
// per line and their width for a screen and the squads of the platoon, the
// page's height, the colours of a talking member and of the squads, where
// the bar pins and what it saves, its visibility, and the tells it starts.
#include <array>
#include <string>
#include <vector>

#include "core/files/IniFile.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/squads/SquadList.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/options/Settings.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

class SquadListTest : public HUDFixture {
protected:
    // The player carries the database id kSelf, the id MakeSquads gives the first member, which is
    // how the bar can tell the player's own slot from the others. The line setting is turned off
    // here because the expected quotas depend on squads sharing lines.
    SquadListTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        squadHost.hud = hud;
        MakePlayer(7)->SetDatabaseId(RecordingSquadHost::kSelf);
        squads.Initialize();
        (void)Settings::GetInstance().SetBool("game one squad per line", false);
    }
    // Settings is a singleton that outlives the fixture, so the value is put back to true for the
    // tests that run later.
    ~SquadListTest() override {
        (void)Settings::GetInstance().SetBool("game one squad per line", true);
    }
    SquadList* Bar() const { return hud->GetWindowAs<SquadList>(HUDRole::kSquadList); }
    // Squad 7 of the player with `count` members, and a second squad of
    // the platoon with `others` (none when 0).
    void MakeSquads(int32_t count, int32_t others) {
        AddSquadMember(squads, 7, RecordingSquadHost::kSelf, 0, u"Me");
        for (int32_t i = 1; i < count; ++i) {
            // Ids and letters follow the slot: slot 1 is id 2001 and "MB", slot 4 is id 2004 and
            // "ME". The tell tests rely on "ME" differing from the player's "Me" in case alone.
            AddSquadMember(squads, 7, 2000 + static_cast<uint32_t>(i), static_cast<uint32_t>(i),
                           u"M" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
        }
        if (others > 0) {
            for (int32_t i = 0; i < others; ++i) {
                AddSquadMember(squads, 8, 3000 + static_cast<uint32_t>(i), static_cast<uint32_t>(i),
                               u"O" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
            }
            // The platoon is made only along with a second squad, with the player's squad 7 first
            // and squad 8 second. With others at 0 the player's squad stands alone.
            AddPlatoonSquad(squads, 5, 7, 0);
            AddPlatoonSquad(squads, 5, 8, 1);
        }
    }
    void Screen(int32_t width, int32_t height) {
        root->SetSize(UIPoint(width, height));
        hudPage->SetSize(UIPoint(width, height));
    }

    // Declared before squads because the handler is constructed with this host; members are built
    // in this order and destroyed in reverse.
    RecordingSquadHost squadHost;
    ClientSquadHandler squads{squadHost};
};

TEST_F(SquadListTest, TheLinesAndTheCellWidthFollowTheScreenAndThePlatoon) {
    struct Case {
        int32_t width;
        int32_t own;
        int32_t others;
        std::array<int32_t, 3> lines;
        int32_t cellWidth;
        int32_t height;
    };
    // Ten cells fit beside the 58 pixels left of the first cell: 58 + 10 * 74 = 798 within 800,
    // and 58 + 10 * 96 = 1018 within 1024. The heights come to 28 for each nonzero quota, 3 * 28 =
    // 84 and 2 * 28 = 56. The lone squad must come first, since both cases share one handler and
    // nothing removes the platoon again.
    const Case cases[] = {
        {800, 10, 0, {10, 10, 10}, 74, 84},
        {1024, 10, 9, {20, 10, 0}, 96, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen(c.width, 600);
        MakeSquads(c.own, c.others);
        ASSERT_NE(Bar(), nullptr);
        Bar()->LayOut();
        EXPECT_EQ(Bar()->GetLineQuota(), c.lines);
        EXPECT_EQ(Bar()->GetCellWidth(), c.cellWidth);
        EXPECT_EQ(Bar()->GetWidgetHeight(), c.height);
    }
}

TEST_F(SquadListTest, TheBarShowsOnlyInASquadAndTheKeyHoldsItOpen) {
    ASSERT_NE(Bar(), nullptr);
    (void)Bar()->SetVisible(true);
    // Asking for the bar without a squad leaves its widget hidden, but the wish is kept: once
    // there are members, RefreshVisibility alone brings it up.
    EXPECT_FALSE(Bar()->GetWidget()->IsVisible());
    MakeSquads(3, 0);
    Bar()->RefreshVisibility();
    EXPECT_TRUE(Bar()->GetWidget()->IsVisible());
    Bar()->Hide();
    EXPECT_FALSE(Bar()->GetWidget()->IsVisible());
    // Holding the key shows the bar even after Hide, and letting go returns it to hidden.
    hud->GetGameHudHost().Squads().ShowSquadList(true);
    EXPECT_TRUE(Bar()->GetWidget()->IsVisible());
    hud->GetGameHudHost().Squads().ShowSquadList(false);
    EXPECT_FALSE(Bar()->GetWidget()->IsVisible());
}

TEST_F(SquadListTest, ATalkingMemberTurnsToTheTalkingColourAndTheSquadKeepsItsBorder) {
    MakeSquads(3, 0);
    Bar()->LayOut();
    const ColorManager& colours = ColorManager::Instance();
    const SquadListCell& first = Bar()->GetCell(0);
    ASSERT_NE(first.member, nullptr);
    EXPECT_EQ(first.border->GetBackgroundColor(), colours.GetColor(18));
    EXPECT_EQ(first.healthBar->GetColor(), colours.GetColor(66));
    EXPECT_EQ(first.border->GetLocation(), UIPoint(58, 0));
    // The cell holds the base member type, while the talking flag belongs to the client's class,
    // hence the cast. The flag is set after LayOut, so UpdateRows has to repaint the cell: bar and
    // border both go to colour 65.
    static_cast<ClientSquadMember*>(Bar()->GetCell(1).member)
        ->SetClientFlag(ClientSquadMember::kFlagTalking, true);
    Bar()->UpdateRows();
    EXPECT_EQ(Bar()->GetCell(1).healthBar->GetColor(), colours.GetColor(65));
    EXPECT_EQ(Bar()->GetCell(1).border->GetBackgroundColor(), colours.GetColor(65));
    // Three members fill cells 0 to 2; cell 3 still exists but has no member and a hidden border.
    EXPECT_EQ(Bar()->GetCell(3).member, nullptr);
    EXPECT_FALSE(Bar()->GetCell(3).border->IsVisible());
}

// The grid text's colour follows the member's distance from the player:
// the text colour near, colour 21 at medium range and 22 beyond (a squad of
// three takes the small squad's ranges, 45 and 150).
TEST_F(SquadListTest, TheGridTextTakesTheColourOfTheMembersRange) {
    MakeSquads(3, 0);
    Bar()->LayOut();
    const ColorManager& colours = ColorManager::Instance();
    struct Case {
        float x;
        int32_t colour;
    };
    // One case for each band: 10 lies under 45, 100 between 45 and 150, and 400 past 150.
    for (const Case c : {Case{10.0f, 66}, Case{100.0f, 21}, Case{400.0f, 22}}) {
        SCOPED_TRACE(c.x);
        const float at[3] = {c.x, 0.0f, 0.0f};
        Bar()->GetCell(1).member->SetPosition(at);
        Bar()->UpdateRows();
        ASSERT_NE(Bar()->GetCell(1).gridText, nullptr);
        UIColor shown;
        ASSERT_TRUE(Bar()->GetCell(1).gridText->GetPropertyColor("TextColor", shown));
        const UIColor wanted = colours.GetColor(c.colour);
        // The channels are compared one by one, which leaves alpha out of the check.
        EXPECT_EQ(shown.r, wanted.r);
        EXPECT_EQ(shown.g, wanted.g);
        EXPECT_EQ(shown.b, wanted.b);
    }
}

TEST_F(SquadListTest, MovedAboveTheMiddleTheBarPinsToTheTopAndSavesIt) {
    MakeSquads(2, 0);
    (void)Bar()->SetVisible(true);
    struct Case {
        int32_t y;
        bool top;
    };
    // On a screen 768 high the middle is 384: 500 lies below it and pins the page's bottom edge to
    // 768, 100 lies above it and pins the page to 0. The rect is built the same way for both, so
    // the outcome rests on where the page was put.
    for (const Case c : {Case{500, false}, Case{100, true}}) {
        UIWidget* page = Bar()->GetWidget();
        page->SetLocationXY(0, c.y);
        UIRect rect;
        Bar()->OnUserMoveResize(page, rect);
        EXPECT_EQ(Bar()->IsDockedTop(), c.top);
        EXPECT_EQ(page->GetLocation().y, c.top ? 0 : 768 - page->GetHeight());
    }
}

TEST_F(SquadListTest, TheTellKeysReachTheirSlotOnlyWhileTheBarShows) {
    MakeSquads(5, 0);
    ChatOverlay* chat = ClientChatManager::Instance().GetPrimaryWindow();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->GetInput(), nullptr);
    // Reads the input line anew at each call, so every check sees the text after the latest key.
    const auto typed = [chat] { return chat->GetInput()->GetLocalText(); };
    // The slot is occupied, so the hidden bar is the reason that nothing is typed.
    Bar()->TellSquadMember(125);
    EXPECT_EQ(typed().find(u"ME"), std::u16string::npos);
    (void)Bar()->SetVisible(true);
    Bar()->TellSquadMember(121);  // the player's own slot
    EXPECT_EQ(typed().find(u"Me"), std::u16string::npos);
    // Key 121 is slot 0, so 125 is slot 4, the member "ME". The search is case-sensitive and
    // includes the spaces around the name, so it cannot match "Me".
    Bar()->TellSquadMember(125);
    EXPECT_NE(typed().find(u" ME "), std::u16string::npos);
}

TEST_F(SquadListTest, ATellKeyHandsThePlayerTheCursorEvenWithTheChatOpen) {
    MakeSquads(5, 0);
    (void)Bar()->SetVisible(true);
    // Typing already: the tell goes into the open line, and the cursor that
    // was taken back comes with it.
    hud->OpenChatInput(0);
    hud->ReleaseMouseCursor(true);
    // Makes sure the cursor is really gone first; otherwise the last check would pass without the
    // tell doing anything.
    ASSERT_FALSE(hud->IsCursorShown());
    Bar()->TellSquadMember(125);
    EXPECT_TRUE(hud->IsCursorShown());
}

}  // namespace
}  // namespace hudtest
