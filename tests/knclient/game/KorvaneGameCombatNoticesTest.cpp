// Held objects, armour changes, weapon shots and projectile detonations as
// the hub handles them.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

// Drives the hub in two ways: server messages go through the receiver, while notices about weapons
// and projectiles go to NotifyObjectChanged. What comes out is read from the host double for
// upstream traffic, from the client objects for local effects and from the log for refusals. Time
// moves only when a test advances the clock, and delayed work needs an Update after that.
class KorvaneGameCombatNoticesTest : public GameFixture {
protected:
    KorvaneGameCombatNoticesTest() {
        objects.Initialize();
        // Bullet and rocket share a minimum detonation distance of 5 and differ in
        // exists_on_remote_clients, which decides whether an end state is sent besides the hit.
        // The mortar is the weapon with a fire delay, and medapp, bank and nano are the tools that
        // the timed use depends on.
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"rifle", {{"type", "weapon"}}},
            {"clip", {{"type", "ammunition"}}},
            gametest::DrivenJeepRecord(),
            // A driver who works the second gun, a gunner at the first.
            {"gun_car",
             {{"type", "vehicle"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"},
              {"mountpoint1_weaponmountpointindexes", "2"},
              {"mountpoint2_name", "gunner"},
              {"mountpoint2_isgunner", "true"},
              {"mountpoint2_weaponmountpointindexes", "1"},
              {"weaponpoint1_name", "turret"},
              {"weaponpoint2_name", "bow"}}},
            {"mortar", {{"type", "weapon"}, {"firemode0_fire_delay", "500"}}},
            {"medapp", {{"type", "applicator"}}},
            {"bank", {{"type", "bank"}}},
            {"nano", {{"type", "nano_dispenser"}}},
            {"bullet", {{"type", "projectile"}, {"minimum_detonation_distance", "5"}}},
            {"rocket",
             {{"type", "projectile"},
              {"exists_on_remote_clients", "true"},
              {"minimum_detonation_distance", "5"}}},
        });
    }
    // The cast is unchecked, so the type has to name a projectile record. The null check does not
    // end the test, because a fatal gtest assertion cannot be used in a function that returns a
    // value.
    Projectile* MakeProjectile(const char* type, uint16_t guid) {
        auto* projectile = static_cast<Projectile*>(objects.Create(type, guid));
        EXPECT_NE(projectile, nullptr);
        return projectile;
    }
    // Hands the notice straight to the hub without asking the registry who is watching, so it
    // arrives for a projectile the hub does not observe too. The hit object may be null for a
    // detonation that struck nothing.
    void Detonate(Projectile* projectile, GameObject* hit, const Vector3d& at) {
        ProjectileDetonatedMessage message(projectile, hit, at, 3, 0, 0);
        game->NotifyObjectChanged(&message);
    }
};

TEST_F(KorvaneGameCombatNoticesTest, HeldSlot255HolstersThePlayersAvatar) {
    Avatar* avatar = MakeActiveAvatar(30);
    game->SetPlayerObject(avatar, 0, 0);
    ObjectHeldMessage held(ObjectHeldMessage::kNothingHeld, 30, 0);
    game->Receiver().OnReceive(held);
    ASSERT_EQ(clientObjects.holsters.size(), 1u);
    EXPECT_EQ(clientObjects.holsters[0].avatar, avatar);
    // The message's slot value for nothing held does not reach the client objects as it is: it is
    // turned into slot -1.
    EXPECT_EQ(clientObjects.holsters[0].slot, -1);
    // The server's own change is not reported back.
    EXPECT_EQ(host.Count(ObjectHeldMessage::kOpcode), 0);
}

// The player's own draw goes up; an avatar on its way out reports nothing.
TEST_F(KorvaneGameCombatNoticesTest, AnAvatarBeingDestroyedDoesNotReportItsHeldObject) {
    Avatar* avatar = MakeActiveAvatar(34);
    GameObject* rifle = objects.Create("rifle", 35);
    ASSERT_NE(rifle, nullptr);
    avatar->AddChild(rifle, 0);
    game->SetPlayerObject(avatar, 0, 0);
    // An ordinary draw is reported first. Without that count of 1, the unchanged count after the
    // flag is set could also mean that held objects are not reported at all.
    avatar->SetHeldObject(rifle);
    ASSERT_EQ(host.Count(ObjectHeldMessage::kOpcode), 1);
    avatar->AssignFlag(GameObject::kFlagBeingDestroyed, true);
    avatar->SetHeldObject(nullptr);
    EXPECT_EQ(host.Count(ObjectHeldMessage::kOpcode), 1);
    // The flag was set by hand and no destruction is under way, so it is taken back before the
    // fixture cleans up.
    avatar->AssignFlag(GameObject::kFlagBeingDestroyed, false);
}

