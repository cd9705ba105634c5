// The soldier's body following his weapon and his death: the fire
// animation of each shot of the held weapon, the knife's swing, the death
// animation, the collision shape for suit and stance, and the holstered
// items a seat hides.
#include <memory>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "core/GameClock.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

using avatartest::AvatarFixture;
using avatartest::UpstreamCapture;
using Choice = AvatarArms::FireAnimationChoice;
using Input = AvatarArms::FireAnimationInput;

// Checks the choice as a pure function of its input, with no soldier or weapon built. An index of
// -1 means that no animation is shown, and armsOnly marks the choices that leave the legs to the
// movement.
TEST(AvatarFireAnimationTable, SuitStanceGripAndShotCountChooseTheAnimation) {
    struct Row {
        const char* what;
        Input in;
        int32_t index;
        bool armsOnly;
    };
    // In the first mode the parity of the shot count picks the swing: standing, 2 gives 265 and 3
    // gives 264. The second mode ignores parity and has one animation each for standing, moving
    // and crouching.
    auto knife = [](bool crouched, bool moving, bool second, uint32_t shots) {
        Input in;
        in.knife = true;
        in.crouched = crouched;
        in.moving = moving;
        in.knifeSecondMode = second;
        in.shots = shots;
        return in;
    };
    // Fields not set here keep the defaults of Input, so a row built this way is neither a knife,
    // a grenade nor a heavy suit. The shot count matters to the sword alone among these grips: a
    // count of 5 leaves 2 when divided by 3, the third swing.
    auto grip = [](int32_t g, bool crouched, bool moving, uint32_t shots) {
        Input in;
        in.grip = g;
        in.crouched = crouched;
        in.moving = moving;
        in.shots = shots;
        return in;
    };
    // The grip is set to the rifle's on purpose: the expected 149 instead of the rifle's 184 shows
    // that the suit is decided before the grip.
    Input heavy;
    heavy.heavy = true;
    heavy.grip = 2;
    Input anchored = heavy;
    anchored.anchored = true;
    // Copies the heavy input and changes the arm and the anchoring. Anchoring outranks the arm, so
    // arm 1 gives 290 when free but 285 when anchored, and an arm number outside 1 to 3 falls back
    // to the suit's plain 149.
    auto arm = [&heavy](int32_t which, bool anchoredArm) {
        Input in = heavy;
        in.heavyArm = which;
        in.anchored = anchoredArm;
        return in;
    };
    Input grenade;
    grenade.grenade = true;
    Input crouchedGrenade = grenade;
    crouchedGrenade.crouched = true;
    const Row rows[] = {
        {"standing knife, even shot", knife(false, false, false, 2), 265, false},
        {"standing knife, odd shot", knife(false, false, false, 3), 264, false},
        {"running knife, even shot (arms)", knife(false, true, false, 4), 271, true},
        {"knife's second mode standing", knife(false, false, true, 1), 266, false},
        {"knife's second mode moving", knife(false, true, true, 1), 272, true},
        {"crouched knife, odd", knife(true, false, false, 1), 267, false},
        {"crouched knife, even", knife(true, false, false, 2), 268, false},
        {"crouched knife, second mode", knife(true, false, true, 2), 269, false},
        {"pistol", grip(1, false, false, 0), 220, false},
        {"crouched pistol", grip(1, true, false, 0), 221, false},
        {"rifle", grip(2, false, false, 0), 184, false},
        {"crouched rifle", grip(2, true, false, 0), 185, false},
        {"heavy weapon", grip(3, false, false, 0), 256, false},
        {"crouched heavy weapon: none", grip(3, true, false, 0), -1, false},
        {"sword, third swing", grip(5, false, false, 5), 402, false},
        {"crouched sword", grip(5, true, false, 4), 404, false},
        {"sword on the run (arms)", grip(5, false, true, 3), 406, true},
        {"bare hands: none", grip(0, false, false, 0), -1, false},
        {"grenade (arms)", grenade, 278, true},
        {"crouched grenade (arms)", crouchedGrenade, 280, true},
        {"heavy suit", heavy, 149, false},
        {"anchored heavy suit", anchored, 285, false},
        {"heavy suit's comet arm", arm(1, false), 290, false},
        {"heavy suit's quasar arm", arm(2, false), 291, false},
        {"heavy suit's starfire arm", arm(3, false), 292, false},
        {"anchored comet arm", arm(1, true), 285, false},
        {"unknown arm weapon", arm(4, false), 149, false},
    };
    for (const Row& row : rows) {
        const Choice choice = AvatarArms::ChooseFireAnimation(row.in);
        EXPECT_EQ(choice.index, row.index) << row.what;
        EXPECT_EQ(choice.armsOnly, row.armsOnly) << row.what;
        // The expected value is worked out from the row instead of being stored in it: the fire
        // rate sets the pace for grip 5 alone, and not in the heavy suit.
        EXPECT_EQ(choice.usesFireRate, row.in.grip == 5 && !row.in.heavy) << row.what;
    }
}

