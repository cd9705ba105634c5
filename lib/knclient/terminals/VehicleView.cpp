/*
 * Runs the HUD card for the vehicle an avatar controls: it lists seats and cargo mounts, shows and
 * changes access levels, and offers kicking and deconstructing. Open finds the page's widgets,
 * hooks up their callbacks and hands the vehicle to SetVehicle, which moves the observers and
 * redraws. From then on, object messages enter through NotifyObjectChanged and rebuild the list,
 * boxes and buttons, while clicks go out as requests to the connected world. The row table filled
 * with the list ties a selected row back to its mount, so the two are always rebuilt together. A
 * shared updating flag separates ticks set by the code from ticks set by the player.
 */
#include "knclient/terminals/VehicleView.h"

#include <string>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/terminals/ViewerSupport.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// WatchVehicle adds and removes observers from this one list, so a code added here is also
// unregistered. A new code needs its own case in NotifyObjectChanged, or it is ignored.
constexpr uint32_t kVehicleCodes[] = {GameObject_ChildAdded, GameObject_ChildRemoved,
                                      GameObject_ChildMoved, GameObject_Deleting,
                                      GameObject_DeconstructChanged};
// OnCheckboxSet accepts groups from this value up to kLastGroup. RefreshAccess reads a stored
// level only for groups 1 to 4, so with group 0 no box is ticked.
constexpr int32_t kAllGroups = 0;
constexpr int32_t kLastGroup = 4;

// This text is more than a label: OnListboxSelect compares a row's name with it to tell an empty
// place from an occupied one. Filling and testing must therefore use the same string.
std::u16string EmptySeatText(StringTable& strings) {
    return strings.GetString(VehicleView::kEmptySeatKey);
}

void AddRow(UIDataSource& rows, const std::u16string& name, const char* icon, const char* size,
            const char* location) {
    UIRef<UIData> row = MakeUIRef<UIData>();
    (void)row->SetProperty("DisplayName", name);
    (void)row->SetProperty("Icon", ToWideString(icon));
    (void)row->SetProperty("Size", ToWideString(size));
    (void)row->SetProperty("Location", ToWideString(location));
    (void)rows.AddChild(row.Get());
}

}  // namespace FILE_LOCAL
}  // namespace

VehicleView::VehicleView(const ClientContext& context, GameObject* avatar)
    : HUDView(context, kModeVehicle, avatar) {}

// The order matters. The layout is saved while the widget is still attached, the vehicle's
// observers are removed while mVehicle still points to it, and the callbacks are taken off before
// the widget is detached.
VehicleView::~VehicleView() {
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
    }
    WatchVehicle(false);
    mVehicle = nullptr;
    Unbind();
    WatchAvatar(false);
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

// Undoes the binding done in Open. Resetting mPage last makes a second call return at once, and
// keeps this view's reference to the page while its child widgets are still being used.
void VehicleView::Unbind() {
    if (!mPage) {
        return;
    }
    // The listbox lets go of the data source before this view drops its own reference to it.
    if (mOccupantsListbox != nullptr) {
        mOccupantsListbox->SetDataSource(nullptr);
    }
    mOccupantsDataSource.Reset(nullptr);
    // This list must match the one in Open that adds the callbacks. A widget missing here would
    // keep calling a view that may be gone.
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mHelpButton), static_cast<UIWidget*>(mCloseButton),
          static_cast<UIWidget*>(mKickButton), static_cast<UIWidget*>(mDeconstructButton),
          static_cast<UIWidget*>(mOccupantsListbox), static_cast<UIWidget*>(mAccessTypeDropdown),
          static_cast<UIWidget*>(mSquadAccess), static_cast<UIWidget*>(mOutfitAccess),
          static_cast<UIWidget*>(mEmpireAccess), static_cast<UIWidget*>(mNoAccess)}) {
        // A page need not contain every widget, so each pointer may be null.
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    mHelpButton = mCloseButton = mKickButton = mDeconstructButton = nullptr;
    mOccupantsListbox = nullptr;
    mAccessTypeDropdown = nullptr;
    mSquadAccess = mOutfitAccess = mEmpireAccess = mNoAccess = nullptr;
    mTitleText = nullptr;
    mVehicleImage = nullptr;
    (void)mPage->SetVisible(false);
    mPage.Reset(nullptr);
}

