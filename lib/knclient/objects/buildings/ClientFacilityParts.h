#pragma once
#include <cstdint>

#include "knclient/objects/buildings/ClientMapObject.h"

class ClientBarrier;

// The smaller client objects of a facility.  Generators and spawn points add
// no behaviour of their own on the client; a spawn tube shows its destroyed
// state as a key of its map mesh state; a monolith surrounds itself with a
// barrier.

class ClientGeneratorBase : public ClientMapObject {
public:
    using ClientMapObject::ClientMapObject;
    ~ClientGeneratorBase() override;
};

class ClientGeneratorSub : public ClientGeneratorBase {
public:
    using ClientGeneratorBase::ClientGeneratorBase;
    ~ClientGeneratorSub() override;
};

// Keeps a spawn count and timer that nothing on the client reads: it
// behaves as a plain map object.
class ClientSpawnPoint : public ClientMapObject {
public:
    using ClientMapObject::ClientMapObject;
    ~ClientSpawnPoint() override;
    [[nodiscard]] bool Initialize() override;

private:
    int32_t mSpawnCount = 0;
    float mSpawnTimer = 0.0f;
};

class ClientSpawnTube : public ClientMapObject {
public:
    // The soldiers a tube's change of empire re-checks.
    static constexpr float kAvatarSearchRadius = 3.0f;

    using ClientMapObject::ClientMapObject;
    ~ClientSpawnTube() override;
    // Health and off-flag notices switch the "destroyed" key; a change of
    // empire has the soldiers standing in the tube re-check it.
    void Notify(GameObjectMessage* message) override;
    // Whether the tube shows its destroyed key.
    bool ShowsDestroyed() const { return mShowsDestroyed; }

private:
    void RecheckAvatarsInside();

    bool mShowsDestroyed = false;
};

class ClientMonolith : public ClientMapObject {
public:
    using ClientMapObject::ClientMapObject;
    // The barrier's shared object goes with the monolith.
    ~ClientMonolith() override;
    // On activation a monolith away from the origin makes its barrier once.
    void Notify(GameObjectMessage* message) override;
    // Only a monolith unit in slot 0 is shown.
    bool ShowsChildInSlot(const GameObject* child, uint32_t slot) const override;
    uint32_t GetVisibleChildCount() const override { return 1; }
    // The monolith unit it carries hangs at its bone "attach_llu"; any other
    // child is attached as by every object.
    void OnChildAdded(GameObject* child, uint32_t slot) override;
    bool HasMeshNames() const override { return true; }
    ClientBarrier* GetBarrier() const { return mBarrier; }

private:
    void CreateBarrier();

    ClientBarrier* mBarrier = nullptr;
};
