// The chat manager's answers that change state rather than print: the
// server's fly, speed and spectator answers on the player's soldier, the
// server asking for the culling watermark again, the centre notices, a
// world left, the layout sections of closed windows and the options
// window's help and colours buttons.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/files/IniFile.h"
#include "core/text/StringRef.h"
#include "knclient/game/links/AdnetConsole.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/chat/HUDChatOptions.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/hud/windows/HUDEscapeLinks.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// The HUD parts are a base class, so they stand before the manager reference is taken. The
// game-master flag is static and outlives a test, so it is cleared at both ends.
class ChatManagerStateTest : public ::testing::Test, protected HUDParts {
protected:
    ChatManagerStateTest() : HUDParts(true, true), manager(ClientChatManager::Instance()) {
        ClientChatManager::SetGMClient(false);
    }
    ~ChatManagerStateTest() override { ClientChatManager::SetGMClient(false); }

    // As the world session hands it over.
    void FromServer(uint32_t type, const std::u16string& text) {
        ChatMsg message;
        message.mChatType = type;
        message.SetWideText(text);
        // This is the path on which state answers take effect. The loop-back checks send the same
        // types through DisplayChatMessage instead and expect no change.
        manager.DisplayIncomingChat(message, nullptr);
    }
    // Registers the avatar record before making the soldier. The tests check the result for null
    // before using it.
    Avatar* Player() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        return MakePlayer(7);
    }
    std::u16string LastSystem() const {
        const auto& lines = manager.GetSystemLines();
        if (lines.empty()) {
            return std::u16string();
        }
        // Without its leading colour code.
        const std::u16string& line = lines.back();
        return line.size() >= 8 && line[0] == u'\\' ? line.substr(8) : line;
    }
    // Gives an empty string when no layout file service is registered, so a caller that needs the
    // file has to check for that.
    static std::string LayoutPath() {
        const HUDLayoutFile* file = Services::Get<HUDLayoutFile>();
        return file != nullptr ? file->path : std::string();
    }

    ClientChatManager& manager;
};

TEST_F(ChatManagerStateTest, TheServersSpeedAnswerTakesOnlyRealFactorsOfOneOrMore) {
    Avatar* avatar = Player();
    ASSERT_NE(avatar, nullptr);
    struct Case {
        const char16_t* text;
        float expected;
    };
    // Each case starts from a factor of 3.
    const Case cases[] = {
        {u"2.5", 2.5f}, {u"1", 1.0f},   {u"0.5", 3.0f}, {u"-4", 3.0f},   {u"fast", 3.0f},
        {u"nan", 3.0f}, {u"inf", 3.0f}, {u"", 3.0f},    {u"1e39", 3.0f},
    };
    // The factor goes back to 3 before each case, so a refused answer shows as an untouched 3.
    // Without that, the 2.5 of the first case would carry on. "0.5" and "-4" are numbers but below
    // 1, and "1e39" is beyond the largest float, about 3.4e38.
    for (size_t i = 0; i < std::size(cases); ++i) {
        avatar->SetSpeedMultiplier(3.0f);
        FromServer(ClientChatManager::kTypeSpeedState, cases[i].text);
        // Exact comparison works here because 1, 2.5 and 3 have exact float values.
        EXPECT_EQ(avatar->GetSpeedMultiplier(), cases[i].expected) << "case " << i;
    }
    // Nothing of it shows.
    EXPECT_TRUE(manager.GetChatLines().empty());
}

