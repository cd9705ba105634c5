/*
 * Picks the picture page for the current vehicle and keeps its widgets in step with health,
 * shield, seats, turrets and component damage. AttachWidget has to come first, because SetVehicle
 * looks the picture up inside the attached page and then caches pointers to the picture's widgets.
 * The later setters work through those pointers and do nothing where one is null. Reset drops the
 * pointers before another vehicle is shown and when the window is detached. The shield methods
 * share two flag bits and one flash effector, so that level, activity and suppression together
 * decide whether the ring shows.
 */
#include "knclient/hud/status/HUDVehicleIcon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/files/IniFile.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDVehicleDirectionIndicator.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/effectors/InfiniteOpacityEffector.h"
#include "ui/widgets/UIEllipse.h"
#include "ui/widgets/UIProgressbar.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kFullTurn = 16384;
// The ring's opacity while no flash runs.
constexpr float kShieldOpacity = 0.8f;
// Below this shield level the ring flashes.
constexpr float kFlashLevel = 0.25f;
// Vehicle kinds that show no dial: 23, and 36 the portable manned turret.
constexpr int32_t kNoDialKindA = 23;
constexpr int32_t kNoDialKindB = 36;
// Component damage types of a battle frame and its weapons.
constexpr int32_t kWeaponDestroyedA = 28;
constexpr int32_t kWeaponDestroyedB = 30;

// Any value other than intact or degraded comes out red, so the -1 of WeaponState must be filtered
// out before it gets here.
UIColor StateColor(int32_t state) {
    switch (state) {
        case HUDVehicleIcon::kIntact:
            return UIColor(0, 255, 0, 255);
        case HUDVehicleIcon::kDegraded:
            return UIColor(255, 255, 0, 255);
        default:
            return UIColor(255, 0, 0, 255);
    }
}

// A picture page need not carry every light: a null widget is skipped, which lets the component
// setters pass their pointers on unchecked.
void Colour(UIWidget* widget, int32_t state) {
    if (widget != nullptr) {
        widget->SetColor(StateColor(state));
    }
}

// Both ends are included: 17 to 21 tests five component types.
bool AnyDamaged(const FrameVehicle& frame, int32_t first, int32_t last) {
    for (int32_t type = first; type <= last; ++type) {
        if (frame.IsComponentDamaged(type)) {
            return true;
        }
    }
    return false;
}

// Intact without damage, destroyed with 28 or 30, else degraded; -1 when
// there is no weapon (its light keeps its colour).
int32_t WeaponState(const GameObject* object) {
    // An object that is not a weapon counts as no weapon.
    const auto* weapon = As<const Weapon>(object);
    if (weapon == nullptr) {
        return -1;
    }
    if (!weapon->HasComponentDamage()) {
        return HUDVehicleIcon::kIntact;
    }
    // Tested before the fall through to degraded, so a weapon with type 28 and some lesser damage
    // still shows red.
    if (weapon->IsComponentDamaged(kWeaponDestroyedA) ||
        weapon->IsComponentDamaged(kWeaponDestroyedB)) {
        return HUDVehicleIcon::kDestroyed;
    }
    return HUDVehicleIcon::kDegraded;
}

// An occupant that is not an avatar gives an empty name; its button is then shown with an empty
// tooltip.
std::u16string OccupantName(const GameObject* occupant) {
    std::u16string name;
    if (const auto* avatar = As<const Avatar>(occupant)) {
        name = avatar->GetNameText();
    }
    return name;
}

// The page must not be null. The result can be, and is either tested before use or handed to
// Colour, which skips null.
UIWidget* FindWidget(UIPage* page, const char* name, int32_t type) {
    return static_cast<UIWidget*>(page->GetObjectFromPathTyped(name, type));
}

// Calls visit(button, mount point name) for each button of a picture page
// that names a seat, turret or cargo bay.
template <class Visit>
void ForEachMountButton(UIPage& page, Visit&& visit) {
    // The name is declared inside the loop, so a button never sees the mount point name of the one
    // before it.
    UIObjectList children;
    page.GetChildren(children);
    for (UIBaseObject* child : children) {
        std::string mountName;
        if (child != nullptr && child->IsA(UITypeId::Button) &&
            child->GetPropertyNarrow("MountPointName", mountName)) {
            visit(static_cast<UIWidget*>(child), mountName);
        }
    }
}

}  // namespace FILE_LOCAL
}  // namespace

