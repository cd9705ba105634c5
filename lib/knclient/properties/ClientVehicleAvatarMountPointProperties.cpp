/*
 * Reads the client keys of a vehicle seat and answers questions about its sounds and its mount and
 * dismount sectors. One shared table maps most keys straight to a field or a flag bit, while the
 * view point type, the four look limits and the sectors carry a tag that SetProperty sends to a
 * parser of their own. Keys outside the table go to the shared seat record. The names and units
 * read here are also those WriteProperties writes when a seat is duplicated, so the two have to
 * stay in step.
 */
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"

#include <strings.h>

#include <cstring>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/CRandom.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientVehicleAvatarMountPointProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

// Each tag links a row of the key table to its case in SetProperty, so a new one needs both.
enum SpecialTag : int { kViewPointType, kLookUp, kLookDown, kLookLeft, kLookRight, kSectors };

// The position in this list is the number kept in viewPointType, so reordering the names changes
// what stored numbers mean. None of them is the beginning of another, which the prefix match in
// ReadViewPointType relies on.
constexpr const char* kViewPointNames[] = {
    "viewpoint_normal", "viewpoint_use_bone_rot_only", "viewpoint_use_bone_rot_minus_head_yaw",
    "viewpoint_use_bone_xy_but_root_z", "viewpoint_use_bone_info_directly"};

// Built on the first call and kept for the life of the process. The rows hold member pointers, not
// addresses, so one table serves every seat record.
const Table& Keys() {
    static const Table table = [] {
        Table t;
        t.Add("viewpointtype", Key::Special{kViewPointType});
        t.Add("lookuplimit", Key::Special{kLookUp});
        t.Add("lookdownlimit", Key::Special{kLookDown});
        t.Add("lookleftlimit", Key::Special{kLookLeft});
        t.Add("lookrightlimit", Key::Special{kLookRight});
        t.Add("mountdismountsector", Key::Special{kSectors});
        t.Add("defaultlookorientation", Key::Angles3{&Record::defaultLookOrientation});
        t.Add("refposeup", Key::Angle{&Record::refPoseUp});
        t.Add("refposedown", Key::Angle{&Record::refPoseDown});
        t.Add("refposeleft", Key::Angle{&Record::refPoseLeft});
        t.Add("refposeright", Key::Angle{&Record::refPoseRight});
        t.Add("dismountpos", &Record::dismountPosition);
        t.Add("dismountrot", Key::Angles3{&Record::dismountRotation});
        t.Add("idle", &Record::idle);
        t.Add("mountdismountradius", &Record::mountDismountRadius);
        t.Add("sound_mount", &Record::mountSound);
        t.Add("sound_heavy_mount", &Record::heavyMountSound);
        t.Add("sound_dismount", &Record::dismountSound);
        t.Add("sound_heavy_dismount", &Record::heavyDismountSound);
        t.Add("sound_range", &Record::soundRange);
        t.Add("sound_volume", &Record::soundVolume);
        t.Add("sound_engine_occlusion", &Record::soundEngineOcclusion);
        t.Add("reattach_avatar_after_mount_to_bone", &Record::reattachAvatarAfterMountToBone);
        t.Add("defaultlookorientation_alternate",
              Key::Angles3{&Record::defaultLookOrientationAlternate});
        t.Add("fade_rate", &Record::fadeRate);
        t.Add("num_mount_anims", &Record::numMountAnims);
        t.Add("num_dismount_anims", &Record::numDismountAnims);
        // The flag rows share the one word clientFlags, each with its own mask.
        t.Add("suppress_anim_rot", Key::FlagWord{&Record::clientFlags, Record::kSuppressAnimRot});
        t.Add("fade_mounter_out", Key::FlagWord{&Record::clientFlags, Record::kFadeMounterOut});
        t.Add("fade_dismounter_in", Key::FlagWord{&Record::clientFlags, Record::kFadeDismounterIn});
        t.Add("hideavatar", Key::FlagWord{&Record::clientFlags, Record::kHideAvatar});
        t.Add("hidehip", Key::FlagWord{&Record::clientFlags, Record::kHideHip});
        t.Add("hideback", Key::FlagWord{&Record::clientFlags, Record::kHideBack});
        t.Add("hasdelayeddismount",
              Key::FlagWord{&Record::clientFlags, Record::kHasDelayedDismount});
        t.Add("renderifcurrentchildin1stperson",
              Key::FlagWord{&Record::clientFlags, Record::kRenderIfCurrentChildIn1stPerson});
        t.Add("ballgun", Key::FlagWord{&Record::clientFlags, Record::kBallgun});
        t.Add("fade_on_cloak_only", Key::FlagWord{&Record::clientFlags, Record::kFadeOnCloakOnly});
        return t;
    }();
    return table;
}

