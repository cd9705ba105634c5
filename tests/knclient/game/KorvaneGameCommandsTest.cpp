/*
 * Runs console command lines through the fixture and compares the text, dialogs, use mode and use
 * count they leave behind. A command that is accepted changes the game object, and a refused one
 * must leave it alone, so the refusal tests check state as well as output.
 */
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

class KorvaneGameCommandsTest : public GameFixture {};

TEST_F(KorvaneGameCommandsTest, WhoAmIWithoutPlayerIsAFreeCamera) {
    Run("whoami");
    EXPECT_EQ(host.console, "You are a free camera with no Guid\n");
    host.console.clear();
    Run("knc_getcurrent");
    EXPECT_EQ(host.console, "You are a free camera with no Guid\n");
}

TEST_F(KorvaneGameCommandsTest, CurrentTakesTheGuidModulo65536) {
    GameObject* object = objects.Create("crate", 5);
    ASSERT_NE(object, nullptr);
    // 65541 is 65536 + 5, so the Guid wraps round to the crate created with 5.
    Run("knc_current 65541");
    EXPECT_EQ(game->GetPlayerObject(), object);
    host.console.clear();
    Run("whoami");
    EXPECT_EQ(host.console, "You are an instance with Guid 5\n");
}

TEST_F(KorvaneGameCommandsTest, WrongWordCountsOnlyPrintUsage) {
    struct Case {
        const char* line;
        const char* usage;
    };
    const Case cases[] = {
        {"knc_current 1 2", "Usage: knc_current <guid>\n"},
        {"knc_current", "Usage: knc_current <guid>\n"},
        {"knc_loadmap a b c", "usage: knc_loadmap <mapname> [zonename]\n"},
        {"knc_loadmap", "usage: knc_loadmap <mapname> [zonename]\n"},
    };
    for (const Case& c : cases) {
        host.console.clear();
        Run(c.line);
        EXPECT_EQ(host.console, c.usage) << c.line;
    }
    // None of the four refused lines may leave a load request or a player behind.
    EXPECT_EQ(game->GetLoadMapRequest(), nullptr);
    EXPECT_EQ(game->GetPlayerObject(), nullptr);
}

TEST_F(KorvaneGameCommandsTest, ClaimConfirmationSwitchesMode8To11AndUses) {
    game->SetUseMode(8);
    Run("knc_useitemnoconfirm claim");
    EXPECT_EQ(game->GetUseMode(), 11);
    EXPECT_EQ(game->Actions().GetUseCount(), 1u);
}

TEST_F(KorvaneGameCommandsTest, ConfirmationWithoutItsDialogDoesNothing) {
    // The claim confirmation acts from mode 8, so in mode 9 even the correct word must change
    // nothing and count no use.
    game->SetUseMode(9);
    Run("knc_useitemnoconfirm claim");
    Run("knc_useitemnoconfirm bogus");
    Run("knc_dismountdroppod");
    EXPECT_EQ(game->GetUseMode(), 9);
    EXPECT_EQ(game->Actions().GetUseCount(), 0u);
}

TEST_F(KorvaneGameCommandsTest, UseInClaimModeAsksForConfirmation) {
    game->SetUseMode(8);
    Run("knc_useitem");
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0],
              "@ConfirmUseMainTerminalClaim|ui_hidedialog\nknc_useitemnoconfirm claim");
}
