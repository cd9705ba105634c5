// The player's shots beyond a plain projectile: instant hits, deployments,
// guidance and the muzzle's aim; and which remote shots are worth making.
#include <cmath>
#include <map>

#include "core/LocalGuidFactory.h"
#include "core/TimedEvent.h"
#include "core/math/Matrix.h"
#include "knclient/game/FirstPersonTestModels.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

// The client weapons and avatars of the shots, scripted and recorded.
class ShotClientObjects : public gametest::RecordingClientObjects {
public:
    int32_t GetFireModeKind() override { return fireModeKind; }
    uint32_t GetWeaponClientFlags() override { return weaponFlags; }
    bool ReleaseHeldCharge() override { return heldCharge; }
    // The location is written even when the target is null, so callers have to go by the returned
    // pointer.
    GameObject* GetWeaponTarget(uint32_t& location) override {
        location = hitLocation;
        return target;
    }
    void ClearWeaponTarget() override { target = nullptr; }
    bool GetLazePoint(Vector3d& point) override {
        point = lazePoint;
        return true;
    }
    void PlayHitReaction(GameObject& object, uint32_t location) override {
        reactions.push_back({&object, location});
    }
    void SetBusyTime(GameObject&, float seconds) override { busy.push_back(seconds); }
    // The seconds are noted before the base class acts on them, which lets a test compare the
    // deployments started with the busy times set.
    void BeginDeployBusy(GameObject& avatar, float seconds) override {
        deploying.push_back(seconds);
        RecordingClientObjects::BeginDeployBusy(avatar, seconds);
    }
    // The map adds a false entry when a bit is read that was not set, so a test that expects a
    // cleared bit has to raise it first, or it proves nothing.
    void SetClientStateBit(GameObject&, uint32_t bit, bool on) override { stateBits[bit] = on; }
    bool IsDirectDeployable() override { return direct; }
    bool CheckDeployment(Weapon&, uint32_t& ms) override {
        ms = deployMs;
        return deployAllowed;
    }
    bool HasHomingLead(GameObject&) override { return true; }
    bool AdvanceFireMesh() override { return true; }
    bool GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = muzzle;
        angles = muzzleAngles;
        return hasMuzzle;
    }
    bool GetEyePose(GameObject&, Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = eye;
        angles = {0, 0, 0};
        return true;
    }
    // Angles and availability are shared with GetMuzzlePose and only the position differs, so the
    // position tells which of the two muzzles a shot used.
    bool GetFirstPersonMuzzle(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = firstPersonMuzzle;
        angles = muzzleAngles;
        return hasMuzzle;
    }
    // Hands out 0, 1, 0, 1 and so on. The counter lives as long as the fixture, so within one test
    // the barrel of a shot depends on how many were taken before it.
    int32_t TakeMuzzleBarrel() override { return nextBarrel++ % 2; }
    bool GetBarrelMuzzlePose(int32_t barrel, Vector3d& position,
                             std::array<int32_t, 3>& angles) override {
        muzzleBarrels.push_back(barrel);
        return GetMuzzlePose(position, angles);
    }
    int32_t GetMuzzleMode(StringRef) override { return muzzleMode; }
    bool IsViewExternal() override { return external; }
    // The position is dropped and the projectile being launched is kept, so the size of launched
    // is the number of shots made. The pointers go stale once the objects are reset, which is why
    // tests with several cases clear the list.
    void SetLaunchPosition(const Vector3d&) override { launched.push_back(SubjectProjectile()); }
    void StartGuidedShot(Projectile& projectile, Weapon&) override {
        guided.push_back(&projectile);
    }
    // The query is kept for the checks and a fixed landing point is returned with success, so that
    // a report can follow from it.
    bool ComputeBallisticLanding(const Vector3d&, const Vector3d&, uint16_t shooter, float fall,
                                 float seconds, Vector3d& landing) override {
        landingQueries.push_back({shooter, fall, seconds});
        landing = Vector3d(300.0f, 40.0f, 0.0f);
        return true;
    }
    struct LandingQuery {
        uint16_t shooter;
        float fall;
        float seconds;
    };
    std::vector<LandingQuery> landingQueries;

    struct Reaction {
        GameObject* target;
        uint32_t location;
    };
    int32_t fireModeKind = 0;
    uint32_t weaponFlags = 0;
    bool heldCharge = false;
    GameObject* target = nullptr;
    uint32_t hitLocation = 0;
    Vector3d lazePoint{5.0f, 6.0f, 7.0f};
    std::vector<Reaction> reactions;
    std::vector<float> busy;
    std::vector<float> deploying;
    std::map<uint32_t, bool> stateBits;
    bool direct = false;
    bool deployAllowed = true;
    uint32_t deployMs = 2000;
    Vector3d muzzle;
    std::array<int32_t, 3> muzzleAngles{0, 0, 0};
    bool hasMuzzle = false;
    Vector3d eye;
    int32_t muzzleMode = 0;
    bool external = false;
    std::vector<Projectile*> launched;
    std::vector<Projectile*> guided;
    Vector3d firstPersonMuzzle;
    int32_t nextBarrel = 0;
    std::vector<int32_t> muzzleBarrels;
};

// The engine with a ray-trace queue load and a camera that sees no segment.
class CullingEngine : public objtest::ScriptedEngine {
public:
    int32_t GetRayTraceQueueLoad() override { return queueLoad; }
    bool IsSegmentVisible(const Vector3d&, const Vector3d&) override { return visible; }
    int32_t queueLoad = 0;
    bool visible = true;
};

