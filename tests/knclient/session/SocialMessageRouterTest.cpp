// The social router's handlers as the world session reaches them: every
// message arrives as bytes through the session's receive dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "SocialRowsTestSupport.h"
#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/session/SocialReceivers.h"
#include "knshare/AutoReplication.h"
#include "testpeer/TestPeer.h"
#include "udp/UdpConnection.h"
#include "udp/UdpReliableChannel.h"

namespace {
namespace FILE_LOCAL {

// Every receiver at once, recording the names of the calls it gets.
class Recorder : public SocialGameInterface,
                 public SocialObjectsInterface,
                 public SquadHandlerInterface,
                 public OutfitManagerInterface,
                 public ProgressInterface,
                 public ZoneDataInterface,
                 public SocialDisplayInterface {
public:
    // Hands out the same object through seven interface pointers, so calls to different receivers
    // land in one list and their relative order can be checked. The pointers are not owning: the
    // recorder has to outlive the session that gets them.
    SocialReceivers Receivers() {
        SocialReceivers r;
        r.game = this;
        r.objects = this;
        r.squads = this;
        r.outfits = this;
        r.progress = this;
        r.zones = this;
        r.display = this;
        return r;
    }

    // Zone data.
    void HandleMessage(const HotSpotUpdateMessage&) override { Add("zone"); }
    // The flag goes into the label, which lets a test tell an update for the player's current zone
    // from one for another zone.
    void HandleMessage(const BuildingInfoUpdateMessage&, bool current) override {
        Add(current ? "zone current" : "zone");
    }
    void HandleMessage(const ContinentalLockUpdateMessage&) override { Add("zone"); }
    void HandleMessage(const ZonePopulationUpdateMessage&) override { Add("zone"); }
    void HandleMessage(const CaptureFlagUpdateMessage&) override { Add("zone"); }
    void HandleMessage(const ZureModuleUpdateMessage&) override { Add("zone"); }
    void HandleMessage(const ZoneInfoMessage&) override { Add("zone"); }
    void HandleMessage(const ModuleLimitsMessage&) override { Add("zone"); }
    void HandleMessage(const DensityLevelUpdateMessage&) override { Add("zone"); }
    void HandleMessage(const WarpgateLinkOverrideMessage&) override { Add("zone"); }
    void HandleMessage(const BroadcastWarpgateUpdateMessage&) override { Add("zone"); }
    void HandleMessage(const ZoneLockInfoMessage&) override { Add("zone"); }
    void HandleMessage(const ZoneForcedCavernConnectionsMessage&) override { Add("zone"); }
    // Answers with whatever the test put in mCurrentZone; the session's choice of the current flag
    // for a building update is checked against it.
    uint32_t GetCurrentZone() const override { return mCurrentZone; }

    // A few of the game-state hub's operations.
    void OnEmpireIncentives(const EmpireIncentivesMessage&) override { Add("empire incentives"); }
    void OnEmpireBenefits(const EmpireBenefitsMessage&) override { Add("empire benefits"); }
    void OnForceEmpire(const ForceEmpireMessage&) override { Add("force empire"); }
    void OnTrainingZoneKick() override { Add("training kick"); }
    void OnCaptureFlags(const CaptureFlagUpdateMessage&) override { Add("capture flags"); }
    // Records the call before unpacking, so the name appears even when the data turns out bad.
    // With a replica set, the list is read from the packet's own stream and the result is true
    // whatever Unpack met; without one nothing is read and the result is false.
    bool OnReplicationStream(const ReplicationStreamMessage&, BitStream& stream) override {
        Add("replication");
        if (mReplica != nullptr) {
            mReplica->Unpack(stream);
        }
        return mReplica != nullptr;
    }
    // Returns false with the stream untouched, as OnTactics does below: the recorder keeps no list
    // to read the data into.
    bool OnSquadDetailDefinitionUpdate(const SquadDetailDefinitionUpdateMessage&,
                                       BitStream&) override {
        Add("detail");
        return false;
    }
    bool OnTactics(const TacticsMessage&, BitStream&) override {
        Add("tactics");
        return false;
    }

    // Objects.
    void SetInTrainingZone(uint32_t guid, uint32_t zone) override {
        Add("training " + std::to_string(guid) + " " + std::to_string(zone));
    }
    void SetDisplayedAward(uint32_t guid, uint32_t slot, uint32_t award) override {
        Add("award " + std::to_string(guid) + " " + std::to_string(slot) + " " +
            std::to_string(award));
    }

    // Display.
    void PrintChatFormat(const char* key, uint32_t value) override {
        Add(std::string(key) + " " + std::to_string(value));
    }
    // The label keeps the argument order state, time left, empire; a test using three different
    // values therefore notices a mix-up.
    void OnEmpireChangeTime(uint32_t state, uint32_t timeLeft, uint32_t empire) override {
        Add("empire change " + std::to_string(state) + " " + std::to_string(timeLeft) + " " +
            std::to_string(empire));
    }
    // The context number closes the label: the timed help test expects 1 for help queued at the
    // front and 0 otherwise.
    void PlayHelp(const char* name, int context) override {
        Add(std::string("help ") + name + " " + std::to_string(context));
    }

    void Add(const std::string& call) { mCalls.push_back(call); }

    // Grows until a test clears it. Tests that send several messages in a loop either clear it
    // each time or compare the whole sequence at the end.
    std::vector<std::string> mCalls;
    uint32_t mCurrentZone = 0;
    // Not owned. Left null, replication streams are recorded but not read; a test that sets it
    // must keep the list alive as long as messages may arrive.
    AutoReplication::VectorBase* mReplica = nullptr;
};

// Serialises through Write and copies the result, so the same message object can be altered and
// sent again later.
std::vector<uint8_t> Bytes(NetMessage& message) {
    message.Write();
    return std::vector<uint8_t>(message.GetData(), message.GetData() + message.GetSize());
}

// A world session whose social receivers are `recorder` (when given).
class Session {
public:
    // A null recorder leaves the whole receiver set at its defaults, which is how a session
    // without social receivers is made.
    explicit Session(Recorder* recorder) {
        SessionReceivers receivers;
        if (recorder != nullptr) {
            receivers.social = recorder->Receivers();
        }
        comm.SetReceivers(receivers);
        // The result is kept in a member because ASSERT_TRUE returns from the enclosing function
        // with a value-less return that a constructor does not allow; each test asserts it right
        // after construction.
        initialized = comm.Initialize(false);
    }
    void Receive(const std::vector<uint8_t>& packet) {
        comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    }
    void Receive(NetMessage& message) { Receive(Bytes(message)); }

