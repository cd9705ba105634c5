/*
 * Lights, flickers and puts out the looping damage effects of four levels, keeping a lit flag and
 * a timer per variant. Build looks the variants up in the effect package, the on, off and flicker
 * calls change one level's state, and Update runs the timers. The on and off calls fade through
 * the engine at once, while Update sends its fades to the deferred queue. The flags word holds a
 * bit per built level and a hidden bit, with which Update fades lit variants out once on hiding
 * and back in on showing.
 */
#include "knclient/objects/vehicles/effects/VehicleDamageEffects.h"

#include <cstdio>

#include "core/math/CRandom.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/effects/VehicleEffectRequests.h"

void VehicleDamageEffectLevel::Build(engine3d::E3DHandle package, const char* baseName,
                                     int32_t count) {
    mPackage = package;
    // Sized before the engine test: without an engine the variants still exist, but each keeps
    // index -1 and HasEffect refuses it.
    mSlots.assign(size_t(count), Slot{});
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || package.IsNull()) {
        return;
    }
    char name[32];
    for (int32_t j = 0; j < count; ++j) {
        std::snprintf(name, sizeof name, "%s%c", baseName, char('a' + j));
        const int32_t index = engine->GetEffectIndex(package, InternName(name));
        // A damage effect that ends by itself would go out under a lit flag.
        if (index >= 0 && engine->IsInfinite(package, index)) {
            mSlots[size_t(j)].index = index;
        }
    }
}

void VehicleDamageEffectLevel::Release() {
    mSlots.clear();
    mPackage = engine3d::E3DHandle();
}

VehicleDamageEffects::VehicleDamageEffects(CRandom* random)
    : mRandom(random != nullptr ? random : &CRandom::Global()) {}

VehicleDamageEffects::~VehicleDamageEffects() = default;

void VehicleDamageEffects::Build(engine3d::E3DHandle package, DeferredCommandQueue* queue) {
    Release();
    mQueue = queue;
    // With a null package the set stays released: there are no levels, and Level answers null for
    // each id.
    if (package.IsNull()) {
        return;
    }
    mLevels = std::make_unique<std::array<VehicleDamageEffectLevel, kLevels>>();
    mFlags |= kFlagArray;
    char base[16];
    // Levels 1 to 3 get the variants a to d, level 4 only damage4a. Level i sets bit i - 1, so the
    // bit's value equals the public id: i = 3 sets 1 << 2 = 4.
    for (int32_t i = 1; i <= kLevels; ++i) {
        std::snprintf(base, sizeof base, "damage%c", char('0' + i));
        (*mLevels)[size_t(i - 1)].Build(package, base, i < kLevels ? 4 : 1);
        mFlags |= 1u << (i - 1);
    }
}

// Forgets the lit state without fading anything out. StopAll needs the levels and their package,
// so it has to run before this.
void VehicleDamageEffects::Release() {
    if (mLevels != nullptr) {
        for (VehicleDamageEffectLevel& level : *mLevels) {
            level.Release();
        }
    }
    mLevels.reset();
    mFlags = 0;
}

VehicleDamageEffectLevel* VehicleDamageEffects::Level(int32_t levelId) const {
    int32_t position = -1;
    switch (levelId) {
        case 1:
            position = 0;
            break;
        case 2:
            position = 1;
            break;
        case 4:
            position = 2;
            break;
        case 8:
            position = 3;
            break;
        default:
            return nullptr;
    }
    if (mLevels == nullptr || (mFlags & (1u << position)) == 0) {
        return nullptr;
    }
    return &(*mLevels)[size_t(position)];
}

void VehicleDamageEffects::QueueFade(const VehicleDamageEffectLevel& level, int32_t index,
                                     bool fadeIn) {
    vehiclefx::QueueFade(mQueue, level.mPackage, index, 0.0f, fadeIn);
}

void VehicleDamageEffects::Light(VehicleDamageEffectLevel& level, int32_t variant, bool latch) {
    VehicleDamageEffectLevel::Slot& slot = level.mSlots[size_t(variant)];
    // A variant that is already lit keeps its latch as it was and gets no second fade; only its
    // timer restarts.
    if (!slot.lit) {
        slot.lit = true;
        slot.latched = latch;
        if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
            (void)engine->FadeIn(level.mPackage, slot.index, 0.0f);
        }
    }
    slot.litTime = 0.0f;
}

void VehicleDamageEffects::TurnOn(int32_t levelId, int32_t variant, float onDuration) {
    VehicleDamageEffectLevel* level = Level(levelId);
    if (level == nullptr || !level->HasEffect(variant)) {
        return;
    }
    // The duration belongs to the level, so it also applies to the other unlatched variants lit
    // there.
    level->mOnDuration = onDuration;
    Light(*level, variant, false);
}

void VehicleDamageEffects::TurnOnLatched(int32_t levelId, int32_t variant) {
    VehicleDamageEffectLevel* level = Level(levelId);
    if (level == nullptr || !level->HasEffect(variant)) {
        return;
    }
    // With a duration of zero, the level's lit variants that are not latched go out at the next
    // visible Update; UpdateLevel skips the latched ones.
    level->mOnDuration = 0.0f;
    Light(*level, variant, true);
}

