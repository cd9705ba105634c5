/*
 * Runs ClientSquadHandler and VoiceManager against a scripted voice control, a recording launcher
 * and a scripted probe, then compares the text their host recorded. Squad and host state goes in
 * through server-style messages, while voice events are raised on the control and passed on by
 * draining the manager. The fixture installs its manager in Services before it creates the
 * handler, and puts the previous one back after the handler is gone. Recorded lists grow until a
 * test clears them, so where a clear stands decides which calls an expectation covers. The last
 * test does without the fixture and its manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Services.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knclient/squads/VoiceManager.h"
#include "platform/voice/ScriptedVoiceControl.h"
#include "platform/voice/VoiceHostLauncher.h"

namespace squadvoicetest {

using platform::voice::RecordingVoiceHostLauncher;
using platform::voice::ScriptedVoiceControl;
using platform::voice::ScriptedVoiceHostProbe;

constexpr uint32_t kMe = 1000;

// Flattens the handler's output into strings that can be compared whole. Message types other than
// the three tested for below leave no entry but still report success, so an empty sent list rules
// out only those three.
class VoiceHost : public SquadHandlerHost {
public:
    bool SendMessage(NetMessage& message) override {
        if (auto* request = dynamic_cast<VoiceHostRequest*>(&message)) {
            sent.push_back(std::to_string(request->mFlag) + " " + std::to_string(request->mGuid) +
                           " " + std::to_string(request->mValue) + " " +
                           std::string(request->mData.begin(), request->mData.end()));
        } else if (dynamic_cast<VoiceHostKill*>(&message) != nullptr) {
            sent.push_back("kill");
        } else if (auto* action = dynamic_cast<GenericActionMessage*>(&message)) {
            sent.push_back("action " + std::to_string(action->mCode));
        }
        return true;
    }
    uint32_t GetLocalCharacterId() override { return kMe; }
    void PrintLocalized(const std::string& key, const std::vector<std::string>& args) override {
        std::string line = key;
        for (const std::string& arg : args) {
            line += "|" + arg;
        }
        lines.push_back(line);
    }
    void ShowVoiceInvitation(const std::u16string& name, const std::string& address,
                             int32_t port) override {
        invitations.push_back(std::string(name.begin(), name.end()) + " " + address + ":" +
                              std::to_string(port));
    }
    void HideVoiceInvitation() override { ++hides; }
    void RefreshVoiceColumns() override { ++columnRefreshes; }

    std::vector<std::string> sent;
    std::vector<std::string> lines;
    std::vector<std::string> invitations;
    int hides = 0;
    int columnRefreshes = 0;
};

class ClientSquadHandlerVoiceTest : public ::testing::Test {
public:
    // A constructor cannot hold ASSERT_ macros because they return, hence the EXPECT_TRUE. The
    // exchange has to come before the handler is built and initialised, so that a lookup in
    // Services finds this manager.
    ClientSquadHandlerVoiceTest() {
        EXPECT_TRUE(voice.Initialize(0, nullptr));
        mPrevious = Services::Exchange<VoiceManager>(&voice);
        handler = std::make_unique<ClientSquadHandler>(host);
        handler->Initialize();
        handler->SetVoiceHostProbe(&probe);
    }
    ~ClientSquadHandlerVoiceTest() override {
        // The handler is destroyed by hand while the fixture's manager is still installed. Left to
        // member destruction, it would go after the exchange below and see the previous manager in
        // Services.
        handler.reset();
        Services::Exchange<VoiceManager>(mPrevious);
    }

    // Writes the event and reads it back through a bit stream, so the handler gets a decoded
    // message as it would from the wire, not the object the test filled in.
    void MemberEvent(uint32_t squad, uint32_t id, uint32_t slot, const std::u16string& name) {
        SquadMemberEvent built;
        built.SetEvent(SquadMemberEvent::kAdded, squad, id, slot);
        built.SetDetails(name, 4, 0);
        built.Write();
        KorvaneBitStream wire(built.GetData(), built.GetSize());
        SquadMemberEvent received;
        received.ReadFrom(wire);
        handler->HandleSquadMemberEvent(received);
    }
    // The player is in squad 7 with Bob (slot 1) and Eve (slot 2).
    void JoinSquadSeven() {
        MemberEvent(7, kMe, 0, u"Me");
        MemberEvent(7, 42, 1, u"Bob");
        MemberEvent(7, 43, 2, u"Eve");
        // Drops whatever joining printed, so tests can compare complete line lists from here on.
        host.lines.clear();
    }
    void HostInfo(uint16_t slot, const std::string& address = "10.0.0.1", uint16_t port = 4000) {
        VoiceHostInfo info(VoiceHostInfo::kNoHost);
        // Without SetHost the message keeps the no-host slot it was constructed with, and address
        // and port are ignored.
        if (slot != VoiceHostInfo::kNoHost) {
            info.SetHost(slot, address, port, 3);
        }
        handler->HandleVoiceHostInfo(info);
    }
    // Keeps only the connected and talking bits. An unknown member gives all ones instead of 0, so
    // a check for "no marks" cannot pass because the member is missing.
    uint32_t MarksOf(uint32_t id) const {
        auto* member = static_cast<ClientSquadMember*>(handler->FindSquadMember(id));
        return member != nullptr
                   ? member->GetClientFlags() &
                         (ClientSquadMember::kFlagVoiceConnected | ClientSquadMember::kFlagTalking)
                   : 0xFFFFFFFFu;
    }

    // Declaration order matters: the manager is constructed from the control and launcher, and the
    // handler refers to the host and the probe. Members are destroyed in reverse, so each outlives
    // its user.
    ScriptedVoiceControl control;
    RecordingVoiceHostLauncher launcher;
    VoiceManager voice{control, launcher};
    ScriptedVoiceHostProbe probe;
    VoiceHost host;
    std::unique_ptr<ClientSquadHandler> handler;

private:
    VoiceManager* mPrevious = nullptr;
};

TEST_F(ClientSquadHandlerVoiceTest, AStartedHostIsLookedForTwentyTimesHalfASecondApart) {
    struct Case {
        // The poll at which the probe reports a running host; with 0 it is not ready in any of the
        // twenty polls.
        int32_t readyAt;
        std::vector<std::string> sent;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {20, {"0 37000 3 "}, {"@VoiceHosting|0"}},
        {0, {}, {"@VoiceHosting|0", "@VoiceErrorHostUnknown"}},
    };
    JoinSquadSeven();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readyAt);
        host.sent.clear();
        host.lines.clear();
        probe.polls = 0;
        probe.readyAtPoll = c.readyAt;
        // Ends the search of the previous round. The lists were cleared before this call, so the
        // expected values also show that aborting sends and prints nothing here.
        handler->AbortVoiceHost();
        handler->StartVoiceHost(0, 3);
        EXPECT_EQ(launcher.starts.back(),
                  (std::vector<std::string>{"/PORT=37000", "/HIDE", "/PRIORITY=5"}));
        // At one poll per half second, 19 frames cover 9.5 seconds and must send nothing. The 20th
        // poll falls in the first frame of the next loop, and the nine frames after it show that
        // polling stops, with success or without.
        for (int frame = 0; frame < 19; ++frame) {
            handler->Update(0.5f);
        }
        EXPECT_TRUE(host.sent.empty());
        for (int frame = 0; frame < 10; ++frame) {
            handler->Update(0.5f);
        }
        EXPECT_EQ(probe.polls, 20);
        EXPECT_EQ(host.sent, c.sent);
        EXPECT_EQ(host.lines, c.lines);
    }
}

TEST_F(ClientSquadHandlerVoiceTest, HostingNeedsASquadWithoutAHost) {
    // No squad yet. Any line printed here is cleared by the join, so the check on launcher.starts
    // is what covers this call.
    handler->StartVoiceHost(0, 3);
    JoinSquadSeven();
    HostInfo(1);
    host.lines.clear();
    handler->StartVoiceHost(0, 3);
    handler->RequestRemoteVoiceHost("10.0.0.1", 4000, 3);
    EXPECT_EQ(host.lines,
              (std::vector<std::string>{"@VoiceErrorHostHostExists", "@VoiceErrorHostHostExists"}));
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(ClientSquadHandlerVoiceTest, OnlyADottedQuadWithARealPortIsAnnounced) {
    JoinSquadSeven();
    struct Case {
        const char* address;
        // Wide and signed so that bad ports reach the handler unchanged. Cut to 16 bits, 70000
        // would become 4464 and -5 would become 65531, both of which look valid.
        int32_t port;
        bool sent;
    };
    const Case cases[] = {
        {"10.0.0.256", 4000, false}, {"10.0.0.1x", 4000, false}, {"voice.example", 4000, false},
        {"10.0.0", 4000, false},     {"10.0.0.1.", 4000, false}, {"10.0.0.1", 0, false},
        {"10.0.0.1", 70000, false},  {"10.0.0.1", -5, false},    {"10.0.0.1", 4000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        host.sent.clear();
        handler->RequestRemoteVoiceHost(c.address, c.port, 3);
        EXPECT_EQ(host.sent.size(), c.sent ? 1u : 0u);
    }
    // Relies on the accepted case being last in the table, since each round clears the list first.
    EXPECT_EQ(host.sent[0], "1 4000 3 10.0.0.1");
}

TEST_F(ClientSquadHandlerVoiceTest, TheServersHostWordSetsTheFlagsAndOffersTheChannel) {
    JoinSquadSeven();
    // No host for a squad without one: only the voice-changed bit.
    HostInfo(VoiceHostInfo::kNoHost);
    EXPECT_EQ(handler->GetFlags() & 0x6u, 0x4u);
    EXPECT_TRUE(host.lines.empty());

    // A slot nobody holds stores the channel but makes no host.
    HostInfo(5, "10.0.0.9", 4100);
    EXPECT_FALSE(handler->HasVoiceHost());
    EXPECT_EQ(handler->GetOwnSquad()->GetVoicePort(), 4100);
    EXPECT_TRUE(host.invitations.empty());

    // An announced host that is no address is dropped whole.
    HostInfo(1, "evil.example", 4000);
    HostInfo(1, "10.0.0.2", 0);
    EXPECT_FALSE(handler->HasVoiceHost());

    HostInfo(1, "10.0.0.2", 4200);
    EXPECT_TRUE(handler->HasVoiceHost());
    EXPECT_FALSE(handler->IsLocalVoiceHost());
    // Nothing was cleared since the join, so a single line and a single invitation also prove that
    // the earlier host messages produced none.
    EXPECT_EQ(host.lines, (std::vector<std::string>{"@VoiceHostStarted"}));
    EXPECT_EQ(host.invitations, (std::vector<std::string>{"Bob 10.0.0.2:4200"}));

    // A frame with no elapsed time consumes the voice-changed bit, so finding it set below is due
    // to the host being lost. Losing a real host leaves both masked bits set, while the same
    // message to a squad without one gave just 0x4.
    handler->Update(0.0f);
    HostInfo(VoiceHostInfo::kNoHost);
    EXPECT_FALSE(handler->HasVoiceHost());
    EXPECT_EQ(handler->GetFlags() & 0x6u, 0x6u);
    EXPECT_EQ(host.lines.back(), "@VoiceHostKilled");
}

TEST_F(ClientSquadHandlerVoiceTest, ConnectingHandsTheChannelToTheManagerAndMarksWhoIsIn) {
    handler->ConnectVoice();
    JoinSquadSeven();
    handler->ConnectVoice();
    HostInfo(1, "10.0.0.2", 4200);
    host.lines.clear();
    (void)control.TakeCalls();
    handler->ConnectVoice();
    EXPECT_EQ(host.lines, (std::vector<std::string>{"@VoiceConnecting"}));
    EXPECT_EQ(control.CallsOf("SetRemoteHost"),
              (std::vector<std::string>{"SetRemoteHost 10.0.0.2"}));
    EXPECT_EQ(control.CallsOf("SetUserName"), (std::vector<std::string>{"SetUserName Me"}));
    EXPECT_TRUE(handler->GetFlags() & ClientSquadHandler::kFlagConnecting);

    // A codec error leaves the connecting mark; a refused connection clears it.
    control.RaiseError(101, 101, u"codec");
    voice.DrainEvents();
    EXPECT_TRUE(handler->GetFlags() & ClientSquadHandler::kFlagConnecting);
    EXPECT_EQ(host.lines.back(), "@VoiceError|VOICE_ERROR_CODEC|codec");

    // The user list must be filled before the connect event is drained: Bob gets his connected
    // mark from it without a connect event of his own. The talk event spells his name in lower
    // case and still reaches him.
    control.users = {{1, u"Me"}, {2, u"Bob"}};
    control.RaiseConnect(control.localUserId, u"Me");
    control.RaiseTalkStart(2, u"bob");
    voice.DrainEvents();
    EXPECT_FALSE(handler->GetFlags() & ClientSquadHandler::kFlagConnecting);
    EXPECT_EQ(MarksOf(kMe), ClientSquadMember::kFlagVoiceConnected);
    EXPECT_EQ(MarksOf(42),
              ClientSquadMember::kFlagVoiceConnected | ClientSquadMember::kFlagTalking);
    // Eve is in the squad but not in the channel, so she stays unmarked.
    EXPECT_EQ(MarksOf(43), 0u);
    EXPECT_EQ(host.hides, 1);

    control.RaiseDisconnect(2, u"Bob");
    voice.DrainEvents();
    // Leaving clears the talking mark too, although no talk-stop event was raised. The local
    // connection is unaffected.
    EXPECT_EQ(MarksOf(42), 0u);
    EXPECT_EQ(host.lines.back(), "@VoiceRemoteDisconnected|Bob");
    EXPECT_TRUE(handler->IsLocalVoiceConnected());
    control.RaiseError(100, 10061, u"refused");
    voice.DrainEvents();
    EXPECT_EQ(host.lines.back(), "@VoiceErrorConnectRefused");
}

TEST_F(ClientSquadHandlerVoiceTest, ConnectAnswersEachOutcome) {
    JoinSquadSeven();
    HostInfo(1, "10.0.0.2", 4200);
    host.lines.clear();
    // An existing connection is reported as connected straight away. The second call finds none
    // and its Connect fails, which prints the failure without a connecting line before it.
    control.connected = true;
    handler->ConnectVoice();
    control.connected = false;
    control.SetStatus("Connect", platform::voice::VoiceStatus::kFailed);
    handler->ConnectVoice();
    EXPECT_EQ(host.lines,
              (std::vector<std::string>{"@VoiceConnected", "@VoiceErrorConnectFailed"}));
}

TEST_F(ClientSquadHandlerVoiceTest, JoiningTheChannelTellsTheServerOnce) {
    JoinSquadSeven();
    HostInfo(1, "10.0.0.2", 4200);
    handler->ConnectVoice();
    // Cleared after the connect request, so the one recorded action must come from the connect
    // event itself.
    host.sent.clear();
    control.users = {{1, u"Me"}};
    control.RaiseConnect(control.localUserId, u"Me");
    voice.DrainEvents();
    EXPECT_EQ(host.sent, (std::vector<std::string>{"action 10"}));
}

// The own squad's rows carry the voice columns; the frame rewrites them
// only when they changed.
TEST_F(ClientSquadHandlerVoiceTest, TheVoiceColumnsFollowTheHostAndWhoIsConnected) {
    JoinSquadSeven();
    // Reads the rows afresh on each call and joins status and colour with a slash, so "/" means
    // both are empty.
    auto columns = [&] {
        std::vector<std::string> out;
        for (const SquadListRow& row : handler->GetSquadListRows()) {
            out.push_back(std::string(row.voiceStatus.begin(), row.voiceStatus.end()) + "/" +
                          row.voiceStatusColor);
        }
        return out;
    };
    // No host: every row offers one.
    handler->RefreshSquadList();
    EXPECT_EQ(columns(), (std::vector<std::string>{"O/#00FF00", "O/#00FF00", "O/#00FF00"}));

    HostInfo(1, "10.0.0.2", 4200);
    handler->ConnectVoice();
    control.users = {{1, u"Me"}, {2, u"Bob"}};
    control.RaiseConnect(control.localUserId, u"Me");
    voice.DrainEvents();
    host.columnRefreshes = 0;
    handler->Update(0.0f);
    // Rows are in slot order: Me and Bob are connected, Eve is not and loses the offer she had
    // while there was no host.
    EXPECT_EQ(columns(), (std::vector<std::string>{"N/", "N/", "/"}));
    EXPECT_EQ(host.columnRefreshes, 1);
    EXPECT_FALSE(handler->GetFlags() & ClientSquadHandler::kFlagVoiceChanged);

    // Nothing changed: nothing is written.
    handler->RefreshVoiceColumns();
    EXPECT_EQ(host.columnRefreshes, 1);
}

TEST(ClientSquadHandlerVoiceOfflineTest, TheOfflineManagerReportsInitialisationFailed) {
    VoiceHost host;
    ClientSquadHandler handler(host);
    handler.Initialize();
    for (uint32_t slot = 0; slot < 2; ++slot) {
        SquadMemberEvent built;
        built.SetEvent(SquadMemberEvent::kAdded, 7, slot == 0 ? kMe : 42, slot);
        built.SetDetails(slot == 0 ? u"Me" : u"Bob", 4, 0);
        built.Write();
        KorvaneBitStream wire(built.GetData(), built.GetSize());
        SquadMemberEvent received;
        received.ReadFrom(wire);
        handler.HandleSquadMemberEvent(received);
    }
    // Bob is made host so that connecting gets as far as the manager. Starting a host is then
    // refused because one exists, whatever state the manager is in.
    VoiceHostInfo info;
    info.SetHost(1, "10.0.0.2", 4200, 3);
    handler.HandleVoiceHostInfo(info);
    host.lines.clear();
    handler.ConnectVoice();
    handler.StartVoiceHost(0, 3);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"@VoiceErrorInitializeFailed",
                                                    "@VoiceErrorHostHostExists"}));
}

}  // namespace squadvoicetest
