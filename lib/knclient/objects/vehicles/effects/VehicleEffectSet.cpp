/*
 * Finds a vehicle's named effects in its effect package and starts and stops them by group id.
 * Initialize builds the names from two tables and records each effect's index and each group's
 * availability bit. Later calls turn an id into a table row, test its bits and queue a fade for
 * each variant found. Looping groups also carry a running bit, so a repeated start or stop queues
 * nothing; seat effects and the two one-shots have none and are queued on each call. PlaceEffect
 * alone acts on the engine directly instead of through the queue.
 */
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"

#include <cstdio>
#include <cstring>

#include "core/FileLocal.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/effects/VehicleEffectRequests.h"

namespace {
namespace FILE_LOCAL {

// How a variant's name is made from the group's base: kDigits gives tail1 and tail2, kLetters
// gives thrust1a and thrust1b, and kSingle uses the base unchanged.
enum class Style : uint8_t { kDigits, kLetters, kSingle };

// One looping group. Its position in kGroups is also its row in mIndexes, so the two must keep the
// same order and length.
struct GroupRow {
    uint32_t id;
    // 0: word A (running bit + 15), 1: word B (running bit + 8).
    uint8_t word;
    // The availability bit. Word A holds availability in bits 0 to 14 and running in 15 to 29,
    // word B in 0 to 7 and 8 to 15, so the two never overlap. The headlight, bit 1 of word A, has
    // its running bit at 1 + 15 = 16.
    uint8_t bit;
    const char* base;
    Style style;
};

using V = VehicleEffectSet;

// In the order StopAllEffects stops them.
constexpr GroupRow kGroups[V::kLoopingGroups] = {
    {V::kForceField, 0, 14, "force_field", Style::kSingle},
    {V::kCloak, 0, 13, "cloak", Style::kSingle},
    {V::kTail, 0, 0, "tail", Style::kDigits},
    {V::kHeadlight, 0, 1, "headlight", Style::kDigits},
    {V::kExhaust, 0, 2, "exhaust", Style::kDigits},
    {V::kGlow, 0, 3, "glow", Style::kDigits},
    {V::kSmoke, 0, 4, "smoke", Style::kDigits},
    {V::kContrail, 0, 5, "contrail", Style::kDigits},
    {V::kWake, 0, 6, "wake", Style::kDigits},
    {V::kSprayDirt, 1, 0, "spray_dirt", Style::kDigits},
    {V::kSprayGrass, 1, 1, "spray_grass", Style::kDigits},
    {V::kSpraySnow, 1, 2, "spray_snow", Style::kDigits},
    {V::kSprayWater, 1, 3, "spray_water", Style::kDigits},
    {V::kSprayDirtReverse, 1, 4, "spray_dirt_r", Style::kDigits},
    {V::kSprayGrassReverse, 1, 5, "spray_grass_r", Style::kDigits},
    {V::kSpraySnowReverse, 1, 6, "spray_snow_r", Style::kDigits},
    {V::kSprayWaterReverse, 1, 7, "spray_water_r", Style::kDigits},
    {V::kIdle, 0, 7, "idle", Style::kDigits},
    {V::kWarmup, 0, 8, "warmup", Style::kDigits},
    {V::kThrust1, 0, 9, "thrust1", Style::kLetters},
    {V::kThrust2, 0, 10, "thrust2", Style::kLetters},
    {V::kThrust3, 0, 11, "thrust3", Style::kLetters},
    {V::kAfterburner, 0, 12, "afterburn", Style::kDigits},
};

// Seat effect id 1 << i.
constexpr const char* kSeatGroups[V::kSeatGroups] = {
    "driver_mount",     "driver_dismount",     "driverb_mount",    "driverb_dismount",
    "gunnera_mount",    "gunnera_dismount",    "gunnerb_mount",    "gunnerb_dismount",
    "gunnerc_mount",    "gunnerc_dismount",    "passengera_mount", "passengera_dismount",
    "passengerb_mount", "passengerb_dismount", "passengerc_mount", "passengerc_dismount",
};

constexpr uint8_t kHasExplosion = 0x1, kHasSplashdown = 0x2;

// A negative result is taken by the callers here as an effect the package does not have.
int32_t Lookup(engine3d::Engine3d& engine, engine3d::E3DHandle package, const char* name) {
    return engine.GetEffectIndex(package, InternName(name));
}

// Matches one exact bit: id 4 gives row 2, while 0 or a mix such as 6 gives -1.
int32_t SeatRowOf(uint32_t id) {
    for (int32_t i = 0; i < V::kSeatGroups; ++i) {
        if (id == (1u << i)) {
            return i;
        }
    }
    return -1;
}

}  // namespace FILE_LOCAL
}  // namespace

