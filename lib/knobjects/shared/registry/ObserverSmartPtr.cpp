/*
 * Ties a held pointer to the object's deletion notice, which resets it to null.
 */
#include "knobjects/shared/registry/ObserverSmartPtr.h"

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

void ObserverPtrBase::SetObject(GameObject* object) {
    if (object == mObject) {
        return;
    }
    // The old subscription must go, or the old object's deletion would later null the pointer to
    // the new one.
    if (mObject != nullptr) {
        mObject->RemoveObserver(this, GameObject_Deleting);
    }
    mObject = object;
    if (mObject != nullptr) {
        mObject->AddObserver(this, GameObject_Deleting);
    }
}

void ObserverPtrBase::NotifyObjectChanged(GameObjectMessage* message) {
    (void)message;
    mObject = nullptr;
}
