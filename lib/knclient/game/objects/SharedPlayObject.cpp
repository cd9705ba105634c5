/*
 * Forwards the session's questions to a shared object held by a plain pointer, and gives neutral
 * answers while that pointer is null. Identity and pose are read from the object at each call, so
 * nothing is cached here. The hack request and the cancelling of an action go through the client
 * host's soldier port and need both object and host, while the hacking state lives in the object's
 * own state list. The view owns neither, so the pointer must be reset before the object is
 * destroyed.
 */
#include "knclient/game/objects/SharedPlayObject.h"
#include "knclient/game/objects/SoldierPort.h"

#include <memory>

#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectStates.h"

uint16_t SharedPlayObject::GetGuid() const {
    return mObject != nullptr ? mObject->GetGuid() : 0;
}

bool SharedPlayObject::IsKindOf(int typeId) const {
    // The sign test comes before the cast: -1 would otherwise be asked about as type 4294967295.
    return mObject != nullptr && typeId >= 0 && mObject->IsKindOf(static_cast<uint32_t>(typeId));
}

std::string SharedPlayObject::GetName() const {
    if (mObject == nullptr) {
        return std::string();
    }
    // A soldier is known by its player's name (what the ignore list holds),
    // other objects by their class.
    if (const auto* avatar = As<const Avatar>(mObject)) {
        std::string name;
        (void)ToNarrowString(avatar->GetNameText(), name);
        return name;
    }
    return std::string(mObject->GetClassName().c_str());
}

uint32_t SharedPlayObject::GetEmpire() const {
    // Without an object the answer is the neutral empire, so callers need no separate null case.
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
    const Vector3d& at = mObject->GetPosition();
    out[0] = at.x;
    out[1] = at.y;
    out[2] = at.z;
}

void SharedPlayObject::GetOrientation(uint32_t out[3]) const {
    for (size_t i = 0; i < 3; ++i) {
        out[i] = mObject != nullptr ? static_cast<uint32_t>(mObject->GetOrientation()[i]) : 0;
    }
}

bool SharedPlayObject::IsHackRequestSet() const {
    ClientObjectHost* host = Host();
    return mObject != nullptr && host != nullptr && host->SoldierOf(*mObject).IsHackRequestSet();
}

void SharedPlayObject::AddHackingState(const HackingStateRecord& record,
                                       PlayObjectInterface& target) {
    if (mObject == nullptr) {
        return;
    }
    auto state = std::make_unique<GameObjectStateHacking>();
    state->mTargetGuid = record.targetGuid;
    state->mStartPosition =
        Vector3d(record.hackerPosition[0], record.hackerPosition[1], record.hackerPosition[2]);
    for (size_t i = 0; i < 3; ++i) {
        state->mStartOrientation[i] = static_cast<int32_t>(record.hackerOrientation[i]);
    }
    state->mDurationMs = record.last;
    // The move leaves the local pointer empty, so later steps use only the returned one, which may
    // be null.
    GameObjectState* added = mObject->GetStates().AddState(std::move(state));
    GameObjectManager* objects = mObject->GetManager();
    // The target arrives as an interface, so its guid finds the real object in this object's
    // manager. If that fails, the state stays added with its recorded guid but no attached target.
    GameObject* targetObject = objects != nullptr ? objects->GetObject(target.GetGuid()) : nullptr;
    if (added != nullptr && targetObject != nullptr) {
        added->AddTarget(targetObject);
    }
}

void SharedPlayObject::RemoveState(int kind) {
    if (mObject != nullptr) {
        mObject->GetStates().RemoveState(kind);
    }
}

void SharedPlayObject::CancelCurrentAction() {
    if (ClientObjectHost* host = Host(); mObject != nullptr && host != nullptr) {
        host->SoldierOf(*mObject).CancelCurrentAction();
    }
}
