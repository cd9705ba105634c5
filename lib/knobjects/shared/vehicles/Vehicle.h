#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/OwningVector.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObject.h"

class InventoryGrid;
class VehicleProperties;
class VehicleAvatarMountPoint;
class VehicleWeaponMountPoint;
class VehicleCargoMountPoint;
class VehicleCargoMountPointProperties;
class VehicleEquipmentMountPoint;
class MountZone;
class VehicleMountZone;
class VehicleCargoMountZone;
class VehicleEquipmentMountZone;

// Starts on; the game session turns it off so that only the server's object
// streams make a vehicle's default guns and equipment.
extern bool gCreateDefaultVehicleChildren;

// A vehicle, aircraft, turret or mounted terminal: its seats, weapon, cargo
// and equipment mount points with the zones they are reached from, access
// permissions, deploy, power and resource states, and its own part of the
// object state stream.  The vehicle owns its mount points and zones.
class Vehicle : public GameObjectKind<GameObject, ObjectClassId::Vehicle> {
public:
    // Mount points live in child slots below this.
    static constexpr uint32_t kMaxMountSlots = 256;
    // Vehicle flag bits.
    enum VehicleFlagBit : uint32_t {
        kVehicleFlag1 = 1,
        kVehicleFlag2 = 2,
        kVehicleFlagSpawnRecorded = 3,
        kVehicleFlag4 = 4,
        kVehicleFlagDamageType4 = 5,
    };
    // Permission kinds and values.
    enum PermissionKind : int32_t {
        kPermissionAll = 0,
        kPermissionDriver = 1,
        kPermissionGunner = 2,
        kPermissionPassenger = 3,
        kPermissionTrunk = 4,
    };
    enum PermissionValue : int32_t {
        kOwnerOnly = 0,
        kOwnerGroup = 1,
        kOwnerOutfit = 2,
        kSameEmpire = 3,
    };
    static constexpr int32_t kDeployed = 3;
    static constexpr int32_t kPowerStateOff = 3;
    static constexpr uint32_t kEquipmentTypeId = ObjectClassId::SpawnTube;
    static constexpr uint32_t kInventoryItemTypeId = ObjectClassId::InventoryObject;
    static constexpr uint32_t kAmmunitionTypeId = ObjectClassId::Ammunition;
    // First trunk slot of the orbital shuttle and of every other vehicle.
    static constexpr uint32_t kShuttleTrunkFirstSlot = 300;
    static constexpr uint32_t kTrunkFirstSlot = 30;
    // Refusal reasons of the mount and trunk rules (0: allowed).
    enum MountReason : int32_t {
        kMountAllowed = 0,
        kMountNoZone = 1,
        kMountWrongEmpire = 2,
        kMountBattleRank = 3,
        kMountAnchored = 4,
        kMountVehicleBlocked = 5,
        kMountAvatarFlag14 = 6,
        kMountSpectator = 7,
        kMountUnpowered = 8,
        kMountCaptured = 9,
        kMountPermission = 10,
        kMountNoFreeSeat = 11,
        kMountNotUsable = 12,
        kMountNotUsableAwards = 13,
        kMountArmour = 14,
        kMountCarriesKind1 = 15,
        kMountCarriesKind3 = 16,
        kMountCarriesKind2 = 17,
        kMountCarriesOther = 18,
        kMountDriverOnly = 19,
        kMountFlightPackActive = 21,
        kMountFrameNotReady = 22,
        kMountNotAllowed = 28,
    };
    // Disabled causes that follow the building a vehicle stands in.
    static constexpr int32_t kDisabledByCapture = 230;
    static constexpr int32_t kDisabledByPower = 231;

