// The world, empire and zone events and the messages the game hands on reach
// the game's handlers from one packet each, in order, with their fields.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "testpeer/TestPeer.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

// Turns the world messages it overrides into one line of text each, a tag with one or two fields,
// appended to the events vector inherited from the recording base. Declaring these overloads hides
// the base's other OnReceive overloads for calls made directly on a WorldGame, but virtual calls
// through the base type still reach them.
struct WorldGame : sessiontest::RecordingGame {
    void OnReceive(const BindPlayerMessage& m) override {
        events.push_back("bind " + std::to_string(m.GetBindSlot()) + " " + m.GetBindName());
    }
    void OnReceive(const SetEmpireMessage& m) override {
        events.push_back("empire " + std::to_string(m.mObjectGuid) + " " +
                         std::to_string(m.mEmpire));
    }
    void OnReceive(const DroppodLaunchResponseMessage& m) override {
        events.push_back("droppod " + std::to_string(m.mResponse));
    }
    void OnReceive(const OrbitalShuttleTimeMsg& m) override {
        events.push_back("shuttle " + std::to_string(m.mShuttleState));
    }
    void OnReceive(const DroppodFreefallingMessage& m) override {
        events.push_back("freefall " + std::to_string(m.mObjectGuid));
    }
    // Records how many entries arrived and not what they hold, so one entry of any content reads
    // as "deployables 1".
    void OnReceive(const DeployableObjectsInfoMessage& m) override {
        events.push_back("deployables " + std::to_string(m.GetEntries().size()));
    }
    void OnReceive(const OxygenStateMessage& m) override {
        events.push_back("oxygen " + std::to_string(m.mAvatarGuid));
    }
    void OnReceive(const OffshoreVehicleMessage& m) override {
        events.push_back("offshore " + std::to_string(m.mVehicleGuid));
    }
    void OnReceive(const ItemTransactionResultMessage& m) override {
        events.push_back("transaction " + std::to_string(m.mTerminalGuid));
    }
    void OnReceive(const ProximityTerminalUseMessage& m) override {
        events.push_back("proximity " + std::to_string(m.mTerminalGuid));
    }
    // The size counts outermost keys, so several overrides under one zone would still read as 1.
    void OnReceive(const PropertyOverrideMessage& m) override {
        events.push_back("override " + std::to_string(m.mZones.size()));
    }
};

// Plays the game behind the social router. It keeps its own events vector, apart from WorldGame's,
// so the order of events between the two recorders is not captured.
struct WorldSocialGame : SocialGameInterface {
    void OnChat(const ChatMsg& m) override {
        events.push_back("chat " + std::to_string(m.mChatType));
    }
    void OnFavoritesResponse(const FavoritesResponse& m) override {
        events.push_back("favorites " + std::to_string(m.GetResult()));
    }
    void OnLinkDeadAwareness(const LinkDeadAwarenessMsg& m) override {
        events.push_back("linkdead " + std::to_string(m.GetEvent()));
    }
    void OnForceEmpire(const ForceEmpireMessage& m) override {
        events.push_back("force " + std::to_string(m.GetEmpire()));
    }
    // No field is read here or in the benefits handler below, so their lines prove arrival and
    // position in the order but nothing about the contents.
    void OnEmpireIncentives(const EmpireIncentivesMessage&) override {
        events.push_back("incentives");
    }
    void OnEmpireBenefits(const EmpireBenefitsMessage&) override { events.push_back("benefits"); }
    void OnMissionAction(const MissionActionMessage& m) override {
        events.push_back("mission " + m.GetName());
    }
    void OnGameVarUpdate(const GameVarUpdate& m) override {
        events.push_back("gamevar " + std::to_string(m.mIndex));
    }
    std::vector<std::string> events;
};

// Appends the parts back to back with no separator or length between them. The receiver must
// therefore consume exactly the bytes of one message to find the start of the next. An empty list
// gives an empty packet.
Bytes JoinZonePackets(std::initializer_list<Bytes> parts) {
    Bytes packet;
    for (const Bytes& part : parts) {
        packet.insert(packet.end(), part.begin(), part.end());
    }
    return packet;
}

class WorldZoneEventsDispatchTest : public ::testing::Test {
protected:
    // The check is EXPECT because the ASSERT macros return from the enclosing function and cannot
    // be used in a constructor. A failed Initialize is therefore reported, but the test body still
    // runs.
    WorldZoneEventsDispatchTest() {
        comm.SetReceivers({.game = &game, .social = {.game = &social}});
        EXPECT_TRUE(comm.Initialize(false));
    }
    // Hands over the whole packet in one call. The tests read the events straight afterwards, so
    // the handlers have to run before OnReceive returns.
    void Deliver(const Bytes& packet) {
        comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    }

    // Members are built in this order and destroyed in reverse. comm stands last so that it goes
    // first, while the recorders it was given pointers to still exist.
    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    WorldGame game;
    WorldSocialGame social;
    KorvaneComm comm;
};

