#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/CommandParser.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "knclient/shell/ShellFixture.h"
#include "knclient/sound/SoundTestFixture.h"

namespace dev = platform::device;

namespace {

using KorvaneTest = ShellFixture;

TEST_F(KorvaneTest, WorkingSetStepsDownToWhatIsGranted) {
    struct Case {
        int64_t ceilingMb;
        int64_t finalMb;
    };
    // Ceiling and result are in megabytes; the shift by 20 turns them into bytes. A ceiling of 130
    // ends at 64, not 130, so the result is a step of the application's own sequence and not the
    // ceiling itself. With a ceiling of 0 the minimum ends at 0 and Startup must still succeed.
    const Case cases[] = {{1024, 448}, {512, 448}, {200, 136}, {96, 48}, {130, 64}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ceilingMb);
        auto owned = std::make_unique<platform::os::ScriptedWorkingSet>(c.ceilingMb << 20);
        // Taken before the move, which leaves owned null. The pointer is only good while app
        // lives, so the checks stay inside the loop body.
        platform::os::ScriptedWorkingSet* workingSet = owned.get();
        Korvane app(std::move(owned));
        EXPECT_TRUE(app.Startup(0));
        EXPECT_EQ(app.GetWorkingSetMinimum(), c.finalMb << 20);
        // Stops here on an empty list, because front() and back() below are undefined on one.
        ASSERT_FALSE(workingSet->requests.empty());
        EXPECT_EQ(workingSet->requests.front().first, Korvane::kWorkingSetMinimum);
        EXPECT_EQ(workingSet->requests.back(),
                  std::make_pair(c.finalMb << 20, Korvane::kWorkingSetMaximum));
    }
}

