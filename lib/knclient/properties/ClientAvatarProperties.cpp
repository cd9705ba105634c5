/*
 * Holds a soldier type's client tuning. The constructor fills in defaults, then SetProperty takes
 * one key and its text at a time: it looks in the key table, tries the numbered skin prefix, and
 * passes what is left to both base records. The cloak settings share one array of lists, where a
 * table row's position gives the list, the key's tag and the default. SetProperty keeps those
 * lists at three values whatever the text holds, so GetCloakValue can serve indexes 0 to 2. The
 * sound getters look their entry up by name.
 */
#include "knclient/properties/ClientAvatarProperties.h"

#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"
#include "knobjects/shared/registry/EmpireNames.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientAvatarProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

constexpr const char* kDisableSkinPrefix = "disable_fp_skin";
// Must match the length of the prefix above, because SetProperty skips this many characters to
// reach the number: "disable_fp_skin4" leaves "4".
constexpr size_t kDisableSkinPrefixLength = 15;

// A row's position is used as its CloakList value, so a row moved without its enumerator would
// load text and default into another setting's list.
struct CloakRow {
    const char* key;
    float value;
};
// Keys and defaults of the cloak float lists, in CloakList order.
constexpr CloakRow kCloakRows[Record::kCloakListCount] = {
    {"cloak_transition_fadeinrate", 1.0f},
    {"cloak_transition_fadeoutrate", 1.0f},
    {"cloak_movement_penaltypct", 0.2f},
    {"cloak_movement_speedformaxpenalty", 8.0f},
    {"cloak_movement_recoverytime", 1.0f},
    {"cloak_movement_postpenaltyduration", 0.25f},
    {"cloak_jumping_penaltypct", 0.2f},
    {"cloak_jumping_recoverytime", 1.0f},
    {"cloak_jumping_postpenaltyduration", 0.25f},
    {"cloak_damage_penaltypct", 0.175f},
    {"cloak_damage_recoverytime", 1.0f},
    {"cloak_damage_postpenaltyduration", 0.25f},
    {"cloak_useobject_penaltypct", 0.25f},
    {"cloak_useobject_recoverytime", 1.0f},
    {"cloak_useobject_postpenaltyduration", 0.2f},
    {"cloak_alphafade_minrange", 900.0f},
    {"cloak_alphafade_maxrange", 1000.0f},
    {"cloak_alphafade_zoom", 1.0f},
};

// Special tags: the boolean cloak list, then one per float list.
constexpr int kAdditiveTag = -1;

// Built on the first call and shared by all records afterwards; the static local makes that
// one-time build thread-safe.
const Table& Keys() {
    static const Table table = [] {
        Table t;
        // The tag -1 cannot clash with the float lists, whose tags run from 0 to 17.
        t.Add("cloak_penalitesareadditive", Key::Special{kAdditiveTag});
        for (int list = 0; list < static_cast<int>(Record::kCloakListCount); ++list) {
            t.Add(kCloakRows[list].key, Key::Special{list});
        }
        t.Add("speedchange", &Record::speedChange);
        t.Add("turn_rate", Key::Angle{&Record::turnRate});
        t.Add("mouse_sensitivity", &Record::mouseSensitivity);
        t.Add("stand_view_height", &Record::standViewHeight);
        t.Add("crouch_view_height", &Record::crouchViewHeight);
        t.Add("anchored_view_height", &Record::anchoredViewHeight);
        t.Add("sound_death_cry_range", &Record::deathCryRange);
        t.Add("sound_death_cry_volume", &Record::deathCryVolume);
        t.Add("sound_pain_grunt_range", &Record::painGruntRange);
        t.Add("sound_pain_grunt_volume", &Record::painGruntVolume);
        t.Add("sound_jump_grunt_range", &Record::jumpGruntRange);
        t.Add("sound_jump_grunt_volume", &Record::jumpGruntVolume);
        t.Add("sound_fatigue_range", &Record::fatigueRange);
        t.Add("sound_fatigue_volume", &Record::fatigueVolume);
        t.Add("invalid_position_cookies",
              Key::NamesWithSource{&Record::invalidPositionCookies, Record::kSourceName});
        return t;
    }();
    return table;
}

// Exactly three values: empty gives `fallback` three times, longer is cut,
// shorter is padded with its last value.
template <class T>
void MakeThreeLong(std::vector<T>& values, T fallback) {
    // back() below needs at least one element, so an empty list gets the fallback first.
    if (values.empty()) {
        values.push_back(fallback);
    }
    // With three as the target, 0.5 and 0.7 become 0.5, 0.7, 0.7, and a fourth value is dropped.
    values.resize(Record::kCloakValues, values.back());
}

const SoundEntry& Named(const Record& record, const char* text) {
    return record.GetSoundEntry(InternName(text));
}
}  // namespace FILE_LOCAL
}  // namespace

