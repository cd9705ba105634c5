// The lock target a guided weapon picks among the objects in its cone.
#include <map>
#include <memory>
#include <set>

#include "FirstPersonTestModels.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

// Arms a player (guid 10, empire 0) with a launcher (11) that holds a clip (12). What may be
// locked follows from the clip's projectile record, so the derived fixtures change the rules by
// swapping the clip.
class KorvaneGameLockOnTest : public GameFixture {
protected:
    KorvaneGameLockOnTest() {
        objects.Initialize();
        objects.SetEngine(&engine);
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"tall_avatar", {{"type", "avatar"}, {"sphere_offset", "0 0 1.25"}}},
            {"launcher", {{"type", "weapon"}}},
            {"missile_clip", {{"type", "ammunition"}, {"projectile", "missile"}}},
            {"missile",
             {{"type", "projectile"},
              {"autolock", "true"},
              {"autolock_soldier", "true"},
              {"autolock_iff", "true"}}},
        });
        player = MakeAvatar(10, 0, Vector3d(0.0f, 0.0f, 0.0f));
        game->SetPlayerObject(player, 0, 0);
        launcher = static_cast<Weapon*>(objects.Create("launcher", 11));
        launcher->AddChild(objects.Create("missile_clip", 12), 0);
        player->AddChild(launcher, 0);
        // Besides being a child of the player, the launcher has him as its controller.
        launcher->SetController(player);
    }
    // The engine is a member here and dies before the base fixture does, so the manager has to let
    // go of it first.
    ~KorvaneGameLockOnTest() override { objects.SetEngine(nullptr); }

    // Empire 0 makes a friend of the player and any other number an enemy; the tests use 1.
    Avatar* MakeAvatar(uint16_t guid, int32_t empire, const Vector3d& position) {
        Avatar* avatar = MakeActiveAvatar(guid, position);
        avatar->SetEmpire(empire);
        return avatar;
    }
    // Runs the choice alone, without cone or camera. The aim origin is fixed at a height of 1.6
    // above the player, which is also where the lock rays start.
    GameObject* Choose(const std::vector<GameObject*>& candidates, GameObject* current) {
        return game->LockOn().ChooseLockTarget(*launcher, candidates, current, Vector3d(0, 0, 1.6f),
                                               Vector3d(0, 0, 1.6f));
    }

    objtest::ScriptedEngine engine;
    Avatar* player = nullptr;
    Weapon* launcher = nullptr;
};

// The distances are 10 and 100, so choosing by distance would give the other avatar.
TEST_F(KorvaneGameLockOnTest, TheInspectedObjectWinsEvenWhenFartherAway) {
    Avatar* near = MakeAvatar(20, 1, Vector3d(10, 0, 0));
    Avatar* far = MakeAvatar(21, 1, Vector3d(100, 0, 0));
    game->SetInspectedObject(far);
    EXPECT_EQ(Choose({near, far}, nullptr), far);
    // Chosen at once: no ray was needed.
    EXPECT_TRUE(engine.immediate.empty());
    // Takes the pointer back, so the game does not hold the avatar while the fixture is torn down.
    game->SetInspectedObject(nullptr);
}

TEST_F(KorvaneGameLockOnTest, TheCurrentTargetBeatsNearerCandidates) {
    Avatar* near = MakeAvatar(20, 1, Vector3d(10, 0, 0));
    Avatar* current = MakeAvatar(21, 1, Vector3d(80, 0, 0));
    // The same two candidates are offered twice. With a current target the one at 80 is kept,
    // which stops the lock from jumping; without one the nearer at 10 wins.
    EXPECT_EQ(Choose({near, current}, current), current);
    EXPECT_EQ(Choose({near, current}, nullptr), near);
}

