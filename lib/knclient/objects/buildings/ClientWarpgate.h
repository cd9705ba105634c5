#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/objects/buildings/ClientMapObject.h"

class ClientBarrier;
class Warpgate;

// The gate through which soldiers and vehicles leave a continent.  It shows
// its dome and idle keys while the shared gate is active, colours the dome
// by the owning empire, surrounds itself with two barriers, tells the
// player's avatar when it stands inside, and keeps whether it refuses the
// player (another empire's gate, or a carried ball).
class ClientWarpgate : public ClientMapObject {
public:
    // As<ClientWarpgate> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kWarpgate;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientMapObject::IsOfFamily(family);
    }
    // State bits.
    static constexpr uint32_t kMapObjectsLoaded = 1u << 0;
    static constexpr uint32_t kPlayerInside = 1u << 1;
    static constexpr uint32_t kBlocked = 1u << 2;
    static constexpr uint32_t kBarriersPending = 1u << 3;

    ClientWarpgate(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientWarpgate() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    bool IsAlwaysTicked() const override { return true; }
    bool Update(float dt) override;
    void OnClock(GameClock* clock) override;
    StringRef GetAmbientSound() const override;
    bool HasMeshNames() const override { return true; }

    // Whether the gate refuses the player.
    virtual bool IsBlocked() const { return (mStateBits & kBlocked) != 0; }
    bool IsPlayerInside() const { return (mStateBits & kPlayerInside) != 0; }
    uint32_t GetStateBits() const { return mStateBits; }
    engine3d::E3DHandle GetDome() const { return mDome; }
    uint32_t GetDomeColour() const { return mDomeColour; }
    ClientBarrier* GetOuterBarrier() const { return mOuterBarrier; }
    ClientBarrier* GetInnerBarrier() const { return mInnerBarrier; }
    // The size the outer barrier was set up with.
    float GetOuterBarrierSize() const { return mOuterSize; }

    // The dome of the gate's type (names compared ignoring case) found by
    // the engine near the gate; nothing once found or for an unknown type.
    void CreateDome();
    // The dome and idle keys follow the shared gate's activity.
    void UpdateDome();
    void UpdateBlocked();
    void CreateBarriers();
    // The dome's name for a gate type; null for a type without a dome.
    static const char* DomeNameOf(const char* typeName);

private:
    Warpgate* SharedGate() const;
    // Follows a new player object: observed, and watched when an avatar.
    void OnPlayerObject(GameObject* player);
    void Observe(GameObject* object);
    void ObserveParent(GameObject* parent);
    void SetEmpireKeys();
    void ApplyEmpireColour();

    uint32_t mStateBits = kBarriersPending;
    GameObject* mWatchedAvatar = nullptr;
    ClientBarrier* mOuterBarrier = nullptr;
    ClientBarrier* mInnerBarrier = nullptr;
    engine3d::E3DHandle mDome;
    GameObject* mObserved = nullptr;
    GameObject* mObservedParent = nullptr;
    uint32_t mDomeColour = 0xFF00FF00u;
    float mOuterSize = 0.0f;
    bool mWatchingCodes = false;
};
