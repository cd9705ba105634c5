#pragma once
#include "knclient/ui/HUDWindow.h"
#include "ui/UIRef.h"
#include "ui/widgets/UIText.h"

// The performance window.  When it is switched on at attach the HUD builds
// its debug statistics panel around the window's text.
class HUDPerformance : public HUDWindow {
public:
    HUDPerformance() = default;

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool on) { mEnabled = on; }
    // The text the statistics panel shows; made on first use.
    UIText* GetText() {
        if (!mText) {
            mText = MakeUIRef<UIText>();
        }
        return mText.Get();
    }

private:
    bool mEnabled = false;
    UIRef<UIText> mText;
};
