// The world events the game applies reach its OnReceive overloads from one
// packet, in order, with their fields.
#include <gtest/gtest.h>

#include "SessionTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/SocialReceivers.h"
#include "testpeer/TestPeer.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

// Takes the game's side of the world session and turns each message it gets into a short text: a
// word for the overload and, where the message has something to tell, one or two of its fields.
// One comparison of events then shows that the right overload ran, that the field was decoded and
// that the order held. An overload that records the wrong word or field breaks the expected lists
// below.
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
    // Worded "damage at" to stay distinct from the plain damage overload above; the two are
    // separate opcodes that could be mistaken for each other.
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
    void OnReceive(const ActionResultMessage& message) override {
        events.push_back("result " + std::to_string(message.GetErrorCode()));
    }
    void OnReceive(const ActionProgressMessage& message) override {
        events.push_back("progress " + std::to_string(message.mProgress));
    }
    void OnReceive(const ActionCancelMessage& message) override {
        events.push_back("cancel " + std::to_string(message.mActionKind));
    }
    // Records just the word, as nothing of the message is read; its place in the list is what gets
    // checked.
    void OnReceive(const ActionCancelAcknowledgeMessage&) override {
        events.push_back("cancel ack");
    }
    void OnReceive(const RepairMessage& message) override {
        events.push_back("repair " + std::to_string(message.mValue));
    }
    void OnReceive(const AvatarVehicleTimerMessage& message) override {
        events.push_back("timer " + message.mTimerName);
    }
    void OnReceive(const AvatarGrenadeStateMessage& message) override {
        events.push_back("grenade " + std::to_string(message.mState));
    }
    void OnReceive(const DestroyMessage& message) override {
        events.push_back("destroy " + std::to_string(message.mDestroyedGuid));
    }
    void OnReceive(const AggravatedDamageMessage& message) override {
        events.push_back("aggravated " + std::to_string(message.mValue));
    }
    void OnReceive(const GenericObjectActionMessage& message) override {
        events.push_back("object action " + std::to_string(message.mCode));
    }
    // The "2" in the text tells this overload from the one above, whose message also has an mCode.
    void OnReceive(const GenericObjectAction2Message& message) override {
        events.push_back("object action2 " + std::to_string(message.mCode));
    }
    void OnReceive(const DamageFeedbackMessage& message) override {
        events.push_back("feedback " + std::to_string(message.mAmount));
    }
    void OnReceive(const ObjectDeployedMessage& message) override {
        events.push_back("deployed " + message.mObjectName);
    }
    void OnReceive(const ObjectDeployedCountMessage& message) override {
        events.push_back("deployed count " + std::to_string(message.mBuildingGuid));
    }
    void OnReceive(const DeployRequestMessage& message) override {
        events.push_back("deploy " + std::to_string(message.mGuid1));
    }
    void OnReceive(const ComponentDamageMessage& message) override {
        events.push_back("component " + std::to_string(message.mObjectGuid));
    }
    void OnReceive(const TriggerBotAction& message) override {
        events.push_back("bot " + std::to_string(message.mObjectGuid));
    }
    // The block is empty: the game reads nothing and the next message follows.
    StateBlockResult OnReceive(const MapObjectStateBlockMessage& message, BitStream&) override {
        events.push_back("state block " + std::to_string(message.mObjectGuid));
        // Tells the session that the block was dealt with. The stream is left where it stands, so
        // the next message of the packet must begin right there.
        return StateBlockResult::kRead;
    }
};

// Sounds go to the social receivers and not to the game's OnReceive overloads, so they need a
// recorder of their own. It keeps the range of each sound.
struct SoundGame : SocialGameInterface {
    void OnTriggerSound(const TriggerSoundMessage& message) override {
        sounds.push_back(message.GetRange());
    }
    std::vector<uint32_t> sounds;
};

