/*
 * Builds weapons, ammunition and owners from small type records and checks how a weapon fires,
 * reloads, changes mode, takes damage and travels through a bit stream. Results are read from the
 * weapon's getters, from the notices its client side receives and from the captured log. Time is a
 * clock that the tests move by hand, so bursts and charges advance only as UpdateFiring is called
 * between clock steps. The firing tests load a box into slot 0, attach the weapon to a holder,
 * press the trigger and then run frames. The stream tests write one weapon and read the bits into
 * another, using the same form on both sides.
 */
#include "knobjects/shared/weapons/Weapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/BitStream.h"
#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "core/math/RandomFraction.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/ComponentDamageTable.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "support/ObjectTestFixture.h"

namespace {

using objtest::TypeRecord;

// A holder with an inventory grid of its own (slots 10 .. 10 + 3 x 2).
struct WeaponTestGridHolder : GameObject {
    WeaponTestGridHolder(StringRef name, uint16_t guid) : GameObject(nullptr, name, guid) {
        // The grid covers six slots, 10 to 15. Slot 0 and slot 30, both used by the reload test,
        // lie outside it.
        grid.Init(10, 3, 2);
    }
    // The grid is a direct member, so the pointer is good only as long as the holder lives. The
    // const method has to hand out a mutable grid, hence the cast.
    InventoryGrid* GetInventoryGrid() const override { return const_cast<InventoryGrid*>(&grid); }
    InventoryGrid grid;
};

// Registers the weapon types used below and offers helpers for loading, holding and firing. Google
// Test builds a new fixture for each test, so recorded shots and created objects do not carry
// over.
class WeaponTest : public objtest::ObjectModelTest {
protected:
    WeaponTest() {
        // The bullet's speed of 100 over 2 s gives the range of 200 tested later. Modes 1 and 2 of
        // "rifle" draw on mode 0's ammunition, and their own settings differ so that reading the
        // wrong mode shows. "burster" adds two automatic shots 150 ms apart to the first one. In
        // "six_modes" only mode 4 is special.
        manager.AddRecords({
            {"bullet", {{"type", "projectile"}, {"initial_velocity", "100"}, {"lifespan", "2"}}},
            {"ammo_a", {{"type", "ammunition"}, {"projectile", "bullet"}}},
            {"ammo_b", {{"type", "ammunition"}, {"projectile", "bullet"}}},
            {"ammo_none", {{"type", "ammunition"}, {"projectile", "none"}}},
            {"rifle",
             {{"type", "weapon"},
              {"component_damage_table", "rifle_damage"},
              {"firemode0_ammo_types", "ammo_a ammo_b"},
              {"firemode0_ammo_max", "100"},
              {"firemode0_alternate_ammo_max", "30"},
              {"firemode0_refiretime", "500"},
              {"firemode1_ammo_types", "ammo_b"},
              {"firemode1_use_common_ammo", "true"},
              {"firemode1_ammo_max", "7"},
              {"firemode2_ammo_types", "ammo_b"},
              {"firemode2_use_common_ammo", "true"},
              {"firemode2_hasinfiniteammo", "true"}}},
            {"burster",
             {{"type", "weapon"},
              {"firemode0_ammo_types", "ammo_a"},
              {"firemode0_ammo_max", "50"},
              {"firemode0_refiretime", "500"},
              {"firemode0_autofirecount", "2"},
              {"firemode0_autofiretime", "150"}}},
            {"charger",
             {{"type", "weapon"},
              {"firemode0_ammo_types", "ammo_a"},
              {"firemode0_ammo_max", "10"},
              {"firemode0_refiretime", "200"},
              {"firemode0_chargetime", "1000"}}},
            {"zero_refire",
             {{"type", "weapon"},
              {"firemode0_ammo_types", "ammo_a"},
              {"firemode0_refiretime", "0"}}},
            {"six_modes",
             {{"type", "weapon"},
              {"special_group_size", "3"},
              {"firemode0_ammo_types", "ammo_a"},
              {"firemode1_ammo_types", "ammo_a"},
              {"firemode2_ammo_types", "ammo_a"},
              {"firemode3_ammo_types", "ammo_a"},
              {"firemode4_ammo_types", "ammo_a"},
              {"firemode4_is_special", "true"},
              {"firemode5_ammo_types", "ammo_a"}}},
        });
        // "swapper" and "certified" both tie a change of ammunition to heavy_assault, but only
        // "certified" uses fire-mode states, which changes what owner validation does. Modes 1 and
        // 2 of "certified" need the same stamina, and only mode 1 needs a certification as well.
        manager.AddRecords({
            {"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"swapper",
             {{"type", "weapon"},
              {"firemode0_ammo_types", "ammo_a ammo_b"},
              {"firemode0_change_ammo_cert", "heavy_assault"}}},
            {"certified",
             {{"type", "weapon"},
              {"usesfiremodestates", "true"},
              {"firemode0_ammo_types", "ammo_a ammo_b"},
              {"firemode0_change_ammo_cert", "heavy_assault"},
              {"firemode1_ammo_types", "ammo_a"},
              {"firemode1_requirement_certification1", "heavy_assault"},
              {"firemode1_stamina_required", "10"},
              {"firemode2_ammo_types", "ammo_a"},
              {"firemode2_stamina_required", "10"}}},
        });
        manager.SetCreateFunction(
            1, [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                // The holder is built by placement new in memory that the manager supplies. The
                // assertion stops the build if the struct outgrows a pool block.
                static_assert(GameObjectPool::Fits<WeaponTestGridHolder>());
                return new (memory) WeaponTestGridHolder(name, guid);
            });
        manager.AddType("holder", 1);
    }

