/*
 * Advances a scaled clock and turns it into one light setup for the renderer. Parsed tokens fill a
 * table with one slot per hour. An applied update picks two used slots around the current time,
 * blends their setups into output_, lets the modifier adjust the mix and hands the result to the
 * render core, while output_ stays owned here. Setups are looked up by name when first needed and
 * the pointers kept in the slots.
 */
#include "game_engine/TimeOfDayCycle.h"

#include <cmath>

#include "game_engine/EngineDatabase.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {

namespace {

// The number is both the slot index into keys_ and the hour count behind the key's time, so it has
// to stay within 0 to 23.
constexpr words::Named kHours[] = {
    {"12am", 0},  {"1am", 1},  {"2am", 2},  {"3am", 3},  {"4am", 4},   {"5am", 5},
    {"6am", 6},   {"7am", 7},  {"8am", 8},  {"9am", 9},  {"10am", 10}, {"11am", 11},
    {"12pm", 12}, {"1pm", 13}, {"2pm", 14}, {"3pm", 15}, {"4pm", 16},  {"5pm", 17},
    {"6pm", 18},  {"7pm", 19}, {"8pm", 20}, {"9pm", 21}, {"10pm", 22}, {"11pm", 23}};

// Only op 1 uses t: 0.5 moved towards 1.0 with t at 0.25 gives 0.625. An op outside 1 to 3 leaves
// the value as it is.
float Change(float value, float group, int32_t op, float t) {
    switch (op) {
        case 1:
            return value + (group - value) * t;
        case 2:
            return value * group;
        case 3:
            return group;
        default:
            return value;
    }
}

void Change4(float value[4], const TimeOfDayModifier::Group4& g, float t) {
    for (int k = 0; k < 4; ++k) {
        value[k] = Change(value[k], g.v[k], g.op, t);
    }
}

void Change1(float& value, const TimeOfDayModifier::Group1& g, float t) {
    value = Change(value, g.v, g.op, t);
}

}  // namespace