TEST_F(KorvaneGameCombatNoticesTest, HeldMessagesForUnknownOrOtherObjectsAreLogged) {
    objects.Create("crate", 31);
    // Both messages ask for slot 2 and differ only in the guid: 99 has no object, and 31 is a
    // crate. Each gets its own log text, and neither reaches the holster call.
    game->Receiver().OnReceive(ObjectHeldMessage(2, 99, 0));
    game->Receiver().OnReceive(ObjectHeldMessage(2, 31, 0));
    EXPECT_TRUE(logs.log->Has("Received ObjectHeldMsg with unknown Guid: 99"));
    EXPECT_EQ(logs.log->CountContaining("that is not an Avatar, guid: 31, type: crate"), 1);
    EXPECT_TRUE(clientObjects.holsters.empty());
}

TEST_F(KorvaneGameCombatNoticesTest, AnotherPlayersAvatarTakesTheSlotsObjectAtOnce) {
    Avatar* other = MakeActiveAvatar(32);
    GameObject* rifle = objects.Create("rifle", 33);
    ASSERT_NE(rifle, nullptr);
    other->AddChild(rifle, 0);
    // No player object is set, so avatar 32 counts as somebody else's. Slot 0 is resolved to the
    // child in that slot, which becomes the held object directly instead of through a holster
    // request.
    game->Receiver().OnReceive(ObjectHeldMessage(0, 32, 0));
    EXPECT_EQ(other->GetHeldObject(), rifle);
    EXPECT_TRUE(clientObjects.holsters.empty());
}

TEST_F(KorvaneGameCombatNoticesTest, ArmourChangeKeepsSlots4And5AndTheBall) {
    Avatar* avatar = MakeActiveAvatar(40);
    // Covers both sides of the rule: 4, 5 and the ball's slot keep their objects, while 0 and 6
    // lose theirs. The crates get guids 41 to 45 in this order.
    const uint32_t slots[] = {0, 4, 5, 6, Avatar::kBallSlot};
    std::vector<GameObject*> items;
    for (uint32_t i = 0; i < std::size(slots); ++i) {
        GameObject* item = objects.Create("crate", static_cast<uint16_t>(41 + i));
        ASSERT_NE(item, nullptr);
        avatar->AddChild(item, slots[i]);
        items.push_back(item);
    }
    ArmorChangedMessage message;
    message.mAvatarGuid = 40;
    // Picks a suit that differs from the current one and wraps round, so type 0 becomes 1 and type
    // 3 becomes 0. It has to differ, because a change to the same suit is ignored.
    message.mExosuit = static_cast<uint32_t>((avatar->GetArmorType() + 1) % 4);
    game->Receiver().OnReceive(message);
    for (uint32_t i = 0; i < std::size(slots); ++i) {
        bool kept = slots[i] == 4 || slots[i] == 5 || slots[i] == Avatar::kBallSlot;
        EXPECT_EQ(items[i]->GetParent() == avatar, kept) << "slot " << slots[i];
    }
    // Two of the five crates leave the avatar, those from slots 0 and 6, and each one is hidden.
    EXPECT_EQ(clientObjects.hidden.size(), 2u);
    EXPECT_EQ(avatar->GetArmorType(), static_cast<int32_t>(message.mExosuit));
}

TEST_F(KorvaneGameCombatNoticesTest, ArmourChangeToTheSameSuitDoesNothing) {
    Avatar* avatar = MakeActiveAvatar(45);
    GameObject* item = objects.Create("crate", 46);
    // Slot 0 is one that a real change of suit empties, so the crate staying there shows that the
    // message was ignored as a whole.
    avatar->AddChild(item, 0);
    ArmorChangedMessage message;
    message.mAvatarGuid = 45;
    message.mExosuit = static_cast<uint32_t>(avatar->GetArmorType());
    game->Receiver().OnReceive(message);
    EXPECT_EQ(item->GetParent(), avatar);
}