// The index is the first animation of a group plus the random number modulo the group's size. The
// heavy weapon group starts at 338 with five variants, so 9 mod 5 = 4 gives 342, and grip 4 shares
// that group, where 5 mod 5 = 0 gives 338.
TEST(AvatarDeathTables, TheDeathAnimationFollowsSuitGripAndStance) {
    struct Row {
        int32_t exosuit, empire;
        bool anchored, crouched;
        int32_t grip;
        uint32_t random;
        int32_t index;
    };
    const Row rows[] = {
        {0, 0, false, false, 0, 0, 308},  // death01_base
        {0, 0, false, true, 0, 4, 317},   // crouched, last variant
        {1, 1, false, false, 1, 2, 320},  // pistol
        {4, 2, false, true, 2, 0, 333},   // death01_rifle_couch
        {0, 0, false, false, 3, 9, 342},  // heavy weapon, 9 mod 5
        {0, 0, false, false, 4, 5, 338},
        {2, 0, false, false, 2, 5, 310},  // AU heavy suit: three variants
        {2, 1, false, false, 2, 5, 309},  // other empires: two
        {2, 1, true, true, 2, 8, 350},    // death01_lockdown + 2
    };
    // Empire matters in the heavy suit when standing free: the same random 5 gives 308 + 5 mod 3 =
    // 310 for empire 0 but 308 + 5 mod 2 = 309 for empire 1. Anchored, the stance and the grip
    // give way to the lockdown group, where 8 mod 3 = 2 gives 350.
    for (const Row& row : rows) {
        EXPECT_EQ(AvatarBody::DeathAnimationIndex(row.exosuit, row.empire, row.anchored,
                                                  row.crouched, row.grip, row.random),
                  row.index)
            << row.index;
    }
    // Ties a number used in the table to its name, so that a shifted animation list is noticed
    // even if the index arithmetic still agrees with itself.
    EXPECT_STREQ(AvatarBody::GetAnimationName(333).c_str(), "death01_rifle_couch");
}

// Death is decided first: the last row is also heavy and crouched, yet it gets the flat shape at
// full scale. Crouching leaves radius and height alone and lowers the scale to 0.65, in either
// suit.
TEST(AvatarDeathTables, TheCollisionShapeFollowsSuitStanceAndDeath) {
    struct Row {
        bool dead, heavy, crouched;
        float radius, height, scale;
    } rows[] = {
        {false, false, false, 0.4f, 0.85f, 1.0f}, {false, false, true, 0.4f, 0.85f, 0.65f},
        {false, true, true, 0.6f, 1.0f, 0.65f},   {false, true, false, 0.6f, 1.0f, 1.0f},
        {true, true, true, 1.0f, 0.2f, 1.0f},
    };
    for (const Row& row : rows) {
        const auto shape = AvatarBody::CollisionShapeFor(row.dead, row.heavy, row.crouched);
        EXPECT_FLOAT_EQ(shape.radius, row.radius);
        EXPECT_FLOAT_EQ(shape.height, row.height);
        EXPECT_FLOAT_EQ(shape.scale, row.scale);
    }
}

