// The chat manager over the HUD on the sample markup: command words and
// permissions, typed lines with their limits and clean-up, the one-a-frame
// queue, incoming lines by chat type, the chat log and the filter settings.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "core/engine3d/CommandParser.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ChatOverlayMap.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/chat/HUDChatOptions.h"
#include "knclient/hud/chat/SnoopOverlay.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/options/Settings.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/SessionReceivers.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knclient/session/SocialReceivers.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ShortcutTable.h"
#include "knshare/social/ChatFilter.h"
#include "knshare/social/ChatMessageInfo.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

// What left for the world server, as the game session's host saw it.
struct SentChat {
    uint32_t type;
    std::u16string text;
    std::u16string name;
};

// The base class sees each message first, so its own record stays complete. Chat and filter
// messages are then unpacked into plain values. The strings are copied out, which lets a test
// inspect them after the message itself is gone. Messages with another opcode add nothing to these
// lists.
class ChatHost : public gametest::RecordingHost {
public:
    void SendUpstream(NetMessage& message) override {
        RecordingHost::SendUpstream(message);
        // The opcode is compared before the cast because static_cast checks nothing at run time. A
        // branch for a further message type must test that type's opcode in the same way.
        if (message.GetOpcode() == ChatMsg::kOpcode) {
            auto& chat = static_cast<ChatMsg&>(message);
            chats.push_back({chat.mChatType, ChatWideText(chat), chat.mName});
        } else if (message.GetOpcode() == SetChatFilterMessage::kOpcode) {
            auto& filter = static_cast<SetChatFilterMessage&>(message);
            // Channel and flag are folded into one number to compare in a single expectation:
            // channel 3 with flag 0 gives 30, channel 6 with flag 1 would give 61. The two parts
            // stay distinct as long as the flag is below ten.
            filters.push_back(filter.GetChannel() * 10 + filter.GetFlag());
            uint32_t bits = 0;
            for (int i = 0; i < SetChatFilterMessage::kFilterCount; ++i) {
                // Filter entry i becomes bit i. With the first nine entries on the mask is 511,
                // and with entry 4 off it is 511 - 16 = 495.
                bits |= filter.GetFilter(i) ? 1u << i : 0u;
            }
            filterBits.push_back(bits);
        }
    }
    // These lists grow for the whole test. Tests that check a fresh count clear them first, or
    // compare with a size taken beforehand.
    std::vector<SentChat> chats;
    std::vector<uint32_t> filters;
    std::vector<uint32_t> filterBits;
};

// Each test drives the shared manager instance and reads the outcome from two sides: the lines the
// manager keeps for display and the messages chatHost recorded. The time used by the limits comes
// from now, and queued messages move when Frames runs Update.
class ClientChatManagerTest : public HUDFixture {
protected:
    ClientChatManagerTest() : manager(ClientChatManager::Instance()) {
        game->SetHost(&chatHost);
        // The game master flag is static, so it belongs to no single manager or test. It is
        // cleared here and again in the destructor, so that a test which turns it on does not
        // change the permissions of the next one.
        ClientChatManager::SetGMClient(false);
        // The lambda reads now at every call, so a test moves the clock just by assigning to it.
        // Limits of 60 or 100 seconds are covered this way without waiting.
        manager.SetSecondsClock([this] { return now; });
        // The sample strings carry the command words ("_cmd" keys).
        manager.BuildCommandWords(StringTable::GetInstance(), nullptr);
    }
    ~ClientChatManagerTest() override {
        ClientChatManager::SetGMClient(false);
        // chatHost is a member of this class and is destroyed before the base fixture, which goes
        // on using game. The base's own host therefore has to be put back here, while both still
        // exist.
        game->SetHost(&host);
    }

    // Expected texts come from the table by key, so rewording a sample string does not break the
    // tests that compare with it.
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    static std::string ToNarrow(const std::u16string& text) {
        std::string out;
        (void)ToNarrowString(text, out);
        return out;
    }
    // The shown line without its leading colour code.
    static std::u16string Body(const std::u16string& line) {
        // A colour code takes eight characters, the backslash, the hash sign and six hex digits,
        // as in \#FF0000. One code is removed and no more: a kill line that starts with the system
        // colour keeps the killer's colour code after it. A shorter line comes back whole, which
        // also keeps line[0] from being read on an empty one.
        return line.size() >= 8 && line[0] == u'\\' ? line.substr(8) : line;
    }
    // Without a system line this gives an empty string instead of calling back() on an empty
    // container, so a missing line shows up as a failed comparison.
    std::u16string LastSystem() const {
        return manager.GetSystemLines().empty() ? std::u16string()
                                                : Body(manager.GetSystemLines().back());
    }
    // Channel 2 and a last argument of 0 stand for ordinary typing. Tests that need the last
    // argument to choose the type, such as 5 for type 5, call ProcessInput themselves.
    void Type(const std::u16string& line, int32_t channel = 2) {
        manager.ProcessInput(line, u"Target", channel, 0);
    }
    // Every queued message leaves (one a frame).
    void Frames(int count) {
        // One Update releases at most one queued entry. Tests often pass a larger count than the
        // queue holds, which also shows that nothing extra follows or is sent twice.
        for (int i = 0; i < count; ++i) {
            manager.Update(0.1f);
        }
    }
    // Builds a message as it would arrive, with type, sender and text; other fields keep the
    // defaults of ChatMsg. The caller owns it and passes it on by reference, so one message can be
    // displayed several times.
    static std::unique_ptr<ChatMsg> Incoming(uint32_t type, const std::u16string& name,
                                             const std::u16string& text) {
        auto message = std::make_unique<ChatMsg>();
        message->mChatType = type;
        message->mName = name;
        message->SetWideText(text);
        return message;
    }

    ChatHost chatHost;
    ClientChatManager& manager;
    int64_t now = 1000;
};

// --- words and permissions ---------------------------------------------------------

TEST_F(ClientChatManagerTest, AWordOfTwoTypesRunsTheHigherFromEitherTable) {
    // Types 10 and 20 are both command channels: the type sent tells which ran.
    struct Case {
        // The first row puts both words in one table, differing only in case. The other two split
        // them over the tables, once each way round. Type 20 has to win in all three, so neither
        // the reading order nor the choice of table may decide.
        const char* english;
        const char* language;
    } cases[] = {
        {"@CMT_COMMAND_CAVERN2_cmd=/X\n@CMT_COMMAND_ZONE6_cmd2=/x\n", ""},
        {"@CMT_COMMAND_CAVERN2_cmd=/x\n", "@CMT_COMMAND_ZONE6_cmd4=/x\n"},
        {"@CMT_COMMAND_ZONE6_cmd=/x\n", "@CMT_COMMAND_CAVERN2_cmd1=/x\n"},
    };
    for (const Case& c : cases) {
        StringTable english;
        StringTable language;
        const std::string a = c.english;
        const std::string b = c.language;
        english.ParseBytes({reinterpret_cast<const uint8_t*>(a.data()), a.size()}, false);
        language.ParseBytes({reinterpret_cast<const uint8_t*>(b.data()), b.size()}, false);
        manager.BuildCommandWords(english, &language);
        ASSERT_EQ(manager.GetCommandWords().count(u"/x"), 1u) << c.english;
        EXPECT_EQ(manager.GetCommandWords().at(u"/x"), 20) << c.english;
        chatHost.chats.clear();
        // The line is split into words and joined again with single blanks, without the command
        // word, so the runs of blanks vanish. No frame runs before the check below: this type is
        // sent at once, while a tell waits in the queue.
        Type(u"/x  hold   the gate");
        ASSERT_EQ(chatHost.chats.size(), 1u) << c.english;
        EXPECT_EQ(chatHost.chats[0].type, 20u);
        EXPECT_EQ(chatHost.chats[0].text, u"hold the gate");
    }
    // Literal tokens are words of their own, lower-cased.
    StringTable none;
    // Rebuilding from an empty table leaves the words that need no string entry. Because at()
    // throws when a key is absent, a lost token fails the test here.
    manager.BuildCommandWords(none, nullptr);
    EXPECT_EQ(manager.GetCommandWords().at(u"/respawnams"), 85);
}

