#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class DoorLock;
class GameObjectProperties;

// A door of a building.  Once the map is loaded it finds its lock and the
// location (portal region) on the side the lock protects; the lock then
// keeps enemies out unless the lock is hacked, the building is captured or
// unpowered, or they already stand on the protected side.  The answer is the
// client's prediction for its proximity logic; the server decides.
class Door : public GameObjectKind<MapObject, ObjectClassId::Door> {
public:
    static constexpr float kLockRadius = 10.0f;
    static constexpr int32_t kOpenEvent = 16;
    static constexpr int32_t kCloseEvent = 17;

    using GameObjectKind::GameObjectKind;
    // Reads the door's raw keys and waits for the map (Game_MapLoaded).
    bool PostCreate() override;
    // Event 16 opens a closed door (Door_Opened), 17 closes an open one (Door_Closed).
    void HandleEvent(int32_t kind, int32_t a, int32_t b) override;
    bool IsDoor() const override { return true; }
    bool HasProjectileStick() const override { return false; }
    bool IsDamageableSelf() const override { return false; }
    // The map-object part, then 1 bit: open.
    void WriteAuxState(BitStream& stream) override;
    void ReadAuxState(BitStream& stream) override;

    // Whether the door opens for the object.
    bool CanOpenFor(GameObject* object) const;
    // Finds the lock within 10 units whose nearest door is this one and the
    // protected location beside the door.
    void ResolvePortal();

    bool IsOpen() const { return mOpen; }
    DoorLock* GetLock() const;
    uint32_t GetLockLocationId() const { return mLockLocationId; }
    uint32_t GetProtectedLocationId() const { return mProtectedLocationId; }
    float GetOpenHeight() const { return mOpenHeight; }
    float GetOpenRadius() const { return mOpenRadius; }
    float GetVehicleDeconstructionTime() const { return mVehicleDeconstructionTime; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }

    // The location id (portal region) of a world position, from the
    // manager's engine facade (no location without one).
    uint32_t GetLocationIdAt(const Vector3d& position) const;

protected:
    // Once the map has loaded, the door finds its lock and portal.
    void OnMapLoaded() override { ResolvePortal(); }

private:
    void SetOpen(bool open);
    uint32_t ProbeLocation(int32_t quarterTurn) const;

    bool mOpen = false;
    ObserverSmartPtr<GameObject> mLock;
    uint32_t mLockLocationId = 0;
    uint32_t mProtectedLocationId = 0;
    float mOpenHeight = 3.0f;
    float mOpenRadius = 5.0f;
    float mVehicleDeconstructionTime = 10.0f;
    float mWidth = 3.0f;
    float mHeight = 3.0f;
};
