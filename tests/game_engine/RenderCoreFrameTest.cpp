/*
 * Drives RenderCore through frames, scenes, lights, off-screen passes and mesh sections, and
 * checks what reaches a recording device and a few counting links. The fixture rebuilds the core
 * around those links, gives it a device, camera, projection and viewport, then clears the device
 * log, so a test body sees its own calls. Triangle and frame counters are globals shared between
 * tests, so they are set first or compared as differences. The last test covers the application
 * wrapper on its own, without a core.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "game_engine/render/RenderAppWrapper.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

using test::RenderCoreFixture;

// Counts the two calls the core makes at frame start. The counters are never reset here, so a test
// that runs several frames clears them itself.
class CountingMonitor : public PerformanceMonitorLink {
public:
    int housekeeping = 0, reports = 0;
    void FrameHousekeeping() override { ++housekeeping; }
    void WriteMemoryReport() override { ++reports; }
    // Writes the inherited state directly, so a test can choose on or off without going through
    // the key handler.
    void SetOn(bool on) { state_ = on ? kLoggingOn : 0; }
};

class CountingMeshList : public test::TestMeshList {
public:
    int frames = 0, clears = 0;
    void BeginFrame() override { ++frames; }
    void ClearFrameCount() override { ++clears; }
};

// Keeps the queued pairs in call order. The material pointer is stored and compared but not read
// through, so an address alone is enough to identify a material.
class QueueingResidency : public TextureResidency {
public:
    std::vector<std::pair<Material*, int>> queued;
    void QueueMaterial(Material* m, int value) override { queued.emplace_back(m, value); }
};

// Logs the calls in order, Startup with its argument. Startup and Frame both return answer, so
// clearing it makes a running application report false.
class RecordingApp : public E3D_RenderApp {
public:
    std::vector<std::string> calls;
    bool answer = true;
    bool Startup(int argument) override {
        calls.push_back("Startup " + std::to_string(argument));
        return answer;
    }
    void Shutdown() override { calls.push_back("Shutdown"); }
    bool Frame() override {
        calls.push_back("Frame");
        return answer;
    }
    void OnDeviceRestored() override { calls.push_back("OnDeviceRestored"); }
};

// A light with a different value in each diffuse and ambient colour channel, so that mixed-up
// channels show. Intensity is handed out separately and is not multiplied in here; the core has to
// do that.
class PointLightRecord : public LightRecord {
public:
    float intensity = 1.0f;
    void GetDeviceLight(dev::Light& out) const override {
        out = {};
        out.type = dev::LightType::kPoint;
        out.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
        out.specular = {1.0f, 1.0f, 1.0f, 1.0f};
        out.ambient = {0.1f, 0.2f, 0.4f, 1.0f};
        out.position = {1, 2, 3};
        out.range = 50;
    }
    float GetIntensity() const override { return intensity; }
    bool GetFogSettings(uint32_t&, float&, float&, float&) const override { return false; }
};

class RenderCoreFrameTest : public ::testing::Test {
protected:
    // The links are filled in before the core is built from them. The device is set before the
    // camera, projection and viewport, and the log is cleared last so that none of this setup is
    // counted by a test.
    RenderCoreFrameTest() {
        fixture.links.monitor = &monitor;
        fixture.links.meshList = &meshList;
        fixture.links.residency = &residency;
        // Rebuilt with the links above; the device stays.
        fixture.core = std::make_unique<RenderCore>(fixture.links);
        fixture.core->SetScreenWidth(1024);
        fixture.core->SetScreenHeight(768);
        fixture.core->SetDevice(fixture.device.get());
        // The eye sits at the origin looking along +z with y up, so points with positive z lie
        // ahead of it.
        fixture.core->SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
        fixture.core->SetProjection(1.5707964f, 0.75f, 1.0f, 1000.0f);
        // The right and bottom values are the last pixels inside, not sizes: 0 to 1023 is 1024
        // pixels wide.
        fixture.core->SetViewport(0, 0, 1023, 767);
        fixture.recorder->ClearLog();
    }
    RenderCore& core() { return *fixture.core; }
    dev::RecordingDevice& recorder() { return *fixture.recorder; }

    // The three links are declared before fixture because members are destroyed in reverse order:
    // the fixture, whose links point at them, goes first.
    CountingMonitor monitor;
    CountingMeshList meshList;
    QueueingResidency residency;
    RenderCoreFixture fixture;
};

TEST_F(RenderCoreFrameTest, FrameStartRunsHousekeepingAndClearsTheFrameTotals) {
    const Vector3d eye(0, 0, 0);
    // A square five units ahead of the eye. It makes the portal total non-zero, so the zero after
    // BeginFrame proves a reset.
    core().TestPortal(eye, {-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}, 0, 0, 0, 0);
    EXPECT_EQ(core().GetVisibilityTotals().portalsTested, 1u);
    // Slot 0 collects the current frame and slot 1 holds the previous one. BeginFrame must move
    // the 42 across before zeroing slot 0; in the other order slot 1 would read 0.
    gRenderTriangleCount[0] = 42;
    const uint32_t frame = gRenderFrameCount;

    RecordingApp app;
    RenderAppWrapper wrapper;
    wrapper.SetApplication(&app);
    core().SetRenderApp(&wrapper);
    EXPECT_EQ(core().BeginFrame(), 1);

    EXPECT_EQ(core().GetVisibilityTotals().portalsTested, 0u);
    EXPECT_EQ(gRenderTriangleCount[1], 42u);
    EXPECT_EQ(gRenderTriangleCount[0], 0u);
    EXPECT_EQ(monitor.housekeeping, 1);
    EXPECT_EQ(meshList.frames, 1);
    EXPECT_EQ(meshList.clears, 1);
    EXPECT_EQ(gRenderFrameCount, frame + 1);
    EXPECT_EQ(app.calls, std::vector<std::string>{"Frame"});
}

// The counter is raised before it is tested: 16383 becomes 16384 and reports, 16384 becomes 16385
// and does not, and 32767 becomes 32768 and reports again. With the monitor off, the same frame
// writes nothing.
TEST_F(RenderCoreFrameTest, MemoryReportEvery16384thFrameWhileTheMonitorIsOn) {
    struct Case {
        uint32_t frameBefore;
        bool on;
        int reports;
    };
    const Case cases[] = {
        {16383, true, 1}, {16383, false, 0}, {16384, true, 0}, {2 * 16384 - 1, true, 1}};
    for (const Case& c : cases) {
        // The monitor is shared by all the cases, so its count starts again for each.
        monitor.reports = 0;
        monitor.SetOn(c.on);
        gRenderFrameCount = c.frameBefore;
        core().BeginFrame();
        EXPECT_EQ(monitor.reports, c.reports) << c.frameBefore << " " << c.on;
    }
}

// Another key comes back unchanged and leaves the state alone. Each bar flips the logging bit, so
// two presses end where they began.
TEST_F(RenderCoreFrameTest, BarKeyTogglesTheMonitorLink) {
    EXPECT_EQ(core().HandleKey('x'), 'x');
    EXPECT_EQ(monitor.GetStateBits(), 0u);
    core().HandleKey('|');
    EXPECT_EQ(core().GetPerformanceFlags(), PerformanceMonitorLink::kLoggingOn);
    core().HandleKey('|');
    EXPECT_EQ(core().GetPerformanceFlags(), 0u);
}

TEST_F(RenderCoreFrameTest, SceneStartZeroesTheBatchCounters) {
    // All three counters start non-zero, so a forgotten one would show after BeginScene.
    core().GetBatchCounters() = {3, 2, 24576};
    core().BeginScene();
    EXPECT_EQ(core().GetBatchCounters().entries, 0u);
    EXPECT_EQ(core().GetBatchCounters().draws, 0u);
    EXPECT_EQ(core().GetBatchCounters().indices, 0u);
    core().EndScene();
}

TEST_F(RenderCoreFrameTest, PointLightColoursScaleByIntensity) {
    PointLightRecord record;
    record.intensity = 2.0f;
    Matrix frame;
    frame.SetIdentity();
    ASSERT_EQ(core().SetPointLight(1, &record, frame), 1);
    const dev::Light& light = recorder().Lights().at(1);
    EXPECT_FLOAT_EQ(light.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(light.diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(light.specular.b, 2.0f);
    EXPECT_FLOAT_EQ(light.ambient.b, 0.8f);
    EXPECT_FLOAT_EQ(light.range, 50.0f);
    EXPECT_TRUE(recorder().IsLightEnabled(1));
    // Index 0 is refused with 0, while index 1 above is accepted with 1.
    EXPECT_EQ(core().SetPointLight(0, &record, frame), 0);
}

TEST_F(RenderCoreFrameTest, RenderToTextureDrawsIntoTheTextureAndRestoresTheView) {
    std::unique_ptr<dev::Texture> texture;
    // Width and height differ, so a viewport with the two swapped would fail the check below.
    ASSERT_EQ(recorder().CreateTexture(256, 128, 1, dev::usage::kRenderTarget, dev::fmt::kA8R8G8B8,
                                       dev::Pool::kDefault, texture),
              dev::result::kOk);
    // Taken before the pass so that the same surface can be recognised once the pass has ended.
    const auto screen = recorder().GetRenderTarget();
    Matrix world;
    world.SetIdentity();
    core().SetWorldTransform(&world);
    // The eye's x of 5 is the mark looked for after the pass; the camera set inside the pass has x
    // 0.
    core().SetCamera(5, 0, 0, 5, 0, 10, 0, 1, 0);
    recorder().ClearLog();

    ASSERT_TRUE(core().BeginRenderToTexture(*texture, 0xff102030));
    EXPECT_TRUE(core().IsInScene());
    EXPECT_NE(recorder().GetRenderTarget(), screen);
    EXPECT_EQ(recorder().GetRenderTarget(), texture->GetSurfaceLevel(0));
    // The viewport covers the whole texture at once, without a SetViewport call from the test.
    EXPECT_EQ(recorder().CurrentViewport(), (dev::Viewport{0, 0, 256, 128, 0, 1}));
    const auto clears = recorder().CallsOf("Clear");
    ASSERT_EQ(clears.size(), 1u);

    core().SetCamera(0, 50, 0, 0, 0, 0, 0, 0, 1);  // the pass's own camera
    core().EndRenderToTexture();
    EXPECT_FALSE(core().IsInScene());
    EXPECT_EQ(recorder().GetRenderTarget(), screen);
    // The device takes a width and height, 1024 by 768, while GetViewport below answers with the
    // last pixels, 1023 and 767. Both describe the same area.
    EXPECT_EQ(recorder().CurrentViewport(), (dev::Viewport{0, 0, 1024, 768, 0, 1}));
    EXPECT_FLOAT_EQ(core().GetEye().x, 5.0f);
    // Compares addresses: the core keeps the pointer it was given, so the matrix has to outlive
    // its use as the world transform.
    EXPECT_EQ(core().GetWorldTransform(), &world);
    int left = 0, top = 0, right = 0, bottom = 0;
    core().GetViewport(left, top, right, bottom);
    EXPECT_EQ(right, 1023);
    EXPECT_EQ(bottom, 767);
}

// A core that was never given a device refuses the pass with false, and ending a pass that did not
// begin must do no harm.
TEST_F(RenderCoreFrameTest, RenderToTextureNeedsADevice) {
    RenderCore bare;
    std::unique_ptr<dev::Texture> texture;
    ASSERT_EQ(recorder().CreateTexture(64, 64, 1, dev::usage::kRenderTarget, dev::fmt::kA8R8G8B8,
                                       dev::Pool::kDefault, texture),
              dev::result::kOk);
    EXPECT_FALSE(bare.BeginRenderToTexture(*texture, 0));
    bare.EndRenderToTexture();  // nothing to end
}

TEST_F(RenderCoreFrameTest, MeshSectionDrawsItsPassesUnderItsWorldAndLight) {
    VertexBuffer* vertices = core().CreateVertexBuffer(1, 30);
    ASSERT_NE(vertices, nullptr);
    const uint16_t indexData[30] = {};
    IndexBuffer* indices = core().CreateIndexBuffer(indexData, 30, nullptr, false);
    ASSERT_NE(indices, nullptr);
    PointLightRecord light;
    int materialA = 0, materialB = 0;
    CustomColor colour;
    // The second pass needs both this material and the kSecondPass flag set below. The local ints
    // only lend two distinct addresses to tell the materials apart.
    colour.secondPass = reinterpret_cast<Material*>(&materialB);
    CustomMaterial custom;
    custom.color = &colour;
    custom.uvFlags = CustomMaterial::kSecondPass;
    Matrix world;
    world.SetIdentity();
    world.m[3][0] = 7;

    MeshSectionDraw section;
    section.vertices = vertices;
    section.indices = indices;
    section.vertexCount = 30;
    section.triangleCount = 10;
    section.baseVertex = 4;
    // The count is global and may already hold triangles, so the check uses the difference: 10
    // triangles in each of 2 passes gives 20.
    const uint32_t before = gRenderTriangleCount[0];
    core().DrawMeshSection(&world, &light, reinterpret_cast<Material*>(&materialA), &custom,
                           section);
    EXPECT_EQ(recorder().Count("DrawIndexedPrimitive"), 2u);
    EXPECT_EQ(gRenderTriangleCount[0] - before, 20u);
    EXPECT_EQ(recorder().BaseVertex(), 4u);
    EXPECT_EQ(core().GetWorldTransform(), &world);
    EXPECT_EQ(core().GetInteriorLight(), &light);
    // A drawn section is stamped with the current frame number; the skipped sections in the next
    // test keep 0.
    EXPECT_EQ(section.frameStamp, gRenderFrameCount);
    const auto draws = recorder().CallsOf("DrawIndexedPrimitive");
    EXPECT_EQ(draws[0].args[0], double(dev::PrimitiveType::kTriangleList));
}

// Four reasons to skip: two kinds, no vertices, no indices. Each case spoils one thing and leaves
// the rest drawable, so each check is tested alone.
TEST_F(RenderCoreFrameTest, MeshSectionsOfSkippedKindsOrWithoutGeometryDrawNothing) {
    VertexBuffer* vertices = core().CreateVertexBuffer(1, 3);
    const uint16_t indexData[3] = {0, 1, 2};
    IndexBuffer* indices = core().CreateIndexBuffer(indexData, 3, nullptr, false);
    struct Case {
        int32_t kind;
        bool hasVertices, hasIndices;
    };
    const Case cases[] = {{MeshSectionDraw::kSkippedKindA, true, true},
                          {MeshSectionDraw::kSkippedKindB, true, true},
                          {0, false, true},
                          {0, true, false}};
    for (const Case& c : cases) {
        MeshSectionDraw section;
        section.kind = c.kind;
        section.vertices = c.hasVertices ? vertices : nullptr;
        section.indices = c.hasIndices ? indices : nullptr;
        section.vertexCount = 3;
        section.triangleCount = 1;
        core().DrawMeshSection(nullptr, nullptr, nullptr, nullptr, section);
        EXPECT_EQ(section.frameStamp, 0u) << c.kind;
    }
    // Checked after the loop, so one count covers all four cases.
    EXPECT_EQ(recorder().Count("DrawIndexedPrimitive"), 0u);
}

TEST_F(RenderCoreFrameTest, RegisteredMaterialsJoinThePrimingQueue) {
    int a = 0;
    core().RegisterMaterial(reinterpret_cast<Material*>(&a), 0);
    // A null material is dropped rather than queued, so the queue still holds one entry.
    core().RegisterMaterial(nullptr, 0);
    ASSERT_EQ(residency.queued.size(), 1u);
    EXPECT_EQ(residency.queued[0].first, reinterpret_cast<Material*>(&a));
}

// Without an application the wrapper answers 0 and its two void calls do nothing. With one, true
// becomes 1 and false becomes 0. The final list holds five calls, so nothing made before
// SetApplication was kept and replayed.
TEST(RenderAppWrapperTest, ForwardsOrAnswersFalseWithoutAnApplication) {
    RenderAppWrapper wrapper;
    EXPECT_EQ(wrapper.Startup(0), 0);
    EXPECT_EQ(wrapper.Frame(), 0);
    wrapper.Shutdown();
    wrapper.OnDeviceRestored();
    RecordingApp app;
    wrapper.SetApplication(&app);
    EXPECT_EQ(wrapper.Startup(3), 1);
    EXPECT_EQ(wrapper.Frame(), 1);
    app.answer = false;
    EXPECT_EQ(wrapper.Frame(), 0);
    wrapper.Shutdown();
    wrapper.OnDeviceRestored();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"Startup 3", "Frame", "Frame", "Shutdown",
                                                   "OnDeviceRestored"}));
}

}  // namespace
}  // namespace engine3d
