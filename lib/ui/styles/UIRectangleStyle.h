#pragma once
#include <array>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIStyle.h"

class UICanvas;

// A rectangle of any size drawn from up to nine image styles: four edges,
// four corners and a centre.  Edges and centre are tiled, or stretched over
// their box; a last tile that does not fit is cut, or squeezed to fit when
// the axis shrinks.  A corner is drawn only where both of its edges are.
class UIRectangleStyle : public UIWithProperties<UIRectangleStyle, UIStyle> {
public:
    enum Part : int32_t {
        kNorth = 0,
        kSouth = 1,
        kEast = 2,
        kWest = 3,
        kCenter = 4,
        kNorthEast = 5,
        kNorthWest = 6,
        kSouthEast = 7,
        kSouthWest = 8,
        kPartCount = 9,
    };
    // Indexes of the stretch and shrink flags.
    enum Axis : int32_t {
        kNorthAxis = 0,
        kSouthAxis = 1,
        kEastAxis = 2,
        kWestAxis = 3,
        kCenterH = 4,
        kCenterV = 5,
        kAxisCount = 6,
    };

    int32_t TypeId() const override { return UITypeId::RectangleStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIRectangleStyle>(); }
    static const UIPropertyTable<UIRectangleStyle>& Properties();

    // Null outside 0 .. 8 or for an unset part.
    UIImageStyle* GetPart(int32_t index) const;
    void SetPart(int32_t index, UIImageStyle* style);
    void SetStretch(int32_t axis, bool on) { mStretch[static_cast<size_t>(axis)] = on; }
    void SetShrink(int32_t axis, bool on) { mShrink[static_cast<size_t>(axis)] = on; }
    const UIColor& GetColor() const { return mColor; }
    void SetColor(const UIColor& color) { mColor = color; }
    float GetOpacity() const { return mOpacity; }
    void SetOpacity(float opacity) { mOpacity = opacity; }

    // Draws (0, 0, size) in the canvas's local coordinates; the tick count
    // picks the frames of animated parts.
    void Render(uint32_t ticks, UICanvas& canvas, UIPoint size) const;
    // One part tiled or stretched over the box.
    static void DrawPart(const UIImageStyle& image, uint32_t ticks, UICanvas& canvas,
                         const UIRect& box, bool stretchX, bool stretchY, bool shrinkX,
                         bool shrinkY);

private:
    std::array<UIRef<UIImageStyle>, kPartCount> mParts;
    std::array<bool, kAxisCount> mStretch{};
    std::array<bool, kAxisCount> mShrink{};
    UIColor mColor{255, 255, 255, 255};
    float mOpacity = 1.0f;
};