TEST_F(KorvaneGameLockOnTest, ACandidateBehindAWallIsSkippedForTheNextOne) {
    Avatar* hidden = MakeAvatar(20, 1, Vector3d(10, 0, 0));
    Avatar* open = MakeAvatar(21, 1, Vector3d(30, 0, 0));
    // One scripted hit at x = 5 answers the first ray, which goes to the avatar at 10. The second
    // ray, to the avatar at 30, meets nothing.
    engine.ScriptRayTrace(
        objtest::ScriptedEngine::MakeHit(Vector3d(5, 0, 1.6f), Vector3d(-1, 0, 0)));
    EXPECT_EQ(Choose({hidden, open}, nullptr), open);
    // Two rays mean that candidates are tried one after the other until one is in clear sight. The
    // ray ignores guid 10, the player, so his own body cannot block it.
    ASSERT_EQ(engine.immediate.size(), 2u);
    EXPECT_EQ(engine.immediate[0].ignoreId, 10u);
}

TEST_F(KorvaneGameLockOnTest, TheLockRayAimsAtTheCandidatesSphereCentre) {
    // Created by hand because MakeAvatar does not use the record with the sphere offset. Active
    // state, empire and position therefore have to be set here.
    auto* tall = static_cast<Avatar*>(objects.Create("tall_avatar", 22));
    ASSERT_NE(tall, nullptr);
    tall->SetActive(true);
    tall->SetEmpire(1);
    tall->SetPosition(Vector3d(10, 0, 0));
    EXPECT_EQ(Choose({tall}, nullptr), tall);
    ASSERT_EQ(engine.immediate.size(), 1u);
    EXPECT_EQ(engine.immediate[0].start, Vector3d(0, 0, 1.6f));
    // Position (10, 0, 0) plus the record's offset (0, 0, 1.25) gives the end point. Aiming at the
    // bare position would send the ray to the avatar's feet.
    EXPECT_EQ(engine.immediate[0].end, Vector3d(10, 0, 1.25f));
    EXPECT_EQ(engine.immediate[0].collisionMask, 15u);
}

// The missile's record sets autolock_iff, and the candidate shares empire 0 with the player. With
// no other candidate the result is null.
TEST_F(KorvaneGameLockOnTest, AFriendIsNeverLockedWithIff) {
    Avatar* friendly = MakeAvatar(20, 0, Vector3d(10, 0, 0));
    EXPECT_EQ(Choose({friendly}, nullptr), nullptr);
}

}  // namespace

namespace {

// The client side of lock-on: the camera, the first-person muzzle, the cone
// and the client weapons' targets.
class LockClientObjects : public gametest::RecordingClientObjects {
public:
    bool IsViewExternal() override { return external; }
    // Answers for the lock-on mask alone; a question about any other mask gets false, whatever
    // lockAllowed says.
    bool TestClientFlags(GameObject&, uint32_t mask) override {
        return mask == KorvaneGameLockOn::kClientFlagLockOn && lockAllowed;
    }
    bool GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = camera;
        angles = {0, 0, 0};
        return true;
    }
    bool GetFirstPersonMuzzle(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = muzzle;
        angles = {0, 0, 0};
        return true;
    }
    // Ignores the pose, the angle and the range: the test decides what lies in the cone. It
    // appends to the list and does not clear it.
    void FindObjectsInCone(const Vector3d&, const std::array<int32_t, 3>&, float, float,
                           std::vector<GameObject*>& out) override {
        out.insert(out.end(), cone.begin(), cone.end());
    }
    void GetLockCapableWeapons(std::vector<Weapon*>& out) override {
        out.insert(out.end(), weapons.begin(), weapons.end());
    }
    // The weapon is not an argument but comes from SubjectWeapon. A weapon without an entry gets a
    // null target.
    GameObject* GetWeaponTarget(uint32_t&) override { return targets[SubjectWeapon()]; }
    // Counts each write, also one that stores the same target again or null.
    void SetWeaponTarget(GameObject* target) override {
        targets[SubjectWeapon()] = target;
        ++targetSets;
    }

    bool external = false;
    bool lockAllowed = true;
    Vector3d camera{0.0f, 0.0f, 1.6f};
    // Differs from the camera in all three coordinates, so a test can tell which of the two was
    // used as the origin.
    Vector3d muzzle{0.3f, -0.2f, 1.4f};
    std::vector<GameObject*> cone;
    std::vector<Weapon*> weapons;
    std::map<Weapon*, GameObject*> targets;
    int targetSets = 0;
};