    Weapon* MakeWeapon(const std::string& type, uint16_t guid) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr);
        // The kind check backs the static_cast below, which checks nothing at run time.
        EXPECT_TRUE(object->IsKindOf(Weapon::kTypeId));
        return static_cast<Weapon*>(object);
    }

    // The type has to name an ammunition record, because the cast is made without a kind check. A
    // count of 0 gives an empty box.
    Ammunition* MakeBox(const std::string& type, uint16_t guid, int32_t rounds) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr);
        object->SetQuantity(rounds);
        return static_cast<Ammunition*>(object);
    }

    // A weapon of the type with a box of rounds, held by the player's object.
    Weapon* HeldWeapon(const std::string& type, int32_t rounds) {
        // Takes the guids 99 to 101, so a test that uses this helper must pick others for its own
        // objects and call it only once. The box is always ammo_a, which mode 0 of the weapons
        // used with it lists.
        Weapon* weapon = MakeWeapon(type, 100);
        weapon->AddChild(MakeBox("ammo_a", 101, rounds), 0);
        holder = manager.Create("a", 99);
        // The flag makes the holder the player's own object, the case that the test of pressing
        // again too early is about.
        holder->AssignFlag(GameObject::kFlagPlayerObject, true);
        holder->AddChild(weapon, 0);
        return weapon;
    }

    // Runs frames of `step` ms up to `total` ms, recording the shots.
    void RunFrames(Weapon* weapon, uint32_t total, uint32_t step) {
        // The update comes before the clock step. With a total of 400 and a step of 10 the updates
        // run at 0 to 390 ms, and the clock ends at 400 without an update there.
        for (uint32_t t = 0; t < total; t += step) {
            weapon->UpdateFiring();
            clock.Advance(step);
        }
    }

    void RecordShots(Weapon* weapon) {
        // Takes the client's single notice handler. A test that assigns onNotice afterwards
        // replaces this one and has to record shots itself.
        Client(weapon)->onNotice = [this](GameObjectMessage* message) {
            // The code tells which message class was sent, so the cast to FireMessage is made only
            // after it has matched.
            if (message->mCode == Weapon_Fired) {
                shotTimes.push_back(clock.Now());
                charges.push_back(static_cast<Weapon::FireMessage*>(message)->mCharge);
            }
        };
    }

    // Null until HeldWeapon runs; tests that attach the weapon in some other way leave it null.
    GameObject* holder = nullptr;
    // Clock time of each recorded shot, in the order fired.
    std::vector<uint32_t> shotTimes;
    // Charge fraction of each recorded shot. It runs parallel to shotTimes as long as the handler
    // from RecordShots is in place.
    std::vector<float> charges;
};

TEST_F(WeaponTest, ANewWeaponCountsItsAmmunitionAndIsEnabled) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    EXPECT_TRUE(weapon->IsKindOf(0));
    EXPECT_TRUE(weapon->IsKindOf(42));
    EXPECT_FALSE(weapon->IsKindOf(2));
    // The state constants are bit numbers and need shifting. Comparing the whole word also proves
    // that no other state is set.
    EXPECT_EQ(weapon->GetState(), (1u << Weapon::kStateCountsAmmo) | (1u << Weapon::kStateEnabled));
    // This is the starting value, before a range has been worked out. Recomputing it without a box
    // gives 5, as the range test shows.
    EXPECT_EQ(weapon->GetRange(), 20.0f);
    EXPECT_EQ(weapon->GetRefireMultiplier(), 1.0f);
    EXPECT_EQ(weapon->GetFireModeCount(), 3u);
}

TEST_F(WeaponTest, CommonAmmunitionModesShareOneBoxInSlotZero) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    // Initialize creates the standard box, the first type in mode 0's list, filled to that mode's
    // capacity of 100. Modes 1 and 2 use common ammunition and get no box of their own, so slot 1
    // stays empty.
    weapon->Initialize();
    Ammunition* box = weapon->GetAmmoBox(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetClassName(), InternName("ammo_a"));
    EXPECT_EQ(weapon->GetChildCount(), 1u);
    EXPECT_EQ(weapon->GetChildAt(1), nullptr);
    EXPECT_EQ(weapon->GetAmmoBox(1), box);
    EXPECT_EQ(weapon->GetAmmoBox(2), box);
    // Mode 2's capacity is mode 0's, not its own list's.
    EXPECT_EQ(weapon->GetMaxAmmo(2), 100u);
    EXPECT_EQ(box->GetQuantity(), 100);
    // A second creation pass leaves the occupied slot alone.
    weapon->CreateStandardAmmo(true);
    EXPECT_EQ(weapon->GetChildCount(), 1u);
}

TEST_F(WeaponTest, AlternateCapacityHoldsForTheSecondListedType) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    EXPECT_EQ(weapon->GetMaxAmmo(0), 100u);  // no box
    weapon->AddChild(MakeBox("ammo_a", 11, 1), 0);
    EXPECT_EQ(weapon->GetMaxAmmo(0), 100u);
    // The old box has to go first, because the next one is put into the same slot 0.
    manager.DestroyGameObject(weapon->GetAmmoBox(0), true);
    weapon->AddChild(MakeBox("ammo_b", 12, 1), 0);
    // ammo_b is second in mode 0's list, so the alternate capacity of 30 applies instead of 100.
    // The refill below uses the same limit and takes the box from 1 round to 30.
    EXPECT_EQ(weapon->GetMaxAmmo(0), 30u);
    weapon->RefillAmmunition(false);
    EXPECT_EQ(weapon->GetAmmoCount(0), 30);
}

