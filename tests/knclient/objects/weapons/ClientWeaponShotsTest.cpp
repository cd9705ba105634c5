// The client weapon's meshes and the shot display: fire-mesh ranges, model
// bits, reload animations, muzzle keys, fire sounds, recoil, beam flags and
// the session's shot through its client-object seam.
#include <gtest/gtest.h>

#include "WeaponTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"

namespace {

using weapontest::Gun;

// Drives client weapons built from small in-memory records and checks what each shot puts on show.
// A test makes a weapon, usually in a soldier's hands, empties the deferred command queue, fires
// with ShowShot or a notice, then reads the queue back as effect keys and sounds. Because the
// queue gathers everything since its last Reset, it has to be reset before each step whose output
// is compared exactly. Other tests skip the queue and read weapon state directly, such as the
// recoil offset, model bits or beam flags.
class ClientWeaponShotsTest : public weapontest::WeaponFixture {
protected:
    // Each record carries just the keys its tests read. "gun" and "pitched" differ by the playback
    // rate alone, so a difference in their sounds comes from that key. "beamer" accepts
    // "inside_rounds", whose projectile "inside_shot" sets bfm_travel_inside_shield; the beam test
    // depends on that chain of three names staying in step.
    ClientWeaponShotsTest()
        : WeaponFixture({
              Gun("gun", {{"clientfiremode0_muzzle0", "Bip01_Head"},
                          {"clientfiremode0_fire_sound", "gun_shot.wav 0.8 200"}}),
              Gun("pitched", {{"clientfiremode0_muzzle0", "Bip01_Head"},
                              {"clientfiremode0_fire_sound", "gun_shot.wav 0.8 200"},
                              {"clientfiremode0_fire_sound_playback_rate", "1.01"}}),
              Gun("knife", {{"is_a_knife", "true"},
                            {"animationtype", "sword"},
                            {"firemode1_ammopershot", "1"},
                            {"clientfiremode0_muzzle0", "Bip01_Head"},
                            {"clientfiremode0_muzzle1", "Bip01_Spine"},
                            {"clientfiremode1_muzzle0", "Bip01_Head"}}),
              Gun("kicker", {{"clientfiremode0_recoils", "true"},
                             {"clientfiremode0_recoilbone", "Bip01_Spine"},
                             {"clientfiremode0_recoiltime", "0.5"},
                             {"clientfiremode0_recoildistance", "0.1"}}),
              Gun("mortar", {{"firemode0_fire_delay", "500"},
                             {"clientfiremode0_delay_fire_fx", "true"},
                             {"clientfiremode0_muzzle0", "Bip01_Head"},
                             {"clientfiremode0_fire_sound", "mortar.wav 1 300"},
                             {"clientfiremode0_sound_delayedfire", "mortar_warn.wav 1 100"}}),
              Gun("zuhev_comet", {}),
              Gun("zuhev_quasar", {}),
              Gun("zuhev_starfire", {}),
              Gun("pistol", {{"animationtype", "pistol"}}),
              Gun("rifle", {{"animationtype", "rifle"}}),
              Gun("low", {{"animationtype", "low"}}),
              Gun("chaingun", {{"animationtype", "chaingun"}}),
              Gun("sword", {{"animationtype", "sword"}}),
              Gun("beamer", {{"firemode0_ammo_types", "inside_rounds grenades"},
                             {"firemode0_ammo_max", "30"}}),
              {"inside_rounds", {{"type", "ammunition"}, {"projectile", "inside_shot"}}},
              {"inside_shot",
               {{"type", "projectile"},
                {"initial_velocity", "10"},
                {"lifespan", "10"},
                {"bfm_travel_inside_shield", "true"}}},
          }) {}
};

TEST_F(ClientWeaponShotsTest, EveryWeaponIsTickedFromItsMaking) {
    // Held or lying about, its fire steps need its Update every frame (an
    // item's own rule would tick it only with physics).
    Avatar* soldier = Soldier(30, true);
    ASSERT_NE(soldier, nullptr);
    // The first weapon has a holder and the second has none, so neither flag may depend on being
    // carried.
    for (ClientWeapon* weapon : {MakeWeapon("gun", 41, soldier), MakeWeapon("rifle", 42)}) {
        ASSERT_NE(weapon, nullptr);
        EXPECT_TRUE(weapon->IsAlwaysTicked());
        EXPECT_TRUE(weapon->TestFlag(ClientObjectFlags::kClockRegistered));
    }
}

// The knife has two fire modes but one animation system, so there is no second mesh to move on to.
// Both modes must therefore give a count sum of 0 and a mesh index of 0.
TEST_F(ClientWeaponShotsTest, OneMeshPutsEveryFireMeshOnMeshZero) {
    ClientWeapon* knife = MakeWeapon("knife", 40);
    ASSERT_NE(knife, nullptr);
    ASSERT_EQ(knife->GetWeapon()->GetFireModeCount(), 2u);
    ASSERT_EQ(knife->GetAnimationSystemCount(), 1u);
    for (int32_t mode : {0, 1}) {
        knife->GetWeapon()->SetFireMode(static_cast<uint32_t>(mode));
        EXPECT_EQ(knife->SumFireMeshCounts(mode), 0);
        EXPECT_EQ(knife->GetFireMeshIndex(mode), 0);
        EXPECT_EQ(knife->GetFireMeshRange(), (std::pair<size_t, size_t>{0, 1}));
    }
    // Past the fire modes, and an entry for a mode that is not there.
    EXPECT_EQ(knife->GetFireMeshIndex(2), 0);
    // The knife has modes 0 and 1, so an entry for mode 5 matches nothing it owns. Asking for mode
    // 2 must still fall back to mesh 0 and not pick up the stored 2.
    knife->SetFireMeshEntry(5, 2);
    EXPECT_EQ(knife->GetFireMeshIndex(2), 0);
}

TEST_F(ClientWeaponShotsTest, ModelNamesSetTheirOwnBitOnly) {
    const struct {
        const char* type;
        uint32_t bit;
    } cases[] = {{"zuhev_comet", ClientWeapon::kModelComet},
                 {"zuhev_quasar", ClientWeapon::kModelQuasar},
                 {"zuhev_starfire", ClientWeapon::kModelStarfire}};
    uint16_t guid = 41;
    // Three weapons are each tested against three bits, nine checks in all, so a name that sets a
    // neighbour's bit fails as surely as one that sets none.
    for (const auto& c : cases) {
        ClientWeapon* weapon = MakeWeapon(c.type, guid++);
        ASSERT_NE(weapon, nullptr);
        for (uint32_t bit : {ClientWeapon::kModelComet, ClientWeapon::kModelQuasar,
                             ClientWeapon::kModelStarfire}) {
            EXPECT_EQ(weapon->TestWeaponFlag(bit), bit == c.bit) << c.type << " bit " << bit;
        }
    }
}

// "gun" has no animationtype and still expects 219, the same as "pistol" and "sword", which pins
// the default. "low" and "chaingun" share 255, and only "rifle" gives 183.
TEST_F(ClientWeaponShotsTest, TheReloadAnimationFollowsTheGrip) {
    const struct {
        const char* type;
        int32_t animation;
    } cases[] = {{"pistol", 219},   {"rifle", 183}, {"low", 255},
                 {"chaingun", 255}, {"sword", 219}, {"gun", 219}};
    uint16_t guid = 50;
    for (const auto& c : cases) {
        ClientWeapon* weapon = MakeWeapon(c.type, guid++);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->GetAvatarReloadAnimation(), c.animation) << c.type;
    }
}

