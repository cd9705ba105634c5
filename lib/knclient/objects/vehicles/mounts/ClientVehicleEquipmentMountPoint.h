#pragma once
#include "knclient/game/objects/ClientObjectHost.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"

// The client equipment mount: nothing beyond the shared mount but the
// companion link and the session's record of the place.
class ClientVehicleEquipmentMountPoint : public VehicleEquipmentMountPoint {
public:
    explicit ClientVehicleEquipmentMountPoint(VehicleEquipmentMountPointProperties* properties)
        : VehicleEquipmentMountPoint(properties) {
        mClientMountPoint = this;
    }
    ~ClientVehicleEquipmentMountPoint() override { mClientMountPoint = nullptr; }

    ClientMountPoint& GetSessionRecord() { return mSession; }
    static ClientVehicleEquipmentMountPoint* Of(const VehicleEquipmentMountPoint* mount) {
        return mount != nullptr
                   ? static_cast<ClientVehicleEquipmentMountPoint*>(mount->mClientMountPoint)
                   : nullptr;
    }

private:
    ClientMountPoint mSession;
};
