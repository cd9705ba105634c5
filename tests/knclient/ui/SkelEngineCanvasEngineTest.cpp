// The screen canvas on the engine (recording device): quads are queued
// through the engine facade with their source's material.
#include <gtest/gtest.h>

#include "../../game_engine/FacadeFixture.h"
#include "game_engine/MyThunk.h"
#include "knclient/ui/SkelEngineCanvas.h"
#include "knclient/ui/SkelTextureCanvas.h"

namespace {

using engine3d::Material;
using engine3d::ScreenVertex;

class SkelEngineCanvasEngineTest : public engine3d::test::FacadeFixture {
protected:
    Material& MaterialNamed(const char* name) {
        return *engine->GetMaterialFactory().LocateMaterial(InternName(name));
    }
};

TEST_F(SkelEngineCanvasEngineTest, AQuadIsQueuedWithItsMaterialDepthAndColour) {
    engine3d::MyThunk& thunk = *engine->GetThunk();
    SkelTextureCanvasFactory factory(&thunk);
    UIRef<SkelEngineCanvas> canvas = MakeUIRef<SkelEngineCanvas>(thunk, UIPoint(1024, 768));
    canvas->GetState().color = UIColor(0x11, 0x22, 0x33, 0x44);
    const UIFloatPoint corners[4] = {{10, 20}, {30, 20}, {10, 40}, {30, 40}};
    const UIFloatPoint uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Without a source: the "ui_null" material.
    ASSERT_TRUE(canvas->DrawQuad(nullptr, corners, uv));
    Material& fallback = MaterialNamed("ui_null");
    ASSERT_NE(fallback.screenList, nullptr);
    ASSERT_EQ(fallback.screenList->GetVertexCount(), 4);
    const ScreenVertex* v = fallback.screenList->GetVertices();
    // Turned round the quad: top left, bottom left, bottom right, top right.
    EXPECT_EQ(v[0].x, 9.5f);
    EXPECT_EQ(v[0].y, 19.5f);
    EXPECT_EQ(v[1].y, 39.5f);
    EXPECT_EQ(v[2].x, 29.5f);
    EXPECT_EQ(v[3].y, 19.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].z, 0.1f);
        EXPECT_FLOAT_EQ(v[i].rhw, 0.1f);
        EXPECT_EQ(v[i].colour, 0x44112233u);
    }
    EXPECT_EQ(v[2].u, 1.0f);
    EXPECT_EQ(v[2].v, 1.0f);
    // A source canvas draws with its own material.
    UIRef<UICanvas> image = factory.CreateCanvas("", "canvas_image");
    ASSERT_TRUE(canvas->DrawQuad(image.Get(), corners, uv));
    Material& own = MaterialNamed("canvas_image");
    EXPECT_TRUE(own.screenList == nullptr || own.screenList->GetVertexCount() == 0);
    EXPECT_EQ(fallback.screenList->GetVertexCount(), 8);  // no such material: "ui_null"
    // Flush draws and empties the queues and counts.
    canvas->Flush();
    EXPECT_EQ(fallback.screenList->GetVertexCount(), 0);
    EXPECT_EQ(canvas->GetFlushCount(), 1);
}

}  // namespace
