// The friends and ignore chat commands become the friends manager's
// requests; the world session's answers reach the same manager, whose
// ignore list the game session answers for.
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/game/links/SessionOutfits.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/ui/StringTable.h"

namespace hudtest {
namespace {

// Passes messages on to the recording base and also keeps each friends request's action and name
// in sending order, so a test can compare the whole sequence in one go.
class FriendsRequestHost : public gametest::RecordingHost {
public:
    void SendUpstream(NetMessage& message) override {
        RecordingHost::SendUpstream(message);
        // The opcode is what makes the static_cast below valid, since the cast itself checks
        // nothing.
        if (message.GetOpcode() == FriendsRequest::kOpcode) {
            const auto& request = static_cast<FriendsRequest&>(message);
            requests.emplace_back(request.mAction, request.mName);
        }
    }
    std::vector<std::pair<uint32_t, std::u16string>> requests;
};

class ChatFriendsCommandTest : public HUDFixture {
protected:
    // Puts the recording host in place of the fixture's own, then builds the command words from
    // the sample string file, so typed words such as "/friends" can be matched in the tests.
    ChatFriendsCommandTest() : manager(ClientChatManager::Instance()) {
        sent.worldConnected = true;
        game->SetHost(&sent);
        std::ifstream in(SampleUiFolder() + "/english.str", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // The parser gets a pointer and a length into `text`, which must stay alive and unchanged
        // during the call.
        english.ParseBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, false);
        manager.BuildCommandWords(english, nullptr);
    }
    // `sent` is a member of this class and dies before the base fixture does, so the game is given
    // the base's host back first.
    ~ChatFriendsCommandTest() override { game->SetHost(&host); }
    std::u16string LastSystem() const {
        if (manager.GetSystemLines().empty()) {
            return {};
        }
        const std::u16string& line = manager.GetSystemLines().back();
        // Drops an eight-character prefix when the line starts with a backslash. A line of exactly
        // eight such characters gives an empty string; a shorter one comes back whole.
        return line.size() >= 8 && line[0] == u'\\' ? line.substr(8) : line;
    }
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    // The session's answer to an ignore-list change of one name.
    void Answer(SessionOutfitMessages& outfits, uint32_t action, const char16_t* name) {
        FriendsResponse response;
        response.SetResponse(action, 0, 1, 1);
        EXPECT_TRUE(response.AddEntry(name, false));
        outfits.HandleFriendsResponse(response);
    }

    FriendsRequestHost sent;
    StringTable english;
    ClientChatManager& manager;
};

TEST_F(ChatFriendsCommandTest, CommandsBecomeRequestsOnePerName) {
    manager.ProcessInput(u"/friends", u"", 2, 0);
    manager.ProcessInput(u"/ignore", u"", 2, 0);
    manager.ProcessInput(u"/friends ADD Bob Carl", u"", 2, 0);
    manager.ProcessInput(u"/ignore add Pest", u"", 2, 0);
    using R = std::vector<std::pair<uint32_t, std::u16string>>;
    // A bare command asks for the list (0 for friends, 4 for ignored). Adding sends 1 or 5 once
    // per name, so "ADD Bob Carl" gives two requests. The word "ADD" matches in capitals, while
    // the names keep their case.
    EXPECT_EQ(sent.requests, (R{{0, u""}, {4, u""}, {1, u"Bob"}, {1, u"Carl"}, {5, u"Pest"}}));

    // A word that is neither add nor remove, or no name: the usage, nothing sent.
    sent.requests.clear();
    manager.ProcessInput(u"/friends befriend Bob", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@CMT_FRIENDS_usage"));
    manager.ProcessInput(u"/ignore remove", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@CMT_IGNORE_usage"));
    EXPECT_TRUE(sent.requests.empty());
}

TEST_F(ChatFriendsCommandTest, TheSessionsAnswerFeedsTheGamesIgnoreTest) {
    // The handler works on the same game whose receiver is asked below, which is how an answer can
    // reach the ignore test.
    SessionOutfitMessages outfits(*game);
    Answer(outfits, ClientFriendsManager::kAddIgnored, u"bob");
    EXPECT_TRUE(game->Receiver().IsIgnored("BOB"));
    // Removing in another case sends the stored spelling.
    manager.ProcessInput(u"/ignore remove Bob", u"", 2, 0);
    // Must stop the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(sent.requests.empty());
    // The player typed "Bob", but the name sent is "bob", the spelling that came with the answer.
    EXPECT_EQ(sent.requests.back(), (std::pair<uint32_t, std::u16string>{6, u"bob"}));
    Answer(outfits, ClientFriendsManager::kRemoveIgnored, u"bob");
    EXPECT_FALSE(game->Receiver().IsIgnored("bob"));
}

}  // namespace
}  // namespace hudtest
