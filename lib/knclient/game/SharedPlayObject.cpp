/*
 * Answers the session's questions about an object from the shared GameObject it points at, and
 * gives neutral answers while there is none: guid 0, an empty name, the neutral empire, class 0
 * and the origin.
 */
#include "knclient/game/SharedPlayObject.h"

#include "core/TextConversion.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

uint16_t SharedPlayObject::GetGuid() const {
    return mObject != nullptr ? mObject->GetGuid() : 0;
}

bool SharedPlayObject::IsKindOf(int typeId) const {
    // Negative ids are refused before the cast, since -1 would otherwise become 4294967295.
    return mObject != nullptr && typeId >= 0 && mObject->IsKindOf(static_cast<uint32_t>(typeId));
}

std::string SharedPlayObject::GetName() const {
    if (mObject == nullptr) {
        return std::string();
    }
    // A soldier is known by its player's name (what the ignore list holds),
    // other objects by their class.
    if (const auto* avatar = dynamic_cast<const Avatar*>(mObject)) {
        std::string name;
        (void)ToNarrowString(avatar->GetNameText(), name);
        return name;
    }
    return std::string(mObject->GetClassName().c_str());
}

uint32_t SharedPlayObject::GetEmpire() const {
    return mObject != nullptr ? static_cast<uint32_t>(mObject->GetEmpire())
                              : static_cast<uint32_t>(GameObject::kNeutralEmpire);
}

uint32_t SharedPlayObject::GetObjectClassId() const {
    return mObject != nullptr ? mObject->GetTypeId() : 0;
}

void SharedPlayObject::GetPosition(float out[3]) const {
    if (mObject == nullptr) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    // The caller gets a copy of the coordinates, which does not follow the object when it moves.
    const Vector3d& at = mObject->GetPosition();
    out[0] = at.x;
    out[1] = at.y;
    out[2] = at.z;
}
