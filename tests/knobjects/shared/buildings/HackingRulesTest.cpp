/*
 * Exercises the rules that decide what a soldier may do to an object with the tool in its hands,
 * and the state that carries a running hack. GetHackAction turns tool, hacking level, empire,
 * power, capture and existing hacks into an action code, while CanReachHackTarget judges range,
 * flags and line of sight. The fixture builds soldiers, towers and targets from small records, and
 * the tests change one condition at a time and compare codes. The last tests tick the hacking
 * state, which asks the same rules again while it runs and ends when they no longer allow the
 * action. The clock and the installed sight test are shared state, so the fixture sets the one and
 * clears the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/GameClock.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/buildings/HackingRules.h"
#include "knobjects/shared/terminals/MainTerminal.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// A wall between every two points.
class WallEverywhere : public HackLineOfSight {
public:
    // Both points are ignored, so a sight check through this object fails even at zero distance.
    bool IsBlocked(const Vector3d&, const Vector3d&) const override { return true; }
};

class HackingRulesTest : public ::testing::Test {
protected:
    HackingRulesTest() {
        manager.Initialize();
        // The single driver mount point is slot 0, which the tests use to put crew into a vehicle.
        const TestObjectDatabase::Keys seated = {{"hackable", "true"},
                                                 {"maxhealth", "100"},
                                                 {"mountpoint1_name", "driver"},
                                                 {"mountpoint1_isdriver", "true"}};
        // Vehicles, turrets and the implant terminal all get these identical keys with the type in
        // front. Any difference in how the rules treat them can therefore come only from the
        // record name.
        auto vehicle = [&seated]() {
            TestObjectDatabase::Keys keys = seated;
            keys.insert(keys.begin(), {"type", "vehicle"});
            return keys;
        };
        manager.AddRecords({
            {"soldier", {{"type", "avatar"}}},
            {"tower", {{"type", "building"}, {"basetype", "tower_a"}}},
            {"cert", {{"type", "cert_terminal"}, {"hackable", "true"}}},
            {"near_cert", {{"type", "cert_terminal"}, {"hackable", "true"}, {"useradius", "0"}}},
            {"locker", {{"type", "locker"}, {"hackable", "true"}}},
            {"order", {{"type", "order_terminal"}, {"hackable", "true"}}},
            {"spawn", {{"type", "spawn_terminal"}, {"hackable", "true"}}},
            {"main", {{"type", "main_terminal"}, {"hackable", "true"}}},
            {"capture", {{"type", "capture_terminal"}}},
            {"medical", {{"type", "medical_terminal"}, {"hackable", "true"}}},
            {"lock", {{"type", "lock_external"}, {"hackable", "true"}}},
            {"sensor", {{"type", "motion_alarm_sensor_dest"}, {"hackable", "true"}}},
            {"shield", {{"type", "shield_generator"}, {"hackable", "true"}}},
            {"buggy", vehicle()},
            {"manned_turret", vehicle()},
            {"spitfire_turret", vehicle()},
            {"implant_terminal_mech", vehicle()},
            {"portable_manned_turret", vehicle()},
            {"rek", {{"type", "rek"}}},
            {"virus_rek", {{"type", "rek"}, {"alternate_weapon_type", "true"}}},
            {"nano", {{"type", "nano_dispenser"}}},
            {"pistol", {{"type", "weapon"}}},
        });
        // A fixed starting time lets the virus timer test move the clock by an exact amount.
        GameClock::Get()->wallSeconds = 500;
    }
    // The installed sight test is not owned by the fixture and would stay in force for later
    // tests. Clearing it here also covers a test body that returns early on a failed assertion.
    ~HackingRulesTest() override { HackLineOfSight::Install(nullptr); }

    GameObject* Make(const std::string& type, uint16_t guid, int32_t empire) {
        GameObject* object = manager.Create(type, guid);
        // A fatal assertion can't be used in a function that returns a value, so a failed creation
        // is reported with its type and the null is passed on to the caller.
        EXPECT_NE(object, nullptr) << type;
        if (object != nullptr) {
            object->SetEmpire(empire);
        }
        return object;
    }
    // A soldier of empire 0 at the origin holding a tool, at a hacking level.
    Avatar* Hacker(uint16_t guid, int32_t level, const std::string& tool = "rek") {
        auto* avatar = static_cast<Avatar*>(Make("soldier", guid, 0));
        // A level is reached by adding that many certifications from the front: level 2 adds 36
        // and 37. The list has three entries, so the level must lie between 0 and 3.
        const int32_t certifications[] = {36, 37, 38};
        for (int32_t n = 0; n < level; ++n) {
            EXPECT_TRUE(avatar->AddCertification(GetCertificationName(certifications[n])));
        }
        // Confirms the level at once, so that a change in the certifications shows up here and not
        // as a puzzling action code later.
        EXPECT_EQ(avatar->GetHackingLevel(), level);
        // The tool's guid is the soldier's plus 1000, so soldier 100 holds tool 1100. Callers must
        // keep both numbers free.
        avatar->SetHeldObject(Make(tool, static_cast<uint16_t>(guid + 1000), 0));
        return avatar;
    }
    // The soldier pulls the trigger of the tool it holds and starts a hack
    // of unknown length; null when the tool did not start working.
    static GameObjectStateHacking* StartHack(Avatar* hacker, GameObject* target) {
        auto* tool = static_cast<Weapon*>(hacker->GetHeldObject());
        // The tool gets its controller before the trigger is pulled, since it works on behalf of
        // the soldier holding it.
        tool->SetController(hacker);
        tool->StartFiring();
        if (!tool->IsFiring()) {
            return nullptr;
        }
        auto owned = std::make_unique<GameObjectStateHacking>();
        // The raw pointer is taken before ownership moves to the soldier's state list. It stays
        // usable only while the state is in that list, so tests that expect the hack to end ask
        // the list and leave the pointer alone.
        GameObjectStateHacking* state = owned.get();
        state->mTargetGuid = target->GetGuid();
        state->mDurationMs = -1;
        hacker->GetStates().AddState(std::move(owned));
        return state;
    }
    Building* Tower(uint16_t guid, int32_t empire) {
        return static_cast<Building*>(Make("tower", guid, empire));
    }
    GameObject* In(Building* building, const std::string& type, uint16_t guid, uint32_t slot) {
        // The object takes the building's empire as it is now. A test that needs another owner,
        // such as a neutral lock in an enemy base, sets it afterwards.
        GameObject* object = Make(type, guid, building->GetEmpire());
        building->AddChild(object, slot);
        return object;
    }

    // The log capture and the clock are declared before the manager, so they are built before it
    // and destroyed after it.
    LogCapture logs;
    ManualClock clock;
    MountingObjectManager manager;
};

// Each kind of terminal is tried one level below its threshold and exactly on it: cert terminals
// and lockers need level 1, order terminals level 2. One level short gives a code of its own,
// distinct from having no action at all.
TEST_F(HackingRulesTest, TerminalAccessNeedsTheLevelOfItsKind) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    GameObject* order = In(enemy, "order", 11, 1);
    GameObject* locker = In(enemy, "locker", 12, 2);
    struct Case {
        GameObject* object;
        int32_t level;
        int32_t expected;
    };
    const Case cases[] = {
        {cert, 0, kHackLevelTooLow},   {cert, 1, kHackAccessTerminal},
        {order, 1, kHackLevelTooLow},  {order, 2, kHackAccessTerminal},
        {locker, 0, kHackLevelTooLow}, {locker, 1, kHackLocker},
    };
    uint16_t guid = 100;
    for (const Case& c : cases) {
        // Every row gets a new soldier, because certifications are only ever added and a reused
        // one would carry its level along.
        Avatar* hacker = Hacker(guid, c.level);
        guid += 2;
        EXPECT_EQ(GetHackAction(hacker, c.object), c.expected)
            << c.object->GetClassName().c_str() << " level " << c.level;
    }
    // Without power nothing in the building is taken over.
    enemy->SetPowerState(1);
    EXPECT_EQ(GetHackAction(Hacker(200, 3), locker), kHackNoAction);
}

// Being refused for the level and having nothing to do are different answers. A spawn terminal
// tells a level 2 soldier that the level is too low, while a cert terminal offers nothing even at
// level 3.
TEST_F(HackingRulesTest, OwnTerminalsAreBoostedOnlyAtTheTopLevel) {
    Building* own = Tower(1, 0);
    GameObject* spawn = In(own, "spawn", 10, 0);
    GameObject* cert = In(own, "cert", 11, 1);
    EXPECT_EQ(GetHackAction(Hacker(100, 2), spawn), kHackLevelTooLow);
    EXPECT_EQ(GetHackAction(Hacker(102, 3), spawn), kHackBoostPain);
    EXPECT_EQ(GetHackAction(Hacker(104, 3), cert), kHackNoAction);
    // A hacked own main terminal is purged at level 3.
    GameObject* main = In(own, "main", 12, 2);
    // The hack comes from empire 1, an enemy of the terminal's owner, and needs no hacking avatar,
    // so null is passed for it.
    main->SetHacked(1, nullptr, -1.0f, 0, 1);
    EXPECT_EQ(GetHackAction(Hacker(106, 2), main), kHackLevelTooLow);
    EXPECT_EQ(GetHackAction(Hacker(108, 3), main), kHackPurgeVirus);
}

TEST_F(HackingRulesTest, CaptureTerminalsAreCapturedWithOrWithoutPower) {
    Building* enemy = Tower(1, 1);
    auto* capture = static_cast<CaptureTerminal*>(In(enemy, "capture", 10, 0));
    capture->SetEmpire(1);
    // Level 0 is enough: capturing a base asks for no certification.
    Avatar* hacker = Hacker(100, 0);
    EXPECT_EQ(GetHackAction(hacker, capture), kHackCaptureBase);
    enemy->SetPowerState(1);
    EXPECT_EQ(GetHackAction(hacker, capture), kHackCaptureBase);
    // Once the hacker's own empire captures it, the reach test fails.
    capture->SetCapturingEmpire(0, 60000, 0, false);
    // With empire 0 already capturing, there is nothing left for its own soldier to do.
    // GetHackAction gives no action for the same target that it allowed a moment before.
    EXPECT_FALSE(CanReachHackTarget(hacker, capture));
    EXPECT_EQ(GetHackAction(hacker, capture), kHackNoAction);
}

// An empty enemy vehicle falls to level 2, but one with crew needs level 3. Below that the answer
// names the crew as the obstacle, not the level.
TEST_F(HackingRulesTest, EnemyVehiclesAreJackedByLevelAndCrew) {
    GameObject* buggy = Make("buggy", 10, 1);
    Avatar* driver = static_cast<Avatar*>(Make("soldier", 20, 1));
    EXPECT_EQ(GetHackAction(Hacker(100, 1), buggy), kHackLevelTooLow);
    EXPECT_EQ(GetHackAction(Hacker(102, 2), buggy), kHackJack);
    buggy->AddChild(driver, 0);
    // Makes sure the driver is really aboard; otherwise the checks below would look at an empty
    // vehicle.
    ASSERT_EQ(driver->GetParent(), buggy);
    EXPECT_EQ(GetHackAction(Hacker(104, 2), buggy), kHackVehicleOccupied);
    EXPECT_EQ(GetHackAction(Hacker(106, 3), buggy), kHackJack);

    // The portable turret is the exception: level 2 takes it with a soldier aboard.
    GameObject* portable = Make("portable_manned_turret", 11, 1);
    portable->AddChild(Make("soldier", 21, 1), 0);
    EXPECT_EQ(GetHackAction(Hacker(108, 2), portable), kHackJack);
    // Turrets are never jacked; a neutral vehicle only when privileged.
    EXPECT_EQ(GetHackAction(Hacker(110, 3), Make("manned_turret", 12, 1)), kHackNoAction);
    GameObject* neutral = Make("buggy", 13, 3);
    EXPECT_EQ(GetHackAction(Hacker(112, 3), neutral), kHackNoAction);
    // The privileged mark is the only thing that changes between the two checks, so it alone opens
    // a neutral vehicle to jacking.
    neutral->SetPrivileged(true);
    EXPECT_EQ(GetHackAction(Hacker(114, 3), neutral), kHackJack);
}

TEST_F(HackingRulesTest, VirusToolInstallsAndWaitsForItsOwnVirus) {
    Building* enemy = Tower(1, 1);
    auto* main = static_cast<MainTerminal*>(In(enemy, "main", 10, 0));
    // The soldier has level 0, so installing a virus depends on the tool and not on
    // certifications.
    Avatar* hacker = Hacker(100, 0, "virus_rek");
    EXPECT_EQ(GetHackAction(hacker, main), kHackInstallVirus);
    main->SetHacked(0, hacker, -1.0f, 0, 2);
    // The timer starts with the clock at 500. While it runs, the empire that planted the virus
    // gets -6, which the key lookup treats as an invalid action.
    main->StartVirusTimer();
    EXPECT_EQ(GetHackAction(hacker, main), -6);
    EXPECT_STREQ(HackActionVerb(GetHackAction(hacker, main)), "@HackInvalidAction");
    // At 620, exactly 120 seconds after the start, the wait is over and the virus can be installed
    // again although the terminal is still hacked.
    GameClock::Get()->wallSeconds = 500 + 120;
    EXPECT_EQ(GetHackAction(hacker, main), kHackInstallVirus);
    // The virus tool does not open terminals, and a pistol hacks nothing.
    EXPECT_EQ(GetHackAction(hacker, In(enemy, "cert", 11, 1)), kHackNoAction);
    EXPECT_EQ(GetHackAction(Hacker(102, 3, "pistol"), main), kHackNoAction);
}

TEST_F(HackingRulesTest, NanoDispenserUpgradesAnEmptyOwnTurret) {
    GameObject* turret = Make("manned_turret", 10, 0);
    // Upgrading needs no hacking level, only the nano dispenser and an empty turret of the
    // soldier's own empire.
    EXPECT_EQ(GetHackAction(Hacker(100, 0, "nano"), turret), kHackUpgradeTurret);
    turret->AddChild(Make("soldier", 20, 0), 0);
    EXPECT_EQ(GetHackAction(Hacker(102, 0, "nano"), turret), kHackNoAction);
    EXPECT_EQ(GetHackAction(Hacker(104, 0, "nano"), Make("manned_turret", 11, 1)), kHackNoAction);
}

TEST_F(HackingRulesTest, ReachNeedsRangeAndASightLine) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    Avatar* hacker = Hacker(100, 1);
    EXPECT_TRUE(CanReachHackTarget(hacker, cert));
    // The limit is inclusive: 5 units away still reaches the terminal at the origin, and 5.01 does
    // not.
    hacker->SetPosition({5.0f, 0.0f, 0.0f});  // the record's use radius, exactly
    EXPECT_TRUE(CanReachHackTarget(hacker, cert));
    hacker->SetPosition({5.01f, 0.0f, 0.0f});
    EXPECT_FALSE(CanReachHackTarget(hacker, cert));
    // A record without a use radius is reached from 3 units.
    GameObject* nearCert = In(enemy, "near_cert", 11, 1);
    // This record sets its use radius to 0, which is not taken literally but replaced by 3. That
    // limit is inclusive as well.
    hacker->SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(CanReachHackTarget(hacker, nearCert));
    hacker->SetPosition({3.01f, 0.0f, 0.0f});
    EXPECT_FALSE(CanReachHackTarget(hacker, nearCert));
    // Back at the origin the distance can't be the reason for failing, so only the wall is being
    // tested.
    hacker->SetPosition({0.0f, 0.0f, 0.0f});
    WallEverywhere wall;
    HackLineOfSight::Install(&wall);
    EXPECT_FALSE(CanReachHackTarget(hacker, cert));
    HackLineOfSight::Install(nullptr);
    // A null hacker or target is answered with false, and a null target yields no action, so
    // callers need not check beforehand.
    EXPECT_FALSE(CanReachHackTarget(nullptr, cert));
    EXPECT_FALSE(CanReachHackTarget(hacker, nullptr));
    EXPECT_EQ(GetHackAction(hacker, nullptr), kHackNoAction);
}

// One row: a hacker of empire 0 at a level with a tool, and what it may do
// to an object.
struct HackCase {
    // Printed when a row fails, since the object pointer would say nothing to a reader.
    const char* what;
    GameObject* object;
    int32_t level;
    int32_t expected;
};

// Covers the hacking kit over kinds, owners and hack states. Where a level matters there is a pair
// of rows on both sides of the threshold; where nothing may be done, the row mostly uses level 3
// to show that no certification helps.
TEST_F(HackingRulesTest, KitActionsFollowKindEmpireHackAndCapture) {
    Building* enemy = Tower(1, 1);
    Building* own = Tower(2, 0);
    GameObject* medical = In(enemy, "medical", 10, 0);
    GameObject* implant = In(enemy, "implant_terminal_mech", 11, 1);
    GameObject* enemyLock = In(enemy, "lock", 12, 2);
    GameObject* hackedEnemyLock = In(enemy, "lock", 13, 3);
    // Hacked by empire 0, the testing soldier's own, so the lock has already been switched in its
    // favour and there is nothing left to do.
    hackedEnemyLock->SetHacked(0, nullptr, -1.0f, 0, 1);
    GameObject* neutralLock = In(enemy, "lock", 14, 4);
    // Overrides the empire that the lock took from its tower, leaving a neutral lock inside an
    // enemy base.
    neutralLock->SetEmpire(GameObject::kNeutralEmpire);
    GameObject* hackedCert = In(enemy, "cert", 15, 5);
    hackedCert->SetHacked(0, nullptr, -1.0f, 0, 1);
    GameObject* ownLock = In(own, "lock", 20, 0);
    GameObject* hackedOwnLock = In(own, "lock", 21, 1);
    // Here the enemy switched a lock of the soldier's own empire, the one case in which the kit
    // can switch it back, even at level 0.
    hackedOwnLock->SetHacked(1, nullptr, -1.0f, 0, 1);
    GameObject* shield = Make("shield", 30, 0);
    GameObject* purgeableShield = Make("shield", 31, 0);
    // The last argument decides what the owner may do. With 1 the generator offers a purge; with
    // 8, used just below, it offers the ordinary upgrade as if it had not been hacked.
    purgeableShield->SetHacked(1, nullptr, -1.0f, 0, 1);
    GameObject* lockedShield = Make("shield", 32, 0);
    lockedShield->SetHacked(1, nullptr, -1.0f, 0, 8);  // hacked, not purgeable
    GameObject* sensor = Make("sensor", 33, 0);
    GameObject* purgeableSensor = Make("sensor", 34, 0);
    purgeableSensor->SetHacked(1, nullptr, -1.0f, 0, 1);
    GameObject* purgeableBuggy = Make("buggy", 35, 0);
    purgeableBuggy->SetHacked(1, nullptr, -1.0f, 0, 1);
    // The same record as the implant terminal in the enemy tower, but without a building. Only the
    // one inside a base can be accessed, so being a child of a building matters to the rule.
    GameObject* enemyImplant = Make("implant_terminal_mech", 36, 1);
    GameObject* enemySensor = Make("sensor", 37, 1);
    const HackCase cases[] = {
        {"enemy medical terminal", medical, 0, kHackLevelTooLow},
        {"enemy medical terminal", medical, 1, kHackAccessMedicalTerminal},
        {"enemy implant terminal in its base", implant, 0, kHackLevelTooLow},
        {"enemy implant terminal in its base", implant, 1, kHackAccessTerminal},
        {"enemy door lock", enemyLock, 0, kHackDisableIFF},
        {"enemy door lock already switched", hackedEnemyLock, 3, kHackNoAction},
        {"neutral door lock", neutralLock, 3, kHackNoAction},
        {"terminal that is already hacked", hackedCert, 3, kHackNoAction},
        {"own door lock", ownLock, 3, kHackNoAction},
        {"own switched door lock", hackedOwnLock, 0, kHackEnableIFF},
        {"own shield generator", shield, 2, kHackLevelTooLow},
        {"own shield generator", shield, 3, kHackUpgradeShieldGenerator},
        {"own purgeable shield generator", purgeableShield, 2, kHackLevelTooLow},
        {"own purgeable shield generator", purgeableShield, 3, kHackPurgeVirus},
        {"own shield generator hacked with 8", lockedShield, 3, kHackUpgradeShieldGenerator},
        {"own clean motion sensor", sensor, 3, kHackNoAction},
        {"own purgeable motion sensor", purgeableSensor, 2, kHackLevelTooLow},
        {"own purgeable motion sensor", purgeableSensor, 3, kHackPurgeVirus},
        {"own purgeable vehicle", purgeableBuggy, 2, kHackLevelTooLow},
        {"own purgeable vehicle", purgeableBuggy, 3, kHackPurgeVirus},
        {"enemy implant terminal outside a base", enemyImplant, 3, kHackNoAction},
        {"enemy motion sensor", enemySensor, 3, kHackNoAction},
    };
    // Soldiers take 100 to 142 and their tools 1100 to 1142, clear of the objects numbered up to
    // 37.
    uint16_t guid = 100;
    for (const HackCase& c : cases) {
        Avatar* hacker = Hacker(guid, c.level);
        guid += 2;
        EXPECT_EQ(GetHackAction(hacker, c.object), c.expected) << c.what << " level " << c.level;
    }
}

// The same three objects are queried before and after the enemy starts capturing the base. Capture
// turns the answers around: the capture terminal and the cert terminal become usable by the
// owners, while the switched lock can no longer be restored.
TEST_F(HackingRulesTest, ABaseBeingCapturedOpensItsTerminalsAndShutsItsLocks) {
    Building* own = Tower(1, 0);
    auto* capture = static_cast<CaptureTerminal*>(In(own, "capture", 10, 0));
    GameObject* cert = In(own, "cert", 11, 1);
    GameObject* switched = In(own, "lock", 12, 2);
    // The enemy has switched this lock, so before the capture it can be switched back at level 1.
    switched->SetHacked(1, nullptr, -1.0f, 0, 1);
    // Not captured: the own capture terminal and terminals offer nothing.
    EXPECT_EQ(GetHackAction(Hacker(100, 1), capture), kHackNoAction);
    EXPECT_EQ(GetHackAction(Hacker(102, 1), cert), kHackNoAction);
    EXPECT_EQ(GetHackAction(Hacker(104, 1), switched), kHackEnableIFF);

    capture->SetCapturingEmpire(1, 60000, 0, false);
    // The building takes its captured state from the terminal inside it. The checks that follow
    // depend on it, so the test stops here if it does not hold.
    ASSERT_TRUE(own->IsBeingCaptured());
    // The capturing empire counts: the base is won back through its terminal.
    EXPECT_EQ(GetHackAction(Hacker(106, 0), capture), kHackCaptureBase);
    // A captured base treats its owners as it would treat enemies: the cert terminal now asks for
    // level 1, the same threshold as in an enemy base.
    EXPECT_EQ(GetHackAction(Hacker(108, 0), cert), kHackLevelTooLow);
    EXPECT_EQ(GetHackAction(Hacker(110, 1), cert), kHackAccessTerminal);
    // Level 3 rules out certification as the reason for the refusal; the capture is what shuts the
    // lock.
    EXPECT_EQ(GetHackAction(Hacker(112, 3), switched), kHackNoAction);
}

// The virus tool works on enemy property without any level, unless the target is already infected,
// lacks power or is neutral. Level 0 is used where installing succeeds, and level 3 for the own
// turret to show that skill does not help there.
TEST_F(HackingRulesTest, VirusToolTargetsEnemyTurretsSensorsGeneratorsAndMainTerminals) {
    Building* enemy = Tower(1, 1);
    Building* dark = Tower(2, 1);
    dark->SetPowerState(1);
    Building* neutralBase = Tower(3, GameObject::kNeutralEmpire);
    GameObject* turret = Make("manned_turret", 10, 1);
    GameObject* hackedTurret = Make("manned_turret", 11, 1);
    hackedTurret->SetHacked(0, nullptr, -1.0f, 0, 1);
    GameObject* spitfire = Make("spitfire_turret", 12, 1);
    GameObject* ownTurret = Make("manned_turret", 13, 0);
    GameObject* sensor = Make("sensor", 14, 1);
    GameObject* shield = Make("shield", 15, 1);
    GameObject* purgeableShield = Make("shield", 16, 1);
    purgeableShield->SetHacked(0, nullptr, -1.0f, 0, 1);
    GameObject* lockedShield = Make("shield", 17, 1);
    // A hack of 8 does not block a new virus, whereas the hack of 1 on the generator above does.
    lockedShield->SetHacked(0, nullptr, -1.0f, 0, 8);
    GameObject* darkMain = In(dark, "main", 18, 0);
    GameObject* foreignVirus = In(enemy, "main", 19, 0);
    // Empire 2 is neither the owner nor the soldier's side, so a virus planted by a third party
    // also keeps the tool out.
    foreignVirus->SetHacked(2, nullptr, -1.0f, 0, 1);
    GameObject* neutralMain = In(neutralBase, "main", 20, 0);
    GameObject* privilegedMain = In(neutralBase, "main", 21, 1);
    // Both main terminals stand in the same neutral base. Only the privileged one accepts a virus,
    // just as a privileged neutral vehicle can be jacked.
    privilegedMain->SetPrivileged(true);
    const HackCase cases[] = {
        {"enemy manned turret", turret, 0, kHackInstallVirus},
        {"enemy turret already hacked", hackedTurret, 0, kHackNoAction},
        {"enemy spitfire", spitfire, 0, kHackInstallVirus},
        {"own turret", ownTurret, 3, kHackNoAction},
        {"enemy motion sensor", sensor, 0, kHackInstallVirus},
        {"enemy shield generator", shield, 0, kHackInstallVirus},
        {"enemy purgeable shield generator", purgeableShield, 0, kHackNoAction},
        {"enemy shield generator hacked with 8", lockedShield, 0, kHackInstallVirus},
        {"main terminal without power", darkMain, 0, kHackNoAction},
        {"main terminal with another empire's virus", foreignVirus, 0, kHackNoAction},
        {"neutral main terminal", neutralMain, 0, kHackNoAction},
        {"privileged neutral main terminal", privilegedMain, 0, kHackInstallVirus},
    };
    uint16_t guid = 100;
    for (const HackCase& c : cases) {
        Avatar* hacker = Hacker(guid, c.level, "virus_rek");
        guid += 2;
        EXPECT_EQ(GetHackAction(hacker, c.object), c.expected) << c.what;
    }
}

// A soldier marked as being removed is still a child of the vehicle, and the two rules count it
// differently: it still blocks a level 2 jack, but it no longer blocks a turret upgrade.
TEST_F(HackingRulesTest, CrewBeingRemovedCountsForJackingButNotForUpgrades) {
    GameObject* buggy = Make("buggy", 10, 1);
    GameObject* leaving = Make("soldier", 20, 1);
    buggy->AddChild(leaving, 0);
    leaving->AssignFlag(GameObject::kFlagBeingRemoved, true);
    EXPECT_EQ(GetHackAction(Hacker(100, 2), buggy), kHackVehicleOccupied);

    GameObject* turret = Make("manned_turret", 11, 0);
    GameObject* gunner = Make("soldier", 21, 0);
    turret->AddChild(gunner, 0);
    gunner->AssignFlag(GameObject::kFlagBeingRemoved, true);
    // Without the mark, the same gunner would leave the dispenser with no action.
    EXPECT_EQ(GetHackAction(Hacker(102, 0, "nano"), turret), kHackUpgradeTurret);
    // A neutral turret is nobody's to upgrade.
    EXPECT_EQ(GetHackAction(Hacker(104, 0, "nano"), Make("manned_turret", 12, 3)), kHackNoAction);
}

TEST_F(HackingRulesTest, ReachFailsOnTheFlagsOfObjectAndHacker) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    Avatar* hacker = Hacker(100, 1);
    // Shows that the target is reachable to begin with, so each failure below is due to the flag
    // just set.
    ASSERT_TRUE(CanReachHackTarget(hacker, cert));
    struct Flag {
        const char* what;
        GameObject* object;
        uint32_t bit;
    };
    const Flag flags[] = {
        {"object flag 20", cert, GameObject::kFlagDeconstructing},
        {"object flag 21", cert, GameObject::kFlag21},
        {"object destroyed", cert, GameObject::kFlagDestroyed},
        {"hacker destroyed", hacker, GameObject::kFlagDestroyed},
        {"hacker flag 9", hacker, GameObject::kFlagAuxState},
    };
    // Each flag is set alone, then cleared and checked again. A flag left behind would make every
    // later row fail for the wrong reason.
    for (const Flag& flag : flags) {
        flag.object->AssignFlag(flag.bit, true);
        EXPECT_FALSE(CanReachHackTarget(hacker, cert)) << flag.what;
        flag.object->AssignFlag(flag.bit, false);
        EXPECT_TRUE(CanReachHackTarget(hacker, cert)) << flag.what;
    }
    // This one belongs to a separate set of flags found only on avatars, so it can't share the
    // table, which goes through AssignFlag.
    hacker->AssignAvatarFlag(Avatar::kKeptVisible, true);
    EXPECT_FALSE(CanReachHackTarget(hacker, cert));
    hacker->AssignAvatarFlag(Avatar::kKeptVisible, false);
    // An object that can't be hacked at all.
    EXPECT_FALSE(CanReachHackTarget(hacker, Make("pistol", 11, 1)));
}

TEST_F(HackingRulesTest, SightLineIsTracedThroughTheEngine) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    cert->SetPosition({1.0f, 2.0f, 0.0f});
    Avatar* hacker = Hacker(100, 1);
    hacker->SetPosition({0.0f, 0.0f, 1.0f});
    // Scripts a hit halfway along the line from the soldier at (0, 0, 1) to the terminal at (1, 2,
    // 0). The distance is about 2.45 units, well within the use radius of 5, so only the obstacle
    // can make the check fail.
    manager.engine.ScriptRayTrace(ScriptedEngine::MakeHit({0.5f, 1.0f, 0.5f}, {0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(CanReachHackTarget(hacker, cert));
    // Exactly one ray may be traced for a check, running from the soldier to the target.
    ASSERT_EQ(manager.engine.immediate.size(), 1u);
    const TracedRay& ray = manager.engine.immediate[0];
    EXPECT_FLOAT_EQ(ray.start.z, 1.0f);
    EXPECT_FLOAT_EQ(ray.end.x, 1.0f);
    EXPECT_FLOAT_EQ(ray.end.y, 2.0f);
    EXPECT_EQ(ray.ignoreId, 0u);
    // The mask has the single bit 21 set, so the trace asks about one kind of obstacle only.
    EXPECT_EQ(ray.collisionMask, 1u << 21);
    // Nothing in the way.
    EXPECT_TRUE(CanReachHackTarget(hacker, cert));
    EXPECT_EQ(GetHackAction(hacker, cert), kHackAccessTerminal);
    // An installed sight test stands in for the engine.
    WallEverywhere wall;
    HackLineOfSight::Install(&wall);
    // The count is taken before the check and must not grow, which proves that the installed test
    // replaces the engine trace and does not merely add to it.
    const size_t traced = manager.engine.immediate.size();
    EXPECT_FALSE(CanReachHackTarget(hacker, cert));
    EXPECT_EQ(manager.engine.immediate.size(), traced);
    HackLineOfSight::Install(nullptr);
}

// The rows include both ends of the table: -1 and 15 still have keys, while -2 and 16 get the
// invalid ones. The verb can't be built from the text by adding a suffix, as code 8 and code 10
// show, so both lookups are checked.
TEST_F(HackingRulesTest, ActionKeysCoverTheTableAndMapEverythingElseToInvalid) {
    struct Row {
        int32_t code;
        const char* text;
        const char* verb;
    };
    const Row rows[] = {
        {-7, "@HackInvalid", "@HackInvalidAction"},
        {-6, "@HackInvalid", "@HackInvalidAction"},
        {-5, "@HackInvalid", "@HackInvalidAction"},
        {-2, "@HackInvalid", "@HackInvalidAction"},
        {-1, "@HackCancel", "@HackCancelAction"},
        {0, "@HackGeneric", "@HackGenericAction"},
        {1, "@HackCaptureBase", "@HackCaptureBaseAction"},
        {8, "@HackClientIFF", "@HackPurgeClientIFFAction"},
        {10, "@HackJack", "@HackJacking"},
        {11, "@HackLocker", "@HackLockering"},
        {13, "@UpgradeTurret", "@UpgradeTurretAction"},
        {15, "@HackBoostPain", "@HackBoostPainAction"},
        {16, "@HackInvalid", "@HackInvalidAction"},
    };
    for (const Row& row : rows) {
        // Compares characters, as two equal literals need not share an address.
        EXPECT_STREQ(HackActionText(row.code), row.text) << row.code;
        EXPECT_STREQ(HackActionVerb(row.code), row.verb) << row.code;
    }
}

TEST_F(HackingRulesTest, HackingStateRunsUntilItsProgressPassesNinetyNine) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    Avatar* hacker = Hacker(100, 1);
    // The hack starts with a duration of -1, meaning unknown, so the ticks below gather time but
    // no end can be worked out.
    GameObjectStateHacking* state = StartHack(hacker, cert);
    ASSERT_NE(state, nullptr);
    // An unknown duration never completes by itself.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(hacker->GetStates().Tick(1.0f));
    }
    EXPECT_FALSE(state->mComplete);
    // Time gathered while the length was unknown still counts. The next tick reports 50, five of
    // ten seconds, so progress is worked out before that tick's own second is added.
    state->mDurationMs = 10000;  // 5 s of 10 s gone
    EXPECT_TRUE(hacker->GetStates().Tick(1.0f));
    EXPECT_EQ(state->GetSubState(), 50);
    // These four ticks report 60, 70, 80 and 90 by the same reckoning.
    for (int i = 0; i < 4; ++i) {
        hacker->GetStates().Tick(1.0f);
    }
    EXPECT_EQ(state->GetSubState(), 90);
    // Now ten of ten seconds are gone, which gives 100. That is above 99, so the state completes
    // and leaves the list; the state pointer must not be used from here on.
    hacker->GetStates().Tick(1.0f);
    EXPECT_FALSE(hacker->GetStates().Has(GameObjectState::kHacking));

    // A hack whose target becomes invalid ends at once.
    ASSERT_NE(StartHack(hacker, cert), nullptr);
    // Cutting the power takes away the action for this terminal, and the state notices on its next
    // tick. A tenth of a second is far too short for the hack to have finished by itself.
    enemy->SetPowerState(1);
    hacker->GetStates().Tick(0.1f);
    EXPECT_FALSE(hacker->GetStates().Has(GameObjectState::kHacking));
}

TEST_F(HackingRulesTest, HackingStateEndsWhenItsTargetIsGoneOrShowsOwnVirus) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    Avatar* hacker = Hacker(100, 1);
    ASSERT_NE(StartHack(hacker, cert), nullptr);
    cert->DestroySelf();
    // The frame is processed so that the destroyed terminal is really gone before the tick. The
    // state knows its target by guid and has to cope with finding nothing there.
    manager.ProcessFrame();
    hacker->GetStates().Tick(0.1f);
    EXPECT_FALSE(hacker->GetStates().Has(GameObjectState::kHacking));

    // Code -6 (the own virus still running) is no action either.
    auto* main = static_cast<MainTerminal*>(In(enemy, "main", 11, 1));
    Avatar* installer = Hacker(102, 0, "virus_rek");
    ASSERT_NE(StartHack(installer, main), nullptr);
    // This tick shows that the hack runs normally while the virus is not yet in place, so the end
    // seen below is caused by the virus.
    installer->GetStates().Tick(0.1f);
    ASSERT_TRUE(installer->GetStates().Has(GameObjectState::kHacking));
    // Marks the terminal as infected by the soldier's own empire and starts the timer, the same
    // steps that made GetHackAction answer -6 earlier.
    main->SetHacked(0, installer, -1.0f, 0, 2);
    main->StartVirusTimer();
    installer->GetStates().Tick(0.1f);
    EXPECT_FALSE(installer->GetStates().Has(GameObjectState::kHacking));
}

TEST_F(HackingRulesTest, HackingStateEndsWhenTheToolStopsWorking) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    Avatar* hacker = Hacker(100, 1);
    GameObjectStateHacking* state = StartHack(hacker, cert);
    ASSERT_NE(state, nullptr);
    // The hack survives this tick, which rules out a state that would have ended anyway.
    hacker->GetStates().Tick(0.1f);
    EXPECT_TRUE(hacker->GetStates().Has(GameObjectState::kHacking));
    // Holding the kit is not enough: the trigger must stay pulled.
    static_cast<Weapon*>(hacker->GetHeldObject())->StopFiring();
    // The soldier still holds the tool and the terminal is unchanged, so the released trigger is
    // the only reason left for the state to end.
    hacker->GetStates().Tick(0.1f);
    EXPECT_FALSE(hacker->GetStates().Has(GameObjectState::kHacking));
}

}  // namespace objtest
