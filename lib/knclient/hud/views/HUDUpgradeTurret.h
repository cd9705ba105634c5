#pragma once
#include <cstdint>

#include "knclient/hud/windows/HUDDialogController.h"

class GameObject;
class UIButton;

// The turret upgrade dialog of a nano dispenser used on a field turret:
// the anti-vehicle or the anti-air upgrade, the turret's present one
// disabled.  A chosen upgrade goes to the held tool, which is used on the
// turret; closing without a choice cancels the player's current action.
// While shown it closes when the player's avatar gains a child (code 34) or
// its health falls below three quarters (code 49): both are heard on the
// avatar, whose health the check reads.
class HUDUpgradeTurret : public HUDDialogController {
public:
    enum Upgrade : int32_t { kNone = 0, kAntiVehicle = 1, kAntiAir = 2 };
    static constexpr int32_t kFieldTurretKind = 9;
    static constexpr float kHealthShare = 0.75f;

    HUDUpgradeTurret() : HUDDialogController("/Dialogs.UpgradeTurretDialog") {}
    ~HUDUpgradeTurret() override;

    void Bind() override;
    void Unbind() override;
    void Show(GameObject* target);
    bool Open() override {
        Show(nullptr);
        return IsOpen();
    }
    void Close() override;
    void OnButtonPressed(UIWidget* button) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Keeps a vehicle of kind 9 as the turret, enabling both buttons but
    // the one of its present upgrade; any other object is not kept.
    void SetTurret(GameObject* object);
    // The upgrade of a field turret's weapon; kNone for any other object.
    static int32_t GetTurretUpgrade(const GameObject* object);

    GameObject* GetTurret() const { return mTurret; }
    int32_t GetChosenUpgrade() const { return mChosenUpgrade; }
    UIButton* GetAVButton() const { return mAVButton; }
    UIButton* GetAAButton() const { return mAAButton; }
    UIButton* GetCancelButton() const { return mCancelButton; }

private:
    void WatchHealth(bool on);

    GameObject* mTurret = nullptr;
    int32_t mChosenUpgrade = kNone;
    UIButton* mAVButton = nullptr;
    UIButton* mAAButton = nullptr;
    UIButton* mCancelButton = nullptr;
    bool mWatchingHealth = false;
};
