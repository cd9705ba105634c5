// What the player aims at: the crosshair's ray and colour, the inspected
// object's notice, the physics debug draw and the first-person view the
// session drives.
#include <memory>
#include <set>
#include <string>

#include "FirstPersonTestModels.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/InspectedObjectMessage.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

// Client objects with a camera, crosshair records and first-person
// descriptions the test sets.
class AimClientObjects : public gametest::RecordingClientObjects {
public:
    // The pose is written even when hasCamera is false, so the return value alone tells the caller
    // that there is no camera.
    bool GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) override {
        position = camera;
        angles = cameraAngles;
        return hasCamera;
    }
    bool IsViewExternal() override { return external; }
    bool GetCrosshairColors(CrosshairColors& out) override {
        out = colors;
        return hasColors;
    }
    int32_t GetAlternateModeValue() override { return alternateMode; }
    // Answers for every object alike and knows only bit 3; any other bit reads as clear even while
    // readyBit is set.
    bool TestClientStateBit(GameObject&, uint32_t bit) override { return readyBit && bit == 3; }
    // Hands out the whole record at each call. A test that edits client.weapon half-way therefore
    // changes what the view learns the next time it asks, without a new weapon.
    bool DescribeFirstPersonWeapon(GameObject&, FirstPersonWeapon& out) override {
        out = weapon;
        return true;
    }
    int32_t GetOpacity(GameObject&) override { return opacity; }
    StringRef GetHeadEffectName() override { return headEffect; }
    int32_t GetSkinVariant() override { return skinVariant; }
    bool IsSkinVariantMissing(int32_t variant) override {
        return missingVariants.count(variant) != 0;
    }
    // A call that clears flags is recorded as 0, so a list of exactly {4} proves one set with mask
    // 4 and no clear at all.
    void SetClientFlags(GameObject&, uint32_t mask, bool on) override {
        flagsSet.push_back(on ? mask : 0);
    }

    Vector3d camera;
    // In these units 4096 is a quarter turn. All zero looks along x, which the expected positions
    // of the draw test rely on.
    std::array<int32_t, 3> cameraAngles{0, 0, 0};
    bool hasCamera = true;
    bool external = false;
    // The four colours differ from each other and from the fixed colours the tests expect, so a
    // comparison tells which one the crosshair took.
    CrosshairColors colors{{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}, {4, 4, 4, 255}};
    bool hasColors = true;
    int32_t alternateMode = 1;
    bool readyBit = false;
    FirstPersonWeapon weapon;
    int32_t opacity = 255;
    StringRef headEffect = StringRef::NullName();
    int32_t skinVariant = 0;
    std::set<int32_t> missingVariants;
    std::vector<uint32_t> flagsSet;
};

// Keeps the last crosshair and label it was given. The counter is there for the case where nothing
// may be set: an unchanged colour alone could not tell a skipped call from a repeated one.
class CrosshairHud : public gametest::RecordingHud {
public:
    void SetCrosshair(const UIColor& value, CrosshairShape kind) override {
        color = value;
        shape = kind;
        ++crosshairs;
    }
    void ShowCrosshairLabel(bool shown, const UIColor& value) override {
        labelShown = shown;
        labelColor = value;
    }
    // Puts the empire into the red channel, so that the label colour shows which empire was asked
    // for: empire 2 gives (2, 0, 0, 255), while the player's own gives (9, 9, 9, 255).
    UIColor GetEmpireLabelColor(int32_t empire, bool own) override {
        return own ? UIColor(9, 9, 9, 255) : UIColor(static_cast<uint8_t>(empire), 0, 0, 255);
    }
    UIColor color;
    CrosshairShape shape = CrosshairShape::kNormal;
    int crosshairs = 0;
    bool labelShown = false;
    UIColor labelColor;
};

class RecordingPhysicsWorld : public gametest::RecordingWorld {
public:
    void DrawPhysicsDebug() override { ++physicsDraws; }
    int physicsDraws = 0;
};

// Hears the notices of one code.
class AimCodeListener : public GameObjectObserver {
public:
    // The cast is unchecked. It holds only while the listener is registered for
    // Game_InspectedObjectChanged alone, whose messages are of this type; registering it for a
    // second code would need a check here.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        auto* changed = static_cast<InspectedObjectMessage*>(message);
        heard.push_back({changed->mSubject, changed->mInspected});
    }
    // Subject first, inspected object second. These are plain pointers that keep nothing alive,
    // and the second one is null when the inspection ended.
    std::vector<std::pair<GameObject*, GameObject*>> heard;
};

