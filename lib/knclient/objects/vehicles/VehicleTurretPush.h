#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "core/math/Vector3d.h"

class ClientVehicle;
class TimedEvent;

// A deployed turret whose collision part meets something is pushed back
// toward home once a frame, 45 units for each contact of the frame, and may
// not swing back toward the obstacle for a second.  The vehicle owns one and
// hands it itself at construction.
class VehicleTurretPush {
public:
    struct TurretPart {
        StringRef name;
        int32_t mount = -1;
        TimedEvent* event = nullptr;
    };
    struct TurretContact {
        StringRef name;
        Vector3d position;
        int32_t count = 0;
    };

    explicit VehicleTurretPush(ClientVehicle& vehicle);
    ~VehicleTurretPush();
    VehicleTurretPush(const VehicleTurretPush&) = delete;
    VehicleTurretPush& operator=(const VehicleTurretPush&) = delete;

    // Deployed, every weapon mount naming its turret collision part (its
    // deployed yaw joint) gets a record; any other state drops them and
    // ends their pushes.
    void RefreshTurretParts(int32_t deployState);
    void AddTurretPart(StringRef name, int32_t mount);
    const std::vector<TurretPart>& GetTurretParts() const { return mTurretParts; }
    const TurretContact* GetTurretContact() const { return mTurretContact.get(); }
    // A contact on a deployed vehicle's part: one on a turret part counts
    // toward the frame's push (the vehicle's flag 29 marks it pending).
    void CountContact(StringRef part, const Vector3d& point);
    // The pending contact turns its turret back.
    void ApplyTurretPush();
    // The push of the record's mount is over (its timed event fired).
    void EndTurretPush(const TimedEvent* event);

private:
    ClientVehicle& mVehicle;
    std::vector<TurretPart> mTurretParts;
    std::unique_ptr<TurretContact> mTurretContact;
};