TEST_F(KorvaneGameCombatNoticesTest, ASecondShotOfAPendingDelayedWeaponSchedulesNothingMore) {
    auto* mortar = static_cast<Weapon*>(objects.Create("mortar", 50));
    ASSERT_NE(mortar, nullptr);
    ASSERT_EQ(mortar->GetFireDelay(), 500u);
    Weapon::FireMessage shot(mortar, 1.0f);
    game->NotifyObjectChanged(&shot);
    // The same notice again at the same clock time. The weapon already has a shot waiting, so the
    // count stays at 1 and only one shot comes out later.
    game->NotifyObjectChanged(&shot);
    EXPECT_EQ(game->Shots().GetDelayedShotCount(), 1u);
    EXPECT_TRUE(clientObjects.shots.empty());
    // One past the delay of 500. Advancing the clock fires nothing by itself; the shot leaves in
    // the Update that follows, marked as delayed and not local, and its entry is dropped.
    clock.Advance(501);
    game->Update(0.0f);
    ASSERT_EQ(clientObjects.shots.size(), 1u);
    EXPECT_FALSE(clientObjects.shots[0].local);
    EXPECT_TRUE(clientObjects.shots[0].delayed);
    EXPECT_EQ(game->Shots().GetDelayedShotCount(), 0u);
}

TEST_F(KorvaneGameCombatNoticesTest, AWeaponThatGoesAwayTakesItsPendingDelayedShotWithIt) {
    auto* mortar = static_cast<Weapon*>(objects.Create("mortar", 51));
    ASSERT_NE(mortar, nullptr);
    Weapon::FireMessage shot(mortar, 1.0f);
    game->NotifyObjectChanged(&shot);
    ASSERT_EQ(game->Shots().GetDelayedShotCount(), 1u);
    // The pending shot refers to the weapon, so it must not outlive it. The count is read after
    // the destroy call and one registry frame.
    objects.DestroyGameObject(mortar, true);
    objects.ProcessFrame();
    EXPECT_EQ(game->Shots().GetDelayedShotCount(), 0u);
    // The delay runs out with nothing left to fire.
    clock.Advance(501);
    game->Update(0.0f);
    EXPECT_TRUE(clientObjects.shots.empty());
}

TEST_F(KorvaneGameCombatNoticesTest, AProjectileKindNotOnRemoteClientsSendsOnlyItsHit) {
    game->SetPlayerObject(MakeActiveAvatar(60), 0, 0);
    Projectile* bullet = MakeProjectile("bullet", 61);
    GameObject* target = objects.Create("crate", 62);
    // No launch point is known here, so the target is kept although the record asks for a minimum
    // distance of 5.
    Detonate(bullet, target, Vector3d(0, 0, 0));
    EXPECT_EQ(host.Count(ProjectileStateMessage::kOpcode), 0);
    ASSERT_EQ(host.hits.size(), 1u);
    EXPECT_EQ(host.hits[0].target, target);
    EXPECT_EQ(host.hits[0].projectile, bullet);
}

TEST_F(KorvaneGameCombatNoticesTest, ADetonationNearerThanTheMinimumDistanceLosesItsTarget) {
    game->SetPlayerObject(MakeActiveAvatar(63), 0, 0);
    Projectile* bullet = MakeProjectile("bullet", 64);
    GameObject* target = objects.Create("crate", 65);
    clientObjects.hasLaunch = true;
    clientObjects.launch = Vector3d(0, 0, 0);
    // The shot left from the origin and goes off 3 away, short of the 5 in its record. The hit is
    // still reported, but without its target, and the projectile is marked a dud and makes no
    // splash.
    Detonate(bullet, target, Vector3d(3, 0, 0));
    ASSERT_EQ(host.hits.size(), 1u);
    EXPECT_EQ(host.hits[0].target, nullptr);
    EXPECT_TRUE(bullet->TestProjectileFlag(Projectile::kFlagDud));
    EXPECT_EQ(clientObjects.splashes, 0);
}