TEST_F(ChatManagerStateTest, SpectatorAnswersSetTheFlagAndResetTheSpeedButNotFromTheClient) {
    Avatar* avatar = Player();
    ASSERT_NE(avatar, nullptr);
    // Starts away from 1 so that the reset by the spectator answer can be seen.
    avatar->SetSpeedMultiplier(4.0f);
    FromServer(ClientChatManager::kTypeSpectatorState, u"on");
    EXPECT_TRUE(avatar->TestAvatarFlag(Avatar::kSpectator));
    EXPECT_EQ(avatar->GetSpeedMultiplier(), 1.0f);
    // A factor of 2 is set between the two answers. Otherwise the 1 left by "on" would hide
    // whether "off" resets the speed as well.
    FromServer(ClientChatManager::kTypeSpeedState, u"2");
    FromServer(ClientChatManager::kTypeSpectatorState, u"off");
    EXPECT_FALSE(avatar->TestAvatarFlag(Avatar::kSpectator));
    EXPECT_EQ(avatar->GetSpeedMultiplier(), 1.0f);

    // The client's own loop-back commands nothing.
    for (const uint32_t type :
         {ClientChatManager::kTypeFlyState, ClientChatManager::kTypeSpeedState,
          ClientChatManager::kTypeSpectatorState}) {
        ChatMsg looped;
        looped.mChatType = type;
        // Both texts would change something if they came from the server: 5 is a valid factor and
        // "on" sets the flag. The unchanged state below is therefore due to the path, not to the
        // text.
        looped.SetWideText(type == ClientChatManager::kTypeSpeedState ? u"5" : u"on");
        manager.DisplayChatMessage(looped, false, nullptr);
    }
    EXPECT_FALSE(avatar->TestAvatarFlag(Avatar::kSpectator));
    EXPECT_EQ(avatar->GetSpeedMultiplier(), 1.0f);
    // A fly answer without a client object of the session's own changes
    // nothing and shows nothing.
    const size_t systemBefore = manager.GetSystemLines().size();
    FromServer(ClientChatManager::kTypeFlyState, u"on");
    EXPECT_TRUE(manager.GetChatLines().empty());
    EXPECT_EQ(manager.GetSystemLines().size(), systemBefore);
}

TEST_F(ChatManagerStateTest, TheServersFlyAnswerMovesTheSessionsOwnSoldierAndSpectatingEndsIt) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    // The soldier in the session's own object manager, which makes his
    // client object.
    ASSERT_TRUE(game->CreateObjectManager());
    // The fly answer works on a client object of the session's own, so the soldier is created in
    // the manager the game owns and not with Player().
    ClientGameObjectManager* owned = game->GetOwnedObjectManager();
    ASSERT_NE(owned, nullptr);
    GameObject* soldier = owned->CreateGameObject(StringRef("avatar"), 40, 0);
    ASSERT_NE(soldier, nullptr);
    // The answers carry no soldier, only a type and a text, so the game has to know which object
    // is the player's.
    game->SetPlayerObject(soldier, 0, 0);
    ClientGameObject* client = game->OwnedClientOf(soldier);
    ASSERT_NE(client, nullptr);
    // Reads the flag afresh on each call. Flight shows as the client object's remote-driven flag,
    // not as a flag on the avatar.
    const auto flying = [client] {
        return client->GetFlags().Test(ClientObjectFlags::kRemoteDriven);
    };
    EXPECT_FALSE(flying());
    FromServer(ClientChatManager::kTypeFlyState, u"on");
    EXPECT_TRUE(flying());
    // The client's own loop-back of the same line commands nothing.
    ChatMsg looped;
    looped.mChatType = ClientChatManager::kTypeFlyState;
    looped.SetWideText(u"off");
    manager.DisplayChatMessage(looped, false, nullptr);
    EXPECT_TRUE(flying());
    FromServer(ClientChatManager::kTypeFlyState, u"off");
    EXPECT_FALSE(flying());
    // A spectator never flies on.
    FromServer(ClientChatManager::kTypeFlyState, u"on");
    FromServer(ClientChatManager::kTypeSpectatorState, u"on");
    EXPECT_FALSE(flying());
    EXPECT_TRUE(static_cast<Avatar*>(soldier)->TestAvatarFlag(Avatar::kSpectator));
    EXPECT_TRUE(manager.GetChatLines().empty());
    // The soldier belongs to the session's object manager, so the player pointer is cleared before
    // teardown begins.
    game->SetPlayerObject(nullptr, 0, 0);
}

TEST_F(ChatManagerStateTest, TheServersWatermarkQuestionSendsTheLevelAndTheFlagsAgain) {
    // The reply goes out only while the world is connected, so this must be set before the
    // question arrives.
    sessions->worldConnected = true;
    FromServer(46, u"");
    ASSERT_EQ(sessions->sentChats.size(), 1u);
    EXPECT_EQ(sessions->sentChats[0].first, 46u);
    // The user's level as the server's two object counts.
    const std::u16string& levels = sessions->sentChats[0].second;
    // Which pair is sent depends on the user's setting, so each of the three is accepted. A
    // failure prints only the length of the text.
    EXPECT_TRUE(levels == u"40 80" || levels == u"80 120" || levels == u"120 200") << levels.size();
    // The anonymity and game-master flags follow as two queued lines.
    EXPECT_EQ(manager.GetPendingCount(), 2u);
    // Not connected: nothing leaves for the server.
    sessions->worldConnected = false;
    FromServer(46, u"");
    // The count stays at the one line sent while connected.
    EXPECT_EQ(sessions->sentChats.size(), 1u);
}

