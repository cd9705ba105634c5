#pragma once
#include "knclient/ui/HUDWindow.h"
#include "ui/UIRef.h"
#include "ui/widgets/UIText.h"

// The performance window.  When it is switched on at attach the HUD builds
// its debug statistics panel around the window's text.
class HUDPerformance : public HUDWindow {
public:
    HUDPerformance() = default;

    // Whether the window is switched on (the process's setting).
    bool IsEnabled() const { return SwitchedOn(); }
    static void SetSwitchedOn(bool on) { SwitchedOn() = on; }
    // The text the statistics panel shows; made on first use.
    UIText* GetText() {
        if (!mText) {
            mText = MakeUIRef<UIText>();
        }
        return mText.Get();
    }

private:
    static bool& SwitchedOn() {
        static bool on = false;
        return on;
    }
    UIRef<UIText> mText;
};
