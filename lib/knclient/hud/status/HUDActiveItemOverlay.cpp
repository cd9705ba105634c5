/*
 * Connects the active item strip to its widgets, to the player's avatar and to the HUD windows
 * around it. AttachWidget finds the widgets and builds the item boxes, and DetachWidget undoes
 * this while keeping the state flags and counters. Game object notices arrive in OnMessage: a new
 * player avatar goes through SetAvatar, which moves the subscriptions over and redraws the strip,
 * while later notices update just the boxes concerned. Clicks, drags and the mail alert change
 * flags or widgets and then ask for a new layout, with LayoutDirty making sure it isn't skipped.
 * Subscriptions are added and removed by the same methods, so the avatar must be cleared before
 * its pointer is replaced.
 */
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/game/objects/SoldierKitPort.h"

#include <algorithm>
#include <iterator>

#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/status/ActiveItemSlot.h"
#include "knclient/hud/status/HUDStatusOverlay.h"
#include "knclient/hud/status/HUDVehicleIcon.h"
#include "knclient/hud/status/HUDVehicleStatus.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/hud/windows/HUDShortcutsOverlay.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The avatar's notices the strip follows, in subscription order.
constexpr uint32_t kAvatarCodes[] = {GameObject_Deleting,     GameObject_ChildAdded,
                                     GameObject_SlotChanged,  GameObject_ChildMoved,
                                     GameObject_ChildRemoved, Avatar_CertificationChanged};

// One item box: the widget's name on the inventory page, the avatar slot whose weapon it stands
// for, or -1 for none, and the action number passed on to the box.
struct SlotRow {
    const char* name;
    int32_t holster;
    int32_t action;
};
// AttachWidget builds box i from row i, so the rows must keep the order of SlotName. The second
// box has holster 2 and the third holster 1; UpdateHighlight matches a weapon's slot index against
// this column.
constexpr SlotRow kSlotRows[HUDActiveItemOverlay::kSlotCount] = {
    {"Slot1", 0, 35},     {"Slot2", 2, 37},        {"Slot3", 1, 34},      {"Slot4", 3, 36},
    {"SlotKnife", 4, 38}, {"SlotVehicle", -1, 38}, {"SlotBFM1", -1, 155}, {"SlotBFM2", -1, 156},
};

// A holstered ancient weapon's box by holster index.
constexpr HUDActiveItemOverlay::SlotName kHolsterSlots[] = {
    HUDActiveItemOverlay::kSlot1, HUDActiveItemOverlay::kSlot3, HUDActiveItemOverlay::kSlot2,
    HUDActiveItemOverlay::kSlot4, HUDActiveItemOverlay::kSlotKnife};

// The cast relies on the type id and T naming the same widget class, so the two must agree in each
// call. A null page gives null, so a missing page leaves the widgets below it null too.
template <class T>
T* Find(UIPage* page, const char* path, int32_t type) {
    return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type)) : nullptr;
}

