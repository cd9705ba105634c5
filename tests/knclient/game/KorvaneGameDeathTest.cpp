// The death and respawn sequence, spawn options, the action bar and the chat
// silence switch as the hub runs them.
#include <string>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

// The HUD's death window and respawn screens, recorded as lines.
class DeathHud : public gametest::RecordingHud {
public:
    void ShowDeathWindow(bool open, uint32_t valueA, uint32_t delay) override {
        calls.push_back((open ? "open " : "close ") + std::to_string(valueA) + " " +
                        std::to_string(delay));
    }
    // Only x is kept, cut to a whole number, so 4096.0f is recorded as "4096"; y and z go
    // unchecked.
    void ShowRespawnDisplay(const Vector3d& position, uint32_t valueB, uint32_t delay) override {
        calls.push_back("display " + std::to_string(static_cast<int>(position.x)) + " " +
                        std::to_string(valueB) + " " + std::to_string(delay));
    }
    void ShowRespawnChoice(uint32_t valueA, uint32_t delay) override {
        calls.push_back("choice " + std::to_string(valueA) + " " + std::to_string(delay));
    }
    void LeaveRespawnMode() override { calls.push_back("leave"); }
    void DisplayIncomingChat(const ChatMsg& message) override {
        incoming.push_back(std::to_string(message.mChatType) + " " + message.GetNarrowText());
    }
    // Slot 10 gives "#10:", which lets a test see both the slot asked for and where the colour
    // text lands in the line.
    std::string GetColorText(int32_t slot) override { return "#" + std::to_string(slot) + ":"; }
    std::string LocalizeGameText(const std::string& key) override { return "text of " + key; }
    std::vector<std::string> calls;
    std::vector<std::string> incoming;
};

// Keeps the address of each object whose look was ended, in call order, so a test can tell which
// avatar was restored and that nothing else was.
class RestoringObjects : public gametest::RecordingClientObjects {
public:
    void EndDeconstructionLook(GameObject& object) override { restored.push_back(&object); }
    std::vector<GameObject*> restored;
};

// Gives the game a HUD and client objects that record their calls. The records are added in the
// constructor, before a test creates its avatar or jeep from them.
class KorvaneGameDeathTest : public GameFixture {
protected:
    KorvaneGameDeathTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::DrivenJeepRecord(),
        });
        game->SetHud(&deathHud);
        game->SetClientObjects(&restoring);
    }
    // Sends a death state through the receiver, the way a server message arrives. The x of 4096
    // and the map value of 5 are fixed, so they reappear in the display line of state 2.
    void DeadState(uint32_t state, uint32_t a, uint32_t delay, uint8_t restore = 0) {
        AvatarDeadStateMessage message;
        message.mState = state;
        message.mTimeA = a;
        message.mTimeB = delay;
        message.mPosition[0] = 4096.0f;
        message.mMapValue = 5;
        message.mRestorePlayer = restore;
        game->Receiver().OnReceive(message);
    }

    DeathHud deathHud;
    RestoringObjects restoring;
};

// The delay is in milliseconds and is divided down: 12500 prints 12 and 999 prints 0. A delay of
// exactly 0 prints no line at all, so 999 and 0 must not be treated alike.
TEST_F(KorvaneGameDeathTest, ReleasedStatePrintsTheDelayInWholeSecondsUnlessNoneOrPending) {
    struct Case {
        uint32_t delay;
        bool avatar;
        bool pending;
        std::vector<std::string> chat;
    };
    const Case cases[] = {
        {999, true, false, {"@RespawnDelayMessage^0~"}},
        {12500, true, false, {"@RespawnDelayMessage^12~"}},
        {0, true, false, {}},
        // A respawn pending for a living avatar: the request's own screen tells.
        {999, true, true, {}},
        // Without an avatar the pending bit does not silence the line.
        {3000, false, true, {"@RespawnDelayMessage^3~"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        host.chat.clear();
        if (c.avatar) {
            // Delay 999 gives Guid 119, while 12500 and 0 both give 20. Guids therefore repeat
            // between cases, which works only because the registry is reset at the end of each
            // pass.
            MakePlayer(static_cast<uint16_t>(20 + c.delay % 100));
        }
        game->SetStateBit(KorvaneGame::kBitRespawnPending, c.pending);
        // Cleared first, so that finding the bit set afterwards proves this message set it and not
        // the previous case.
        game->SetStateBit(KorvaneGame::kBitDeadState, false);
        DeadState(2, 1, c.delay);
        EXPECT_EQ(host.chat, c.chat);
        EXPECT_EQ(game->GetDeadState(), 2);
        EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitDeadState));
        // The game lets go of its player before the registry is reset, so it holds no pointer to
        // an avatar that is being taken away.
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

// State 1 opens the window and closes the map, state 2 closes the window and shows the respawn
// display with the map open, and state 3 offers the choice and leaves the map open. State 0 ends
// the sequence.
TEST_F(KorvaneGameDeathTest, TheStatesDriveTheDeathWindowAndTheMap) {
    Avatar* avatar = MakePlayer(30);
    // Starts open, as otherwise the check after state 1 would pass even if nothing closed the map.
    deathHud.mapOpen = true;
    DeadState(1, 7, 9000);
    EXPECT_FALSE(deathHud.mapOpen);
    DeadState(2, 7, 0);
    EXPECT_TRUE(deathHud.mapOpen);
    DeadState(3, 8, 4000);
    EXPECT_TRUE(deathHud.mapOpen);
    EXPECT_EQ(deathHud.calls, (std::vector<std::string>{"open 7 9000", "close 7 0",
                                                        "display 4096 5 0", "choice 8 4000"}));
    // Alive again: the map closes and nothing is restored without the flag.
    deathHud.calls.clear();
    DeadState(0, 0, 0);
    EXPECT_FALSE(deathHud.mapOpen);
    EXPECT_EQ(deathHud.calls, (std::vector<std::string>{"close 0 0", "leave"}));
    EXPECT_TRUE(restoring.restored.empty());
    // An avatar with the keep-map flag keeps it; the restore flag ends the look.
    deathHud.mapOpen = true;
    avatar->AssignAvatarFlag(24, true);
    DeadState(0, 0, 0, 1);
    EXPECT_TRUE(deathHud.mapOpen);
    EXPECT_EQ(restoring.restored, std::vector<GameObject*>{avatar});
}

// State 9 belongs to no step of the sequence. Its delay of 1000 would print a line in state 2, so
// the empty chat shows that the delay alone triggers nothing.
TEST_F(KorvaneGameDeathTest, AnUnknownStateOnlyRecordsItself) {
    DeadState(9, 1, 1000);
    EXPECT_EQ(game->GetDeadState(), 9);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitDeadState));
    EXPECT_TRUE(deathHud.calls.empty());
    EXPECT_TRUE(deathHud.toggles.empty());
    EXPECT_TRUE(host.chat.empty());
}

