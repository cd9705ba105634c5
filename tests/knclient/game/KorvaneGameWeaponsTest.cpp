// Weapon messages and the projectile spawners of the hub.
#include <map>

#include "core/LocalGuidFactory.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

// The client weapons' side of a shot, recorded.
class WeaponClientObjects : public gametest::RecordingClientObjects {
public:
    // Looks up the weapon the client objects are currently asked about. A weapon that was never
    // hinted gives false and leaves time untouched, so 0 is not mistaken for a real hint time.
    bool GetLastFireHintTime(uint32_t& time) override {
        auto found = hints.find(SubjectWeapon());
        if (found == hints.end()) {
            return false;
        }
        time = found->second;
        return true;
    }
    void SetLastFireHintTime(uint32_t time) override { hints[SubjectWeapon()] = time; }
    // Counts the call even when there is no mesh, so a failed attempt still shows in meshCycles.
    bool AdvanceFireMesh() override {
        ++meshCycles;
        return hasMesh;
    }
    void PlayMuzzleEffect() override { ++muzzleEffects; }
    // Fills the pose in either case; the return value says whether it may be used. With hasEye
    // false, the default, the shot cannot take its start from here.
    bool GetEyePose(GameObject&, Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = eye;
        angles = {0, 0, 0};
        return hasEye;
    }
    // Keeps the raw projectile pointer, which is good just until the projectile is destroyed.
    void SetLaunchPosition(const Vector3d& position) override {
        launches.push_back({SubjectProjectile(), position});
    }

    struct Launch {
        Projectile* projectile;
        Vector3d position;
    };
    std::map<Weapon*, uint32_t> hints;
    bool hasMesh = true;
    bool hasEye = false;
    Vector3d eye;
    int meshCycles = 0;
    int muzzleEffects = 0;
    std::vector<Launch> launches;
};

// Notes how many upstream messages had gone out when a projectile was
// reported impacted.
class ImpactWatcher : public GameObjectObserver {
public:
    explicit ImpactWatcher(const gametest::RecordingHost& host) : mHost(host) {}
    // Stores the count at the moment of the impact, so a test can compare it with the final count
    // and see which came first.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        if (message->mCode == Projectile_Impacted) {
            sentBefore.push_back(mHost.sent.size());
        }
    }
    std::vector<size_t> sentBefore;

private:
    const gametest::RecordingHost& mHost;
};

class KorvaneGameWeaponsTest : public GameFixture {
protected:
    KorvaneGameWeaponsTest() {
        game->SetClientObjects(&client);
        objects.Initialize();
        objects.SetEngine(&engine);
        // The pistol asks for 0 shots per round to test the lower bound. The dud clip names the
        // rifle as its projectile, a record that exists but makes a weapon, so creation succeeds
        // and the kind check fails.
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"rifle", {{"type", "weapon"}, {"firemode0_refiretime", "200"}}},
            {"shotgun", {{"type", "weapon"}, {"firemode0_shotsperround", "3"}}},
            {"pistol", {{"type", "weapon"}, {"firemode0_shotsperround", "0"}}},
            {"clip", {{"type", "ammunition"}, {"projectile", "bullet"}}},
            {"dud_clip", {{"type", "ammunition"}, {"projectile", "rifle"}}},
            {"bullet", {{"type", "projectile"}, {"initial_velocity", "100"}}},
        });
    }
    // The engine is a member of this class and is destroyed before the base's objects, so the
    // pointer is taken back first.
    ~KorvaneGameWeaponsTest() override { objects.SetEngine(nullptr); }

    // A loaded weapon of the type held by the avatar.
    Weapon* Arm(Avatar* avatar, const char* type, uint16_t guid) {
        return gametest::ArmHolder(objects, *avatar, type, guid);
    }
    // Projectiles that exist, by the guid range they came from.
    int CountLocalProjectiles() const {
        int count = 0;
        // The bounds match the guid factory's first guid and its end, which is itself not
        // included. The kind check keeps other objects with guids in this range out of the count.
        for (uint32_t guid = 5600; guid < 15600; ++guid) {
            GameObject* object = objects.GetObject(static_cast<uint16_t>(guid));
            count += object != nullptr && object->IsKindOf(ObjectClassId::Projectile) ? 1 : 0;
        }
        return count;
    }

    objtest::ScriptedEngine engine;
    WeaponClientObjects client;
};

