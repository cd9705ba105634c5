#pragma once
#include <cstdint>

#include "knclient/objects/buildings/ClientMapObject.h"

// A teleporter bound to a zip line: once the map's zip lines are loaded it
// registers itself at the nearer end of the nearest zip line.
class ClientGenericTeleportation : public ClientMapObject {
public:
    ClientGenericTeleportation(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientGenericTeleportation() override;

    // Only the zip lines' load (Game_BatchRun) counts.
    void Notify(GameObjectMessage* message) override;
    bool WantsPhysics() const override { return false; }

    int32_t GetZipLineIndex() const { return mZipLineIndex; }
    bool IsBoundAtStart() const { return mBoundAtStart; }

private:
    void BindToNearestZipLine();

    int32_t mZipLineIndex = -1;
    bool mBoundAtStart = false;
    bool mWatchingZipLines = false;
};

// A plain map object of the warp zone around a gate: it shows and nothing
// more.
class ClientWarpZone : public ClientMapObject {
public:
    using ClientMapObject::ClientMapObject;
    ~ClientWarpZone() override;
};
