/*
 * Tests what the client adds to a projectile in flight and at its end: effects, fly-by sounds,
 * lashing, flak and airburst fuses, guidance, and the hit reports sent to the server or shown to
 * the player. A test makes a shared projectile from a record, reaches its client object through
 * ClientOf, moves or updates it by hand and then reads the frame queue, the session or the state
 * bits. Objects that a shot has to search for must be settled into the search tree first. Where
 * earlier requests would blur a count, the queue is emptied just before the step under test.
 */
#include "knclient/game/objects/ProjectilePort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/objects/weapons/ClientProjectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/WorldLink.h"

namespace {

using Keys = objtest::TestObjectDatabase::Keys;

// The hit-direction markers the session shows.
class MarkerHud : public gametest::RecordingHud {
public:
    void ShowDamageMarker(uint16_t guid, float, int32_t, int32_t) override {
        markers.push_back(guid);
    }
    std::vector<uint16_t> markers;
};

// Without gravity a shot keeps the velocity it is given, so the tests can work out its path by
// hand. The extra keys are appended to these common ones.
gametest::ObjectRecord Shot(const char* name, Keys more = {}) {
    gametest::ObjectRecord record{
        name, {{"type", "projectile"}, {"hasgravity", "false"}, {"lifespan", "10"}}};
    record.second.insert(record.second.end(), more.begin(), more.end());
    return record;
}

class ClientProjectileTest : public mapobjtest::MapObjectFixture {
protected:
    // Each record switches on one or a few features by its keys, so a test picks the behaviour it
    // needs by the record's name. Keys that are left out fall back to defaults, as the bullet's
    // radius does.
    ClientProjectileTest()
        : MapObjectFixture(
              {Shot("bullet", {{"sound", "whizz.wav"}, {"sound_range", "10"}}),
               Shot("fat_bullet", {{"sound", "whizz.wav"}, {"sound_range", "10"}, {"radius", "1"}}),
               Shot("dud_shell", {{"dud_effect", "fizzle"}}),
               Shot("diver", {{"splash_effect", "water_splash"}, {"water_effect", "bubbles"}}),
               Shot("rocket",
                    {{"sound", "roar.wav"}, {"sound_range", "10"}, {"sound_loop", "true"}}),
               Shot("9mmbullet_AP_projectile"),
               Shot("9mmbullet_projectile"),
               Shot("lasher", {{"lasher_projectile", "true"},
                               {"lash_radius", "10"},
                               {"lash_interval", "0.5"},
                               {"lash_delay", "0"},
                               {"lash_effect", "lash_bolt"},
                               {"sound_lash", "lash.wav 0.8 40"}}),
               Shot("flak",
                    {{"flak_projectile", "true"}, {"minimum_proximity_trigger_distance", "2"}}),
               Shot("artillery", {{"long_range_projectile", "true"}}),
               Shot("airburst", {{"detonation_altitude", "5"}}),
               Shot("guided", {{"player_guided", "true"},
                               {"player_guided_turn_rate_yaw", "100"},
                               {"player_guided_turn_rate_pitch", "100"}}),
               Shot("knife", {{"hiteffect", "knife_hit"},
                              {"avatar_hit_effect", "blood"},
                              {"heavy_hit_effect", "sparks"},
                              {"vehicle_hit_effect", "dent"}}),
               Shot("plain_knife",
                    {{"hiteffect", "knife_hit"}, {"suppress_melee_boost_effect", "true"}}),
               Shot("cluster", {{"multi_stage", "true"},
                                {"additional_effect", "true"},
                                {"num_second_stage_projectiles", "2"},
                                {"secondary_projectile_name", "bullet"}}),
               {"soldier", {{"type", "avatar"}, {"maxhealth", "100"}}},
               {"buggy", {{"type", "vehicle"}, {"radius", "2"}}},
               {"rifle", {{"type", "weapon"}}}}) {
        // The objects' sphere packs are the universe's: traced and searched.
        EXPECT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
    }

    // Gives the shot an empire and a velocity but does not launch it. A test that needs a weapon
    // behind the shot calls Launch itself, and one that needs the firing message sends it. Since
    // time does not run by itself, the shot moves when a test moves or updates it.
    Projectile* Fire(const char* type, uint16_t guid, const Vector3d& at, const Vector3d& velocity,
                     int32_t empire = 0) {
        auto* shot = static_cast<Projectile*>(Make(type, guid, at));
        EXPECT_NE(shot, nullptr);
        if (shot != nullptr) {
            shot->SetEmpire(empire);
            shot->SetVelocity(velocity);
        }
        return shot;
    }
    // Precondition: the object has a ClientProjectile. The expectation reports a wrong one but
    // does not end the test before the reference is formed.
    static ClientProjectile& ClientOf(GameObject* object) {
        auto* client = dynamic_cast<ClientProjectile*>(Client(object));
        EXPECT_NE(client, nullptr);
        return *client;
    }
    // Unlike Make alone, this also sets the empire that decides friend or enemy and makes the
    // object active.
    GameObject* Placed(const char* type, uint16_t guid, const Vector3d& at, int32_t empire) {
        GameObject* object = Make(type, guid, at);
        EXPECT_NE(object, nullptr);
        if (object != nullptr) {
            object->SetEmpire(empire);
            object->SetActive(true);
        }
        return object;
    }
    // The search tree takes in the packs made so far.
    void Settle() {
        // The request just marks the tree for rebuilding and the update carries it out. A step of
        // 0 keeps anything from moving meanwhile. It has to follow the last Placed or Fire whose
        // object is to be found by Lash or UpdateFlak.
        Engine().GetRangeSearch().RequestRebuild();
        (void)Engine().UpdateSearchAndPhysics(0.0f);
    }
    size_t SoundsOfKind(int32_t kind) const {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            count += queue.GetSound(i).kind == kind ? 1 : 0;
        }
        return count;
    }
    // Names are interned, so the comparison is between interned names and not between texts.
    size_t Creations(const char* name) const {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetCreationCount(); ++i) {
            count += queue.GetCreation(i).name == InternName(name) ? 1 : 0;
        }
        return count;
    }

    ClientObjectLink link;
};

