#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleCargoMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"

// The property record of the vehicle classes: the vehicle's own tuning values
// and the sub-records of its seats, weapon mount points, mount zones, cargo
// and equipment mount points and zones.  A sub-record's keys carry its kind
// and number as a prefix ("mountpoint2_isdriver" sets the driver flag of seat
// 2); the sub-records are made through the owner manager's factories, and
// sub-record N lives at position N-1 of its list (positions never written
// hold null).
class VehicleProperties : public virtual GameObjectProperties {
public:
    // Vehicle flag bits (20 to 31 are not assigned).
    enum VehicleFlag : uint32_t {
        kFixed = 0,
        kIsEnclosedVehicle = 1,
        kHasAttachedMountZones = 2,
        kCanVehicleBeDeployed = 3,
        kCanVehicleBeDeployedFromDriverSeat = 4,
        kWaterDisableAtMaxDepth = 5,
        kIsOpenCockpit = 6,
        kUsesCoarseCrep = 7,
        kAutofireDetectorTriggered = 8,
        kCanDismountVehicleWhenDeployed = 9,
        kNeutralWhenNotOccupied = 10,
        kCargoEjectsPassengers = 11,
        kHasFlightPack = 12,
        kAncientVehicle = 13,
        kWaterCheckNecessary = 14,
        kCanHaveTurretAi = 15,
        kDriverCanBailFromThisGroundVehicle = 16,
        kFlightHasAfterburners = 17,
        kCloakUseAvatarCloaking = 18,
        kCanBeInfectedWithControlVirus = 19,
    };
    // Default weapon slots a record can name.
    static constexpr int32_t kWeaponSlots = 6;
    // Entries of each collision table.
    static constexpr int32_t kCollisionBands = 5;
    // Highest sub-record number; higher numbers are refused.
    static constexpr int32_t kMaxSubRecordNumber = kMaxIndexedEntries;

    VehicleProperties();
    ~VehicleProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    // Expands a duplicated first seat after each entry level.
    int OnRecordApplied() override;

    // Sub-record N (1-based) of its list, made through the owner manager when
    // absent.  Null for a number outside 1..kMaxSubRecordNumber, without an
    // owner, or when the manager makes none.
    VehicleAvatarMountPointProperties* FindOrCreateAvatarMountPoint(int32_t number);
    VehicleWeaponMountPointProperties* FindOrCreateWeaponMountPoint(int32_t number);
    VehicleMountZoneProperties* FindOrCreateMountZone(int32_t number);
    VehicleCargoMountPointProperties* FindOrCreateCargoMountPoint(int32_t number);
    VehicleCargoMountZoneProperties* FindOrCreateCargoMountZone(int32_t number);
    VehicleEquipmentMountPointProperties* FindOrCreateEquipmentMountPoint(int32_t number);
    VehicleEquipmentMountZoneProperties* FindOrCreateEquipmentMountZone(int32_t number);

    // Default weapon of a 0-based slot; the empty name past the list's end.
    const StringRef& GetWeaponName(int32_t slot) const;
    // Default weapon orientation of a 0-based slot; 0 outside the list.
    int32_t GetWeaponOrientation(int32_t slot) const;
    // Whether the seat at 0-based position n exists and is the driver's.
    bool IsDriverSeat(int32_t n) const;
    bool TestVehicleFlag(uint32_t bit) const {
        return bit < 32 && ((vehicleFlags >> bit) & 1u) != 0;
    }

    // Copies a first seat flagged "duplicate" into the seats its two
    // duplicate numbers span (first to last, both included, first at least 1,
    // last bounded by kMaxSubRecordNumber).
    void ExpandDuplicateSeats();