TEST_F(WeaponTest, InfiniteCurrentModeReportsMinusOneForEveryMode) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    weapon->AddChild(MakeBox("ammo_a", 11, 42), 0);
    EXPECT_EQ(weapon->GetAmmoCount(0), 42);
    // Mode 2 has infinite ammunition. The current mode decides the answer, not the mode asked
    // about, so every query gives -1 while it is selected.
    weapon->SetFireMode(2);
    for (int32_t mode : {-1, 0, 1, 2}) {
        EXPECT_EQ(weapon->GetAmmoCount(mode), -1) << mode;
    }
    weapon->SetFireMode(1);
    // With mode 1 current, the query for mode 2 counts the shared box again, although mode 2
    // itself is infinite.
    EXPECT_EQ(weapon->GetAmmoCount(2), 42);
}

TEST_F(WeaponTest, FireModeChangeStopsFiringAndAnnouncesThePreviousMode) {
    Weapon* weapon = HeldWeapon("rifle", 10);
    weapon->StartFiring();
    ASSERT_TRUE(weapon->IsFiring());
    // No fire mode has this number, so a 0 afterwards must come from the notice.
    int32_t previous = -5;
    Client(weapon)->onNotice = [&](GameObjectMessage* message) {
        if (message->mCode == Weapon_FireModeChanged) {
            previous = static_cast<Weapon::FireModeChangedMessage*>(message)->mPreviousFireMode;
        }
    };
    weapon->SetFireMode(1);
    EXPECT_FALSE(weapon->IsFiring());
    EXPECT_EQ(previous, 0);
    // A mode past the list is refused and logged.
    weapon->SetFireMode(3);
    EXPECT_EQ(weapon->GetFireMode(), 1u);
    EXPECT_EQ(logs.log->CountContaining("has no fire mode 3"), 1);
}

TEST_F(WeaponTest, AHolderStartingItsWeaponsStartsAndStopsThisOne) {
    Weapon* weapon = HeldWeapon("rifle", 10);
    // The local name is the weapon itself seen as a GameObject, and it hides the fixture's member.
    // The calls thus go through the base class, as they would from code that holds any object.
    GameObject* holder = weapon;
    holder->SetWeaponsFiring(true);
    EXPECT_TRUE(weapon->IsFiring());
    holder->SetWeaponsFiring(false);
    EXPECT_FALSE(weapon->IsFiring());
}

TEST_F(WeaponTest, AutomaticBurstFiresThreeShotsAndThenWaitsAFullRefire) {
    Weapon* weapon = HeldWeapon("burster", 50);
    RecordShots(weapon);
    const uint32_t t = clock.Now();
    weapon->StartFiring();
    weapon->UpdateFiring();
    weapon->StopFiring();  // the burst runs on without the trigger
    // The 10 ms steps land exactly on 150 and 300 ms. The frames also run past 800 ms, when the
    // next shot would be due, and the count of three shows that the released trigger starts no new
    // burst.
    RunFrames(weapon, 1000, 10);
    ASSERT_EQ(shotTimes.size(), 3u);
    EXPECT_EQ(shotTimes[0], t);
    EXPECT_EQ(shotTimes[1], t + 150);
    EXPECT_EQ(shotTimes[2], t + 300);
    EXPECT_EQ(weapon->GetAmmoCount(), 47);
    // The refire delay counts from the last shot of the burst and not from the first: 300 + 500 ms
    // after the press.
    EXPECT_EQ(weapon->GetNextShotTime(), t + 300 + 500);
    EXPECT_EQ(weapon->GetBurstRemaining(), 0u);
}

TEST_F(WeaponTest, PlayerMayNotPressAgainBeforeTheRefireDelayEnds) {
    Weapon* weapon = HeldWeapon("burster", 50);
    RecordShots(weapon);
    const uint32_t t = clock.Now();
    weapon->StartFiring();
    // By 400 ms the whole burst is out, at 0, 150 and 300 ms, so the next press is allowed from
    // 800 ms on.
    RunFrames(weapon, 400, 10);
    weapon->StopFiring();
    weapon->StartFiring();  // at t + 400: refused until t + 800
    EXPECT_FALSE(weapon->IsFiring());
    // Brings the clock to exactly t + 800. The press is accepted at that moment, so the end of the
    // delay is inclusive.
    clock.Advance(400);
    weapon->StartFiring();
    EXPECT_TRUE(weapon->IsFiring());
    weapon->UpdateFiring();
    ASSERT_EQ(shotTimes.size(), 4u);
    EXPECT_EQ(shotTimes[3], t + 800);
}

TEST_F(WeaponTest, ChargeHeldBrieflyFiresWithItsFraction) {
    Weapon* weapon = HeldWeapon("charger", 10);
    RecordShots(weapon);
    weapon->StartFiring();
    RunFrames(weapon, 400, 100);
    EXPECT_EQ(Client(weapon)->Count(Weapon_ChargeComplete), 0);
    weapon->ReleaseCharge();
    ASSERT_EQ(charges.size(), 1u);
    // The fraction is taken from the clock at the release, 400 of 1000 ms. The last update ran at
    // 300 ms and would have given 0.3.
    EXPECT_FLOAT_EQ(charges[0], 0.4f);
    EXPECT_EQ(weapon->GetAmmoCount(), 9);
}

