#pragma once
#include <cstdint>
#include <vector>

#include "knclient/ui/canvas/UIGameObjectView.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class ClientGameObject;

// A client object as an object view draws it: the shared object's radius,
// place and facing, the client record's view centre (its target offset) and
// the object's meshes.  The view is told when the shared object is deleted.
// The subject does not own the object; whoever made it forgets it with the
// object.
class ClientObjectViewSubject final : public UIGameObjectViewSubject, public GameObjectObserver {
public:
    explicit ClientObjectViewSubject(ClientGameObject& object);
    ~ClientObjectViewSubject() override;
    ClientObjectViewSubject(const ClientObjectViewSubject&) = delete;
    ClientObjectViewSubject& operator=(const ClientObjectViewSubject&) = delete;

    ClientGameObject* GetObject() const { return mObject; }

    float GetRadius() const override;
    void GetViewCenter(float out[3]) const override;
    void GetPosition(float out[3]) const override;
    void SetPosition(const float position[3]) override;
    void GetOrientation(int32_t out[3]) const override;
    void SetOrientation(const int32_t orientation[3]) override;
    void SetMeshesVisible(bool on) override;
    void SyncMeshToGameObject() override;
    void Subscribe(Watcher& watcher) override;
    void Unsubscribe(Watcher& watcher) override;

    void NotifyObjectChanged(GameObjectMessage* message) override;

private:
    ClientGameObject* mObject;
    std::vector<Watcher*> mWatchers;
    bool mObserving = false;
};
