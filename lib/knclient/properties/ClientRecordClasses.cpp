#include "knclient/properties/ClientRecordClasses.h"

#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/properties/ClientInventoryObjectProperties.h"
#include "knclient/properties/ClientMountZoneProperties.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"

void UseClientRecordClasses(PropertiesManager& manager) {
    manager.UseRecordClass<GameObjectProperties, ClientGameObjectProperties>();
    manager.UseRecordClass<AvatarProperties, ClientAvatarProperties>();
    manager.UseRecordClass<InventoryObjectProperties, ClientInventoryObjectProperties>();
    manager.UseRecordClass<WeaponProperties, ClientWeaponProperties>();
    manager.UseRecordClass<ArmorProperties, ClientArmorProperties>();
    manager.UseRecordClass<VehicleAvatarMountPointProperties,
                           ClientVehicleAvatarMountPointProperties>();
    manager.UseRecordClass<VehicleWeaponMountPointProperties,
                           ClientVehicleWeaponMountPointProperties>();
    manager.UseRecordClass<VehicleMountZoneProperties, ClientVehicleMountZoneProperties>();
    manager.UseRecordClass<VehicleEquipmentMountZoneProperties,
                           ClientVehicleEquipmentMountZoneProperties>();
    manager
        .UseRecordClass<VehicleCargoMountPointProperties, ClientVehicleCargoMountPointProperties>();
    manager.UseRecordClass<VehicleEquipmentMountPointProperties,
                           ClientVehicleEquipmentMountPointProperties>();
    manager.UseRecordClass<BuildingAvatarMountZoneProperties,
                           ClientBuildingAvatarMountZoneProperties>();
}
