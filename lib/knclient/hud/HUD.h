#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knclient/ui/KorvaneUIHud.h"

class HUDMinimizeOverlay;

// The in-game UI module, in the form the window base needs: the "hud" page,
// the mouse cursor and keyboard input it grants the windows (the page's
// "ShowCursor" and "WantsInput"), and the minimise bar on the page's
// "Minimize".  The HUD's windows, chat and panes join it in place.
class HUD : public KorvaneUIHud {
public:
    HUD();
    // The bar goes first, while windows can still ask for it.
    ~HUD() override;

    // Makes the minimise bar on the page's "Minimize".
    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    // KorvaneUIHud.
    void PrintChatLine(const std::string& text) override;
    void RefreshKeyLabels() override {}
    // The window area becomes the screen and every window is placed again.
    void Refresh(int32_t width, int32_t height) override;
    void CaptureMouseCursor() override;
    // No open view needs the cursor yet: it is hidden.
    void ReleaseMouseCursor(bool force) override;
    bool IsCursorShown() const override { return mCursorShown; }
    void SetShowCursor(bool show) override;
    void SetWantsInput(const char* value) override;
    bool IsOverheadMapOpen() const override { return false; }
    KorvaneUIMinimizeBar* GetMinimizeBar() override;

    HUDMinimizeOverlay* GetMinimizeOverlay() const { return mMinimizeBar.get(); }
    const std::vector<std::string>& GetChatLines() const { return mChatLines; }

private:
    bool mCursorShown = false;
    std::unique_ptr<HUDMinimizeOverlay> mMinimizeBar;
    std::vector<std::string> mChatLines;
};