TEST(WorldEventsDispatchTest, TimedActionDeathAndDeploymentOpcodesReachTheirHandlers) {
    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    // Both recorders are declared before comm and so destroyed after it; comm holds their
    // addresses from SetReceivers on.
    EventsGame game;
    SoundGame sounds;
    KorvaneComm comm;
    // Two different receivers share the name game: the outer one takes the world events, the one
    // inside social takes the sound.
    comm.SetReceivers({.game = &game, .social = {.game = &sounds}});
    ASSERT_TRUE(comm.Initialize(false));

    ActionResultMessage result;
    // The second argument is the error code, recorded as "result 3".
    result.SetResult(false, 3);
    ActionProgressMessage progress;
    progress.mProgress = 40;
    // Three different values show which one is the action kind: the third, 5, appears in "cancel
    // 5".
    ActionCancelMessage cancel(1, 2, 5);
    ActionCancelAcknowledgeMessage acknowledge;
    RepairMessage repair;
    repair.mValue = 60;
    AvatarVehicleTimerMessage timer;
    timer.mTimerName = "jeep";
    // The state is the second argument, so "grenade 2" is expected and not 3.
    AvatarGrenadeStateMessage grenade(3, 2);
    DestroyMessage destroy;
    destroy.mDestroyedGuid = 4;
    AggravatedDamageMessage aggravated;
    aggravated.mValue = 5;
    // The code is the second argument here, 21, but the first one, 3, in the message of the next
    // line. The expected texts hold both orders in place.
    GenericObjectActionMessage objectAction(6, 21);
    GenericObjectAction2Message objectAction2(3, 7, 8);
    DamageFeedbackMessage feedback;
    feedback.mAmount = 9;
    ObjectDeployedMessage deployed;
    deployed.mObjectName = "mine";
    ObjectDeployedCountMessage deployedCount;
    deployedCount.mBuildingGuid = 10;
    DeployRequestMessage deploy;
    deploy.mGuid1 = 11;
    ComponentDamageMessage component;
    component.mObjectGuid = 12;
    TriggerBotAction bot(13, 0, 0, 0);
    TriggerSoundMessage sound;
    // The fifth argument, 14, is the range that SoundGame stores.
    sound.SetSound(1, 0.0f, 0.0f, 0.0f, 14, 1.0f);
    Bytes packet;
    // The list sets the order in the packet and so the order of the expected events. The temporary
    // list and its byte vectors live until the loop ends, so the reference stays valid in each
    // round.
    for (const Bytes& part :
         {TestPeer::Serialise(result), TestPeer::Serialise(progress), TestPeer::Serialise(cancel),
          TestPeer::Serialise(acknowledge), TestPeer::Serialise(repair), TestPeer::Serialise(timer),
          TestPeer::Serialise(grenade), TestPeer::Serialise(destroy),
          TestPeer::Serialise(aggravated), TestPeer::Serialise(objectAction),
          TestPeer::Serialise(objectAction2), TestPeer::Serialise(feedback),
          TestPeer::Serialise(deployed), TestPeer::Serialise(deployedCount),
          TestPeer::Serialise(deploy), TestPeer::Serialise(component), TestPeer::Serialise(bot),
          TestPeer::Serialise(sound)}) {
        packet.insert(packet.end(), part.begin(), part.end());
    }
    // All eighteen messages go in as one packet. The dispatcher has to stop reading each message
    // exactly at its end, or those behind it would decode wrongly.
    comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    // Seventeen of the eighteen messages appear here; the sound is missing because it goes to the
    // other recorder.
    EXPECT_EQ(game.events,
              (std::vector<std::string>{"result 3", "progress 40", "cancel 5", "cancel ack",
                                        "repair 60", "timer jeep", "grenade 2", "destroy 4",
                                        "aggravated 5", "object action 21", "object action2 3",
                                        "feedback 9", "deployed mine", "deployed count 10",
                                        "deploy 11", "component 12", "bot 13"}));
    // The braces make a vector with the single element 14. The sound is last in the packet, so its
    // arrival also shows that reading went on to the end.
    EXPECT_EQ(sounds.sounds, std::vector<uint32_t>{14});
}

TEST(WorldEventsDispatchTest, EveryEventOpcodeReachesItsHandler) {
    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    EventsGame game;
    KorvaneComm comm;
    // No social receiver is set: all ten messages of this test belong to the game's overloads.
    comm.SetReceivers({.game = &game});
    ASSERT_TRUE(comm.Initialize(false));

    AvatarDeadStateMessage dead;
    dead.mState = 2;
    // Recorded next to the state, as "dead 2 15000", so two fields of this message are checked.
    dead.mTimeB = 15000;
    // Shooter first, target second; both are recorded, so swapping them would give "hint 8 7".
    HitHint hint(7, 8);
    GenericActionMessage action(24);
    EmoteMsg emote(9, 3);
    DamageMessage damage;
    damage.mObjectGuid = 11;
    DamageWithPositionMessage damageAt;
    damageAt.mDamage = 12;
    // The action is the second argument, 4, and the text leaves out the guid 13.
    AvatarImplantMessage implant(13, 4, 1, 2);
    UseItemMessage use;
    use.mGuid3 = 14;
    // The object's guid is the second argument, which is why 16 is expected and not 15.
    UnuseItemMessage unuse(15, 16);
    // Only the guid is set and no block data follows. It is placed third in the packet, so seven
    // messages behind it depend on the stream being left at the right spot.
    MapObjectStateBlockMessage stateBlock;
    stateBlock.mObjectGuid = 17;
    Bytes packet;
    for (const Bytes& part :
         {TestPeer::Serialise(dead), TestPeer::Serialise(hint), TestPeer::Serialise(stateBlock),
          TestPeer::Serialise(action), TestPeer::Serialise(emote), TestPeer::Serialise(damage),
          TestPeer::Serialise(damageAt), TestPeer::Serialise(implant), TestPeer::Serialise(use),
          TestPeer::Serialise(unuse)}) {
        packet.insert(packet.end(), part.begin(), part.end());
    }
    comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    // The ten texts follow the packet's order, which differs from the order in which the messages
    // are declared above: the state block comes right after the hint.
    EXPECT_EQ(game.events,
              (std::vector<std::string>{"dead 2 15000", "hint 7 8", "state block 17", "action 24",
                                        "emote 9 3", "damage 11", "damage at 12", "implant 4",
                                        "use 14", "unuse 16"}));
}

}  // namespace
