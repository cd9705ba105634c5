#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/GameObjectProperties.h"

// The record of carryable objects (balls, capture flags, monolith units):
// lifespan, sphere of influence, sounds, drop behaviour and who may carry
// them in which vehicles.
class BallProperties : public virtual GameObjectProperties {
public:
    // Ball flag bits.
    enum BallFlag : uint32_t {
        kAutoPickup = 0,
        kNoDrop = 1,
        kHasSource = 2,
        kHasTarget = 3,
        kCantEnterSoi = 4,
        kCarrierEmpireMustMatch = 5,
        kCreateOnAllClients = 6,
        kCarrierHeavyArmorOk = 7,
        kDoVehicleWaterCheck = 8,
        kDoCarrierUnderwaterCheck = 9,
        kCarrierCanPilotBattleTanks = 10,
        kCarrierCanPilotGround = 11,
        kCarrierCanPilotAir = 12,
        kCarrierCanPilotBfm = 13,
        kCarrierCanEnterBattleTanks = 14,
        kCarrierCanEnterGround = 15,
        kCarrierCanEnterAir = 16,
        kCarrierCanEnterBfm = 17,
    };

    BallProperties();
    ~BallProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    bool TestBallFlag(uint32_t bit) const { return bit < 32 && ((ballFlags >> bit) & 1u) != 0; }

    // BallTypeFromName of the "ball_type" word: 0 none, 1 capture flag,
    // 2 monolith unit, 3 zure module, 4 rabbit.
    int32_t ballType = 0;
    uint32_t lifespan = 10;
    float soiRadius = 100.0f;
    float maxWaterDepth = 2.0f;
    float maxVehicleThrottle = 0.85f;
    float vehicleWaterCheckMinDepth = 2.0f;
    float spawnZOffset = -1.1f;
    uint32_t soundSpawnRange = 20;
    float soundSpawnVolume = 0.8f;
    uint32_t soundDeconstructRange = 20;
    float soundDeconstructVolume = 0.8f;
    uint32_t soundInstallRange = 20;
    float soundInstallVolume = 0.8f;
    uint32_t soundPickupRange = 15;
    float soundPickupVolume = 0.8f;
    uint32_t soundDropRange = 15;
    float soundDropVolume = 0.8f;
    float dropOffset = 0.0f;
    std::vector<uint32_t> warningTimes;
    uint32_t ballFlags = (1u << kAutoPickup) | (1u << kHasTarget) | (1u << kCreateOnAllClients) |
                         (1u << kCarrierCanEnterBattleTanks) | (1u << kCarrierCanEnterGround);
};

// Picks the answer that goes with a ball type (BallProperties::ballType):
// the first for a capture flag, the second for a monolith unit, the third
// for a zure module and the last for any other ball.
template <typename T>
constexpr T ByBallType(int32_t ballType, T captureFlag, T monolithUnit, T module, T other) {
    switch (ballType) {
        case 1:
            return captureFlag;
        case 2:
            return monolithUnit;
        case 3:
            return module;
        default:
            return other;
    }
}