// Turrets count as no vehicle, so for an avatar controlling one the card behaves as if there were
// nothing to manage.
Vehicle* VehicleView::ControlledVehicle() const {
    auto* avatar = As<Avatar>(GetObject());
    auto* vehicle = avatar != nullptr ? As<Vehicle>(avatar->GetControlledVehicle()) : nullptr;
    return vehicle != nullptr && !vehicle->IsTurret() ? vehicle : nullptr;
}

// Works on whatever mVehicle holds at the moment and keeps no record of being registered. Callers
// must therefore switch it off before changing mVehicle and on again afterwards, as SetVehicle
// does.
void VehicleView::WatchVehicle(bool on) {
    GameObjectManager* objects = mVehicle != nullptr ? mVehicle->GetManager() : nullptr;
    if (objects == nullptr) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kVehicleCodes) {
        if (on) {
            objects->AddObjectObserver(this, mVehicle, code);
        } else {
            objects->RemoveObjectObserver(this, mVehicle, code);
        }
    }
}

// Unlike WatchVehicle, this remembers its state, so repeated calls do nothing. That matters
// because the avatar's deletion message and the destructor both switch it off.
void VehicleView::WatchAvatar(bool on) {
    GameObject* avatar = GetObject();
    GameObjectManager* objects = avatar != nullptr ? avatar->GetManager() : nullptr;
    if (objects == nullptr || on == mWatchingAvatar) {
        return;
    }
    if (on) {
        objects->AddObjectObserver(this, avatar, Avatar_ControlledVehicleChanged);
    } else {
        objects->RemoveObjectObserver(this, avatar, Avatar_ControlledVehicleChanged);
    }
    mWatchingAvatar = on;
}