TEST_F(ClientChatManagerTest, TheSampleEnglishTableNamesEveryCommand) {
    std::ifstream in(SampleUiFolder() + "/english.str", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StringTable english;
    english.ParseBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, false);
    manager.BuildCommandWords(english, nullptr);
    const std::map<std::u16string, int32_t>& words = manager.GetCommandWords();
    for (const auto& [word, type] : std::vector<std::pair<std::u16string, int32_t>>{
             {u"/tell", 32}, {u"/t", 32}, {u"/chatlog", 236}, {u"/filter", 239}, {u"/b", 3}}) {
        ASSERT_EQ(words.count(word), 1u) << ToNarrow(word);
        EXPECT_EQ(words.at(word), type) << ToNarrow(word);
    }
    // Every type with a token has a word, and its usage shows.
    for (uint32_t type = 0; type < ClientChatManager::kTypeCount; ++type) {
        const char* token = GetChatTokenFromChatType(type);
        // The null test comes before token[0] is read. Types without a token, with an empty one,
        // and type 0 have no word to look for and are skipped.
        if (token == nullptr || token[0] == '\0' || type == 0) {
            continue;
        }
        bool named = false;
        for (const auto& entry : words) {
            // The map is keyed by word, so finding a type means walking the entries. One type can
            // own several words, as /tell and /t both stand for 32, and a single match is enough.
            named = named || entry.second == static_cast<int32_t>(type);
        }
        EXPECT_TRUE(named) << token;
    }
}

TEST_F(ClientChatManagerTest, FlaggedTypesNeedAGameMasterClient) {
    const ClientChatManager::Words words = {u"/gmbroadcast", u"all", u"hail"};
    // The refusal is shown immediately and must leave nothing behind. The three frames and the
    // pending count below make sure the command was not merely queued to go out later.
    manager.ExecuteChatCommand(34, words);
    EXPECT_EQ(LastSystem(), Text("@no_permission"));
    Frames(3);
    EXPECT_TRUE(chatHost.chats.empty());
    EXPECT_EQ(manager.GetPendingCount(), 0u);

    ClientChatManager::SetGMClient(true);
    // The same words now pass. The command word is dropped and the others are joined, so "all" and
    // "hail" leave as "all hail", with no frame needed.
    manager.ExecuteChatCommand(34, words);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 34u);
    EXPECT_EQ(chatHost.chats[0].text, u"all hail");
}

TEST_F(ClientChatManagerTest, TypesWithoutHandlerAndUnknownHelpWordsAreReported) {
    manager.ExecuteChatCommand(1, {u"/alliance"});
    EXPECT_EQ(LastSystem(), Text("@ChatErrInvalidCommand"));
    // "gm" lists the game masters' commands, but only for a GM client.
    EXPECT_FALSE(manager.ShowCommandHelp(u"GM", false));
    EXPECT_NE(LastSystem().find(u"GM"), std::u16string::npos);
    // Searching with rfind from position 0 can match only at the very start, so this is a prefix
    // test. Five characters are compared because the shown line also carries the typed word, which
    // the raw table text does not.
    EXPECT_EQ(LastSystem().rfind(Text("@ChatUnknownCommand").substr(0, 5), 0), 0u);
    ClientChatManager::SetGMClient(true);
    const size_t before = manager.GetSystemLines().size();
    EXPECT_TRUE(manager.ShowCommandHelp(u"gm", false));
    EXPECT_GT(manager.GetSystemLines().size(), before);
    EXPECT_TRUE(chatHost.chats.empty());
}

TEST_F(ClientChatManagerTest, ALocalResultWithoutTextShowsNothingAndResultsLeaveOneAFrame) {
    ClientChatManager::SetGMClient(true);
    const size_t shown = manager.GetSystemLines().size();
    // 89 is answered on the client alone: a local line with no text.
    manager.ExecuteChatCommand(89, {u"/addimplant", u"x"});
    // The queue now holds 89, 72 and 73 in that order. The first frame uses up the silent local
    // result, the second sends 72 and the third sends 73. An entry with nothing to show still
    // takes its frame.
    manager.ExecuteChatCommand(72, {u"/lockserver"});
    manager.ExecuteChatCommand(73, {u"/unlockserver"});
    EXPECT_EQ(manager.GetPendingCount(), 3u);
    Frames(1);
    EXPECT_EQ(manager.GetSystemLines().size(), shown);
    EXPECT_TRUE(chatHost.chats.empty());
    Frames(1);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 72u);
    Frames(5);
    ASSERT_EQ(chatHost.chats.size(), 2u);
    EXPECT_EQ(chatHost.chats[1].type, 73u);
    // A sender that needs words shows the usage now and the error a frame
    // later.
    manager.ExecuteChatCommand(53, {u"/report"});
    // The count is taken after the usage text has appeared, so the one extra line after the next
    // frame can only be the queued error.
    const size_t afterUsage = manager.GetSystemLines().size();
    Frames(1);
    EXPECT_EQ(manager.GetSystemLines().size(), afterUsage + 1);
    EXPECT_EQ(LastSystem(), Text("@ChatErrInvalidArguments"));
}

// --- typed lines ---------------------------------------------------------------------

TEST_F(ClientChatManagerTest, TellsAfterBlanksAreCommandsAndBlankLinesSendNothing) {
    // Leading blanks and capitals must not hide the command: the line is trimmed and the word is
    // matched in lower case. The next word becomes the addressee with its own case kept, and the
    // remaining words are joined with single blanks.
    Type(u" \t  /TELL  Vessa  meet at   the tower");
    EXPECT_TRUE(chatHost.chats.empty());
    Frames(1);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 32u);
    EXPECT_EQ(chatHost.chats[0].name, u"Vessa");
    EXPECT_EQ(chatHost.chats[0].text, u"meet at the tower");

    Type(u" \t\r\n ");
    Type(u"");
    // A tell with only a name shows its usage and sends nothing.
    Type(u"/tell Vessa");
    // Three frames give each of the lines above a chance to leave. The count stays at one, which
    // is the earlier tell.
    Frames(3);
    EXPECT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(LastSystem(), Text("@CMT_TELL_usage"));
}

TEST_F(ClientChatManagerTest, BroadcastsAreLimitedByTheSecondsClock) {
    // Each pair is a number of messages and a window in seconds. In this test the first pair
    // bounds the broadcasts of channel 7 and the second the sends of type 5.
    manager.SetRateLimits({3, 60}, {1, 60}, {3, 10});
    const int64_t times[] = {0, 1, 2, 3};
    for (const int64_t t : times) {
        now = t;
        Type(u"rally", 7);
    }
    EXPECT_EQ(chatHost.chats.size(), 3u);
    EXPECT_EQ(LastSystem(), u"Too many voice macros: 3 in 60 seconds.");
    // The first send lies exactly a window back: it no longer counts.
    now = 60;
    // At 60 the send made at 0 has left the window and those at 1 and 2 remain, so there is room
    // for a third. The attempt refused at 3 was not counted: had it been, 1, 2 and 3 would fill
    // the limit and this line would be refused too.
    Type(u"rally", 7);
    ASSERT_EQ(chatHost.chats.size(), 4u);
    EXPECT_EQ(chatHost.chats.back().type, 3u);

    // Command chat of channel 5 (type 4) is never limited; type 5 is.
    chatHost.chats.clear();
    for (int i = 0; i < 3; ++i) {
        Type(u"orders", 5);
    }
    EXPECT_EQ(chatHost.chats.size(), 3u);
    // The last argument chooses type 5 although the channel is still 2. Its limit is one in 60
    // seconds, so the second of the two is refused and the total goes from three to four.
    manager.ProcessInput(u"all zones", u"", 2, 5);
    manager.ProcessInput(u"all zones", u"", 2, 5);
    ASSERT_EQ(chatHost.chats.size(), 4u);
    EXPECT_EQ(chatHost.chats.back().type, 5u);
}

