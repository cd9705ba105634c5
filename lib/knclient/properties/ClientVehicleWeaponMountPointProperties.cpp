/*
 * Reads a weapon mount's text keys into its record. SetProperty looks the key up in one shared
 * table, whose rows either name a field or carry a tag that picks a list reader. Bone name keys
 * replace their list, bone type keys add to theirs, and a key the table lacks goes on to the base
 * record.
 */
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"

#include <strings.h>

#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientVehicleWeaponMountPointProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

enum SpecialTag : int { kAttachBones, kPitchBones, kYawBones, kPitchTypes, kYawTypes };

const Table& Keys() {
    static const Table table = [] {
        Table t;
        t.Add("AttachBones", Key::Special{kAttachBones});
        t.Add("pitchbone", Key::Special{kPitchBones});
        t.Add("yawbone", Key::Special{kYawBones});
        t.Add("pitch_bone_type", Key::Special{kPitchTypes});
        t.Add("yaw_bone_type", Key::Special{kYawTypes});
        t.Add("elevatebone", &Record::elevateBone);
        // Angles are integers with 16384 to a full turn, so the default of 2048 is 45 degrees.
        t.Add("trackingspeed", Key::Angle{&Record::trackingSpeed});
        t.Add("limitmouseinput", &Record::limitMouseInput);
        t.Add("rotates", &Record::rotates);
        t.Add("rotatebone", &Record::rotateBone);
        t.Add("invertywhenyawboneispitchbone", &Record::invertYWhenYawBoneIsPitchBone);
        t.Add("deployyawrotrproname", &Record::deployYawRotRproName);
        t.Add("deployyawrotcookiename", &Record::deployYawRotCookieName);
        return t;
    }();
    return table;
}

// Clearing first means a repeated key leaves only the last value's names, and a text without names
// leaves the list empty.
bool ReplaceNames(const char* text, std::vector<StringRef>& names) {
    names.clear();
    return Properties::ParseStringRefVector(text, names, Record::kSourceName);
}

// "weapon" or "1" is the weapon's bone; "parent", "0" and any other word the
// vehicle's.
bool AppendBoneTypes(const char* text, std::vector<uint32_t>& types) {
    // The words are gathered apart from the types, so earlier entries don't affect the result:
    // weapon, parent and 1 append 1, 0, 1, while a text with no words appends nothing and returns
    // false.
    std::vector<std::string> words;
    (void)Properties::ParseStringVector(text, words, Record::kSourceName);
    for (const std::string& word : words) {
        const bool weapon = strcasecmp(word.c_str(), "weapon") == 0 || word == "1";
        types.push_back(weapon ? Record::kWeaponBone : Record::kParentBone);
    }
    return !words.empty();
}
}  // namespace FILE_LOCAL
}  // namespace

ClientVehicleWeaponMountPointProperties::ClientVehicleWeaponMountPointProperties() = default;
ClientVehicleWeaponMountPointProperties::~ClientVehicleWeaponMountPointProperties() = default;

bool ClientVehicleWeaponMountPointProperties::SetProperty(StringRef key, const char* text) {
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key)) {
        return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t FILE_LOCAL::Record::*) {
            switch (tag) {
                case FILE_LOCAL::kAttachBones:
                    return FILE_LOCAL::ReplaceNames(text, attachBones);
                case FILE_LOCAL::kPitchBones:
                    return FILE_LOCAL::ReplaceNames(text, pitchBones);
                case FILE_LOCAL::kYawBones:
                    return FILE_LOCAL::ReplaceNames(text, yawBones);
                case FILE_LOCAL::kPitchTypes:
                    return FILE_LOCAL::AppendBoneTypes(text, pitchBoneTypes);
                // Stands for kYawTypes, the one tag without a case; a new tag needs its own case
                // or it would add to the yaw types.
                default:
                    return FILE_LOCAL::AppendBoneTypes(text, yawBoneTypes);
            }
        });
    }
    // A key found in the table never gets here, even when its text fails to parse.
    return VehicleWeaponMountPointProperties::SetProperty(key, text);
}
