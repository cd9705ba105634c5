// The active item strip's vehicle and suit readouts: speed, altitude,
// vehicle health and shield, resource, the heavy-armour capacitor and the
// stealth meter; and how the strip drives the vehicle icon window and the
// damage list of the detailed damage display, with the frame's damage
// sounds.
#include <algorithm>
#include <cstdio>
#include <string>

#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/status/ActiveItemSlot.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDVehicleIcon.h"
#include "knclient/hud/status/HUDVehicleStatus.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/DamageTokens.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kStealthArmor = 3;
// The weapon components that wreck the weapon, and the frame's components
// in the order the damage list takes them (14 to 16 are weapon parts).
constexpr int32_t kWreckedA = 28;
constexpr int32_t kWreckedB = 30;
// DamageTokenHitLocation(component) gives the list location for these parts.
constexpr int32_t kFrameComponents[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                        13, 17, 18, 19, 20, 21, 22, 23, 24, 25};
// ListFrameDamage walks this array front to back, so its order is the order in which one weapon's
// entries are added: 26 to 35 first, then 14 to 16, then 0 and 1.
constexpr int32_t kWeaponComponents[] = {26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 14, 15, 16, 0, 1};
// Below this forward speed (m/s) a vehicle counts as reversing.
constexpr float kReverseSpeed = -0.5f;

// Takes a null widget without effect, so callers can pass optional widgets straight in.
void Show(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

// The bar keeps its present colour when it is null or when FormatColor cannot turn the colour into
// text.
void SetBarColor(UIProgressbar* bar, const UIColor& colour) {
    std::u16string text;
    if (bar != nullptr && UIUtils::FormatColor(colour, text)) {
        (void)bar->SetProperty("BarBackgroundColor", text);
    }
}

// Widens byte by byte, which suits the ASCII text made by snprintf here; it does not decode UTF-8.
// The step through unsigned char keeps a byte of 0x80 or more from being sign-extended to 0xFFxx.
// The text must not be null.
std::u16string Wide(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != '\0'; ++c) {
        out += static_cast<char16_t>(static_cast<unsigned char>(*c));
    }
    return out;
}

// True as soon as one listed component is damaged; an empty list gives false.
bool AnyDamaged(const FrameVehicle& frame, std::initializer_list<int32_t> components) {
    return std::any_of(components.begin(), components.end(),
                       [&frame](int32_t c) { return frame.IsComponentDamaged(c); });
}

// The outputs are written on both paths. When GetComponentDamage returns false, whatever it left
// in the locals is ignored and the caller gets severity 0 and factor 1; PlayDamageSound stays
// silent for severity 0.
void DamageInfo(const FrameVehicle& frame, int32_t component, uint32_t& severity, float& factor) {
    uint16_t value = 0;
    float modifier = 1.0f;
    bool flag = false;
    const bool known = frame.GetComponentDamage(component, value, modifier, flag);
    severity = known ? value : 0;
    factor = known ? modifier : 1.0f;
}

// A weapon without the damage reports severity 0 and factor 1.
void DamageInfo(const Weapon& weapon, int32_t component, uint32_t& severity, float& factor) {
    uint16_t value = 0;
    float modifier = 1.0f;
    bool flag = false;
    const bool known = weapon.GetComponentDamage(component, value, modifier, flag);
    severity = known ? value : 0;
    factor = known ? modifier : 1.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

// Asks the session anew on each call instead of keeping a pointer. The result is null while there
// is no session, so callers test it before use.
ClientObjectHost* HUDActiveItemOverlay::ClientObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetClientObjects() : nullptr;
}

// Pads the number to three places, so 7 becomes "  7%" and 100 becomes "100%". The buffer also
// holds the longest 32-bit value with its sign, the percent sign and the terminator.
std::u16string HUDActiveItemOverlay::PercentText(int32_t percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", percent);
    return FILE_LOCAL::Wide(text);
}