TEST_F(WeaponTest, ChargeHeldPastItsTimeCompletesAtThatTimeAndFiresFull) {
    Weapon* weapon = HeldWeapon("charger", 10);
    RecordShots(weapon);
    uint32_t completedAt = 0;
    const uint32_t t = clock.Now();
    // This replaces the handler set by RecordShots, so charges are collected here and shotTimes
    // stays empty.
    Client(weapon)->onNotice = [&](GameObjectMessage* message) {
        if (message->mCode == Weapon_ChargeComplete) {
            completedAt = clock.Now();
        } else if (message->mCode == Weapon_Fired) {
            charges.push_back(static_cast<Weapon::FireMessage*>(message)->mCharge);
        }
    };
    weapon->StartFiring();
    RunFrames(weapon, 1500, 100);
    EXPECT_EQ(completedAt, t + 1000);
    // Completing the charge counts as a shot time, although nothing is fired until the release.
    EXPECT_EQ(weapon->GetPreviousShotTime(), t + 1000);
    EXPECT_EQ(Client(weapon)->Count(Weapon_ChargeComplete), 1);
    // Held 500 ms past the charge: the drain (every 1000 ms) has not ticked.
    EXPECT_EQ(Client(weapon)->Count(Weapon_ChargeDrained), 0);
    weapon->ReleaseCharge();
    ASSERT_EQ(charges.size(), 1u);
    // The fraction is capped at 1, although the trigger was held for 1.5 times the charge time.
    EXPECT_FLOAT_EQ(charges[0], 1.0f);
}

TEST_F(WeaponTest, ChargeDrainsOneShotPerIntervalWhileHeld) {
    Weapon* weapon = HeldWeapon("charger", 3);
    weapon->StartFiring();
    // The last update runs at 4900 ms, one step before a fourth tick would fall due at 5000.
    RunFrames(weapon, 5000, 100);
    // Charged at 1000; ticks at 2000, 3000, 4000 take the three rounds.
    EXPECT_EQ(Client(weapon)->Count(Weapon_ChargeDrained), 3);
    EXPECT_EQ(weapon->GetAmmoCount(), 0);
}

TEST_F(WeaponTest, EmptyWeaponReportsOncePerTriggerPress) {
    Weapon* weapon = HeldWeapon("burster", 0);
    // Each press runs 20 updates but adds only one report, so the count equals the number of
    // presses. The second press comes after 200 ms, inside the 500 ms refire time, and still
    // reports, since no shot was fired.
    for (int press = 1; press <= 2; ++press) {
        weapon->StartFiring();
        RunFrames(weapon, 200, 10);
        EXPECT_EQ(Client(weapon)->Count(Weapon_OutOfAmmunition), press);
        weapon->StopFiring();
    }
    EXPECT_EQ(Client(weapon)->Count(Weapon_Fired), 0);
}

TEST_F(WeaponTest, ZeroIntervalCatchUpNeverDivides) {
    Weapon* weapon = HeldWeapon("zero_refire", 10);
    // With counting off the box cannot run out, so only the timing decides the outcome.
    weapon->AssignState(Weapon::kStateCountsAmmo, false);
    weapon->StartFiring();
    // Leaves 50 ms to catch up on with a refire time of 0. Working out missed shots as elapsed
    // time over interval would divide by zero; the next shot is set to the current time instead.
    clock.Advance(50);
    EXPECT_TRUE(weapon->UpdateFiring());
    EXPECT_EQ(weapon->GetNextShotTime(), clock.Now());
}

TEST_F(WeaponTest, ReloadHoldsFireAndARefireResetNeverBringsTheShotForward) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    const uint32_t t = clock.Now();
    weapon->DelayForReload();  // 1.5 s, refire 500 ms
    EXPECT_EQ(weapon->GetNextShotTime(), t + 1500);
    // The last shot time is kept one refire delay before the next shot: 1500 - 500.
    EXPECT_EQ(weapon->GetLastShotTime(), t + 1000);
    // A reset makes the weapon ready now, which at this moment would be t. That is earlier than
    // the end of the reload at t + 1500, so the later time stays.
    weapon->ResetRefire();
    EXPECT_EQ(weapon->GetNextShotTime(), t + 1500);
    clock.Advance(2000);
    // The reload is over at t + 2000, so the reset takes effect: ready now, with the last shot
    // placed 500 ms back.
    weapon->ResetRefire();
    EXPECT_EQ(weapon->GetNextShotTime(), t + 2000);
    EXPECT_EQ(weapon->GetLastShotTime(), t + 1500);
}

TEST_F(WeaponTest, SpecialGroupStepsSkipModesOfTheOtherKind) {
    Weapon* weapon = MakeWeapon("six_modes", 10);
    std::vector<uint32_t> visited{weapon->GetFireMode()};
    // A step moves on by the group size of 3 and wraps at six modes, so it goes from 0 to 3 and
    // back to 0 without stopping at the modes in between.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(weapon->NextFireMode());
        visited.push_back(weapon->GetFireMode());
    }
    EXPECT_EQ(visited, (std::vector<uint32_t>{0, 3, 0}));
    EXPECT_EQ(Client(weapon)->Count(Weapon_FireModeChanged), 2);
    // Mode 4 is special and alone in its kind: no other mode to go to.
    weapon->SetFireMode(4);
    EXPECT_FALSE(weapon->NextFireMode());
    EXPECT_EQ(weapon->GetFireMode(), 4u);
}