// Binds the page first, because SetVehicle draws into the widgets found here. Returns true only
// when both the page and a controlled vehicle exist. With no page the widget pointers stay null,
// and the later steps skip them.
bool VehicleView::Open(const UIPoint* position) {
    (void)SubscribeToObject(position);
    HUD* hud = GetOwningHUD();
    UIPage* root = hud != nullptr ? hud->GetPage() : nullptr;
    mPage = UIRef<UIPage>(viewer::Find<UIPage>(root, kPageName, UITypeId::Page));
    if (mPage) {
        (void)AttachWidget(mPage.Get());
        (void)mPage->SetVisible(true);
        UIPage* page = mPage.Get();
        // These pointers are owned by the page and only borrowed here; mPage holds the reference,
        // and Unbind clears them together with it.
        mTitleText = viewer::Find<UIText>(page, "TitleText", UITypeId::Text);
        mHelpButton = viewer::Find<UIButton>(page, "HelpButton", UITypeId::Button);
        mCloseButton = viewer::Find<UIButton>(page, "Close", UITypeId::Button);
        mKickButton = viewer::Find<UIButton>(page, "KickPassenger", UITypeId::Button);
        mDeconstructButton = viewer::Find<UIButton>(page, "Deconstruct", UITypeId::Button);
        mOccupantsListbox = viewer::Find<UIListbox>(page, "OccupantsListbox", UITypeId::Listbox);
        mAccessTypeDropdown =
            viewer::Find<UIDropdownbox>(page, "AccessTypeDropdown", UITypeId::Dropdownbox);
        mSquadAccess = viewer::Find<UICheckbox>(page, "SquadAccess", UITypeId::Checkbox);
        mOutfitAccess = viewer::Find<UICheckbox>(page, "OutfitAccess", UITypeId::Checkbox);
        mEmpireAccess = viewer::Find<UICheckbox>(page, "EmpireAccess", UITypeId::Checkbox);
        mNoAccess = viewer::Find<UICheckbox>(page, "NoAccess", UITypeId::Checkbox);
        mVehicleImage = viewer::Find<UIImage>(page, "VehicleView.Image", UITypeId::Image);
        if (mVehicleImage != nullptr) {
            (void)mVehicleImage->SetVisible(true);
        }
        for (UIWidget* widget :
             {static_cast<UIWidget*>(mHelpButton), static_cast<UIWidget*>(mCloseButton),
              static_cast<UIWidget*>(mKickButton), static_cast<UIWidget*>(mDeconstructButton),
              static_cast<UIWidget*>(mOccupantsListbox),
              static_cast<UIWidget*>(mAccessTypeDropdown), static_cast<UIWidget*>(mSquadAccess),
              static_cast<UIWidget*>(mOutfitAccess), static_cast<UIWidget*>(mEmpireAccess),
              static_cast<UIWidget*>(mNoAccess)}) {
            if (widget != nullptr) {
                widget->AddCallback(this);
            }
        }
        // The data source must exist before SetVehicle runs, since FillOccupants returns without
        // doing anything when there is none.
        mOccupantsDataSource = MakeUIRef<UIDataSource>();
        if (mOccupantsListbox != nullptr) {
            mOccupantsListbox->SetDataSource(mOccupantsDataSource.Get());
        }
    } else {
        klog::Warning("VehicleView", "Open", "The HUD has no page \"%s\"", kPageName);
    }
    // Without a vehicle to show the card has nothing to manage: the view is
    // discarded at once (the HUD does not list it yet, so it cannot close
    // itself).
    Vehicle* vehicle = ControlledVehicle();
    SetVehicle(vehicle);
    WatchAvatar(true);
    if (mPage) {
        (void)LoadLayout();
    }
    // Refresh sets the same starting group, but it returns early when there is no vehicle.
    // Repeating it here gives the dropdown and boxes a defined state in that case too.
    mAccessGroup = 1;
    if (mAccessTypeDropdown != nullptr) {
        mAccessTypeDropdown->SetEnabled(mVehicle != nullptr);
        mAccessTypeDropdown->SetSelectedItemIndex(1);
    }
    RefreshAccess();
    // Seat -1 asks for a check of the driver's seat as it is now, since no message has reported a
    // change yet.
    UpdateDeconstructButton(-1, false);
    return mPage && vehicle != nullptr;
}

// The old vehicle's observers go before the pointer changes, and the new one's are added after.
// Null is allowed and leaves nothing watched. Refresh then asks the avatar which vehicle it
// controls, so the view closes if there is none, whatever was passed in.
void VehicleView::SetVehicle(GameObject* vehicle) {
    WatchVehicle(false);
    mVehicle = As<Vehicle>(vehicle);
    WatchVehicle(true);
    ShowPicture();
    Refresh();
}

// Looks for an icon made for the player's empire first, then for the plain one. For class name X
// and empire code Y it tries "/ItemIcons1GridHigh.X_Y", then "/ItemIcons1GridHigh.X". If neither
// exists the image's style is set to null, which also removes the previous vehicle's picture.
void VehicleView::ShowPicture() {
    if (mVehicleImage == nullptr) {
        return;
    }
    UIImageStyle* style = nullptr;
    if (mVehicle != nullptr) {
        const std::string name = mVehicle->GetClassName().IsNull()
                                     ? std::string()
                                     : std::string(mVehicle->GetClassName().c_str());
        // The empire comes from the local player's avatar, not from the vehicle.
        GameObject* player = viewer::PlayerAvatar();
        if (player != nullptr && player->GetEmpireCode() != nullptr) {
            style = viewer::Find<UIImageStyle>(
                mVehicleImage,
                ("/ItemIcons1GridHigh." + name + "_" + player->GetEmpireCode()).c_str(),
                UITypeId::ImageStyle);
        }
        if (style == nullptr) {
            style = viewer::Find<UIImageStyle>(
                mVehicleImage, ("/ItemIcons1GridHigh." + name).c_str(), UITypeId::ImageStyle);
        }
    }
    mVehicleImage->SetStyle(style);
    if (style == nullptr) {
        return;
    }
    mVehicleImage->SetSize(style->GetSize());
    if (auto* parent = As<UIWidget>(mVehicleImage->GetParent())) {
        const UIPoint area = parent->GetSize();
        // Centres the icon in its parent. A 64 by 64 icon in a 200 by 100 area lands at (68, 18);
        // an icon larger than the area gets a negative offset and overhangs evenly on both sides.
        mVehicleImage->SetLocation(
            UIPoint((area.x - style->GetWidth()) / 2, (area.y - style->GetHeight()) / 2));
    }
}

