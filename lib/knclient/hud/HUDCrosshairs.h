#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "core/text/StringRef.h"

class ChatOverlay;
class HUD;
class HUDCrosshair;
class UIWidget;

// The crosshairs, the cursor's windows and the chat input: a face of the
// HUD, which inherits it, so each is still named on the HUD.  It keeps the
// crosshairs by name, the active one, and the chat window the options
// dialog edits.
class HUDCrosshairs {
public:
    HUDCrosshairs(const HUDCrosshairs&) = delete;
    HUDCrosshairs& operator=(const HUDCrosshairs&) = delete;

    // The crosshair of the name, made on first request; null when none can
    // be made.
    HUDCrosshair* GetCrosshair(StringRef name);
    size_t GetCrosshairCount() const { return mCrosshairs.size(); }
    void HideCrosshairs();
    void DestroyCrosshairs();
    // The crosshair the frame lays out for the held weapon; the game
    // session's colour goes to it.
    void SetActiveCrosshair(HUDCrosshair* crosshair) { mActiveCrosshair = crosshair; }
    HUDCrosshair* GetActiveCrosshair() const { return mActiveCrosshair; }
    void ShowUnarmedCrosshair();
    void HideUnarmedCrosshair();
    void ShowBaseCrosshair();
    void HideBaseCrosshair();
    bool IsInteractiveWindowOpen(bool ignoreChat) const;
    bool IsEscapeMenuOpen() const;
    // A tell to the named player in the chat window, with the cursor.
    void BeginTell(const std::u16string& name);
    void CloseChatInput();
    UIWidget* GetChatWindow() const;
    // The chat options dialog edits one chat window at a time; a window
    // that closes unbinds it first.
    void OpenChatOptions(ChatOverlay* window);
    void CloseChatOptionsFor(ChatOverlay* window);
    ChatOverlay* GetChatOptionsTarget() const { return mChatOptionsFor; }

protected:
    explicit HUDCrosshairs(HUD& hud);
    ~HUDCrosshairs();

private:
    friend class HUD;
    HUD& mHud;
    std::map<StringRef, std::unique_ptr<HUDCrosshair>> mCrosshairs;
    HUDCrosshair* mActiveCrosshair = nullptr;
    ChatOverlay* mChatOptionsFor = nullptr;
};
