/*
 * Reads the client keys of cargo and equipment mounts through one key table per class. Each
 * SetProperty looks the key up in its own table and lets the row found write the value into the
 * record. A key without a row goes to the shared base class, which gives the answer for it.
 */
#include "knclient/properties/ClientVehicleMountPointProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Cargo = ClientVehicleCargoMountPointProperties;
using Equipment = ClientVehicleEquipmentMountPointProperties;

const RecordKeyTable<Cargo>& CargoKeys() {
    static const RecordKeyTable<Cargo> table = [] {
        using Key = RecordKeyTable<Cargo>::Key;
        RecordKeyTable<Cargo> t;
        t.Add("rotatebone", &Cargo::rotateBone);
        // The door's angles and rates are held in angle units, where 4096 is 90 degrees and so 10
        // degrees is 455. They need Key::Angle because a plain row would treat the int32_t field
        // as an ordinary number, as it does for internalId.
        t.Add("startangle", Key::Angle{&Cargo::startAngle});
        t.Add("endangle", Key::Angle{&Cargo::endAngle});
        t.Add("openrate", Key::Angle{&Cargo::openRate});
        t.Add("closerate", Key::Angle{&Cargo::closeRate});
        t.Add("internalid", &Cargo::internalId);
        t.Add("renderchildwhenclosed", &Cargo::renderChildWhenClosed);
        return t;
    }();
    return table;
}

const RecordKeyTable<Equipment>& EquipmentKeys() {
    static const RecordKeyTable<Equipment> table = [] {
        RecordKeyTable<Equipment> t;
        t.Add("internalid", &Equipment::internalId);
        t.Add("mustattach", &Equipment::mustAttach);
        t.Add("attachbone", &Equipment::attachBone);
        t.Add("parentattachbone", &Equipment::parentAttachBone);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientVehicleCargoMountPointProperties::ClientVehicleCargoMountPointProperties() = default;
ClientVehicleCargoMountPointProperties::~ClientVehicleCargoMountPointProperties() = default;

bool ClientVehicleCargoMountPointProperties::SetProperty(StringRef key, const char* text) {
    // A key with a row ends here even if its text cannot be read, so the base never sees it.
    if (const auto* row = FILE_LOCAL::CargoKeys().Find(key)) {
        return row->Read(*this, text);
    }
    return VehicleCargoMountPointProperties::SetProperty(key, text);
}

ClientVehicleEquipmentMountPointProperties::ClientVehicleEquipmentMountPointProperties() = default;
ClientVehicleEquipmentMountPointProperties::~ClientVehicleEquipmentMountPointProperties() = default;

bool ClientVehicleEquipmentMountPointProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::EquipmentKeys().Find(key)) {
        return row->Read(*this, text);
    }
    return VehicleEquipmentMountPointProperties::SetProperty(key, text);
}