// Turns whole-number angles back into a direction: row 0 of the rotation is the turned x axis, the
// way a shot with these angles flies.
Vector3d ShotForward(const std::array<int32_t, 3>& angles) {
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    return rotation.GetRow(0);
}

class KorvaneGameShotsTest : public GameFixture {
protected:
    KorvaneGameShotsTest() {
        game->SetClientObjects(&client);
        objects.Initialize();
        objects.SetEngine(&engine);
        // A shot's behaviour comes from a chain of names: the weapon is loaded with a clip, and
        // the clip's "projectile" entry names the record with speed, lifespan and guidance. Tests
        // therefore change the clip type, not the weapon, to get another kind of shot.
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"rifle", {{"type", "weapon"}}},
            {"single_shot", {{"type", "weapon"}, {"delete_after_use", "true"}}},
            {"laser", {{"type", "lazer"}}},
            {"turret_gun", {{"type", "weapon"}, {"firemode0_fire_delay", "300"}}},
            {"placer", {{"type", "weapon"}, {"deployable_is_active", "true"}}},
            {"clip", {{"type", "ammunition"}, {"projectile", "bullet"}}},
            {"rocket_clip", {{"type", "ammunition"}, {"projectile", "rocket"}}},
            {"guided_clip", {{"type", "ammunition"}, {"projectile", "wire_missile"}}},
            {"shell_clip", {{"type", "ammunition"}, {"projectile", "shell"}}},
            {"shell",
             {{"type", "projectile"},
              {"initial_velocity", "200"},
              {"lifespan", "30"},
              {"gravity", "4"},
              {"long_range_projectile", "true"}}},
            {"lock_clip", {{"type", "ammunition"}, {"projectile", "seeker"}}},
            {"bullet", {{"type", "projectile"}, {"initial_velocity", "100"}, {"lifespan", "2"}}},
            {"rocket",
             {{"type", "projectile"}, {"initial_velocity", "50"}, {"acceleration", "10"}}},
            {"wire_missile",
             {{"type", "projectile"},
              {"initial_velocity", "40"},
              {"lifespan", "6"},
              {"player_guided", "true"}}},
            {"seeker",
             {{"type", "projectile"},
              {"initial_velocity", "40"},
              {"autolock", "true"},
              {"autolock_fire_and_forget_projectile", "true"}}},
        });
    }
    // The engine is a member of this class and is destroyed before the base fixture's members, so
    // the object manager has to let go of it first.
    ~KorvaneGameShotsTest() override { objects.SetEngine(nullptr); }

    Weapon* Arm(Avatar* avatar, const char* type, uint16_t guid, const char* clipType = "clip") {
        return gametest::ArmHolder(objects, *avatar, type, guid, clipType);
    }
    // The player with a weapon of the type, the weapon's shot announced.
    Weapon* PlayerWeapon(const char* type, const char* clipType = "clip") {
        // Avatar 100 and weapon 101 are fixed guids. Tests look up 101 to see whether the weapon
        // survived, and have to reset the objects before calling this again.
        Avatar* avatar = MakeActiveAvatar(100);
        game->SetPlayerObject(avatar, 0, 0);
        return Arm(avatar, type, 101, clipType);
    }
    // Delivers the message to the weapon itself, so the whole path from a fired weapon to the game
    // is run. Tests that call game->Fire() directly skip the choice of path made before it.
    void Fire(Weapon& weapon) {
        Weapon::FireMessage fired(&weapon, 1.0f);
        weapon.Deliver(fired);
    }
    // Looks up guids 1 to 65534 one by one; a projectile without a guid would not be counted.
    int CountProjectiles() const {
        int count = 0;
        for (uint32_t guid = 1; guid < 65535; ++guid) {
            GameObject* object = objects.GetObject(static_cast<uint16_t>(guid));
            count += object != nullptr && object->IsKindOf(ObjectClassId::Projectile) ? 1 : 0;
        }
        return count;
    }
    // The clock has to move before the update, which then finds the events that have come due. The
    // frame time is zero, so only the clock's change matters here.
    void RunEvents(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        game->Update(0.0f);
    }

    CullingEngine engine;
    ShotClientObjects client;
};

TEST_F(KorvaneGameShotsTest, AnInstantShotOnALiveTargetReportsItsHitWithAStandIn) {
    Weapon* weapon = PlayerWeapon("rifle");
    Avatar* enemy = MakeActiveAvatar(300, Vector3d(20.0f, 0.0f, 0.0f));
    client.fireModeKind = WeaponPort::kFireModeInstant;
    client.target = enemy;
    client.hitLocation = 4;
    const int free = game->GetProjectileGuidFactory()->CountFree();
    Fire(*weapon);
    ASSERT_EQ(client.reactions.size(), 1u);
    EXPECT_EQ(client.reactions[0].target, enemy);
    EXPECT_EQ(client.reactions[0].location, 4u);
    // The script clears its target only when ClearWeaponTarget is called, so a null here proves
    // that the game made that call.
    EXPECT_EQ(client.target, nullptr) << "the client weapon's target is cleared";
    EXPECT_EQ(host.Count(WeaponFireMessage::kOpcode), 1);
    ASSERT_EQ(host.hits.size(), 1u);
    // The hit names the soldier who holds the weapon as the shooter, not the weapon.
    EXPECT_EQ(host.hits[0].shooter, weapon->GetParent());
    EXPECT_EQ(host.hits[0].target, enemy);
    EXPECT_EQ(host.hits[0].ends, 1);
    // The stand-in is gone at once, its guid back, and the server is not
    // asked to destroy what it never had.
    objects.ProcessFrame();
    EXPECT_EQ(CountProjectiles(), 0);
    EXPECT_EQ(game->GetProjectileGuidFactory()->CountFree(), free);
    EXPECT_EQ(host.Count(RequestDestroyMessage::kOpcode), 0);
}

