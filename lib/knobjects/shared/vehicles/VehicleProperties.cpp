/*
 * Fills a vehicle's record from pairs of key and text. SetProperty offers each key to the
 * sub-records first, then to the numbered weapon and collision keys, then to the key table, and
 * last to the base class. That order matters because some prefixes begin others. Sub-records such
 * as seats and zones are made on first use through the owner and kept in lists where number n sits
 * at index n - 1, with null for numbers not seen. OnRecordApplied may then copy a single template
 * seat over a range, so it needs the seat keys to have been read by then.
 */
#include "knobjects/shared/vehicles/VehicleProperties.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/properties/RecordKeyTable.h"
#include "knobjects/shared/vehicles/VehicleMountAngles.h"

namespace {
namespace FILE_LOCAL {
using VP = VehicleProperties;

constexpr const char* kSourceFile = "lib/knobjects/shared/VehicleProperties";
// A rounded 1 / 3.6: 100 km/h becomes 27.778 m/s.
constexpr float kKilometresPerHourToMetresPerSecond = 0.27778f;
constexpr float kDegreesToRadians = 0.017453292f;

// Reads the number that follows a key prefix the way strtol does (sign and
// leading digits; none reads 0 and consumes nothing).  Large numbers are
// saturated so that every bound check sees them as out of range.
const char* ReadKeyNumber(const char* text, int64_t& number) {
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // A sign with no digit after it is not consumed either, since the original pointer is
    // returned. The cast is needed because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        number = 0;
        return text;
    }
    int64_t value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // Growth stops once the value reaches 10^12, so it never exceeds 9999999999999 and cannot
        // overflow. The remaining digits are still skipped, which leaves the pointer just behind
        // the number.
        if (value < 1000000000000LL) {
            value = value * 10 + (*p - '0');
        }
        ++p;
    }
    number = negative ? -value : value;
    return p;
}

// Ignores case. A match also proves that the key is at least length characters long, so callers
// may step over the prefix and read what follows.
bool HasPrefix(StringRef key, const char* prefix, size_t length) {
    return strncasecmp(key.c_str(), prefix, length) == 0;
}

enum class SubRecord {
    kMountZone,
    kMountPoint,
    kCargoMountZone,
    kCargoMountPoint,
    kEquipmentMountZone,
    kEquipmentMountPoint,
    kWeaponPoint,
};

// The length must be the exact character count of the prefix: it limits the comparison and is also
// the offset at which the number is read.
struct SubRecordPrefix {
    const char* prefix;
    size_t length;
    SubRecord kind;
};

// In the order the setter tests them.
constexpr SubRecordPrefix kSubRecordPrefixes[] = {
    {"mountzone", 9, SubRecord::kMountZone},
    {"mountpoint", 10, SubRecord::kMountPoint},
    {"cargomountzone", 14, SubRecord::kCargoMountZone},
    {"cargomountpoint", 15, SubRecord::kCargoMountPoint},
    {"equipmentmountzone", 18, SubRecord::kEquipmentMountZone},
    {"equipmentmountpoint", 19, SubRecord::kEquipmentMountPoint},
    {"weaponpoint", 11, SubRecord::kWeaponPoint},
};

// The pointer to member lets one loop in SetNumberedOrConvertedProperty fill four different
// tables.
struct CollisionPrefix {
    const char* prefix;
    size_t length;
    std::array<float, VP::kCollisionBands> VP::*table;
};

constexpr CollisionPrefix kCollisionPrefixes[] = {
    {"collision_z_height", 18, &VP::collisionZHeight},
    {"collision_z_hp", 14, &VP::collisionZHitPoints},
    {"collision_xy_throttle", 21, &VP::collisionXyThrottle},
    {"collision_xy_hp", 15, &VP::collisionXyHitPoints},
};

using ValueKey = PropertyFieldKey<VP>;

// The keys read by the record itself.
enum SpecialKey {
    kMaxForward,
    kMaxReverse,
    kMaxWheelWhenStopped,
    kMaxWheelAtFullSpeed,
    kAutofireIgnore,
    kAutofireHighPriority,
    kJackingDuration,
    // Must stay the last entry, because the values above it are taken by the further bailing keys.
    // An entry placed after it would share its tag with kBailing + 1.
    kBailing,  // kBailing + n: the bailing fraction kBailingFractions[n]
};