// Runs the whole update instead of the bare choice: it collects candidates through the client
// objects, picks one and stores it as the weapon's target.
class KorvaneGameLockOnDriverTest : public KorvaneGameLockOnTest {
protected:
    KorvaneGameLockOnDriverTest() {
        game->SetClientObjects(&client);
        objects.AddRecords({
            {"muzzle_clip", {{"type", "ammunition"}, {"projectile", "muzzle_missile"}}},
            {"muzzle_missile",
             {{"type", "projectile"},
              {"autolock", "true"},
              {"autolock_soldier", "true"},
              {"autolock_use_muzzle", "true"},
              {"autolock_range", "100"}}},
        });
        // Without a targeting state the launcher would never get a target, as the last test of
        // this fixture shows.
        EXPECT_NE(
            launcher->GetStates().AddState(std::make_unique<GameObjectStateTargeting>(nullptr)),
            nullptr);
        client.weapons = {launcher};
    }

    LockClientObjects client;
};

// The first case meets all the conditions and each later one breaks exactly one, so a failing case
// names its condition.
TEST_F(KorvaneGameLockOnDriverTest, LockOnRunsOnlyInFirstPersonForALivingActiveAvatar) {
    Avatar* enemy = MakeAvatar(20, 1, Vector3d(30.0f, 0.0f, 0.0f));
    client.cone = {enemy};
    struct Case {
        const char* name;
        bool external;
        bool lockAllowed;
        bool destroyed;
        bool active;
        bool locks;
    } cases[] = {
        {"first person", false, true, false, true, true},
        {"third person", true, true, false, true, false},
        {"client state refuses", false, false, false, true, false},
        {"dead player", false, true, true, true, false},
        {"inactive player", false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.external = c.external;
        client.lockAllowed = c.lockAllowed;
        player->AssignFlag(GameObject::kFlagDestroyed, c.destroyed);
        player->AssignFlag(GameObject::kFlagActive, c.active);
        // The enemy is put in as the target before each case. A refused lock must therefore clear
        // it actively; merely returning early would leave it there and fail.
        client.targets[launcher] = enemy;
        client.targetSets = 0;
        game->LockOn().UpdateLockOnTargets();
        // Exactly one write per update, whether the result is the enemy or null.
        EXPECT_EQ(client.targetSets, 1);
        EXPECT_EQ(client.targets[launcher], c.locks ? enemy : nullptr);
    }
}

TEST_F(KorvaneGameLockOnDriverTest, TheInspectedObjectJoinsTheConeOnlyWithinRange) {
    // The launcher's missile has no range: swap in the muzzle clip (100).
    launcher->RemoveChild(objects.GetObject(12));
    launcher->AddChild(objects.Create("muzzle_clip", 13), 0);
    struct Case {
        float distance;
        bool joins;
    } cases[] = {{99.0f, true}, {100.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Placed relative to the muzzle because the call below asks for the muzzle as origin. The
        // distance is thus exactly 99 or 100, and the range limit itself is already outside.
        Avatar* inspected = MakeAvatar(21, 1, client.muzzle + Vector3d(c.distance, 0.0f, 0.0f));
        game->SetInspectedObject(inspected);
        std::vector<GameObject*> candidates;
        game->LockOn().CollectTargetCandidates(8.0f, 100.0f, true, candidates);
        // The cone is left empty in this test, so a single candidate can only be the inspected
        // object.
        EXPECT_EQ(candidates.size(), c.joins ? 1u : 0u);
        game->SetInspectedObject(nullptr);
        // The next round creates guid 21 again, so this avatar is destroyed and a frame is run
        // first. The inspected object is cleared before that, so that it does not point at a
        // destroyed avatar.
        objects.DestroyGameObject(inspected, true);
        objects.ProcessFrame();
    }
}

TEST_F(KorvaneGameLockOnDriverTest, TheAimOriginIsTheMuzzleOnlyWhenAskedAndInFirstPerson) {
    struct Case {
        bool useMuzzle;
        bool external;
        bool fromMuzzle;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        client.external = c.external;
        std::vector<GameObject*> candidates;
        // Collecting also sets the aim origin, so this call must come before GetAimOrigin is read.
        // The list itself is of no interest here.
        game->LockOn().CollectTargetCandidates(8.0f, 100.0f, c.useMuzzle, candidates);
        EXPECT_EQ(game->LockOn().GetAimOrigin(), c.fromMuzzle ? client.muzzle : client.camera);
    }
}

// First-person models whose weapon model has a muzzle, or none.
class MuzzleModels : public gametest::RecordingModels {
public:
    // Fills in the pose even when it returns false, so the caller has to go by the result and not
    // by the values.
    bool GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = muzzle;
        angles = {0, 0, 0};
        return hasMuzzle;
    }
    bool hasMuzzle = true;
    Vector3d muzzle{5.0f, 6.0f, 7.0f};
};

TEST_F(KorvaneGameLockOnDriverTest, TheViewsWeaponModelGivesTheMuzzleBeforeTheClientObjects) {
    auto owned = std::make_unique<MuzzleModels>();
    // The reference is taken before ownership moves to the view. It lets the test change the
    // models later and stays good as long as the view keeps them.
    MuzzleModels& models = *owned;
    game->FirstPersonView().SetFirstPersonModels(std::move(owned));
    ASSERT_NE(game->GetFirstPerson(), nullptr);
    std::vector<GameObject*> candidates;
    game->LockOn().CollectTargetCandidates(8.0f, 100.0f, true, candidates);
    // The expected point is (5, 6, 7) and not the client objects' muzzle, so the model is asked
    // first.
    EXPECT_EQ(game->LockOn().GetAimOrigin(), models.muzzle);
    // Without a weapon model the client objects answer.
    models.hasMuzzle = false;
    game->LockOn().CollectTargetCandidates(8.0f, 100.0f, true, candidates);
    EXPECT_EQ(game->LockOn().GetAimOrigin(), client.muzzle);
}

TEST_F(KorvaneGameLockOnDriverTest, AWeaponWithoutATargetingStateLocksNothing) {
    Avatar* enemy = MakeAvatar(20, 1, Vector3d(30.0f, 0.0f, 0.0f));
    client.cone = {enemy};
    // The fixture added this state; everything else a lock needs is still in place, with an enemy
    // in the cone.
    launcher->GetStates().RemoveState(GameObjectState::kTargeting);
    client.targets[launcher] = enemy;
    EXPECT_EQ(game->LockOn().SelectLockOnTarget(*launcher), nullptr);
    // The old target is cleared as well, not just left out of the result.
    EXPECT_EQ(client.targets[launcher], nullptr);
}

}  // namespace