ClientAvatarProperties::ClientAvatarProperties() {
    physicsModel = InternName("player");
    destroyedPhysicsModel = InternName("deadplayer");
    // Full lists from the start let an index of 0 to 2 work for settings that no key ever sets.
    cloakPenaltiesAreAdditive.assign(kCloakValues, true);
    for (size_t list = 0; list < kCloakListCount; ++list) {
        cloakLists[list].assign(kCloakValues, FILE_LOCAL::kCloakRows[list].value);
    }
}

ClientAvatarProperties::~ClientAvatarProperties() = default;

float ClientAvatarProperties::CloakDefault(CloakList list) {
    return list < kCloakListCount ? FILE_LOCAL::kCloakRows[list].value : 0.0f;
}

float ClientAvatarProperties::GetCloakValue(CloakList list, int32_t index) const {
    // The list is checked before it is used as a subscript, and a negative index is turned away
    // before the cast would make it a huge unsigned number.
    if (list >= kCloakListCount || index < 0 ||
        static_cast<size_t>(index) >= cloakLists[list].size()) {
        return 0.0f;
    }
    return cloakLists[list][static_cast<size_t>(index)];
}

bool ClientAvatarProperties::SetProperty(StringRef key, const char* text) {
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key)) {
        // The callback serves the keys added with a Special tag; cloak_jumping_penaltypct, for
        // instance, arrives with tag 6 and so fills cloakLists[kJumpingPenaltyPct].
        return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t ClientAvatarProperties::*) {
            if (tag == FILE_LOCAL::kAdditiveTag) {
                // Cleared first, so a text that yields no values ends in the fallback and not in
                // the values of an earlier key.
                cloakPenaltiesAreAdditive.clear();
                const bool read =
                    Properties::ParseBooleanVector(text, cloakPenaltiesAreAdditive, kSourceName);
                // Runs even when the parse reports failure, so the list has three values in either
                // case; only the returned result tells the caller.
                FILE_LOCAL::MakeThreeLong(cloakPenaltiesAreAdditive, true);
                return read;
            }
            const auto list = static_cast<CloakList>(tag);
            std::vector<float>& values = cloakLists[list];
            values.clear();
            const bool read = Properties::ParseFloatVector(text, values, kSourceName);
            // A value without a number resets the list to its default.
            FILE_LOCAL::MakeThreeLong(values, CloakDefault(list));
            return read;
        });
    }
    if (NumberedKey::HasPrefix(key.c_str(), FILE_LOCAL::kDisableSkinPrefix)) {
        return SetDisabledSkins(key.c_str() + FILE_LOCAL::kDisableSkinPrefixLength, text);
    }
    (void)AvatarProperties::SetProperty(key, text);
    // Both bases see the key, since either may know it, but only the client base's result is
    // returned.
    return ClientGameObjectProperties::SetProperty(key, text);
}

// Adds one (skin, exo-suit) pair for each word. Pairs from earlier keys stay, and the set ignores
// repeats.
bool ClientAvatarProperties::SetDisabledSkins(const char* afterPrefix, const char* text) {
    uint32_t skin = 0;
    const char* rest = nullptr;
    // A skin number is no list index; a negative or huge one names no skin.
    if (!NumberedKey::ReadOrZero(afterPrefix, skin, rest)) {
        return false;
    }
    std::vector<std::string> words;
    (void)Properties::ParseStringVector(text, words, kSourceName);
    for (const std::string& word : words) {
        disabledFirstPersonSkins.emplace(static_cast<int32_t>(skin),
                                         ArmorTypeFromName(word.c_str()));
    }
    // An accepted number is enough for success, even if the text held no words.
    return true;
}

const SoundEntry& ClientAvatarProperties::GetBailingSound() const {
    return FILE_LOCAL::Named(*this, "bailing");
}
const SoundEntry& ClientAvatarProperties::GetZiplineMountSound() const {
    return FILE_LOCAL::Named(*this, "zipline_mount");
}
const SoundEntry& ClientAvatarProperties::GetZiplineDismountSound() const {
    return FILE_LOCAL::Named(*this, "zipline_dismount");
}
const SoundEntry& ClientAvatarProperties::GetZiplineTravelSound() const {
    return FILE_LOCAL::Named(*this, "zipline_travel");
}
const SoundEntry& ClientAvatarProperties::GetTeleportDepartSound() const {
    return FILE_LOCAL::Named(*this, "teleport_depart");
}
const SoundEntry& ClientAvatarProperties::GetTeleportArriveSound() const {
    return FILE_LOCAL::Named(*this, "teleport_arrive");
}
const SoundEntry& ClientAvatarProperties::GetModuleChargeSuccessSound() const {
    return FILE_LOCAL::Named(*this, "module_charge_success");
}
const SoundEntry& ClientAvatarProperties::GetShieldPhaseSound() const {
    return FILE_LOCAL::Named(*this, "shield_phase");
}