TEST_F(ChatManagerStateTest, ServerNoticesShowInTheCentreAndAsSystemLines) {
    hudPage->SetVisible(true);
    // The notice arrives as a string key and is shown as its text. The sound is found under the
    // same key with "_sound" added.
    AddStrings("@ChatTestNotice=The gate opens.\n@ChatTestNotice_sound=no_such_sound.wav\n");
    const size_t systemBefore = manager.GetSystemLines().size();
    for (const uint32_t type : {222u, 223u, 229u}) {
        // Clears the centre text first, so a type that shows nothing cannot pass on the text left
        // by the type before it.
        hud->DisplayMessage(u"", 0.0f, 0);
        FromServer(type, u"@ChatTestNotice");
        ASSERT_NE(hud->GetCentreMessageText(), nullptr);
        EXPECT_EQ(hud->GetCentreMessageText()->GetLocalText(), u"The gate opens.") << type;
        EXPECT_TRUE(hud->IsCentreMessageHeld()) << type;
        // The sound names a file that is not there: nothing more happens.
        EXPECT_EQ(LastSystem(), u"The gate opens.") << type;
    }
    // One system line for each of the three types; the empty message used for clearing adds none.
    EXPECT_EQ(manager.GetSystemLines().size(), systemBefore + 3);
}

TEST_F(ChatManagerStateTest, ADialogNoticeFreesTheCursorOnlyWhenItWasCaptured) {
    hudPage->SetVisible(true);
    // Taken before the notice, because the cursor is expected to stay as it was, whichever state
    // that is.
    const bool shownBefore = hud->IsCursorShown();
    const size_t systemBefore = manager.GetSystemLines().size();
    FromServer(228, u"Read the rules.");
    ASSERT_NE(hud->GetMessageDialog(), nullptr);
    ASSERT_NE(hud->GetMessageDialog()->GetText(), nullptr);
    EXPECT_EQ(hud->GetMessageDialog()->GetText()->GetLocalText(), u"Read the rules.");
    EXPECT_EQ(hud->IsCursorShown(), shownBefore);
    // It is a chat line, not a system line.
    ASSERT_FALSE(manager.GetChatLines().empty());
    // Skips the eight-character colour code without looking at it. If the line were shorter than
    // eight, substr would throw.
    EXPECT_EQ(manager.GetChatLines().back().substr(8), u"Read the rules.");
    EXPECT_EQ(manager.GetSystemLines().size(), systemBefore);
}

TEST_F(ChatManagerStateTest, LeavingAWorldDropsItsQueuedLinesOnly) {
    // Makes this a game master's client before the mode is switched on; the fixture's destructor
    // takes it back.
    ClientChatManager::SetGMClient(true);
    manager.SetGMMode(true);
    manager.SetAnonymous(true);
    // Switching the mode and the anonymity queues one line each. Nothing has been sent yet, so
    // both are there for the reset to drop.
    ASSERT_EQ(manager.GetPendingCount(), 2u);
    manager.DisplaySystemText(u"kept");
    manager.ResetWorldState();
    EXPECT_EQ(manager.GetPendingCount(), 0u);
    EXPECT_TRUE(manager.IsGMMode());
    EXPECT_EQ(LastSystem(), u"kept");
}

