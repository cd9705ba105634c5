// The client weapon's reload and dry-fire sounds, aim-target reports, zoom
// steps, the ballistic range check and its flight times, and drop sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "WeaponTestSupport.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/buildings/HackingRules.h"
#include "knobjects/shared/registry/GameObjectStates.h"

namespace {

using weapontest::Gun;

// Nothing stands between a soldier and what it aims a tool at.
class ClearSight : public HackLineOfSight {
public:
    // Answers false for every pair of points, so a tool test that installs it depends on the
    // target and the tool alone and never on scenery between them.
    bool IsBlocked(const Vector3d&, const Vector3d&) const override { return false; }
};

// A vehicle a nano dispenser may work on (hackable, with a driver's seat).
gametest::ObjectRecord Seated(const char* name, const char* type) {
    // The type and the name come from the caller and everything else is fixed. Two records of the
    // same type therefore differ in nothing but their names, which the choice window test relies
    // on.
    return {name,
            {{"type", type},
             {"hackable", "true"},
             {"maxhealth", "100"},
             {"mountpoint1_name", "driver"},
             {"mountpoint1_isdriver", "true"}}};
}

// Tests create weapons by the type names registered here, act on them, then read what was asked
// for from the request queue, the host or the weapon HUD. Time moves only when a test advances it,
// so a sound's moment can be checked to the millisecond.
class WeaponActionsTest : public weapontest::WeaponFixture {
protected:
    // Each record sets just the properties that its tests turn on. "quick" names the same reload
    // sounds as "loader" but has a reload time of 0, so a difference between the two comes from
    // the time and not from a missing sound.
    WeaponActionsTest()
        : WeaponFixture({
              Gun("loader", {{"firemode0_reloadtime", "2"},
                             {"clientfiremode0_reload_sound", "reload.wav"},
                             {"clientfiremode0_reloadend_sound", "clip_in.wav"},
                             {"clientfiremode0_dryfire_sound", "click.wav"}}),
              Gun("quick", {{"firemode0_reloadtime", "0"},
                            {"clientfiremode0_reload_sound", "reload.wav"},
                            {"clientfiremode0_reloadend_sound", "clip_in.wav"}}),
              {"rek", {{"type", "rek"}, {"meshsequence", "crate_mesh"}}},
              Gun("plain", {}),
              Gun("scope", {{"firemode0_zoomlevel0", "1"},
                            {"firemode0_zoomlevel1", "4"},
                            {"firemode0_zoomlevel2", "8"}}),
              Gun("oicw", {{"is_oicw", "true"},
                           {"firemode0_ammo_types", "grenades"},
                           {"firemode0_zoomlevel0", "1"},
                           {"firemode0_zoomlevel1", "2"}}),
              Gun("light_gun", {{"size_class", "small"}}),
              Gun("medium_gun", {{"size_class", "medium"}}),
              Gun("sight", {{"is_oicw", "true"},
                            {"unique_change_fire_mode", "true"},
                            {"firemode0_zoomlevel0", "1"},
                            {"firemode0_zoomlevel1", "2"},
                            {"clientfiremode0_dryfire_sound", "click.wav"}}),
              Gun("slow_loader",
                  {{"firemode0_reloadtime", "3"}, {"clientfiremode0_use_reload_anim", "true"}}),
              Gun("instant_loader",
                  {{"firemode0_reloadtime", "0"}, {"clientfiremode0_use_reload_anim", "true"}}),
              Gun("ace", {{"advanced_ace", "true"}}),
              {"nano", {{"type", "nano_dispenser"}, {"meshsequence", "crate_mesh"}}},
              Seated("manned_turret", "vehicle"),
              Seated("buggy", "vehicle"),
              Seated("wasp", "flightvehicle"),
          }) {}

