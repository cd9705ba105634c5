// The force dome: its building and generator, effect names, the raising
// phases and sounds, the shell it hands the physics kit, and the
// generator's barrier slabs.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/world/SpherePack.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/MapObjectTestSupport.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/objects/buildings/ClientForceDomeGenerator.h"
#include "knclient/physics/PhysicsFactoryFixture.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/ObjectTestFixture.h"

using mapobjtest::MapObjectFixture;

namespace {

// Positions and sizes are flat lists with three numbers for each barrier. The nine ones of the two
// size lists are enough for three barriers, so the sizes never limit the number of slabs in these
// tests.
gametest::ObjectRecord GeneratorRecord(const char* name, const char* count, const char* names,
                                       const char* bones, const char* starts, const char* ends) {
    return {name,
            {{"type", "forcedomegenerator"},
             {"num_barriers", count},
             {"barrier_names", names},
             {"barrier_uses_bone_for_pos", bones},
             {"barrier_start_posns", starts},
             {"barrier_end_posns", ends},
             {"barrier_start_dim", "1 1 1 1 1 1 1 1 1"},
             {"barrier_end_dim", "1 1 1 1 1 1 1 1 1"}}};
}

// The tests make the plant and the dome by name, but not "force_dome_generator": the dome makes
// its generator itself once the map is loaded. The single slab_a of that record is what the slab
// test finds on it.
class ForceDomeTest : public MapObjectFixture {
protected:
    // Effect names are put together from these values: "fd_" + "tech" + "_on" gives "fd_tech_on",
    // and an empire code such as "_ol" may follow. A sound key holds the file, the volume and the
    // range, so "dome_extend.wav 0.8 120" plays at 0.8 with a range of 120. The short generator
    // asks for three barriers and gives positions for three, but names just two.
    ForceDomeTest()
        : MapObjectFixture({
              {"barrier", {{"type", "barrier"}}},
              {"tech_plant", {{"type", "building"}, {"basetype", "tech_plant"}}},
              {"dome",
               {{"type", "forcedome"},
                {"meshsequence", "crate_mesh"},
                {"effect_prefix", "fd_"},
                {"tech_name", "tech"},
                {"activate_suffix", "_up"},
                {"active_suffix", "_on"},
                {"deactivate_suffix", "_down"},
                {"tech_generator_offset", "10 0 0"},
                {"sound_z_offset", "4"},
                {"soundkey_extend", "dome_extend.wav 0.8 120"},
                {"soundkey_activate", "dome_activate.wav 0.7 150"},
                {"soundkey_deactivate", "dome_off.wav 0.6 150"},
                {"soundkey_retract", "dome_retract.wav 0.6 150"},
                {"soundkey_ambient_hum", "dome_hum.wav 0.5 80"}}},
              GeneratorRecord("force_dome_generator", "1", "slab_a", "null", "0 0 0", "0 0 10"),
              GeneratorRecord("short_generator", "3", "slab_a slab_b", "null null null",
                              "0 0 0 0 0 0 0 0 0", "0 0 10 0 0 10 0 0 10"),
              {"meshed_generator",
               {{"type", "forcedomegenerator"}, {"meshsequence", "crate_mesh"}}},
          }) {}

    // Returns null when the object is missing or is no Building, so a test that relies on the
    // plant should check it.
    Building* MakePlant(uint16_t guid, int32_t empire) {
        auto* plant = dynamic_cast<Building*>(Make("tech_plant", guid));
        if (plant != nullptr) {
            plant->SetEmpire(empire);
        }
        return plant;
    }
    ClientForceDome* MakeDome(uint16_t guid, const Vector3d& at = Vector3d()) {
        return dynamic_cast<ClientForceDome*>(Client(Make("dome", guid, at)));
    }
    // The clock moves first, so the update sees the new time and fires what has become due. This
    // runs timed events alone: slabs do not move here, which is why the slab test calls the
    // generator's Update itself.
    void Elapse(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    // Tests take back() of this list as the latest sound, which is valid only once something has
    // been queued.
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            names.emplace_back(queue.GetSound(i).name.c_str());
        }
        return names;
    }
};