    KorvaneComm comm;
    bool initialized = false;
};

// A record with a single replicated flag, just enough to give AutoReplication::Vector an element
// type.
struct Cell : AutoReplication::Record {
    AutoReplication::Field<bool> mActive;

    static const AutoReplication::FieldTable<Cell>& GetFieldTable() {
        // Built on the first call and shared from then on, so the returned reference stays valid.
        // A field missing from this table would not be part of the replicated record.
        static const AutoReplication::FieldTable<Cell> table =
            AutoReplication::FieldTable<Cell>().Add<AutoReplication::FlagKind, &Cell::mActive>();
        return table;
    }
};

TEST(SocialMessageRouterTest, ZoneFacilityAndWarpgateOpcodesReachTheZoneData) {
    sessiontest::ManualClock clock;
    Recorder recorder;
    Session session(&recorder);
    ASSERT_TRUE(session.initialized);
    // Moves the player out of the initial zone 0, so that the default building update among these
    // opcodes is expected as plain "zone" and not "zone current".
    recorder.mCurrentZone = 999;
    for (int opcode : {159, 160, 168, 182, 192, 193, 198, 201, 205, 214, 217, 223, 227}) {
        // Ties this hand-written list to the message table: an opcode whose row no longer goes to
        // the social router is reported here by number.
        EXPECT_EQ(sessiontest::SocialOpcodes().count(opcode), 1u) << opcode;
        std::unique_ptr<NetMessage> message = NetMessageCatalogue::Create(opcode);
        // Cleared for each opcode, so the comparison below sees just the calls that this one
        // message caused.
        recorder.mCalls.clear();
        session.Receive(*message);
        // The capture flags go on to the game once the zone data has them.
        const std::vector<std::string> expected =
            opcode == 192 ? std::vector<std::string>{"zone", "capture flags"}
                          : std::vector<std::string>{"zone"};
        EXPECT_EQ(recorder.mCalls, expected) << opcode;
    }
    // The first argument is the zone. With the player's zone also set to 7 the two match and the
    // flag comes through as true, the opposite of the 999 case above.
    BuildingInfoUpdateMessage building(7, 1, 2);
    recorder.mCurrentZone = 7;
    recorder.mCalls.clear();
    session.Receive(building);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"zone current"}));
}

