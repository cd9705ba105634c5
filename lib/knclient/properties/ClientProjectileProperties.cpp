/*
 * Reads a projectile's client values from text and picks the effect or sound name to use for an
 * empire or a charge. Plain keys go straight from the table into fields, while five special keys
 * are handled in SetProperty, four of them because other names are derived from their values.
 * RebuildDerivedEffectNames makes those names ahead of time, so the getters only choose among
 * them. It has to run after a change to the projectile effect, the empire flag, the charge count
 * or the hit effect.
 */
#include "knclient/properties/ClientProjectileProperties.h"

#include <strings.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/CRandom.h"
#include "knclient/properties/ClientSoundEntry.h"
#include "knobjects/shared/properties/RecordKeyTable.h"
#include "knobjects/shared/registry/EmpireNames.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientProjectileProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

// Tags for the rows whose values SetProperty handles itself. A new tag needs its own case there,
// since the default branch treats what is left as the hit effect.
enum Special { kSpawnAt, kProjectileEffect, kEmpireEffect, kChargeEffectCount, kHitEffect };

const Table& Keys() {
    static const Table table = [] {
        Table t;
        t.Add("spawnprojectileat", Key::Special{kSpawnAt});
        t.Add("projectile_effect", Key::Special{kProjectileEffect});
        t.Add("empire_effect", Key::Special{kEmpireEffect});
        t.Add("charge_effect_count", Key::Special{kChargeEffectCount});
        t.Add("hiteffect", Key::Special{kHitEffect});
        t.AddFlag("sound_loop", &Record::projectileFlags, Record::kSoundLoop);
        t.AddFlag("network_behavior_on_detonate_only", &Record::projectileFlags,
                  Record::kNetworkBehaviorOnDetonateOnly);
        t.AddFlag("suppress_melee_boost_effect", &Record::projectileFlags,
                  Record::kSuppressMeleeBoostEffect);
        // This is the projectile's own list of names, which hides the map called sounds in
        // ClientGameObjectProperties.
        t.Add("sound", Key::NamesWithSource{&Record::sounds, Record::kSourceName});
        t.Add("sound_lash", &Record::lashSound);
        t.Add("alternate_hit_effect", &Record::alternateHitEffect);
        t.Add("underwater_hit_effect", &Record::underwaterHitEffect);
        t.Add("avatar_hit_effect", &Record::avatarHitEffect);
        t.Add("heavy_hit_effect", &Record::heavyHitEffect);
        t.Add("vehicle_hit_effect", &Record::vehicleHitEffect);
        t.Add("bounce_effect", &Record::bounceEffect);
        t.Add("lash_effect", &Record::lashEffect);
        t.Add("splash_effect", &Record::splashEffect);
        t.Add("dud_effect", &Record::dudEffect);
        t.Add("water_effect", &Record::waterEffect);
        t.Add("sound_min", &Record::soundMin);
        t.Add("sound_range", &Record::soundRange);
        t.Add("sound_volume", &Record::soundVolume);
        t.Add("convergence_threshold", &Record::convergenceThreshold);
        t.Add("detonation_altitude", &Record::detonationAltitude);
        t.Add("tail_effect", &Record::tailEffect);
        t.Add("tail_effect_fade_out_time", &Record::tailEffectFadeOutTime);
        return t;
    }();
    return table;
}

// The position of a word is the value stored in spawnProjectileAt, so the order matters, and the
// loop in SetProperty counts on four words.
constexpr const char* kSpawnWords[] = {"eye", "muzzle", "muzzle_follow_eye",
                                       "muzzle_follow_view_vector"};

// floor(n * f + 0.5); an index that is not below n (too large, negative or
// no number) is the last.
size_t ChargeIndex(size_t count, float charge) {
    // With four levels a charge of 0.5 gives floor(2.5), index 2. A full charge gives floor(4.5),
    // which is 4 and is brought down to 3.
    const double index = std::floor(static_cast<double>(count) * charge + 0.5);
    // Written as a negated test because a comparison with NaN is false, so NaN takes this branch
    // too and never reaches the cast.
    if (!(index >= 0.0) || index >= static_cast<double>(count)) {
        // count must not be 0, or this would wrap to a huge index; both callers check for an empty
        // list first.
        return count - 1;
    }
    return static_cast<size_t>(index);
}

// The name's own text (the null name's is "null"), "_" and the suffix.
StringRef Suffixed(StringRef base, const std::string& suffix) {
    return InternName((std::string(base.c_str()) + "_" + suffix).c_str());
}
}  // namespace FILE_LOCAL
}  // namespace

ClientProjectileProperties::ClientProjectileProperties()
    : hitEffect(InternName("hit_effect")),
      alternateHitEffect(InternName("hit_effect")),
      bounceEffect(InternName("bounce_effect")),
      lashSound(MakeSoundEntry(0.8f, 30.0f)),
      splashEffect(InternName("impact_waterbullet")),
      convergenceThreshold(std::numeric_limits<float>::max()) {
    // These stay null until both a projectile effect and the empire flag are set, and
    // GetProjectileEffect does not read them before that.
    empireEffects.fill(StringRef::NullName());
}

ClientProjectileProperties::~ClientProjectileProperties() = default;