TEST_F(WeaponTest, ComponentDamageScalesTheWeaponAndAnnouncesEachChange) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    EXPECT_TRUE(weapon->AcceptsComponentDamage(26));
    EXPECT_TRUE(weapon->AcceptsComponentDamage(35));
    // Component numbers start at 26 for a weapon, so 25 is just below the range.
    EXPECT_FALSE(weapon->AcceptsComponentDamage(25));
    weapon->SetComponentDamage(Weapon::kComponentRefire, 1, 2.0f, false);
    EXPECT_EQ(weapon->GetRefireMultiplier(), 2.0f);
    // The factor multiplies the mode's refire time: 500 ms x 2.
    EXPECT_EQ(weapon->GetRefireDelay(), 1000u);
    weapon->SetComponentDamage(Weapon::kComponentReload, 1, 0.5f, true);
    // The undamaged reload time is 1.5 s, halved here by the factor 0.5.
    EXPECT_FLOAT_EQ(weapon->GetReloadTime(), 0.75f);
    EXPECT_TRUE(weapon->HasFlaggedComponentDamage());
    EXPECT_EQ(weapon->ScaleAndTruncateByComponent(10, Weapon::kComponentReload), 5);
    weapon->ClearComponentDamage(Weapon::kComponentRefire);
    EXPECT_EQ(weapon->GetRefireMultiplier(), 1.0f);
    // Two changes and one removal make three notices, so clearing a component is announced too.
    EXPECT_EQ(Client(weapon)->Count(Weapon_ComponentDamageChanged), 3);

    std::string reason;
    // The factor 1.0 scales nothing. It is the presence of damage on this component that takes the
    // weapon out of use.
    weapon->SetComponentDamage(Weapon::kComponentOffline, 1, 1.0f, false);
    EXPECT_FALSE(weapon->CanUse(nullptr, reason));
    EXPECT_EQ(reason, "@nouse_weaponoffline");
}

TEST_F(WeaponTest, StreamedRefireFactorsOutOfRangeKeepTheDelayWithin32Bits) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    // 500 ms times this factor does not fit into 32 bits, and converting an out-of-range float to
    // an unsigned integer is undefined in C++. The value therefore has to be limited before the
    // conversion, here to the maximum and below to 0.
    weapon->SetComponentDamage(Weapon::kComponentRefire, 1, 1e30f, false);
    EXPECT_EQ(weapon->GetRefireDelay(), UINT32_MAX);
    weapon->SetComponentDamage(Weapon::kComponentRefire, 1, -1e30f, false);
    EXPECT_EQ(weapon->GetRefireDelay(), 0u);
    // NaN makes every ordered comparison false, so it can slip through a plain minimum and maximum
    // check. It has to end as a delay of 0.
    weapon->SetComponentDamage(Weapon::kComponentRefire, 1, std::nanf(""), false);
    EXPECT_EQ(weapon->GetRefireDelay(), 0u);
}

TEST_F(WeaponTest, StateStreamRoundTripsAndAnnouncesDamagedComponentsInOrder) {
    Weapon* sent = MakeWeapon("rifle", 10);
    sent->SetFireMode(1);
    sent->AssignState(Weapon::kStateEmpty, true);
    // Component 34 is set before 27 so that the ascending order announced below cannot be mere
    // insertion order. Its factor 1.5 is what the copy later reports as its refire multiplier.
    sent->SetComponentDamage(34, 1, 1.5f, false);
    sent->SetComponentDamage(27, 2, 2.0f, true);
    BitStream stream(256);
    sent->WriteStateToStream(stream, true);

    Weapon* copy = MakeWeapon("rifle", 20);
    // The copy starts with damage that the sender lacks and is disabled. Reading must remove the
    // one and undo the other, not just add what the stream holds.
    copy->SetComponentDamage(30, 1, 1.0f, false);
    copy->SetEnabled(false, false);
    std::vector<int32_t> announced;
    // Installed after the setup, so the copy's own change to component 30 is not recorded.
    Client(copy)->onNotice = [&](GameObjectMessage* message) {
        if (message->mCode == Weapon_ComponentDamageChanged) {
            announced.push_back(
                static_cast<ComponentDamageStatusChangedMessage*>(message)->mComponent);
        }
    };
    // The second argument has to match the one used for writing. The two forms differ in the
    // enabled bit, and mixing them would shift everything read after it.
    copy->ReadStateFromStream(stream, true, false);
    // Equal positions prove that the reader consumed exactly the bits that were written.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
    EXPECT_EQ(copy->GetFireMode(), 1u);
    EXPECT_TRUE(copy->TestState(Weapon::kStateEmpty));
    EXPECT_TRUE(copy->IsEnabled());
    // 30 is in the list because it lost its damage; 27 and 34 are there because they gained it.
    EXPECT_EQ(announced, (std::vector<int32_t>{27, 30, 34}));
    EXPECT_FALSE(copy->IsComponentDamaged(30));
    EXPECT_EQ(copy->GetModifier(27), 2.0f);
    EXPECT_EQ(copy->GetRefireMultiplier(), 1.5f);

    // A stream without damage removes the set.
    sent->ClearComponentDamage(34);
    sent->ClearComponentDamage(27);
    BitStream none(256);
    sent->WriteStateToStream(none, false);
    // Disabled again, so that the enabled state checked at the end must come from the read.
    copy->SetEnabled(false, false);
    copy->ReadStateFromStream(none, false, false);
    EXPECT_FALSE(copy->HasComponentDamage());
    EXPECT_EQ(copy->GetRefireMultiplier(), 1.0f);
    // The plain form has no enabled bit: the weapon is enabled.
    EXPECT_TRUE(copy->IsEnabled());
}

