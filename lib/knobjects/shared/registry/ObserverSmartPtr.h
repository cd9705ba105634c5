#pragma once
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;

// The weak object pointer of the object model: holds one object and watches
// its deletion notice (GameObject_Deleting), after which it answers null.
class ObserverPtrBase : public GameObjectObserver {
public:
    ObserverPtrBase() = default;
    ObserverPtrBase(const ObserverPtrBase&) = delete;
    ObserverPtrBase& operator=(const ObserverPtrBase&) = delete;
    ~ObserverPtrBase() override = default;

    // Moves the code-58 subscription from the held object to the new one;
    // nothing when the object is already held.
    void SetObject(GameObject* object);
    GameObject* GetObject() const { return mObject; }
    // Whatever the notice: the holder listens to GameObject_Deleting only.
    void NotifyObjectChanged(GameObjectMessage* message) override;

private:
    GameObject* mObject = nullptr;
};

template <class T>
class ObserverSmartPtr : public ObserverPtrBase {
public:
    void Set(T* object) { SetObject(object); }
    T* Get() const { return static_cast<T*>(GetObject()); }
};
