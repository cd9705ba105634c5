#pragma once
#include <cstdint>
#include <string>

// What the client UI module asks of the in-game HUD: system chat lines, the
// key names on its panes, and a refresh after the screen was fitted.  The
// HUD implements it; until it exists the module keeps its texts queued.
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
};
