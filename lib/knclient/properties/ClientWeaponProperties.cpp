/*
 * Turns key and text pairs into the client settings of a weapon type, then answers questions about
 * them by fire mode number. SetProperty sorts a key three ways: the "clientfiremode" prefix leads
 * to SetFireModeKey and on to the numbered mode's own parser, a key in the table is stored in this
 * record, and the rest go to the base classes. The mode list can have gaps, so the getters reach a
 * mode through GetClientFireMode or GetReloadMode and pick a fallback when that gives null. Many
 * results are references or pointers into the record or its modes and must not outlive them.
 */
#include "knclient/properties/ClientWeaponProperties.h"

#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientWeaponProperties;
using Table = RecordKeyTable<Record>;
using Key = Table::Key;

constexpr const char* kFireModePrefix = "clientfiremode";
// Must equal the length of kFireModePrefix: SetProperty skips this many characters, so
// "clientfiremode2_x" reaches SetFireModeKey as "2_x".
constexpr size_t kFireModePrefixLength = 14;

// Marks the keys whose text needs more than a store into one plain member. The switch in
// SetProperty names the first four and leaves kFpOffset to its default branch, so a new tag
// without a case of its own would be parsed as the offset vector.
enum SpecialTag : int {
    kWeaponAttachBones,
    kDestroyedWeaponAttachBones,
    kFpAmbientEffects,
    kFireEffectKeys,
    kFpOffset,
};

// Built once, on the first call, and shared by the records of all weapon types. That works because
// the rows hold member pointers, not addresses inside one record.
const Table& Keys() {
    static const Table table = [] {
        Table t;
        t.Add("weaponattachbonenames", Key::Special{kWeaponAttachBones});
        t.Add("destroyedweaponattachbonenames", Key::Special{kDestroyedWeaponAttachBones});
        t.Add("fp_ambient_effects", Key::Special{kFpAmbientEffects});
        t.Add("fire_effect_keys", Key::Special{kFireEffectKeys});
        t.Add("fp_offset", Key::Special{kFpOffset});
        t.Add("fp_rotate_bone", &Record::fpRotateBone);
        t.Add("fp_rotate_amount", Key::Angle{&Record::fpRotateAmount});
        t.Add("grenade_full_throw_duration", &Record::grenadeFullThrowDuration);
        t.Add("lazer_acquisition_time", &Record::lazerAcquisitionTime);
        t.Add("lazer_acquisition_max_distance", &Record::lazerAcquisitionMaxDistance);
        t.Add("yaw_bone_name", &Record::yawBoneName);
        t.Add("pitch_bone_name", &Record::pitchBoneName);
        t.Add("sound_emit_bone", &Record::soundEmitBone);
        t.Add("destroyed_sound", &Record::destroyedSound);
        t.Add("fp_mesh", &Record::fpMesh);
        t.Add("fp_rot", &Record::fpRot);
        t.Add("sound_equip_playback_rate", &Record::soundEquipPlaybackRate);
        t.Add("active_effect_fade_out_time", &Record::activeEffectFadeOutTime);
        t.Add("avatar_fire_anim_delay", &Record::avatarFireAnimDelay);
        // The flag constants are bit numbers, not masks: kCrosshairFollowEye is 6, and
        // TestWeaponClientFlag shifts by 6 to test 0x40. The fire mode flags passed to
        // HasFireModeFlag are masks, so the two kinds can't be swapped.
        t.AddFlag("showscopeticks", &Record::weaponClientFlags, Record::kShowScopeTicks);
        t.AddFlag("suppress_avatar_fire_anim", &Record::weaponClientFlags,
                  Record::kSuppressAvatarFireAnim);
        t.AddFlag("driver_viewed_ballistic_targeting", &Record::weaponClientFlags,
                  Record::kDriverViewedBallisticTargeting);
        t.AddFlag("use_active_anims", &Record::weaponClientFlags, Record::kUseActiveAnims);
        t.AddFlag("use_tracked_point_for_beam", &Record::weaponClientFlags,
                  Record::kUseTrackedPointForBeam);
        t.AddFlag("use_idle_effect_when_firing", &Record::weaponClientFlags,
                  Record::kUseIdleEffectWhenFiring);
        t.AddFlag("crosshair_follow_eye", &Record::weaponClientFlags, Record::kCrosshairFollowEye);
        t.AddFlag("empire_effect", &Record::weaponClientFlags, Record::kEmpireEffect);
        return t;
    }();
    return table;
}

