// The voice host window on the sample markup: the remote switch and the
// address decide the OK button, the values become the user's voice options
// and the squad handler hosts or announces.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/SessionSquadHandler.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/chat/HUDAcceptVoiceInvitation.h"
#include "knclient/hud/chat/HUDVoiceHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/options/LiveOptionsHost.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/ColorManager.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

// The live options over the test's folder, so saving stays inside it.
class FolderOptionsHost : public LiveOptionsHost {
public:
    // The base takes the process-wide sound, music, colour and client settings singletons, so only
    // the two path overrides below are replaced for the tests.
    FolderOptionsHost()
        : LiveOptionsHost(LiveOptionsServices{.sound = SoundSystem::GetInstance(),
                                              .music = MusicManager::GetInstance(),
                                              .colours = ColorManager::Instance(),
                                              .settings = ClientSettings::Get()}) {}
    std::string GetWorkingFolder() const override { return folder; }
    std::string GetMachineIniPath() const override { return folder + "/machine.ini"; }
    // Empty after construction. The fixture sets it before this host is installed, because both
    // paths are built from it on every call.
    std::string folder;
};

class HostingSquads : public GameSquadHost {
public:
    void VoiceHost(int32_t port, int32_t codec) override {
        calls.push_back("host " + std::to_string(port) + " " + std::to_string(codec));
    }
    void VoiceRemoteHost(const std::string& machine, int32_t port, int32_t codec) override {
        calls.push_back("remote " + machine + " " + std::to_string(port) + " " +
                        std::to_string(codec));
    }
    std::vector<std::string> calls;
};

class HUDVoiceHostTest : public HUDFixture {
protected:
    // The order matters: the folder is set first, then the old Settings instance is dropped, then
    // this host takes the OptionsHost slot. The next GetInstance thus creates the settings while
    // the test's host is installed, and the values below are a known start for each test.
    HUDVoiceHostTest() {
        options.folder = folder.Path();
        Settings::DestroyInstance();
        mPrevious = Services::Exchange<OptionsHost>(&options);
        Settings& settings = Settings::GetInstance();
        // Codec 5 is the value of dropdown row 3 in the sample markup, so a test can tell it from
        // the fallback to row 0.
        settings.SetVoiceCodec(5);
        settings.SetVoicePort(4000);
        settings.SetVoiceRemote(false);
        (void)settings.SetVoiceIp("10.0.0.7");
        game->SetSquadHandler(&squads);
    }
    // The game and the Services slot hold plain pointers to the members squads and options. Both
    // are taken back here, because the members are destroyed right after this body. Settings goes
    // while the test's host is still installed, and the earlier host returns last.
    ~HUDVoiceHostTest() override {
        game->SetSquadHandler(nullptr);
        Settings::DestroyInstance();
        Services::Exchange<OptionsHost>(mPrevious);
    }

    HUDVoiceHost* Window() const { return hud->GetWindowAs<HUDVoiceHost>(HUDRole::kVoiceHost); }
    // The cast is unchecked, so T has to be the class that the type id names.
    template <class T>
    T* Widget(const char* name, int32_t type) const {
        return static_cast<T*>(Window()->GetWidget()->GetObjectFromPathTyped(name, type));
    }
    UITextbox* Box(const char* name) const { return Widget<UITextbox>(name, UITypeId::Textbox); }
    UIButton* Button(const char* name) const { return Widget<UIButton>(name, UITypeId::Button); }
    // OnShow is called by hand with the window's own widget, so the fields are filled from the
    // options at this point. Calling Open again starts a new round after OK has hidden the window.
    void Open() {
        (void)Window()->SetVisible(true);
        Window()->OnShow(Window()->GetWidget());
    }
    // Setting the text comes first, since the changed handler judges what the box holds when it
    // runs. The same order holds for the checkbox in SetRemote.
    void Type(const char* name, const std::u16string& text) {
        Box(name)->SetLocalText(text);
        Window()->OnTextboxChanged(Box(name));
    }
    void SetRemote(bool on) {
        auto* box = Widget<UICheckbox>("RemoteCheck", UITypeId::Checkbox);
        box->SetChecked(on);
        Window()->OnCheckboxPressed(box);
    }
    void Press(const char* name) { Window()->OnButtonPressed(Button(name)); }
    static Settings& Options() { return Settings::GetInstance(); }

    FolderOptionsHost options;
    HostingSquads squads;

private:
    OptionsHost* mPrevious = nullptr;
};

TEST_F(HUDVoiceHostTest, ShowingFillsTheWidgetsFromTheOptions) {
    ASSERT_NE(Window(), nullptr);
    Open();
    EXPECT_EQ(Box("IPInput")->GetLocalText(), u"10.0.0.7");
    EXPECT_EQ(Box("PortInput")->GetLocalText(), u"4000");
    auto* codecs = Widget<UIDropdownbox>("VoiceCodec", UITypeId::Dropdownbox);
    ASSERT_NE(codecs, nullptr);
    // A row index, not a codec number: the stored codec 5 is found at row 3.
    EXPECT_EQ(codecs->GetSelectedItemIndex(), 3);
    // Not remote: the address is greyed and OK waits for nothing.
    EXPECT_FALSE(Box("IPInput")->IsEnabled());
    EXPECT_FLOAT_EQ(Box("IPInput")->GetOpacity(), 0.5f);
    EXPECT_TRUE(Button("OK")->IsEnabled());
}

