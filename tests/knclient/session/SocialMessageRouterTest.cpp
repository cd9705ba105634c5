#include "knclient/session/SocialMessageRouter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "core/GameClock.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "knshare/AutoReplication.h"

namespace socialroutertest_detail {

// Every receiver at once, recording the names of the calls it gets.
class Recorder : public SocialGameInterface,
                 public SocialObjectsInterface,
                 public SquadHandlerInterface,
                 public OutfitManagerInterface,
                 public ProgressInterface,
                 public ZoneDataInterface,
                 public SocialDisplayInterface,
                 public NetMessageSender {
public:
    SocialReceivers Receivers() {
        SocialReceivers r;
        r.game = this;
        r.objects = this;
        r.squads = this;
        r.outfits = this;
        r.progress = this;
        r.zones = this;
        r.display = this;
        r.sender = this;
        return r;
    }

    // Zone data.
    void HandleMessage(const HotSpotUpdateMessage&) override { Add("zone"); }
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
    uint32_t GetCurrentZone() const override { return mCurrentZone; }

    // A few of the game-state hub's operations.
    void OnEmpireIncentives(const EmpireIncentivesMessage&) override { Add("empire incentives"); }
    void OnEmpireBenefits(const EmpireBenefitsMessage&) override { Add("empire benefits"); }
    void OnForceEmpire(const ForceEmpireMessage&) override { Add("force empire"); }
    void OnTrainingZoneKick() override { Add("training kick"); }
    bool OnReplicationStream(const ReplicationStreamMessage&, BitStream& stream) override {
        Add("replication");
        if (mReplica != nullptr) {
            mReplica->Unpack(stream);
        }
        return mReplica != nullptr;
    }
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
    void OnEmpireChangeTime(uint32_t state, uint32_t timeLeft, uint32_t empire) override {
        Add("empire change " + std::to_string(state) + " " + std::to_string(timeLeft) + " " +
            std::to_string(empire));
    }
    void PlayHelp(const char* name, int context) override {
        Add(std::string("help ") + name + " " + std::to_string(context));
    }
    bool SendMessage(NetMessage& message) override {
        message.Write();
        mSent.emplace_back(message.GetData(), message.GetData() + message.GetSize());
        return true;
    }

    void Add(const std::string& call) { mCalls.push_back(call); }

    std::vector<std::string> mCalls;
    std::vector<std::vector<uint8_t>> mSent;
    uint32_t mCurrentZone = 0;
    AutoReplication::VectorBase* mReplica = nullptr;
};

// A received message of the opcode's class, read from `bytes`.
std::unique_ptr<NetMessage> Received(KorvaneBitStream& packet) {
    const int opcode = packet.Data()[0];
    std::unique_ptr<NetMessage> message = NetMessageCatalogue::Create(opcode);
    message->ReadFrom(packet);
    return message;
}

struct Cell : AutoReplication::Record {
    AutoReplication::Field<bool> mActive;

    static const AutoReplication::FieldTable<Cell>& GetFieldTable() {
        static const AutoReplication::FieldTable<Cell> table =
            AutoReplication::FieldTable<Cell>().Add<AutoReplication::FlagKind, &Cell::mActive>();
        return table;
    }
};

TEST(SocialMessageRouterTest, ZoneFacilityAndWarpgateOpcodesReachTheZoneData) {
    Recorder recorder;
    SocialMessageRouter router(recorder.Receivers());
    recorder.mCurrentZone = 999;
    for (int opcode : {159, 160, 168, 182, 192, 193, 198, 201, 205, 214, 217, 223, 227}) {
        std::unique_ptr<NetMessage> message = NetMessageCatalogue::Create(opcode);
        recorder.mCalls.clear();
        EXPECT_TRUE(router.Route(*message)) << opcode;
        EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"zone"})) << opcode;
    }
    BuildingInfoUpdateMessage building(7, 1, 2);
    recorder.mCurrentZone = 7;
    recorder.mCalls.clear();
    router.Route(building);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"zone current"}));
}

TEST(SocialMessageRouterTest, EmpireMessagesReachTheirReceivers) {
    Recorder recorder;
    SocialMessageRouter router(recorder.Receivers());
    EmpireChangeTimeMessage change;
    change.SetChange(3, 900, 2);
    for (int opcode : {153, 215, 216}) {
        router.Route(*NetMessageCatalogue::Create(opcode));
    }
    router.Route(change);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"empire incentives", "empire benefits",
                                                         "force empire", "empire change 3 900 2"}));
}