TEST_F(ClientChatManagerTest, SilenceSparesSquadPlatoonAndOutfitAndBlackOpsBroadcastAsThirtyThree) {
    objects.Initialize();
    // The avatar record has to be there before MakePlayer is called, since the player is built
    // from it. The assertion below stops the test before a null avatar is used.
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* avatar = MakePlayer(7);
    ASSERT_NE(avatar, nullptr);
    avatar->SetSilenced(600);
    ASSERT_TRUE(avatar->IsSilenced());
    struct Case {
        int32_t channel;
        uint32_t sent;  // 0: refused
    } cases[] = {{2, 0}, {7, 0}, {3, 30}, {6, 28}, {4, 27}};
    // Each row starts with an empty record, so a refused channel must show zero messages and an
    // allowed one exactly its own type: channel 3 gives 30, channel 6 gives 28 and channel 4 gives
    // 27.
    for (const Case& c : cases) {
        chatHost.chats.clear();
        Type(u"hello", c.channel);
        if (c.sent == 0) {
            EXPECT_TRUE(chatHost.chats.empty()) << c.channel;
            EXPECT_EQ(LastSystem(), Text("@silence_silenced"));
        } else {
            ASSERT_EQ(chatHost.chats.size(), 1u) << c.channel;
            EXPECT_EQ(chatHost.chats[0].type, c.sent);
        }
    }
    // Silence has to end first, because channel 7 was refused above while it lasted. The
    // privileged avatar then makes the same channel send type 33 where an ordinary one sends 3.
    avatar->SetSilenced(0);
    avatar->SetPrivileged(true);
    manager.SetRateLimits({0, 60}, {0, 60}, {0, 10});
    chatHost.chats.clear();
    // A limit of none refuses broadcasts, but the black-ops type is not one.
    Type(u"from the shadows", 7);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 33u);
}

TEST_F(ClientChatManagerTest, OutgoingTextDropsRGBCodesAndDoublesOtherBackslashes) {
    // A backslash, a hash sign and six hex digits are removed, also when two such codes follow
    // each other directly. \#3 and \#12 are too short for that and stay as typed, with a single
    // backslash. A backslash that starts no code is doubled, even as the last character of the
    // line.
    struct Case {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"\\#FF0000hi", u"hi"}, {u"\\#3x", u"\\#3x"}, {u"a\\b", u"a\\\\b"},
        {u"x\\", u"x\\\\"},      {u"\\#12", u"\\#12"}, {u"\\#00FF00\\#0000FFgo", u"go"},
    };
    for (const Case& c : cases) {
        chatHost.chats.clear();
        Type(c.in);
        ASSERT_EQ(chatHost.chats.size(), 1u);
        EXPECT_EQ(chatHost.chats[0].text, c.out);
    }
}

TEST_F(ClientChatManagerTest, LongTypedLinesAreCutAndMacroLabelsKeepThreeLetters) {
    std::u16string line = u"/tell Vessa ";
    // The line is padded to 5000 characters in all, and "/tell Vessa " takes 12 of them. The cut
    // applies to the whole line before it is split, so the text keeps the buffer size less 1 less
    // 12. The plain line further down has no command in front and keeps the buffer size less 1.
    line.append(5000 - line.size(), u'w');
    Type(line);
    Frames(1);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].text.size(), ClientChatManager::kCommandBufferSize - 1 - 12);
    chatHost.chats.clear();
    Type(std::u16string(5000, u'z'));
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].text.size(), ClientChatManager::kCommandBufferSize - 1);

    // The macro hangs on the cursor for the shortcut bar, its label cut.
    HUDDragAndDropManager& drag = *hud->GetDragAndDropManager();
    // The second word is the label and the words after it, joined with blanks, are the text. A
    // label of four letters brings the error line but does not stop the macro: ABCD becomes ABC
    // and the shortcut is still put on the cursor.
    manager.CreateMacro({u"/macro", u"ABCD", u"go", u"now"});
    EXPECT_EQ(LastSystem(), Text("@MacroErrMacroLabelTooLong"));
    ASSERT_TRUE(drag.IsShortcutDragged());
    const Shortcut& macro = drag.GetDraggedShortcut();
    EXPECT_EQ(macro.kind, 1);
    EXPECT_EQ(macro.position, 0u);
    EXPECT_EQ(macro.name, "shortcut_macro");
    EXPECT_EQ(macro.label, u"ABC");
    EXPECT_EQ(macro.text, u"go now");
    // A shortcut on the cursor is no object in hand: the next macro takes
    // its place.
    manager.CreateMacro({u"/macro", u"Hi", u"hello"});
    EXPECT_EQ(drag.GetDraggedShortcut().label, u"Hi");
    EXPECT_EQ(drag.GetDraggedShortcut().text, u"hello");
}

TEST_F(ClientChatManagerTest, TheChatLimitsAreTheGamePropertiesOwn) {
    // The manager is made before the records are read; the first typed
    // line finds them.
    objects.Initialize();
    // No limits are set by hand in this test, so the numbers expected below can only come from
    // these records. They must be added before the first typed line, which is when the manager
    // looks them up.
    objects.AddRecords({{"game_properties",
                         {{"type", "game"},
                          {"broadcast_spam_count", "2"},
                          {"broadcast_spam_seconds", "30"},
                          {"zone_spam_count", "1"},
                          {"zone_spam_seconds", "100"},
                          {"squadleader_spam_count", "4"},
                          {"squadleader_spam_seconds", "7"}}}});
    now = 0;
    // With two allowed in 30 seconds, the third of these lines is refused. All were typed at 0, so
    // at 30 both counted sends are exactly one window old and drop out together.
    for (int i = 0; i < 3; ++i) {
        Type(u"rally", 7);
    }
    EXPECT_EQ(chatHost.chats.size(), 2u);
    EXPECT_EQ(LastSystem(), u"Too many voice macros: 2 in 30 seconds.");
    now = 30;
    Type(u"rally", 7);
    EXPECT_EQ(chatHost.chats.size(), 3u);

    chatHost.chats.clear();
    // Type 5 has its own count and window, so the broadcasts before it use up nothing here. The
    // first line passes and the second is refused with the numbers 1 and 100.
    manager.ProcessInput(u"all zones", u"", 2, 5);
    manager.ProcessInput(u"all zones", u"", 2, 5);
    EXPECT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(LastSystem(), u"Too many voice macros: 1 in 100 seconds.");
    EXPECT_EQ(manager.GetBroadcastLimit().mMaxMessages, 2u);
    EXPECT_EQ(manager.GetBroadcastLimit().mWindowSeconds, 30);
}

// An engine console command of the test's own.
class ConsoleWord : public engine3d::CommandParserInterface {
public:
    ConsoleWord() { AddToken("testconsoleword", 1); }
    // The tokens are copied into strings, because the pointers belong to the parser and the test
    // looks at the words after this call has returned.
    void HandleToken(int id, int count, const char* const* tokens) override {
        (void)id;
        std::vector<std::string> words(tokens, tokens + count);
        calls.push_back(words);
    }
    std::vector<std::vector<std::string>> calls;
};

TEST_F(ClientChatManagerTest, ASlashLineWithoutAChatWordRunsOnTheEnginesConsole) {
    // A parser is made only when no global one exists. It is declared before word, so word
    // registers its token after the parser is there and is destroyed before it.
    std::unique_ptr<engine3d::CommandParser> own;
    if (engine3d::CommandParser::GetGlobal() == nullptr) {
        own = std::make_unique<engine3d::CommandParser>();
    }
    ConsoleWord word;
    const size_t shown = manager.GetSystemLines().size();
    // The slash and the blanks around words are removed and the line is lower-cased before the
    // console sees it, so Six arrives as six. A console word adds no system line of its own, which
    // is why the count below stays the same.
    Type(u"  /TestConsoleWord 5  Six");
    ASSERT_EQ(word.calls.size(), 1u);
    EXPECT_EQ(word.calls[0], (std::vector<std::string>{"testconsoleword", "5", "six"}));
    EXPECT_EQ(manager.GetSystemLines().size(), shown);
    // One typed line is one console line, whatever it holds.
    Type(u"/testconsoleword a\n/testconsoleword b");
    ASSERT_EQ(word.calls.size(), 2u);
    EXPECT_EQ(word.calls[1], (std::vector<std::string>{"testconsoleword", "a"}));
    // A word no console command takes is unknown.
    Type(u"/nosuchword at all");
    EXPECT_EQ(LastSystem(), u"Unknown command: /nosuchword at all");
    // A macro's text comes back from the server with the shortcut bar: its
    // chat commands run, the console is not reached.
    hud->GetGameHudHost().Chat().SendChatLine(u"/testconsoleword 7", 2);
    // There are still two calls. The same word that ran when it was typed is reported as unknown
    // when it comes through SendChatLine.
    EXPECT_EQ(word.calls.size(), 2u);
    EXPECT_EQ(LastSystem(), u"Unknown command: /testconsoleword 7");
    hud->GetGameHudHost().Chat().SendChatLine(u"/tell Vessa on my way", 2);
    Frames(1);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 32u);
    chatHost.chats.clear();
    // The tell was queued once. Two more frames with an emptied record show that it is not sent
    // again.
    Frames(2);
    EXPECT_TRUE(chatHost.chats.empty());
}

