/*
 * Turns key and text pairs into a terminal record and answers questions about it. SetProperty
 * sends keys with the sale prefix to the sale list and other keys through a shared table that maps
 * names to flag bits, fields or the removal of sale entries. Keys take effect in the order they
 * arrive, so a removal only touches entries made so far and a later sale key can bring one back.
 * The query methods only read what those keys, or the field defaults, left behind.
 */
#include "knobjects/shared/terminals/TerminalProperties.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
// Built once, on the first call, and shared by all records: it holds pointers to members, not to
// one object's fields, and Apply receives the record to write to.
const RecordKeyTable<TerminalProperties>& Keys() {
    static const RecordKeyTable<TerminalProperties> table = [] {
        using T = TerminalProperties;
        RecordKeyTable<T> values;
        // Names whose sale entries go.
        values.Add("nosale", PropertyFieldKey<T>::Special{0});
        // The second value is a bit number, not a mask; TestTerminalFlag shifts by it. A new flag
        // needs both its enum value and a row here, or no text key will set it.
        const std::pair<const char*, uint32_t> flags[] = {
            {"advanced_medical_terminal", T::kAdvancedMedicalTerminal},
            {"can_repair_avatar_armor", T::kCanRepairAvatarArmor},
            {"can_repair_flight_vehicles", T::kCanRepairFlightVehicles},
            {"can_repair_ground_vehicles", T::kCanRepairGroundVehicles},
            {"can_repair_frame_vehicles", T::kCanRepairFrameVehicles},
            {"can_repair_ancient_zure_flight_vehicles", T::kCanRepairAncientZureFlightVehicles},
            {"can_repair_ancient_zure_ground_vehicles", T::kCanRepairAncientZureGroundVehicles},
            {"can_rearm_flight_vehicles", T::kCanRearmFlightVehicles},
            {"can_rearm_ground_vehicles", T::kCanRearmGroundVehicles},
            {"can_rearm_frame_vehicles", T::kCanRearmFrameVehicles},
            {"can_rearm_ancient_zure_flight_vehicles", T::kCanRearmAncientZureFlightVehicles},
            {"can_rearm_ancient_zure_ground_vehicles", T::kCanRearmAncientZureGroundVehicles},
            {"has_aggregate_rearm_terminal", T::kHasAggregateRearmTerminal},
            {"has_aggregate_recharge_terminal", T::kHasAggregateRechargeTerminal},
            {"has_aggregate_bfm_terminal", T::kHasAggregateBfmTerminal},
            {"can_recharge_ancient_vehicle_weapons", T::kCanRechargeAncientVehicleWeapons},
            {"can_recharge_ancient_avatar_weapons", T::kCanRechargeAncientAvatarWeapons},
            {"user_can_have_parent", T::kUserCanHaveParent},
            {"inflicts_damage", T::kInflictsDamage},
            {"is_crystal", T::kIsCrystal},
            {"requires_module_for_activation", T::kRequiresModuleForActivation},
            {"damage_radius_type_pain_terminal", T::kDamageRadiusTypePainTerminal},
            {"pain_terminal_emits_low_level_damage", T::kPainTerminalEmitsLowLevelDamage},
            {"has_nearest_door_dependency", T::kHasNearestDoorDependency},
            {"is_terminal_visible", T::kIsTerminalVisible},
            {"user_must_face_front", T::kUserMustFaceFront},
        };
        for (const auto& [key, bit] : flags) {
            values.AddFlag(key, &T::terminalFlags, bit);
        }
        // A field whose key never appears keeps the default from its declaration.
        values.Add("pain_terminal_warning_radius", &T::painTerminalWarningRadius);
        values.Add("pain_terminal_avatar_zoffset", &T::painTerminalAvatarZOffset);
        values.Add("terminal_charge_time", &T::terminalChargeTime);
        values.Add("tech_plant_max_resource_level", &T::techPlantMaxResourceLevel);
        values.Add("amp_station_max_resource_level", &T::ampStationMaxResourceLevel);
        values.Add("cryo_facility_max_resource_level", &T::cryoFacilityMaxResourceLevel);
        values.Add("comm_station_max_resource_level", &T::commStationMaxResourceLevel);
        values.Add("dropship_center_max_resource_level", &T::dropshipCenterMaxResourceLevel);
        values.Add("refuel_interval", &T::refuelInterval);
        values.Add("silo_refuel_increment", &T::siloRefuelIncrement);
        return values;
    }();
    return table;
}

// The prefixes are arrays rather than pointers so that sizeof gives their length. This one takes 9
// bytes with its terminator, hence the "- 1" for 8 characters wherever it is used.
constexpr char kForSalePrefix[] = "forsale_";
constexpr char kOrderTypePrefix[] = "ordertype_";
constexpr char kArmorIdPrefix[] = "armorID_";

bool HasPrefixIgnoringCase(const char* text, const char* prefix, size_t length) {
    // A text shorter than the prefix ends the comparison at its terminator and doesn't match. Null
    // is tested first because strncasecmp needs a valid string.
    return text != nullptr && strncasecmp(text, prefix, length) == 0;
}
}  // namespace FILE_LOCAL
}  // namespace

