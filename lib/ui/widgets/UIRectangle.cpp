/*
 * Draws a rectangle's outline from one thickness per side, as lines where a side is thin and as
 * filled bands where it is thick. The thicknesses come from SetThickness or from the property
 * table, which can set all sides at once or one by one. Render picks the cheapest form that fits:
 * nothing, one line, a closed polyline, or each side on its own.
 */
#include "ui/widgets/UIRectangle.h"

#include "ui/UICanvas.h"

UIRectangle::UIRectangle() {
    SetSize(UIPoint(20, 20));
}

const UIPropertyTable<UIRectangle>& UIRectangle::Properties() {
    using C = UIRectangle;
    static const UIPropertyTable<C> table{
        {"Thickness",
         [](C& o, std::string_view, const std::u16string& value) {
             float thickness = 0.0f;
             // Text that does not parse is refused before any side changes.
             if (!UIUtils::ParseFloat(value, thickness)) {
                 return false;
             }
             o.SetThickness(thickness);
             return true;
         },
         // One value only when the four sides agree.  The base never holds
         // this name as text, so it has nothing to report either.
         [](const C& o, std::u16string& out) {
             for (float thickness : o.mThickness) {
                 if (thickness != o.mThickness[kTop]) {
                     return false;
                 }
             }
             return UIUtils::FormatFloat(o.mThickness[kTop], out);
         }},
        UIProperty::FieldAt<&C::mThickness, kTop, &UIUtils::ParseFloat, &UIUtils::FormatFloat>(
            "ThicknessTop"),
        UIProperty::FieldAt<&C::mThickness, kLeft, &UIUtils::ParseFloat, &UIUtils::FormatFloat>(
            "ThicknessLeft"),
        UIProperty::FieldAt<&C::mThickness, kRight, &UIUtils::ParseFloat, &UIUtils::FormatFloat>(
            "ThicknessRight"),
        UIProperty::FieldAt<&C::mThickness, kBottom, &UIUtils::ParseFloat, &UIUtils::FormatFloat>(
            "ThicknessBottom"),
    };
    return table;
}

void UIRectangle::SetThickness(float thickness) {
    for (float& side : mThickness) {
        side = thickness;
    }
}

void UIRectangle::Render(UICanvas& canvas) {
    const float w = static_cast<float>(GetWidth());
    const float h = static_cast<float>(GetHeight());
    if (GetWidth() == 0 || GetHeight() == 0) {
        return;
    }
    // At a width or height of 1 the opposite edges fall together, so a single line stands for the
    // whole outline and the thicknesses are ignored.
    if (GetWidth() == 1) {
        canvas.DrawLine(UISegment{0.0f, 0.0f, 0.0f, h});
        return;
    }
    if (GetHeight() == 1) {
        canvas.DrawLine(UISegment{0.0f, 0.0f, w, 0.0f});
        return;
    }
    // Corners clockwise from the top left, on the last pixel inside: a size of 20 x 10 gives
    // (0,0), (19,0), (19,9), (0,9).
    const UIFloatPoint p[4] = {{0.0f, 0.0f}, {w - 1, 0.0f}, {w - 1, h - 1}, {0.0f, h - 1}};
    bool thin = true;
    for (float side : mThickness) {
        thin = thin && side <= 1.0f;
    }
    if (thin) {
        // The first corner is repeated to close the outline.
        const UIFloatPoint outline[5] = {p[0], p[1], p[2], p[3], p[0]};
        canvas.DrawPolyline(5, outline);
        return;
    }
    // Per side: the two ends of its line and the direction its band grows.
    struct SideShape {
        int32_t from;
        int32_t to;
        float dx;
        float dy;
    };
    // The rows must stay in the order of the Side enum, since the index also picks the thickness.
    // The directions point inwards, so bands never leave the rectangle's edge outwards.
    constexpr SideShape kSides[kSideCount] = {
        {0, 1, 0.0f, 1.0f}, {3, 0, 1.0f, 0.0f}, {1, 2, -1.0f, 0.0f}, {2, 3, 0.0f, -1.0f}};
    const UIFloatPoint texCoords[4] = {};
    for (int32_t side = 0; side < kSideCount; ++side) {
        const SideShape& shape = kSides[side];
        const UIFloatPoint a = p[shape.from];
        const UIFloatPoint b = p[shape.to];
        const float t = mThickness[side];
        // A thickness of 0 or below also ends up as a line, so no side can be switched off this
        // way.
        if (t <= 1.0f) {
            canvas.DrawLine(UISegment{a.x, a.y, b.x, b.y});
            continue;
        }
        // DrawQuad gets points already transformed, unlike DrawLine above, which gets local ones.
        // For the 20 x 10 case a top thickness of 3 fills x from 0 to 19 and y from 0 to 3.
        const UIFloatPoint corners[4] = {
            canvas.TransformPoint(a.x, a.y), canvas.TransformPoint(b.x, b.y),
            canvas.TransformPoint(a.x + shape.dx * t, a.y + shape.dy * t),
            canvas.TransformPoint(b.x + shape.dx * t, b.y + shape.dy * t)};
        (void)canvas.DrawQuad(nullptr, corners, texCoords);
    }
}