// Fractions given in percent (above 1) or as a fraction.
float VP::*const kBailingFractions[] = {
    &VP::bailingFlightPctOfMalfunction,
    &VP::bailingFlightPctOfMalfunctionAtZeroHealth,
    &VP::bailingFlightMalfunctionActivationHealthPct,
};

// Built on the first call and shared by all vehicle records afterwards. The language guarantees
// that a local static is initialised once, even with several threads.
const RecordKeyTable<VP>& Keys() {
    static const RecordKeyTable<VP> table = [] {
        RecordKeyTable<VP> t;
        t.Add("maxforward", ValueKey::Special{kMaxForward});
        t.Add("maxreverse", ValueKey::Special{kMaxReverse});
        t.Add("maxwheelwhenstopped", ValueKey::Special{kMaxWheelWhenStopped});
        t.Add("maxwheelatfullspeed", ValueKey::Special{kMaxWheelAtFullSpeed});
        t.Add("bailing_flight_pct_of_malfunction", ValueKey::Special{kBailing});
        t.Add("bailing_flight_pct_of_malfunction_at_zero_health", ValueKey::Special{kBailing + 1});
        t.Add("bailing_flight_malfunction_activation_health_pct", ValueKey::Special{kBailing + 2});
        t.Add("autofire_ignore", ValueKey::Special{kAutofireIgnore});
        t.Add("autofire_high_priority", ValueKey::Special{kAutofireHighPriority});
        t.Add("jacking_duration", ValueKey::Special{kJackingDuration});
        // The position in this list is the bit in vehicleFlags: "fixed" is bit 0 and
        // "hasattachedmountzones" bit 2. A name inserted in the middle would shift the bits of all
        // names after it.
        const char* const flagKeys[] = {
            "fixed",
            "isenclosedvehicle",
            "hasattachedmountzones",
            "canvehiclebedeployed",
            "canvehiclebedeployed_fromdriverseat",
            "water_disableatmaxdepth",
            "isopencockpit",
            "uses_coarse_crep",
            "autofire_detector_triggered",
            "can_dismount_vehicle_when_deployed",
            "neutralwhennotoccupied",
            "cargo_ejects_passengers",
            "has_flight_pack",
            "ancient_vehicle",
            "water_check_necessary",
            "can_have_turret_ai",
            "driver_can_bail_from_this_ground_vehicle",
            "flighthasafterburners",
            "cloak_useavatarcloaking",
            "can_be_infected_with_control_virus",
        };
        // The bound has to equal the number of names above: a smaller one would leave keys
        // unknown, a larger one would read past the array.
        for (uint32_t bit = 0; bit < 20; ++bit) {
            t.AddFlag(flagKeys[bit], &VP::vehicleFlags, bit);
        }
        // These keys name their field directly and need no conversion in this file. Keys that also
        // update a derived value are registered as Special above.
        const std::pair<const char*, ValueKey> valueKeys[] = {
            {"autofire_powerdown_duration", &VP::autofirePowerdownDuration},
            {"autofire_detection_speed", &VP::autofireDetectionSpeed},
            {"inventory_x_dim", &VP::inventoryWidth},
            {"inventory_y_dim", &VP::inventoryHeight},
            {"trunklocation", &VP::trunkLocation},
            {"deconstructiontime", &VP::deconstructionTime},
            {"experience_multiplier", &VP::experienceMultiplier},
            {"purchase_timer", &VP::purchaseTimer},
            {"droppodorbitaloffset", &VP::dropPodOrbitalOffset},
            {"droppodlocationradius", &VP::dropPodLocationRadius},
            {"criticalhealthvalue1", &VP::criticalHealthValue1},
            {"criticalhealthvalue2", &VP::criticalHealthValue2},
            {"criticalhealthvalue3", &VP::criticalHealthValue3},
            {"criticalhealthvaluelast_percentage", &VP::criticalHealthLastPercentage},
            {"range_based_cloak", &VP::rangeBasedCloak},
            {"range_based_cloak_minimum", &VP::rangeBasedCloakMinimum},
            {"comoffset", &VP::comOffset},
            {"additionalgravityforcepercentage", &VP::additionalGravityForcePercentage},
            {"water_maxdragdepth", &VP::waterMaxDragDepth},
            {"water_maxspeedpercentage", &VP::waterMaxSpeedPercentage},
            {"water_underwaterlifespan", &VP::underwaterLifespan},
            {"water_underwaterlifespanrecovery", &VP::underwaterLifespanRecovery},
            {"detect_duration", &VP::detectDuration},
            {"power_warning_first", &VP::powerWarningFirst},
            {"power_warning_critical", &VP::powerWarningCritical},
            {"power_warning_lost", &VP::powerWarningLost},
            {"max_resource_level", &VP::maxResourceLevel},
            {"respawn_time", &VP::respawnTime},
            {"router_to_telepad_interference", &VP::routerToTelepadInterference},
            {"router_to_telepad_max_range", &VP::routerToTelepadMaxRange},
            {"min_battle_rank", &VP::minBattleRank},
            {"squad_xp_range_multiplier", &VP::squadXpRangeMultiplier},
            {"squad_xp_range_grace_period_multiplier", &VP::squadXpRangeGracePeriodMultiplier},
            {"maxdeployangle", &VP::maxDeployAngle},
            {"vehicledeploymenttime", &VP::deploymentTime},
            {"cargo_ejection_height", &VP::cargoEjectionHeight},
            {"avatar_collision_damage_max", &VP::avatarCollisionDamageMax},
            {"mininclineangle", &VP::minInclineAngle},
            {"maxinclineangle", &VP::maxInclineAngle},
            {"collision_damage_multiplier", &VP::collisionDamageMultiplier},
            {"vehicle_capacitor_max", &VP::capacitorMax},
            {"vehicle_capacitor_special_cost", &VP::capacitorSpecialCost},
            {"vehicle_capacitor_regen", &VP::capacitorRegen},
            {"vehicle_capacitor_regen_delay", &VP::capacitorRegenDelay},
        };
        for (const auto& [name, key] : valueKeys) {
            t.Add(name, key);
        }
        return t;
    }();
    return table;
}

