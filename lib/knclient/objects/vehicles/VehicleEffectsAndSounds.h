#pragma once

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ClientVehicle;
struct SoundEntry;

// The vehicle's effects and sounds outside its notifications and its clock
// tick: the effect set and damage effects let go before their package goes,
// the effects that follow the vehicle each frame (the wheels' water, the
// horn, the scrambled controls, the damage effects), the carried ball's
// effect on the vehicle's bone, the deferred one-shot sounds of deploying
// and cloaking, and the engine and mode sounds let go.  The vehicle owns
// one and hands it itself at construction.
class VehicleEffectsAndSounds {
public:
    explicit VehicleEffectsAndSounds(ClientVehicle& vehicle) : mVehicle(vehicle) {}
    VehicleEffectsAndSounds(const VehicleEffectsAndSounds&) = delete;
    VehicleEffectsAndSounds& operator=(const VehicleEffectsAndSounds&) = delete;

    // Deletes the two controllers, putting out the lit damage effects at
    // once (the package's release ends the rest).
    void ReleaseEffectControllers();
    // The damage effects step with the frame, shown while the vehicle's
    // first mesh is drawn.
    void UpdateAttachedEffects(float dt);

    // The carried object changed (code 26): its vehicle carrier effect on
    // mesh 0 at ball_carrier_effect_bone while a ball is carried.
    void UpdateBallCarrierEffect();
    void EndBallCarrierEffect();
    engine3d::E3DHandle GetCarrierEffect() const { return mCarrierEffect; }

    // A deploy or cargo sound at the vehicle's place, through the deferred
    // queue (a full queue drops it).
    void QueueDeploySound(const SoundEntry& entry);
    // The type's sound of the key ("cloak", "uncloak") likewise.
    void QueueCloakSound(StringRef key);
    // Stops and drops the engine sound and the sound emitter.
    void ReleaseSounds();

private:
    ClientVehicle& mVehicle;
    engine3d::E3DHandle mCarrierEffect;
};
