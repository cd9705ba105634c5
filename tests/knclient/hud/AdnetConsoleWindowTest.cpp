// The advertising console: the history it replays, its bound, its colours,
// the inspect line, the next-billboard request and who may open it.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/Utf8.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/hud/chat/AdnetConsoleWindow.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/session/KorvaneGlobals.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// Stands in for the game's host so that a test can read back which chats the client sent; the base
// class still records each message.
class SentChats : public gametest::RecordingHost {
public:
    void SendUpstream(NetMessage& message) override {
        RecordingHost::SendUpstream(message);
        // The opcode check is what makes the downcast below valid; a message of another kind gets
        // the base class's handling alone.
        if (message.GetOpcode() == ChatMsg::kOpcode) {
            auto& chat = static_cast<ChatMsg&>(message);
            chats.emplace_back(chat.mChatType, chat.GetWideText());
        }
    }
    // Chat type and text of each chat, in the order sent.
    std::vector<std::pair<uint32_t, std::u16string>> chats;
};

class AdnetConsoleWindowTest : public HUDFixture {
protected:
    // The console's history is static and outlives a test, so it is cleared here as well as on the
    // way out; otherwise the row counts would depend on which tests ran earlier.
    AdnetConsoleWindowTest() {
        AdnetConsole::ClearHistory();
        game->SetHost(&sent);
        hudPage->SetVisible(true);
    }
    // Undoes the process-wide state a test may have changed: window, history, privilege level and
    // GM flag. The host must be put back here because sent is destroyed right after this body,
    // while the base fixture still has its own teardown to run.
    ~AdnetConsoleWindowTest() override {
        AdnetConsoleWindow::Destroy();
        AdnetConsole::ClearHistory();
        gKorvaneGlobals.SetPrivilegeLevel(0);
        ClientChatManager::SetGMClient(false);
        game->SetHost(&host);
    }
    // Needs an open window and a valid index, as neither pointer is checked. A property that is
    // not there reads as an empty text, since the lookup's result is dropped.
    std::u16string RowProperty(int32_t index, const char* name) const {
        UIDataSource* rows = AdnetConsoleWindow::Current()->GetRows();
        std::u16string value;
        (void)rows->GetChildByIndex(index)->GetProperty(name, value);
        return value;
    }
    int32_t RowCount() const { return AdnetConsoleWindow::Current()->GetRows()->GetChildCount(); }

    SentChats sent;
};

TEST_F(AdnetConsoleWindowTest, OpenedLateItListsEveryEarlierLineOldestFirstInItsLevelsColour) {
    AdnetConsole::Info("first");
    AdnetConsole::Warning("second");
    AdnetConsole::Error("third");
    AdnetConsoleWindow* window = AdnetConsoleWindow::Show(hudPage);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetRows(), nullptr);
    ASSERT_EQ(RowCount(), 3);
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"first", u"#FFFFFF"}, {u"second", u"#FFFF00"}, {u"third", u"#FF0000"}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(RowProperty(i, "text"), expected[i].first);
        EXPECT_EQ(RowProperty(i, "color"), expected[i].second);
    }
    // Lines logged while it shows arrive as rows at once.
    AdnetConsole::Info("fourth");
    EXPECT_EQ(RowCount(), 4);
    EXPECT_TRUE(AdnetConsole::IsVisible());
}

TEST_F(AdnetConsoleWindowTest, TheHistoryKeepsTheNewestThousandLines) {
    for (int i = 0; i < 1005; ++i) {
        AdnetConsole::Info("line " + std::to_string(i));
    }
    ASSERT_EQ(AdnetConsole::History().size(), AdnetConsole::kHistoryLimit);
    EXPECT_EQ(AdnetConsole::History().front().text, "line 5");
    ASSERT_NE(AdnetConsoleWindow::Show(hudPage), nullptr);
    EXPECT_EQ(RowCount(), 1000);
    EXPECT_EQ(RowProperty(0, "text"), u"line 5");
}