TEST_F(KorvaneTest, FocusLossAndReturnRecreateTheMouseAndRaiseTheBitForFourFrames) {
    Open();
    // Counts are compared with this baseline, so set-ups made while opening don't matter: losing
    // focus adds one and regaining it adds a second.
    const int setUpsAtStart = input.mouseSetUps;
    window->focused = false;
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_NE(settings.stateFlags & ClientSettings::kStateFocusLost, 0u);
    EXPECT_EQ(settings.stateFlags & ClientSettings::kStateExclusiveMouse, 0u);
    EXPECT_FALSE(input.IsMouseExclusive());
    ASSERT_EQ(shell.StepFrame(), 0u);  // still away: nothing again
    EXPECT_EQ(input.mouseSetUps, setUpsAtStart + 1);

    window->focused = true;
    std::vector<bool> raised;
    for (int frame = 0; frame < 6; ++frame) {
        // Cleared before the frame so that the reading after it shows whether this frame raised
        // the bit again. Without this, a bit raised once would read as true in all six frames.
        settings.stateFlags &= ~ClientSettings::kStateFocusReturned;
        ASSERT_EQ(shell.StepFrame(), 0u);
        raised.push_back((settings.stateFlags & ClientSettings::kStateFocusReturned) != 0);
    }
    EXPECT_EQ(raised, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(input.mouseSetUps, setUpsAtStart + 2);
    EXPECT_TRUE(input.IsMouseExclusive());
    EXPECT_EQ(settings.stateFlags & ClientSettings::kStateFocusLost, 0u);
}

// Each call adds the current frame time to a running total, so two calls at 0.25 s give 0.25 and
// then 0.5. Calling it twice in one frame therefore advances the time twice.
TEST_F(KorvaneTest, GetTimeAddsOnlyTheClockFrameTime) {
    GameClock* clock = GameClock::Get();
    clock->frameSeconds = 0.25f;
    EXPECT_FLOAT_EQ(korvane.GetTime(), 0.25f);
    EXPECT_FLOAT_EQ(korvane.GetTime(), 0.5f);
    clock->frameSeconds = 0.0f;  // paused
    EXPECT_FLOAT_EQ(korvane.GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(korvane.GetTime(), 0.5f);
}

// Records the start-up's console commands.
class ConsoleSpy : public CommandParserInterface {
public:
    ConsoleSpy() {
        RegisterCommand("knc_loadmap", 1);
        RegisterCommand("ui_popstate", 2);
    }
    std::vector<std::string> lines;
    // Ignores the command's number, since the words already start with its name: "knc_loadmap" and
    // "sample" are kept as "knc_loadmap sample".
    bool HandleCommand(int, const ArgList& args) override {
        std::string line;
        for (const std::string& word : args) {
            line += (line.empty() ? "" : " ") + word;
        }
        lines.push_back(line);
        return true;
    }
};

TEST_F(KorvaneTest, StartMapsLoadThroughTheConsoleAndBadNamesAreRefused) {
    // Declared before the spy so that a parser exists when the spy's constructor registers its
    // commands, and outlives it.
    CommandParser parser;
    ConsoleSpy spy;
    // The second name holds a space and a line break, which console text could take for more
    // arguments and another command. Had it been passed on, a further knc_loadmap line would show
    // in the spy's list.
    korvane.SetStartMaps("sample", "two words\nquit");
    Open();
    EXPECT_EQ(spy.lines, (std::vector<std::string>{"knc_loadmap sample", "ui_popstate"}));
}

TEST_F(KorvaneTest, StartupMirrorsEngineFlagAndSetsTheProjection) {
    MakeEngine();
    // True comes first on purpose: the second pass runs on the same engine with the mirror flag
    // still set, so it proves that Startup also clears the flag.
    for (const bool source : {true, false}) {
        SCOPED_TRACE(source);
        if (source) {
            engine->SetEngineFlags(Korvane::kEngineFlagSource);
        } else {
            engine->ClearEngineFlags(Korvane::kEngineFlagSource);
        }
        ASSERT_TRUE(korvane.Startup(0));
        EXPECT_EQ(engine3d::Engine3d::IsEngineFlagSet(Korvane::kEngineFlagMirror), source);
    }
    float fov = 0, aspect = 0, nearZ = 0, farZ = 0;
    engine->GetProjection(fov, aspect, nearZ, farZ);
    EXPECT_FLOAT_EQ(fov, Korvane::kFieldOfView);
    EXPECT_FLOAT_EQ(farZ, 2048.0f);
}

TEST_F(KorvaneTest, LowDetailVehiclesJoinOnlyWithoutTheFullDetailOption) {
    struct Case {
        uint32_t options;
        size_t meshes;
    };
    // The main combined mesh, its five patches and, for low detail, the
    // vehicles' low-detail mesh.
    const Case cases[] = {{0, 7}, {ClientSettings::kOptionDdsVehicles, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // A new engine for each case keeps the meshes of the first out of the second's count. The
        // option has to be set before Startup, which decides on the vehicles' mesh.
        MakeEngine("uber");
        settings.optionFlags = c.options;
        ASSERT_TRUE(korvane.Startup(0));
        EXPECT_EQ(engine->GetUberMeshes().size(), c.meshes);
        engine.reset();
    }
}

TEST_F(KorvaneTest, HeapIsAConsoleCommandOfItsOwn) {
    CommandParser parser;
    // No Startup follows: constructing the application is enough for the parser to know "heap".
    Korvane app(std::make_unique<platform::os::ProcessWorkingSet>());
    const char* heap[] = {"heap"};
    EXPECT_TRUE(parser.ExecuteTokens(StringRef("heap"), 1, heap));
}

TEST_F(KorvaneTest, FrameRunsTheModulesDriverOnceInsideTheFramesScene) {
    // The module's driver draws the world: the scene is open around it and
    // closed once the frame ends.
    struct Recording : CountingUIModule {
        std::vector<bool> inScene;
        void Update() override {
            engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
            // One entry is added per call, so the list's length checks that the driver ran once a
            // frame and its values that the scene was open. A missing engine is recorded as false.
            inScene.push_back(engine != nullptr && engine->GetRenderCore().IsInScene());
        }
    } module;
    korvane.SetStartupHooks({[&module] { return &module; }, nullptr});
    Open();
    ASSERT_EQ(shell.StepFrame(), 0u);
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_EQ(module.inScene, (std::vector<bool>{true, true}));
    EXPECT_FALSE(engine3d::Engine3d::Instance()->GetRenderCore().IsInScene());
}

TEST_F(KorvaneTest, EachFrameMovesTheScreensGammaTowardsItsTarget) {
    Open();
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    ASSERT_NE(engine, nullptr);
    GameClock::Get()->frameSeconds = 0.1f;
    // Counts over the whole device log, so the final 1 covers all the frames stepped in this test.
    auto ramps = [this] { return Device()->CallsOf("SetGammaRamp").size(); };
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_EQ(ramps(), 0u);  // nothing moves: the ramp is left alone
    // From 1.0 to 1.01 at 0.2 a second: the first frame of 0.1 s reaches
    // the target and sets the ramp once; the frames after it set none.
    engine->SetGamma(1.01f);
    // One frame may move gamma by 0.1 * 0.2 = 0.02, more than the 0.01 needed. A single ramp thus
    // also shows that the move stops at the target; overshooting would bring corrections in later
    // frames.
    for (int frame = 0; frame < 7; ++frame) {
        ASSERT_EQ(shell.StepFrame(), 0u);
    }
    EXPECT_EQ(ramps(), 1u);
    GameClock::Get()->frameSeconds = 0.0f;
}

TEST_F(KorvaneTest, EachFrameDrawsTheDebugShapesOnceAndLetsThemAge) {
    Open();
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    ASSERT_NE(engine, nullptr);
    const engine3d::WireTrianglePool& pool = engine->GetRenderCore().GetWireTriangles();
    GameClock::Get()->frameSeconds = 0.1f;
    // One line for this frame only, one for a quarter of a second.
    engine->DrawLine(Vector3d(0, 0, 10), Vector3d(1, 0, 10), 0xFFFFFFFFu, 0.0f);
    // At 0.1 s a frame, 0.25 s falls to 0.15, then 0.05, and runs out in the third frame. The line
    // of zero duration is still drawn once and is gone after the first.
    engine->DrawLine(Vector3d(0, 1, 10), Vector3d(1, 1, 10), 0xFFFFFFFFu, 0.25f);
    ASSERT_EQ(pool.GetActiveCount(), 2);
    // Empties the log so that the draw calls found below come from the next frame alone.
    Device()->ClearLog();
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_FALSE(Device()->CallsOf("DrawPrimitiveUP").empty());
    EXPECT_EQ(pool.GetActiveCount(), 1);
    ASSERT_EQ(shell.StepFrame(), 0u);
    ASSERT_EQ(shell.StepFrame(), 0u);
    EXPECT_EQ(pool.GetActiveCount(), 0);
    GameClock::Get()->frameSeconds = 0.0f;
}

TEST_F(KorvaneTest, ModuleMadeAtStartupIsFittedOnceTheDeviceExists) {
    struct Case {
        bool existsBefore;
        size_t fittings;
    };
    // A module the application did not make is fitted by the device's own
    // restore, when there is one.
    const Case cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existsBefore);
        // Declared before app, and so destroyed after it, because the hook given to app refers to
        // this object.
        CountingUIModule module;
        Korvane app(std::make_unique<platform::os::ProcessWorkingSet>());
        app.SetStartupHooks({[&module] { return &module; }, nullptr});
        if (c.existsBefore) {
            ASSERT_TRUE(app.Startup(0));
            // Drops what the first Startup recorded, leaving only the second one's fittings to
            // count. That second call finds the module already made and must add none.
            module.fitted.clear();
        }
        ASSERT_TRUE(app.Startup(0));
        EXPECT_EQ(module.fitted.size(), c.fittings);
    }
}

class KorvaneSoundTest : public SoundTest {};

TEST_F(KorvaneSoundTest, PlaySound3DMapsTheVolumeOnto0To1) {
    WriteMainBank(4);
    Database();
    MakeOpenSound();
    // Makes the fixture's sound system the current service for this scope; app is not handed it
    // directly.
    ScopedService<SoundSystem> slot(sound.get());
    Korvane app(std::make_unique<platform::os::ProcessWorkingSet>());
    const float position[3] = {1, 0, 0};
    const float velocity[3] = {0, 0, 0};
    struct Case {
        int volume;
        float passed;
    };
    // Volumes run from 0 to 127 and are divided by 127, so 64 becomes about 0.504, not exactly a
    // half.
    const Case cases[] = {{127, 1.0f}, {0, 0.0f}, {64, 64.0f / 127.0f}};
    int sample = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        const std::string name = "s" + std::to_string(sample++);
        const int32_t id =
            app.PlaySound3D(name.c_str(), 1, position, velocity, 100.0f, c.volume, 0);
        // An id of 0 means nothing was played, and a negative voice that none was found; both stop
        // the test before the voice is looked up.
        ASSERT_NE(id, 0);
        const int voice = VoiceOf(id);
        ASSERT_GE(voice, 0);
        EXPECT_FLOAT_EQ(sound->GetProvider()->GetVoice(voice).GetVolume(), c.passed);
    }
}

}  // namespace