// Turns metres per second into kilometres per hour and cuts the fraction off instead of rounding:
// 12.4 m/s is 44.64 and reads "44 KPH".
std::u16string HUDActiveItemOverlay::SpeedText(float metresPerSecond) {
    char text[24];
    std::snprintf(text, sizeof text, "%d KPH", static_cast<int32_t>(metresPerSecond * 3.6f));
    return FILE_LOCAL::Wide(text);
}

// Maps altitude to the marker's y: altitude 0 gives the largest y and the full range the smallest.
// With an altimeter of 200, a marker of 20, altitude 250 and range 500, travel is 180, f is 180 -
// 90 = 90, and half the marker's height off that gives 80.
int32_t HUDActiveItemOverlay::AltimeterMarkerY(int32_t altimeterHeight, int32_t markerHeight,
                                               float altitude, float range) {
    const int32_t travel = altimeterHeight - markerHeight;
    float f = static_cast<float>(travel);
    // With range 0 the division is skipped and f stays at travel, the same place as altitude 0.
    if (range != 0.0f) {
        f = static_cast<float>(travel) - static_cast<float>(travel) * (altitude / range);
    }
    const auto y = static_cast<int32_t>(f - static_cast<float>(markerHeight) * 0.5f);
    // The upper limit is applied first and the floor of 0 last. For a marker taller than the
    // altimeter travel is negative, and this order still yields 0, whereas std::clamp requires its
    // low bound not to exceed the high one.
    return std::max(0, std::min(y, travel));
}

// Sorts severity into four bands: 1 to 3, 4, 5 to 6, and 7. Severity 0 and values above 7 give
// null, which PlayDamageSound takes as no sound.
const char* HUDActiveItemOverlay::DamageSoundProperty(uint32_t severity) {
    if (severity >= 1 && severity <= 3) {
        return "component_damage_minor_sound";
    }
    if (severity == 4) {
        return "component_damage_sound";
    }
    if (severity == 5 || severity == 6) {
        return "component_damage_major_sound";
    }
    if (severity == 7) {
        return "component_destroyed_sound";
    }
    return nullptr;
}

// The sounds come from the property record found under the frame's class name, so frames of
// different classes can sound different. Without an object manager or a record nothing plays.
void HUDActiveItemOverlay::PlayDamageSound(GameObject& frame, uint32_t severity) {
    const char* property = DamageSoundProperty(severity);
    ClientGameObjectManager* objects = ClientGameObjectManager::Current();
    ClientFrameVehicleProperties* record =
        objects != nullptr ? objects->GetClientFrameVehicleProperties(frame.GetClassName())
                           : nullptr;
    if (property == nullptr || record == nullptr) {
        return;
    }
    // Must come after the null test above, since a std::string cannot be built from a null
    // pointer. The string also makes the comparisons below go by content and not by address.
    const std::string key = property;
    // The last branch takes whatever the first three names do not match. That is right only while
    // DamageSoundProperty returns four names; a fifth would need its own branch here.
    const StringRef sound =
        key == "component_damage_minor_sound"   ? record->componentDamageMinorSound
        : key == "component_damage_sound"       ? record->componentDamageSound
        : key == "component_damage_major_sound" ? record->componentDamageMajorSound
                                                : record->componentDestroyedSound;
    if (sound.IsNull() || sound.IsEmpty()) {
        return;
    }
    (void)SoundSystem::GetInstance().PlaySound(sound, 1);
}

