// The squad and platoon chat commands: typed lines become the session's
// squad handler's requests, one per named player; the requests as the
// loopback test peer's world server receives them.
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/game/links/SessionOutfits.h"
#include "knclient/game/links/SessionSquadHandler.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knshare/social/Outfit.h"
#include "testpeer/TestPeer.h"
#include "ui/widgets/UICheckbox.h"

namespace hudtest {
namespace {

// The membership requests that left for the world server.
class RequestHost : public gametest::RecordingHost {
public:
    void SendUpstream(NetMessage& message) override {
        // The base class still records the message, so checks on the full traffic keep working
        // beside the list kept here.
        RecordingHost::SendUpstream(message);
        if (message.GetOpcode() == SquadMembershipRequest::kOpcode) {
            // The cast is valid because the opcode was compared first; messages of another class
            // never get this far.
            const auto& request = static_cast<SquadMembershipRequest&>(message);
            requests.emplace_back(request.mAction, request.mTargetName);
        }
    }
    // Action code and target name in sending order. "/squadkick Zed" leaves {5, "Zed"}; a request
    // that names nobody has an empty name.
    std::vector<std::pair<uint32_t, std::u16string>> requests;
};

// Feeds typed lines to the shared ClientChatManager and reads the outcome in two places: requests
// that left through the RequestHost, and system lines shown to the player. No network is involved
// here.
class ChatSquadCommandTest : public HUDFixture {
protected:
    // Puts the recording host in place before the squad handler is installed, and builds the
    // command words from the sample's English table so that lines such as "/squadinvite" are
    // recognised.
    ChatSquadCommandTest() : manager(ClientChatManager::Instance()) {
        sent.worldConnected = true;
        game->SetHost(&sent);
        // Opened as binary so that the parser gets the file's bytes without newline translation.
        std::ifstream in(SampleUiFolder() + "/english.str", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        english.ParseBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, false);
        manager.BuildCommandWords(english, nullptr);
        EXPECT_TRUE(game->Managers().InstallManager(SessionManagerKind::kSquadHandler,
                                                    std::make_unique<SessionSquadHandler>(*game)));
    }
    // The handler is removed while its host is still in place. Then the game goes back to the base
    // fixture's host, because sent is destroyed as soon as this body ends and the game must not
    // keep a pointer to it.
    ~ChatSquadCommandTest() override {
        (void)game->Managers().InstallManager(SessionManagerKind::kSquadHandler, nullptr);
        game->SetHost(&host);
    }
    // Returns the newest system line without its lead-in: a line of eight or more characters that
    // starts with a backslash loses its first eight. With no lines at all the result is empty,
    // which then fails a comparison with a usage text.
    std::u16string LastSystem() const {
        if (manager.GetSystemLines().empty()) {
            return {};
        }
        const std::u16string& line = manager.GetSystemLines().back();
        return line.size() >= 8 && line[0] == u'\\' ? line.substr(8) : line;
    }
    // Expected texts come from the global string table, not from the english member, which
    // supplies just the command words.
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }

    RequestHost sent;
    StringTable english;
    // The process-wide instance, not a fresh one per test, so the lines and words it holds are
    // shared state.
    ClientChatManager& manager;
};

TEST_F(ChatSquadCommandTest, TheInstalledHandlerIsTheSessionsAndThePublishedOne) {
    auto* installed = dynamic_cast<SessionSquadHandler*>(
        game->Managers().GetManager(SessionManagerKind::kSquadHandler));
    ASSERT_NE(installed, nullptr);
    // Three routes have to lead to one object: the manager slot, the game's accessor and the
    // published static instance. If they differed, commands and incoming events would work on
    // different squads.
    EXPECT_EQ(game->GetSquadHandler(), installed);
    EXPECT_EQ(ClientSquadHandler::GetInstance(), &installed->GetHandler());
    // The squad-definition screens' invitations go through it.
    game->GetSquadHandler()->RequestInvitation(77);
    ASSERT_EQ(sent.requests.size(), 1u);
    // Action 0 is the same code that a typed "/squadinvite" sends in the table of the next test.
    EXPECT_EQ(sent.requests[0].first, 0u);
}

TEST_F(ChatSquadCommandTest, TypedSquadCommandsSendOneRequestPerName) {
    struct Case {
        const char16_t* typed;
        std::vector<std::pair<uint32_t, std::u16string>> requests;
    };
    // Several names become several requests in typed order, so "/squadinvite Bob Kim" gives {0,
    // "Bob"} and then {0, "Kim"}. Commands typed without a name here give one request with an
    // empty name.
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
        // Emptied for each case, as the comparison below is on the whole list and would otherwise
        // include earlier commands.
        sent.requests.clear();
        manager.ProcessInput(c.typed, u"", 2, 0);
        EXPECT_EQ(sent.requests, c.requests) << std::string(c.typed, c.typed + 20).c_str();
    }
}

