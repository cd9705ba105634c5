/*
 * Checks that decals and shadows stay tied to the model instances they belong to, and that a frame
 * issues its drawing in a fixed order. The fixture writes models and list files, starts the
 * engine, then gives the world a ground and sets the camera. The tests make instances by model
 * name and work on them partly directly, partly through their handles on the engine. Decal hits on
 * an instance are built by hand in a helper, while the frame test takes its hit from a ray trace
 * and then reads the recorded device calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SequenceFixture.h"
#include "game_engine/MyThunk.h"
#include "game_engine/decals/Decal.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"

namespace engine3d {
namespace {

constexpr int32_t kUnturnedMark[3] = {0, 0, 0};

// Instances of a one-triangle model lying flat at the origin ("plate"),
// listed in the shadow database as a render-to-texture caster, over a flat
// ground the world walks find.
class SequenceMarksTest : public test::SequenceFixture {
protected:
    // The models and lists are written before Start. The ground's material comes from the engine's
    // material factory and the world and camera are set on its objects, so those steps can only
    // follow it.
    void SetUp() override {
        WriteModel(::FlatPlate());
        WriteModel(Rigid("crate"));
        // Only plate is listed, which makes crate the model without a shadow to switch.
        content.Write("Models/shadows.lst",
                      "shadow_begin plate\nshadow_material plain\nshadow_scale 10\nshadow_terrain\n"
                      "shadow_render_to_texture\nshadow_end\n");
        content.Write("Models/decals.lst", "decal_begin bullet\ndecal_material plain\ndecal_end\n");
        Start();
        Material* plain = engine->GetMaterialFactory().LocateMaterial(InternName("plain"));
        // One unit below the plate at z = 0, so a trace passing beside the plate still has
        // something to hit.
        ground.AddQuad({-50, -50, -1}, {50, -50, -1}, {50, 50, -1}, {-50, 50, -1}, 1, plain);
        engine->GetUniverse().SetWorld("map01", nullptr, &ground, nullptr, nullptr);
        engine->GetRenderCore().SetCamera(0, 0, 20, 0, 0, 0, 0, 1, 0);
        decals = engine->GetDecalFactory();
        shadows = engine->GetShadowFactory();
    }
    void TearDown() override {
        // ground belongs to this class and is destroyed before the members of the base fixture, so
        // the universe has to let go of it here.
        engine->GetUniverse().SetWorld("map01", nullptr, nullptr, nullptr, nullptr);
    }

    // A hit on the instance's triangle, seen from above.
    int32_t HitPlate(MeshSequence* plate, const Vector3d& p) {
        DecalHit hit;
        hit.present = true;
        hit.material = engine->GetMaterialFactory().LocateMaterial(InternName("plain"));
        hit.point = p;
        // The corners are in the plate's own frame and stay the same wherever it stands, while the
        // point and the ray are in the world.
        hit.vertices[0] = {-2, -2, 0};
        hit.vertices[1] = {2, -2, 0};
        hit.vertices[2] = {0, 2, 0};
        hit.rayStart = p + Vector3d{0, 0, 5};
        hit.rayEnd = p;
        hit.owner = plate;
        return decals->CreateDecal(decals->LocateDecalPackage(InternName("bullet")), hit, p,
                                   kUnturnedMark);
    }

    TriangleSet ground;
    DecalFactory* decals = nullptr;
    ShadowFactory* shadows = nullptr;
};

TEST_F(SequenceMarksTest, ListedModelsGetAShadowThatTheirStateSwitches) {
    MeshSequence* plate = Make("plate");
    MeshSequence* crate = Make("crate");
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(plate->HasShadow());
    EXPECT_FALSE(crate->HasShadow());
    EXPECT_TRUE(engine->SetShadowState(plate->GetHandle(), true));
    EXPECT_FALSE(engine->SetShadowState(crate->GetHandle(), true));
    plate->Render();
    EXPECT_EQ(shadows->GetDrawCount(), 1);
    // Drawing comes before the second render so that the zero below can hold: the shadow counted
    // above must be gone, and the one switched off must add nothing.
    shadows->Draw();
    EXPECT_TRUE(engine->SetShadowState(plate->GetHandle(), false));
    plate->Render();
    EXPECT_EQ(shadows->GetDrawCount(), 0);
}

TEST_F(SequenceMarksTest, DecalsOnAnInstanceFollowItAndGoWithIt) {
    MeshSequence* plate = Make("plate");
    ASSERT_NE(plate, nullptr);
    plate->position = {10, 0, 0};
    // position is written directly, so Refresh follows before the hit is placed.
    plate->Refresh();
    ASSERT_EQ(HitPlate(plate, {10, 0, 0}), 1);
    ASSERT_EQ(decals->GetLiveCount(), 1);
    // The live count is asserted first because the list head is dereferenced here. The reference
    // must not be used once ReleaseDecals has run.
    const Decal& decal = *decals->GetLiveHead()->decal;
    EXPECT_EQ(decal.GetOwner(), plate);
    ASSERT_EQ(decal.GetSectionCount(), 1);
    // The section keeps the instance's own triangle, in its frame.
    EXPECT_GT(decal.GetSection(0).indexCount, 0);
    EXPECT_EQ(plate->WorldToLocal({11, 0, 0}), (Vector3d{1, 0, 0}));
    EXPECT_EQ(plate->GetDecalCount(), 1u);
    // The call answers with the number of decals it reached; the decal can still be read
    // afterwards, now with a target of 0.
    EXPECT_EQ(engine->FadeOutDecals(plate->GetHandle(), 100), 1);
    EXPECT_EQ(decal.GetTargetFade(), 0.0f);
    EXPECT_TRUE(engine->ReleaseDecals(plate->GetHandle()));
    EXPECT_EQ(decals->GetLiveCount(), 0);
    EXPECT_EQ(plate->GetDecalCount(), 0u);
    // An instance given back takes its decals with it.
    ASSERT_EQ(HitPlate(plate, {10, 0, 0}), 1);
    factory->ReleaseMeshSequence(plate);
    factory->EndFrame();
    EXPECT_EQ(decals->GetLiveCount(), 0);
}

TEST_F(SequenceMarksTest, TheFrameDrawsDecalsShadowsMeshesThenSilhouettes) {
    MeshSequence* plate = Make("plate");
    ASSERT_NE(plate, nullptr);
    engine->GetThunk()->SetShadowMode(ShadowFactory::kModeRenderToTexture);
    ASSERT_TRUE(engine->SetShadowState(plate->GetHandle(), true));
    ASSERT_EQ(
        engine->GetThunk()->CreateDecal(InternName("bullet"),
                                        [&] {
                                            RayTraceTask task;
                                            // (3, 3) lies outside the plate's triangle, which
                                            // reaches 2 units from the origin, so the ray goes on
                                            // to the ground at z = -1.
                                            task.Begin({3, 3, 5}, {3, 3, -5}, tracebit::kStatic);
                                            engine->GetUniverse().RayTrace(task, tracebit::kStatic);
                                            return task;
                                        }()),
        1);
    platform::device::RecordingDevice* recorder = d3d.LastDevice();
    // The log starts afresh here, so the positions found below belong to this frame and not to the
    // setup.
    recorder->ClearLog();
    // The mesh is submitted before the decals and shadows, yet its draw is expected after theirs.
    ASSERT_TRUE(engine->RenderMeshSequence(plate->GetHandle(), 0.016f, {0, 0, 20}));
    engine->GetThunk()->RenderDecalsAndShadows();
    (void)engine->EndScene();
    const std::vector<platform::device::RecordedCall>& calls = recorder->Calls();
    // Gives the index of the first match, or calls.size() when there is none. A missing call would
    // thus seem to come last, which is why indices are checked against size before their order is
    // compared.
    const auto first = [&](auto match) {
        return std::find_if(calls.begin(), calls.end(), match) - calls.begin();
    };
    const auto drawUp = [](double stride) {
        return [stride](const platform::device::RecordedCall& c) {
            // The stride tells the two kinds of draw apart, 32 for decals and 12 for shadows. The
            // op is tested first, so args.at(5) is read only on calls of this kind.
            return c.op == "DrawIndexedPrimitiveUP" && c.args.at(5) == stride;
        };
    };
    const auto op = [](const char* name) {
        return [name](const platform::device::RecordedCall& c) { return c.op == name; };
    };
    const ptrdiff_t decal = first(drawUp(32)), shadow = first(drawUp(12));
    const ptrdiff_t meshes = first(op("DrawIndexedPrimitive")), end = first(op("EndScene"));
    const ptrdiff_t silhouette = first(op("SetRenderTarget"));
    const ptrdiff_t size = ptrdiff_t(calls.size());
    ASSERT_LT(decal, size);
    ASSERT_LT(shadow, size);
    ASSERT_LT(meshes, size);
    ASSERT_LT(silhouette, size);
    EXPECT_LT(decal, shadow);
    EXPECT_LT(shadow, meshes);
    EXPECT_LT(meshes, end);
    // This also covers a missing EndScene: its index would be size, and silhouette is already
    // known to be smaller.
    EXPECT_LT(end, silhouette);
    EXPECT_EQ(shadows->GetSilhouetteCount(), 0);
}

}  // namespace
}  // namespace engine3d
