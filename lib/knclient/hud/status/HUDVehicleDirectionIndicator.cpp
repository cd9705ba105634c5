#include "knclient/hud/status/HUDVehicleDirectionIndicator.h"

#include <vector>

#include "knclient/ui/ColorManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIEllipse.h"

namespace {
// "color vdir outer" and "color vdir inner" of the colour table.
constexpr int32_t kOuterColor = 13;
constexpr int32_t kInnerColor = 12;
}  // namespace

bool HUDVehicleDirectionIndicator::AttachPage(UIPage* page) {
    mPage = page;
    mNeedle = nullptr;
    if (page != nullptr) {
        mNeedle = static_cast<UIEllipse*>(
            page->GetObjectFromPathTyped("VehicleDirection", UITypeId::Ellipse));
    }
    return true;
}

void HUDVehicleDirectionIndicator::SetShown(bool show) {
    if (mPage == nullptr) {
        return;
    }
    mPage->SetVisible(show);
    if (show && mNeedle != nullptr) {
        ApplyColors();
        mNeedle->SetRotation(0.0f);
    }
}

void HUDVehicleDirectionIndicator::ApplyColors() {
    if (mPage == nullptr) {
        return;
    }
    const ColorManager& colors = mColours;
    const UIColor outer = colors.GetColor(kOuterColor);
    const UIColor inner = colors.GetColor(kInnerColor);
    std::vector<UIBaseObject*> children;
    mPage->GetChildren(children);
    for (UIBaseObject* child : children) {
        // The colours are meant for the dial's ellipses; other children keep
        // their own.
        if (child == nullptr || !child->IsA(UITypeId::Ellipse)) {
            continue;
        }
        auto* ellipse = static_cast<UIEllipse*>(child);
        // The ellipse's own SetColor would set its inner colour too.
        ellipse->UIWidget::SetColor(outer);
        ellipse->SetInnerRadiusColor(inner);
    }
}
