// The HUD's player binding: which codes of which of the player's objects the
// HUD listens to (the player's object, his avatar, the tools and weapons he
// holds or sits behind, the vehicle he sits in and its carrier), how that
// follows him into and out of vehicles, and the mount display.
#include <algorithm>
#include <array>
#include <span>

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// The player's object: health, shield, its end and its parent.
constexpr uint32_t kBindingPlayerCodes[] = {GameObject_Deleting, GameObject_Destroyed,
                                            GameObject_HealthChanged, GameObject_MaxHealthChanged,
                                            GameObject_ShieldStrengthChanged};
// A battle frame's own states, on the player's object or a mount.
constexpr uint32_t kBindingFrameCodes[] = {FrameVehicle_Flag7Changed, FrameVehicle_ShieldChanged,
                                           FrameVehicle_ComponentDamageChanged};
constexpr uint32_t kBindingParentCode[] = {GameObject_ParentChanged};
// The avatar: items, armour, stamina, ranks, grief, squads and cloak.
constexpr uint32_t kBindingAvatarCodes[] = {Avatar_AmmoChangeRequested,
                                            Avatar_HeldObjectChanged,
                                            Avatar_StaminaChanged,
                                            Avatar_MaxStaminaChanged,
                                            Avatar_ArmorIntegrityChanged,
                                            Avatar_MaxArmorIntegrityChanged,
                                            Avatar_ArmorChanged,
                                            Avatar_CapacitorChanged,
                                            Avatar_CapacitorEngagedChanged,
                                            Avatar_ReloadRequested,
                                            GameObject_BallCarrierChanged,
                                            GameObject_ChildAdded,
                                            GameObject_ChildRemoved,
                                            GameObject_StateChanged,
                                            GameObject_SubStateChanged,
                                            Avatar_BattleExperienceChanged,
                                            Avatar_CommandExperienceChanged,
                                            Avatar_BattleRankChanged,
                                            Avatar_CommandRankChanged,
                                            Avatar_CertificationPointsChanged,
                                            Avatar_CertificationChanged,
                                            Avatar_GriefPointsChanged,
                                            Avatar_EquipmentLockTimeChanged,
                                            Avatar_SearchStateChanged,
                                            Avatar_SquadChanged,
                                            Avatar_SquadPositionChanged,
                                            GameObject_CloakChanged,
                                            GameObject_CloakFadeChanged};
// A held tool or weapon.
constexpr uint32_t kBindingItemCodes[] = {Weapon_ComponentDamageChanged, GameObject_Deleting,
                                          Weapon_EnabledChanged,         Weapon_AmmunitionChanged,
                                          Weapon_FireModeChanged,        Weapon_PutAway};
// A vehicle the avatar sits in, or its carrier.
constexpr uint32_t kBindingMountCodes[] = {
    GameObject_ParentChanged,         GameObject_ChildAdded,   GameObject_ChildRemoved,
    GameObject_ShieldStrengthChanged, GameObject_CloakChanged, GameObject_CloakFadeChanged};
constexpr uint32_t kBindingMountVehicleCodes[] = {
    GameObject_ShieldChanged, Vehicle_ResourceStepChanged, Vehicle_ClientStateChanged};
// A held object with these flags is on its way out: not held any more.
constexpr uint32_t kBindingHeldGoneFlags = (1u << 8) | (1u << 13);

bool IsFrame(const GameObject* object) {
    return object != nullptr && object->IsKindOf(ObjectClassId::FrameVehicle);
}

}  // namespace FILE_LOCAL
}  // namespace

bool HUD::IsListeningTo(const GameObject* object) const {
    if (object == nullptr) {
        return false;
    }
    const std::vector<GameObjectSubscription>& subscriptions = GetSubscriptions();
    return std::any_of(
        subscriptions.begin(), subscriptions.end(),
        [object](const GameObjectSubscription& entry) { return entry.object == object; });
}

void HUD::Listen(GameObject* object, std::span<const uint32_t> codes) {
    if (object == nullptr) {
        return;
    }
    for (const uint32_t code : codes) {
        (void)object->AddObserver(this, code);
    }
}

void HUD::StopListening(GameObject* object, std::span<const uint32_t> codes) {
    // An object deleted meanwhile has dropped the HUD already.
    if (!IsListeningTo(object)) {
        return;
    }
    for (const uint32_t code : codes) {
        object->RemoveObserver(this, code);
    }
}

