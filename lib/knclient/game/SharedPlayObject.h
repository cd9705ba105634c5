#pragma once
#include "knclient/session/PlayObjectInterface.h"

class GameObject;

// A shared game object as the world session's senders and handlers see it,
// until the client object takes this role over.  Answers only what the
// shared object knows; the rest keeps the plain object's defaults.
class SharedPlayObject : public PlayObjectInterface {
public:
    explicit SharedPlayObject(GameObject* object = nullptr) : mObject(object) {}

    void Reset(GameObject* object) { mObject = object; }
    GameObject* GetObject() const { return mObject; }

    uint16_t GetGuid() const override;
    bool IsKindOf(int typeId) const override;
    std::string GetName() const override;
    uint32_t GetEmpire() const override;
    uint32_t GetObjectClassId() const override;
    void GetPosition(float out[3]) const override;

private:
    GameObject* mObject;
};