TEST_F(HUDVoiceHostTest, WhileRemoteOnlyADottedQuadEnablesOk) {
    Open();
    SetRemote(true);
    EXPECT_TRUE(Box("IPInput")->IsEnabled());
    struct Case {
        std::u16string address;
        bool enabled;
    };
    // The refused addresses cover a part above 255, a trailing letter, only three parts and no
    // text at all. The last one shows that 255 itself is still accepted in every part.
    const Case cases[] = {
        {u"10.0.0.256", false}, {u"10.0.0.1x", false}, {u"10.0.0", false},
        {u"", false},           {u"10.0.0.1", true},   {u"255.255.255.255", true},
    };
    for (const Case& c : cases) {
        Type("IPInput", c.address);
        EXPECT_EQ(Button("OK")->IsEnabled(), c.enabled)
            << std::string(c.address.begin(), c.address.end());
    }
    // Without remote the address no longer counts, so even text that is no address leaves OK
    // enabled.
    SetRemote(false);
    Type("IPInput", u"not an address");
    EXPECT_TRUE(Button("OK")->IsEnabled());
}

TEST_F(HUDVoiceHostTest, AnUnusablePortHostsOnTheDefaultAndKeepsTheStoredOne) {
    // The port handed to the squad handler and the port kept in the options are checked apart. For
    // "70000" the handler gets 37000 while the options keep 4000; for "4100" both become 4100.
    struct Case {
        std::u16string port;
        int32_t used;
        int32_t stored;
    };
    const Case cases[] = {
        {u"abc", 37000, 4000}, {u"-5", 37000, 4000},  {u"70000", 37000, 4000},
        {u"0", 37000, 4000},   {u"4100", 4100, 4100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port.begin(), c.port.end()));
        // Each case starts from the same stored port and an empty call list, so no case can pass
        // on what an earlier one left behind.
        Options().SetVoicePort(4000);
        squads.calls.clear();
        Open();
        Type("PortInput", c.port);
        Press("OK");
        // The trailing 5 is the stored codec, which passes through the dropdown unchanged while
        // only the port varies.
        EXPECT_EQ(squads.calls,
                  (std::vector<std::string>{"host " + std::to_string(c.used) + " 5"}));
        EXPECT_EQ(Options().GetInt("voice port"), c.stored);
        EXPECT_FALSE(Window()->GetWidget()->IsVisible());
    }
}

TEST_F(HUDVoiceHostTest, AcceptingRemoteAnnouncesTheHostAndNeverStartsOne) {
    Open();
    SetRemote(true);
    Type("IPInput", u"10.0.0.1");
    Type("PortInput", u"4200");
    Press("OK");
    // The list holds exactly one line, so the remote branch has made no additional "host" call.
    EXPECT_EQ(squads.calls, (std::vector<std::string>{"remote 10.0.0.1 4200 5"}));
    EXPECT_TRUE(Options().GetBool("voice remote"));
    EXPECT_EQ(Options().GetText("voice ip"), "10.0.0.1");
}

TEST_F(HUDVoiceHostTest, AStoredCodecNoRowCarriesSelectsTheFirstRow) {
    // No row of the sample dropdown carries 7, so the window cannot select the stored value.
    Options().SetVoiceCodec(7);
    Open();
    EXPECT_EQ(Widget<UIDropdownbox>("VoiceCodec", UITypeId::Dropdownbox)->GetSelectedItemIndex(),
              0);
    Press("OK");
    // OK stores the codec of the selected row, not the old value. Row 0 carries 3, so 7 is
    // replaced by 3 in the options and the handler hosts with 3 as well.
    EXPECT_EQ(Options().GetInt("voice codec"), 3);
    EXPECT_EQ(squads.calls, (std::vector<std::string>{"host 4000 3"}));
}

// Edits stay in the widgets until OK. The remote switch, address and port are all changed here,
// and after Cancel the options still hold the values from the fixture.
TEST_F(HUDVoiceHostTest, CancelLeavesEveryOptionAsItWas) {
    Open();
    SetRemote(true);
    Type("IPInput", u"10.0.0.9");
    Type("PortInput", u"4300");
    Press("Cancel");
    EXPECT_TRUE(squads.calls.empty());
    EXPECT_FALSE(Options().GetBool("voice remote"));
    EXPECT_EQ(Options().GetText("voice ip"), "10.0.0.7");
    EXPECT_EQ(Options().GetInt("voice port"), 4000);
}

