#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game_engine/world/SpherePack.h"
#include "knclient/objects/terminals/ClientTerminal.h"

class ClientBarrier;
class ClientShieldGeneratorProperties;
struct StaticModelRecord;
class TimedEvent;

// A deployable shield generator: a terminal whose screen lists equipment,
// around a shield sphere registered with the engine under its guid.  A hit
// switches the sphere off for a time that grows with the damage.  From the
// moment the shield is full until it is drained to 0 an invisible barrier
// of the shield's size keeps vehicles out; enemy vehicles caught inside when
// it comes up lose their physics for a while.  While the shield is up the
// generator's sphere pack has the shield's size and answers the rays that
// ask for shields with the point where they meet the shield.
class ClientShieldGenerator : public ClientTerminal,
                              public engine3d::E3D_SpherePackRaytraceCallback {
public:
    // As<ClientShieldGenerator> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kShieldGenerator;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientTerminal::IsOfFamily(family);
    }
    enum StateBit : uint32_t {
        kFirstUpdate = 1u << 0,
        kShieldActive = 1u << 1,
        kAmmoFull = 1u << 3,
        kRadarFull = 1u << 4,
    };
    static constexpr int32_t kShieldDownEvent = 6;
    // The trace flag of a ray that stops at shields.
    static constexpr uint32_t kShieldRayFlag = 0x10000000u;
    // Soldiers standing in the generator when it comes up are lifted above
    // it: those within this reach of its centre, to this height over it.
    static constexpr float kLiftReach = 0.7f;
    static constexpr float kLiftHeight = 2.25f;
    // The barrier model, and the vehicle kinds the barrier never pushes out
    // (manned, sentry and automated turrets, tank traps).
    static constexpr const char* kBarrierModel = "cloaking_shield_barrier";
    static constexpr int32_t kUnpushedKinds[] = {9, 27, 17, 37, 38, 39, 36};

    ClientShieldGenerator(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientShieldGenerator() override;

    [[nodiscard]] bool Initialize() override;
    bool SetAttribute(uint32_t id, int32_t value) override;
    void Notify(GameObjectMessage* message) override;
    bool Update(float dt) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    void RefreshItemList(Avatar* user) override;
    void GetTerminalItems(Avatar* user) override;
    StringRef GetAmbientSound() const override;
    // A destroyed generator shows no name tag.
    bool IsNameVisible() const override;
    // Its name tag floats 3.1 m above its base.
    bool GetNameTagOffset(Vector3d& offset) const override;
    // The intact generator stands on fixed collision models, made once
    // after its first update; a destroyed one gets an ordinary instance of
    // its destroyed model, and none while it is being destroyed.
    void CreatePhysics() override;
    void DestroyPhysics() override;
    // Destroyed with a model of its own: the destroyed meshes and effects
    // replace the intact ones, "explosion" plays and the fixed models go.
    void OnDestroyedWithModel() override;
    size_t GetFixedModelCount() const { return fixedModels.size(); }
    // Unlike other map objects, the generator is hidden by the fields: by
    // its own dome from those outside it.
    bool IsAffectedByForceFields() const override { return true; }
    // The dome stands for the force fields while the shield is up and the
    // generator is not destroyed.
    bool IsDomeUp() const;
    // The generator's force field stands while its dome is up.
    bool IsForceFieldUp() const override { return IsDomeUp(); }

    // The engine's test of a ray meeting the generator's sphere pack while
    // the shield is up (alias TestRay): a ray that asks for shields stops
    // where it first meets the full shield within its length.  The out flag
    // is cleared for a ray starting outside the shield (the generator's own
    // mesh is behind the shield); a ray starting inside goes on to it.
    bool RayTrace(engine3d::RayTraceTask& request, const Vector3d& start, const Vector3d& direction,
                  float length, uint32_t valueA, uint32_t valueB, bool& bareSphere) override;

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
    // The first update lifts soldiers standing in the generator on top.
    void LiftAvatarsOut();

    std::vector<StaticModelRecord*> fixedModels;
    ClientShieldGeneratorProperties* shieldProperties;
    Rows equipmentItems;
    TimedEvent* shieldDown = nullptr;
    ClientBarrier* barrier = nullptr;
    uint32_t shieldState = kFirstUpdate;
};