// A speed in kilometres per hour, stored in metres per second with its
// inverse (10000 for a speed that is practically 0).
bool ParseSpeed(const char* text, float& speed, float& inverse) {
    if (!Properties::ParseFloat(text, speed)) {
        return false;
    }
    speed *= kKilometresPerHourToMetresPerSecond;
    // The test keeps the division away from zero, and negative speeds get 10000 too. A text of 36
    // gives about 10 m/s and an inverse of about 0.1.
    inverse = speed < 0.001f ? 10000.0f : 1.0f / speed;
    return true;
}

// Single digits one separator apart; each below 5 sets its bit.  The set is
// never cleared.
void ParseAutofireDigits(const char* text, uint32_t& set) {
    const char* value = text != nullptr ? text : "";
    const size_t length = std::strlen(value);
    uint32_t number = 0;
    // Steps over one digit and one separator at a time and stops at the first place that does not
    // parse. For "1 4" the offsets are 0 and 2, and bits 1 and 4 add 18 to the set. Null text
    // counts as empty and changes nothing.
    for (size_t at = 0; at < length && Properties::ParseUnsigned(value + at, number); at += 2) {
        if (number < 5) {
            set |= 1u << number;
        }
    }
}
}  // namespace FILE_LOCAL
}  // namespace

// These flags are on before any key is read, so a record that wants one off has to say so.
VehicleProperties::VehicleProperties()
    : vehicleFlags((1u << kIsEnclosedVehicle) | (1u << kHasAttachedMountZones) |
                   (1u << kWaterDisableAtMaxDepth) | (1u << kIsOpenCockpit) |
                   (1u << kUsesCoarseCrep) | (1u << kCanDismountVehicleWhenDeployed) |
                   (1u << kWaterCheckNecessary) | (1u << kCanBeInfectedWithControlVirus)) {
    // Only capacity is set aside; both lists stay empty until a key arrives. As weapon numbers are
    // capped at kWeaponSlots, later resizes fit in this room and do not move the elements.
    weaponTypes.reserve(kWeaponSlots);
    weaponOrientations.reserve(kWeaponSlots);
    objectFlags.set(kHackable);
    objectFlags.set(kDamageable);
    // Builds the key table now if this is the first record, rather than during the first key
    // lookup.
    FILE_LOCAL::Keys();
}

VehicleProperties::~VehicleProperties() = default;