TEST_F(KorvaneGameWeaponsTest, AShotSpawnsTheFireModesProjectilesAndNoneMeansOne) {
    const struct {
        const char* type;
        int expected;
    } cases[] = {{"pistol", 1}, {"rifle", 1}, {"shotgun", 3}};
    uint16_t guid = 100;
    for (const auto& c : cases) {
        Avatar* avatar = MakeActiveAvatar(guid);
        game->SetPlayerObject(avatar, 0, 0);
        Weapon* weapon = Arm(avatar, c.type, static_cast<uint16_t>(guid + 1));
        // Messages and projectiles pile up over the cases, so each case compares with what was
        // there before its shot.
        const int before = host.Count(WeaponFireMessage::kOpcode);
        const int existing = CountLocalProjectiles();
        game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
        EXPECT_EQ(host.Count(WeaponFireMessage::kOpcode) - before, c.expected) << c.type;
        EXPECT_EQ(CountLocalProjectiles() - existing, c.expected) << c.type;
        // Avatar and weapon take guid and guid + 1, so steps of 10 keep the cases from sharing
        // guids.
        guid = static_cast<uint16_t>(guid + 10);
    }
}

TEST_F(KorvaneGameWeaponsTest, WithTheLocalGuidsUsedUpNoProjectileIsMadeAndEachShotLogsOnce) {
    Avatar* avatar = MakeActiveAvatar(100);
    game->SetPlayerObject(avatar, 0, 0);
    Weapon* weapon = Arm(avatar, "shotgun", 101);
    LocalGuidFactory* guids = game->GetProjectileGuidFactory();
    ASSERT_EQ(guids->GetFirst(), 5600);
    ASSERT_EQ(guids->GetEnd(), 15600u);
    uint16_t taken = 0;
    // Drains the factory, all 10000 guids from 5600 to 15599, without making any object.
    while (guids->TryAllocate(taken)) {
    }
    const char* line =
        "Our local guid factory for projectiles is out of guids!! (tried to create a projectile "
        "of class bullet)";
    game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
    // The shotgun asks for three projectiles, yet the shot logs one line and not three.
    EXPECT_EQ(logs.log->CountContaining(line), 1);
    game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
    EXPECT_EQ(logs.log->CountContaining(line), 2);
    // The fire report goes out for a projectile that was made, so with none made nothing is sent.
    EXPECT_EQ(host.Count(WeaponFireMessage::kOpcode), 0);
    EXPECT_EQ(CountLocalProjectiles(), 0);
}

TEST_F(KorvaneGameWeaponsTest, AShotOfATypeThatIsNoProjectileLogsTheSpawnersOwnWords) {
    Avatar* avatar = MakeActiveAvatar(100);
    game->SetPlayerObject(avatar, 0, 0);
    Weapon* weapon = gametest::ArmHolder(objects, *avatar, "rifle", 101, "dud_clip");
    ASSERT_NE(weapon, nullptr);
    const int free = game->GetProjectileGuidFactory()->CountFree();
    game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
    EXPECT_EQ(logs.log->CountContaining(
                  "Could created object of class rifle, the object was not a projectile"),
              1);
    EXPECT_EQ(host.Count(WeaponFireMessage::kOpcode), 0);
    // A guid was needed to create the object, and it must go back when the object proves to be no
    // projectile, or such shots would use up the range.
    EXPECT_EQ(game->GetProjectileGuidFactory()->CountFree(), free);
}

TEST_F(KorvaneGameWeaponsTest, AProjectilesGuidGoesBackWhenItIsDestroyed) {
    Avatar* avatar = MakeActiveAvatar(100);
    game->SetPlayerObject(avatar, 0, 0);
    Weapon* weapon = Arm(avatar, "rifle", 101);
    const int free = game->GetProjectileGuidFactory()->CountFree();
    game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
    ASSERT_EQ(client.launches.size(), 1u);
    // The guid stays taken for as long as the projectile exists, which is what keeps two live
    // projectiles from sharing one.
    EXPECT_EQ(game->GetProjectileGuidFactory()->CountFree(), free - 1);
    objects.DestroyGameObject(client.launches[0].projectile, true);
    objects.ProcessFrame();
    EXPECT_EQ(game->GetProjectileGuidFactory()->CountFree(), free);
}

