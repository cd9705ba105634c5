#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/KNUIModule.h"

// What the client UI module asks of the in-game HUD: system chat lines, the
// key names on its panes, and a refresh after the screen was fitted.  The
// HUD implements it; until it exists the module keeps its texts queued.
// The HUD is the module registered for the page "hud"; it has no per-frame
// step of its own.
class KorvaneUIHud : public KNUIModule {
public:
    void Update(uint32_t milliseconds) override { (void)milliseconds; }
    // One system line in the chat windows.
    virtual void PrintChatLine(const std::string& text) = 0;
    // The key maps changed: the panes and the active-item overlay show their
    // keys again.
    virtual void RefreshKeyLabels() = 0;
    // The interface was fitted to a screen of this size.
    virtual void Refresh(int32_t width, int32_t height) = 0;

    // The page flow's calls; the HUD issue answers them.
    // The world connection went: every window closes, the rabbit status
    // hides and the mail pane empties its inbox.
    virtual void CloseAllWindowsAndReset() {}
    virtual void HideRabbitStatus() {}
    virtual void ClearMail() {}
    // A new world session: the character, award and player panes start over.
    virtual void ResetCharacterPanes() {}
    virtual void HideActionProgress() {}
    virtual void RefreshShortcutBar() {}
    virtual bool IsTrainingWarningVisible() const { return false; }
    // Loading ended: the mouse capture goes and the open interactive window
    // closes.
    virtual void ReleaseMouseCapture() {}
    virtual void CloseInteractiveWindow() {}
    // The overhead map window shows its whole map again.
    virtual void ResetOverheadMapView() {}
};