TEST_F(WeaponTest, StreamFireModeOutsideTheListIsIgnoredAndLogged) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    BitStream stream(64);
    Weapon* other = MakeWeapon("rifle", 11);
    // The qualified call writes only the inventory part, bypassing the weapon's override. The
    // weapon's own bits follow by hand in the order the plain form is read: eight bits of mode,
    // then one bit each for empty and damage.
    other->InventoryObject::WriteStateToStream(stream, false);
    stream.WriteUInt32(7, 8);  // fire mode 7 of 3
    stream.WriteUInt32(0, 1);  // not empty
    stream.WriteUInt32(0, 1);  // no damage
    weapon->ReadStateFromStream(stream, false, false);
    EXPECT_EQ(weapon->GetFireMode(), 0u);
    EXPECT_EQ(Client(weapon)->Count(Weapon_FireModeChanged), 0);
    EXPECT_EQ(logs.log->CountContaining("has no fire mode 7"), 1);
}

TEST_F(WeaponTest, FiringStateTravelsAfterTheChildren) {
    Weapon* weapon = HeldWeapon("rifle", 10);
    weapon->StartFiring();
    BitStream stream(8);
    weapon->WriteStateAfterChildren(stream, false);
    Weapon* copy = MakeWeapon("rifle", 20);
    copy->ReadStateAfterChildren(stream, false, false);
    // The reader only notes that the sender was firing. It does not press the trigger on the copy,
    // which has neither ammunition nor a holder here.
    EXPECT_TRUE(copy->TestState(Weapon::kStateStreamFiring));
    EXPECT_FALSE(copy->IsFiring());
}

TEST_F(WeaponTest, ReloadPicksTheLeastFilledBoxOfTheWantedTypeInTheGrid) {
    GameObject* pack = manager.Create("holder", 50);
    Weapon* weapon = MakeWeapon("rifle", 10);
    weapon->AddChild(MakeBox("ammo_a", 11, 5), 0);
    pack->AddChild(weapon, 0);
    pack->AddChild(MakeBox("ammo_a", 51, 0), 10);  // empty: ignored
    pack->AddChild(MakeBox("ammo_a", 52, 40), 11);
    pack->AddChild(MakeBox("ammo_a", 53, 12), 12);
    pack->AddChild(MakeBox("ammo_b", 54, 3), 13);  // other type
    pack->AddChild(MakeBox("ammo_a", 55, 1), 30);  // outside the grid
    Ammunition* box = nullptr;
    // Both variables are filled by the search. They are set back before the second search, so a
    // result of the first cannot pass for a new one.
    uint32_t rounds = UINT32_MAX;
    ASSERT_TRUE(weapon->FindReloadAmmo(Weapon::kReloadSameType, box, rounds));
    // Of the filled ammo_a boxes in the grid, with 40 and 12 rounds, the smaller wins. The box in
    // slot 30 has fewer rounds but does not count, and neither does the box loaded in the weapon.
    EXPECT_EQ(box->GetGuid(), 53);
    EXPECT_EQ(rounds, 12u);
    // The other type: the next one in the list after the loaded one.
    box = nullptr;
    rounds = UINT32_MAX;
    ASSERT_TRUE(weapon->FindReloadAmmo(Weapon::kReloadOtherType, box, rounds));
    EXPECT_EQ(box->GetGuid(), 54);
    EXPECT_FALSE(weapon->CanReload(7));
}

TEST_F(WeaponTest, RangeFollowsTheProjectileAndTheDamagedLifespan) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    weapon->AddChild(MakeBox("ammo_a", 11, 5), 0);
    EXPECT_FLOAT_EQ(weapon->GetRange(), 200.0f);  // 2 s at 100
    EXPECT_FLOAT_EQ(weapon->GetProjectileInitialVelocity(), 100.0f);
    weapon->SetComponentDamage(Weapon::kComponentLifespan, 1, 0.5f, false);
    // Damage to the lifespan halves 2 s to 1 s, which at a speed of 100 gives 100. Setting the
    // damage updates the range without a separate call.
    EXPECT_FLOAT_EQ(weapon->GetRange(), 100.0f);
    manager.DestroyGameObject(weapon->GetAmmoBox(0), true);
    weapon->RecomputeRange();
    // With no box there is no projectile to measure, and the range falls back to 5.
    EXPECT_FLOAT_EQ(weapon->GetRange(), 5.0f);
}

TEST_F(WeaponTest, ConeOfZeroKeepsTheAimAndAConeDeflectsWithinItsAngle) {
    Weapon* weapon = MakeWeapon("rifle", 10);
    // A fixed seed makes the random draws below the same on every run.
    RandomFractionGenerator().Seed(0);
    const std::array<int32_t, 3> aim{0, 1000, 3000};
    // Turns three angles into a direction, the first row of the rotation matrix. Such rows have
    // length 1, so the dot product of two directions is the cosine of the angle between them.
    const auto forward = [](const std::array<int32_t, 3>& angles) {
        Matrix m;
        m.SetRotationAngles(angles[0], angles[1], angles[2]);
        return Vector3d(m.m[0][0], m.m[0][1], m.m[0][2]);
    };
    std::array<int32_t, 3> same = aim;
    weapon->ApplyConeOfFire(same);
    // The directions are compared, not the angles, because the aim passes through a conversion
    // that may round the integers. The shot spread case below is compared exactly.
    EXPECT_GT(forward(same).Dot(forward(aim)), 0.9999f);
    // No shot spread: nothing at all happens.
    std::array<int32_t, 3> untouched{7, 1000, 3000};
    weapon->ApplyShotSpread(untouched);
    EXPECT_EQ(untouched, (std::array<int32_t, 3>{7, 1000, 3000}));

    weapon->SetConeOfFire(10.0f);
    EXPECT_EQ(Client(weapon)->Count(Weapon_ConeOfFireChanged), 1);
    // The factor turns degrees into radians. The cosine of 10 degrees is about 0.985, and the
    // 0.001 allows for rounding at the edge of the cone.
    const float limit = std::cos(10.0f * 0.017453292f) - 0.001f;
    for (int i = 0; i < 50; ++i) {
        // Each draw starts from the original aim. The array is changed in place, so reusing it
        // would add up the deflections until they left the cone.
        std::array<int32_t, 3> shot = aim;
        weapon->ApplyConeOfFire(shot);
        EXPECT_GE(forward(shot).Dot(forward(aim)), limit);
    }
}