// Decides by the avatar's controlled vehicle, not by mVehicle, whether the card stays open. Only
// the title uses that vehicle; the list and the access boxes are drawn from mVehicle.
void VehicleView::Refresh() {
    Vehicle* vehicle = ControlledVehicle();
    if (vehicle == nullptr || vehicle->TestVehicleFlag(Vehicle::kVehicleFlag2)) {
        if (HUD* hud = GetOwningHUD()) {
            (void)hud->CloseView(this);
        }
        return;
    }
    FillOccupants(nullptr);
    mAccessGroup = 1;
    if (mAccessTypeDropdown != nullptr) {
        mAccessTypeDropdown->SetEnabled(mVehicle != nullptr);
        mAccessTypeDropdown->SetSelectedItemIndex(1);
    }
    RefreshAccess();
    if (mTitleText != nullptr) {
        mTitleText->SetLocalText(viewer::DisplayName(*vehicle));
    }
}

// Rebuilds the list and the row table together. An object passed as leaving is shown as already
// gone, so a removal message gives the right list even if the mount still reports that object.
// Null means nobody is leaving.
void VehicleView::FillOccupants(GameObject* leaving) {
    if (!mOccupantsDataSource) {
        return;
    }
    // Read before the list is cleared so it can be restored at the end. It is a row number, not an
    // occupant, so the highlight stays on the same place when the person in it changes.
    const int32_t selected =
        mOccupantsListbox != nullptr ? mOccupantsListbox->GetSelectedItemIndex() : -1;
    mOccupantsDataSource->Clear();
    mRows.clear();
    mSeatRows = 0;
    if (mVehicle != nullptr && !mVehicle->IsTurret()) {
        const std::u16string empty = FILE_LOCAL::EmptySeatText(Context().strings);
        for (size_t i = 0; i < mVehicle->GetSeatSlotCount(); ++i) {
            VehicleAvatarMountPoint* seat = mVehicle->GetMountPoint(static_cast<int32_t>(i));
            // Missing mount points get no row, so a row number can differ from its slot number.
            // With slot 1 missing, row 1 stands for slot 2, which is why mRows is needed.
            if (seat == nullptr) {
                continue;
            }
            GameObject* occupant = seat->GetOccupant() != leaving ? seat->GetOccupant() : nullptr;
            const std::u16string name =
                occupant != nullptr ? viewer::DisplayName(*occupant) : empty;
            // The driver test comes first, so a driver's seat that also has weapons is shown as a
            // driver and not as a gunner.
            if (seat->IsDriverSeat()) {
                FILE_LOCAL::AddRow(*mOccupantsDataSource, name, "driver", "16,16", "10,2");
            } else if (seat->GetWeaponMountPointCount() > 0) {
                FILE_LOCAL::AddRow(*mOccupantsDataSource, name, "gunner", "27,16", "4,2");
            } else {
                FILE_LOCAL::AddRow(*mOccupantsDataSource, name, "passenger", "17,16", "12,2");
            }
            mRows.push_back(static_cast<int32_t>(i));
        }
        // Rows below this count are seats and the rest are cargo mounts. IsDriverRow,
        // RefreshAccess and Kick rely on this split.
        mSeatRows = mRows.size();
        for (size_t n = 0; n < mVehicle->GetCargoMountSlotCount(); ++n) {
            VehicleCargoMountPoint* mount = mVehicle->GetCargoMount(static_cast<int32_t>(n));
            if (mount == nullptr) {
                continue;
            }
            GameObject* carried = mount->mCargo != leaving ? mount->mCargo : nullptr;
            FILE_LOCAL::AddRow(*mOccupantsDataSource,
                               carried != nullptr ? viewer::DisplayName(*carried) : empty,
                               "vehicle", "30,17", "2,5");
            // Cargo mounts are stored as negative numbers, shifted by one so that mount 0 differs
            // from seat 0: mount 0 becomes -1 and mount 2 becomes -3. Kick reverses this.
            mRows.push_back(-(static_cast<int32_t>(n) + 1));
        }
    }
    if (mOccupantsListbox != nullptr) {
        mOccupantsListbox->SetSelectedItemIndex(selected);
    }
}

