// The game master's mission commands through the chat manager, on the
// mission runner of the test session and the sample strings.
#include <fstream>
#include <iterator>
#include <span>

#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/missions/ChatMissionCommands.h"
#include "knclient/missions/Mission.h"
#include "knclient/ui/StringTable.h"

namespace {

// The chat messages the game session sent upstream.
class ChatGame : public missiontest::MissionGameHost {
public:
    void SendUpstream(NetMessage& message) override {
        // Passed to the base first, so the base fixture's own recording carries on beside this
        // one.
        MissionGameHost::SendUpstream(message);
        if (message.GetOpcode() == ChatMsg::kOpcode) {
            // The cast is valid only because the opcode was checked. Type and text are stored and
            // not the message, which belongs to the caller.
            auto& chat = static_cast<ChatMsg&>(message);
            chats.push_back({chat.mChatType, ChatWideText(chat)});
        }
    }
    std::vector<std::pair<uint32_t, std::u16string>> chats;
};

// Commands enter through Run by number: 212 starts a mission, 213 resets completed ones, 214
// cancels, 215 completes, 216 goes to a step and 217 shows the triggers. Answers are read back as
// system lines through Last and Lines.
class MissionChatCommandTest : public missiontest::MissionFixture {
protected:
    MissionChatCommandTest() : chat(ClientChatManager::Instance()) {
        // The chat manager reaches the session as the program's does, through
        // the process's hub: the fixture's hub is replaced by that one.
        game.reset();
        // The old hub is given up before the new one is registered. The links set below belong to
        // a hub, so host, world, hud and object links must all be given to the new one.
        KorvaneGame::DestroyInstance();
        game = std::make_unique<KorvaneGame>();
        KorvaneGame::Register(game.get());
        game->SetHost(&chatGame);
        game->SetWorld(&world);
        game->SetHud(&hud);
        game->SetClientObjects(&clientObjects);
        game->SetObjectManager(&objects);
        currentHost.SetStatusDisplay(&status);
        SetMissionHost(&currentHost);
        // Opened in binary so the bytes reach the parser unchanged, without line-end translation.
        std::ifstream in(KORVANE_SAMPLE_UI_DIR "/strings.str", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // Reports an unreadable sample file here, where it would otherwise appear as puzzling text
        // differences in the tests.
        EXPECT_FALSE(text.empty());
        StringTable::GetInstance().ParseBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            false);
        ClientChatManager::SetMissionLink(&commands);
        ClientChatManager::SetGMClient(true);
        // Neither step has actions or triggers, so nothing in the script ends the mission or
        // changes its step; the commands under test do.
        Write("basics", "mission_step start\nmission_step second\n");
    }
    ~MissionChatCommandTest() override {
        // The chat manager's static links are cleared while commands is still alive, since they
        // point into this object.
        ClientChatManager::SetGMClient(false);
        ClientChatManager::SetMissionLink(nullptr);
        ClientChatManager::DestroyInstance();
        // The mission ends while its host is still in place; only then does the base fixture's
        // host return.
        StopActiveMission();
        SetMissionHost(&missionHost);
        StringTable::DestroyInstance();
        // chatGame is destroyed with this class, before the base fixture that holds the hub, so
        // the hub must let go of it here.
        game->SetHost(&missionGame);
    }
    // The command with its words (the command word first).
    void Run(int32_t type, std::vector<std::u16string> arguments = {}) {
        // The command is chosen by the type, so the same first word serves for each of them.
        arguments.insert(arguments.begin(), u"/command");
        chat.ExecuteChatCommand(type, arguments);
    }
    // The last system line, without its colour code, in narrow text.
    std::string Last() const {
        const auto& lines = chat.GetSystemLines();
        // back() on an empty list is undefined, so no line yet reads as an empty string.
        if (lines.empty()) {
            return std::string();
        }
        // A line that starts with a backslash and has at least 8 characters loses its first 8; a
        // coded line of 10 leaves 2. Shorter or uncoded lines stay whole.
        const std::u16string& line = lines.back();
        std::string out;
        (void)ToNarrowString(line.size() >= 8 && line[0] == u'\\' ? line.substr(8) : line, out);
        return out;
    }
    // Compared before and after a command, this shows whether it stayed silent.
    size_t Lines() const { return chat.GetSystemLines().size(); }

