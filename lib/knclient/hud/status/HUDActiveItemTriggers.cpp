// What the HUD hands the active item strip: one row per notice of the
// player's avatar, its vehicle and their weapons, each naming the strip's
// operations in the order they run; and the per-frame readouts.
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

using O = HUDActiveItemOverlay;
using Step = void (O::*)();

// A row with fewer than five steps leaves the rest null through aggregate initialisation, and
// HandleHudTrigger skips those. A longer answer needs a larger array.
struct TriggerRow {
    uint32_t code;
    Step steps[5];
};

// Codes whose whole answer is a fixed list of steps.
constexpr TriggerRow kRows[] = {
    {GameObject_ParentChanged,
     {&O::Refresh, &O::RefreshAmmoCounts, &O::RefreshReserveAmmo, &O::RefreshAmmoIcons,
      &O::RefreshFireModeColors}},
    {Avatar_HeldObjectChanged,
     {&O::UpdateHighlight, &O::RefreshAmmoCounts, &O::RefreshReserveAmmo, &O::RefreshAmmoIcons,
      &O::RefreshFireModeColors}},
    {Weapon_FireModeChanged,
     {&O::UpdateHighlight, &O::RefreshAmmoCounts, &O::RefreshReserveAmmo, &O::RefreshAmmoIcons,
      &O::RefreshFireModeColors}},
    {GameObject_Deleting,
     {&O::UpdateHighlight, &O::RefreshAmmoCounts, &O::RefreshReserveAmmo, &O::RefreshAmmoIcons,
      &O::RefreshFireModeColors}},
    {Avatar_AmmoChangeRequested,
     {&O::RefreshAmmoIcons, &O::RefreshAmmoCounts, &O::RefreshReserveAmmo}},
    {Avatar_CertificationChanged, {&O::RefreshAmmoIcons}},
    {Avatar_ReloadRequested, {&O::RefreshAmmoCounts}},
    {Weapon_AmmunitionChanged, {&O::RefreshAmmoCounts}},
    {Weapon_PutAway, {&O::RefreshAmmoCounts}},
    {Weapon_EnabledChanged, {&O::UpdateHighlight}},
    {Avatar_ArmorChanged, {&O::UpdateDisplayMode}},
    {GameObject_ShieldStrengthChanged, {&O::UpdateShield}},
    {GameObject_ShieldChanged, {&O::UpdateShield}},
    {FrameVehicle_ShieldChanged, {&O::UpdateShield}},
    {FrameVehicle_Flag7Changed, {&O::UpdateShieldColor}},
    {Avatar_CapacitorChanged, {&O::UpdateHeavyArmorCapacitor}},
    {Vehicle_ClientStateChanged, {&O::RefreshTurretHeadings}},
};

}  // namespace FILE_LOCAL
}  // namespace

// The list is built on the first call and then shared, so the reference stays valid. It joins the
// table's codes with those the switch in HandleHudTrigger answers; a new case there needs its code
// added here too.
const std::vector<uint32_t>& HUDActiveItemOverlay::GetHudTriggerCodes() {
    static const std::vector<uint32_t> codes = [] {
        std::vector<uint32_t> out;
        for (const FILE_LOCAL::TriggerRow& row : FILE_LOCAL::kRows) {
            out.push_back(row.code);
        }
        for (const uint32_t code :
             {GameObject_ChildAdded, GameObject_ChildRemoved, GameObject_HealthChanged,
              Vehicle_ResourceStepChanged, GameObject_CloakChanged, GameObject_CloakFadeChanged,
              Weapon_ComponentDamageChanged, FrameVehicle_ComponentDamageChanged}) {
            out.push_back(code);
        }
        return out;
    }();
    return codes;
}

// Accepts the avatar, its direct parent, its outermost vehicle, and objects whose direct parent is
// one of these. Something nested deeper, such as an item inside a carried item, does not count.
bool HUDActiveItemOverlay::ConcernsPlayer(const GameObject* subject) const {
    if (subject == nullptr || mAvatar == nullptr) {
        return false;
    }
    const GameObject* vehicle = mAvatar->GetParent();
    const GameObject* outermost = GetOutermostVehicle();
    const GameObject* parent = subject->GetParent();
    // The subject is known not to be null, so a null vehicle cannot match it. The parent needs its
    // own test: on foot the vehicle pointers can be null, and an object without a parent would
    // otherwise match them.
    return subject == mAvatar || subject == vehicle || subject == outermost ||
           (parent != nullptr && (parent == mAvatar || parent == vehicle || parent == outermost));
}

