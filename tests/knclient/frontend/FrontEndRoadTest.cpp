// The road through the front-end screens against the loopback test peer:
// the login page logs in, the server list asks for the peer's world, the
// character list fills from the world server's entries and Next plays the
// first character.
#include <string>

#include "../session/SessionTestSupport.h"
#include "knclient/frontend/SelectServerUI.h"
#include "knclient/frontend/WorldCharacterManagementUI.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "testpeer/TestPeer.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UITextbox.h"

namespace frontendroadtest_detail {

using frontendtest::FrontEndFixture;

// The game session's and the UI's receivers as the program joins them: the
// sessions' news goes on to the UI module's page flow.
struct FlowGame : sessiontest::RecordingGame {
    // Records the event first, then passes it on without the flag. `ui` is used unchecked, so it
    // must be set before the session can report a login.
    void OnLoginSucceeded(bool flag) override {
        sessiontest::RecordingGame::OnLoginSucceeded(flag);
        ui->OnLoginSucceeded();
    }
    // Not owned. It stays null until the test has constructed the UI, which happens after SetUp.
    KorvaneUI* ui = nullptr;
};

struct FlowUI : sessiontest::RecordingUI {
    // Forwards each entry, the closing one with id 0 included, so `entries` holds one more than
    // the list has characters.
    void OnCharacterListEntry(uint32_t id, uint16_t object, uint32_t zone,
                              uint32_t seconds) override {
        sessiontest::RecordingUI::OnCharacterListEntry(id, object, zone, seconds);
        ui->OnCharacterListEntry(id, object, zone, seconds);
    }
    KorvaneUI* ui = nullptr;
};

// Holds both ends of the connection in one process. Nothing moves by itself: PumpUntil advances
// the clock, the peer and both sessions until a condition holds, and the recorders pass news on to
// the UI.
class FrontEndRoadTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // The failed login count and the login token are shared by the whole process, so they are
        // cleared here to keep an earlier test from affecting this login.
        LoginComm::ResetFailedLoginCount();
        ClientSettings::Get().loginToken.clear();
        ASSERT_TRUE(peer.Start());
        peer.script.worlds = {{"korvane-alpha", 1, 0, 0, 0, true}};
        peer.script.connectToWorld = -1;
        // Two characters of different empires, then the list's end.
        CharacterInfoMessage first(41, 0x0E01, 4, 60);
        CharacterInfoMessage second(42, 0x0E02, 4, 3600);
        CharacterInfoMessage end(0, 0, 0, 0);
        // The order matters: the entry with id 0 ends the list, so it goes last.
        for (CharacterInfoMessage* entry : {&first, &second, &end}) {
            peer.script.afterWorldEntry.push_back(testpeer::TestPeer::Serialise(*entry));
        }
        // The keys are the object numbers from the messages above. The messages carry no name, so
        // the character's details are looked up here by that number.
        services.characters[0x0E01] = {true, true, 1, u"Vessa", 5, 0};
        services.characters[0x0E02] = {true, true, 0, u"Torun", 2, 0};
        services.accountName = "user";
        services.cacheFolder = content.Path();
        // Both sessions report to the same two receivers, so the test sees the login and the
        // world's entries in one place.
        const SessionReceivers receivers{.game = &game, .ui = &flowUI};
        world.SetReceivers(receivers);
        ASSERT_TRUE(world.Initialize(false));
        session.SetReceivers(receivers);
        // The port is known only once the peer has started, so this has to follow peer.Start().
        session.SetLoginServers({{"127.0.0.1", peer.GetLoginPort()}});
        services.loginSession = &session;
        services.world = &world;
    }
    void TearDown() override {
        // The session is closed before the base fixture takes down its own part.
        session.Shutdown();
        FrontEndFixture::TearDown();
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return sessiontest::PumpUntil(
            [&] {
                // One tick for each round, so time passes only while the test is waiting.
                clock.Advance(1);
                peer.Pump();
                session.Update();
                world.Update(clock.Now());
            },
            done);
    }
    void Type(const char* path, const std::string& text) {
        // Sends characters straight to the named box, so it needs no focus and no key presses.
        // Each byte becomes one character, which suits plain ASCII text only.
        auto* box = static_cast<UITextbox*>(ui->FindUIObject(path, UITypeId::Textbox));
        for (char c : text) {
            UIMessage message = UIMessage::Make(UIMessage::Character, UIPoint(0, 0));
            message.key = static_cast<uint16_t>(c);
            (void)box->ProcessMessage(message);
        }
    }
    UIButton* Button(const std::string& path) {
        return static_cast<UIButton*>(ui->FindUIObject(path, UITypeId::Button));
    }

    sessiontest::ManualClock clock;
    FlowGame game;
    FlowUI flowUI;
    testpeer::TestPeer peer;
    KorvaneComm world;
    // Keeps a pointer to `world` and therefore has to be declared after it: members are destroyed
    // in reverse order, so the session goes first.
    LoginComm session{&world};
};

TEST_F(FrontEndRoadTest, LoginServerListCharacterListAndPlay) {
    Construct();
    // The receivers were handed to the sessions in SetUp; they get their UI here, before anything
    // can be reported to them.
    game.ui = ui.get();
    flowUI.ui = ui.get();
    auto* servers = static_cast<SelectServerUI*>(ui->GetSelectServer());
    // Joins the session to the server list, so that the worlds it receives have somewhere to
    // appear.
    session.SetServerSelect(servers);
    ui->ShowPage("login");
    Type("login.username", "user");
    Type("login.password", "pw");
    Button("login.enterbutton")->Press();

    // The world list arrives and the server list shows it.
    ASSERT_TRUE(PumpUntil([&] {
        return Visible("SelectServer") && servers->FindServerSource()->GetChildCount() == 1;
    }));
    EXPECT_EQ(peer.GetLogins().size(), 1u);
    auto* list = static_cast<UIListbox*>(
        ui->FindUIObject("SelectServer.ServerListPage.ServerList", UITypeId::Listbox));
    // Picks the only world in the list, the one Next is to ask for.
    list->SetSelectedItemIndex(0);
    Button("SelectServer.FrontendBasic.NextButton")->Press();

    // The peer transfers the client; the world lists two characters.
    ASSERT_TRUE(PumpUntil([&] { return flowUI.entries.size() == 3; }));
    // Comparing whole vectors checks the name and also that there was just one transfer request.
    EXPECT_EQ(peer.GetTransferRequests(), std::vector<std::string>{"korvane-alpha"});
    ASSERT_EQ(peer.GetWorldRequests().size(), 1u);
    EXPECT_TRUE(Visible("WorldCharacterManagement"));
    auto* characters = static_cast<WorldCharacterManagementUI*>(ui->GetCharacterList());
    // Three entries arrived but two are characters; the closing one must not become a row.
    ASSERT_EQ(characters->GetCharacterCount(), 2);
    // The newest first, selected and playable.
    Button("WorldCharacterManagement.FrontendBasic.NextButton")->Press();
    ASSERT_TRUE(PumpUntil([&] { return !peer.GetCharacterRequests().empty(); }));
    // Character 41 was sent with 60 seconds and 42 with 3600, so 41 heads the list. The test
    // selects nothing itself: Next has to act on the row the screen selected.
    EXPECT_EQ(peer.GetCharacterRequests()[0].characterId, 41u);
    EXPECT_EQ(peer.GetCharacterRequests()[0].action, 0u);
}

}  // namespace frontendroadtest_detail
