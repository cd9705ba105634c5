#pragma once
#include <cstdint>

#include "game_engine/EngineHandle.h"
#include "knclient/game/objects/ClientGameObject.h"

class ClientExplosiveProperties;
class ClientHEMineProperties;

// A deployed explosive: drawn fading out towards its render range and not
// drawn beyond it.  The shared objects and the server decide when it goes
// off; the client only shows it.
class ClientExplosive : public ClientGameObject {
public:
    ClientExplosive(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientExplosive() override;

    void Render(const ClientRenderContext& context) override;
    void RefreshProperties() override;

    // The alpha at squared distance d2 within range r (r > 0, d2 <= r * r):
    // opaque to r / sqrt(2), then linear in squared distance to 0 at r.
    static int32_t AlphaAt(float d2, float range);

    ClientExplosiveProperties* GetExplosiveProperties() const { return mExplosiveProperties; }

protected:
    ClientExplosiveProperties* mExplosiveProperties;
};

// The high-explosive mine: its deploy animation and sound on the first
// update, and the detonation (19) or dud (18) effect.
class ClientHEMine : public ClientExplosive {
public:
    static constexpr uint32_t kActionDud = 18, kActionDetonate = 19;
    static constexpr uint32_t kDeployedPlayFlags = 65;

    ClientHEMine(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientHEMine() override;

    [[nodiscard]] bool Initialize() override;
    bool HandleAction(uint32_t code) override;
    bool Update(float dt) override;
    void RefreshProperties() override;

    engine3d::E3DHandle GetAnimationSystem() const { return mAnimationSystem; }
    bool IsDeployed() const { return mDeployed; }

private:
    ClientHEMineProperties* mMineProperties;
    engine3d::E3DHandle mAnimationSystem;
    bool mDeployed = false;
};

// The remote-detonated explosive: an explosive with nothing of its own.
class ClientBoomer : public ClientExplosive {
public:
    using ClientExplosive::ClientExplosive;
    ~ClientBoomer() override;
};