class KorvaneGameAimTest : public GameFixture {
protected:
    // The records have to be added before the first object is created, since MakeAvatar at the end
    // already needs the avatar's record.
    KorvaneGameAimTest() {
        objects.Initialize();
        objects.SetEngine(&engine);
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"rifle", {{"type", "weapon"}}},
            {"oicw", {{"type", "weapon"}, {"is_oicw", "true"}}},
            {"placer", {{"type", "weapon"}, {"deployable_is_active", "true"}}},
            {"buggy", {{"type", "vehicle"}}},
            {"clip", {{"type", "ammunition"}}},
            {"nano", {{"type", "nano_dispenser"}}},
            {"grenade", {{"type", "hand_grenade"}}},
            {"selector",
             {{"type", "weapon"},
              {"firemode0_ammopershot", "1"},
              {"firemode1_ammopershot", "1"},
              {"firemode2_ammopershot", "1"}}},
        });
        auto models = std::make_unique<gametest::RecordingModels>();
        // The raw pointer is taken before the move, which leaves the local pointer empty. The view
        // owns the models from then on, so fp is good only as long as the view keeps them.
        fp = models.get();
        game->FirstPersonView().SetFirstPersonModels(std::move(models));
        game->SetClientObjects(&client);
        game->SetHud(&crosshairHud);
        game->SetWorld(&physicsWorld);
        // Guid 10, empire 1, at the origin. The tests rely on all three: the ray's ignored id and
        // the effects' owner are 10, friends are of empire 1, and a target's x is its distance.
        player = MakeAvatar(10, 1, Vector3d(0, 0, 0));
    }
    // The destructor's body runs before the members are destroyed, so the engine is still whole
    // while the objects go. It is detached last, after the frame that finishes the reset.
    ~KorvaneGameAimTest() override {
        objects.Reset();
        objects.ProcessFrame();
        objects.SetEngine(nullptr);
    }
    Avatar* MakeAvatar(uint16_t guid, int32_t empire, const Vector3d& position) {
        return gametest::MakeActiveAvatar(objects, guid, empire, position);
    }
    // A weapon without a box reaches its default 20 units.
    Weapon* Hold(const char* type, uint16_t guid) {
        // The cast is unchecked, so the type must name a record that creates a weapon. A null is
        // reported below but does not stop the helper, as a fatal assertion cannot be used in a
        // function that returns a value.
        auto* weapon = static_cast<Weapon*>(objects.Create(type, guid));
        EXPECT_NE(weapon, nullptr);
        player->AddChild(weapon, 0);
        player->SetHeldObject(weapon);
        return weapon;
    }
    // A weapon with a box of 30 rounds: it has what a shot needs.
    Weapon* HoldLoaded(const char* type, uint16_t guid) {
        Weapon* weapon = gametest::ArmHolder(objects, *player, type, guid);
        player->SetHeldObject(weapon);
        return weapon;
    }

    objtest::ScriptedEngine engine;
    AimClientObjects client;
    CrosshairHud crosshairHud;
    RecordingPhysicsWorld physicsWorld;
    gametest::RecordingModels* fp = nullptr;
    Avatar* player = nullptr;
};

TEST_F(KorvaneGameAimTest, InspectingAnotherObjectTellsEveryCodeObserverOnce) {
    game->SetPlayerObject(player, 0, 0);
    AimCodeListener listener;
    ASSERT_TRUE(objects.AddCodeObserver(&listener, Game_InspectedObjectChanged));
    GameObject* crate = objects.Create("crate", 30);
    game->SetInspectedObject(crate);
    // Inspecting the same object again must stay silent: three calls, two notices.
    game->SetInspectedObject(crate);
    game->SetInspectedObject(nullptr);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0].first, player);
    EXPECT_EQ(listener.heard[0].second, crate);
    EXPECT_EQ(listener.heard[1].second, nullptr);
    // The listener lives on this test's stack, so it has to be taken off the list before the test
    // returns.
    objects.RemoveCodeObserverAll(&listener, Game_InspectedObjectChanged);
}

TEST_F(KorvaneGameAimTest, TheCameraRayLooksAlongTheCameraAndIgnoresThePlayersVehicle) {
    game->SetPlayerObject(player, 0, 0);
    // Away from the player's own position at the origin, so the expected end shows that the ray
    // starts at the camera and not at the avatar.
    client.camera = Vector3d(1, 2, 3);
    // A quarter turn about z: the camera looks along y.
    client.cameraAngles = {0, 0, 4096};
    GameObject* buggy = objects.Create("buggy", 40);
    buggy->AddChild(player, 0);
    // The first ray stays pending until the engine delivers its result, and until then a second
    // request is refused. That is why each later request in this test follows a DeliverMiss.
    ASSERT_TRUE(game->Crosshair().QueueCameraRay());
    // One ray at a time.
    EXPECT_FALSE(game->Crosshair().QueueCameraRay());
    ASSERT_EQ(engine.queued.size(), 1u);
    const objtest::TracedRay& ray = engine.queued[0];
    EXPECT_EQ(ray.kind, 3);
    EXPECT_EQ(ray.collisionMask, 2063u);
    // The guid of the buggy, not the player's 10: a seated player's ray would otherwise start
    // inside its own vehicle.
    EXPECT_EQ(ray.ignoreId, 40u);
    EXPECT_NEAR(ray.end.x, 1.0f, 0.01f);
    // The ray is 500 units long: 2 + 500 = 502 along y, while x and z keep the camera's 1 and 3.
    EXPECT_NEAR(ray.end.y, 502.0f, 0.01f);
    EXPECT_NEAR(ray.end.z, 3.0f, 0.01f);
    ASSERT_TRUE(engine.DeliverMiss());
    // On foot the player itself is ignored.
    buggy->RemoveChild(player);
    ASSERT_TRUE(game->Crosshair().QueueCameraRay());
    EXPECT_EQ(engine.queued.back().ignoreId, 10u);
    ASSERT_TRUE(engine.DeliverMiss());
    // Without a camera there is no ray.
    client.hasCamera = false;
    // The previous ray has been delivered, so the refusal here can only come from the missing
    // camera.
    EXPECT_FALSE(game->Crosshair().QueueCameraRay());
}

TEST_F(KorvaneGameAimTest, TheTargetingTickQueuesTheRayAndColoursTheCrosshair) {
    game->SetPlayerObject(player, 0, 0);
    Hold("rifle", 11);
    // A single update is enough for both effects. The ray has no result yet, so there is no target
    // and the crosshair takes the normal colour.
    game->Update(0.02f);
    EXPECT_EQ(engine.queued.size(), 1u);
    EXPECT_GE(crosshairHud.crosshairs, 1);
    EXPECT_EQ(crosshairHud.color, client.colors.normal);
}