TEST_F(ChatSquadCommandTest, MissingNamesShowTheUsageAndSendNothing) {
    manager.ProcessInput(u"/squadinvite", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@CMT_SQUADINVITE_usage"));
    // Promotion takes a single name, so two names are answered with the usage text just as a
    // missing name is for the invitation.
    manager.ProcessInput(u"/squadpromote Bob Kim", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@CMT_SQUADPROMOTE_usage"));
    // Outside a platoon the platoon kick is refused before its words count.
    manager.ProcessInput(u"/platoonkick", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@SquadErrorNotPlatoonLeader"));
    manager.ProcessInput(u"/platoonkick Bob", u"", 2, 0);
    EXPECT_EQ(LastSystem(), Text("@SquadErrorNotPlatoonLeader"));
    // Checked once at the end, so it covers all four refused lines.
    EXPECT_TRUE(sent.requests.empty());
}

TEST_F(ChatSquadCommandTest, ALineFromASquadMateFlashesHisIconButTheEchoOfOneToHimDoesNot) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    // The id 1000 matches the first squad event below, which makes that member the player himself.
    MakePlayer(7)->SetDatabaseId(1000);
    SessionSquadMessages squads(*game);
    SquadMemberEvent event;
    event.SetEvent(SquadMemberEvent::kAdded, 7, 1000, 0);
    event.SetDetails(u"Me", 4, 0);
    squads.HandleSquadMemberEvent(event);
    // The event object is reused: the same squad 7, now with member 42 in slot 1, after the player
    // in slot 0.
    event.SetEvent(SquadMemberEvent::kAdded, 7, 42, 1);
    event.SetDetails(u"Bob", 4, 0);
    squads.HandleSquadMemberEvent(event);
    auto* bob = static_cast<ClientSquadMember*>(
        ClientSquadHandler::GetInstance()->FindSquadMemberByName(u"Bob"));
    ASSERT_NE(bob, nullptr);
    bob->SetClientFlag(ClientSquadMember::kFlagFlashing, false);
    struct Case {
        uint32_t type;
        const char16_t* name;
        bool flashes;
    };
    // Bob is a squad mate throughout, so types 44 and 43 show that the type alone can rule out a
    // flash. Type 32 from Zed fails because he is not in the squad, while "bob" in lower case
    // still finds Bob.
    const Case cases[] = {{44, u"Bob", false},
                          {43, u"Bob", false},
                          {32, u"Zed", false},
                          {32, u"bob", true},
                          {30, u"Bob", true}};
    for (const Case& c : cases) {
        // The flag is cleared before each line, so a flash left by an earlier case cannot pass for
        // one caused by this line.
        bob->SetClientFlag(ClientSquadMember::kFlagFlashing, false);
        ChatMsg line;
        line.mChatType = c.type;
        line.mName = c.name;
        line.SetWideText(u"hello");
        manager.DisplayIncomingChat(line, nullptr);
        EXPECT_EQ((bob->GetClientFlags() & ClientSquadMember::kFlagFlashing) != 0, c.flashes)
            << c.type;
    }
    // The player leads the squad (slot 0): the looking-for-squad box says so
    // once his squad standing is announced.
    ChatOverlay* main = manager.GetPrimaryWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->GetLFSCheck(), nullptr);
    std::u16string label;
    // Delivered as the avatar delivers it: to its own listeners, then by code.
    Notify(game->GetPlayerAvatar(), Avatar_SquadChanged);
    // Both deliveries are made because listeners on the avatar and listeners by code are reached
    // separately.
    NotifyCode(game->GetPlayerAvatar(), Avatar_SquadChanged);
    ASSERT_TRUE(main->GetLFSCheck()->GetProperty("Text", label));
    EXPECT_EQ(label, Text("@LFSM"));
    // The active-item strip's box tells a leader it looks for members.
    auto* strip = hud->GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
    ASSERT_NE(strip, nullptr);
    auto* stripBox = static_cast<UICheckbox*>(
        strip->GetWidget()->GetObjectFromPathTyped("Control.LFSCheckbox", UITypeId::Checkbox));
    ASSERT_NE(stripBox, nullptr);
    EXPECT_EQ(stripBox->GetTooltip(), Text("@ChatLFSMTooltip"));
}

TEST_F(ChatSquadCommandTest, TheSessionsMessagesReachTheInstalledManagers) {
    // The squad event reaches the handler in the session's squad slot.
    SessionSquadMessages squads(*game);
    SquadMemberEvent joined;
    joined.SetEvent(SquadMemberEvent::kAdded, 7, 42, 0);
    joined.SetDetails(u"Bob", 4, 0);
    squads.HandleSquadMemberEvent(joined);
    // The event was given to a message object built from the game alone, so finding squad 7 in the
    // published handler shows that it went through the installed slot.
    EXPECT_TRUE(ClientSquadHandler::GetInstance()->GetSquadManager().FindSquad(7) != nullptr);

    // Before an outfits manager is installed, the session has no record and
    // the message is dropped.
    SessionOutfitMessages outfits(*game);
    OutfitMemberEvent member;
    member.SetEvent(0, 7, 42);
    member.SetMember(u"Bob", 7, 0, 0);
    outfits.HandleOutfitMemberEvent(member);
    // With no outfits manager in the slot the event leaves nothing behind, and it must not be kept
    // for later either.
    EXPECT_EQ(game->Managers().GetOutfitRecord(), nullptr);
    ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                                std::make_unique<SessionOutfits>(*game)));
    // The very same message is delivered again, so the installed manager is the one difference
    // that explains the new record with id 7.
    outfits.HandleOutfitMemberEvent(member);
    Outfit* own = game->Managers().GetOutfitRecord();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetId(), 7);
    // Leaving the world forgets it.
    game->MapLoad().LeaveWorld(false);
    // The manager is still installed at this point; what leaving the world clears is its record.
    EXPECT_EQ(game->Managers().GetOutfitRecord(), nullptr);
    (void)game->Managers().InstallManager(SessionManagerKind::kOutfits, nullptr);
}

}  // namespace
}  // namespace hudtest

