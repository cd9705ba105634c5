// The chat commands the client answers itself: the clock and version lines,
// the uplink requests, chat files (with their nesting bound), the
// inventory layout's file name and the inactivity timeout.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/DataBaseManager.h"
#include "core/text/StringRef.h"
#include "core/text/WideText.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"

namespace hudtest {
namespace {

// What left for the world server: chat types with their text, and the
// uplink requests' kinds.
class SentHost : public gametest::RecordingHost {
public:
    // The base class call comes first, so the message is still recorded as usual. The opcode is
    // checked before each cast, and what a test needs is copied out by value, because the message
    // is only lent for the call.
    void SendUpstream(NetMessage& message) override {
        RecordingHost::SendUpstream(message);
        if (message.GetOpcode() == ChatMsg::kOpcode) {
            auto& chat = static_cast<ChatMsg&>(message);
            chats.emplace_back(chat.mChatType, ChatWideText(chat));
        } else if (message.GetOpcode() == UplinkRequest::kOpcode) {
            uplinks.push_back(static_cast<UplinkRequest&>(message).GetKind());
        }
    }
    // In sending order, each entry a chat type followed by its text. Uplink requests are kept
    // apart below, so a test can show that a command caused the one and not the other.
    std::vector<std::pair<uint32_t, std::u16string>> chats;
    std::vector<uint32_t> uplinks;
};

class ChatClientCommandTest : public HUDFixture {
protected:
    ChatClientCommandTest() : manager(ClientChatManager::Instance()) {
        // The session holds a pointer to a member of this fixture, so the destructor has to put
        // the old host back before `sent` is destroyed.
        game->SetHost(&sent);
        // The flag is static and outlives a test. It is cleared here and again in the destructor,
        // so each test starts as a plain client and has to ask for game-master rights.
        ClientChatManager::SetGMClient(false);
        // The command words of the sample's English table.
        std::ifstream in(SampleUiFolder() + "/english.str", std::ios::binary);
        // Read in binary mode, so the parser gets the table's bytes as stored, with no line-end
        // translation on Windows.
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        english.ParseBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, false);
        manager.BuildCommandWords(english, nullptr);
    }
    ~ChatClientCommandTest() override {
        // AddChatFile switches this on in a shared instance, so it is switched off here even for
        // tests that never wrote a file.
        DataBaseManager::GetInstance().allowLooseReads = false;
        ClientChatManager::SetGMClient(false);
        game->SetHost(&host);
    }

    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    // The shown line without its leading colour code.
    std::u16string LastSystem() const {
        // With no lines at all, an empty text is returned, since back() on an empty list is
        // undefined. A test looking for some text then fails with a plain mismatch.
        if (manager.GetSystemLines().empty()) {
            return {};
        }
        const std::u16string& line = manager.GetSystemLines().back();
        // The colour code is a backslash and seven more characters, so exactly eight are cut. A
        // line that is shorter, or that does not begin with a backslash, comes back whole.
        return line.size() >= 8 && line[0] == u'\\' ? line.substr(8) : line;
    }
    static std::string ToNarrow(const std::u16string& text) {
        std::string out;
        (void)ToNarrowString(text, out);
        return out;
    }
    size_t Shown() const { return manager.GetSystemLines().size(); }
    // Chat is queued and leaves during Update, so a test must run frames before it looks at
    // `sent.chats`. Checking for an empty list without them would prove nothing.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            manager.Update(0.1f);
        }
    }
    // A content file of chat lines, known to the asset database by name
    // (loose here; the program's come in its packs).
    void AddChatFile(const std::string& name, const std::string& lines) {
        // Loose reads are allowed before the file is registered. The bare name is what a chat
        // command gives, while the folder and full path tell the database where the file lies.
        DataBaseManager::GetInstance().allowLooseReads = true;
        const std::string path = folder.Write(name, lines);
        DataBaseManager::GetInstance().AddLooseFile(
            InternName(name.c_str()), InternName(folder.Path().c_str()), InternName(path.c_str()));
    }

    SentHost sent;
    StringTable english;
    // A reference to the shared instance, whose state is not tied to this fixture. Tests therefore
    // compare line counts from before and after a command instead of expecting fixed totals.
    ClientChatManager& manager;
};