TEST_F(KorvaneGameAimTest, TheCrosshairColourFollowsTheWeaponAndTheTarget) {
    game->SetPlayerObject(player, 0, 0);
    // The distances are chosen around the 20 units a boxless weapon reaches: 10 lies inside, 30
    // outside. The crate at 5 is well inside, so its unchanged colour comes from its kind and not
    // from its distance.
    Avatar* enemyNear = MakeAvatar(20, 2, Vector3d(10, 0, 0));
    Avatar* friendNear = MakeAvatar(21, 1, Vector3d(10, 0, 0));
    Avatar* enemyFar = MakeAvatar(22, 2, Vector3d(30, 0, 0));
    GameObject* crate = objects.Create("crate", 23);
    crate->SetPosition(Vector3d(5, 0, 0));
    const CrosshairColors& c = client.colors;
    using Shape = CombatHud::CrosshairShape;
    struct Case {
        const char* weapon;
        GameObject* target;
        bool ready;
        int32_t alternate;
        bool enemyBit;
        UIColor color;
        Shape shape;
    };
    // Range goes before empire: the enemy at 30 units is out of range, not red for an enemy. The
    // enemy bit colours the crosshair without any target. A ready placer changes both colour and
    // shape. For the OICW the alternate value decides over the target: 0 gives the second shape in
    // the normal colour, 1 the friendly colour, although an enemy is aimed at.
    const Case cases[] = {
        {"rifle", nullptr, false, 1, false, c.normal, Shape::kNormal},
        {"rifle", nullptr, false, 1, true, c.enemy, Shape::kNormal},
        {"rifle", enemyNear, false, 1, false, c.enemy, Shape::kNormal},
        {"rifle", friendNear, false, 1, false, c.friendly, Shape::kNormal},
        // Beyond the rifle's 20 units.
        {"rifle", enemyFar, false, 1, false, c.outOfRange, Shape::kNormal},
        // Neither avatar, vehicle nor shield generator: the colour stays.
        {"rifle", crate, false, 1, false, c.normal, Shape::kNormal},
        {"placer", nullptr, true, 1, false, c.friendly, Shape::kAlternate},
        {"placer", enemyNear, false, 1, false, c.enemy, Shape::kNormal},
        {"oicw", enemyNear, false, 0, false, c.normal, Shape::kSecond},
        {"oicw", enemyNear, false, 1, false, c.friendly, Shape::kNormal},
    };
    // A fresh guid for each case: ten cases take 100 to 118, clear of the avatars, the crate and
    // the last weapon at 200.
    uint16_t guid = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.weapon) + " case at guid " + std::to_string(guid));
        Weapon* weapon = Hold(k.weapon, guid);
        guid = static_cast<uint16_t>(guid + 2);
        client.readyBit = k.ready;
        client.alternateMode = k.alternate;
        // Written in every case, also when false, so that the bit set by the second case does not
        // colour the ones after it.
        game->SetStateBit(KorvaneGameCrosshair::kBitCrosshairEnemy, k.enemyBit);
        game->Crosshair().UpdateCrosshairColor(k.target);
        EXPECT_EQ(crosshairHud.color, k.color);
        EXPECT_EQ(crosshairHud.shape, k.shape);
        // The hand is emptied before the weapon is destroyed, and the frame completes the removal,
        // so the next case finds the avatar without a weapon.
        player->SetHeldObject(nullptr);
        objects.DestroyGameObject(weapon, true);
        objects.ProcessFrame();
    }
    // An OICW's grenade sight on an enemy (weapon state bit 12).
    Weapon* oicw = Hold("oicw", 200);
    // The settings left by the last table row still hold (alternate value 1, no ready bit, no
    // enemy bit), and the target is the same. Bit 12 alone turns that row's friendly colour into
    // the enemy one.
    oicw->AssignState(12, true);
    game->Crosshair().UpdateCrosshairColor(enemyNear);
    EXPECT_EQ(crosshairHud.color, c.enemy);
    // Without a crosshair record the crosshair is left alone.
    client.hasColors = false;
    // The count is compared because the colour would be the enemy's either way.
    const int before = crosshairHud.crosshairs;
    game->Crosshair().UpdateCrosshairColor(enemyNear);
    EXPECT_EQ(crosshairHud.crosshairs, before);
}

TEST_F(KorvaneGameAimTest, ALiveLockDecidesTheColourInFirstPerson) {
    game->SetPlayerObject(player, 0, 0);
    Avatar* enemy = MakeAvatar(20, 2, Vector3d(10, 0, 0));
    // Of the player's empire and at 90 units, far beyond the rifle's 20. Aiming at it would give
    // the out-of-range colour, so every other colour below shows that something else decided.
    Avatar* farFriend = MakeAvatar(21, 1, Vector3d(90, 0, 0));
    Weapon* rifle = Hold("rifle", 11);
    // The rifle's state list takes ownership; the returned pointer only borrows, and is good while
    // the state stays in that list.
    GameObjectState* lock =
        rifle->GetStates().AddState(std::make_unique<GameObjectStateTargeting>(nullptr));
    ASSERT_NE(lock, nullptr);
    lock->SetTarget(enemy);
    lock->SetSubState(1);
    game->Crosshair().UpdateCrosshairColor(farFriend);
    // A live lock uses fixed colours, not the crosshair record: pure green in sub-state 1, pure
    // red in sub-state 3. The object under the crosshair has no say in either.
    EXPECT_EQ(crosshairHud.color, UIColor(0, 255, 0, 255));
    lock->SetSubState(3);
    game->Crosshair().UpdateCrosshairColor(farFriend);
    EXPECT_EQ(crosshairHud.color, UIColor(255, 0, 0, 255));
    // A destroyed lock target: only the empire counts, not the range.
    enemy->AssignFlag(GameObject::kFlagDestroyed, true);
    game->Crosshair().UpdateCrosshairColor(farFriend);
    EXPECT_EQ(crosshairHud.color, client.colors.friendly);
    // From outside, the lock does not decide and the range does.
    client.external = true;
    game->Crosshair().UpdateCrosshairColor(farFriend);
    EXPECT_EQ(crosshairHud.color, client.colors.outOfRange);
    // Lets go of the enemy before the fixture's teardown destroys the avatars.
    lock->SetTarget(nullptr);
}