TEST_F(WeaponTest, GuidedProjectileBlocksFiringUntilItIsGone) {
    Weapon* weapon = HeldWeapon("rifle", 10);
    GameObject* missile = manager.Create("a", 60);
    weapon->LinkGuidedProjectile(missile);
    EXPECT_TRUE(weapon->HasGuidedProjectile());
    weapon->StartFiring();
    EXPECT_FALSE(weapon->UpdateFiring());
    // Deletion of the projectile always drops the link.
    manager.DestroyGameObject(missile, true);
    manager.ProcessFrame();
    EXPECT_FALSE(weapon->HasGuidedProjectile());
    EXPECT_EQ(weapon->GetGuidedProjectile(), nullptr);
    // The trigger has been held since before the projectile was destroyed, so firing resumes
    // without a new press.
    EXPECT_TRUE(weapon->UpdateFiring());
}

TEST_F(WeaponTest, PutAwayStopsFiringAndSaysSo) {
    Weapon* weapon = HeldWeapon("rifle", 10);
    weapon->StartFiring();
    weapon->PostEvent(Weapon::kEventPutAway, 0, 0);
    EXPECT_FALSE(weapon->IsFiring());
    // One notice comes from pressing the trigger and one from the stop that putting the weapon
    // away causes.
    EXPECT_EQ(Client(weapon)->Count(Weapon_FiringChanged), 2);
    EXPECT_EQ(Client(weapon)->Count(Weapon_PutAway), 1);
}

TEST_F(WeaponTest, AvatarOwnersSkipFireModesTheyAreNotCertifiedFor) {
    Weapon* weapon = MakeWeapon("certified", 10);
    auto* avatar = static_cast<Avatar*>(manager.Create("avatar", 30));
    ASSERT_NE(avatar, nullptr);
    avatar->AddChild(weapon, 0);
    ASSERT_EQ(weapon->GetParent(), avatar);
    // The new avatar holds no heavy_assault certification, which mode 1 requires. Mode 2 has only
    // a stamina cost, and that does not count against it here.
    EXPECT_FALSE(weapon->IsFireModeUsable(1));
    EXPECT_TRUE(weapon->IsFireModeUsable(2));
    EXPECT_TRUE(weapon->NextFireMode());
    EXPECT_EQ(weapon->GetFireMode(), 2u);
    // SetFireMode does not ask about certifications, so the weapon can sit in a mode its owner may
    // not use. SelectUsableFireMode then has something to correct.
    weapon->SetFireMode(1);
    EXPECT_TRUE(weapon->SelectUsableFireMode());
    EXPECT_EQ(weapon->GetFireMode(), 2u);
    // The owner check after a lost award moves off the mode the same way.
    weapon->SetFireMode(1);
    weapon->ValidateForOwner(false);
    EXPECT_EQ(weapon->GetFireMode(), 2u);
    // Stamina: the mode needs 10.
    avatar->SetStamina(5.0f);
    EXPECT_FALSE(weapon->HasStaminaToFire());
    // 9.95 is enough for a cost of 10, so the check allows a small shortfall, while 5 is clearly
    // too little.
    avatar->SetStamina(9.95f);
    EXPECT_TRUE(weapon->HasStaminaToFire());
}

TEST_F(WeaponTest, OwnerValidationResetsDeployableSelections) {
    Weapon* weapon = MakeWeapon("certified", 10);
    weapon->AddChild(MakeBox("ammo_b", 11, 9), 0);
    auto* avatar = static_cast<Avatar*>(manager.Create("avatar", 30));
    avatar->AddChild(weapon, 0);
    EXPECT_TRUE(weapon->RequiresCertification(InternName("heavy_assault")));
    EXPECT_FALSE(weapon->RequiresCertification(InternName("ce_advanced")));
    // With fire-mode states the boxes are left alone and the selections reset.
    ASSERT_TRUE(weapon->SetDeployableSelection(0, 1));
    // The same call replaces the box of a "swapper", which does not use fire-mode states. Here it
    // only sets the selection back from 1 to 0.
    weapon->ValidateForOwner(true);
    EXPECT_EQ(weapon->GetDeployableSelection(0), 0u);
    EXPECT_EQ(weapon->GetAmmoBox(0)->GetClassName(), InternName("ammo_b"));
}

TEST_F(WeaponTest, DeployableSelectionWalksTheAmmunitionList) {
    Weapon* weapon = MakeWeapon("certified", 10);
    // The weapon has no box, so the answer comes from the selection, which starts at the first
    // listed type. With two types the second step wraps back to it.
    EXPECT_EQ(weapon->GetCurrentAmmoType(0), InternName("ammo_a"));
    weapon->NextDeployableType(0);
    EXPECT_EQ(weapon->GetCurrentAmmoType(0), InternName("ammo_b"));
    weapon->NextDeployableType(0);
    EXPECT_EQ(weapon->GetCurrentAmmoType(0), InternName("ammo_a"));
    // A single-type mode answers its deployed weapon; a missing mode nothing.
    EXPECT_EQ(weapon->GetCurrentAmmoType(9), StringRef::EmptyName());
    EXPECT_FALSE(weapon->SetDeployableSelection(9, 0));
    Weapon* rifle = MakeWeapon("rifle", 20);
    // "rifle" also lists two types in mode 0, so the index would fit. It does not use fire-mode
    // states, and the selection is refused.
    EXPECT_FALSE(rifle->SetDeployableSelection(0, 1));
}