bool ClientProjectileProperties::SetProperty(StringRef key, const char* text) {
    const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key);
    // Only keys without a row here reach the two bases. The client base's result is dropped and
    // the shared record's is returned.
    if (row == nullptr) {
        (void)ClientGameObjectProperties::SetProperty(key, text);
        return ProjectileProperties::SetProperty(key, text);
    }
    // Keeps a null text away from strcasecmp, which needs a real string.
    const char* value = text != nullptr ? text : "";
    return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t FILE_LOCAL::Record::*) {
        switch (tag) {
            case FILE_LOCAL::kSpawnAt:
                for (int32_t i = 0; i < 4; ++i) {
                    // The whole word must match, so "muzzle_follow_eye" gives 2 and is not taken
                    // for "muzzle". An unknown word leaves the old choice in place.
                    if (strcasecmp(value, FILE_LOCAL::kSpawnWords[i]) == 0) {
                        spawnProjectileAt = i;
                        return true;
                    }
                }
                return false;
            case FILE_LOCAL::kProjectileEffect: {
                const bool read = Properties::ParseStringRef(value, projectileEffect);
                // Taken from the field and not from the parse result, so the flag agrees with the
                // stored name even when parsing fails. A null or empty name clears the flag and so
                // turns the effect off.
                const bool has =
                    !projectileEffect.IsNull() && projectileEffect != StringRef::EmptyName();
                projectileFlags = has ? projectileFlags | (1u << kHasProjectileEffect)
                                      : projectileFlags & ~(1u << kHasProjectileEffect);
                RebuildDerivedEffectNames();
                return read;
            }
            case FILE_LOCAL::kEmpireEffect: {
                bool on = false;
                if (!Properties::ParseBoolean(value, on)) {
                    return false;
                }
                // The exclusive or flips the bit, which is right only because the new value is
                // known to differ. Without the test, giving the same value twice would undo it.
                if (on != TestProjectileFlag(kEmpireEffect)) {
                    projectileFlags ^= 1u << kEmpireEffect;
                    RebuildDerivedEffectNames();
                }
                return true;
            }
            case FILE_LOCAL::kChargeEffectCount: {
                // Parsed into a local so that a bad or too large number leaves the old count and
                // its lists untouched.
                uint32_t count = 0;
                if (!Properties::ParseUnsigned(value, count)) {
                    return false;
                }
                // Each level adds two names; a server override must not
                // make the lists without bound.
                if (count > kMaxChargeEffectCount) {
                    klog::Error("ClientProjectileProperties", "SetProperty",
                                "%s: charge_effect_count %u is above %u; ignored",
                                GetName().c_str(), count, kMaxChargeEffectCount);
                    return false;
                }
                chargeEffectCount = count;
                RebuildDerivedEffectNames();
                return true;
            }
            default: {  // kHitEffect
                const bool read = Properties::ParseStringRef(value, hitEffect);
                // The charge hit names are built from hitEffect, so they would keep the old name
                // without this.
                RebuildDerivedEffectNames();
                return read;
            }
        }
    });
}

// Starts again from the current fields on each call, so the keys may come in any order. With the
// projectile effect "bolt", the hit effect "spark" and a count of 2, the lists become bolt_1,
// bolt_2 and spark_1, spark_2.
void ClientProjectileProperties::RebuildDerivedEffectNames() {
    // When either flag is off the old empire names are left as they are; GetProjectileEffect tests
    // both flags before using them.
    if (TestProjectileFlag(kHasProjectileEffect) && TestProjectileFlag(kEmpireEffect)) {
        for (int32_t empire = 0; empire < 4; ++empire) {
            // The neutral variant is named "bo", not by the neutral code.
            empireEffects[empire] =
                FILE_LOCAL::Suffixed(projectileEffect, empire < 3 ? EmpireCode(empire) : "bo");
        }
    }
    // Without clearing, each rebuild would append to the earlier names. A count of 0 leaves both
    // lists empty, which the getters take as a sign to use the plain name.
    chargeProjectileEffects.clear();
    chargeHitEffects.clear();
    // Suffixes count from 1 and list positions from 0, so index 0 holds the name ending in "_1".
    for (uint32_t i = 1; i <= chargeEffectCount; ++i) {
        chargeProjectileEffects.push_back(
            FILE_LOCAL::Suffixed(projectileEffect, std::to_string(i)));
        chargeHitEffects.push_back(FILE_LOCAL::Suffixed(hitEffect, std::to_string(i)));
    }
}

// Returns false and leaves name untouched when there is no projectile effect. The empire flag
// comes before the charge levels: while it is set, charge is ignored, and an empire outside 0 to 3
// gets the plain name.
bool ClientProjectileProperties::GetProjectileEffect(StringRef& name, int32_t empire,
                                                     float charge) const {
    if (!TestProjectileFlag(kHasProjectileEffect)) {
        return false;
    }
    if (TestProjectileFlag(kEmpireEffect)) {
        name = empire >= 0 && empire < 4 ? empireEffects[static_cast<size_t>(empire)]
                                         : projectileEffect;
    } else if (!chargeProjectileEffects.empty()) {
        name = chargeProjectileEffects[FILE_LOCAL::ChargeIndex(chargeProjectileEffects.size(),
                                                               charge)];
    } else {
        name = projectileEffect;
    }
    return true;
}

// Does not depend on the projectile effect or the empire flag, so a projectile without an effect
// of its own can still have hit effects by charge.
StringRef ClientProjectileProperties::GetChargeHitEffect(float charge) const {
    if (chargeHitEffects.empty()) {
        return hitEffect;
    }
    return chargeHitEffects[FILE_LOCAL::ChargeIndex(chargeHitEffects.size(), charge)];
}

StringRef ClientProjectileProperties::GetRandomSound() const {
    // An empty list has to be caught before the remainder below, which would divide by zero.
    if (sounds.empty()) {
        return StringRef::EmptyName();
    }
    // The remainder keeps the index inside the list: with 3 sounds, a draw of 7 picks index 1.
    return sounds[static_cast<size_t>(CRandom::Global().Next()) % sounds.size()];
}