TerminalProperties::TerminalProperties() {
    // Has the key table built by the time the first record exists, before a key is applied.
    FILE_LOCAL::Keys();
    objectFlags.set(kTreatAllExplosivesAsOmnidirectional);
}

TerminalProperties::~TerminalProperties() = default;

bool TerminalProperties::SetProperty(StringRef key, const char* text) {
    using FILE_LOCAL::kForSalePrefix;
    if (FILE_LOCAL::HasPrefixIgnoringCase(key.c_str(), kForSalePrefix,
                                          sizeof(kForSalePrefix) - 1)) {
        // Skips the prefix, so "forsale_medkit" sets the entry of "medkit".
        SetSaleEntry(key.c_str() + sizeof(kForSalePrefix) - 1, text);
    } else {
        (void)FILE_LOCAL::Keys().Apply(*this, key, text, [&](int, int32_t TerminalProperties::*) {
            // The table's only special key, "nosale", has no field to write, so its text is
            // handled here as a list of names.
            RemoveSaleEntries(text);
            return true;
        });
    }
    // The answer is the base class's alone; whether the table knew the key doesn't affect it.
    return GameObjectProperties::SetProperty(key, text);
}

void TerminalProperties::SetSaleEntry(const char* item, const char* text) {
    using FILE_LOCAL::HasPrefixIgnoringCase;
    using FILE_LOCAL::kArmorIdPrefix;
    using FILE_LOCAL::kOrderTypePrefix;
    StringRef name;
    ParseStringRef(item, name);
    // Creates the entry if it is absent, even when the text holds no usable word. A repeated key
    // updates the same entry, and whatever its words don't mention keeps its earlier value.
    TerminalSaleInfo& entry = saleList[name];
    std::vector<StringRef> words;
    ParseStringRefVector(text, words);
    // A word "ordertype_tank" stores "tank" and "armorID_3" stores 3. Words with neither prefix
    // are ignored, and of several with the same prefix the last wins.
    for (StringRef word : words) {
        const char* w = word.c_str();
        if (HasPrefixIgnoringCase(w, kOrderTypePrefix, sizeof(kOrderTypePrefix) - 1)) {
            entry.orderType = InternName(w + sizeof(kOrderTypePrefix) - 1);
        } else if (HasPrefixIgnoringCase(w, kArmorIdPrefix, sizeof(kArmorIdPrefix) - 1)) {
            int32_t id = 0;
            if (!ParseInteger(w + sizeof(kArmorIdPrefix) - 1, id)) {
                // Discards whatever a failed parse left in id, so a malformed number gives the
                // same 0 as the default.
                id = 0;
            }
            entry.armorId = id;
        }
    }
}

void TerminalProperties::RemoveSaleEntries(const char* text) {
    std::vector<StringRef> words;
    ParseStringRefVector(text, words);
    for (StringRef word : words) {
        // Erasing a name that isn't on the list does nothing.
        saleList.erase(word);
    }
}

const TerminalSaleInfo* TerminalProperties::FindSaleInfo(StringRef item) const {
    auto it = saleList.find(item);
    // Points into the map: it survives the adding of other items but not the removal of this one.
    // Using find keeps a query from creating an entry, as the index operator would.
    return it != saleList.end() ? &it->second : nullptr;
}

float TerminalProperties::GetMaxResourceLevel(int32_t buildingType) const {
    switch (buildingType) {
        case 1:
            return ampStationMaxResourceLevel;
        case 2:
            return commStationMaxResourceLevel;
        case 3:
            return cryoFacilityMaxResourceLevel;
        case 4:
            return techPlantMaxResourceLevel;
        case 5:
            return dropshipCenterMaxResourceLevel;
        default:
            return 0.0f;
    }
}

bool TerminalProperties::CanRechargeAncientWeapon(const AncientWeaponRechargeCheck& check) const {
    if (!check.isWeapon || !check.isAncientWeapon) {
        return false;
    }
    const bool vehicleWeapons = TestTerminalFlag(kCanRechargeAncientVehicleWeapons);
    const bool avatarWeapons = TestTerminalFlag(kCanRechargeAncientAvatarWeapons);
    // A crystal, or a terminal outside a building, skips this block, so neither the building's
    // flags nor a hacked main terminal affects it.
    if (!TestTerminalFlag(kIsCrystal) && check.terminalInBuilding) {
        if (!check.buildingIsFacility || !check.weaponHasParent) {
            return false;
        }
        // The root decides, not the parent: a weapon held by a soldier whose topmost ancestor is a
        // vehicle follows the vehicle rule. With buildingFlags 0x20, a weapon of a soldier on foot
        // can be recharged, but one under a vehicle reads 0x10 and is refused.
        if (!check.weaponRootIsVehicle) {
            const bool offered = (check.buildingFlags & 0x20u) != 0;
            return check.weaponParentIsSoldier && offered && !check.mainTerminalHacked &&
                   avatarWeapons;
        }
        const bool offered = (check.buildingFlags & 0x10u) != 0;
        return offered && !check.mainTerminalHacked && vehicleWeapons;
    }
    if (check.weaponRootIsVehicle) {
        return vehicleWeapons;
    }
    // A weapon that is under neither a vehicle nor a soldier is refused, whatever the flags.
    return check.weaponParentIsSoldier && avatarWeapons;
}
