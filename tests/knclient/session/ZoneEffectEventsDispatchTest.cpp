// The zone, warp, effect, experience and voice events reach the game's
// handlers from one packet, in order: four as world events of the game
// receiver, the rest through the social router's game hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "testpeer/TestPeer.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

// One object serves as both the game receiver and the social game hooks, so events from the two
// paths land in a single vector and their order relative to each other can be checked. The
// using-declaration keeps the base's other OnReceive overloads visible beside the four declared
// here.
struct ZoneEventsGame : sessiontest::RecordingGame, SocialGameInterface {
    using sessiontest::RecordingGame::OnReceive;
    // The opcode is written by hand in each handler and not read from the message, so it works as
    // a label telling which handler ran.
    void OnReceive(const ActOfGodMessage& m) override { Add(206, m.mKind); }
    void OnReceive(const TriggerEnvironmentalDamageMessage& m) override { Add(116, m.mObjectGuid); }
    void OnReceive(const ChainLashMessage& m) override { Add(197, m.mTargets.size()); }
    void OnReceive(const ZipLineMessage& m) override { Add(191, m.mAvatarGuid); }
    void OnTriggerEffect(const TriggerEffectMessage& m) override { Add(81, m.GetObjectGuid()); }
    // This hook receives no message, so there is no field to record and 0 fills the place. The 15
    // given to the training zone message below is therefore not checked.
    void OnTrainingZoneKick() override { Add(117, 0); }
    void OnSoulMark(const SoulMarkMessage& m) override { Add(157, m.GetCharacterId()); }
    void OnUplinkResponse(const UplinkResponse& m) override { Add(163, m.GetKind()); }
    void OnWarpgateResponse(const WarpgateResponse& m) override { Add(165, m.GetResponse()); }
    void OnVoiceHostInfo(const VoiceHostInfo& m) override {
        Add(178, static_cast<uint32_t>(m.GetHost()));
    }
    void OnBattleExperience(const BattleExperienceMessage& m) override { Add(180, m.GetTotal()); }
    void OnOrbitalStrikeWaypoint(const OrbitalStrikeWaypointMessage& m) override {
        Add(185, m.GetGuid());
    }
    void OnAvatarAward(const AvatarAwardMessage& m) override { Add(207, m.GetAwardId()); }
    void OnAudioSequence(const AudioSequenceMessage& m) override { Add(225, m.GetSteps().size()); }
    void OnRabbitUpdate(const RabbitUpdateMessage& m) override { Add(234, m.mMask); }
    void OnGameScoreUpdate(const GameScoreUpdateMessage& m) override {
        Add(237, static_cast<uint32_t>(m.mMode));
    }
    // Writes "opcode:value", for example "116:12". The value is 64 bits wide so that counts, ids
    // and guids all go through the same function.
    void Add(int opcode, uint64_t value) {
        events.push_back(std::to_string(opcode) + ":" + std::to_string(value));
    }
};

TEST(ZoneEffectEventsDispatchTest, EveryOpcodeReachesItsHandler) {
    // comm is declared last and so destroyed first, before the game object it points to.
    sessiontest::ManualClock clock;
    sessiontest::RecordingLogs logs;
    ZoneEventsGame game;
    KorvaneComm comm;
    // The same pointer is given for both roles, which is what merges the two paths into one list.
    comm.SetReceivers({.game = &game, .social = {.game = &game}});
    ASSERT_TRUE(comm.Initialize(false));

    ActOfGodMessage quake;
    quake.mKind = 1;
    TriggerEnvironmentalDamageMessage lava;
    lava.mObjectGuid = 12;
    ChainLashMessage lash;
    // The handler records the number of targets, so two entries give "197:2" and the values 3 and
    // 4 are not compared.
    lash.mTargets = {3, 4};
    ZipLineMessage zip;
    zip.mAvatarGuid = 13;
    TriggerEffectMessage effect;
    effect.SetEffect(14, "spark");
    TrainingZoneMessage kick(15, 0);
    SoulMarkMessage soul;
    soul.SetCharacterId(16);
    UplinkResponse uplink;
    uplink.SetResponse(5, 0);
    WarpgateResponse warp;
    warp.SetResponse(2, 0, 4, 0);
    VoiceHostInfo voice(17);
    BattleExperienceMessage experience;
    // The total is the second argument, so the event is "180:19" and not 18.
    experience.SetExperience(18, 19, 0);
    OrbitalStrikeWaypointMessage strike;
    strike.SetWaypoint(20, true, 1.0f, 2.0f);
    AvatarAwardMessage award;
    award.SetCompleted(21, 0, 0);
    AudioSequenceMessage sequence;
    // One step makes the recorded size 1; its text, file name and 500 are not compared.
    sequence.AddStep({"@Line", "beep.wav", 500});
    // Left as constructed: the expected "234:0" relies on the mask starting at 0.
    RabbitUpdateMessage rabbit;
    GameScoreUpdateMessage scores;
    scores.mMode = 0;
    Bytes packet;
    // The braced list keeps its temporary byte vectors alive until the loop ends, so the
    // references stay valid. The messages are deliberately not in opcode order, which starts 206,
    // 116, 197, so the result has to follow the packet and not the numbering.
    for (const Bytes& part :
         {TestPeer::Serialise(quake), TestPeer::Serialise(lava), TestPeer::Serialise(lash),
          TestPeer::Serialise(zip), TestPeer::Serialise(effect), TestPeer::Serialise(kick),
          TestPeer::Serialise(soul), TestPeer::Serialise(uplink), TestPeer::Serialise(warp),
          TestPeer::Serialise(voice), TestPeer::Serialise(experience), TestPeer::Serialise(strike),
          TestPeer::Serialise(award), TestPeer::Serialise(sequence), TestPeer::Serialise(rabbit),
          TestPeer::Serialise(scores)}) {
        packet.insert(packet.end(), part.begin(), part.end());
    }
    comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    // World events and social events must appear interleaved exactly as sent: the first four come
    // through OnReceive and the rest through the social hooks.
    EXPECT_EQ(game.events,
              (std::vector<std::string>{"206:1", "116:12", "197:2", "191:13", "81:14", "117:0",
                                        "157:16", "163:5", "165:2", "178:17", "180:19", "185:20",
                                        "207:21", "225:1", "234:0", "237:0"}));
}

}  // namespace