std::vector<gametest::ObjectRecord> WeaponBodyRecords() {
    // Records come in near-identical pairs so that a test can blame one property: dual_rifle and
    // dual_supply differ in the endless reserve, rifle_gun and slow_rifle in the animation delay.
    // The reload time of 1.5 is what the tests wait out as 1500 ms. The vehicle's seats are
    // numbered from 1 here but mounted by an index from 0.
    return {{"ammo_a", {{"type", "ammunition"}, {"projectile", "bullet"}}},
            {"ammo_b", {{"type", "ammunition"}, {"projectile", "bullet"}}},
            // Loads either kind; the second never runs out of either.
            {"dual_rifle",
             {{"type", "weapon"},
              {"animationtype", "rifle"},
              {"firemode0_reloadtime", "1.5"},
              {"firemode0_ammo_types", "ammo_a ammo_b"},
              {"firemode0_ammo_max", "30"}}},
            {"dual_supply",
             {{"type", "weapon"},
              {"animationtype", "rifle"},
              {"hasinfinitereserveammo", "true"},
              {"firemode0_reloadtime", "1.5"},
              {"firemode0_ammo_types", "ammo_a ammo_b"},
              {"firemode0_ammo_max", "30"}}},
            // Places either kind of what it lays.
            {"dual_placer",
             {{"type", "weapon"},
              {"deployable", "true"},
              {"hasinfinitereserveammo", "true"},
              {"firemode0_reloadtime", "1.5"},
              {"firemode0_ammo_types", "ammo_a ammo_b"},
              {"firemode0_ammo_max", "30"}}},
            // A remote electronics kit, and one of the alternate kind.
            {"rek_tool", {{"type", "rek"}}},
            {"rek_alt", {{"type", "rek"}, {"alternate_weapon_type", "true"}}},
            {"rifle_gun",
             {{"type", "weapon"},
              {"animationtype", "rifle"},
              {"firemode0_ammo_types", "ammo_a"},
              {"firemode0_ammo_max", "30"}}},
            // Its holder's body follows each shot 200 ms late.
            {"slow_rifle",
             {{"type", "weapon"},
              {"animationtype", "rifle"},
              {"avatar_fire_anim_delay", "200"},
              {"firemode0_ammo_types", "ammo_a"},
              {"firemode0_ammo_max", "30"}}},
            {"knife_gun",
             {{"type", "weapon"},
              {"animationtype", "base"},
              {"is_a_knife", "true"},
              {"melee", "true"},
              {"firemode0_ammo_types", "ammo_a"},
              {"firemode1_ammo_types", "ammo_a"}}},
            {"frag", {{"type", "hand_grenade"}}},
            {"medkit", {{"type", "medkit"}}},
            // A seat that hides what hangs at the hips, one that hides the
            // soldier.
            {"hipjeep",
             {{"type", "vehicle"},
              {"mountpoint1_name", "gunner"},
              {"mountpoint1_hidehip", "true"},
              {"mountpoint2_name", "hold"},
              {"mountpoint2_hideavatar", "true"}}}};
}

class AvatarWeaponBodyTest : public AvatarFixture {
protected:
    // The heavy suit carries a pack.
    AvatarWeaponBodyTest()
        : AvatarFixture({}, {{"inventory_x_dim", "4"}, {"inventory_y_dim", "3"}},
                        WeaponBodyRecords()) {}

    // The weapon of the record, loaded, in the soldier's slot.
    Weapon* Give(ClientAvatar& avatar, const std::string& record, uint32_t slot) {
        // Derives the guids from soldier and slot so that several weapons on one soldier do not
        // collide: soldier 930 with slot 2 gives base 950, weapon 1050 and rounds 1051. Tests that
        // choose further guids must keep clear of these.
        const auto base = static_cast<uint16_t>(avatar.GetGameObject()->GetGuid() + 10 * slot);
        auto* weapon = dynamic_cast<Weapon*>(Make(record, static_cast<uint16_t>(base + 100)));
        GameObject* rounds = Make("ammo_a", static_cast<uint16_t>(base + 101));
        EXPECT_NE(weapon, nullptr) << record;
        EXPECT_NE(rounds, nullptr);
        // A function that returns a value cannot use the fatal ASSERT macros, so a failure is
        // recorded above and null is returned for the caller to stop on.
        if (weapon == nullptr || rounds == nullptr) {
            return nullptr;
        }
        // The weapon starts with ten rounds of ammo_a, which makes ammo_b the other kind in every
        // ammunition test below.
        rounds->SetQuantity(10);
        weapon->AddChild(rounds, 0);
        avatar.GetAvatar()->AddChild(weapon, slot);
        return weapon;
    }
    // A soldier in view holding the weapon of the record.
    ClientAvatar* Armed(uint16_t guid, const std::string& record, uint32_t slot, Weapon*& weapon) {
        // The weapon comes back through the reference, which stays untouched if the soldier cannot
        // be made. Callers therefore start it at null and check both results.
        ClientAvatar* avatar = MakeSoldier(guid);
        if (avatar == nullptr) {
            return nullptr;
        }
        avatar->SetFlag(ClientObjectFlags::kDrawn, true);
        weapon = Give(*avatar, record, slot);
        if (weapon != nullptr) {
            avatar->GetAvatar()->SetHeldObject(weapon);
            Advance(0);  // the draw completes
        }
        return avatar;
    }
    static void Fire(Weapon& weapon) {
        // Hands the shot straight to the weapon without going through the soldier, so his body can
        // react only if it follows that weapon.
        Weapon::FireMessage shot(&weapon, 0.0f);
        weapon.Deliver(shot);
    }
    void Advance(uint32_t ms) {
        // With 0 ms the clock stands still, but events already due are still run; that is how a
        // draw or a put-away is finished.
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }
};

