#include "ui/widgets/UIRectangle.h"

#include "ui/UICanvas.h"

namespace {

constexpr std::string_view kRectangleThickness = "Thickness";
// In the order of the sides.
constexpr std::string_view kRectangleSideNames[UIRectangle::kSideCount] = {
    "ThicknessTop", "ThicknessLeft", "ThicknessRight", "ThicknessBottom"};

int32_t SideIndex(std::string_view name) {
    for (int32_t i = 0; i < UIRectangle::kSideCount; ++i) {
        if (UIUtils::EqualsNoCase(name, kRectangleSideNames[i])) {
            return i;
        }
    }
    return -1;
}

}  // namespace

UIRectangle::UIRectangle() {
    SetSize(UIPoint(20, 20));
}

void UIRectangle::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kRectangleThickness);
    for (std::string_view name : kRectangleSideNames) {
        names.emplace(name);
    }
    UIWidget::GetPropertyNames(names);
}

bool UIRectangle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kRectangleThickness)) {
        float thickness = 0.0f;
        if (!UIUtils::ParseFloat(value, thickness)) {
            return false;
        }
        SetThickness(thickness);
        return true;
    }
    const int32_t side = SideIndex(name);
    if (side >= 0) {
        return UIUtils::ParseFloat(value, mThickness[side]);
    }
    return UIWidget::SetProperty(name, value);
}

bool UIRectangle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kRectangleThickness)) {
        // One value only when the four sides agree.
        for (float side : mThickness) {
            if (side != mThickness[kTop]) {
                return false;
            }
        }
        return UIUtils::FormatFloat(mThickness[kTop], out);
    }
    const int32_t side = SideIndex(name);
    if (side >= 0) {
        return UIUtils::FormatFloat(mThickness[side], out);
    }
    return UIWidget::GetProperty(name, out);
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
    if (GetWidth() == 1) {
        canvas.DrawLine(UISegment{0.0f, 0.0f, 0.0f, h});
        return;
    }
    if (GetHeight() == 1) {
        canvas.DrawLine(UISegment{0.0f, 0.0f, w, 0.0f});
        return;
    }
    const UIFloatPoint p[4] = {{0.0f, 0.0f}, {w - 1, 0.0f}, {w - 1, h - 1}, {0.0f, h - 1}};
    bool thin = true;
    for (float side : mThickness) {
        thin = thin && side <= 1.0f;
    }
    if (thin) {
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
    constexpr SideShape kSides[kSideCount] = {
        {0, 1, 0.0f, 1.0f}, {3, 0, 1.0f, 0.0f}, {1, 2, -1.0f, 0.0f}, {2, 3, 0.0f, -1.0f}};
    const UIFloatPoint texCoords[4] = {};
    for (int32_t side = 0; side < kSideCount; ++side) {
        const SideShape& shape = kSides[side];
        const UIFloatPoint a = p[shape.from];
        const UIFloatPoint b = p[shape.to];
        const float t = mThickness[side];
        if (t <= 1.0f) {
            canvas.DrawLine(UISegment{a.x, a.y, b.x, b.y});
            continue;
        }
        const UIFloatPoint corners[4] = {
            canvas.TransformPoint(a.x, a.y), canvas.TransformPoint(b.x, b.y),
            canvas.TransformPoint(a.x + shape.dx * t, a.y + shape.dy * t),
            canvas.TransformPoint(b.x + shape.dx * t, b.y + shape.dy * t)};
        (void)canvas.DrawQuad(nullptr, corners, texCoords);
    }
}
