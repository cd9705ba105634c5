// The squad and platoon invitations and the join request on the sample
// markup: the texts show the other player's words literally, and each answer
// reaches the squad handler or the squad-definition manager.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "knclient/game/links/SessionSquadHandler.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/squads/HUDAcceptPlatoonInvitation.h"
#include "knclient/hud/squads/HUDAcceptSquadInvitation.h"
#include "knclient/hud/squads/HUDRequestSquadInvitation.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/SquadDefinitionHost.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// Drives three invitation windows of the HUD the way the game does: the host's Squads() or its
// squad-definition prompt shows a window, the test passes a button to the window's handler, then
// text, visibility and sent requests are checked. SetUp puts a real squad handler in the session
// and points the game at the kit's HUD; TearDown undoes both. Sent opcodes pile up in host.sent,
// which the tests clear before they count.
class HUDSquadInvitationTest : public HUDFixture {
protected:
    void SetUp() override {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kSquadHandler,
                                                    std::make_unique<SessionSquadHandler>(*game)));
        MakePlayer(7)->SetDatabaseId(1000);
        game->SetHud(hud->GetGameHud());
        host.worldConnected = true;
        // A prompt counts as shown only on the shown HUD.
        hudPage->SetVisible(true);
    }
    void TearDown() override {
        // The qualified name picks the GameParts member, because plain hud here is the fixture's
        // own pointer that SetUp took the game HUD from. Putting it back keeps the game from
        // pointing at that HUD after the test.
        game->SetHud(&this->GameParts::hud);
        (void)game->Managers().InstallManager(SessionManagerKind::kSquadHandler, nullptr);
    }
    // Counts over the whole of host.sent, so a result is cumulative since the last clear.
    size_t Requests() const {
        return static_cast<size_t>(
            std::count(host.sent.begin(), host.sent.end(), SquadMembershipRequest::kOpcode));
    }
};

TEST_F(HUDSquadInvitationTest, TheSquadInvitationShowsTheRoleLiterallyAndAcceptAsksTheServer) {
    auto* window = hud->GetWindowAs<HUDAcceptSquadInvitation>(HUDRole::kSquadInvitation);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetText(), nullptr);
    struct Case {
        std::u16string role;
        int32_t height;
    };
    // A role makes the window 120 high; without one it shrinks to 96. The percent codes would be
    // altered or swallowed if the role were ever used as a format.
    const Case cases[] = {{u"%s medic %d", 120}, {u"", 96}};
    for (const Case& c : cases) {
        hud->GetGameHudHost().Squads().ShowSquadInvitation(u"Bob%n", c.role);
        EXPECT_TRUE(window->GetWidget()->IsVisible());
        EXPECT_EQ(window->GetWidget()->GetHeight(), c.height);
        const std::u16string text = window->GetText()->GetLocalText();
        EXPECT_NE(text.find(u"Bob%n"), std::u16string::npos);
        // Both sides are booleans: the role must be found in the first case and be gone in the
        // second, which reuses the same window.
        EXPECT_EQ(text.find(u"%s medic %d") != std::u16string::npos, !c.role.empty());
    }
    host.sent.clear();
    window->OnButtonPressed(window->GetAcceptButton());
    EXPECT_FALSE(window->GetWidget()->IsVisible());
    EXPECT_EQ(Requests(), 1u);
    // Declining answers too; the squad handler hides the window when it
    // leaves a squad.
    hud->GetGameHudHost().Squads().ShowSquadInvitation(u"Bob", u"");
    window->OnButtonPressed(window->GetDeclineButton());
    // The list was not cleared after Accept, so 2 means that Decline sent exactly one more.
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(HUDSquadInvitationTest, ThePlatoonInvitationNamesTheInviterAndAnswersBothWays) {
    auto* window = hud->GetWindowAs<HUDAcceptPlatoonInvitation>(HUDRole::kPlatoonInvitation);
    ASSERT_NE(window, nullptr);
    host.sent.clear();
    // Loops over two member-function pointers, Accept first and then Decline, so both answers run
    // through the same checks. The invitation is shown anew each round because an answer hides it.
    for (UIButton* (HUDInvitation::*button)() const :
         {&HUDInvitation::GetAcceptButton, &HUDInvitation::GetDeclineButton}) {
        hud->GetGameHudHost().Squads().ShowPlatoonInvitation(u"Leader");
        ASSERT_NE(window->GetText(), nullptr);
        EXPECT_NE(window->GetText()->GetLocalText().find(u"Leader"), std::u16string::npos);
        window->OnButtonPressed((window->*button)());
        EXPECT_FALSE(window->GetWidget()->IsVisible());
    }
    // One request for each of the two rounds.
    EXPECT_EQ(Requests(), 2u);
    hud->GetGameHudHost().Squads().ShowPlatoonInvitation(u"Leader");
    hud->GetGameHudHost().Squads().HidePlatoonInvitation();
    EXPECT_FALSE(window->GetWidget()->IsVisible());
}

TEST_F(HUDSquadInvitationTest, ASecondJoinRequestReplacesTheFirst) {
    SquadDefinitionHud* prompt = hud->GetGameHudHost().Squads().GetSquadDefinitionHud();
    ASSERT_NE(prompt, nullptr);
    auto* window = hud->GetWindowAs<HUDRequestSquadInvitation>(HUDRole::kSquadInvitationRequest);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetText(), nullptr);
    EXPECT_FALSE(prompt->IsSquadRequestPromptShown());

    // The second prompt comes while the first is still unanswered, so requester 22 has to take
    // over from 21.
    prompt->ShowSquadRequestPrompt(21, u"Ann", u"");
    prompt->ShowSquadRequestPrompt(22, u"Cid", u"%s pilot");
    EXPECT_TRUE(prompt->IsSquadRequestPromptShown());
    EXPECT_TRUE(prompt->IsSquadRequestPromptFor(22));
    EXPECT_FALSE(prompt->IsSquadRequestPromptFor(21));
    const std::u16string text = window->GetText()->GetLocalText();
    EXPECT_NE(text.find(u"Cid"), std::u16string::npos);
    EXPECT_NE(text.find(u"%s pilot"), std::u16string::npos);
    // The text is rebuilt, not appended to: nothing of the first requester may stay.
    EXPECT_EQ(text.find(u"Ann"), std::u16string::npos);

    // Hidden by other means: the requester is forgotten.
    prompt->HideSquadRequestPrompt();
    // 0 stands for no requester.
    EXPECT_EQ(window->GetRequester(), 0u);
    EXPECT_FALSE(prompt->IsSquadRequestPromptFor(22));

    // An answer hides the window and takes the requester.
    prompt->ShowSquadRequestPrompt(23, u"Dee", u"");
    window->OnButtonPressed(window->GetDeclineButton());
    EXPECT_FALSE(window->GetWidget()->IsVisible());
    EXPECT_EQ(window->GetRequester(), 0u);
}

}  // namespace
}  // namespace hudtest