void HUDActiveItemOverlay::HandleHudTrigger(GameObjectMessage& message) {
    GameObject* subject = message.mSubject;
    if (!ConcernsPlayer(subject)) {
        return;
    }
    // The table is searched first and a matching row ends the call, so a code placed both in a row
    // and in the switch would never reach the switch.
    for (const FILE_LOCAL::TriggerRow& row : FILE_LOCAL::kRows) {
        if (row.code != message.mCode) {
            continue;
        }
        // Steps run in the order the row lists them.
        for (const FILE_LOCAL::Step step : row.steps) {
            if (step != nullptr) {
                (this->*step)();
            }
        }
        return;
    }
    switch (message.mCode) {
        case GameObject_ChildAdded:
        case GameObject_ChildRemoved: {
            const bool removed = message.mCode == GameObject_ChildRemoved;
            GameObject* child = nullptr;
            // The child is read only after the cast confirms the message's class; it stays null
            // otherwise, and the ammunition test allows for that.
            if (auto* added = dynamic_cast<GameObjectChildAddedMessage*>(&message)) {
                child = added->mChild;
            } else if (auto* gone = dynamic_cast<GameObjectChildRemovedMessage*>(&message)) {
                child = gone->mChild;
            }
            if (child != nullptr && child->IsKindOf(ObjectClassId::Ammunition)) {
                RefreshReserveAmmo();
            }
            // The subject is the object that gained or lost the child, so the seat buttons are
            // refreshed only when that is a vehicle.
            if (subject->IsKindOf(ObjectClassId::Vehicle)) {
                RefreshVehicleIcon(removed ? child : nullptr);
            }
            break;
        }
        case GameObject_HealthChanged:
            // Only the player's own death matters here. The vehicle's health is read in
            // UpdateFrameReadouts instead.
            if (subject == mAvatar && mAvatar->GetHealth() <= 0.0f) {
                UpdateDisplayMode();
            }
            break;
        case Vehicle_ResourceStepChanged:
            if (subject->IsKindOf(ObjectClassId::Vehicle)) {
                // Level 7 gives a bar at 0.7.
                SetResourceLevel(static_cast<Vehicle*>(subject)->GetResourceLevel() * 0.1f);
            }
            break;
        case GameObject_CloakChanged: {
            // The vehicle's cloak while the player drives it, else the soldier's.
            Vehicle* vehicle = GetOutermostVehicle();
            GameObject* watched = mAvatar;
            if (vehicle != nullptr && vehicle->GetDriver() == mAvatar) {
                watched = vehicle;
            }
            // Reads the watched object and not the subject, so a notice about the soldier while he
            // drives restates the vehicle's cloak.
            SetCloaked(watched->IsCloaked());
            // The meter is filled only when the notice is about the watched object itself.
            if (subject == watched && watched->IsCloaked()) {
                SetStealthProgress(1.0f);
            }
            break;
        }
        case GameObject_CloakFadeChanged: {
            // The meter fills as the cloaked object fades from sight.
            ClientObjectHost* objects = ClientObjects();
            const int32_t opacity = objects != nullptr ? objects->GetOpacity(*subject) : 255;
            // Opacity 255 gives an empty meter, 51 gives 0.8 and 0 a full one. Without client
            // objects the subject counts as fully opaque.
            SetStealthProgress(1.0f - static_cast<float>(opacity) / 255.0f);
            break;
        }
        case Weapon_ComponentDamageChanged:
        case FrameVehicle_ComponentDamageChanged:
            OnMessage(&message);
            break;
        default:
            break;
    }
}

// Does nothing while the avatar has no parent, so on foot the readouts keep their last values.
void HUDActiveItemOverlay::UpdateFrameReadouts() {
    if (mAvatar == nullptr || mAvatar->GetParent() == nullptr) {
        return;
    }
    UpdateAltimeter();
    UpdateSpeedometer();
    UpdateVehicleHealth();
}

// Runs the same steps in the same order as the GameObject_ParentChanged row, but without a message
// or a ConcernsPlayer test.
void HUDActiveItemOverlay::RefreshAll() {
    Refresh();
    RefreshAmmoCounts();
    RefreshReserveAmmo();
    RefreshAmmoIcons();
    RefreshFireModeColors();
}