void Show(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

void Listen(UIWidget* widget, UIEventCallback* callback, bool on) {
    if (widget == nullptr) {
        return;
    }
    // Checked before adding, so attaching to the same widget again doesn't register the strip
    // twice and deliver each click twice.
    if (on && !widget->HasCallback(callback)) {
        widget->AddCallback(callback);
    } else if (!on) {
        widget->RemoveCallback(callback);
    }
}

bool IsAncientWeapon(const GameObject* object) {
    const auto* weapon = As<const Weapon>(object);
    return weapon != nullptr && weapon->IsAncientTechnology();
}

// The child a child notice names; a notice without one (a plain code) names
// none.
GameObject* ChildOf(GameObjectMessage& message) {
    if (auto* added = dynamic_cast<GameObjectChildAddedMessage*>(&message)) {
        return added->mChild;
    }
    auto* removed = dynamic_cast<GameObjectChildRemovedMessage*>(&message);
    return removed != nullptr ? removed->mChild : nullptr;
}

// Null for anything that is no weapon and for a weapon without an ammo box, so callers test the
// result.
GameObject* AmmoChild(GameObject* weapon) {
    auto* typed = As<Weapon>(weapon);
    return typed != nullptr ? typed->GetAmmoBox() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// There may be no object manager yet. The flag then stays unset, and FollowPlayerAvatar can
// subscribe later.
HUDActiveItemOverlay::HUDActiveItemOverlay(const ClientContext& context) : mContext(context) {
    if (GameObjectManager* objects = HUDView::SessionObjects()) {
        mFollowingCode = objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
}

// Makes up for a constructor that ran before the object manager existed. Once the strip follows
// the code, further calls do nothing.
void HUDActiveItemOverlay::FollowPlayerAvatar() {
    GameObjectManager* objects = mFollowingCode ? nullptr : HUDView::SessionObjects();
    if (objects == nullptr) {
        return;
    }
    mFollowingCode = objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    // His change notice went by before the strip followed it.
    const SessionFace* game = HUDSession();
    auto* avatar = game != nullptr ? As<Avatar>(game->GetPlayerObject()) : nullptr;
    // An avatar the strip already has is left alone. Otherwise the steps are those OnMessage takes
    // for Game_PlayerAvatarChanged, and a change to one belongs in the other.
    if (mFollowingCode && avatar != nullptr && mAvatar == nullptr) {
        SetAvatar(avatar);
        RefreshAmmoCounts();
        RefreshReserveAmmo();
        RefreshAmmoIcons();
        RefreshFireModeColors();
        UpdateHolsterTexts();
    }
}

// Stops following the player's avatar first, then detaches the widgets. The last ClearAvatar
// serves a strip that has no widget but still watches an avatar; after a detach it finds none and
// does nothing.
HUDActiveItemOverlay::~HUDActiveItemOverlay() {
    if (mFollowingCode) {
        if (GameObjectManager* objects = HUDView::SessionObjects()) {
            objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
        }
    }
    if (GetWidget() != nullptr) {
        HUDActiveItemOverlay::DetachWidget();
    }
    ClearAvatar();
}

HUD* HUDActiveItemOverlay::FindHud() {
    return GameHudOf(GetHUD());
}

// Accepts a widget that is not a page and still returns true, but the strip then has no page and
// most methods do nothing. Otherwise the widgets are looked up from the outside in, because each
// search starts from a page found earlier.
bool HUDActiveItemOverlay::AttachWidget(UIWidget* widget) {
    using FILE_LOCAL::Find;
    SetStateFlag(LayoutDirty, true);
    mPage =
        widget != nullptr && widget->IsA(UITypeId::Page) ? static_cast<UIPage*>(widget) : nullptr;
    if (mPage == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    mPage->SetVisible(true);
    FILE_LOCAL::Listen(mPage, this, true);
    mMain = Find<UIPage>(mPage, "Main", UITypeId::Page);
    FILE_LOCAL::Show(mMain, true);
    mToggleVehicleIcon = Find<UICheckbox>(mMain, "ToggleVehicleIcon", UITypeId::Checkbox);
    FILE_LOCAL::Listen(mToggleVehicleIcon, this, true);
    FILE_LOCAL::Show(mToggleVehicleIcon, false);
    HUD* hud = FindHud();
    // The neighbouring windows are asked for once, here. One that the HUD doesn't have yet stays
    // unknown to the strip until the next attach.
    if (hud != nullptr) {
        mVehicleIcon = hud->GetWindowAs<HUDVehicleIcon>(HUDRole::kVehicleIcons);
        mVehicleStatusWindow = hud->GetWindowAs<HUDVehicleStatus>(HUDRole::kDetailedDamageDisplay);
        mShortcuts = hud->GetWindowAs<HUDShortcutsOverlay>(HUDRole::kShortcutPage);
        mStatusWindow = hud->GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    }
    mVehicleStatusPage = Find<UIPage>(mPage, "VehicleStatus", UITypeId::Page);
    mVehicleStatusBar = Find<UIProgressbar>(mVehicleStatusPage, "Status", UITypeId::Progressbar);
    mVehicleShieldPage = Find<UIPage>(mPage, "VehicleShield", UITypeId::Page);
    mVehicleShieldBar = Find<UIProgressbar>(mVehicleShieldPage, "Status", UITypeId::Progressbar);
    mVehiclePage = Find<UIPage>(mPage, "Vehicle", UITypeId::Page);
    mSpeedometer = Find<UIPage>(mVehiclePage, "Speedometer", UITypeId::Page);
    mSpeedText = Find<UIText>(mSpeedometer, "Speed", UITypeId::Text);
    mForwardIndicator = Find<UIImage>(mSpeedometer, "ForwardIndicator", UITypeId::Image);
    mReverseIndicator = Find<UIImage>(mSpeedometer, "ReverseIndicator", UITypeId::Image);
    mCruiseMarker = Find<UIImage>(mSpeedometer, "CruiseMarker", UITypeId::Image);
    mStatusPage = Find<UIPage>(mVehiclePage, "StatusPage", UITypeId::Page);
    mAfterburnerBar = Find<UIProgressbar>(mStatusPage, "AfterburnerBar", UITypeId::Progressbar);
    mAfterburnerLabel = Find<UIText>(mStatusPage, "AfterburnerLabel", UITypeId::Text);
    mFlightCapacitorBar =
        Find<UIProgressbar>(mStatusPage, "FrameFlightCapacitorBar", UITypeId::Progressbar);
    mFlightCapacitorLabel = Find<UIText>(mStatusPage, "FrameFlightCapacitorLabel", UITypeId::Text);
    mResourceBar = Find<UIProgressbar>(mStatusPage, "Resource", UITypeId::Progressbar);
    mResourceLabel = Find<UIText>(mStatusPage, "ResourceLabel", UITypeId::Text);
    mStatusBar = Find<UIProgressbar>(mStatusPage, "Status", UITypeId::Progressbar);
    mStatusLabel = Find<UIText>(mStatusPage, "StatusLabel", UITypeId::Text);
    mVehicleCapacitorBar =
        Find<UIProgressbar>(mStatusPage, "VehicleCapacitorBar", UITypeId::Progressbar);
    mVehicleCapacitorLabel = Find<UIText>(mStatusPage, "VehicleCapacitorLabel", UITypeId::Text);
    // The altimeter is a sibling window of the strip.
    auto* parent = As<UIPage>(mPage->GetParent());
    mAltimeter = Find<UIPage>(parent, "Altimeter", UITypeId::Page);
    mAltimeterMarker = Find<UIImage>(mAltimeter, "Marker", UITypeId::Image);
    mInventoryPage = Find<UIPage>(mPage, "InventoryPage", UITypeId::Page);
    mHeavyPage = Find<UIPage>(mPage, "HeavyPage", UITypeId::Page);
    mHeavyArmorBar = Find<UIProgressbar>(mHeavyPage, "Armor", UITypeId::Progressbar);
    mStealthPage = Find<UIPage>(mPage, "StealthPage", UITypeId::Page);
    mStealthProgress = Find<UIProgressbar>(mStealthPage, "Progress", UITypeId::Progressbar);
    mStealthImage = Find<UIImage>(mStealthPage, "Image", UITypeId::Image);
    // These start hidden; the display mode pass shows the ones the avatar's situation calls for.
    for (UIWidget* page :
         {static_cast<UIWidget*>(mVehicleStatusPage), static_cast<UIWidget*>(mVehicleShieldPage),
          static_cast<UIWidget*>(mVehiclePage), static_cast<UIWidget*>(mStealthPage),
          static_cast<UIWidget*>(mAltimeter), static_cast<UIWidget*>(mHeavyPage),
          static_cast<UIWidget*>(mInventoryPage)}) {
        FILE_LOCAL::Show(page, false);
    }
    FILE_LOCAL::Show(mStealthProgress, true);
    FILE_LOCAL::Show(mSpeedometer, true);
    // The boxes are built anew on each attach, because they are bound to widgets of this inventory
    // page. An old box is reset before it is replaced.
    for (int32_t i = 0; i < kSlotCount; ++i) {
        auto& slot = mSlots[static_cast<size_t>(i)];
        if (slot != nullptr) {
            slot->Reset();
        }
        slot = std::make_unique<ActiveItemSlot>(mContext, hud);
        const FILE_LOCAL::SlotRow& row = FILE_LOCAL::kSlotRows[i];
        (void)slot->Attach(mInventoryPage, row.name, row.holster, row.action);
    }
    // These point into mSlots, whose boxes have just been replaced, so the old values must not be
    // used again.
    mSelectedSlot = mSecondSelectedSlot = nullptr;
    mControl = Find<UIPage>(mPage, "Control", UITypeId::Page);
    mManagementButton = Find<UIButton>(mControl, "Management", UITypeId::Button);
    mLookingForSquad = Find<UICheckbox>(mControl, "LFSCheckbox", UITypeId::Checkbox);
    FILE_LOCAL::Listen(mManagementButton, this, true);
    FILE_LOCAL::Listen(mLookingForSquad, this, true);
    FILE_LOCAL::Show(mControl, true);
    mMailAlert = Find<UIPage>(mPage, "MailAlert", UITypeId::Page);
    mMailAlertButton = Find<UIButton>(mMailAlert, "Button", UITypeId::Button);
    FILE_LOCAL::Listen(mMailAlertButton, this, true);
    FILE_LOCAL::Show(mMailAlert, false);
    SetFlag(kWholeScreenBounds | kKeepPlacementOnShow, true);
    (void)LoadLayout();
    SetFlag(kActivateOnHover, true);
    SetFlag(kHideOnCancelKey, false);
    return true;
}

// Saves and unhooks while the widgets are still there, lets the base class detach, and only then
// drops the pointers. The layout has to be saved before the checkbox pointer goes, since without
// it IsVehicleIconEnabled answers true whatever the player chose.
void HUDActiveItemOverlay::DetachWidget() {
    CancelBlinking();
    (void)SaveLayout();
    if (mPage != nullptr) {
        mPage->SetVisible(false);
        FILE_LOCAL::Listen(mPage, this, false);
    }
    ClearAvatar();
    // The casts give the braced list a single element type, which the loop needs because the
    // members are of different widget classes.
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mToggleVehicleIcon), static_cast<UIWidget*>(mVehicleStatusBar),
          static_cast<UIWidget*>(mVehicleShieldBar), static_cast<UIWidget*>(mManagementButton),
          static_cast<UIWidget*>(mLookingForSquad), static_cast<UIWidget*>(mMailAlertButton)}) {
        FILE_LOCAL::Listen(widget, this, false);
    }
    // Cleared before the flags are copied below, so the shield page is the one thing that doesn't
    // carry over to the next attach.
    SetStateFlag(ShieldShown, false);
    for (auto& slot : mSlots) {
        if (slot != nullptr) {
            slot->Reset();
        }
        slot.reset();
    }
    mSelectedSlot = mSecondSelectedSlot = nullptr;
    // Copied before the base class detaches and written back at the end, so they come out
    // unchanged. The following flag has to survive: the destructor uses it to decide whether there
    // is an observer to remove.
    const uint32_t kept = mState;
    const int32_t mode = mMode;
    const int32_t refreshes = mRefreshes;
    const int32_t slotRefreshes = mSlotRefreshes;
    const bool following = mFollowingCode;
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
    // Every widget and window pointer goes; the state flags and counters stay.
    mPage = mMain = nullptr;
    mVehicleIcon = nullptr;
    mToggleVehicleIcon = nullptr;
    mVehicleStatusWindow = nullptr;
    mVehicleStatusPage = mVehicleShieldPage = mVehiclePage = mSpeedometer = nullptr;
    mVehicleStatusBar = mVehicleShieldBar = nullptr;
    mSpeedText = nullptr;
    mForwardIndicator = mReverseIndicator = mCruiseMarker = nullptr;
    mStatusPage = nullptr;
    mAfterburnerBar = mFlightCapacitorBar = mResourceBar = mStatusBar = nullptr;
    mVehicleCapacitorBar = nullptr;
    mAfterburnerLabel = mFlightCapacitorLabel = mResourceLabel = mStatusLabel = nullptr;
    mVehicleCapacitorLabel = nullptr;
    mAltimeter = nullptr;
    mAltimeterMarker = nullptr;
    mInventoryPage = mHeavyPage = mStealthPage = mControl = mMailAlert = nullptr;
    mHeavyArmorBar = mStealthProgress = nullptr;
    mStealthImage = nullptr;
    mManagementButton = mMailAlertButton = nullptr;
    mLookingForSquad = nullptr;
    mShortcuts = nullptr;
    mStatusWindow = nullptr;
    mState = kept;
    mMode = mode;
    mRefreshes = refreshes;
    mSlotRefreshes = slotRefreshes;
    mFollowingCode = following;
}

// The vehicle icon is on when the file says nothing, while the bar's side falls back to its
// present value. The side is only recorded here; PlaceWindow is what moves the strip.
bool HUDActiveItemOverlay::LoadWindowSettings(const char* section, const IniFile& file) {
    const bool iconOn = file.ReadBool(section, "vehicleicon", true);
    SetStateFlag(LayoutDirty, true);
    if (mToggleVehicleIcon != nullptr) {
        mToggleVehicleIcon->SetChecked(iconOn);
    }
    if (mVehicleIcon != nullptr) {
        (void)mVehicleIcon->SetVisible(iconOn);
    }
    if (KorvaneUIHud* hud = GetHUD()) {
        hud->CaptureMouseCursor();
    }
    UpdateDisplayMode();
    SetStateFlag(BarOnTop, file.ReadBool(section, "bartop", HasState(BarOnTop)));
    return true;
}

// Writes the same two keys that LoadWindowSettings reads, so a renamed key has to change in both.
bool HUDActiveItemOverlay::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteBool(section, "bartop", HasState(BarOnTop));
    (void)file.WriteBool(section, "vehicleicon", IsVehicleIconEnabled());
    return true;
}

