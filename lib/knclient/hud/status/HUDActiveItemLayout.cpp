// The active item strip's display modes and layout: what the watched avatar's
// situation shows, how wide the pages are, how they shrink on a narrow
// screen, how they spread over its width, where the strip sits, and which
// item boxes are shown and highlighted.
#include <algorithm>

#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/squads/SquadList.h"
#include "knclient/hud/status/ActiveItemSlot.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDStatusOverlay.h"
#include "knclient/hud/status/HUDVehicleIcon.h"
#include "knclient/hud/status/HUDVehicleStatus.h"
#include "knclient/hud/windows/HUDShortcutsOverlay.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIPage.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// GetArmorType values that UpdateSlots and UpdateDisplayMode test by name. UpdateSlots handles
// types 0, 3 and 4 by number.
constexpr int32_t kHeavyArmor = 2;
constexpr int32_t kMediumArmor = 1;
// The armour type the boxes assume without an avatar.
constexpr int32_t kNoAvatarArmor = 5;
// Pages are placed this far from the strip's top and from its left edge.
constexpr int32_t kTop = 5;
constexpr int32_t kMargin = 12;
// Medium armour shows its knife box only on screens wider than this.
constexpr int32_t kKnifeScreenWidth = 800;

using S = HUDActiveItemOverlay;

// A null widget counts as hidden, so pages the layout lacks drop out of the sums and positions
// below.
bool Visible(const UIWidget* widget) {
    return widget != nullptr && widget->IsVisible();
}