    // Counts exact matches of the file name since the last queue reset. The list is kept in a
    // local because begin and end must come from the same vector.
    int Count(const std::string& name) const {
        const std::vector<std::string> sounds = Sounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    // Gives the reload end sound of fire mode 0 a known length in milliseconds. It must be called
    // before StartReload, which works out the sound's start from it.
    void SetReloadEndLength(ClientWeapon& weapon, int32_t milliseconds) {
        weapon.GetWeaponRecord()->clientFireModes[0]->reloadEndLength = milliseconds;
    }
};

// The weapon mesh's package holds a real "reload" clip of 1.5 s from our
// animation writer.
class ReloadAnimationTest : public WeaponActionsTest {
protected:
    // The order matters: the links are filled before the factory is built from them, the pack is
    // written before it is opened, and the clip is in an open pack before the animation package
    // refers to it.
    void SetUp() override {
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        animwriter::PackAnimation reload = engine3d::test::OneBone("reload", 0, "Bip01_Spine");
        reload.duration = 1.5f;
        // The key times are stretched along with the duration so that the motion still spans the
        // whole clip: a key at 1.0 s moves to 1.5 s. The loop takes references because it changes
        // the times in place.
        for (float& time : reload.tracks[0].positionKeys->times) {
            time *= 1.5f;
        }
        animwriter::WriteAnimationPack(folder.Join("guns.ubr"), {reload});
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("guns"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        // The three tokens form one block: begin names the mesh the package belongs to, add enters
        // the "reload" clip, end closes it. The second argument of each call is the length of its
        // array and must change with it.
        const char* begin[] = {"ap_begin", "crate_mesh"};
        packages.HandleToken(0, 2, begin);
        const char* add[] = {"ap_add", "reload", "reload", "false", "0", "play_once", "0.5"};
        packages.HandleToken(1, 7, add);
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
    }
    // This has to happen here and not in a base destructor: TearDown runs while the members still
    // exist, whereas the animation factory would already be gone by the time a base class is
    // destroyed.
    void TearDown() override {
        // The engine's instances hold clips of the animation cache.
        manager->Reset();
        manager->ProcessFrame();
    }

    // The declaration order is needed. The files view is built on the folder and the links point
    // at the files, and since members are destroyed in reverse, the factory goes first and the
    // folder last.
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

// The clip is fitted to the reload time; a reload without a time plays it
// at its own pace.
TEST_F(ReloadAnimationTest, TheReloadClipIsFittedToTheReloadTime) {
    // The speed is clip length over reload time: 1.5 s / 3 s = 0.5. With a reload time of 0 there
    // is nothing to divide by, so the clip keeps speed 1.0.
    const struct {
        const char* type;
        float speed;
    } cases[] = {{"slow_loader", 0.5f}, {"instant_loader", 1.0f}};
    uint16_t guid = 130;
    for (const auto& c : cases) {
        ClientWeapon* loader = MakeWeapon(c.type, guid++);
        ASSERT_NE(loader, nullptr);
        ASSERT_FALSE(loader->GetAnimationSystem(0).IsNull());
        // Confirms that the stretched 1.5 s clip is the one bound to the weapon; the expected
        // speeds below are worked out from that length.
        EXPECT_FLOAT_EQ(
            Engine().GetAnimationDuration(loader->GetAnimationSystem(0), InternName("reload")),
            1.5f);
        // Drops whatever creating the weapon queued, so the single animation counted next must
        // come from StartReload.
        queue.Reset();
        loader->StartReload();
        ASSERT_EQ(queue.GetAnimationCount(), 1u) << c.type;
        EXPECT_STREQ(queue.GetAnimation(0).name.c_str(), "reload");
        EXPECT_FLOAT_EQ(queue.GetAnimation(0).speed, c.speed) << c.type;
    }
}

TEST_F(WeaponActionsTest, TheReloadEndSoundIsTimedToFinishWithTheReload) {
    ClientWeapon* loader = MakeWeapon("loader", 40);
    ASSERT_NE(loader, nullptr);
    ASSERT_FLOAT_EQ(loader->GetWeapon()->GetReloadTime(), 2.0f);
    // With a 2000 ms reload and a 700 ms end sound, the sound has to start at 2000 - 700 = 1300
    // ms. The steps below stop one millisecond short of that and then reach it.
    SetReloadEndLength(*loader, 700);
    queue.Reset();
    loader->StartReload();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"reload.wav"}));
    Advance(1299);
    EXPECT_EQ(Count("clip_in.wav"), 0);
    Advance(1);
    EXPECT_EQ(Count("clip_in.wav"), 1);
    // An end sound longer than the reload is never scheduled.
    SetReloadEndLength(*loader, 2500);
    // The reset takes the first reload's end sound out of the count. With 2500 ms the start would
    // fall at 2000 - 2500 = -500 ms, before the reload begins, so none is expected however long
    // the wait.
    queue.Reset();
    loader->StartReload();
    Advance(3000);
    EXPECT_EQ(Count("clip_in.wav"), 0);
}

TEST_F(WeaponActionsTest, AReloadWithoutTimePlaysItsSoundAndNoEndSound) {
    ClientWeapon* quick = MakeWeapon("quick", 41);
    ASSERT_NE(quick, nullptr);
    queue.Reset();
    quick->StartReload();
    // Waits well past the reload, and the whole sound list is compared, so an end sound played at
    // once or late would both fail the test.
    Advance(5000);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"reload.wav"}));
}

