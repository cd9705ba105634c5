#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class Avatar;
class HUDVehicleIcon;
class UIDataSource;
class UIListbox;
class UIPage;
class UIWidget;

// The detailed damage display of a battle frame: docked beside the vehicle
// icon, a coloured row per damage effect of the frame's components, and the
// gunner weapon's details.  It opens while the pointer rests on the vehicle
// icon and closes when the pointer leaves it; it only presents what it is
// given.
class HUDVehicleStatus : public HUDWindow {
public:
    // The window's top-left corner against the icon window's.
    static constexpr int32_t kAnchorOffsetX = -8;
    static constexpr int32_t kAnchorOffsetY = -24;

    explicit HUDVehicleStatus(const ClientContext& context);
    ~HUDVehicleStatus() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHoverOut(UIWidget* widget) override;
    void OnMoveStart() override;
    void OnMoveEnd() override;
    // Hiding only hides the page and deactivates the window.
    bool SetVisible(bool show) override;

    // Replaces the row of this type and location; the rows stay sorted by
    // severity (most severe first), then by type.
    void AddDamageEntry(int32_t type, int32_t location, uint32_t severity, float factor);
    void RemoveDamageEntry(int32_t type, int32_t location);
    void ClearDamageList();
    // The five gunner-weapon widgets together.
    void SetDetailsVisible(bool shown);
    // The gunner weapon (arm weapon 2) of the battle frame the player's
    // avatar sits in: who fires it, its rounds, the rounds of its ammunition
    // in the frame's trunk and its pictures; each only while its widget shows
    // (HUDVehicleStatusGunner.cpp).
    void UpdateGunnerName(const Avatar* player);
    void UpdateAmmoCount(const Avatar* player);
    void UpdateAmmoReserve(const Avatar* player);
    void UpdateGunnerWeaponIcon(const Avatar* player);
    void UpdateGunnerAmmoIcon(const Avatar* player);

    // The effect's percent text: (factor - 1) x 100 as the shortest decimal
    // of up to six significant digits, "+" before a positive value; never
    // the user's locale.
    static std::u16string FormatPercent(float factor);
    // The row colours: red for a destroyed or offline component, else yellow.
    static const char16_t* RowColor(int32_t type);
    // The text key of a location: hit locations below 0, hard points from 0.
    static const char* LocationKey(int32_t location);

    UIDataSource* GetDamageSource() const { return mDamageSource; }
    UIPage* GetDamageListPage() const { return mDamageListPage; }
    UIWidget* GetGunnerName() const { return mGunnerName; }
    UIWidget* GetGunnerAmmoCount() const { return mAmmoCount; }
    UIWidget* GetGunnerAmmoReserve() const { return mAmmoReserve; }
    UIWidget* GetGunnerWeaponIcon() const { return mWeaponIcon; }
    UIWidget* GetGunnerAmmoIcon() const { return mAmmoIcon; }
    void SetAnchor(HUDVehicleIcon* anchor) { mAnchor = anchor; }

private:
    const ClientContext& mContext;
    void Sort();

    UIPage* mPage = nullptr;
    UIPage* mDamageListPage = nullptr;
    UIListbox* mDamageList = nullptr;
    UIDataSource* mDamageSource = nullptr;
    UIWidget* mGunnerName = nullptr;
    UIWidget* mWeaponIcon = nullptr;
    UIWidget* mAmmoIcon = nullptr;
    UIWidget* mAmmoCount = nullptr;
    UIWidget* mAmmoReserve = nullptr;
    HUDVehicleIcon* mAnchor = nullptr;
    bool mMoving = false;
    int32_t mListPageX = 0;
};