TEST_F(KorvaneGameAimTest, TheEmpireLabelRunsOutAndTakesTheSettingsColour) {
    game->SetPlayerObject(player, 0, 0);
    // Each colour update uses up one targeting tick of the label's time: 2.5 ticks leave 1.5 after
    // the first update and 0.5 after the second, both shown, and the third runs it out.
    game->Crosshair().ShowCrosshairEmpire(2, 2.5f * KorvaneGame::kTargetingTick);
    game->Crosshair().UpdateCrosshairColor(nullptr);
    EXPECT_TRUE(crosshairHud.labelShown);
    // Without the setting the label has one fixed colour and the HUD's empire colours are not
    // used.
    EXPECT_EQ(crosshairHud.labelColor, UIColor(255, 175, 15, 255));
    // The flag is read at each update, so the label that is already showing changes its colour. It
    // stays set for the own-empire check at the end.
    ClientSettings::Get().stateFlags |= KorvaneGameCrosshair::kStateEmpireLabelColors;
    game->Crosshair().UpdateCrosshairColor(nullptr);
    EXPECT_EQ(crosshairHud.labelColor, UIColor(2, 0, 0, 255));
    game->Crosshair().UpdateCrosshairColor(nullptr);
    EXPECT_FALSE(crosshairHud.labelShown);
    // The player's own empire takes the own colour.
    game->Crosshair().ShowCrosshairEmpire(1, 1.0f);
    game->Crosshair().UpdateCrosshairColor(nullptr);
    EXPECT_EQ(crosshairHud.labelColor, UIColor(9, 9, 9, 255));
}

TEST_F(KorvaneGameAimTest, ThePhysicsIsDrawnOnlyWithTheDebugSwitch) {
    game->WorldDraw().DrawObjectOverlays(Vector3d(0, 0, 0), 1);
    EXPECT_EQ(physicsWorld.physicsDraws, 0);
    game->SetPhysicsDebugDraw(true);
    game->WorldDraw().DrawObjectOverlays(Vector3d(0, 0, 0), 1);
    EXPECT_EQ(physicsWorld.physicsDraws, 1);
}

TEST_F(KorvaneGameAimTest, TheConsolesShowPhysicsSwitchDrawsThePhysics) {
    // The game's own switch is left off here: either of the two is enough to draw the physics.
    ClientSettings::Get().stateFlags |= ClientSettings::kStateShowPhysics;
    game->WorldDraw().DrawObjectOverlays(Vector3d(0, 0, 0), 1);
    EXPECT_EQ(physicsWorld.physicsDraws, 1);
    ClientSettings::Get().stateFlags &= ~ClientSettings::kStateShowPhysics;
    // The count stays at 1, so the flag is looked at for every draw and clearing it takes effect
    // at once.
    game->WorldDraw().DrawObjectOverlays(Vector3d(0, 0, 0), 1);
    EXPECT_EQ(physicsWorld.physicsDraws, 1);
}

// --- the first-person view the session made -------------------------------------------

