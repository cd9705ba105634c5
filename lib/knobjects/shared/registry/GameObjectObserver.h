#pragma once
#include <cstdint>
#include <vector>

class GameObject;
class GameObjectMessage;
class GameObjectObserver;

// One (object, code) pair an observer is subscribed to; object null for a
// code-wide subscription.
struct GameObjectSubscription {
    GameObject* object;
    uint32_t code;
};

// One entry of a subscription list: the observer and its count of subscribe
// calls not yet matched by unsubscribe calls.
struct ObserverEntry {
    int32_t refCount;
    GameObjectObserver* observer;
};

// Position of one dispatch in progress (subject null for code-wide ones).
struct DispatchCursor {
    GameObject* subject;
    uint32_t code;
    uint32_t index;
};

// Receiver of notices.  Keeps a record of every list it is in, so that its
// destruction takes it out of all of them.
class ClientGameObject;

class GameObjectObserver {
public:
    // The client object this is, for the client's lookup of an object's
    // client half; null for any other observer.
    virtual ClientGameObject* AsClientObject() { return nullptr; }
    GameObjectObserver() = default;
    GameObjectObserver(const GameObjectObserver&) = delete;
    GameObjectObserver& operator=(const GameObjectObserver&) = delete;
    virtual ~GameObjectObserver();
    virtual void NotifyObjectChanged(GameObjectMessage* message) = 0;

    void RecordSubscription(const GameObjectSubscription& subscription);
    void ForgetSubscription(GameObject* object, uint32_t code);
    void UnsubscribeAll();

    const std::vector<GameObjectSubscription>& GetSubscriptions() const { return mSubscriptions; }

private:
    std::vector<GameObjectSubscription> mSubscriptions;
};
