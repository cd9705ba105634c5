#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"

// The client record of the projectile types: where a projectile starts, the
// effects of its flight, hits, bounces, splashes and duds, its flight sound
// and tail, and the derived effect names per empire and per charge level.
class ClientProjectileProperties : public ClientGameObjectProperties,
                                   public virtual ProjectileProperties {
public:
    enum ProjectileFlag : uint32_t {
        kHasProjectileEffect = 0,
        kEmpireEffect = 1,
        kSoundLoop = 2,
        kNetworkBehaviorOnDetonateOnly = 3,
        kSuppressMeleeBoostEffect = 4,
    };
    enum SpawnAt : int32_t {
        kSpawnAtEye = 0,
        kSpawnAtMuzzle = 1,
        kSpawnAtMuzzleFollowEye = 2,
        kSpawnAtMuzzleFollowViewVector = 3,
    };
    static constexpr const char* kSourceName = "lib/knclient/ClientProjectileProperties";
    // Larger counts are refused: each level adds two names.
    static constexpr uint32_t kMaxChargeEffectCount = 4095;

    ClientProjectileProperties();
    ~ClientProjectileProperties() override;

    // The projectile keys (the effect, empire, charge and hit keys rebuild
    // the derived names); any other key goes to the client base, then to
    // the shared projectile record.
    bool SetProperty(StringRef key, const char* text) override;

    // False (name untouched) without a projectile effect; else the empire's
    // variant when there are variants (the plain effect for an index outside
    // 0..3), the charge level's when there are levels, else the plain effect.
    bool GetProjectileEffect(StringRef& name, int32_t empire, float charge) const;
    // The charge level's hit effect, or hiteffect without levels.
    StringRef GetChargeHitEffect(float charge) const;
    // One of the flight sounds by the process-wide generator; the empty name
    // for none.
    StringRef GetRandomSound() const;
    // The empire names (when there is an effect with empire variants) and
    // the charge names from the current values.
    void RebuildDerivedEffectNames();

    bool TestProjectileFlag(uint32_t bit) const { return ((projectileFlags >> bit) & 1u) != 0; }

    uint32_t projectileFlags = 0;
    int32_t spawnProjectileAt = kSpawnAtMuzzle;
    StringRef hitEffect;
    std::vector<StringRef> chargeHitEffects;
    StringRef alternateHitEffect;
    StringRef underwaterHitEffect = StringRef::EmptyName();
    StringRef avatarHitEffect = StringRef::NullName();
    StringRef heavyHitEffect = StringRef::NullName();
    StringRef vehicleHitEffect = StringRef::EmptyName();
    StringRef bounceEffect;
    StringRef lashEffect = StringRef::NullName();
    SoundEntry lashSound;
    StringRef splashEffect;
    StringRef dudEffect = StringRef::EmptyName();
    StringRef projectileEffect = StringRef::NullName();
    std::array<StringRef, 4> empireEffects;
    uint32_t chargeEffectCount = 0;
    std::vector<StringRef> chargeProjectileEffects;
    StringRef waterEffect = StringRef::EmptyName();
    std::vector<StringRef> sounds;
    float soundMin = 1.0f;
    float soundRange = 20.0f;
    float soundVolume = 0.9f;
    float convergenceThreshold;
    float detonationAltitude = 0.0f;
    StringRef tailEffect = StringRef::EmptyName();
    float tailEffectFadeOutTime = 0.0f;
};