    Vehicle(VehicleProperties* properties, uint16_t guid);
    ~Vehicle() override;
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // --- object ---------------------------------------------------------------
    bool PostCreate() override;
    void ResolveProperties() override;
    void SetPosition(const Vector3d& position) override;
    void SetOrientation(int32_t a, int32_t b, int32_t c) override;
    void SetEmpire(int32_t empire) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // A vehicle standing in a building follows the building's capture and
    // power notices (Building_HackStateChanged and Building_PowerStateChanged) while it stays
    // there.
    bool SetParent(GameObject* parent, uint32_t slot) override;
    void Initialize() override;
    void SetHealth(float health) override;
    float GetMaxHealth() const override;
    bool CanBeHacked() const override;
    bool CanBeInFavorites() const override { return true; }
    InventoryGrid* GetInventoryGrid() const override { return mTrunk; }
    void HandleEvent(int32_t kind, int32_t a, int32_t b) override;
    uint32_t GetSlotIndexByName(StringRef name) const override;
    void AddChild(GameObject* child, uint32_t slot) override;
    // Moves an item within, into or out of the trunk.
    void ChangeChildSlotIndex(GameObject* child, uint32_t slot) override;
    // The trunk's first slot (at most the number of child slots): the
    // trunk's items are not walked with the mounted children.
    uint32_t GetSlotCount() const override;
    void RemoveChild(GameObject* child) override;
    // Starts or stops every mounted weapon.
    void SetWeaponsFiring(bool on) override;
    void SetWeaponsEnabled(bool on) { SetWeaponsFiring(on); }
    Vector3d GetSphereCenterVirtual() const override;
    int32_t GetRadarStealthLevel() const override;
    bool HasCarriedBall() const override { return mCarriedObject != nullptr; }
    int32_t GetCarriedBallType() const override;
    bool IsCarryingModule() const override { return GetCarriedModuleType() != 0; }
    int32_t GetCarriedModuleType() const override;
    void OnDestroyed() override;
    bool HasProjectileImpact() const override { return true; }
    bool HasProjectileStick() const override { return false; }
    bool NeedsRepair() const override;
    int32_t GetDamageType() const override;
    bool IsAncientTechnology() const override;
    bool AllowsKind(int32_t kind) const override;
    void WriteAuxState(BitStream& stream) override;
    void ReadAuxState(BitStream& stream) override;
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    // --- operations new in vehicles -----------------------------------------------
    virtual void PlaceChild(uint32_t slot);
    // The mount rules: reason 0 and true when the avatar may mount through
    // the zone, else false with the first failing reason.
    virtual bool CanMount(GameObject* avatar, VehicleMountZone* zone, int32_t& reason) const;
    virtual bool CanMountZone(GameObject* avatar, int32_t zoneId, int32_t& reason,
                              bool allow22) const;
    virtual bool CanMountSeat(GameObject* avatar, VehicleMountZone* zone, int32_t& reason) const;
    // Whether the vehicle is ready to be mounted (a battle frame's ready flag).
    virtual bool IsMountReady() const { return false; }
    // Whether an occupant carrying the object may sit in the seat.
    virtual bool CanCarryInSeat(const GameObject* carried,
                                const VehicleAvatarMountPoint* seat) const;
    // The second repair test; the vehicle's own repair test.
    virtual bool NeedsRepairToo() const { return Vehicle::NeedsRepair(); }
    // The class name (a battle frame shortens it).
    virtual StringRef GetVariantName() const { return GetClassName(); }

    // --- building from the record -------------------------------------------------
    // Makes the seats, weapon mount points, (with cargo) cargo mount points
    // and (with equipment) equipment mount points through the manager's
    // factories with one running index over all of them, which is also each
    // point's child slot; then the zones, then links everything.
    void BuildMountPoints(GameObjectManager& manager, bool withCargo, bool withEquipment);

    // --- registration ---------------------------------------------------------------
    // The vehicle takes the point; false (and the point destroyed) for a slot
    // of 256 or above or an occupied entry.
    bool AddSeat(uint32_t slot, std::unique_ptr<VehicleAvatarMountPoint> seat);
    bool AddWeaponMount(uint32_t slot, std::unique_ptr<VehicleWeaponMountPoint> mount);
    bool AddCargoMount(uint32_t slot, std::unique_ptr<VehicleCargoMountPoint> mount);
    bool AddEquipmentMount(uint32_t slot, std::unique_ptr<VehicleEquipmentMountPoint> mount);
    // Tells the zone its owner and keeps it; false for a null zone.
    bool AddMountZone(std::unique_ptr<VehicleMountZone> zone);
    bool AddCargoZone(std::unique_ptr<VehicleCargoMountZone> zone);
    bool AddEquipmentZone(std::unique_ptr<VehicleEquipmentMountZone> zone);
    // Relinks seats to weapon mount points and zones to their points by the
    // record numbers each record names.
    void LinkMountPoints();