TEST_F(WeaponActionsTest, DryFireSoundsAtMostOnceInHalfASecond) {
    ClientWeapon* loader = MakeWeapon("loader", 42);
    ASSERT_NE(loader, nullptr);
    queue.Reset();
    loader->PlayDryFireSound();  // 0 ms
    Advance(300);
    loader->PlayDryFireSound();  // 300 ms: locked
    Advance(300);
    // The refused press at 300 ms must not renew the lock. If it did, the lock would last until
    // 800 ms, this press would be silent too and the count would be 1.
    loader->PlayDryFireSound();  // 600 ms: free again
    EXPECT_EQ(Count("click.wav"), 2);
}

TEST_F(WeaponActionsTest, TheSameAimTargetReportsAtOnceThenEveryTwoAndAHalfSeconds) {
    Avatar* player = Soldier(50, true);
    ClientWeapon* rek = MakeWeapon("rek", 51, player);
    ASSERT_NE(rek, nullptr);
    GameObject* crate = Make("crate", 52);
    // The repeated reports depend on this state; without it the weapon reports a target just once,
    // as the last part of the test shows. The state is moved in, so the weapon owns it from here.
    ASSERT_NE(
        rek->GetWeapon()->GetStates().AddState(std::make_unique<GameObjectStateTargeting>(nullptr)),
        nullptr);
    GameClock::Get()->frameSeconds = 0.5f;
    // Thirteen frames are numbered 0 to 12, and the third report falls on the very last one, so a
    // shorter loop would count only two.
    for (int frame = 0; frame < 13; ++frame) {
        rek->SetAimTarget(crate);
    }
    // Frame 0 reports the new target; at 0.5 s a frame the timer passes
    // 2.5 s on the sixth frame after each report (frames 6 and 12).
    EXPECT_EQ(host.Count(97), 3);
    EXPECT_EQ(rek->AimReportKind(), ClientWeapon::kReportRek);
    ClientWeapon* plain = MakeWeapon("plain", 53);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->AimReportKind(), ClientWeapon::kReportPlain);
    // Without the targeting state only a change reports.
    ClientWeapon* held = MakeWeapon("plain", 54, player, 1);
    ASSERT_NE(held, nullptr);
    // The host's record is emptied because the count below covers everything sent so far,
    // including the three reports of the first weapon.
    host.sent.clear();
    // Twelve frames at 0.5 s reach past frame 6, where a repeated report would fall, so a count of
    // 1 proves that no repeat happened.
    for (int frame = 0; frame < 12; ++frame) {
        held->SetAimTarget(crate);
    }
    EXPECT_EQ(host.Count(97), 1);
}

