// Kill, damage and healing triggers: what goes to the world server and
// what the damage feedback fires.
#include <gtest/gtest.h>

#include "MissionTriggerFamilyTestSupport.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/MissionKillTriggerMessage.h"
#include "knclient/missions/MissionCombatTriggers.h"

namespace {

// The kill requests the world server was sent.
class KillRecordingGame : public missiontest::MissionGameHost {
public:
    void SendUpstream(NetMessage& message) override {
        MissionGameHost::SendUpstream(message);
        if (message.GetOpcode() == MissionKillTriggerMessage::kOpcode) {
            // The cast relies on the opcode check above; the fields are copied because the message
            // is not kept.
            const auto& kill = static_cast<MissionKillTriggerMessage&>(message);
            kills.push_back({kill.GetTargetKind(), kill.GetTriggerId(), kill.GetEmpireFilter(),
                             kill.GetTargets(), kill.GetWeapons()});
        }
    }
    struct Kill {
        // 0 for kill, 1 for kill_type and 2 for kill_avatar, as the table of cases below expects.
        int32_t kind;
        uint32_t id;
        int32_t empire;
        std::vector<uint32_t> targets;
        std::vector<uint32_t> weapons;
    };
    std::vector<Kill> kills;
};

class MissionCombatTriggerTest : public missiontest::FamilyFixture {
protected:
    MissionCombatTriggerTest() {
        game->SetHost(&killGame);
        // The records decide which words count: turret is damageable, rock is not, and rifle is
        // the only weapon. The kill lines below mix them so that some names have to be dropped.
        objects.AddRecords({{"turret", {{"type", "generic"}, {"damageable", "true"}}},
                            {"rock", {{"type", "generic"}}},
                            {"rifle", {{"type", "weapon"}}}});
    }
    ~MissionCombatTriggerTest() override {
        // The mission is stopped while killGame is still the host. The hub then gets its former
        // host back, because killGame is destroyed before the base fixture.
        StopActiveMission();
        game->SetHost(&missionGame);
    }
    void Feed(const DamageFeedbackMessage& message) {
        // With no mission running the feedback is dropped.
        if (Mission* mission = GetActiveMission()) {
            mission->DispatchDamage(message);
        }
    }
    // The feedback of a hit by the player (kind 4) on the object.
    void Hit(uint16_t guid, uint32_t kind = 4, uint32_t action = 0) {
        // Action 0 is damage and 1 a heal. Object 99, used below, is never created and so stands
        // for an unknown target.
        DamageFeedbackMessage hit;
        hit.mTemplate = kind;
        hit.mAction = action;
        hit.mTargetIsObject = 1;
        hit.mTargetGuid = guid;
        Feed(hit);
    }
    // The feedback of the player on himself (kind 0): a heal of health by
    // default.
    void Self(uint32_t action = 1, uint32_t stat = 0, uint32_t kind = 0) {
        // The message carries no amount, so tests set the player's health before they call this.
        DamageFeedbackMessage heal;
        heal.mTemplate = kind;
        heal.mAction = action;
        heal.mStat = stat;
        Feed(heal);
    }
    KillRecordingGame killGame;
};

TEST_F(MissionCombatTriggerTest, KillLinesSendTheirTargetsAndWeapons) {
    struct Case {
        const char* line;
        int32_t kind;
        int32_t empire;
        size_t targets;
        std::vector<uint32_t> codes;  // kind 2 only
        size_t weapons;
        const char* described;
    };
    // In the third line rock is dropped as a target, and the small with is no separator, which
    // leaves turret and the weapon rifle. In the second neither word is a weapon, so the list is
    // empty and reads as any. The empire numbers are 0 for AU, 4 for all, 5 for enemy and 6 for
    // friendly.
    const Case cases[] = {
        {"kill AU", 0, 0, 0, {}, 0, "kill: AU class = any  weapon = any"},
        {"kill enemy WITH rock turret", 0, 5, 0, {}, 0, "kill: enemy class = any  weapon = any"},
        {"kill all turret rock with WITH rifle",
         0,
         4,
         1,
         {},
         1,
         "kill: all class = turret  weapon = rifle"},
        {"kill_type friendly anything",
         1,
         6,
         1,
         {},
         0,
         "kill_type: friendly type = anything  weapon = any"},
        {"kill_avatar enemy hev air",
         2,
         5,
         2,
         {2, 3 * 65536 + 2},
         0,
         "kill_avatar: enemy armor = hevnon hevair  weapon = any"},
    };
    Player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared per case, so the count below means one request for one line.
        killGame.kills.clear();
        MissionTrigger* trigger = Watch(c.line);
        ASSERT_NE(trigger, nullptr);
        ASSERT_EQ(killGame.kills.size(), 1u);
        const KillRecordingGame::Kill& sent = killGame.kills[0];
        EXPECT_EQ(sent.kind, c.kind);
        EXPECT_EQ(sent.empire, c.empire);
        EXPECT_EQ(sent.targets.size(), c.targets);
        if (c.kind == 2) {
            // The second code, 3 * 65536 + 2 = 196610, holds 3 above the low 16 bits and 2 in
            // them; the first is a plain 2.
            EXPECT_EQ(sent.targets, c.codes);
        }
        EXPECT_EQ(sent.weapons.size(), c.weapons);
        EXPECT_NE(sent.id, 0u);
        std::string text;
        trigger->Describe(text);
        EXPECT_EQ(text, c.described);
        // Each case gets a fresh mission, and the next one starts with none running.
        StopActiveMission();
    }
    // A kill line without any words makes no trigger.
    EXPECT_EQ(Make("kill", {}), nullptr);
}

