/*
 * Draws sequences through a running engine and checks what a frame does to their draw count,
 * animation time, level, ray hits, timers and prefetch flags. The tests write the model files,
 * start the engine, then make sequences from them. EndScene closes a frame, and until it is called
 * a second draw of the same sequence has no effect, so a test that wants another draw must end the
 * scene first. The eye stands at the origin in the direct draws, so a sequence's position sets its
 * distance.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "SequenceFixture.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshItemCoreRenderer.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/sequence/MeshSequenceBase.h"

namespace engine3d::test {
namespace {

class MeshSequenceDrawTest : public SequenceFixture {
protected:
    // True when t is a whole number of steps.
    static bool WholeSteps(float t, float step) {
        // The tolerance absorbs float error from summed frame times. For a step of 0.04, 0.12
        // gives n = 3 and passes, while 0.013 gives n = 0, is 0.013 off and fails. Zero passes
        // too, as no steps yet.
        const float n = std::round(t / step);
        return std::fabs(t - n * step) < 1e-4f;
    }
    // The "moves" package must have been made by Package first. The result of the attachment is
    // dropped here, so a caller that depends on it has to check the system count itself.
    MeshSequence* Animated(const char* model, const Vector3d& at) {
        MeshSequence* s = Make(model);
        if (s != nullptr) {
            s->SetPos(0, at);
            (void)s->AttachAnimationSystem(InternName("moves"),
                                           *engine->GetAnimationPackageFactory());
        }
        return s;
    }
};

TEST_F(MeshSequenceDrawTest, ASequenceIsDrawnOncePerFrame) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* s = Make("soldier");
    ASSERT_NE(s, nullptr);
    const int32_t sections = engine->GetMeshRender().GetSectionCount();
    s->RenderMeshSequence({0, 0, 0}, 0.01f);
    EXPECT_EQ(s->GetMeshDraws(), 1);
    s->RenderMeshSequence({0, 0, 0}, 0.01f);
    // No scene has ended between the two calls, so the second one leaves the count at 1.
    EXPECT_EQ(s->GetMeshDraws(), 1);
    bool overrideBit = true;
    EXPECT_TRUE(s->WasDrawnRecently(overrideBit));
    (void)engine->EndScene();
    s->RenderMeshSequence({0, 0, 0}, 0.01f);
    EXPECT_EQ(s->GetMeshDraws(), 2);
    EXPECT_GE(engine->GetMeshRender().GetSectionCount() + engine->GetMeshRender().GetFlushCount(),
              sections);
    // Three scenes end without a draw, which is enough for the last draw to stop counting as
    // recent.
    for (int i = 0; i < 3; ++i) {
        (void)engine->EndScene();
    }
    EXPECT_FALSE(s->WasDrawnRecently(overrideBit));
}

TEST_F(MeshSequenceDrawTest, BeyondTheAnimationDistanceTimeAdvancesInWholeStepsOf4Hundredths) {
    WriteModel(Rigid("soldier"));
    Start();
    Package("moves");
    MeshSequence* s = Animated("soldier", {25, 0, 0});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetAnimationSystemCount(), 1u);
    float previous = 0;
    int advances = 0;
    for (int frame = 0; frame < 20; ++frame) {
        s->RenderMeshSequence({0, 0, 0}, 0.013f);
        (void)engine->EndScene();
        const float t = s->GetAnimatedTime();
        EXPECT_TRUE(WholeSteps(t, 0.04f)) << frame << " " << t;
        // Three frames sum to 0.039, just short of a step, so the first advance comes on the
        // fourth frame at 0.052. The 0.012 left over must be carried on: if it were dropped, a
        // step would take four frames each time and 20 frames would reach 0.20 instead of 0.24.
        advances += t > previous ? 1 : 0;
        previous = t;
    }
    // 0.26 s of frames: six whole steps, the rest waiting.
    EXPECT_NEAR(previous, 0.24f, 1e-4f);
    EXPECT_EQ(advances, 6);
    // Near the eye every frame advances by its own time.
    MeshSequence* near = Animated("soldier", {5, 0, 0});
    // One frame of 0.015 is shorter than a step, so a throttled sequence would still stand at 0
    // here.
    near->RenderMeshSequence({0, 0, 0}, 0.015f);
    EXPECT_NEAR(near->GetAnimatedTime(), 0.015f, 1e-6f);
}

TEST_F(MeshSequenceDrawTest, PastTheCullCountFarSequencesStepByTheCullTime) {
    WriteModel(Rigid("soldier"));
    Start();
    Engine3dGlobals& options = engine->GetOptions();
    options.SetFlags(e3dflag::kAnimCullDefault);
    options.animCullCount = 16;
    // The limit is compared with a squared distance: the sequences stand at least 100 away, which
    // is 10000 squared and so beyond 3600.
    options.animCullDistance = 60.0f * 60.0f;
    options.animCullTime = 0.1f;
    Package("moves");
    std::vector<MeshSequence*> far;
    for (int i = 0; i < 20; ++i) {
        MeshSequence* s = Animated("soldier", {100, float(i), 0});
        ASSERT_NE(s, nullptr);
        // Only the cull rule throttles these.
        s->SetAnimationDistance(1e9f);
        far.push_back(s);
    }
    const float dt = 0.03f;
    // Counting from 1 makes dt * frame the time passed so far. The sequences are drawn in the same
    // order in each frame, so the first 16 fill the cull count and the last four are the ones
    // throttled.
    for (int frame = 1; frame <= 5; ++frame) {
        for (MeshSequence* s : far) {
            s->RenderMeshSequence({0, 0, 0}, dt);
        }
        (void)engine->EndScene();
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(far[size_t(i)]->GetAnimatedTime(), dt * float(frame), 1e-5f) << i;
        }
        for (int i = 16; i < 20; ++i) {
            const float t = far[size_t(i)]->GetAnimatedTime();
            EXPECT_TRUE(WholeSteps(t, 0.1f)) << i << " " << t;
            // The throttled time stays at 0 for 0.03, 0.06 and 0.09, then is 0.1 for 0.12 and
            // 0.15. None of these sums is a multiple of 0.1, so the strict comparison holds in all
            // five frames.
            EXPECT_LT(t, dt * float(frame) - 1e-5f) << i;
        }
    }
}

TEST_F(MeshSequenceDrawTest, FullResolutionAlwaysDrawsLevelZero) {
    WriteModel(Rigid("tower", true));
    Start();
    Curve("tower", {"10", "20"});
    MeshSequence* s = Make("tower");
    ASSERT_NE(s, nullptr);
    // At 50 the tower is past both curve entries, 10 and 20, so the coarser level is chosen.
    s->SetPos(0, {0, 0, 50});
    s->RenderMeshSequence({0, 0, 0}, 0.0f);
    EXPECT_EQ(s->GetCurrentLevel(), 1);
    EXPECT_EQ(s->GetCurrentLevelRecord(), s->GetBase()->lods[1].get());
    (void)engine->EndScene();
    // The scene had to end before this, or the next draw would be skipped and the level would stay
    // at 1.
    s->SetFlag(MeshSequence::kFullResolution, true);
    s->RenderMeshSequence({0, 0, 0}, 0.0f);
    EXPECT_EQ(s->GetCurrentLevel(), 0);
    EXPECT_EQ(s->GetCurrentLevelRecord(), s->GetBase()->lods[0].get());
}

TEST_F(MeshSequenceDrawTest, ExcludedSequencesAreNeverHitByARay) {
    WriteModel(Rigid("crate"));
    Start();
    MeshSequence* s = Make("crate");
    MeshSequence* child = Make("crate");
    ASSERT_NE(s, nullptr);
    s->SetPos(0, {10, 0, 0});
    int32_t guid = 0;
    float fraction = 0;
    EXPECT_TRUE(s->RayTest({10.5f, 0.5f, -5}, {10.5f, 0.5f, 5}, 0, guid, fraction));
    EXPECT_EQ(guid, s->GetGuid());
    // The unattached child still stands at the origin, but a ray through it isn't answered by a
    // sequence it doesn't hang from.
    EXPECT_FALSE(s->RayTest({0.5f, 0.5f, -5}, {0.5f, 0.5f, 5}, 0, guid, fraction));
    // Hung from the parent, the child is found through it.
    ASSERT_TRUE(child->AttachTo(*s, 0, InternName("Bip01_Head"), false));
    // The short segment misses the parent's own triangles and crosses the child, which the head
    // bone lifts, so the guid is the child's.
    EXPECT_TRUE(s->RayTest({10.5f, 0.5f, 2.5f}, {10.5f, 0.5f, 2.9f}, 0, guid, fraction));
    EXPECT_EQ(guid, child->GetGuid());
    // The flag on the parent also closes the way to its children, although the child itself isn't
    // flagged.
    s->SetFlag(MeshSequence::kNoRaytrace, true);
    EXPECT_FALSE(s->RayTest({10.5f, 0.5f, -5}, {10.5f, 0.5f, 5}, 0, guid, fraction));
    EXPECT_FALSE(s->RayTest({10.5f, 0.5f, 2.5f}, {10.5f, 0.5f, 2.9f}, 0, guid, fraction));
}

// Records which timers ran, in start order.
class RecordingMonitor : public PerformanceMonitorLink {
public:
    void StartCounter(int id) override { started.push_back(id); }
    void StopCounter(int id) override { ++stopped[id]; }
    // A timer that was started but never stopped doesn't count as run. The numbers of starts and
    // stops aren't compared.
    bool Ran(int id) const {
        return std::find(started.begin(), started.end(), id) != started.end() &&
               stopped.count(id) != 0;
    }
    std::vector<int> started;
    std::map<int, int> stopped;
};

TEST_F(MeshSequenceDrawTest, TheDrawAndItsBonePassesAreTimed) {
    WriteModel(Rigid("soldier"));
    Start();
    MeshSequence* s = Make("soldier");
    ASSERT_NE(s, nullptr);
    RecordingMonitor monitor;
    engine->GetRenderCore().SetMonitor(&monitor);
    s->SetPos(0, {1, 2, 3});
    s->RenderMeshSequence({0, 0, 0}, 0.01f);
    // The engine's monitor goes back before any fatal assertion can leave the test, since the core
    // would otherwise keep a pointer to a local that is gone.
    engine->GetRenderCore().SetMonitor(&engine->GetPerformanceMonitor());
    ASSERT_FALSE(monitor.started.empty());
    // The draw timer has to start before the timers of the passes inside it.
    EXPECT_EQ(monitor.started.front(), perfcounter::kSequenceDraw);
    for (int id : {perfcounter::kSequenceDraw, perfcounter::kSequenceRefresh,
                   perfcounter::kSequenceHierarchy}) {
        EXPECT_TRUE(monitor.Ran(id)) << id;
    }
    // No animation is playing, so no animation step is timed.
    EXPECT_FALSE(monitor.Ran(perfcounter::kSequenceAnimation));
}

TEST_F(MeshSequenceDrawTest, ItemsDrawTheirSequencesFromTheCoresCamera) {
    WriteModel(Rigid("door"));
    Start();
    MeshSequence* s = Make("door");
    ASSERT_NE(s, nullptr);
    MeshItemCoreRenderer items(engine->GetRenderCore(), engine->GetMeshRender());
    items.DrawSequence(*s);
    // The stamp equals the factory's frame number, which marks the sequence as drawn in this
    // frame.
    EXPECT_EQ(s->GetDrawStamp(), factory->frameCounter);
    EXPECT_EQ(s->GetMeshDraws(), 1);
    // Shown by a second item in the same frame, it is not drawn again.
    items.DrawSequence(*s);
    EXPECT_EQ(s->GetMeshDraws(), 1);
}

TEST_F(MeshSequenceDrawTest, NewPrefetchQueuesAModelsSectionsOnCreationAndSwaps) {
    WriteModel(Rigid("soldier"));
    WriteModel(Rigid("medic"));
    Start();
    // One unflagged section in any mesh makes the answer false. A model without sections would
    // give true, so the check on the plain model below also shows that there are sections to flag.
    const auto prefetched = [](MeshSequence& s) {
        bool all = true;
        for (const auto& [name, mesh] : s.GetBase()->meshSystem->meshes) {
            for (MeshSection* section : mesh->sections) {
                all = all && (section->flags & sectionflag::kPrefetched) != 0;
            }
        }
        return all;
    };
    MeshSequence* plain = Make("soldier");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(prefetched(*plain));
    // The options change after "soldier" was made, so its sections stay unflagged until the swap
    // package is applied, while "medic" is queued as it is created.
    engine->GetOptions().SetFlags(e3dflag::kNewPrefetch | e3dflag::kNewTexture);
    MeshSequence* early = Make("medic");
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(prefetched(*early));
    // The queue was flushed at once.
    EXPECT_EQ(engine->GetPrefetchQueue().GetMaterialCount(), 0u);
    // A swap package applied later queues the instance's model too.
    swaps.packages["soldier/camo"] = {
        {InternName("plain"), InternName("camo"), SwapPackageEntry::kSwap}};
    ASSERT_TRUE(plain->SetSwapPackage(InternName("camo"), StringRef()));
    EXPECT_TRUE(prefetched(*plain));
}

}  // namespace
}  // namespace engine3d::test
