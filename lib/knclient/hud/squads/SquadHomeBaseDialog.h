#pragma once
#include <string>

#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class Avatar;
class HUD;
class UIButton;
class UIText;

// The offer to bind at the squad's home base, shown while the player stands
// in its sphere of influence: it names his current bind; Bind asks the
// server for the bind there, Cancel turns the offer down.  Either answer,
// leaving the sphere or the soldier's death closes it.
class SquadHomeBaseDialog : public HUDWindow, public GameObjectObserver {
public:
    // The squad main-terminal command that binds at the home base.
    static constexpr uint32_t kBindCommand = 11;

    explicit SquadHomeBaseDialog(HUD& hud) : mHud(hud) {}
    ~SquadHomeBaseDialog() override;
    HUD& GetOwner() const { return mHud; }

    // Binds "HeaderText", "CurrentBindHeaderText", "CurrentBindSpotText",
    // "BindButton" and "CancelButton".  True.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;

    // Shows the current bind (a content key, "@NotSet" when unknown) and
    // its zone's name key; nothing while already open.
    void Open(const std::string& zoneKey, const std::string& bindKey);
    void Close();
    bool IsOpen() const { return mOpen; }

    void OnButtonPressed(UIWidget* button) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    UIText* GetBindSpotText() const { return mBindSpotText; }
    UIButton* GetBindButton() const { return mBindButton; }
    UIButton* GetCancelButton() const { return mCancelButton; }

private:
    HUD& mHud;
    UIWidget* mPage = nullptr;
    UIText* mBindSpotText = nullptr;
    UIButton* mBindButton = nullptr;
    UIButton* mCancelButton = nullptr;
    Avatar* mAvatar = nullptr;
    bool mOpen = false;
};
