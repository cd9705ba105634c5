// The HUD's notices that end in another window or an option: a terminal's
// transaction result, a received mail, the award popup's texts and the
// exclamation-help toggle, reached as the sessions reach them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/social/HUDMailPane.h"
#include "knclient/hud/status/HUDAwardPopup.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/hud/views/TerminalErrorTexts.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/options/Settings.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// A view that records the transaction results it is handed.
class ResultView : public TestView {
public:
    using TestView::TestView;
    // Keeps the error code alone, in order of arrival, so a test can tell both whether a view was
    // called and with what.
    void OnTransactionResult(const ItemTransactionResultMessage& message) override {
        results.push_back(message.mErrorCode);
    }
    std::vector<uint32_t> results;
};

// Adds two kinds of terminal object to the HUD fixture and puts a recording chat manager in place
// of the usual one, so that system lines can be read back.
class HUDNoticesTest : public HUDFixture {
protected:
    HUDNoticesTest() {
        objects.Initialize();
        // The type in each record is what sets a dispenser apart from another terminal; the tests
        // create objects by the record names.
        objects.AddRecords({{"dispenser_box", {{"type", "dispenser"}}},
                            {"order_console", {{"type", "order_terminal"}}}});
        hud->SetChatManager(&chat);
    }
    // The recording manager is a member of this class and dies before the base fixture that holds
    // the HUD, so the HUD has to let go of it here. Dropping the settings keeps a changed option
    // out of the next test.
    ~HUDNoticesTest() override {
        if (hud != nullptr) {
            hud->SetChatManager(nullptr);
        }
        Settings::DestroyInstance();
    }
    std::u16string Shown() const { return hud->GetCentreMessageText()->GetLocalText(); }
    // Expected texts are looked up by key, so a change of wording in the string table doesn't
    // break the tests.
    std::u16string Text(const char* key) const { return StringTable::GetInstance().Lookup(key); }

    RecordingChatManager chat;
};

TEST_F(HUDNoticesTest, ADispenserAnswersInTheCentreAndOtherTerminalsInTheirViews) {
    GameObject* dispenser = objects.Create("dispenser_box", 700);
    GameObject* console = objects.Create("order_console", 701);
    ASSERT_NE(dispenser, nullptr);
    ASSERT_NE(console, nullptr);
    ASSERT_NE(hud->GetCentreMessageText(), nullptr);
    HUDGameHudHost& host = hud->GetGameHudHost();
    host.Windows().ShowTransactionResult(*dispenser, 1, true, 0);
    EXPECT_EQ(Shown(), Text("@TerminalSuccessDispenser"));
    // A failure shows the error's text when the table knows the code.
    size_t count = 0;
    const TerminalErrorTexts::Entry* entries = TerminalErrorTexts::GetEntries(count);
    // The first entry is read below, which needs a table that isn't empty.
    ASSERT_GT(count, 0u);
    host.Windows().ShowTransactionResult(*dispenser, 1, false,
                                         static_cast<uint32_t>(entries[0].code));
    EXPECT_EQ(Shown(), Text(entries[0].key));
    // A code the table doesn't know leaves the message alone, so the text of the failure before it
    // is still shown.
    host.Windows().ShowTransactionResult(*dispenser, 1, false, 99999);
    EXPECT_EQ(Shown(), Text(entries[0].key));
    // Another terminal's result goes to its open views only.
    auto owned =
        std::make_unique<ResultView>(1, console, AddPage("ConsoleView", UIRect(0, 0, 50, 50)));
    // The HUD owns the view after OpenView, so the pointer used for reading the results is taken
    // first.
    ResultView* view = owned.get();
    auto other =
        std::make_unique<ResultView>(1, dispenser, AddPage("OtherView", UIRect(0, 0, 50, 50)));
    ResultView* otherView = other.get();
    ASSERT_TRUE(hud->OpenView(std::move(owned), nullptr));
    ASSERT_TRUE(hud->OpenView(std::move(other), nullptr));
    // The result is matched by object: the console's view receives code 7, and the view on the
    // dispenser, open at the same time, receives nothing.
    host.Windows().ShowTransactionResult(*console, 2, false, 7);
    EXPECT_EQ(view->results, std::vector<uint32_t>{7});
    EXPECT_TRUE(otherView->results.empty());
}

TEST_F(HUDNoticesTest, AMailIsAnnouncedEchoedAndKept) {
    auto* pane = hud->GetWindowAs<HUDMailPane>(HUDRole::kMailPane);
    ASSERT_NE(pane, nullptr);
    MailMessage mail;
    // Outside text with format marks stays as it is.
    mail.SetMail("Alpha", "Orders %s", "Meet at %d");
    HUDSessionReceiver receiver(*hud);
    receiver.OnMail(mail);
    EXPECT_EQ(Shown(), Text("@MailReceived_HUD"));
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_FALSE(chat.systemLines[0].empty());
    // Finding the key in the line would mean that it was printed without being looked up.
    EXPECT_EQ(chat.systemLines[0].find(u"@MailReceived_Status"), std::u16string::npos);
    ASSERT_EQ(pane->GetMailCount(), 1);
    // The pane keeps the sender's %s and %d as plain characters; used as a format, they would ask
    // for arguments that aren't there.
    EXPECT_EQ(pane->GetMailProperty(0, "subject"), u"Orders %s");
    EXPECT_EQ(pane->GetMailProperty(0, "text"), u"Meet at %d");
}

// Entries wait in the order of the calls. A change of black ops stays for 4 seconds and an award
// for 10, and the flag passed in is kept as completed.
TEST_F(HUDNoticesTest, TheAwardPopupQueuesBlackOpsChangesAndAwards) {
    auto* popup = hud->GetWindowAs<HUDAwardPopup>(HUDRole::kAwardPopup);
    ASSERT_NE(popup, nullptr);
    hud->ShowBlackOpsChange(true);
    hud->ShowBlackOpsChange(false);
    hud->ShowAwardPopup(u"Marksman", true);
    const auto& queue = popup->GetQueue();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].text, Text("@BlackOpsOn"));
    EXPECT_TRUE(queue[0].completed);
    EXPECT_EQ(queue[0].seconds, 4);
    EXPECT_EQ(queue[1].text, Text("@BlackOpsOff"));
    EXPECT_FALSE(queue[1].completed);
    EXPECT_EQ(queue[2].text, u"Marksman");
    EXPECT_EQ(queue[2].seconds, 10);
}

TEST_F(HUDNoticesTest, TheExclamationHelpToggleFlipsTheOptionAndSaysSo) {
    Settings& settings = Settings::GetInstance();
    const bool before = settings.GetBool("game exclamationhelp");
    hud->ToggleExclamationHelpDialog();
    hud->ToggleExclamationHelpDialog();
    EXPECT_EQ(settings.GetBool("game exclamationhelp"), before);
    ASSERT_EQ(chat.systemLines.size(), 2u);
    const std::u16string off = Text("@ExclamationHelpDialogDisabled");
    const std::u16string on = Text("@ExclamationHelpDialogEnabled");
    // The starting value isn't assumed: if the option was on, the first toggle reports it disabled
    // and the second enabled, otherwise the reverse. Two toggles bring it back to where it was.
    EXPECT_EQ(chat.systemLines[0], before ? off : on);
    EXPECT_EQ(chat.systemLines[1], before ? on : off);
}

}  // namespace
}  // namespace hudtest
