/*
 * Fills the record of a carryable object from key and text pairs. One table, built on first use
 * and shared by all records, ties each key to a field, a flag bit or a tag for text that needs its
 * own parsing. SetProperty tries this table first and passes unknown keys to the base record, so
 * fields whose keys never appear keep the defaults from the header.
 */
#include "knobjects/shared/buildings/BallProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/buildings/BallTypeNames.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using B = BallProperties;
using BallKey = PropertyFieldKey<B>;

// Tags for the keys that do not map straight onto one field. SetProperty's callback treats any tag
// other than kBallType as the warning times, so a new tag needs its own branch there.
enum SpecialKey { kBallType, kWarningTimes };

const RecordKeyTable<B>& Keys() {
    // The lambda runs once, when the static is first initialised; later calls return the finished
    // table.
    static const RecordKeyTable<B> table = [] {
        RecordKeyTable<B> values;
        values.Add("ball_type", BallKey::Special{kBallType});
        values.Add("warning_times", BallKey::Special{kWarningTimes});
        values.Add("lifespan", &B::lifespan);
        values.Add("SOIradius", &B::soiRadius);
        values.Add("max_water_depth", &B::maxWaterDepth);
        values.Add("max_vehicle_throttle", &B::maxVehicleThrottle);
        values.Add("vehicle_water_check_min_depth", &B::vehicleWaterCheckMinDepth);
        values.Add("spawn_zoffset", &B::spawnZOffset);
        values.Add("sound_spawn_range", &B::soundSpawnRange);
        values.Add("sound_spawn_volume", &B::soundSpawnVolume);
        values.Add("sound_deconstruct_range", &B::soundDeconstructRange);
        values.Add("sound_deconstruct_volume", &B::soundDeconstructVolume);
        values.Add("sound_install_range", &B::soundInstallRange);
        values.Add("sound_install_volume", &B::soundInstallVolume);
        values.Add("sound_pickup_range", &B::soundPickupRange);
        values.Add("sound_pickup_volume", &B::soundPickupVolume);
        values.Add("sound_drop_range", &B::soundDropRange);
        values.Add("sound_drop_volume", &B::soundDropVolume);
        values.Add("drop_offset", &B::dropOffset);
        // Each key carries its bit number, not a mask, and the order here need not follow the
        // enum: create_on_all_clients comes before carrier_empire_must_match although their bits
        // are 6 and 5. A new flag needs both an enum value and a line here, or its key falls
        // through to the base record.
        const std::pair<const char*, uint32_t> flags[] = {
            {"auto_pickup", B::kAutoPickup},
            {"no_drop", B::kNoDrop},
            {"has_source", B::kHasSource},
            {"has_target", B::kHasTarget},
            {"cant_enter_soi", B::kCantEnterSoi},
            {"create_on_all_clients", B::kCreateOnAllClients},
            {"carrier_empire_must_match", B::kCarrierEmpireMustMatch},
            {"carrier_heavy_armor_ok", B::kCarrierHeavyArmorOk},
            {"do_vehicle_water_check", B::kDoVehicleWaterCheck},
            {"do_carrier_underwater_check", B::kDoCarrierUnderwaterCheck},
            {"carrier_can_pilot_battle_tanks", B::kCarrierCanPilotBattleTanks},
            {"carrier_can_pilot_ground", B::kCarrierCanPilotGround},
            {"carrier_can_pilot_air", B::kCarrierCanPilotAir},
            {"carrier_can_pilot_bfm", B::kCarrierCanPilotBfm},
            {"carrier_can_enter_battle_tanks", B::kCarrierCanEnterBattleTanks},
            {"carrier_can_enter_ground", B::kCarrierCanEnterGround},
            {"carrier_can_enter_air", B::kCarrierCanEnterAir},
            {"carrier_can_enter_bfm", B::kCarrierCanEnterBfm},
        };
        for (const auto& [key, bit] : flags) {
            values.AddFlag(key, &B::ballFlags, bit);
        }
        return values;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

BallProperties::BallProperties() {
    // The result is not used; the call makes sure the table exists before the first SetProperty.
    FILE_LOCAL::Keys();
}

BallProperties::~BallProperties() = default;

bool BallProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    // The callback handles the tagged keys only; the table writes plain fields and flags itself.
    const bool known = d::Keys().Apply(*this, key, text, [&](int tag, int32_t d::B::*) {
        if (tag == d::kBallType) {
            // A word that names no ball type gives 0, and the key still counts as known.
            ballType = BallTypeFromName(text);
        } else {
            // Added to the list: a repeated key adds its times.
            ParseUnsignedVector(text, warningTimes, "lib/knobjects/shared/BallProperties");
        }
        return true;
    });
    if (known) {
        return true;
    }
    // Reached only for keys missing from the table, so a key listed in both places is taken here
    // and never gets to the base.
    return GameObjectProperties::SetProperty(key, text);
}