// The result is null for an unknown level and also for a box the page does not have, so callers
// must test it.
UICheckbox* VehicleView::GetAccessBox(int32_t level) const {
    switch (level) {
        case kNoAccess:
            return mNoAccess;
        case kSquadAccess:
            return mSquadAccess;
        case kOutfitAccess:
            return mOutfitAccess;
        case kEmpireAccess:
            return mEmpireAccess;
        default:
            return nullptr;
    }
}

// The loops over levels rely on the four access constants being consecutive, from kNoAccess to
// kEmpireAccess. The null test keeps a null argument from matching a box that is itself missing.
int32_t VehicleView::LevelOf(const UIWidget* box) const {
    for (int32_t level = kNoAccess; level <= kEmpireAccess; ++level) {
        if (box != nullptr && box == GetAccessBox(level)) {
            return level;
        }
    }
    return -1;
}

// Cargo rows and a selection of -1 answer false, so false does not mean that the row is a
// passenger.
bool VehicleView::IsDriverRow(int32_t row) const {
    if (mVehicle == nullptr || row < 0 || static_cast<size_t>(row) >= mSeatRows) {
        return false;
    }
    VehicleAvatarMountPoint* seat = mVehicle->GetMountPoint(mRows[static_cast<size_t>(row)]);
    return seat != nullptr && seat->IsDriverSeat();
}

// Ticks the box for the level the vehicle stores for the current group and clears the others. The
// flag is up throughout, so that callbacks from these changes are not taken for the player's
// choice. Without a usable vehicle the level shown is -1, which matches no box.
void VehicleView::RefreshAccess() {
    mUpdating = true;
    const bool usable = mVehicle != nullptr && !mVehicle->IsTurret();
    const int32_t shown = usable && mAccessGroup >= 1 && mAccessGroup <= FILE_LOCAL::kLastGroup
                              ? mVehicle->GetPermission(mAccessGroup)
                              : -1;
    for (int32_t level = kNoAccess; level <= kEmpireAccess; ++level) {
        if (UICheckbox* box = GetAccessBox(level)) {
            box->SetChecked(level == shown);
        }
    }
    if (!usable) {
        if (mKickButton != nullptr) {
            mKickButton->SetEnabled(false);
        }
    } else if (mOccupantsListbox != nullptr && mKickButton != nullptr) {
        const int32_t row = mOccupantsListbox->GetSelectedItemIndex();
        // With no selection, or with a cargo row selected, the kick button keeps its present
        // state.
        if (row >= 0 && static_cast<size_t>(row) < mSeatRows) {
            mKickButton->SetEnabled(!IsDriverRow(row));
        }
    }
    mUpdating = false;
}