// A layout without the checkbox counts as having the icon on.
bool HUDActiveItemOverlay::IsVehicleIconEnabled() const {
    return mToggleVehicleIcon == nullptr || mToggleVehicleIcon->IsChecked();
}

// The exact opposite of IsVehicleIconEnabled. When true, ArrangePages shows the plain status bars
// in place of the icon.
bool HUDActiveItemOverlay::ToggleUnchecked() const {
    return mToggleVehicleIcon != nullptr && !mToggleVehicleIcon->IsChecked();
}

int32_t HUDActiveItemOverlay::GetWidgetHeight() const {
    return mPage != nullptr ? mPage->GetHeight() : 0;
}

// Reacts to a changed screen: the strip is put against its edge again and the pages are spread
// over the new width.
void HUDActiveItemOverlay::OnLayoutRefresh() {
    PlaceWindow();
    if (mAvatar != nullptr && mAvatar->GetParent() == nullptr && mAvatar->GetArmorType() == 1) {
        // The knife box of medium armour depends on the screen's width.
        UpdateSlots();
    }
    // Without this flag SetMode would return at once, because the mode it is given is the current
    // one.
    SetStateFlag(LayoutDirty, true);
    SetMode(mMode);
}

// Hands the page's final rectangle to the handler for a moving widget, which snaps the strip to an
// edge and saves the choice.
void HUDActiveItemOverlay::OnMoveEnd() {
    if (mPage != nullptr) {
        OnWidgetMoving(mPage, UIRect(mPage->GetLocation().x, mPage->GetLocation().y,
                                     mPage->GetLocation().x + mPage->GetWidth(),
                                     mPage->GetLocation().y + mPage->GetHeight()));
    }
}