// Returns the record with this number, making it if needed. Null means the number is out of range,
// there is no owner to make it, or the factory gave nothing.
template <class Record>
Record* VehicleProperties::FindOrCreate(std::vector<std::unique_ptr<Record>>& list, int32_t number,
                                        std::unique_ptr<Record> (PropertiesManager::*factory)()) {
    if (number < 1 || number > kMaxSubRecordNumber) {
        return nullptr;
    }
    const size_t position = static_cast<size_t>(number - 1);
    // Later keys with the same number land here, so all keys of one zone or seat fill the same
    // record. This also works without an owner.
    if (position < list.size() && list[position] != nullptr) {
        return list[position].get();
    }
    if (owner == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Record> made = (owner->*factory)();
    if (made == nullptr) {
        return nullptr;
    }
    made->number = number;
    // The list grows only after the factory has succeeded, so a failure leaves it unchanged.
    // Number 3 in an empty list makes it three long with two null entries in front, which is why
    // readers must test for null. Growing moves the owning pointers but not the records, so raw
    // pointers to them stay valid.
    if (list.size() <= position) {
        list.resize(position + 1);
    }
    list[position] = std::move(made);
    return list[position].get();
}

// Like the six wrappers after it, this ties one list to its own factory. Numbers start at 1.
VehicleAvatarMountPointProperties* VehicleProperties::FindOrCreateAvatarMountPoint(int32_t n) {
    return FindOrCreate(seats, n, &PropertiesManager::CreateVehicleAvatarMountPointProperties);
}

VehicleWeaponMountPointProperties* VehicleProperties::FindOrCreateWeaponMountPoint(int32_t n) {
    return FindOrCreate(weaponMountPoints, n,
                        &PropertiesManager::CreateVehicleWeaponMountPointProperties);
}

VehicleMountZoneProperties* VehicleProperties::FindOrCreateMountZone(int32_t n) {
    return FindOrCreate(mountZones, n, &PropertiesManager::CreateVehicleMountZoneProperties);
}

VehicleCargoMountPointProperties* VehicleProperties::FindOrCreateCargoMountPoint(int32_t n) {
    return FindOrCreate(cargoMountPoints, n,
                        &PropertiesManager::CreateVehicleCargoMountPointProperties);
}

VehicleCargoMountZoneProperties* VehicleProperties::FindOrCreateCargoMountZone(int32_t n) {
    return FindOrCreate(cargoMountZones, n,
                        &PropertiesManager::CreateVehicleCargoMountZoneProperties);
}

VehicleEquipmentMountPointProperties* VehicleProperties::FindOrCreateEquipmentMountPoint(
    int32_t n) {
    return FindOrCreate(equipmentMountPoints, n,
                        &PropertiesManager::CreateVehicleEquipmentMountPointProperties);
}

VehicleEquipmentMountZoneProperties* VehicleProperties::FindOrCreateEquipmentMountZone(int32_t n) {
    return FindOrCreate(equipmentMountZones, n,
                        &PropertiesManager::CreateVehicleEquipmentMountZoneProperties);
}

// Slots count from 0 while keys count from 1, so "weapon1" is read back as slot 0.
const StringRef& VehicleProperties::GetWeaponName(int32_t slot) const {
    // The result is a reference, so the answer for an unknown slot must outlive the call.
    static const StringRef empty = StringRef::EmptyName();
    if (slot < 0 || static_cast<size_t>(slot) >= weaponTypes.size()) {
        return empty;
    }
    return weaponTypes[static_cast<size_t>(slot)];
}

// A slot that was never set gives 0, the same as the filler used for skipped slots, so the two
// cannot be told apart.
int32_t VehicleProperties::GetWeaponOrientation(int32_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= weaponOrientations.size()) {
        return 0;
    }
    return weaponOrientations[static_cast<size_t>(slot)];
}

// n is the index in the list, one less than the seat number in the key. A gap left by a skipped
// number is not a driver seat.
bool VehicleProperties::IsDriverSeat(int32_t n) const {
    if (n < 0 || static_cast<size_t>(n) >= seats.size() ||
        seats[static_cast<size_t>(n)] == nullptr) {
        return false;
    }
    return seats[static_cast<size_t>(n)]->TestSeatFlag(
        VehicleAvatarMountPointProperties::kIsDriver);
}

int VehicleProperties::OnRecordApplied() {
    ExpandDuplicateSeats();
    return 0;
}