// The ammunition key asks the server for the other kind only when the
// soldier has it (a supply weapon's reserve never runs out), then holds
// further weapon actions for the weapon's reload time; a busy soldier is
// refused.
TEST_F(AvatarWeaponBodyTest, TheAmmunitionKeyAsksForTheOtherKindTheSoldierHas) {
    UpstreamCapture upstream{host};
    // The capture is a local object, so the fixture's own host has to be put back at the end of
    // the test, before the capture is destroyed.
    game->SetHost(&upstream.host);
    // Online: the request goes to the server.
    game->SetStateBit(SessionFace::kBitOffline, false);
    Weapon* rifle = nullptr;
    ClientAvatar* dry = Armed(930, "dual_rifle", 2, rifle);
    ASSERT_TRUE(dry && rifle);
    // The rifle holds ammo_a and nothing else is carried, so there is no ammo_b to change to and
    // no request is sent.
    EXPECT_FALSE(dry->ChangeAmmunition()) << "no other kind carried";
    ClientAvatar* avatar = Armed(940, "dual_supply", 2, rifle);
    ASSERT_TRUE(avatar && rifle);
    EXPECT_TRUE(avatar->ChangeAmmunition());
    EXPECT_EQ(upstream.Sent("ChangeAmmoMessage").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    EXPECT_FALSE(avatar->ChangeAmmunition()) << "the weapon action waits";
    // The hold began with the accepted request and lasts the record's 1.5 seconds: at 1499 ms the
    // key is still refused, and one more millisecond ends it.
    Advance(1499);
    EXPECT_FALSE(avatar->ChangeAmmunition());
    Advance(1);
    // The busy flag goes up after the hold has run out, so this refusal is due to the flag alone.
    // The count below confirms that refused presses send nothing.
    avatar->GetAvatar()->AssignFlag(GameObject::kFlagBusy, true);
    EXPECT_FALSE(avatar->ChangeAmmunition());
    EXPECT_EQ(upstream.Sent("ChangeAmmoMessage").size(), 1u);
    avatar->GetAvatar()->AssignFlag(GameObject::kFlagBusy, false);
    EXPECT_TRUE(avatar->ChangeAmmunition());
    EXPECT_EQ(upstream.Sent("ChangeAmmoMessage").size(), 2u);
    game->SetHost(&host);
}

// The ammunition key waits out the shared soldier's own state for it, not
// the one that holds the other weapon actions; a deployable of several kinds
// only asks, holding nothing after it.
TEST_F(AvatarWeaponBodyTest, TheAmmunitionKeyWaitsForItsOwnStateAndADeployableHoldsNothing) {
    UpstreamCapture upstream{host};
    game->SetHost(&upstream.host);
    game->SetStateBit(SessionFace::kBitOffline, false);
    // Each entry in answers is one key press with no time between them. State 5 does not stop the
    // first press, but that press starts the hold which refuses the second; state 15 refuses both;
    // the deployable accepts both because it starts no hold.
    const struct {
        const char* name;
        const char* record;
        int32_t state;
        std::vector<bool> answers;
    } rows[] = {
        {"weapon-action state", "dual_supply", 5, {true, false}},
        {"ammunition state", "dual_supply", 15, {false, false}},
        {"deployable of two kinds", "dual_placer", -1, {true, true}},
    };
    uint16_t guid = 1000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Weapon* weapon = nullptr;
        ClientAvatar* avatar = Armed(guid, row.record, 2, weapon);
        // A step of 50 keeps soldiers and their gear apart: soldier 1000 uses 1120 and 1121 for
        // weapon and rounds, soldier 1050 uses 1170 and 1171.
        guid = static_cast<uint16_t>(guid + 50);
        ASSERT_TRUE(avatar && weapon);
        // A negative state means that the soldier starts with none added.
        if (row.state >= 0) {
            ASSERT_NE(avatar->GetAvatar()->GetStates().AddState(
                          std::make_unique<GameObjectState>(row.state, "held")),
                      nullptr);
        }
        std::vector<bool> answers;
        for (size_t press = 0; press < row.answers.size(); ++press) {
            answers.push_back(avatar->ChangeAmmunition());
        }
        EXPECT_EQ(answers, row.answers);
        Advance(1500);
    }
    game->SetHost(&host);
}

