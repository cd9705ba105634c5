// The squad and platoon chat commands: typed lines become the session's
// squad handler's requests, one per named player.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/SessionOutfits.h"
#include "knclient/game/SessionSquadHandler.h"
#include "knclient/hud/ClientChatManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/StringTable.h"
#include "knshare/Outfit.h"

namespace hudtest {
namespace {

// The membership requests that left for the world server.
class RequestHost : public gametest::RecordingHost {
public:
    void SendUpstream(NetMessage& message) override {
        RecordingHost::SendUpstream(message);
        if (message.GetOpcode() == SquadMembershipRequest::kOpcode) {
            const auto& request = static_cast<SquadMembershipRequest&>(message);
            requests.emplace_back(request.mAction, request.mTargetName);
        }
    }
    std::vector<std::pair<uint32_t, std::u16string>> requests;
};

class ChatSquadCommandTest : public HUDFixture {
protected:
    ChatSquadCommandTest() : manager(ClientChatManager::Instance()) {
        sent.worldConnected = true;
        game->SetHost(&sent);
        std::ifstream in(SampleUiFolder() + "/english.str", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        english.ParseBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, false);
        manager.BuildCommandWords(english, nullptr);
        EXPECT_TRUE(game->InstallManager(SessionManagerKind::kSquadHandler,
                                         std::make_unique<SessionSquadHandler>(*game)));
    }
    ~ChatSquadCommandTest() override {
        (void)game->InstallManager(SessionManagerKind::kSquadHandler, nullptr);
        game->SetHost(&host);
    }
    std::u16string LastSystem() const {
        if (manager.GetSystemLines().empty()) {
            return {};
        }
        const std::u16string& line = manager.GetSystemLines().back();
        return line.size() >= 8 && line[0] == u'\\' ? line.substr(8) : line;
    }
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }

    RequestHost sent;
    StringTable english;
    ClientChatManager& manager;
};

TEST_F(ChatSquadCommandTest, TheInstalledHandlerIsTheSessionsAndThePublishedOne) {
    auto* installed =
        dynamic_cast<SessionSquadHandler*>(game->GetManager(SessionManagerKind::kSquadHandler));
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(game->GetSquadHandler(), installed);
    EXPECT_EQ(ClientSquadHandler::GetInstance(), &installed->GetHandler());
    // The squad-definition screens' invitations go through it.
    game->GetSquadHandler()->RequestInvitation(77);
    ASSERT_EQ(sent.requests.size(), 1u);
    EXPECT_EQ(sent.requests[0].first, 0u);
}

TEST_F(ChatSquadCommandTest, TypedSquadCommandsSendOneRequestPerName) {
    struct Case {
        const char16_t* typed;
        std::vector<std::pair<uint32_t, std::u16string>> requests;
    };
    const Case cases[] = {
        {u"/squadinvite Bob Kim", {{0, u"Bob"}, {0, u"Kim"}}},
        {u"/squadkick Zed", {{5, u"Zed"}}},
        {u"/squadcancelinvitation", {{4, u""}}},
        {u"/squadcancelinvitation Ann Kim", {{4, u"Ann"}, {4, u"Kim"}}},
        {u"/squadacceptinvitation", {{2, u""}}},
        {u"/squadpromote Bob", {{6, u"Bob"}}},
        {u"/squadproximity", {{1, u""}}},
        {u"/platooninvite Ann", {{8, u"Ann"}}},
        {u"/platoondisband", {{13, u""}}},
    };
    for (const Case& c : cases) {
        sent.requests.clear();
        manager.ProcessInput(c.typed, u"", 2, 0);
        EXPECT_EQ(sent.requests, c.requests) << std::string(c.typed, c.typed + 20).c_str();
    }
}

TEST_F(ChatSquadCommandTest, MissingNamesShowTheUsageAndSendNothing) {
    manager.ProcessInput(u"/squadinvite", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@CMT_SQUADINVITE_usage"));
    manager.ProcessInput(u"/squadpromote Bob Kim", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@CMT_SQUADPROMOTE_usage"));
    // Outside a platoon the platoon kick is refused before its words count.
    manager.ProcessInput(u"/platoonkick", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@SquadErrorNotPlatoonLeader"));
    manager.ProcessInput(u"/platoonkick Bob", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@SquadErrorNotPlatoonLeader"));
    EXPECT_TRUE(sent.requests.empty());
}

TEST_F(ChatSquadCommandTest, TheSessionsMessagesReachTheInstalledManagers) {
    // The squad event reaches the handler in the session's squad slot.
    SessionSquadMessages squads(*game);
    SquadMemberEvent joined;
    joined.SetEvent(SquadMemberEvent::kAdded, 7, 42, 0);
    joined.SetDetails(u"Bob", 4, 0);
    squads.HandleSquadMemberEvent(joined);
    EXPECT_TRUE(ClientSquadHandler::GetInstance()->GetSquadManager().FindSquad(7) != nullptr);

    // Before an outfits manager is installed, the session has no record and
    // the message is dropped.
    SessionOutfitMessages outfits(*game);
    OutfitMemberEvent member;
    member.SetEvent(0, 7, 42);
    member.SetMember(u"Bob", 7, 0, 0);
    outfits.HandleOutfitMemberEvent(member);
    EXPECT_EQ(game->GetOutfitRecord(), nullptr);
    ASSERT_TRUE(game->InstallManager(SessionManagerKind::kOutfits,
                                     std::make_unique<SessionOutfits>(*game)));
    outfits.HandleOutfitMemberEvent(member);
    Outfit* own = game->GetOutfitRecord();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetId(), 7);
    // Leaving the world forgets it.
    game->LeaveWorld(false);
    EXPECT_EQ(game->GetOutfitRecord(), nullptr);
    (void)game->InstallManager(SessionManagerKind::kOutfits, nullptr);
}

}  // namespace
}  // namespace hudtest
