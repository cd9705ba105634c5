/*
 * Tells the properties manager which client class stands in for each shared record class listed
 * here. The single function is a run of template calls, the shared class as first argument and its
 * client class as second, so the pairing is fixed at compile time and the manager passed in is the
 * only state touched. A client class such as ClientShifterProperties derives virtually from its
 * shared class, so code that knows only the shared type can still hold the client record. The
 * pairs count from the call on, so it has to come before the records are made.
 */
#include "knclient/properties/ClientRecordClasses.h"

#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/properties/ClientBuildingProperties.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knclient/properties/ClientExplosiveProperties.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/properties/ClientInventoryObjectProperties.h"
#include "knclient/properties/ClientItemJoinProperties.h"
#include "knclient/properties/ClientMountZoneProperties.h"
#include "knclient/properties/ClientProjectileProperties.h"
#include "knclient/properties/ClientShifterProperties.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleCargoMountZoneProperties.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"

// Runs straight through, with no condition and no result. A new client class needs its header
// among the includes and a pair of its own here; without the pair, a request for the shared class
// is not answered with the client one.
void UseClientRecordClasses(PropertiesManager& manager) {
    manager.UseRecordClass<GameObjectProperties, ClientGameObjectProperties>();
    manager.UseRecordClass<AmmunitionProperties, ClientAmmunitionProperties>();
    manager.UseRecordClass<ApplicatorProperties, ClientApplicatorProperties>();
    manager.UseRecordClass<AvatarProperties, ClientAvatarProperties>();
    manager.UseRecordClass<BallProperties, ClientBallProperties>();
    manager.UseRecordClass<BuildingProperties, ClientBuildingProperties>();
    // Capture terminals, main terminals and shield generators have pairs besides the one for
    // TerminalProperties, because each of their client classes joins the client terminal record
    // with a different shared class.
    manager.UseRecordClass<CaptureTerminalProperties, ClientCaptureTerminalProperties>();
    manager.UseRecordClass<FrameVehicleProperties, ClientFrameVehicleProperties>();
    manager.UseRecordClass<HEMineProperties, ClientHEMineProperties>();
    manager.UseRecordClass<InventoryObjectProperties, ClientInventoryObjectProperties>();
    manager.UseRecordClass<MainTerminalProperties, ClientMainTerminalProperties>();
    manager.UseRecordClass<MotionSensorProperties, ClientMotionSensorProperties>();
    manager.UseRecordClass<ProjectileProperties, ClientProjectileProperties>();
    manager.UseRecordClass<RadiationCloudProperties, ClientRadiationCloudProperties>();
    manager.UseRecordClass<SensorShieldProperties, ClientSensorShieldProperties>();
    manager.UseRecordClass<ShieldGeneratorProperties, ClientShieldGeneratorProperties>();
    // The shifter's neck limits, pain and death sounds and footstep values are fields of the
    // client class, so this pair is what gives a shifter type somewhere to keep them.
    manager.UseRecordClass<ShifterProperties, ClientShifterProperties>();
    manager.UseRecordClass<SpawnPointProperties, ClientSpawnPointProperties>();
    manager.UseRecordClass<SpawnTubeProperties, ClientSpawnTubeProperties>();
    manager.UseRecordClass<TerminalProperties, ClientTerminalProperties>();
    manager.UseRecordClass<ZureModuleProperties, ClientZureModuleProperties>();
    manager.UseRecordClass<ZureReceptacleProperties, ClientZureReceptacleProperties>();
    manager.UseRecordClass<VehicleProperties, ClientVehicleProperties>();
    manager.UseRecordClass<WarpgateProperties, ClientWarpgateProperties>();
    manager.UseRecordClass<WeaponProperties, ClientWeaponProperties>();
    manager.UseRecordClass<ArmorProperties, ClientArmorProperties>();
    // From here on the pairs are for mount points and zones, which the vehicle and building
    // records make themselves by asking for the shared class.
    manager.UseRecordClass<VehicleAvatarMountPointProperties,
                           ClientVehicleAvatarMountPointProperties>();
    manager.UseRecordClass<VehicleWeaponMountPointProperties,
                           ClientVehicleWeaponMountPointProperties>();
    manager.UseRecordClass<VehicleMountZoneProperties, ClientVehicleMountZoneProperties>();
    manager.UseRecordClass<VehicleEquipmentMountZoneProperties,
                           ClientVehicleEquipmentMountZoneProperties>();
    manager
        .UseRecordClass<VehicleCargoMountZoneProperties, ClientVehicleCargoMountZoneProperties>();
    manager
        .UseRecordClass<VehicleCargoMountPointProperties, ClientVehicleCargoMountPointProperties>();
    manager.UseRecordClass<VehicleEquipmentMountPointProperties,
                           ClientVehicleEquipmentMountPointProperties>();
    manager.UseRecordClass<BuildingAvatarMountZoneProperties,
                           ClientBuildingAvatarMountZoneProperties>();
}
