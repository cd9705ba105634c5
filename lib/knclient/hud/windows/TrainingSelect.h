#pragma once
#include <array>
#include <cstdint>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class UIButton;

// The choice of a training zone (page "TrainingZone"), shown while the
// player sits in a building that offers virtual training: the empire's
// shooting range, its driving range or back home to its sanctuary.  While it
// is open the world is not drawn and the keys 1 to 4 choose; a player in
// black ops may only go home.  The window follows the player's avatar and
// closes when the avatar is destroyed or goes away.
class TrainingSelect : public HUDWindow, public GameObjectObserver {
public:
    enum Choice : int32_t {
        kCancel = 0,
        kShooting = 1,
        kDriving = 2,
        kHome = 3,
    };
    // The avatar notices that end the choice: destroyed, going away.
    static constexpr uint32_t kCodeDestroyed = 44;
    static constexpr uint32_t kCodeGoingAway = 58;
    // Keyboard mode while shown: the window takes the keys while visible.
    static constexpr uint32_t kInputMode = kKeyboardWhileVisible;

    explicit TrainingSelect(const ClientContext& context);
    ~TrainingSelect() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    // While active the UI keeps the typed keys from the key maps.
    void OnActiveChanged(bool active) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Asks for the choice's zone (nothing for kCancel) and hides the window.
    void Select(int32_t choice);

    GameObject* GetObservedAvatar() const { return mAvatar; }
    UIButton* GetButton(int32_t choice) const;

private:
    const ClientContext& mContext;
    void Observe(GameObject* avatar);
    // The zone the choice leads to for the avatar; 0 when there is none.
    static int32_t ZoneFor(int32_t choice, const GameObject& avatar);

    UIWidget* mSelect = nullptr;
    // Cancel, Shooting, Driving, Home: the choices by number.
    std::array<UIButton*, 4> mButtons{};
    GameObject* mAvatar = nullptr;
};
