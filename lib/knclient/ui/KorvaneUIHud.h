#pragma once
#include <cstdint>
#include <string>

class HUDWindow;
class UIPage;

// The HUD's bar of buttons for minimised windows, as the window base sees
// it: a window handed to it shows its button until it is taken back.
class KorvaneUIMinimizeBar {
public:
    virtual ~KorvaneUIMinimizeBar() = default;
    virtual void AddWindow(HUDWindow* window) = 0;
    virtual void RemoveWindow(HUDWindow* window) = 0;
};

// What the client UI module and the window base ask of the in-game HUD:
// system chat lines, the key names on its panes, a refresh after the screen
// was fitted, and the mouse cursor and keyboard input it grants the windows.
// The HUD implements it; until it exists the module keeps its texts queued.
class KorvaneUIHud {
public:
    virtual ~KorvaneUIHud() = default;
    // One system line in the chat windows.
    virtual void PrintChatLine(const std::string& text) = 0;
    // The key maps changed: the panes and the active-item overlay show their
    // keys again.
    virtual void RefreshKeyLabels() = 0;
    // The interface was fitted to a screen of this size.
    virtual void Refresh(int32_t width, int32_t height) = 0;

    // The HUD's page; null while detached.
    virtual UIPage* GetHUDPage() const { return nullptr; }
    // Frees the mouse cursor for the windows (a dialog opened).
    virtual void CaptureMouseCursor() {}
    // Hides the cursor unless something needs it (force: whatever needs it).
    virtual void ReleaseMouseCursor(bool force) { (void)force; }
    virtual bool IsCursorShown() const { return false; }
    virtual void SetShowCursor(bool show) { (void)show; }
    // The HUD page's "WantsInput": "True", "Mouse", "Keyboard" or "False".
    virtual void SetWantsInput(const char* value) { (void)value; }
    virtual bool IsOverheadMapOpen() const { return false; }
    // Null until the HUD made its bar.
    virtual KorvaneUIMinimizeBar* GetMinimizeBar() { return nullptr; }
};
