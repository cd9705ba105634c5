// The world events the game applies reach its OnReceive overloads from one
// packet, in order, with their fields.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "testpeer/TestPeer.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

struct EventsGame : sessiontest::RecordingGame {
    void OnReceive(const AvatarDeadStateMessage& message) override {
        events.push_back("dead " + std::to_string(message.mState) + " " +
                         std::to_string(message.mTimeB));
    }
    void OnReceive(const HitHint& message) override {
        events.push_back("hint " + std::to_string(message.mShooterGuid) + " " +
                         std::to_string(message.mTargetGuid));
    }
    void OnReceive(const GenericActionMessage& message) override {
        events.push_back("action " + std::to_string(message.mCode));
    }
    void OnReceive(const DamageMessage& message) override {
        events.push_back("damage " + std::to_string(message.mObjectGuid));
    }
    void OnReceive(const DamageWithPositionMessage& message) override {
        events.push_back("damage at " + std::to_string(message.mDamage));
    }
    void OnReceive(const AvatarImplantMessage& message) override {
        events.push_back("implant " + std::to_string(message.mAction));
    }
    void OnReceive(const UseItemMessage& message) override {
        events.push_back("use " + std::to_string(message.mGuid3));
    }
    void OnReceive(const UnuseItemMessage& message) override {
        events.push_back("unuse " + std::to_string(message.GetObjectGuid()));
    }
    void OnReceive(const EmoteMsg& message) override {
        events.push_back("emote " + std::to_string(message.GetGuid()) + " " +
                         std::to_string(message.GetEmote()));
    }
};

TEST(WorldEventsDispatchTest, EveryEventOpcodeReachesItsHandler) {
    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    EventsGame game;
    KorvaneComm comm;
    SessionReceivers receivers;
    receivers.game = &game;
    comm.SetReceivers(receivers);
    ASSERT_TRUE(comm.Initialize(false));

    AvatarDeadStateMessage dead;
    dead.mState = 2;
    dead.mTimeB = 15000;
    HitHint hint(7, 8);
    GenericActionMessage action(24);
    EmoteMsg emote(9, 3);
    DamageMessage damage;
    damage.mObjectGuid = 11;
    DamageWithPositionMessage damageAt;
    damageAt.mDamage = 12;
    AvatarImplantMessage implant(13, 4, 1, 2);
    UseItemMessage use;
    use.mGuid3 = 14;
    UnuseItemMessage unuse(15, 16);
    Bytes packet;
    for (const Bytes& part :
         {TestPeer::Serialise(dead), TestPeer::Serialise(hint), TestPeer::Serialise(action),
          TestPeer::Serialise(emote), TestPeer::Serialise(damage), TestPeer::Serialise(damageAt),
          TestPeer::Serialise(implant), TestPeer::Serialise(use), TestPeer::Serialise(unuse)}) {
        packet.insert(packet.end(), part.begin(), part.end());
    }
    comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    EXPECT_EQ(game.events, (std::vector<std::string>{"dead 2 15000", "hint 7 8", "action 24",
                                                     "emote 9 3", "damage 11", "damage at 12",
                                                     "implant 4", "use 14", "unuse 16"}));
}

}  // namespace
