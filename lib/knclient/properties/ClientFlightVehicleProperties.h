#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/properties/ClientVehicleProperties.h"

// The client record of the aircraft types, over the vehicle record: the
// client flight model's tuning (heights, pitch and roll, accelerations,
// climb and descent, turbulence, landing, afterburner and its capacitor,
// momentum), the bones it turns, drop-pod free fall and its camera, water
// entry, dust, cargo geometry, the alternative dismount points and seven
// named sounds.  No shared record of its own: the shared half is the
// vehicle's.
class ClientFlightVehicleProperties : public ClientVehicleProperties {
public:
    enum FlightFlag : uint32_t {
        kHasHelicopterFeel = 0,
        kUsesTfdb = 1,
        kCanElevate = 2,
        kGravityActsAtLowSpeed = 3,
        kZeroThrottleForLanding = 4,
        kFreeFallCameraRotates = 5,
        kFreeFallCinematicCamera = 6,
        kRender = 7,
        kIsAlwaysServerControlled = 8,
        kEngineUseYOrient = 9,
        kEngineUseRoll = 10,
    };
    static constexpr uint32_t kDefaultFlightFlags = 0x6C2;
    static constexpr const char* kSourceName = "lib/knclient/ClientFlightVehicleProperties";
    // The climb and descent times are never shorter than this.
    static constexpr float kMinimumSeconds = 0.001f;

    ClientFlightVehicleProperties();
    ~ClientFlightVehicleProperties() override;

    // The flight keys; any other key goes to the vehicle record.
    bool SetProperty(StringRef key, const char* text) override;

    bool TestFlightFlag(uint32_t bit) const { return ((flightFlags >> bit) & 1u) != 0; }

    const SoundEntry& GetTakeoffSound() const;
    const SoundEntry& GetLandingSound() const;
    const SoundEntry& GetAfterburnerFireSound() const;
    const SoundEntry& GetAfterburnerLoopSound() const;
    const SoundEntry& GetCargoBayOpenSound() const;
    const SoundEntry& GetCargoBayCloseSound() const;
    const SoundEntry& GetEngineWarmupSound() const;
    // Whether a world point lies in the cargo box of an aircraft of this
    // type at the position and heading given (the box: its dimensions about
    // the cargo offset, in the aircraft's own frame).
    bool IsPointInCargoBox(const Vector3d& point, const Vector3d& aircraftPosition,
                           const std::array<int32_t, 3>& aircraftAngles) const;

    uint32_t flightFlags = kDefaultFlightFlags;
    float minHeight = 20.0f;
    float maxHeight = 120.0f;
    float maxRoll = 5.0f;
    float maxPitchAtMaxSpeed = 30.0f;
    float maxPitchAtMinSpeed = 15.0f;
    float maxAcceleration = 4.0f;
    float minAcceleration = -4.5f;
    float rateOfAscent = 3.0f;
    float rateOfDescent = 2.0f;
    float secondsToFlight = 2.0f;
    float turbulence = 0.0f;
    float turbulenceFreq = 0.0f;
    float landingMaxPitch = 10.0f;
    float landingPitchIncrement = 2.0f;
    StringRef leftEngineBoneName = StringRef::NullName();
    StringRef rightEngineBoneName = StringRef::NullName();
    StringRef tailBoneName = StringRef::NullName();
    StringRef skidABoneName = StringRef::NullName();
    StringRef skidBBoneName = StringRef::NullName();
    StringRef skidCBoneName = StringRef::NullName();
    StringRef skidDBoneName = StringRef::NullName();
    StringRef skidEBoneName = StringRef::NullName();
    float secondsToMaxPitch = 0.75f;
    float secondsToMaxYaw = 0.75f;
    float skidPositionMax = 0.5f;
    float contrailThrottleValue = 0.3f;
    float elevateSpeed = 7.5f;
    float secondsToMaxElevate = 1.0f;
    float secondsToZeroElevate = 0.33f;
    float descentSpeed = 7.5f;
    float secondsToMaxDescent = 1.0f;
    float secondsToZeroDescent = 0.33f;
    float verticalFractionAtMaxSpeed = 0.0f;
    float gravityCutoffSpeed = 0.1f;
    float momentumTurnCutoff = 0.075f;
    float momentumFactors[3] = {1.0f, 1.0f, 0.5f};
    float maxYawMaxPitchPenaltyPercentage = 1.0f;
    float dustCreationHeight = 0.0f;
    float dustCreationOffset = 0.0f;
    StringRef dustEffectName = StringRef::EmptyName();
    float afterburnerForce = 100.0f;
    float afterburnerBuildup = 500.0f;
    float afterburnerTurbulenceStart = 3.0f;
    float afterburnerTurbulenceStartDuration = 1000.0f;
    float afterburnerTurbulenceStandard = 1.0f;
    float afterburnerTurbulenceFrequency = 33.33f;
    float afterburnerMaxCapacitorDuration = 5000.0f;
    float afterburnerCapacitorRechargeRate = 10000.0f;
    float afterburnerCapacitorRechargeRateDelay = 1000.0f;
    float landingSpeed = 0.35f;
    float landingHeight = 15.0f;
    float heightForSoftLanding = 0.0f;
    float throttleDown = 1.0f;
    float landingEngineSpeed = 10.0f;
    float landingEngineMaxRotation = 145.0f;
    float minBailHeight = 20.0f;
    StringRef leftWingBoneName = StringRef::NullName();
    StringRef rightWingBoneName = StringRef::NullName();
    float wingExtendSpeed = 0.0f;
    float wingExtendMax = 0.0f;
    StringRef skidLeftRotBoneName = StringRef::NullName();
    StringRef skidRightRotBoneName = StringRef::NullName();
    float skidRotationMax = 0.0f;
    float countdownToFadeOut = 3.0f;
    float countdownToDestruction = 3.0f;
    float freeFallDropHeight = 1000.0f;
    float freeFallDropAngle = 15.0f;
    float freeFallRotationSpeed = 20.0f;
    float freeFallCameraPitchFreq = 300000.0f;
    float freeFallCameraYawFreq = 300000.0f;
    float freeFallCameraPitchAmp = 0.2f;
    float freeFallCameraYawAmp = 0.2f;
    float freeFallCameraRadius = 12.0f;
    float freeFallCinematicCameraHeight = 600.0f;
    float freeFallCameraFinalPitchAngle = 30.0f;
    float freeFallSecondsToCatchUp = 3.0f;
    float freeFallSecondsToWatchBeforeCatchUp = 1.0f;
    float dropPodAutoDismountTime = 2.0f;
    float waterMinDownwardVelocity = 0.01f;
    float waterMaxDownwardVelocity = 0.1f;
    float waterMinSpeedReduction = 0.8f;
    float waterMaxSpeedReduction = 0.4f;
    int32_t waterMaxEntryAngleY = 2048;             // 45 degrees
    uint32_t soundAfterburnerFadeInTimeMs = 1000;   // milliseconds
    uint32_t soundAfterburnerFadeOutTimeMs = 1000;  // milliseconds
    StringRef waterEffectTailBone = StringRef::EmptyName();
    float waterEffectSprayPct = 0.45f;
    float waterEffectTailRootDist = 2.5f;
    int32_t alternateDismountMpId = -1;  // none
    int32_t alternateDismountMzId = -1;  // none
    float xOffsets[2] = {1.0f, -1.0f};
    float elevationSpeedUpFactor = 4.0f;
    float cargoOffset[3] = {0.0f, 0.0f, 0.0f};
    float cargoDimensions[3] = {0.0f, 0.0f, 0.0f};
    std::vector<std::array<float, 3>> skidPositions;
};