TEST_F(ChatManagerStateTest, ClosingAMiddleWindowLeavesNoSectionOfTheLastNumber) {
    ChatOverlay* a = manager.AddChatWindow();
    ChatOverlay* b = manager.AddChatWindow();
    ChatOverlay* c = manager.AddChatWindow();
    ASSERT_NE(c, nullptr);
    // Three different places make it possible to tell later whose section survived.
    a->GetWidget()->SetLocation(UIPoint(100, 120));
    b->GetWidget()->SetLocation(UIPoint(200, 220));
    c->GetWidget()->SetLocation(UIPoint(300, 320));
    for (ChatOverlay* window : {a, b, c}) {
        window->SetPersistent(true);
        ASSERT_TRUE(window->SaveLayout());
    }
    // A copy of the name, taken now because closing the middle window renames this one.
    const std::string lastName = c->GetName();
    const std::string path = LayoutPath();
    ASSERT_FALSE(path.empty());
    // Shows that the section was really written, so that "none" after the removal means it was
    // deleted.
    ASSERT_NE(IniFile(path).ReadString(lastName.c_str(), "x", "none"), "none");
    // Also read before the removal, after which `b` must not be used.
    const std::string middleName = b->GetName();
    ASSERT_TRUE(manager.RemoveChatWindow(b));
    // The third window took the second's number and section at once.
    EXPECT_EQ(c->GetName(), middleName);
    EXPECT_EQ(IniFile(path).ReadString(lastName.c_str(), "x", "none"), "none");

    // A restart brings back two windows at the first's and third's places,
    // and a window opened later starts at its own default place.
    hud->DetachPage();
    ClientChatManager::DestroyInstance();
    hud->AttachPage(hudPage);
    ClientChatManager& restarted = ClientChatManager::Instance();
    ASSERT_EQ(restarted.GetExtraChatWindows().size(), 2u);
    EXPECT_EQ(restarted.GetExtraChatWindows()[0]->GetWidget()->GetLocation(), UIPoint(100, 120));
    // The third window's place comes back at index 1. The closed window's (200, 220) is gone.
    EXPECT_EQ(restarted.GetExtraChatWindows()[1]->GetWidget()->GetLocation(), UIPoint(300, 320));
    ChatOverlay* third = restarted.AddChatWindow();
    ASSERT_NE(third, nullptr);
    // The new window takes the number that the third one once had. A leftover section under that
    // name would put it at (300, 320).
    EXPECT_NE(third->GetWidget()->GetLocation(), UIPoint(300, 320));
}

TEST_F(ChatManagerStateTest, ClosingTheLastWindowForgetsItsPlace) {
    ChatOverlay* a = manager.AddChatWindow();
    ASSERT_NE(a, nullptr);
    a->GetWidget()->SetLocation(UIPoint(150, 160));
    a->SetPersistent(true);
    ASSERT_TRUE(a->SaveLayout());
    // Copied before the window is removed, since the section is looked up by name afterwards.
    const std::string name = a->GetName();
    ASSERT_TRUE(manager.RemoveChatWindow(a));
    EXPECT_EQ(IniFile(LayoutPath()).ReadString(name.c_str(), "x", "none"), "none");
    // The main window's section stays.
    ChatOverlay* main = manager.GetPrimaryWindow();
    ASSERT_NE(main, nullptr);
    // The default of -1 would mean the section or its key is missing, so 0 proves that the main
    // window's section is there and counts no extra windows.
    EXPECT_EQ(IniFile(LayoutPath()).ReadInt(main->GetName().c_str(), "num_windows", -1), 0);
}

TEST_F(ChatManagerStateTest, ABillboardAnswerIsAConsoleLineAndAsksNothingMore) {
    // The console history is static and shared between tests, so it is cleared here and again at
    // the end.
    AdnetConsole::ClearHistory();
    // With the world connected, the empty sentChats below shows that nothing was asked, not merely
    // that nothing could be sent.
    sessions->worldConnected = true;
    const size_t systemBefore = manager.GetSystemLines().size();
    AddStrings("@ChatTestBillboard=North gate board\n");
    FromServer(221, u"@ChatTestBillboard");
    ASSERT_EQ(AdnetConsole::History().size(), 1u);
    // The console line holds the text looked up for the key, as a narrow string.
    EXPECT_EQ(AdnetConsole::History().back().text, "North gate board");
    EXPECT_EQ(manager.GetPendingCount(), 0u);
    EXPECT_TRUE(sessions->sentChats.empty());
    EXPECT_TRUE(manager.GetChatLines().empty());
    EXPECT_EQ(manager.GetSystemLines().size(), systemBefore);
    AdnetConsole::ClearHistory();
}