// Works on the avatar's direct parent, while the altimeter, health and shield readouts use
// GetOutermostVehicle. It does nothing while the speedometer is hidden or the parent is not a
// vehicle.
void HUDActiveItemOverlay::UpdateSpeedometer() {
    GameObject* parent = mAvatar != nullptr ? mAvatar->GetParent() : nullptr;
    if (mSpeedometer == nullptr || !mSpeedometer->IsVisible() || parent == nullptr ||
        !parent->IsKindOf(ObjectClassId::Vehicle)) {
        return;
    }
    auto* vehicle = static_cast<Vehicle*>(parent);
    // The vehicle's own capacitor is the shared vehicle's (no client object
    // needed).
    if (mVehicleCapacitorBar != nullptr && mVehicleCapacitorBar->IsVisible() &&
        vehicle->GetCapacitorMax() > 0.0f) {
        // The test for a maximum above 0 guards this division; otherwise the bar keeps its last
        // value.
        mVehicleCapacitorBar->SetProgress(vehicle->GetCapacitor() / vehicle->GetCapacitorMax());
    }
    // The speeds, the cruise state and the afterburner and flight capacitor fractions come from
    // the client's side of the vehicle, so they depend on this readout being filled.
    VehicleReadout readout;
    ClientObjectHost* objects = ClientObjects();
    if (objects == nullptr || !objects->VehicleOf(*vehicle).GetVehicleReadout(readout)) {
        // Without a readout the text and its three markers are hidden so that no stale speed stays
        // on screen. The casts give the braced list one common element type, which the loop needs.
        for (UIWidget* widget :
             {static_cast<UIWidget*>(mSpeedText), static_cast<UIWidget*>(mForwardIndicator),
              static_cast<UIWidget*>(mReverseIndicator), static_cast<UIWidget*>(mCruiseMarker)}) {
            FILE_LOCAL::Show(widget, false);
        }
        return;
    }
    // The source of the speed depends on the class: flight vehicles and frames take it from the
    // readout, other vehicles use the length of their velocity. Only flight vehicles replace the
    // shared top speed with the readout's.
    float speed = 0.0f;
    float maximum = vehicle->GetMaxForwardSpeed();
    if (vehicle->IsKindOf(ObjectClassId::FlightVehicle)) {
        speed = readout.forwardSpeed;
        maximum = readout.flightMaxSpeed;
    } else if (vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
        speed = readout.frameAverageSpeed;
    } else {
        speed = vehicle->GetVelocity().Length();
    }
    bool reverse = false;
    bool cruising = false;
    if (mSpeedText != nullptr) {
        // A vehicle without a top speed shows 0 rather than a division by 0.
        int32_t percent = maximum != 0.0f ? static_cast<int32_t>(100.0f / maximum * speed) : 0;
        // Direction comes from the readout's forward speed because a velocity's length has no
        // sign. The threshold keeps small backward drift from counting: -0.3 m/s still reads as
        // forward, -0.6 as reverse.
        reverse = readout.forwardSpeed < FILE_LOCAL::kReverseSpeed;
        if (reverse) {
            percent = -percent;
        } else {
            // The cruise state is taken over only when not reversing, so the cruise and reverse
            // markers never show together.
            cruising = readout.cruising;
        }
        // The tooltip shows the percentage of top speed and is rebuilt only when the speed differs
        // from the last one seen; at 10 m/s with a top speed of 25 it is 100 / 25 * 10 = 40. The
        // text below is written on each call.
        if (speed != mLastSpeed) {
            mLastSpeed = speed;
            mSpeedometer->SetTooltip(PercentText(percent));
        }
        mSpeedText->SetLocalText(SpeedText(speed));
        mSpeedText->SetVisible(true);
    }
    // Direction and cruise state are worked out only when the text widget exists, so without it
    // the three markers are hidden and not shown from unset results.
    const bool text = mSpeedText != nullptr;
    FILE_LOCAL::Show(mForwardIndicator, text && !reverse);
    FILE_LOCAL::Show(mReverseIndicator, text && reverse);
    FILE_LOCAL::Show(mCruiseMarker, text && !reverse && cruising);
    // This bar is fed for flight vehicles and the flight capacitor bar below for frames; for
    // another kind of vehicle both keep their value.
    if (mAfterburnerBar != nullptr && mAfterburnerBar->IsVisible() &&
        vehicle->IsKindOf(ObjectClassId::FlightVehicle)) {
        mAfterburnerBar->SetProgress(readout.afterburnerFraction);
    }
    if (mFlightCapacitorBar != nullptr && mFlightCapacitorBar->IsVisible() &&
        vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
        mFlightCapacitorBar->SetProgress(readout.flightCapacitorFraction);
    }
}

