/*
 * Turns notices about the player's held item, reloads, ammunition and slots into mission trigger
 * firings. Each constructor registers one message code with the player observer base, and
 * OnWatchedMessage then narrows the notice by class name, fire mode or empty hands before it calls
 * Fire. Some triggers also look at the held object in Activate, so that a state already present
 * then counts too. The fire mode trigger keeps observers of its own on one weapon, and these have
 * to come off again when it is switched off.
 */
#include "knclient/missions/MissionEquipmentTriggers.h"

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Each name gets a leading space, so callers end their label without one: "class =" with the names
// A and B becomes "class = A B".
void AppendNames(const std::set<StringRef>& names, std::string& text) {
    for (StringRef name : names) {
        text += ' ';
        text += name.c_str();
    }
}

// A null object is in no set, so callers can pass an empty hand or slot straight in. Only the
// object's own class name is looked up; there is no walk up to parent classes.
bool InSet(const std::set<StringRef>& names, const GameObject* object) {
    return object != nullptr && names.count(object->GetClassName()) != 0;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- weapon_reload -------------------------------------------------------------

MissionTriggerWeaponReload::MissionTriggerWeaponReload(Mission* mission)
    : MissionTriggerPlayerObserver(mission) {
    AddWatchedCode(Avatar_ReloadRequested);
}

// The message's contents are not looked at, so every watched notice fires, whatever weapon is in
// hand.
void MissionTriggerWeaponReload::OnWatchedMessage(GameObjectMessage& message) {
    (void)message;
    Fire();
}

// --- weapon_fire_mode ------------------------------------------------------------

MissionTriggerWeaponFireMode::MissionTriggerWeaponFireMode(Mission* mission, uint32_t mode)
    : MissionTriggerPlayerObserver(mission), mMode(mode) {
    AddWatchedCode(Avatar_HeldObjectChanged);
}

MissionTriggerWeaponFireMode::~MissionTriggerWeaponFireMode() = default;

// The cast holds because Activate stores only objects that passed the Weapon check. Callers that
// go on using mWeapon test it again after this call, since a Deactivate reached through Fire
// clears it.
void MissionTriggerWeaponFireMode::FireIfInMode() {
    if (mWeapon != nullptr && static_cast<Weapon*>(mWeapon)->GetFireMode() == mMode) {
        Fire();
    }
}

// Takes off both observers, even though the fire mode one may already be off because the weapon is
// out of hand. Without an object manager only the pointer is dropped. Clearing it makes a second
// call do nothing.
void MissionTriggerWeaponFireMode::ForgetWeapon() {
    if (mWeapon != nullptr) {
        if (GameObjectManager* objects = Objects()) {
            objects->RemoveObjectObserver(this, mWeapon, Weapon_FireModeChanged);
            objects->RemoveObjectObserver(this, mWeapon, GameObject_Deleting);
        }
    }
    mWeapon = nullptr;
}

void MissionTriggerWeaponFireMode::Activate() {
    MissionTriggerPlayerObserver::Activate();
    const auto* avatar = mAvatar != nullptr && mAvatar->IsKindOf(ObjectClassId::Avatar)
                             ? static_cast<const Avatar*>(mAvatar)
                             : nullptr;
    GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    GameObjectManager* objects = Objects();
    if (held == nullptr || !held->IsKindOf(ObjectClassId::Weapon) || objects == nullptr) {
        // Nothing to watch in this activation; it stays marked on.
        MissionTriggerPlayerObserver::Deactivate();
        return;
    }
    mWeapon = held;
    // Put on before the first firing, so that a Deactivate during Fire finds it and removes it. It
    // stays on for the whole activation, while the fire mode observer comes and goes with the
    // weapon in hand.
    objects->AddObjectObserver(this, mWeapon, GameObject_Deleting);
    FireIfInMode();
    // Firing may have switched the trigger off. An observer added after that would be left behind
    // on a weapon the trigger no longer remembers.
    if (mWeapon != nullptr && mActive) {
        objects->AddObjectObserver(this, mWeapon, Weapon_FireModeChanged);
    }
}

void MissionTriggerWeaponFireMode::Deactivate() {
    MissionTriggerPlayerObserver::Deactivate();
    ForgetWeapon();
}

void MissionTriggerWeaponFireMode::OnWatchedMessage(GameObjectMessage& message) {
    if (mWeapon == nullptr || message.mCode != Avatar_HeldObjectChanged) {
        return;
    }
    GameObjectManager* objects = Objects();
    const auto& change = static_cast<AvatarHeldObjectChangedMessage&>(message);
    // The first value is the object now in hand. When the watched weapon comes back, its mode is
    // checked at once, because a change made while the observer was off went unseen. For example,
    // with mode 2 wanted, putting the weapon away stops the watch, and drawing it again in mode 2
    // fires.
    if (change.GetFirst() == mWeapon) {
        FireIfInMode();
        if (mWeapon != nullptr && objects != nullptr) {
            objects->AddObjectObserver(this, mWeapon, Weapon_FireModeChanged);
        }
    } else if (objects != nullptr) {
        // Only the fire mode watch ends here. mWeapon and its deletion observer stay, so the same
        // weapon can be recognised when it is drawn again.
        objects->RemoveObjectObserver(this, mWeapon, Weapon_FireModeChanged);
    }
}

void MissionTriggerWeaponFireMode::OnOtherMessage(GameObjectMessage& message) {
    if (mWeapon == nullptr || message.mSubject != mWeapon) {
        return;
    }
    // The weapon is going away, so the whole trigger switches off; keeping mWeapon would leave a
    // dangling pointer for the next notice.
    if (message.mCode == GameObject_Deleting) {
        Deactivate();
    } else if (message.mCode == Weapon_FireModeChanged) {
        FireIfInMode();
    }
}

bool MissionTriggerWeaponFireMode::DescribeArgs(std::string& text) const {
    text += "fire mode = " + std::to_string(mMode);
    return true;
}

// --- equip and holster -------------------------------------------------------------

MissionTriggerObjectEquipped::MissionTriggerObjectEquipped(Mission* mission,
                                                           std::set<StringRef> classes,
                                                           bool holster)
    : MissionTriggerPlayerObserver(mission), mClasses(std::move(classes)), mHolster(holster) {
    AddWatchedCode(Avatar_HeldObjectChanged);
}

// For holster the class set plays no part and only an empty hand counts. For equip an empty hand
// never counts, because InSet rejects null.
bool MissionTriggerObjectEquipped::IsWanted(const GameObject* held) const {
    return mHolster ? held == nullptr : FILE_LOCAL::InSet(mClasses, held);
}

void MissionTriggerObjectEquipped::Activate() {
    MissionTriggerPlayerObserver::Activate();
    if (mHolster || mAvatar == nullptr || !mAvatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    if (IsWanted(static_cast<Avatar*>(mAvatar)->GetHeldObject())) {
        Fire();
    }
}

void MissionTriggerObjectEquipped::OnWatchedMessage(GameObjectMessage& message) {
    const auto& change = static_cast<AvatarHeldObjectChangedMessage&>(message);
    if (IsWanted(change.GetFirst())) {
        Fire();
    }
}

bool MissionTriggerObjectEquipped::DescribeArgs(std::string& text) const {
    // Holster has no arguments to show, so the text is left untouched and false is returned.
    if (mHolster) {
        return false;
    }
    text += "class =";
    FILE_LOCAL::AppendNames(mClasses, text);
    return true;
}

// --- use_object ------------------------------------------------------------------------

MissionTriggerUseObject::MissionTriggerUseObject(Mission* mission, std::set<StringRef> classes)
    : MissionTriggerPlayerObserver(mission), mClasses(std::move(classes)) {
    AddWatchedCode(Avatar_UsedObject);
}

void MissionTriggerUseObject::OnWatchedMessage(GameObjectMessage& message) {
    if (FILE_LOCAL::InSet(mClasses, static_cast<AvatarUsedObjectMessage&>(message).GetValue())) {
        Fire();
    }
}

bool MissionTriggerUseObject::DescribeArgs(std::string& text) const {
    text += "class =";
    FILE_LOCAL::AppendNames(mClasses, text);
    return true;
}

// --- weapon_change_ammo ------------------------------------------------------------------

MissionTriggerWeaponChangeAmmo::MissionTriggerWeaponChangeAmmo(Mission* mission,
                                                               std::set<StringRef> ammunition)
    : MissionTriggerPlayerObserver(mission), mAmmunition(std::move(ammunition)) {
    AddWatchedCode(Avatar_AmmoChangeRequested);
}

void MissionTriggerWeaponChangeAmmo::OnWatchedMessage(GameObjectMessage& message) {
    (void)message;
    // An empty set stands for any ammunition. This case is settled first, so it needs neither an
    // avatar nor a held weapon.
    if (mAmmunition.empty()) {
        Fire();
        return;
    }
    const Avatar* avatar = mAvatar != nullptr && mAvatar->IsKindOf(ObjectClassId::Avatar)
                               ? static_cast<const Avatar*>(mAvatar)
                               : nullptr;
    GameObject* held = avatar != nullptr ? avatar->GetHeldObject() : nullptr;
    if (held == nullptr || !held->IsKindOf(ObjectClassId::Weapon)) {
        return;
    }
    const auto* weapon = static_cast<const Weapon*>(held);
    // What is compared is the object sitting in the weapon's ammo slot when the notice arrives,
    // not anything taken from the message. A null child matches no name.
    if (FILE_LOCAL::InSet(mAmmunition, weapon->GetChildAt(weapon->GetAmmoSlot()))) {
        Fire();
    }
}

bool MissionTriggerWeaponChangeAmmo::DescribeArgs(std::string& text) const {
    text += "type =";
    // AppendNames adds nothing for an empty set, so the text ends as "type = any".
    if (mAmmunition.empty()) {
        text += " any";
    }
    FILE_LOCAL::AppendNames(mAmmunition, text);
    return true;
}

// --- add_child -----------------------------------------------------------------------------

MissionTriggerChildAdded::MissionTriggerChildAdded(Mission* mission, std::set<StringRef> classes)
    : MissionTriggerPlayerObserver(mission), mClasses(std::move(classes)) {
    AddWatchedCode(GameObject_ChildAdded);
}

void MissionTriggerChildAdded::OnWatchedMessage(GameObjectMessage& message) {
    if (FILE_LOCAL::InSet(mClasses, static_cast<GameObjectChildAddedMessage&>(message).mChild)) {
        Fire();
    }
}

// Unlike the other descriptions this one has no label, so the first name gets no space before it:
// A and B give "A B".
bool MissionTriggerChildAdded::DescribeArgs(std::string& text) const {
    bool first = true;
    for (StringRef name : mClasses) {
        text += first ? "" : " ";
        text += name.c_str();
        first = false;
    }
    return true;
}
