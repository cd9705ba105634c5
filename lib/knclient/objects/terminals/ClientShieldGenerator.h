#pragma once
#include <cstdint>

#include "knclient/objects/terminals/ClientTerminal.h"

class ClientShieldGeneratorProperties;
class TimedEvent;

// A deployable shield generator: a terminal whose screen lists equipment,
// around a shield sphere registered with the engine under its guid.  A hit
// switches the sphere off for a time that grows with the damage.
class ClientShieldGenerator : public ClientTerminal {
public:
    enum StateBit : uint32_t {
        kFirstUpdate = 1u << 0,
        kShieldActive = 1u << 1,
        kAmmoFull = 1u << 3,
        kRadarFull = 1u << 4,
    };
    static constexpr int32_t kShieldDownEvent = 6;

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

private:
    void OnHit(float previousHealth);
    void OnChargeChanged(uint32_t charge, uint32_t maximum, uint32_t bit);
    void PlayUpgraded();

    ClientShieldGeneratorProperties* shieldProperties;
    Rows equipmentItems;
    TimedEvent* shieldDown = nullptr;
    uint32_t shieldState = kFirstUpdate;
};