// Altitude 0 and range 500 are the fallback when the player is not in a flight vehicle or no
// readout is available; the marker then sits at the foot of its travel.
void HUDActiveItemOverlay::UpdateAltimeter() {
    if (mAltimeter == nullptr || !mAltimeter->IsVisible() || mAvatar == nullptr) {
        return;
    }
    float altitude = 0.0f;
    float range = 500.0f;
    Vehicle* vehicle = GetOutermostVehicle();
    VehicleReadout readout;
    ClientObjectHost* objects = ClientObjects();
    if (vehicle != nullptr && vehicle->IsKindOf(ObjectClassId::FlightVehicle) &&
        objects != nullptr && objects->VehicleOf(*vehicle).GetVehicleReadout(readout)) {
        altitude = vehicle->GetPosition().z;
        range = readout.altimeterRange;
        // The text is formatted again only when the altitude has changed since the last call; the
        // marker is placed each time.
        if (altitude != mLastAltitude) {
            mLastAltitude = altitude;
            char text[32];
            std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(altitude));
            mAltimeter->SetTooltip(FILE_LOCAL::Wide(text));
        }
    }
    if (mAltimeterMarker != nullptr) {
        // Only the height changes; the marker keeps its own x. Both heights are read from the
        // widgets on each call, so a resized altimeter needs no further notice.
        mAltimeterMarker->SetLocationXY(
            mAltimeterMarker->GetLocation().x,
            AltimeterMarkerY(mAltimeter->GetHeight(), mAltimeterMarker->GetHeight(), altitude,
                             range));
    }
}

// The health fraction goes to one widget per call: the vehicle icon if it is visible, else the bar
// of a visible status page, else the strip's own status bar. The ones passed over keep their old
// value.
void HUDActiveItemOverlay::UpdateVehicleHealth() {
    Vehicle* vehicle = GetOutermostVehicle();
    if (mAvatar == nullptr || vehicle == nullptr) {
        return;
    }
    const float maximum = vehicle->GetMaxHealth();
    // A vehicle without a maximum shows no health rather than a division by 0.
    const float fraction = maximum > 0.0f ? vehicle->GetHealth() / maximum : 0.0f;
    if (mVehicleIcon != nullptr && mVehicleIcon->IsVisible()) {
        mVehicleIcon->SetProgress(fraction);
    } else if (mVehicleStatusBar != nullptr && mVehicleStatusPage != nullptr &&
               mVehicleStatusPage->IsVisible()) {
        mVehicleStatusBar->SetProgress(fraction);
    } else if (mStatusBar != nullptr) {
        mStatusBar->SetProgress(fraction);
    }
}

// Finds whether a shield is to be shown, its level and whether it is suppressed, then passes these
// to the bar, the page and the icon. With no vehicle the defaults stand, which hides the page and
// empties the bar.
void HUDActiveItemOverlay::UpdateShield() {
    bool shown = false;
    bool suppressed = false;
    float fraction = 0.0f;
    Vehicle* vehicle =
        mAvatar != nullptr && mAvatar->GetParent() != nullptr ? GetOutermostVehicle() : nullptr;
    if (vehicle != nullptr && vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
        const auto* frame = static_cast<const FrameVehicle*>(vehicle);
        shown = true;
        // A frame's shield is shown even when its maximum is 0, with the level left at 0. The
        // casts avoid integer division: 300 of 400 gives 0.75, not 0.
        if (frame->GetMaxShield() != 0) {
            fraction =
                static_cast<float>(frame->GetShield()) / static_cast<float>(frame->GetMaxShield());
        }
        suppressed = !frame->TestFrameFlag(FrameVehicle::kFrameFlag7);
    } else if (vehicle != nullptr && vehicle->GetShield() != nullptr &&
               vehicle->GetShield()->IsActive()) {
        // Other vehicles need an active shield and a maximum above 0 before the page is shown, and
        // they are never marked as suppressed.
        const float maximum = vehicle->GetRecord().maxShieldStrength;
        if (maximum > 0.0f) {
            shown = true;
            fraction = vehicle->GetShieldStrength() / maximum;
        }
    }
    // Runs only when the shield first appears, so it has to come before the flag is updated below.
    // The bar starts in the on colour; UpdateShieldColor then corrects it for a frame whose flag 7
    // is off and returns early for other vehicles, which keep the on colour.
    if (mVehicleShieldBar != nullptr && shown && !HasState(ShieldShown)) {
        FILE_LOCAL::SetBarColor(mVehicleShieldBar, ShieldOnColor);
        UpdateShieldColor();
    }
    // The old flag must be read before SetStateFlag overwrites it, or no change would ever be
    // seen.
    const bool changed = shown != HasState(ShieldShown);
    SetStateFlag(ShieldShown, shown);
    FILE_LOCAL::Show(mVehicleShieldPage, shown);
    if (mVehicleShieldBar != nullptr) {
        mVehicleShieldBar->SetProgress(fraction);
    }
    if (mVehicleIcon != nullptr) {
        mVehicleIcon->SetShieldLevel(fraction);
        mVehicleIcon->SetShieldSuppressed(suppressed);
    }
    // The layout is worked out again only when the shield appears or disappears, not for each
    // change of strength.
    if (changed) {
        SetStateFlag(LayoutDirty, true);
        UpdateDisplayMode();
    }
}

