#pragma once
#include <cstdint>

#include "platform/device/Device.h"
#include "ui/UICanvas.h"

// The screen canvas: every quad and line the toolkit draws becomes
// pre-transformed, coloured, textured vertices of the drawing device, in
// screen pixels.  Its clip is the device's viewport.  This is the least form
// that draws straight to the device; the client UI module routes it through
// the engine's queued drawing.
class SkelEngineCanvas : public UICanvas {
public:
    // The size is the screen's; the device outlives the canvas.
    SkelEngineCanvas(platform::device::Device& device, UIPoint size);
    ~SkelEngineCanvas() override;

    // Another screen canvas on the same device.
    UIRef<UIBaseObject> Clone() const override;

    // Sets the device's viewport to the rectangle, cut to the screen.
    void SetClipRect(const UIRect& rect) override;
    // The device's viewport as a rectangle.
    UIRect GetClipRect() const override;
    void SetClipEnabled(bool enabled) override { mClipEnabled = enabled; }
    bool IsClipEnabled() const override { return mClipEnabled; }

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

    platform::device::Device& mDevice;
    float mDepth = 0.1f;
    bool mClipEnabled = false;
};
