// The engine front's world draw over the sample map on the recording
// device: what a frame draws, the camera sweep after a load or a jump, the
// streaming prefetch and the program's pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EngineFrontFixture.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderGlobals.h"
#include "knclient/engine/CameraView.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/world/map/MapManager.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"

namespace {

using enginefront::test::EngineFrontFixture;

// Draws single frames from a chosen eye point and counts the primitives that reach the recording
// device. The view is kept between frames, so a test moves the camera just by passing another eye.
class KorvaneEngineDrawTest : public EngineFrontFixture {
protected:
    // One frame at the eye; the number of primitives drawn.
    size_t Frame(const Vector3d& eye) {
        platform::device::RecordingDevice* recorder = d3d.LastDevice();
        // The log is emptied first, so the count returned covers this frame alone.
        recorder->ClearLog();
        // The helper advances the frame number itself, so that two draws in a row don't share one.
        ++engine3d::gRenderFrameCount;
        view.eye = eye;
        view.angles = {0, 8192, 0};  // towards -x, over the map
        // Has to follow both writes above, or the look point would still belong to the previous
        // eye and angles.
        view.UpdateLookPoint();
        front->DrawWorld(view, 0.02f);
        (void)front->FinishWorldDraw(view, 0.02f, {});
        // Flushed before the count, so that meshes still waiting in the queues are included.
        engine->FlushMeshQueues();
        return recorder->CallsOf("DrawIndexedPrimitive").size();
    }
    // Frames at one eye until a sweep in progress ends (bounded).
    void Settle(const Vector3d& eye) {
        // 40 frames are more than the 25 that a whole sweep takes.
        for (int i = 0; i < 40; ++i) {
            (void)Frame(eye);
        }
    }
    CameraView view;
    const Vector3d kHere{1024, 700, 250};
};

TEST_F(KorvaneEngineDrawTest, WithoutAMapTheDrawOnlyCountsTheFrame) {
    StartOnSample();
    front->KeepJournal(true);
    front->DrawWorld(view, 0.02f);
    // DrawWorld raises the counter and FinishWorldDraw takes it down again, so the two calls have
    // to come in pairs even when no map is loaded.
    EXPECT_EQ(front->GetFrameCounter(), 1);
    EXPECT_FALSE(front->FinishWorldDraw(view, 0.02f, {}));
    EXPECT_EQ(front->GetFrameCounter(), 0);
    EXPECT_TRUE(front->GetJournal().empty());
    EXPECT_TRUE(front->DrawWorld(0.02f));  // the loading page is needed
    (void)front->FinishWorldDraw(0.02f);
    LoadSample();
    // With the map loaded, the same call no longer asks for the loading page.
    EXPECT_FALSE(front->DrawWorld(0.02f));
    (void)front->FinishWorldDraw(0.02f);
}

TEST_F(KorvaneEngineDrawTest, AJumpOfMoreThan800SweepsTheCameraIn24Steps) {
    StartOnSample();
    engine->SetEngineFlags(1);  // new_prefetch
    LoadSample();
    // The load armed a sweep: its first frame draws nothing.
    EXPECT_EQ(Frame(kHere), 0u);
    EXPECT_TRUE(front->IsOrbitActive());
    Settle(kHere);
    EXPECT_FALSE(front->IsOrbitActive());
    EXPECT_GT(Frame(kHere), 0u);

    // 800 units: no sweep.
    slept = 0;
    // Exactly 800 is still an ordinary move; the sweep needs more than that.
    EXPECT_GT(Frame(kHere + Vector3d(800, 0, 0)), 0u);
    EXPECT_FALSE(front->IsOrbitActive());
    EXPECT_EQ(slept, 0);

    // 1,000 units: a sweep of a first frame and 24 steps, 1 ms each.
    const Vector3d far = kHere + Vector3d(1800, 0, 0);
    EXPECT_EQ(Frame(far), 0u);
    EXPECT_TRUE(front->IsOrbitActive());
    std::vector<int32_t> pitches;
    int frames = 1;
    while (front->IsOrbitActive() && frames < 40) {
        // Read before the frame is drawn, because drawing moves the sweep on to its next step.
        pitches.push_back(front->GetOrbitSweep()->pitch);
        (void)Frame(far);
        ++frames;
    }
    // The frame that starts the sweep draws nothing and is counted in advance; 24 steps follow,
    // which makes 25. The limit of 40 only keeps a sweep that never ends from hanging the test.
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(slept, 25);
    // The pitch of each step's view: 8 headings at each of three pitches.
    EXPECT_EQ(std::count(pitches.begin(), pitches.end(), 0), 8);
    EXPECT_EQ(std::count(pitches.begin(), pitches.end(), 1365), 8);
    EXPECT_EQ(std::count(pitches.begin(), pitches.end(), -1365), 8);
}

TEST_F(KorvaneEngineDrawTest, AMoveOfMoreThan50StartsAPrefetch) {
    StartOnSample();
    engine->SetEngineFlags(1);
    LoadSample();
    Settle(kHere);
    // Taken after settling, so that prefetches started by the load or its sweep don't count.
    const int32_t before = front->GetPrefetchCount();
    (void)Frame(kHere + Vector3d(40, 0, 0));
    EXPECT_EQ(front->GetPrefetchCount(), before);
    (void)Frame(kHere + Vector3d(60, 0, 0));
    // This eye is only 20 units from the one before but 60 from kHere. The distance is therefore
    // measured from where the camera settled, and the move of 40 didn't reset that point.
    EXPECT_EQ(front->GetPrefetchCount(), before + 1);
}

TEST_F(KorvaneEngineDrawTest, EachFrameRunsItsStepsInOrderAndTheOverheadMapDrawsNone) {
    StartOnSample();
    LoadSample();
    // Switched on after the load, so the journal holds the steps of one frame only.
    front->KeepJournal(true);
    (void)Frame(kHere);
    const std::vector<std::string> steps = front->GetJournal();
    // Position of the first entry with that name, or the size of the journal when there is none.
    auto at = [&steps](const char* step) {
        return std::find(steps.begin(), steps.end(), step) - steps.begin();
    };
    // Presence is checked first: a missing step would get the largest index and could pass as the
    // later one in the order checks below.
    for (const char* step : {"timeofday", "fog", "single", "areaname", "waypoints", "effects",
                             "meshqueues", "renderqueues", "decals", "endframe"}) {
        EXPECT_LT(at(step), std::ptrdiff_t(steps.size())) << step;
    }
    EXPECT_LT(at("timeofday"), at("fog"));
    EXPECT_LT(at("fog"), at("single"));
    // The finishing half: the area text, the waypoints, the effects, and the
    // world frame ends after the render queues.
    EXPECT_LT(at("single"), at("areaname"));
    EXPECT_LT(at("areaname"), at("waypoints"));
    EXPECT_LT(at("waypoints"), at("effects"));
    EXPECT_EQ(steps.back(), "endframe");
    EXPECT_EQ(surroundings.Count("DrawSky"), 1u);

    // Both records are emptied, so the checks below see only the overhead-map frame.
    front->GetJournal().clear();
    surroundings.calls.clear();
    // With the overhead map on, no primitive is drawn and the sky is hidden instead of drawn, yet
    // the render queue step still runs once.
    ClientSettings::Get().displayFlags |= ClientSettings::kDisplayOverheadMap;
    EXPECT_EQ(Frame(kHere), 0u);
    EXPECT_EQ(surroundings.Count("DrawSky"), 0u);
    EXPECT_EQ(surroundings.Count("HideSkyEffects"), 1u);
    EXPECT_EQ(std::count(front->GetJournal().begin(), front->GetJournal().end(), "renderqueues"),
              1);
    // The settings outlive this test, so the flag is taken off again.
    ClientSettings::Get().displayFlags &= ~ClientSettings::kDisplayOverheadMap;
}

TEST_F(KorvaneEngineDrawTest, TheSpherePackSwitchTurnsTheirDisplayOnAndOffEachFrame) {
    StartOnSample();
    LoadSample();
    // The bit of the engine's render flags that has to follow the setting.
    constexpr uint32_t kSpherePackDisplay = 0x1000;
    ClientSettings& settings = ClientSettings::Get();
    // On and off twice, to show that a frame clears the bit as well as sets it and that neither
    // state sticks.
    for (const bool on : {true, false, true, false}) {
        if (on) {
            settings.stateFlags |= ClientSettings::kStateShowSpherePacks;
        } else {
            settings.stateFlags &= ~ClientSettings::kStateShowSpherePacks;
        }
        (void)Frame(kHere);
        EXPECT_EQ((engine->GetRenderFlags() & kSpherePackDisplay) != 0, on);
    }
}

TEST_F(KorvaneEngineDrawTest, GroundCoverDrawsOnlyWithItsLayerOutsideTraining) {
    // A continent of no tiles, whose open ground is all outdoors.
    PackWriter pack;
    mapcontentswriter::MapContentsWriter contents;
    // The map name ties the parts together: "map13" in the command, in the pack's file name and in
    // the name of the contents entry.
    ASSERT_TRUE(pack.AddFile("contents_map13.mpo", contents.Build()));
    ASSERT_TRUE(pack.Write(content / "map13.pak"));
    StartOnSample();
    ASSERT_TRUE(Run({"kne_map", "map13"}));
    Frames();
    ASSERT_TRUE(front->IsTiledMap());
    surroundings.flora = true;
    struct Case {
        const char* what;
        bool layer;
        uint32_t state;
        size_t draws;
    };
    // The first case is the only one that updates the flora; each of the others differs from it in
    // one condition, which alone must stop the update.
    const Case cases[] = {
        {"layer on", true, 0, 1},
        {"layer off", false, 0, 0},
        {"training zone", true, ClientSettings::kStateTrainingZone, 0},
        {"special view", true, ClientSettings::kStateSpecialView, 0},
    };
    ClientSettings& settings = ClientSettings::Get();
    for (const Case& c : cases) {
        if (c.layer) {
            settings.displayFlags |= ClientSettings::kDisplayDetailFlora;
        } else {
            settings.displayFlags &= ~ClientSettings::kDisplayDetailFlora;
        }
        // Both state bits are cleared before the case sets its own, so the training zone doesn't
        // carry over into the special view case.
        settings.stateFlags &=
            ~(ClientSettings::kStateTrainingZone | ClientSettings::kStateSpecialView);
        settings.stateFlags |= c.state;
        surroundings.calls.clear();
        (void)Frame(kHere);
        EXPECT_EQ(surroundings.Count("UpdateDetailFlora"), c.draws) << c.what;
    }
}

TEST_F(KorvaneEngineDrawTest, WhileTheScriptEditorIsOnEachFrameRefreshesItsSelectionText) {
    PackWriter pack;
    mapcontentswriter::MapContentsWriter contents;
    ASSERT_TRUE(pack.AddFile("contents_map13.mpo", contents.Build()));
    ASSERT_TRUE(pack.Write(content / "map13.pak"));
    // The map's script objects, read when the map's tile helper is made.
    content.Write("script_map13.lst", "scriptobject near crate 1020 700 250 0\n");
    StartOnSample();
    ASSERT_TRUE(Run({"kne_map", "map13"}));
    Frames();
    MapManager* manager = front->GetMapManager();
    ASSERT_NE(manager, nullptr);
    (void)Frame(kHere);
    EXPECT_TRUE(manager->GetEditorText().empty());  // the editor is off
    ASSERT_TRUE(Run({"kne_enable_editor"}));
    ASSERT_TRUE(manager->IsEditorEnabled());
    (void)Frame(kHere);
    // The script object at (1020, 700, 250) lies 4 units from the eye of this frame. Its line
    // shows up only once a frame has been drawn with the editor on.
    EXPECT_NE(manager->GetEditorText().find("scriptobject near crate"), std::string::npos)
        << manager->GetEditorText();
}

TEST_F(KorvaneEngineDrawTest, ThirtyFramesEachUpdateTimeEffectsQueuesAndDecals) {
    StartOnSample();
    SoundSystem sound(std::make_unique<platform::sound::NullAudioDevice>(), writable.Path());
    front->SetListenerSound(&sound);
    // Switched on before the loads, because their begin and complete entries are checked as well.
    front->KeepJournal(true);
    // Each load announces the world once, inside one pair of load brackets.
    const uint32_t announced = CollisionSystem::Instance().GetAnnouncements();
    LoadSample();
    EXPECT_EQ(CollisionSystem::Instance().GetAnnouncements(), announced + 1);
    LoadSample();
    EXPECT_EQ(CollisionSystem::Instance().GetAnnouncements(), announced + 2);
    const float before = engine->GetTimeOfDay();
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(front->DrawWorld(0.02f));
        (void)front->FinishWorldDraw(0.02f);
    }
    // The sound system is a local and the front lives longer, so the front has to let go of it
    // before the test ends.
    front->SetListenerSound(nullptr);
    const std::vector<std::string>& steps = front->GetJournal();
    auto count = [&steps](const char* step) {
        return std::count(steps.begin(), steps.end(), step);
    };
    EXPECT_EQ(count("mapload begin"), 2);
    EXPECT_EQ(count("mapload complete"), 2);
    // find() returns the first entry of each kind, so this compares the brackets of the first
    // load.
    EXPECT_LT(std::find(steps.begin(), steps.end(), "mapload begin"),
              std::find(steps.begin(), steps.end(), "mapload complete"));
    EXPECT_EQ(count("listener"), 30);
    EXPECT_EQ(count("timeofday"), 30);
    EXPECT_EQ(count("effects"), 30);
    EXPECT_EQ(count("decals"), 30);
    // Two flushes of the mesh queues in each of the 30 frames; the other steps counted here run
    // once a frame.
    EXPECT_EQ(count("meshqueues"), 60);
    EXPECT_EQ(count("renderqueues"), 30);
    // 30 frames of 0.02 seconds add up to 0.6 seconds, enough to move the time of day.
    EXPECT_NE(engine->GetTimeOfDay(), before);
}