TEST_F(KorvaneGameWeaponsTest, AShotBehindAWallStartsInFrontOfItAndImpactsAfterItsReport) {
    Avatar* avatar = MakeActiveAvatar(100);
    avatar->SetPosition(Vector3d(10.0f, 10.0f, 0.0f));
    game->SetPlayerObject(avatar, 0, 0);
    Weapon* weapon = Arm(avatar, "rifle", 101);
    ImpactWatcher watcher(host);
    // The observer must be in place before the shot, because the impact is reported during the
    // firing call itself.
    objects.AddCodeObserver(&watcher, Projectile_Impacted);
    // The shot starts 2 units ahead of the feet at eye height; a wall stands
    // 1 unit ahead.
    client.hasEye = true;
    client.eye = Vector3d(12.0f, 10.0f, 1.6f);
    engine.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(Vector3d(11.0f, 10.0f, 1.6f),
                                                           Vector3d(-1.0f, 0.0f, 0.0f)));
    game->Fire().OnLocalWeaponFired(*weapon, 1.0f, false);
    ASSERT_EQ(engine.immediate.size(), 1u);
    // The trace leaves out the shooter, guid 100, or it could hit the avatar it starts in. It
    // starts over the feet at x 10 with the eye's height of 1.6, and so finds a wall standing
    // between body and muzzle.
    EXPECT_EQ(engine.immediate[0].ignoreId, 100u);
    EXPECT_EQ(engine.immediate[0].start, Vector3d(10.0f, 10.0f, 1.6f));
    ASSERT_EQ(client.launches.size(), 1u);
    // The wall is at x 11 and its normal points back along x, so the launch is set 0.01 in front
    // of it: 11 - 0.01 = 10.99.
    EXPECT_NEAR(client.launches[0].position.x, 10.99f, 1e-4f);
    EXPECT_NEAR(client.launches[0].position.y, 10.0f, 1e-4f);
    ASSERT_EQ(host.Count(WeaponFireMessage::kOpcode), 1);
    ASSERT_EQ(watcher.sentBefore.size(), 1u);
    // The fire report went first.
    EXPECT_EQ(watcher.sentBefore[0], host.sent.size());
    // The watcher is a local, so it must be taken out before the object manager could call it
    // again.
    objects.RemoveCodeObserverAll(&watcher, Projectile_Impacted);
}

TEST_F(KorvaneGameWeaponsTest, ARemoteWeaponHintedWithinTwoRefirePeriodsOnlyCyclesItsLook) {
    Avatar* other = MakeActiveAvatar(200);
    Weapon* weapon = Arm(other, "rifle", 201);
    FireHintMessage hint;
    hint.SetWeaponGuid(201);
    hint.SetPosition(1.0f, 2.0f, 3.0f);
    game->Receiver().OnReceive(hint);
    ASSERT_EQ(client.launches.size(), 1u);
    // The hint itself launches a projectile. It has guid 0, so it takes none from the local
    // factory.
    EXPECT_EQ(client.launches[0].projectile->GetGuid(), 0);
    EXPECT_EQ(client.launches[0].position, Vector3d(1.0f, 2.0f, 3.0f));

    // Refire 200 ms: a shot up to 400 ms after the hint was the hinted one.
    clock.Advance(400);
    Weapon::FireMessage shot(weapon, 1.0f);
    game->NotifyObjectChanged(&shot);
    EXPECT_EQ(client.launches.size(), 1u);
    // The hint did not cycle the mesh, so this first cycle belongs to the shot. The look is played
    // although no second projectile appears.
    EXPECT_EQ(client.meshCycles, 1);
    EXPECT_EQ(client.muzzleEffects, 1);

    // At 401 ms the shot is past 2 x 200 = 400 and counts as a new one, with its own projectile.
    clock.Advance(1);
    game->NotifyObjectChanged(&shot);
    EXPECT_EQ(client.launches.size(), 2u);
    EXPECT_EQ(client.meshCycles, 2);
}