    ClientChatManager& chat;
    ChatGame chatGame;
    ChatMissionCommands commands;
    // The runner's host over the current session.
    SessionMissionHost currentHost{nullptr, nullptr};
};

TEST_F(MissionChatCommandTest, StartFailuresNameTheMissionWhereTheTextHasIt) {
    // No player: a refusal the table does not list; the name goes as a key.
    Run(212, {u"basics"});
    // The expected text is expanded from the same key and table, with the name marked by @ as the
    // command passes it. The prefix check below makes sure that the key itself was found.
    std::u16string generic;
    (void)StringTable::GetInstance().ExpandInto(u"@StartMissionFailed^@basics~", generic);
    std::string expected;
    (void)ToNarrowString(generic, expected);
    EXPECT_EQ(Last(), expected);
    EXPECT_EQ(Last().rfind("The mission could not be started: ", 0), 0u) << Last();

    Player();
    Run(212, {u"nowhere"});
    EXPECT_EQ(Last(), "There is no mission named nowhere.");
    const size_t before = Lines();
    Run(212, {u"basics"});
    // A successful start adds no system line.
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(IsMissionRunning());
    // The refusal is the same even when the mission asked for is the one running.
    Run(212, {u"basics"});
    EXPECT_EQ(Last(), "Another mission is already running.");
    Run(212);
    EXPECT_EQ(Last(), "Usage: /start_mission [words]");
}

TEST_F(MissionChatCommandTest, CancelSaysNoneRunningOrTellsOnlyTheStatusWindow) {
    Run(214);
    EXPECT_EQ(Last(), "No mission is running.");
    Player();
    ASSERT_EQ(Start("basics"), Mission::kStarted);
    const size_t before = Lines();
    // Drops what the start told the window, so a message found below can come only from the
    // cancel.
    status.calls.clear();
    // The extra word does not hinder the cancel.
    Run(214, {u"ignored"});
    EXPECT_EQ(Lines(), before);
    EXPECT_NE(std::find(status.calls.begin(), status.calls.end(), "message @MissionCancelSuccess"),
              status.calls.end());
    EXPECT_FALSE(IsMissionRunning());
}

TEST_F(MissionChatCommandTest, ResetAllClearsTheCompletedMissionsAndStillTellsTheServer) {
    Avatar* player = Player();
    ASSERT_NE(player, nullptr);
    // The command reaches the player through the current hub, so a different one here would make
    // the checks below meaningless.
    ASSERT_EQ(KorvaneGame::GetCurrent(), game.get());
    player->AddCompletedMission(InternName("basics"));
    player->AddCompletedMission(InternName("advanced"));
    // A name clears that mission alone, and advanced stays completed until the word all is given.
    Run(213, {u"basics"});
    EXPECT_FALSE(player->HasCompletedMission(InternName("basics")));
    EXPECT_TRUE(player->HasCompletedMission(InternName("advanced")));
    Run(213, {u"all"});
    EXPECT_FALSE(player->HasCompletedMission(InternName("advanced")));
    // Commands queue their message, and one call is made for each of the two queued resets.
    chat.SendPendingMessage();
    chat.SendPendingMessage();
    ASSERT_EQ(chatGame.chats.size(), 2u);
    EXPECT_EQ(chatGame.chats[0], (std::pair<uint32_t, std::u16string>{213, u"basics"}));
    EXPECT_EQ(chatGame.chats[1], (std::pair<uint32_t, std::u16string>{213, u"all"}));
    // Without its one argument nothing is sent.
    Run(213);
    chat.SendPendingMessage();
    EXPECT_EQ(chatGame.chats.size(), 2u);
}

TEST_F(MissionChatCommandTest, GotoAndCompleteNameWhatTheyCouldNotFind) {
    Run(216, {u"second"});
    EXPECT_EQ(Last(), "No mission is running.");
    Player();
    ASSERT_EQ(Start("basics"), Mission::kStarted);
    Frame();
    Run(216, {u"nowhere"});
    EXPECT_EQ(Last(), "The running mission has no step named nowhere.");
    const size_t before = Lines();
    Run(216, {u"second"});
    Frame();
    EXPECT_EQ(Lines(), before);
    ASSERT_NE(GetActiveMission(), nullptr);
    // Without this, a missing step on both sides would compare equal as null and the check below
    // would pass.
    ASSERT_NE(GetActiveMission()->GetCurrentStep(), nullptr);
    EXPECT_EQ(GetActiveMission()->GetCurrentStep(),
              GetActiveMission()->FindStep(InternName("second")));
    Run(215, {u"nowhere"});
    EXPECT_EQ(Last(), "There is no mission named nowhere.");
    Run(215, {u"basics"});
    // Unlike the silent goto, completing a mission adds one system line.
    EXPECT_EQ(Lines(), before + 1);
    // The trigger list goes to the game's chat, and only without arguments.
    Run(217, {u"extra"});
    EXPECT_EQ(Last(), "Usage: /show_mission_triggers [words]");
}

TEST_F(MissionChatCommandTest, EveryMissionCommandNeedsAGameMasterClient) {
    ClientChatManager::SetGMClient(false);
    Player();
    // Taken from the table, so the test follows the sample strings and not a fixed wording.
    std::u16string refused = StringTable::GetInstance().Lookup("@no_permission");
    std::string expected;
    (void)ToNarrowString(refused, expected);
    // basics is a real mission and a player exists, so permission is what remains to refuse a
    // start. Each type must add exactly one line with the same text.
    for (int32_t type = 212; type <= 217; ++type) {
        const size_t before = Lines();
        Run(type, {u"basics"});
        EXPECT_EQ(Lines(), before + 1) << type;
        EXPECT_EQ(Last(), expected) << type;
    }
    EXPECT_FALSE(IsMissionRunning());
    // A refused command must not leave a message waiting for the server either.
    EXPECT_EQ(chat.GetPendingCount(), 0u);
}

}  // namespace