HUDVehicleIcon::HUDVehicleIcon(const ClientContext& context) : mContext(context) {}

HUDVehicleIcon::~HUDVehicleIcon() {
    // DetachWidget also saves the layout, so destroying an attached window still writes the user's
    // settings. It clears mPage, which keeps a window that was detached earlier from saving a
    // second time here.
    if (mPage != nullptr) {
        HUDVehicleIcon::DetachWidget();
    }
}

bool HUDVehicleIcon::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    // With a widget that is not a page mPage stays null, and SetVehicle then finds no picture and
    // returns false.
    mPage = widget->IsA(UITypeId::Page) ? static_cast<UIPage*>(widget) : nullptr;
    const bool attached = HUDWindow::AttachWidget(widget);
    mDirectionIndicator = std::make_unique<HUDVehicleDirectionIndicator>(mContext.colours);
    // The dial's page belongs to the HUD's page, not to this window's, so it is looked up there.
    // Without a HUD page the dial exists but has no page, and showing it does nothing.
    UIPage* hudPage = GetHUD() != nullptr ? GetHUD()->GetHUDPage() : nullptr;
    if (hudPage != nullptr) {
        (void)mDirectionIndicator->AttachPage(static_cast<UIPage*>(
            hudPage->GetObjectFromPathTyped("VehicleDirectionIndicator", UITypeId::Page)));
    }
    // Showing the icon does not bring it in front of an open overhead map.
    SetFlag(kRaiseOverMap, false);
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return attached;
}

// The order matters: the layout is saved while the window is still attached, and Reset runs while
// the ring and the dial still exist, since it cancels the flash on the one and hides the other.
void HUDVehicleIcon::DetachWidget() {
    (void)SaveLayout();
    Reset();
    mPage = nullptr;
    mDirectionIndicator.reset();
    HUDWindow::DetachWidget();
}

void HUDVehicleIcon::OnHoverIn(UIWidget* widget) {
    // Hovering over other widgets of the window is only passed on to the base class.
    if (widget == mPage) {
        if (auto* hud = GameHudOf(GetHUD())) {
            hud->ShowVehicleStatus(true);
        }
    }
    HUDWindow::OnHoverIn(widget);
}

bool HUDVehicleIcon::LoadWindowSettings(const char* section, const IniFile& file) {
    // Without an entry in the section the dial counts as switched on. Only its own bit changes, so
    // loading leaves the shield bits alone.
    const bool show = file.ReadBool(section, "show_dir_indicator", true);
    mFlags = show ? (mFlags | kShowDirectionIndicator) : (mFlags & ~kShowDirectionIndicator);
    return true;
}

bool HUDVehicleIcon::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteBool(section, "show_dir_indicator", (mFlags & kShowDirectionIndicator) != 0);
    return true;
}

void HUDVehicleIcon::Reset() {
    if (mIconPage != nullptr) {
        // Hidden before the pointer is dropped; otherwise the old picture would stay on screen
        // beside the next vehicle's.
        mIconPage->SetVisible(false);
    }
    mIconPage = nullptr;
    mProgress = nullptr;
    // Must come before mShield is cleared, because the effector is cancelled on that widget and
    // its opacity is put back there.
    StopShieldFlash();
    mShield = nullptr;
    // Both shield bits belong to the vehicle and are cleared. The dial's bit is the user's choice
    // and outlives a change of vehicle.
    mFlags &= ~(kShieldActive | kShieldSuppressed);
    mShieldGenerator = mLeftWeapon = mRightWeapon = mGunnerA = nullptr;
    mSensors = mMovementServos = mFlightPack = nullptr;
    if (mDirectionIndicator != nullptr) {
        mDirectionIndicator->SetShown(false);
    }
}