    float autofireDetectionSpeed = 0.0f;
    int32_t autofirePowerdownDuration = 300000;
    float rangeBasedCloak = 0.0f;
    float rangeBasedCloakMinimum = 15.0f;
    float routerToTelepadInterference = 25.0f;
    float routerToTelepadMaxRange = 300.0f;
    uint32_t minBattleRank = 0;
    float squadXpRangeMultiplier = 1.0f;
    float squadXpRangeGracePeriodMultiplier = 1.0f;
    float collisionDamageMultiplier = 1.0f;
    float capacitorMax = 0.0f;
    float capacitorSpecialCost = 0.0f;
    float capacitorRegen = 0.0f;
    uint32_t capacitorRegenDelay = 1000;
    uint32_t vehicleFlags;
    float maxForwardSpeed = 10.0f;        // metres per second
    float inverseMaxForwardSpeed = 0.1f;  // seconds per metre
    float maxReverseSpeed = 2.0f;
    float inverseMaxReverseSpeed = 0.5f;
    float maxWheelWhenStopped = 30.0f;  // degrees
    int32_t maxWheelWhenStoppedAngle = 1365;
    float maxWheelWhenStoppedRadians = 0.5235988f;
    float maxWheelAtFullSpeed = 10.0f;  // degrees
    int32_t maxWheelAtFullSpeedAngle = 455;
    float maxWheelAtFullSpeedRadians = 0.1745329f;
    float wheelAngleRange = 20.0f;  // stopped minus full-speed, degrees
    float wheelAngleRangeRadians = 0.3490658f;
    uint32_t inventoryWidth = 10;
    uint32_t inventoryHeight = 10;
    float trunkLocation[3] = {0.0f, 0.0f, 0.0f};
    std::vector<StringRef> weaponTypes;       // by 0-based slot
    std::vector<int32_t> weaponOrientations;  // by 0-based slot
    uint32_t deconstructionTime = 5000;
    float experienceMultiplier = 1.0f;
    uint32_t purchaseTimer = 300;
    std::vector<std::unique_ptr<VehicleAvatarMountPointProperties>> seats;
    std::vector<std::unique_ptr<VehicleWeaponMountPointProperties>> weaponMountPoints;
    std::vector<std::unique_ptr<VehicleMountZoneProperties>> mountZones;
    std::vector<std::unique_ptr<VehicleCargoMountPointProperties>> cargoMountPoints;
    std::vector<std::unique_ptr<VehicleCargoMountZoneProperties>> cargoMountZones;
    std::vector<std::unique_ptr<VehicleEquipmentMountPointProperties>> equipmentMountPoints;
    std::vector<std::unique_ptr<VehicleEquipmentMountZoneProperties>> equipmentMountZones;
    float dropPodOrbitalOffset[3] = {-0.25f, -0.3f, -2.35f};
    float dropPodLocationRadius = 15.0f;
    // Tuning values that no key of this record sets.
    uint32_t unkeyedTuningWord1 = 0;
    float unkeyedTuning[9] = {6.0f, 24.0f, 48.0f, 9000.0f, 5000.0f, 0.005f, 1.0f, 0.025f, 4.0f};
    uint32_t unkeyedTuningWord2 = 0;
    float unkeyedTuningLast = 0.99f;
    uint32_t autofireIgnore = 0;        // bit n: autofire category n (0..4)
    uint32_t autofireHighPriority = 0;  // likewise
    float criticalHealthValue1 = 300.0f;
    float criticalHealthValue2 = 200.0f;
    float criticalHealthValue3 = 100.0f;
    float criticalHealthLastPercentage = 0.0f;
    float comOffset[3] = {0.0f, 0.0f, 0.0f};
    float waterMaxSpeedPercentage = 0.2f;
    float waterMaxDragDepth = 2.0f;
    float underwaterLifespan = 5.0f;
    float underwaterLifespanRecovery = 5.0f;
    float detectDuration = 3.0f;
    std::vector<float> jackingDurations;
    float powerWarningFirst = 1000.0f;
    float powerWarningCritical = 1500.0f;
    float powerWarningLost = 1750.0f;
    std::array<float, kCollisionBands> collisionZHeight{5.0f, 10.0f, 15.0f, 20.0f, 25.0f};
    std::array<float, kCollisionBands> collisionZHitPoints{1.0f, 2.0f, 4.0f, 8.0f, 16.0f};
    std::array<float, kCollisionBands> collisionXyThrottle{0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
    std::array<float, kCollisionBands> collisionXyHitPoints{1.0f, 5.0f, 15.0f, 30.0f, 45.0f};
    float additionalGravityForcePercentage = 0.25f;
    float maxResourceLevel = 0.0f;
    float respawnTime = 20.0f;
    float maxDeployAngle = 40.0f;
    float deploymentTime = 2.0f;
    float cargoEjectionHeight = 15.0f;
    float avatarCollisionDamageMax = 150.0f;
    float minInclineAngle = 10.0f;
    float maxInclineAngle = 45.0f;
    float bailingFlightPctOfMalfunction = 0.2f;                // fraction 0..1
    float bailingFlightPctOfMalfunctionAtZeroHealth = 1.0f;    // fraction 0..1
    float bailingFlightMalfunctionActivationHealthPct = 0.5f;  // fraction 0..1

private:
    template <class Record>
    Record* FindOrCreate(std::vector<std::unique_ptr<Record>>& list, int32_t number,
                         std::unique_ptr<Record> (PropertiesManager::*factory)());
    // The sub-record rows; true when key is one of them (consumed).
    bool SetSubRecordProperty(StringRef key, const char* text);
    // The weapon, speed, wheel, collision and bailing rows.
    bool SetNumberedOrConvertedProperty(StringRef key, const char* text, bool& handled);
    void SetWheelAngles();
};
