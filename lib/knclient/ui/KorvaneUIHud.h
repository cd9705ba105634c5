#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/KNUIModule.h"
#include "ui/UITypes.h"

class HUD;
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

    // The HUD's page; null while detached.
    UIPage* GetHUDPage() const { return GetPage(); }
    // The game's HUD this is, for the windows that know they live in it;
    // null for any other.
    virtual HUD* AsGameHud() { return nullptr; }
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
    // The camera step's field of view (radians) divided by the player's
    // zoom: the zoom text and the crosshairs follow it.
    virtual void SetFieldOfView(float radians) { (void)radians; }
    // The console's "ui_sethudcolor".
    virtual void SetHudColour(const UIColor& colour) { (void)colour; }
    // The options window applied its general page: the radar takes the
    // user's range and rotate options again.
    virtual void RefreshRadarSettings() {}
    // The vehicle direction dial's key: the user's switch of the dial.
    virtual void ToggleVehicleIcons() {}
    // The vehicle status key: the detailed damage display opened or shut.
    virtual void ToggleDetailedDamageDisplay() {}
    // The radar's range keys: one range step up or down.
    virtual void IncreaseRadarRange() {}
    virtual void DecreaseRadarRange() {}

    // The page flow's calls; the HUD module answers them.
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
    // The overhead map window shown or hidden by KorvaneUI::ToggleOverheadMap.
    virtual void ShowOverheadMap() {}
    virtual void HideOverheadMap() {}
    // The overhead map window shows its whole map again.
    virtual void ResetOverheadMapView() {}
    // The frame's key maps pan the overhead map window: bits 0x1 up, 0x2
    // down, 0x4 left, 0x8 right of its pan-direction word are set and
    // cleared; nothing while the HUD has no such window.
    virtual void ChangeOverheadMapPan(uint32_t set, uint32_t clear) { (void)set, (void)clear; }
    // The performance window's frame rate, once a frame.
    virtual void SetPerformanceFrameRate(float framesPerSecond) { (void)framesPerSecond; }

    // One system line of our own wide text (the screenshot key's).
    virtual void PrintChatLineWide(const std::u16string& text) { (void)text; }
    // The key commands' windows (KorvaneUI::ExecuteKeyCommand); each does
    // nothing while its window is missing.
    // Escape after the module's own steps; mayOpen: the escape menu may open.
    virtual void HandleEscapeKey(bool mayOpen) { (void)mayOpen; }
    // True when anything was open.
    virtual bool CloseAllWindows(bool closeHelp) {
        (void)closeHelp;
        return false;
    }
    virtual bool IsInventoryOpen() const { return false; }
    virtual void CloseAllObjectViews() {}
    virtual void OpenInventory() {}
    virtual void ToggleChatWindow() {}
    virtual bool IsCharacterPaneOpen() const { return false; }
    virtual void ShowCharacterPane(bool reset) { (void)reset; }
    virtual void HideCharacterPane() {}
    virtual void ToggleSoldierManagement() {}
    virtual void ToggleOutfitWindow() {}
    virtual bool IsPlayerPaneOpen() const { return false; }
    virtual void ShowPlayerPane() {}
    virtual void HidePlayerPane() {}
    virtual void ToggleOwnAvatarView() {}
    virtual void ToggleSessionStats() {}
    virtual void ToggleMailPane() {}
    virtual void ToggleRadar() {}
    // Shown when show is set and either force is set or the radar is not
    // minimised; otherwise hidden.
    virtual void ShowRadar(bool show, bool force) { (void)show, (void)force; }
    virtual bool IsPerformanceWindowShown() const { return false; }
    virtual void ShowPerformanceWindow(bool show) { (void)show; }
    // Flips the performance window.
    virtual void TogglePerformanceWindow() { ShowPerformanceWindow(!IsPerformanceWindowShown()); }
    virtual void CycleCombatEngineering() {}
    virtual void ToggleExclamationHelpDialog() {}
    // The windows laid out again (the interface was shown again).
    virtual void UpdateLayout() {}
    // An overhead-map key command by its action name ("@GA_ZoomIn" ...);
    // false when the map has no such command or no map exists.
    virtual bool RunOverheadMapCommand(const std::string& action) {
        (void)action;
        return false;
    }
    virtual void ToggleTacticalDisplay() {}
    // The chat keys.
    virtual void OpenChatInput(int32_t mode) { (void)mode; }
    virtual void OpenChatInputWithText(const std::u16string& text) { (void)text; }
    virtual void PageChatOutputUp() {}
    virtual void PageChatOutputDown() {}
    virtual void PageStatusOutputUp() {}
    virtual void PageStatusOutputDown() {}
    virtual void ShowVoiceMacroMenu() {}
};

// The game's HUD behind the interface's, or null (also for null).
inline HUD* GameHudOf(KorvaneUIHud* hud) {
    return hud != nullptr ? hud->AsGameHud() : nullptr;
}