// The other kind is found in the soldier's pack, past his holsters: online
// it is asked for, offline the boxes swap places at once.
TEST_F(AvatarWeaponBodyTest, TheAmmunitionKeyFindsTheOtherKindInThePack) {
    UpstreamCapture upstream{host};
    game->SetHost(&upstream.host);
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        game->SetStateBit(SessionFace::kBitOffline, offline);
        Weapon* rifle = nullptr;
        const auto guid = static_cast<uint16_t>(offline ? 960 : 950);
        // The third argument is the suit; the heavy one is chosen because it has the inventory
        // grid into which the second box goes.
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), 2);
        ASSERT_NE(avatar, nullptr);
        rifle = Give(*avatar, "dual_rifle", 2);
        ASSERT_NE(rifle, nullptr);
        Avatar& shared = *avatar->GetAvatar();
        shared.SetHeldObject(rifle);
        Advance(0);
        ASSERT_NE(shared.GetInventoryGrid(), nullptr);
        Ammunition* loaded = rifle->GetAmmoBox(-1);
        ASSERT_NE(loaded, nullptr);
        GameObject* other = Make("ammo_b", static_cast<uint16_t>(guid + 5));
        ASSERT_NE(other, nullptr);
        other->SetQuantity(20);
        // One past the first grid slot, so the box lies in the pack and not in a holster.
        const uint32_t packSlot = Avatar::kGridFirstSlot + 1;
        shared.AddChild(other, packSlot);
        ASSERT_EQ(other->GetParent(), &shared);
        EXPECT_TRUE(rifle->CanReload(Weapon::kReloadOtherType));
        // The capture lives through both passes and the online pass has already sent a request, so
        // the offline pass has to compare against the count so far and not against zero.
        const size_t sentBefore = upstream.Sent("ChangeAmmoMessage").size();
        EXPECT_TRUE(avatar->ChangeAmmunition());
        if (offline) {
            EXPECT_EQ(upstream.Sent("ChangeAmmoMessage").size(), sentBefore);
            // Offline the boxes themselves trade places: the box of 20 becomes the loaded one, and
            // the first box of 10 takes over its slot in the pack.
            EXPECT_EQ(rifle->GetAmmoBox(-1), other);
            EXPECT_EQ(shared.GetChildAt(packSlot), loaded);
            EXPECT_EQ(rifle->GetAmmoCount(-1), 20);
        } else {
            EXPECT_EQ(upstream.Sent("ChangeAmmoMessage").size(), sentBefore + 1);
            EXPECT_EQ(rifle->GetAmmoBox(-1), loaded) << "the server changes it";
        }
        Advance(1500);
    }
    game->SetHost(&host);
}