TEST(SocialMessageRouterTest, EmpireMessagesReachTheirReceivers) {
    sessiontest::ManualClock clock;
    Recorder recorder;
    Session session(&recorder);
    ASSERT_TRUE(session.initialized);
    EmpireChangeTimeMessage change;
    // The values are state 3, 900 left and empire 2, all different, and they must come out in that
    // order as "empire change 3 900 2".
    change.SetChange(3, 900, 2);
    // Default messages are enough here because the recorder notes just the name of these three
    // calls. Their order in the list is the order expected below.
    for (int opcode : {153, 215, 216}) {
        session.Receive(*NetMessageCatalogue::Create(opcode));
    }
    session.Receive(change);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"empire incentives", "empire benefits",
                                                         "force empire", "empire change 3 900 2"}));
}

TEST(SocialMessageRouterTest, ExperiencePrintsTheKeyOfItsKindWithTheAmount) {
    sessiontest::ManualClock clock;
    Recorder recorder;
    Session session(&recorder);
    ASSERT_TRUE(session.initialized);
    // The second argument of SetExperience picks the key: true gives the command key with 250,
    // false the battle key with 40.
    ExperienceAddedMessage command;
    command.SetExperience(250, true);
    ExperienceAddedMessage battle;
    battle.SetExperience(40, false);
    session.Receive(command);
    session.Receive(battle);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"@Award_IncreasedCommandExperience 250",
                                                         "@Award_IncreasedBattleExperience 40"}));
}

// The echo goes back through the session's own send path, reliably, to the
// server that asked.
TEST(SocialMessageRouterTest, ClockScaleIsAppliedOnlyWhenUsableAndAlwaysEchoed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Of the five scales just 0.5 is usable. It runs first, and the later rounds expect the unit
    // scale, so a scale left over from the first round would fail them. Session, peer, clock and
    // logs are rebuilt each round.
    for (double scale : {0.5, 0.0, -2.0, nan, std::numeric_limits<double>::infinity()}) {
        sessiontest::ManualClock clock;
        sessiontest::RecordingLogs logs;
        testpeer::TestPeer peer;
        Recorder recorder;
        Session session(&recorder);
        ASSERT_TRUE(session.initialized);
        KorvaneComm& comm = session.comm;
        // One turn advances the clock, lets the peer exchange its datagrams and then updates the
        // session; turns repeat until the condition holds. Both ends have to run, since neither
        // makes progress without the other.
        const auto pump = [&](const std::function<bool()>& done) {
            return sessiontest::PumpUntil(
                [&] {
                    clock.Advance(1);
                    peer.Pump();
                    comm.Update(clock.Now());
                },
                done);
        };
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        // Waits until the peer holds exactly one packet from the connection itself. That packet
        // has index 0, which is why the echo is looked for at index 1.
        ASSERT_TRUE(pump([&] { return comm.IsConnected() && peer.GetWorldPackets().size() == 1; }));
        // The next sequence number of reliable channel 0 rises with each reliable send, so the
        // difference between two readings tells how many there were.
        const auto reliableSends = [&] {
            return comm.GetConnection()->GetConnection()->GetReliableChannel(0)->NextSequence();
        };
        // Read after the connection has settled and before the message arrives, so that the echo
        // alone accounts for the rise.
        const uint64_t reliableBefore = reliableSends();
        ClockCalibrationMessage sent(scale);
        // The bytes are kept to compare with the echo. Comparing bytes also works for the NaN
        // scale, which would compare unequal to itself as a double.
        const std::vector<uint8_t> bytes = Bytes(sent);
        session.Receive(bytes);
        // NaN and infinity fail isfinite, while 0.0 and -2.0 fail the comparison with zero; 0.5
        // passes both and gives half the unit scale.
        const bool usable = std::isfinite(scale) && scale > 0.0;
        EXPECT_EQ(GameClock::Get()->GetTimeScale(),
                  usable ? GameClock::kUnitTimeScale / 2 : GameClock::kUnitTimeScale)
            << scale;
        // A refused scale leaves exactly one error line; an accepted one leaves none.
        EXPECT_EQ(logs.errors->lines.size(), usable ? 0u : 1u) << scale;
        // One echo, reliable, and it is the message as received.
        ASSERT_TRUE(pump([&] { return peer.GetWorldPackets().size() >= 2; })) << scale;
        // The wait ends at two packets or more, so this stricter check catches a second echo that
        // came along with the first.
        ASSERT_EQ(peer.GetWorldPackets().size(), 2u) << scale;
        EXPECT_EQ(peer.GetWorldPackets()[1], bytes) << scale;
        EXPECT_EQ(reliableSends(), reliableBefore + 1) << scale;
    }
}

