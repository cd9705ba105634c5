/*
 * Fills one fire mode of a weapon from subkey and text pairs. SetProperty first tries the subkey
 * as a whole against a shared table of fields and flag bits, then SetPrefixedProperty tests how it
 * begins, and a muzzle subkey goes on to SetMuzzleName for its number. False comes back for a
 * subkey that none of these steps takes. Apart from the modes themselves, the code keeps one list
 * of default fire effect names, which the first constructor call fills for all modes.
 */
#include "knclient/properties/ClientWeaponFireMode.h"

#include <strings.h>

#include <cstring>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "knclient/properties/ClientSoundEntry.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Mode = ClientWeaponFireMode;
using Table = RecordKeyTable<Mode>;
using Key = Table::Key;

// The table has a single special row, so the handler in SetProperty doesn't look at the tag; a
// second special row would need it to.
constexpr int kReloadEndSoundTag = 1;

// Exact subkeys; interning ignores case, so the atom finds any spelling.
const Table& Keys() {
    // Built on the first call and shared by all modes. The rows hold member pointers, not
    // addresses, so one table serves whichever mode is passed to the read.
    static const Table table = [] {
        Table t;
        t.Add("crosshair", &Mode::crosshair);
        t.Add("sniper", &Mode::sniperCrosshair);
        t.Add("reloadcliphidetime", &Mode::reloadClipHideTime);
        t.Add("reloadclipshowtime", &Mode::reloadClipShowTime);
        t.Add("fp_fire_anim_state", &Mode::fpFireAnimState);
        t.Add("fire_anim_speed", &Mode::fireAnimSpeed);
        t.Add("fire_sound_playback_rate", &Mode::fireSoundPlaybackRate);
        t.Add("fire_sound", &Mode::fireSound);
        t.Add("fire_spinup_sound", &Mode::fireSpinupSound);
        t.Add("fire_spindown_sound", &Mode::fireSpindownSound);
        t.Add("altfire_sound", &Mode::altFireSound);
        t.Add("dryfire_sound", &Mode::dryFireSound);
        t.Add("reload_sound", &Mode::reloadSound);
        // A special row because this key sets two fields, the sound entry and the length looked up
        // from it.
        t.Add("reloadend_sound", Key::Special{kReloadEndSoundTag});
        t.Add("altreload_sound", &Mode::altReloadSound);
        t.Add("changefiremode_sound", &Mode::changeFireModeSound);
        t.Add("sound_delayedfire", &Mode::delayedFireSound);
        t.Add("ammo_destroyed_sound", &Mode::ammoDestroyedSound);
        // The flag rows share the one flags word and differ in their mask, so each key stands for
        // its own bit.
        t.Add("weaponalternatesfire", Key::FlagWord{&Mode::flags, Mode::kWeaponAlternatesFire});
        t.Add("use_alternate_reload_anim",
              Key::FlagWord{&Mode::flags, Mode::kUseAlternateReloadAnim});
        t.Add("looping_fire_anim", Key::FlagWord{&Mode::flags, Mode::kLoopingFireAnim});
        t.Add("looping_fire_sound", Key::FlagWord{&Mode::flags, Mode::kLoopingFireSound});
        t.Add("common_mesh", Key::FlagWord{&Mode::flags, Mode::kCommonMesh});
        t.Add("alternating_fire_anims", Key::FlagWord{&Mode::flags, Mode::kAlternatingFireAnims});
        t.Add("use_close_anim", Key::FlagWord{&Mode::flags, Mode::kUseCloseAnim});
        t.Add("use_reload_anim", Key::FlagWord{&Mode::flags, Mode::kUseReloadAnim});
        t.Add("use_spinup_anim", Key::FlagWord{&Mode::flags, Mode::kUseSpinupAnim});
        t.Add("infinite_fire_effect_sync",
              Key::FlagWord{&Mode::flags, Mode::kInfiniteFireEffectSync});
        t.Add("hide_ammo", Key::FlagWord{&Mode::flags, Mode::kHideAmmo});
        t.Add("hide_reserve_ammo", Key::FlagWord{&Mode::flags, Mode::kHideReserveAmmo});
        t.Add("delay_fire_fx", Key::FlagWord{&Mode::flags, Mode::kDelayFireFx});
        t.Add("use_ballistic_targeting", Key::FlagWord{&Mode::flags, Mode::kUseBallisticTargeting});
        t.Add("requires_parent_permission_to_fire",
              Key::FlagWord{&Mode::flags, Mode::kRequiresParentPermissionToFire});
        t.Add("parent_yaw_restriction", Key::Angle{&Mode::parentYawRestriction});
        t.Add("parent_pitch_restriction", Key::Angle{&Mode::parentPitchRestriction});
        t.Add("parent_height_restriction", &Mode::parentHeightRestriction);
        t.Add("fire_effect_offset", &Mode::fireEffectOffset);
        t.Add("eject_effect", Key::NamesWithSource{&Mode::ejectEffects, Mode::kSourceName});
        t.Add("infinite_fire_effect", Key::FlagWord{&Mode::flags, Mode::kInfiniteFireEffect});
        t.Add("chargeup_fire_effect", Key::FlagWord{&Mode::flags, Mode::kChargeupFireEffect});
        t.Add("stream_effect", Key::FlagWord{&Mode::flags, Mode::kStreamEffect});
        t.Add("sound_reload_playback_rate", &Mode::reloadPlaybackRate);
        t.Add("needs_zoom_to_fire", Key::FlagWord{&Mode::flags, Mode::kNeedsZoomToFire});
        return t;
    }();
    return table;
}