// Inside a wasp a weapon's aim reports carry kind 2; inside another
// vehicle (or none) kind 1.
TEST_F(WeaponActionsTest, AWeaponInsideAWaspReportsItsAimAsTheWasps) {
    // The link is a local object that the game points to during the test. The fixture's own client
    // objects are put back at the end, before the link goes out of scope.
    ClientObjectLink link;
    game->SetClientObjects(&link);
    const struct {
        const char* vehicle;
        int32_t kind;
    } cases[] = {{"wasp", ClientWeapon::kReportWasp},
                 {"buggy", ClientWeapon::kReportPlain},
                 {nullptr, ClientWeapon::kReportPlain}};
    uint16_t guid = 100;
    for (const auto& c : cases) {
        ClientWeapon* gun = MakeWeapon("plain", guid++);
        ASSERT_NE(gun, nullptr);
        if (c.vehicle != nullptr) {
            GameObject* vehicle = Make(c.vehicle, guid++);
            ASSERT_NE(vehicle, nullptr) << c.vehicle;
            vehicle->AddChild(gun->GetWeapon(), 5);
            // Checked because a gun that was not taken in would report as plain: the buggy case
            // would then pass without testing anything, and the wasp case would fail for a
            // misleading reason.
            ASSERT_EQ(gun->GetWeapon()->GetParent(), vehicle) << c.vehicle;
        }
        EXPECT_EQ(gun->AimReportKind(), c.kind) << (c.vehicle != nullptr ? c.vehicle : "none");
    }
    game->SetClientObjects(&clientObjects);
}

// The session's shot of a tool without ammunition asks the tool's own fire
// action: only a use that takes a choice (an upgrade for the player's own
// field turret) opens the tool's window; the choice made there stays on the
// tool until the next window.
TEST_F(WeaponActionsTest, AToolOpensItsChoiceWindowOnlyForAUseThatTakesAChoice) {
    ClientObjectLink link;
    game->SetClientObjects(&link);
    // The line of sight is installed for the whole process, not for this fixture, so the local
    // object has to be uninstalled again before the test returns.
    ClearSight sight;
    HackLineOfSight::Install(&sight);
    Avatar* player = Soldier(110, true);
    ClientWeapon* nano = MakeWeapon("nano", 111, player);
    ASSERT_NE(nano, nullptr);
    // The turret and the buggy share type, properties, position and empire. What sets them apart
    // is the record's name, so the tool must recognise a field turret by that.
    GameObject* turret = Make("manned_turret", 112, Vector3d(1, 0, 0));
    GameObject* buggy = Make("buggy", 113, Vector3d(1, 0, 0));
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(buggy, nullptr);
    turret->SetEmpire(0);
    buggy->SetEmpire(0);
    const struct {
        const char* what;
        GameObject* target;
        bool opens;
    } cases[] = {
        {"own field turret", turret, true},
        {"another vehicle", buggy, false},
        {"nothing aimed at", nullptr, false},
    };
    for (const auto& c : cases) {
        // Cleared on each pass so that a window opened for an earlier target can't be taken for
        // one opened by this shot.
        weaponHud.toolWindows.clear();
        game->SetInspectedObject(c.target);
        game->Fire().OnLocalWeaponFired(*nano->GetWeapon(), 1.0f, false);
        // The window is recorded with the tool that opened it, not with the target it was aimed
        // at.
        EXPECT_EQ(weaponHud.toolWindows, c.opens ? std::vector<GameObject*>{nano->GetWeapon()}
                                                 : std::vector<GameObject*>{})
            << c.what;
    }
    // A gun is no tool, whatever it aims at.
    game->SetInspectedObject(turret);
    ClientWeapon* plain = MakeWeapon("plain", 114);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(link.WeaponOf(*plain->GetWeapon()).RunFireAction());

    // The window's choice is kept on the tool; a new window asks afresh.
    EXPECT_EQ(nano->GetToolChoice(), -1);
    link.WeaponOf(*nano->GetWeapon()).SetToolChoice(2);
    EXPECT_EQ(nano->GetToolChoice(), 2);
    // The turret is still the inspected object, so the action opens another window and returns
    // true. Opening it is what resets the choice of 2 to -1.
    EXPECT_TRUE(link.WeaponOf(*nano->GetWeapon()).RunFireAction());
    EXPECT_EQ(nano->GetToolChoice(), -1);
    game->SetInspectedObject(nullptr);
    HackLineOfSight::Install(nullptr);
    game->SetClientObjects(&clientObjects);
}