TEST_F(ClientChatManagerTest, OnlyTheSquadLeaderTalksOnTheSquadLeaderChannel) {
    RecordingSquadHost squadHost;
    ClientSquadHandler squads(squadHost);
    Type(u"form up", 8);
    EXPECT_TRUE(chatHost.chats.empty());
    EXPECT_EQ(LastSystem(), Text("@cmt_squadleader_notsquadleader"));
    // A member of another's squad is refused as well; its leader talks.
    AddSquadMember(squads, 5, 2000, 0, u"Vessa");
    AddSquadMember(squads, 5, RecordingSquadHost::kSelf, 1, u"Orin");
    Type(u"form up", 8);
    EXPECT_TRUE(chatHost.chats.empty());
    squads.Reset(true);
    AddSquadMember(squads, 6, RecordingSquadHost::kSelf, 0, u"Orin");
    ASSERT_TRUE(squads.IsLocalSquadLeader());
    Type(u"form up", 8);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 31u);
}

// --- incoming -------------------------------------------------------------------------

TEST_F(ClientChatManagerTest, TellsSetTheReplyNameButTheirEchoesDoNot) {
    auto tell = Incoming(32, u"Vessa", u"psst");
    manager.DisplayIncomingChat(*tell, nullptr);
    EXPECT_EQ(manager.GetReplyName(), u"Vessa");
    // Type 44 is the echo of a tell the player sent himself, so its name is the person he wrote
    // to. Taking it over would make a reply go to the wrong person, and Vessa must remain.
    auto echo = Incoming(44, u"Orin", u"psst back");
    manager.DisplayIncomingChat(*echo, nullptr);
    EXPECT_EQ(manager.GetReplyName(), u"Vessa");
    const std::u16string& line = manager.GetChatLines().back();
    // A displayed line starts with a backslash and the colour string of its chat type, here colour
    // 3. The prefix, the sender, a colon and the text follow.
    EXPECT_EQ(line.rfind(u"\\" + ColorManager::Instance().GetColorString(3), 0), 0u);
    EXPECT_EQ(Body(line), Text("@chat_prefix_tellecho") + u" Orin: psst back");
}

TEST_F(ClientChatManagerTest, PaletteCodesFollowTheColourOptionAndFilteredWordsAreMasked) {
    // A digit after \# is added to colour 36, so \#3 gives 36 + 3 = 39, while z gives 36 itself.
    // With colours switched off the code is dropped and the words stay. A blank or the end of the
    // text makes no code, so there the backslash is doubled to be shown as a plain character.
    struct Case {
        bool colours;
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {true, u"\\#3red", u"\\" + ColorManager::Instance().GetColorString(39) + u"red"},
        {false, u"\\#3red", u"red"},
        {true, u"\\#zed", u"\\" + ColorManager::Instance().GetColorString(36) + u"ed"},
        {true, u"\\# a", u"\\\\# a"},
        {true, u"end\\#", u"end\\\\#"},
    };
    for (const Case& c : cases) {
        Settings::GetInstance().SetBool("game chat colors", c.colours);
        // The conversion changes the string in place, so each row works on a copy.
        std::u16string text = c.in;
        ClientChatManager::ConvertColourCodes(text);
        EXPECT_EQ(text, c.out);
    }
    // The word list is UTF-16 with a byte order mark, low byte first. The length of 6 must be
    // given, because the text holds zero bytes and a constructor without a length would stop after
    // the first letter.
    const std::string words = std::string("\xFF\xFE") + std::string("b\0a\0d\0", 6);
    ChatFilter::Get().LoadFromBytes(reinterpret_cast<const uint8_t*>(words.data()), words.size());
    auto broadcast = Incoming(3, u"Orin", u"a bad day");
    manager.DisplayIncomingChat(*broadcast, nullptr);
    const std::u16string body = Body(manager.GetChatLines().back());
    const std::u16string head = Text("@chat_prefix_broadcast") + u" Orin: a ";
    // "bad day" is seven characters long, so masking must keep the length. Which symbol replaces
    // each letter is left open: the loop accepts any of the listed ones.
    ASSERT_EQ(body.size(), head.size() + 7);
    for (size_t i = head.size(); i < head.size() + 3; ++i) {
        EXPECT_NE(std::u16string(u"!@#$%&").find(body[i]), std::u16string::npos) << i;
    }
    EXPECT_EQ(body.substr(head.size() + 3), u" day");
    // The filter is reached through a shared accessor, so the word is removed again before other
    // tests display text.
    ChatFilter::Get().Clear();
}

TEST_F(ClientChatManagerTest, ShowDamageFlipsOnlyFromTheServerAndServerTextIsNeverAFormat) {
    HUDGameHudHost& hudHost = hud->GetGameHudHost();
    // One message is displayed twice to show that 192 flips the setting and carries no value of
    // its own. Damage lines are on at the start, so the first pass turns them off.
    auto toggle = Incoming(192, u"", u"");
    manager.DisplayIncomingChat(*toggle, nullptr);
    EXPECT_EQ(LastSystem(), Text("@showdamage_off"));
    EXPECT_FALSE(hudHost.Chat().AreDamageLinesShown());
    manager.DisplayIncomingChat(*toggle, nullptr);
    EXPECT_EQ(LastSystem(), Text("@showdamage_on"));
    EXPECT_TRUE(hudHost.Chat().AreDamageLinesShown());

    // The manager's own message looped back by the session commands
    // nothing: a local type-0 line and a queued 192 that no server sent.
    const size_t shown = manager.GetSystemLines().size();
    auto local = Incoming(192, u"", u"");
    // The second argument says whether the message came from the server. With false, type 192 must
    // neither flip the setting nor add a line. The same holds for 69 below, which has no
    // expectation of its own: the test simply has to go on.
    manager.DisplayChatMessage(*local, false, nullptr);
    EXPECT_TRUE(hudHost.Chat().AreDamageLinesShown());
    EXPECT_EQ(manager.GetSystemLines().size(), shown);
    auto exit = Incoming(69, u"", u"bye");
    manager.DisplayChatMessage(*exit, false, nullptr);

    // Row 45 formats the sender's name into a text of our own table only.
    auto hostile = Incoming(45, u"Orin", u"%s%n%d");
    manager.DisplayIncomingChat(*hostile, nullptr);
    EXPECT_EQ(Body(manager.GetChatLines().back()), u"%s%n%d");
    AddStrings("@ChatTestJoined=%s joined.\n");
    // Text that starts with @ and is found in the table is replaced by its entry, and the sender's
    // name then fills the %s. The raw "%s%n%d" above is no table key and is shown letter by
    // letter.
    auto own = Incoming(45, u"Orin", u"@ChatTestJoined");
    manager.DisplayIncomingChat(*own, nullptr);
    EXPECT_EQ(Body(manager.GetChatLines().back()), u"Orin joined.");
    for (const uint32_t type : {227u, 99u}) {
        auto line = Incoming(type, u"Orin", u"%s%n%d");
        manager.DisplayIncomingChat(*line, nullptr);
        EXPECT_EQ(LastSystem(), u"%s%n%d") << type;
    }
}

TEST_F(ClientChatManagerTest, TheLocationCommandNamesTheZoneAndTheWholeCoordinates) {
    // Without a player there is nowhere to tell.
    const size_t before = manager.GetSystemLines().size();
    manager.ExecuteChatCommand(243, {u"/loc"});
    EXPECT_EQ(manager.GetSystemLines().size(), before);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* avatar = MakePlayer(7);
    ASSERT_NE(avatar, nullptr);
    // The coordinates are rounded and not cut off: 10.4 becomes 10, 20.6 becomes 21 and -3.0
    // becomes -3.
    avatar->SetPosition(Vector3d(10.4f, 20.6f, -3.0f));
    manager.ExecuteChatCommand(243, {u"/loc"});
    const std::u16string line = LastSystem();
    // The length is checked first so that the size less 13 below cannot wrap around. The start has
    // 11 characters and the end 13; the zone name between them is left unchecked.
    ASSERT_GE(line.size(), 20u);
    EXPECT_EQ(line.substr(0, 11), u"You are in ");
    EXPECT_EQ(line.substr(line.size() - 13), u" at 10 21 -3.");
}

