#pragma once
#include <cstdint>
#include <string>

#include "core/TimedEvent.h"
#include "knclient/ui/HUDWindow.h"

class UIImage;
class UIText;

// A new battle or command rank between two empire logos for some seconds;
// a new text replaces the shown one.
class HUDRankPopup : public HUDWindow, public TimedEventCallbackInterface {
public:
    HUDRankPopup() = default;
    ~HUDRankPopup() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "HUDRankPopup"; }

    // The text with empire 0, 1 or 2's logo on both sides (another empire
    // keeps the logos) for the seconds.
    void ShowRank(const std::u16string& text, int32_t empire, int32_t seconds);

    UIText* GetText() const { return mText; }
    UIImage* GetLeftIcon() const { return mLeftIcon; }
    UIImage* GetRightIcon() const { return mRightIcon; }
    bool IsTimerPending() const { return mTimer != nullptr; }

private:
    void CancelTimer();

    UIWidget* mPage = nullptr;
    UIText* mText = nullptr;
    UIImage* mLeftIcon = nullptr;
    UIImage* mRightIcon = nullptr;
    TimedEvent* mTimer = nullptr;
    TimedEventManager* mTimerManager = nullptr;
};