// The soldier's zoom key steps a scoped weapon's own levels, else the
// soldier's own zoom; the fire-mode key of a scoped sight is its ballistic
// sight (unzoomed: the dry-fire click); a busy weapon's refusal shows once.
TEST_F(WeaponActionsTest, TheSoldiersZoomAndFireModeKeysReachTheWeapon) {
    ClientObjectLink link;
    game->SetClientObjects(&link);
    Avatar* player = Soldier(120, true);
    auto* soldier = dynamic_cast<ClientAvatar*>(Client(player));
    ASSERT_NE(soldier, nullptr);
    const std::string forward = "weapon_zoom_forward.wav";
    const std::string backward = "weapon_zoom_backward.wav";
    queue.Reset();
    // The same key toggles the soldier's own zoom, from 1.0 to 2.0 and back. UpdateZoom has to run
    // before each reading because the factor follows the key press in its own step.
    for (float expected : {2.0f, 1.0f}) {
        game->Actions().DoAction(74);
        soldier->Arms().UpdateZoom();
        EXPECT_FLOAT_EQ(soldier->Arms().GetZoomFactor(), expected);
    }
    soldier->ZoomOut();  // already at 1.0: no sound
    EXPECT_EQ(Sounds(), (std::vector<std::string>{forward, backward}));

    ClientWeapon* sight = MakeWeapon("sight", 121, player);
    ASSERT_NE(sight, nullptr);
    game->Actions().DoAction(74);
    EXPECT_EQ(sight->GetZoomIndex(), 1u);
    soldier->Arms().UpdateZoom();
    EXPECT_FLOAT_EQ(soldier->Arms().GetZoomFactor(), 1.0f) << "the sight zooms, not the soldier";
    const struct {
        bool in;
        // The sight starts at index 1 and has two levels. Steps beyond either end leave the index
        // where it is, and the last step returns it to 0, which the fire-mode key below needs for
        // its unzoomed case.
        uint32_t index;
    } steps[] = {{false, 0}, {false, 0}, {true, 1}, {true, 1}, {false, 0}};
    for (const auto& step : steps) {
        if (step.in) {
            soldier->ZoomIn();
        } else {
            soldier->ZoomOut();
        }
        EXPECT_EQ(sight->GetZoomIndex(), step.index);
    }

    queue.Reset();
    game->Actions().DoAction(67);
    EXPECT_EQ(Count("click.wav"), 1);
    EXPECT_EQ(soldier->Controls().GetLastRefusedAction(), 67);
    // Forgets the refusal recorded by the unzoomed press, so the first busy press counts as a new
    // one. The second finds action 67 already remembered and adds no message.
    soldier->Controls().SetLastRefusedAction(-1);
    sight->GetWeapon()->AssignFlag(GameObject::kFlagBusy, true);
    game->Actions().DoAction(67);
    game->Actions().DoAction(67);
    EXPECT_EQ(std::count(host.centerMessages.begin(), host.centerMessages.end(), "@Busy|2000"), 1);
    game->SetClientObjects(&clientObjects);
}

// The end of the planting animation sets a held deployable down: out of the
// hand, sinking to the soldier's feet; any other held weapon stays.
TEST_F(WeaponActionsTest, ThePlantingsEndSetsTheHeldDeployableDown) {
    Avatar* player = Soldier(140, true);
    player->SetPosition(Vector3d(3, 4, 0));
    auto* soldier = dynamic_cast<ClientAvatar*>(Client(player));
    ASSERT_NE(soldier, nullptr);
    ClientWeapon* plain = MakeWeapon("plain", 141, player);
    ASSERT_NE(plain, nullptr);
    // The same event is sent with an ordinary gun in hand first, to show that the animation's end
    // alone doesn't put a weapon down.
    soldier->Body().OnAnimationEvent(ClientAvatar::kPlantingAnimation);
    EXPECT_EQ(plain->GetWeapon()->GetParent(), player);
    EXPECT_FALSE(plain->TestWeaponFlag(ClientWeapon::kChargeMotion));

    ClientWeapon* ace = MakeWeapon("ace", 142, player, 1);
    ASSERT_NE(ace, nullptr);
    // The event acts on the held object, so the test is meaningful only if the deployable, and not
    // the gun from the first half, is in the hand.
    ASSERT_EQ(player->GetHeldObject(), ace->GetWeapon());
    soldier->Body().OnAnimationEvent(ClientAvatar::kPlantingAnimation);
    EXPECT_EQ(ace->GetWeapon()->GetParent(), nullptr);
    EXPECT_TRUE(ace->TestWeaponFlag(ClientWeapon::kChargeMotion));
    EXPECT_TRUE(ace->GetWeapon()->TestFlag(GameObject::kFlag11));
    // Placed 1.2 above the soldier's feet so that the descent has a known start. One large step
    // then finishes it, and the height must end at exactly 0 instead of overshooting below the
    // ground.
    ace->GetWeapon()->SetPosition(Vector3d(3, 4, 1.2f));
    ace->UpdateChargeMotion(10.0f);
    EXPECT_FALSE(ace->TestWeaponFlag(ClientWeapon::kChargeMotion));
    EXPECT_FLOAT_EQ(ace->GetWeapon()->GetPosition().z, 0.0f);
}