    // --- trunk, default children, carried objects and teleport links -------------------
    // Whether the avatar may open the trunk; reason 1 when not.
    bool CanAccessTrunk(GameObject* avatar, int32_t& reason) const;
    // Rounds of the unflagged ammunition of the type lying in the trunk.
    int32_t CountTrunkAmmo(StringRef typeName) const;
    // Depth first over the children and those of child vehicles.
    bool HasChildOfKind(uint32_t typeId, bool includeFlagged) const;
    // A manned turret whose first mounted weapon is one of the named turret
    // weapons (IsNamedTurretWeapon: the two combination guns).
    bool IsPhalanxTurret() const;
    // Whether the slot lies in the trunk grid (first slot up to first +
    // width x height, the end excluded).
    bool IsTrunkSlot(uint32_t slot) const;
    GameObject* GetCarriedObject() const { return mCarriedObject; }
    void SetCarriedObject(GameObject* object);
    void ClearTeleportLinks();
    // Router equipment: deploy state 0 removes it, 3 makes it.
    void UpdateTeleportation(int32_t deployState);

    // --- mount zones in the world --------------------------------------------------
    // The nearest zone in reach of the point (any zone with ignoreRadius);
    // null when none.  The distance and the zone's world position are given
    // back; without a zone the position is the vehicle's own.
    VehicleMountZone* FindNearestMountZone(const Vector3d& point, bool freeOnly, float& distance,
                                           Vector3d* position, bool ignoreRadius) const;
    // The same over the zones that reach the seat of the id.
    VehicleMountZone* FindNearestMountZoneFor(const Vector3d& point, bool freeOnly,
                                              int32_t mountPointId, float& distance,
                                              Vector3d* position, bool ignoreRadius) const;
    // False when the zone is missing or has no frame to stand in.
    bool GetMountZonePosition(int32_t n, Vector3d& out, bool mirrored) const;
    // Where a zone of any of the three lists lies in the world (by the zone
    // frame's pose); false without a zone frame.
    bool GetZoneWorldPosition(const MountZone& zone, Vector3d& out) const;
    VehicleCargoMountZone* FindNearestCargoMountZone(const Vector3d& point, bool freeOnly,
                                                     float& distance, Vector3d* position,
                                                     bool ignoreRadius) const;
    // Horizontal distance; only zones that carry the flag bit (any zone for
    // kAnyEquipmentZone).
    static constexpr uint32_t kAnyEquipmentZone = 32;
    VehicleEquipmentMountZone* FindNearestEquipmentMountZone(const Vector3d& point,
                                                             uint32_t zoneFlag, float& distance,
                                                             Vector3d* position,
                                                             bool ignoreRadius) const;

    // The reason a required skill mask gives when the avatar lacks it.
    static int32_t SkillMaskReason(uint32_t mask);
    // The kind of a carried ball (its record's ball type), 0 for anything else.
    static int32_t CarriedKindOf(const GameObject* object);
    // The reason a carried object of the kind gives.
    static int32_t CarriedKindReason(int32_t kind);

    // --- queries ---------------------------------------------------------------------
    VehicleProperties* GetVehicleProperties() const { return mVehicleProperties; }
    int32_t GetVehicleType() const { return mVehicleType; }
    uint32_t GetVehicleFlags() const { return mVehicleFlags; }
    bool TestVehicleFlag(uint32_t bit) const { return ((mVehicleFlags >> bit) & 1u) != 0; }
    // A flag of the type's record (false without a record).
    bool TestPropertyFlag(uint32_t bit) const;

