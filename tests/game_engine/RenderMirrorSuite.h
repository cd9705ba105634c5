/*
 * Drives a RenderCore through pushes, material binds, projection, viewport and gamma calls, then
 * compares the values the device's getters return. The fixture makes the device from its Backend,
 * links the option and mesh-list stubs, and places the core on a 1024 x 768 screen before a test
 * body runs. FacadePush is the usual way in; State, Stage, Transform and Ramp are the ways out.
 * The checks see final values, not how many calls the core sent to reach them.
 */
#pragma once
// What the render core leaves in the device's state (render and stage
// states, transforms, viewport, gamma), read back through the device
// interface alone, so the same tests run on every backend: each test binary
// instantiates the suite with the devices it links (the recording device in
// game_engine_tests, the GL device in game_engine_gl_tests).
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "RenderTestSupport.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"

namespace engine3d::test {

// A backend is a type with Make(width, height) returning a device (and
// keeping whatever the device needs alive).
template <class Backend>
class RenderMirrorTest : public ::testing::Test {
protected:
    RenderMirrorTest() {
        device = backend.Make(1024, 768);
        links.options = &options;
        links.meshList = &meshList;
        core = std::make_unique<RenderCore>(links);
        // A fatal assertion cannot be used in a constructor, so a missing device just ends the
        // setup here and SetUp reports it.
        if (device == nullptr) {
            return;
        }
        PlaceOnScreen(*core, device.get());
    }
    // The core goes first, while the device and the linked options and mesh list still exist.
    ~RenderMirrorTest() override { core.reset(); }

    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
    // device without checking it.
    void SetUp() override { ASSERT_NE(device, nullptr); }

    // The expectation is not fatal: a refused read returns 0, but the test still fails even where
    // 0 was the expected value.
    uint32_t State(uint32_t state) const {
        uint32_t value = 0;
        EXPECT_EQ(device->GetRenderState(state, value), dev::result::kOk);
        return value;
    }
    uint32_t Stage(uint32_t stage, uint32_t type) const {
        uint32_t value = 0;
        EXPECT_EQ(device->GetTextureStageState(stage, type, value), dev::result::kOk);
        return value;
    }
    dev::DeviceMatrix Transform(uint32_t state) const {
        dev::DeviceMatrix m;
        EXPECT_EQ(device->GetTransform(state, m), dev::result::kOk);
        return m;
    }
    dev::GammaRamp Ramp() const {
        dev::GammaRamp ramp;
        device->GetGammaRamp(ramp);
        return ramp;
    }
    // The facade's plain push: texture factor -1, yon 1024, fog 0.1 / 0.9.
    int FacadePush(uint32_t enable, uint32_t disable, int32_t alphaRef = 0) {
        return core->PushRenderState(enable, disable, 0xFFFFFFFF, 1024.0f, 0, 0.1f, 0.9f,
                                     0xFFFFFFFF, alphaRef, 5, 6);
    }