TimeOfDayCycle::TimeOfDayCycle(RenderCore& core, LightFactory& lights)
    : core_(core), lights_(lights), output_(std::make_unique<LightSetup>(StringRef())) {
    // The ids are the ones HandleToken tests; id 2 needs no work there and falls out at its second
    // check.
    AddToken("tod_begin", 0);
    AddToken("tod_time", 1);
    AddToken("tod_end", 2);
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs the complete types.
TimeOfDayCycle::~TimeOfDayCycle() = default;

void TimeOfDayCycle::Load(StringRef name) {
    name_ = name;
    OpenOnFirstNeed(database_, "timeofday").LoadRecord(name, nullptr);
}

void TimeOfDayCycle::HandleToken(int id, int count, const char* const* tokens) {
    if (id == 0) {
        if (count != 2) {
            return;
        }
        name_ = InternName(tokens[1]);
        // Clearing used is what empties a slot; a stale lightName may stay, since Update skips
        // unused slots.
        for (TimeOfDayKey& key : keys_) {
            key.time = 0;
            key.setup = nullptr;
            key.used = 0;
        }
        return;
    }
    if (id != 1 || count != 4) {
        return;
    }
    int32_t hour = 0;
    if (!words::Lookup(kHours, tokens[2], hour)) {
        return;
    }
    // Slotting by hour keeps keys_ in ascending time whatever order the lines arrive in, which the
    // scan in Update relies on. A second line for the same hour replaces the first.
    TimeOfDayKey& key = keys_[size_t(hour)];
    key.lightName = InternName(tokens[1]);
    key.time = float(hour) * 3600.0f;
    // Dropping the cached pointer makes Resolve look up the new name.
    key.setup = nullptr;
    key.used = 1;
}

// A failed lookup leaves setup null, so the next call tries again.
bool TimeOfDayCycle::Resolve(TimeOfDayKey& key) {
    if (key.setup == nullptr) {
        key.setup = lights_.FindLight(key.lightName, false);
    }
    return key.setup != nullptr;
}

void TimeOfDayCycle::Update(float dt, bool apply) {
    accumulated_ += dt * timeScale_;
    timeOfDay_ = std::fmod(accumulated_, kDay);
    // Without apply only the clock moves; output_ and the core's light stay as they were.
    if (!apply) {
        return;
    }
    const float now = timeOfDay_;
    TimeOfDayKey* first = nullptr;
    TimeOfDayKey* previous = nullptr;
    TimeOfDayKey* from = nullptr;
    TimeOfDayKey* to = nullptr;
    float t = 0;
    for (TimeOfDayKey& key : keys_) {
        if (key.used == 0) {
            continue;
        }
        if (first == nullptr) {
            first = &key;
        }
        if (previous != nullptr && previous->time <= now && now < key.time) {
            const bool a = Resolve(*previous);
            const bool b = Resolve(key);
            if (a && b) {
                from = previous;
                to = &key;
                // With keys at 6am (21600) and 6pm (64800) and the time at 10am (36000), t is
                // 14400 / 43200, a third. The strict test against key.time keeps the divisor above
                // zero.
                t = (now - previous->time) / (key.time - previous->time);
                break;
            }
        }
        previous = &key;
    }
    if (from == nullptr) {
        TimeOfDayKey* last = previous;
        if (first == nullptr || last == nullptr) {
            return;
        }
        // Across midnight the last key blends into the first key of the next day. With the same
        // two keys, 1am (3600) becomes 90000 and t is 25200 / 43200, about 0.58. A lone key is
        // both ends, with a whole day as divisor.
        const float wrapped = now < last->time ? now + kDay : now;
        t = (wrapped - last->time) / (first->time + kDay - last->time);
        const bool a = Resolve(*last);
        const bool b = Resolve(*first);
        if (!a || !b) {
            return;
        }
        from = last;
        to = first;
    }
    LightSetup::Blend(*output_, *from->setup, *to->setup, t);
    ApplyModifier();
    core_.SetCurrentLightSetup(output_.get());
}

void TimeOfDayCycle::ApplyModifier() {
    const TimeOfDayModifier& m = modifier_;
    LightSetup& o = *output_;
    Change4(o.diffuse, m.diffuse, m.t);
    Change4(o.specular, m.specular, m.t);
    Change4(o.ambient, m.ambient, m.t);
    Change1(o.range, m.range, m.t);
    Change1(o.falloff, m.falloff, m.t);
    Change1(o.attenuation[0], m.attenuation0, m.t);
    Change1(o.attenuation[1], m.attenuation1, m.t);
    Change1(o.attenuation[2], m.attenuation2, m.t);
    // With op 0 the packed word is left untouched, with no trip through floats.
    if (m.fogColour.op != 0) {
        // ARGB word as r, g, b, a in 0..1.
        float c[4] = {float((o.fogColour >> 16) & 0xff) / 255.0f,
                      float((o.fogColour >> 8) & 0xff) / 255.0f, float(o.fogColour & 0xff) / 255.0f,
                      float((o.fogColour >> 24) & 0xff) / 255.0f};
        Change4(c, m.fogColour, m.t);
        uint32_t bytes[4];
        for (int k = 0; k < 4; ++k) {
            // The clamp keeps a channel from spilling into its neighbour: 200 multiplied by 2
            // gives 400 and is stored as 255.
            int32_t v = int32_t(c[k] * 255.0f);  // truncates
            bytes[k] = uint32_t(v > 255 ? 255 : (v < 0 ? 0 : v));
        }
        o.fogColour = (bytes[3] << 24) | (bytes[0] << 16) | (bytes[1] << 8) | bytes[2];
    }
    Change1(o.yon, m.yon, m.t);
    Change1(o.fogStart, m.fogStart, m.t);
    Change1(o.fogEnd, m.fogEnd, m.t);
}

}  // namespace engine3d
