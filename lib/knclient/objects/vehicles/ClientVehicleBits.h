#pragma once
#include <cstdint>

// The names of a client vehicle's bits (its flags, its state bits and
// auxiliary flags, the drive's forced controls), of its timed events and of
// the ground classes under its contacts.  ClientVehicle takes every name
// into its own scope, so they read ClientVehicle::kEventHorn and the like.
struct ClientVehicleBits {
    // mVehicleFlags (35 bits).
    enum VehicleFlag : uint32_t {
        kSteerPlusKey = 0,
        kSteerMinusKey = 1,
        kDriveForward = 2,
        kDriveReverse = 3,
        kCruiseMode = 7,
        // Announced deploying before it was active: its deployed physics is
        // made when it becomes active.
        kDeployedPhysicsPending = 11,
        kConstructed12 = 12,
        // Impact tracking: idle (set at construction), or an impact under way.
        kImpactIdle = 12,
        kImpactRunning = 13,
        kSurfaceCheck = 15,
        kInvalidTerrainPending = 16,
        kLooksOutFromInside = 17,
        kTrunkNoEntry = 18,
        kForceFieldState19 = 19,
        kForceFieldState20 = 20,
        kForceFieldEffectShown = 21,
        kContactFrame = 22,
        kRefreshAvatarZones = 23,
        kRefreshRequested = 24,
        kBombCamera = 26,
        kFlag27 = 27,
        kPhysicsFrozen = 28,
        // A turret part met something this frame (mTurretContact).
        kTurretContactPending = 29,
        kConstructed30 = 30,
        // The light tank's wheel bones stand level (set at construction).
        kWheelBonesAtRest = 30,
        kBailoutIdleResolved = 32,
        kBailoutLandingResolved = 33,
        // Set with the two bail-out names: horizontal and vertical impacts
        // are tracked.
        kHorizontalImpacts = 32,
        kVerticalImpacts = 33,
        kNoWorldContact = 34,
    };

    // mStateBits (40 bits).
    enum StateBit : uint32_t {
        // The first frame's work is done.
        kFirstUpdateDone = 0,
        // A driver sits aboard: the headlights and exhaust may show.
        kEngineEffects = 1,
        kAvatarZonesShown = 4,
        kCargoZonesShown = 5,
        kEquipmentZonesShown = 6,
        kWreckVisuals = 7,
        kCloakEmitter = 8,
        // Too long under water: the engine stays off.
        kDisabledByWater = 9,
        kConstructed13 = 13,
        // A seat's weapon mount turns a bone of its own while it fires.
        kBoneAimWeapons = 14,
        kRefreshPending = 16,
        // Let go of by a carrier.
        kCarrierReleased = 19,
        kLocalDriverSeated = 21,
        // Draining air (else refilling).
        kUnderWater = 25,
        // The air is followed each frame.
        kUnderwaterGauge = 26,
        // Every wheel is wet while the vehicle moves.
        kWheelsWet = 27,
        kInputLocked = 28,
        // The harvester's effects are on.
        kHarvesting = 10,
        kUnloading = 11,
        kImmobile = 30,
        // A turret's wreck kept in its building: its meshes stay, burnt.
        kWreckInPlace = 32,
        // A building's barrier let the vehicle through.
        kBarrierPassed = 33,
        // The router's glow is on.
        kRouterActive = 35,
        kEyePoseCached = 36,
        // A portable turret's seat animation runs: its energy gun is
        // lowered out of the soldier's way.
        kSeatAnimationRunning = 38,
        // The energy gun is down; it rises once the seat animation is over.
        kEnergyGunLowered = 39,
    };

    // mAuxFlags.
    enum AuxFlag : uint32_t {
        kAuxTerrainChecks = 1u << 0,
        kAuxEvent10 = 1u << 1,
        kAuxEvent12Pending = 1u << 2,
        kAuxCollisionArmed = 1u << 4,
    };

    // The vehicle's timed events.
    enum Event : int32_t {
        kEventLockOut6 = 6,
        kEventDeployAbort = 7,
        kEventTurretPush = 8,
        kEventTerrainChecks = 9,
        kEventArm10 = 10,
        kEventSurfaceCheck = 11,
        kEventTerrainReport = 12,
        kEventForceField = 13,
        kEventCollisionArmed = 14,
        kEventIndicators = 15,
        kEventLockOut16 = 16,
        kEventPhysicsCreated = 17,
        kEventBailLanding = 18,
        kEventUnderTerrain = 19,
        kEventDomePush = 20,
        kEventSeatAnimation = 22,
        kEventPhysicsSuspended = 23,
        kEventHorn = 24,
    };

    // mVehicleFlags of the forced controls.
    enum DriveFlag : uint32_t {
        kGearHigh = 8,
        kGearLow = 9,
        kBrakeKindA = 10,
        kBrakeKindB = 14,
        kBrakeForced = 25,
    };

    // mStateBits of the drive.
    enum DriveStateBit : uint32_t {
        kSteerIdle = 15,
        kThrottleForced = 17,
        kSteerForced = 18,
        kAutoDriveStarting = 20,
        kAutoDriveActive = 22,
        kCarrierActionsOnly = 24,
        kGearForced = 31,
    };

    // Surface classes of the ground a contact touches (the wheel effects
    // and the forbidden-ground check read them).
    enum SurfaceClass : int32_t {
        kSurfaceNone = -1,
        kSurfaceGround = 0,
        kSurfaceGrass = 1,
        kSurfaceStructure = 4,
        kSurfaceSnow = 6,
        kSurfaceWater = 7,
    };
};
