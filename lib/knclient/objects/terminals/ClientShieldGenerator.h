#pragma once
#include <cstdint>

#include "knclient/objects/terminals/ClientTerminal.h"

class ClientBarrier;
class ClientShieldGeneratorProperties;
class TimedEvent;

// A deployable shield generator: a terminal whose screen lists equipment,
// around a shield sphere registered with the engine under its guid.  A hit
// switches the sphere off for a time that grows with the damage.  From the
// moment the shield is full until it is drained to 0 an invisible barrier
// of the shield's size keeps vehicles out; enemy vehicles caught inside when
// it comes up lose their physics for a while.
class ClientShieldGenerator : public ClientTerminal {
public:
    enum StateBit : uint32_t {
        kFirstUpdate = 1u << 0,
        kShieldActive = 1u << 1,
        kAmmoFull = 1u << 3,
        kRadarFull = 1u << 4,
    };
    static constexpr int32_t kShieldDownEvent = 6;
    // The barrier model, and the vehicle kinds the barrier never pushes out
    // (manned, sentry and automated turrets, tank traps).
    static constexpr const char* kBarrierModel = "cloaking_shield_barrier";
    static constexpr int32_t kUnpushedKinds[] = {9, 27, 17, 37, 38, 39, 36};

    ClientShieldGenerator(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientShieldGenerator() override;

    bool SetAttribute(uint32_t id, int32_t value) override;
    void Notify(GameObjectMessage* message) override;
    bool Update(float dt) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void RefreshItemList(Avatar* user) override;
    void GetTerminalItems(Avatar* user) override;

    // Registers or removes the shield sphere.
    void SetShieldActive(bool on);
    // How long a hit of `damage` hit points keeps the shield down: the line
    // through (min hit points, min time) and (max hit points, max time).
    // Equal thresholds give the minimum time below them and the maximum at
    // or above (no division by zero).
    static float ShieldDownSeconds(float minTime, float maxTime, float minHitPoints,
                                   float maxHitPoints, float damage);

    uint32_t GetShieldState() const { return shieldState; }
    bool HasPendingShieldDown() const { return shieldDown != nullptr; }
    // The shield's barrier: made once the shield is full, gone when it is
    // drained, the generator destroyed or taken apart.
    void CreateShieldBarrier();
    void DeleteShieldBarrier();
    ClientBarrier* GetBarrier() const { return barrier; }
    // Enemy vehicles whose sphere reaches into the shield lose their
    // physics for their type's deconstruction time (ms) and one second.
    void PushEnemyVehiclesOut();

private:
    void OnHit(float previousHealth);
    void OnChargeChanged(uint32_t charge, uint32_t maximum, uint32_t bit);
    void PlayUpgraded();
    // Code 273 (and after a hit): the barrier follows the shield's health.
    void OnShieldHealthChanged();

    ClientShieldGeneratorProperties* shieldProperties;
    Rows equipmentItems;
    TimedEvent* shieldDown = nullptr;
    ClientBarrier* barrier = nullptr;
    uint32_t shieldState = kFirstUpdate;
};
