#pragma once
#include <cstdint>
#include <memory>

#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/ComponentDamageTable.h"

class FrameVehicleProperties;

// A battle frame: a vehicle with a shield, frame flags (ready, flight pack
// and its state, a two-state mark), an autorun state and a shortened variant
// name.
class FrameVehicle : public GameObjectKind<Vehicle, ObjectClassId::FrameVehicle> {
public:
    // Frame flag bits.
    enum FrameFlagBit : uint32_t {
        kFrameReady = 0,
        kFrameHasFlightPack = 1,
        kFrameFlightPackActive = 2,
        kFrameMarkOne = 3,
        kFrameMarkTwo = 4,
        kFrameFlag7 = 7,
        kFrameComponentFlagged = 8,
    };

    FrameVehicle(FrameVehicleProperties* properties, uint16_t guid);
    ~FrameVehicle() override;
    bool PostCreate() override;
    void ResolveProperties() override;
    bool NeedsRepair() const override;
    bool NeedsRepairToo() const override { return FrameVehicle::NeedsRepair(); }
    // Kinds 3 to 8 only with a flight pack.
    bool AcceptsComponentDamage(int32_t component) const override;
    void SetComponentDamage(int32_t component, uint16_t value, float modifier, bool flag) override;
    void ClearComponentDamage(int32_t component) override;
    // The frame's own section replaces the vehicle section.
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;
    bool IsComponentDamaged(int32_t component) const;
    bool HasComponentDamage() const;
    bool GetComponentDamage(int32_t component, uint16_t& value, float& modifier, bool& flag) const;
    float GetModifier(int32_t component) const;
    // The radar's name for the component's modifier (1.0 while undamaged).
    float GetComponentValue(int32_t component) const { return GetModifier(component); }
    float ScaleByComponent(float value, int32_t component) const;
    int32_t ScaleAndTruncateByComponent(int32_t value, int32_t component) const;
    StringRef GetVariantName() const override;
    // The vehicle rules, then reason 21 while the flight pack is active and
    // 22 while the frame is not ready.
    bool CanMount(GameObject* avatar, VehicleMountZone* zone, int32_t& reason) const override;
    bool IsMountReady() const override { return TestFrameFlag(kFrameReady); }
    bool CanCarryInSeat(const GameObject* carried,
                        const VehicleAvatarMountPoint* seat) const override;
    FrameVehicleProperties* GetFrameProperties() const { return mFrameProperties; }

    bool TestFrameFlag(uint32_t bit) const { return ((mFrameFlags >> bit) & 1u) != 0; }
    uint32_t GetFrameFlags() const { return mFrameFlags; }
    void SetAutorunState(int32_t state);
    int32_t GetAutorunState() const { return mAutorunState; }
    void SetFrameFlag(bool on);
    void SetFlag7(bool on);
    void SetShield(uint32_t value);
    uint32_t GetShield() const { return mShield; }
    uint32_t GetMaxShield() const;
    // Only with a flight pack; announces (0, 7) when it starts and (7, 0)
    // when it stops.
    void SetFlightStatus(bool on);
    // The weapon of arm n (0..2): the weapon mount that follows the seats.
    GameObject* GetArmWeapon(int32_t n) const;
    // The byte of a plain health or shield fraction: a live value is never
    // sent below 3.
    static uint8_t FractionToByte(float fraction);

private:
    void AssignFrameFlag(uint32_t bit, bool on);
    // After a component was set or cleared: the flagged bit follows the
    // table and the change is announced.
    void OnComponentChanged(int32_t component);

    uint32_t mFrameFlags = 0;
    FrameVehicleProperties* mFrameProperties;
    uint32_t mShield;
    int32_t mAutorunState = 0;
    OptionalComponentDamage mComponentDamage;
};