TEST_F(ForceDomeTest, TheDomeFindsItsBuildingAndMakesItsGeneratorWhenTheMapIsLoaded) {
    Building* plant = MakePlant(40, 1);
    ASSERT_NE(plant, nullptr);
    ClientForceDome* dome = MakeDome(41, Vector3d(5, 0, 0));
    ASSERT_NE(dome, nullptr);
    // The plant already exists when the dome is made, yet the dome does not look for it until the
    // map loaded message arrives. That keeps the result independent of the order in which the
    // map's objects are created.
    EXPECT_EQ(dome->GetBuilding(), nullptr) << "not before the map's objects are loaded";
    EXPECT_EQ(dome->GetTriangleCount(), 0) << "no building, no shell";

    manager->BroadcastCode(Game_MapLoaded);
    EXPECT_EQ(dome->GetBuilding(), plant);
    ClientForceDomeGenerator* generator = dome->GetGenerator();
    ASSERT_NE(generator, nullptr);
    // The dome stands at x = 5 and the record's tech offset is 10, which gives 15.
    EXPECT_FLOAT_EQ(generator->GetGameObject()->GetPosition().x, 15.0f) << "the tech offset";
    EXPECT_EQ(generator->GetBuilding(), plant);
    EXPECT_TRUE(dome->IsHostile()) << "no player yet";

    // A repeated message must keep the same generator, hence the comparison of pointers and not
    // just a check for null.
    manager->BroadcastCode(Game_MapLoaded);
    EXPECT_EQ(dome->GetGenerator(), generator) << "made once";
}

TEST_F(ForceDomeTest, AFacilityWhoseDomeIsUpWhenTheMapIsLoadedShowsItAtOnce) {
    Building* plant = MakePlant(52, 1);
    ClientForceDome* dome = MakeDome(53);
    ASSERT_NE(dome, nullptr);
    // The first argument raises or lowers the dome and the second makes the change silent. Here
    // the state is set before the dome knows its building, so the dome cannot react to the change
    // and has to read the state when the map is loaded.
    ASSERT_TRUE(plant->SetForceDomeState(true, true));
    EXPECT_EQ(dome->GetBarrier(), nullptr) << "no building yet";
    manager->BroadcastCode(Game_MapLoaded);
    EXPECT_NE(dome->GetBarrier(), nullptr);
    EXPECT_EQ(dome->GetLastEffectName(), "fd_tech_on_ol");
}