// The server's voice-host word through the session: the game hands it to
// the squad handler installed in its squad slot.
class SquadVoiceHubTest : public HUDFixture {
protected:
    // Builds a squad of two through the same event handler the session uses. The records are added
    // before MakePlayer creates the avatar.
    void SetUp() override {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kSquadHandler,
                                                    std::make_unique<SessionSquadHandler>(*game)));
        // The player gets the id 1000 that the first added event carries. That event describes the
        // player as member 0, and the next one adds Bob, id 42, as member 1.
        MakePlayer(7)->SetDatabaseId(1000);
        SessionSquadMessages squads(*game);
        SquadMemberEvent event;
        event.SetEvent(SquadMemberEvent::kAdded, 7, 1000, 0);
        event.SetDetails(u"Me", 4, 0);
        squads.HandleSquadMemberEvent(event);
        event.SetEvent(SquadMemberEvent::kAdded, 7, 42, 1);
        event.SetDetails(u"Bob", 4, 0);
        squads.HandleSquadMemberEvent(event);
    }
    // The slot owns the handler, which was built on a reference to the game. Installing null
    // removes it before the fixture is taken down.
    void TearDown() override {
        (void)game->Managers().InstallManager(SessionManagerKind::kSquadHandler, nullptr);
    }
    // The unchecked cast relies on SetUp having put a SessionSquadHandler into this slot.
    ClientSquadHandler& Handler() const {
        return static_cast<SessionSquadHandler*>(
                   game->Managers().GetManager(SessionManagerKind::kSquadHandler))
            ->GetHandler();
    }
};

TEST_F(SquadVoiceHubTest, NoHostForASquadWithoutOneSetsOnlyTheVoiceFlag) {
    ASSERT_NE(Handler().GetOwnSquad(), nullptr);
    Handler().Update(0.0f);
    game->Receiver().OnVoiceHostInfo(VoiceHostInfo(VoiceHostInfo::kNoHost));
    // The mask looks at two bits only: 0x4 has to be set and 0x2 clear, whatever the other flags
    // are.
    EXPECT_EQ(Handler().GetFlags() & 0x6u, 0x4u);

    VoiceHostInfo info;
    // Host 1 is Bob's member index, not the player's 0, so the squad has a voice host but it is
    // not the local one.
    info.SetHost(1, "10.0.0.2", 4200, 3);
    game->Receiver().OnVoiceHostInfo(info);
    EXPECT_TRUE(Handler().HasVoiceHost());
    EXPECT_FALSE(Handler().IsLocalVoiceHost());
}

TEST_F(SquadVoiceHubTest, TheVoiceCommandsReportTheMissingVoiceService) {
    // The session's own manager runs over the offline control.
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceHost, {"/vhost"});
    game->VoiceChat().HandleVoiceCommand(KorvaneGameVoice::kVoiceSetVoxLevel, {"/vlevel", "5"});
    // One line per command: setting a level ends in the same error as hosting does.
    EXPECT_EQ(host.chat, (std::vector<std::string>{"@VoiceErrorInitializeFailed",
                                                   "@VoiceErrorInitializeFailed"}));
}

TEST_F(SquadVoiceHubTest, TheVoiceInvitationNamesTheHostAndItsChannelAndAcceptJoins) {
    // The game is pointed at the real HUD, so the host message travels from the receiver through
    // the squad handler to the invitation window.
    game->SetHud(hud->GetGameHud());
    VoiceHostInfo info;
    info.SetHost(1, "10.0.0.2", 4200, 3);
    game->Receiver().OnVoiceHostInfo(info);
    auto* window = hud->GetWindowAs<HUDAcceptVoiceInvitation>(HUDRole::kVoiceInvitation);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetText(), nullptr);
    EXPECT_TRUE(window->GetWidget()->IsVisible());
    // Open means shown on a visible hud page.
    hudPage->SetVisible(false);
    // The window's own visibility is untouched here; a hidden parent page alone is enough to count
    // as not open.
    EXPECT_FALSE(hud->IsVoiceInvitationOpen());
    hudPage->SetVisible(true);
    EXPECT_TRUE(hud->IsVoiceInvitationOpen());
    const std::u16string text = window->GetText()->GetLocalText();
    // The message carries only index 1; the name comes from the squad's member list.
    EXPECT_NE(text.find(u"Bob"), std::u16string::npos);
    EXPECT_NE(text.find(u"10.0.0.2:4200"), std::u16string::npos);

    // Declining only hides the window.
    host.chat.clear();
    window->OnButtonPressed(window->GetDeclineButton());
    EXPECT_FALSE(window->GetWidget()->IsVisible());
    EXPECT_FALSE(hud->IsVoiceInvitationOpen());
    // The chat was emptied just before the press, so declining has written nothing there.
    EXPECT_TRUE(host.chat.empty());

    // Accepting joins: the session's manager has no voice service.
    window->ShowInvitation(u"again");
    window->OnButtonPressed(window->GetAcceptButton());
    EXPECT_FALSE(window->GetWidget()->IsVisible());
    // Gives the game back the HUD it had from GameParts. The name is qualified because plain hud
    // means the fixture's own HUD here.
    game->SetHud(&this->GameParts::hud);
}

}  // namespace
}  // namespace hudtest
