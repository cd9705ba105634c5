/*
 * Runs the release countdown of a dead avatar and passes a press of its OK button on to the
 * session. SetTimes supplies the total and remaining milliseconds, OnShow resets the clock mark,
 * and UpdateRelease then takes each frame's elapsed time off the remainder. The bar and the
 * button's visibility both follow from that remainder, so pressing OK only has to set it to zero.
 * The widget pointers are borrowed from the page and hold from AttachWidget to DetachWidget.
 */
#include "knclient/hud/windows/HUDRespawnMenu.h"

#include "knclient/game/parts/KorvaneGameRespawn.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIProgressbar.h"

namespace {
namespace FILE_LOCAL {

constexpr float kOpacity = 0.95f;

}  // namespace FILE_LOCAL
}  // namespace

HUDRespawnMenu::~HUDRespawnMenu() {
    HUDRespawnMenu::DetachWidget();
}

bool HUDRespawnMenu::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mPage = widget;
    mReleaseProgress = static_cast<UIProgressbar*>(
        widget->GetObjectFromPathTyped("Release.ReleaseProgress", UITypeId::Progressbar));
    mOkButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("Release.OK", UITypeId::Button));
    SetWidgetListening(mOkButton, this, true);
    // The window never takes the keyboard, but shows the cursor.
    SetKeyboardMode(0);
    UpdateInputMode();
    SetFlag(kNeedsMouse, true);
    SetFrame(widget);
    SetNormalOpacity(FILE_LOCAL::kOpacity);
    SetFlag(kActivateOnHover, true);
    (void)LoadLayout();
    return true;
}

void HUDRespawnMenu::ForgetWidgets() {
    // Must run while mOkButton still points at the button, as it ends the listening begun in
    // AttachWidget.
    SetWidgetListening(mOkButton, this, false);
    mPage = nullptr;
    mReleaseProgress = nullptr;
    mOkButton = nullptr;
}

void HUDRespawnMenu::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    ForgetWidgets();
    HUDWindow::DetachWidget();
}

void HUDRespawnMenu::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    if (widget != nullptr && widget == mPage) {
        // Zero means that no time is taken yet, so the time spent hidden is not charged to the new
        // countdown.
        mLastUpdateTime = 0;
    }
}

void HUDRespawnMenu::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || button != mOkButton) {
        return;
    }
    if (SessionFace* game = HUDSession()) {
        game->Respawn().RequestRelease();
    }
    // The next visible update then empties the bar and hides OK, until SetTimes brings a new
    // remainder.
    mRemainingTime = 0;
}

void HUDRespawnMenu::UpdateRelease(uint32_t now) {
    if (mLastUpdateTime == 0) {
        mLastUpdateTime = now;
        return;
    }
    // The unsigned difference stays right when the millisecond clock wraps past its top.
    const uint32_t elapsed = now - mLastUpdateTime;
    if (mPage != nullptr && mPage->IsVisible()) {
        if (mReleaseProgress != nullptr) {
            // A total of 0 or less would divide by nothing: the bar is empty.
            const float fraction =
                mTotalTime > 0 ? static_cast<float>(mRemainingTime) / static_cast<float>(mTotalTime)
                               : 0.0f;
            mReleaseProgress->SetProgress(fraction);
        }
        // The 64-bit step lets the result go below zero before it is clamped. With 5000 of 10000
        // left and 16 elapsed, the bar shows 0.5 and 4984 remain.
        const int64_t left = static_cast<int64_t>(mRemainingTime) - elapsed;
        mRemainingTime = left > 0 ? static_cast<int32_t>(left) : 0;
        if (mOkButton != nullptr) {
            mOkButton->SetVisible(mRemainingTime > 0);
        }
    }
    // Also moves on while the page is hidden, so hidden frames don't pile up into one large step.
    mLastUpdateTime = now;
}