TEST_F(ClientChatManagerTest, AKillLineColoursEachSideByEmpireAndASuicideShowsTheVictimOnly) {
    HUDInterface& sessions = hud->GetSessionReceiver();
    // The message is filled once and then changed step by step, so each later case differs from
    // the previous one just in the fields set before it. Empire 0 is shown in DE4E4E, 1 in 6572D6
    // and 3 in white, and a marked victim stands in brackets.
    DestroyDisplayMessage kill;
    kill.mKillerName = u"Orin";
    kill.mKillerCharacterId = 1;
    kill.mKillerEmpire = 0;
    kill.mKillerClassId = 5;
    kill.mVictimName = u"Vessa";
    kill.mVictimCharacterId = 2;
    kill.mVictimEmpire = 1;
    kill.mVictimMarked = 1;
    sessions.ShowDestroyDisplay(kill);
    // A weapon without a picture of its own: the sample chat font's
    // picture of a death without a weapon.
    EXPECT_EQ(LastSystem(), u"\\#DE4E4EOrin \uE002 \\#6572D6[Vessa]");
    // The same character on both sides is a suicide; so is no killer type.
    kill.mKillerCharacterId = 2;
    // The character ids decide, not the names: Orin and Vessa still differ here, yet the killer is
    // left out. The picture then takes the victim's colour.
    sessions.ShowDestroyDisplay(kill);
    EXPECT_EQ(LastSystem(), u"\\#6572D6\uE002 \\#6572D6[Vessa]");
    kill.mKillerCharacterId = 1;
    kill.mKillerClassId = 0;
    kill.mVictimEmpire = 3;
    kill.mVictimMarked = 0;
    sessions.ShowDestroyDisplay(kill);
    EXPECT_EQ(LastSystem(), u"\\#FFFFFF\uE002 \\#FFFFFFVessa");
    // A name that looks like a key is shown as it is.
    kill.mVictimName = u"@CMT_TELL_cmd";
    sessions.ShowDestroyDisplay(kill);
    EXPECT_EQ(LastSystem(), u"\\#FFFFFF\uE002 \\#FFFFFF@CMT_TELL_cmd");
}

TEST_F(ClientChatManagerTest, NotesRecallsAndServerNoticesOpenTheirDialogs) {
    hudPage->SetVisible(true);
    // A note: the module's dialog with header, sender and footer, and a line.
    auto note = Incoming(41, u"Vessa", u"read this");
    manager.DisplayIncomingChat(*note, nullptr);
    EXPECT_EQ(ui->GetLastMessage(), "A note from Vessa:\nread this");
    EXPECT_EQ(Body(manager.GetChatLines().back()), u"[Note] Vessa: read this");
    // A recall's answer: the HUD's own dialog, no chat line.
    const size_t systemLines = manager.GetSystemLines().size();
    const size_t chatLines = manager.GetChatLines().size();
    auto recall = Incoming(48, u"", u"Back to base");
    manager.DisplayIncomingChat(*recall, nullptr);
    ASSERT_NE(hud->GetMessageDialog(), nullptr);
    ASSERT_NE(hud->GetMessageDialog()->GetText(), nullptr);
    EXPECT_EQ(hud->GetMessageDialog()->GetText()->GetLocalText(), u"Back to base");
    EXPECT_EQ(manager.GetSystemLines().size(), systemLines);
    EXPECT_EQ(manager.GetChatLines().size(), chatLines);
    // A locked notice: the module's dialog and a system line.
    auto locked = Incoming(71, u"", u"The world closes soon.");
    manager.DisplayIncomingChat(*locked, nullptr);
    EXPECT_EQ(ui->GetLastMessage(), "The world closes soon.");
    EXPECT_EQ(LastSystem(), u"The world closes soon.");
    // An outfit notice needs an outfit: without one nothing shows.
    auto outfit = Incoming(232, u"", u"@CMT_TELL_cmd");
    manager.DisplayIncomingChat(*outfit, nullptr);
    // The last system line is still the earlier notice, which shows that the outfit notice added
    // none.
    EXPECT_EQ(LastSystem(), u"The world closes soon.");
}

TEST_F(ClientChatManagerTest, TheSessionsOfflineLoopBackNeverCommands) {
    // A world session that is not connected shows what it is given at once,
    // through the same receiver the server's messages take.
    struct SessionHost : ChatHost {
        KorvaneComm* GetWorldSession() override { return &comm; }
        KorvaneComm comm;
    } offline;
    SessionReceivers receivers;
    receivers.hud = &hud->GetSessionReceiver();
    // The receivers must be in place before anything is sent, since an unconnected session hands
    // each message straight back through them.
    offline.comm.SetReceivers(receivers);
    game->SetHost(&offline);
    ClientChatManager::SetGMClient(true);
    const size_t shown = manager.GetSystemLines().size();
    // As a game master the player may issue both commands, so they pass the permission check and
    // are queued. The frame after each one sends it into the loop back, where it arrives as the
    // client's own message and is not obeyed.
    for (const int32_t type : {192, 69}) {
        manager.ExecuteChatCommand(type, {u"/command", u"now"});
        Frames(1);
    }
    EXPECT_TRUE(hud->AreDamageLinesShown());
    EXPECT_EQ(manager.GetSystemLines().size(), shown);
    // Typed chat loops back as a line all the same.
    Type(u"anyone?");
    EXPECT_EQ(Body(manager.GetChatLines().back()), u"anyone?");
    // The same type from the session's receive path is obeyed.
    auto fromServer = Incoming(192, u"", u"");
    // The call goes through the interface the session uses. That route counts as coming from the
    // server, so type 192 takes effect here.
    static_cast<HUDInterface&>(hud->GetSessionReceiver()).DisplayIncomingChat(*fromServer);
    EXPECT_FALSE(hud->AreDamageLinesShown());
    // offline is a local object that ends with this test, while game lives on, so the fixture's
    // host has to be put back first.
    game->SetHost(&chatHost);
}

TEST_F(ClientChatManagerTest, ChatThroughTheSocialRouterReachesTheManagerFirst) {
    // The game's side effects see the line already shown.
    struct Game : SocialGameInterface {
        explicit Game(const ClientChatManager& chat) : chat(chat) {}
        void OnChat(const ChatMsg& message) override {
            // The check runs inside the callback, because after Handle returns both receivers have
            // been called and their order can no longer be seen. The empty test protects back().
            shownBefore.push_back(!chat.GetChatLines().empty() &&
                                  chat.GetChatLines().back().find(ChatWideText(message)) !=
                                      std::u16string::npos);
        }
        const ClientChatManager& chat;
        std::vector<bool> shownBefore;
    } sideEffects(manager);
    SocialMessageRouter router;
    SocialReceivers receivers;
    receivers.chat = &hud->GetSessionReceiver();
    receivers.game = &sideEffects;
    router.SetReceivers(receivers);
    auto message = Incoming(26, u"Orin", u"over here");
    router.Handle(*message);
    ASSERT_FALSE(manager.GetChatLines().empty());
    EXPECT_EQ(Body(manager.GetChatLines().back()), u"Orin: over here");
    EXPECT_EQ(sideEffects.shownBefore, std::vector<bool>{true});
}

// --- the log and the filter -------------------------------------------------------------