// The strip can't rest in the middle of the screen. Its midpoint picks the nearer edge,
// PlaceWindow snaps it there, and the side is saved.
void HUDActiveItemOverlay::OnWidgetMoving(UIWidget* widget, const UIRect& rect) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    (void)rect;
    SetStateFlag(LayoutDirty, true);
    const auto* root = As<const UIWidget>(mPage->GetRoot());
    const int32_t rootHeight = root != nullptr ? root->GetHeight() : kDefaultScreen.y;
    // On a screen 768 high, a strip of 60 dropped at 300 has its midpoint at 330, above 384, so it
    // goes to the top. Dropped at 360, its midpoint is 390 and it goes to the bottom.
    SetStateFlag(BarOnTop, mPage->GetLocation().y + mPage->GetHeight() / 2 < rootHeight / 2);
    PlaceWindow();
    if (HUD* hud = FindHud()) {
        // Comes after PlaceWindow, so the HUD lays out its windows around the strip's final place
        // and not the spot where it was dropped.
        hud->UpdateLayout();
    }
    if (!IsPersistent()) {
        SetPersistent(true);
    }
    (void)SaveLayout();
}

// Both buttons act on other windows of the HUD, so without a HUD a press does nothing.
void HUDActiveItemOverlay::OnButtonPressed(UIWidget* button) {
    HUD* hud = FindHud();
    if (button == nullptr || hud == nullptr) {
        return;
    }
    if (button == mManagementButton) {
        if (HUDWindow* management = hud->GetWindow(HUDRole::kSoldierManagement)) {
            if (management->IsVisible()) {
                FILE_LOCAL::Show(management->GetWidget(), false);
            } else {
                (void)management->SetVisible(true);
            }
        }
    } else if (button == mMailAlertButton) {
        // The mail pane opens or closes; opening it ends the alert.
        if (HUDWindow* mail = hud->GetWindow(HUDRole::kMailPane)) {
            const bool open = !mail->IsWidgetVisible();
            (void)mail->SetVisible(open);
            if (open) {
                SetMailAlert(false);
            }
        }
    }
}