TEST_F(WeaponActionsTest, ZoomStepsFollowTheFireModesLevels) {
    ClientWeapon* plain = MakeWeapon("plain", 60);
    ClientWeapon* scope = MakeWeapon("scope", 61);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(scope, nullptr);
    // One level (a mode without a list counts one): nothing changes or plays.
    EXPECT_EQ(plain->GetZoomCount(), 1u);
    queue.Reset();
    plain->CycleZoom();
    plain->ZoomIn();
    EXPECT_EQ(plain->GetZoomIndex(), 0u);
    EXPECT_TRUE(Sounds().empty());
    // Three levels: up twice, then the cycle wraps to 0 going backward.
    EXPECT_EQ(scope->GetZoomCount(), 3u);
    // The index goes 0, 1, 2, stays at 2, and wraps to 0. That is five values from four calls but
    // just three sounds, because the step refused at the top is silent.
    scope->CycleZoom();
    scope->ZoomIn();
    scope->ZoomIn();  // at the top: nothing
    EXPECT_EQ(scope->GetZoomIndex(), 2u);
    scope->CycleZoom();
    EXPECT_EQ(scope->GetZoomIndex(), 0u);
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"weapon_zoom_forward.wav", "weapon_zoom_forward.wav",
                                        "weapon_zoom_backward.wav"}));
    EXPECT_EQ(queue.GetSound(0).kind, SoundRequest::kTwoD);
}

TEST_F(WeaponActionsTest, TheEasedFactorStepsAQuarterAtATime) {
    ClientWeapon* scope = MakeWeapon("scope", 62);
    ASSERT_NE(scope, nullptr);
    scope->SetSmoothZoom(true);
    scope->CycleZoom();
    int calls = 0;
    // The exact comparison works because multiples of 0.25 have no rounding error in a float. From
    // 1.0 to 4.0 takes 3.0 / 0.25 = 12 calls; the limit of 100 keeps a factor that misses 4.0 from
    // looping forever.
    while (scope->GetZoomFactor() != 4.0f && calls < 100) {
        scope->UpdateZoomFactor();
        ++calls;
    }
    EXPECT_EQ(calls, 12);
}

TEST_F(WeaponActionsTest, FlightTimesCoverTheAccelerationPhases) {
    const struct {
        // Start speed, acceleration, the time it lasts, and the distance. For 10, 20, 1: the first
        // second covers 10 + 10 = 20 and ends at speed 30, so 50 takes 1 + 30 / 30 = 2 s. For 10,
        // -100, 5: the speed is used up after 0.1 s and 0.5 units, so 2 is never reached.
        float v, a, until, distance;
        bool reached;
        float seconds;
    } cases[] = {
        {100, 0, 0, 200, true, 2.0f},  {10, 20, 1, 20, true, 1.0f}, {10, 20, 1, 50, true, 2.0f},
        {10, -20, 1, 50, false, 0.0f}, {0, 0, 0, 10, false, 0.0f},  {10, -100, 5, 2, false, 0.0f},
    };
    for (const auto& c : cases) {
        float seconds = -1.0f;
        EXPECT_EQ(ClientWeapon::FlightTime(c.v, c.a, c.until, c.distance, seconds), c.reached)
            << c.v << " " << c.a << " " << c.until << " " << c.distance;
        // The time is compared only when the distance is reached; what the output holds otherwise
        // is not part of the check.
        if (c.reached) {
            EXPECT_FLOAT_EQ(seconds, c.seconds);
        }
    }
}

