/*
 * Fires mission triggers from the player's implant notices: a slot's content, its enabling or its
 * state has changed. The shared base holds the implant type, watches one message code and, on
 * activation, asks HoldsAtActivation whether a named implant already shows the wanted state. Later
 * notices reach OnWatchedMessage in the derived class, which checks direction and type before it
 * calls Fire.
 */
#include "knclient/missions/MissionImplantTriggers.h"

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

int32_t MissionTriggerImplant::TypeFromWord(const char* word) {
    if (word == nullptr) {
        return kAnyImplant;
    }
    const int type = ImplantTypeFromName(InternName(word));
    // Any negative lookup result becomes kAnyImplant, so the stored type is either -1 or a real
    // type number.
    return type < 0 ? kAnyImplant : type;
}

MissionTriggerImplant::MissionTriggerImplant(Mission* mission, uint32_t code, int32_t type)
    : MissionTriggerPlayerObserver(mission), mType(type) {
    AddWatchedCode(code);
}

const Avatar* MissionTriggerImplant::PlayerAvatar() const {
    return mAvatar != nullptr && mAvatar->IsKindOf(ObjectClassId::Avatar)
               ? static_cast<const Avatar*>(mAvatar)
               : nullptr;
}

void MissionTriggerImplant::Activate() {
    MissionTriggerPlayerObserver::Activate();
    const Avatar* avatar = PlayerAvatar();
    // "Any" is ruled out first, so the searches in HoldsAtActivation are never given -1 as a type
    // to find.
    if (mType != kAnyImplant && avatar != nullptr && HoldsAtActivation(*avatar)) {
        Fire();
    }
}

MissionTriggerImplantAddRemove::MissionTriggerImplantAddRemove(Mission* mission, int32_t type,
                                                               bool add)
    : MissionTriggerImplant(mission, Avatar_ImplantChanged, type), mAdd(add) {}

// A remove trigger never holds at activation: an implant that is merely absent does not count as
// taken out. The slot found is not used.
bool MissionTriggerImplantAddRemove::HoldsAtActivation(const Avatar& avatar) const {
    uint32_t slot = 0;
    return mAdd && avatar.FindImplant(mType, slot);
}

void MissionTriggerImplantAddRemove::OnWatchedMessage(GameObjectMessage& message) {
    if (message.mCode != Avatar_ImplantChanged) {
        return;
    }
    // The notice carries the slot's new type, then its old one.
    const auto& change = static_cast<const AvatarImplantChangedMessage&>(message);
    // A type of -1 means an empty slot. With type 5 wanted, the pair (5, -1) fires add and (-1, 5)
    // fires remove, while a direct swap such as (5, 7) fires neither.
    const bool fits = mAdd ? change.GetSecond() == -1 && Matches(change.GetFirst())
                           : change.GetFirst() == -1 && Matches(change.GetSecond());
    if (fits) {
        Fire();
    }
}

MissionTriggerImplantEnabled::MissionTriggerImplantEnabled(Mission* mission, int32_t type)
    : MissionTriggerImplant(mission, Avatar_ImplantEnabled, type) {}

bool MissionTriggerImplantEnabled::HoldsAtActivation(const Avatar& avatar) const {
    uint32_t slot = 0;
    return avatar.FindEnabledImplant(mType, slot);
}

void MissionTriggerImplantEnabled::OnWatchedMessage(GameObjectMessage& message) {
    if (message.mCode != Avatar_ImplantEnabled) {
        return;
    }
    const auto& enabled = static_cast<const AvatarImplantEnabledMessage&>(message);
    if (!enabled.GetSecond()) {
        return;
    }
    const Avatar* avatar = PlayerAvatar();
    const Implants* implants = avatar != nullptr ? avatar->GetImplants() : nullptr;
    // This notice carries a slot number instead of a type, so the type is read from the avatar's
    // implants. A negative slot, or no avatar or implants, leaves it at -1, here meaning unknown.
    const int32_t type = implants != nullptr && enabled.GetFirst() >= 0
                             ? implants->GetImplantType(static_cast<uint32_t>(enabled.GetFirst()))
                             : kAnyImplant;
    // A trigger for any implant fires even when the type is unknown; a named one needs a known,
    // equal type.
    if (mType == kAnyImplant || (type != kAnyImplant && type == mType)) {
        Fire();
    }
}

MissionTriggerImplantActivateDeactivate::MissionTriggerImplantActivateDeactivate(Mission* mission,
                                                                                 int32_t type,
                                                                                 bool activate)
    : MissionTriggerImplant(mission, Avatar_ImplantStateChanged, type), mActivate(activate) {}

bool MissionTriggerImplantActivateDeactivate::HoldsAtActivation(const Avatar& avatar) const {
    uint32_t slot = 0;
    return mActivate && avatar.FindUsableImplant(mType, slot);
}

void MissionTriggerImplantActivateDeactivate::OnWatchedMessage(GameObjectMessage& message) {
    if (message.mCode != Avatar_ImplantStateChanged) {
        return;
    }
    // The notice carries the slot's type, then its new state.
    const auto& state = static_cast<const AvatarImplantStateChangedMessage&>(message);
    // With type 5, the pair (5, 3) fires only the activate form and (5, 4) only the deactivate
    // form; other states fire neither.
    if (state.GetSecond() == (mActivate ? kActiveState : kDeactivatingState) &&
        Matches(state.GetFirst())) {
        Fire();
    }
}
