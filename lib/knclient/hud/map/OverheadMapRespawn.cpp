/*
 * Counts the respawn wait down on a progress bar. Attaching finds the widgets by path. Total and
 * remaining time are set from outside in milliseconds, then each frame call takes off the time
 * since the last one and hands the bar the fraction left. Only a visible page outside release mode
 * counts down.
 */
#include "knclient/hud/map/OverheadMapRespawn.h"

#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIProgressbar.h"

// The qualified call binds to this class's own version, so the layout is saved while the widget is
// still held. After an earlier detach it only clears null pointers again.
OverheadMapRespawnProgress::~OverheadMapRespawnProgress() {
    OverheadMapRespawnProgress::DetachWidget();
}

bool OverheadMapRespawnProgress::AttachWidget(UIWidget* page) {
    if (!HUDWindow::AttachWidget(page)) {
        return false;
    }
    if (page->IsA(UITypeId::Page)) {
        mPage = static_cast<UIPage*>(page);
        mRelease = static_cast<UIPage*>(page->GetObjectFromPathTyped("Release", UITypeId::Page));
        mReleaseBar = static_cast<UIProgressbar*>(
            page->GetObjectFromPathTyped("Release.ReleaseProgress", UITypeId::Progressbar));
        mCountdown =
            static_cast<UIPage*>(page->GetObjectFromPathTyped("RespawnCountdown", UITypeId::Page));
        mCountdownBar = static_cast<UIProgressbar*>(page->GetObjectFromPathTyped(
            "RespawnCountdown.RespawnProgress", UITypeId::Progressbar));
    }
    if (mRelease != nullptr) {
        mRelease->SetVisible(false);
    }
    ShowCountdownPage();
    (void)LoadLayout();
    return true;
}

void OverheadMapRespawnProgress::DetachWidget() {
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
        HUDWindow::DetachWidget();
    }
    mPage = mRelease = mCountdown = nullptr;
    mReleaseBar = mCountdownBar = nullptr;
}

void OverheadMapRespawnProgress::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mPage) {
        // A stamp of 0 makes the next Update only take the time, so a gap before showing is not
        // charged to the countdown.
        mLastUpdate = 0;
    }
}

void OverheadMapRespawnProgress::ShowCountdownPage() {
    if (mCountdown != nullptr) {
        mCountdown->SetVisible(!mReleaseMode && mTotal != 0);
    }
}

void OverheadMapRespawnProgress::SetReleaseMode(bool release) {
    mReleaseMode = release;
    if (mRelease != nullptr) {
        mRelease->SetVisible(false);
    }
    ShowCountdownPage();
}

float OverheadMapRespawnProgress::GetFraction() const {
    return mTotal != 0 ? static_cast<float>(mRemaining) / static_cast<float>(mTotal) : 0.0f;
}

void OverheadMapRespawnProgress::Update(uint32_t now) {
    if (mLastUpdate != 0 && !mReleaseMode && mPage != nullptr && mPage->IsVisible()) {
        // A clock that went back (a new clock source) counts as no time.
        const uint32_t dt = now >= mLastUpdate ? now - mLastUpdate : 0;
        // The comparison keeps the unsigned subtraction from wrapping: 1000 left and 16 passed
        // give 984, 10 left and 16 passed give 0.
        mRemaining = dt < mRemaining ? mRemaining - dt : 0;
        if (mCountdownBar != nullptr) {
            mCountdownBar->SetProgress(GetFraction());
        }
    }
    // Stamped even while hidden or in release mode, so when counting resumes only the last frame's
    // time comes off.
    mLastUpdate = now;
}