// A player's tick clears the other boxes, is sent to the world if one is connected, and is then
// stored on the local vehicle. Without a connection only the local permission changes.
void VehicleView::OnCheckboxSet(UIWidget* checkbox) {
    const int32_t level = LevelOf(checkbox);
    if (level < 0) {
        return;
    }
    // The window setting a box to show the stored level is no choice of the
    // player's: the others are cleared and nothing is sent again.
    if (mUpdating) {
        for (int32_t other = kNoAccess; other <= kEmpireAccess; ++other) {
            if (UICheckbox* box = GetAccessBox(other); box != nullptr && other != level) {
                box->SetChecked(false);
            }
        }
        return;
    }
    // There is no vehicle to hold the choice, so the refresh takes the player's tick off again.
    if (mVehicle == nullptr || mVehicle->IsTurret()) {
        RefreshAccess();
        return;
    }
    if (mAccessGroup < FILE_LOCAL::kAllGroups || mAccessGroup > FILE_LOCAL::kLastGroup) {
        return;
    }
    // Without the flag, clearing the other boxes would reach OnCheckboxUnset, which would tick
    // them again.
    mUpdating = true;
    for (int32_t other = kNoAccess; other <= kEmpireAccess; ++other) {
        if (UICheckbox* box = GetAccessBox(other); box != nullptr && other != level) {
            box->SetChecked(false);
        }
    }
    mUpdating = false;
    if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
        world->SendKorvaneAttribute(mVehicle->GetGuid(), static_cast<uint32_t>(level),
                                    static_cast<uint32_t>(mAccessGroup));
    }
    mVehicle->SetPermission(level, mAccessGroup);
}

void VehicleView::OnCheckboxUnset(UIWidget* checkbox) {
    // The four boxes act as radio buttons: the player cannot empty them.
    if (mUpdating || LevelOf(checkbox) < 0) {
        return;
    }
    // The cast holds because LevelOf has just matched this widget to one of the access checkboxes.
    static_cast<UICheckbox*>(checkbox)->SetChecked(true);
}

void VehicleView::OnDropdownboxSelect(UIWidget* dropdown) {
    if (dropdown == nullptr || dropdown != mAccessTypeDropdown) {
        return;
    }
    int32_t group = 1;
    // The group is taken from the row's "type" property and not from its position in the list.
    // Without a row or the property it falls back to group 1.
    if (UIData* row = mAccessTypeDropdown->GetSelectedItem();
        row == nullptr || !row->GetPropertyInteger("type", group)) {
        group = 1;
    }
    mAccessGroup = group;
    RefreshAccess();
}

// Allows kicking for any occupied row except the driver's. An occupied cargo row passes too,
// because IsDriverRow is false for it.
void VehicleView::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mOccupantsListbox || mKickButton == nullptr) {
        return;
    }
    UIData* row = mOccupantsListbox->GetSelectedItem();
    std::u16string name;
    const bool occupied = row != nullptr && row->GetProperty("DisplayName", name) &&
                          name != FILE_LOCAL::EmptySeatText(Context().strings);
    mKickButton->SetEnabled(occupied && !IsDriverRow(mOccupantsListbox->GetSelectedItemIndex()));
}

// Only sends a request. The list is left alone here and is rebuilt when the vehicle reports the
// removed child. Without a connected world, a vehicle or a valid row, nothing happens.
void VehicleView::Kick() {
    const int32_t row =
        mOccupantsListbox != nullptr ? mOccupantsListbox->GetSelectedItemIndex() : -1;
    KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
    if (row < 0 || static_cast<size_t>(row) >= mRows.size() || mVehicle == nullptr ||
        mVehicle->IsTurret() || world == nullptr) {
        return;
    }
    const int32_t entry = mRows[static_cast<size_t>(row)];
    // Seat entries are slot numbers and can be used directly. An empty seat sends nothing.
    if (static_cast<size_t>(row) < mSeatRows) {
        if (GameObject* occupant = mVehicle->GetSeatOccupant(entry)) {
            world->SendDismountVehicle(occupant->GetGuid(), 0, 1);
        }
        return;
    }
    // A row after the seats stands for its own entry of the cargo mounts;
    // one past the list sends nothing.
    VehicleCargoMountPoint* mount = mVehicle->GetCargoMount(-entry - 1);
    // The entry was turned back into a mount number just above: -3 gives 3 - 1 = 2.
    if (mount != nullptr && mount->mCargo != nullptr) {
        world->SendDismountVehicleCargo(0, mount->mCargo->GetGuid(), 0, 0, 1);
    }
}

