#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "core/StringRef.h"
#include "core/Vector3d.h"
#include "knobjects/shared/GameObject.h"

class VehicleProperties;
class VehicleAvatarMountPoint;
class VehicleWeaponMountPoint;
class VehicleCargoMountPoint;
class VehicleEquipmentMountPoint;
class VehicleMountZone;
class VehicleCargoMountZone;
class VehicleEquipmentMountZone;

// A vehicle, aircraft, turret or mounted terminal: its seats, weapon, cargo
// and equipment mount points with the zones they are reached from, access
// permissions, deploy, power and resource states, and its own part of the
// object state stream.  The vehicle owns its mount points and zones.
class Vehicle : public GameObject {
public:
    static constexpr uint32_t kTypeId = 80;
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
    static constexpr uint32_t kEquipmentTypeId = 71;
    static constexpr uint32_t kInventoryItemTypeId = 42;

    Vehicle(VehicleProperties* properties, uint16_t guid);
    ~Vehicle() override;
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // --- object ---------------------------------------------------------------
    bool IsKindOf(uint32_t typeId) const override;
    bool PostCreate() override;
    void ResolveProperties() override;
    void SetPosition(const Vector3d& position) override;
    void SetOrientation(int32_t a, int32_t b, int32_t c) override;
    void SetEmpire(int32_t empire) override;
    void SetHealth(float health) override;
    float GetMaxHealth() const override;
    bool CanBeHacked() const override;
    bool CanBeInFavorites() const override { return true; }
    uint32_t GetSlotIndexByName(StringRef name) const override;
    void AddChild(GameObject* child, uint32_t slot) override;
    void RemoveChild(GameObject* child) override;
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
    // False for a slot of 256 or above or an occupied entry.
    bool AddSeat(uint32_t slot, VehicleAvatarMountPoint* seat);
    bool AddWeaponMount(uint32_t slot, VehicleWeaponMountPoint* mount);
    bool AddCargoMount(uint32_t slot, VehicleCargoMountPoint* mount);
    bool AddEquipmentMount(uint32_t slot, VehicleEquipmentMountPoint* mount);
    // Tells the zone its owner and keeps it; false for a null zone.
    bool AddMountZone(VehicleMountZone* zone);
    bool AddCargoZone(VehicleCargoMountZone* zone);
    bool AddEquipmentZone(VehicleEquipmentMountZone* zone);
    // Relinks seats to weapon mount points and zones to their points by the
    // record numbers each record names.
    void LinkMountPoints();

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
    VehicleAvatarMountPoint* GetMountPointOfChild(const GameObject* child) const;
    VehicleCargoMountPoint* GetCargoMountOfChild(const GameObject* child) const;
    VehicleEquipmentMountPoint* GetEquipmentMountOfChild(const GameObject* child) const;
    GameObject* GetSeatOccupant(int32_t n) const;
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
    float GetMaxHealthBonus() const { return mMaxHealthBonus; }
    float GetAuxValue() const { return mAuxValue; }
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

    // --- teleport links (routers) ------------------------------------------------------
    // Link 0 is the pad on the router, link 1 the pad deployed elsewhere.
    // Setting a link tells the new pad its router; a deleted pad leaves its
    // link.  Indexes other than 0 and 1 are ignored.
    void SetTeleportLink(GameObject* pad, int32_t index);
    GameObject* GetTeleportLink(int32_t index) const;

    // The byte of a plain health fraction in the state stream: never 0 for
    // a live vehicle.
    static uint8_t HealthFractionToByte(float fraction);
    // The orientation a mounted cargo vehicle takes from its carrier for a
    // quarter-turn setting of 4096 or -4096 (other values: unchanged).
    static std::array<int32_t, 3> TurnForCargo(const std::array<int32_t, 3>& angles,
                                               int32_t quarterTurn);
    // The bonus a vehicle takes when its stream says a bonus applies and it
    // knows none yet.
    static float sStreamedHealthBonus;

protected:
    void SetVehicleFlag(uint32_t bit, bool on);
    // Recomputes the controllers of the weapons linked to a seat.
    void UpdateSeatWeaponControllers(VehicleAvatarMountPoint* seat, GameObject* previous);
    // The permissions of kinds 1..4 as streamed (2 bits each).
    void WritePermissions(BitStream& stream, bool withTrunk) const;
    void ReadPermissions(BitStream& stream, bool withTrunk);

    VehicleProperties* mVehicleProperties;

private:
    template <class Point>
    static bool AddToSlot(std::vector<Point*>& list, uint32_t slot, Point* point);
    void DeleteMountPoints();

    uint32_t mVehicleFlags = 0;
    std::vector<VehicleAvatarMountPoint*> mSeats;
    std::vector<VehicleWeaponMountPoint*> mWeaponMounts;
    std::list<VehicleMountZone*> mMountZones;
    std::vector<VehicleCargoMountPoint*> mCargoMounts;
    std::list<VehicleCargoMountZone*> mCargoZones;
    std::vector<VehicleEquipmentMountPoint*> mEquipmentMounts;
    std::list<VehicleEquipmentMountZone*> mEquipmentZones;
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
    std::array<ObserverSmartPtr<GameObject>, 2> mTeleportLinks;
};