// A later value replaces the list without the parser's line.
bool ReplaceNames(const char* text, std::vector<StringRef>& names) {
    // The old names are gone before the new text is parsed, so a value that fails to parse does
    // not bring them back.
    names.clear();
    return Properties::ParseStringRefVector(text, names, Record::kSourceName);
}

const SoundEntry& Named(const Record& record, const char* text) {
    return record.GetSoundEntry(InternName(text));
}
}  // namespace FILE_LOCAL
}  // namespace

// destroyedSound is held by value and starts as a copy of the default entry; the other members
// take their starting values from the class definition.
ClientWeaponProperties::ClientWeaponProperties()
    : destroyedSound(ClientGameObjectProperties::DefaultSoundEntry()) {}

ClientWeaponProperties::~ClientWeaponProperties() = default;

// Overwrites fpMesh whenever the name is set, so an "fp_mesh" value lasts only if it is read after
// the name. The name "rifle" gives "fp_rifle".
void ClientWeaponProperties::SetName(StringRef name) {
    GameObjectProperties::SetName(name);
    fpMesh = InternName((std::string("fp_") + name.c_str()).c_str());
}

bool ClientWeaponProperties::SetProperty(StringRef key, const char* text) {
    // Tested before the table, so a key with this prefix is settled by SetFireModeKey alone and
    // does not reach the base classes, even when it is refused.
    if (NumberedKey::HasPrefix(key.c_str(), FILE_LOCAL::kFireModePrefix)) {
        return SetFireModeKey(key.c_str() + FILE_LOCAL::kFireModePrefixLength, text);
    }
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key)) {
        return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t ClientWeaponProperties::*) {
            switch (tag) {
                case FILE_LOCAL::kWeaponAttachBones:
                    return FILE_LOCAL::ReplaceNames(text, weaponAttachBoneNames);
                case FILE_LOCAL::kDestroyedWeaponAttachBones:
                    return FILE_LOCAL::ReplaceNames(text, destroyedWeaponAttachBoneNames);
                case FILE_LOCAL::kFpAmbientEffects:
                    return FILE_LOCAL::ReplaceNames(text, fpAmbientEffects);
                case FILE_LOCAL::kFireEffectKeys:
                    // The pointer being set is what tells GetFireEffectKeys that a list was given.
                    // It stays set from here on, even if the new list ends up empty.
                    if (!fireEffectKeys) {
                        fireEffectKeys = std::make_unique<std::vector<StringRef>>();
                    }
                    return FILE_LOCAL::ReplaceNames(text, *fireEffectKeys);
                default:
                    // The parser writes into three existing floats, so the optional is filled with
                    // zeros first. It then counts as given whether or not the text parses.
                    if (!fpOffset) {
                        fpOffset.emplace(std::array<float, 3>{0.0f, 0.0f, 0.0f});
                    }
                    return Properties::ParseVector3(text, (*fpOffset)[0], (*fpOffset)[1],
                                                    (*fpOffset)[2]);
            }
        });
    }
    (void)ClientInventoryObjectProperties::SetProperty(key, text);
    // The client inventory base has already been offered the key and its answer dropped, so the
    // result for a key outside the table is that of the shared weapon record.
    return WeaponProperties::SetProperty(key, text);
}