// Key zero is the trigger "fire1" and key two is "fire3". The knife declares two muzzles for mode
// 0, so the shot counter is advanced between two shots to prove that it does not move the key on:
// both must give "fire1". After the switch to mode 1 a single shot gives "fire3".
TEST_F(ClientWeaponShotsTest, AKnifeFlashesKeyZeroInModeZeroAndKeyTwoOtherwise) {
    Avatar* soldier = Soldier(60, false);
    ClientWeapon* knife = MakeWeapon("knife", 61, soldier);
    ASSERT_NE(knife, nullptr);
    // Making the weapon may queue commands of its own; the reset leaves only those of the shots
    // below.
    queue.Reset();
    knife->ShowShot();
    knife->AdvanceShotCounter();
    knife->ShowShot();
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"fire1", "eject", "fire1", "eject"}));
    queue.Reset();
    knife->GetWeapon()->SetFireMode(1);
    knife->ShowShot();
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"fire3", "eject"}));
    // Out of view nothing flashes, but the weapon is still heard.
    queue.Reset();
    // The flag is cleared on the holder's client object, not on the knife, so the weapon has to
    // look at who carries it before it flashes.
    Client(soldier)->SetFlag(ClientObjectFlags::kDrawn, false);
    knife->ShowShot();
    EXPECT_TRUE(Triggers().empty());
}