// Before Initialize each index reads as missing; a zero would pass for a real effect index.
VehicleEffectSet::VehicleEffectSet() {
    for (auto& row : mIndexes) {
        row.fill(-1);
    }
    for (auto& row : mSeatIndexes) {
        row.fill(-1);
    }
}

void VehicleEffectSet::Initialize(engine3d::E3DHandle package, DeferredCommandQueue* queue) {
    mPackage = package;
    mQueue = queue;
    // Cleared ahead of the engine test, so with a null package or no engine the groups are
    // unavailable and starting or stopping them does nothing. Running bits of an earlier package
    // are dropped without a fade-out, so its effects have to be stopped before this call.
    mWordA = mWordB = mWordC = 0;
    mOneShots = 0;
    for (auto& row : mIndexes) {
        row.fill(-1);
    }
    for (auto& row : mSeatIndexes) {
        row.fill(-1);
    }
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (package.IsNull() || engine == nullptr) {
        return;
    }
    char name[64];
    for (int32_t r = 0; r < kLoopingGroups; ++r) {
        const FILE_LOCAL::GroupRow& group = FILE_LOCAL::kGroups[r];
        const int32_t variants = group.style == FILE_LOCAL::Style::kSingle ? 1 : kVariants;
        int32_t found = 0;
        bool allLoop = true;
        for (int32_t v = 0; v < variants; ++v) {
            if (group.style == FILE_LOCAL::Style::kSingle) {
                std::snprintf(name, sizeof name, "%s", group.base);
            } else if (group.style == FILE_LOCAL::Style::kLetters) {
                std::snprintf(name, sizeof name, "%s%c", group.base, char('a' + v));
            } else {
                std::snprintf(name, sizeof name, "%s%d", group.base, v + 1);
            }
            const int32_t index = FILE_LOCAL::Lookup(*engine, package, name);
            // Stored even when the group turns out unavailable, so GetEffectIndex, and with it
            // PlaceEffect and the per-variant calls, can still reach the effect.
            mIndexes[size_t(r)][size_t(v)] = index;
            if (index >= 0) {
                ++found;
                // A variant that ended by itself would leave the group's running bit set, and
                // StartEffect would then refuse to light it again.
                allLoop = allLoop && engine->IsInfinite(package, index);
            }
        }
        // A looping group is usable only when every variant it has keeps
        // running; the single cloak and force-field effects need only exist.
        const bool available = found > 0 && (group.style == FILE_LOCAL::Style::kSingle || allLoop);
        if (available) {
            (group.word == 0 ? mWordA : mWordB) |= 1u << group.bit;
        }
    }
    for (int32_t s = 0; s < kSeatGroups; ++s) {
        int32_t found = 0;
        bool allEnd = true;
        for (int32_t v = 0; v < kVariants; ++v) {
            std::snprintf(name, sizeof name, "%s%d", FILE_LOCAL::kSeatGroups[s], v + 1);
            const int32_t index = FILE_LOCAL::Lookup(*engine, package, name);
            mSeatIndexes[size_t(s)][size_t(v)] = index;
            if (index >= 0) {
                ++found;
                // The reverse of the looping groups: one endless variant makes the whole seat
                // group unavailable, as StartSeatEffect keeps no running state by which it could
                // be stopped.
                allEnd = allEnd && !engine->IsInfinite(package, index);
            }
        }
        if (found > 0 && allEnd) {
            mWordC |= 1u << s;
        }
    }
    if (FILE_LOCAL::Lookup(*engine, package, "explosion") >= 0) {
        mOneShots |= FILE_LOCAL::kHasExplosion;
    }
    if (FILE_LOCAL::Lookup(*engine, package, "water_splashdown") >= 0) {
        mOneShots |= FILE_LOCAL::kHasSplashdown;
    }
}

// The ids of the one-shots are not in the table and give -1 like unknown ones, so stopping them
// does nothing and they never count as running.
int32_t VehicleEffectSet::RowOf(uint32_t id) {
    for (int32_t r = 0; r < kLoopingGroups; ++r) {
        if (FILE_LOCAL::kGroups[r].id == id) {
            return r;
        }
    }
    return -1;
}