// Reads the mode number, creates that mode if needed and hands the remaining subkey to it. For
// "2_x" the number is 2, rest stands at the "_", and the mode's SetProperty receives "x".
bool ClientWeaponProperties::SetFireModeKey(const char* afterPrefix, const char* text) {
    uint32_t mode = 0;
    const char* rest = nullptr;
    if (!NumberedKey::ReadOrZero(afterPrefix, mode, rest)) {
        // Server overrides could otherwise grow the list without bound.
        if (!mRejectedModeLogged) {
            // Set once per record, so a long run of refused keys gives one log line; the later
            // ones still return false.
            mRejectedModeLogged = true;
            klog::Error("ClientWeaponProperties", "SetProperty",
                        "%s: fire mode number out of range in key 'clientfiremode%s'; ignored",
                        GetName().c_str(), afterPrefix);
        }
        return false;
    }
    // Growing the list leaves the skipped slots null: if mode 3 is the first one named, the size
    // becomes 4 and slots 0 to 2 stay empty until a key names them. The modes are held by pointer,
    // so growth does not move those already created.
    if (clientFireModes.size() <= mode) {
        clientFireModes.resize(mode + 1);
    }
    if (!clientFireModes[mode]) {
        clientFireModes[mode] = std::make_unique<ClientWeaponFireMode>();
    }
    // A key that ends after the number has no subkey. It still creates the mode with its default
    // values, and its text is ignored.
    if (*rest == 0) {
        return true;
    }
    return clientFireModes[mode]->SetProperty(rest + 1, text);
}

// The one place where the getters' range check and null check are made; code that indexes
// clientFireModes directly has to make both itself.
const ClientWeaponFireMode* ClientWeaponProperties::GetClientFireMode(uint32_t mode) const {
    return mode < clientFireModes.size() ? clientFireModes[mode].get() : nullptr;
}

// The requested mode must exist even when its values come from mode 0, so a gap in the list gives
// null and not mode 0's values. Null also results when the flag redirects to mode 0 and that slot
// is empty.
const ClientWeaponFireMode* ClientWeaponProperties::GetReloadMode(uint32_t mode) const {
    const ClientWeaponFireMode* own = GetClientFireMode(mode);
    if (own == nullptr) {
        return nullptr;
    }
    return FireModeHasFlag(mode, 1) ? GetClientFireMode(0) : own;
}

// Successive shots cycle through the names: with three of them, shot 4 takes index 1. The check
// for an empty list also keeps the remainder from dividing by zero.
const StringRef& ClientWeaponProperties::GetMuzzleName(uint32_t shot, uint32_t mode) const {
    static const StringRef empty = StringRef::EmptyName();
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    if (m == nullptr || m->muzzleNames.empty()) {
        return empty;
    }
    return m->muzzleNames[shot % m->muzzleNames.size()];
}

// Gives 0 until ResolveMuzzleBones has found a bone for the mode. That method leaves out names
// without a bone, so this list can be shorter than muzzleNames: with three names and two bones,
// shot 2 takes name 2 but bone 0.
int32_t ClientWeaponProperties::GetMuzzleBone(uint32_t shot, uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    if (m == nullptr || m->muzzleBones.empty()) {
        return 0;
    }
    return m->muzzleBones[shot % m->muzzleBones.size()];
}

// A negative state means none was set, while 0 is a real state. Mode 2 gives 2 when its state is
// -1 and 0 when its state is 0.
int32_t ClientWeaponProperties::GetFpFireAnimState(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr && m->fpFireAnimState >= 0 ? m->fpFireAnimState
                                                   : static_cast<int32_t>(mode);
}

float ClientWeaponProperties::GetFireAnimSpeed(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->fireAnimSpeed : 1.0f;
}

float ClientWeaponProperties::GetFireSoundPlaybackRate(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->fireSoundPlaybackRate : 1.0f;
}

// The default entry stands in for a missing mode only. An existing mode's entry is returned as it
// is, even if its name is empty; the other plain sound getters below follow the same rule.
const SoundEntry& ClientWeaponProperties::GetFireSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->fireSound : DefaultSoundEntry();
}

const SoundEntry& ClientWeaponProperties::GetAltFireSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->altFireSound : DefaultSoundEntry();
}

const SoundEntry& ClientWeaponProperties::GetDryFireSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->dryFireSound : DefaultSoundEntry();
}

const SoundEntry& ClientWeaponProperties::GetDelayedFireSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->delayedFireSound : DefaultSoundEntry();
}

const SoundEntry& ClientWeaponProperties::GetAmmoDestroyedSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->ammoDestroyedSound : DefaultSoundEntry();
}

