#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UITypes.h"

class ActiveItemSlot;
class Avatar;
class ClientObjectHost;
class GameObject;
class GameObjectMessage;
class HUD;
class HUDShortcutsOverlay;
class HUDStatusOverlay;
class HUDVehicleIcon;
class HUDVehicleStatus;
class UIButton;
class UICheckbox;
class UIImage;
class UIPage;
class UIProgressbar;
class UIText;
class Vehicle;
class Weapon;

// The strip along the top or bottom edge of the screen: the boxes of the
// soldier's holstered items (or of the seat's or battle frame's weapons),
// the vehicle readouts while driving, the heavy-armour capacitor and the
// stealth meter; it places the soldier status window and the shortcut bar
// beside itself and carries the looking-for-squad box and the mail alert.
//
// Split by topic: the window, its events and notices here (.cpp); display
// modes and layout in HUDActiveItemLayout.cpp; vehicle readouts, the vehicle
// icon and damage list in HUDActiveItemReadouts.cpp; the HUD's triggers in
// HUDActiveItemTriggers.cpp.
class HUDActiveItemOverlay : public HUDWindow,
                             public GameObjectObserver,
                             public TimedEventCallbackInterface {
public:
    // mState flags.
    enum State : uint32_t {
        LayoutDirty = 1u << 0,
        BarOnTop = 1u << 1,
        ShieldShown = 1u << 2,
        AfterburnerShown = 1u << 3,
        FlightCapacitorShown = 1u << 4,
        ResourceShown = 1u << 5,
        SlotsShown = 1u << 6,
        Cloaked = 1u << 7,
        CapacitorShown = 1u << 8,
    };
    // The boxes, in the order of mSlots.
    enum SlotName : int32_t {
        kSlot1,
        kSlot2,
        kSlot3,
        kSlot4,
        kSlotKnife,
        kSlotVehicle,
        kSlotBFM1,
        kSlotBFM2,
        kSlotCount
    };
    static constexpr int32_t kBlinkEventId = 1;
    static constexpr uint32_t kBlinkMilliseconds = 350;
    static constexpr UIColor ShieldOnColor{0, 153, 197, 255};
    static constexpr UIColor ShieldOffColor{255, 0, 0, 255};
    // The screen the layout assumes without a root page.
    static constexpr UIPoint kDefaultScreen{800, 600};

    explicit HUDActiveItemOverlay(const ClientContext& context);
    ~HUDActiveItemOverlay() override;
    // Follows the change of player once the session's objects exist (the
    // HUD is made before the game's session) and takes up a player chosen
    // before; nothing while it follows already.
    void FollowPlayerAvatar();

    // --- the window (HUDActiveItemOverlay.cpp) ----------------------------------
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    // The HUD's layout refresh after a screen-size change.
    void OnHUDAreaChanged() override { OnLayoutRefresh(); }
    void OnLayoutRefresh();
    // The player's drag ends: the strip snaps to the nearer edge.
    void OnMoveEnd() override;
    void OnWidgetMoving(UIWidget* widget, const UIRect& rect);
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "HUDActiveItemOverlay"; }

    // Notices of the watched avatar, its weapons and their ammunition, and
    // those the HUD forwards (38, 270).
    using HUDWindow::OnMessage;
    void OnMessage(GameObjectMessage* message);
    void NotifyObjectChanged(GameObjectMessage* message) override { OnMessage(message); }

    void SetAvatar(Avatar* avatar);
    void ClearAvatar();
    Avatar* GetAvatar() const { return mAvatar; }
    void SetLookingForSquad(bool on);
    void SetMailAlert(bool show);
    bool IsMailAlertShown() const;
    // The names other callers use for the same operations.
    void ShowMailIndicator(bool show) { SetMailAlert(show); }
    bool IsMailIndicatorShown() const { return IsMailAlertShown(); }
    void SetCloakLevel(float level) { SetStealthProgress(level); }
    void UpdateHolsterTexts();

    // --- what the HUD calls (HUDActiveItemTriggers.cpp) ---------------------------
    // One of the player's notices, answered by the trigger table's row;
    // notices of other objects are ignored.
    void HandleHudTrigger(GameObjectMessage& message);
    // The codes the HUD follows for the strip.
    static const std::vector<uint32_t>& GetHudTriggerCodes();
    // Every frame while the player's avatar sits in something.
    void UpdateFrameReadouts();
    // The HUD's full refresh.
    void RefreshAll();

    // --- modes and layout (HUDActiveItemLayout.cpp) -------------------------------
    Vehicle* GetOutermostVehicle() const;
    bool IsPilotingFrame() const;
    void UpdateDisplayMode();
    void SetMode(int32_t mode);
    int32_t ArrangePages(int32_t mode);
    int32_t ShrinkPages(int32_t mode, int32_t total, int32_t available);
    int32_t PositionPages(int32_t mode, int32_t total, int32_t available);
    void PlaceWindow();
    void UpdateSlots();
    void UpdateHighlight();
    ActiveItemSlot* FindSlotForWeapon(const Weapon* weapon) const;
    void Refresh();
    void RefreshAmmoCounts();
    void RefreshReserveAmmo();
    void RefreshAmmoIcons();
    void RefreshFireModeColors();

    // --- readouts (HUDActiveItemReadouts.cpp) --------------------------------------
    void UpdateSpeedometer();
    void UpdateAltimeter();
    void UpdateVehicleHealth();
    void UpdateShield();
    void UpdateShieldColor();
    void SetResourceLevel(float level);
    void UpdateHeavyArmorCapacitor();
    void UpdateStealth();
    void SetCloaked(bool on);
    void SetStealthProgress(float progress);
    bool UpdateVehicleIcon();
    void ListFrameDamage(Vehicle* vehicle);
    void RefreshVehicleIcon(GameObject* leaving);
    void RefreshTurretHeadings();
    // The speed percentage text ("%3d%%") and the speed text ("%d KPH").
    static std::u16string PercentText(int32_t percent);
    static std::u16string SpeedText(float metresPerSecond);
    // The marker's y on the altimeter (see the .cpp).
    static int32_t AltimeterMarkerY(int32_t altimeterHeight, int32_t markerHeight, float altitude,
                                    float range);
    // The frame's client property that names the damage sound of a
    // severity; null for a severity without one.
    static const char* DamageSoundProperty(uint32_t severity);

    // --- state ---------------------------------------------------------------------
    uint32_t GetState() const { return mState; }
    bool HasState(uint32_t flag) const { return (mState & flag) != 0; }
    int32_t GetMode() const { return mMode; }
    ActiveItemSlot* GetSlot(SlotName slot) const { return mSlots[static_cast<size_t>(slot)].get(); }
    ActiveItemSlot* GetSelectedSlot() const { return mSelectedSlot; }
    ActiveItemSlot* GetSecondSelectedSlot() const { return mSecondSelectedSlot; }
    int32_t GetBlinkCount() const { return mBlinkCount; }
    // Whether the user keeps the vehicle icon window on ("ToggleVehicleIcon").
    bool IsVehicleIconEnabled() const;
    UIPage* GetPage() const { return mPage; }
    // The strip's edge and height, as the HUD's layout reads them.
    bool IsDockedTop() const { return HasState(BarOnTop); }
    int32_t GetWidgetHeight() const;
    // How many full refreshes ran (the HUD's and SetAvatar's).
    int32_t GetRefreshes() const { return mRefreshes; }
    // How many batch refreshes of the boxes ran.
    int32_t GetSlotRefreshes() const { return mSlotRefreshes; }