// Compares only the prefix's length, ignoring case: "Muzzle3" begins with "muzzle", and "muz" does
// not because its end differs from the prefix. Whatever follows the prefix is left to the caller.
bool Begins(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// The list lives inside the function, so it exists by the time a constructor first asks for it,
// even if that mode is itself a static object in another source file.
std::vector<StringRef>& DefaultKeys() {
    static std::vector<StringRef> keys;
    return keys;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientWeaponFireMode::ClientWeaponFireMode()
    : fireSound(MakeSoundEntry(0.8f, 200.0f)),
      altFireSound(MakeSoundEntry(0.8f, 100.0f)),
      dryFireSound(MakeSoundEntry(0.7f, 30.0f)),
      reloadSound(MakeSoundEntry(0.7f, 30.0f)),
      reloadEndSound(MakeSoundEntry(0.7f, 30.0f)),
      altReloadSound(MakeSoundEntry(0.7f, 30.0f)),
      changeFireModeSound(MakeSoundEntry(0.5f, 25.0f)),
      delayedFireSound(MakeSoundEntry(0.8f, 100.0f)),
      ammoDestroyedSound(MakeSoundEntry(0.8f, 100.0f)) {
    std::vector<StringRef>& keys = FILE_LOCAL::DefaultKeys();
    // Later modes find the list filled and leave it alone, so references handed out after the
    // first construction keep seeing the same entries.
    if (keys.empty()) {
        keys = {InternName("fire1"), InternName("fire2"), InternName("fire3")};
    }
}

ClientWeaponFireMode::~ClientWeaponFireMode() = default;

// Returns the shared list itself, not a copy; a reference taken while it is still empty shows the
// three names once a mode has been constructed.
const std::vector<StringRef>& ClientWeaponFireMode::DefaultFireEffectKeys() {
    return FILE_LOCAL::DefaultKeys();
}

bool ClientWeaponFireMode::SetProperty(const char* subkey, const char* text) {
    if (subkey == nullptr || *subkey == 0) {
        return false;
    }
    if (const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(InternName(subkey))) {
        return row->ReadSpecialOnly(*this, text, [&](int, int32_t ClientWeaponFireMode::*) {
            (void)Properties::ParseSoundEntry(text, reloadEndSound);
            // The sound's length lets the reload end on time; without a
            // running sound system it stays 0.
            SoundSystem* sound = Services::Get<SoundSystem>();
            // The entry has to be parsed before its length is asked for. The length is taken only
            // when this key is read, so a sound system that starts later doesn't change it.
            reloadEndLength = sound != nullptr ? sound->GetSoundLength(reloadEndSound) : 0;
            return true;
        });
    }
    // The prefix step gets the raw text, not the interned name, because it needs the characters
    // after the prefix.
    return SetPrefixedProperty(subkey, text);
}

// No prefix here is the beginning of another, so the order of the tests doesn't matter. A new
// prefix that starts with an existing one, such as "recoiltime" with more letters, must be tested
// before it.
bool ClientWeaponFireMode::SetPrefixedProperty(const char* subkey, const char* text) {
    if (FILE_LOCAL::Begins(subkey, "cliptexturename")) {
        StringRef value;
        (void)Properties::ParseStringRef(text, value);
        // The whole subkey is passed along with its prefix, since the index is part of the subkey
        // and not of the value.
        return Properties::ParseIndexedStringRef(subkey, clipTextureNames, value,
                                                 "cliptexturename");
    }
    if (FILE_LOCAL::Begins(subkey, "muzzle")) {
        // Skips the prefix, so "muzzle3" hands over "3".
        return SetMuzzleName(subkey + std::strlen("muzzle"), text);
    }
    if (FILE_LOCAL::Begins(subkey, "recoils")) {
        return Properties::ParseFlag(text, flags, kRecoils);
    }
    if (FILE_LOCAL::Begins(subkey, "play_fire_animation")) {
        // Only "false" turns the animation off, and nothing turns it back on.
        bool plays = true;
        // A text that is no boolean returns false and leaves the flags as they were.
        if (!Properties::ParseBoolean(text, plays)) {
            return false;
        }
        if (!plays) {
            flags |= kNoFireAnimation;
        }
        return true;
    }
    if (FILE_LOCAL::Begins(subkey, "recoilbone")) {
        return Properties::ParseStringRef(text, recoilBoneName);
    }
    if (FILE_LOCAL::Begins(subkey, "recoiltime")) {
        return Properties::ParseFloat(text, recoilTime);
    }
    if (FILE_LOCAL::Begins(subkey, "recoildistance")) {
        return Properties::ParseFloat(text, recoilDistance);
    }
    return false;
}

bool ClientWeaponFireMode::SetMuzzleName(const char* afterPrefix, const char* text) {
    uint32_t index = 0;
    const char* rest = nullptr;
    // The limit is checked before the list grows, so a large number can't enlarge it: index 9 is
    // accepted and 10 is refused. The text after the number comes back in rest and isn't examined
    // here.
    if (!NumberedKey::ReadOrZero(afterPrefix, index, rest) ||
        index >= static_cast<uint32_t>(kMaxMuzzles)) {
        return false;
    }
    // Grows the list but never shrinks it, so muzzles may come in any order. If "muzzle4" comes
    // first, the list gets five entries, with 0 to 3 holding the null name until their own keys
    // arrive.
    if (muzzleNames.size() <= index) {
        muzzleNames.resize(index + 1, StringRef::NullName());
    }
    return Properties::ParseStringRef(text, muzzleNames[index]);
}