void HUDActiveItemOverlay::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (checkbox == mToggleVehicleIcon) {
        SetStateFlag(LayoutDirty, true);
        const bool on = mToggleVehicleIcon->IsChecked();
        // Ticking the box can't bring up an icon window that has no icon page to show.
        if (mVehicleIcon != nullptr) {
            (void)mVehicleIcon->SetVisible(on && mVehicleIcon->GetIconPage() != nullptr);
        }
        if (KorvaneUIHud* hud = GetHUD()) {
            hud->CaptureMouseCursor();
        }
        // The icon and the plain status bars replace each other, so the page widths change and the
        // strip must be laid out again.
        UpdateDisplayMode();
        if (!IsPersistent()) {
            SetPersistent(true);
        }
        (void)SaveLayout();
    } else if (checkbox == mLookingForSquad) {
        // The squad search belongs to the player pane's definition page.
        auto* hud = GameHudOf(GetHUD());
        auto* pane =
            hud != nullptr ? hud->GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane) : nullptr;
        if (pane == nullptr) {
            return;
        }
        // The box has already flipped when this runs, so its state is what the player asks for:
        // unticked stops the search, ticked starts it.
        if (!mLookingForSquad->IsChecked()) {
            (void)pane->StopLookingForSquad(hud->GetPlayerAvatar());
        } else if (!pane->StartLookingForSquad(hud->GetPlayerAvatar())) {
            // The finder said why; the box shows the truth.
            mLookingForSquad->SetChecked(false);
        }
    }
}