class ChatLogTest : public ClientChatManagerTest {
protected:
    // The old directory is saved before the body changes it. The log file has a relative name, so
    // moving into the test folder keeps each log there. A fixed UTC zone makes the expected time
    // stamps the same on every machine.
    ChatLogTest() : mOld(std::filesystem::current_path()) {
        std::filesystem::current_path(folder.Path());
        const char* tz = std::getenv("TZ");
        if (tz != nullptr) {
            // The value is copied before setenv runs, because the pointer from getenv may no
            // longer be valid afterwards. mHadTz tells a variable that was not set from one that
            // was set but empty, and the destructor needs that difference.
            mTz = tz;
            mHadTz = true;
        }
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~ChatLogTest() override {
        // The process leaves the test folder here, before the base fixture that owns the folder is
        // destroyed.
        std::filesystem::current_path(mOld);
        if (mHadTz) {
            ::setenv("TZ", mTz.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    static std::string Read() {
        // The file is read as raw bytes so that the UTF-8 sequences can be compared exactly. A
        // missing file gives an empty string.
        std::ifstream in(ClientChatManager::kLogFileName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path mOld;
    std::string mTz;
    bool mHadTz = false;
};

TEST_F(ChatLogTest, ChatLinesAreLoggedAsUtf8AndOtherLinesAreNot) {
    GameClock::Get()->wallSeconds = 0;
    manager.HandleLoggingCommand({u"/chatlog"});
    ASSERT_TRUE(manager.IsLogging());
    // The second character lies outside the basic plane and is a surrogate pair in UTF-16. The log
    // must join the pair into the four bytes F0 9F 98 80 and not encode each half by itself.
    auto open = Incoming(26, u"Orin", u"caf\u00e9 \U0001F600");
    manager.DisplayIncomingChat(*open, nullptr);
    manager.DisplaySystemText(u"a system line");
    auto unknown = Incoming(230, u"", u"mounted");
    manager.DisplayIncomingChat(*unknown, nullptr);
    const std::string expected = "01/01/1970 12:00:00  : Orin: caf\xC3\xA9 \xF0\x9F\x98\x80\n";
    // The log is read while it is still switched on, so each line must have reached the file by
    // the time the display call returns. Midnight appears as 12:00:00 on the log's clock.
    EXPECT_EQ(Read(), expected);
    struct stat info {};
    ASSERT_EQ(::stat(ClientChatManager::kLogFileName, &info), 0);
    // The mask removes the file type bits from the mode. What remains must be read and write for
    // the owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Off closes the file; on again appends.
    manager.HandleLoggingCommand({u"/chatlog"});
    EXPECT_FALSE(manager.IsLogging());
    manager.DisplayIncomingChat(*open, nullptr);
    // The bare command flips the state, while an added word sets it directly. The line shown while
    // the log was off is missing from the file, so only the line with second 1 follows the first.
    manager.HandleLoggingCommand({u"/chatlog", Text("@ToggleOn")});
    GameClock::Get()->wallSeconds = 1;
    manager.DisplayIncomingChat(*open, nullptr);
    EXPECT_EQ(Read(), expected + "01/01/1970 12:00:01  : Orin: caf\xC3\xA9 \xF0\x9F\x98\x80\n");
}

TEST_F(ChatLogTest, ALinkInPlaceOfTheLogIsRefused) {
    // The link stands under the log's name and points to a file that does not exist. Opening the
    // log through it would create that file, so its absence shows that the link was not followed.
    std::filesystem::create_symlink(folder.Path() + "/elsewhere", ClientChatManager::kLogFileName);
    manager.SetLogging(true);
    auto open = Incoming(26, u"Orin", u"hi");
    manager.DisplayIncomingChat(*open, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/elsewhere"));
    // Chat goes on without the log.
    EXPECT_EQ(Body(manager.GetChatLines().back()), u"Orin: hi");
}

TEST_F(ClientChatManagerTest, TheFilterCommandFlipsAndReportsTheMainWindowsChannels) {
    ChatOverlay* main = manager.GetPrimaryWindow();
    ASSERT_NE(main, nullptr);
    main->SetChannel(3, false);
    main->SetFilterEntry(4, false);
    ASSERT_TRUE(manager.IsChatFilterOn());
    // The window reports its own changes; the command's report follows.
    const size_t before = chatHost.filters.size();
    manager.HandleChatFilterCommand({u"/filter"});
    EXPECT_FALSE(manager.IsChatFilterOn());
    EXPECT_EQ(LastSystem(), Text("@chatfilter_off"));
    ASSERT_EQ(chatHost.filters.size(), before + 1);
    // Channel 3 and flag 0, for the filter being off, give 30. The mask below has all nine entries
    // except number 4, which was switched off above.
    EXPECT_EQ(chatHost.filters.back(), 30u);
    EXPECT_EQ(chatHost.filterBits.back(), 511u & ~(1u << 4));

    // The server's settings come back to the manager and the main window.
    SetChatFilterMessage reply(6, 1);
    // The even entries 0, 2, 4, 6 and 8 are on, giving 1 + 4 + 16 + 64 + 256 = 341, or 0x155.
    for (int i = 0; i < SetChatFilterMessage::kFilterCount; ++i) {
        reply.SetFilter(i, i % 2 == 0);
    }
    static_cast<SocialDisplayInterface&>(hud->GetSessionReceiver()).SetChatFilter(reply);
    EXPECT_TRUE(manager.IsChatFilterOn());
    EXPECT_EQ(main->GetChannel(), 6);
    EXPECT_EQ(main->GetFilterMask(), 0x155u);
}

TEST_F(ClientChatManagerTest, AGameMastersLoginMakesHimAnonymousThroughTheHud) {
    HUDInterface& sessions = hud->GetSessionReceiver();
    // An ordinary client has no anonymity to report.
    const size_t before = manager.GetSystemLines().size();
    sessions.ReportGMLogin(true);
    Frames(1);
    EXPECT_EQ(manager.GetSystemLines().size(), before);
    EXPECT_TRUE(chatHost.chats.empty());
    ClientChatManager::SetGMClient(true);
    // The line is shown at once, but the message to the server goes through the queue and needs
    // the next frame.
    sessions.ReportGMLogin(true);
    EXPECT_EQ(LastSystem(), Text("@AnonymousEnabled"));
    Frames(1);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 67u);
    EXPECT_EQ(chatHost.chats[0].text, u"on");
}

// --- the window set -------------------------------------------------------------------------

TEST_F(ClientChatManagerTest, ClosingAnExtraWindowKeepsTheOthersInOrder) {
    ChatOverlay* a = manager.AddChatWindow();
    ChatOverlay* b = manager.AddChatWindow();
    ChatOverlay* c = manager.AddChatWindow();
    ASSERT_NE(c, nullptr);
    // The count covers the extra windows alone, while the index runs over the main window too: it
    // is 0 and the extras start at 1. A null window has index -1.
    EXPECT_EQ(manager.GetWindowCount(), 3);
    EXPECT_EQ(manager.GetChatWindowIndex(manager.GetPrimaryWindow()), 0);
    EXPECT_EQ(manager.GetChatWindowIndex(a), 1);
    EXPECT_EQ(manager.GetChatWindowIndex(c), 3);
    EXPECT_EQ(manager.GetChatWindowIndex(nullptr), -1);
    // The second call finds b no longer in the list and returns false; the pointer is just
    // compared. After this c moves from index 3 to 2, so an index must not be kept across a
    // removal.
    EXPECT_TRUE(manager.RemoveChatWindow(b));
    EXPECT_FALSE(manager.RemoveChatWindow(b));
    EXPECT_EQ(manager.GetWindowCount(), 2);
    ASSERT_EQ(manager.GetExtraChatWindows().size(), 2u);
    EXPECT_EQ(manager.GetExtraChatWindows()[0].get(), a);
    EXPECT_EQ(manager.GetExtraChatWindows()[1].get(), c);
    EXPECT_EQ(manager.GetChatWindowIndex(c), 2);
    // Lines reach every window that is left.
    manager.DisplaySystemText(u"to all");
    auto open = Incoming(26, u"Orin", u"seen twice");
    manager.DisplayIncomingChat(*open, nullptr);
    // Two lines were displayed but one is stored: the system line does not count among the stored
    // lines of an extra window.
    EXPECT_EQ(a->GetStoredCount(), 1u);
    EXPECT_EQ(c->GetStoredCount(), 1u);
}

TEST_F(ClientChatManagerTest, ExtraWindowsComeBackAtTheirPlacesAfterARestart) {
    ChatOverlay* a = manager.AddChatWindow();
    ChatOverlay* b = manager.AddChatWindow();
    ASSERT_NE(b, nullptr);
    a->GetWidget()->SetLocation(UIPoint(100, 120));
    a->SetPersistent(true);
    b->GetWidget()->SetLocation(UIPoint(300, 320));
    b->SetPersistent(true);
    // The page is detached before the manager is destroyed and attached again afterwards, which
    // builds the windows anew. The pointers a and b and the fixture's manager reference belong to
    // the old instance, so everything below uses restarted.
    hud->DetachPage();
    ClientChatManager::DestroyInstance();
    hud->AttachPage(hudPage);
    ClientChatManager& restarted = ClientChatManager::Instance();
    ASSERT_EQ(restarted.GetExtraChatWindows().size(), 2u);
    EXPECT_EQ(restarted.GetExtraChatWindows()[0]->GetWidget()->GetLocation(), UIPoint(100, 120));
    EXPECT_EQ(restarted.GetExtraChatWindows()[1]->GetWidget()->GetLocation(), UIPoint(300, 320));
}

TEST_F(ClientChatManagerTest, ALineTypedInTheMainWindowGoesOutAndClosesTheInput) {
    ChatOverlay* main = manager.GetPrimaryWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->GetInput(), nullptr);
    hudPage->SetVisible(true);
    hud->OpenChatInput(0);
    EXPECT_TRUE(main->IsInputOpen());
    EXPECT_TRUE(manager.IsChatInputActive());
    // The leading blanks must be gone from the sent text. The Return key is delivered straight to
    // the window's message handler, and the line leaves without a frame.
    main->GetInput()->SetLocalText(u"  over the ridge");
    UIMessage enter;
    enter.kind = UIMessage::KeyDown;
    enter.key = ChatOverlay::kKeyReturn;
    (void)main->OnMessage(main->GetInput(), enter);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 26u);
    EXPECT_EQ(chatHost.chats[0].text, u"over the ridge");
    EXPECT_FALSE(main->IsInputOpen());
    EXPECT_FALSE(manager.HasOpenChatInput());

    // A reply without a name goes to the last tell's sender.
    auto tell = Incoming(32, u"Vessa", u"psst");
    manager.DisplayIncomingChat(*tell, nullptr);
    manager.StartTell(nullptr);
    EXPECT_TRUE(main->IsInputOpen());
    // The input is filled with the tell command, the name and a closing blank, so the player can
    // go on with the text at once.
    EXPECT_EQ(main->GetInput()->GetLocalText(), Text("@CMT_TELL_cmd") + u" Vessa ");
}

TEST_F(ClientChatManagerTest, WithTheMapOpenTheToggleShowsAndHidesOnlyTheMapChat) {
    hudPage->SetVisible(true);
    ChatOverlay* extra = manager.AddChatWindow();
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(manager.GetMapChatWindow(), nullptr);
    (void)manager.GetPrimaryWindow()->SetVisible(true);
    HUDWindow* map = hud->GetWindow(HUDRole::kOverheadMap);
    ASSERT_NE(map, nullptr);
    (void)map->SetVisible(true);
    ASSERT_TRUE(hud->IsOverheadMapOpen());
    // While the map is open the toggle works on the map chat alone: the first call shows it and
    // the second hides it. The main and extra windows keep their state through both.
    for (const bool shown : {true, false}) {
        manager.ToggleChatWindows();
        EXPECT_EQ(manager.GetMapChatWindow()->IsVisible(), shown);
        EXPECT_TRUE(manager.GetPrimaryWindow()->IsWidgetVisible());
        EXPECT_TRUE(extra->IsWidgetVisible());
    }
    map->Hide();
    manager.ToggleChatWindows();
    EXPECT_FALSE(manager.GetPrimaryWindow()->IsWidgetVisible());
    EXPECT_FALSE(extra->IsWidgetVisible());
    EXPECT_FALSE(manager.GetMapChatWindow()->IsVisible());
    manager.ToggleChatWindows();
    EXPECT_TRUE(manager.GetPrimaryWindow()->IsWidgetVisible());
    EXPECT_TRUE(extra->IsWidgetVisible());
}

TEST_F(ClientChatManagerTest, WhileTheMapShowsItsChatWindowTypingAndLinesGoThere) {
    hudPage->SetVisible(true);
    ChatOverlay* main = manager.GetPrimaryWindow();
    ChatOverlayMap* map = manager.GetMapChatWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->GetInput(), nullptr);
    // The map window sends on the main window's channel.
    main->SetChannel(5, false);
    // The map window has no channel setting of its own to keep in step. It answers with the main
    // window's channel, and the second change shows that it follows each time.
    EXPECT_EQ(map->GetChannel(), 5);
    main->SetChannel(2, false);
    EXPECT_EQ(map->GetChannel(), 2);
    // Hidden, the map window takes nothing: the main window types.
    hud->OpenChatInput(0);
    EXPECT_TRUE(main->IsInputOpen());
    EXPECT_FALSE(map->IsInputOpen());
    hud->CloseChatInput();
    EXPECT_FALSE(main->IsInputOpen());
    hud->ShowOverheadMap();
    ASSERT_TRUE(manager.IsMapChatInUse());
    hud->OpenChatInput(1);
    EXPECT_TRUE(map->IsInputOpen());
    EXPECT_FALSE(main->IsInputOpen());
    // The argument 1 opens the input with a slash already typed. GetInputText reads from whichever
    // window is in use, here the one on the map.
    EXPECT_EQ(manager.GetInputText(), u"/");
    map->GetInput()->SetLocalText(u"on the map");
    UIMessage enter;
    enter.kind = UIMessage::KeyDown;
    enter.key = ChatOverlay::kKeyReturn;
    (void)map->OnMessage(map->GetInput(), enter);
    manager.Update(0.0f);
    ASSERT_EQ(chatHost.chats.size(), 1u);
    EXPECT_EQ(chatHost.chats[0].type, 26u);
    EXPECT_EQ(chatHost.chats[0].text, u"on the map");
    EXPECT_FALSE(map->IsInputOpen());
    // A reply goes to the map window too.
    auto tell = Incoming(32, u"Vessa", u"psst");
    manager.DisplayIncomingChat(*tell, nullptr);
    manager.StartTell(nullptr);
    EXPECT_TRUE(map->IsInputOpen());
    EXPECT_EQ(map->GetInput()->GetLocalText(), Text("@CMT_TELL_cmd") + u" Vessa ");
    hud->CloseChatInput();
    EXPECT_FALSE(map->IsInputOpen());
    // Every line reaches it, shown or not.
    EXPECT_EQ(map->GetStoredCount(), 1u);
    hud->HideOverheadMap();
    EXPECT_FALSE(manager.IsMapChatInUse());
    auto open = Incoming(26, u"Orin", u"while hidden");
    manager.DisplayIncomingChat(*open, nullptr);
    // The tell was the first stored line and this is the second, so the window goes on collecting
    // while it is hidden and misses nothing when the map opens again.
    EXPECT_EQ(map->GetStoredCount(), 2u);
}

TEST_F(ClientChatManagerTest, TheLookingForSquadBoxMarksThePlayerAndFollowsHisState) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* avatar = MakePlayer(7);
    ASSERT_NE(avatar, nullptr);
    ChatOverlay* main = manager.GetPrimaryWindow();
    ASSERT_NE(main, nullptr);
    UICheckbox* box = main->GetLFSCheck();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsChecked());
    // A click is imitated in two steps: the widget changes its state first, then the window is
    // told and passes the new state on to the avatar.
    box->SetChecked(true);
    main->OnCheckboxPressed(box);
    EXPECT_EQ(avatar->GetSearchState(), 1);
    EXPECT_TRUE(box->IsChecked());
    box->SetChecked(false);
    main->OnCheckboxPressed(box);
    EXPECT_EQ(avatar->GetSearchState(), 0);
    EXPECT_FALSE(box->IsChecked());
    // The server's word on the state moves the box; so does losing the player.
    avatar->SetSearchState(1, false);
    EXPECT_TRUE(box->IsChecked());
    // The active-item strip's box follows, its tooltip saying what a player
    // outside a squad looks for.
    auto* strip = hud->GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
    ASSERT_NE(strip, nullptr);
    // The cast relies on the lookup, which asks for this path with the checkbox type. The pointer
    // is checked below before it is used.
    auto* stripBox = static_cast<UICheckbox*>(
        strip->GetWidget()->GetObjectFromPathTyped("Control.LFSCheckbox", UITypeId::Checkbox));
    ASSERT_NE(stripBox, nullptr);
    EXPECT_TRUE(stripBox->IsChecked());
    EXPECT_EQ(stripBox->GetTooltip(), Text("@ChatLFSTooltip"));
    game->SetPlayerObject(nullptr, 0, 0);
    EXPECT_FALSE(box->IsChecked());
}

TEST_F(ClientChatManagerTest, TheOptionsWindowAsksBeforeDroppingChangesAndAppliesOnSave) {
    hudPage->SetVisible(true);
    ChatOverlay* main = manager.GetPrimaryWindow();
    ASSERT_NE(main, nullptr);
    main->OnButtonPressed(main->GetOptionsButton());
    auto* options = dynamic_cast<HUDChatOptions*>(hud->GetWindow(HUDRole::kChatOptions));
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->IsTarget(main));
    EXPECT_TRUE(options->IsWidgetVisible());
    UIWidget* page = options->GetWidget();
    auto* receive = static_cast<UIListbox*>(
        page->GetObjectFromPathTyped("ReceivePage.ReceiveList", UITypeId::Listbox));
    auto* send = static_cast<UIListbox*>(
        page->GetObjectFromPathTyped("SendPage.SendList", UITypeId::Listbox));
    auto* name = static_cast<UITextbox*>(
        page->GetObjectFromPathTyped("SendPage.SendPlayerName", UITypeId::Textbox));
    auto* close =
        static_cast<UIButton*>(page->GetObjectFromPathTyped("CloseButton", UITypeId::Button));
    ASSERT_TRUE(receive != nullptr && send != nullptr && name != nullptr && close != nullptr);
    ASSERT_NE(receive->GetDataSource(), nullptr);
    ASSERT_NE(send->GetDataSource(), nullptr);
    EXPECT_FALSE(name->IsEnabled());