TEST_F(KorvaneGameCombatNoticesTest, OwnRemoteKindReportsItsEndStateOnce) {
    game->SetPlayerObject(MakeActiveAvatar(66), 0, 0);
    Projectile* rocket = MakeProjectile("rocket", 67);
    // At 50 from the origin the minimum distance of 5 plays no part. What decides is that the
    // rocket is of a kind other clients also hold and has not been added as the player's own.
    Detonate(rocket, nullptr, Vector3d(50, 0, 0));
    // Not one of the player's own: another client reports it.
    EXPECT_EQ(host.Count(ProjectileStateMessage::kOpcode), 0);
    EXPECT_TRUE(host.hits.empty());
    game->Shots().AddOwnProjectile(rocket);
    // The detonation reaches the hub as a watcher of its own projectile.
    ProjectileDetonatedMessage detonated(rocket, nullptr, Vector3d(50, 0, 0), 3, 0, 0);
    objects.NotifyObjectObservers(&detonated);
    EXPECT_EQ(host.Count(ProjectileStateMessage::kOpcode), 1);
    EXPECT_EQ(host.hits.size(), 1u);
    // Reporting the end takes the projectile off the list of own ones, so the same rocket cannot
    // be reported by this client a second time.
    EXPECT_FALSE(game->Shots().IsOwnProjectile(rocket));
}

TEST_F(KorvaneGameCombatNoticesTest, NoDetonationIsReportedWhileAMapLoads) {
    game->SetPlayerObject(MakeActiveAvatar(68), 0, 0);
    Projectile* bullet = MakeProjectile("bullet", 69);
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    // The request forgot the old world; the projectile of the new one goes off.
    bullet = MakeProjectile("bullet", 69);
    // The player is set again as well, so that the missing hit is down to the load and not to a
    // missing player. No Update runs after the request, which leaves the load still open when the
    // bullet goes off.
    game->SetPlayerObject(MakeActiveAvatar(68), 0, 0);
    Detonate(bullet, nullptr, Vector3d(0, 0, 0));
    EXPECT_TRUE(host.hits.empty());
}

TEST_F(KorvaneGameCombatNoticesTest, TheRadarForgetsItsBuildingOnThePlayersOwnStateOnly) {
    MakePlayer(70);
    MakeActiveAvatar(71);
    PlayerStateMessage state;
    // The other avatar's state comes first, while the count is still 0. The same message is then
    // sent for the player, so the guid alone makes the difference.
    state.mObjectGuid = 71;
    game->Receiver().OnReceive(state);
    EXPECT_EQ(hud.radarBuildingClears, 0);
    state.mObjectGuid = 70;
    game->Receiver().OnReceive(state);
    EXPECT_EQ(hud.radarBuildingClears, 1);
}

TEST_F(KorvaneGameCombatNoticesTest, AnUnknownGuidOfAStateMessageIsLoggedAsTheNetworksError) {
    PlayerStateMessage state;
    // Nothing has guid 70 yet, so the first message fails on the lookup. The second one finds
    // object 71, but it is a crate and fails on its type.
    state.mObjectGuid = 70;
    game->Receiver().OnReceive(state);
    objects.Create("crate", 71);
    VehicleStateMessage vehicle;
    vehicle.mObjectGuid = 71;
    game->Receiver().OnReceive(vehicle);
    EXPECT_TRUE(
        logs.log->Has("Received avatar state for object 70, no object exists with that Guid"));
    EXPECT_TRUE(
        logs.log->Has("Received vehicle state for object 71, that object is not a (frame) vehicle "
                      "and is of class "
                      "crate"));
}

TEST_F(KorvaneGameCombatNoticesTest, ShiftMovesTheFreeAvatarAndKeepsItsKindForTheReports) {
    Avatar* avatar = MakeActiveAvatar(72);
    game->SetPlayerObject(avatar, 0, 0);
    PlayerStateShiftMessage shift;
    // The two flags announce which parts of the message are filled in: mHasState goes with the
    // counter, position and heading, and mHasLashCounter with the lash counter.
    shift.mHasState = 1;
    shift.mStateCounter = 5;
    shift.mPosition[0] = 10.0f;
    shift.mHeading = 100;
    shift.mHasLashCounter = 1;
    shift.mLashCounter = 77;
    game->Receiver().OnReceive(shift);
    EXPECT_FLOAT_EQ(avatar->GetPosition().x, 10.0f);
    EXPECT_EQ(avatar->GetOrientation()[2], 100);
    // The state counter 5 and the lash counter 77 are kept separately for the player's later state
    // reports, as values A and B.
    EXPECT_EQ(game->StateReports().GetAvatarValueA(), 5u);
    EXPECT_EQ(game->StateReports().GetAvatarValueB(), 77u);
}

