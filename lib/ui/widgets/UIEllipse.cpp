/*
 * Turns an elliptical arc into a cached vertex list and draws it as a polyline, or as a strip of
 * shaded quads when there is a thickness. Render calls Rebuild first whenever mDirty is set or the
 * size or world location differs from the one last built for. Rebuild and Render must agree on the
 * layout: single points without a thickness, inner/outer pairs with one.
 */
#include "ui/widgets/UIEllipse.h"

#include <algorithm>
#include <cmath>

#include "ui/UICanvas.h"

namespace {

constexpr float kTurn = 6.283f;
// A sixtieth of kTurn, so a full ellipse is drawn with about 60 segments whatever its size.
constexpr float kStep = 0.104716666f;

}  // namespace

const UIPropertyTable<UIEllipse>& UIEllipse::Properties() {
    using C = UIEllipse;
    // The arc and the thickness shape the vertices, which are built again.
    static const UIPropertyTable<C> table{
        UIProperty::Invalidating<&C::mArcBegin, &C::mDirty, &UIUtils::ParseFloat,
                                 &UIUtils::FormatFloat>("ArcBegin"),
        UIProperty::Invalidating<&C::mArcEnd, &C::mDirty, &UIUtils::ParseFloat,
                                 &UIUtils::FormatFloat>("ArcEnd"),
        UIProperty::Invalidating<&C::mThickness, &C::mDirty, &UIUtils::ParseFloat,
                                 &UIUtils::FormatFloat>("Thickness"),
        {"InnerRadiusColor",
         // A colour that does not parse leaves the band in the widget colour.
         [](C& o, std::string_view, const std::u16string& value) {
             o.mInnerColorSet = UIUtils::ParseColor(value, o.mInnerColor);
             return o.mInnerColorSet;
         },
         [](const C& o, std::u16string& out) { return UIUtils::FormatColor(o.mInnerColor, out); }},
        UIProperty::Float<&C::mInnerOpacity>("InnerRadiusOpacity"),
    };
    return table;
}

void UIEllipse::SetColor(const UIColor& color) {
    UIWidget::SetColor(color);
    mInnerColor = color;
    mInnerColorSet = true;
}

void UIEllipse::SetOpacity(float opacity) {
    UIWidget::SetOpacity(opacity);
    mInnerOpacity = opacity;
}

void UIEllipse::Rebuild() {
    mVertices.clear();
    // Cleared before the early return below, so an empty arc is not rebuilt on each Render.
    mDirty = false;
    mBuiltSize = GetSize();
    mBuiltLocation = GetWorldLocation();
    if (mArcBegin >= mArcEnd) {
        return;
    }
    const float rx = static_cast<float>(GetWidth()) * 0.5f;
    const float ry = static_cast<float>(GetHeight()) * 0.5f;
    // The clamp collapses an over-thick band onto the centre line instead of turning it inside
    // out: a 100x40 widget with thickness 30 has inner radii 20 and 0.
    const float irx = std::max(0.0f, rx - mThickness);
    const float iry = std::max(0.0f, ry - mThickness);
    auto add = [&](float a) {
        if (mThickness > 0.0f) {
            mVertices.emplace_back(rx + irx * std::cos(a), ry + iry * std::sin(a));
        }
        mVertices.emplace_back((std::cos(a) + 1.0f) * rx, (std::sin(a) + 1.0f) * ry);
    };
    const float end = mArcEnd * kTurn;
    for (float a = mArcBegin * kTurn; a < end; a += kStep) {
        add(a);
    }
    // Closes the arc exactly on its end, which the steps need not hit. ArcEnd 0.02 ends at
    // 0.12566, giving points at 0, 0.1047 and 0.12566.
    add(end);
}

void UIEllipse::Render(UICanvas& canvas) {
    if (mDirty || GetSize() != mBuiltSize || GetWorldLocation() != mBuiltLocation) {
        Rebuild();
    }
    if (mThickness <= 0.0f) {
        if (!mVertices.empty()) {
            canvas.DrawPolyline(static_cast<int32_t>(mVertices.size()), mVertices.data());
        }
        return;
    }
    const size_t pairs = mVertices.size() / 2;
    if (pairs < 2) {
        return;
    }
    const float canvasOpacity = canvas.GetState().opacity;
    const UIColor& color = GetColor();
    const UIColor outer(color.r, color.g, color.b,
                        static_cast<uint8_t>(std::clamp(canvasOpacity * 255.5f, 0.0f, 255.0f)));
    const UIColor& innerBase = mInnerColorSet ? mInnerColor : color;
    // A widget opacity of 0 draws nothing visible; the guard only keeps the
    // division defined.
    const float widgetOpacity = GetOpacity() > 0.0f ? GetOpacity() : 1.0f;
    // The inner opacity takes the place of the widget's own within the canvas opacity: inner 0.25,
    // widget 0.5 and canvas 0.5 give 63.875, stored as 63.
    const float innerAlpha = (mInnerOpacity / widgetOpacity) * canvasOpacity * 255.5f;
    const UIColor inner(innerBase.r, innerBase.g, innerBase.b,
                        static_cast<uint8_t>(std::clamp(innerAlpha, 0.0f, 255.0f)));
    const UIColor colors[4] = {inner, outer, inner, outer};
    const UIFloatPoint texCoords[4] = {};
    // Neighbouring pairs share an edge, so n pairs make n - 1 quads. The corners run inner, outer,
    // inner, outer, the same order as colors.
    for (size_t k = 0; k + 1 < pairs; ++k) {
        const UIFloatPoint* v = &mVertices[2 * k];
        const UIFloatPoint corners[4] = {
            canvas.TransformPoint(v[0].x, v[0].y), canvas.TransformPoint(v[1].x, v[1].y),
            canvas.TransformPoint(v[2].x, v[2].y), canvas.TransformPoint(v[3].x, v[3].y)};
        (void)canvas.DrawQuadColored(nullptr, corners, texCoords, colors);
    }
}