TEST_F(ChatManagerStateTest, AKillLineTakesTheSampleFontsPictureOfTheWeaponOrOfADeath) {
    const UIText* pane = manager.GetPrimaryWindow()->GetChatPane();
    ASSERT_NE(pane, nullptr);
    UITextStyle* font = pane->GetFont();
    ASSERT_NE(font, nullptr);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord(),
                        {"sample_rifle", {{"type", "inventoryobject"}}},
                        {"sample_pistol", {{"type", "inventoryobject"}}}});
    const uint32_t rifle = objects.GetTypeIndex(InternName("sample_rifle"));
    const uint32_t pistol = objects.GetTypeIndex(InternName("sample_pistol"));
    // Index 0 stands for no weapon in the cases below, so both records need a type index other
    // than 0.
    ASSERT_NE(rifle, 0u);
    ASSERT_NE(pistol, 0u);
    KillLineParty killer{u"Orin", 1, 5, 0, false};
    KillLineParty victim{u"Vessa", 2, 5, 1, false};
    struct Case {
        uint32_t weapon;
        bool withSuicidePicture;
        char16_t glyph;
    };
    // The rifle's own picture in the sample chat font; a weapon without
    // one, or none, takes the picture of a death without a weapon, and "?"
    // when the font lacks that too.
    const Case cases[] = {{rifle, true, u'\uE001'},
                          {pistol, true, u'\uE002'},
                          {0, true, u'\uE002'},
                          {rifle, false, u'\uE001'},
                          {0, false, u'?'}};
    // The order of the cases matters: removing the picture is not undone, so those that need it
    // come first. The rifle keeps its own glyph without it, and only the last case falls back to
    // "?".
    for (const Case& c : cases) {
        // The null check lets the second case without the picture pass, since the first has
        // already removed it.
        if (!c.withSuicidePicture && font->GetCharacterByName("suicide") != nullptr) {
            // Holds a reference of its own, so the character stays valid while the font gives it
            // up.
            UIRef<UIFontCharacter> suicide(font->GetCharacterByName("suicide"));
            ASSERT_TRUE(font->RemoveChild(suicide.Get()));
        }
        KillLineParty weapon;
        // Only the type id is set; the glyph has to be found from that alone.
        weapon.objectTypeId = c.weapon;
        manager.DisplayKillLine(killer, weapon, victim);
        const std::u16string line = LastSystem();
        // Looks for killer, glyph and a space in a row, for example "Orin ? " in the last case.
        // What follows is not checked.
        EXPECT_NE(line.find(std::u16string(u"Orin ") + c.glyph + u" "), std::u16string::npos)
            << c.weapon;
    }
}

TEST_F(ChatManagerStateTest, TheOptionsWindowsHelpButtonOpensItsTopic) {
    hudPage->SetVisible(true);
    // The links keep a pointer to this local object, so it has to outlive their use by the HUD.
    RecordingScreens screens;
    HUDEscapeLinks links;
    links.screens = &screens;
    hud->SetEscapeLinks(links);
    ChatOverlay* main = manager.GetPrimaryWindow();
    ASSERT_NE(main, nullptr);
    // Opens the options window the way a player does, through the main window's button, so the
    // lookup below finds it by its role.
    main->OnButtonPressed(main->GetOptionsButton());
    auto* options = dynamic_cast<HUDChatOptions*>(hud->GetWindow(HUDRole::kChatOptions));
    ASSERT_NE(options, nullptr);
    // The typed lookup asks for a button, which the static_cast relies on. A null result passes
    // through the cast and is caught by the assert.
    auto* help = static_cast<UIButton*>(
        options->GetWidget()->GetObjectFromPathTyped("HelpButton", UITypeId::Button));
    ASSERT_NE(help, nullptr);
    options->OnButtonPressed(help);
    EXPECT_EQ(screens.calls, std::vector<std::string>{"help HUDChatOptions"});
    // The colours button asks the options window, which this module lacks:
    // nothing else happens and the chat options stay open.
    auto* colours = static_cast<UIButton*>(
        options->GetWidget()->GetObjectFromPathTyped("ColorsButton", UITypeId::Button));
    ASSERT_NE(colours, nullptr);
    options->OnButtonPressed(colours);
    EXPECT_TRUE(options->IsWidgetVisible());
    EXPECT_EQ(screens.calls.size(), 1u);
    // Empty links replace those that point at `screens` before that object goes out of scope.
    hud->SetEscapeLinks(HUDEscapeLinks());
}

}  // namespace
}  // namespace hudtest
