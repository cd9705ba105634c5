#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class GameObjectMessage;
class SoundSystem;
class VehicleEngineSound;

// A client vehicle as the engine sounds see it.
class EngineSoundVehicle {
public:
    virtual ~EngineSoundVehicle() = default;
    virtual GameObject* GetSharedObject() = 0;
    virtual Vector3d GetCenter() = 0;
    virtual float GetCurrentThrottle() = 0;
    virtual bool IsEngineRunning() = 0;
    // Null when the vehicle has no engine sound.
    virtual VehicleEngineSound* GetEngineSound() = 0;
    // A vehicle (class 80) that is not destroyed and whose client state
    // bit 21 is clear.
    virtual bool IsAudible() = 0;
};

// The client objects' radius search over type mask 2.
class EngineSoundWorld {
public:
    virtual ~EngineSoundWorld() = default;
    virtual void FindVehicles(const Vector3d& center, float radius,
                              std::vector<EngineSoundVehicle*>& found) = 0;
};

// Keeps the engines of the three nearest audible vehicles (relative to their
// own ranges) going and updates them round-robin, one per 0.1 / n seconds.
class VehicleSoundManager : public GameObjectObserver {
public:
    static constexpr size_t kMaxTracked = 3;
    static constexpr float kScanRadius = 300.0f;

    VehicleSoundManager(EngineSoundWorld& world, GameObjectManager* objects, SoundSystem& sound);
    ~VehicleSoundManager() override;

    static VehicleSoundManager* GetInstance();
    static VehicleSoundManager& CreateInstance(EngineSoundWorld& world, GameObjectManager* objects,
                                               SoundSystem& sound);
    static void DestroyInstance();

    void Update(float dt, const Vector3d& listenerPosition);
    // Stops and forgets every tracked vehicle (the world is left).
    void ClearTracked();
    void OnObjectMessage(GameObjectMessage* message);
    void NotifyObjectChanged(GameObjectMessage* message) override { OnObjectMessage(message); }

    const std::vector<EngineSoundVehicle*>& GetTracked() const { return tracked_; }

private:
    void Rescan(const Vector3d& listenerPosition);
    void Untrack(size_t index);

    EngineSoundWorld& world_;
    GameObjectManager* objects_;
    SoundSystem& sound_;
    std::vector<EngineSoundVehicle*> tracked_;
    float scanTimer_ = 0.0f;
    float updateTimer_ = 0.0f;
    std::vector<EngineSoundVehicle*> found_;
};