// Changes the bar and the icon for frames only; for another vehicle, or none, the present colour
// stays.
void HUDActiveItemOverlay::UpdateShieldColor() {
    Vehicle* vehicle = mAvatar != nullptr ? GetOutermostVehicle() : nullptr;
    if (vehicle == nullptr || !vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
        return;
    }
    // The frame's flag 7 is its shield switch.
    const bool on =
        static_cast<const FrameVehicle*>(vehicle)->TestFrameFlag(FrameVehicle::kFrameFlag7);
    FILE_LOCAL::SetBarColor(mVehicleShieldBar, on ? ShieldOnColor : ShieldOffColor);
    if (mVehicleIcon != nullptr) {
        mVehicleIcon->SetShieldSuppressed(!on);
    }
}

// Takes a fraction and limits it to 0 to 1. HandleHudTrigger passes the vehicle's resource level
// times 0.1.
void HUDActiveItemOverlay::SetResourceLevel(float level) {
    if (mResourceBar != nullptr) {
        mResourceBar->SetProgress(std::clamp(level, 0.0f, 1.0f));
    }
}

// The trigger row for Avatar_CapacitorChanged runs this step; the work is done by HeavyArmorBar.
void HUDActiveItemOverlay::UpdateHeavyArmorCapacitor() {
    HeavyArmorBar();
}

// The soldier's armour decides first, then a vehicle may override it. The page is shown for a
// soldier in stealth armour, or for the driver of a vehicle that cloaks by its own means.
void HUDActiveItemOverlay::UpdateStealth() {
    if (mAvatar == nullptr) {
        return;
    }
    bool cloaked = false;
    bool show = false;
    if (mAvatar->GetArmorType() == FILE_LOCAL::kStealthArmor) {
        cloaked = mAvatar->IsCloaked();
        show = true;
    }
    if (Vehicle* vehicle = GetOutermostVehicle()) {
        // A passenger, or the driver of a vehicle that cannot cloak, loses the page even in
        // stealth armour; cloaked keeps the soldier's value.
        if (!vehicle->CanCloak() || vehicle->GetDriver() != mAvatar) {
            show = false;
        } else if (!vehicle->UsesAvatarCloaking()) {
            // The vehicle has its own cloak, so its state replaces the soldier's and the meter
            // goes straight to full or empty. When the vehicle uses the avatar's cloaking, this
            // branch is skipped and the values found above stand.
            cloaked = vehicle->IsCloaked();
            if (mStealthProgress != nullptr) {
                mStealthProgress->SetVisible(true);
                mStealthProgress->SetProgress(cloaked ? 1.0f : 0.0f);
            }
            show = true;
        }
    }
    SetStateFlag(Cloaked, cloaked);
    // An uncloaked state empties the meter. A cloaked soldier's meter is left alone here, since
    // SetStealthProgress drives it.
    if (!cloaked && mStealthProgress != nullptr) {
        mStealthProgress->SetProgress(0.0f);
    }
    FILE_LOCAL::Show(mStealthImage, HasState(Cloaked));
    // The layout is redone only when the page's visibility really changes.
    if (mStealthPage != nullptr && mStealthPage->IsVisible() != show) {
        SetStateFlag(LayoutDirty, true);
        mStealthPage->SetVisible(show);
        UpdateDisplayMode();
    }
}

