/*
 * Fills an avatar's property record from key and text pairs. SetProperty tries the two numbered
 * collision prefixes first, then a key table that maps names to fields, and last the base class,
 * so a key claimed by an earlier step does not reach a later one. The table is shared by all
 * records and holds member pointers rather than values, so one copy serves every instance.
 */
#include "knobjects/shared/avatar/AvatarProperties.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using AP = AvatarProperties;

constexpr const char* kCollisionHeightPrefix = "collision_z_height";
constexpr const char* kCollisionHitPointsPrefix = "collision_z_hp";

const RecordKeyTable<AP>& AvatarKeys() {
    // Built once, on the first call, and constant afterwards; the language makes this
    // initialisation happen once even if several threads arrive together.
    static const RecordKeyTable<AP> table = [] {
        RecordKeyTable<AP> t;
        for (const MovementSpeedKey& speed : kMovementSpeedKeys) {
            // The cast turns a pointer to a member of the MovementSpeeds base into one of AP, so
            // speeds fit the same table as the record's own fields.
            t.Add(speed.key, static_cast<float AP::*>(speed.field));
        }
        t.Add("min_turn_rate", &AP::minTurnRate);
        t.Add("max_turn_rate", &AP::maxTurnRate);
        t.Add("jump_speed", &AP::jumpSpeed);
        t.Add("jump_stamina", &AP::jumpStamina);
        t.Add("jump_interval", &AP::jumpInterval);
        t.Add("can_jump", &AP::canJump);
        t.Add("can_run", &AP::canRun);
        t.Add("can_crouch", &AP::canCrouch);
        t.Add("can_unequip", &AP::canUnequip);
        t.Add("max_slope", RecordKeyTable<AP>::Angle{&AP::maxSlope});
        t.Add("experience_base", &AP::experienceBase);
        t.Add("blackops_experience_multiplier", &AP::blackopsExperienceMultiplier);
        t.Add("cert_neutralization_minutes", &AP::certNeutralizationMinutes);
        t.Add("xp_search_interval", &AP::xpSearchInterval);
        t.Add("xp_search_range", &AP::xpSearchRange);
        t.Add("max_training_battle_rank", &AP::maxTrainingBattleRank);
        t.Add("training_weapon_certs", &AP::trainingWeaponCerts);
        t.Add("training_driving_certs", &AP::trainingDrivingCerts);
        t.Add("voicemacro_range", &AP::voiceMacroRange);
        t.Add("voicemacro_volume", &AP::voiceMacroVolume);
        t.Add("avatar_fatigue_threshold", &AP::fatigueThreshold);
        t.Add("avatar_mass", &AP::avatarMass);
        t.Add("blackops_max_health", &AP::blackopsMaxHealth);
        t.Add("blackops_max_stamina", &AP::blackopsMaxStamina);
        t.Add("blackops_stamina_regen_multiplier", &AP::blackopsStaminaRegenMultiplier);
        return t;
    }();
    return table;
}

// Sets band N (1..5, the leading digits after the prefix) of a collision
// table to the value read as a float (0 when it is no number); other
// numbers change nothing.
void SetCollisionBand(std::vector<float>& table, const char* number, const char* text) {
    uint32_t band = 0;
    // Stopping once band passes 5 keeps a long digit run from overflowing: "123" ends at 12, which
    // the range test below then rejects.
    for (const char* p = number; std::isdigit(static_cast<unsigned char>(*p)) && band <= 5; ++p) {
        band = band * 10 + static_cast<uint32_t>(*p - '0');
    }
    if (band < 1 || band > table.size()) {
        return;
    }
    table[band - 1] = std::strtof(text != nullptr ? text : "", nullptr);
}
}  // namespace FILE_LOCAL
}  // namespace

AvatarProperties::AvatarProperties()
    : collisionZHeight{5.0f, 10.0f, 15.0f, 20.0f, 25.0f},
      collisionZHitPoints{1.0f, 2.0f, 4.0f, 8.0f, 16.0f} {
    // The result is dropped; the call makes sure the table exists before the first key arrives.
    FILE_LOCAL::AvatarKeys();
}

AvatarProperties::~AvatarProperties() = default;

bool AvatarProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const char* name = key.c_str();
    const size_t heightLength = std::strlen(d::kCollisionHeightPrefix);
    // The comparison ignores case. A key with this prefix counts as handled even when its number
    // names no band, so "collision_z_height9" returns true and changes nothing.
    if (strncasecmp(name, d::kCollisionHeightPrefix, heightLength) == 0) {
        d::SetCollisionBand(collisionZHeight, name + heightLength, text);
        return true;
    }
    const size_t hitPointsLength = std::strlen(d::kCollisionHitPointsPrefix);
    if (strncasecmp(name, d::kCollisionHitPointsPrefix, hitPointsLength) == 0) {
        d::SetCollisionBand(collisionZHitPoints, name + hitPointsLength, text);
        return true;
    }
    if (d::AvatarKeys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
