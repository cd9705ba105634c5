/*
 * Turns text keys and values into the fields and flag bits of a projectile's property record, and
 * answers questions about the secondary projectiles it lists. One table, built once and shared by
 * every record, maps key names to fields, flag bits or special handling. SetProperty splits off
 * the keys with the secondary prefix, looks the others up in the table, and passes those it does
 * not find to GameObjectProperties. The secondary keys fill a vector addressed by entry number,
 * which can have gaps, so the getters check a slot before using it.
 */
#include "knobjects/shared/weapons/ProjectileProperties.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using PP = ProjectileProperties;

using ProjectileKey = PropertyFieldKey<PP>;
// Tags for keys whose text needs more than a plain parse into a field. The switch in SetProperty
// acts on them, with kImpact taken by its default branch.
enum SpecialKey {
    kImpact,  // one of the impact words, stored as its action
    kBounceRestitution,
    kBounceFriction,
    kDamageTypeSecondary,
};

// The nine on_ keys share the kImpact tag, so the member pointer carried with it is what tells
// SetProperty which field receives the action.
ProjectileKey ProjectileImpact(int32_t PP::*field) {
    return ProjectileKey::Special{kImpact, field};
}

struct ProjectileKeys {
    RecordKeyTable<PP> values;
    // The value words of the impact keys.
    std::map<StringRef, int32_t> impactWords;

