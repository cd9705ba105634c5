#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class HUD;
class UIButton;
class UIText;

// The dialog of the player's place in a warp queue: the zone, the place and
// a cancel button.  While queued it watches the avatar and its vehicle and
// leaves the queue by itself when something makes the warp impossible
// (death, a vehicle change, a carried ball, a deploy), naming the reason.
class WarpQueueDialog : public HUDWindow, public GameObjectObserver {
public:
    // The world session's generic action that leaves the queue.
    static constexpr uint32_t kLeaveQueueAction = 28;

    explicit WarpQueueDialog(HUD& hud) : mHud(hud) {}
    ~WarpQueueDialog() override;
    HUD& GetOwner() const { return mHud; }

    // Finds "ZoneText", "StatusText" and "CancelButton" and hears them.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* widget) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Entered once; while queued only the status changes.  Without a player
    // avatar the dialog only marks itself queued.
    void EnterQueue(const std::u16string& zoneText, int32_t position, int32_t length);
    void UpdateStatus(int32_t position, int32_t length);
    // The zone, the place and the cancel button shown (the queue's entry
    // without its watches).
    void Present(const std::u16string& zoneText, int32_t position, int32_t length, bool mayCancel);
    // Nothing unless queued.
    void LeaveQueue();

    bool IsQueued() const { return mQueued; }
    int32_t GetPosition() const { return mPosition; }
    int32_t GetQueueLength() const { return mQueueLength; }
    UIButton* GetCancelButton() const { return mCancelButton; }
    UIText* GetStatusText() const { return mStatusText; }
    UIText* GetZoneText() const { return mZoneText; }
    GameObject* GetWatchedAvatar() const { return mAvatar; }
    GameObject* GetWatchedVehicle() const { return mVehicle; }

private:
    void Watch(bool on);
    void ForgetWidgets();
    // The text of a code-26 notice; a warning keeps the player queued.
    const char* BallCarrierText(GameObjectMessage& message, bool& warning) const;
    void Announce(const char* key);

    HUD& mHud;
    UIWidget* mPage = nullptr;
    UIText* mZoneText = nullptr;
    UIText* mStatusText = nullptr;
    UIButton* mCancelButton = nullptr;
    GameObject* mAvatar = nullptr;
    GameObject* mVehicle = nullptr;
    // The vehicle's root parent as it was watched (a carrier of the vehicle).
    GameObject* mVehicleRoot = nullptr;
    int32_t mPosition = 0;
    int32_t mQueueLength = 0;
    bool mQueued = false;
};