void HUD::SetPlayerObject(GameObject* object) {
    // The viewer lets go of an avatar that goes away: a new object at the
    // same address needs a new one.
    const bool changed =
        object != mPlayerObject || mAvatarViewer == nullptr || mAvatarViewer->GetAvatar() != object;
    ClearPlayerObject();
    mPlayerObject = object;
    if (object != nullptr) {
        Listen(object, FILE_LOCAL::kBindingPlayerCodes);
        if (FILE_LOCAL::IsFrame(object)) {
            Listen(object, FILE_LOCAL::kBindingFrameCodes);
        }
        Listen(object, FILE_LOCAL::kBindingParentCode);
        mPlayerAvatar = As<Avatar>(object);
        if (mPlayerAvatar != nullptr) {
            Listen(mPlayerAvatar, FILE_LOCAL::kBindingAvatarCodes);
        }
    }
    if (changed) {
        RebindAvatarViewer();
    }
    GameObject* held = mPlayerAvatar != nullptr ? mPlayerAvatar->GetHeldObject() : nullptr;
    SetHeldObject(held);
    mHeldObject = held;
    UnwatchMountObjects();
    mMountObject = mPlayerAvatar != nullptr ? mPlayerAvatar->GetParent() : nullptr;
    mMountParent = mMountObject != nullptr ? mMountObject->GetParent() : nullptr;
    WatchMountObject(mMountObject);
    if (mMountParent != nullptr) {
        WatchMountObject(mMountParent);
    }
}

void HUD::ClearPlayerObject() {
    if (mPlayerObject != nullptr) {
        // Its kind is asked only while it is still there.
        if (IsListeningTo(mPlayerObject)) {
            const bool frame = FILE_LOCAL::IsFrame(mPlayerObject);
            StopListening(mPlayerObject, FILE_LOCAL::kBindingPlayerCodes);
            if (frame) {
                StopListening(mPlayerObject, FILE_LOCAL::kBindingFrameCodes);
            }
            StopListening(mPlayerObject, FILE_LOCAL::kBindingParentCode);
        }
        StopListening(mPlayerAvatar, FILE_LOCAL::kBindingAvatarCodes);
        mPlayerObject = nullptr;
        mPlayerAvatar = nullptr;
        UnwatchHeldObjects();
    }
    UnwatchMountObjects();
}

void HUD::SetHeldObject(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    (void)UnwatchHeldObject(object);
    Listen(object, FILE_LOCAL::kBindingItemCodes);
    mWatchedItems.push_back(object);
}

bool HUD::UnwatchHeldObject(GameObject* object) {
    const auto found = std::find(mWatchedItems.begin(), mWatchedItems.end(), object);
    if (object == nullptr || found == mWatchedItems.end()) {
        return false;
    }
    mWatchedItems.erase(found);
    StopListening(object, FILE_LOCAL::kBindingItemCodes);
    if (object == mHeldObject) {
        // The next one the avatar still carries takes its place.
        mHeldObject = nullptr;
        for (GameObject* other : mWatchedItems) {
            if (mPlayerAvatar != nullptr && IsListeningTo(other) &&
                other->GetParent() == mPlayerAvatar) {
                mHeldObject = other;
                break;
            }
        }
    }
    return true;
}

void HUD::UnwatchHeldObjects() {
    std::vector<GameObject*> watched;
    watched.swap(mWatchedItems);
    for (GameObject* object : watched) {
        StopListening(object, FILE_LOCAL::kBindingItemCodes);
    }
    mHeldObject = nullptr;
}

void HUD::ListenToMount(GameObject* object, bool on) {
    const auto apply = [this, object, on](std::span<const uint32_t> codes) {
        if (on) {
            Listen(object, codes);
        } else {
            StopListening(object, codes);
        }
    };
    // Read before the first removal: a deleted mount is not asked its kind.
    if (!on && !IsListeningTo(object)) {
        return;
    }
    const bool frame = FILE_LOCAL::IsFrame(object);
    apply(FILE_LOCAL::kBindingMountCodes);
    if (frame) {
        apply(FILE_LOCAL::kBindingFrameCodes);
    }
    apply(FILE_LOCAL::kBindingMountVehicleCodes);
}

