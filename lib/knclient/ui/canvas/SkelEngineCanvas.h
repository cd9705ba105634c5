#pragma once
#include <cstdint>

#include "game_engine/EngineHandle.h"
#include "platform/device/Device.h"
#include "ui/UICanvas.h"

namespace engine3d {
class MyThunk;
}

// The screen canvas: every quad and line the toolkit draws becomes
// pre-transformed, coloured, textured screen vertices, in screen pixels.
// On the engine (the client) quads are queued through the engine facade
// with their source's material ("ui_null" without one) and lines as line
// strips; its clip is the engine's viewport.  The engine batches quads by
// material; the canvas draws the queued quads whenever the material
// changes, so what the toolkit draws later is always on top.  On a bare device (the UI demo
// and its font atlas) they are drawn straight to the device.
class SkelEngineCanvas : public UICanvas {
public:
    // The size is the screen's; the device outlives the canvas.
    SkelEngineCanvas(platform::device::Device& device, UIPoint size);
    // Created 0 by 0; the engine outlives the canvas.
    explicit SkelEngineCanvas(engine3d::MyThunk& thunk, UIPoint size = UIPoint());
    ~SkelEngineCanvas() override;

    // Another screen canvas on the same device.
    UIRef<UIBaseObject> Clone() const override;

    // Sets the device's viewport to the rectangle, cut to the screen.
    void SetClipRect(const UIRect& rect) override;
    // The device's viewport as a rectangle.
    UIRect GetClipRect() const override;
    // The clip-quads flag: the engine clips each quad to the viewport.
    void SetClipEnabled(bool enabled) override { mClipEnabled = enabled; }
    bool IsClipEnabled() const override { return mClipEnabled; }
    // Counts the flush and makes the engine draw and empty its queues, so
    // what is drawn next lands on top.
    void Flush() override;

    void DrawLines(int32_t count, const UISegment* segments) override;
    void DrawPolyline(int32_t count, const UIFloatPoint* points) override;
    bool DrawQuadColored(UICanvas* image, const UIFloatPoint positions[4],
                         const UIFloatPoint texCoords[4], const UIColor colors[4]) override;
    bool DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                  const UIFloatPoint texCoords[4]) override;

    float GetDepth() const { return mDepth; }
    void SetDepth(float depth) { mDepth = depth; }

    // A UI colour as the device's 0xAARRGGBB.
    static uint32_t ToArgb(const UIColor& color);

private:
    // The states every UI draw relies on: no depth test, no lighting, no
    // culling, alpha blending, and the texture (if any) tinted by the vertex
    // colour.
    void BindStates(platform::device::Texture* texture);
    void DrawSegment(float x0, float y0, float x1, float y1);
    bool QueueQuad(UICanvas* image, const UIFloatPoint positions[4],
                   const UIFloatPoint texCoords[4], const UIColor colors[4]);

    platform::device::Device* mDevice = nullptr;
    engine3d::MyThunk* mThunk = nullptr;
    float mDepth = 0.1f;
    bool mClipEnabled = false;
    // The material of the quads queued since the last flush: the engine
    // batches quads by material, so a run of another material's quads
    // draws what came before first and the toolkit's order holds.
    engine3d::E3DHandle mQueuedMaterial;
};