    // A receive kind switched off, then the change dropped at the question.
    receive->SetSelectedItemIndex(3);
    // Selecting a row flips that kind in the options window's own copy. The chat window is not
    // touched until the changes are saved.
    options->OnListboxSelect(receive);
    EXPECT_FALSE(options->GetEditedReceive(3));
    EXPECT_TRUE(options->IsModified());
    // With changes pending, the close button puts up the question and does not close yet. Cancel
    // then closes the window and throws the edits away, so the main window still receives every
    // kind.
    options->OnButtonPressed(close);
    HUDDialog* question = options->GetSaveQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetText()->GetLocalText(), Text("@SaveOptionsOnExit"));
    question->OnButtonPressed(question->GetCancelButton());
    EXPECT_FALSE(options->IsWidgetVisible());
    EXPECT_EQ(main->GetFilterMask(), ChatOverlay::kAllFilters);

    // The tell channel enables the name; saving applies channel and kinds.
    main->OnButtonPressed(main->GetOptionsButton());
    // Kind 3 is flipped again after reopening and ends up off. This works only because the dropped
    // edit was forgotten: had it been kept, the second flip would have switched the kind back on.
    receive->SetSelectedItemIndex(3);
    options->OnListboxSelect(receive);
    // Rows and channel numbers differ by one here: row 0 of the send list is channel 1, the tell
    // channel.
    send->SetSelectedItemIndex(0);
    options->OnListboxSelect(send);
    EXPECT_EQ(options->GetEditedChannel(), 1);
    EXPECT_TRUE(name->IsEnabled());
    name->SetLocalText(u"Vessa");
    options->OnButtonPressed(close);
    question = options->GetSaveQuestion();
    ASSERT_NE(question, nullptr);
    question->OnButtonPressed(question->GetOKButton());
    EXPECT_FALSE(options->IsWidgetVisible());
    EXPECT_EQ(main->GetChannel(), 1);
    EXPECT_EQ(main->GetTellTarget(), u"Vessa");
    EXPECT_EQ(main->GetFilterMask(), ChatOverlay::kAllFilters & ~(1u << 3));
    // Closing without a change asks nothing.
    main->OnButtonPressed(main->GetOptionsButton());
    options->OnButtonPressed(close);
    EXPECT_EQ(options->GetSaveQuestion(), nullptr);
    EXPECT_FALSE(options->IsWidgetVisible());
}

