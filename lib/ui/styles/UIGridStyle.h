#pragma once
#include "ui/styles/UIImageSlots.h"
#include "ui/styles/UIWidgetStyle.h"

class UICanvas;

// The cell grid that grids, list boxes, text boxes and tooltips draw: a
// background per cell (a selected cell may use its own), horizontal and
// vertical lines made of caps and tiled middles, and a junction picture at
// every corner.  A cell owns the line on its top and left edges and the
// junction on its top-left corner; its background starts after the
// junction's size.
class UIGridStyle : public UIWithImageSlots<UIGridStyle, UIWidgetStyle> {
public:
    enum Part : int32_t {
        kBackground = 0,
        kJunction = 1,
        kVStartCap = 2,
        kVBackground = 3,
        kVEndCap = 4,
        kHStartCap = 5,
        kHBackground = 6,
        kHEndCap = 7,
        kPartCount = 8,
    };
    enum State : int32_t { kNormal = 0, kSelected = 1 };

    UIGridStyle();
    int32_t TypeId() const override { return UITypeId::GridStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIGridStyle>(); }

    // Index state x 8 + part; no fallback.
    UIImageStyle* GetImage(int32_t index) const { return mImages.At(index); }

    // Draws the cells, lines and junctions of a grid of columns x rows cells
    // of the size that meet the canvas clip.  `selected` holds one byte per
    // cell, row by row, or is null.
    void Render(uint32_t ticks, UICanvas& canvas, UIPoint cellSize, UIPoint counts,
                const uint8_t* selected) const;

private:
    friend UIWithImageSlots<UIGridStyle, UIWidgetStyle>;
    UIImageSlots mImages;
};