TEST_F(KorvaneGameWeaponsTest, ARemoteWeaponWithoutAmmunitionOrMeshSpawnsNothing) {
    Avatar* other = MakeActiveAvatar(200);
    other->SetName(u"Someone");
    // Built by hand and not through Arm, because Arm would also load it. The controller is set so
    // the log can name the shooter.
    auto* bare = static_cast<Weapon*>(objects.Create("rifle", 210));
    other->AddChild(bare, 1);
    bare->SetController(other);
    game->Fire().SpawnRemoteProjectile(*bare, 1.0f);
    EXPECT_TRUE(
        logs.log->Has("Avatar Someone (guid 200) attempted to fire Weapon rifle (guid "
                      "210) without ammo object."));
    Weapon* loaded = Arm(other, "rifle", 220);
    // Ammunition is present this time, so the spawner gets as far as the mesh and stops there.
    client.hasMesh = false;
    game->Fire().SpawnRemoteProjectile(*loaded, 1.0f);
    EXPECT_TRUE(logs.log->Has("Could not create projectile of class bullet - mesh not found"));
    EXPECT_TRUE(client.launches.empty());
}

TEST_F(KorvaneGameWeaponsTest, FireState57StartsFiringAt0nceAnd58StopsIt) {
    Avatar* other = MakeActiveAvatar(200);
    Weapon* weapon = Arm(other, "rifle", 201);
    // One message type covers both opcodes: state 1 makes it 57 and state 0 makes it 58.
    ChangeFireStateMessage start(201, 1);
    ASSERT_EQ(start.GetOpcode(), 57);
    clock.Advance(10000);
    game->Receiver().OnReceive(start);
    EXPECT_TRUE(weapon->IsFiring());
    // Ready now and due at this very moment both mean that the weapon has no refire time to wait
    // out.
    EXPECT_TRUE(weapon->IsReadyToFire() || weapon->GetNextShotTime() == clock.Now());
    ChangeFireStateMessage stop(201, 0);
    ASSERT_EQ(stop.GetOpcode(), 58);
    game->Receiver().OnReceive(stop);
    EXPECT_FALSE(weapon->IsFiring());
}

TEST_F(KorvaneGameWeaponsTest, AReloadPostsToTheHoldingAvatarWithTheWeaponGuid) {
    Avatar* avatar = MakeActiveAvatar(300);
    Weapon* weapon = Arm(avatar, "rifle", 301);
    // Starts the weapon as empty so the cleared state below can come just from the reload.
    weapon->AssignState(Weapon::kStateEmpty, true);
    // A busy avatar keeps its posted events queued, so they can be seen.
    avatar->AssignFlag(GameObject::kFlagBusy, true);
    ReloadMessage reload;
    reload.mWeaponGuid = 301;
    reload.mValue1 = 12;
    reload.mValue2 = 0;
    game->Receiver().OnReceive(reload);
    EXPECT_FALSE(weapon->TestState(Weapon::kStateEmpty));
    // The first value of the message ends up as the quantity in the weapon's first ammunition box.
    EXPECT_EQ(weapon->GetAmmoBox(0)->GetQuantity(), 12);
    ASSERT_EQ(avatar->GetEvents().size(), 1u);
    EXPECT_EQ(avatar->GetEvents()[0].kind, 5);
    EXPECT_EQ(avatar->GetEvents()[0].a, 301);
    avatar->AssignFlag(GameObject::kFlagBusy, false);
}

TEST_F(KorvaneGameWeaponsTest, WeaponMessagesForMissingOrOtherObjectsAreLogged) {
    objects.Create("crate", 400);
    game->Receiver().OnReceive(ReloadMessage(399));
    game->Receiver().OnReceive(ReloadMessage(400));
    // A message made without arguments carries guid 0, which names no object, hence the 0 in the
    // log.
    game->Receiver().OnReceive(WeaponFireMessage());
    game->Receiver().OnReceive(ChangeFireModeMessage(400, 1));
    EXPECT_TRUE(logs.log->Has("Attempted to reload object 399 that does not exist"));
    EXPECT_TRUE(logs.log->Has(
        "Attempted to reload object 400 that wasn't a weapon - object was of class (crate)"));
    EXPECT_TRUE(logs.log->Has("Received weapon fire message for object 0 which does not exist"));
    EXPECT_TRUE(logs.log->Has("Object with Guid 400 is not a weapon, it is of class 'crate'"));
}

}  // namespace