std::string HUDVehicleIcon::GetHudIconName(const Vehicle& vehicle) {
    const char* type = vehicle.GetClassName().c_str();
    std::string name = type != nullptr ? type : "";
    if (vehicle.IsKindOf(ObjectClassId::FrameVehicle)) {
        // "abc_def" becomes "abc". Without an underscore find returns npos and the whole name is
        // kept.
        name = name.substr(0, name.find('_'));
    }
    return name;
}

bool HUDVehicleIcon::SetVehicle(Vehicle* vehicle) {
    // Runs even for a null vehicle, so passing null is also the way to clear the icon.
    Reset();
    if (vehicle == nullptr) {
        return false;
    }
    bool found = false;
    if (mPage != nullptr) {
        mIconPage = static_cast<UIPage*>(
            mPage->GetObjectFromPathTyped(GetHudIconName(*vehicle), UITypeId::Page));
    }
    if (mIconPage != nullptr) {
        SetSizeKeepingAspect(mIconPage->GetSize(), false);
        mIconPage->Center();
        mIconPage->SetVisible(true);
        mProgress = static_cast<UIProgressbar*>(
            FILE_LOCAL::FindWidget(mIconPage, "progress", UITypeId::Progressbar));
        mShield =
            static_cast<UIEllipse*>(FILE_LOCAL::FindWidget(mIconPage, "shield", UITypeId::Ellipse));
        // Set again for each vehicle, so that a ring without the property does not inherit the
        // thickness of the previous vehicle's ring.
        mMaxThickness = kDefaultMaxThickness;
        if (mShield != nullptr) {
            float thickness = 0.0f;
            if (mShield->GetPropertyFloat("maxthickness", thickness)) {
                mMaxThickness = thickness;
            }
            // The flag starts out equal to what the page shows. SetShieldActive and SetShieldLevel
            // act on changes of the flag, so a mismatch here would make them skip a needed show or
            // hide.
            if (mShield->IsVisible()) {
                mFlags |= kShieldActive;
            }
        }
        found = true;
        if (vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
            ColourFrameComponents(*vehicle);
        }
    }
    // Reset has already hidden the dial, so flight vehicles, turrets and the two listed kinds need
    // no hiding here.
    if (mDirectionIndicator != nullptr && (mFlags & kShowDirectionIndicator) != 0 &&
        !vehicle->IsKindOf(ObjectClassId::FlightVehicle) && !vehicle->IsTurret() &&
        vehicle->GetVehicleType() != FILE_LOCAL::kNoDialKindA &&
        vehicle->GetVehicleType() != FILE_LOCAL::kNoDialKindB) {
        mDirectionIndicator->SetShown(true);
    }
    return found;
}