// Sets the box from outside, without starting or stopping a search. The label and tooltip are
// refreshed only while there is an avatar.
void HUDActiveItemOverlay::SetLookingForSquad(bool on) {
    if (mLookingForSquad != nullptr) {
        mLookingForSquad->SetChecked(on);
    }
    if (mAvatar == nullptr || mLookingForSquad == nullptr) {
        return;
    }
    // The squad handler's word on who leads, as the chat window's box reads
    // it: both boxes say the same.
    const ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // Without a squad handler the player counts as no leader and gets the ordinary label and
    // tooltip.
    const bool leader = squads != nullptr && squads->IsLocalSquadLeader();
    StringTable& words = mContext.strings;
    mLookingForSquad->SetLocalText(words.Lookup(leader ? "@LFSM" : "@L"));
    std::u16string tip;
    (void)words.ExpandInto(
        leader ? u"@ChatLFSMTooltip^$GA_ToggleLFS/hud~" : u"@ChatLFSTooltip^$GA_ToggleLFS/hud~",
        tip);
    mLookingForSquad->SetTooltip(tip);
}

// --- the mail alert --------------------------------------------------------------

void HUDActiveItemOverlay::SetMailAlert(bool show) {
    // A repeated call with the same state ends here, so it neither raises the experience event
    // again nor restarts the blinking.
    if (mMailAlert == nullptr || mMailAlert->IsVisible() == show) {
        return;
    }
    mMailAlert->SetVisible(show);
    // The alert's width is part of the total in ArrangePages, so showing or hiding it changes the
    // layout.
    UpdateDisplayMode();
    if (!show) {
        CancelBlinking();
        return;
    }
    // With the strip hidden neither the event nor the blinking starts; OnShow begins the blinking
    // once the strip appears. The event also needs an avatar, the blinking does not.
    if (mPage != nullptr && mPage->IsVisible()) {
        ClientObjectHost* objects = ClientObjects();
        if (objects != nullptr && mAvatar != nullptr) {
            objects->SoldierKitOf(*mAvatar).RaiseExperienceEvent("xpe_mail_alert");
        }
        StartBlinking();
    }
}

bool HUDActiveItemOverlay::IsMailAlertShown() const {
    return mMailAlert != nullptr && mMailAlert->IsVisible();
}

// Cancels first, so there is at most one blink event at a time. Without a session or its timer the
// alert is shown but doesn't blink.
void HUDActiveItemOverlay::StartBlinking() {
    CancelBlinking();
    SessionFace* game = HUDSession();
    TimedEventManager* timed = game != nullptr ? game->GetTimedEvents() : nullptr;
    if (timed == nullptr) {
        return;
    }
    // Remembered because the event must be removed from the manager that made it, even if the
    // session has another one by then.
    mBlinkManager = timed;
    mBlinkEvent =
        timed->AddTimedEvent(kBlinkEventId, kBlinkMilliseconds, kBlinkMilliseconds, -1, 0, this);
}