void VehicleProperties::ExpandDuplicateSeats() {
    // Works only on a record whose sole seat is number 1. Once copies have made the list longer,
    // another call returns here.
    if (seats.size() != 1 || seats[0] == nullptr) {
        return;
    }
    // Stays valid while the loop below lengthens the list, because the list holds pointers and the
    // seat itself is not moved.
    VehicleAvatarMountPointProperties* first = seats[0].get();
    if (!first->TestSeatFlag(VehicleAvatarMountPointProperties::kDuplicate) ||
        first->duplicateIndexes.size() != 2) {
        return;
    }
    const int32_t from = first->duplicateIndexes[0];
    // Only the upper end is capped. If the start lies above the cap, the loop does not run at all.
    const int32_t to = std::min(first->duplicateIndexes[1], kMaxSubRecordNumber);
    if (from < 1 || from > first->duplicateIndexes[1]) {
        return;
    }
    // Both ends are included: indexes 2 and 5 fill seats 2, 3, 4 and 5, which makes five seats
    // with the first.
    for (int32_t n = from; n <= to; ++n) {
        first->CopyTo(FindOrCreateAvatarMountPoint(n));
    }
}

// True means that the key begins with a sub-record prefix, not that a value was stored.
// SetProperty then stops, so a malformed key of this kind never reaches the other readers.
bool VehicleProperties::SetSubRecordProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    for (const d::SubRecordPrefix& row : d::kSubRecordPrefixes) {
        if (!d::HasPrefix(key, row.prefix, row.length)) {
            continue;
        }
        int64_t number = 0;
        // For "mountzone12_name" the number is 12 and rest points at "_name". Any single character
        // passes as the separator, and the sub-key starts one further on.
        const char* rest = d::ReadKeyNumber(key.c_str() + row.length, number);
        // The number must be followed by a separator and a sub-key.
        if (*rest == '\0' || rest[1] == '\0' || number < 1 || number > kMaxSubRecordNumber) {
            // The key is swallowed without effect. "mountzone_name" ends here, as a missing number
            // reads as 0.
            return true;
        }
        const StringRef subKey = InternName(rest + 1);
        // The range test above has already bounded the number, so narrowing it loses nothing.
        const auto n = static_cast<int32_t>(number);
        Properties* record = nullptr;
        switch (row.kind) {
            case d::SubRecord::kMountZone:
                record = FindOrCreateMountZone(n);
                break;
            case d::SubRecord::kMountPoint:
                record = FindOrCreateAvatarMountPoint(n);
                break;
            case d::SubRecord::kCargoMountZone:
                record = FindOrCreateCargoMountZone(n);
                break;
            case d::SubRecord::kCargoMountPoint:
                record = FindOrCreateCargoMountPoint(n);
                break;
            case d::SubRecord::kEquipmentMountZone:
                record = FindOrCreateEquipmentMountZone(n);
                break;
            case d::SubRecord::kEquipmentMountPoint:
                record = FindOrCreateEquipmentMountPoint(n);
                break;
            case d::SubRecord::kWeaponPoint:
                record = FindOrCreateWeaponMountPoint(n);
                break;
        }
        // Null when the record could not be made, for example without an owner; the value is then
        // dropped. The record's own verdict on the sub-key is not passed on.
        if (record != nullptr) {
            record->SetProperty(subKey, text);
        }
        return true;
    }
    return false;
}

// Recomputes every derived value from the two angles in degrees, so the two keys may come in
// either order. With 40 degrees when stopped and 10 at full speed the range is 30 degrees, or
// about 0.5236 radians.
void VehicleProperties::SetWheelAngles() {
    namespace d = FILE_LOCAL;
    VehicleMountDegreesToAngle(maxWheelWhenStopped, maxWheelWhenStoppedAngle);
    maxWheelWhenStoppedRadians = maxWheelWhenStopped * d::kDegreesToRadians;
    VehicleMountDegreesToAngle(maxWheelAtFullSpeed, maxWheelAtFullSpeedAngle);
    maxWheelAtFullSpeedRadians = maxWheelAtFullSpeed * d::kDegreesToRadians;
    wheelAngleRange = maxWheelWhenStopped - maxWheelAtFullSpeed;
    wheelAngleRangeRadians = wheelAngleRange * d::kDegreesToRadians;
}

