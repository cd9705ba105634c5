#pragma once
#include "knclient/session/PlayObjectInterface.h"

class ClientObjectHost;
class GameObject;

// A shared game object as the world session's senders and handlers see it,
// until the client object takes this role over.  Answers only what the
// shared object knows; the rest keeps the plain object's defaults.
class SharedPlayObject : public PlayObjectInterface {
public:
    // The host, when given, is read through the pointer at each question,
    // so the view follows the game's current client objects.
    explicit SharedPlayObject(GameObject* object = nullptr, ClientObjectHost* const* host = nullptr)
        : mObject(object), mHost(host) {}

    void Reset(GameObject* object) { mObject = object; }
    GameObject* GetObject() const { return mObject; }

    uint16_t GetGuid() const override;
    bool IsKindOf(int typeId) const override;
    std::string GetName() const override;
    uint32_t GetEmpire() const override;
    uint32_t GetObjectClassId() const override;
    void GetPosition(float out[3]) const override;
    void GetOrientation(uint32_t out[3]) const override;

    // The hack: the avatar's request, the hacking state the server's start
    // adds (with its target), its removal and the avatar's action ending.
    bool IsHackRequestSet() const override;
    void AddHackingState(const HackingStateRecord& record, PlayObjectInterface& target) override;
    void RemoveState(int kind) override;
    void CancelCurrentAction() override;

private:
    ClientObjectHost* Host() const { return mHost != nullptr ? *mHost : nullptr; }

    GameObject* mObject;
    ClientObjectHost* const* mHost;
};