// Sets the flag and the image and empties the meter when the cloak goes off. It does not fill the
// meter when the cloak goes on; the caller does that with SetStealthProgress.
void HUDActiveItemOverlay::SetCloaked(bool on) {
    SetStateFlag(Cloaked, on);
    if (!on && mStealthProgress != nullptr) {
        mStealthProgress->SetProgress(0.0f);
    }
    FILE_LOCAL::Show(mStealthImage, HasState(Cloaked));
}

// Takes 0 for an empty meter and 1 for a full one, limits other values to that range, and makes
// the meter visible whatever the value.
void HUDActiveItemOverlay::SetStealthProgress(float progress) {
    if (mStealthProgress != nullptr) {
        mStealthProgress->SetVisible(true);
        mStealthProgress->SetProgress(std::clamp(progress, 0.0f, 1.0f));
    }
}

// Returns true only when the icon is enabled and accepts the player's vehicle. With the icon
// disabled the vehicle is still handed over, but the visibility and the damage list are left as
// they are.
bool HUDActiveItemOverlay::UpdateVehicleIcon() {
    bool result = false;
    bool details = false;
    if (mVehicleIcon != nullptr) {
        Vehicle* vehicle = GetOutermostVehicle();
        if (IsVehicleIconEnabled()) {
            // The part states are reset before SetVehicle, so marks made for an earlier vehicle do
            // not carry over.
            mVehicleIcon->SetSensorsState(HUDVehicleIcon::kIntact);
            mVehicleIcon->SetMovementServosState(HUDVehicleIcon::kIntact);
            mVehicleIcon->SetFlightPackState(HUDVehicleIcon::kIntact);
            mVehicleIcon->SetShieldGeneratorState(HUDVehicleIcon::kIntact);
            mVehicleIcon->SetGunnerWeaponState(HUDVehicleIcon::kIntact);
            mVehicleIcon->SetArmWeaponState(true, HUDVehicleIcon::kIntact);
            mVehicleIcon->SetArmWeaponState(false, HUDVehicleIcon::kIntact);
            if (vehicle == nullptr) {
                (void)mVehicleIcon->SetVehicle(nullptr);
                (void)mVehicleIcon->SetVisible(false);
                ListFrameDamage(nullptr);
            } else {
                result = mVehicleIcon->SetVehicle(vehicle);
                // With a shield shown, UpdateShield sends the level and suppression to the icon
                // again; otherwise the icon's shield is switched off.
                if (HasState(ShieldShown)) {
                    UpdateShield();
                } else {
                    mVehicleIcon->SetShieldActive(false);
                }
                (void)mVehicleIcon->SetVisible(result);
                if (vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
                    // The details are offered only for a frame with more than one seat slot.
                    details = vehicle->GetSeatSlotCount() > 1;
                    ListFrameDamage(vehicle);
                }
            }
        } else {
            (void)mVehicleIcon->SetVehicle(vehicle);
        }
    }
    // Reached on every path, so details also go off when there is no icon, no vehicle or the icon
    // is disabled.
    if (mVehicleStatusWindow != nullptr) {
        mVehicleStatusWindow->SetDetailsVisible(details);
    }
    return result;
}

