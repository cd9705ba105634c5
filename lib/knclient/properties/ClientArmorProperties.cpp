/*
 * Reads the client's armour keys through one table that pairs key texts with record members, and
 * passes other keys to ArmorProperties. The holster data does not come from keys: the constructor
 * spreads a short constant list over three parallel arrays that share one index. The getters check
 * both coordinates and answer a null name or -1 outside the table, the same values that fill its
 * empty cells.
 */
#include "knclient/properties/ClientArmorProperties.h"

#include "core/FileLocal.h"
#include "knclient/properties/ClientSoundEntry.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientArmorProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

const Table& Keys() {
    // Built on the first call and kept from then on. The entries name members of the class rather
    // than addresses in one object, so a single table serves every record.
    static const Table table = [] {
        Table t;
        t.Add("meshsequence", &Record::meshSequence);
        t.Add("award_mesh", &Record::awardMesh);
        t.Add("sound_ambient", &Record::ambientSound);
        t.Add("sound_activate", &Record::activateSound);
        t.Add("sound_active_loop", &Record::activeLoopSound);
        t.Add("sound_deactivate", &Record::deactivateSound);
        t.Add("sound_extra", &Record::extraSound);
        t.Add("sound_anchor", &Record::anchorSound);
        t.Add("sound_unanchor", &Record::unanchorSound);
        t.Add("sound_autorun_engage", &Record::autorunEngageSound);
        t.Add("sound_autorun_disengage", &Record::autorunDisengageSound);
        t.Add("armor_effects", Key::NamesWithSource{&Record::armorEffects, Record::kSourceName});
        t.Add("helmet_effects", Key::NamesWithSource{&Record::helmetEffects, Record::kSourceName});
        t.Add("footstep_walk_volume", &Record::footstepWalkVolume);
        t.Add("footstep_walk_range", &Record::footstepWalkRange);
        t.Add("footstep_run_volume", &Record::footstepRunVolume);
        t.Add("footstep_run_range", &Record::footstepRunRange);
        t.Add("land_volume", &Record::landVolume);
        t.Add("land_range", &Record::landRange);
        t.Add("view_up_limit", Key::Angle{&Record::viewUpLimit});
        t.Add("overdrive_turn_rate_multiplier", &Record::overdriveTurnRateMultiplier);
        t.Add("overdrive_pitch_rate_multiplier", &Record::overdrivePitchRateMultiplier);
        t.Add("overdrive_speed_multiplier", &Record::overdriveSpeedMultiplier);
        t.Add("ability_ends_on_fire", &Record::abilityEndsOnFire);
        return t;
    }();
    return table;
}

// One line of the compact holster list: the same attach point and animation pair go to columnCount
// cells of one row. With a columnCount of 1 the second column is filler that is not read, as the 0
// in {4, 0}.
struct HolsterRow {
    size_t row;
    size_t columns[2];
    size_t columnCount;
    const char* attachPoint;
    int32_t draw;
    int32_t putAway;
};
// The only filled entries; no key changes them.
constexpr HolsterRow kHolsters[] = {
    {0, {0, 5}, 2, "hp_hip_right", 215, 216},
    {1, {0, 5}, 2, "hp_hip_left", 217, 218},
    {2, {0, 1}, 2, "hp_shoulder_right", 179, 180},
    {2, {2, 3}, 2, "hp_shoulder_right", 251, 252},
    {3, {0, 1}, 2, "hp_shoulder_left", 181, 182},
    {3, {2, 3}, 2, "hp_shoulder_left", 253, 254},
    {4, {4, 0}, 1, "none", 398, 396},
    {4, {5, 0}, 1, "none", 262, 260},
};
}  // namespace FILE_LOCAL
}  // namespace

ClientArmorProperties::ClientArmorProperties()
    : ambientSound(MakeSoundEntry(0.2f, 15.0f)),
      activateSound(MakeSoundEntry(0.8f, 50.0f)),
      activeLoopSound(MakeSoundEntry(0.8f, 50.0f)),
      deactivateSound(MakeSoundEntry(0.8f, 50.0f)),
      extraSound(MakeSoundEntry(0.8f, 50.0f)),
      anchorSound(MakeSoundEntry(0.8f, 50.0f)),
      unanchorSound(MakeSoundEntry(0.8f, 50.0f)),
      autorunEngageSound(MakeSoundEntry(0.5f, 30.0f)),
      autorunDisengageSound(MakeSoundEntry(0.5f, 30.0f)) {
    // The integer arrays have no initialiser in the class, so their contents are indeterminate
    // until this runs.
    FillHolsterTable();
}

ClientArmorProperties::~ClientArmorProperties() = default;

void ClientArmorProperties::FillHolsterTable() {
    // Every cell gets the empty answer first, because the list reaches only 14 of the 42 cells;
    // row 5 stays empty throughout.
    holsterAttachPoints.fill(StringRef::NullName());
    holsterDrawAnimations.fill(-1);
    holsterPutAwayAnimations.fill(-1);
    for (const FILE_LOCAL::HolsterRow& entry : FILE_LOCAL::kHolsters) {
        for (size_t c = 0; c < entry.columnCount; ++c) {
            // Row 2, column 3 gives 2 * 7 + 3 = 17, and that cell gets hp_shoulder_right, 251 and
            // 252. The getters must use the same formula.
            const size_t index = entry.row * kHolsterColumns + entry.columns[c];
            holsterAttachPoints[index] = InternName(entry.attachPoint);
            holsterDrawAnimations[index] = entry.draw;
            holsterPutAwayAnimations[index] = entry.putAway;
        }
    }
}

bool ClientArmorProperties::SetProperty(StringRef key, const char* text) {
    // This table is asked first, so a key listed here hides one of the same name in the base. When
    // Read fails, its result is returned and the base is not tried.
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    return ArmorProperties::SetProperty(key, text);
}

const StringRef& ClientArmorProperties::GetHolsterAttachPoint(size_t row, size_t column) const {
    // The function returns a reference, so the fallback needs static storage; a local name would
    // be gone before the caller could read it.
    static const StringRef none = StringRef::NullName();
    // Both coordinates need their own check: row 0, column 7 would otherwise land on index 7, the
    // first cell of row 1.
    return row < kHolsterRows && column < kHolsterColumns
               ? holsterAttachPoints[row * kHolsterColumns + column]
               : none;
}

int32_t ClientArmorProperties::GetHolsterDrawAnimation(size_t row, size_t column) const {
    // The caller cannot tell an empty cell from a bad coordinate, since both give -1.
    return row < kHolsterRows && column < kHolsterColumns
               ? holsterDrawAnimations[row * kHolsterColumns + column]
               : -1;
}

int32_t ClientArmorProperties::GetHolsterPutAwayAnimation(size_t row, size_t column) const {
    // The coordinates are unsigned, so a negative number passed in becomes a huge one and fails
    // this check too.
    return row < kHolsterRows && column < kHolsterColumns
               ? holsterPutAwayAnimations[row * kHolsterColumns + column]
               : -1;
}