// The row is used as an index unchecked; callers pass a loop counter or a RowOf result already
// tested against -1.
bool VehicleEffectSet::IsRowAvailable(int32_t row) const {
    const FILE_LOCAL::GroupRow& group = FILE_LOCAL::kGroups[row];
    return ((group.word == 0 ? mWordA : mWordB) & (1u << group.bit)) != 0;
}

bool VehicleEffectSet::IsRowRunning(int32_t row) const {
    const FILE_LOCAL::GroupRow& group = FILE_LOCAL::kGroups[row];
    return group.word == 0 ? (mWordA & (1u << (group.bit + 15))) != 0
                           : (mWordB & (1u << (group.bit + 8))) != 0;
}

void VehicleEffectSet::SetRowRunning(int32_t row, bool on) {
    const FILE_LOCAL::GroupRow& group = FILE_LOCAL::kGroups[row];
    uint32_t& word = group.word == 0 ? mWordA : mWordB;
    const uint32_t bit = 1u << (group.bit + (group.word == 0 ? 15 : 8));
    word = on ? (word | bit) : (word & ~bit);
}

// Touches no bits: callers set the running bit first, and missing variants are passed over.
void VehicleEffectSet::FadeRow(int32_t row, float seconds, bool fadeIn) {
    for (int32_t index : mIndexes[size_t(row)]) {
        if (index != -1) {
            vehiclefx::QueueFade(mQueue, mPackage, index, seconds, fadeIn);
        }
    }
}

void VehicleEffectSet::StartEffect(uint32_t id, float fadeSeconds) {
    // One-shots are handled before the table lookup, which would not find them. They go out as a
    // key trigger, so the fade time has no effect on them.
    if (id == kExplosion || id == kWaterSplashdown) {
        const bool explosion = id == kExplosion;
        if ((mOneShots & (explosion ? FILE_LOCAL::kHasExplosion : FILE_LOCAL::kHasSplashdown)) !=
            0) {
            vehiclefx::QueueTrigger(mQueue, mPackage,
                                    InternName(explosion ? "explosion" : "water_splashdown"));
        }
        return;
    }
    const int32_t row = RowOf(id);
    // A start on a running group is ignored along with its fade time, so a fade already under way
    // is not replaced.
    if (row < 0 || !IsRowAvailable(row) || IsRowRunning(row)) {
        return;
    }
    SetRowRunning(row, true);
    FadeRow(row, fadeSeconds, true);
}

// True only when the group was running and its fade-out was requested; an unavailable or idle
// group gives false.
bool VehicleEffectSet::StopRow(int32_t row, float seconds) {
    if (!IsRowAvailable(row)) {
        return false;
    }
    const bool wasRunning = IsRowRunning(row);
    SetRowRunning(row, false);
    if (!wasRunning) {
        return false;
    }
    FadeRow(row, seconds, false);
    return true;
}

bool VehicleEffectSet::StopEffect(uint32_t id, float fadeSeconds) {
    const int32_t row = RowOf(id);
    return row >= 0 && StopRow(row, fadeSeconds);
}

void VehicleEffectSet::SwitchEffect(uint32_t id, bool on, float fadeSeconds) {
    if (on) {
        StartEffect(id, fadeSeconds);
    } else {
        (void)StopEffect(id, fadeSeconds);
    }
}

bool VehicleEffectSet::IsEffectRunning(uint32_t id) const {
    const int32_t row = RowOf(id);
    return row >= 0 && IsRowAvailable(row) && IsRowRunning(row);
}

bool VehicleEffectSet::IsEffectAvailable(uint32_t id) const {
    if (id == kExplosion) {
        return (mOneShots & FILE_LOCAL::kHasExplosion) != 0;
    }
    if (id == kWaterSplashdown) {
        return (mOneShots & FILE_LOCAL::kHasSplashdown) != 0;
    }
    const int32_t row = RowOf(id);
    return row >= 0 && IsRowAvailable(row);
}

void VehicleEffectSet::StopAllEffects() {
    // No id shares a bit with 0, so nothing is spared.
    StopEffectsExcept(0);
}

// Treats ids as bit masks: a group that shares a bit with the mask is left as it is, so kIdle |
// kTail keeps both of those running. The others stop in table order.
void VehicleEffectSet::StopEffectsExcept(uint32_t mask) {
    for (int32_t r = 0; r < kLoopingGroups; ++r) {
        if ((FILE_LOCAL::kGroups[r].id & mask) == 0 && IsRowAvailable(r) && IsRowRunning(r)) {
            (void)StopRow(r, kStopFadeSeconds);
        }
    }
}