namespace {

// Domes, opacity and airborne frames as the client objects see them.
class EligibilityClientObjects : public gametest::RecordingClientObjects {
public:
    // An object without an entry gets 0, which the tests use for standing in no dome.
    uint16_t GetDomeGuid(GameObject& object) override { return domes[&object]; }
    bool TestClientFlags(GameObject& object, uint32_t mask) override {
        return (flags[&object] & mask) != 0;
    }
    // Unlisted objects count as fully drawn. Plain operator[] would give them 0, fully
    // see-through, so the entry is looked up first.
    int32_t GetOpacity(GameObject& object) override {
        return opacity.count(&object) != 0 ? opacity[&object] : 255;
    }
    // The call has no argument; the object in question is the one in portSubject.
    bool IsFrameAirborne() override { return airborne.count(portSubject) != 0; }
    std::map<GameObject*, uint16_t> domes;
    std::map<GameObject*, uint32_t> flags;
    std::map<GameObject*, int32_t> opacity;
    std::set<GameObject*> airborne;
};

// Adds one missile that locks just flight vehicles and one that locks just vehicles, so each can
// be tried against the same targets.
class KorvaneGameLockEligibilityTest : public KorvaneGameLockOnTest {
protected:
    KorvaneGameLockEligibilityTest() {
        game->SetClientObjects(&client);
        objects.AddRecords({
            {"tank", {{"type", "vehicle"}}},
            {"frame", {{"type", "framevehicle"}}},
            {"gunner_seat", {{"type", "weapon"}}},
            {"air_clip", {{"type", "ammunition"}, {"projectile", "air_missile"}}},
            {"air_missile",
             {{"type", "projectile"}, {"autolock", "true"}, {"autolock_flightvehicle", "true"}}},
            {"ground_clip", {{"type", "ammunition"}, {"projectile", "ground_missile"}}},
            {"ground_missile",
             {{"type", "projectile"}, {"autolock", "true"}, {"autolock_vehicle", "true"}}},
        });
    }
    EligibilityClientObjects client;
};

// The player has no dome entry and so counts as outside, which makes dome 7 a foreign one for him.
// Flag 0x20 on the candidate lifts that obstacle. A cloak hides only together with low opacity: 40
// is refused, 255 is locked.
TEST_F(KorvaneGameLockEligibilityTest, ForceDomesAndSeeThroughCloaksHideCandidates) {
    Avatar* enemy = MakeAvatar(20, 1, Vector3d(30.0f, 0.0f, 0.0f));
    struct Case {
        const char* name;
        uint16_t dome;
        uint32_t flags;
        bool cloaked;
        int32_t opacity;
        bool locks;
    } cases[] = {
        {"open field", 0, 0, false, 255, true},
        {"inside another dome", 7, 0, false, 255, false},
        {"inside another dome, seen through", 7, 0x20, false, 255, true},
        {"cloaked and see-through", 0, 0, true, 40, false},
        {"cloaked but drawn solid", 0, 0, true, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four values are written in each round because the same enemy is used throughout; a
        // value left from the last case would spoil the next.
        client.domes[enemy] = c.dome;
        client.flags[enemy] = c.flags;
        client.opacity[enemy] = c.opacity;
        enemy->AssignFlag(GameObject::kFlagCloaked, c.cloaked);
        EXPECT_EQ(Choose({enemy}, nullptr), c.locks ? enemy : nullptr);
    }
}

TEST_F(KorvaneGameLockEligibilityTest, VehiclesByKindAndTheVehicleThatCarriesACandidate) {
    GameObject* tank = objects.Create("tank", 30);
    GameObject* frame = objects.Create("frame", 31);
    GameObject* gun = objects.Create("gunner_seat", 32);
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(gun, nullptr);
    // The gun becomes a child of the tank. Offered as a candidate it stands for its carrier: the
    // expected result is the tank, or null where the missile may not lock the tank.
    tank->AddChild(gun, 0);
    // A frame counts as a flight vehicle only while airborne, so the air missile refuses it on the
    // ground. The ground missile takes it even in the air.
    struct Case {
        const char* name;
        const char* clip;
        GameObject* candidate;
        bool frameAirborne;
        GameObject* expected;
    } cases[] = {
        {"ground missile, tank", "ground_clip", tank, false, tank},
        {"air missile, tank", "air_clip", tank, false, nullptr},
        {"air missile, grounded frame", "air_clip", frame, false, nullptr},
        {"air missile, airborne frame", "air_clip", frame, true, frame},
        {"ground missile, airborne frame", "ground_clip", frame, true, frame},
        {"ground missile, the tank's gun", "ground_clip", gun, false, tank},
        {"air missile, the tank's gun", "air_clip", gun, false, nullptr},
    };
    // Each case creates a new clip with a guid of its own, from 13 up to 19 for the seven cases.
    uint16_t clipGuid = 13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first round takes out the fixture's missile clip, later ones the clip of the case
        // before. The launcher thus holds one clip, and that clip's projectile decides.
        launcher->RemoveChild(launcher->GetAmmoBox(-1));
        launcher->AddChild(objects.Create(c.clip, clipGuid++), 0);
        client.airborne.clear();
        if (c.frameAirborne) {
            client.airborne.insert(frame);
        }
        EXPECT_EQ(Choose({c.candidate}, nullptr), c.expected);
    }
}

}  // namespace