    ProjectileKeys() {
        // No member pointer is given for the two bounce keys: their handlers write the fields by
        // name, after clamping.
        values.Add("bounce_restitution", ProjectileKey::Special{kBounceRestitution});
        values.Add("bounce_friction", ProjectileKey::Special{kBounceFriction});
        values.Add("detonation_backoff", &PP::detonationBackoff);
        values.Add("damage_type_secondary",
                   ProjectileKey::Special{kDamageTypeSecondary, &PP::secondaryDamageType});
        // The position of a name is its bit number, so the order must match ProjectileFlag
        // exactly. For example "mine_sweeper" stands at index 5, the value of kMineSweeper. A name
        // inserted in the middle would shift the meaning of those after it.
        const char* const flagKeys[PP::kProjectileFlagCount] = {
            "lasher_projectile",
            "flak_projectile",
            "melee_projectile",
            "jammer_projectile",
            "virus_projectile",
            "mine_sweeper",
            "grenade_projectile",
            "add_parent_velocity",
            "exists_on_remote_clients",
            "send_state",
            "hasgravity",
            "player_guided",
            "player_guided_player_view",
            "autolock",
            "autolock_iff",
            "autolock_vehicle",
            "autolock_flightvehicle",
            "autolock_heavy",
            "autolock_soldier",
            "autolock_fire_after_lock",
            "autolock_dumbfire_without_lock",
            "autolock_use_muzzle",
            "additional_effect",
            "autolock_fire_and_forget_projectile",
            "multi_stage",
            "ballistic_bomb",
            "maelstrom_grenade",
            "radiator_grenade",
            "server_side_splash",
            "long_range_projectile",
            "meteor",
            "bfm_permeate_shield",
            "bfm_travel_inside_shield",
            "multi_stage_spawn_server_side",
            "authoritative",
            "damage_proxy_floor_only",
        };
        for (uint32_t bit = 0; bit < PP::kProjectileFlagCount; ++bit) {
            values.Add(flagKeys[bit], ProjectileKey::FlagBit{bit});
        }
        // The type of the member pointer travels with each row, so a new plain field needs only a
        // row here and no new parsing branch.
        const std::pair<const char*, ProjectileKey> valueKeys[] = {
            {"initial_velocity", &PP::initialVelocity},
            {"acceleration", &PP::acceleration},
            {"acceleration_until", &PP::accelerationUntil},
            {"lifespan", &PP::lifespan},
            {"bounce_count", &PP::bounceCount},
            {"on_impact_object", ProjectileImpact(&PP::onImpactObject)},
            {"on_impact_avatar", ProjectileImpact(&PP::onImpactAvatar)},
            {"on_impact_vehicle", ProjectileImpact(&PP::onImpactVehicle)},
            {"on_impact_flight_vehicle", ProjectileImpact(&PP::onImpactFlightVehicle)},
            {"on_impact_terrain", ProjectileImpact(&PP::onImpactTerrain)},
            {"on_impact_water", ProjectileImpact(&PP::onImpactWater)},
            {"on_impact_force_dome", ProjectileImpact(&PP::onImpactForceDome)},
            {"on_user_input", ProjectileImpact(&PP::onUserInput)},
            {"on_life_expired", ProjectileImpact(&PP::onLifeExpired)},
            {"player_guided_turn_rate_pitch", &PP::playerGuidedTurnRatePitch},
            {"player_guided_turn_rate_yaw", &PP::playerGuidedTurnRateYaw},
            {"lash_radius", &PP::lashRadius},
            {"lash_interval", &PP::lashInterval},
            {"lash_delay", &PP::lashDelay},
            {"autolock_angle", &PP::autolockAngle},
            {"autolock_range", &PP::autolockRange},
            {"autolock_activate_duration", &PP::autolockActivateDuration},
            {"autolock_deactivate_duration", &PP::autolockDeactivateDuration},
            {"autolock_turnrate", &PP::autolockTurnRate},
            {"minimum_detonation_distance", &PP::minimumDetonationDistance},
            {"minimum_proximity_trigger_distance", &PP::minimumProximityTriggerDistance},
            {"avatar_jammed_effect_duration", &PP::avatarJammedEffectDuration},
            {"turret_jammed_effect_duration", &PP::turretJammedEffectDuration},
            {"spitfire_jammed_effect_duration", &PP::spitfireJammedEffectDuration},
            {"motion_sensor_jammed_effect_duration", &PP::motionSensorJammedEffectDuration},
            {"ams_jammed_effect_duration", &PP::amsJammedEffectDuration},
            {"vehicle_jammed_effect_duration", &PP::vehicleJammedEffectDuration},
            {"slave_count", &PP::slaveCount},
            {"slave_x", &PP::slaveX},
            {"slave_y", &PP::slaveY},
            {"slave_type", &PP::slaveType},
            {"damage_proxy", &PP::damageProxy},
            {"gravity", &PP::gravity},
            {"num_second_stage_projectiles", &PP::numSecondStageProjectiles},
            {"secondary_projectile_name", &PP::secondaryProjectileName},
            {"damage_proxy_floor_max_dist", &PP::damageProxyFloorMaxDistance},
        };
        for (const auto& [name, key] : valueKeys) {
            values.Add(name, key);
        }
        // No word maps to kImpactNotSet, so a field given an action by a key cannot be returned to
        // 0 by another one. "nothing" stores 1, which stays distinct from not set.
        const std::pair<const char*, int32_t> words[] = {
            {"nothing", PP::kImpactNothing},
            {"detonate", PP::kImpactDetonate},
            {"stick", PP::kImpactStick},
            {"bounce", PP::kImpactBounce},
            {"splash", PP::kImpactSplash},
            {"dud", PP::kImpactDud},
            {"damage", PP::kImpactDamage},
            {"fireball", PP::kImpactFireball},
            {"secondary_detonate", PP::kImpactSecondaryDetonate},
        };
        for (const auto& [word, action] : words) {
            // Words are interned here and again at lookup in SetProperty, so both sides compare
            // the same kind of StringRef.
            impactWords.emplace(InternName(word), action);
        }
    }
};

// A function-local static is built on the first call, once even with several threads, and is
// read-only afterwards.
const ProjectileKeys& Keys() {
    static const ProjectileKeys keys;
    return keys;
}

constexpr const char* kSecondaryPrefix = "secondary_projectile_info";
// Must equal the length of the prefix string, since SetProperty skips this many characters to
// reach the entry number.
constexpr size_t kSecondaryPrefixLength = 25;