// A weapon action holds the next for its time; a new one replaces it, and
// a destroyed soldier's is only cancelled.
TEST_F(AvatarWeaponBodyTest, AWeaponActionEventHoldsTheNextUnlessTheSoldierIsDestroyed) {
    Weapon* rifle = nullptr;
    ClientAvatar* avatar = Armed(970, "rifle_gun", 2, rifle);
    ASSERT_TRUE(avatar && rifle);
    // Cleared first, so that the 71 read below must have been written by starting the event.
    avatar->Controls().SetLastRefusedAction(-1);
    avatar->Arms().StartWeaponActionEvent(0.5f);
    EXPECT_NE(avatar->Arms().GetWeaponActionEvent(), nullptr);
    EXPECT_EQ(avatar->Controls().GetLastRefusedAction(), 71);
    // The first event would have ended at 500 ms. Finding one still there at 999 ms and none at
    // 1000 ms shows that the new time counts from the second start.
    avatar->Arms().StartWeaponActionEvent(1.0f);
    Advance(999);
    EXPECT_NE(avatar->Arms().GetWeaponActionEvent(), nullptr) << "the second replaced the first";
    Advance(1);
    EXPECT_EQ(avatar->Arms().GetWeaponActionEvent(), nullptr);

    avatar->Arms().StartWeaponActionEvent(1.0f);
    // The value 68 serves as a marker. On a destroyed soldier the running event is dropped, no new
    // one is started and the marker survives, where a normal start would have overwritten it with
    // 71.
    avatar->Controls().SetLastRefusedAction(68);
    avatar->GetAvatar()->AssignFlag(GameObject::kFlagDestroyed, true);
    avatar->Arms().StartWeaponActionEvent(1.0f);
    EXPECT_EQ(avatar->Arms().GetWeaponActionEvent(), nullptr);
    EXPECT_EQ(avatar->Controls().GetLastRefusedAction(), 68);
    avatar->GetAvatar()->AssignFlag(GameObject::kFlagDestroyed, false);
}

// The hack tool's beam colour: the alternate kind's, else the selected
// effect's; nothing for any other held object.
TEST_F(AvatarWeaponBodyTest, TheHackToolColourFollowsItsKindAndSelectedEffect) {
    Weapon* tool = nullptr;
    ClientAvatar* avatar = Armed(980, "rek_tool", 2, tool);
    ASSERT_TRUE(avatar && tool);
    auto* client = dynamic_cast<ClientWeapon*>(ClientGameObject::Of(tool));
    ASSERT_NE(client, nullptr);
    const struct {
        int32_t effect;
        uint32_t colour;
    } rows[] = {
        {0, 0xff00c4bau}, {1, 0xff080abbu}, {2, 0xffba0a78u}, {3, 0xffb8100cu}, {4, 0xff00c4bau}};
    // The effect is set on the client's weapon object through attribute 116 and read back through
    // the soldier who holds it. Effect 4 gives the same colour as effect 0.
    for (const auto& row : rows) {
        ASSERT_TRUE(client->SetAttribute(116, row.effect));
        EXPECT_EQ(avatar->Arms().GetHackToolColor(), row.colour) << row.effect;
    }
    Weapon* alternate = nullptr;
    ClientAvatar* other = Armed(985, "rek_alt", 2, alternate);
    ASSERT_TRUE(other && alternate);
    EXPECT_EQ(other->Arms().GetHackToolColor(), 0xff0f8e15u);
    Weapon* rifle = nullptr;
    ClientAvatar* gunner = Armed(990, "rifle_gun", 2, rifle);
    ASSERT_TRUE(gunner && rifle);
    // Zero stands for no hack tool in hand; the tool colours above all have a full alpha byte, so
    // they cannot be mistaken for it.
    EXPECT_EQ(gunner->Arms().GetHackToolColor(), 0u);
}

TEST_F(AvatarWeaponBodyTest, ShotsOfTheHeldWeaponShowTheFireAnimationWhileHeldAndStill) {
    Weapon* rifle = nullptr;
    ClientAvatar* avatar = Armed(900, "rifle_gun", 2, rifle);
    ASSERT_TRUE(avatar && rifle);
    Avatar& shared = *avatar->GetAvatar();
    Fire(*rifle);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 184) << "fire_rifle standing";
    shared.AssignAvatarFlag(Avatar::kCrouched, true);
    Fire(*rifle);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 185);
    // A gun shows nothing on the move; nothing while anchoring either.
    avatar->PlayActionAnimation(4);
    const int32_t wave = avatar->Body().GetQueuedAnimation();
    avatar->Body().SetMoveFlags(ClientAvatar::kMoveForward);
    Fire(*rifle);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), wave);
    // Each obstacle is removed before the next is tried, so that every refusal has a single cause.
    avatar->Body().SetMoveFlags(0);
    shared.AssignAvatarFlag(Avatar::kAnchoring, true);
    Fire(*rifle);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), wave);
    shared.AssignAvatarFlag(Avatar::kAnchoring, false);
    // Out of view the shot is not shown.
    avatar->SetFlag(ClientObjectFlags::kDrawn, false);
    Fire(*rifle);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), wave);
    avatar->SetFlag(ClientObjectFlags::kDrawn, true);
    // Put away, the rifle's shots no longer reach the soldier.
    shared.SetHeldObject(nullptr);
    Advance(0);
    // Read again after the put-away, since that may queue an animation of its own; what matters is
    // that the later shot changes nothing.
    const int32_t after = avatar->Body().GetQueuedAnimation();
    Fire(*rifle);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), after);
}