void HUDActiveItemOverlay::CancelBlinking() {
    // A manager that went away detached its events from this list already.
    if (mBlinkEvent != nullptr && mBlinkManager != nullptr &&
        std::find(events.begin(), events.end(), mBlinkEvent) != events.end()) {
        mBlinkManager->RemoveTimedEvent(mBlinkEvent, this);
    }
    // Cleared whether or not the event was still attached, so a second call finds nothing to
    // remove.
    mBlinkEvent = nullptr;
}

// Counts the ticks and switches between two colours by parity: ticks 1 and 3 set the first, tick 2
// the second. The count isn't reset between alerts, so either colour can come first.
bool HUDActiveItemOverlay::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event != nullptr && event->type == kBlinkEventId && mMailAlertButton != nullptr) {
        ++mBlinkCount;
        mMailAlertButton->SetColor(mBlinkCount % 2 != 0 ? UIColor(255, 255, 255, 255)
                                                        : UIColor(255, 0, 0, 255));
    }
    return false;
}

// Picks up an alert that was raised while the strip was hidden, or whose blinking OnHide stopped.
void HUDActiveItemOverlay::OnShow(UIWidget* widget) {
    if (widget != nullptr && widget == mPage && IsMailAlertShown()) {
        StartBlinking();
    }
    HUDWindow::OnShow(widget);
}

// Ends the blinking but leaves the alert itself set, which is how OnShow knows to start it again.
void HUDActiveItemOverlay::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mPage) {
        CancelBlinking();
    }
    HUDWindow::OnHide(widget);
}

// --- the watched avatar ------------------------------------------------------------

void HUDActiveItemOverlay::SubscribeWeapon(GameObject* child, bool on) {
    GameObjectManager* objects = HUDView::SessionObjects();
    // Things the avatar holds that are no weapons need no subscription, so callers can pass
    // whatever lies in a slot.
    if (objects == nullptr || As<Weapon>(child) == nullptr) {
        return;
    }
    for (const uint32_t code : {Weapon_AmmunitionChanged, Weapon_FireModeChanged}) {
        if (on) {
            objects->AddObjectObserver(this, child, code);
        } else {
            objects->RemoveObjectObserver(this, child, code);
        }
    }
    // The notice that an amount has changed comes from the ammo box, not from the weapon, so an
    // ancient weapon's box is watched as well. This feeds the recharge case in OnMessage.
    GameObject* ammo = FILE_LOCAL::AmmoChild(child);
    if (FILE_LOCAL::IsAncientWeapon(child) && ammo != nullptr) {
        if (on) {
            objects->AddObjectObserver(this, ammo, InventoryObject_QuantityChanged);
        } else {
            objects->RemoveObjectObserver(this, ammo, InventoryObject_QuantityChanged);
        }
    }
}

// Adds or removes the whole set of subscriptions: the weapons in the avatar's slots first, then
// the avatar's own notices. One method does both, so what was added is also what gets removed.
void HUDActiveItemOverlay::Subscribe(Avatar* avatar, bool on) {
    GameObjectManager* objects = HUDView::SessionObjects();
    if (objects == nullptr || avatar == nullptr) {
        return;
    }
    for (uint32_t slot = 0; slot < avatar->GetSlotCount(); ++slot) {
        SubscribeWeapon(avatar->GetSlotObject(slot), on);
    }
    for (const uint32_t code : FILE_LOCAL::kAvatarCodes) {
        if (on) {
            objects->AddObjectObserver(this, avatar, code);
        } else {
            objects->RemoveObjectObserver(this, avatar, code);
        }
    }
}

// Unsubscribes while the pointer is still known. Calling it again is harmless, because Subscribe
// returns early for a null avatar.
void HUDActiveItemOverlay::ClearAvatar() {
    Subscribe(mAvatar, false);
    mAvatar = nullptr;
}

// Also takes null, which leaves the strip watching nobody. The old avatar goes first, so his
// notices stop, and the new one must be stored before Refresh, which reads mAvatar throughout.
void HUDActiveItemOverlay::SetAvatar(Avatar* avatar) {
    ClearAvatar();
    mAvatar = avatar;
    Subscribe(mAvatar, true);
    SetStateFlag(LayoutDirty, true);
    Refresh();
}

// Updates hidden boxes as well as visible ones; the vehicle box is not in the list.
void HUDActiveItemOverlay::UpdateHolsterTexts() {
    for (const SlotName name : {kSlot1, kSlot2, kSlot3, kSlot4, kSlotKnife, kSlotBFM1, kSlotBFM2}) {
        if (ActiveItemSlot* slot = GetSlot(name)) {
            slot->UpdateHolsterText();
        }
    }
}

