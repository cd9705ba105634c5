/*
 * Exercises the rules by which carried tools decide whether they may be used, what a shot costs,
 * and what state they announce or stream. The fixture registers property records, creates one
 * avatar of empire 1 from them, and hangs each tool under that avatar as a child, so that a tool
 * can weigh a target against its holder. Tests then change health, position, empire, fire mode or
 * the combat setting one at a time and ask CanUse again. It answers with a bool and can leave a
 * text key for the refusal in the shared reason string.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BitStream.h"
#include "knobjects/shared/Applicator.h"
#include "knobjects/shared/ArmorSiphon.h"
#include "knobjects/shared/Avatar.h"
#include "knobjects/shared/Bank.h"
#include "knobjects/shared/HandGrenade.h"
#include "knobjects/shared/InventoryObjectProperties.h"
#include "knobjects/shared/NTUSiphon.h"
#include "knobjects/shared/NanoDispenser.h"
#include "knobjects/shared/RemoteElectronicsKit.h"
#include "knobjects/shared/Vehicle.h"
#include "knobjects/shared/support/ObjectTestFixture.h"

namespace objtest {

// A holder avatar of empire 1 at the origin and the tools it may carry.
class ToolWeaponsTest : public ObjectModelTest {
protected:
    // The records have to be in the manager before the first Create, because the holder is made
    // from "soldier" further down in this constructor. The holder takes guid 1; tests use 10 and
    // up for their own objects.
    ToolWeaponsTest() {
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
            {"armor_siphon", {{"type", "armor_siphon"}}},
            {"rek", {{"type", "rek"}, {"firemode0_ammo_max", "1"}}},
            {"grenade", {{"type", "hand_grenade"}, {"firemode0_ammo_max", "3"}}},
            {"grenade_box", {{"type", "ammunition"}}},
        });
        // The static cast relies on the "type" key of the record: "avatar" has to yield an Avatar.
        holder = static_cast<Avatar*>(manager.Create("soldier", 1));
        holder->SetEmpire(1);
    }

    // T must be the class that the record's type key produces, since the cast checks nothing. The
    // check is an EXPECT because gtest's ASSERT macros only work in functions returning void. Pass
    // a slot when a test carries two tools, as the siphon test does with slots 0 and 1.
    template <class T>
    T* Carry(const char* type, uint16_t guid, uint32_t slot = 0) {
        auto* tool = static_cast<T*>(manager.Create(type, guid));
        EXPECT_NE(tool, nullptr);
        holder->AddChild(tool, slot);
        return tool;
    }

    Avatar* holder = nullptr;
    // Receives the text of a refusal. Some tests preset it to "previous" to see that a refusal
    // replaces old text.
    std::string reason;
};

TEST_F(ToolWeaponsTest, ApplicatorHealsOthersAsAWeaponAndItsHolderOnlyWhenHurt) {
    auto* applicator = Carry<Applicator>("medapp", 10);
    EXPECT_TRUE(applicator->CanUse(nullptr, reason));
    // The costs come from the record: heal_ammo_required gives 4 for mode 0 and
    // self_heal_ammo_required gives 9 for mode 1.
    EXPECT_EQ(applicator->GetAmmoPerShot(0), 4);
    EXPECT_EQ(applicator->GetAmmoPerShot(1), 9);
    applicator->SetFireMode(1);
    // In mode 1 the holder is the patient, so its health decides although no target is passed: 100
    // of a maxhealth of 100 leaves nothing to heal, 60 does.
    holder->SetHealth(100.0f);
    EXPECT_FALSE(applicator->CanUse(nullptr, reason));
    holder->SetHealth(60.0f);
    EXPECT_TRUE(applicator->CanUse(nullptr, reason));
}

TEST_F(ToolWeaponsTest, ArmorToolReachesTargetsOfItsEmpireUpToItsUseRadius) {
    auto* tool = Carry<Bank>("armor_tool", 10);
    auto* friendly = static_cast<Avatar*>(manager.Create("soldier", 20));
    friendly->SetEmpire(1);
    // The limit itself is within reach: sqrt(9 + 16) equals the useradius of 5. The next position
    // gives sqrt(9 + 16.0801), about 5.008, and is refused.
    friendly->SetPosition(Vector3d(3.0f, 4.0f, 0.0f));  // exactly 5 away
    EXPECT_TRUE(tool->CanUse(friendly, reason));
    friendly->SetPosition(Vector3d(3.0f, 4.01f, 0.0f));
    EXPECT_FALSE(tool->CanUse(friendly, reason));
    // Back well within reach, so that the foreign empire alone causes the refusal.
    friendly->SetPosition(Vector3d(1.0f, 0.0f, 0.0f));
    friendly->SetEmpire(2);
    EXPECT_FALSE(tool->CanUse(friendly, reason));
    EXPECT_FALSE(tool->CanUse(nullptr, reason));
}

TEST_F(ToolWeaponsTest, NanoDispenserUpgradesOnlyTurretsInGoodRepair) {
    auto* nano = Carry<NanoDispenser>("nano", 10);
    EXPECT_FALSE(nano->IsSpecialMode());
    // Special mode follows from what is loaded: a child of the ammunition type listed in
    // firemode0_ammo_types switches it on.
    nano->AddChild(manager.Create("upgrade_canister", 11), 0);
    EXPECT_TRUE(nano->IsSpecialMode());
    EXPECT_TRUE(nano->IsSpecialTarget(nullptr));

    auto* turret = static_cast<Vehicle*>(manager.Create("manned_turret", 20));
    ASSERT_NE(turret, nullptr);
    turret->SetEmpire(1);
    turret->SetPosition(Vector3d(2.0f, 0.0f, 0.0f));
    // The health limit includes 75 of 100, while 74 is already too damaged for an upgrade.
    turret->SetHealth(75.0f);
    reason = "previous";
    EXPECT_TRUE(nano->CanUse(turret, reason));
    turret->SetHealth(74.0f);
    EXPECT_FALSE(nano->CanUse(turret, reason));
    EXPECT_EQ(reason, "@CannotUpgradeDamagedTurret");

    // Full health rules out the damage refusal, so the new text can only come from the soldier in
    // slot 0.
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
    // Comparing with NeedsRepair instead of a fixed value keeps the test valid whatever health a
    // new turret starts with.
    EXPECT_EQ(nano->CanUse(turret, reason), turret->NeedsRepair());
    turret->SetEmpire(2);
    EXPECT_FALSE(nano->CanUse(turret, reason));
    turret->SetEmpire(3);  // neutral targets are anyone's
    EXPECT_EQ(nano->CanUse(turret, reason), turret->NeedsRepair());
    // Low health settles the need for repair and leaves distance to decide: useradius 5 plus the
    // record's radius 1 makes 6, and 6.01 is refused.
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
    // Draining and discharging exclude each other, so switching one on clears the other.
    siphon->SetDischarging(true, false);
    EXPECT_TRUE(siphon->IsDischarging());
    EXPECT_FALSE(siphon->IsDraining());
    // Draining is switched on again so that the mode change below has a state to drop.
    siphon->SetDischarging(false, false);
    siphon->SetDraining(true, false);

    RecordingObserver* client = Client(siphon);
    // Forgetting the events of the setup makes the count below cover NextFireMode alone.
    client->heard.clear();
    ASSERT_TRUE(siphon->NextFireMode());
    EXPECT_FALSE(siphon->IsDraining());
    EXPECT_FALSE(siphon->IsDischarging());
    EXPECT_EQ(client->Count(Siphon_StateChanged), 1);

    // Fire mode 1 gets no exemption where fighting is off, though the
    // siphon works there otherwise; the refusal replaces the text.
    ASSERT_EQ(siphon->GetFireMode(), 1u);
    siphon->GetInventoryObjectProperties()->inventoryFlags |=
        1u << InventoryObjectProperties::kWorksNoPvp;
    ASSERT_TRUE(siphon->WorksNoPvp());
    // With combat allowed, mode 1 passes, which pins the next refusal on the combat setting.
    EXPECT_TRUE(siphon->CanUse(nullptr, reason));
    manager.SetCombatAllowed(false);
    reason = "previous";
    EXPECT_FALSE(siphon->CanUse(nullptr, reason));
    EXPECT_EQ(reason, "@nouse_nopvp");
    // Combat is still off here, so mode 0 does get the exemption.
    siphon->SetFireMode(0);
    EXPECT_TRUE(siphon->CanUse(nullptr, reason));
    manager.SetCombatAllowed(true);
    // Combat is on again, so this refusal in mode 1 comes from the holder's flag.
    holder->SetFlag12(true);
    siphon->SetFireMode(1);
    EXPECT_FALSE(siphon->CanUse(nullptr, reason));
}

TEST_F(ToolWeaponsTest, SiphonsAcceptTheirOwnComponents) {
    auto* ntu = Carry<NTUSiphon>("siphon", 10, 0);
    auto* armor = Carry<ArmorSiphon>("armor_siphon", 11, 1);
    // The loop runs past both ends of the accepted ranges. Both siphons take 26 to 35; the first
    // adds 14 to 16, the second 0 and 1. So 30 suits both, 15 only the first and 0 only the
    // second.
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
    // The repeated call changes nothing and must stay silent, hence one event for two calls.
    armor->SetActive(true, true);
    EXPECT_TRUE(armor->IsSiphonActive());
    EXPECT_EQ(client->Count(Siphon_StateChanged), 1);
}

TEST_F(ToolWeaponsTest, KitOutsideItsContinuousModeIsAPlainWeaponAndStreamsItsTarget) {
    auto* kit = Carry<RemoteElectronicsKit>("rek", 10);
    EXPECT_FALSE(kit->IsSpecialMode());
    EXPECT_TRUE(kit->CanUse(nullptr, reason));
    // This value needs all sixteen bits, so a narrower field in the stream would not return it.
    kit->SetHackTargetGuid(0xBEEF);
    BitStream stream(64);
    kit->WriteStateToStream(stream, false);
    auto* copy = static_cast<RemoteElectronicsKit*>(manager.Create("rek", 11));
    copy->ReadStateFromStream(stream, false, true);  // the kit is carried
    EXPECT_EQ(copy->GetHackTargetGuid(), 0xBEEF);
    // Equal positions show that the reader took exactly what the writer put in; a field added to
    // one side alone fails here.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
}

TEST_F(ToolWeaponsTest, GrenadeStackShowsTheRoundsOfItsBox) {
    auto* grenade = Carry<HandGrenade>("grenade", 10);
    GameObject* box = manager.Create("grenade_box", 11);
    grenade->AddChild(box, 0);
    // The box is filled after it was attached, so a quantity copied at AddChild time would be out
    // of date.
    box->SetQuantity(3);
    EXPECT_EQ(grenade->GetShownQuantity(), 3);
}

}  // namespace objtest
