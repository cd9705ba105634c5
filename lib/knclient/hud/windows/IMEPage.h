#pragma once
#include "knclient/ui/HUDWindow.h"

// Holds the HUD's input-method page "IME", on which the UI framework draws
// its candidate lists: not a movable window (no callbacks, no layout), it
// only keeps the page the size of the screen.
class IMEPage : public HUDWindow {
public:
    IMEPage() = default;
    ~IMEPage() override;

    // Keeps the page and sizes it to the screen; a null page is ignored.
    // The window base is not bound.  True.
    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    // The screen changed: the page covers it again.
    void OnHUDAreaChanged() override { OnLayoutRefresh(); }
    void OnLayoutRefresh();
    void Hide() override;
    bool ShowPage();

    UIWidget* GetPage() const { return mPage; }

private:
    void FitToScreen();

    UIWidget* mPage = nullptr;
};
