// Corners of shooting and seats that the areas' own tests leave open: the
// fields of a direct hit, a fire start on a weapon that still fires, the
// server's weapon notices, the vehicle override, a seat the vehicle lacks, a
// cargo place the carrier lacks and a path without two points.
#include <functional>
#include <utility>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

// Sets up records for avatars, weapons, projectiles and vehicles, then drives the game with server
// messages or direct notices and checks the recording doubles for host, client objects, world and
// log. An object flagged busy keeps its events readable. Its guid goes into the busy list, and the
// destructor lifts the flag again.
class KorvaneGameCombatChecksTest : public GameFixture {
protected:
    KorvaneGameCombatChecksTest() {
        objects.Initialize();
        // Some values come back in the checks: the railgun's charge time of 750 is field a of its
        // fired event, and radiator_grenade, the one difference between glow and slug, becomes
        // flag2 of a hit. The lifter has no mount points of its own here.
        objects.AddRecords({
            {"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"rifle", {{"type", "weapon"}, {"firemode0_refiretime", "200"}}},
            {"railgun", {{"type", "weapon"}, {"firemode0_chargetime", "750"}}},
            {"clip", {{"type", "ammunition"}, {"projectile", "bullet"}}},
            {"bullet", {{"type", "projectile"}, {"initial_velocity", "100"}}},
            {"slug", {{"type", "projectile"}, {"damage_type", "0"}}},
            {"glow", {{"type", "projectile"}, {"damage_type", "0"}, {"radiator_grenade", "true"}}},
            {"jeep",
             {{"type", "vehicle"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"}}},
            {"lifter", {{"type", "flightvehicle"}}},
        });
    }
    // This body runs before the base fixture is torn down, so the registry can still be asked. The
    // list holds guids, not pointers, so an object that is already gone is looked up as null and
    // skipped.
    ~KorvaneGameCombatChecksTest() override {
        for (uint16_t guid : busy) {
            if (GameObject* object = objects.GetObject(guid); object != nullptr) {
                object->AssignFlag(GameObject::kFlagBusy, false);
            }
        }
    }
    // With keepEvents the avatar is left busy until the fixture ends and its queue can be
    // inspected. Without it, posted events are handled in the normal way.
    Avatar* MakeAvatar(uint16_t guid, bool keepEvents) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        if (keepEvents) {
            // A busy avatar keeps its posted events queued, so they can be read.
            avatar->AssignFlag(GameObject::kFlagBusy, true);
            busy.push_back(guid);
        }
        return avatar;
    }
    std::vector<uint16_t> busy;
};

TEST_F(KorvaneGameCombatChecksTest, ADirectHitReportsTheShotsFields) {
    game->SetPlayerObject(MakeAvatar(10, false), 0, 0);
    clientObjects.hasLaunch = true;
    clientObjects.launch = Vector3d(-20.0f, 5.0f, 1.5f);
    // The last two fields are expectations. The ends flag follows the low bit of the message, and
    // radiator follows the projectile's record: glow with bits 1 must report ends 1 and flag2 1,
    // slug with bits 0 must report 0 for both.
    struct Case {
        const char* type;
        uint32_t bits;
        uint32_t hitValue;
        uint8_t ends;
        uint8_t radiator;
    };
    const Case cases[] = {
        {"slug", 1, 3, 1, 0},
        {"slug", 0, 5, 0, 0},
        {"glow", 1, 2, 1, 1},
    };
    // Each case uses up two guids, one for the projectile and one for the crate: 20 and 21, then
    // 22 and 23, then 24 and 25. Objects of earlier cases stay registered, so a guid must not come
    // round again.
    uint16_t guid = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " bits " << c.bits);
        host.hits.clear();
        auto* projectile = static_cast<Projectile*>(objects.Create(c.type, guid++));
        ASSERT_NE(projectile, nullptr);
        projectile->SetPosition(Vector3d(1.0f, 2.0f, 3.0f));
        GameObject* crate = objects.Create("crate", guid++);
        ProjectileDetonatedMessage detonated(projectile, crate, Vector3d(1.0f, 2.0f, 3.0f),
                                             c.hitValue, c.bits, 0);
        game->NotifyObjectChanged(&detonated);
        ASSERT_EQ(host.hits.size(), 1u);
        const auto& hit = host.hits[0];
        EXPECT_EQ(hit.shooter, game->GetPlayerObject());
        EXPECT_EQ(hit.target, crate);
        EXPECT_EQ(hit.projectile, projectile);
        EXPECT_EQ(hit.ends, c.ends);
        EXPECT_EQ(hit.flag2, c.radiator);
        EXPECT_EQ(hit.hitKind, c.hitValue);
        // Measured from where the shot left, not from where it stands now.
        EXPECT_EQ(hit.reference, clientObjects.launch);
        EXPECT_EQ(hit.at, Vector3d(1.0f, 2.0f, 3.0f));
    }
}

TEST_F(KorvaneGameCombatChecksTest, AFireStartOnAWeaponStillFiringRestartsItsOldTimer) {
    Avatar* other = MakeAvatar(30, false);
    Weapon* weapon = gametest::ArmHolder(objects, *other, "rifle", 31);
    ASSERT_NE(weapon, nullptr);
    clock.Advance(1000);
    weapon->StartFiring();
    ASSERT_TRUE(weapon->IsFiring());
    // The stop never came: the timer is ten seconds old when firing starts
    // again, and the weapon must not shoot the missed rounds at once.
    clock.Advance(10000);
    // Guards the last check: if the shot time already equalled the clock, the test would pass
    // without the timer being restarted.
    ASSERT_NE(weapon->GetNextShotTime(), clock.Now());
    game->Receiver().OnReceive(ChangeFireStateMessage(31, 1));
    EXPECT_TRUE(weapon->IsFiring());
    EXPECT_EQ(weapon->GetNextShotTime(), clock.Now());
}

TEST_F(KorvaneGameCombatChecksTest, TheServersWeaponNoticesPostTheirEvents) {
    Avatar* holder = MakeAvatar(70, true);
    Weapon* railgun = gametest::ArmHolder(objects, *holder, "railgun", 71);
    ASSERT_NE(railgun, nullptr);
    // A busy weapon keeps its posted events queued, so they can be read.
    railgun->AssignFlag(GameObject::kFlagBusy, true);
    busy.push_back(71);
    struct Case {
        // The message is wrapped in a function so that the queue length can be taken just before
        // it arrives.
        std::function<void()> arrive;
        int32_t event;
        int32_t a;
        bool empty;
    };
    // The order of the rows matters for the empty flag. The dry fire comes first, and neither the
    // jam nor the shot after it clears the state, so all three rows expect it to be set.
    const Case cases[] = {
        {[&] { game->Receiver().OnReceive(WeaponDryFireMessage(71)); }, Weapon::kEventOutOfAmmo, 0,
         true},
        {[&] { game->Receiver().OnReceive(WeaponJammedMessage(71)); }, Weapon::kEventCannotFire, 0,
         true},
        {[&] {
             WeaponFireMessage fire;
             fire.mWeaponGuid = 71;
             game->Receiver().OnReceive(fire);
         },
         Weapon::kEventFired, 750, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The queue is not emptied between cases, so each one compares against its own starting
        // length. The assertion on the new length also keeps back() from reading an event of an
        // earlier case.
        const size_t before = railgun->GetEvents().size();
        c.arrive();
        ASSERT_EQ(railgun->GetEvents().size(), before + 1);
        EXPECT_EQ(railgun->GetEvents().back().kind, c.event);
        EXPECT_EQ(railgun->GetEvents().back().a, c.a);
        EXPECT_EQ(railgun->GetEvents().back().b, 0);
        EXPECT_EQ(railgun->TestState(Weapon::kStateEmpty), c.empty);
    }

    // New ammunition fills the box, clears the empty state and tells the
    // holder which weapon changed.
    game->Receiver().OnReceive(ChangeAmmoMessage(71, 12));
    EXPECT_EQ(railgun->GetAmmoBox(-1)->GetQuantity(), 12);
    EXPECT_FALSE(railgun->TestState(Weapon::kStateEmpty));
    // The holder was busy from the start, so its queue would still show anything posted earlier.
    // One event in total means that the dry fire, the jam and the shot told the holder nothing.
    ASSERT_EQ(holder->GetEvents().size(), 1u);
    EXPECT_EQ(holder->GetEvents()[0].kind, 15);
    EXPECT_EQ(holder->GetEvents()[0].a, 71);

    // Guid 72 is an object of the wrong kind and 73 belongs to no object, so the calls below take
    // two different refusals, each with its own log text.
    objects.Create("crate", 72);
    game->Receiver().OnReceive(WeaponDryFireMessage(73));
    game->Receiver().OnReceive(WeaponJammedMessage(72));
    game->Receiver().OnReceive(ChangeAmmoMessage(72, 1));
    EXPECT_TRUE(logs.log->Has("Received weapon dry fire message for object 73 that doesn't exist"));
    EXPECT_TRUE(
        logs.log->Has("Received weapon jammed message for object 72 which is not a weapon, it is "
                      "of class crate"));
    EXPECT_TRUE(logs.log->Has("Object with Guid 72 is not a weapon, it is of class 'crate'"));
}

// Client objects that note the vehicles the server takes over.
class OverrideClientObjects : public gametest::RecordingClientObjects {
public:
    // Pairs the object that portSubject names at the moment of the call with the lock direction,
    // so the test can tell which vehicle was meant.
    void ApplyServerOverride(const ServerVehicleOverrideMsg& message) override {
        overrides.push_back({portSubject, message.mLockDirection});
    }
    std::vector<std::pair<GameObject*, uint8_t>> overrides;
};

TEST_F(KorvaneGameCombatChecksTest, AServerOverrideReachesOnlyTheVehicleThePlayerSitsIn) {
    OverrideClientObjects client;
    game->SetClientObjects(&client);
    Avatar* player = MakeAvatar(80, false);
    GameObject* jeep = objects.Create("jeep", 81);
    ServerVehicleOverrideMsg message;
    // The same message is sent three times, and only the player's situation changes between the
    // sends: no player, a player on foot, a player in the jeep. The one recorded override is
    // therefore due to the seat.
    message.mLockDirection = 1;
    // Nobody to drive, then a player on foot: nothing to take over.
    game->Receiver().OnReceive(message);
    game->SetPlayerObject(player, 0, 0);
    game->Receiver().OnReceive(message);
    EXPECT_TRUE(client.overrides.empty());

    jeep->AddChild(player, 0);
    ASSERT_EQ(player->GetParent(), jeep);
    game->Receiver().OnReceive(message);
    ASSERT_EQ(client.overrides.size(), 1u);
    EXPECT_EQ(client.overrides[0].first, jeep);
    EXPECT_EQ(client.overrides[0].second, 1);
    // The double is a local, so the fixture's client objects go back in before it is destroyed.
    game->SetClientObjects(&clientObjects);
}

TEST_F(KorvaneGameCombatChecksTest, ASeatTheVehicleLacksChangesNothing) {
    auto* jeep = dynamic_cast<Vehicle*>(objects.Create("jeep", 41));
    ASSERT_NE(jeep, nullptr);
    int32_t seat = -1;
    // Looks for the first index from 0 to 3 that has a mount point and stops there. The test thus
    // does not depend on which index the record's mountpoint1 ends up with.
    for (int32_t n = 0; n < 4 && seat < 0; ++n) {
        seat = jeep->GetMountPoint(n) != nullptr ? n : -1;
    }
    ASSERT_GE(seat, 0);
    ASSERT_EQ(jeep->GetMountPoint(9), nullptr);

    // The avatar's own event handling runs at once: nothing queued is left.
    Avatar* avatar = MakeAvatar(40, false);
    // The bad seat comes first, while the avatar has no parent, so a null parent afterwards means
    // nothing was attached. The valid mount that follows shows that the refusal does not keep the
    // avatar from being seated later.
    game->Receiver().OnReceive(MountVehicleMsg(40, 41, 9));
    EXPECT_EQ(avatar->GetParent(), nullptr);
    EXPECT_EQ(logs.log->CountContaining("names seat 9 that vehicle 41 does not have"), 1);

    game->Receiver().OnReceive(MountVehicleMsg(40, 41, static_cast<uint32_t>(seat)));
    EXPECT_EQ(avatar->GetParent(), jeep);
    EXPECT_EQ(jeep->GetMountPoint(seat)->GetOccupant(), avatar);
}

TEST_F(KorvaneGameCombatChecksTest, ACargoStatusForAPlaceTheCarrierLacksOnlyRefreshesIt) {
    Avatar* driver = MakeAvatar(50, true);
    GameObject* jeep = objects.Create("jeep", 51);
    GameObject* lifter = objects.Create("lifter", 52);
    jeep->AddChild(driver, 0);
    // Place 3 is the only one the carrier has, and the message names place 9. Afterwards there
    // must still be one entry, with its state 2 untouched: no entry for 9 was added, and status 7
    // did not land on place 3.
    clientObjects.carrierPoints[3].state = 2;
    CargoMountPointStatusMessage status;
    status.mCarrierGuid = 52;
    status.mCargoGuid = 51;
    // The jeep is named as cargo, as mounting and as dismounting at once, so the empty cargoIn and
    // cargoOut lists cover both directions.
    status.mMountingGuid = 51;
    status.mDismountingGuid = 51;
    status.mMountPoint = 9;
    status.mStatus = 7;
    status.mOrientation = 1;
    game->Receiver().OnReceive(status);
    EXPECT_EQ(clientObjects.refreshed, std::vector<GameObject*>{lifter});
    EXPECT_TRUE(clientObjects.cargoIn.empty());
    EXPECT_TRUE(clientObjects.cargoOut.empty());
    EXPECT_EQ(clientObjects.carrierPoints.size(), 1u);
    EXPECT_EQ(clientObjects.carrierPoints[3].state, 2);
    EXPECT_EQ(clientObjects.carrierPoints[3].angularRate, 0);
}

TEST_F(KorvaneGameCombatChecksTest, APathMountWithoutBothPointsChangesNothingAndLogsOnce) {
    MakeAvatar(60, true);
    DelayedPathMountMsg mount;
    mount.mAvatarGuid = 60;
    mount.mPathIndex = 2;
    struct Case {
        int32_t knownPath;
        std::vector<Vector3d> points;
    };
    // The rows are no points, a single point, and two points that belong to path 5 while the
    // message asks for path 2. A path needs both its own index and two points to count.
    const Case cases[] = {
        {2, {}},
        {2, {{1, 2, 3}}},
        {5, {{1, 2, 3}, {4, 5, 6}}},
    };
    int expected = 0;
    for (const Case& c : cases) {
        world.knownPath = c.knownPath;
        world.pathPoints = c.points;
        game->Receiver().OnReceive(mount);
        EXPECT_TRUE(clientObjects.pathPoses.empty()) << c.points.size();
        // The log is not cleared between cases, so the expected count grows from 1 to 3, one line
        // for each mount.
        EXPECT_EQ(logs.log->CountContaining("names path 2 without two points"), ++expected);
    }
}

}  // namespace
