#pragma once
// The overlay kit's tests: the whole engine on the recording device (the
// material quads land in the materials' screen lists), a canvas that keeps
// the style quads and lines it is given, and a hand-set game clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../game_engine/FacadeFixture.h"
#include "core/GameClock.h"
#include "game_engine/MyThunk.h"
#include "knclient/ui/overlay/UIOverlayView.h"
#include "ui/UICanvas.h"

namespace overlaytest {

class RecordingCanvas : public UICanvas {
public:
    struct Quad {
        UIFloatPoint positions[4];
        UIColor colors[4];
    };
    RecordingCanvas() : UICanvas(UIPoint(1024, 768)) {}
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<RecordingCanvas>(); }
    bool DrawQuadColored(UICanvas* image, const UIFloatPoint positions[4],
                         const UIFloatPoint texCoords[4], const UIColor colors[4]) override {
        (void)image, (void)texCoords;
        Quad q;
        for (int i = 0; i < 4; ++i) {
            q.positions[i] = positions[i];
            q.colors[i] = colors[i];
        }
        quads.push_back(q);
        return true;
    }
    bool DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                  const UIFloatPoint texCoords[4]) override {
        const UIColor c = GetState().color;
        const UIColor colors[4] = {c, c, c, c};
        return DrawQuadColored(image, positions, texCoords, colors);
    }
    void DrawLines(int32_t count, const UISegment* segments) override {
        lines.insert(lines.end(), segments, segments + count);
    }
    void SetClipEnabled(bool enabled) override { clip = enabled; }
    bool IsClipEnabled() const override { return clip; }

    std::vector<Quad> quads;
    std::vector<UISegment> lines;
    bool clip = false;
};

class OverlayEngineTest : public engine3d::test::FacadeFixture {
protected:
    void SetUp() override {
        FacadeFixture::SetUp();
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        At(100000);
    }
    void TearDown() override {
        GameClock::DestroyInstance();
        FacadeFixture::TearDown();
    }
    static void At(uint32_t ms) { GameClock::Get()->now = ms; }
    engine3d::MyThunk& Thunk() { return *engine->GetThunk(); }
    // The screen vertices queued for the named material (a quad is 4, a
    // clipped polygon a fan).
    std::vector<engine3d::ScreenVertex> Vertices(const char* material) {
        engine3d::Material* m = engine->GetMaterialFactory().LocateMaterial(InternName(material));
        std::vector<engine3d::ScreenVertex> out;
        if (m != nullptr && m->screenList != nullptr) {
            const engine3d::ScreenVertex* v = m->screenList->GetVertices();
            out.assign(v, v + m->screenList->GetVertexCount());
        }
        return out;
    }
    // A view of a 400 x 300 rectangle at (100, 50) showing the world at
    // zoom (units per pixel) around the centre, as a map would give it.
    static UIOverlayView MapView(float zoom, float cx, float cy) {
        UIOverlayView view;
        view.zoom = zoom;
        view.pixelsPerUnit = 1.0f / zoom;
        view.worldCenter[0] = cx;
        view.worldCenter[1] = cy;
        const float rect[4] = {100.0f, 50.0f, 500.0f, 350.0f};
        view.ComputeView(rect);
        view.transform.Translate(rect[0], rect[1]);
        return view;
    }

    RecordingCanvas canvas;
};

}  // namespace overlaytest