TEST_F(KorvaneGameCombatNoticesTest, TargetingInfoSetsHealthOfKnownObjectsOnly) {
    GameObject* crate = objects.Create("crate", 73);
    TargetingInfoMessage info;
    // The unknown guid stands first on purpose of order: it must be skipped without ending the
    // walk through the entries, or crate 73 behind it would keep its old health.
    info.AddEntry(99, 0.5f, 0.5f);
    info.AddEntry(73, 0.5f, 0.0f);
    game->Receiver().OnReceive(info);
    // The entry carries a fraction of the maximum, not points. The tolerance leaves room for
    // rounding to a whole point.
    EXPECT_NEAR(crate->GetHealth(), 0.5f * crate->GetMaxHealth(), 0.5f);
}

TEST_F(KorvaneGameCombatNoticesTest, DetachingLetsAvatarsOutAndDroppedItemsSound) {
    Avatar* avatar = MakeActiveAvatar(80);
    GameObject* jeep = objects.Create("jeep", 81);
    GameObject* rifle = objects.Create("rifle", 82);
    ASSERT_NE(jeep, nullptr);
    // The avatar sits down, gets out, receives the rifle while on foot and sits down again. Both
    // messages below then find a parent to detach from: the jeep for the avatar, the avatar for
    // the rifle.
    jeep->AddChild(avatar, 0);
    avatar->RemoveFromParent();
    avatar->AddChild(rifle, 0);
    jeep->AddChild(avatar, 0);
    ObjectDetachMessage leave;
    leave.mChildGuid = 80;
    game->Receiver().OnReceive(leave);
    EXPECT_EQ(avatar->GetParent(), nullptr);
    // The exit is noted for the vehicle that was left and not for the avatar. For the rifle it is
    // the dropped object itself that is noted.
    EXPECT_EQ(clientObjects.exits, std::vector<GameObject*>{jeep});
    ObjectDetachMessage drop;
    drop.mChildGuid = 82;
    drop.mPosition[2] = 1.5f;
    game->Receiver().OnReceive(drop);
    EXPECT_EQ(rifle->GetParent(), nullptr);
    EXPECT_EQ(clientObjects.drops, std::vector<GameObject*>{rifle});
    EXPECT_EQ(clientObjects.visible.size(), 2u);
}

TEST_F(KorvaneGameCombatNoticesTest, AnAvatarAttachedToANonVehicleIsLeftWithoutAParent) {
    Avatar* avatar = MakeActiveAvatar(85);
    GameObject* jeep = objects.Create("jeep", 86);
    objects.Create("crate", 87);
    // The avatar starts in the jeep so that the outcome can be told apart: still in the jeep, on
    // the crate, or with no parent. The refusal does not put it back where it was.
    jeep->AddChild(avatar, 0);
    ObjectAttachMessage attach;
    attach.mChildGuid = 85;
    attach.mParentGuid = 87;
    attach.mSlot = 1;
    game->Receiver().OnReceive(attach);
    EXPECT_TRUE(logs.log->Has(
        "Attempted to attach avatar with Guid 85 to non-vehicle object with Guid 87"));
    // It left the jeep before the refusal.
    EXPECT_EQ(avatar->GetParent(), nullptr);
}