// The empty name is static because the result is a reference; a local one would be destroyed on
// return.
const StringRef& ClientWeaponProperties::GetFireSpinupSound(uint32_t mode) const {
    static const StringRef empty = StringRef::EmptyName();
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->fireSpinupSound : empty;
}

const StringRef& ClientWeaponProperties::GetFireSpindownSound(uint32_t mode) const {
    static const StringRef empty = StringRef::EmptyName();
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? m->fireSpindownSound : empty;
}

// The reload getters go through GetReloadMode, so sounds, end length and playback rate come from
// the same mode and stay consistent with each other.
const SoundEntry& ClientWeaponProperties::GetReloadSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetReloadMode(mode);
    return m != nullptr ? m->reloadSound : DefaultSoundEntry();
}

const SoundEntry& ClientWeaponProperties::GetReloadEndSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetReloadMode(mode);
    return m != nullptr ? m->reloadEndSound : DefaultSoundEntry();
}

const SoundEntry& ClientWeaponProperties::GetAltReloadSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetReloadMode(mode);
    return m != nullptr ? m->altReloadSound : DefaultSoundEntry();
}

int32_t ClientWeaponProperties::GetReloadEndLength(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetReloadMode(mode);
    return m != nullptr ? m->reloadEndLength : 0;
}

float ClientWeaponProperties::GetReloadPlaybackRate(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetReloadMode(mode);
    return m != nullptr ? m->reloadPlaybackRate : 1.0f;
}

// An unnamed sound falls back to mode 0's entry, but a missing mode gets the default entry at
// once. If mode 0 itself has no name, its own unnamed entry is returned and not the default.
const SoundEntry& ClientWeaponProperties::GetChangeFireModeSound(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    if (m == nullptr) {
        return DefaultSoundEntry();
    }
    if (m->changeFireModeSound.name.IsEmpty()) {
        const ClientWeaponFireMode* first = GetClientFireMode(0);
        return first != nullptr ? first->changeFireModeSound : DefaultSoundEntry();
    }
    return m->changeFireModeSound;
}

// Null means there is no such mode, while an existing mode without effects gives a pointer to an
// empty list, so callers must test the pointer first.
const std::vector<StringRef>* ClientWeaponProperties::GetEjectEffects(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr ? &m->ejectEffects : nullptr;
}

// A negative offset selects the mode number: mode 2 with -1 gives 2, with 0 gives 0. A missing
// mode gives 0 here, unlike GetFpFireAnimState, which gives the mode number.
int32_t ClientWeaponProperties::GetFireEffectIndex(uint32_t mode) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    if (m == nullptr) {
        return 0;
    }
    return m->fireEffectOffset >= 0 ? m->fireEffectOffset : static_cast<int32_t>(mode);
}

const std::vector<StringRef>& ClientWeaponProperties::GetFireEffectKeys() const {
    return fireEffectKeys ? *fireEffectKeys : ClientWeaponFireMode::DefaultFireEffectKeys();
}

// A missing mode has no flags. PlaysFireAnimation negates this result and is therefore true for a
// missing mode.
bool ClientWeaponProperties::HasFireModeFlag(uint32_t mode, uint32_t mask) const {
    const ClientWeaponFireMode* m = GetClientFireMode(mode);
    return m != nullptr && m->HasFlag(mask);
}

// This and the getters below ask the record for a sound by a fixed name and take no fire mode, so
// the mode list plays no part in them.
const SoundEntry& ClientWeaponProperties::GetEquipSound() const {
    return FILE_LOCAL::Named(*this, "equip");
}
const SoundEntry& ClientWeaponProperties::GetHolsterSound() const {
    return FILE_LOCAL::Named(*this, "holster");
}
const SoundEntry& ClientWeaponProperties::GetLoopingSound() const {
    return FILE_LOCAL::Named(*this, "looping");
}
const SoundEntry& ClientWeaponProperties::GetSeekingSound() const {
    return FILE_LOCAL::Named(*this, "seeking");
}
const SoundEntry& ClientWeaponProperties::GetLockSound() const {
    return FILE_LOCAL::Named(*this, "lock");
}
const SoundEntry& ClientWeaponProperties::GetSiphonSound() const {
    return FILE_LOCAL::Named(*this, "siphon");
}
