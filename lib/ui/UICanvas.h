#pragma once
#include <cstdint>
#include <vector>

#include "ui/UIBaseObject.h"

// A line segment, two float points.
struct UISegment {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// The drawing state of a canvas, pushed and popped as one unit.
struct UICanvasState {
    // Whole-pixel origin offset, used for clipping rectangles.
    UIPoint translation;
    // Local to screen positions, row major; translations also accumulate in
    // the third column.
    float transform[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    UIRect clipRect{-2147483, -2147483, 2147483, 2147483};
    // Tint of everything drawn; alpha is the effective opacity byte.
    UIColor color{255, 255, 255, 255};
    float opacity = 1.0f;
    // Set by Rotate: rectangles are no longer clipped before drawing.
    uint8_t rotated = 0;
    uint8_t rotatedDrawing = 0;
};

// The one drawing interface of the toolkit, and the image type styles draw
// from: every Render draws through a canvas, and a named texture is itself a
// canvas.  The base keeps the state stack and the drawing every canvas
// shares (images clipped into quads, lines clipped to the state); the
// client's screen canvas turns quads and lines into engine drawing and its
// image canvases answer their size from their texture.  No drawing call
// allocates.
class UICanvas : public UIBaseObject {
public:
    explicit UICanvas(UIPoint size = UIPoint());
    ~UICanvas() override;

    int32_t TypeId() const override { return UITypeId::Canvas; }

    // True without a source; else the source's answer.
    virtual bool RefreshFromSource();
    virtual void SetSource(UIBaseObject* source) { mSource.Reset(source); }
    virtual UIBaseObject* GetSource() const { return mSource.Get(); }
    virtual bool BeginFrame() {
        mDrawCount = 0;
        mFlushCount = 0;
        return true;
    }
    virtual void SetSize(UIPoint size);
    virtual const UIPoint& GetSizeRef() const { return mSize; }
    virtual UIPoint GetSize() { return mSize; }
    virtual int32_t GetWidth() { return mSize.x; }
    virtual int32_t GetHeight() { return mSize.y; }
    virtual void SetClipRect(const UIRect& rect) { (void)rect; }
    virtual UIRect GetClipRect() const { return UIRect(); }
    virtual void SetClipEnabled(bool enabled) { (void)enabled; }
    virtual bool IsClipEnabled() const { return false; }
    // Clips the destination rectangle to the state (unless rotated), maps the
    // visible part's source rectangle and corners, and draws one quad; false
    // (nothing drawn) when nothing of it is visible.
    virtual bool DrawImage(UICanvas* image, UIPoint sourcePoint, UIPoint destination, UIPoint size);
    // The rectangle in the given colour, for this call only.
    virtual void FillRect(const UIColor& color, const UIRect& rect);
    virtual void DrawLines(int32_t count, const UISegment* segments) {
        (void)count;
        (void)segments;
    }
    virtual void DrawPolyline(int32_t count, const UIFloatPoint* points) {
        (void)count;
        (void)points;
    }
    virtual bool DrawQuadColored(UICanvas* image, const UIFloatPoint positions[4],
                                 const UIFloatPoint texCoords[4], const UIColor colors[4]) {
        (void)image;
        (void)positions;
        (void)texCoords;
        (void)colors;
        return false;
    }
    virtual bool DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                          const UIFloatPoint texCoords[4]) {
        (void)image;
        (void)positions;
        (void)texCoords;
        return false;
    }
    virtual void CountDrawnWidget() { ++mDrawCount; }
    virtual void SetRotatedDrawing(bool flag) { mState.rotatedDrawing = flag ? 1 : 0; }
    // Hands queued drawing on; the screen canvas flushes the engine's queue.
    // Counts the flushes of the frame; the screen canvas also empties the
    // engine's queues.
    virtual void Flush() { ++mFlushCount; }

    void DrawLine(const UISegment& segment) { DrawLines(1, &segment); }

    // State operations.
    void Translate(int32_t dx, int32_t dy);
    void Rotate(float turns);
    void SetTransform(const float matrix[3][3], UIPoint translation, bool rotated);
    UIFloatPoint TransformPoint(float x, float y) const;
    // Narrows the clip to the rectangle (in translated coordinates); false,
    // the clip unchanged, when the rectangle lies wholly outside it.
    bool Clip(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void PushState();
    void PopState();
    size_t GetStateDepth() const { return mStateStack.size(); }
    const UICanvasState& GetState() const { return mState; }
    UICanvasState& GetState() { return mState; }
    // Opacity times the factor; the alpha byte follows, clamped to 0..255.
    void MultiplyOpacity(float factor);
    void SetOpacity(float opacity);
    // Red, green and blue times the colour / 255 (alpha untouched).
    void MultiplyColor(const UIColor& color);
    void SetColor(const UIColor& color) { mState.color = color; }

    const UIFloatPoint& GetInverseSize() const { return mInverseSize; }
    // Source to destination pixels of image fragments (x, y).
    void SetFragmentScale(float x, float y) {
        mScale[0] = x;
        mScale[1] = y;
    }
    UIFloatPoint GetFragmentScale() const { return UIFloatPoint(mScale[0], mScale[1]); }
    // Destination to source pixels of DrawImage.
    void SetImageScale(float x, float y) {
        mScale[2] = x;
        mScale[3] = y;
    }
    int32_t GetDrawCount() const { return mDrawCount; }
    int32_t GetFlushCount() const { return mFlushCount; }

    // Cohen-Sutherland clipping of a segment (changed in place) against the
    // rectangle; points on an edge are inside.  False when nothing is left.
    static bool ClipLine(float& x0, float& y0, float& x1, float& y1, const UIRect& rect);

    // The names other callers use.
    void SetClipping(bool enabled) { SetClipEnabled(enabled); }
    bool GetClipping() const { return IsClipEnabled(); }
    void SetDrawMode(uint8_t mode) { SetRotatedDrawing(mode != 0); }
    // Colours as 0xAARRGGBB.
    bool DrawTexturedQuad(UICanvas* image, const UIFloatPoint positions[4],
                          const UIFloatPoint texCoords[4], const uint32_t argb[4]);

private:
    UIPoint mSize;
    // 0 on an axis whose size is 0 (image canvases start at 0 by 0 until
    // their texture is known).
    UIFloatPoint mInverseSize;
    float mScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    UIRef<UIBaseObject> mSource;
    UICanvasState mState;
    std::vector<UICanvasState> mStateStack;
    int32_t mDrawCount = 0;
    int32_t mFlushCount = 0;
};
