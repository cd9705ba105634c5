#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class Avatar;
class GameObject;
class HUD;
class UIButton;
class UIPage;
class UIText;

// The launcher of the player's main panes: ten buttons (map, inventory,
// character, players, session, performance, outfit, vehicle, combat
// engineering, mail), each beside the pane's title and the key bound to the
// same pane's toggle, so that the window also teaches the shortcuts.  It
// watches the player's avatar: the outfit button needs an outfit (or the
// right to form one), the vehicle button a vehicle the avatar controls.
// Pressing a button runs the toggle and closes the launcher.
class HUDSoldierManagement : public HUDWindow, public GameObjectObserver {
public:
    static constexpr size_t kButtonCount = 10;
    static constexpr size_t kOutfitButton = 6;
    static constexpr size_t kVehicleButton = 7;

    // One button's fixed facts: where it sits, what it is called, the key
    // action that toggles the same pane, and the toggle itself.
    struct LauncherEntry {
        const char* volume;
        const char* titleKey;
        const char* keyAction;
        void (*run)(HUD& hud, Avatar& avatar);
    };
    static const std::array<LauncherEntry, kButtonCount>& GetEntries();

    // One button's widgets under the page (each may be missing).
    struct LauncherButton {
        size_t index = 0;
        UIButton* button = nullptr;
        UIText* nameText = nullptr;
        UIText* keymapText = nullptr;
    };

    explicit HUDSoldierManagement(const ClientContext& context);
    ~HUDSoldierManagement() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    // "visible" of the window's section (default false).
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;

    // GameObjectObserver: the player's avatar changed (code 0), the watched
    // avatar's controlled vehicle changed (114) or it goes away (58).
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Titles, key texts and the outfit and vehicle buttons' states; nothing
    // without a watched avatar.  Called after attaching, on avatar changes,
    // when the player's outfit state or the key bindings change.
    void RefreshButtons();

    Avatar* GetWatchedAvatar() const { return mAvatar; }
    const LauncherButton& GetButton(size_t index) const { return mButtons[index]; }

private:
    const ClientContext& mContext;
    void Watch(Avatar* avatar);
    void Unwatch();
    void ForgetButtons();

    UIPage* mPage = nullptr;
    Avatar* mAvatar = nullptr;
    std::array<LauncherButton, kButtonCount> mButtons{};
    bool mWatchingCode = false;
    // While the layout is read, showing the window is the layout's own doing.
    bool mLoading = false;
};