    VehicleAvatarMountPoint* GetMountPoint(int32_t n) const;
    VehicleWeaponMountPoint* GetWeaponMountPoint(int32_t n) const;
    VehicleCargoMountPoint* GetCargoMount(int32_t n) const;
    VehicleEquipmentMountPoint* GetEquipmentMount(int32_t n) const;
    size_t GetSeatSlotCount() const { return mSeats.size(); }
    size_t GetWeaponMountSlotCount() const { return mWeaponMounts.size(); }
    size_t GetCargoMountSlotCount() const { return mCargoMounts.size(); }
    VehicleAvatarMountPoint* GetMountPointOfChild(const GameObject* child) const;
    VehicleCargoMountPoint* GetCargoMountOfChild(const GameObject* child) const;
    VehicleEquipmentMountPoint* GetEquipmentMountOfChild(const GameObject* child) const;
    GameObject* GetSeatOccupant(int32_t n) const;
    // The record of cargo mount point n; null when there is none.
    VehicleCargoMountPointProperties* GetCargoMountProperties(int32_t n) const;
    VehicleAvatarMountPoint* FindMountPointByName(const char* text) const;
    VehicleCargoMountPoint* FindCargoMountByName(const char* text) const;
    VehicleEquipmentMountPoint* FindEquipmentMountByName(const char* text) const;
    VehicleWeaponMountPoint* FindWeaponMountByIndex(int32_t index) const;
    VehicleWeaponMountPoint* FindWeaponMountOfWeapon(const GameObject* weapon) const;
    VehicleAvatarMountPoint* FindSeatById(int32_t id) const;
    bool GetSeatWeapons(const GameObject* occupant, std::vector<GameObject*>& out) const;
    GameObject* GetDriver() const;
    bool HasDriver() const { return GetDriver() != nullptr; }
    bool IsChildInDriverSeat(const GameObject* child) const;
    bool IsChildInUsableSeat(const GameObject* child) const;
    VehicleMountZone* GetMountZone(int32_t n) const;
    // The n-th cargo and equipment zone; null past the list.
    VehicleCargoMountZone* GetCargoZone(int32_t n) const;
    VehicleEquipmentMountZone* GetEquipmentZone(int32_t n) const;
    VehicleMountZone* FindMountZoneById(int32_t id) const;
    size_t GetMountZoneCount() const { return mMountZones.size(); }
    size_t GetCargoZoneCount() const { return mCargoZones.size(); }
    size_t GetEquipmentZoneCount() const { return mEquipmentZones.size(); }
    float GetMaxForwardSpeed() const;
    bool IsTurret() const;
    bool UsesAvatarCloaking() const;
    int32_t GetDeployState() const;
    int32_t GetPermission(int32_t kind) const;
    int32_t GetSeatPermission(const VehicleAvatarMountPoint* seat) const;
    bool HasTrunk() const;
    // Distance from the point to the trunk; false (and the largest float)
    // without a trunk.
    bool GetTrunkDistance(const Vector3d& point, float& distance) const;
    float GetMaxResourceLevel() const;
    float GetResourceLevel() const { return mResourceLevel; }
    int32_t GetResourceStep() const { return mResourceStep; }
    int32_t GetPowerState() const { return mPowerState; }
    bool IsPowered() const { return mPowered; }
    // The engine power the drive multiplies the wheels' and thrusters' speeds
    // by: 1 while powered, 0 (no drive) once the power state is off or water
    // has flooded the engine.
    float GetDriveMultiplier() const { return mPowered ? 1.0f : 0.0f; }
    float GetMaxHealthBonus() const { return mMaxHealthBonus; }
    float GetAuxValue() const { return mAuxValue; }
    // The vehicle's capacitor: its charge is the detailed state's value
    // (code 193), its maximum the type's vehicle_capacitor_max (0: none).
    float GetCapacitor() const { return mAuxValue; }
    float GetCapacitorMax() const;
    const Vector3d& GetSpawnPosition() const { return mSpawnPosition; }
    const std::vector<GameObject*>& GetEquipmentObjects() const { return mEquipmentObjects; }