void Show(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

int32_t Width(const UIWidget* widget) {
    return widget != nullptr ? widget->GetWidth() : 0;
}

// Without a page, or with a root that is no widget, the default screen size stands in, so the
// layout arithmetic has a size to work with.
UIPoint RootSize(const UIWidget* page) {
    const auto* root = page != nullptr ? As<const UIWidget>(page->GetRoot()) : nullptr;
    return root != nullptr ? root->GetSize() : HUDActiveItemOverlay::kDefaultScreen;
}

float ArmorCapacitorMax(const Avatar* avatar) {
    const Armor* armor = avatar != nullptr ? avatar->GetArmor() : nullptr;
    return armor != nullptr ? armor->GetCapacitorMax() : 0.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

// Climbs from the avatar's parent for as long as the next parent is a vehicle, then checks that
// the object reached is a vehicle itself. An avatar in a vehicle that is carried by another gets
// the carrier, so callers that mean his own seat also compare GetParent() with the result. Null on
// foot.
Vehicle* HUDActiveItemOverlay::GetOutermostVehicle() const {
    GameObject* current = mAvatar != nullptr ? mAvatar->GetParent() : nullptr;
    if (current == nullptr) {
        return nullptr;
    }
    while (current->GetParent() != nullptr &&
           current->GetParent()->IsKindOf(ObjectClassId::Vehicle)) {
        current = current->GetParent();
    }
    return current->IsKindOf(ObjectClassId::Vehicle) ? static_cast<Vehicle*>(current) : nullptr;
}

// Callers cast the outermost vehicle to FrameVehicle on the strength of this answer. Without an
// avatar the vehicle is null, so a driverless frame can't match a null avatar.
bool HUDActiveItemOverlay::IsPilotingFrame() const {
    const Vehicle* vehicle = GetOutermostVehicle();
    return vehicle != nullptr && vehicle->IsKindOf(ObjectClassId::FrameVehicle) &&
           vehicle->GetDriver() == mAvatar;
}

// The test for a positive maximum guards the division; when it fails the bar keeps its last value.
// A charge of 25 out of 100 gives 0.25.
void HUDActiveItemOverlay::HeavyArmorBar() {
    const float maximum = FILE_LOCAL::ArmorCapacitorMax(mAvatar);
    if (mAvatar != nullptr && mHeavyArmorBar != nullptr && maximum > 0.0f) {
        mHeavyArmorBar->SetProgress(mAvatar->GetCapacitor() / maximum);
    }
}

// Gathers the avatar's situation in locals, writes it to the state flags and widgets, and last of
// all picks the mode, because ArrangePages reads those flags. ResourceShown is cleared at the
// start, but SlotsShown is not: it keeps its earlier value when there is no living avatar or when
// he sits in a vehicle carried by another.
void HUDActiveItemOverlay::UpdateDisplayMode() {
    SetStateFlag(ResourceShown, false);
    bool special = false;
    bool driving = false;
    bool heavy = false;
    bool inVehicle = false;
    bool afterburner = false;
    bool flight = false;
    bool capacitor = false;
    bool altimeter = false;
    if (mAvatar != nullptr && mAvatar->GetHealth() > 0.0f) {
        Vehicle* vehicle = GetOutermostVehicle();
        if (vehicle == nullptr) {
            SetStateFlag(SlotsShown, true);
            heavy = mAvatar->GetArmorType() == FILE_LOCAL::kHeavyArmor;
        } else {
            inVehicle = true;
            // Fails for a rider whose vehicle is itself carried. He then counts as a passenger,
            // with neither the driving nor the special case applied.
            if (mAvatar->GetParent() == vehicle) {
                const int32_t kind = vehicle->GetVehicleType();
                if (kind == kVehicleAnt) {
                    SetStateFlag(ResourceShown, true);
                    if (mResourceBar != nullptr) {
                        // The level is scaled by a tenth and clamped: 7 fills the bar to 0.7, and
                        // 12 still gives 1.0.
                        mResourceBar->SetProgress(
                            std::clamp(vehicle->GetResourceLevel() * 0.1f, 0.0f, 1.0f));
                    }
                }
                const VehicleAvatarMountPoint* seat = vehicle->GetMountPointOfChild(mAvatar);
                SetStateFlag(SlotsShown, seat != nullptr && seat->GetWeaponMountPointCount() > 0);
                // These two kinds end in mode 0 even for whoever sits in the driver's seat. A drop
                // pod's driver is treated as a passenger.
                if (kind == kVehicleOrbitalShuttle || kind == kVehicleImplantTerminal) {
                    special = true;
                } else if (vehicle->IsChildInDriverSeat(mAvatar) && kind != kVehicleDropPod) {
                    driving = true;
                    VehicleReadout readout;
                    if (vehicle->IsKindOf(ObjectClassId::FlightVehicle)) {
                        ClientObjectHost* objects = ClientObjects();
                        // The order of the tests matters: hasAfterburner is read only once
                        // GetVehicleReadout has reported success. The altimeter doesn't depend on
                        // the readout.
                        afterburner = objects != nullptr &&
                                      objects->VehicleOf(*vehicle).GetVehicleReadout(readout) &&
                                      readout.hasAfterburner;
                        altimeter = true;
                    } else {
                        flight = vehicle->IsKindOf(ObjectClassId::FrameVehicle) &&
                                 static_cast<FrameVehicle*>(vehicle)->TestFrameFlag(
                                     FrameVehicle::kFrameHasFlightPack);
                    }
                    capacitor = vehicle->GetCapacitorMax() > 0.0f;
                }
            }
        }
    }
    UpdateStealth();
    HeavyArmorBar();
    SetStateFlag(AfterburnerShown, afterburner);
    FILE_LOCAL::Show(mAltimeter, altimeter);
    UpdateShield();
    SetStateFlag(FlightCapacitorShown, flight);
    SetStateFlag(CapacitorShown, capacitor);
    // The boxes must be chosen before SetMode runs, because ArrangePages sizes the inventory page
    // from the boxes visible at that time. LayoutDirty then forces a new layout even if the mode
    // stays the same, since the flags may have changed.
    UpdateSlots();
    SetStateFlag(LayoutDirty, true);
    // Mode 3 is driving, 4 and 5 are riding with and without item boxes, 2 is heavy armour on
    // foot, 1 is other armour on foot, and 0 is the rest. A gunner whose seat has a weapon mount
    // gets 4; a passenger without one gets 5.
    int32_t mode = 0;
    if (special) {
        mode = 0;
    } else if (driving) {
        mode = 3;
    } else if (HasState(SlotsShown)) {
        mode = inVehicle ? 4 : heavy ? 2 : 1;
    } else {
        mode = inVehicle ? 5 : heavy ? 2 : 0;
    }
    SetMode(mode);
}

// Runs the layout in three steps: show and measure, shrink if too wide, spread. It does nothing
// when the mode is unchanged and the layout is not dirty, so a caller that wants a new layout for
// the same mode sets LayoutDirty first. Without a page the flag stays set for a later call.
void HUDActiveItemOverlay::SetMode(int32_t mode) {
    if (mPage == nullptr || (mode == mMode && !HasState(LayoutDirty))) {
        return;
    }
    mMode = mode;
    SetStateFlag(LayoutDirty, false);
    int32_t total = ArrangePages(mode);
    const int32_t available = FILE_LOCAL::RootSize(mPage).x;
    if (available < total) {
        total = ShrinkPages(mode, total, available);
    }
    (void)PositionPages(mode, total, available);
}

UIPage* HUDActiveItemOverlay::StatusWindowPage() const {
    return mStatusWindow != nullptr ? As<UIPage>(mStatusWindow->GetWidget()) : nullptr;
}

UIPage* HUDActiveItemOverlay::ShortcutsPage() const {
    return mShortcuts != nullptr ? As<UIPage>(mShortcuts->GetWidget()) : nullptr;
}

// Shows the pages that the mode and flags call for and returns the sum of their widths. It tells
// apart only mode 3, modes 4 and 5, and the rest. Pages that ShrinkPages may have narrowed go back
// to their maximum size here, and ShrinkPages counts on that when it works out how much it saved.
int32_t HUDActiveItemOverlay::ArrangePages(int32_t mode) {
    using FILE_LOCAL::Show;
    using FILE_LOCAL::Visible;
    using FILE_LOCAL::Width;
    (void)UpdateVehicleIcon();
    // Starts with a small allowance of 4, which a shown checkbox replaces by its own width plus 4:
    // a width of 30 gives 34.
    int32_t total = 4;
    if (mToggleVehicleIcon != nullptr) {
        const bool shown = mode >= 3 && mode <= 5;
        mToggleVehicleIcon->SetVisible(shown);
        if (shown) {
            total = mToggleVehicleIcon->GetWidth() + 4;
        }
    }
    Show(mVehiclePage, mode == 3);
    if (Visible(mVehiclePage)) {
        if (mStatusPage != nullptr) {
            // The plain health bar stands in for the vehicle icon, so it shows when the player has
            // switched the icon off.
            const bool status = ToggleUnchecked();
            Show(mAfterburnerBar, HasState(AfterburnerShown));
            Show(mAfterburnerLabel, HasState(AfterburnerShown));
            Show(mResourceBar, HasState(ResourceShown));
            Show(mResourceLabel, HasState(ResourceShown));
            Show(mFlightCapacitorBar, HasState(FlightCapacitorShown));
            Show(mFlightCapacitorLabel, HasState(FlightCapacitorShown));
            Show(mVehicleCapacitorBar, HasState(CapacitorShown));
            Show(mVehicleCapacitorLabel, HasState(CapacitorShown));
            Show(mStatusBar, status);
            Show(mStatusLabel, status);
            // With no readout to show, the status page goes and the vehicle page falls back to its
            // minimum, the width it needs without that page.
            const int32_t count = (HasState(AfterburnerShown) ? 1 : 0) +
                                  (HasState(ResourceShown) ? 1 : 0) +
                                  (HasState(FlightCapacitorShown) ? 1 : 0) +
                                  (HasState(CapacitorShown) ? 1 : 0) + (status ? 1 : 0);
            mStatusPage->SetVisible(count > 0);
            if (count > 0) {
                mStatusPage->SetSize(mStatusPage->GetMaximumSize());
                mVehiclePage->SetSize(mVehiclePage->GetMaximumSize());
            } else {
                mVehiclePage->SetSize(mVehiclePage->GetMinimumSize());
            }
        }
        total += Width(mVehiclePage);
    }
    Show(mVehicleStatusPage, (mode == 4 || mode == 5) && ToggleUnchecked());
    if (Visible(mVehicleStatusPage)) {
        mVehicleStatusPage->SetSize(mVehicleStatusPage->GetMaximumSize());
        total += Width(mVehicleStatusPage);
    }
    Show(mVehicleShieldPage, HasState(ShieldShown));
    if (Visible(mVehicleShieldPage)) {
        mVehicleShieldPage->SetSize(mVehicleShieldPage->GetMaximumSize());
        total += Width(mVehicleShieldPage);
    }
    // Goes by the armour's capacitor, not its type: a suit with a maximum above zero gets the
    // page.
    Show(mHeavyPage, FILE_LOCAL::ArmorCapacitorMax(mAvatar) != 0.0f);
    if (Visible(mHeavyPage)) {
        total += Width(mHeavyPage);
    }
    // Whether this page shows is not decided here; its width is only added. The mail alert below
    // is handled the same way, with SetMailAlert deciding.
    if (Visible(mStealthPage)) {
        total += Width(mStealthPage);
    }
    if (mStatusWindow != nullptr) {
        (void)mStatusWindow->SetVisible(true);
        UIPage* page = StatusWindowPage();
        mStatusWindow->SetSizeKeepingAspect(
            page != nullptr ? page->GetMaximumSize() : HUDActiveItemOverlay::kDefaultScreen, false);
        total += Width(page);
    }
    if (mShortcuts != nullptr) {
        (void)mShortcuts->SetVisible(true);
        total += Width(ShortcutsPage());
    }
    Show(mInventoryPage, HasState(SlotsShown));
    if (Visible(mInventoryPage)) {
        // Packs the visible boxes from the left with no holes for hidden ones, then widens the
        // page to fit. With a minimum width of 20 and three boxes of 60, the page becomes 200
        // wide.
        int32_t x = 0;
        for (const auto& slot : mSlots) {
            if (slot != nullptr && slot->IsVisible()) {
                slot->SetLocation(UIPoint(x, 0));
                x += slot->GetSize().x;
            }
        }
        mInventoryPage->SetSize(
            UIPoint(mInventoryPage->GetMinimumSize().x + x, mInventoryPage->GetMinimumSize().y));
        total += Width(mInventoryPage);
    }
    if (Visible(mMailAlert)) {
        total += Width(mMailAlert);
    }
    if (mControl != nullptr) {
        mControl->SetVisible(true);
        total += Width(mControl);
    }
    return total;
}

// Gives up width in a fixed order and stops as soon as the strip fits: the driver's readouts, the
// vehicle status and shield pages, the status window, then the shortcuts. The result can still
// exceed the available width if no shortcut window is shown, and PositionPages then moves nothing.
int32_t HUDActiveItemOverlay::ShrinkPages(int32_t mode, int32_t total, int32_t available) {
    (void)mode;
    using FILE_LOCAL::Visible;
    if (Visible(mVehiclePage) && Visible(mStatusPage)) {
        const int32_t before = mVehiclePage->GetWidth();
        mStatusPage->SetSize(mStatusPage->GetMinimumSize());
        // The vehicle page's minimum leaves out the status page, so the two minimums are added. A
        // page 300 wide with minimums of 40 and 160 ends at 200 and takes 100 off the total.
        mVehiclePage->SetSize(
            UIPoint(mStatusPage->GetMinimumSize().x + mVehiclePage->GetMinimumSize().x,
                    mVehiclePage->GetMinimumSize().y));
        total -= before - mVehiclePage->GetWidth();
        if (total <= available) {
            return total;
        }
    }
    for (UIPage* page : {mVehicleStatusPage, mVehicleShieldPage}) {
        if (Visible(page)) {
            page->SetSize(page->GetMinimumSize());
            // The difference is negative and assumes the page stood at its maximum. A minimum of
            // 80 against a maximum of 120 lowers the total by 40.
            total += page->GetMinimumSize().x - page->GetMaximumSize().x;
            if (total <= available) {
                return total;
            }
        }
    }
    if (mStatusWindow != nullptr && mStatusWindow->IsWidgetVisible()) {
        UIPage* page = StatusWindowPage();
        const UIPoint minimum = page != nullptr ? page->GetMinimumSize() : UIPoint(0, 0);
        const UIPoint maximum = page != nullptr ? page->GetMaximumSize() : kDefaultScreen;
        mStatusWindow->SetSizeKeepingAspect(minimum, false);
        total += minimum.x - maximum.x;
        if (total <= available) {
            return total;
        }
    }
    if (mShortcuts != nullptr && mShortcuts->IsWidgetVisible()) {
        UIPage* page = ShortcutsPage();
        const UIPoint size = page != nullptr ? page->GetSize() : UIPoint(0, 0);
        // The shortcuts absorb whatever excess is left: at 300 wide, with a total of 1100 and 1000
        // available, they shrink to 200. The lower bound keeps the width from going negative.
        mShortcuts->SetSizeKeepingAspect(UIPoint(std::max(0, size.x + available - total), size.y),
                                         false);
        return available;
    }
    return total;
}

// Places the pages from left to right and shares the spare width between them as equal gaps.
// Nothing moves if the total is wider than the screen or if fewer than two pages count. The return
// value is the right end it reached, or the total or the margin in those two cases.
int32_t HUDActiveItemOverlay::PositionPages(int32_t mode, int32_t total, int32_t available) {
    (void)mode;
    using FILE_LOCAL::kMargin;
    using FILE_LOCAL::kTop;
    using FILE_LOCAL::Visible;
    if (available - total < 0) {
        return total;
    }
    const bool statusShown = mStatusWindow != nullptr && mStatusWindow->IsWidgetVisible();
    const bool shortcutsShown = mShortcuts != nullptr && mShortcuts->IsWidgetVisible();
    // Counts the pages that share the gaps. The stealth page and the vehicle icon's checkbox are
    // placed below but get no share, so they are left out.
    const int32_t count = (statusShown ? 1 : 0) + (Visible(mVehiclePage) ? 1 : 0) +
                          (Visible(mVehicleStatusPage) ? 1 : 0) +
                          (Visible(mVehicleShieldPage) ? 1 : 0) + (Visible(mHeavyPage) ? 1 : 0) +
                          (shortcutsShown ? 1 : 0) + (Visible(mInventoryPage) ? 1 : 0) +
                          (Visible(mControl) ? 1 : 0);
    if (count < 2) {
        return kMargin;
    }
    // The check above keeps the divisor at 1 or more. With 1000 available, a total of 700 and four
    // pages, each gap is 100; the division drops any remainder.
    const int32_t gap = (available - total) / (count - 1);
    int32_t x = kMargin;
    if (statusShown) {
        UIPage* page = StatusWindowPage();
        if (page != nullptr) {
            page->SetLocation(UIPoint(kMargin, kTop));
        }
        mStatusWindow->CapturePlacement();
        x = FILE_LOCAL::Width(page) + gap + kMargin;
    }
    if (Visible(mStealthPage)) {
        // Takes back the gap just added, so that the stealth page touches the status window. For a
        // window 200 wide and a gap of 100, x goes from 312 back to 212, the window's right edge.
        // The lower bound matters when no status window is shown and x is still the margin.
        x = std::max(0, x - gap);
        mStealthPage->SetLocation(UIPoint(x, kTop));
        x += gap + mStealthPage->GetWidth();
    }
    // Followed by the fixed margin instead of a gap, which keeps the checkbox next to the page
    // after it.
    if (Visible(mToggleVehicleIcon)) {
        mToggleVehicleIcon->SetLocation(UIPoint(x, kTop));
        x += mToggleVehicleIcon->GetWidth() + kMargin;
    }
    for (UIPage* page : {mVehiclePage, mVehicleStatusPage, mVehicleShieldPage, mHeavyPage}) {
        if (Visible(page)) {
            page->SetLocationXY(x, kTop);
            x += gap + page->GetWidth();
        }
    }
    if (shortcutsShown) {
        UIPage* page = ShortcutsPage();
        if (page != nullptr) {
            page->SetLocation(UIPoint(x, kTop));
        }
        mShortcuts->CapturePlacement();
        x += gap + FILE_LOCAL::Width(page);
    }
    if (Visible(mInventoryPage)) {
        mInventoryPage->SetLocation(UIPoint(x, kTop));
        x += gap + mInventoryPage->GetWidth();
    }
    // The control page is not moved here; its width only goes into the result.
    return Visible(mControl) ? x + mControl->GetWidth() : x;
}

// Puts the strip against the top or bottom edge and clears the squad list when that is docked on
// the same side. The starting values describe a missing or hidden list: its height is 0, so both
// formulas give the bare edge.
void HUDActiveItemOverlay::PlaceWindow() {
    if (mPage == nullptr) {
        return;
    }
    const int32_t screenHeight = FILE_LOCAL::RootSize(mPage).y;
    const int32_t height = mPage->GetHeight();
    bool top = true;
    int32_t squadHeight = 0;
    HUD* hud = FindHud();
    const auto* squads =
        hud != nullptr ? hud->GetWindowAs<SquadList>(HUDRole::kSquadList) : nullptr;
    if (squads != nullptr && squads->GetWidget() != nullptr && squads->IsVisible()) {
        top = squads->IsDockedTop();
        squadHeight = squads->GetWidgetHeight();
    }
    int32_t y = 0;
    if (HasState(BarOnTop)) {
        y = top ? squadHeight : 0;
    } else {
        // On a screen 768 high with a strip of 60, a squad list of 100 docked at the bottom gives
        // 608, and one docked at the top gives 708.
        y = top ? screenHeight - height : screenHeight - height - squadHeight;
    }
    mPage->SetLocationXY(0, y);
}

// Hides the boxes, then shows those that fit: by armour type on foot, or by vehicle when the
// avatar sits directly in the outermost one. For someone mounted in any other way no box is shown.
void HUDActiveItemOverlay::UpdateSlots() {
    if (mInventoryPage == nullptr) {
        return;
    }
    const int32_t type = mAvatar != nullptr ? mAvatar->GetArmorType() : FILE_LOCAL::kNoAvatarArmor;
    const bool mounted = mAvatar != nullptr && mAvatar->GetParent() != nullptr;
    for (const auto& slot : mSlots) {
        if (slot != nullptr) {
            slot->SetVisible(false);
        }
    }
    const auto showAndUpdate = [this](SlotName name, bool shown) {
        if (ActiveItemSlot* slot = GetSlot(name)) {
            slot->SetVisible(shown);
            slot->Update(mAvatar);
        }
    };
    if (!mounted) {
        switch (type) {
            case 0:
                for (const SlotName name : {kSlot3, kSlot2, kSlot1, kSlotKnife}) {
                    showAndUpdate(name, true);
                }
                break;
            case FILE_LOCAL::kMediumArmor:
                for (const SlotName name : {kSlot4, kSlot3, kSlot2, kSlot1}) {
                    showAndUpdate(name, true);
                }
                // Strictly wider: at 800 the knife box stays hidden, at 801 it shows.
                // OnLayoutRefresh calls this method again for medium armour because of this test.
                showAndUpdate(kSlotKnife,
                              FILE_LOCAL::RootSize(mPage).x > FILE_LOCAL::kKnifeScreenWidth);
                break;
            case FILE_LOCAL::kHeavyArmor:
                showAndUpdate(kSlot1, true);
                break;
            case 3:
                showAndUpdate(kSlot1, true);
                showAndUpdate(kSlotKnife, true);
                break;
            case 4:
                for (const SlotName name : {kSlot2, kSlot1, kSlotKnife}) {
                    showAndUpdate(name, true);
                }
                break;
            default:
                showAndUpdate(kSlot1, true);
                break;
        }
    } else if (Vehicle* vehicle = GetOutermostVehicle();
               vehicle != nullptr && mAvatar->GetParent() == vehicle) {
        // A frame's pilot gets one box for each arm; other occupants, a frame's passengers
        // included, get the single vehicle box.
        if (IsPilotingFrame()) {
            showAndUpdate(kSlotBFM1, true);
            showAndUpdate(kSlotBFM2, true);
        } else {
            showAndUpdate(kSlotVehicle, true);
        }
    }
    UpdateHighlight();
}

// Drops the old selection first, so a box that loses its weapon also loses its highlight, even
// when there is no avatar any more. Then it finds the weapon in use and selects the matching box,
// or both arm boxes for a frame's pilot.
void HUDActiveItemOverlay::UpdateHighlight() {
    for (ActiveItemSlot** selected : {&mSelectedSlot, &mSecondSelectedSlot}) {
        if (*selected != nullptr) {
            (*selected)->SetHighlighted(false);
            (*selected)->Update(mAvatar);
            *selected = nullptr;
        }
    }
    // A single selected box is lit by default. For a frame these two are replaced by whether each
    // arm's weapon is enabled, so a disabled arm stays selected but unlit.
    bool first = true;
    bool second = false;
    int32_t wanted = -1;
    if (mAvatar == nullptr) {
        return;
    }
    Vehicle* vehicle = GetOutermostVehicle();
    GameObject* weapon = nullptr;
    if (IsPilotingFrame()) {
        weapon = static_cast<FrameVehicle*>(vehicle)->GetArmWeapon(0);
    } else if (HUD* hud = FindHud()) {
        weapon = hud->GetHeldWeapon();
    }
    if (weapon == nullptr && mAvatar->GetParent() == nullptr) {
        // The HUD keeps no held object of its own: the avatar's.
        weapon = mAvatar->GetHeldObject();
    }
    if (weapon != nullptr) {
        if (mAvatar->GetParent() == nullptr) {
            // Compared with the boxes' holster indices below, which don't follow the box numbers:
            // a weapon in slot 1 belongs to kSlot3.
            wanted = static_cast<int32_t>(weapon->GetSlotIndex());
        } else if (vehicle != nullptr && mAvatar->GetParent() == vehicle) {
            if (IsPilotingFrame()) {
                auto* frame = static_cast<FrameVehicle*>(vehicle);
                mSelectedSlot = GetSlot(kSlotBFM1);
                mSecondSelectedSlot = GetSlot(kSlotBFM2);
                const auto* arm0 = As<const Weapon>(frame->GetArmWeapon(0));
                const auto* arm1 = As<const Weapon>(frame->GetArmWeapon(1));
                first = arm0 != nullptr && arm0->IsEnabled();
                second = arm1 != nullptr && arm1->IsEnabled();
            } else {
                mSelectedSlot = GetSlot(kSlotVehicle);
            }
        }
    }
    // In a vehicle wanted is still -1, and the test for zero or more keeps it from matching a box,
    // so the selection made above stands.
    for (const SlotName name : {kSlot1, kSlot2, kSlot3, kSlot4, kSlotKnife}) {
        ActiveItemSlot* slot = GetSlot(name);
        if (slot != nullptr && slot->GetHolsterIndex() == wanted && wanted >= 0) {
            mSelectedSlot = slot;
        }
    }
    if (mSelectedSlot != nullptr) {
        mSelectedSlot->SetHighlighted(first);
        if (first) {
            mSelectedSlot->Update(mAvatar);
        }
    }
    if (mSecondSelectedSlot != nullptr) {
        mSecondSelectedSlot->SetHighlighted(second);
        if (second) {
            mSecondSelectedSlot->Update(mAvatar);
        }
    }
    if (mVehicleStatusWindow != nullptr) {
        mVehicleStatusWindow->UpdateGunnerWeaponIcon(mAvatar);
    }
}

// Finds the box for a weapon the avatar carries or uses in his vehicle, or null. The slot numbers
// map to boxes as in the holster column of kSlotRows and in kHolsterSlots, so the three must
// change together.
ActiveItemSlot* HUDActiveItemOverlay::FindSlotForWeapon(const Weapon* weapon) const {
    if (weapon == nullptr || mAvatar == nullptr) {
        return nullptr;
    }
    if (weapon->GetParent() == mAvatar) {
        switch (weapon->GetSlotIndex()) {
            case 0:
                return GetSlot(kSlot1);
            case 1:
                return GetSlot(kSlot3);
            case 2:
                return GetSlot(kSlot2);
            case 3:
                return GetSlot(kSlot4);
            case 4:
                return GetSlot(kSlotKnife);
            default:
                return nullptr;
        }
    }
    Vehicle* vehicle = GetOutermostVehicle();
    if (vehicle == nullptr || mAvatar->GetParent() != vehicle) {
        return nullptr;
    }
    if (IsPilotingFrame()) {
        // Only the second arm's weapon is compared; for a frame's pilot any other weapon falls to
        // the first arm's box.
        return static_cast<FrameVehicle*>(vehicle)->GetArmWeapon(1) == weapon ? GetSlot(kSlotBFM2)
                                                                              : GetSlot(kSlotBFM1);
    }
    return weapon->GetParent() == vehicle ? GetSlot(kSlotVehicle) : nullptr;
}

// The full pass made for a new avatar. The seat buttons, gunner name and turret headings need a
// vehicle, so they are skipped on foot.
void HUDActiveItemOverlay::Refresh() {
    ++mRefreshes;
    UpdateDisplayMode();
    UpdateAltimeter();
    UpdateSpeedometer();
    UpdateVehicleHealth();
    HeavyArmorBar();
    UpdateSlots();
    (void)UpdateVehicleIcon();
    Vehicle* vehicle = GetOutermostVehicle();
    if (mAvatar != nullptr && mVehicleIcon != nullptr && vehicle != nullptr) {
        mVehicleIcon->UpdateSeatButtons(vehicle, nullptr);
        if (mVehicleStatusWindow != nullptr) {
            mVehicleStatusWindow->UpdateGunnerName(mAvatar);
        }
        mVehicleIcon->UpdateTurretHeadings(vehicle);
    }
    UpdateHolsterTexts();
}

// Takes the update as a member function pointer, so that ammo counts and reserves share one loop.
// The knife box is not in the list, and hidden boxes are passed over.
void HUDActiveItemOverlay::UpdateVisibleSlots(void (ActiveItemSlot::*update)(Avatar*)) {
    if (mAvatar == nullptr) {
        return;
    }
    for (const SlotName name :
         {kSlot1, kSlot2, kSlot3, kSlot4, kSlotVehicle, kSlotBFM1, kSlotBFM2}) {
        ActiveItemSlot* slot = GetSlot(name);
        if (slot != nullptr && slot->IsVisible()) {
            (slot->*update)(mAvatar);
        }
    }
}

void HUDActiveItemOverlay::RefreshAmmoCounts() {
    ++mSlotRefreshes;
    UpdateVisibleSlots(&ActiveItemSlot::UpdateAmmoCount);
    if (mVehicleStatusWindow != nullptr) {
        mVehicleStatusWindow->UpdateAmmoCount(mAvatar);
    }
}

void HUDActiveItemOverlay::RefreshReserveAmmo() {
    ++mSlotRefreshes;
    UpdateVisibleSlots(&ActiveItemSlot::UpdateReserveAmmo);
    if (mVehicleStatusWindow != nullptr) {
        mVehicleStatusWindow->UpdateAmmoReserve(mAvatar);
    }
}

void HUDActiveItemOverlay::RefreshAmmoIcons() {
    ++mSlotRefreshes;
    // Selected boxes are updated whether visible or not, which takes in the vehicle and arm boxes
    // that the loop below leaves out.
    for (ActiveItemSlot* selected : {mSelectedSlot, mSecondSelectedSlot}) {
        if (selected != nullptr) {
            selected->UpdateAmmoIcon(mAvatar);
        }
    }
    for (const SlotName name : {kSlot1, kSlot2, kSlot3, kSlot4}) {
        ActiveItemSlot* slot = GetSlot(name);
        if (slot != nullptr && slot->IsVisible()) {
            slot->UpdateAmmoIcon(mAvatar);
        }
    }
    if (mVehicleStatusWindow != nullptr) {
        mVehicleStatusWindow->UpdateGunnerAmmoIcon(mAvatar);
    }
}

void HUDActiveItemOverlay::RefreshFireModeColors() {
    ++mSlotRefreshes;
    for (ActiveItemSlot* selected : {mSelectedSlot, mSecondSelectedSlot}) {
        if (selected != nullptr) {
            selected->UpdateFireModeColors(mAvatar);
        }
    }
}