TEST_F(KorvaneGameAimTest, ThePlayersAvatarReachesTheViewWithItsWeapon) {
    ASSERT_NE(game->GetFirstPerson(), nullptr);
    // In hand before the game knows the player, so the view has to find the weapon on the avatar
    // it is given; no change of the held object follows that could tell it.
    Weapon* rifle = Hold("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    // The view outlives a change of player, so this reference is used again after the crate has
    // taken over.
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    EXPECT_EQ(view.GetAvatar(), player);
    EXPECT_EQ(view.GetWeapon(), rifle);
    ASSERT_FALSE(fp->builds.empty());
    EXPECT_EQ(fp->builds.back(), rifle);
    EXPECT_EQ(fp->played.back(), "1:equip");
    // A player object that is no avatar has no arms.
    GameObject* crate = objects.Create("crate", 30);
    // Replacing the player must also drop the old weapon: the last build is for none.
    game->SetPlayerObject(crate, 0, 0);
    EXPECT_EQ(view.GetAvatar(), nullptr);
    EXPECT_EQ(fp->builds.back(), nullptr);
}

TEST_F(KorvaneGameAimTest, AFireLoopStartsAndEndsWithTheTrigger) {
    client.weapon.fireLoop = true;
    // Loaded, because a weapon without rounds does not have what a shot needs and the loop would
    // have nothing to run on.
    Weapon* rifle = HoldLoaded("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    fp->played.clear();
    // The state is assigned before the message goes out. The message names only what changed, so a
    // listener has to read the new value from the weapon, and the reverse order would show it the
    // old one.
    rifle->AssignState(Weapon::kStateFiring, true);
    rifle->SendMessage(Weapon_FiringChanged);
    EXPECT_TRUE(view.IsFireLoopRunning());
    EXPECT_EQ(fp->played.back(), "1:fire1_start");
    rifle->AssignState(Weapon::kStateFiring, false);
    rifle->SendMessage(Weapon_FiringChanged);
    EXPECT_FALSE(view.IsFireLoopRunning());
    EXPECT_EQ(fp->played.back(), "1:fire1_end");
    // Running dry ends the loop too (in the second mode, its own end).
    rifle->AssignState(Weapon::kStateFiring, true);
    rifle->SendMessage(Weapon_FiringChanged);
    // Changed in the middle of a running loop and without a fire mode message, so that the loop
    // has to end in a mode other than the one it started in.
    rifle->SetFireMode(1);
    rifle->SendMessage(Weapon_OutOfAmmunition);
    EXPECT_FALSE(view.IsFireLoopRunning());
}

TEST_F(KorvaneGameAimTest, TheWeaponsOwnEffectsGoWhileAFireLoopRunsAndComeBackAtItsEnd) {
    client.weapon.fireLoop = true;
    client.weapon.fadeTime = 0.3f;
    client.weapon.effects = {InternName("glow")};
    Weapon* rifle = HoldLoaded("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    fp->effects.clear();
    fp->fades.clear();
    rifle->AssignState(Weapon::kStateFiring, true);
    rifle->SendMessage(Weapon_FiringChanged);
    EXPECT_EQ(fp->effects, std::vector<std::string>{"fire1_start"});
    // The loop's idle holds them out.
    ASSERT_TRUE(view.PlayAnimation(KorvaneFirstPerson::kFire1Idle, 0.0f, false));
    EXPECT_EQ(fp->fades, std::vector<std::string>{"glow out 0.3"});
    rifle->AssignState(Weapon::kStateFiring, false);
    rifle->SendMessage(Weapon_FiringChanged);
    EXPECT_EQ(fp->effects, (std::vector<std::string>{"fire1_start", "fire1_idle", "fire1_end"}));
    EXPECT_EQ(fp->fades, (std::vector<std::string>{"glow out 0.3", "glow in 0.3"}));
    // A weapon that keeps them out at the loop's end.
    client.weapon.keepsListedEffects = true;
    fp->fades.clear();
    rifle->AssignState(Weapon::kStateFiring, true);
    rifle->SendMessage(Weapon_FiringChanged);
    rifle->AssignState(Weapon::kStateFiring, false);
    rifle->SendMessage(Weapon_FiringChanged);
    EXPECT_TRUE(fp->fades.empty()) << ::testing::PrintToString(fp->fades);
}

TEST_F(KorvaneGameAimTest, AChargeWeaponFadesItsFireEffectAndDropsTheBeam) {
    client.weapon.charge = true;
    client.weapon.chargeUp = true;
    Weapon* rifle = HoldLoaded("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    fp->fades.clear();
    rifle->AssignState(Weapon::kStateFiring, true);
    rifle->SendMessage(Weapon_FiringChanged);
    EXPECT_TRUE(view.IsChargeRunning());
    // The charge fades over 0.4 of its own; this test sets no fade time.
    EXPECT_EQ(fp->fades, std::vector<std::string>{"fire1 in 0.4"});
    ASSERT_EQ(fp->created.size(), 1u);
    EXPECT_EQ(fp->created[0].name, "chargeup");
    rifle->AssignState(Weapon::kStateFiring, false);
    rifle->SendMessage(Weapon_FiringChanged);
    EXPECT_FALSE(view.IsChargeRunning());
    EXPECT_EQ(fp->fades.back(), "fire1 out 0.4");
    // Exactly one release: ending the charge drops the effect made at its start and touches no
    // other.
    EXPECT_EQ(fp->released,
              std::vector<FirstPersonModels::Effect>{FirstPersonModels::kChargeEffect});
}

TEST_F(KorvaneGameAimTest, AFireModeChangePlaysNoAnimationAndFadesTheActiveEffect) {
    client.weapon.fadeTime = 0.3f;
    Weapon* rifle = Hold("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    // The equip ends first.
    clock.Advance(1000);
    game->GetTimedEvents()->Update(clock.Now());
    fp->played.clear();
    fp->fades.clear();
    rifle->SendMessage(Weapon_FireModeChanged);
    EXPECT_TRUE(fp->played.empty());
    EXPECT_EQ(fp->fades, std::vector<std::string>{"active out 0.3"});
    EXPECT_EQ(game->GetFirstPerson()->GetCurrentEntry(), KorvaneFirstPerson::kNoEntry);
}

TEST_F(KorvaneGameAimTest, TheFireStartEventsMakeTheBeamOrMarkAMissedLaze) {
    client.weapon.beam = true;
    Hold("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    // The event is given to the view directly, so no animation has to play for the beam to be
    // made.
    view.AnimationEvent(KorvaneFirstPerson::kFire1Start, 0.0f);
    ASSERT_EQ(fp->created.size(), 1u);
    // The beam belongs to the avatar (guid 10), not to the rifle (guid 11).
    EXPECT_EQ(fp->created[0].owner, 10u);
    EXPECT_EQ(fp->created[0].collision, KorvaneFirstPerson::BeamCollisionFlags(1, false));
    // A laze weapon puts the beam's end on its point, or marks the miss.
    client.weapon.laze = true;
    client.weapon.hasLazePoint = true;
    client.weapon.lazePoint = Vector3d(7, 8, 9);
    view.AnimationEvent(KorvaneFirstPerson::kFire3Start, 0.0f);
    EXPECT_FLOAT_EQ(fp->placed[FirstPersonModels::kBeamEffect].y, 8.0f);
    client.weapon.hasLazePoint = false;
    view.AnimationEvent(KorvaneFirstPerson::kFire1Start, 0.0f);
    // One entry in total: the miss sets mask 4, while the earlier shot that had a point set
    // nothing.
    EXPECT_EQ(client.flagsSet, std::vector<uint32_t>{4u});
    // The flip switch sets a chainblade's tread going in a firing mode.
    client.weapon.chainblade = true;
    view.AnimationEvent(KorvaneFirstPerson::kFlipSwitch, 0.0f);
    EXPECT_EQ(fp->scrollSpeeds, std::vector<float>{0.0f});
}

// Needs no fixture, as the flags depend on the two arguments only. Empires 0, 1 and 2 stand for
// bits 23, 24 and 25, empire 3 for bit 29, and each row leaves out its own. Bit 26 is added unless
// it is skipped. Empire 1 without the skip thus gives bits 23, 25, 26 and 29.
TEST(KorvaneFirstPersonBeamTest, TheBeamHitsEveryEmpireButThePlayers) {
    struct Case {
        int32_t empire;
        bool skip26;
        uint32_t flags;
    } cases[] = {
        {0, false, (1u << 24) | (1u << 25) | (1u << 29) | (1u << 26)},
        {1, false, (1u << 23) | (1u << 25) | (1u << 29) | (1u << 26)},
        {2, true, (1u << 23) | (1u << 24) | (1u << 29)},
        {3, true, (1u << 23) | (1u << 24) | (1u << 25)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KorvaneFirstPerson::BeamCollisionFlags(c.empire, c.skip26), c.flags) << c.empire;
    }
}

TEST_F(KorvaneGameAimTest, TheDrawStepPlacesTheArmsAtTheEyeOrHidesThem) {
    client.weapon.modelOffset = Vector3d(0.1f, 0.0f, 0.2f);
    client.weapon.rotationOffset = {0, 10, 0};
    Hold("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    client.cameraAngles = {0, 0, 0};
    // The camera's angles are zero, so the offsets apply unturned. In x the eye and the offset add
    // up, 5 + 0.1 = 5.1. In z the position is the offset alone, 0.2, and the eye's height goes
    // into the pivot: 1.6 - 0.2 = 1.4.
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    EXPECT_EQ(fp->draws[FirstPersonModels::kArms], 1);
    EXPECT_EQ(fp->draws[FirstPersonModels::kWeapon], 1);
    EXPECT_NEAR(fp->armsPosition.x, 5.1f, 1e-5f);
    EXPECT_NEAR(fp->armsPosition.z, 0.2f, 1e-5f);
    EXPECT_NEAR(fp->armsPivot.z, 1.4f, 1e-5f);
    EXPECT_EQ(fp->armsAngles[1], 10);
    // An avatar that looks from higher up carries its arms along.
    client.weapon.extraEyeHeight = 0.5f;
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    // The extra height is added to the position: 0.2 + 0.5 = 0.7. It is put back to zero
    // afterwards for the rest of the test.
    EXPECT_NEAR(fp->armsPosition.z, 0.7f, 1e-5f);
    client.weapon.extraEyeHeight = 0.0f;
    // The laser dot lies the rifle's 20 units ahead of the eye.
    EXPECT_NEAR(fp->placed[FirstPersonModels::kBeamEffect].x, 25.0f, 1e-4f);
    EXPECT_TRUE(game->GetFirstPerson()->IsDrawn());
    // Cloaked at opacity 240 the arms stay opaque; at 0 they keep 25.
    player->AssignFlag(GameObject::kFlagCloaked, true);
    player->SendMessage(GameObject_CloakChanged);
    client.opacity = 0;
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    EXPECT_EQ(fp->alpha[FirstPersonModels::kArms].back(), 25);
    client.opacity = 240;
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    EXPECT_EQ(fp->alpha[FirstPersonModels::kArms].back(), 255);
    // From outside nothing is drawn; the animations go on.
    client.external = true;
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    // Four frames have been drawn up to here: two plain ones and two cloaked. The count must not
    // move while the arms are hidden.
    EXPECT_EQ(fp->draws[FirstPersonModels::kArms], 4);
    // Counts only the frames that move the animations on without drawing; the four drawn frames
    // added nothing to it.
    EXPECT_EQ(fp->advances[FirstPersonModels::kArms], 1);
    EXPECT_FALSE(game->GetFirstPerson()->IsDrawn());
    // Over the overhead map likewise.
    client.external = false;
    crosshairHud.mapOpen = true;
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    EXPECT_EQ(fp->draws[FirstPersonModels::kArms], 4);
    EXPECT_EQ(fp->advances[FirstPersonModels::kArms], 2);
    crosshairHud.mapOpen = false;
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    EXPECT_EQ(fp->draws[FirstPersonModels::kArms], 5);
    // Seated in a vehicle in first person: no arms, and they stand still.
    GameObject* buggy = objects.Create("buggy", 40);
    ASSERT_NE(buggy, nullptr);
    buggy->AddChild(player, 0);
    ASSERT_EQ(player->GetParent(), buggy);
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    EXPECT_EQ(fp->draws[FirstPersonModels::kArms], 5);
    // The difference to the two hidden cases above: from outside or under the map the animations
    // advance, in a seat they do not, so this stays at 2.
    EXPECT_EQ(fp->advances[FirstPersonModels::kArms], 2);
    EXPECT_FALSE(game->GetFirstPerson()->IsDrawn());
    buggy->RemoveChild(player);
    game->FirstPersonView().DrawFirstPerson(Vector3d(5, 5, 1.6f), 0.016f);
    EXPECT_EQ(fp->draws[FirstPersonModels::kArms], 6);
}

TEST_F(KorvaneGameAimTest, AHolsterEndsInBareArmsAtTheNextFrame) {
    Weapon* rifle = Hold("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    ASSERT_TRUE(view.PlayAnimation(KorvaneFirstPerson::kHolster, 0.1f, false));
    clock.Advance(200);
    game->GetTimedEvents()->Update(clock.Now());
    // The timed event only asks for the rebuild. The models are replaced in the draw step that
    // follows, which also clears the request.
    EXPECT_TRUE(view.IsRebuildPending());
    game->FirstPersonView().DrawFirstPerson(Vector3d(0, 0, 1.6f), 0.016f);
    EXPECT_FALSE(view.IsRebuildPending());
    EXPECT_EQ(fp->builds.back(), nullptr);
    (void)rifle;
}

// The stance carries the sequence between avatar and view. The player sets 0 to begin and 2 to let
// go; the view answers with 1 when the start animation has ended and with 3 when the end animation
// has.
TEST_F(KorvaneGameAimTest, TheSpecialHoldRunsFromItsStartThroughTheHoldToItsEnd) {
    Hold("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    // Long enough to run out whichever animation is playing, so each call moves the sequence on by
    // one step.
    auto due = [&] {
        clock.Advance(600);
        game->GetTimedEvents()->Update(clock.Now());
    };
    due();  // the equip ends
    fp->played.clear();
    player->SetStance(0);
    EXPECT_TRUE(view.IsSpecialHold());
    EXPECT_EQ(fp->played.back(), "1:fire1_start");
    due();
    // Set by the view, not by this test: the end of the start animation moves the avatar into the
    // hold.
    EXPECT_EQ(player->GetStance(), 1);
    EXPECT_EQ(fp->played.back(), "1:fire1_idle");
    player->SetStance(2);
    EXPECT_EQ(fp->played.back(), "1:fire1_end");
    due();
    EXPECT_EQ(player->GetStance(), 3);
    EXPECT_FALSE(view.IsSpecialHold());
    EXPECT_EQ(view.GetCurrentEntry(), KorvaneFirstPerson::kNoEntry);
}

TEST_F(KorvaneGameAimTest, AReloadingNanoDispenserShowsItsAmmunitionHalfWay) {
    client.weapon.reloadTime = 0.5f;
    Weapon* nano = HoldLoaded("nano", 11);
    game->SetPlayerObject(player, 0, 0);
    // Ends the equip first, so that the reload starts from rest and its half-way point is counted
    // from the request.
    clock.Advance(1000);
    game->GetTimedEvents()->Update(clock.Now());
    fp->played.clear();
    player->SendMessage(Avatar_ReloadRequested);
    EXPECT_EQ(fp->played.back(), "1:reload");
    EXPECT_EQ(fp->swapPackages, 0);
    // The reload lasts 0.5 s, so its half-way point comes 250 after the request. At 300 that has
    // passed while the reload itself still runs.
    clock.Advance(300);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(fp->swapPackages, 1);
    EXPECT_EQ(fp->swapPackage, nano->GetCurrentAmmoType().c_str());
}

TEST_F(KorvaneGameAimTest, ASecondWeaponInTheSameSlotLeavesNothingBehindAtReset) {
    // Both weapons go into slot 0 of the same avatar, so the second has to push the first out.
    Weapon* first = gametest::ArmHolder(objects, *player, "rifle", 11);
    Weapon* second = gametest::ArmHolder(objects, *player, "rifle", 13);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The old occupant goes, not the avatar that takes the new one.
    EXPECT_EQ(objects.GetObject(10), player);
    EXPECT_EQ(objects.GetObject(11), nullptr);
    EXPECT_EQ(second->GetParent(), player);
    EXPECT_EQ(player->GetChildAt(0), second);
    // Done by hand so that the count can be read; the fixture's destructor repeats it on an empty
    // manager. After this the player and both weapon pointers must not be used.
    objects.Reset();
    objects.ProcessFrame();
    EXPECT_EQ(objects.GetLiveObjectCount(), 0);
}

TEST_F(KorvaneGameAimTest, ASecondBarrelReloadsOneModeHigher) {
    struct Case {
        bool secondBarrel;
        // The animation the models are told they do not have.
        const char* missing;
        const char* played;
    };
    const Case cases[] = {
        {false, "", "1:reload"},
        {true, "", "1:reload2"},
        // Without "reload2" the highest one below it plays.
        {true, "reload2", "1:reload"},
    };
    HoldLoaded("rifle", 11);
    game->SetPlayerObject(player, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        // The previous entry ends first.
        clock.Advance(1000);
        game->GetTimedEvents()->Update(clock.Now());
        // Changed while the same rifle stays in hand, so the view has to ask for it at the reload
        // and cannot rely on what it learned when the weapon was built.
        client.weapon.secondBarrelReload = c.secondBarrel;
        // Replaces the whole set, so nothing an earlier case declared missing carries over.
        fp->missing = {c.missing};
        fp->played.clear();
        player->SendMessage(Avatar_ReloadRequested);
        ASSERT_FALSE(fp->played.empty());
        EXPECT_EQ(fp->played.back(), c.played);
    }
}

TEST_F(KorvaneGameAimTest, AThrownGrenadeBringsTheNextToHandUntilNoneAreLeft) {
    Weapon* grenade = HoldLoaded("grenade", 11);
    game->SetPlayerObject(player, 0, 0);
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    auto due = [&] {
        clock.Advance(1000);
        game->GetTimedEvents()->Update(clock.Now());
    };
    due();  // the equip ends
    // The throw as the view hears it from its weapon.
    Weapon::FireMessage thrown(grenade, 1.0f);
    view.NotifyObjectChanged(&thrown);
    EXPECT_TRUE(view.IsGrenadeThrown());
    due();  // the throw ends
    fp->played.clear();
    // The request is only noted; the draw that follows acts on it. With grenades left the idle
    // becomes an equip, which brings up the next one.
    view.RequestIdleRefresh();
    game->FirstPersonView().DrawFirstPerson(Vector3d(0, 0, 1.6f), 0.3f);
    ASSERT_FALSE(fp->played.empty());
    EXPECT_EQ(fp->played.back(), "1:equip");
    // The equip's end has the next grenade in hand.
    due();
    EXPECT_FALSE(view.IsGrenadeThrown());

    // The last one thrown: the arms hold their idle.
    view.NotifyObjectChanged(&thrown);
    // Emptied after the view has heard the throw but before the throw ends. The refresh then finds
    // no rounds and plays the idle where the first throw got an equip.
    grenade->SetAmmoCount(0);
    due();
    fp->played.clear();
    view.RequestIdleRefresh();
    game->FirstPersonView().DrawFirstPerson(Vector3d(0, 0, 1.6f), 0.3f);
    ASSERT_FALSE(fp->played.empty());
    EXPECT_EQ(fp->played.back(), "1:fire1_idle");
}

TEST_F(KorvaneGameAimTest, AHeldObjectChangeAfterAThrowRebuildsTheArmsWithoutAHolster) {
    Weapon* grenade = HoldLoaded("grenade", 11);
    game->SetPlayerObject(player, 0, 0);
    clock.Advance(1000);
    game->GetTimedEvents()->Update(clock.Now());
    Weapon::FireMessage thrown(grenade, 1.0f);
    game->GetFirstPerson()->NotifyObjectChanged(&thrown);
    fp->played.clear();
    fp->builds.clear();
    // The hand is emptied while the thrown grenade is still pending. There is nothing left to put
    // away, so the arms are rebuilt at once, without waiting for a draw.
    player->SetHeldObject(nullptr);
    // Passes as well when nothing was played; the check on the builds below makes sure that the
    // change was handled at all.
    for (const std::string& played : fp->played) {
        EXPECT_EQ(played.find("holster"), std::string::npos) << played;
    }
    ASSERT_FALSE(fp->builds.empty());
    EXPECT_EQ(fp->builds.back(), nullptr);
}

TEST_F(KorvaneGameAimTest, TheHeadEffectFollowsTheAvatarsEffectName) {
    game->SetPlayerObject(player, 0, 0);
    KorvaneFirstPerson& view = *game->GetFirstPerson();
    // Set before the message, because the message does not carry the name: the view asks the
    // client objects for it when it hears of the change.
    client.headEffect = InternName("ball_glow");
    GameObjectBallCarrierStateMessage carrying(player, 1u);
    view.NotifyObjectChanged(&carrying);
    ASSERT_FALSE(fp->created.empty());
    EXPECT_EQ(fp->created.back().effect, FirstPersonModels::kHeadEffect);
    EXPECT_EQ(fp->created.back().name, "ball_glow");
    EXPECT_EQ(fp->created.back().owner, player->GetGuid());
    EXPECT_TRUE(fp->HasEffect(FirstPersonModels::kHeadEffect));
    // The null name takes it away.
    client.headEffect = StringRef::NullName();
    GameObjectBallCarrierStateMessage dropped(player, 0u);
    view.NotifyObjectChanged(&dropped);
    EXPECT_FALSE(fp->HasEffect(FirstPersonModels::kHeadEffect));
    EXPECT_EQ(fp->released.back(), FirstPersonModels::kHeadEffect);
}

TEST_F(KorvaneGameAimTest, ACyclingPartTurnsToTheNewFireModeOverItsLength) {
    client.weapon.cycleAnimation = InternName("drum_turn");
    client.weapon.cycleLength = 0.5f;
    Weapon* selector = Hold("selector", 11);
    game->SetPlayerObject(player, 0, 0);
    const Vector3d eye(0, 0, 1.6f);
    // The first draw shows the current mode's pose at once, with no turn leading up to it.
    game->FirstPersonView().DrawFirstPerson(eye, 0.25f);
    ASSERT_FALSE(fp->frames.empty());
    EXPECT_EQ(fp->frames.back(), "1:drum_turn@0.00");
    selector->SetFireMode(2);
    ASSERT_EQ(selector->GetFireMode(), 2u);
    // Half the length: half-way from mode 0's pose to mode 2's.
    const char* expected[] = {"1:drum_turn@0.50", "1:drum_turn@1.00", "1:drum_turn@1.00"};
    for (const char* frame : expected) {
        game->FirstPersonView().DrawFirstPerson(eye, 0.25f);
        EXPECT_EQ(fp->frames.back(), frame);
    }
    // Back to mode 1 starts from where it stood.
    selector->SetFireMode(1);
    game->FirstPersonView().DrawFirstPerson(eye, 0.25f);
    // From 1.00 towards mode 1's 0.50, half the length covers half the way: 0.75.
    EXPECT_EQ(fp->frames.back(), "1:drum_turn@0.75");
}

TEST_F(KorvaneGameAimTest, TheArmsWearTheBestSkinVariantOrTheBlackOpsSkin) {
    // The fixture's avatar wears the defence suit ("d").
    client.skinVariant = 3;
    // The search goes down from the wanted variant: 3 and 2 are missing, so 1 is worn.
    client.missingVariants = {3, 2};
    game->SetPlayerObject(player, 0, 0);
    EXPECT_EQ(fp->appliedSkin, "fp_ol_d_1_skin");
    player->SetPrivileged(true);
    // Applied as soon as the privilege is set, without naming the player again. Variant 2 is still
    // listed as missing, so this name does not come from the search above.
    EXPECT_EQ(fp->appliedSkin, "fp_ol_d_2_skin_bo");
    EXPECT_EQ(fp->shownSkins.back(), "ol_d_skin");
}

}  // namespace
