#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "ui/UIRef.h"

class GameObject;
class HUDVehicleDirectionIndicator;
class InfiniteOpacityEffector;
class UIEllipse;
class UIPage;
class UIProgressbar;
class UIWidget;
class Vehicle;

// The picture of the vehicle the player drives or rides: a page per vehicle
// type with a health bar, a shield ring that thins and flashes as the shield
// drains, a button per seat shown while another player sits there (turned
// with that seat's turret), and a battle frame's component lights.  It owns
// the direction indicator and turns its needle every frame.
class HUDVehicleIcon : public HUDWindow {
public:
    // Bits of the window's own flags.
    static constexpr uint32_t kShowDirectionIndicator = 0x1;
    static constexpr uint32_t kShieldActive = 0x2;
    static constexpr uint32_t kShieldSuppressed = 0x4;
    // Component states and the colours they show.
    static constexpr int32_t kIntact = 0;
    static constexpr int32_t kDegraded = 1;
    static constexpr int32_t kDestroyed = 2;
    // The shield ring's full thickness when its widget names none.
    static constexpr float kDefaultMaxThickness = 50.0f;

    explicit HUDVehicleIcon(const ClientContext& context);
    ~HUDVehicleIcon() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    // The pointer on the icon opens the detailed damage display.
    void OnHoverIn(UIWidget* widget) override;

    // Builds the icon for the vehicle; false without one or without its
    // picture page.
    bool SetVehicle(Vehicle* vehicle);
    // Hides the picture, stops the shield flash and hides the dial.
    void Reset();
    // Seat and cargo buttons: shown with the occupant's name while someone
    // other than `self` sits there.
    void UpdateSeatButtons(Vehicle* vehicle, const GameObject* self);
    // Turns each shown seat button with its seat's turret.
    void UpdateTurretHeadings(Vehicle* vehicle);
    // The health bar's fraction, not clamped.
    void SetProgress(float fraction);
    void SetShieldLevel(float level);
    void SetShieldActive(bool on);
    void SetShieldSuppressed(bool on);
    void SetSensorsState(int32_t state);
    void SetMovementServosState(int32_t state);
    void SetFlightPackState(int32_t state);
    void SetShieldGeneratorState(int32_t state);
    void SetGunnerWeaponState(int32_t state);
    void SetArmWeaponState(bool left, int32_t state);

    // Every frame: the needle shows the player's heading against the
    // vehicle's while the player sits in one.
    void UpdateDirectionNeedle(const GameObject* player);
    // The user's switch of the dial, kept in the layout file.
    void ToggleDirectionIndicator();
    void Toggle() { ToggleDirectionIndicator(); }

    // A seat button's rotation for a turret heading g (16384 a turn).
    static float TurretRotation(int32_t heading);
    // The needle's rotation for the two headings (16384 a turn).
    static float NeedleRotation(int32_t playerHeading, int32_t vehicleHeading);
    // A battle frame's picture page is named by its type name up to the
    // first underscore; every other vehicle's by its type name.
    static std::string GetHudIconName(const Vehicle& vehicle);

    uint32_t GetIconFlags() const { return mFlags; }
    UIPage* GetIconPage() const { return mIconPage; }
    UIEllipse* GetShieldRing() const { return mShield; }
    bool IsShieldFlashing() const { return mShieldFlash.Get() != nullptr; }
    float GetMaxThickness() const { return mMaxThickness; }
    HUDVehicleDirectionIndicator* GetDirectionIndicator() const {
        return mDirectionIndicator.get();
    }

private:
    const ClientContext& mContext;
    void StopShieldFlash();
    void ShowShieldRing();
    void ColourFrameComponents(Vehicle& vehicle);

    uint32_t mFlags = kShowDirectionIndicator;
    UIPage* mPage = nullptr;
    UIPage* mIconPage = nullptr;
    UIProgressbar* mProgress = nullptr;
    UIEllipse* mShield = nullptr;
    UIRef<InfiniteOpacityEffector> mShieldFlash;
    float mMaxThickness = kDefaultMaxThickness;
    UIWidget* mShieldGenerator = nullptr;
    UIWidget* mLeftWeapon = nullptr;
    UIWidget* mRightWeapon = nullptr;
    UIWidget* mGunnerA = nullptr;
    UIWidget* mSensors = nullptr;
    UIWidget* mMovementServos = nullptr;
    UIWidget* mFlightPack = nullptr;
    std::unique_ptr<HUDVehicleDirectionIndicator> mDirectionIndicator;
};
