/*
 * Checks what a soldier's held tool may do to a target, using a small world of soldiers, towers,
 * terminals and vehicles built from in-memory records. Fixture helpers create the objects, then
 * the tests vary conditions such as level, power, crew, distance or elapsed time and compare the
 * action code from GetHackAction or the answer of CanReachHackTarget. The last tests put a
 * GameObjectStateHacking on the soldier and tick it, since a running hack must end when it
 * completes or when its tool or target stops qualifying. The game clock and the line-of-sight hook
 * live outside the fixture, so it sets the one and clears the other around every test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/GameClock.h"
#include "knobjects/shared/Avatar.h"
#include "knobjects/shared/Building.h"
#include "knobjects/shared/CaptureTerminal.h"
#include "knobjects/shared/CertificationTable.h"
#include "knobjects/shared/GameObjectStates.h"
#include "knobjects/shared/HackingRules.h"
#include "knobjects/shared/MainTerminal.h"
#include "knobjects/shared/Vehicle.h"
#include "knobjects/shared/VehicleAvatarMountPoint.h"
#include "knobjects/shared/Weapon.h"
#include "knobjects/shared/support/ObjectTestFixture.h"

namespace objtest {

// Vehicles of this manager get their seats.
class HackingSeatManager : public TestObjectManager {
public:
    using TestObjectManager::TestObjectManager;
    VehicleAvatarMountPoint* CreateVehicleAvatarMountPoint(
        VehicleAvatarMountPointProperties* record) override {
        return new VehicleAvatarMountPoint(record);
    }
};

// A wall between every two points.
class WallEverywhere : public HackLineOfSight {
public:
    bool IsBlocked(const Vector3d&, const Vector3d&) const override { return true; }
};

// Soldiers made here belong to empire 0, so a target of empire 1 is an enemy and one of empire 0
// is their own. Nothing is moved unless a test calls SetPosition, which keeps range out of the
// other tests.
class HackingRulesTest : public ::testing::Test {
protected:
    HackingRulesTest() {
        manager.Initialize();
        // The single driver seat is what lets the crew tests put a soldier into slot 0 with
        // AddChild.
        const TestObjectDatabase::Keys seated = {{"hackable", "true"},
                                                 {"maxhealth", "100"},
                                                 {"mountpoint1_name", "driver"},
                                                 {"mountpoint1_isdriver", "true"}};
        // Returns a fresh copy of the seated keys with the type put in front. The three vehicle
        // records are therefore identical, so any difference in how a buggy and a turret are
        // treated comes from the record name alone.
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
            {"buggy", vehicle()},
            {"manned_turret", vehicle()},
            {"portable_manned_turret", vehicle()},
            {"rek", {{"type", "rek"}}},
            {"virus_rek", {{"type", "rek"}, {"alternate_weapon_type", "true"}}},
            {"nano", {{"type", "nano_dispenser"}}},
            {"pistol", {{"type", "weapon"}}},
        });
        // A known start time for the virus timer test, which later moves the clock to 620 to let
        // 120 seconds pass.
        GameClock::Instance()->wallSeconds = 500;
    }
    // The hook is installed on the class, not on the fixture, so one left in place would carry
    // over into the next test.
    ~HackingRulesTest() override { HackLineOfSight::Install(nullptr); }

    GameObject* Make(const std::string& type, uint16_t guid, int32_t empire) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr) << type;
        if (object != nullptr) {
            object->SetEmpire(empire);
        }
        return object;
    }
    // A soldier of empire 0 at the origin holding a tool, at a hacking level.
    Avatar* Hacker(uint16_t guid, int32_t level, const std::string& tool = "rek") {
        auto* avatar = static_cast<Avatar*>(Make("soldier", guid, 0));
        // Levels build up: level 2 grants 36 and 37, level 3 adds 38. The array has three entries,
        // so level must stay within 0 to 3.
        const int32_t certifications[] = {36, 37, 38};
        for (int32_t n = 0; n < level; ++n) {
            EXPECT_TRUE(avatar->AddCertification(GetCertificationName(certifications[n])));
        }
        EXPECT_EQ(avatar->GetHackingLevel(), level);
        // The tool takes the soldier's guid plus 1000, so soldier 100 holds tool 1100. Guids
        // passed to this helper must be distinct within a test, and so must the tool guids that
        // follow from them.
        avatar->SetHeldObject(Make(tool, static_cast<uint16_t>(guid + 1000), 0));
        return avatar;
    }
    // The soldier pulls the trigger of the tool it holds and starts a hack
    // of unknown length; null when the tool did not start working.
    static GameObjectStateHacking* StartHack(Avatar* hacker, GameObject* target) {
        // The controller is set before the trigger is pulled, so the tool already has its user
        // when StartFiring runs.
        auto* tool = static_cast<Weapon*>(hacker->GetHeldObject());
        tool->SetController(hacker);
        tool->StartFiring();
        if (!tool->IsFiring()) {
            return nullptr;
        }
        auto* state = new GameObjectStateHacking();
        state->mTargetGuid = target->GetGuid();
        // A negative duration means unknown. A test that wants the hack to complete sets
        // mDurationMs afterwards through the returned pointer. Once the state may have ended, the
        // tests ask Has(kHacking) instead of using that pointer.
        state->mDurationMs = -1;
        hacker->GetStates().AddState(state);
        return state;
    }
    Building* Tower(uint16_t guid, int32_t empire) {
        return static_cast<Building*>(Make("tower", guid, empire));
    }
    // Gives the object the building's empire and makes it a child, which is how the building's
    // power state comes to affect hacks on it. Each object in a building gets its own slot.
    GameObject* In(Building* building, const std::string& type, uint16_t guid, uint32_t slot) {
        GameObject* object = Make(type, guid, building->GetEmpire());
        building->AddChild(object, slot);
        return object;
    }

    // Members are destroyed in reverse order, so the manager goes first while the clock and the
    // log capture still exist.
    LogCapture logs;
    ManualClock clock;
    HackingSeatManager manager;
};

// Each kind is tried just below and exactly at its level: 1 for cert terminals and lockers, 2 for
// order terminals.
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
        // Every case gets a new soldier, because certifications are only ever added and a reused
        // one would keep its earlier level.
        Avatar* hacker = Hacker(guid, c.level);
        guid += 2;
        EXPECT_EQ(GetHackAction(hacker, c.object), c.expected)
            << c.object->GetClassName().c_str() << " level " << c.level;
    }
    // Without power nothing in the building is taken over.
    enemy->SetPowerState(1);
    // A level 3 soldier facing a locker that level 1 opened above, so only the lost power can
    // explain the refusal.
    EXPECT_EQ(GetHackAction(Hacker(200, 3), locker), kHackNoAction);
}

TEST_F(HackingRulesTest, OwnTerminalsAreBoostedOnlyAtTheTopLevel) {
    Building* own = Tower(1, 0);
    GameObject* spawn = In(own, "spawn", 10, 0);
    GameObject* cert = In(own, "cert", 11, 1);
    // kHackLevelTooLow means an action exists but needs more certifications, while kHackNoAction
    // means the target offers none, as with the own cert terminal at level 3 below.
    EXPECT_EQ(GetHackAction(Hacker(100, 2), spawn), kHackLevelTooLow);
    EXPECT_EQ(GetHackAction(Hacker(102, 3), spawn), kHackBoostPain);
    EXPECT_EQ(GetHackAction(Hacker(104, 3), cert), kHackNoAction);
    // A hacked own main terminal is purged at level 3.
    GameObject* main = In(own, "main", 12, 2);
    // The first argument is the hacking empire: 1 here, so the terminal of empire 0 now has
    // something to purge.
    main->SetHacked(1, nullptr, -1.0f, 0, 1);
    EXPECT_EQ(GetHackAction(Hacker(106, 2), main), kHackLevelTooLow);
    EXPECT_EQ(GetHackAction(Hacker(108, 3), main), kHackPurgeVirus);
}

TEST_F(HackingRulesTest, CaptureTerminalsAreCapturedWithOrWithoutPower) {
    Building* enemy = Tower(1, 1);
    auto* capture = static_cast<CaptureTerminal*>(In(enemy, "capture", 10, 0));
    capture->SetEmpire(1);
    // Level 0 is enough, since capturing needs no certification.
    Avatar* hacker = Hacker(100, 0);
    EXPECT_EQ(GetHackAction(hacker, capture), kHackCaptureBase);
    enemy->SetPowerState(1);
    EXPECT_EQ(GetHackAction(hacker, capture), kHackCaptureBase);
    // Once the hacker's own empire captures it, the reach test fails.
    capture->SetCapturingEmpire(0, 60000, 0, false);
    EXPECT_FALSE(CanReachHackTarget(hacker, capture));
    EXPECT_EQ(GetHackAction(hacker, capture), kHackNoAction);
}

TEST_F(HackingRulesTest, EnemyVehiclesAreJackedByLevelAndCrew) {
    GameObject* buggy = Make("buggy", 10, 1);
    Avatar* driver = static_cast<Avatar*>(Make("soldier", 20, 1));
    EXPECT_EQ(GetHackAction(Hacker(100, 1), buggy), kHackLevelTooLow);
    EXPECT_EQ(GetHackAction(Hacker(102, 2), buggy), kHackJack);
    buggy->AddChild(driver, 0);
    // Stops here if the soldier was not seated; the occupied checks below would otherwise test an
    // empty buggy.
    ASSERT_EQ(driver->GetParent(), buggy);
    EXPECT_EQ(GetHackAction(Hacker(104, 2), buggy), kHackVehicleOccupied);
    EXPECT_EQ(GetHackAction(Hacker(106, 3), buggy), kHackJack);

    GameObject* portable = Make("portable_manned_turret", 11, 1);
    portable->AddChild(Make("soldier", 21, 1), 0);
    // An occupied portable turret is still jacked at level 2, where the occupied buggy above
    // needed level 3.
    EXPECT_EQ(GetHackAction(Hacker(108, 2), portable), kHackJack);
    // Turrets are never jacked; a neutral vehicle only when privileged.
    EXPECT_EQ(GetHackAction(Hacker(110, 3), Make("manned_turret", 12, 1)), kHackNoAction);
    // Empire 3 stands for neutral here.
    GameObject* neutral = Make("buggy", 13, 3);
    EXPECT_EQ(GetHackAction(Hacker(112, 3), neutral), kHackNoAction);
    neutral->SetPrivileged(true);
    EXPECT_EQ(GetHackAction(Hacker(114, 3), neutral), kHackJack);
}

TEST_F(HackingRulesTest, VirusToolInstallsAndWaitsForItsOwnVirus) {
    Building* enemy = Tower(1, 1);
    auto* main = static_cast<MainTerminal*>(In(enemy, "main", 10, 0));
    // Level 0 again: installing a virus depends on the tool, not on certifications.
    Avatar* hacker = Hacker(100, 0, "virus_rek");
    EXPECT_EQ(GetHackAction(hacker, main), kHackInstallVirus);
    // Empire 0 is the soldier's own, so the terminal now carries a virus of its own side and the
    // timer has something to hold back.
    main->SetHacked(0, hacker, -1.0f, 0, 2);
    main->StartVirusTimer();
    // While the timer runs the result is -6, a code distinct from kHackNoAction that maps to the
    // invalid verb.
    EXPECT_EQ(GetHackAction(hacker, main), -6);
    EXPECT_STREQ(HackActionVerb(GetHackAction(hacker, main)), "@HackInvalidAction");
    // Only the clock changes between the two checks, so the renewed offer comes from the 120
    // seconds that passed.
    GameClock::Instance()->wallSeconds = 500 + 120;
    EXPECT_EQ(GetHackAction(hacker, main), kHackInstallVirus);
    // The virus tool does not open terminals, and a pistol hacks nothing.
    EXPECT_EQ(GetHackAction(hacker, In(enemy, "cert", 11, 1)), kHackNoAction);
    // Level 3 does not help when the held weapon is not a hacking tool.
    EXPECT_EQ(GetHackAction(Hacker(102, 3, "pistol"), main), kHackNoAction);
}

// All three soldiers have level 0, so the upgrade needs no certification; a seated soldier or an
// enemy turret each rules it out.
TEST_F(HackingRulesTest, NanoDispenserUpgradesAnEmptyOwnTurret) {
    GameObject* turret = Make("manned_turret", 10, 0);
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
    // The cert record sets no useradius key and is reached from 5 units. The limit is inclusive:
    // 5.0 passes and 5.01 fails.
    hacker->SetPosition({5.0f, 0.0f, 0.0f});  // the record's use radius, exactly
    EXPECT_TRUE(CanReachHackTarget(hacker, cert));
    hacker->SetPosition({5.01f, 0.0f, 0.0f});
    EXPECT_FALSE(CanReachHackTarget(hacker, cert));
    // A record without a use radius is reached from 3 units.
    GameObject* nearCert = In(enemy, "near_cert", 11, 1);
    hacker->SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(CanReachHackTarget(hacker, nearCert));
    hacker->SetPosition({3.01f, 0.0f, 0.0f});
    EXPECT_FALSE(CanReachHackTarget(hacker, nearCert));
    // Back within range, so that only the wall can make the next check fail.
    hacker->SetPosition({0.0f, 0.0f, 0.0f});
    WallEverywhere wall;
    HackLineOfSight::Install(&wall);
    EXPECT_FALSE(CanReachHackTarget(hacker, cert));
    // The wall is a local object and must be uninstalled before it goes out of scope. Removing it
    // here also means the null checks below cannot fail merely because sight is blocked.
    HackLineOfSight::Install(nullptr);
    EXPECT_FALSE(CanReachHackTarget(nullptr, cert));
    EXPECT_FALSE(CanReachHackTarget(hacker, nullptr));
    EXPECT_EQ(GetHackAction(hacker, nullptr), kHackNoAction);
}

// Text and verb are listed separately because one cannot be built from the other: code 10 pairs
// @HackJack with @HackJacking, and code 8 puts Purge only into the verb. Code -1 is a valid
// cancel, while 16 lies just past the last action.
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
        EXPECT_STREQ(HackActionText(row.code), row.text) << row.code;
        EXPECT_STREQ(HackActionVerb(row.code), row.verb) << row.code;
    }
}

TEST_F(HackingRulesTest, HackingStateRunsUntilItsProgressPassesNinetyNine) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    Avatar* hacker = Hacker(100, 1);
    GameObjectStateHacking* state = StartHack(hacker, cert);
    ASSERT_NE(state, nullptr);
    // An unknown duration never completes by itself.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(hacker->GetStates().Tick(1.0f));
    }
    // Five seconds have still been counted, and they take effect as soon as a duration is set.
    EXPECT_FALSE(state->mComplete);
    state->mDurationMs = 10000;  // 5 s of 10 s gone
    EXPECT_TRUE(hacker->GetStates().Tick(1.0f));
    // Progress is computed before the tick adds its own time: this sixth tick sees 5 s of 10 s and
    // gives 50, not 60.
    EXPECT_EQ(state->GetSubState(), 50);
    for (int i = 0; i < 4; ++i) {
        hacker->GetStates().Tick(1.0f);
    }
    // The four ticks gave 60, 70, 80 and 90. The next one sees 10 s of 10 s, and 100 is past 99,
    // so the state is removed.
    EXPECT_EQ(state->GetSubState(), 90);
    hacker->GetStates().Tick(1.0f);
    EXPECT_FALSE(hacker->GetStates().Has(GameObjectState::kHacking));

    // A hack whose target becomes invalid ends at once.
    ASSERT_NE(StartHack(hacker, cert), nullptr);
    enemy->SetPowerState(1);
    // The new hack has an unknown duration and cannot complete, so its end after one short tick
    // comes from the power loss.
    hacker->GetStates().Tick(0.1f);
    EXPECT_FALSE(hacker->GetStates().Has(GameObjectState::kHacking));
}

TEST_F(HackingRulesTest, HackingStateEndsWhenTheToolStopsWorking) {
    Building* enemy = Tower(1, 1);
    GameObject* cert = In(enemy, "cert", 10, 0);
    Avatar* hacker = Hacker(100, 1);
    GameObjectStateHacking* state = StartHack(hacker, cert);
    ASSERT_NE(state, nullptr);
    // A first tick with the trigger held shows the hack survives, so its end below is due to
    // StopFiring alone.
    hacker->GetStates().Tick(0.1f);
    EXPECT_TRUE(hacker->GetStates().Has(GameObjectState::kHacking));
    // Holding the kit is not enough: the trigger must stay pulled.
    static_cast<Weapon*>(hacker->GetHeldObject())->StopFiring();
    hacker->GetStates().Tick(0.1f);
    EXPECT_FALSE(hacker->GetStates().Has(GameObjectState::kHacking));
}

}  // namespace objtest