// The cast is unchecked: the caller must have made sure that the vehicle is a FrameVehicle and
// that mIconPage is set.
void HUDVehicleIcon::ColourFrameComponents(Vehicle& vehicle) {
    const auto& frame = static_cast<const FrameVehicle&>(vehicle);
    mShieldGenerator = FILE_LOCAL::FindWidget(mIconPage, "ShieldGenerator", UITypeId::Image);
    mLeftWeapon = FILE_LOCAL::FindWidget(mIconPage, "LeftWeapon", UITypeId::Button);
    mRightWeapon = FILE_LOCAL::FindWidget(mIconPage, "RightWeapon", UITypeId::Button);
    mGunnerA = FILE_LOCAL::FindWidget(mIconPage, "GunnerA", UITypeId::Button);
    mSensors = FILE_LOCAL::FindWidget(mIconPage, "Sensors", UITypeId::Image);
    mMovementServos = FILE_LOCAL::FindWidget(mIconPage, "MovementServos", UITypeId::Image);
    mFlightPack = FILE_LOCAL::FindWidget(mIconPage, "FlightPack", UITypeId::Image);

    // Sensors and servos get only green or yellow from here; red can reach them only through their
    // setters.
    SetSensorsState(FILE_LOCAL::AnyDamaged(frame, 17, 21) ? kDegraded : kIntact);
    SetMovementServosState(FILE_LOCAL::AnyDamaged(frame, 9, 13) ? kDegraded : kIntact);
    // The light is hidden on a frame without a flight pack and coloured only when one is carried.
    // Types 5 and 7 outrank 3, 4, 6 and 8: damage of types 3 and 5 together shows red.
    if (mFlightPack != nullptr) {
        const bool carried = frame.TestFrameFlag(FrameVehicle::kFrameHasFlightPack);
        mFlightPack->SetVisible(carried);
        if (carried) {
            int32_t state = kIntact;
            if (frame.IsComponentDamaged(5) || frame.IsComponentDamaged(7)) {
                state = kDestroyed;
            } else if (frame.IsComponentDamaged(3) || frame.IsComponentDamaged(4) ||
                       frame.IsComponentDamaged(6) || frame.IsComponentDamaged(8)) {
                state = kDegraded;
            }
            SetFlightPackState(state);
        }
    }
    int32_t shield = kIntact;
    if (frame.IsComponentDamaged(22) || frame.IsComponentDamaged(23)) {
        shield = kDestroyed;
    } else if (frame.IsComponentDamaged(24)) {
        shield = kDegraded;
    }
    SetShieldGeneratorState(shield);
    // The order must match the index of GetArmWeapon: 0 left, 1 right, 2 gunner.
    UIWidget* const arms[3] = {mLeftWeapon, mRightWeapon, mGunnerA};
    for (int32_t n = 0; n < 3; ++n) {
        const int32_t state = FILE_LOCAL::WeaponState(frame.GetArmWeapon(n));
        // Passing the -1 of an empty arm on would paint its light red.
        if (state >= 0) {
            FILE_LOCAL::Colour(arms[n], state);
        }
    }
}

void HUDVehicleIcon::UpdateSeatButtons(Vehicle* vehicle, const GameObject* self) {
    if (vehicle == nullptr) {
        return;
    }
    // Builds the icon on demand, so this may be called before SetVehicle. It gives up if the
    // vehicle has no picture.
    if (mIconPage == nullptr) {
        (void)SetVehicle(vehicle);
        if (mIconPage == nullptr) {
            return;
        }
    }
    FILE_LOCAL::ForEachMountButton(*mIconPage, [&](UIWidget* button, const std::string& mountName) {
        // Cleared first, so that the name of somebody who has left does not linger.
        button->SetTooltip(std::u16string());
        if (VehicleAvatarMountPoint* seat = vehicle->FindMountPointByName(mountName.c_str())) {
            const GameObject* occupant =
                vehicle->GetChildAt(static_cast<uint32_t>(seat->mSlotIndex));
            // The player's own seat stays hidden, as does an empty one.
            const bool other = occupant != nullptr && occupant != self;
            if (other) {
                button->SetTooltip(FILE_LOCAL::OccupantName(occupant));
            }
            button->SetVisible(other);
        } else if (VehicleCargoMountPoint* bay = vehicle->FindCargoMountByName(mountName.c_str())) {
            const GameObject* cargo = vehicle->GetChildAt(static_cast<uint32_t>(bay->mSlotIndex));
            const auto* carried = As<const Vehicle>(cargo);
            // A cargo bay shows the driver of the vehicle it carries, not the vehicle. The button
            // is hidden for an empty bay, for a carried vehicle without a driver and when the
            // cargo is `self`.
            const GameObject* driver =
                carried != nullptr && cargo != self ? carried->GetDriver() : nullptr;
            if (driver != nullptr) {
                button->SetTooltip(FILE_LOCAL::OccupantName(driver));
            }
            button->SetVisible(driver != nullptr);
        }
    });
}

// Subtracting from 1 reverses the sense of the turn: heading 0 gives 1.0 and 4096 gives 0.75. The
// result is not wrapped, so -4096 gives 1.25.
float HUDVehicleIcon::TurretRotation(int32_t heading) {
    return 1.0f - static_cast<float>(heading) / static_cast<float>(FILE_LOCAL::kFullTurn);
}

