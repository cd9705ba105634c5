/*
 * Keeps a pointer to a game object that turns null when the object announces its deletion.
 */
#include "knobjects/shared/ObserverSmartPtr.h"

#include "knobjects/shared/GameObject.h"
#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/GameObjectMessageCode.h"

void ObserverPtrBase::SetObject(GameObject* object) {
    // Setting the same object again must not register this observer a second time.
    if (object == mObject) {
        return;
    }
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
    // Needs no RemoveObserver, since the object is going away.
    mObject = nullptr;
}