// The sound property holds name, volume and range in that order: "gun_shot.wav 0.8 200" must
// arrive as volume 0.8 and range 200. Without a playback rate the request is explicit and carries
// a minimum distance of 0.075 of the range, here 0.075 * 200 = 15. With a rate of 1.01 it becomes
// the attenuated kind and carries the rate as its pitch.
TEST_F(ClientWeaponShotsTest, ThePlaybackRateChoosesTheKindOfFireSound) {
    Avatar* soldier = Soldier(70, false);
    const struct {
        const char* type;
        int32_t kind;
        float pitch;
        float minDistance;
    } cases[] = {{"gun", SoundRequest::kExplicit, 1.0f, 0.075f * 200.0f},
                 {"pitched", SoundRequest::kAttenuatedWithPitch, 1.01f, -1.0f}};
    uint16_t guid = 71;
    for (const auto& c : cases) {
        ClientWeapon* weapon = MakeWeapon(c.type, guid++, soldier);
        ASSERT_NE(weapon, nullptr);
        queue.Reset();
        weapon->ShowShot();
        ASSERT_EQ(queue.GetSoundCount(), 1u) << c.type;
        const SoundRequest& sound = queue.GetSound(0);
        EXPECT_EQ(sound.kind, c.kind) << c.type;
        EXPECT_STREQ(sound.name.c_str(), "gun_shot.wav");
        EXPECT_FLOAT_EQ(sound.range, 200.0f);
        EXPECT_FLOAT_EQ(sound.volume, 0.8f);
        // Only the field that belongs to the request's kind is compared. The -1 in the "pitched"
        // row and the pitch of 1 in the "gun" row are fillers that are never read.
        if (c.kind == SoundRequest::kExplicit) {
            EXPECT_FLOAT_EQ(sound.minDistance, c.minDistance);
        } else {
            EXPECT_FLOAT_EQ(sound.pitch, c.pitch);
        }
    }
}

TEST_F(ClientWeaponShotsTest, RecoilGoesOutForHalfTheTimeAndBackForTheOtherHalf) {
    ClientWeapon* kicker = MakeWeapon("kicker", 80);
    ASSERT_NE(kicker, nullptr);
    const int32_t slide =
        Engine().GetBoneIndex(kicker->GetMeshSequence(0), InternName("Bip01_Spine"));
    // An index of at least 1 proves that the mesh has the bone and keeps the comparison below from
    // matching a recoil bone that was left at zero.
    ASSERT_GE(slide, 1);
    kicker->ShowShot();
    EXPECT_EQ(kicker->GetRecoilBone(), slide);
    EXPECT_FLOAT_EQ(kicker->GetRecoilSpeed(), 0.4f);
    ASSERT_TRUE(kicker->TestWeaponFlag(ClientWeapon::kRecoiling));
    kicker->UpdateRecoil(0.25f);
    EXPECT_FLOAT_EQ(kicker->GetRecoilOffset(), 0.1f);
    EXPECT_TRUE(kicker->TestWeaponFlag(ClientWeapon::kRecoiling));
    kicker->UpdateRecoil(0.25f);
    EXPECT_FLOAT_EQ(kicker->GetRecoilOffset(), 0.0f);
    EXPECT_FALSE(kicker->TestWeaponFlag(ClientWeapon::kRecoiling));
    // Further updates leave the bone alone.
    kicker->UpdateRecoil(0.25f);
    EXPECT_FLOAT_EQ(kicker->GetRecoilOffset(), 0.0f);
}

