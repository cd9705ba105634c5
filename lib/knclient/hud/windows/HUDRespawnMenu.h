#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIProgressbar;

// The window of a dead avatar: a bar that runs down the time left to
// release and an OK button that asks the world server to release the
// avatar.  The HUD shows it with the dead-state message's times and counts
// it down once a frame while it is visible.
class HUDRespawnMenu : public HUDWindow {
public:
    HUDRespawnMenu() = default;
    ~HUDRespawnMenu() override;

    // True; a null page binds nothing.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

    // The per-frame countdown with the game clock's milliseconds: the first
    // call after showing only takes the time; the bar shows the fraction
    // before this frame's step.
    void UpdateRelease(uint32_t now);
    // The times as the dead-state message gives them (milliseconds).
    void SetTimes(int32_t total, int32_t remaining) {
        mTotalTime = total;
        mRemainingTime = remaining;
    }

    uint32_t GetLastUpdate() const { return mLastUpdateTime; }
    int32_t GetRemainingTime() const { return mRemainingTime; }
    int32_t GetTotalTime() const { return mTotalTime; }
    UIProgressbar* GetReleaseProgress() const { return mReleaseProgress; }
    UIButton* GetOkButton() const { return mOkButton; }

private:
    void ForgetWidgets();

    UIWidget* mPage = nullptr;
    UIProgressbar* mReleaseProgress = nullptr;
    UIButton* mOkButton = nullptr;
    uint32_t mLastUpdateTime = 0;
    int32_t mRemainingTime = 0;
    int32_t mTotalTime = 1;
};