TEST_F(KorvaneGameCombatNoticesTest, OnlyRoundsArrivingClearAWeaponsEmptyState) {
    auto* rifle = static_cast<Weapon*>(objects.Create("rifle", 83));
    GameObject* clip = objects.Create("clip", 84);
    ASSERT_NE(clip, nullptr);
    // The quantity messages name the clip, while the state they affect is the rifle's. The rifle
    // is reached as the clip's parent, so without this link nothing below could change.
    rifle->AddChild(clip, 0);
    ASSERT_EQ(clip->GetParent(), rifle);
    rifle->AssignState(Weapon::kStateEmpty, true);
    QuantityDeltaUpdateMessage taken;
    taken.mObjectGuid = 84;
    // The field is unsigned but carries a signed change: -3 is stored as 4294967293 and has to be
    // read as three rounds taken.
    taken.mValue = static_cast<uint32_t>(-3);
    game->Receiver().OnReceive(taken);
    EXPECT_TRUE(rifle->TestState(Weapon::kStateEmpty));
    // Taking rounds leaves the shot time alone as well as the empty state. A gain of 5 below
    // changes both.
    EXPECT_EQ(rifle->GetNextShotTime(), 0u);
    // The refilled weapon's shot timing starts again from now.
    clock.Advance(5000);
    QuantityDeltaUpdateMessage given;
    given.mObjectGuid = 84;
    given.mValue = 5;
    game->Receiver().OnReceive(given);
    EXPECT_FALSE(rifle->TestState(Weapon::kStateEmpty));
    EXPECT_EQ(rifle->GetNextShotTime(), clock.Now());
}

TEST_F(KorvaneGameCombatNoticesTest, ThePlayersWeaponNoticesGoUpstream) {
    Avatar* avatar = MakeActiveAvatar(90);
    auto* rifle = static_cast<Weapon*>(objects.Create("rifle", 91));
    // This rifle has no holder. It sends the same notices as the player's, to show that they stay
    // local.
    auto* other = static_cast<Weapon*>(objects.Create("rifle", 92));
    avatar->AddChild(rifle, 0);
    game->SetPlayerObject(avatar, 0, 0);
    struct Case {
        uint32_t code;
        int opcode;
    };
    // The rifle was not set firing, so its change of firing state goes out under the message's
    // second opcode, the one for a stop.
    const Case cases[] = {{Weapon_OutOfAmmunition, WeaponDryFireMessage::kOpcode},
                          {Weapon_CannotFire, WeaponJammedMessage::kOpcode},
                          {Weapon_FiringChanged, ChangeFireStateMessage::kSecondOpcode}};
    for (const Case& c : cases) {
        host.sent.clear();
        GameObjectMessage notice(c.code, rifle);
        game->NotifyObjectChanged(&notice);
        GameObjectMessage elsewhere(c.code, other);
        game->NotifyObjectChanged(&elsewhere);
        // Two notices went in for each code and one opcode came out, so the unheld rifle added
        // nothing.
        EXPECT_EQ(host.sent, std::vector<int>{c.opcode}) << c.code;
    }
}

// A medical or repair tool that stops firing ends the player's timed use;
// another weapon, or a tool still firing, leaves it running.
TEST_F(KorvaneGameCombatNoticesTest, AToolThatStopsFiringEndsThePlayersTimedUse) {
    // The first three rows are the tools with their firing state off. The last two change one
    // condition each: a tool that still fires, and a stopped weapon that is not a tool.
    const struct {
        const char* type;
        bool firing;
        bool ends;
    } cases[] = {{"medapp", false, true},
                 {"bank", false, true},
                 {"nano", false, true},
                 {"medapp", true, false},
                 {"rifle", false, false}};
    uint16_t guid = 110;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.firing ? " firing" : " stopped"));
        Avatar* avatar = MakeActiveAvatar(guid++);
        auto* tool = static_cast<Weapon*>(objects.Create(c.type, guid++));
        ASSERT_NE(tool, nullptr);
        avatar->AddChild(tool, 0);
        game->SetPlayerObject(avatar, 0, 0);
        // Starts a timed use that runs for another 1000. The clock does not move within a case, so
        // the use cannot run out by itself and only the notice can end it.
        game->ActionBar().SetActionTimes(clock.Now(), clock.Now() + 1000);
        tool->AssignState(Weapon::kStateFiring, c.firing);
        // Drops what the setup may have shown on the bar, so the list holds only the notice's
        // effect: a single false when the use ends, nothing when it goes on.
        hud.bar.clear();
        GameObjectMessage notice(Weapon_FiringChanged, tool);
        game->NotifyObjectChanged(&notice);
        EXPECT_EQ(game->ActionBar().HasActionTimes(), !c.ends);
        EXPECT_EQ(hud.bar, c.ends ? std::vector<bool>{false} : std::vector<bool>{});
        // Each case has its own avatar and tool, so the player is cleared before the next avatar
        // takes over.
        game->SetPlayerObject(nullptr, 0, 0);
    }
}