// Player 4096 against vehicle 0 gives 0.25; player 2048 against vehicle 14336 gives -12288 and so
// -0.75, not the equivalent 0.25.
float HUDVehicleIcon::NeedleRotation(int32_t playerHeading, int32_t vehicleHeading) {
    // The remainder keeps the sign of the difference, as the turn it shows.
    return static_cast<float>((playerHeading - vehicleHeading) % FILE_LOCAL::kFullTurn) /
           static_cast<float>(FILE_LOCAL::kFullTurn);
}

void HUDVehicleIcon::UpdateTurretHeadings(Vehicle* vehicle) {
    if (vehicle == nullptr || mIconPage == nullptr) {
        return;
    }
    FILE_LOCAL::ForEachMountButton(*mIconPage, [&](UIWidget* button, const std::string& mountName) {
        VehicleAvatarMountPoint* seat = vehicle->FindMountPointByName(mountName.c_str());
        // Relies on UpdateSeatButtons having set the visibility. The player's own seat is hidden
        // there and is therefore not turned; cargo bays drop out because they have no seat.
        if (!button->IsVisible() || seat == nullptr ||
            vehicle->GetChildAt(static_cast<uint32_t>(seat->mSlotIndex)) == nullptr) {
            return;
        }
        VehicleWeaponMountPoint* mount = seat->GetFirstWeaponMountPoint();
        if (mount != nullptr) {
            const auto* weapon = As<const Weapon>(mount->GetWeapon());
            // Once the first weapon has damage type 28, the button follows the second mount. If
            // there is none, the properties are null and the button keeps its last rotation.
            if (weapon != nullptr && weapon->IsComponentDamaged(FILE_LOCAL::kWeaponDestroyedA)) {
                mount = seat->GetSecondWeaponMountPoint();
            }
        }
        const VehicleWeaponMountPointProperties* properties =
            mount != nullptr ? mount->GetProperties() : nullptr;
        if (properties == nullptr) {
            return;
        }
        int32_t heading = mount->GetAimAngles()[2];
        // Taking off the vehicle's heading makes such a turret's angle relative to the picture,
        // which does not turn. Aim 5000 on a vehicle heading 904 leaves 4096; with a default
        // orientation of 0 the button is set to 0.75.
        if (properties->TestMountFlag(VehicleWeaponMountPointProperties::kIsIndependentTurret)) {
            heading -= vehicle->GetOrientation()[2];
        }
        heading += properties->defaultOrientation[2];
        button->SetRotation(TurretRotation(heading));
    });
}

void HUDVehicleIcon::SetProgress(float fraction) {
    if (mProgress != nullptr) {
        mProgress->SetProgress(fraction);
    }
}

void HUDVehicleIcon::StopShieldFlash() {
    if (!mShieldFlash) {
        return;
    }
    // Cancelled in mid-fade, the ring could be left nearly transparent, so its opacity is set back
    // explicitly. The reference is dropped even without a ring, which is what ends
    // IsShieldFlashing.
    if (mShield != nullptr) {
        mContext.uiManager.CancelEffector(mShieldFlash.Get(), mShield);
        mShield->SetOpacity(FILE_LOCAL::kShieldOpacity);
        mShield->SetThickness(mMaxThickness);
    }
    mShieldFlash.Reset(nullptr);
}

// Needs a non-null mShield, which its callers test first. The ring shows only while active and not
// suppressed, and hiding it also ends a flash.
void HUDVehicleIcon::ShowShieldRing() {
    const bool shown = (mFlags & kShieldActive) != 0 && (mFlags & kShieldSuppressed) == 0;
    mShield->SetVisible(shown);
    if (!shown) {
        StopShieldFlash();
    }
}