TEST_F(AvatarWeaponBodyTest, AWeaponWithAFireAnimationDelayShowsTheShotThatMuchLater) {
    Weapon* rifle = nullptr;
    ClientAvatar* avatar = Armed(905, "slow_rifle", 2, rifle);
    ASSERT_TRUE(avatar && rifle);
    const int32_t before = avatar->Body().GetQueuedAnimation();
    // Two shots at the same moment are both still waiting, and the body stays as it was until the
    // full 200 ms have passed.
    Fire(*rifle);
    Fire(*rifle);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), before);
    Advance(199);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), before);
    Advance(1);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 184) << "fire_rifle standing";
    // The next shot waits its own delay.
    avatar->PlayActionAnimation(4);
    const int32_t wave = avatar->Body().GetQueuedAnimation();
    Fire(*rifle);
    Advance(100);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), wave);
    Advance(100);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 184);
}

TEST_F(AvatarWeaponBodyTest, TheKnifeSwingsOnItsModeChangeAndItsSecondModeRaisesFlag30) {
    Weapon* knife = nullptr;
    ClientAvatar* avatar = Armed(910, "knife_gun", 4, knife);
    ASSERT_TRUE(avatar && knife);
    ASSERT_GE(knife->GetFireModeCount(), 2u);
    // A stab standing still: 264 or 265 by the shot count's parity.
    Fire(*knife);
    const int32_t stab = avatar->Body().GetQueuedAnimation();
    EXPECT_TRUE(stab == 264 || stab == 265) << stab;
    // The change of mode itself queues the swing and raises the flag, with no shot fired; going
    // back to mode 0 lowers the flag again.
    knife->SetFireMode(1);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 273) << "seq_fire1";
    EXPECT_TRUE(avatar->TestFlag(ClientAvatar::kFlagWeaponCharged));
    knife->SetFireMode(0);
    EXPECT_FALSE(avatar->TestFlag(ClientAvatar::kFlagWeaponCharged));
    // Put away, the flag stays down and the knife's changes pass him by.
    knife->SetFireMode(1);
    // Put away while the flag is up, so the put-away itself has to lower it. The two changes after
    // that would raise it again if the soldier still followed the knife.
    avatar->GetAvatar()->SetHeldObject(nullptr);
    EXPECT_FALSE(avatar->TestFlag(ClientAvatar::kFlagWeaponCharged));
    knife->SetFireMode(0);
    knife->SetFireMode(1);
    EXPECT_FALSE(avatar->TestFlag(ClientAvatar::kFlagWeaponCharged));
}

TEST_F(AvatarWeaponBodyTest, ADeathPlaysTheGripsDeathAnimationAndEndsTheRunningStates) {
    Weapon* rifle = nullptr;
    ClientAvatar* avatar = Armed(920, "rifle_gun", 2, rifle);
    ASSERT_TRUE(avatar && rifle);
    // Both bits are set by hand, so that finding them clear afterwards shows that the death ended
    // them.
    avatar->GetStateBits().Set(ClientAvatar::kBitAutorun);
    avatar->GetStateBits().Set(ClientAvatar::kBitCrouchLatch);
    avatar->GetAvatar()->SetHealth(0.0f);
    // The variant is random, so a range is checked: a standing rifle death has five variants from
    // 328 to 332, and 333 already belongs to the crouched group.
    const int32_t index = avatar->Body().GetQueuedAnimation();
    EXPECT_GE(index, 328);
    EXPECT_LE(index, 332) << "death01_rifle and its variants";
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorun));
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitCrouchLatch));
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitConstructed49));
    // Once dead, emotes are ignored.
    avatar->PlayActionAnimation(4);
    EXPECT_EQ(avatar->Body().GetQueuedAnimation(), index);
}

