#pragma once
#include "game_engine/EngineHandle.h"
#include "knclient/ui/overlay/UIOverlayRenderedObject.h"

class UIImageStyle;

// The workhorse primitive: anchored at a world position and covering a
// rectangle made of an extent in world units (which follows the zoom) and
// one in canvas pixels (which keeps its size on screen); drawn as a quad
// with a material named by an atom, or with the frames of an image style,
// or both.  It may spin, turn, pulse in scale and cast a drop shadow.
class UIOverlayImage : public UIOverlayRenderedObject {
public:
    static const char kClassId[];
    enum Extent : int32_t { kLeft = 0, kRight = 1, kBottom = 2, kTop = 3 };

    explicit UIOverlayImage(UIOverlayObject* parent = nullptr, bool enabled = true);
    ~UIOverlayImage() override;

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayRenderedObject::IsA(id);
    }
    void Render(UICanvas& canvas, const UIOverlayView& view) override;
    bool HitTestPoint(const UIOverlayView& view, UIFloatPoint point, float& distance) override;
    bool HitTestRect(const UIOverlayView& view, const float rect[4]) override;
    void ApplyTransform(UIOverlayView& view) override;

    virtual void SetPosition(UIFloatPoint position) { mPosition = position; }
    virtual UIFloatPoint GetPosition() const { return mPosition; }
    // Pixel extent +-half the style's first frame, or +-8 without a style.
    virtual void FitToStyle();
    // Clockwise from the top left, in canvas pixels, through the view's
    // transform.
    virtual void GetScreenCorners(const UIOverlayView& view, UIFloatPoint corners[4]) const;

    void SetRotation(float turns);
    void SetSpin(float turnsPerSecond);
    float GetRotation() const { return mRotation; }
    void SetScale(float scale) { mScale.SetValue(scale); }
    float GetScale() const { return mScale.GetValue(); }
    void SetScaleFlash(const UIOverlayFlashScale::Keyframe* keyframes, size_t count,
                       int32_t loops) {
        mScale.SetFlash(keyframes, count, loops);
    }
    UIOverlayFlashScale& GetScaleFlash() { return mScale; }
    engine3d::E3DHandle GetMaterial() const;
    void SetWorldExtent(float left, float right, float bottom, float top);
    void SetPixelExtent(float left, float right, float bottom, float top);

    UIFloatPoint mPosition;
    StringRef mTexture;
    const UIImageStyle* mStyle = nullptr;
    bool mRoundHitArea = false;
    bool mFollowMapTransform = false;
    float mWorldExtent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mPixelExtent[4] = {0.0f, 0.0f, 0.0f, 0.0f};

protected:
    // Material and style quads at the corners with the colours and texture
    // coordinates; with the drop shadow first, moved and without colour.
    void DrawQuads(UICanvas& canvas, const UIOverlayView& view, const UIFloatPoint corners[4],
                   const uint32_t colors[4], const UIFloatPoint texCoords[4], bool shadow);
    // Canvas transform from the view, then the corners.
    void PrepareCanvas(UICanvas& canvas, const UIOverlayView& view, UIFloatPoint corners[4]) const;

private:
    void AdvanceSpin(uint32_t now);

    float mRotation = 0.0f;
    uint32_t mSpinTime = 0;
    float mSpinSpeed = 0.0f;
    UIOverlayFlashScale mScale;
};

// A background tile of a map: samples its texture just inside the edges.
class UIOverlayMapTile final : public UIOverlayImage {
public:
    static const char kClassId[];
    static constexpr float kInset = 1.0f / 514.0f;

    explicit UIOverlayMapTile(UIOverlayObject* parent = nullptr, bool enabled = true)
        : UIOverlayImage(parent, enabled) {}

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayImage::IsA(id);
    }
    void Render(UICanvas& canvas, const UIOverlayView& view) override;
};