// Parses a float and keeps it in 0..1.
bool ParseUnitFloat(const char* text, float& value) {
    // Parsing into a local keeps the caller's value unchanged when the text is rejected.
    float read = 0.0f;
    if (!Properties::ParseFloat(text, read)) {
        return false;
    }
    // An out-of-range number is accepted and clamped, not refused: 1.7 is stored as 1.0 and -0.2
    // as 0.0.
    value = std::clamp(read, 0.0f, 1.0f);
    return true;
}

// Degrees to 16384ths of a turn, truncated toward zero and kept in range.
int32_t SecondaryOrientationAngle(int64_t degrees) {
    // The factor is 16384 / 360, so 90 degrees give 4096. The result is not wrapped to one turn:
    // 720 degrees give 32768.
    const double angle = std::trunc(static_cast<double>(degrees) * static_cast<double>(45.511112f));
    // The clamp has to come before the cast, because converting a double outside the int32_t range
    // is undefined behaviour.
    return static_cast<int32_t>(std::clamp(angle, -2147483648.0, 2147483647.0));
}
}  // namespace FILE_LOCAL
}  // namespace

// Sets only what differs from the header's initializers or has none there. slaveType starts as the
// null name, while the other two names start as the empty name.
ProjectileProperties::ProjectileProperties()
    : slaveType(StringRef::NullName()),
      damageProxy(StringRef::EmptyName()),
      secondaryProjectileName(StringRef::EmptyName()) {
    // Assigned in the body because a member of a base class cannot appear in the initializer list.
    radarStealthLevel = 3;
    // These four flags are on unless a key changes them, while the remaining bits start clear.
    for (uint32_t bit : {kHasGravity, kAutolockFireAfterLock, kAutolockUseMuzzle, kAuthoritative}) {
        projectileFlags.set(bit);
    }
    // Makes sure the key tables exist as soon as the first record does, instead of at its first
    // SetProperty call.
    FILE_LOCAL::Keys();
}

ProjectileProperties::~ProjectileProperties() = default;

// Returns whether the key was accepted. A key found in the table is settled there: if its text is
// rejected, the base is not tried as a second chance.
bool ProjectileProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const d::ProjectileKeys& keys = d::Keys();
    if (NumberedKey::HasPrefix(key.c_str(), d::kSecondaryPrefix)) {
        // No atom of the tables below begins with the prefix: these keys go
        // to the base as well (where they end in the raw store).
        GameObjectProperties::SetProperty(key, text);
        // The result of the base call is dropped, so only the secondary parse decides what the
        // caller sees.
        return SetSecondaryProjectileInfo(key.c_str() + d::kSecondaryPrefixLength, text);
    }
    if (const auto* row = keys.values.Find(key)) {
        return row->Read(
            *this, text, projectileFlags, [&](int tag, int32_t ProjectileProperties::*member) {
                switch (tag) {
                    case d::kBounceRestitution:
                        return d::ParseUnitFloat(text, bounceRestitution);
                    case d::kBounceFriction:
                        return d::ParseUnitFloat(text, bounceFriction);
                    case d::kDamageTypeSecondary:
                        return ParseDamageType(text, this->*member);
                    default: {
                        // Null text is looked up as an empty string, so InternName is not handed a
                        // null pointer.
                        auto word = keys.impactWords.find(InternName(text != nullptr ? text : ""));
                        // An unknown word leaves the field with its earlier action.
                        if (word == keys.impactWords.end()) {
                            return false;
                        }
                        this->*member = word->second;
                        return true;
                    }
                }
            });
    }
    return GameObjectProperties::SetProperty(key, text);
}