    // --- setters (each announces only a change, unless it says otherwise) ----------
    void SetDeployState(int32_t state);
    void SetPowerState(int32_t state);
    // Announces even an unchanged value.
    void SetMaxHealthBonus(float bonus);
    // Kind 0 sets kinds 1 to 4 in turn; other kinds are ignored.
    void SetPermission(int32_t value, int32_t kind);
    // With no owner left every permission becomes "same empire".
    void SetOwner(GameObject* owner);
    void SetFlag1(bool on);
    void SetFlag2(bool on);
    void SetFlag4(bool on);
    void SetFlag5(bool on) { mVehicleFlags = on ? (mVehicleFlags | 32u) : (mVehicleFlags & ~32u); }
    // Clamped to 0 .. the record's maximum; the tenths step follows.
    void SetResourceLevel(float level);
    void SetResourceStep(int32_t step);
    void SetAuxValue(float value);
    // Cuts or restores the engine power alone (no code), as water does; the
    // power state keeps its value.
    void SetPowered(bool on) { mPowered = on; }

    // --- the driver's input and the damage it shows (the client's vehicle
    // code reads and writes these every frame; nothing streams them) ----------
    // Steering input in -1..1; each write first keeps the current value as
    // the previous one.
    float GetSteeringInput() const { return mSteeringInput; }
    float GetPreviousSteeringInput() const { return mPreviousSteeringInput; }
    void SetSteeringInput(float value);
    // The 6-bit drive flag set; bit 0 is the brake.
    static constexpr uint32_t kDriveFlagBrake = 0;
    uint32_t GetDriveFlags() const { return mDriveFlags; }
    bool TestDriveFlag(uint32_t bit) const { return bit < 6 && ((mDriveFlags >> bit) & 1u) != 0; }
    void SetDriveFlag(uint32_t bit, bool on);
    bool IsBraking() const { return TestDriveFlag(kDriveFlagBrake); }
    void SetBraking(bool on) { SetDriveFlag(kDriveFlagBrake, on); }
    // The drive path the vehicle follows under automatic control; -1 none.
    int32_t GetAutoDrivePathIndex() const { return mStateIndex; }
    void SetAutoDrivePathIndex(int32_t index) { mStateIndex = index; }
    // Damage level 0 (none) .. 4 (worst), clamped into that range.
    int32_t GetDamageLevel() const { return mDamageLevel; }
    void SetDamageLevel(int32_t level);
    // The four sides' hit flags (bit n: side n was hit); other sides ignored.
    uint32_t GetHitSides() const { return mHitSides; }
    bool WasSideHit(int32_t side) const;
    void SetSideHit(int32_t side, bool on);
    void ClearHitSides() { mHitSides = 0; }

    // --- teleport links (routers) ------------------------------------------------------
    // Link 0 is the pad on the router, link 1 the pad deployed elsewhere.
    // Setting a link tells the new pad its router; a deleted pad leaves its
    // link.  Indexes other than 0 and 1 are ignored.
    void SetTeleportLink(GameObject* pad, int32_t index);
    GameObject* GetTeleportLink(int32_t index) const;
    // The router's distances to its pads: interference (0) and range (1).
    float GetTeleportDistance(int32_t index) const;