int32_t VehicleEffectSet::GetEffectIndex(uint32_t id, int32_t variant) const {
    const int32_t row = RowOf(id);
    if (row < 0 || variant < 0 || variant >= kVariants) {
        return -1;
    }
    if (FILE_LOCAL::kGroups[row].style == FILE_LOCAL::Style::kSingle) {
        // A single effect is stored in column 0 only, so each valid variant number answers that
        // one index rather than the -1 of the unused columns.
        return mIndexes[size_t(row)][0];
    }
    return mIndexes[size_t(row)][size_t(variant)];
}

// Fades one variant without testing availability or setting the running bit. IsEffectRunning
// therefore does not report it and StopAllEffects does not look for it; StopEffectVariant is its
// counterpart.
void VehicleEffectSet::StartEffectVariant(uint32_t id, int32_t variant, float fadeSeconds) {
    const int32_t index = GetEffectIndex(id, variant);
    // Without an index the request goes to the whole group. This is also the path of the
    // one-shots, which have no row: kExplosion ends up as a trigger in StartEffect.
    if (index == -1) {
        StartEffect(id, fadeSeconds);
        return;
    }
    vehiclefx::QueueFade(mQueue, mPackage, index, fadeSeconds, true);
}

void VehicleEffectSet::StopEffectVariant(uint32_t id, int32_t variant, float fadeSeconds) {
    const int32_t index = GetEffectIndex(id, variant);
    if (index == -1) {
        (void)StopEffect(id, fadeSeconds);
        return;
    }
    // The group's running bit stays as it was, so the other variants can still be stopped through
    // StopEffect.
    vehiclefx::QueueFade(mQueue, mPackage, index, fadeSeconds, false);
}

void VehicleEffectSet::PlaceEffect(uint32_t id, const Vector3d& position, const int32_t angles[3],
                                   int32_t variant) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || mPackage.IsNull()) {
        return;
    }
    // A negative variant means all of them; otherwise the loop runs once.
    const int32_t first = variant < 0 ? 0 : variant;
    const int32_t last = variant < 0 ? kVariants - 1 : variant;
    int32_t previous = -1;
    for (int32_t v = first; v <= last; ++v) {
        const int32_t index = GetEffectIndex(id, v);
        // The single-variant groups answer the same index for every variant.
        if (index >= 0 && index != previous) {
            (void)engine->SetWorldPositionAndOrientation(mPackage, index, position, angles);
        }
        // Comparing with the previous index alone is enough, since a single effect repeats the
        // same index in a row; it is thus placed once.
        previous = index;
    }
}

void VehicleEffectSet::OnSeatAnimation(const char* animationName, float fadeSeconds) {
    // Three characters is the shortest name that leaves something after a two-character prefix, so
    // a bare "z_" is turned away here.
    if (animationName == nullptr || std::strlen(animationName) < 3) {
        return;
    }
    // Holds the name with its terminator; a longer one is cut to kMaxAnimationName characters
    // before it is compared.
    char copy[kMaxAnimationName + 1];
    std::snprintf(copy, sizeof copy, "%s", animationName);
    const char* name = copy;
    // Animation names may carry a z_ prefix that the seat table lacks: "Z_driver_mount" becomes
    // "driver_mount", matches row 0 and starts seat id 1 << 0 = 1.
    if ((name[0] == 'z' || name[0] == 'Z') && name[1] == '_') {
        name += 2;
    }
    const StringRef interned = InternName(name);
    for (int32_t s = 0; s < kSeatGroups; ++s) {
        if (interned == InternName(FILE_LOCAL::kSeatGroups[s])) {
            StartSeatEffect(1u << s, fadeSeconds);
            return;
        }
    }
}

bool VehicleEffectSet::IsSeatEffectAvailable(uint32_t seatId) const {
    const int32_t s = FILE_LOCAL::SeatRowOf(seatId);
    return s >= 0 && (mWordC & (1u << s)) != 0;
}

void VehicleEffectSet::StartSeatEffect(uint32_t seatId, float fadeSeconds) {
    if (!IsSeatEffectAvailable(seatId)) {
        return;
    }
    // The availability test has already ruled out a row of -1, so the index is in range. With no
    // running bit, each call queues the fade-ins again.
    for (int32_t index : mSeatIndexes[size_t(FILE_LOCAL::SeatRowOf(seatId))]) {
        if (index != -1) {
            vehiclefx::QueueFade(mQueue, mPackage, index, fadeSeconds, true);
        }
    }
}