void HUDVehicleIcon::SetShieldLevel(float level) {
    if (mShield == nullptr) {
        return;
    }
    // Never thinner than 1: with a full thickness of 50, level 0.5 gives 25, while 0.01 would give
    // 0.5 and is raised to 1.
    mShield->SetThickness(std::max(1.0f, level * mMaxThickness));
    if (level <= 0.0f) {
        if ((mFlags & kShieldActive) != 0) {
            mFlags &= ~kShieldActive;
            mShield->SetVisible(false);
            StopShieldFlash();
        }
        return;
    }
    // Any level above zero makes the shield active again, but ShowShieldRing still keeps a
    // suppressed ring hidden.
    if ((mFlags & kShieldActive) == 0) {
        mFlags |= kShieldActive;
        ShowShieldRing();
    }
    // The test for a running flash keeps repeated low levels from starting a second effector,
    // which would overwrite the only reference StopShieldFlash can cancel. A level of exactly 0.25
    // does not flash.
    if (level < FILE_LOCAL::kFlashLevel && !mShieldFlash) {
        // After its corrections: 0 to 0.8 at 0.5 a second.
        mShieldFlash = MakeUIRef<InfiniteOpacityEffector>(0.0f, 0.8f, 2.0f, 0.5f, false);
        mContext.uiManager.ExecuteEffector(mShieldFlash.Get(), mShield);
    } else if (level >= FILE_LOCAL::kFlashLevel && mShieldFlash) {
        StopShieldFlash();
    }
}

// The early return for an unchanged state is what makes the toggle below correct: past it,
// flipping the bit always yields `on`.
void HUDVehicleIcon::SetShieldActive(bool on) {
    if (mShield == nullptr || ((mFlags & kShieldActive) != 0) == on) {
        return;
    }
    mFlags ^= kShieldActive;
    ShowShieldRing();
}

// Leaves the active bit alone, so lifting the suppression brings the ring back only if the shield
// is still active.
void HUDVehicleIcon::SetShieldSuppressed(bool on) {
    if (mShield == nullptr || ((mFlags & kShieldSuppressed) != 0) == on) {
        return;
    }
    mFlags ^= kShieldSuppressed;
    ShowShieldRing();
}

// This and the component setters below take effect only while a battle frame's picture is up,
// since only ColourFrameComponents fills their pointers and Reset clears them.
void HUDVehicleIcon::SetSensorsState(int32_t state) {
    FILE_LOCAL::Colour(mSensors, state);
}

void HUDVehicleIcon::SetMovementServosState(int32_t state) {
    FILE_LOCAL::Colour(mMovementServos, state);
}

void HUDVehicleIcon::SetFlightPackState(int32_t state) {
    FILE_LOCAL::Colour(mFlightPack, state);
}

void HUDVehicleIcon::SetShieldGeneratorState(int32_t state) {
    FILE_LOCAL::Colour(mShieldGenerator, state);
}

void HUDVehicleIcon::SetGunnerWeaponState(int32_t state) {
    FILE_LOCAL::Colour(mGunnerA, state);
}

void HUDVehicleIcon::SetArmWeaponState(bool left, int32_t state) {
    FILE_LOCAL::Colour(left ? mLeftWeapon : mRightWeapon, state);
}

void HUDVehicleIcon::UpdateDirectionNeedle(const GameObject* player) {
    if (mIconPage == nullptr || mDirectionIndicator == nullptr ||
        mDirectionIndicator->mPage == nullptr || !mDirectionIndicator->mPage->IsVisible() ||
        mDirectionIndicator->mNeedle == nullptr || (mFlags & kShowDirectionIndicator) == 0 ||
        player == nullptr) {
        return;
    }
    // The vehicle is taken from the player's parent on each call, so the needle stops following as
    // soon as the player is no longer a child of a vehicle.
    const GameObject* vehicle = player->GetParent();
    if (vehicle == nullptr || !vehicle->IsKindOf(ObjectClassId::Vehicle)) {
        return;
    }
    mDirectionIndicator->mNeedle->SetRotation(
        NeedleRotation(player->GetOrientation()[2], vehicle->GetOrientation()[2]));
}

void HUDVehicleIcon::ToggleDirectionIndicator() {
    mFlags ^= kShowDirectionIndicator;
    if (!IsPersistent()) {
        // Turning the flag on writes the layout at once.
        SetPersistent(true);
    }
    // Without a picture only the flag changes, and the next SetVehicle reads it.
    if (mDirectionIndicator != nullptr && mIconPage != nullptr) {
        mDirectionIndicator->SetShown((mFlags & kShowDirectionIndicator) != 0);
    }
}
