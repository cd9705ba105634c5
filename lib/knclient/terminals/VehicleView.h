#pragma once
#include <cstdint>
#include <vector>

#include "knclient/hud/views/HUDView.h"
#include "ui/UIRef.h"

class UIButton;
class UICheckbox;
class UIDataSource;
class UIDropdownbox;
class UIImage;
class UIListbox;
class UIPage;
class UIText;
class Vehicle;

// The key card: the window on the HUD's "KeyCard" page through which a
// player manages the vehicle his avatar controls.  It lists the seats and
// the carried vehicles with their occupants, kicks a passenger out,
// deconstructs the vehicle and chooses for each group of seats who may enter
// (squad, outfit, empire or nobody).  It follows the avatar's controlled
// vehicle; a turret counts as none, and without a vehicle it closes itself.
class VehicleView : public HUDView {
public:
    static constexpr const char* kPageName = "KeyCard";
    static constexpr const char* kEmptySeatKey = "@EmptyVehicleSeat";
    static constexpr const char* kHelpTopic = "HUDVehicleAccess";
    // The access levels the four boxes stand for.
    enum AccessLevel : int32_t {
        kNoAccess = 0,
        kSquadAccess = 1,
        kOutfitAccess = 2,
        kEmpireAccess = 3,
    };

    VehicleView(const ClientContext& context, GameObject* avatar);
    ~VehicleView() override;

    // False when the "KeyCard" page is missing.
    bool Open(const UIPoint* position) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* checkbox) override;
    void OnCheckboxUnset(UIWidget* checkbox) override;
    void OnDropdownboxSelect(UIWidget* dropdown) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // Moves the watches to the vehicle (null for none), shows its picture
    // and refreshes.
    void SetVehicle(GameObject* vehicle);
    // Closes the window when the avatar controls no usable vehicle.
    void Refresh();
    // One row per seat, then one per cargo mount; `leaving` shows as gone.
    void FillOccupants(GameObject* leaving);
    // Shows the chosen group's level without sending anything.
    void RefreshAccess();
    void UpdateDeconstructButton(int32_t seat, bool driverLeft);

    ::Vehicle* GetVehicle() const { return mVehicle; }
    int32_t GetAccessGroup() const { return mAccessGroup; }
    UIDataSource* GetOccupants() const { return mOccupantsDataSource.Get(); }
    UIListbox* GetOccupantsListbox() const { return mOccupantsListbox; }
    UIDropdownbox* GetAccessTypeDropdown() const { return mAccessTypeDropdown; }
    UICheckbox* GetAccessBox(int32_t level) const;
    UIButton* GetKickButton() const { return mKickButton; }
    UIButton* GetDeconstructButton() const { return mDeconstructButton; }
    UIText* GetTitleText() const { return mTitleText; }
    UIImage* GetVehicleImage() const { return mVehicleImage; }

private:
    // The avatar's controlled vehicle when it is one the card shows.
    ::Vehicle* ControlledVehicle() const;
    void WatchVehicle(bool on);
    void WatchAvatar(bool on);
    void ShowPicture();
    void Unbind();
    // The level a box stands for; -1 for any other widget.
    int32_t LevelOf(const UIWidget* box) const;
    bool IsDriverRow(int32_t row) const;
    void Kick();

    UIRef<UIPage> mPage;
    UIText* mTitleText = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mCloseButton = nullptr;
    UIButton* mKickButton = nullptr;
    UIButton* mDeconstructButton = nullptr;
    UIListbox* mOccupantsListbox = nullptr;
    UIRef<UIDataSource> mOccupantsDataSource;
    UIDropdownbox* mAccessTypeDropdown = nullptr;
    UICheckbox* mSquadAccess = nullptr;
    UICheckbox* mOutfitAccess = nullptr;
    UICheckbox* mEmpireAccess = nullptr;
    UICheckbox* mNoAccess = nullptr;
    UIImage* mVehicleImage = nullptr;
    bool mUpdating = false;
    ::Vehicle* mVehicle = nullptr;
    int32_t mAccessGroup = 1;
    bool mWatchingAvatar = false;
    // What each occupant row stands for: a seat's index, or -(cargo
    // mount + 1) for a carried vehicle's.
    std::vector<int32_t> mRows;
    size_t mSeatRows = 0;
};