// Takes the key from the entry number onward. For "3.distance" the number is 3 and rest points at
// ".distance", so the value goes to the distance of entry 3. The entry is created before the
// sub-key is examined, so it remains even when the sub-key is unknown or its text does not parse.
bool ProjectileProperties::SetSecondaryProjectileInfo(const char* afterPrefix, const char* text) {
    uint32_t number = 0;
    const char* rest = nullptr;
    // A negative number, or one past the bound, is rejected.
    if (!NumberedKey::ReadOrZero(afterPrefix, number, rest)) {
        return false;
    }
    // Grows only when needed, so keys may arrive in any order. Number 3 on an empty vector gives
    // four slots, with 0 to 2 left null.
    if (secondaryProjectiles.size() < number + 1u) {
        secondaryProjectiles.resize(number + 1u);
    }
    // An existing entry is kept, so orientation and distance can be set by separate keys without
    // resetting each other.
    if (!secondaryProjectiles[number]) {
        secondaryProjectiles[number] = std::make_unique<SecondaryProjectileInfo>();
    }
    // A key that ends after the number, or after one more character, just creates the entry.
    // rest[1] is read only when *rest is not the terminator, which keeps the read inside the
    // string.
    if (*rest == 0 || rest[1] == 0) {
        return true;
    }
    const char* subKey = rest + 1;
    SecondaryProjectileInfo& info = *secondaryProjectiles[number];
    // Sub-key names are matched without regard to case.
    if (strcasecmp(subKey, "orientation") == 0) {
        return ParseInteger(text, info.orientation);
    }
    if (strcasecmp(subKey, "distance") == 0) {
        return ParseFloat(text, info.distance);
    }
    return false;
}

// Writes angles[2] alone, so the caller should fill in the other two, and a default for this one,
// before the call.
void ProjectileProperties::GetSecondaryProjectileOrientation(uint32_t n,
                                                             std::array<int32_t, 3>& angles) const {
    if (n >= secondaryProjectiles.size() || !secondaryProjectiles[n]) {
        return;
    }
    const int32_t orientation = secondaryProjectiles[n]->orientation;
    if (orientation >= 0) {
        angles[2] = FILE_LOCAL::SecondaryOrientationAngle(orientation);
        return;
    }
    // A random direction between the orientations of entries 0 and 1.  When
    // that range is not defined (an entry missing, or entry 1 not above entry
    // 0), entry 0's orientation is used, or 0 without entry 0.
    const SecondaryProjectileInfo* first =
        secondaryProjectiles.size() > 0 ? secondaryProjectiles[0].get() : nullptr;
    const SecondaryProjectileInfo* second =
        secondaryProjectiles.size() > 1 ? secondaryProjectiles[1].get() : nullptr;
    // The fallback may itself be negative: if only entry 0 exists, with -90, the result is -4096.
    int64_t degrees = first != nullptr ? first->orientation : 0;
    // Requiring entry 1 to be strictly greater also keeps the modulo below from dividing by zero.
    if (first != nullptr && second != nullptr && second->orientation > first->orientation) {
        // Widened to 64 bits because the difference of two int32_t values may not fit in 32.
        const int64_t range = static_cast<int64_t>(second->orientation) - first->orientation;
        // The remainder stays below range, so entry 1's own orientation is not reached. With 10
        // and 50 the range is 40 and the highest result is 49 degrees, which converts to 2230.
        degrees = first->orientation + CRandom::Global().Next() % range;
    }
    angles[2] = FILE_LOCAL::SecondaryOrientationAngle(degrees);
}

// A stored distance of 0.0 gives the same result as a missing entry, so callers cannot tell the
// two apart.
float ProjectileProperties::GetSecondaryProjectileDistance(uint32_t n) const {
    if (n >= secondaryProjectiles.size() || !secondaryProjectiles[n]) {
        return 0.0f;
    }
    return secondaryProjectiles[n]->distance;
}

float ProjectileProperties::GetMaxSecondaryProjectileDistance() const {
    // Starting from zero means negative distances do not count, and an empty list gives 0.0.
    float largest = 0.0f;
    for (const auto& info : secondaryProjectiles) {
        if (info && info->distance > largest) {
            largest = info->distance;
        }
    }
    return largest;
}
