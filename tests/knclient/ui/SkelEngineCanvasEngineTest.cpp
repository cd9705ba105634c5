// The screen canvas on the engine (recording device): quads are queued
// through the engine facade with their source's material.
#include <gtest/gtest.h>

#include "../../game_engine/FacadeFixture.h"
#include "game_engine/MyThunk.h"
#include "knclient/ui/canvas/SkelEngineCanvas.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"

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

// A canvas whose material does not exist stands for "ui_null" and takes its
// texture's size.
TEST_F(SkelEngineCanvasEngineTest, ACanvasWithoutItsMaterialTakesTheFallbacksSize) {
    engine3d::MyThunk& thunk = *engine->GetThunk();
    const engine3d::E3DHandle texture = thunk.LocateTexture(InternName("nodata"));
    ASSERT_FALSE(texture.IsNull());
    ASSERT_FALSE(engine->CreateMaterialFromTexture(InternName("ui_null"), texture).IsNull());
    SkelTextureCanvasFactory factory(&thunk);
    UIRef<UICanvas> image = factory.CreateCanvas("", "no_such_material");
    auto* textured = static_cast<SkelTextureCanvas*>(image.Get());
    EXPECT_EQ(textured->GetSize(), UIPoint(256, 256));
    EXPECT_EQ(textured->GetMaterial().record,
              SkelTextureCanvasFactory::GetFallbackMaterial().record);
}

// Lines go to the engine as line strips cut to the clip: a crossing segment
// is drawn, one wholly outside is not.
TEST_F(SkelEngineCanvasEngineTest, SegmentsAreCutToTheClipBeforeTheEngine) {
    engine3d::MyThunk& thunk = *engine->GetThunk();
    UIRef<SkelEngineCanvas> canvas = MakeUIRef<SkelEngineCanvas>(thunk, UIPoint(1024, 768));
    canvas->GetState().clipRect = UIRect(0, 0, 100, 100);
    recorder->ClearLog();
    const UISegment outside{200.0f, 200.0f, 300.0f, 250.0f};
    canvas->DrawLines(1, &outside);
    EXPECT_EQ(recorder->Count("DrawPrimitiveUP"), 0u);
    const UISegment crossing{50.0f, 50.0f, 300.0f, 50.0f};
    canvas->DrawLines(1, &crossing);
    const auto calls = recorder->CallsOf("DrawPrimitiveUP");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[1], 1.0);  // one segment of a line strip
    // The same cut the canvas applies, as the engine received it.
    float x0 = crossing.x0, y0 = crossing.y0, x1 = crossing.x1, y1 = crossing.y1;
    ASSERT_TRUE(UICanvas::ClipLine(x0, y0, x1, y1, UIRect(0, 0, 100, 100)));
    EXPECT_EQ(x1, 100.0f);
}

// The engine batches quads by material; the canvas keeps the toolkit's
// order by drawing what is queued whenever the material changes, so a text
// stays over its backdrop and under a later page's backdrop.  (Drawn per
// material at the frame's end, every backdrop went under every text, and a
// batch that filled up mid-frame drew its earlier texts under later
// backdrops.)
TEST_F(SkelEngineCanvasEngineTest, AQuadOfAnotherMaterialDrawsTheQueuedOnesFirst) {
    engine3d::MyThunk& thunk = *engine->GetThunk();
    const engine3d::E3DHandle texture = thunk.LocateTexture(InternName("nodata"));
    ASSERT_FALSE(texture.IsNull());
    ASSERT_FALSE(engine->CreateMaterialFromTexture(InternName("canvas_glyphs"), texture).IsNull());
    SkelTextureCanvasFactory factory(&thunk);
    UIRef<UICanvas> glyphs = factory.CreateCanvas("", "canvas_glyphs");
    UIRef<SkelEngineCanvas> canvas = MakeUIRef<SkelEngineCanvas>(thunk, UIPoint(1024, 768));
    const UIFloatPoint corners[4] = {{10, 20}, {30, 20}, {10, 40}, {30, 40}};
    const UIFloatPoint uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    Material& backdrop = MaterialNamed("ui_null");
    Material& text = MaterialNamed("canvas_glyphs");
    const auto queued = [](const Material& m) {
        return m.screenList != nullptr ? m.screenList->GetVertexCount() : 0;
    };
    recorder->ClearLog();
    // Two backdrops batch together.
    ASSERT_TRUE(canvas->DrawQuad(nullptr, corners, uv));
    ASSERT_TRUE(canvas->DrawQuad(nullptr, corners, uv));
    EXPECT_EQ(queued(backdrop), 8);
    EXPECT_EQ(recorder->Count("DrawIndexedPrimitiveUP"), 0u);
    // The text after them: the backdrops are drawn first.
    ASSERT_TRUE(canvas->DrawQuad(glyphs.Get(), corners, uv));
    EXPECT_EQ(queued(backdrop), 0);
    EXPECT_EQ(queued(text), 4);
    EXPECT_EQ(recorder->Count("DrawIndexedPrimitiveUP"), 1u);
    // A later backdrop: the text is drawn before it.
    ASSERT_TRUE(canvas->DrawQuad(nullptr, corners, uv));
    EXPECT_EQ(queued(text), 0);
    EXPECT_EQ(queued(backdrop), 4);
    EXPECT_EQ(recorder->Count("DrawIndexedPrimitiveUP"), 2u);
    canvas->Flush();
    EXPECT_EQ(queued(backdrop), 0);
    EXPECT_EQ(recorder->Count("DrawIndexedPrimitiveUP"), 3u);
    // After a flush the next quad starts a run of its own: nothing to draw.
    ASSERT_TRUE(canvas->DrawQuad(glyphs.Get(), corners, uv));
    EXPECT_EQ(recorder->Count("DrawIndexedPrimitiveUP"), 3u);
    canvas->Flush();
}

}  // namespace