// The first-person view's beam leaves the shield zones out of its
// collision flags only when the loaded rounds' projectile type travels
// inside shields; without rounds it keeps them.
TEST_F(ClientWeaponShotsTest, TheFirstPersonBeamTravelsInsideShieldsWithRoundsThatDo) {
    Avatar* soldier = Soldier(170, true);
    const struct {
        const char* ammo;  // null: unloaded
        bool inside;
    } cases[] = {{nullptr, false}, {"grenades", false}, {"inside_rounds", true}};
    // Weapons and rounds draw from the same counter, since each object needs its own guid: the
    // unloaded weapon takes 171, the next weapon and its grenades 172 and 173, the last pair 174
    // and 175.
    uint16_t guid = 171;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ammo != nullptr ? c.ammo : "unloaded");
        ClientWeapon* weapon = MakeWeapon("beamer", guid++, soldier);
        ASSERT_NE(weapon, nullptr);
        if (c.ammo != nullptr) {
            Load(*weapon, c.ammo, guid++);
        }
        FirstPersonWeapon out;
        // The field starts as the opposite of the expected answer, so a call that returns true
        // without writing it fails in every row.
        out.beamTravelsInsideShields = !c.inside;
        ASSERT_TRUE(weapon->DescribeFirstPersonWeapon(*soldier, out));
        EXPECT_EQ(out.beamTravelsInsideShields, c.inside);
    }
}

// Empire 0 loses 0x800000 and empire 1 loses 0x1000000, while empire 3 keeps all three empire bits
// because none of them is its own. A projectile that travels inside shields also drops 0x4000000
// and 0x20000000. One that permeates shields gives 0 whatever else would apply. No projectile at
// all must give the same flags as a plain one.
TEST_F(ClientWeaponShotsTest, BeamCollisionFlagsLeaveOutTheHoldersEmpire) {
    ProjectileProperties plain;
    ProjectileProperties inside;
    ASSERT_TRUE(inside.SetProperty(InternName("bfm_travel_inside_shield"), "true"));
    ProjectileProperties permeating;
    ASSERT_TRUE(permeating.SetProperty(InternName("bfm_permeate_shield"), "true"));
    const struct {
        int32_t empire;
        const ProjectileProperties* projectile;
        uint32_t flags;
    } cases[] = {
        {1, nullptr, 0x800000u | 0x2000000u | 0x4000000u | 0x20000000u},
        {1, &plain, 0x800000u | 0x2000000u | 0x4000000u | 0x20000000u},
        {0, &plain, 0x1000000u | 0x2000000u | 0x4000000u | 0x20000000u},
        {3, &inside, 0x800000u | 0x1000000u | 0x2000000u},
        {2, &permeating, 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClientWeapon::BeamCollisionFlags(c.empire, c.projectile), c.flags)
            << "empire " << c.empire;
    }
}

// A delayed shot reaches the weapon twice: first as the shared weapon's notice, then from the
// session through the link. The mortar names a different sound for each, so the sound list shows
// which path ran.
TEST_F(ClientWeaponShotsTest, TheSessionsDelayedShotReachesTheShotDisplay) {
    ClientObjectLink link;
    // The session reaches the client weapon through this pointer, so the link has to be in place
    // before OnLocalWeaponFired is called.
    game->SetClientObjects(&link);
    Avatar* player = Soldier(90, true);
    ClientWeapon* mortar = MakeWeapon("mortar", 91, player);
    ASSERT_NE(mortar, nullptr);
    // The shared weapon's own shot notice only warns of a delayed shot.
    queue.Reset();
    Weapon::FireMessage fired(mortar->GetWeapon(), 1.0f);
    mortar->Notify(&fired);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"mortar_warn.wav"}));
    EXPECT_TRUE(Triggers().empty());
    // The session fires it once the delay has run: the shot shows.
    queue.Reset();
    game->Fire().OnLocalWeaponFired(*mortar->GetWeapon(), 1.0f, true);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"mortar.wav"}));
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"fire1", "eject"}));
    EXPECT_TRUE(mortar->TestWeaponFlag(ClientWeapon::kDelayedFire));
    // A plain shot showed with its notice; the seam shows nothing twice.
    queue.Reset();
    // The link is called directly here for a shot that is not delayed. Such a shot is already
    // displayed by its notice, so a sound at this point would be a second one for the same shot.
    link.WeaponOf(*mortar->GetWeapon()).FireWeapon(1.0f, true, false);
    EXPECT_TRUE(Sounds().empty());
    // The link is a local of this test, so the fixture's own object goes back before the link is
    // destroyed and the game is left pointing at it.
    game->SetClientObjects(&clientObjects);
}

}  // namespace
