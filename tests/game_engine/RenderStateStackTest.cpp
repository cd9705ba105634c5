/*
 * Checks what the core keeps (stack depth, applied state, far distance, triangle count) and which
 * device calls it sends or leaves out. Most tests clear the recorder's log, make one core call and
 * count the logged entries, so the clear has to come right before the call under test.
 * RenderCoreFixture supplies a freshly placed core for each test, while TestBinder stands in for
 * the material system where pass selection needs one.
 */
#include <gtest/gtest.h>

#include <bit>

#include "RenderTestSupport.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

using test::RenderCoreFixture;

// Materials are opaque to the render core; tests only need distinct addresses.
Material* FakeStackMaterial(int& storage) {
    // The pointer must only be compared, never followed. Two ints give two different materials,
    // and the same int gives the same one again.
    return reinterpret_cast<Material*>(&storage);
}

class TestBinder : public MaterialBinder {
public:
    // The one material reported as alpha sorted; null means that no real material is.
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

// The states the push leaves on the device are checked on every backend
// (RenderMirrorSuite.h); here, what the core keeps and sends.
TEST_F(RenderStateStackTest, FacadePushAtDepthZeroMirrorsTheDefaults) {
    FacadePush(0x4, 0x2);
    EXPECT_EQ(core->GetStackDepth(), 1);
    EXPECT_NE(core->GetDebugFlags() & dbgflag::kZTestMirror, 0u);

    recorder->ClearLog();
    // The copy keeps the argument separate from the core's own record. Applying an equal state
    // must send no render state at all.
    const RenderState same = core->GetAppliedState();
    core->ApplyRenderState(same);
    EXPECT_EQ(recorder->Count("SetRenderState"), 0u);
}

TEST_F(RenderStateStackTest, ThirtyThreePushesAndPops) {
    // Each push differs from the one before only in its alpha reference, so the value on the
    // device tells which entry is on top.
    for (int i = 1; i <= 33; ++i) {
        FacadePush(0x80000, 0, i);
    }
    EXPECT_EQ(core->GetStackDepth(), 32);
    EXPECT_EQ(recorder->RenderState(dev::rs::kAlphaRef), 33u);  // applied, not stored
    // Pop n exposes entry 32 - n: the first pop sends 31, the last one here sends 1. The entries
    // differ in one state, so exactly one call is expected per pop.
    for (int pop = 1; pop <= 31; ++pop) {
        recorder->ClearLog();
        core->PopRenderState();
        const auto calls = recorder->CallsOf("SetRenderState");
        ASSERT_EQ(calls.size(), 1u) << "pop " << pop;
        EXPECT_EQ(calls[0].args[0], dev::rs::kAlphaRef);
        EXPECT_EQ(calls[0].args[1], 32 - pop);
    }
    // Pop 32 empties the stack and pop 33 finds it empty. Both return 0 and send nothing, so the
    // device keeps the last applied state and the depth does not go below 0.
    for (int pop = 32; pop <= 33; ++pop) {
        recorder->ClearLog();
        EXPECT_EQ(core->PopRenderState(), 0);
        EXPECT_EQ(recorder->Calls().size(), 0u) << "pop " << pop;
    }
    EXPECT_EQ(core->GetStackDepth(), 0);
}

TEST_F(RenderStateStackTest, YonReprojectsAndScalesTheFogRange) {
    core->SetDevice(device.get());  // far distance 1.0, fog caches reset
    // Cleared after SetDevice, so that the one SetTransform counted below belongs to the push.
    recorder->ClearLog();
    core->PushRenderState(0x810, 0, 0xFFFFFFFF, 1000.0f, 0, 0.6f, 0.8f, 0xFF102030, 0, 5, 6);
    EXPECT_EQ(core->GetFarDistance(), 1000.0f);
    EXPECT_EQ(recorder->Count("SetTransform"), 1u);

    // The same range again sends neither the fog nor a projection.
    recorder->ClearLog();
    core->PushRenderState(0x810, 0, 0xFFFFFFFF, 1000.0f, 0, 0.6f, 0.8f, 0xFF102030, 0, 5, 6);
    EXPECT_EQ(recorder->CountRenderState(dev::rs::kFogStart), 0u);
    EXPECT_EQ(recorder->Count("SetTransform"), 0u);
}

TEST_F(RenderStateStackTest, CustomMaterialBlendWithoutColourIsZero) {
    int a = 0;
    CustomMaterial custom;
    // The flag claims a source blend, but the colour that would supply it is left unset; the
    // result is 0, not a leftover factor.
    custom.flags = rsflag::kSrcBlend;
    core->BindMaterial(FakeStackMaterial(a), &custom);
    EXPECT_EQ(recorder->RenderState(dev::rs::kSrcBlend), 0u);
    recorder->ClearLog();
    core->BindMaterial(FakeStackMaterial(a), &custom);  // same pair: nothing
    EXPECT_EQ(recorder->Calls().size(), 0u);
}

TEST_F(RenderStateStackTest, SecondPassUnlessAlphaSorted) {
    TestBinder binder;
    links.materials = &binder;
    // Built after the binder is linked. It gets no device, since choosing passes draws nothing.
    RenderCore passes(links);
    int a = 0, b = 0;
    CustomColor colour;
    colour.secondPass = FakeStackMaterial(b);
    CustomMaterial custom;
    custom.color = &colour;
    custom.uvFlags = CustomMaterial::kSecondPass;
    // Two slots are enough for the largest result, the base material followed by the second pass.
    Material* out[2] = {};
    struct Case {
        uint32_t uvFlags;
        bool alphaSorted;
        int count;
        Material* first;
    };
    // The second pass needs its own flag, a base that is not alpha sorted and no kNoSecondPass.
    // kOnlySecondPass drops the base, so without kSecondPass nothing is left and the count is 0.
    const Case cases[] = {
        {CustomMaterial::kSecondPass, false, 2, FakeStackMaterial(a)},
        {CustomMaterial::kSecondPass, true, 1, FakeStackMaterial(a)},
        {CustomMaterial::kSecondPass | CustomMaterial::kNoSecondPass, false, 1,
         FakeStackMaterial(a)},
        {CustomMaterial::kSecondPass | CustomMaterial::kOnlySecondPass, false, 1,
         FakeStackMaterial(b)},
        {CustomMaterial::kOnlySecondPass, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uvFlags);
        custom.uvFlags = c.uvFlags;
        binder.alphaSorted = c.alphaSorted ? FakeStackMaterial(a) : nullptr;
        ASSERT_EQ(passes.GetPasses(FakeStackMaterial(a), &custom, out), c.count);
        // The slots are not cleared between cases, so only those within the returned count are
        // looked at.
        if (c.count > 0) {
            EXPECT_EQ(out[0], c.first);
        }
        if (c.count == 2) {
            EXPECT_EQ(out[1], FakeStackMaterial(b));
        }
    }
}

TEST_F(RenderStateStackTest, UserDrawsCountTriangles) {
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    const float vertices[4 * 3] = {};
    // The counter is global and outlives each test's core, so only the difference means anything.
    const uint32_t before = gRenderTriangleCount[0];
    // Six list indices make 6 / 3 = 2 triangles and four strip indices make 4 - 2 = 2. The third
    // call has no vertices and must neither draw nor count, which leaves 4 triangles in 2 draws.
    core->DrawIndexedUserPositions(nullptr, nullptr, false, 6, indices, 4, vertices);
    core->DrawIndexedUserPositions(nullptr, nullptr, true, 4, indices, 4, vertices);
    core->DrawIndexedUserPositions(nullptr, nullptr, true, 4, indices, 0, vertices);
    EXPECT_EQ(gRenderTriangleCount[0] - before, 4u);
    const auto draws = recorder->CallsOf("DrawIndexedPrimitiveUP");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[0], double(dev::PrimitiveType::kTriangleList));
    EXPECT_EQ(draws[1].args[0], double(dev::PrimitiveType::kTriangleStrip));
    // The vertices carry positions alone, three floats each, and the vertex format left on the
    // device must say the same.
    EXPECT_EQ(recorder->VertexShader(), dev::fvf::kXyz);
}

}  // namespace
}  // namespace engine3d