TEST_F(ClientProjectileTest, EveryShotGetsAClientProjectileAndDirectionsTurnIntoTruncatedAngles) {
    Projectile* shot = Fire("bullet", 300, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
    EXPECT_NE(dynamic_cast<ClientProjectile*>(Client(shot)), nullptr);

    // Angles are whole units with 16384 to a full turn. The heading of (2, 1, 0) is atan2(1, 2),
    // or 26.565 degrees, which is 1209.005 units and is cut to 1209. Pitch is negative upwards, so
    // straight up is a quarter turn of -4096.
    struct Case {
        Vector3d direction;
        std::array<int32_t, 3> angles;
    };
    const Case cases[] = {
        {Vector3d(2, 1, 0), {0, 0, 1209}},
        // -asin(-1/sqrt 2) is 2048 units less a rounding error: truncated.
        {Vector3d(1, 0, -1), {0, 2047, 0}},
        {Vector3d(0, 0, 0), {0, 0, 0}},
        // A negative heading wraps into 0..16383.
        {Vector3d(0, -3, 0), {0, 0, 12288}},
        {Vector3d(0, 0, 5), {0, -4096, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientProjectile::DirectionToAngles(c.direction), c.angles)
            << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    }
}

TEST_F(ClientProjectileTest, ADetonationShowsItsHitEffectAndEndsItsEffects) {
    Projectile* shot = Fire("bullet", 300, Vector3d(0, 0, 5), Vector3d(10, 0, 0));
    ASSERT_NE(shot, nullptr);
    shot->SetPosition(Vector3d(12, 0, 5));
    ClientProjectile& client = ClientOf(shot);
    EXPECT_FALSE(client.TestState(ClientProjectile::kEffectsEnded));
    // Drops what making and moving the shot had queued, so that the count below belongs to the
    // detonation.
    queue.Reset();
    shot->Detonate(nullptr, 0, nullptr, false, 0);
    // The bullet's record names no hit effect, so the creation carries the default name.
    EXPECT_EQ(Creations("hit_effect"), 1u);
    EXPECT_TRUE(client.TestState(ClientProjectile::kEffectsEnded));
}

TEST_F(ClientProjectileTest, HitFeedbackScalesByBulletKindAndWhatWasHit) {
    GameObject* soldier = Placed("soldier", 70, Vector3d(50, 0, 0), 1);
    GameObject* buggy = Placed("buggy", 71, Vector3d(60, 0, 0), 1);
    struct Case {
        const char* type;
        GameObject* target;
        float scale;
    };
    // The two 9mm kinds are told apart by their record names and weigh soldiers and vehicles in
    // opposite ways: 10 and 15 for the AP one, 18 and 10 for the other. Any other bullet here
    // gives 50, and so does the AP one when nothing was hit.
    const Case cases[] = {
        {"9mmbullet_AP_projectile", soldier, 10.0f},
        {"9mmbullet_AP_projectile", buggy, 15.0f},
        {"9mmbullet_projectile", soldier, 18.0f},
        {"9mmbullet_projectile", buggy, 10.0f},
        {"bullet", soldier, 50.0f},
        {"9mmbullet_AP_projectile", nullptr, 50.0f},
    };
    uint16_t guid = 300;
    for (const Case& c : cases) {
        Projectile* shot = Fire(c.type, guid++, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
        EXPECT_EQ(ClientOf(shot).GetHitFeedbackScale(c.target), c.scale) << c.type;
    }
}

TEST_F(ClientProjectileTest, TheSessionReadsTheLaunchPositionRecordedAtTheFirstMoveOrTheOneItSet) {
    Projectile* shot = Fire("bullet", 300, Vector3d(1, 2, 3), Vector3d(10, 0, 0));
    // The first move records the position the shot is leaving, (1, 2, 3), not the one it arrives
    // at.
    shot->SetPosition(Vector3d(9, 2, 3));
    Vector3d launch;
    ASSERT_TRUE(link.ProjectileOf(*shot).GetLaunchPosition(launch));
    EXPECT_EQ(launch, Vector3d(1, 2, 3));
    EXPECT_EQ(ClientOf(shot).GetLaunchTime(), clock.Now());

    // A position set by the session must survive the shot's later moves; the recording on a move
    // may not overwrite it.
    link.ProjectileOf(*shot).SetLaunchPosition(Vector3d(5, 5, 5));
    shot->SetPosition(Vector3d(20, 2, 3));
    ASSERT_TRUE(link.ProjectileOf(*shot).GetLaunchPosition(launch));
    EXPECT_EQ(launch, Vector3d(5, 5, 5));

    // The session's stage count lives on the client projectile.
    EXPECT_EQ(link.ProjectileOf(*shot).GetSpawnedStageCount(), 0);
    link.ProjectileOf(*shot).SetSpawnedStageCount(2);
    EXPECT_EQ(link.ProjectileOf(*shot).GetSpawnedStageCount(), 2);
}

TEST_F(ClientProjectileTest, APassingShotQueuesOneFlyByAtItsNearestPointAndALoopingOneNone) {
    struct Case {
        const char* type;
        float listenerY;
        size_t expected;
    };
    // Passing 3 units from the listener with a sound range of 10; passing 15
    // away; a looping flight sound never plays a fly-by.
    const Case cases[] = {{"bullet", 3.0f, 1}, {"bullet", 15.0f, 0}, {"rocket", 3.0f, 0}};
    // A new shot is made for each case, since a fly-by is queued once per shot and would hide the
    // next result.
    uint16_t guid = 300;
    for (const Case& c : cases) {
        queue.Reset();
        const Vector3d listener(0, c.listenerY, 0);
        Projectile* shot = Fire(c.type, guid++, Vector3d(-20, 0, 0), Vector3d(100, 0, 0));
        ClientProjectile& client = ClientOf(shot);
        // The first call gives the shot a position and distance to compare with. Whether it is
        // approaching or leaving can be told from the second call on.
        client.UpdateVoicePositions(0.1f, listener);
        shot->SetPosition(Vector3d(-10, 0, 0));
        client.UpdateVoicePositions(0.1f, listener);
        EXPECT_EQ(SoundsOfKind(SoundRequest::kExplicit), 0u) << "still approaching";
        // This step runs from x = -10 to x = 10, so the nearest point to the listener, x = 0, lies
        // between two updates. The sound must be placed there and not at either end of the step.
        shot->SetPosition(Vector3d(10, 0, 0));
        client.UpdateVoicePositions(0.1f, listener);
        // One more step away from the listener checks that the fly-by is not queued a second time.
        shot->SetPosition(Vector3d(30, 0, 0));
        client.UpdateVoicePositions(0.1f, listener);
        ASSERT_EQ(SoundsOfKind(SoundRequest::kExplicit), c.expected) << c.type << c.listenerY;
        if (c.expected == 1) {
            const SoundRequest& played = queue.GetSound(0);
            EXPECT_EQ(played.name, InternName("whizz.wav"));
            EXPECT_EQ(played.position, Vector3d(0, 0, 0));
            EXPECT_EQ(played.velocity, Vector3d());
            EXPECT_EQ(played.playFlags, ClientProjectile::kFlyByPlayFlags);
            EXPECT_EQ(played.range, 10.0f);
        }
    }
}

TEST_F(ClientProjectileTest, ALasherLashesThreeEnemiesACallCatchesUpMissedIntervalsAndBeepsOnce) {
    // Four enemies and a friend within the lash radius, one enemy beyond it.
    for (uint16_t i = 0; i < 4; ++i) {
        (void)Placed("soldier", static_cast<uint16_t>(70 + i),
                     Vector3d(4.0f, -3.0f + 2.0f * i, 0.0f), 1);
    }
    (void)Placed("soldier", 80, Vector3d(-4, 0, 0), 0);
    (void)Placed("soldier", 81, Vector3d(40, 0, 0), 1);
    // Fired for empire 0, so the soldiers of empire 1 are its enemies and the one at x = -4 is a
    // friend.
    Projectile* shot = Fire("lasher", 300, Vector3d(0, 0, 0.5f), Vector3d(1, 0, 0), 0);
    // Lash finds its targets through the search tree, so the soldiers must be in it before the
    // first call.
    Settle();
    ClientProjectile& client = ClientOf(shot);
    queue.Reset();
    // Four enemies are in reach, but one lash takes three at the most. Each gets a bolt of its
    // own, while the sound is played for the lash as a whole.
    client.Lash();
    EXPECT_EQ(client.GetLashCount(), 3);
    EXPECT_EQ(Creations("lash_bolt"), 3u);
    EXPECT_EQ(queue.GetSoundCount(), 1u) << "the lash sound once per projectile";

    // A frame that skipped three intervals lashes three times.
    queue.Reset();
    // The lash delay is 0, so the first update lashes without waiting and the count goes from 3 to
    // 6.
    client.UpdateLasher();
    const int32_t first = client.GetLashCount();
    EXPECT_EQ(first, 6) << "the first lash comes at once";
    // 1500 on the clock is three intervals of 0.5 seconds. Three lashes at three targets add 9,
    // even though they all fall into one update.
    clock.Advance(1500);
    client.UpdateLasher();
    EXPECT_EQ(client.GetLashCount(), first + 9);
    // The direct Lash above has used up this projectile's one sound, so none of the later lashes
    // queues another.
    EXPECT_EQ(queue.GetSoundCount(), 0u);
}

TEST_F(ClientProjectileTest, AFlakShellBurstsWhenItsTargetMovesAwayEvenOutsideTheTriggerDistance) {
    // The enemy is 6 units off and the friend 5. If empires were ignored, the friend would be
    // picked as the nearer one.
    GameObject* plane = Placed("buggy", 71, Vector3d(6, 0, 0), 1);
    (void)Placed("buggy", 72, Vector3d(-5, 0, 0), 0);
    Projectile* shot = Fire("flak", 300, Vector3d(0, 0, 0), Vector3d(1, 0, 0), 0);
    Settle();
    ClientProjectile& client = ClientOf(shot);
    // The first call picks the target and notes its distance. The later calls compare against that
    // distance, so the order of the moves below matters.
    client.UpdateFlak();
    EXPECT_EQ(client.GetFlakTarget(), plane) << "the nearest enemy; the friend is never one";
    EXPECT_FALSE(shot->TestProjectileFlag(Projectile::kFlagDetonated)) << "6 units: outside 2";
    plane->SetPosition(Vector3d(5, 0, 0));
    client.UpdateFlak();
    EXPECT_FALSE(shot->TestProjectileFlag(Projectile::kFlagDetonated)) << "still closing";
    // The distance grows from 5 to 5.5. The shell is past its closest approach and bursts,
    // although 5.5 is well beyond the trigger distance of 2.
    plane->SetPosition(Vector3d(5.5f, 0, 0));
    client.UpdateFlak();
    EXPECT_TRUE(shot->TestProjectileFlag(Projectile::kFlagDetonated));

    // One that closes within the trigger distance bursts there.
    Projectile* second = Fire("flak", 301, Vector3d(4, 0, 0), Vector3d(1, 0, 0), 0);
    // The second shell is at x = 4 and the plane was left at 5.5, so they are 1.5 apart. That is
    // within 2, and a single update is enough.
    Settle();
    ClientOf(second).UpdateFlak();
    EXPECT_TRUE(second->TestProjectileFlag(Projectile::kFlagDetonated));
}

TEST_F(ClientProjectileTest, AHitOnThePlayersSoldierIsReportedToTheServerAndOnAnotherNothing) {
    // Connects the game to a test peer that keeps what is sent to the server, so the reports can
    // be read back as messages.
    peertest::WorldLink world(&host, clock);
    ASSERT_TRUE(world.Connect(*game));
    GameObject* player = Placed("soldier", 70, Vector3d(5, 0, 0), 0);
    GameObject* other = Placed("soldier", 71, Vector3d(8, 0, 0), 0);
    game->SetPlayerObject(player, 0, 0);
    auto* rifle = static_cast<Weapon*>(Placed("rifle", 90, Vector3d(-5, 0, 0), 1));
    // The developer switch off: hits go to the server.
    game->SetStateBit(SessionFace::kBitOffline, false);

    // The soldier who is not the player is hit first. A report about him would appear as an extra
    // message in the counts below.
    for (GameObject* target : {other, player}) {
        // Adding the target's guid gives each shot its own, 371 for the other soldier and 370 for
        // the player.
        Projectile* shot = Fire("bullet", static_cast<uint16_t>(300 + target->GetGuid()),
                                Vector3d(0, 0, 0), Vector3d(10, 0, 0), 1);
        shot->AssignProjectileFlag(Projectile::kFlagChecksPath, true);
        shot->Launch(rifle);
        ClientOf(shot).ReportHit(target, 7);
    }
    // Two hits were reported to the client, yet one hint and one damage message are all that may
    // have reached the server.
    const auto hints = world.Received(10, 1);
    const auto damage = world.Received(92, 1);
    ASSERT_EQ(hints.size(), 1u);
    ASSERT_EQ(damage.size(), 1u);
    // Shooter, then target: the rifle and the player's soldier.
    HitHint expected(90, 70);
    // Comparing the serialised form checks the order of the two guids as well as their values.
    EXPECT_EQ(hints[0], testpeer::TestPeer::Serialise(expected));
    // The link is a local, so the game is given the fixture's host again before the link is
    // destroyed.
    game->SetHost(&host);
}

TEST_F(ClientProjectileTest, AHitOnADrawnTargetGivesTheSessionFeedbackOfTheShotsClampedStrength) {
    GameObject* player = Placed("soldier", 70, Vector3d(0, 0, 0), 0);
    game->SetPlayerObject(player, 0, 0);
    auto* rifle = static_cast<Weapon*>(Placed("rifle", 90, Vector3d(0, 0, 0), 0));
    // The rifle becomes the player's by being his child, and that makes the shots launched from it
    // his.
    player->AddChild(rifle, 0);
    // Feedback follows the shot's damage scale, held between 0.2 and 1.5: 0.05 becomes 0.2 and 4
    // becomes 1.5. Targets that are cloaked or not drawn give none. A vehicle also has to be near,
    // where 20 units still counts and 30 does not.
    struct Case {
        const char* what;
        const char* type;
        Vector3d at;
        float damageScale;
        bool drawn;
        bool cloaked;
        float feedback;  // 0: none recorded
    };
    const Case cases[] = {
        {"a drawn soldier", "soldier", Vector3d(10, 0, 0), 1.0f, true, false, 1.0f},
        {"a weak shot counts as 0.2", "soldier", Vector3d(10, 0, 0), 0.05f, true, false, 0.2f},
        {"a strong shot as 1.5", "soldier", Vector3d(10, 0, 0), 4.0f, true, false, 1.5f},
        {"not drawn", "soldier", Vector3d(10, 0, 0), 1.0f, false, false, 0.0f},
        {"cloaked", "soldier", Vector3d(10, 0, 0), 1.0f, true, true, 0.0f},
        {"a vehicle near the shooter", "buggy", Vector3d(20, 0, 0), 1.0f, true, false, 1.0f},
        {"a vehicle far off", "buggy", Vector3d(30, 0, 0), 1.0f, true, false, 0.0f},
    };
    uint16_t guid = 400;
    for (const Case& c : cases) {
        // Empire 3 and strength 0 mark the feedback as untouched. The targets belong to empire 1,
        // so a hit that recorded nothing can be told from one that did.
        game->Feedback().SetHitFeedback(3, 0.0f);
        GameObject* target = Placed(c.type, guid++, c.at, 1);
        target->AssignFlag(GameObject::kFlagCloaked, c.cloaked);
        // Drawing does not run in this test, so the flag it would leave on the target is set by
        // hand.
        Client(target)->SetFlag(ClientObjectFlags::kDrawn, c.drawn);
        Projectile* shot = Fire("bullet", guid++, Vector3d(0, 0, 0), Vector3d(10, 0, 0), 0);
        shot->Launch(rifle);
        shot->SetDamageScale(c.damageScale);
        ClientOf(shot).ReportHit(target, 7);
        EXPECT_FLOAT_EQ(game->Feedback().GetHitFeedbackStrength(), c.feedback) << c.what;
        EXPECT_EQ(game->Feedback().GetHitFeedbackEmpire(), c.feedback > 0.0f ? 1 : 3) << c.what;

        // A splash of the same shot that reaches the target says the same.
        game->Feedback().SetHitFeedback(3, 0.0f);
        ClientOf(shot).ShowSplashHitFeedback(*target);
        EXPECT_FLOAT_EQ(game->Feedback().GetHitFeedbackStrength(), c.feedback)
            << c.what << " (splash)";
    }
}

// A flat ground patch under the shots, in the world's static structure.
class ClientProjectileGroundTest : public ClientProjectileTest {
protected:
    // The base constructor has already set up a universe without any ground. Setting the world
    // again here keeps its sphere packs and adds the patch, a square of 400 by 400 units at height
    // 10.
    explicit ClientProjectileGroundTest() {
        ground.AddQuad({-200, -200, 10}, {200, -200, 10}, {200, 200, 10}, {-200, 200, 10});
        Engine().GetUniverse().SetWorld("map01", Engine().GetUniverse().GetSpherePackFactory(),
                                        &ground, nullptr, nullptr);
    }
    ~ClientProjectileGroundTest() override {
        // The universe keeps a pointer to ground, which is destroyed before the base fixture and
        // its engine. The world is therefore cleared first.
        Engine().GetUniverse().SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    engine3d::TriangleSet ground;
};

TEST_F(ClientProjectileGroundTest, AnAirburstShellBurstsBelowItsAltitudeOrUnderTheGround) {
    // The shell bursts once its height over the ground is below 5. At 15.5 it is 5.5 up and flies
    // on, at 14.5 it is 4.5 up and bursts. At 9 the height is -1, which counts as below as well.
    struct Case {
        float z;
        bool bursts;
    };
    // The ground is at 10 and the shell's altitude 5 above it.
    const Case cases[] = {
        {40.0f, false}, {15.5f, false}, {14.5f, true}, {10.0f, true}, {9.0f, true}};
    uint16_t guid = 300;
    for (const Case& c : cases) {
        Projectile* shot = Fire("airburst", guid++, Vector3d(3, 4, c.z), Vector3d(10, 0, 0));
        ASSERT_NE(shot, nullptr);
        // Above the patch, and below it too, the ground is found at 10.
        EXPECT_FLOAT_EQ(Client(shot)->GetTerrainHeightBelow(shot->GetPosition()), 10.0f) << c.z;
        (void)Client(shot)->Update(0.0f);
        // Updating with a step of 0 gives the shell no time to travel, so the result belongs to
        // the height it was placed at.
        EXPECT_EQ(shot->TestProjectileFlag(Projectile::kFlagDetonated), c.bursts) << c.z;
    }
    // A shell without the altitude flies on at any height.
    Projectile* bullet = Fire("bullet", guid, Vector3d(3, 4, 10.5f), Vector3d(10, 0, 0));
    (void)Client(bullet)->Update(0.0f);
    // At 10.5 this shot is half a unit over the ground, where an airburst shell would have gone
    // off.
    EXPECT_FALSE(bullet->TestProjectileFlag(Projectile::kFlagDetonated));
}

TEST_F(ClientProjectileTest, ALongRangeShotChecksItsOwnPathOnceActiveAndAPlainOneDoesNot) {
    Projectile* artillery = Fire("artillery", 300, Vector3d(0, 0, 0), Vector3d(10, 0, 0), 1);
    Projectile* bullet = Fire("bullet", 301, Vector3d(0, 0, 0), Vector3d(10, 0, 0), 1);
    // Checked before activation too, since the flag is given by becoming active and not by being
    // created.
    EXPECT_FALSE(artillery->TestProjectileFlag(Projectile::kFlagChecksPath));
    artillery->SetActive(true);
    bullet->SetActive(true);
    EXPECT_TRUE(artillery->TestProjectileFlag(Projectile::kFlagChecksPath));
    EXPECT_FALSE(bullet->TestProjectileFlag(Projectile::kFlagChecksPath));
}

TEST_F(ClientProjectileTest, AHitShowsTheEffectOfWhatItHitAndABoostedStrikeTheBoostedKnife) {
    GameObject* light = Placed("soldier", 70, Vector3d(5, 0, 0), 1);
    auto* heavy = static_cast<Avatar*>(Placed("soldier", 71, Vector3d(6, 0, 0), 1));
    // Both soldiers come from the same record; the exosuit alone makes this one heavy. The check
    // that follows keeps the heavy row from running against a soldier of the ordinary kind.
    heavy->SetExosuit(ClientProjectile::kHeavyArmorType, 0);
    ASSERT_EQ(heavy->GetArmorType(), ClientProjectile::kHeavyArmorType);
    GameObject* buggy = Placed("buggy", 72, Vector3d(7, 0, 0), 1);
    struct Case {
        const char* what;
        const char* type;
        GameObject* hit;
        bool boosted;
        const char* effect;  // the hit's own effect
        const char* kind;    // the effect of what it hit (null: none)
    };
    // The hit's own effect is created first and the one for the kind of target second. A boosted
    // strike swaps the first and leaves the second alone. The plain knife's record suppresses the
    // swap and names no effect for soldiers, so one creation is all it gives.
    const Case cases[] = {
        {"a soldier", "knife", light, false, "knife_hit", "blood"},
        {"a heavy exosuit", "knife", heavy, false, "knife_hit", "sparks"},
        {"a vehicle", "knife", buggy, false, "knife_hit", "dent"},
        {"nothing", "knife", nullptr, false, "knife_hit", nullptr},
        {"a boosted strike", "knife", light, true, ClientProjectile::kBoostedKnifeHitEffect,
         "blood"},
        {"a boosted strike its record keeps plain", "plain_knife", light, true, "knife_hit",
         nullptr},
    };
    uint16_t guid = 300;
    for (const Case& c : cases) {
        Projectile* shot = Fire(c.type, guid++, Vector3d(0, 0, 0), Vector3d(10, 0, 0), 0);
        if (c.boosted) {
            // The mark has to be there before the impact is played, since the choice between the
            // plain and the boosted effect is made at that moment.
            link.ProjectileOf(*shot).MarkMeleeProjectile();
        }
        queue.Reset();
        ClientOf(shot).PlayImpactEffects(c.hit, false);
        ASSERT_GE(queue.GetCreationCount(), 1u) << c.what;
        EXPECT_EQ(queue.GetCreation(0).name, InternName(c.effect)) << c.what;
        EXPECT_EQ(queue.GetCreationCount(), c.kind != nullptr ? 2u : 1u) << c.what;
        // The count above is a soft check, so it is repeated here to keep a missing second
        // creation from being read.
        if (c.kind != nullptr && queue.GetCreationCount() == 2) {
            EXPECT_EQ(queue.GetCreation(1).name, InternName(c.kind)) << c.what;
        }
    }
}

TEST_F(ClientProjectileTest, ASoldierStrikesBoostedOnlyWithHisMeleeBoosterOn) {
    GameObject* soldier = Placed("soldier", 70, Vector3d(0, 0, 0), 1);
    auto* client = dynamic_cast<ClientAvatar*>(Client(soldier));
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(link.SoldierKitOf(*soldier).IsMeleeStriking());
    // Implant 4 is the melee booster. The session's kit view reads the implant's present state, so
    // switching it on shows without a further step.
    client->Condition().SetImplantActive(4, true);
    EXPECT_TRUE(link.SoldierKitOf(*soldier).IsMeleeStriking());
    client->Condition().SetImplantActive(4, false);
    // The booster is switched off first, so that a strike still counted as boosted could come from
    // implant 1 alone.
    client->Condition().SetImplantActive(1, true);
    EXPECT_FALSE(link.SoldierKitOf(*soldier).IsMeleeStriking()) << "another implant boosts nothing";
}

TEST_F(ClientProjectileTest, ALashedObjectFlashesAndTheOthersDoNot) {
    // The friend stands as close as the enemy and the far soldier is an enemy, so each of them
    // fails on one condition only, empire or distance.
    GameObject* near = Placed("soldier", 70, Vector3d(4, 0, 0), 1);
    GameObject* friendly = Placed("soldier", 71, Vector3d(-4, 0, 0), 0);
    GameObject* far = Placed("soldier", 72, Vector3d(40, 0, 0), 1);
    Projectile* shot = Fire("lasher", 300, Vector3d(0, 0, 0.5f), Vector3d(1, 0, 0), 0);
    Settle();
    ClientOf(shot).Lash();
    EXPECT_TRUE(Client(near)->TestFlag(ClientObjectFlags::kFlash));
    EXPECT_FALSE(Client(friendly)->TestFlag(ClientObjectFlags::kFlash));
    EXPECT_FALSE(Client(far)->TestFlag(ClientObjectFlags::kFlash));
}

TEST_F(ClientProjectileTest, OfflineAHitOnThePlayerMarksWhereItCameFrom) {
    MarkerHud markers;
    game->SetHud(&markers);
    GameObject* player = Placed("soldier", 70, Vector3d(5, 0, 0), 0);
    GameObject* other = Placed("soldier", 71, Vector3d(8, 0, 0), 0);
    GameObject* gunner = Placed("soldier", 72, Vector3d(-8, 0, 0), 1);
    game->SetPlayerObject(player, 0, 0);
    // Offline there is no server to answer a hit, so the client shows the marker itself.
    game->SetStateBit(SessionFace::kBitOffline, true);
    auto* rifle = static_cast<Weapon*>(Placed("rifle", 90, Vector3d(-5, 0, 0), 1));
    auto* turret = static_cast<Weapon*>(Placed("rifle", 91, Vector3d(-6, 0, 0), 1));
    // With an owner set, the marker names the owner's guid, 72, instead of the weapon's own, 91.
    turret->SetOwner(gunner);
    auto* own = static_cast<Weapon*>(Placed("rifle", 92, Vector3d(5, 0, 0), 0));
    // As a child of the player this rifle is his own, and a shot from it must not mark him as if
    // someone else had fired.
    player->AddChild(own, 0);
    struct Case {
        const char* what;
        Weapon* from;
        GameObject* target;
        std::vector<uint16_t> markers;
    };
    const Case cases[] = {
        {"an enemy's rifle on the player", rifle, player, {90}},
        {"an owned turret on the player names its owner", turret, player, {72}},
        {"on another soldier", rifle, other, {}},
        {"the player's own shot", own, player, {}},
    };
    uint16_t guid = 300;
    for (const Case& c : cases) {
        markers.markers.clear();
        // The shot has empire 1 in each case, the player's own rifle included, so the differences
        // come from the weapon and the target.
        Projectile* shot = Fire("bullet", guid++, Vector3d(0, 0, 0), Vector3d(10, 0, 0), 1);
        shot->Launch(c.from);
        ClientOf(shot).ReportHit(c.target, 7);
        EXPECT_EQ(markers.markers, c.markers) << c.what;
    }
}

TEST_F(ClientProjectileTest, AShotFollowsItsWeaponsLockUntilTheWeaponLosesIt) {
    auto* rifle = static_cast<Weapon*>(Placed("rifle", 90, Vector3d(0, 0, 0), 0));
    GameObject* first = Placed("buggy", 71, Vector3d(50, 0, 0), 1);
    GameObject* second = Placed("buggy", 72, Vector3d(60, 0, 0), 1);
    Projectile* shot = Fire("bullet", 300, Vector3d(0, 0, 0), Vector3d(10, 0, 0), 0);
    // From here on the shot takes its target from this weapon's state. The rifle has no lock yet,
    // so following one may begin before there is a target.
    link.ProjectileOf(*shot).FollowWeaponLock(*rifle);
    ASSERT_EQ(ClientOf(shot).GetLockSource(), rifle);
    // Gives null both when the shot has no guidance state and when that state has no target, so
    // the checks need not tell these apart.
    const auto homing = [&]() -> GameObject* {
        const GameObjectState* state =
            shot->GetStates().FindState(GameObjectState::kGuidanceTarget);
        return state != nullptr ? state->GetTarget() : nullptr;
    };

    // The new state starts out acquiring. The shot has to wait for the holding-on sub-state,
    // although the state already names a target.
    GameObjectState* targeting =
        rifle->GetStates().AddState(std::make_unique<GameObjectStateTargeting>(first));
    ASSERT_NE(targeting, nullptr);
    EXPECT_EQ(homing(), nullptr) << "acquiring is no lock yet";
    targeting->SetSubState(GameObjectStateTargeting::kHoldingOn);
    EXPECT_EQ(homing(), first);
    // The weapon holds on to another target: the shot turns to it.
    targeting->SetTarget(second);
    // Set again after the new target, so that the state already names the second buggy when the
    // sub-state is set.
    targeting->SetSubState(GameObjectStateTargeting::kHoldingOn);
    EXPECT_EQ(homing(), second);
    // The weapon drops its lock: the shot flies on unguided.
    rifle->GetStates().RemoveState(GameObjectState::kTargeting);
    EXPECT_EQ(homing(), nullptr);

    // A weapon that goes is forgotten.
    manager->DestroyGameObject(rifle, true);
    // The frame lets the destruction run its course. The shot holds a plain pointer to the weapon
    // and must have cleared it by then.
    NextFrame();
    EXPECT_EQ(ClientOf(shot).GetLockSource(), nullptr);
}

TEST_F(ClientProjectileTest, ThePlayersClusterWatchesEachSecondStageUntilItDetonates) {
    // The session's stage bookkeeping is read through this link, which reaches the client
    // projectiles, so it replaces the fixture's default for the length of the test.
    game->SetClientObjects(&link);
    GameObject* player = Placed("soldier", 70, Vector3d(0, 0, 0), 0);
    game->SetPlayerObject(player, 0, 0);
    struct Case {
        const char* what;
        bool players;
        size_t watched;
    };
    const Case cases[] = {{"the player's cluster", true, 2}, {"another's cluster", false, 0}};
    uint16_t guid = 300;
    for (const Case& c : cases) {
        Projectile* cluster = Fire("cluster", guid++, Vector3d(0, 0, 20), Vector3d(10, 0, 0), 0);
        ClientProjectile& client = ClientOf(cluster);
        if (c.players) {
            // Despite its name, this call marks a shot as belonging to the player. Without it the
            // cluster sets up no watch on its second stages.
            client.MarkSlave();
        }
        cluster->SetPosition(Vector3d(30, 0, 20));
        // The record asks for two second-stage projectiles, and detonating the cluster is what
        // releases them. Both belong to the list that the next check reads.
        cluster->Detonate(nullptr, 0, nullptr, false, 0);
        ASSERT_EQ(client.GetWatchedStages().size(), c.watched) << c.what;
        // The shared projectile's count of pending stages must agree with the client's list of
        // watched ones.
        EXPECT_EQ(cluster->GetPendingStages(), static_cast<int32_t>(c.watched)) << c.what;
        if (c.watched == 0) {
            continue;
        }
        // One stage goes off: only the other is still watched.
        auto* stage = static_cast<Projectile*>(client.GetWatchedStages().front());
        // Each stage carries the guid of the cluster it came from, which ties it back to the
        // parent.
        EXPECT_EQ(stage->GetParentStageGuid(), cluster->GetGuid());
        stage->Detonate(nullptr, 0, nullptr, false, 0);
        ASSERT_EQ(client.GetWatchedStages().size(), 1u) << c.what;
        // The list must lose the very stage that went off, not merely shrink by one.
        EXPECT_NE(client.GetWatchedStages().front(), stage);
        // One that is deleted unexploded is let go too.
        manager->DestroyGameObject(client.GetWatchedStages().front(), true);
        NextFrame();
        EXPECT_TRUE(client.GetWatchedStages().empty()) << c.what;
    }
    // link is a member of this fixture and is gone before the base fixture, so the game gets the
    // base's client objects back.
    game->SetClientObjects(&clientObjects);
}

}  // namespace

namespace {

TEST_F(ClientProjectileTest, TheMouseTurnsTheGuidedShotWithinItsTurnRateAtItsOwnSpeed) {
    auto* soldier = static_cast<Avatar*>(Placed("soldier", 70, Vector3d(), 0));
    Projectile* shot = Fire("guided", 300, Vector3d(0, 0, 5), Vector3d(10, 0, 0));
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(shot, nullptr);
    ClientProjectile& client = ClientOf(shot);
    // Without a guided shot or a vehicle the soldier looks with the mouse.
    EXPECT_TRUE(link.SoldierOf(*soldier).SteerSeatByMouse(-1000, 0));
    EXPECT_TRUE(dynamic_cast<ClientAvatar&>(*Client(soldier))
                    .TestClientStateBit(ClientAvatar::kControlMouseLook));
    // The player's own shot, guided by his soldier when it leaves.
    client.MarkSlave();
    // The shot must be the player's and be guided by his soldier before the firing message
    // arrives, because the guidance is taken up on that message.
    soldier->SetGuidedObject(shot);
    shot->SendMessage(Projectile_Fired);
    client.SetSteeringRates(1.0f, 1.0f);
    // Leftwards: the yaw grows by the limit for half a second (50 units)
    // and a fiftieth of the raw movement (20 units).
    ASSERT_TRUE(link.SoldierOf(*soldier).SteerSeatByMouse(-1000, 0));
    (void)client.Update(0.5f);
    // Steering turns the velocity without changing its length, which stays at 10.
    const Vector3d v = shot->GetVelocity();
    EXPECT_NEAR(v.Length(), 10.0f, 1e-3f) << "the shot keeps its speed";
    // The record's yaw rate of 100 over half a second gives 50 units, and 1000 / 50 gives 20 more.
    // With 16384 units to a turn, 70 units are about 1.54 degrees to the left.
    EXPECT_NEAR(std::atan2(v.y, v.x), 70.0 * 2.0 * 3.14159265358979 / 16384.0, 1e-4);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    // The movement was used up: the next frame flies straight on.
    (void)client.Update(0.5f);
    EXPECT_NEAR(std::atan2(shot->GetVelocity().y, shot->GetVelocity().x), std::atan2(v.y, v.x),
                1e-3);
    soldier->ClearGuidedObject();
}

TEST_F(ClientProjectileTest, AFiredShotIsHeardTenOfItsRadiiBeyondItsSoundRange) {
    // The limit is the sound range plus ten radii: 10 + 10 * 0.1 = 11 for the bullet and 10 + 10 *
    // 1 = 20 for the fat one. At a miss of 12 the bullet is silent, while the fat one is still
    // heard at 15.
    struct Case {
        const char* type;
        float miss;
        bool heard;
    };
    // A bullet's radius is 0.1: heard within 11; the fat one's 1: within 20.
    const Case cases[] = {{"bullet", 10.5f, true},
                          {"bullet", 12.0f, false},
                          {"fat_bullet", 15.0f, true},
                          {"fat_bullet", 21.0f, false}};
    uint16_t guid = 300;
    for (const Case& c : cases) {
        // Straight past the listener, who stands at the origin.
        Projectile* shot = Fire(c.type, guid++, Vector3d(-20, c.miss, 0), Vector3d(100, 0, 0));
        ASSERT_NE(shot, nullptr);
        // The shot flies along x, so its closest distance to the origin equals the miss. The
        // firing message decides from that, before the shot has moved.
        shot->SendMessage(Projectile_Fired);
        EXPECT_EQ(ClientOf(shot).TestState(ClientProjectile::kNoFlyBy), !c.heard)
            << c.type << " " << c.miss;
    }
}

TEST_F(ClientProjectileTest, ADudGlancesOffAndAShotEnteringWaterSplashesAndTrailsItsWaterEffect) {
    // The water effect is made as a live engine effect and not just queued by name, so its script
    // has to be defined first.
    ASSERT_TRUE(Engine().ExecuteCommands("ef_begin bubbles\nef_end\n"));
    // Down at 45 degrees onto flat ground: it leaves along v - 1.5 (v.n) n.
    Projectile* dud = Fire("dud_shell", 300, Vector3d(5, 5, 1), Vector3d(10, 0, -10));
    ASSERT_NE(dud, nullptr);
    queue.Reset();
    // The message carries the ground's normal, here straight up. With v = (10, 0, -10) the product
    // v.n is -10, and v + 15 n gives (10, 0, 5) for the way it leaves.
    ProjectileDudMessage fell(dud, Vector3d(0, 0, 1));
    ClientOf(dud).Notify(&fell);
    ASSERT_EQ(Creations("fizzle"), 1u);
    const EffectCreateRequest& fizzle = queue.GetCreation(0);
    // The effect sits 0.02 units from the impact along the sum of the arriving and leaving
    // directions: (10, 0, -10) + (10, 0, 5) = (20, 0, -5).
    const Vector3d along = Vector3d(20, 0, -5) * (0.02f / Vector3d(20, 0, -5).Length());
    EXPECT_NEAR((fizzle.position - (Vector3d(5, 5, 1) + along)).Length(), 0.0f, 1e-5f);
    const std::array<int32_t, 3> leaving = ClientProjectile::DirectionToAngles(Vector3d(10, 0, 5));
    // The second and third angles are the pitch and heading of the leaving direction. The first is
    // left unchecked, since a direction alone does not settle it.
    EXPECT_EQ(fizzle.orientation[1], leaving[1]);
    EXPECT_EQ(fizzle.orientation[2], leaving[2]);

    Projectile* diver = Fire("diver", 301, Vector3d(0, 0, 2), Vector3d(0, 0, -10));
    ASSERT_NE(diver, nullptr);
    ClientProjectile& client = ClientOf(diver);
    // The diver starts without a riding effect, so the one found after the splash must have come
    // from entering the water.
    EXPECT_EQ(client.GetProjectileEffect(), nullptr);
    queue.Reset();
    GameObjectMessage entered(Projectile_Splashed, diver);
    client.Notify(&entered);
    EXPECT_EQ(Creations("water_splash"), 1u);
    EXPECT_NE(client.GetProjectileEffect(), nullptr) << "the water effect rides along";
}

TEST_F(ClientProjectileTest, TheSlavesOfThePlayersShotAreHisAndFlySilently) {
    Projectile* master = Fire("bullet", 300, Vector3d(), Vector3d(100, 0, 0));
    Projectile* slave = Fire("bullet", 301, Vector3d(0, 1, 0), Vector3d(100, 0, 0));
    Projectile* other = Fire("bullet", 302, Vector3d(0, 2, 0), Vector3d(100, 0, 0));
    ASSERT_NE(master, nullptr);
    ASSERT_NE(slave, nullptr);
    ASSERT_NE(other, nullptr);
    // Another's shot passes its slaves on unmarked.
    ProjectileSlaveSpawnedMessage first(master, other);
    // The master is not yet marked as the player's here, so the slave it announces must keep its
    // fly-by and stay unmarked.
    ClientOf(master).Notify(&first);
    EXPECT_FALSE(ClientOf(other).IsSlave());
    EXPECT_FALSE(ClientOf(other).TestState(ClientProjectile::kNoFlyBy));
    // The player's shot marks its slave his and silences its fly-by.
    ClientOf(master).MarkSlave();
    ProjectileSlaveSpawnedMessage second(master, slave);
    ClientOf(master).Notify(&second);
    // One message passes on both things: the slave now counts as the player's, and its fly-by is
    // switched off.
    EXPECT_TRUE(ClientOf(slave).IsSlave());
    EXPECT_TRUE(ClientOf(slave).TestState(ClientProjectile::kNoFlyBy));
    // The bullet has a sound and a range and would otherwise qualify, so it is the mark that makes
    // this false.
    EXPECT_FALSE(ClientOf(slave).WantsFlyBy());
}

}  // namespace
