/*
 * Checks when a tool carried by an avatar agrees to be used, and what it reports when it refuses.
 * The fixture registers text records, creates the holder from one of them, and hands tools to it
 * as children. Tests then change conditions such as fire mode, health, distance, empire, loaded
 * ammunition or component damage and ask CanUse again. The refusal text comes back through one
 * string that keeps its content between calls, so tests seed it to tell an untouched reason from a
 * written one. Siphon notices are counted through a recording observer, and kit state is written
 * to a bit stream and read back into a second kit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/NTUSiphon.h"
#include "knobjects/shared/items/Applicator.h"
#include "knobjects/shared/items/ApplicatorProperties.h"
#include "knobjects/shared/items/ArmorSiphon.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/items/NanoDispenser.h"
#include "knobjects/shared/items/RemoteElectronicsKit.h"
#include "knobjects/shared/items/UplinkDevice.h"
#include "knobjects/shared/terminals/Bank.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/HandGrenade.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// A holder avatar of empire 1 at the origin and the tools it may carry.
class ToolWeaponsTest : public ObjectModelTest {
protected:
    // Records must be registered before the first Create, because objects are made by record name
    // and the holder needs "soldier".
    ToolWeaponsTest() {
        // Some records differ by what they leave out, and tests depend on that: "grenade" names no
        // throw speeds, "one_mode_siphon" has no firemode1 entry, "rek" has no continuous-use
        // mode, and "soldier" sets no radius. Adding such a field to a record can change the
        // outcome of several tests.
        manager.AddRecords({
            {"soldier", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"medapp",
             {{"type", "applicator"},
              {"useradius", "5"},
              {"heal_ammo_required", "4"},
              {"self_heal_ammo_required", "9"},
              {"firemode0_ammo_max", "100"},
              {"firemode1_ammo_max", "100"}}},
            {"armor_tool",
             {{"type", "bank"},
              {"useradius", "5"},
              {"firemode0_ammo_max", "100"},
              {"firemode1_ammo_max", "100"}}},
            {"nano",
             {{"type", "nano_dispenser"},
              {"useradius", "5"},
              {"firemode0_ammo_types", "upgrade_canister"},
              {"firemode0_ammo_max", "100"}}},
            {"upgrade_canister", {{"type", "ammunition"}}},
            {"armor_canister", {{"type", "ammunition"}}},
            {"manned_turret",
             {{"type", "vehicle"},
              {"maxhealth", "100"},
              {"radius", "1"},
              {"canberepairedbynanodispenser", "1"}}},
            {"siphon",
             {{"type", "ntu_siphon"}, {"firemode0_ammo_max", "10"}, {"firemode1_ammo_max", "10"}}},
            {"one_mode_siphon", {{"type", "ntu_siphon"}, {"firemode0_ammo_max", "10"}}},
            {"armor_siphon", {{"type", "armor_siphon"}}},
            {"rek", {{"type", "rek"}, {"firemode0_ammo_max", "1"}}},
            {"grenade", {{"type", "hand_grenade"}, {"firemode0_ammo_max", "3"}}},
            {"long_throw",
             {{"type", "hand_grenade"},
              {"grenade_minimum_velocity", "7.5"},
              {"grenade_maximum_velocity", "22.25"}}},
            {"grenade_box", {{"type", "ammunition"}}},
            {"uplink", {{"type", "uplink_device"}}},
            {"hack_kit",
             {{"type", "rek"},
              {"useradius", "2"},
              {"firemode0_ammo_max", "1"},
              {"firemode1_ammo_max", "1"},
              {"firemode1_continuous_use", "true"}}},
            {"virus_kit", {{"type", "rek"}, {"alternate_weapon_type", "true"}}},
            {"tower", {{"type", "building"}, {"basetype", "tower_a"}}},
            {"cert_term",
             {{"type", "cert_terminal"},
              {"hackable", "true"},
              {"useradius", "20"},
              {"radius", "1"}}},
            {"main_term", {{"type", "main_terminal"}, {"hackable", "true"}}},
            {"enemy_buggy",
             {{"type", "vehicle"},
              {"maxhealth", "100"},
              {"hackable", "true"},
              {"useradius", "20"},
              {"radius", "1"}}},
            {"olmmed", {{"type", "armor"}, {"armortype", "med_armor"}}},
            {"repairable",
             {{"type", "generic"}, {"radius", "1"}, {"canberepairedbynanodispenser", "1"}}},
            {"buggy",
             {{"type", "vehicle"}, {"maxhealth", "100"}, {"canberepairedbynanodispenser", "1"}}},
        });
        // Guid 1 is taken by the holder from here on; the tests number their own objects from 10
        // up.
        holder = static_cast<Avatar*>(manager.Create("soldier", 1));
        holder->SetEmpire(1);
    }

    // Creates a tool from its record and puts it in the holder's given slot. The cast is
    // unchecked, so T has to be the class the record's type produces, or a base of it. A test that
    // carries several tools passes a different guid and slot for each.
    template <class T>
    T* Carry(const char* type, uint16_t guid, uint32_t slot = 0) {
        auto* tool = static_cast<T*>(manager.Create(type, guid));
        // EXPECT_NE records the failure but does not stop, so an unknown record name is reported
        // here and the code still goes on to AddChild.
        EXPECT_NE(tool, nullptr);
        holder->AddChild(tool, slot);
        return tool;
    }

    // Created anew for each test, since the framework constructs a fresh fixture per TEST_F.
    Avatar* holder = nullptr;
    // Passed to CanUse as its output text. An accepted use, and some refusals, leave the old
    // content in place.
    std::string reason;
};

TEST_F(ToolWeaponsTest, ApplicatorHealsOthersAsAWeaponAndItsHolderOnlyWhenHurt) {
    auto* applicator = Carry<Applicator>("medapp", 10);
    EXPECT_TRUE(applicator->CanUse(nullptr, reason));
    // The two costs come from different record fields: mode 0 reads heal_ammo_required (4) and
    // mode 1 reads self_heal_ammo_required (9).
    EXPECT_EQ(applicator->GetAmmoPerShot(0), 4);
    EXPECT_EQ(applicator->GetAmmoPerShot(1), 9);
    // In mode 1 the patient is the holder, so a null target is still a meaningful question: 100 of
    // 100 health is refused, 60 of 100 is accepted.
    applicator->SetFireMode(1);
    holder->SetHealth(100.0f);
    EXPECT_FALSE(applicator->CanUse(nullptr, reason));
    holder->SetHealth(60.0f);
    EXPECT_TRUE(applicator->CanUse(nullptr, reason));
}

TEST_F(ToolWeaponsTest, ArmorToolReachesTargetsOfItsEmpireUpToItsUseRadius) {
    auto* tool = Carry<Bank>("armor_tool", 10);
    auto* friendly = static_cast<Avatar*>(manager.Create("soldier", 20));
    friendly->SetEmpire(1);
    friendly->SetPosition(Vector3d(3.0f, 4.0f, 0.0f));  // exactly 5 away
    EXPECT_TRUE(tool->CanUse(friendly, reason));
    // The distance is now sqrt(9 + 16.08), about 5.008, just past the use radius of 5. The limit
    // itself is inclusive, as the 3-4-5 position before it shows.
    friendly->SetPosition(Vector3d(3.0f, 4.01f, 0.0f));
    EXPECT_FALSE(tool->CanUse(friendly, reason));
    // Back well inside the radius, so that the change of empire is the one thing left to cause the
    // refusal.
    friendly->SetPosition(Vector3d(1.0f, 0.0f, 0.0f));
    friendly->SetEmpire(2);
    EXPECT_FALSE(tool->CanUse(friendly, reason));
    EXPECT_FALSE(tool->CanUse(nullptr, reason));
    // Only what wears armour can have it repaired.
    GameObject* crate = manager.Create("a", 21);
    // Same empire and one unit away, so neither allegiance nor distance can explain the refusal
    // below.
    crate->SetEmpire(1);
    crate->SetPosition(Vector3d(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tool->CanUse(crate, reason));
}

TEST_F(ToolWeaponsTest, NanoDispenserUpgradesOnlyTurretsInGoodRepair) {
    auto* nano = Carry<NanoDispenser>("nano", 10);
    EXPECT_FALSE(nano->IsSpecialMode());
    // Special mode follows the ammunition loaded as a child, not a fire mode: the same dispenser
    // changes behaviour once the canister sits in slot 0.
    nano->AddChild(manager.Create("upgrade_canister", 11), 0);
    EXPECT_TRUE(nano->IsSpecialMode());
    // A null target counts as special for the dispenser, unlike the virus kit, which answers false
    // for null.
    EXPECT_TRUE(nano->IsSpecialTarget(nullptr));

    auto* turret = static_cast<Vehicle*>(manager.Create("manned_turret", 20));
    ASSERT_NE(turret, nullptr);
    turret->SetEmpire(1);
    turret->SetPosition(Vector3d(2.0f, 0.0f, 0.0f));
    // The upgrade threshold is inclusive: with a maximum of 100, a turret at 75 is accepted and
    // one at 74 is refused as damaged.
    turret->SetHealth(75.0f);
    reason = "previous";
    EXPECT_TRUE(nano->CanUse(turret, reason));
    turret->SetHealth(74.0f);
    EXPECT_FALSE(nano->CanUse(turret, reason));
    EXPECT_EQ(reason, "@CannotUpgradeDamagedTurret");

    // Full health rules out the damage refusal, so the soldier added as a child is what makes the
    // turret count as occupied.
    turret->SetHealth(100.0f);
    turret->AddChild(manager.Create("soldier", 21), 0);
    EXPECT_FALSE(nano->CanUse(turret, reason));
    EXPECT_EQ(reason, "@CannotUpgradeOccupiedTurret");
}

TEST_F(ToolWeaponsTest, NanoDispenserWithoutCanisterRepairsOnlyWhatNeedsIt) {
    auto* nano = Carry<NanoDispenser>("nano", 10);
    auto* turret = static_cast<Vehicle*>(manager.Create("manned_turret", 20));
    turret->SetEmpire(1);
    turret->SetPosition(Vector3d(2.0f, 0.0f, 0.0f));
    // Compared with NeedsRepair rather than a fixed value, so the test does not depend on the
    // health a new turret starts with. Empire and distance are already satisfied here.
    EXPECT_EQ(nano->CanUse(turret, reason), turret->NeedsRepair());
    turret->SetEmpire(2);
    EXPECT_FALSE(nano->CanUse(turret, reason));
    turret->SetEmpire(3);  // neutral targets are anyone's
    EXPECT_EQ(nano->CanUse(turret, reason), turret->NeedsRepair());
    // Low health makes the need for repair certain, leaving distance to decide the next two
    // checks: 5 + 1 = 6 is in reach, 6.01 is not.
    turret->SetHealth(10.0f);
    turret->SetPosition(Vector3d(6.0f, 0.0f, 0.0f));  // use radius + radius: still in reach
    EXPECT_TRUE(nano->CanUse(turret, reason));
    turret->SetPosition(Vector3d(6.01f, 0.0f, 0.0f));
    EXPECT_FALSE(nano->CanUse(turret, reason));
}

TEST_F(ToolWeaponsTest, NtuSiphonKeepsOneModeOfTransferAndDropsItOnAModeChange) {
    auto* siphon = Carry<NTUSiphon>("siphon", 10);
    siphon->SetDraining(true, false);
    EXPECT_TRUE(siphon->IsDraining());
    // Starting one direction of transfer ends the other, so the siphon is never left both draining
    // and discharging.
    siphon->SetDischarging(true, false);
    EXPECT_TRUE(siphon->IsDischarging());
    EXPECT_FALSE(siphon->IsDraining());
    siphon->SetDischarging(false, false);
    // Draining is restarted so that the mode change below has a transfer to stop.
    siphon->SetDraining(true, false);

    RecordingObserver* client = Client(siphon);
    // Forget what was heard during setup, so the count covers the mode change alone.
    client->heard.clear();
    ASSERT_TRUE(siphon->NextFireMode());
    EXPECT_FALSE(siphon->IsDraining());
    EXPECT_FALSE(siphon->IsDischarging());
    EXPECT_EQ(client->Count(Siphon_StateChanged), 1);

    // Fire mode 1 gets no exemption where fighting is off, though the
    // siphon works there otherwise; the refusal replaces the text.
    ASSERT_EQ(siphon->GetFireMode(), 1u);
    // The constant is a bit index, not a mask, hence the shift. OR keeps the other inventory flags
    // as they were.
    siphon->GetInventoryObjectProperties()->inventoryFlags |=
        1u << InventoryObjectProperties::kWorksNoPvp;
    ASSERT_TRUE(siphon->WorksNoPvp());
    // With combat allowed, the flag makes no difference and mode 1 works; this is the baseline for
    // the refusal that follows.
    EXPECT_TRUE(siphon->CanUse(nullptr, reason));
    manager.SetCombatAllowed(false);
    reason = "previous";
    EXPECT_FALSE(siphon->CanUse(nullptr, reason));
    EXPECT_EQ(reason, "@nouse_nopvp");
    // Mode 0 does get the exemption: combat is still off, yet the flagged siphon may be used.
    siphon->SetFireMode(0);
    EXPECT_TRUE(siphon->CanUse(nullptr, reason));
    manager.SetCombatAllowed(true);
    // The holder's flag 12 has the same effect on mode 1 as combat being off, even though combat
    // has just been allowed again.
    holder->SetFlag12(true);
    siphon->SetFireMode(1);
    EXPECT_FALSE(siphon->CanUse(nullptr, reason));
}

TEST_F(ToolWeaponsTest, SiphonsAcceptTheirOwnComponents) {
    auto* ntu = Carry<NTUSiphon>("siphon", 10, 0);
    auto* armor = Carry<ArmorSiphon>("armor_siphon", 11, 1);
    // The range runs past both ends of the accepted blocks, so 25 and 36 are checked as refusals
    // too. Both siphons take 26 to 35; the NTU siphon adds 14 to 16 and the armor siphon adds 0
    // and 1.
    for (int32_t component = 0; component < 40; ++component) {
        SCOPED_TRACE(component);
        const bool weapon = component >= 26 && component <= 35;
        EXPECT_EQ(ntu->AcceptsComponentDamage(component),
                  weapon || (component >= 14 && component <= 16));
        EXPECT_EQ(armor->AcceptsComponentDamage(component), weapon || component <= 1);
    }
    RecordingObserver* client = Client(armor);
    client->heard.clear();
    armor->SetActive(true, true);
    // Repeating the same state is not a change, so the observer hears one notice for the two
    // calls.
    armor->SetActive(true, true);
    EXPECT_TRUE(armor->IsSiphonActive());
    EXPECT_EQ(client->Count(Siphon_StateChanged), 1);
}

TEST_F(ToolWeaponsTest, KitOutsideItsContinuousModeIsAPlainWeaponAndStreamsItsTarget) {
    auto* kit = Carry<RemoteElectronicsKit>("rek", 10);
    EXPECT_FALSE(kit->IsSpecialMode());
    EXPECT_TRUE(kit->CanUse(nullptr, reason));
    kit->SetHackTargetGuid(0xBEEF);
    BitStream stream(64);
    kit->WriteStateToStream(stream, false);
    auto* copy = static_cast<RemoteElectronicsKit*>(manager.Create("rek", 11));
    // The second argument has to match the one given to WriteStateToStream, or reader and writer
    // could disagree on the layout.
    copy->ReadStateFromStream(stream, false, true);  // the kit is carried
    EXPECT_EQ(copy->GetHackTargetGuid(), 0xBEEF);
    // Equal positions show that the reader consumed exactly what was written. A shortfall or
    // excess would shift whatever followed in the same stream.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
}

TEST_F(ToolWeaponsTest, GrenadeStackShowsTheRoundsOfItsBox) {
    auto* grenade = Carry<HandGrenade>("grenade", 10);
    GameObject* box = manager.Create("grenade_box", 11);
    grenade->AddChild(box, 0);
    // The quantity is set on the box in slot 0, not on the grenade, so the 3 shown can only have
    // come from the child.
    box->SetQuantity(3);
    EXPECT_EQ(grenade->GetShownQuantity(), 3);
}

TEST_F(ToolWeaponsTest, GrenadeThrowSpeedsComeFromTheWeaponRecord) {
    auto* thrown = Carry<HandGrenade>("long_throw", 10);
    EXPECT_FLOAT_EQ(thrown->GetMinimumVelocity(), 7.5f);
    EXPECT_FLOAT_EQ(thrown->GetMaximumVelocity(), 22.25f);
    // A record that names neither speed answers 0 for both.
    auto* plain = Carry<HandGrenade>("grenade", 11, 1);
    EXPECT_FLOAT_EQ(plain->GetMinimumVelocity(), 0.0f);
    EXPECT_FLOAT_EQ(plain->GetMaximumVelocity(), 0.0f);
}

// Every tool asks the weapon first: a destroyed tool is refused whatever its
// own rule would say, with the weapon's reason.
TEST_F(ToolWeaponsTest, EveryToolTakesTheWeaponsRefusalAsFinal) {
    // One tool in one fire mode. The siphon appears twice because its two modes follow different
    // rules.
    struct Case {
        const char* type;
        uint32_t fireMode;
    };
    const Case cases[] = {
        {"medapp", 0}, {"siphon", 0}, {"siphon", 1}, {"rek", 0}, {"uplink", 0},
    };
    // Earlier tools stay on the holder, so guid and slot advance together. After the five cases
    // they stand at 15 and 5, ready for the last applicator.
    uint16_t guid = 10;
    uint32_t slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " mode " + std::to_string(c.fireMode));
        // The base class is enough here, since the loop uses nothing specific to a tool and CanUse
        // still reaches the tool's own rule.
        auto* tool = Carry<Weapon>(c.type, guid++, slot++);
        tool->SetFireMode(c.fireMode);
        reason.clear();
        // The tool has to be usable before the damage, otherwise the refusal afterwards would
        // prove nothing. A failure ends the whole test, not just this case.
        ASSERT_TRUE(tool->CanUse(nullptr, reason));
        tool->SetComponentDamage(Weapon::kComponentDestroyed, 1, 0.0f, false);
        EXPECT_FALSE(tool->CanUse(nullptr, reason));
        EXPECT_EQ(reason, "@nouse_weapondestroyed");
    }
    // Healing oneself is refused too, though the holder is hurt.
    auto* applicator = Carry<Applicator>("medapp", guid++, slot++);
    applicator->SetFireMode(1);
    holder->SetHealth(50.0f);
    ASSERT_TRUE(applicator->CanUse(nullptr, reason));
    // A different component state from the loop above: offline is enough to refuse, without the
    // tool being destroyed.
    applicator->SetComponentDamage(Weapon::kComponentOffline, 1, 0.0f, false);
    EXPECT_FALSE(applicator->CanUse(nullptr, reason));
}

TEST_F(ToolWeaponsTest, ApplicatorCostFollowsTheCurrentModeAndItsRecordIsFoundAgain) {
    auto* applicator = Carry<Applicator>("medapp", 10);
    // Without an argument the cost is that of the current fire mode, so it moves from 4 to 9 when
    // the mode changes.
    EXPECT_EQ(applicator->GetAmmoPerShot(), 4);
    applicator->SetFireMode(1);
    EXPECT_EQ(applicator->GetAmmoPerShot(), 9);
    ApplicatorProperties* record = applicator->GetApplicatorProperties();
    ASSERT_NE(record, nullptr);
    // Resolving again must lead back to the same record object. The checks compare addresses, not
    // contents, so a fresh copy with equal values would fail.
    applicator->ResolveProperties();
    EXPECT_EQ(applicator->GetApplicatorProperties(),
              manager.FindApplicatorProperties(InternName("medapp")));
    EXPECT_EQ(applicator->GetApplicatorProperties(), record);
}

TEST_F(ToolWeaponsTest, ArmorToolRepairsItsHolderOnlyWhileItsArmourIsDown) {
    auto* tool = Carry<Bank>("armor_tool", 10);
    tool->SetFireMode(1);
    // No suit: nothing to repair.
    EXPECT_FALSE(tool->CanUse(nullptr, reason));
    holder->SetSex(1);
    holder->SetExosuit(1, 0);
    // Without this check, a suit that failed to appear would give the same refusal as the case
    // above and hide the mistake.
    ASSERT_NE(holder->GetArmor(), nullptr);
    // Sets full armour at 50, so 50 of 50 leaves nothing to repair while 20 of 50 does.
    holder->SetMaxArmorIntegrity(50.0f);
    holder->SetArmorIntegrity(50.0f, true);
    EXPECT_FALSE(tool->CanUse(nullptr, reason));
    holder->SetArmorIntegrity(20.0f, true);
    EXPECT_TRUE(tool->CanUse(nullptr, reason));
    // Someone else's armour is not this mode's business.
    auto* friendly = static_cast<Avatar*>(manager.Create("soldier", 20));
    friendly->SetEmpire(1);
    // The friend was given no suit, yet the use is accepted because the holder stands at 20 of 50.
    // Restoring the holder to 50 turns the same call into a refusal.
    EXPECT_TRUE(tool->CanUse(friendly, reason));
    holder->SetArmorIntegrity(50.0f, true);
    EXPECT_FALSE(tool->CanUse(friendly, reason));
}

// Targets of the dispenser besides turrets: the record flag, the empire and
// the privileged flag decide, and an upgrade canister serves only turrets.
TEST_F(ToolWeaponsTest, NanoDispenserServesOnlyWhatItMayAndUpgradesOnlyTurrets) {
    auto* nano = Carry<NanoDispenser>("nano", 10);
    GameObject* plain = manager.Create("a", 20);
    plain->SetEmpire(1);
    GameObject* crate = manager.Create("repairable", 21);
    crate->SetEmpire(1);
    crate->SetPosition(Vector3d(6.0f, 0.0f, 0.0f));  // use radius + radius
    // The object shares the holder's empire, so allegiance is not what refuses it.
    EXPECT_FALSE(nano->CanUse(plain, reason));
    EXPECT_FALSE(nano->CanUse(nullptr, reason));
    EXPECT_TRUE(nano->CanUse(crate, reason));

    // A privileged target is refused to an ordinary holder and accepted again once the holder is
    // privileged as well.
    crate->SetPrivileged(true);
    EXPECT_FALSE(nano->CanUse(crate, reason));
    holder->SetPrivileged(true);
    EXPECT_TRUE(nano->CanUse(crate, reason));

    // The same targets with an upgrade canister loaded: only a turret may be
    // upgraded, so a damaged buggy in reach is refused without a reason.
    auto* buggy = static_cast<Vehicle*>(manager.Create("buggy", 22));
    buggy->SetEmpire(1);
    buggy->SetHealth(50.0f);
    // Accepted while no canister is loaded, which pins the later refusal on the canister and not
    // on the buggy's empire, health or position.
    EXPECT_TRUE(nano->CanUse(buggy, reason));
    nano->AddChild(manager.Create("upgrade_canister", 11), 0);
    ASSERT_TRUE(nano->IsSpecialMode());
    reason = "previous";
    EXPECT_FALSE(nano->CanUse(buggy, reason));
    EXPECT_FALSE(nano->CanUse(crate, reason));
    // Checked after both refusals, so it shows that neither of them wrote a reason.
    EXPECT_EQ(reason, "previous");
}

TEST_F(ToolWeaponsTest, NtuSiphonCapacityShrinksWithItsDamagedTank) {
    auto* siphon = Carry<NTUSiphon>("siphon", 10);
    EXPECT_EQ(siphon->GetCapacity(), 10);
    // Damage to component 14, which the siphon accepts, leaves the capacity alone; it is
    // kCapacityComponent that lowers it.
    siphon->SetComponentDamage(14, 1, 0.1f, false);
    EXPECT_EQ(siphon->GetCapacity(), 10);
    // Capacity is reported as a whole number: 10 becomes 5 with 0.55 set on this component.
    siphon->SetComponentDamage(NTUSiphon::kCapacityComponent, 1, 0.55f, false);
    EXPECT_EQ(siphon->GetCapacity(), 5);
}

TEST_F(ToolWeaponsTest, SiphonNoticesFollowEachChangeAskedToBeTold) {
    auto* siphon = Carry<NTUSiphon>("siphon", 10);
    RecordingObserver* client = Client(siphon);
    client->heard.clear();
    // The second argument asks for a notice. Passing false changes the state silently, as the last
    // SetDischarging call on this siphon shows.
    siphon->SetDraining(true, true);
    siphon->SetDraining(true, true);  // no change, no notice
    EXPECT_EQ(client->Count(Siphon_StateChanged), 1);
    siphon->SetDischarging(true, true);  // also ends draining: one notice
    // Equality with the single value also proves that draining was cleared, not merely joined by
    // discharging.
    EXPECT_EQ(siphon->GetSiphonState(), NTUSiphon::kDischarging);
    EXPECT_EQ(client->Count(Siphon_StateChanged), 2);
    siphon->SetDischarging(false, false);
    EXPECT_EQ(siphon->GetSiphonState(), 0u);
    EXPECT_EQ(client->Count(Siphon_StateChanged), 2);

    // A weapon of one fire mode does not change mode, so nothing stops.
    auto* oneMode = Carry<NTUSiphon>("one_mode_siphon", 12, 1);
    oneMode->SetDraining(true, false);
    // With one mode there is nowhere to go: the call returns false and the transfer continues,
    // whereas a real change of mode ends it.
    EXPECT_FALSE(oneMode->NextFireMode());
    EXPECT_TRUE(oneMode->IsDraining());
}

// The kit in its continuous-use mode, held by the soldier: the hacking rules
// decide, then the kit's reach (its use radius plus the target's radius).
TEST_F(ToolWeaponsTest, KitInItsHackingModeAsksTheHackingRulesThenItsReach) {
    auto* kit = Carry<RemoteElectronicsKit>("hack_kit", 10);
    holder->SetHeldObject(kit);
    kit->SetFireMode(1);
    ASSERT_TRUE(kit->IsSpecialMode());
    // Hacking needs a target, so null is refused here, although a kit outside this mode accepts
    // it.
    EXPECT_FALSE(kit->CanUse(nullptr, reason));

    auto* tower = static_cast<Building*>(manager.Create("tower", 30));
    tower->SetEmpire(2);
    GameObject* terminal = manager.Create("cert_term", 31);
    terminal->SetEmpire(2);
    // The terminal hangs under a building of the same enemy empire, while the buggies stand on
    // their own.
    tower->AddChild(terminal, 0);
    GameObject* buggy = manager.Create("enemy_buggy", 32);
    buggy->SetEmpire(2);
    GameObject* ownBuggy = manager.Create("enemy_buggy", 33);
    ownBuggy->SetEmpire(1);

    // Rows run in order and share one holder. Certifications are added and not taken away, so
    // hackingLevel must not decrease from one row to the next.
    struct Case {
        GameObject* target;
        int32_t hackingLevel;  // certifications 36, 37, 38 in turn
        float distance;
        bool usable;
        const char* reason;  // "previous": left as it was
    };
    // The reach is 2 + 1 = 3, the kit's use radius plus the target's radius. The targets' own
    // useradius of 20 plays no part, since 3.5 is already too far. The terminal can be hacked from
    // level 1, the buggy from level 2, and a missing certification is reported as such.
    const Case cases[] = {
        {terminal, 0, 1.0f, false, "@TerminalErrorCertification"},
        {buggy, 1, 1.0f, false, "@GenericErrorCertification"},
        {ownBuggy, 1, 1.0f, false, "previous"},  // no hack to do
        {terminal, 1, 3.0f, true, "previous"},   // exactly at the reach
        {terminal, 1, 3.5f, false, "@TerminalErrorOutOfRange"},
        {buggy, 2, 3.0f, true, "previous"},
        {buggy, 2, 3.5f, false, "@GenericErrorOutOfRange"},
    };
    const int32_t certifications[] = {36, 37, 38};
    int32_t level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target->GetClassName().c_str()) + " level " +
                     std::to_string(c.hackingLevel) + " at " + std::to_string(c.distance));
        // Grants just the certifications still lacking: 36 before the second row and 37 before the
        // sixth. No row asks for level 3, so 38 stays unused.
        while (level < c.hackingLevel) {
            ASSERT_TRUE(holder->AddCertification(GetCertificationName(certifications[level++])));
        }
        c.target->SetPosition(Vector3d(c.distance, 0.0f, 0.0f));
        // Seeded again for each row, so text left by an earlier refusal cannot pass for this row's
        // answer.
        reason = "previous";
        EXPECT_EQ(kit->CanUse(c.target, reason), c.usable);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST_F(ToolWeaponsTest, OnlyAVirusKitTargetsMainTerminalsAndOnlyAPlainKitStreamsItsTarget) {
    auto* kit = Carry<RemoteElectronicsKit>("hack_kit", 10, 0);
    auto* virus = Carry<RemoteElectronicsKit>("virus_kit", 11, 1);
    GameObject* main = manager.Create("main_term", 20);
    GameObject* cert = manager.Create("cert_term", 21);
    // The virus kit's record sets alternate_weapon_type, and that is what makes a main terminal
    // its target; the certification terminal, though hackable too, is not.
    EXPECT_TRUE(virus->IsSpecialTarget(main));
    EXPECT_FALSE(virus->IsSpecialTarget(cert));
    EXPECT_FALSE(virus->IsSpecialTarget(nullptr));
    EXPECT_FALSE(kit->IsSpecialTarget(main));

    kit->SetHackTargetGuid(0x1234);
    virus->SetHackTargetGuid(0x1234);
    BitStream plainStream(64);
    kit->WriteStateToStream(plainStream, false);
    BitStream virusStream(64);
    virus->WriteStateToStream(virusStream, false);
    // The 16 extra bits are the target guid. The virus kit holds the same guid but leaves it out
    // of its stream.
    EXPECT_EQ(plainStream.GetWritePosition(), virusStream.GetWritePosition() + 16);
    // The copy uses the same record as the writer, because the record decides whether a target
    // guid is part of the stream.
    auto* copy = static_cast<RemoteElectronicsKit*>(manager.Create("virus_kit", 12));
    copy->ReadStateFromStream(virusStream, false, true);
    EXPECT_EQ(virusStream.GetReadPosition(), virusStream.GetWritePosition());
    // The guid never travelled, so the copy still has no target although the original was set to
    // 0x1234.
    EXPECT_EQ(copy->GetHackTargetGuid(), 0);
}

}  // namespace objtest
