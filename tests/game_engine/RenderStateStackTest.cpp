#include <gtest/gtest.h>

#include <bit>

#include "RenderTestSupport.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

using test::AsFloat;
using test::RenderCoreFixture;

// Materials are opaque to the render core; tests only need distinct addresses.
Material* FakeMaterial(int& storage) {
    return reinterpret_cast<Material*>(&storage);
}

class TestBinder : public MaterialBinder {
public:
    Material* alphaSorted = nullptr;
    const RenderState* record = nullptr;
    int applies = 0;
    const RenderState* ApplyMaterial(Material*) override {
        ++applies;
        return record;
    }
    bool IsAlphaSorted(Material* m) override { return m == alphaSorted; }
};

class RenderStateStackTest : public ::testing::Test, public RenderCoreFixture {
protected:
    // The facade's plain push: texture factor -1, yon 1024, fog 0.1 / 0.9.
    int FacadePush(uint32_t enable, uint32_t disable, int32_t alphaRef = 0) {
        return core->PushRenderState(enable, disable, 0xFFFFFFFF, 1024.0f, 0, 0.1f, 0.9f,
                                     0xFFFFFFFF, alphaRef, 5, 6);
    }
};

TEST_F(RenderStateStackTest, FacadePushAtDepthZeroMirrorsTheDefaults) {
    FacadePush(0x4, 0x2);
    struct Expect {
        uint32_t state, value;
    };
    const Expect expected[] = {
        {dev::rs::kZEnable, 1},
        {dev::rs::kZWriteEnable, 0},
        {dev::rs::kAlphaBlendEnable, 1},
        {dev::rs::kZBias, 0},
        {dev::rs::kLighting, 1},
        {dev::rs::kCullMode, 2},
        {dev::rs::kTextureFactor, 0xFFFFFFFF},
        {dev::rs::kSrcBlend, 5},
        {dev::rs::kDestBlend, 6},
        {dev::rs::kAlphaRef, 0},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(recorder->RenderState(e.state), e.value) << "state " << e.state;
    }
    EXPECT_EQ(core->GetStackDepth(), 1);
    EXPECT_NE(core->GetDebugFlags() & dbgflag::kZTestMirror, 0u);

    recorder->ClearLog();
    const RenderState same = core->GetAppliedState();
    core->ApplyRenderState(same);
    EXPECT_EQ(recorder->Count("SetRenderState"), 0u);
}

TEST_F(RenderStateStackTest, ThirtyThreePushesAndPops) {
    for (int i = 1; i <= 33; ++i) {
        FacadePush(0x80000, 0, i);
    }
    EXPECT_EQ(core->GetStackDepth(), 32);
    EXPECT_EQ(recorder->RenderState(dev::rs::kAlphaRef), 33u);  // applied, not stored
    for (int pop = 1; pop <= 31; ++pop) {
        recorder->ClearLog();
        core->PopRenderState();
        const auto calls = recorder->CallsOf("SetRenderState");
        ASSERT_EQ(calls.size(), 1u) << "pop " << pop;
        EXPECT_EQ(calls[0].args[0], dev::rs::kAlphaRef);
        EXPECT_EQ(calls[0].args[1], 32 - pop);
    }
    for (int pop = 32; pop <= 33; ++pop) {
        recorder->ClearLog();
        EXPECT_EQ(core->PopRenderState(), 0);
        EXPECT_EQ(recorder->Calls().size(), 0u) << "pop " << pop;
    }
    EXPECT_EQ(core->GetStackDepth(), 0);
}

TEST_F(RenderStateStackTest, YonReprojectsAndScalesTheFogRange) {
    core->SetDevice(device.get());  // far distance 1.0, fog caches reset
    recorder->ClearLog();
    core->PushRenderState(0x810, 0, 0xFFFFFFFF, 1000.0f, 0, 0.6f, 0.8f, 0xFF102030, 0, 5, 6);
    EXPECT_EQ(AsFloat(recorder->RenderState(dev::rs::kFogStart)), 600.0f);
    EXPECT_EQ(AsFloat(recorder->RenderState(dev::rs::kFogEnd)), 800.0f);
    EXPECT_EQ(recorder->RenderState(dev::rs::kFogColor), 0xFF102030u);
    EXPECT_EQ(recorder->RenderState(dev::rs::kFogTableMode), 3u);
    EXPECT_EQ(recorder->RenderState(dev::rs::kFogEnable), 1u);
    EXPECT_EQ(core->GetFarDistance(), 1000.0f);
    const auto& p = recorder->Transform(dev::ts::kProjection);
    EXPECT_FLOAT_EQ(p.m[2][2], 1000.0f / 999.0f);
    EXPECT_EQ(recorder->Count("SetTransform"), 1u);

    // The same range again sends neither the fog nor a projection.
    recorder->ClearLog();
    core->PushRenderState(0x810, 0, 0xFFFFFFFF, 1000.0f, 0, 0.6f, 0.8f, 0xFF102030, 0, 5, 6);
    EXPECT_EQ(recorder->CountRenderState(dev::rs::kFogStart), 0u);
    EXPECT_EQ(recorder->Count("SetTransform"), 0u);
}

