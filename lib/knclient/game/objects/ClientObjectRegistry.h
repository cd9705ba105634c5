#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "knobjects/shared/registry/GameObjectPool.h"

class Armor;
class ArmorProperties;
class ClientGameObject;
class ClientGameObjectProperties;
class GameObject;
class TimedEventManager;
class VehicleAvatarMountPoint;
class VehicleAvatarMountPointProperties;
class VehicleCargoMountPoint;
class VehicleCargoMountPointProperties;
class VehicleCargoMountZone;
class VehicleCargoMountZoneProperties;
class VehicleEquipmentMountPoint;
class VehicleEquipmentMountPointProperties;
class VehicleEquipmentMountZone;
class VehicleEquipmentMountZoneProperties;
class VehicleMountZone;
class VehicleMountZoneProperties;
class VehicleWeaponMountPoint;
class VehicleWeaponMountPointProperties;

// The in-place constructors of the client classes, by client class id.  The
// client classes live above the session (lib/knclient/objects and the item
// folders); each registers its constructor here at start-up, and the manager
// builds the chosen class in the second half of the object's pool block.  A
// class nobody registered is built as a plain ClientGameObject.
class ClientObjectRegistry {
public:
    // Builds the class in `memory` (the block's client half) and returns it.
    using Constructor = ClientGameObject* (*)(void* memory, GameObject* object,
                                              ClientGameObjectProperties* record);

    // The process-wide table (made on first use).
    static ClientObjectRegistry& Instance();

    // Replaces an earlier constructor of the id.
    void Register(int32_t clientClassId, Constructor constructor);
    void Unregister(int32_t clientClassId);
    [[nodiscard]] Constructor Find(int32_t clientClassId) const;
    // Builds the registered class, or a plain ClientGameObject (logged once
    // per class id at Debug).
    ClientGameObject* Construct(int32_t clientClassId, void* memory, GameObject* object,
                                ClientGameObjectProperties* record);

    // The armour row: the client twin of the exosuit record, made on a type's
    // armour record (the manager's CreateArmorRecord).  Without one the
    // manager makes no armour records.
    using ArmorConstructor = Armor* (*)(ArmorProperties* record);
    void RegisterArmor(ArmorConstructor constructor) { mArmorConstructor = constructor; }
    [[nodiscard]] ArmorConstructor FindArmor() const { return mArmorConstructor; }

    // The mount rows: the client kinds of a vehicle's mount points and zones,
    // made by the manager's mount factories while the vehicle builds them
    // from its record.  A row left empty makes the shared kind.  The seat is
    // given the session's timed-event manager (null without one).
    struct MountKinds {
        std::unique_ptr<VehicleAvatarMountPoint> (*seat)(VehicleAvatarMountPointProperties*,
                                                         TimedEventManager*) = nullptr;
        std::unique_ptr<VehicleWeaponMountPoint> (*weapon)(VehicleWeaponMountPointProperties*) =
            nullptr;
        std::unique_ptr<VehicleCargoMountPoint> (*cargo)(VehicleCargoMountPointProperties*) =
            nullptr;
        std::unique_ptr<VehicleEquipmentMountPoint> (*equipment)(
            VehicleEquipmentMountPointProperties*) = nullptr;
        std::unique_ptr<VehicleMountZone> (*seatZone)(VehicleMountZoneProperties*) = nullptr;
        std::unique_ptr<VehicleCargoMountZone> (*cargoZone)(VehicleCargoMountZoneProperties*) =
            nullptr;
        std::unique_ptr<VehicleEquipmentMountZone> (*equipmentZone)(
            VehicleEquipmentMountZoneProperties*) = nullptr;
    };
    void RegisterMountKinds(const MountKinds& kinds) { mMountKinds = kinds; }
    [[nodiscard]] const MountKinds& GetMountKinds() const { return mMountKinds; }

    // The one-line constructor of a client class T taking (object, record);
    // every client class checks that it fits its half of the block.
    template <class T>
    static ClientGameObject* ConstructInPlace(void* memory, GameObject* object,
                                              ClientGameObjectProperties* record) {
        static_assert(GameObjectPool::Fits<T>(), "client class too large for its pool block");
        return new (memory) T(object, record);
    }

private:
    std::map<int32_t, Constructor> mConstructors;
    std::set<int32_t> mLoggedFallbacks;
    ArmorConstructor mArmorConstructor = nullptr;
    MountKinds mMountKinds;
};
