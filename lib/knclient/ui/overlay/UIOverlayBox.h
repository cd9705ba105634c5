#pragma once
#include <array>

#include "game_engine/EngineHandle.h"
#include "knclient/ui/overlay/UIOverlayRenderedObject.h"

class UIImageStyle;

// A rectangle between two world points drawn as a frame of eight slices
// whose colour fades from the outer to the inner colour, with an optional
// filled interior (selection rectangles, panels on the map).
class UIOverlayBox : public UIOverlayRenderedObject {
public:
    static const char kClassId[];
    enum Placement : int32_t { kInside = 0, kCentred = 1, kOutside = 2 };

    // One slice: its corners clockwise from its first vertex, its colours
    // (O outer, I inner) and texture coordinates in the same order.
    struct Slice {
        UIFloatPoint corners[4];
        bool outer[4];
    };

    explicit UIOverlayBox(UIOverlayObject* parent = nullptr, bool enabled = true)
        : UIOverlayRenderedObject(parent, enabled) {}

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayRenderedObject::IsA(id);
    }
    void Render(UICanvas& canvas, const UIOverlayView& view) override;

    // The eight slices of the frame of a rectangle (x0, y0, x1, y1 in any
    // order): top-left, top, top-right, left, right, bottom-left, bottom,
    // bottom-right.
    static std::array<Slice, 8> ComputeSlices(const float rect[4], int32_t placement, float width);

    engine3d::E3DHandle mFillMaterial;
    const UIImageStyle* mFillStyle = nullptr;
    uint32_t mFillColor = 0xFFFFFFFFu;
    engine3d::E3DHandle mBorderMaterial;
    int32_t mBorderPlacement = kInside;
    float mBorderWidth = 1.0f;
    uint32_t mOuterColor = 0xFFFFFFFFu;
    uint32_t mInnerColor = 0xFFFFFFFFu;
    UIFloatPoint mCorner0;
    UIFloatPoint mCorner1;

private:
    void DrawFrame(UICanvas& canvas, const UIOverlayView& view, const UIFloatPoint& a,
                   const UIFloatPoint& b, uint32_t outer, uint32_t inner);
};