TEST_F(KorvaneGameDeathTest, SpawnOptionsAreBitsAndOutOfRangeOptionsAreRefused) {
    MakePlayer(31);
    // Online, the option bits decide what is allowed; offline they are not consulted, so the
    // checks below need this bit cleared.
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    EXPECT_TRUE(game->Respawn().SetSpawnOption(0, true));
    EXPECT_TRUE(game->Respawn().SetSpawnOption(31, true));
    EXPECT_TRUE(game->Respawn().SetSpawnOption(5, true));
    EXPECT_TRUE(game->Respawn().SetSpawnOption(5, false));
    // Bit 0 and bit 31 make 0x80000001; option 5 was set and cleared again and leaves no trace.
    EXPECT_EQ(game->Respawn().GetSpawnOptions(), 0x80000001u);
    EXPECT_TRUE(game->Respawn().IsSpawnOptionAllowed(0));
    EXPECT_TRUE(game->Respawn().IsSpawnOptionAllowed(31));
    EXPECT_FALSE(game->Respawn().IsSpawnOptionAllowed(5));
    // 32 is the first value past the last bit. Shifting a 32-bit value by 32 or more is undefined
    // in C++, so the range has to be checked before any mask is built.
    for (uint32_t option : {32u, 40u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(option);
        EXPECT_FALSE(game->Respawn().SetSpawnOption(option, true));
        EXPECT_FALSE(game->Respawn().IsSpawnOptionAllowed(option));
    }
    EXPECT_EQ(game->Respawn().GetSpawnOptions(), 0x80000001u);
    // Six calls were refused but three lines logged, so only one of the two calls made per option
    // writes this text.
    EXPECT_EQ(logs.log->CountContaining("out of range"), 3);
    // Offline every option in the set is allowed.
    game->SetStateBit(KorvaneGame::kBitOffline);
    // Option 5 is not set, yet offline it is allowed; the range check still holds there, so 32
    // stays refused.
    EXPECT_TRUE(game->Respawn().IsSpawnOptionAllowed(5));
    EXPECT_FALSE(game->Respawn().IsSpawnOptionAllowed(32));
}

// Only a change of the switch is announced, so four calls give two lines. Each has chat type 227,
// then a backslash, the colour text of slot 10 and the localized key. They reach the HUD directly,
// which is why the host's chat stays empty.
TEST_F(KorvaneGameDeathTest, SilencingTwiceShowsOneColouredSystemLine) {
    game->Respawn().SetChatSilenced(true);
    game->Respawn().SetChatSilenced(true);
    EXPECT_TRUE(game->Respawn().IsCommandChatSilenced());
    game->Respawn().SetChatSilenced(false);
    game->Respawn().SetChatSilenced(false);
    EXPECT_FALSE(game->Respawn().IsCommandChatSilenced());
    EXPECT_EQ(deathHud.incoming,
              (std::vector<std::string>{"227 \\#10:text of @command_silence_on",
                                        "227 \\#10:text of @command_silence_off"}));
    EXPECT_TRUE(host.chat.empty());
}

// The object is named by its Guid, here the player's own 32. The state bit and the HUD's bar must
// change together, or the bar would stay up after the action ended.
TEST_F(KorvaneGameDeathTest, ActionProgressShowsAndHidesTheBarOfTheObject) {
    Avatar* avatar = MakePlayer(32);
    game->ActionBar().SetActionProgress(32, true, 6);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitActionBar));
    EXPECT_EQ(game->ActionBar().GetActionBarObject(), avatar);
    game->ActionBar().SetActionProgress(32, false, 6);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitActionBar));
    EXPECT_EQ(deathHud.bar, (std::vector<bool>{true, false}));
}

// Three cases in turn: no player at all, an avatar standing on its own, and the same avatar as a
// child of the jeep. Only the second reports success.
TEST_F(KorvaneGameDeathTest, OnlyAnAvatarOutsideAContainerIsUncloaked) {
    EXPECT_FALSE(game->Respawn().UncloakPlayer());
    Avatar* avatar = MakePlayer(33);
    EXPECT_TRUE(game->Respawn().UncloakPlayer());
    GameObject* jeep = objects.Create("jeep", 34);
    ASSERT_NE(jeep, nullptr);
    jeep->AddChild(avatar, 0);
    EXPECT_FALSE(game->Respawn().UncloakPlayer());
}

}  // namespace
