#pragma once
#include <functional>
#include <utility>

#include "knclient/game/objects/ClientGameObject.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"

// The vehicle a mount or dismount waits for while it gets ready: a weak
// pointer that watches the vehicle's going-away notice (code 58), so the
// wait learns at once when the vehicle is gone.
class PendingVehicleWatch : public ObserverPtrBase {
public:
    PendingVehicleWatch() = default;
    // The watched object may outlive the wait: its observer list must not
    // keep a dangling entry.
    ~PendingVehicleWatch() override { SetObject(nullptr); }

    // Moves the watch to the client object's shared object (null: none).
    void Watch(ClientGameObject* client) {
        SetObject(client != nullptr ? client->GetGameObject() : nullptr);
    }
    // The client object of the watched vehicle; null when none is watched
    // or it has gone.
    ClientGameObject* GetClientObject() const { return ClientGameObject::Of(GetObject()); }
    // What the holder does once the watched object has gone (the watch is
    // already empty then).
    void SetGoneHandler(std::function<void()> handler) { mGone = std::move(handler); }
    void NotifyObjectChanged(GameObjectMessage* message) override {
        const bool watching = GetObject() != nullptr;
        ObserverPtrBase::NotifyObjectChanged(message);
        if (watching && mGone) {
            mGone();
        }
    }

private:
    std::function<void()> mGone;
};
