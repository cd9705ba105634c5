/*
 * Keeps a value and a maximum for three status bars and draws each pair as a progress bar and a
 * text. SetMaximum redraws through SetValue, so the widgets are written in one place. The numbers
 * are stored whether or not widgets are attached, but attaching draws nothing by itself; a bar
 * changes at the next call for it. Detaching resets values and maxima, so the maxima must be set
 * again before the bars can fill.
 */
#include "knclient/hud/status/HUDStatusOverlay.h"

#include <algorithm>
#include <cstdio>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Absolute paths: the page sits under the item strip, which moves it.
constexpr const char* kBarPaths[] = {"/HUD.ActiveItems.SoldierStatus.Health",
                                     "/HUD.ActiveItems.SoldierStatus.Armor",
                                     "/HUD.ActiveItems.SoldierStatus.Stamina"};
// In the order of kBarPaths and of the Bar enum, since one index serves all three.
constexpr const char* kTextPaths[] = {"/HUD.ActiveItems.SoldierStatus.HealthText",
                                      "/HUD.ActiveItems.SoldierStatus.ArmorText",
                                      "/HUD.ActiveItems.SoldierStatus.StaminaText"};
constexpr float kHoverOpacity = 0.85f;
constexpr float kNormalOpacity = 0.6f;
constexpr float kLowestOpacity = 0.2f;

}  // namespace FILE_LOCAL
}  // namespace

HUDStatusOverlay::HUDStatusOverlay() = default;

HUDStatusOverlay::~HUDStatusOverlay() {
    (void)HUDWindow::SaveLayout();
    // Clears only this object's own pointers and numbers; the widgets belong to the page.
    ForgetWidgets();
}

bool HUDStatusOverlay::AttachWidget(UIWidget* widget) {
    mPage = widget;
    if (widget == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    widget->SetVisible(true);
    // A widget that is not found stays null, and SetValue then skips that bar or text.
    for (size_t i = 0; i < kBars; ++i) {
        mBars[i] = static_cast<UIProgressbar*>(
            widget->GetObjectFromPathTyped(FILE_LOCAL::kBarPaths[i], UITypeId::Progressbar));
    }
    for (size_t i = 0; i < kBars; ++i) {
        mTexts[i] = static_cast<UIText*>(
            widget->GetObjectFromPathTyped(FILE_LOCAL::kTextPaths[i], UITypeId::Text));
    }
    // The clamp keeps an opacity from 0.2 to 1; 0.85 and 0.6 lie inside and pass unchanged.
    SetHoverOpacity(std::clamp(FILE_LOCAL::kHoverOpacity, FILE_LOCAL::kLowestOpacity, 1.0f));
    SetNormalOpacity(std::clamp(FILE_LOCAL::kNormalOpacity, FILE_LOCAL::kLowestOpacity, 1.0f));
    SetFlag(kWholeScreenBounds, true);
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

void HUDStatusOverlay::DetachWidget() {
    // The window stays the page's callback: only the widgets go.
    (void)SaveLayout();
    ForgetWidgets();
}

// Maxima of 0 make SetValue write an empty bar until a new maximum arrives. The fractions are left
// as last written.
void HUDStatusOverlay::ForgetWidgets() {
    mBars.fill(nullptr);
    mTexts.fill(nullptr);
    mMaximums.fill(0);
    mValues.fill(0);
}

// The check for the two setters; operation names the caller in the log. The getters test the range
// themselves and stay silent.
bool HUDStatusOverlay::IsBar(int32_t bar, const char* operation) {
    if (bar >= 0 && bar < kBars) {
        return true;
    }
    klog::Warning("HUDStatusOverlay", operation, "Status bar %d is not 0 to 2", bar);
    return false;
}

void HUDStatusOverlay::SetValue(int32_t bar, int32_t value) {
    if (!IsBar(bar, "SetValue")) {
        return;
    }
    const auto index = static_cast<size_t>(bar);
    // Stored before drawing, because SetMaximum later redraws from this number.
    mValues[index] = value;
    const int32_t maximum = mMaximums[index];
    // Not clamped here: a value over the maximum reads as more than a full bar.
    const float fraction =
        maximum != 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
    // A value of 45 with a maximum of 60 gives 0.75 and the text "45/60"; 150 of 100 gives 1.5. A
    // maximum of 0 gives 0 instead of a division by zero.
    mFractions[index] = fraction;
    if (mBars[index] != nullptr) {
        mBars[index]->SetProgress(fraction);
    }
    if (mTexts[index] != nullptr) {
        char text[256];
        std::snprintf(text, sizeof(text), "%d/%d", value, maximum);
        mTexts[index]->SetLocalText(ToWideString(text));
    }
}

void HUDStatusOverlay::SetMaximum(int32_t bar, int32_t maximum) {
    if (!IsBar(bar, "SetMaximum")) {
        return;
    }
    // The maximum must be stored first, since SetValue reads it: with a value of 50, going from
    // 100 to 200 takes the bar from 0.5 to 0.25.
    mMaximums[static_cast<size_t>(bar)] = maximum;
    SetValue(bar, mValues[static_cast<size_t>(bar)]);
}

// An index outside the bars reads as 0, which looks the same as a bar whose value is 0.
int32_t HUDStatusOverlay::GetValue(int32_t bar) const {
    return bar >= 0 && bar < kBars ? mValues[static_cast<size_t>(bar)] : 0;
}

int32_t HUDStatusOverlay::GetMaximum(int32_t bar) const {
    return bar >= 0 && bar < kBars ? mMaximums[static_cast<size_t>(bar)] : 0;
}

float HUDStatusOverlay::GetFraction(int32_t bar) const {
    return bar >= 0 && bar < kBars ? mFractions[static_cast<size_t>(bar)] : 0.0f;
}

// Null both for an index outside the bars and for a widget that is not attached, so callers must
// check.
UIProgressbar* HUDStatusOverlay::GetBarWidget(int32_t bar) const {
    return bar >= 0 && bar < kBars ? mBars[static_cast<size_t>(bar)] : nullptr;
}

UIText* HUDStatusOverlay::GetTextWidget(int32_t bar) const {
    return bar >= 0 && bar < kBars ? mTexts[static_cast<size_t>(bar)] : nullptr;
}