void HUD::WatchMountObject(GameObject* object) {
    if (object == nullptr) {
        // On foot: the avatar's own tool is the held one.
        GameObject* held = mPlayerAvatar != nullptr ? mPlayerAvatar->GetHeldObject() : nullptr;
        SetHeldObject(held);
        mHeldObject = held;
        return;
    }
    ListenToMount(object, true);
    auto* vehicle = As<Vehicle>(object);
    if (vehicle == nullptr) {
        return;
    }
    // The weapons of the avatar's seat; the first is the one he fires.
    std::vector<GameObject*> seatWeapons;
    if (mPlayerAvatar != nullptr && vehicle->IsKindOf(ObjectClassId::Vehicle) &&
        vehicle->GetSeatWeapons(mPlayerAvatar, seatWeapons)) {
        for (GameObject* weapon : seatWeapons) {
            SetHeldObject(weapon);
        }
        mHeldObject = seatWeapons.front();
    }
    // A battle frame's other arms show on the item strip too.
    if (FILE_LOCAL::IsFrame(vehicle)) {
        const auto mounts = static_cast<int32_t>(vehicle->GetWeaponMountSlotCount());
        for (int32_t n = 0; n < mounts; ++n) {
            const VehicleWeaponMountPoint* mount = vehicle->GetWeaponMountPoint(n);
            if (mount != nullptr && mount->GetWeapon() != nullptr &&
                mount->GetFirstOccupant() != mPlayerAvatar) {
                SetHeldObject(mount->GetWeapon());
            }
        }
    }
}

void HUD::UnwatchMountObjects() {
    for (GameObject* mount : {mMountObject, mMountParent}) {
        if (mount != nullptr) {
            ListenToMount(mount, false);
        }
    }
    mMountObject = nullptr;
    mMountParent = nullptr;
    UnwatchHeldObjects();
}

bool HUD::HandleBindingNotice(GameObjectMessage& message) {
    GameObject* subject = message.mSubject;
    if (subject == nullptr) {
        return false;
    }
    switch (message.mCode) {
        case GameObject_Destroyed:
            // A watched tool's end is only its own; the player's goes on.
            return UnwatchHeldObject(subject);
        case GameObject_Deleting:
            if (subject == mPlayerObject) {
                ClearPlayerObject();
                RebindAvatarViewer();
                Chat().SetSearchState(0);
            } else {
                // The item strip's weapon refresh answers it afterwards.
                (void)UnwatchHeldObject(subject);
            }
            return false;
        case GameObject_ParentChanged: {
            GameObject* parent = subject->GetParent();
            if (const auto* changed = dynamic_cast<GameObjectParentChangedMessage*>(&message)) {
                parent = changed->mNewParent;
            }
            const GameObject* known = subject == mPlayerAvatar ? mMountObject : mMountParent;
            if (parent != known) {
                UnwatchMountObjects();
                mMountObject = mPlayerAvatar != nullptr ? mPlayerAvatar->GetParent() : nullptr;
                mMountParent = mMountObject != nullptr ? mMountObject->GetParent() : nullptr;
                WatchMountObject(mMountObject);
                if (mMountParent != nullptr) {
                    WatchMountObject(mMountParent);
                }
            }
            return false;
        }
        case Avatar_HeldObjectChanged:
            if (subject == mPlayerAvatar) {
                GameObject* held = mPlayerAvatar->GetHeldObject();
                SetHeldObject(held);
                mHeldObject = held;
            }
            return false;
        case GameObject_ChildAdded: {
            // A weapon mounted on the frame: watched, and held when it is the
            // avatar's own arm and nothing (or a going tool) is held.
            const auto* added = dynamic_cast<GameObjectChildAddedMessage*>(&message);
            GameObject* child = added != nullptr ? added->mChild : nullptr;
            auto* frame = As<Vehicle>(subject);
            if (child == nullptr || frame == nullptr || !FILE_LOCAL::IsFrame(frame) ||
                !child->IsKindOf(ObjectClassId::Weapon)) {
                return false;
            }
            const VehicleWeaponMountPoint* mount = frame->FindWeaponMountOfWeapon(child);
            if (mount == nullptr) {
                return false;
            }
            SetHeldObject(child);
            if (mPlayerAvatar != nullptr && mount->GetFirstOccupant() == mPlayerAvatar &&
                (mHeldObject == nullptr ||
                 (mHeldObject->GetFlags() & FILE_LOCAL::kBindingHeldGoneFlags) != 0)) {
                mHeldObject = child;
            }
            return false;
        }
        default:
            return false;
    }
}

void HUD::RefreshMountDisplay() {
    GameObject* seat = mPlayerAvatar != nullptr ? mPlayerAvatar->GetParent() : nullptr;
    if (seat != nullptr && !seat->IsKindOf(ObjectClassId::FlightVehicle) &&
        seat->IsKindOf(ObjectClassId::Vehicle)) {
        for (uint32_t slot = 0; slot < seat->GetSlotCount(); ++slot) {
            GameObject* child = seat->GetChildAt(slot);
            if (child != nullptr && child->IsKindOf(ObjectClassId::ImplantTerminalInterface)) {
                // The terminal the player sits at shows its screen, as its
                // use would.
                mGameHost->Windows().OpenUseScreen(*mPlayerAvatar, *child);
                return;
            }
        }
    }
    if (auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        items->UpdateDisplayMode();
    }
}