TEST_F(ForceDomeTest, EffectNamesCarryTheKindAndTheBuildingsEmpireCode) {
    Building* plant = MakePlant(42, 1);
    ClientForceDome* dome = MakeDome(43);
    ASSERT_NE(dome, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    ASSERT_EQ(dome->GetBuilding(), plant);
    using Phase = ClientForceDome::Phase;
    // EffectName works from the phase it is given and the building's current empire, so the dome
    // need not be raised. Empire 1 adds "_ol" at the end; empire 3 adds nothing.
    struct Row {
        int32_t empire;
        Phase phase;
        const char* name;
    } rows[] = {
        {1, Phase::kActive, "fd_tech_on_ol"},
        {1, Phase::kActivate, "fd_tech_up_ol"},
        {1, Phase::kDeactivate, "fd_tech_down_ol"},
        {3, Phase::kActive, "fd_tech_on"},
    };
    for (const Row& row : rows) {
        plant->SetEmpire(row.empire);
        EXPECT_EQ(dome->EffectName(row.phase), row.name);
    }
    // Types 1 to 5 have a name. The 0 and 6 on either side of that range give an empty string, not
    // a null pointer, since the names are compared as strings.
    struct Kind {
        int32_t type;
        const char* name;
    } kinds[] = {{1, "amp"}, {2, "comm"}, {3, "cryo"}, {4, "tech"}, {5, "dsp"}, {6, ""}, {0, ""}};
    for (const Kind& kind : kinds) {
        EXPECT_STREQ(ClientForceDome::FacilityKind(kind.type), kind.name) << kind.type;
    }
}

TEST_F(ForceDomeTest, RaisingPlaysTheActivatePhaseThenTheActiveOneAndASilentRiseSkipsIt) {
    Building* plant = MakePlant(44, 1);
    ClientForceDome* dome = MakeDome(45);
    ASSERT_NE(dome, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    ASSERT_NE(dome->GetGenerator(), nullptr);
    // Sounds are counted from here, so whatever the setup has queued does not shift the index used
    // below.
    const size_t before = queue.GetSoundCount();

    ASSERT_TRUE(plant->SetForceDomeState(true, false));
    ClientBarrier* barrier = dome->GetBarrier();
    ASSERT_NE(barrier, nullptr);
    // The physics model's name is "force_dome_" followed by the facility kind, which is "tech" for
    // this plant.
    EXPECT_STREQ(barrier->GetPhysicsModelName().c_str(), "force_dome_tech");
    EXPECT_TRUE(dome->IsEventPending(ClientForceDome::kEventActivate));
    EXPECT_TRUE(dome->GetLastEffectName().empty()) << "nothing before the activate phase";
    ASSERT_EQ(queue.GetSoundCount(), before + 1);
    // Its fields are read before time moves on, because the next phase queues another sound.
    const SoundRequest& extend = queue.GetSound(before);
    EXPECT_STREQ(extend.name.c_str(), "dome_extend.wav");
    EXPECT_EQ(extend.playFlags, 98u);
    // The dome is at the origin, so x is 0 + 10 from the generator offset and z is 0 + 4 from the
    // sound offset.
    EXPECT_FLOAT_EQ(extend.position.x, 10.0f) << "at the generator";
    EXPECT_FLOAT_EQ(extend.position.z, 4.0f) << "raised by the sound offset";
    EXPECT_FLOAT_EQ(extend.range, 120.0f);
    EXPECT_FLOAT_EQ(extend.volume, 0.8f);

    // Splitting the wait into 1999 ms and 1 ms pins the delay: nothing may show one millisecond
    // early, and the activate effect must be there at exactly 2000 ms.
    Elapse(1999);
    EXPECT_TRUE(dome->GetLastEffectName().empty());
    Elapse(1);
    EXPECT_EQ(dome->GetLastEffectName(), "fd_tech_up_ol");
    EXPECT_TRUE(dome->IsEventPending(ClientForceDome::kEventActive));
    EXPECT_EQ(SoundNames().back(), "dome_activate.wav");
    // The active phase follows another 2000 ms later, 4000 ms after the dome was raised.
    Elapse(2000);
    EXPECT_EQ(dome->GetLastEffectName(), "fd_tech_on_ol");

    // Lowered: the barrier goes, the deactivate sound now, the retract
    // sound 2 s later.
    ASSERT_TRUE(plant->SetForceDomeState(false, false));
    EXPECT_EQ(dome->GetBarrier(), nullptr);
    EXPECT_EQ(SoundNames().back(), "dome_off.wav");
    Elapse(2000);
    EXPECT_EQ(SoundNames().back(), "dome_retract.wav");

    // A silent rise shows the active effect at once.
    ASSERT_TRUE(plant->SetForceDomeState(true, true));
    EXPECT_EQ(dome->GetLastEffectName(), "fd_tech_on_ol");
    // A silent rise goes straight to the active phase. A pending activate event would later
    // replace the active effect with the rising one.
    EXPECT_FALSE(dome->IsEventPending(ClientForceDome::kEventActivate));
    EXPECT_NE(dome->GetBarrier(), nullptr);
}

TEST_F(ForceDomeTest, ADomeLoweredDuringItsActivatePhaseDoesNotRiseOnTheLateEvent) {
    Building* plant = MakePlant(46, 1);
    ClientForceDome* dome = MakeDome(47);
    ASSERT_NE(dome, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    ASSERT_TRUE(plant->SetForceDomeState(true, false));
    // The raise above left an activate event due at 2000 ms. Lowering has to make that event
    // harmless, even when the lowering itself is silent.
    ASSERT_TRUE(plant->SetForceDomeState(false, true));
    // Well past the 2000 ms at which the activate effect would have appeared.
    Elapse(5000);
    EXPECT_TRUE(dome->GetLastEffectName().empty());
    EXPECT_EQ(dome->GetBarrier(), nullptr);
}

TEST_F(ForceDomeTest, TheHumIsPlacedByTwoRaysOnlyBetween25And250UnitsFromTheBuilding) {
    // The hum binds only to a sample the banks hold.
    soundwriter::BankWriter bank;
    bank.Add("dome_hum.wav", soundwriter::MakeFill(44100, 0));
    // The bank is written before the sound system is created, and into the same "3dsounds" folder
    // that SelectProvider names below.
    ASSERT_TRUE(bank.Write(content.Path() + "/3dsounds"));
    SoundSystem sound(std::make_unique<platform::sound::NullAudioDevice>(), content.Path());
    ASSERT_TRUE(sound.SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
    // The services hold a plain pointer to this local sound system. It is set before the dome is
    // raised, so that the hum can bind, and cleared at the end of the test before the object is
    // destroyed.
    manager->GetServices().sound = &sound;
    objtest::ScriptedEngine rays;
    manager->SetEngine(&rays);
    Building* plant = MakePlant(56, 1);
    ClientForceDome* dome = MakeDome(57);
    ASSERT_NE(dome, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    ASSERT_TRUE(plant->SetForceDomeState(true, true));
    ASSERT_NE(dome->GetHum(), nullptr) << "the active phase starts the hum";

    const Vector3d wall(60, 0, 0);
    // The numbers in the row notes are squared distances: 25 gives 625 and 250 gives 62,500. Both
    // limits are exclusive, so a listener exactly on either of them causes no ray at all.
    const struct {
        float x;       // the listener on the x axis, the building at the origin
        int answered;  // which ray the script answers: 0 none, 1 the first, 2 the second
        size_t rays;   // rays cast
    } rows[] = {
        {10.0f, 1, 0},   // 100: too near
        {25.0f, 1, 0},   // 625: the ring's inner edge is outside it
        {100.0f, 1, 1},  // toward the building first
        {100.0f, 2, 2},  // missed: then away from it
        {100.0f, 0, 2},  // both missed: the hum stops
        {250.0f, 1, 0},  // 62,500: the outer edge is outside too
    };
    // Rays and answers left by one row would spoil the next row's count, so both lists start empty
    // each time.
    for (const auto& row : rows) {
        rays.immediate.clear();
        rays.answers.clear();
        // Scripted answers are used up in order. An empty hit list makes the first ray miss and
        // leaves the real hit for the second. With nothing scripted, both rays miss.
        if (row.answered == 2) {
            rays.ScriptRayTrace(std::vector<RayTraceHit>{});
        }
        if (row.answered != 0) {
            rays.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(wall, Vector3d(1, 0, 0)));
        }
        dome->PlaceHum(Vector3d(row.x, 0, 0));
        ASSERT_EQ(rays.immediate.size(), row.rays) << row.x;
        if (row.rays > 0) {
            const objtest::TracedRay& first = rays.immediate[0];
            EXPECT_FLOAT_EQ(first.start.x, row.x);
            // The 80 is the last number of the hum's sound key. For a listener at 100 the first
            // ray ends at 20, and the second, cast the other way, ends at 180.
            EXPECT_FLOAT_EQ(first.end.x, row.x - 80.0f) << "toward the building, the hum's range";
            EXPECT_EQ(first.collisionMask, ClientForceDome::kRayFlags);
        }
        if (row.rays > 1) {
            EXPECT_FLOAT_EQ(rays.immediate[1].end.x, row.x + 80.0f) << "then away from it";
        }
        // Rows without a ray expect silence too, even where a hit was scripted: distance alone
        // stops the hum.
        EXPECT_EQ(dome->GetHum()->IsPlaying(), row.rays > 0 && row.answered != 0)
            << "plays only where a ray met the dome";
    }
    // The scripted engine is detached before it goes out of scope. The dome is then lowered while
    // the sound system is still attached, so the hum is released before its system is.
    manager->SetEngine(nullptr);
    ASSERT_TRUE(plant->SetForceDomeState(false, true));
    EXPECT_EQ(dome->GetHum(), nullptr) << "lowered, the hum goes";
    manager->GetServices().sound = nullptr;
}

TEST_F(ForceDomeTest, ATimeDrivenSlabRisesToItsEndInOneSecondAndStaysThere) {
    Building* plant = MakePlant(48, 1);
    ClientForceDome* dome = MakeDome(49);
    ASSERT_NE(dome, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    ClientForceDomeGenerator* generator = dome->GetGenerator();
    ASSERT_NE(generator, nullptr);
    ASSERT_EQ(generator->GetSlabs().size(), 1u);
    // A reference into the generator's own list, so the checks below see each Update's result
    // without fetching the slab again. It relies on the list not being rebuilt meanwhile.
    const ClientForceDomeGenerator::Slab& slab = generator->GetSlabs().front();
    EXPECT_EQ(slab.bone, -1) << "\"null\" names no bone";
    EXPECT_STREQ(slab.barrier->GetPhysicsModelName().c_str(), "slab_a");

    // A raise that is not silent; it leaves the raised event pending while the slabs move.
    ASSERT_TRUE(plant->SetForceDomeState(true, false));
    EXPECT_TRUE(generator->IsEventPending(ClientForceDomeGenerator::kEventRaised));
    (void)generator->Update(0.5f);
    // The slab travels from z = 0 to z = 10 in one second, so half a second puts it at 5.
    EXPECT_FLOAT_EQ(slab.offset.z, 5.0f);
    (void)generator->Update(0.5f);
    EXPECT_FLOAT_EQ(slab.offset.z, 10.0f);
    (void)generator->Update(0.5f);
    // Without the clamp a third half second would carry the slab to 15.
    EXPECT_FLOAT_EQ(slab.offset.z, 10.0f) << "clamped at the end";

    // A new raise while one is pending finishes the first at once.
    generator->ScheduleEvent(ClientForceDomeGenerator::kEventRaised, 2.0f, 0);
    EXPECT_FLOAT_EQ(slab.offset.z, 10.0f);
    // ScheduleEvent takes seconds and Elapse takes milliseconds, so 2000 here matches the 2.0
    // above.
    Elapse(2000);
    EXPECT_FALSE(generator->IsEventPending(ClientForceDomeGenerator::kEventRaised));

    // Lowering: 2 s until the top goes down, then the slabs sink.
    ASSERT_TRUE(plant->SetForceDomeState(false, false));
    // Lowering runs through two events. The first is the wait for the top, and when it fires it
    // starts the sinking phase and leaves the lowered event pending.
    EXPECT_TRUE(generator->IsEventPending(ClientForceDomeGenerator::kEventLower));
    Elapse(2000);
    EXPECT_TRUE(generator->IsEventPending(ClientForceDomeGenerator::kEventLowered));
    (void)generator->Update(0.25f);
    // A quarter of a second takes a quarter of the 10 units away, leaving 7.5.
    EXPECT_FLOAT_EQ(slab.offset.z, 7.5f);
    // Cancelling does not freeze the slab at 7.5: the phase is finished, and the slab goes to its
    // low end at 0.
    generator->CancelEvent(ClientForceDomeGenerator::kEventLowered);
    EXPECT_FLOAT_EQ(slab.offset.z, 0.0f) << "a cancel ends the phase";
    EXPECT_FALSE(generator->IsEventPending(ClientForceDomeGenerator::kEventLowered));
}

TEST_F(ForceDomeTest, ACountAboveWhatTheListsHoldMakesTheBarriersTheListsDescribeAndSaysSoOnce) {
    objtest::LogCapture log;
    ASSERT_NE(MakePlant(50, 1), nullptr);
    GameObject* object = Make("short_generator", 51);
    auto* generator = dynamic_cast<ClientForceDomeGenerator*>(Client(object));
    ASSERT_NE(generator, nullptr);
    // No dome is involved here, so the test sets the generator up itself. Three barriers are asked
    // for, but the list holds the names slab_a and slab_b only, so two slabs result.
    generator->SetUp();
    ASSERT_EQ(generator->GetSlabs().size(), 2u);
    EXPECT_EQ(log.log->CountContaining("num_barriers is 3"), 1);
    // A second set up must neither add slabs nor repeat the log line, so both counts stay as they
    // were.
    generator->SetUp();
    EXPECT_EQ(generator->GetSlabs().size(), 2u) << "set up once";
    EXPECT_EQ(log.log->CountContaining("num_barriers is 3"), 1);
}

// A generator whose package holds "up" and "down" clips of our animation
// writer.
class GeneratorClipTest : public ForceDomeTest {
protected:
    // The steps depend on each other: the pack is written, then opened by the animation factory,
    // and only then is the package declared whose entries name its clips. The package carries the
    // object record's name, "meshed_generator".
    void SetUp() override {
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        std::vector<animwriter::PackAnimation> clips;
        for (const char* name : {"up", "down"}) {
            clips.push_back(engine3d::test::OneBone(name, 0, "Bip01_Spine"));
        }
        // The file name without its extension is the name OpenPack is given below, so the two must
        // change together.
        animwriter::WriteAnimationPack(folder.Join("generator.ubr"), clips);
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("generator"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        const char* begin[] = {"ap_begin", "meshed_generator"};
        packages.HandleToken(0, 2, begin);
        // The second argument of HandleToken is the number of strings in the array: 7 for each
        // clip here, 2 for the opening line and 1 for the closing one. It has to be kept in step
        // when a string is added.
        for (const char* name : {"up", "down"}) {
            const char* add[] = {"ap_add", name, name, "false", "0", "play_once", "1.0"};
            packages.HandleToken(1, 7, add);
        }
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
    }
    // This has to happen here and not in a destructor. The derived fixture's members, the
    // animation cache among them, are destroyed before those of the base fixture, so the instances
    // must let go of their clips first.
    void TearDown() override {
        // The engine's instances hold clips of the animation cache: the
        // generator's going queues its system's release, which the frame's
        // flush performs.
        manager->Reset();
        manager->ProcessFrame();
        queue.Flush(Engine());
    }

    // The folder is declared before the files built on it, so it is created first and destroyed
    // after them.
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(GeneratorClipTest, TheGeneratorIsKeptInViewWhileItsTopMovesUntilTheAnimationReports) {
    Building* plant = MakePlant(52, 1);
    auto* generator = dynamic_cast<ClientForceDomeGenerator*>(Client(Make("meshed_generator", 53)));
    ASSERT_NE(generator, nullptr);
    generator->SetUp();
    ASSERT_FALSE(generator->GetAnimationSystem().IsNull());
    ASSERT_FALSE(generator->GetSpherePack().IsNull());
    // Reads the flag afresh through the handle at each call, so one lambda serves before, during
    // and after each movement.
    const auto inView = [generator] {
        const auto* pack =
            static_cast<engine3d::SpherePack*>(generator->GetSpherePack().record->object);
        return (pack->flags & engine3d::spflag::kAlwaysPartly) != 0;
    };
    EXPECT_FALSE(inView());
    ASSERT_TRUE(plant->SetForceDomeState(true, false));
    EXPECT_TRUE(inView()) << "the top rises";
    // The test reports the end of the animation by hand, since no animation is advanced here. The
    // report alone must drop the flag.
    generator->AnimationDone(0);
    EXPECT_FALSE(inView());
    ASSERT_TRUE(plant->SetForceDomeState(false, false));
    EXPECT_FALSE(inView()) << "the top waits 2 s before it goes down";
    // Fires the lower event, which starts the top's way down and sets the flag again.
    Elapse(2000);
    EXPECT_TRUE(inView());
    // The other kind of animation report, an event during the clip, ends the forced visibility as
    // well as AnimationDone does.
    generator->AnimationEvent(1, 0.5f);
    EXPECT_FALSE(inView());
}

// The shell from a dome model written in the physics scripts' own text and
// read by the real factory.
class ForceDomeShellTest : public PhysicsFactoryFixture {};

TEST_F(ForceDomeShellTest, EachModelTriangleGivesAnInnerAndAnOuterRecordFacingOpposite) {
    // The triangle count in this header must equal the number of lines the loop below writes.
    std::string text =
        "phys_model force_dome_tech\nphys_tri_info force_dome_tech\n"
        "phys_tri_num_tris 10\n";
    for (int i = 0; i < 10; ++i) {
        // Triangles around the dome's centre whose first vertex is (10, 0, 0).
        text += "phys_tri_vert_info 10 0 0 0 10 " + std::to_string(i) + " 0 0 10\n";
    }
    text += "phys_tri_end\n";
    PhysicsFactory_C& factory = Build({{"physics.lst", text}}, false);
    const PhysicsModelDef* model = factory.FindModelDef("force_dome_tech");
    ASSERT_NE(model, nullptr);

    std::vector<physkit::Triangle> records;
    std::vector<Vector3d> normals;
    // Two records for each of the 10 triangles, the inner one first: records 0 and 1 both come
    // from triangle 0.
    ASSERT_EQ(ClientForceDome::BuildShell(*model, Vector3d(), {0, 0, 0}, records, normals), 20);
    ASSERT_EQ(normals.size(), 20u);
    // The vertex at x = 10 moves 0.05 toward the centre for the inner face and 0.05 away from it
    // for the outer one. It moves along the line from the centre, so y stays 0.
    EXPECT_FLOAT_EQ(records[0].a.x, 9.95f);
    EXPECT_FLOAT_EQ(records[1].a.x, 10.05f);
    EXPECT_FLOAT_EQ(records[0].a.y, 0.0f);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].user, ClientForceDome::kShellFlags);
    }
    // The inner face looks toward the centre, the outer one away.
    const Vector3d centroid(10.0f / 3, 10.0f / 3, 10.0f / 3);
    // The first triangle's centroid points from the dome's centre to the face. A negative product
    // therefore means a normal that looks inward; with a unit normal the size is 10 / sqrt(3),
    // about 5.77.
    EXPECT_LT(normals[0].Dot(centroid), 0.0f);
    EXPECT_GT(normals[1].Dot(centroid), 0.0f);
    EXPECT_NEAR(normals[0].Length(), 1.0f, 1e-5f);

    // Placed: turned by the dome's angles and moved to its position.
    ASSERT_EQ(
        ClientForceDome::BuildShell(*model, Vector3d(100, 0, 0), {0, 0, 4096}, records, normals),
        20);
    // An angle of 4096 is a quarter turn: the vertex at (9.95, 0, 0) goes to the y axis and is
    // then moved by 100 along x. The sign of y is left open by fabs. The same vectors are passed
    // again, and record 0 now holds the new placement, so old contents are replaced.
    EXPECT_NEAR(records[0].a.x, 100.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(records[0].a.y), 9.95f, 1e-3f);
}

TEST_F(ForceDomeShellTest, AModelWithoutTrianglesGivesNoShell) {
    PhysicsFactory_C& factory =
        Build({{"physics.lst", "phys_model force_dome_amp\nphys_box root 0 1 1 1\n"}}, false);
    const PhysicsModelDef* model = factory.FindModelDef("force_dome_amp");
    ASSERT_NE(model, nullptr);
    // Filled beforehand, so that an empty list afterwards proves BuildShell clears old records
    // even when it has nothing to add.
    std::vector<physkit::Triangle> records(3);
    std::vector<Vector3d> normals(3);
    EXPECT_EQ(ClientForceDome::BuildShell(*model, Vector3d(), {0, 0, 0}, records, normals), 0);
    EXPECT_TRUE(records.empty());
}

TEST_F(ForceDomeTest, APlacementIsNearTheDomeWhenARayTowardTheFacilityMeetsItWithinTheReach) {
    objtest::ScriptedEngine rays;
    manager->SetEngine(&rays);
    Building* plant = MakePlant(70, 1);
    ClientForceDome* dome = MakeDome(71);
    ASSERT_NE(plant, nullptr);
    ASSERT_NE(dome, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();
    GameObject& shared = *dome->GetGameObject();

    const Vector3d point(100, 0, 0);
    // Each of the last two rows scripts a hit that must go unused, so the negative answer comes
    // from the check before the ray: a reach of zero, or an object that is not a dome.
    const struct {
        GameObject* object;
        float reach;
        bool answered;  // the script's ray meets the dome
        size_t rays;
        bool near;
    } rows[] = {
        {&shared, 20.0f, true, 1, true},
        {&shared, 20.0f, false, 1, false},
        {&shared, 0.0f, true, 0, false},  // a type without a reach
        {plant, 20.0f, true, 0, false},   // no dome
    };
    for (const auto& row : rows) {
        rays.immediate.clear();
        rays.answers.clear();
        if (row.answered) {
            // The hit lies 10 units from the point, inside the reach of 20.
            rays.ScriptRayTrace(
                objtest::ScriptedEngine::MakeHit(Vector3d(90, 0, 0), Vector3d(1, 0, 0)));
        } else {
            rays.ScriptRayTrace(std::vector<RayTraceHit>{});
        }
        EXPECT_EQ(link->BuildingOf(*row.object).IsNearForceDome(point, row.reach), row.near)
            << row.reach;
        // Stops the test before the first ray is read if none was cast.
        ASSERT_EQ(rays.immediate.size(), row.rays);
        if (row.rays > 0) {
            // From the point toward the facility, as long as the reach, on
            // the dome alone.
            EXPECT_FLOAT_EQ(rays.immediate[0].start.x, 100.0f);
            // The point at 100 less the reach of 20 gives 80, since the facility stands at the
            // origin.
            EXPECT_FLOAT_EQ(rays.immediate[0].end.x, 80.0f);
            EXPECT_EQ(rays.immediate[0].collisionMask, ClientForceDome::kRayFlags);
        }
    }
    // The manager must not keep a pointer to the scripted engine, which is a local of this test.
    manager->SetEngine(nullptr);
}

}  // namespace