namespace squadpeertest {

using testpeer::Bytes;
using testpeer::TestPeer;

// Runs the same commands over a real KorvaneComm connection to a peer on the loopback address, and
// reads the requests back from the packets that the peer's world server received.
class ChatSquadPeerTest : public hudtest::HUDFixture {
protected:
    // Connects first and installs the managers once the connection is up. A failed ASSERT here
    // skips the test body, but gtest still calls TearDown, so the clean-up there also has to cope
    // with a partly finished setup.
    void SetUp() override {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        ASSERT_TRUE(comm.Initialize(false));
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        // Set before the pumping starts, so the game already works through this connection's host
        // while it is being established.
        game->SetHost(&sessionHost);
        ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
        ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kSquadHandler,
                                                    std::make_unique<SessionSquadHandler>(*game)));
        ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                                    std::make_unique<SessionOutfits>(*game)));
        // This id returns in the packets: as mOwnId in the squad kick and as mTargetId in the
        // outfit leave.
        MakePlayer(7)->SetDatabaseId(1000);
        // The command words of the sample's English table.
        std::ifstream in(hudtest::SampleUiFolder() + "/english.str", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        english.ParseBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, false);
        ClientChatManager::Instance().BuildCommandWords(english, nullptr);
    }
    // Takes the managers out before switching the host back, while sessionHost and the connection
    // behind it still exist. Both are fixture members and are destroyed after this.
    void TearDown() override {
        (void)game->Managers().InstallManager(SessionManagerKind::kSquadHandler, nullptr);
        (void)game->Managers().InstallManager(SessionManagerKind::kOutfits, nullptr);
        game->SetHost(&host);
    }
    // Steps the peer and the client in turn until done() holds, and returns false after five
    // seconds. The condition is tested first, so one that already holds returns true without a
    // step.
    bool Pump(const std::function<bool()>& done) {
        // The limit uses real time: the test clock moves one unit per turn however long the turn
        // takes, so it could not bound the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            clock.Advance(1);
            peer.Pump();
            comm.Update(clock.Now());
            // Gives the loopback sockets a little real time between turns instead of spinning.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // The received packets of the message class, read back.
    template <class M>
    std::vector<Bytes> Received() const {
        std::vector<Bytes> found;
        for (const Bytes& packet : peer.GetWorldPackets()) {
            // The first byte of a packet is its opcode; the test for an empty packet has to come
            // before that byte is read.
            if (!packet.empty() && packet[0] == M::kOpcode) {
                found.push_back(packet);
            }
        }
        return found;
    }
    template <class M>
    static void Read(const Bytes& packet, M& message) {
        // The stream covers the whole packet, opcode byte included, so ReadFrom starts at the
        // opcode and not behind it.
        KorvaneBitStream wire(packet.data(), static_cast<uint32_t>(packet.size()));
        message.ReadFrom(wire);
    }

    StringTable english;
    KorvaneComm comm;
    TestPeer peer;
    // Declared after comm, which it is built on, so it is constructed later and destroyed earlier.
    KorvaneCommGameHost sessionHost{comm, &host};
};