TEST_F(WeaponTest, UseNeedsCombatOrANoPvpItem) {
    Weapon* weapon = HeldWeapon("rifle", 10);
    std::string reason;
    EXPECT_TRUE(weapon->CanUse(nullptr, reason));
    manager.SetCombatAllowed(false);
    EXPECT_FALSE(weapon->CanUse(nullptr, reason));
    EXPECT_EQ(reason, "@nouse_nopvp");
    manager.SetCombatAllowed(true);
    // This flag sits on the holder and not on the weapon, and it blocks use even though combat is
    // allowed again.
    holder->AssignFlag(GameObject::kFlag12, true);
    EXPECT_FALSE(weapon->CanUse(nullptr, reason));
    weapon->SetEnabled(false, true);
    EXPECT_EQ(Client(weapon)->Count(Weapon_EnabledChanged), 1);
    // Cleared because the text of an earlier refusal may still be in it. A disabled weapon refuses
    // without giving a reason.
    reason.clear();
    EXPECT_FALSE(weapon->CanUse(nullptr, reason));
    EXPECT_TRUE(reason.empty());
}

TEST_F(WeaponTest, BlockedWeaponReportsCannotFireOncePerPress) {
    Weapon* weapon = HeldWeapon("burster", 50);
    // The box holds 50 rounds, so the refusal comes from the flag and not from an empty weapon.
    // Ten updates follow, but only one report.
    weapon->AssignFlag(GameObject::kFlag11, true);
    weapon->StartFiring();
    RunFrames(weapon, 100, 10);
    EXPECT_EQ(Client(weapon)->Count(Weapon_CannotFire), 1);
    EXPECT_EQ(Client(weapon)->Count(Weapon_Fired), 0);
}

TEST_F(WeaponTest, OwnerWithoutTheCertificationGetsStandardAmmunitionBack) {
    Weapon* weapon = MakeWeapon("swapper", 10);
    Ammunition* special = MakeBox("ammo_b", 11, 9);
    weapon->AddChild(special, 0);
    auto* avatar = static_cast<Avatar*>(manager.Create("avatar", 30));
    avatar->AddChild(weapon, 0);
    weapon->ValidateForOwner(false);
    // With false the check leaves the loaded box alone. Only the call with true swaps the
    // ammunition of an owner who lacks the certification.
    EXPECT_EQ(weapon->GetAmmoBox(0), special);
    weapon->ValidateForOwner(true);
    Ammunition* box = weapon->GetAmmoBox(0);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box, special);
    EXPECT_EQ(box->GetClassName(), InternName("ammo_a"));
    // The replacement comes empty, so the 9 special rounds are not turned into standard ones.
    EXPECT_EQ(box->GetQuantity(), 0);
    EXPECT_TRUE(special->IsBeingDestroyed());
}

TEST_F(WeaponTest, AvatarDrivesItsWeaponsThroughTheWeaponOperations) {
    Weapon* weapon = MakeWeapon("swapper", 10);
    Ammunition* special = MakeBox("ammo_b", 11, 9);
    weapon->AddChild(special, 0);
    auto* avatar = static_cast<Avatar*>(manager.Create("avatar", 30));
    avatar->AddChild(weapon, 0);
    // The avatar passes the check on to the weapon it holds, with the same outcome as calling
    // ValidateForOwner(true) directly.
    avatar->ValidateWeapons(1);
    ASSERT_NE(weapon->GetAmmoBox(0), nullptr);
    EXPECT_EQ(weapon->GetAmmoBox(0)->GetClassName(), InternName("ammo_a"));
    EXPECT_FLOAT_EQ(avatar->GetReloadTime(weapon), weapon->GetReloadTime());
}

TEST_F(WeaponTest, DetonatingTheGuidedProjectileDropsTheLink) {
    Weapon* weapon = HeldWeapon("rifle", 10);
    GameObject* missile = manager.Create("a", 60);
    weapon->LinkGuidedProjectile(missile);
    weapon->DetonateGuidedProjectile();
    EXPECT_FALSE(weapon->HasGuidedProjectile());
    EXPECT_EQ(weapon->GetGuidedProjectile(), nullptr);
    // Linking also subscribes the weapon to the projectile. A subscription left behind would go on
    // reporting an object the weapon no longer tracks.
    for (const GameObjectSubscription& subscription : weapon->GetSubscriptions()) {
        EXPECT_NE(subscription.object, missile);
    }
}

TEST_F(WeaponTest, DetonationReachesALinkedProjectile) {
    Weapon* weapon = HeldWeapon("rifle", 10);
    GameObject* object = manager.Create("bullet", 61);
    ASSERT_NE(object, nullptr);
    // ASSERT ends the test on a mismatch, so the cast below runs only on a real projectile.
    ASSERT_TRUE(object->IsKindOf(Projectile::kTypeId));
    auto* projectile = static_cast<Projectile*>(object);
    weapon->LinkGuidedProjectile(projectile);
    weapon->DetonateGuidedProjectile();
    EXPECT_TRUE(projectile->TestProjectileFlag(Projectile::kFlagDetonated));
    EXPECT_FALSE(weapon->HasGuidedProjectile());
}

}  // namespace