// handled tells whether the key belongs to this group, and the return value whether its text was
// accepted. When handled is false the return value means nothing and SetProperty goes on
// searching.
bool VehicleProperties::SetNumberedOrConvertedProperty(StringRef key, const char* text,
                                                       bool& handled) {
    namespace d = FILE_LOCAL;
    handled = true;
    int64_t number = 0;
    // Must be tested before "weapon", which is a prefix of it: there "weaponorient1" would read as
    // number 0 and be refused. "weaponpoint" keys do not get this far, as SetSubRecordProperty
    // takes them first.
    if (d::HasPrefix(key, "weaponorient", 12)) {
        d::ReadKeyNumber(key.c_str() + 12, number);
        int32_t degrees = 0;
        int32_t angle = 0;
        // The number and the angle are both checked before the list is touched, so a refused key
        // changes nothing.
        if (number < 1 || number > kWeaponSlots || !ParseInteger(text, degrees) ||
            !VehicleMountDegreesToAngle(degrees, angle)) {
            return false;
        }
        // Slots skipped on the way are filled with 0: "weaponorient3" as the first such key makes
        // three entries, the first two being 0.
        if (weaponOrientations.size() < static_cast<size_t>(number)) {
            weaponOrientations.resize(static_cast<size_t>(number), 0);
        }
        weaponOrientations[static_cast<size_t>(number - 1)] = angle;
        return true;
    }
    if (d::HasPrefix(key, "weapon", 6)) {
        d::ReadKeyNumber(key.c_str() + 6, number);
        if (number < 1 || number > kWeaponSlots) {
            return false;
        }
        // The list grows before the text is read, so the slot exists even if the text is refused.
        // Skipped slots hold the null name.
        if (weaponTypes.size() < static_cast<size_t>(number)) {
            weaponTypes.resize(static_cast<size_t>(number), StringRef::NullName());
        }
        return ParseStringRef(text, weaponTypes[static_cast<size_t>(number - 1)]);
    }
    for (const d::CollisionPrefix& row : d::kCollisionPrefixes) {
        if (!d::HasPrefix(key, row.prefix, row.length)) {
            continue;
        }
        // Bands count from 1 in the key and from 0 in the table. Text after the number is ignored.
        d::ReadKeyNumber(key.c_str() + row.length, number);
        if (number < 1 || number > kCollisionBands) {
            return false;
        }
        (this->*row.table)[static_cast<size_t>(number - 1)] =
            std::strtof(text != nullptr ? text : "", nullptr);
        // Accepted whatever the text holds: null or text that is not a number stores 0.
        return true;
    }
    handled = false;
    return false;
}

bool VehicleProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    if (SetSubRecordProperty(key, text)) {
        return true;
    }
    bool handled = false;
    const bool result = SetNumberedOrConvertedProperty(key, text, handled);
    if (handled) {
        return result;
    }
    // Asked after the numbered keys: none of its keys begins with a numbered
    // or sub-record prefix.
    if (const auto* row = d::Keys().Find(key)) {
        // The function is called with the tag registered in Keys(), which selects the conversion.
        return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t d::VP::*) -> bool {
            switch (tag) {
                case d::kMaxForward:
                    return d::ParseSpeed(text, maxForwardSpeed, inverseMaxForwardSpeed);
                case d::kMaxReverse:
                    return d::ParseSpeed(text, maxReverseSpeed, inverseMaxReverseSpeed);
                case d::kMaxWheelWhenStopped:
                case d::kMaxWheelAtFullSpeed: {
                    float& degrees =
                        tag == d::kMaxWheelWhenStopped ? maxWheelWhenStopped : maxWheelAtFullSpeed;
                    if (!ParseFloat(text, degrees)) {
                        return false;
                    }
                    // Reached only after the new angle has parsed, so the derived values are not
                    // rebuilt from a refused text.
                    SetWheelAngles();
                    return true;
                }
                case d::kAutofireIgnore:
                    // Digits add to those of earlier keys, and the key counts as accepted even if
                    // no digit was found.
                    d::ParseAutofireDigits(text, autofireIgnore);
                    return true;
                case d::kAutofireHighPriority:
                    d::ParseAutofireDigits(text, autofireHighPriority);
                    return true;
                case d::kJackingDuration:
                    return ParseFloatVector(text, jackingDurations, d::kSourceFile);
                // Every tag without a case of its own ends here and is used as an index. A new
                // special key therefore needs its own case, or it would read outside the three
                // bailing fractions.
                default: {
                    float& fraction = this->*d::kBailingFractions[tag - d::kBailing];
                    if (!ParseFloat(text, fraction)) {
                        return false;
                    }
                    // 50 becomes 0.5, while 0.5 stays as it is. Exactly 1 also stays, so it means
                    // the whole and not one percent.
                    if (fraction > 1.0f) {
                        fraction *= 0.01f;
                    }
                    return true;
                }
            }
        });
    }
    // Keys unknown to the vehicle record go to the base class, whose answer becomes the result.
    return GameObjectProperties::SetProperty(key, text);
}