TEST_F(RenderStateStackTest, FadeScalesTheTextureFactorAlphaByDistance) {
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
        core->SetWorldTransform(&world, true);
        RenderState r;
        r.mergedFlags = rsflag::kFade;
        r.textureFactor = 0xFF336699;
        r.fadeNear = 100;
        r.fadeFar = 300;
        core->ApplyRenderState(r);
        EXPECT_EQ(recorder->RenderState(dev::rs::kTextureFactor), (c.alpha << 24) | 0x336699u);
    }
}

TEST_F(RenderStateStackTest, CustomMaterialBlendWithoutColourIsZero) {
    int a = 0;
    CustomMaterial custom;
    custom.flags = rsflag::kSrcBlend;
    core->BindMaterial(FakeMaterial(a), &custom);
    EXPECT_EQ(recorder->RenderState(dev::rs::kSrcBlend), 0u);
    recorder->ClearLog();
    core->BindMaterial(FakeMaterial(a), &custom);  // same pair: nothing
    EXPECT_EQ(recorder->Calls().size(), 0u);
}

TEST_F(RenderStateStackTest, MaterialRecordMergesOverTheStackTop) {
    TestBinder binder;
    RenderState record;
    record.setMask = rsflag::kAlphaBlend | rsflag::kSrcBlend | rsflag::kDestBlend;
    record.clearMask = rsflag::kZWrite;
    record.sourceBlend = 2;
    record.destBlend = 1;
    binder.record = &record;
    links.materials = &binder;
    RenderCore bound(links);
    bound.SetDevice(device.get());
    FacadePush(0, 0);  // on the fixture's core: unrelated
    bound.PushRenderState(0x2, 0, 0xFFFFFFFF, 1024, 0, 0.1f, 0.9f, 0xFFFFFFFF, 0, 5, 6);
    int a = 0;
    bound.BindMaterial(FakeMaterial(a), nullptr);
    EXPECT_EQ(recorder->RenderState(dev::rs::kZWriteEnable), 0u);
    EXPECT_EQ(recorder->RenderState(dev::rs::kAlphaBlendEnable), 1u);
    EXPECT_EQ(recorder->RenderState(dev::rs::kSrcBlend), 2u);
    EXPECT_EQ(recorder->RenderState(dev::rs::kDestBlend), 1u);
    EXPECT_EQ(binder.applies, 1);
    bound.BindMaterial(FakeMaterial(a), nullptr);
    EXPECT_EQ(binder.applies, 1);  // same material: short cut
}

TEST_F(RenderStateStackTest, SecondPassUnlessAlphaSorted) {
    TestBinder binder;
    links.materials = &binder;
    RenderCore passes(links);
    int a = 0, b = 0;
    CustomColor colour;
    colour.secondPass = FakeMaterial(b);
    CustomMaterial custom;
    custom.color = &colour;
    custom.uvFlags = CustomMaterial::kSecondPass;
    Material* out[2] = {};
    struct Case {
        uint32_t uvFlags;
        bool alphaSorted;
        int count;
        Material* first;
    };
    const Case cases[] = {
        {CustomMaterial::kSecondPass, false, 2, FakeMaterial(a)},
        {CustomMaterial::kSecondPass, true, 1, FakeMaterial(a)},
        {CustomMaterial::kSecondPass | CustomMaterial::kNoSecondPass, false, 1, FakeMaterial(a)},
        {CustomMaterial::kSecondPass | CustomMaterial::kOnlySecondPass, false, 1, FakeMaterial(b)},
        {CustomMaterial::kOnlySecondPass, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uvFlags);
        custom.uvFlags = c.uvFlags;
        binder.alphaSorted = c.alphaSorted ? FakeMaterial(a) : nullptr;
        ASSERT_EQ(passes.GetPasses(FakeMaterial(a), &custom, out), c.count);
        if (c.count > 0) {
            EXPECT_EQ(out[0], c.first);
        }
        if (c.count == 2) {
            EXPECT_EQ(out[1], FakeMaterial(b));
        }
    }
}

TEST_F(RenderStateStackTest, WireframeDebugOverridesEveryApply) {
    core->SetDebugFlags(dbgflag::kWireFrame);
    FacadePush(0x4 | 0x1000, 0);
    EXPECT_EQ(recorder->RenderState(dev::rs::kFillMode), 2u);
    EXPECT_EQ(recorder->RenderState(dev::rs::kAlphaBlendEnable), 0u);
    EXPECT_EQ(recorder->RenderState(dev::rs::kLighting), 0u);
    core->ClearDebugFlags(dbgflag::kWireFrame);
    EXPECT_EQ(recorder->RenderState(dev::rs::kFillMode), 3u);
}

TEST_F(RenderStateStackTest, UserDrawsCountTriangles) {
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    const float vertices[4 * 3] = {};
    const uint32_t before = gRenderTriangleCount[0];
    core->DrawIndexedUserPositions(nullptr, nullptr, false, 6, indices, 4, vertices);
    core->DrawIndexedUserPositions(nullptr, nullptr, true, 4, indices, 4, vertices);
    core->DrawIndexedUserPositions(nullptr, nullptr, true, 4, indices, 0, vertices);
    EXPECT_EQ(gRenderTriangleCount[0] - before, 4u);
    const auto draws = recorder->CallsOf("DrawIndexedPrimitiveUP");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[0], double(dev::PrimitiveType::kTriangleList));
    EXPECT_EQ(draws[1].args[0], double(dev::PrimitiveType::kTriangleStrip));
    EXPECT_EQ(recorder->VertexShader(), dev::fvf::kXyz);
}

}  // namespace
}  // namespace engine3d