TEST_F(ChatSquadPeerTest, ATypedKickReachesTheWorldServerWithTheMembersId) {
    // Bob is in the player's squad.
    SessionSquadMessages squads(*game);
    SquadMemberEvent event;
    event.SetEvent(SquadMemberEvent::kAdded, 7, 1000, 0);
    event.SetDetails(u"Me", 4, 0);
    squads.HandleSquadMemberEvent(event);
    event.SetEvent(SquadMemberEvent::kAdded, 7, 42, 1);
    event.SetDetails(u"Bob", 4, 0);
    squads.HandleSquadMemberEvent(event);

    // One known and one unknown name: "BOB" matches the member Bob in spite of its case, and Zed
    // is in no squad here.
    ClientChatManager::Instance().ProcessInput(u"/squadkick BOB Zed", u"", 2, 0);
    // Waits for both packets, since the requests arrive separately; reading after the first one
    // could miss the second.
    ASSERT_TRUE(Pump([&] { return Received<SquadMembershipRequest>().size() == 2; }));
    SquadMembershipRequest first;
    SquadMembershipRequest second;
    Read(Received<SquadMembershipRequest>()[0], first);
    Read(Received<SquadMembershipRequest>()[1], second);
    EXPECT_EQ(first.mAction, 5u);
    EXPECT_EQ(first.mOwnId, 1000u);
    // A known member travels as his id, 42, with an empty name. For Zed it is the other way round:
    // id 0, and the name as typed.
    EXPECT_EQ(first.mTargetId, 42u);
    EXPECT_TRUE(first.mTargetName.empty());
    EXPECT_EQ(second.mTargetId, 0u);
    EXPECT_EQ(second.mTargetName, u"Zed");
}

TEST_F(ChatSquadPeerTest, AnOutfitLeaveReachesTheWorldServerWithThePlayersId) {
    auto* outfits =
        dynamic_cast<SessionOutfits*>(game->Managers().GetManager(SessionManagerKind::kOutfits));
    ASSERT_NE(outfits, nullptr);
    // Goes to the manager directly, without a typed command, so this covers the path from the
    // outfits manager to the wire.
    outfits->GetManager().RequestLeave();
    ASSERT_TRUE(Pump([&] { return Received<OutfitMembershipRequest>().size() == 1; }));
    OutfitMembershipRequest leave;
    Read(Received<OutfitMembershipRequest>()[0], leave);
    EXPECT_EQ(leave.mKind, 6u);
    // Leaving targets the player himself, so the id is the 1000 given to his avatar in SetUp.
    EXPECT_EQ(leave.mTargetId, 1000u);
}

}  // namespace squadpeertest