TEST_F(WorldZoneEventsDispatchTest, EveryWorldEventOpcodeReachesTheGame) {
    BindPlayerMessage bind;
    // The slot is the fifth argument, 6, which differs from the other integers here, so a slip to
    // a neighbouring field would change the expected "bind 6 tower".
    bind.SetBind(1, "tower", 1, 1, 6, 4, 0, 10.0f, 20.0f, 0.0f);
    SetEmpireMessage empire;
    empire.mObjectGuid = 77;
    empire.mEmpire = 2;
    DroppodLaunchResponseMessage droppod;
    droppod.mResponse = 4;
    OrbitalShuttleTimeMsg shuttle(1);
    // The recorded number is this 3, kept different from the constructor's 1.
    shuttle.mShuttleState = 3;
    DroppodFreefallingMessage freefall;
    freefall.mObjectGuid = 12;
    DeployableObjectsInfoMessage deployables;
    deployables.AddEntry({5, 1, {1.0f, 2.0f, 3.0f}, 6});
    OxygenStateMessage oxygen;
    oxygen.mAvatarGuid = 13;
    OffshoreVehicleMessage offshore;
    offshore.mVehicleGuid = 14;
    ItemTransactionResultMessage transaction;
    transaction.mTerminalGuid = 15;
    // The terminal is the middle argument, which gives "proximity 16".
    ProximityTerminalUseMessage proximity(3, 16, 1);
    PropertyOverrideMessage overrides;
    // The chained subscripts create the missing levels, so this one assignment leaves a single
    // outer key, 4, and the handler records "override 1".
    overrides.mZones[4][23]["maxhealth"] = "50";

    Deliver(JoinZonePackets({TestPeer::Serialise(bind), TestPeer::Serialise(empire),
                             TestPeer::Serialise(droppod), TestPeer::Serialise(shuttle),
                             TestPeer::Serialise(freefall), TestPeer::Serialise(deployables),
                             TestPeer::Serialise(oxygen), TestPeer::Serialise(offshore),
                             TestPeer::Serialise(transaction), TestPeer::Serialise(proximity),
                             TestPeer::Serialise(overrides)}));
    // Comparing whole vectors checks order and count together: a lost, repeated or extra event
    // fails just as a wrong field does.
    EXPECT_EQ(game.events,
              (std::vector<std::string>{"bind 6 tower", "empire 77 2", "droppod 4", "shuttle 3",
                                        "freefall 12", "deployables 1", "oxygen 13", "offshore 14",
                                        "transaction 15", "proximity 16", "override 1"}));
}

TEST_F(WorldZoneEventsDispatchTest, TheSocialShareReachesTheGameThroughTheRouter) {
    ChatMsg chat;
    // The type is the one chat field recorded; the name and text travel with the message but are
    // not compared.
    chat.mChatType = 222;
    chat.mName = u"Ixtab";
    chat.SetText("stolen");
    FavoritesResponse favorites;
    // The result is the last argument, so the line reads "favorites 1" and not 9 or 0.
    favorites.SetResponse(9, 0, 0, 1);
    // Three different numbers make it plain which one is the event: the third, 7.
    LinkDeadAwarenessMsg linkDead(9, 10, 7);
    ForceEmpireMessage force(2);
    EmpireIncentivesMessage incentives;
    EmpireBenefitsMessage benefits;
    MissionActionMessage mission(1);
    mission.SetName("train01");
    GameVarUpdate variable;
    variable.mTarget = 1;
    variable.mVariable = 1;
    // The index is what gets recorded, as "gamevar 2". The target and variable are both 1, so
    // neither could pass for it, and the value 5 is not compared.
    variable.mIndex = 2;
    variable.mValueMask = GameVarUpdate::kInt;
    variable.mIntValue = 5;

    Deliver(JoinZonePackets({TestPeer::Serialise(chat), TestPeer::Serialise(favorites),
                             TestPeer::Serialise(linkDead), TestPeer::Serialise(force),
                             TestPeer::Serialise(incentives), TestPeer::Serialise(benefits),
                             TestPeer::Serialise(mission), TestPeer::Serialise(variable)}));
    EXPECT_EQ(social.events,
              (std::vector<std::string>{"chat 222", "favorites 1", "linkdead 7", "force 2",
                                        "incentives", "benefits", "mission train01", "gamevar 2"}));
}

// WorldGame has no handler of its own for this message, so the expected text comes from the
// recording base. That makes this a check that the base overloads hidden by the derived struct are
// still reached by virtual dispatch.
TEST_F(WorldZoneEventsDispatchTest, BeginZoningReachesTheGame) {
    BeginZoningMessage zoning;
    Deliver(TestPeer::Serialise(zoning));
    EXPECT_EQ(game.events, std::vector<std::string>{"begin zoning"});
}

}  // namespace