// Rebuilds the list from the current damage instead of patching it. Clearing comes before the
// class test, so null or a vehicle that is not a frame leaves the list empty.
void HUDActiveItemOverlay::ListFrameDamage(Vehicle* vehicle) {
    if (mVehicleStatusWindow == nullptr) {
        return;
    }
    mVehicleStatusWindow->ClearDamageList();
    if (vehicle == nullptr || !vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
        return;
    }
    const auto* frame = static_cast<const FrameVehicle*>(vehicle);
    uint32_t severity = 0;
    float factor = 1.0f;
    if (frame->HasComponentDamage()) {
        for (const int32_t component : FILE_LOCAL::kFrameComponents) {
            if (frame->IsComponentDamaged(component)) {
                FILE_LOCAL::DamageInfo(*frame, component, severity, factor);
                // An entry is named by component and location together. OnFrameComponentDamage
                // removes entries with the same pair, so the two must keep working out the
                // location alike.
                mVehicleStatusWindow->AddDamageEntry(component, DamageTokenHitLocation(component),
                                                     severity, factor);
            }
        }
    }
    // Weapon entries use the arm index as their location. An arm without a weapon, or with an
    // undamaged one, is skipped.
    for (int32_t arm = 0; arm < 3; ++arm) {
        const auto* weapon = As<const Weapon>(frame->GetArmWeapon(arm));
        if (weapon == nullptr || !weapon->HasComponentDamage()) {
            continue;
        }
        for (const int32_t component : FILE_LOCAL::kWeaponComponents) {
            if (weapon->IsComponentDamaged(component)) {
                FILE_LOCAL::DamageInfo(*weapon, component, severity, factor);
                mVehicleStatusWindow->AddDamageEntry(component, arm, severity, factor);
            }
        }
    }
}

// The argument is the child named by a GameObject_ChildRemoved notice, or null when a child was
// added; it is passed on to the seat buttons.
void HUDActiveItemOverlay::RefreshVehicleIcon(GameObject* leaving) {
    Vehicle* vehicle = GetOutermostVehicle();
    if (mAvatar == nullptr || mVehicleIcon == nullptr || vehicle == nullptr) {
        return;
    }
    mVehicleIcon->UpdateSeatButtons(vehicle, leaving);
    if (mVehicleStatusWindow != nullptr) {
        mVehicleStatusWindow->UpdateGunnerName(mAvatar);
    }
}

void HUDActiveItemOverlay::RefreshTurretHeadings() {
    Vehicle* vehicle = GetOutermostVehicle();
    if (mAvatar != nullptr && mVehicleIcon != nullptr && vehicle != nullptr) {
        mVehicleIcon->UpdateTurretHeadings(vehicle);
    }
}

// Adds or removes the list entry for one weapon component, then sets the mark of the arm that
// carries the weapon. Only a weapon whose direct parent is also the avatar's parent is taken.
void HUDActiveItemOverlay::OnWeaponComponentDamage(GameObject* subject, int32_t component) {
    auto* weapon = As<Weapon>(subject);
    GameObject* seat = mAvatar != nullptr ? mAvatar->GetParent() : nullptr;
    if (mVehicleIcon == nullptr || mVehicleStatusWindow == nullptr || weapon == nullptr ||
        seat == nullptr || weapon->GetParent() != seat) {
        return;
    }
    // Stays -1 when the seat is not a frame or the weapon is in none of its three arms. The list
    // still gets its entry under -1, but no arm mark changes and UpdateSlots may still run.
    int32_t arm = -1;
    FrameVehicle* frame =
        seat->IsKindOf(ObjectClassId::FrameVehicle) ? static_cast<FrameVehicle*>(seat) : nullptr;
    for (int32_t i = 0; frame != nullptr && i < 3; ++i) {
        if (frame->GetArmWeapon(i) == weapon) {
            arm = i;
        }
    }
    int32_t state = HUDVehicleIcon::kIntact;
    if (weapon->IsComponentDamaged(component)) {
        uint32_t severity = 0;
        float factor = 1.0f;
        FILE_LOCAL::DamageInfo(*weapon, component, severity, factor);
        mVehicleStatusWindow->AddDamageEntry(component, arm, severity, factor);
        // Component 28 or 30 marks the weapon as destroyed; damage to another component only
        // degrades it.
        state = component == FILE_LOCAL::kWreckedA || component == FILE_LOCAL::kWreckedB
                    ? HUDVehicleIcon::kDestroyed
                    : HUDVehicleIcon::kDegraded;
        if (frame != nullptr) {
            PlayDamageSound(*frame, severity);
        }
    } else {
        // After a repair the mark returns to intact only once the weapon has no damage left; until
        // then it is degraded.
        mVehicleStatusWindow->RemoveDamageEntry(component, arm);
        state = weapon->HasComponentDamage() ? HUDVehicleIcon::kDegraded : HUDVehicleIcon::kIntact;
    }
    // Stands outside the branches above, so the slots are updated both when component 28 is
    // damaged and when it is repaired.
    if (component == FILE_LOCAL::kWreckedA) {
        UpdateSlots();
    }
    if (arm == 0) {
        mVehicleIcon->SetArmWeaponState(true, state);
    } else if (arm == 1) {
        mVehicleIcon->SetArmWeaponState(false, state);
    } else if (arm == 2) {
        mVehicleIcon->SetGunnerWeaponState(state);
    }
}

