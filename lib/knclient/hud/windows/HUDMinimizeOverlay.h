#pragma once
#include <cstdint>
#include <vector>

#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUIHud.h"

// The HUD's bar of buttons for minimised windows: a window handed to it
// shows the button named like its page, and pressing that button restores
// it.  The bar stacks its visible buttons in a row when it sits at the top
// or bottom of the screen and in a column otherwise, sizes itself around
// them and hides with no button shown.  It is a movable window itself,
// kept in the layout file like any other, that Escape never hides.
class HUDMinimizeOverlay : public HUDWindow, public KorvaneUIMinimizeBar {
public:
    // Margins of the layout.
    static constexpr int32_t kMarginX = 19;
    static constexpr int32_t kMarginY = 12;
    static constexpr int32_t kGap = 4;

    HUDMinimizeOverlay() = default;
    ~HUDMinimizeOverlay() override;

    // Finds "Help", "Inventory" and "Trade", hides them, takes the side from
    // the page's place and loads the layout.  True.
    bool AttachWidget(UIWidget* page) override;
    // Saves the layout and lets the buttons go.
    void DetachWidget() override;

    // A window without a button of its own is not taken.
    void AddWindow(HUDWindow* window) override;
    void RemoveWindow(HUDWindow* window) override;
    void Relayout();

    void OnButtonPressed(UIWidget* button) override;
    // The bar's page moved: the side follows its place.
    void OnUserMoveResize(UIWidget* widget, UIRect& rect) override;

    // The screen edge the bar is docked at: 7 left, 1 top, 3 right, 5 bottom.
    int32_t GetSide() const { return mSide; }
    const std::vector<HUDWindow*>& GetMinimizedWindows() const { return mWindows; }

private:
    void ReleaseButtons();
    // True when the side changed.
    bool UpdateSide();
    static bool Belongs(const UIWidget* button, const HUDWindow* window);

    UIRef<UIWidget> mPage;
    std::vector<UIRef<UIWidget>> mButtons;
    std::vector<HUDWindow*> mWindows;
    int32_t mSide = kLeft;
};