bool ReadViewPointType(const char* text, uint32_t& type) {
    // Null is treated as empty text, which matches no name, so the type stays as it was.
    const char* value = text != nullptr ? text : "";
    for (uint32_t n = 0; n < std::size(kViewPointNames); ++n) {
        // Compares only as many characters as the name has, ignoring case. "VIEWPOINT_NORMAL"
        // gives 0, and so does the same word with more text after it; a shortened name matches
        // nothing.
        if (strncasecmp(value, kViewPointNames[n], std::strlen(kViewPointNames[n])) == 0) {
            type = n;
            return true;
        }
    }
    return false;
}

// Whole degrees; a value without a number keeps the list.
bool ReadLookLimits(const char* text, std::vector<int32_t>& limits) {
    std::vector<int32_t> degrees;
    // Parsing goes into a local list first, so a refused text cannot leave the limits half
    // replaced.
    if (!Properties::ParseIntegerVector(text, degrees) || degrees.empty()) {
        return false;
    }
    limits.clear();
    for (int32_t d : degrees) {
        // The product is cut toward zero: 10 degrees become 455 units. Degrees() rounds those back
        // to 10 when the seat is written.
        limits.push_back(static_cast<int32_t>(static_cast<float>(d) * kAngleUnitsPerDegree));
    }
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientVehicleAvatarMountPointProperties::ClientVehicleAvatarMountPointProperties() = default;
ClientVehicleAvatarMountPointProperties::~ClientVehicleAvatarMountPointProperties() = default;

// The reverse of ReadViewPointType. Null marks a number past the end of the list, so callers must
// test the result before using it as text.
const char* ClientVehicleAvatarMountPointProperties::ViewPointTypeName(uint32_t type) {
    return type < std::size(FILE_LOCAL::kViewPointNames) ? FILE_LOCAL::kViewPointNames[type]
                                                         : nullptr;
}

// A key in the table is settled here, whether or not its text is accepted; only unlisted keys
// reach the shared seat record.
bool ClientVehicleAvatarMountPointProperties::SetProperty(StringRef key, const char* text) {
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key)) {
        // ReadSpecialOnly is given this callback for the tagged rows. It captures by reference, so
        // it uses the text and the fields of this very call and must not outlive it.
        return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t FILE_LOCAL::Record::*) {
            switch (tag) {
                case FILE_LOCAL::kViewPointType:
                    return FILE_LOCAL::ReadViewPointType(text, viewPointType);
                case FILE_LOCAL::kLookUp:
                    return FILE_LOCAL::ReadLookLimits(text, lookUpLimit);
                case FILE_LOCAL::kLookDown:
                    return FILE_LOCAL::ReadLookLimits(text, lookDownLimit);
                case FILE_LOCAL::kLookLeft:
                    return FILE_LOCAL::ReadLookLimits(text, lookLeftLimit);
                case FILE_LOCAL::kLookRight:
                    return FILE_LOCAL::ReadLookLimits(text, lookRightLimit);
                // This branch serves kSectors. A new tag without a case of its own would also land
                // here and overwrite the sectors.
                default:
                    // Replaced by each key; a value without numbers leaves none.
                    mountDismountSectors.clear();
                    return Properties::ParseFloatVector(text, mountDismountSectors);
            }
        });
    }
    return VehicleAvatarMountPointProperties::SetProperty(key, text);
}

// The heavy sound is used only when it is asked for and set; otherwise the ordinary one is
// returned, which may itself be empty. The reference points into this record and is valid only as
// long as the record lives.
const StringRef& ClientVehicleAvatarMountPointProperties::GetMountSound(bool heavy) const {
    return heavy && !heavyMountSound.IsEmpty() ? heavyMountSound : mountSound;
}

// Follows the same fallback as GetMountSound, with the dismount pair.
const StringRef& ClientVehicleAvatarMountPointProperties::GetDismountSound(bool heavy) const {
    return heavy && !heavyDismountSound.IsEmpty() ? heavyDismountSound : dismountSound;
}

float ClientVehicleAvatarMountPointProperties::PickMountDismountSector() const {
    // No sectors gives 0, which a caller cannot tell from a listed sector of 0.
    if (mountDismountSectors.empty()) {
        return 0.0f;
    }
    // A single sector is returned without a draw, so the process-wide generator does not advance.
    if (mountDismountSectors.size() == 1) {
        return mountDismountSectors.front();
    }
    // The remainder keeps the index inside the list: with four sectors, a draw of 10 picks index
    // 2. Listing a value twice makes it come up more often.
    const auto pick = static_cast<size_t>(CRandom::Global().Next()) % mountDismountSectors.size();
    return mountDismountSectors[pick];
}
