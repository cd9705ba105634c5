#pragma once
#include <memory>

#include "game_engine/EngineHandle.h"
#include "knclient/game/objects/ClientGameObject.h"

class ClientRadiationCloudProperties;
class EffectHolder;
class SoundEmitter;

// A radiation cloud: its cloud effect runs from activation on, and it plays
// its ambient sound itself on a looping emitter that follows the cloud.
// Both end when the cloud is announced for deletion (code 48) or goes.
class ClientRadiationCloud : public ClientGameObject {
public:
    // The owner flags of the cloud's sound.
    static constexpr uint32_t kSoundPlayFlags = 65;

    ClientRadiationCloud(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientRadiationCloud() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    void OnPositionChanged() override;
    // The null name: the cloud's sound is its own emitter.
    StringRef GetAmbientSound() const override;
    void RefreshProperties() override;
    // The base's sounds, then the emitter at the cloud unless sound is off.
    void UpdateStatusSounds(float elapsed, const Vector3d& listener) override;

    engine3d::E3DHandle GetCloudEffect() const;
    const SoundEmitter* GetEmitter() const { return mEmitter.get(); }
    ClientRadiationCloudProperties* GetCloudProperties() const { return mCloudProperties; }

private:
    void StartCloudEffect();
    void EndEmitter();

    ClientRadiationCloudProperties* mCloudProperties;
    std::unique_ptr<EffectHolder> mCloudEffect;
    std::unique_ptr<SoundEmitter> mEmitter;
};