// A seated gunner fires his seat's gun: its notices are his to report, those
// of the driver's gun beside it are not, and a gun of a vehicle he is not in
// neither.
TEST_F(KorvaneGameCombatNoticesTest, TheGunOfThePlayersSeatIsHisToReport) {
    Avatar* avatar = MakeActiveAvatar(95);
    GameObject* car = objects.Create("gun_car", 96);
    GameObject* other = objects.Create("gun_car", 97);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(other, nullptr);
    auto* gunnersGun = static_cast<Weapon*>(objects.Create("rifle", 98));
    auto* driversGun = static_cast<Weapon*>(objects.Create("rifle", 99));
    auto* otherGun = static_cast<Weapon*>(objects.Create("rifle", 100));
    // Two seats first, then the weapon mounts' slots.
    car->AddChild(gunnersGun, 2);
    car->AddChild(driversGun, 3);
    other->AddChild(otherGun, 2);
    car->AddChild(avatar, 1);
    ASSERT_EQ(avatar->GetParent(), car);
    game->SetPlayerObject(avatar, 0, 0);
    const struct {
        uint32_t code;
        int opcode;
    } cases[] = {{Weapon_OutOfAmmunition, WeaponDryFireMessage::kOpcode},
                 {Weapon_CannotFire, WeaponJammedMessage::kOpcode},
                 {Weapon_FiringChanged, ChangeFireStateMessage::kSecondOpcode}};
    for (const auto& c : cases) {
        host.sent.clear();
        // Three guns give the same notice and one opcode may come out. Sharing the car with the
        // player is not enough for the driver's gun, and the third gun has the right slot but sits
        // in the wrong car.
        for (Weapon* gun : {gunnersGun, driversGun, otherGun}) {
            GameObjectMessage notice(c.code, gun);
            game->NotifyObjectChanged(&notice);
        }
        EXPECT_EQ(host.sent, std::vector<int>{c.opcode}) << c.code;
    }
    // Out of the seat the gun is no longer his.
    car->RemoveChild(avatar);
    host.sent.clear();
    GameObjectMessage notice(Weapon_FiringChanged, gunnersGun);
    game->NotifyObjectChanged(&notice);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(KorvaneGameCombatNoticesTest, APlayerWithoutObjectIsAnnouncedAsNone) {
    Avatar* avatar = MakeActiveAvatar(93);
    game->SetPlayerObject(avatar, 0, 0);
    objtest::RecordingObserver observer;
    // Starts out as the avatar, so that a null at the end can only have been written by the notice
    // and is not just the initial value.
    GameObject* announced = avatar;
    observer.onNotice = [&](GameObjectMessage* message) { announced = message->mSubject; };
    objects.AddCodeObserver(&observer, Game_PlayerAvatarChanged);
    game->SetPlayerObject(nullptr, 0, 0);
    EXPECT_EQ(observer.Count(Game_PlayerAvatarChanged), 1);
    EXPECT_EQ(announced, nullptr);
    EXPECT_EQ(game->GetPlayerAvatar(), nullptr);
    // The former avatar also loses its mark as the player's object, or it would go on passing for
    // the player's.
    EXPECT_FALSE(avatar->TestFlag(GameObject::kFlagPlayerObject));
    objects.RemoveCodeObserverAll(&observer, Game_PlayerAvatarChanged);
}

TEST_F(KorvaneGameCombatNoticesTest, ThePlayersAvatarDyingSchedulesItsEvent) {
    Avatar* avatar = MakeActiveAvatar(94);
    game->SetPlayerObject(avatar, 0, 0);
    // Setting the player may already have scheduled events, so the death is measured against the
    // count at this point. The check for exactly one more comes before back() is read.
    const size_t before = game->events.size();
    avatar->SendMessage(GameObject_Destroyed);
    ASSERT_EQ(game->events.size(), before + 1);
    EXPECT_EQ(game->events.back()->type, KorvaneGame::kEventAvatarDestroyed);
}

}  // namespace