private:
    const ClientContext& mContext;
    // The session's client objects, or null without a session.
    static ClientObjectHost* ClientObjects();
    // Every visible slot of the strip, the vehicle's and the frame's, told by `update`.
    void UpdateVisibleSlots(void (ActiveItemSlot::*update)(Avatar*));
    void SetStateFlag(uint32_t flag, bool on) { mState = on ? (mState | flag) : (mState & ~flag); }
    HUD* FindHud();
    void Subscribe(Avatar* avatar, bool on);
    void SubscribeWeapon(GameObject* child, bool on);
    void StartBlinking();
    void CancelBlinking();
    void HeavyArmorBar();
    void OnWeaponComponentDamage(GameObject* subject, int32_t component);
    void OnFrameComponentDamage(GameObject* subject, int32_t component);
    void PlayDamageSound(GameObject& frame, uint32_t severity);
    bool ToggleUnchecked() const;
    // The avatar, the vehicles it sits in, or a child of one of them.
    bool ConcernsPlayer(const GameObject* subject) const;
    UIPage* StatusWindowPage() const;
    UIPage* ShortcutsPage() const;

    uint32_t mState = LayoutDirty;
    int32_t mMode = 0;
    Avatar* mAvatar = nullptr;
    UIPage* mPage = nullptr;
    UIPage* mMain = nullptr;
    HUDVehicleIcon* mVehicleIcon = nullptr;
    UICheckbox* mToggleVehicleIcon = nullptr;
    HUDVehicleStatus* mVehicleStatusWindow = nullptr;
    UIPage* mVehicleStatusPage = nullptr;
    UIProgressbar* mVehicleStatusBar = nullptr;
    UIPage* mVehicleShieldPage = nullptr;
    UIProgressbar* mVehicleShieldBar = nullptr;
    UIPage* mVehiclePage = nullptr;
    UIPage* mSpeedometer = nullptr;
    UIText* mSpeedText = nullptr;
    UIImage* mForwardIndicator = nullptr;
    UIImage* mReverseIndicator = nullptr;
    UIImage* mCruiseMarker = nullptr;
    float mLastSpeed = -100.0f;
    UIPage* mStatusPage = nullptr;
    UIProgressbar* mAfterburnerBar = nullptr;
    UIText* mAfterburnerLabel = nullptr;
    UIProgressbar* mFlightCapacitorBar = nullptr;
    UIText* mFlightCapacitorLabel = nullptr;
    UIProgressbar* mResourceBar = nullptr;
    UIText* mResourceLabel = nullptr;
    UIProgressbar* mStatusBar = nullptr;
    UIText* mStatusLabel = nullptr;
    UIProgressbar* mVehicleCapacitorBar = nullptr;
    UIText* mVehicleCapacitorLabel = nullptr;
    UIPage* mAltimeter = nullptr;
    UIImage* mAltimeterMarker = nullptr;
    float mLastAltitude = 500.0f;
    UIPage* mInventoryPage = nullptr;
    ActiveItemSlot* mSelectedSlot = nullptr;
    ActiveItemSlot* mSecondSelectedSlot = nullptr;
    std::array<std::unique_ptr<ActiveItemSlot>, kSlotCount> mSlots;
    UIPage* mHeavyPage = nullptr;
    UIProgressbar* mHeavyArmorBar = nullptr;
    UIPage* mStealthPage = nullptr;
    UIProgressbar* mStealthProgress = nullptr;
    UIImage* mStealthImage = nullptr;
    UIPage* mControl = nullptr;
    UIButton* mManagementButton = nullptr;
    UICheckbox* mLookingForSquad = nullptr;
    UIPage* mMailAlert = nullptr;
    UIButton* mMailAlertButton = nullptr;
    TimedEvent* mBlinkEvent = nullptr;
    TimedEventManager* mBlinkManager = nullptr;
    int32_t mBlinkCount = 0;
    HUDShortcutsOverlay* mShortcuts = nullptr;
    HUDStatusOverlay* mStatusWindow = nullptr;
    bool mFollowingCode = false;
    int32_t mRefreshes = 0;
    int32_t mSlotRefreshes = 0;
};