    // Declared first and so destroyed last, because the backend may own what the device needs.
    Backend backend;
    TestOptions options;
    TestMeshList meshList;
    RenderCoreLinks links;
    // The device outlives the core, which may end a scene on it when destroyed.
    std::unique_ptr<dev::Device> device;
    std::unique_ptr<RenderCore> core;
};

// A material binder whose record the core merges over the stack top.
class MirrorBinder : public MaterialBinder {
public:
    // Borrowed, not owned: the record must stay alive for as long as a core may ask this binder
    // for it.
    const RenderState* record = nullptr;
    int applies = 0;
    const RenderState* ApplyMaterial(Material*) override {
        ++applies;
        return record;
    }
    bool IsAlphaSorted(Material*) override { return false; }
};

// The fixture is a template, so its members are reached through this-> in the tests below; a bare
// name would not be looked up in the dependent base.
TYPED_TEST_SUITE_P(RenderMirrorTest);

TYPED_TEST_P(RenderMirrorTest, FacadePushAtDepthZeroSetsTheDefaults) {
    namespace rs = dev::rs;
    // The blend factors 5 and 6, the texture factor and the alpha reference in the table are
    // FacadePush's own arguments.
    this->FacadePush(0x4, 0x2);
    struct Expect {
        uint32_t state, value;
    };
    const Expect expected[] = {
        {rs::kZEnable, 1},   {rs::kZWriteEnable, 0}, {rs::kAlphaBlendEnable, 1}, {rs::kZBias, 0},
        {rs::kLighting, 1},  {rs::kCullMode, 2},     {rs::kTextureFactor, ~0u},  {rs::kSrcBlend, 5},
        {rs::kDestBlend, 6}, {rs::kAlphaRef, 0},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(this->State(e.state), e.value) << "state " << e.state;
    }
}

TYPED_TEST_P(RenderMirrorTest, ThirtyThreePushesApplyTheLastAlphaReference) {
    // The stack keeps 32 entries. Push 33 still reaches the device, but the pop drops entry 32 and
    // exposes entry 31, so the reference goes from 33 to 31 and 32 is never seen.
    for (int i = 1; i <= 33; ++i) {
        this->FacadePush(0x80000, 0, i);
    }
    EXPECT_EQ(this->State(dev::rs::kAlphaRef), 33u);  // applied, not stored
    this->core->PopRenderState();
    EXPECT_EQ(this->State(dev::rs::kAlphaRef), 31u);
}

TYPED_TEST_P(RenderMirrorTest, YonReprojectsAndScalesTheFogRange) {
    namespace rs = dev::rs;
    // The fixture's projection already has its far plane at 1000, the yon pushed below, so the
    // reset gives the push a change to act on.
    this->core->SetDevice(this->device.get());  // far distance 1.0, fog caches reset
    this->core->PushRenderState(0x810, 0, 0xFFFFFFFF, 1000.0f, 0, 0.6f, 0.8f, 0xFF102030, 0, 5, 6);
    // Fog distances are fractions of the yon: 0.6 x 1000 = 600 and 0.8 x 1000 = 800. They are
    // stored as float bits in an integer state, hence the bit_cast.
    EXPECT_EQ(std::bit_cast<float>(this->State(rs::kFogStart)), 600.0f);
    EXPECT_EQ(std::bit_cast<float>(this->State(rs::kFogEnd)), 800.0f);
    EXPECT_EQ(this->State(rs::kFogColor), 0xFF102030u);
    EXPECT_EQ(this->State(rs::kFogTableMode), 3u);
    EXPECT_EQ(this->State(rs::kFogEnable), 1u);
    // This is far / (far - near), with the near plane of 1 that PlaceOnScreen set.
    EXPECT_FLOAT_EQ(this->Transform(dev::ts::kProjection).m[2][2], 1000.0f / 999.0f);
}

TYPED_TEST_P(RenderMirrorTest, FadeScalesTheTextureFactorAlphaByDistance) {
    struct Case {
        float distance;  // true distance of the world translation from the eye
        uint32_t alpha;
    };
    // Distances go through the exponent-halving square root: 192 measures
    // 200 (l = 127, m = 128), the middle of the fade.
    const Case cases[] = {{50, 255}, {192, 127}, {400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Matrix world;
        world.SetIdentity();
        world.SetTranslation({0, 0, c.distance});
        this->core->SetWorldTransform(&world, true);
        RenderState r;
        r.mergedFlags = rsflag::kFade;
        r.textureFactor = 0xFF336699;
        r.fadeNear = 100;
        r.fadeFar = 300;
        this->core->ApplyRenderState(r);
        // Only the alpha byte is scaled; the colour bits 0x336699 must come through unchanged.
        EXPECT_EQ(this->State(dev::rs::kTextureFactor), (c.alpha << 24) | 0x336699u);
        EXPECT_FLOAT_EQ(this->Transform(dev::ts::kWorld).m[3][2], c.distance);
    }
}

TYPED_TEST_P(RenderMirrorTest, MaterialRecordMergesOverTheStackTop) {
    namespace rs = dev::rs;
    MirrorBinder binder;
    RenderState record;
    record.setMask = rsflag::kAlphaBlend | rsflag::kSrcBlend | rsflag::kDestBlend;
    record.clearMask = rsflag::kZWrite;
    record.sourceBlend = 2;
    record.destBlend = 1;
    binder.record = &record;
    this->links.materials = &binder;
    // A second core is built after the binder is linked. It shares the fixture's device, and as a
    // local it is destroyed before that device and before the binder.
    RenderCore bound(this->links);
    bound.SetDevice(this->device.get());
    bound.PushRenderState(0x2, 0, 0xFFFFFFFF, 1024, 0, 0.1f, 0.9f, 0xFFFFFFFF, 0, 5, 6);
    int storage = 0;
    // Only the address serves as a material; the int behind it must never be read as one.
    bound.BindMaterial(reinterpret_cast<Material*>(&storage), nullptr);
    EXPECT_EQ(this->State(rs::kZWriteEnable), 0u);
    EXPECT_EQ(this->State(rs::kAlphaBlendEnable), 1u);
    // The record's masks decide which fields win: its blend pair 2 and 1 replaces the pushed 5 and
    // 6, and its clear mask turns off depth writing.
    EXPECT_EQ(this->State(rs::kSrcBlend), 2u);
    EXPECT_EQ(this->State(rs::kDestBlend), 1u);
    EXPECT_EQ(binder.applies, 1);
}

TYPED_TEST_P(RenderMirrorTest, WireframeDebugOverridesEveryApply) {
    namespace rs = dev::rs;
    this->core->SetDebugFlags(dbgflag::kWireFrame);
    this->FacadePush(0x4 | 0x1000, 0);
    EXPECT_EQ(this->State(rs::kFillMode), 2u);
    EXPECT_EQ(this->State(rs::kAlphaBlendEnable), 0u);
    EXPECT_EQ(this->State(rs::kLighting), 0u);
    this->core->ClearDebugFlags(dbgflag::kWireFrame);
    // No push comes between, so clearing the flag must itself bring the device's fill mode back.
    EXPECT_EQ(this->State(rs::kFillMode), 3u);
}

TYPED_TEST_P(RenderMirrorTest, ProjectionIsMirroredAndDegenerateCasesGiveIdentity) {
    // With a 90-degree field of view the scale is 1 / tan(45 degrees) = 1, and x is negated. The
    // angle is a rounded constant, so the scales are compared with a tolerance.
    this->core->SetProjection(1.5707964f, 1.0f, 1.0f, 1000.0f);
    const auto p = this->Transform(dev::ts::kProjection);
    EXPECT_NEAR(p.m[0][0], -1.0f, 1e-6);
    EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(p.m[2][2], 1000.0f / 999.0f);
    EXPECT_EQ(p.m[2][3], 1.0f);
    // A depth range of 0.005 counts as degenerate. One radian would otherwise scale x by about
    // 1.83, so exactly -1 shows the fallback, which keeps the mirrored x; the 0 in [2][3] shows
    // there is no perspective divide.
    this->core->SetProjection(1.0f, 1.0f, 5.0f, 5.005f);
    const auto q = this->Transform(dev::ts::kProjection);
    EXPECT_EQ(q.m[0][0], -1.0f);
    EXPECT_EQ(q.m[1][1], 1.0f);
    EXPECT_EQ(q.m[2][3], 0.0f);
}

TYPED_TEST_P(RenderMirrorTest, ViewportIsClampedToTheScreen) {
    // The arguments are corners, the far one inclusive: PlaceOnScreen covers the screen with 1023
    // and 767. Clamped to those, the corners give a size of 1024 x 768.
    EXPECT_EQ(this->core->SetViewport(-5, -5, 5000, 5000), dev::result::kOk);
    dev::Viewport v;
    ASSERT_EQ(this->device->GetViewport(v), dev::result::kOk);
    EXPECT_EQ(v, (dev::Viewport{0, 0, 1024, 768, 0, 1}));
}

TYPED_TEST_P(RenderMirrorTest, GammaRampIsLinearAtBrightnessOne) {
    this->core->SetGammaRamp(1.0f, 0, 255, 255, 255);
    const auto ramp = this->Ramp();
    // Entry i is i x 255, so entry 100 is 25500 and the last is 65025, short of the 16-bit
    // maximum.
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(ramp.red[i], i * 255) << i;
        ASSERT_EQ(ramp.blue[i], i * 255) << i;
    }
    this->core->SetGammaRamp(4.0f, 10, 300, 0, -1);  // clamps at both ends
    // Red would overflow 16 bits and stops at 65535, a zero level keeps green at 0 even in the
    // last entry, and negative blue stops at 0 instead of wrapping.
    EXPECT_EQ(this->Ramp().red[255], 65535);
    EXPECT_EQ(this->Ramp().green[255], 0);
    EXPECT_EQ(this->Ramp().blue[3], 0);
}

TYPED_TEST_P(RenderMirrorTest, MipBiasAliasesSetTheSecondStage) {
    namespace tss = dev::tss;
    aliases::BeginMipBias(*this->core);
    EXPECT_EQ(std::bit_cast<float>(this->Stage(1, tss::kMipMapLodBias)), -10.0f);
    aliases::EndMipBias(*this->core);
    // Zero bits are 0.0f, so the bias is back to none.
    EXPECT_EQ(this->Stage(1, tss::kMipMapLodBias), 0u);
}

// Every TYPED_TEST_P above must be listed here; googletest aborts at startup when one is left out.
REGISTER_TYPED_TEST_SUITE_P(RenderMirrorTest, FacadePushAtDepthZeroSetsTheDefaults,
                            ThirtyThreePushesApplyTheLastAlphaReference,
                            YonReprojectsAndScalesTheFogRange,
                            FadeScalesTheTextureFactorAlphaByDistance,
                            MaterialRecordMergesOverTheStackTop, WireframeDebugOverridesEveryApply,
                            ProjectionIsMirroredAndDegenerateCasesGiveIdentity,
                            ViewportIsClampedToTheScreen, GammaRampIsLinearAtBrightnessOne,
                            MipBiasAliasesSetTheSecondStage);

}  // namespace engine3d::test