TEST_F(ChatLogTest, LinksAndSnoopWindowsAreFoundByName) {
    struct Case {
        std::u16string link;
        int32_t kind;
        std::u16string rest;
    } cases[] = {{u"", 0, u""},
                 {u"p", 1, u""},
                 {u"pVessa", 1, u"Vessa"},
                 {u"oRed", 2, u"Red"},
                 {u"xY", 0, u"Y"}};
    for (const Case& c : cases) {
        // The string starts with other text so that a call that left it alone would be noticed.
        // The first letter picks the kind and is removed even when it is unknown, so xY gives kind
        // 0 and Y; an empty link clears the string.
        std::u16string rest = u"old";
        EXPECT_EQ(ClientChatManager::ParseChatLink(c.link, rest), c.kind);
        EXPECT_EQ(rest, c.rest);
    }
    SnoopOverlay* first = manager.GetSnoopWindow(u"Orin");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.GetSnoopWindow(u"Orin"), first);
    EXPECT_EQ(manager.GetSnoopWindowCount(), 1u);
    // A watched player's tell shows in his window and changes nothing here.
    SnoopMsg relayed;
    relayed.mChatType = 32;
    relayed.mName = u"Vessa";
    relayed.SetWideText(u"secret");
    // The extra text names the watched player and so picks the window, while mName remains the
    // sender of the tell. A normal tell would set the reply name to Vessa; this one must not.
    relayed.SetExtraText(u"Orin");
    manager.DisplayIncomingChat(relayed, nullptr);
    EXPECT_EQ(manager.GetSnoopWindowCount(), 1u);
    EXPECT_TRUE(manager.GetReplyName().empty());
    EXPECT_TRUE(manager.GetChatLines().empty());
    // The window shows the line the tell's row makes: its colour, prefix,
    // sender and text.
    std::u16string tellLine;
    manager.FormatChatLine(3, "@chat_prefix_tell", u"Vessa", u"secret", tellLine);
    EXPECT_EQ(first->GetText()->GetLocalText(), tellLine + u"\n");
}

TEST_F(ChatLogTest, SnoopLinesAreTheRowsLinesWithoutTheRowsActs) {
    SnoopOverlay* window = manager.GetSnoopWindow(u"Orin");
    ASSERT_NE(window, nullptr);
    const std::u16string system = u"\\" + ColorManager::Instance().GetColorString(0);
    const std::u16string outfit = u"\\" + ColorManager::Instance().GetColorString(6);
    struct Case {
        uint32_t type;
        std::u16string text;
        std::u16string shown;  // empty: no line
    } cases[] = {
        {231, u"@chat_prefix_outfit", outfit + Text("@chat_prefix_outfit")},
        {224, u"a line", system + u"a line"},
        // The watched player's own client would end, save his layout or
        // change motion; here nothing happens and nothing shows.
        {69, u"", u""},
        {94, u"layout", u""},
        {128, u"on", u""},
        {192, u"", u""},
        {47, u"@chat_prefix_outfit", u""},
    };
    const size_t systemLines = manager.GetSystemLines().size();
    for (const Case& c : cases) {
        // The window's text keeps growing, so the old text is saved for each row and only what was
        // added is compared. An added line ends with a line break, and a row without a line must
        // add nothing at all.
        const std::u16string before = window->GetText()->GetLocalText();
        SnoopMsg relayed;
        relayed.mChatType = c.type;
        // No extra text is set here, yet the lines land in Orin's window, whose name the message
        // carries as its sender.
        relayed.mName = u"Orin";
        relayed.SetWideText(c.text);
        manager.DisplayIncomingChat(relayed, nullptr);
        const std::u16string added = window->GetText()->GetLocalText().substr(before.size());
        EXPECT_EQ(added, c.shown.empty() ? std::u16string() : c.shown + u"\n") << c.type;
    }
    // Nor do any of them reach this player's own chat windows.
    EXPECT_EQ(manager.GetSystemLines().size(), systemLines);
    EXPECT_TRUE(manager.GetChatLines().empty());
}

}  // namespace
}  // namespace hudtest