// The null test on the button comes first because a widget missing from the page is a null member,
// which a null button would match.
void VehicleView::OnButtonPressed(UIWidget* button) {
    HUD* hud = GetOwningHUD();
    if (button == nullptr || hud == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        (void)hud->CloseView(this);
    } else if (button == mHelpButton) {
        hud->ShowHelpTopic(kHelpTopic);
    } else if (button == mKickButton) {
        Kick();
    } else if (button == mDeconstructButton) {
        // The view closes after this button even when no request could be sent.
        if (mVehicle != nullptr && !mVehicle->IsTurret()) {
            if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
                world->SendRequestDestroy(mVehicle->GetGuid());
            }
        }
        (void)hud->CloseView(this);
    }
}

// Deconstructing is offered only while the driver's seat is free. Seat -1 looks at the seat's
// current state; any other value is the slot a message named, and driverLeft then decides, so
// occupancy is not read in the middle of a change. A change in a passenger seat leaves the button
// as it was.
void VehicleView::UpdateDeconstructButton(int32_t seat, bool driverLeft) {
    if (mVehicle == nullptr || mDeconstructButton == nullptr) {
        return;
    }
    if (seat == -1) {
        const VehicleAvatarMountPoint* driver = mVehicle->FindMountPointByName("Driver");
        mDeconstructButton->SetEnabled(driver != nullptr && !driver->IsOccupied());
        return;
    }
    if (const VehicleAvatarMountPoint* point = mVehicle->GetMountPoint(seat);
        point != nullptr && point->IsDriverSeat()) {
        mDeconstructButton->SetEnabled(driverLeft);
    }
}

// Messages about the vehicle are dealt with here and do not reach the base class. Of the avatar's
// messages, only the change of controlled vehicle stops here; the others are passed on.
void VehicleView::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    GameObject* avatar = GetObject();
    const uint32_t code = message->mCode;
    if (mVehicle != nullptr && message->mSubject == mVehicle) {
        switch (code) {
            case GameObject_DeconstructChanged:
            case GameObject_Deleting:
                // Drops the pointer while the vehicle is still being announced as going, so its
                // observers can be removed and nothing later uses a deleted object.
                SetVehicle(nullptr);
                break;
            case GameObject_ChildAdded:
            case GameObject_ChildMoved: {
                // The two messages keep the slot in different fields, so the cast must follow the
                // code. For a move, the slot the child arrives in is used.
                const uint32_t slot =
                    code == GameObject_ChildAdded
                        ? static_cast<GameObjectChildAddedMessage*>(message)->mSlot
                        : static_cast<GameObjectChildMovedMessage*>(message)->mNewSlot;
                FillOccupants(nullptr);
                RefreshAccess();
                UpdateDeconstructButton(static_cast<int32_t>(slot), false);
                break;
            }
            case GameObject_ChildRemoved: {
                auto* removed = static_cast<GameObjectChildRemovedMessage*>(message);
                // Passing the removed child makes its place read as empty in the rebuilt list.
                FillOccupants(removed->mChild);
                RefreshAccess();
                UpdateDeconstructButton(static_cast<int32_t>(removed->mSlot), true);
                break;
            }
            default:
                break;
        }
        return;
    }
    if (avatar == nullptr || message->mSubject != avatar) {
        return;
    }
    if (code == Avatar_ControlledVehicleChanged) {
        // Covers changing to another vehicle as well as leaving one; in the second case the
        // vehicle is null and the refresh asks the HUD to close the view.
        SetVehicle(ControlledVehicle());
        RefreshAccess();
        UpdateDeconstructButton(-1, false);
        return;
    }
    if (code == GameObject_DeconstructChanged || code == GameObject_Deleting) {
        // The avatar is going away, so both sets of observers are removed before the base class
        // handles the message.
        WatchAvatar(false);
        SetVehicle(nullptr);
    }
    // Codes 27, 44 and 58 of the avatar end the view.
    HUDView::NotifyObjectChanged(message);
}