TEST_F(WeaponActionsTest, TheRangeCheckRefusesTooCloseTooFarAndUnzoomed) {
    ClientObjectLink link;
    game->SetClientObjects(&link);
    ClientWeapon* oicw = MakeWeapon("oicw", 70);
    ASSERT_NE(oicw, nullptr);
    Load(*oicw, "grenades", 71);
    const float range = oicw->GetWeapon()->GetRange();
    // The later checks use 15 and 20 as valid distances, so the loaded range has to lie beyond
    // both.
    ASSERT_GT(range, 20.0f);
    using Outcome = ClientWeapon::BallisticOutcome;
    EXPECT_EQ(oicw->CheckBallisticTarget(50.0f), Outcome::kNoZoom);
    oicw->ZoomIn();
    // Both limits are inclusive: 15.0 and the range itself are accepted, while 14.9 and range + 1
    // are refused.
    const struct {
        float distance;
        Outcome outcome;
    } cases[] = {{14.9f, Outcome::kTooClose},
                 {range + 1.0f, Outcome::kTooFar},
                 {15.0f, Outcome::kSet},
                 {range, Outcome::kSet}};
    for (const auto& c : cases) {
        EXPECT_EQ(oicw->CheckBallisticTarget(c.distance), c.outcome) << c.distance;
        // A set target is cleared by the next press.
        if (c.outcome == Outcome::kSet) {
            EXPECT_TRUE(oicw->GetWeapon()->TestState(Weapon::kStateAlternateSwitch));
            EXPECT_EQ(oicw->CheckBallisticTarget(c.distance), Outcome::kCleared);
        }
        Advance(600);  // the dry-fire sound may play again
    }
    // Exactly two messages in all: the unzoomed refusal, the set targets and the cleared ones add
    // none.
    EXPECT_EQ(weaponHud.messages, (std::vector<std::string>{"@TargetTooClose", "@TargetTooFar"}));
    // 20 units: past the 20 accelerating ones, (20 + 10) / 30 seconds.
    EXPECT_EQ(oicw->CheckBallisticTarget(20.0f), Outcome::kSet);
    EXPECT_FLOAT_EQ(oicw->GetBallisticFlightTime(), 1.0f);
    EXPECT_FLOAT_EQ(oicw->GetBallisticTargetDistance(), 20.0f);
    // Zooming out to 0 drops the target.
    oicw->ZoomOut();
    EXPECT_FALSE(oicw->GetWeapon()->TestState(Weapon::kStateAlternateSwitch));
    game->SetClientObjects(&clientObjects);
}

TEST_F(WeaponActionsTest, DropSoundsFollowSizeAndSurface) {
    // Size 2 is medium and surface 1 is concrete; the table below reaches the same name through a
    // weapon's size class and the named surface.
    EXPECT_STREQ(ClientWeapon::DropSoundName(2, 1).c_str(), "weapon_drop_medium_concrete.wav");
    const struct {
        const char* type;
        int32_t surface;
        const char* name;
    } cases[] = {
        {"light_gun", ClientInventoryObject::kGrass, "weapon_drop_small_grass.wav"},
        {"medium_gun", ClientInventoryObject::kConcrete, "weapon_drop_medium_concrete.wav"},
        {"medium_gun", ClientInventoryObject::kMetal, "weapon_drop_medium_metal.wav"}};
    uint16_t guid = 80;
    for (const auto& c : cases) {
        ClientWeapon* weapon = MakeWeapon(c.type, guid++);
        ASSERT_NE(weapon, nullptr);
        EXPECT_STREQ(weapon->GetDropSound(c.surface).c_str(), c.name) << c.type;
    }
    // A size without a drop sound gives a null name, not a file name put together from an unknown
    // part.
    EXPECT_TRUE(ClientWeapon::DropSoundName(3, 0).IsNull());
}

}  // namespace