    // The byte of a plain health fraction in the state stream: never 0 for
    // a live vehicle.
    static uint8_t HealthFractionToByte(float fraction);
    // The orientation a mounted cargo vehicle takes from its carrier for a
    // quarter-turn setting of 4096 or -4096 (other values: unchanged).
    static std::array<int32_t, 3> TurnForCargo(const std::array<int32_t, 3>& angles,
                                               int32_t quarterTurn);
    // The maximum-health bonus a vehicle takes when its stream says that a
    // bonus applies: the game properties' vehicle value, 0 without them.
    static float GetStreamedHealthBonus();

protected:
    void SetVehicleFlag(uint32_t bit, bool on);
    // Whether the avatar meets a seat permission value.
    bool MeetsSeatPermission(const GameObject* avatar, int32_t permission) const;
    // The seat an avatar would take through the zone: its own seat when it
    // sits in this vehicle, else the zone's first free seat.
    VehicleAvatarMountPoint* SeatForMount(const GameObject* avatar, VehicleMountZone* zone) const;
    // The mount zones' world frame: the vehicle's or its parent's; null when
    // the zones stand in the parent's frame and there is no parent.
    const GameObject* GetZoneFrame() const;
    // Recomputes the controllers of the weapons linked to a seat.
    void UpdateSeatWeaponControllers(VehicleAvatarMountPoint* seat, GameObject* previous);
    // The permissions of kinds 1..4 as streamed (2 bits each).
    void WritePermissions(BitStream& stream, bool withTrunk) const;
    void ReadPermissions(BitStream& stream, bool withTrunk);
    // The seat rule of a vehicle kind: nothing carried always fits; a ball
    // needs its record's pilot flag for a driver seat and its enter flag
    // for any other; anything else carried does not fit.
    static bool CarriedBallFitsSeat(const GameObject* carried, const VehicleAvatarMountPoint* seat,
                                    uint32_t pilotFlag, uint32_t enterFlag);

    VehicleProperties* mVehicleProperties;

private:
    template <class Point>
    static bool AddToSlot(OwningVector<Point>& list, uint32_t slot, std::unique_ptr<Point> point);
    template <class Zone>
    bool AddToZones(OwningVector<Zone>& list, std::unique_ptr<Zone> zone);
    // One row of the build table per kind of mount point and zone.
    struct MountBuildStep;
    template <auto Records, auto Create, auto List>
    static void BuildPoints(Vehicle& vehicle, GameObjectManager& manager, uint32_t& index,
                            const char* label);
    template <auto Records, auto Create, auto Add>
    static void BuildZones(Vehicle& vehicle, GameObjectManager& manager, uint32_t& index,
                           const char* label);
    void DeleteMountPoints();
    void CreateDefaultChildren();
    GameObject* CreateDefaultChild(StringRef typeName);
    bool MakeTrunk();
    void ReleaseTrunk();
    void WatchCarrier(GameObject* avatar, bool on);

    uint32_t mVehicleFlags = 0;
    // The mount points sit at their child slot (empty slots are null); the
    // zones are kept in the order they were made.
    OwningVector<VehicleAvatarMountPoint> mSeats;
    OwningVector<VehicleWeaponMountPoint> mWeaponMounts;
    OwningVector<VehicleMountZone> mMountZones;
    OwningVector<VehicleCargoMountPoint> mCargoMounts;
    OwningVector<VehicleCargoMountZone> mCargoZones;
    OwningVector<VehicleEquipmentMountPoint> mEquipmentMounts;
    OwningVector<VehicleEquipmentMountZone> mEquipmentZones;
    std::array<int32_t, 4> mPermissions{kOwnerOnly, kSameEmpire, kSameEmpire, kOwnerOnly};
    int32_t mDeployState = 0;
    int32_t mVehicleType;
    int32_t mStateIndex = -1;
    bool mPowered = true;
    int32_t mPowerState = 0;
    std::vector<GameObject*> mEquipmentObjects;
    Vector3d mSpawnPosition;
    float mResourceLevel = 0.0f;
    int32_t mResourceStep = 0;
    float mMaxHealthBonus = 0.0f;
    float mAuxValue = 0.0f;
    float mSteeringInput = 0.0f;
    float mPreviousSteeringInput = 0.0f;
    uint32_t mDriveFlags = 0;
    int32_t mDamageLevel = 0;
    uint32_t mHitSides = 0;
    // The trunk: the manager's grid, or else the vehicle's own.
    InventoryGrid* mTrunk = nullptr;
    std::unique_ptr<InventoryGrid> mOwnTrunk;
    std::array<ObserverSmartPtr<GameObject>, 2> mTeleportLinks;
    GameObject* mCarriedObject = nullptr;
};