TEST_F(AvatarWeaponBodyTest, ASeatHidesTheHipItemsOrTheWholeSoldierAndLeavingShowsThem) {
    ClientAvatar* avatar = MakeSoldier(930, Vector3d(50, 50, 0));
    GameObject* jeep = Make("hipjeep", 931, Vector3d(52, 50, 0));
    ASSERT_TRUE(avatar && jeep);
    jeep->SetActive(true);
    // Both slots get the same kind of weapon, so the difference seen later comes from the slot:
    // slot 0 hangs at the hip, slot 2 does not.
    Weapon* pistol = Give(*avatar, "rifle_gun", 0);
    Weapon* rifle = Give(*avatar, "rifle_gun", 2);
    ASSERT_TRUE(pistol && rifle);
    ClientGameObject* hip = ClientGameObject::Of(pistol);
    ClientGameObject* back = ClientGameObject::Of(rifle);
    ASSERT_TRUE(hip && back);
    // Both hang in sight, as after a put-away.
    for (ClientGameObject* item : {hip, back}) {
        item->SetFlag(ClientObjectFlags::kHiddenInContainer, false);
        item->MarkVisible();
    }
    avatar->Arms().RefreshHolsterVisibility();
    EXPECT_TRUE(hip->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_TRUE(back->TestFlag(ClientObjectFlags::kVisible));

    // Index 0 is the gunner's seat, mountpoint1 in the record, which hides the hip items and
    // leaves the rest of the soldier in view.
    game->Mounting().MountVehicle(930, 931, 0);
    ASSERT_EQ(avatar->GetGameObject()->GetParent(), jeep);
    EXPECT_TRUE(hip->TestFlag(ClientObjectFlags::kHiddenInContainer)) << "hidehip";
    EXPECT_FALSE(back->TestFlag(ClientObjectFlags::kHiddenInContainer));

    // On foot again the hip item shows; nothing else hidden comes back.
    GameObject* frag = Make("frag", 935);
    ASSERT_NE(frag, nullptr);
    // The grenade joins the soldier while hidden and is never marked visible, so it can tell a
    // refresh that restores what the seat hid from one that shows everything.
    avatar->GetAvatar()->AddChild(frag, 1);
    (void)avatar->GetAvatar()->SetParent(nullptr, 0);
    avatar->Arms().RefreshHolsterVisibility();
    EXPECT_TRUE(hip->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_TRUE(back->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_FALSE(ClientGameObject::Of(frag)->TestFlag(ClientObjectFlags::kVisible));

    game->Mounting().MountVehicle(930, 931, 1);
    ASSERT_EQ(avatar->GetGameObject()->GetParent(), jeep);
    EXPECT_FALSE(avatar->TestFlag(ClientObjectFlags::kVisible)) << "hideavatar";
    EXPECT_TRUE(avatar->TestFlag(ClientObjectFlags::kHiddenInContainer));
    // On his way out (a use request outstanding) he shows again.
    avatar->GetStateBits().Set(ClientAvatar::kBitUseOutstanding);
    avatar->Arms().RefreshHolsterVisibility();
    EXPECT_TRUE(avatar->TestFlag(ClientObjectFlags::kVisible));
}

// Both items go through the normal hanging step first, so the refresh meets them as holstered
// items and not merely as new children, and it must still leave them unseen.
TEST_F(AvatarWeaponBodyTest, GrenadesAndToolsThatHangUnseenAreNeverShownAgain) {
    ClientAvatar* avatar = MakeSoldier(940);
    ASSERT_NE(avatar, nullptr);
    GameObject* frag = Make("frag", 941);
    GameObject* kit = Make("medkit", 942);
    ASSERT_TRUE(frag && kit);
    avatar->GetAvatar()->AddChild(frag, 1);
    avatar->GetAvatar()->AddChild(kit, 3);
    avatar->Arms().HangItemOnHolster(1);
    avatar->Arms().HangItemOnHolster(3);
    avatar->Arms().RefreshHolsterVisibility();
    EXPECT_FALSE(ClientGameObject::Of(frag)->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_FALSE(ClientGameObject::Of(kit)->TestFlag(ClientObjectFlags::kVisible));
}

}  // namespace