TEST_F(ChatClientCommandTest, TheClockShowsTruncatedHoursAndMinutesOfTheDay) {
    // For example, 7322 seconds are 2 hours, 2 minutes and 2 seconds, shown as 2:02 with the
    // seconds dropped. 90000 is 86400 plus 3600, so it wraps to 1:00. A negative time is shown as
    // 0:00 and does not wrap back to the evening before.
    const struct {
        float seconds;
        const char16_t* shown;
    } cases[] = {
        {7322.0f, u"2:02"},
        {0.0f, u"0:00"},
        {59.9f, u"0:00"},
        {86399.0f, u"23:59"},
        // Past a day, the hours wrap.
        {90000.0f, u"1:00"},
        {-5.0f, u"0:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClientChatManager::FormatTimeOfDay(c.seconds), c.shown) << c.seconds;
    }
    manager.ProcessInput(u"/time", u"", 2, 0);
    EXPECT_NE(LastSystem().find(u"0:00"), std::u16string::npos) << "no engine: the day starts";
}

TEST_F(ChatClientCommandTest, VersionAndUplinkCommandsAnswerHereAndSendNoChat) {
    manager.ProcessInput(u"/version", u"", 2, 0);
    // The version is spelled out here and in the two chat file tests below, so all three places
    // must follow a change of the client's version.
    EXPECT_NE(LastSystem().find(u"3.15.84"), std::u16string::npos) << ToNarrow(LastSystem());
    // The uplink requests are game masters' commands.
    manager.ExecuteChatCommand(303, {u"/uplinkfriendly"});
    EXPECT_EQ(LastSystem(), Text("@no_permission"));
    ClientChatManager::SetGMClient(true);
    for (int32_t type : {303, 304, 305, 306}) {
        manager.ExecuteChatCommand(type, {u"/uplink"});
    }
    // The kinds are not consecutive, so they cannot be had by subtracting 303 from the type. The
    // exact list also shows that the refused request above never left, as it would have been a
    // fifth entry.
    EXPECT_EQ(sent.uplinks, (std::vector<uint32_t>{0, 1, 3, 8}));
    Frames(3);
    EXPECT_TRUE(sent.chats.empty());
}

TEST_F(ChatClientCommandTest, TheStatsAndTacticalCommandsToggleTheirHudWindows) {
    hudPage->SetVisible(true);
    // The starting state is read and not assumed, so the test holds whichever way the window
    // starts. Two toggles must lead back to it.
    const bool shown = hud->IsPerformanceWindowShown();
    manager.ExecuteChatCommand(247, {u"/stats"});
    EXPECT_NE(hud->IsPerformanceWindowShown(), shown);
    manager.ExecuteChatCommand(247, {u"/stats"});
    EXPECT_EQ(hud->IsPerformanceWindowShown(), shown);
    OverheadMapUI* map = hud->GetOverheadMap();
    ASSERT_NE(map, nullptr);
    const bool tactical = map->IsLayerOptionOn(OverheadMapUI::kLayerTactical);
    // Set only now, so the two /stats runs above also show that a plain client may use that
    // command.
    ClientChatManager::SetGMClient(true);
    manager.ExecuteChatCommand(300, {u"/tactical"});
    EXPECT_NE(map->IsLayerOptionOn(OverheadMapUI::kLayerTactical), tactical);
    Frames(2);
    EXPECT_TRUE(sent.chats.empty());
}

TEST_F(ChatClientCommandTest, AChatFileRunsItsCommandsAndSaysItsLines) {
    ClientChatManager::SetGMClient(true);
    // The two lines end differently, with CRLF and with LF. The first is answered here and the
    // second is queued as chat, so exactly one message leaves, and its text must carry no trace of
    // the line end.
    AddChatFile("greeting.txt", "/version\r\nhello there\n");
    manager.ExecuteChatCommand(ClientChatManager::kTypeRunChatFile, {u"/", u"greeting.txt"});
    EXPECT_NE(LastSystem().find(u"3.15.84"), std::u16string::npos) << ToNarrow(LastSystem());
    Frames(2);
    ASSERT_EQ(sent.chats.size(), 1u);
    EXPECT_EQ(sent.chats[0].second, u"hello there");
    // No name, a missing file: nothing.
    const size_t before = Shown();
    manager.ExecuteChatCommand(ClientChatManager::kTypeRunChatFile, {u"/"});
    manager.ExecuteChatCommand(ClientChatManager::kTypeRunChatFile, {u"/", u"absent.txt"});
    EXPECT_EQ(Shown(), before);
}

TEST_F(ChatClientCommandTest, AChatFileRunningItselfStopsWithOneErrorLine) {
    ClientChatManager::SetGMClient(true);
    // Each level says one line before running the file again.
    AddChatFile("loop.txt", "/version\n/ loop.txt\n");
    // Only lines from this index on are counted below. With a bound of 3, for example, three
    // levels would each show the version, the fourth start would be refused with the error, and
    // the outer levels would then end without repeating it.
    const size_t before = Shown();
    manager.ExecuteChatCommand(ClientChatManager::kTypeRunChatFile, {u"/", u"loop.txt"});
    const auto& lines = manager.GetSystemLines();
    int versions = 0;
    int errors = 0;
    for (size_t i = before; i < lines.size(); ++i) {
        versions += lines[i].find(u"3.15.84") != std::u16string::npos ? 1 : 0;
        errors += lines[i].find(Text("@ChatFileTooDeep")) != std::u16string::npos ? 1 : 0;
    }
    EXPECT_EQ(versions, ClientChatManager::kMaxChatFileDepth);
    EXPECT_EQ(errors, 1);
    // The next run starts afresh.
    manager.ExecuteChatCommand(ClientChatManager::kTypeRunChatFile, {u"/", u"loop.txt"});
    EXPECT_EQ(LastSystem(), Text("@ChatFileTooDeep"));
}

TEST_F(ChatClientCommandTest, OnlyAPlainNameIsTakenForChatFilesAndTheInventoryLayout) {
    ClientChatManager::SetGMClient(true);
    // The names cover a parent step, both kinds of slash and the bare parent folder. A refused
    // chat file is named in the line shown, unlike an absent one, which shows nothing.
    for (const char16_t* name : {u"../x", u"a/b.txt", u"a\\b", u".."}) {
        manager.ExecuteChatCommand(ClientChatManager::kTypeRunChatFile, {u"/", name});
        EXPECT_NE(LastSystem().find(name), std::u16string::npos) << "refused by name";
        manager.ExecuteChatCommand(94, {u"/inventorylayout", name});
        EXPECT_EQ(LastSystem(), Text("@CMT_INVENTORYLAYOUT_usage"));
    }
    manager.ExecuteChatCommand(94, {u"/inventorylayout", u"a", u"b"});
    EXPECT_EQ(LastSystem(), Text("@CMT_INVENTORYLAYOUT_usage"));
    // Enough frames for anything wrongly queued by the refusals above to have left before the list
    // is checked.
    Frames(8);
    EXPECT_TRUE(sent.chats.empty());
    // A plain name goes on as 94 with no text (the server answers with the
    // layout the file then takes).
    manager.ExecuteChatCommand(94, {u"/inventorylayout", u"mine.txt"});
    Frames(2);
    ASSERT_EQ(sent.chats.size(), 1u);
    EXPECT_EQ(sent.chats[0].first, 94u);
    EXPECT_EQ(sent.chats[0].second, u"");
}

TEST_F(ChatClientCommandTest, TheInactivityTimeoutIsAGameMastersAndReadsAnyBase) {
    KorvaneUI* module = KorvaneUI::GetInstance();
    ASSERT_NE(module, nullptr);
    manager.ExecuteChatCommand(207, {u"/inactivitytimeout", u"5"});
    // A plain client's command changes nothing. This relies on the timeout being at its default
    // when the test starts, which the last command of the test restores.
    EXPECT_EQ(module->GetIdleTimeout(), KorvaneUI::kDefaultIdleTimeout);
    ClientChatManager::SetGMClient(true);
    const struct {
        const char16_t* word;
        uint32_t milliseconds;
    } cases[] = {{u"0x10", 16}, {u"010", 8}, {u"1500", 1500}};
    // The prefix picks the base: 0x10 is hexadecimal 16, 010 is octal 8 and 1500 is decimal. 1500
    // must stay last, because the refusals below expect it to be still in force.
    for (const auto& c : cases) {
        manager.ExecuteChatCommand(207, {u"/inactivitytimeout", c.word});
        EXPECT_EQ(module->GetIdleTimeout(), c.milliseconds);
        // The spaces on both sides make the number match as a whole word, so 8 is not found inside
        // a longer number such as 1800.
        const std::u16string number = ToWideString(std::to_string(c.milliseconds));
        EXPECT_NE(LastSystem().find(u" " + number + u" "), std::u16string::npos)
            << ToNarrow(LastSystem());
    }
    // Not a number of milliseconds: the usage, and the timeout stays.
    for (const char16_t* word : {u"-3", u"words", u"12ms", u"0x1FFFFFFFF"}) {
        // The whole word must be a number, so 12ms is refused and not read as 12. 0x1FFFFFFFF is
        // 8589934591, more than 32 bits hold, and it is refused too, neither cut down nor clamped.
        manager.ExecuteChatCommand(207, {u"/inactivitytimeout", word});
        EXPECT_EQ(module->GetIdleTimeout(), 1500u) << ToNarrow(word);
        EXPECT_EQ(LastSystem(), Text("@CMT_INACTIVITYTIMEOUT_usage"));
    }
    manager.ExecuteChatCommand(207, {u"/inactivitytimeout"});
    EXPECT_EQ(module->GetIdleTimeout(), KorvaneUI::kDefaultIdleTimeout);
}

}  // namespace
}  // namespace hudtest
