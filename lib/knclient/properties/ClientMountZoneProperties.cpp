/*
 * Reads the client values of three kinds of mount zone from text. Each SetProperty looks the key
 * up in a table and, when there is no row, hands it to the shared record of its own class. The two
 * vehicle zones share one table template, while the building zone has a table of its own because
 * it also takes a list of strings.
 */
#include "knclient/properties/ClientMountZoneProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
// Works for a class that has effect, mountString, zOrientation and effectNa. Each class gets its
// own static table, since a pointer to a member of one zone class cannot be used on the other.
template <class Record>
const RecordKeyTable<Record>& ZoneKeys() {
    static const RecordKeyTable<Record> table = [] {
        using Key = typename RecordKeyTable<Record>::Key;
        RecordKeyTable<Record> t;
        t.Add("effect", &Record::effect);
        t.Add("mountstring", &Record::mountString);
        // Wrapped as an angle, so the text is not read as a plain integer although the field is an
        // int32_t.
        t.Add("zorientation", typename Key::Angle{&Record::zOrientation});
        t.Add("effect_na", &Record::effectNa);
        return t;
    }();
    return table;
}

using Building = ClientBuildingAvatarMountZoneProperties;
// The one special tag in BuildingKeys, which is why the reader in SetProperty does not look at the
// tag it is given.
constexpr int kAcceptedBuildingsTag = 1;

const RecordKeyTable<Building>& BuildingKeys() {
    static const RecordKeyTable<Building> table = [] {
        using Key = RecordKeyTable<Building>::Key;
        RecordKeyTable<Building> t;
        t.Add("effect", &Building::effect);
        // This field is a vector of strings and not of interned names, so its row carries a tag
        // and the parsing is left to SetProperty.
        t.Add("acceptedBuildings", Key::Special{kAcceptedBuildingsTag});
        t.Add("mountstring", &Building::mountString);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientVehicleMountZoneProperties::ClientVehicleMountZoneProperties() = default;
ClientVehicleMountZoneProperties::~ClientVehicleMountZoneProperties() = default;

bool ClientVehicleMountZoneProperties::SetProperty(StringRef key, const char* text) {
    // A row's result is final: a value that fails to parse is not offered to the shared record.
    if (const auto* row = FILE_LOCAL::ZoneKeys<ClientVehicleMountZoneProperties>().Find(key)) {
        return row->Read(*this, text);
    }
    return VehicleMountZoneProperties::SetProperty(key, text);
}

ClientVehicleEquipmentMountZoneProperties::ClientVehicleEquipmentMountZoneProperties() = default;
ClientVehicleEquipmentMountZoneProperties::~ClientVehicleEquipmentMountZoneProperties() = default;

bool ClientVehicleEquipmentMountZoneProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row =
            FILE_LOCAL::ZoneKeys<ClientVehicleEquipmentMountZoneProperties>().Find(key)) {
        return row->Read(*this, text);
    }
    return VehicleEquipmentMountZoneProperties::SetProperty(key, text);
}

ClientBuildingAvatarMountZoneProperties::ClientBuildingAvatarMountZoneProperties() = default;
ClientBuildingAvatarMountZoneProperties::~ClientBuildingAvatarMountZoneProperties() = default;

bool ClientBuildingAvatarMountZoneProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::BuildingKeys().Find(key)) {
        // The function passed in handles acceptedBuildings alone. A second special row would need
        // a test of the tag here, or its text would end up in this list too.
        return row->ReadSpecialOnly(*this, text, [&](int, int32_t FILE_LOCAL::Building::*) {
            return Properties::ParseStringVector(text, acceptedBuildings, kSourceName);
        });
    }
    return BuildingAvatarMountZoneProperties::SetProperty(key, text);
}