TEST_F(MissionCombatTriggerTest, TheServersWordFiresAKillTriggerEveryTime) {
    Player();
    MissionTrigger* trigger = Watch("kill enemy");
    ASSERT_NE(trigger, nullptr);
    // The server names a trigger by this id, so the reply below has to carry the same one.
    const uint32_t id = dynamic_cast<MissionTriggerServerCallback*>(trigger)->mServerId;
    MissionActionMessage killed(Mission::kActionServerTriggered);
    killed.SetIntValue(id);
    GetActiveMission()->DispatchServerCallback(killed);
    GetActiveMission()->DispatchServerCallback(killed);
    // Two replies fire it twice: a kill trigger is not used up by its first firing.
    EXPECT_EQ(Fired(), 2);
}

TEST_F(MissionCombatTriggerTest, InflictedDamageFollowsTheEmpireFilterAndTargetNames) {
    Avatar* player = Player(1);
    ASSERT_NE(player, nullptr);
    GameObject* own = objects.Create("turret", 40);
    GameObject* foreign = objects.Create("rock", 41);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(foreign, nullptr);
    // The player is of empire 1, so the turret counts as friendly and the rock does not.
    own->SetEmpire(1);
    foreign->SetEmpire(2);
    MissionTrigger* friendly = Watch("inflict_damage friendly");
    ASSERT_NE(friendly, nullptr);
    Hit(40);
    Hit(41);
    Hit(40, 4, 1);  // healed
    Hit(40, 2);     // not the player's hit
    Hit(99);        // unknown: neutral
    // Of the five hits only the first passes: the others fail on empire, action, kind and unknown
    // target in turn.
    EXPECT_EQ(Fired(), 1);
    StopActiveMission();

    // Named targets: unknown objects never match.
    MissionTrigger* named = Watch("inflict_damage all turret");
    ASSERT_NE(named, nullptr);
    Hit(41);
    Hit(99);
    // Still the 1 from the first half, since the count carries over from one mission to the next.
    EXPECT_EQ(Fired(), 1);
    Hit(40);
    EXPECT_EQ(Fired(), 2);
    // Switched off and on again it still hears the feedback.
    named->SetActive(false);
    Hit(40);
    named->SetActive(true);
    Hit(40);
    // The hit while switched off is lost, not kept for later: 2 before, and 3 after the one that
    // followed.
    EXPECT_EQ(Fired(), 3);
}

TEST_F(MissionCombatTriggerTest, ASelfHealFiresOnceAtTheThreshold) {
    Avatar* player = Player();
    ASSERT_NE(player, nullptr);
    // With a maximum of 200, a threshold of 50 percent is 100 health: 99 is 49.5 percent and too
    // little, 100 just reaches it, and 150 does not fire again.
    player->SetMaxHealth(200.0f);
    MissionTrigger* trigger = Watch("self_heal 50");
    ASSERT_NE(trigger, nullptr);
    struct Step {
        float health;
        int fired;
    };
    for (const Step& step : {Step{99.0f, 0}, Step{100.0f, 1}, Step{150.0f, 1}}) {
        player->SetHealth(step.health);
        Self();
        EXPECT_EQ(Fired(), step.fired) << step.health;
    }
    // A new activation may fire again.
    trigger->SetActive(false);
    trigger->SetActive(true);
    // Health is still 150, or 75 percent, so the trigger fires at once after being switched back
    // on.
    Self();
    EXPECT_EQ(Fired(), 2);
    // Another's heal, or a repair, is no self heal.
    StopActiveMission();
    ASSERT_NE(Watch("self_heal"), nullptr);
    Self(1, 0, 4);  // another's heal
    Self(2, 0);     // a repair
    EXPECT_EQ(Fired(), 2);
    Self();
    Self();
    // Without a number there is no threshold and no limit of one: both heals count, from 2 to 4.
    EXPECT_EQ(Fired(), 4);
}

// Without a maximum there is no percentage; the trigger never fires.
TEST_F(MissionCombatTriggerTest, ASelfHealWithoutAMaximumNeverFires) {
    Avatar* player = Player();
    ASSERT_NE(player, nullptr);
    // Health and maximum both 0 would make the percentage 0 divided by 0, so this case has to be
    // caught before dividing.
    player->SetMaxHealth(0.0f);
    player->SetHealth(0.0f);
    ASSERT_NE(Watch("self_heal"), nullptr);
    Self();
    player->SetMaxArmorIntegrity(0.0f);
    StopActiveMission();
    ASSERT_NE(Watch("self_repair 10"), nullptr);
    // Action 2 with stat 1 is a repair of armour, the kind self_repair listens for, so only the
    // missing maximum can keep it from firing.
    Self(2, 1);
    EXPECT_EQ(Fired(), 0);
}

TEST_F(MissionCombatTriggerTest, LoadingAFavoriteIsWatchedByTheServer) {
    Player();
    ASSERT_NE(Watch("load_inventory_favorite"), nullptr);
    ASSERT_FALSE(killGame.actions.empty());
    // The last request is examined, as others may have been sent before it.
    EXPECT_EQ(killGame.actions.back().kind, MissionTriggerLoadFavorite::kWatchFavoriteKind);
    // A nonzero id is needed for the server's reply to find its trigger.
    EXPECT_NE(killGame.actions.back().id, 0u);
}

}  // namespace