TEST_F(AdnetConsoleWindowTest, TheInspectLineChangesOnlyWhileTheWindowShows) {
    // No window exists yet, so this call only has to pass without effect on anything shown.
    AdnetConsole::SetInspectText("Name: none");
    AdnetConsoleWindow* window = AdnetConsoleWindow::Show(hudPage);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetInspectText(), nullptr);
    AdnetConsole::SetInspectText("Name: \"pepper\"  GUID: 40");
    EXPECT_EQ(window->GetInspectText()->GetLocalText(), u"Name: \"pepper\"  GUID: 40");
    (void)window->SetVisible(false);
    AdnetConsole::SetInspectText("Name: other");
    // The text set while the window was hidden is not taken over: the earlier one stays.
    EXPECT_EQ(window->GetInspectText()->GetLocalText(), u"Name: \"pepper\"  GUID: 40");
    EXPECT_FALSE(AdnetConsole::IsVisible());
}

TEST_F(AdnetConsoleWindowTest, NextBillboardIsHiddenWithoutBillboardsAndAsksTheServer) {
    AdnetConsoleWindow* window = AdnetConsoleWindow::Show(hudPage);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetNextBillboard(), nullptr);
    EXPECT_FALSE(window->GetNextBillboard()->IsVisible()) << "a zone without billboards";
    // The handler is called directly, so the request is exercised although the button is hidden.
    // It goes out as one chat of type 221 with an empty text.
    window->OnButtonPressed(window->GetNextBillboard());
    ASSERT_EQ(sent.chats.size(), 1u);
    EXPECT_EQ(sent.chats[0].first, 221u);
    EXPECT_EQ(sent.chats[0].second, u"");
}

TEST_F(AdnetConsoleWindowTest, OnlyAPrivilegedUserOpensItAndTheServersAnswerIsALine) {
    ClientChatManager& chat = ClientChatManager::Instance();
    ClientChatManager::SetGMClient(true);
    // One below the threshold: with the GM flag already set, level 9999 still opens nothing, and
    // 10000 does.
    gKorvaneGlobals.SetPrivilegeLevel(9999);
    chat.ExecuteChatCommand(220, {u"/debug_adnet"});
    EXPECT_EQ(AdnetConsoleWindow::Current(), nullptr);
    gKorvaneGlobals.SetPrivilegeLevel(10000);
    chat.ExecuteChatCommand(220, {u"/debug_adnet"});
    ASSERT_NE(AdnetConsoleWindow::Current(), nullptr);
    EXPECT_TRUE(AdnetConsole::IsVisible());
    // Exit closes it; the next opening replays the history afresh.
    AdnetConsole::Info("kept");
    AdnetConsoleWindow* window = AdnetConsoleWindow::Current();
    UIWidget* exit = static_cast<UIWidget*>(hudPage->GetObjectFromPath("AdnetDebugWindow.Exit"));
    ASSERT_NE(exit, nullptr);
    window->OnButtonPressed(exit);
    EXPECT_EQ(AdnetConsoleWindow::Current(), nullptr);
    EXPECT_FALSE(AdnetConsole::IsVisible());
    ASSERT_NE(AdnetConsoleWindow::Show(hudPage), nullptr);
    // A count of one shows that closing the window keeps the history, and that neither
    // /debug_adnet command left a line of its own.
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(RowProperty(0, "text"), u"kept");
    // The server's answer on the same chat type is a plain line.
    ChatMsg answer;
    answer.mChatType = 221;
    // The %s must come through unchanged, which shows that a server text is not used as a format
    // string.
    answer.SetWideText(u"Warped to billboard %s 40");
    chat.DisplayChatMessage(answer, true, nullptr);
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(RowProperty(1, "text"), u"Warped to billboard %s 40");
}

}  // namespace
}  // namespace hudtest