TEST(SocialMessageRouterTest, TimedHelpAtTheFrontPlaysLastFirst) {
    sessiontest::ManualClock clock;
    Recorder recorder;
    Session session(&recorder);
    ASSERT_TRUE(session.initialized);
    QueueTimedHelpMessage help;
    help.AddHelp("a");
    help.AddHelp("b");
    help.AddHelp("c");
    // The front flag has not been set yet, and the expected calls show it starts as true. Queued
    // at the front one by one, c, b, a end up with a ahead of b and c.
    session.Receive(help);
    // Reuses the same three names; Bytes writes the message anew, so the changed flag reaches the
    // packet and the names play in list order.
    help.SetAtFront(false);
    session.Receive(help);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"help c 1", "help b 1", "help a 1",
                                                         "help a 0", "help b 0", "help c 0"}));
}

TEST(SocialMessageRouterTest, ObjectMessagesCarryTheirGuids) {
    sessiontest::ManualClock clock;
    Recorder recorder;
    Session session(&recorder);
    ASSERT_TRUE(session.initialized);
    // Zone 0 means leaving: it arrives as OnTrainingZoneKick, which carries no guid, while zone 90
    // goes to SetInTrainingZone with guid 12.
    session.Receive(*std::make_unique<TrainingZoneMessage>(12, 0));
    session.Receive(*std::make_unique<TrainingZoneMessage>(12, 90));
    // The constructor takes the award before the slot but the receiver gets the slot first, so 12,
    // 5, 2 is recorded as "award 12 2 5".
    session.Receive(*std::make_unique<DisplayedAwardMessage>(12, 5, 2));
    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{"training kick", "training 12 90", "award 12 2 5"}));
}

TEST(SocialMessageRouterTest, CorruptReplicationIsLoggedAndEndsThePacket) {
    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;

    Recorder recorder;
    AutoReplication::Vector<Cell> replica;
    // With a replica the recorder returns true even for bad data, so the session has to notice the
    // corruption by other means than the return value.
    recorder.mReplica = &replica;
    Session session(&recorder);
    ASSERT_TRUE(session.initialized);

    KorvaneBitStream stream;
    // The packet is built by hand because a message's own Write would not give the bad index. The
    // fields take 8 + 3 + 1 + 8 = 20 bits.
    stream.WriteUnsigned(ReplicationStreamMessage::kOpcode, 8);
    stream.WriteUnsigned(AutoReplication::Elements, 3);
    stream.WriteUnsigned(0, 1);
    stream.WriteUnsigned(5, 8);  // beyond the empty list
    // Pads the 20 bits to 24, three whole bytes, so the message appended below starts on a byte
    // boundary.
    stream.AlignWrite();
    std::vector<uint8_t> packet(stream.Data(), stream.Data() + stream.WrittenBytes());
    // A further message in the packet, which would reach the zone data.
    ZoneInfoMessage after;
    const std::vector<uint8_t> afterBytes = Bytes(after);
    packet.insert(packet.end(), afterBytes.begin(), afterBytes.end());
    session.Receive(packet);
    // The "zone" call of the appended message is absent, which shows that the rest of the packet
    // was dropped after the bad list.
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"replication"}));
    ASSERT_EQ(logs.errors->lines.size(), 1u);
    EXPECT_EQ(logs.errors->lines[0].level, LogLevel::Error);
    EXPECT_EQ(logs.errors->lines[0].category, "KorvaneComm");
    EXPECT_EQ(logs.errors->lines[0].source, "OnReceive");
    EXPECT_EQ(logs.errors->lines[0].text, "Received corrupt autoreplication data");
}

TEST(SocialMessageRouterTest, OtherClassesAreNotRouted) {
    sessiontest::ManualClock clock;
    Recorder recorder;
    {
        // The inner scope destroys this session before the second one is made, so the two are
        // never alive together.
        Session session(&recorder);
        ASSERT_TRUE(session.initialized);
        // Confirms that the table does not give opcode 186 to the social router, without which the
        // missing call would prove nothing.
        EXPECT_EQ(sessiontest::SocialOpcodes().count(186), 0u);
        session.Receive(*NetMessageCatalogue::Create(186));
    }
    // Absent receivers are skipped.
    Session empty(nullptr);
    ASSERT_TRUE(empty.initialized);
    for (const NetMessageClass& entry : NetMessageCatalogue::All()) {
        if (sessiontest::SocialOpcodes().count(entry.opcode) == 0) {
            continue;
        }
        std::unique_ptr<NetMessage> message = entry.create();
        // There is no check inside the loop: the test is that every social message gets through a
        // session with no receivers without a crash.
        empty.Receive(*message);
    }
    // The second session never knew the recorder, so this emptiness speaks for opcode 186 in the
    // first one.
    EXPECT_TRUE(recorder.mCalls.empty());
}

}  // namespace FILE_LOCAL
}  // namespace