void HUDActiveItemOverlay::OnMessage(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            SetAvatar(As<Avatar>(subject));
            RefreshAmmoCounts();
            RefreshReserveAmmo();
            RefreshAmmoIcons();
            RefreshFireModeColors();
            UpdateHolsterTexts();
            break;
        case GameObject_ChildAdded:
        case GameObject_ChildRemoved: {
            // The second test is needed because a notice without a subject would otherwise match a
            // strip without an avatar.
            if (subject != mAvatar || mAvatar == nullptr) {
                break;
            }
            // A weapon that is picked up is watched from now on, and one that is given away is let
            // go.
            SubscribeWeapon(FILE_LOCAL::ChildOf(*message), message->mCode == GameObject_ChildAdded);
            UpdateSlots();
            break;
        }
        case GameObject_ChildMoved:
        case GameObject_SlotChanged:
        case Avatar_CertificationChanged:
            // The children are the same as before, only in other places, so the boxes are redrawn
            // and the subscriptions stay.
            if (subject == mAvatar && mAvatar != nullptr) {
                UpdateSlots();
            }
            break;
        case GameObject_Deleting:
            if (subject == mAvatar && mAvatar != nullptr) {
                // The avatar is about to go, so the pointer and the subscriptions are dropped at
                // once. The strip isn't redrawn here.
                ClearAvatar();
            }
            break;
        // Reacts only when the ammo of a holstered ancient weapon has gone up: from 40 to 41
        // updates its box, from 41 to 40 does not. The weapon in hand is left out.
        case InventoryObject_QuantityChanged: {
            const auto* quantity = dynamic_cast<InventoryObjectQuantityChangedMessage*>(message);
            auto* ammo = As<InventoryObject>(subject);
            GameObject* weapon = ammo != nullptr ? ammo->GetParent() : nullptr;
            if (quantity == nullptr || mAvatar == nullptr || weapon == nullptr ||
                !weapon->IsKindOf(ObjectClassId::Weapon) || weapon == mAvatar->GetHeldObject() ||
                !FILE_LOCAL::IsAncientWeapon(weapon) ||
                static_cast<uint32_t>(quantity->mPreviousQuantity) >=
                    static_cast<uint32_t>(ammo->GetQuantity())) {
                break;
            }
            // Holstered ancient weapons recharge; their boxes follow.
            const uint32_t holster = weapon->GetSlotIndex();
            // The weapon must hang on the watched avatar himself, and its slot must have an entry
            // in the table; other slot numbers are ignored.
            if (weapon->GetParent() == mAvatar && holster < std::size(FILE_LOCAL::kHolsterSlots)) {
                if (ActiveItemSlot* slot = GetSlot(FILE_LOCAL::kHolsterSlots[holster])) {
                    slot->Update(mAvatar);
                }
            }
            break;
        }
        // Covers weapons in the holsters. The held one is skipped, and so is a weapon already
        // being destroyed or removed, whose box would be redrawn for something that is leaving.
        case Weapon_FireModeChanged: {
            auto* weapon = As<Weapon>(subject);
            if (weapon == nullptr || mAvatar == nullptr || weapon->GetParent() != mAvatar ||
                weapon == mAvatar->GetHeldObject() ||
                weapon->TestFlag(GameObject::kFlagBeingDestroyed) ||
                weapon->TestFlag(GameObject::kFlagBeingRemoved)) {
                break;
            }
            if (ActiveItemSlot* slot = FindSlotForWeapon(weapon)) {
                slot->Update(mAvatar);
            }
            break;
        }
        case Weapon_AmmunitionChanged:
            // The notice's subject isn't examined: the counts in the visible boxes are all read
            // again, whichever weapon changed.
            RefreshAmmoCounts();
            break;
        case Weapon_ComponentDamageChanged:
            // The message class is checked as well as the code, because the damaged component is
            // known only to this class; a plain notice with the same code is ignored.
            if (const auto* damage = dynamic_cast<ComponentDamageStatusChangedMessage*>(message)) {
                OnWeaponComponentDamage(subject, damage->mComponent);
            }
            break;
        case FrameVehicle_ComponentDamageChanged:
            if (const auto* damage =
                    dynamic_cast<FrameComponentDamageStatusChangedMessage*>(message)) {
                OnFrameComponentDamage(subject, damage->mComponent);
            }
            break;
        default:
            break;
    }
}
