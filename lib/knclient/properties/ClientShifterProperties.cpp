/*
 * Reads the shifter's client keys from text into its record and picks its pain and death sounds at
 * random. SetProperty looks a key up in a table built once and shared by all shifter records; a
 * key found there is settled there, and the neck bone row is passed on to ReadNeckBone. Other keys
 * go through both base records. The sound getters share PickOne and draw from the process-wide
 * generator, so each pick from a filled list advances it for its other users.
 */
#include "knclient/properties/ClientShifterProperties.h"

#include <cmath>
#include <cstdio>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientShifterProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;
// Tags for rows that need their own parser. With a single tag, the callback in SetProperty can
// ignore the tag it receives; a second one would need a switch there.
enum Special { kNeckBone };

const Table& Keys() {
    static const Table table = [] {
        Table t;
        t.Add("neck_bone", Key::Special{kNeckBone});
        t.Add("sounds_pain", Key::NamesWithSource{&Record::painSounds, Record::kSourceName});
        t.Add("sound_pain_volume", &Record::painSoundVolume);
        t.Add("sound_pain_range", &Record::painSoundRange);
        t.Add("sound_pain_interval", &Record::painSoundInterval);
        t.Add("sounds_death", Key::NamesWithSource{&Record::deathSounds, Record::kSourceName});
        t.Add("sound_death_volume", &Record::deathSoundVolume);
        t.Add("sound_death_range", &Record::deathSoundRange);
        t.Add("sound_footstep_walk_volume", &Record::footstepWalkVolume);
        t.Add("sound_footstep_walk_range", &Record::footstepWalkRange);
        t.Add("sound_footstep_run_volume", &Record::footstepRunVolume);
        t.Add("sound_footstep_run_range", &Record::footstepRunRange);
        t.Add("footstep_interval_walk", &Record::footstepIntervalWalk);
        t.Add("footstep_interval_jog", &Record::footstepIntervalJog);
        t.Add("footstep_interval_run", &Record::footstepIntervalRun);
        t.Add("footstep_interval_backing_up", &Record::footstepIntervalBackingUp);
        return t;
    }();
    return table;
}

// The empty list has to leave early, since a remainder by zero is undefined. Otherwise the
// remainder keeps the index in range: with three names, a draw of 7 picks index 1.
StringRef PickOne(const std::vector<StringRef>& names) {
    if (names.empty()) {
        return StringRef::EmptyName();
    }
    const auto pick = static_cast<size_t>(CRandom::Global().Next()) % names.size();
    return names[pick];
}

// Degrees into angle units, truncated toward zero.
int32_t ToUnits(float degrees) {
    // For example, 45 degrees give 2048 units, the size of the default neck limits, and -30 give
    // -1365.
    return static_cast<int32_t>(std::trunc(static_cast<double>(degrees) * 45.511112));
}
}  // namespace FILE_LOCAL
}  // namespace

ClientShifterProperties::ClientShifterProperties() = default;
ClientShifterProperties::~ClientShifterProperties() = default;

bool ClientShifterProperties::ReadNeckBone(const char* text) {
    char word[128] = {};
    float limits[4] = {};
    // The width of 127 leaves room for the closing null in word. All five items must convert, so a
    // bone name with only three numbers is refused.
    if (text == nullptr || std::sscanf(text, "%127s %f %f %f %f", word, &limits[0], &limits[1],
                                       &limits[2], &limits[3]) != 5) {
        return false;
    }
    for (float limit : limits) {
        // A limit past the angle range would not convert.
        if (!std::isfinite(limit) || std::fabs(limit) > 1.0e6f) {
            return false;
        }
    }
    // Fields are written only after every limit has passed, so a refused value leaves the old bone
    // and limits together.
    neckBone = InternName(word);
    for (int i = 0; i < 4; ++i) {
        neckLimits[i] = FILE_LOCAL::ToUnits(limits[i]);
    }
    return true;
}

// An unlisted key is offered to both bases, but the returned result is the shared shifter record's
// alone.
bool ClientShifterProperties::SetProperty(StringRef key, const char* text) {
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key)) {
        return row->ReadSpecialOnly(
            *this, text, [&](int, int32_t FILE_LOCAL::Record::*) { return ReadNeckBone(text); });
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    return ShifterProperties::SetProperty(key, text);
}

StringRef ClientShifterProperties::GetRandomPainSound() const {
    return FILE_LOCAL::PickOne(painSounds);
}

StringRef ClientShifterProperties::GetRandomDeathSound() const {
    return FILE_LOCAL::PickOne(deathSounds);
}