TEST(CameraViewTest, DigitKeysSetTheFreeCameraSpeedAndOthersMoveIt) {
    CameraView view;
    // A result of 0 means that the camera used the key.
    EXPECT_EQ(view.HandleFreeCameraKey('5'), 0);
    EXPECT_EQ(view.HandleFreeCameraKey('5'), 0);
    EXPECT_FLOAT_EQ(view.speed, 2.1f);
    EXPECT_EQ(view.HandleFreeCameraKey('9'), 0);
    EXPECT_FLOAT_EQ(view.speed, 3.7f);
    EXPECT_EQ(view.HandleFreeCameraKey('9'), 0);
    // Pressing 9 again triples its speed of 3.7 to 11.1.
    EXPECT_FLOAT_EQ(view.speed, 3.7f * 3.0f);
    // A key the camera has no use for comes back unchanged.
    EXPECT_EQ(view.HandleFreeCameraKey('x'), 'x');
    const float z = view.eye.z;
    EXPECT_EQ(view.HandleFreeCameraKey(337), 0);
    // Key 337 lifts the eye by the current speed, here the 11.1 left by the second 9.
    EXPECT_FLOAT_EQ(view.eye.z, z + view.speed);
}

TEST_F(KorvaneEngineDrawTest, ApplyLimitsTheFarPlaneToMaxYon) {
    StartOnSample();
    // Kept because the settings are shared with other tests; the last line puts the value back.
    const int32_t saved = ClientSettings::Get().maxYon;
    ClientSettings::Get().maxYon = 512;
    view.farPlane = 5000.0f;
    view.Apply(*engine);
    // Apply writes the limit back into the view, so 5000 becomes 512 there as well as in the
    // engine's projection.
    EXPECT_FLOAT_EQ(view.farPlane, 512.0f);
    float fov = 0, aspect = 0, nearZ = 0, farZ = 0;
    engine->GetProjection(fov, aspect, nearZ, farZ);
    EXPECT_FLOAT_EQ(farZ, 512.0f);
    ClientSettings::Get().maxYon = saved;
}

}  // namespace