TEST(SocialMessageRouterTest, ExperiencePrintsTheKeyOfItsKindWithTheAmount) {
    Recorder recorder;
    SocialMessageRouter router(recorder.Receivers());
    ExperienceAddedMessage command;
    command.SetExperience(250, true);
    ExperienceAddedMessage battle;
    battle.SetExperience(40, false);
    router.Route(command);
    router.Route(battle);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"@Award_IncreasedCommandExperience 250",
                                                         "@Award_IncreasedBattleExperience 40"}));
}

TEST(SocialMessageRouterTest, ClockScaleIsAppliedOnlyWhenUsableAndAlwaysEchoed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double scale : {0.5, 0.0, -2.0, nan, std::numeric_limits<double>::infinity()}) {
        sessiontest::ManualClock clock;
        sessiontest::RecordingLogs logs;
        Recorder recorder;
        SocialMessageRouter router(recorder.Receivers());
        ClockCalibrationMessage sent(scale);
        sent.Write();
        KorvaneBitStream packet(sent.GetData(), sent.GetSize());
        std::unique_ptr<NetMessage> received = Received(packet);
        router.Route(*received);
        const bool usable = std::isfinite(scale) && scale > 0.0;
        EXPECT_EQ(GameClock::Instance()->GetTimeScale(),
                  usable ? GameClock::kUnitTimeScale / 2 : GameClock::kUnitTimeScale)
            << scale;
        EXPECT_EQ(logs.errors->lines.size(), usable ? 0u : 1u) << scale;
        ASSERT_EQ(recorder.mSent.size(), 1u);
        EXPECT_EQ(recorder.mSent[0],
                  std::vector<uint8_t>(sent.GetData(), sent.GetData() + sent.GetSize()));
    }
}

TEST(SocialMessageRouterTest, TimedHelpAtTheFrontPlaysLastFirst) {
    Recorder recorder;
    SocialMessageRouter router(recorder.Receivers());
    QueueTimedHelpMessage help;
    help.AddHelp("a");
    help.AddHelp("b");
    help.AddHelp("c");
    router.Route(help);
    help.SetAtFront(false);
    router.Route(help);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"help c 1", "help b 1", "help a 1",
                                                         "help a 0", "help b 0", "help c 0"}));
}

TEST(SocialMessageRouterTest, ObjectMessagesCarryTheirGuids) {
    Recorder recorder;
    SocialMessageRouter router(recorder.Receivers());
    router.Route(*std::make_unique<TrainingZoneMessage>(12, 0));
    router.Route(*std::make_unique<TrainingZoneMessage>(12, 90));
    router.Route(*std::make_unique<DisplayedAwardMessage>(12, 5, 2));
    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{"training kick", "training 12 90", "award 12 2 5"}));
}

TEST(SocialMessageRouterTest, CorruptReplicationIsLoggedAndEndsThePacket) {
    sessiontest::RecordingLogs logs;

    Recorder recorder;
    AutoReplication::Vector<Cell> replica;
    recorder.mReplica = &replica;
    SocialMessageRouter router(recorder.Receivers());

    KorvaneBitStream stream;
    stream.WriteUnsigned(ReplicationStreamMessage::kOpcode, 8);
    stream.WriteUnsigned(AutoReplication::Elements, 3);
    stream.WriteUnsigned(0, 1);
    stream.WriteUnsigned(5, 8);  // beyond the empty list
    stream.AlignWrite();
    stream.WriteUnsigned(186, 8);  // a further message in the packet
    stream.WriteUnsigned(0, 16);
    KorvaneBitStream packet(stream.Data(), stream.WrittenBytes());
    std::unique_ptr<NetMessage> message = Received(packet);
    router.Route(*message);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"replication"}));
    EXPECT_EQ(packet.UnreadBytes(), 0);
    ASSERT_EQ(logs.errors->lines.size(), 1u);
    EXPECT_EQ(logs.errors->lines[0].level, LogLevel::Error);
    EXPECT_EQ(logs.errors->lines[0].category, "KorvaneComm");
    EXPECT_EQ(logs.errors->lines[0].source, "OnReceive");
    EXPECT_EQ(logs.errors->lines[0].text, "Received corrupt autoreplication data");
}

TEST(SocialMessageRouterTest, OtherClassesAreNotRouted) {
    Recorder recorder;
    SocialMessageRouter router(recorder.Receivers());
    EXPECT_FALSE(router.Route(*NetMessageCatalogue::Create(186)));
    // Absent receivers are skipped.
    SocialMessageRouter empty;
    for (const NetMessageClass& entry : NetMessageCatalogue::All()) {
        std::unique_ptr<NetMessage> message = entry.create();
        empty.Route(*message);
    }
    EXPECT_TRUE(recorder.mCalls.empty());
}

}  // namespace socialroutertest_detail