// A missing target and a destroyed one count alike as a miss. The weapon's type then picks the
// message: the rifle sends a generic action, the laze weapon the position it pointed at. In
// neither case may a fire report, a hit or a hit reaction appear.
TEST_F(KorvaneGameShotsTest, AnInstantShotWithoutALiveTargetReportsTheMiss) {
    struct Case {
        const char* type;
        bool destroyedTarget;
        int expectedOpcode;
    } cases[] = {
        {"rifle", false, GenericObjectActionMessage::kOpcode},
        {"rifle", true, GenericObjectActionMessage::kOpcode},
        {"laser", false, WeaponLazeTargetPositionMessage::kOpcode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.destroyedTarget ? " destroyed target" : ""));
        host.sent.clear();
        host.hits.clear();
        client.reactions.clear();
        Avatar* avatar = MakeActiveAvatar(100);
        game->SetPlayerObject(avatar, 0, 0);
        Weapon* weapon = Arm(avatar, c.type, 101);
        Avatar* enemy = MakeActiveAvatar(300);
        if (c.destroyedTarget) {
            enemy->AssignFlag(GameObject::kFlagDestroyed, true);
        }
        // The enemy exists in all rows but is the client weapon's target only in the destroyed
        // row, so the others test a true lack of a target.
        client.target = c.destroyedTarget ? enemy : nullptr;
        client.fireModeKind = WeaponPort::kFireModeInstant;
        // The laze row needs this flag to fire at once, as the next test shows; the rifle fires
        // instantly without it, as the test before this one shows.
        client.weaponFlags = 0x4000;
        Fire(*weapon);
        EXPECT_EQ(host.Count(c.expectedOpcode), 1);
        EXPECT_EQ(host.Count(WeaponFireMessage::kOpcode), 0);
        EXPECT_TRUE(host.hits.empty());
        EXPECT_TRUE(client.reactions.empty());
        // The game gives up its player before the objects are reset, so it does not hold on to an
        // avatar that is going away. The reset frees guids 100, 101 and 300 for the next row.
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

TEST_F(KorvaneGameShotsTest, WhichPathAFiredWeaponTakes) {
    constexpr int32_t kInstant = WeaponPort::kFireModeInstant;
    // A laze weapon fires at once only in its instant form; a held charge
    // is released instead of a shot; another holder's instant shot is the
    // server's to report.
    struct Case {
        const char* name;
        const char* type;
        bool players;
        int32_t fireModeKind;
        uint32_t flags;
        bool heldCharge;
        int fireReports;
        int missReports;
    } cases[] = {
        {"laze without instant flag", "laser", true, kInstant, 0, false, 1, 0},
        {"laze with instant flag", "laser", true, kInstant, 0x4000, false, 0, 1},
        {"held charge", "rifle", true, 0, 0, true, 0, 0},
        {"remote instant", "rifle", false, kInstant, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.sent.clear();
        Avatar* avatar = MakeActiveAvatar(100);
        Avatar* other = MakeActiveAvatar(200);
        // The weapon stays with avatar 100 in all rows; making 200 the player is what turns the
        // same shot into a remote one.
        game->SetPlayerObject(c.players ? avatar : other, 0, 0);
        Weapon* weapon = Arm(avatar, c.type, 101);
        client.fireModeKind = c.fireModeKind;
        client.weaponFlags = c.flags;
        client.heldCharge = c.heldCharge;
        const int before = CountProjectiles();
        Fire(*weapon);
        EXPECT_EQ(host.Count(WeaponFireMessage::kOpcode), c.fireReports);
        // The two miss messages are added up because the weapon's type decides which one is sent,
        // and this test asks only whether a miss was reported.
        EXPECT_EQ(host.Count(GenericObjectActionMessage::kOpcode) +
                      host.Count(WeaponLazeTargetPositionMessage::kOpcode),
                  c.missReports);
        if (!c.players) {
            // Checked for the remote row alone, since the player's own shots may rightly leave a
            // projectile behind.
            EXPECT_EQ(CountProjectiles(), before);
        }
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

// The record's delay of 300 milliseconds comes back as 0.3 seconds of busy time, and the shot
// waits in the queue instead of leaving at once.
TEST_F(KorvaneGameShotsTest, ADelayedShotKeepsThePlayerBusyForTheDelay) {
    Weapon* weapon = PlayerWeapon("turret_gun");
    Fire(*weapon);
    ASSERT_EQ(client.busy.size(), 1u);
    EXPECT_FLOAT_EQ(client.busy[0], 0.3f);
    EXPECT_EQ(game->Shots().GetDelayedShotCount(), 1u);
}

TEST_F(KorvaneGameShotsTest, APlacedDeploymentEndsWithItsTimedEvent) {
    // Set outright because the offline path starts no timed event, and this test depends on one.
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    Weapon* weapon = PlayerWeapon("placer");
    auto* avatar = static_cast<Avatar*>(weapon->GetParent());
    avatar->SetHeldObject(weapon);
    // The bits are raised by hand so that the event's clearing of them can be seen.
    client.stateBits = {{9, true}, {55, true}, {58, true}};
    Fire(*weapon);
    EXPECT_EQ(avatar->GetHeldObject(), nullptr) << "the weapon stops being held";
    ASSERT_EQ(client.busy.size(), 1u);
    // The client's 2000 milliseconds become 2 seconds, and 0.05 is added on top, so the soldier
    // stays busy slightly past the event.
    EXPECT_FLOAT_EQ(client.busy[0], 2.05f);
    // The two steps enclose the due time: at 1999 milliseconds the bits still stand, at 2001 the
    // event has run.
    RunEvents(1999);
    EXPECT_TRUE(client.stateBits[55]);
    RunEvents(2);
    EXPECT_FALSE(client.stateBits[9]);
    EXPECT_FALSE(client.stateBits[55]);
    EXPECT_FALSE(client.stateBits[58]);
    // The weapon outlives an allowed placement on the client; it is the refused one, in the next
    // test, that destroys it.
    EXPECT_NE(objects.GetObject(101), nullptr);
}

TEST_F(KorvaneGameShotsTest, ARefusedPlacementDestroysTheWeaponAndOfflineOnlyMakesBusy) {
    {
        Weapon* weapon = PlayerWeapon("placer");
        client.deployAllowed = false;
        Fire(*weapon);
        // A frame is processed before the lookup, so that a destruction held back until then is
        // also seen.
        objects.ProcessFrame();
        EXPECT_EQ(objects.GetObject(101), nullptr);
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
    client.deployAllowed = true;
    game->SetStateBit(KorvaneGame::kBitOffline);
    Weapon* weapon = PlayerWeapon("placer");
    Fire(*weapon);
    // The list was not cleared after the refused half, so one single entry also proves that the
    // refusal set no busy time.
    EXPECT_EQ(client.busy, std::vector<float>{1.0f});
    // Raised after the shot as a marker: a deployment event would clear it, and 5000 milliseconds
    // is well past the 2000 that one would take.
    client.stateBits[9] = true;
    RunEvents(5000);
    EXPECT_TRUE(client.stateBits[9]) << "no deployment event runs offline";
}

// The event clears the bit only if the weapon is still in hand when it runs. If it was put away
// meanwhile, the bit is left as it was, so bitAfter is true in that row.
TEST_F(KorvaneGameShotsTest, ADirectDeploymentRaisesItsBitUntilItsEventWhileHeld) {
    struct Case {
        bool stillHeld;
        bool bitAfter;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stillHeld ? "held" : "put away");
        client.direct = true;
        client.stateBits.clear();
        Weapon* weapon = PlayerWeapon("placer");
        auto* avatar = static_cast<Avatar*>(weapon->GetParent());
        avatar->SetHeldObject(weapon);
        // Firing is started first so that the check below shows the deployment ending it.
        weapon->StartFiring();
        Fire(*weapon);
        EXPECT_TRUE(client.stateBits[9]);
        EXPECT_FALSE(weapon->IsFiring());
        if (!c.stillHeld) {
            avatar->SetHeldObject(nullptr);
        }
        RunEvents(2001);
        EXPECT_EQ(client.stateBits[9], c.bitAfter);
        EXPECT_NE(objects.GetObject(101), nullptr) << "a direct deployment keeps its weapon";
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

// Each way of deploying starts the soldier's deployment, for its own time;
// a refused one starts none.
TEST_F(KorvaneGameShotsTest, EveryAllowedDeploymentStartsTheSoldiersDeployment) {
    // Online, both ways take the client's 2000 milliseconds plus 0.05 seconds. Offline, a placed
    // deployment falls to a flat second, while a direct one keeps 2.05. A refusal gives an empty
    // list in both ways.
    const struct {
        const char* name;
        bool direct;
        bool offline;
        bool allowed;
        std::vector<float> deploying;
    } rows[] = {
        {"placed", false, false, true, {2.05f}},
        {"placed offline", false, true, true, {1.0f}},
        {"placed, refused", false, false, false, {}},
        {"direct", true, false, true, {2.05f}},
        {"direct offline", true, true, true, {2.05f}},
        {"direct, refused", true, false, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        client.direct = row.direct;
        client.deployAllowed = row.allowed;
        client.deploying.clear();
        client.busy.clear();
        // The bit is written in each row, on or off, because the game outlives the rows and would
        // carry the last row's setting over.
        game->SetStateBit(KorvaneGame::kBitOffline, row.offline);
        Weapon* weapon = PlayerWeapon("placer");
        static_cast<Avatar*>(weapon->GetParent())->SetHeldObject(weapon);
        Fire(*weapon);
        EXPECT_EQ(client.deploying, row.deploying);
        EXPECT_EQ(client.busy, row.deploying) << "the deployment makes the soldier busy";
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

TEST_F(KorvaneGameShotsTest, RemoteShotsOutOfSightAreCulledWhileTheTracerIsBusy) {
    // A load of 193 drops a shot that is on screen, and a shot off screen is dropped at 192 too.
    // Two things let a shot through off screen: a shooter who is auto-targeting, and a projectile
    // that accelerates, which is made even at a load of 500.
    struct Case {
        const char* name;
        const char* clip;
        int32_t queueLoad;
        bool visible;
        bool autoTargeting;
        int made;
    } cases[] = {
        {"quiet tracer, on screen", "clip", 0, true, false, 1},
        {"queue over 192", "clip", 193, true, false, 0},
        {"queue at 192, off screen", "clip", 192, false, false, 0},
        {"off screen, auto-targeting", "clip", 0, false, true, 1},
        {"accelerating type, busy tracer", "rocket_clip", 500, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Avatar* player = MakeActiveAvatar(50);
        game->SetPlayerObject(player, 0, 0);
        Avatar* shooter = MakeActiveAvatar(100);
        Weapon* weapon = Arm(shooter, "rifle", 101, c.clip);
        Avatar* target = MakeActiveAvatar(300);
        if (c.autoTargeting) {
            // Auto-targeting refers to its target by guid, so avatar 300 has to exist before this
            // call; a null result means that the row would not test what it says.
            ASSERT_NE(shooter->StartAutoTargeting(300), nullptr);
        }
        engine.queueLoad = c.queueLoad;
        engine.visible = c.visible;
        client.launched.clear();
        game->Fire().SpawnRemoteProjectile(*weapon, 1.0f);
        // A culled shot does not get as far as a launch position, so launched stays empty for it.
        EXPECT_EQ(static_cast<int>(client.launched.size()), c.made);
        (void)target;
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

TEST_F(KorvaneGameShotsTest, AnAutoTargetingShooterLeadsItsHomingShotAtItsTarget) {
    Avatar* player = MakeActiveAvatar(50);
    game->SetPlayerObject(player, 0, 0);
    Avatar* shooter = MakeActiveAvatar(100);
    Weapon* weapon = Arm(shooter, "rifle", 101);
    Avatar* target = MakeActiveAvatar(300, Vector3d(100.0f, 0.0f, 0.0f));
    // The target moves along y, across the line of fire along x, so the lead shows up in y alone.
    target->SetVelocity(Vector3d(0.0f, 10.0f, 0.0f));
    ASSERT_NE(shooter->StartAutoTargeting(300), nullptr);
    game->Fire().SpawnRemoteProjectile(*weapon, 1.0f);
    ASSERT_EQ(client.launched.size(), 1u);
    Projectile* projectile = client.launched[0];
    // Homing takes two things: a guidance state that names the target, and a guide point on the
    // projectile marked by its flag. A shot with only one of them fails here.
    const GameObjectState* homing =
        projectile->GetStates().FindState(GameObjectState::kGuidanceTarget);
    ASSERT_NE(homing, nullptr);
    EXPECT_EQ(homing->GetTarget(), target);
    EXPECT_TRUE(projectile->TestProjectileFlag(Projectile::kFlagGuidePoint));
    // The lead: where the target will be after the flight time.
    const Vector3d& centre = target->GetCentroid();
    // Distance over the bullet's speed of 100. The shot is taken to start 1.2 above the origin, so
    // a target about 100 units away is about 1 second off, and at a speed of 10 the guide point
    // lies about 10 units ahead of its centre in y.
    const float flight = (centre - Vector3d(0.0f, 0.0f, 1.2f)).Length() / 100.0f;
    EXPECT_NEAR(projectile->GetGuidePoint().y, centre.y + 10.0f * flight, 1e-3f);
}

TEST_F(KorvaneGameShotsTest, AMuzzleModeTwoShotAimsAtTheCrosshairOrAlongTheEye) {
    struct Case {
        const char* name;
        bool external;
        Vector3d expectedPoint;
    } cases[] = {
        // The crosshair's point comes from the camera ray (0, 0, 0 here).
        {"first person", false, Vector3d(0.0f, 0.0f, 0.0f)},
        // From outside the player: 50 units along the eye's direction.
        {"third person", true, Vector3d(50.0f, 0.0f, 1.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.launched.clear();
        Weapon* weapon = PlayerWeapon("rifle");
        client.external = c.external;
        client.muzzleMode = 2;
        client.hasMuzzle = true;
        client.eye = Vector3d(0.0f, 0.0f, 1.6f);
        client.muzzle = Vector3d(0.5f, -0.3f, 1.4f);
        // Both muzzles are put at the same point, so the two rows start alike and differ only in
        // what they aim at.
        client.firstPersonMuzzle = client.muzzle;
        std::array<int32_t, 3> aim{};
        std::vector<Projectile*> created;
        KorvaneGameFire::SpawnRayHit rayHit;
        ASSERT_TRUE(game->Fire().SpawnLocalProjectile(*weapon, 1.0f, aim, created, rayHit));
        // The shot has to turn from the muzzle towards the point, as the muzzle sits off the eye's
        // line. In third person that is (50, 0, 1.6) - (0.5, -0.3, 1.4) = (49.5, 0.3, 0.2),
        // slightly left and up, not straight ahead.
        Vector3d wanted = c.expectedPoint - client.muzzle;
        wanted.Normalize();
        const Vector3d forward = ShotForward(aim);
        // The tolerance leaves room for angles kept as whole steps, which cannot hit the wanted
        // direction exactly.
        EXPECT_NEAR(forward.x, wanted.x, 2e-3f);
        EXPECT_NEAR(forward.y, wanted.y, 2e-3f);
        EXPECT_NEAR(forward.z, wanted.z, 2e-3f);
        EXPECT_EQ(aim[0], 0) << "no roll";
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

TEST_F(KorvaneGameShotsTest, OnlyALongRangeShotReportsWhereItWillLand) {
    struct Case {
        const char* clip;
        int reports;
    } cases[] = {{"shell_clip", 1}, {"clip", 0}};
    // What sets the two apart is the projectile's "long_range_projectile" entry, which the shell
    // has and the plain bullet lacks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        host.sent.clear();
        client.landingQueries.clear();
        Weapon* weapon = PlayerWeapon("rifle", c.clip);
        game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
        EXPECT_EQ(host.Count(LongRangeProjectileInfoMessage::kOpcode), c.reports);
        // Fatal on purpose: the checks below read the first query, which must exist.
        ASSERT_EQ(static_cast<int>(client.landingQueries.size()), c.reports);
        if (c.reports != 0) {
            // The shooter is the avatar's guid, 100, and not the weapon's, 101.
            EXPECT_EQ(client.landingQueries[0].shooter, 100);
            // The shell's gravity of 4 is handed over as a downward value. The time asked for is 3
            // seconds, not the 30 of the shell's lifespan.
            EXPECT_FLOAT_EQ(client.landingQueries[0].fall, -4.0f);
            EXPECT_FLOAT_EQ(client.landingQueries[0].seconds, 3.0f);
        }
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

TEST_F(KorvaneGameShotsTest, AGuidedShotIsLinkedToItsWeaponAndKeepsThePlayerBusy) {
    Weapon* weapon = PlayerWeapon("rifle", "guided_clip");
    game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
    ASSERT_EQ(client.guided.size(), 1u);
    // The weapon has to point at the very projectile whose guidance was started, since the link is
    // what ties later steering to this shot.
    EXPECT_EQ(weapon->GetGuidedProjectile(), client.guided[0]);
    ASSERT_FALSE(client.busy.empty());
    // The busy time equals the missile's lifespan of 6 seconds. The last entry is read because the
    // shot may set a shorter time before it.
    EXPECT_FLOAT_EQ(client.busy.back(), 6.0f);
}

TEST_F(KorvaneGameShotsTest, AFireAndForgetShotHomesOnlyOnALockedTarget) {
    struct Case {
        int32_t subState;
        bool homes;
    } cases[] = {
        {GameObjectStateTargeting::kAcquiring, false},
        {GameObjectStateTargeting::kLocked, true},
        {GameObjectStateTargeting::kHoldingOn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subState);
        client.launched.clear();
        Weapon* weapon = PlayerWeapon("rifle", "lock_clip");
        Avatar* enemy = MakeActiveAvatar(300, Vector3d(30.0f, 0.0f, 0.0f));
        // The targeting state is put on the weapon by hand and its stage set directly, so no time
        // has to pass for a lock. Acquiring is not enough; locked and holding on both count as a
        // lock.
        GameObjectState* targeting =
            weapon->GetStates().AddState(std::make_unique<GameObjectStateTargeting>(enemy));
        ASSERT_NE(targeting, nullptr);
        targeting->SetSubState(c.subState);
        game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
        ASSERT_EQ(client.launched.size(), 1u);
        const GameObjectState* homing =
            client.launched[0]->GetStates().FindState(GameObjectState::kGuidanceTarget);
        // One expression covers both ways of not homing: no guidance state at all, or one that
        // names something else.
        EXPECT_EQ(homing != nullptr && homing->GetTarget() == enemy, c.homes);
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

TEST_F(KorvaneGameShotsTest, AShotLeavesTheFirstPersonMuzzleOnlyForThePlayerSeenFromInside) {
    Weapon* own = PlayerWeapon("rifle");
    Weapon* theirs = Arm(MakeActiveAvatar(200), "rifle", 201);
    client.hasMuzzle = true;
    client.muzzle = Vector3d(1.0f, 2.0f, 3.0f);
    client.firstPersonMuzzle = Vector3d(4.0f, 5.0f, 6.0f);
    // The rows copy the client's points when the table is built, so it has to come after the
    // muzzles are set.
    struct Case {
        const char* name;
        Weapon* weapon;
        bool external;
        Vector3d point;
        int32_t barrel;
    } cases[] = {
        {"own weapon, first person", own, false, client.firstPersonMuzzle, 0},
        {"own weapon, third person", own, true, client.muzzle, 0},
        // The barrel counter moved on with the shot before.
        {"another holder's weapon", theirs, false, client.muzzle, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.external = c.external;
        Vector3d point;
        std::array<int32_t, 3> angles{};
        // Starts at -1 so that an expected 0 proves the barrel was written.
        int32_t barrel = -1;
        ASSERT_TRUE(game->Fire().GetMuzzle(*c.weapon, point, angles, barrel));
        EXPECT_FLOAT_EQ(point.x, c.point.x);
        EXPECT_FLOAT_EQ(point.z, c.point.z);
        EXPECT_EQ(barrel, c.barrel);
    }
    // Only the fire-mesh muzzles took a barrel.
    EXPECT_EQ(client.muzzleBarrels, (std::vector<int32_t>{0, 1}));
    // Both muzzles depend on this switch, so GetMuzzle has nothing to fall back on and reports
    // failure.
    client.hasMuzzle = false;
    Vector3d point;
    std::array<int32_t, 3> angles{};
    int32_t barrel = 0;
    EXPECT_FALSE(game->Fire().GetMuzzle(*own, point, angles, barrel));
}

TEST_F(KorvaneGameShotsTest, OnlyAChargedShotOfThePlayerReplaysTheArmsFireAnimation) {
    // The view uses the models and the events, so it is declared after them and is destroyed
    // before them.
    gametest::RecordingModels models;
    TimedEventManager events{0};
    KorvaneFirstPerson view(models, &events);
    game->SetFirstPerson(&view);
    Weapon* own = PlayerWeapon("rifle");
    Weapon* theirs = Arm(MakeActiveAvatar(200), "rifle", 201);
    // The trigger pull played the shot once.
    ASSERT_TRUE(view.FireAnimation({}));
    struct Case {
        const char* name;
        Weapon* weapon;
        bool charged;
        size_t plays;
    } cases[] = {
        {"a plain shot", own, false, 0},
        {"another holder's charged shot", theirs, true, 0},
        {"the player's charged shot", own, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each shot, which leaves out the trigger pull's animation and the shots
        // before, so the count is what this one shot replayed.
        models.played.clear();
        game->Fire().OnLocalWeaponFired(*c.weapon, 1.0f, c.charged);
        EXPECT_EQ(models.played.size(), c.plays);
    }
    // The list still holds the last row's two entries, the player's charged shot, and shows that
    // the replay is the same fire animation on both models.
    EXPECT_EQ(models.played, (std::vector<std::string>{"0:fire1", "1:fire1"}));
    // The view is local to this test while the game lives on in the fixture, so the pointer is
    // taken back before the view goes.
    game->SetFirstPerson(nullptr);
}

TEST_F(KorvaneGameShotsTest, EachShotAddsTheFireModesRecoilToTheConeOfFire) {
    objects.AddRecords({{"kicker", {{"type", "weapon"}, {"firemode0_recoil", "0.5"}}}});
    Weapon* weapon = PlayerWeapon("kicker");
    ASSERT_NE(weapon, nullptr);
    const float before = weapon->GetConeOfFire();
    game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
    // Recoil adds up: 0.5 after the first shot and 1.0 after the second. No update runs in
    // between, so nothing can bring the cone back down.
    EXPECT_FLOAT_EQ(weapon->GetConeOfFire(), before + 0.5f);
    game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
    EXPECT_FLOAT_EQ(weapon->GetConeOfFire(), before + 1.0f);
    game->SetPlayerObject(nullptr, 0, 0);
}

TEST_F(KorvaneGameShotsTest, ASingleUseWeaponIsSpentWithItsLastRound) {
    // Two conditions have to meet: the record's "delete_after_use" and a count of zero. The last
    // two rows each leave one of them out.
    struct Case {
        const char* name;
        const char* type;
        int32_t rounds;
        bool spent;
    } cases[] = {
        {"single use, empty", "single_shot", 0, true},
        {"single use, a round left", "single_shot", 1, false},
        {"reusable, empty", "rifle", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Weapon* weapon = PlayerWeapon(c.type);
        // The count is set by hand to what is left after the shot, as the handler is called
        // directly and the shot itself is not fed through the weapon.
        weapon->SetAmmoCount(c.rounds, -1);
        game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
        objects.ProcessFrame();
        EXPECT_EQ(objects.GetObject(101) == nullptr, c.spent);
        game->SetPlayerObject(nullptr, 0, 0);
        objects.Reset();
        objects.ProcessFrame();
    }
}

}  // namespace

namespace {

// A vehicle whose mount holds the weapon at a height, aiming at a point.
class DropClientObjects : public gametest::RecordingClientObjects {
public:
    // The position is filled in even when there is no mount, so a caller that ignored the result
    // would get a drop velocity where none is expected.
    bool GetWeaponMountPosition(const GameObject&, Vector3d& position) const override {
        position = mount;
        return hasMount;
    }
    bool GetWeaponAimPoint(Vector3d& point) override {
        point = aim;
        return true;
    }
    Vector3d mount{0.0f, 0.0f, 100.0f};
    Vector3d aim;
    bool hasMount = true;
};

class KorvaneGameDropTest : public GameFixture {
protected:
    KorvaneGameDropTest() {
        game->SetClientObjects(&client);
        objects.Initialize();
        objects.AddRecords({
            {"bomber", {{"type", "vehicle"}}},
            {"bomb_bay", {{"type", "weapon"}}},
        });
    }
    DropClientObjects client;
};

TEST_F(KorvaneGameDropTest, ADroppedShotFallsOntoTheAimPointOrDoesNotMove) {
    // The time to fall from the mount at 100 to an aim point at height 0. The wanted velocity is
    // the level offset divided by this time, so that the shot is over the point as it reaches the
    // ground.
    const float fallSeconds = std::sqrt(100.0f * KorvaneGameFire::kFallTimeSquaredPerUnit);
    // Zero velocity is the answer wherever no fall can be worked out: an aim point at or above the
    // mount leaves no height to fall through, and without a mount or a vehicle there is no
    // starting point.
    struct Case {
        const char* name;
        bool onVehicle;
        bool hasMount;
        Vector3d aim;
        Vector3d expected;
    } cases[] = {
        {"below the mount", true, true, Vector3d(30.0f, -40.0f, 0.0f),
         Vector3d(30.0f / fallSeconds, -40.0f / fallSeconds, 0.0f)},
        {"above the mount", true, true, Vector3d(30.0f, 40.0f, 150.0f), Vector3d()},
        {"level with the mount", true, true, Vector3d(30.0f, 40.0f, 100.0f), Vector3d()},
        {"no mount for it", true, false, Vector3d(30.0f, 40.0f, 0.0f), Vector3d()},
        {"not on a vehicle", false, true, Vector3d(30.0f, 40.0f, 0.0f), Vector3d()},
    };
    uint16_t guid = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* weapon = static_cast<Weapon*>(objects.Create("bomb_bay", guid));
        ASSERT_NE(weapon, nullptr);
        if (c.onVehicle) {
            GameObject* vehicle = objects.Create("bomber", static_cast<uint16_t>(guid + 1));
            ASSERT_NE(vehicle, nullptr);
            // Being a child of the vehicle is what makes the weapon count as mounted; the row off
            // a vehicle leaves this out.
            vehicle->AddChild(weapon, 0);
        }
        client.hasMount = c.hasMount;
        client.aim = c.aim;
        const Vector3d velocity = game->Fire().GetDropVelocity(*weapon);
        EXPECT_NEAR(velocity.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(velocity.y, c.expected.y, 1e-3f);
        // Compared exactly, since the drop gives a level push and leaves the fall itself to
        // gravity.
        EXPECT_EQ(velocity.z, 0.0f);
        // Guids move on by ten, so weapon and vehicle (10 and 11, then 20 and 21) do not clash
        // with earlier rows and no reset is needed.
        guid = static_cast<uint16_t>(guid + 10);
    }
}

}  // namespace

namespace {

// A multi-stage projectile's client side, scripted.
class StageClientObjects : public gametest::RecordingClientObjects {
public:
    // Counts are kept per projectile, under the one the game is working on. A projectile not seen
    // before has 0, looked up with find because this method is const and may not add an entry.
    int32_t GetSpawnedStageCount() const override {
        const auto found = stages.find(SubjectProjectile());
        return found != stages.end() ? found->second : 0;
    }
    void SetSpawnedStageCount(int32_t count) override { stages[SubjectProjectile()] = count; }
    bool LaunchesAlongOrientation() override { return along; }
    bool GetLazedPoint(Vector3d& point) override {
        point = lazed;
        return hasLazed;
    }
    float GetArcHeight() override { return arcTop; }

    std::map<Projectile*, int32_t> stages;
    bool along = false;
    bool hasLazed = false;
    Vector3d lazed;
    float arcTop = 0.0f;
};

class KorvaneGameSecondStageTest : public GameFixture {
protected:
    KorvaneGameSecondStageTest() {
        game->SetClientObjects(&client);
        objects.Initialize();
        // The cluster has two stage points: the first at 90 degrees and a distance of 10, the
        // second at 180 degrees with no distance given. The dud names a crate as its stage, which
        // is no projectile.
        objects.AddRecords({
            {"cluster",
             {{"type", "projectile"},
              {"secondary_projectile_name", "bomblet"},
              {"secondary_projectile_info0_orientation", "90"},
              {"secondary_projectile_info0_distance", "10"},
              {"secondary_projectile_info1_orientation", "180"}}},
            {"dud_cluster", {{"type", "projectile"}, {"secondary_projectile_name", "crate"}}},
            {"bomblet", {{"type", "projectile"}, {"initial_velocity", "20"}}},
        });
    }
    // Place and empire are set to values that are not defaults, so a stage that failed to take
    // them over would show.
    Projectile* MakeFirst(const char* type, uint16_t guid) {
        auto* first = static_cast<Projectile*>(objects.Create(type, guid));
        EXPECT_NE(first, nullptr);
        first->SetPosition(Vector3d(1.0f, 2.0f, 40.0f));
        first->SetEmpire(2);
        return first;
    }
    StageClientObjects client;
};

TEST_F(KorvaneGameSecondStageTest, EachStageLeavesFromItsOwnStagePoint) {
    // Two calls on the same projectile give different results because the count of stages already
    // spawned picks the next stage point.
    Projectile* first = MakeFirst("cluster", 5000);
    struct Expected {
        Vector3d velocity;
        // Angles are whole steps with 16384 to a full turn, so 90 degrees is 4096 and 180 degrees
        // is 8192. The bomblet's speed of 20 along 90 degrees gives (0, 20, 0).
        int32_t yaw;
    } expected[] = {{Vector3d(0.0f, 20.0f, 0.0f), 4096}, {Vector3d(-20.0f, 0.0f, 0.0f), 8192}};
    for (const Expected& e : expected) {
        auto* next = static_cast<Projectile*>(game->Fire().SpawnSecondStageProjectile(first));
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next->GetGuid(), 0) << "a stage of a shot with a guid takes one";
        EXPECT_EQ(next->GetEmpire(), 2);
        EXPECT_EQ(next->GetParentStageGuid(), 5000);
        EXPECT_EQ(next->GetPosition(), first->GetPosition());
        EXPECT_NEAR(next->GetVelocity().x, e.velocity.x, 1e-3f);
        EXPECT_NEAR(next->GetVelocity().y, e.velocity.y, 1e-3f);
        // One step of difference is allowed for rounding to a whole angle.
        EXPECT_NEAR(std::abs(next->GetOrientation()[2] - e.yaw), 0, 1);
    }
    EXPECT_EQ(client.stages[first], 2);
}

TEST_F(KorvaneGameSecondStageTest, AStageOfAnotherKindIsDestroyedAndNothingReturned) {
    objects.AddType("crate", 4);
    Projectile* first = MakeFirst("dud_cluster", 5000);
    EXPECT_EQ(game->Fire().SpawnSecondStageProjectile(first), nullptr);
    // A failed stage is not counted, so the first stage point is still the next one to be used.
    EXPECT_EQ(client.stages[first], 0);
}

TEST_F(KorvaneGameSecondStageTest, TheLobCarriesTheStageDistanceInTheFallTime) {
    Projectile* first = MakeFirst("cluster", 0);
    // The first stage is at height 40 on an arc with its top at 50 and a target at 0. The fall
    // from the top takes the time for 50 units, of which the time for the first 10 has passed; the
    // difference is what is left.
    const float fall = std::sqrt(50.0f * KorvaneGameFire::kFallTimeSquaredPerUnit) -
                       std::sqrt(10.0f * KorvaneGameFire::kFallTimeSquaredPerUnit);
    struct Case {
        const char* name;
        bool along;
        bool hasTarget;
        float arcTop;
        // The stage point's distance of 10 has to be covered in the time left, and its 90 degrees
        // put all of it into y. The last row has the arc's top level with the target, so there is
        // no fall and no sideways speed.
        float expectedY;
    } cases[] = {
        {"lazed target below the arc", true, true, 50.0f, 10.0f / fall},
        {"launched from stage points", false, true, 50.0f, 0.0f},
        {"no target", true, false, 50.0f, 0.0f},
        {"target at the arc's top", true, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.along = c.along;
        client.hasLazed = c.hasTarget;
        // Only the height of this point enters the expected result; its 100 units along x leave
        // lob.x at zero.
        client.lazed = Vector3d(100.0f, 0.0f, 0.0f);
        client.arcTop = c.arcTop;
        const Vector3d lob = game->Fire().GetLobVelocity(*first, 0);
        EXPECT_NEAR(lob.x, 0.0f, 1e-3f);
        EXPECT_NEAR(lob.y, c.expectedY, 1e-3f);
    }
}

}  // namespace