// Four ranges each drive one mark on the icon: 3 to 8 the flight pack, 9 to 13 the movement
// servos, 17 to 21 the sensors and 22 to 24 the shield generator. Other numbers are dropped before
// the frame is queried.
void HUDActiveItemOverlay::OnFrameComponentDamage(GameObject* subject, int32_t c) {
    auto* frame = As<FrameVehicle>(subject);
    if (mVehicleIcon == nullptr || mVehicleStatusWindow == nullptr || frame == nullptr || c < 3 ||
        c > 24 || (c >= 14 && c <= 16)) {
        return;
    }
    const bool damaged = frame->IsComponentDamaged(c);
    using Icon = HUDVehicleIcon;
    if (c <= 8) {
        // Damage to 5 or 7 marks the pack as destroyed, damage to 3, 4, 6 or 8 as degraded.
        mVehicleIcon->SetFlightPackState(
            damaged
                ? (c == 5 || c == 7 ? Icon::kDestroyed : Icon::kDegraded)
                : (FILE_LOCAL::AnyDamaged(*frame, {3, 4, 6, 8}) ? Icon::kDegraded : Icon::kIntact));
    } else if (c <= 13) {
        // The servos are never marked as destroyed. If 9 and 11 are damaged and 9 is repaired, the
        // mark stays degraded until 11 is repaired too.
        mVehicleIcon->SetMovementServosState(
            damaged || FILE_LOCAL::AnyDamaged(*frame, {9, 10, 11, 12, 13}) ? Icon::kDegraded
                                                                           : Icon::kIntact);
    } else if (c <= 21) {
        mVehicleIcon->SetSensorsState(
            damaged || FILE_LOCAL::AnyDamaged(*frame, {17, 18, 19, 20, 21}) ? Icon::kDegraded
                                                                            : Icon::kIntact);
    } else {
        // Damage to 22 or 23 marks the generator as destroyed, damage to 24 as degraded. If 22 is
        // repaired while 24 is still damaged, the mark becomes degraded.
        mVehicleIcon->SetShieldGeneratorState(
            damaged ? (c == 24 ? Icon::kDegraded : Icon::kDestroyed)
                    : (c != 24 && frame->IsComponentDamaged(24) ? Icon::kDegraded : Icon::kIntact));
    }
    // New damage adds an entry and plays its sound; a repair only removes the entry and is silent.
    if (damaged) {
        uint32_t severity = 0;
        float factor = 1.0f;
        FILE_LOCAL::DamageInfo(*frame, c, severity, factor);
        mVehicleStatusWindow->AddDamageEntry(c, DamageTokenHitLocation(c), severity, factor);
        PlayDamageSound(*frame, severity);
    } else {
        mVehicleStatusWindow->RemoveDamageEntry(c, DamageTokenHitLocation(c));
    }
}