void VehicleDamageEffects::TurnOff(int32_t levelId, int32_t variant) {
    VehicleDamageEffectLevel* level = Level(levelId);
    if (level == nullptr || !level->HasEffect(variant)) {
        return;
    }
    level->mOnDuration = 0.0f;
    VehicleDamageEffectLevel::Slot& slot = level->mSlots[size_t(variant)];
    if (slot.lit) {
        slot.lit = false;
        slot.latched = false;
        if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
            (void)engine->FadeOut(level->mPackage, slot.index, 0.0f);
        }
    }
    slot.litTime = 0.0f;
}

// Draws twice, first for the size of the offset and then for its sign. With interval 2, variance
// 0.5 and a first draw of 512, r is 0.5 and the result is 1.75 or 2.25.
float VehicleDamageEffects::NextFlickerTime(const VehicleDamageEffectLevel& level) {
    const float r = float(mRandom->Next() % 1024) / 1024.0f;
    const bool minus = (mRandom->Next() & 1) != 0;
    return minus ? level.mInterval - level.mVariance * r : level.mInterval + level.mVariance * r;
}

void VehicleDamageEffects::StartFlicker(int32_t levelId, float interval, float variance) {
    VehicleDamageEffectLevel* level = Level(levelId);
    if (level == nullptr) {
        return;
    }
    level->mFlickerOn = true;
    level->mInterval = interval;
    level->mVariance = variance;
    level->mFlickerClock = 0.0f;
    // Must come after the interval and variance are stored, because NextFlickerTime reads both
    // from the level.
    level->mNextFlicker = NextFlickerTime(*level);
}

void VehicleDamageEffects::StopFlicker(int32_t levelId) {
    VehicleDamageEffectLevel* level = Level(levelId);
    if (level == nullptr || !level->mFlickerOn) {
        return;
    }
    // Variants the flicker has lit stay lit; they go out through their own timer or through
    // TurnOff.
    level->mFlickerOn = false;
    level->mInterval = level->mVariance = level->mNextFlicker = level->mFlickerClock = 0.0f;
}

void VehicleDamageEffects::UpdateLevel(VehicleDamageEffectLevel& level, float dt) {
    // Expiry runs before the flicker, so a variant that has just run out can be picked and lit
    // again in the same call, its fade-out queued ahead of its fade-in.
    for (VehicleDamageEffectLevel::Slot& slot : level.mSlots) {
        if (slot.index < 0 || !slot.lit || slot.latched) {
            continue;
        }
        slot.litTime += dt;
        if (slot.litTime >= level.mOnDuration) {
            slot.lit = false;
            slot.litTime = 0.0f;
            QueueFade(level, slot.index, false);
        }
    }
    // An empty level has to leave here, because the pick below takes a remainder by the variant
    // count.
    if (!level.mFlickerOn || level.mSlots.empty()) {
        return;
    }
    level.mFlickerClock += dt;
    if (level.mFlickerClock < level.mNextFlicker) {
        return;
    }
    VehicleDamageEffectLevel::Slot& chosen =
        level.mSlots[size_t(mRandom->Next() % level.GetCount())];
    // A pick that lands on a missing or latched variant lights nothing, yet the next interval is
    // still drawn. A pick that is already lit only has its timer restarted.
    if (chosen.index >= 0 && !chosen.latched) {
        if (!chosen.lit) {
            chosen.lit = true;
            QueueFade(level, chosen.index, true);
        }
        chosen.litTime = 0.0f;
    }
    // A long frame's overshoot counts toward the next interval.
    level.mFlickerClock -= level.mNextFlicker;
    // One call flickers at most once: a clock of 2.5 against a time of 2.0 leaves 0.5 for the next
    // call.
    level.mNextFlicker = NextFlickerTime(level);
}

void VehicleDamageEffects::Update(float seconds, bool visible) {
    if (mLevels == nullptr) {
        return;
    }
    if (!visible) {
        // The lit flags are left alone and the timers stand still while hidden, so showing the
        // vehicle again brings back the same variants with their remaining time.
        if ((mFlags & kFlagHidden) == 0) {
            for (const VehicleDamageEffectLevel& level : *mLevels) {
                for (const auto& slot : level.mSlots) {
                    if (slot.lit && slot.index >= 0) {
                        QueueFade(level, slot.index, false);
                    }
                }
            }
            mFlags |= kFlagHidden;
        }
        return;
    }
    if ((mFlags & kFlagHidden) != 0) {
        for (const VehicleDamageEffectLevel& level : *mLevels) {
            for (const auto& slot : level.mSlots) {
                if (slot.lit && slot.index >= 0) {
                    QueueFade(level, slot.index, true);
                }
            }
        }
        mFlags &= ~kFlagHidden;
    }
    for (int32_t i = 0; i < kLevels; ++i) {
        if ((mFlags & (1u << i)) != 0) {
            UpdateLevel((*mLevels)[size_t(i)], seconds);
        }
    }
}

void VehicleDamageEffects::StopAll() {
    for (int32_t levelId : {1, 2, 4, 8}) {
        // The flicker stops first so that no later Update lights a variant again. TurnOff then
        // clears the latch too and fades through the engine, without waiting for the queue.
        StopFlicker(levelId);
        VehicleDamageEffectLevel* level = Level(levelId);
        if (level == nullptr) {
            continue;
        }
        for (int32_t v = 0; v < level->GetCount(); ++v) {
            if (level->GetSlot(v).lit) {
                TurnOff(levelId, v);
            }
        }
    }
}
