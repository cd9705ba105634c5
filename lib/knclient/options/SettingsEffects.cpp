/*
 * Carries option values from the stored records out to the sound, voice and video components, and
 * moves whole sets of values between those records. Going back to the snapshot and restoring a
 * group of defaults both write into mCurrent, through a setter where the change has to reach a
 * component and by plain assignment where the stored value is enough. The sound provider takes two
 * steps: those paths store only its name, and SelectSoundProvider opens it. The snapshot has to be
 * taken before the edits, since both the way back and the restart flag are measured against it.
 */
#include <algorithm>

#include "core/diagnostics/Log.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/options/OptionsHost.h"
#include "knclient/options/Settings.h"

// Tries the stored name, then mPreviousProvider, then the fallback, and stops at the first that
// opens. The stored name follows the provider tried last, so a later save writes that one. False
// means the wanted provider did not open, even when a substitute did.
bool Settings::SelectSoundProvider() {
    const bool lowQuality = mCurrent.bits.test(kBitSoundLowQuality);
    if (mHost.SelectProvider(mCurrent.soundProvider, kSampleSet, lowQuality)) {
        return true;
    }
    if (!mPreviousProvider.empty() &&
        mHost.SelectProvider(mPreviousProvider, kSampleSet, lowQuality)) {
        mCurrent.soundProvider = mPreviousProvider;
        // The previous provider is now the current one; keeping the name would make the next
        // failure try the same provider twice.
        mPreviousProvider.clear();
        return false;
    }
    klog::Warning("Settings", "SelectSoundProvider", "Falling back to the sound provider %s",
                  kFallbackProvider);
    mCurrent.soundProvider = kFallbackProvider;
    if (!mHost.SelectProvider(mCurrent.soundProvider, kSampleSet, lowQuality)) {
        klog::Error("Settings", "SelectSoundProvider", "No sound provider could be opened");
    }
    return false;
}

void Settings::ApplyVoiceSettings() {
    mHost.SelectVoiceDevice(FindVoiceDevice(mCurrent.voiceDevice));
    // The stored volume is scaled on its way out: 50 reaches the host as 32750.
    mHost.SetMicVolume(mCurrent.voiceMicVolume * 655);
    mHost.SetMicBoost(mCurrent.bits.test(kBitVoiceMicBoost));
    mHost.SetVoiceActivation(mCurrent.bits.test(kBitVoiceActivation));
    mHost.SetActivationLevel(mCurrent.voiceActivationLevel);
    mHost.SetLoopback(mCurrent.bits.test(kBitVoiceLoopback));
    mHost.SetInputLevel(mCurrent.voiceInLevel, 0);
    mHost.SetOutputLevel(mCurrent.voiceOutLevel);
}

void Settings::UpdateVideoChangedFlag() {
    // Cleared before the comparison so that the flag can also go down: an option changed and then
    // changed back no longer differs from the snapshot.
    mFlags &= ~kVideoChanged;
    if (mCurrent.DiffersAfterRestart(mSnapshot)) {
        mFlags |= kVideoChanged;
    }
}

// Runs the setters with the snapshot's values first, so that the components follow, and copies the
// whole record last. That copy also brings back the fields no setter here covers, such as the
// mouse sensitivity and the joystick tables, as values only.
void Settings::RevertChanges(bool useSafeMode) {
    (void)KeyMapManager::GetInstance().SetUserName(mConfiguration);
    mFlags &= ~kVideoChanged;
    // A reference, not a copy: the snapshot must stay unchanged while the setters below read from
    // it.
    const OptionValues& old = mSnapshot;
    if (old.soundProvider != mCurrent.soundProvider && mHost.HasProvider(old.soundProvider)) {
        // Remembers the provider being left, so that SelectSoundProvider can return to it if the
        // old one no longer opens. The name is held outside OptionValues and so survives the
        // record copy at the end.
        mPreviousProvider = mCurrent.soundProvider;
        mCurrent.soundProvider = old.soundProvider;
    }
    (void)SetInt("sound volume2d", old.volume2d);
    (void)SetInt("sound volume3d", old.volume3d);
    (void)SetInt("sound music", old.musicVolume);
    (void)SetBool("sound environmental", old.bits.test(kBitSoundEnvironmental));
    // Stored without a call to the host; SelectSoundProvider passes this bit along when it next
    // opens a provider.
    mCurrent.bits.set(kBitSoundLowQuality, old.bits.test(kBitSoundLowQuality));
    (void)SetInt("voice inlevel", old.voiceInLevel);
    (void)SetInt("voice outlevel", old.voiceOutLevel);
    // Only tracks whose switch differs from the snapshot go to SetMusicTracks; the others are left
    // alone.
    for (int32_t bit = kBitFirstMusicTrack; bit <= kBitLastMusicTrack; ++bit) {
        const bool on = old.bits.test(static_cast<size_t>(bit));
        if (mCurrent.bits.test(static_cast<size_t>(bit)) != on) {
            SetMusicTracks(bit, on);
            mCurrent.bits.set(static_cast<size_t>(bit), on);
        }
    }
    SetGammaContrast(old.gammaContrast);
    SetGammaBrightness(old.gammaBrightness);
    SetWindowed(old.bits.test(kBitWindowed), true, useSafeMode);
    SetResolution(old.width, old.height);
    SetDetailWeb(old.bits.test(4));
    SetShadows(old.bits.test(kBitShadows));
    SetDetailFlora(old.detailFlora);
    SetMeshDetail(old.bits.test(kBitMeshDetail));
    SetDecals(old.bits.test(7));
    SetMaxYon(old.maxYon);
    SetParticleEffects(old.bits.test(8));
    SetCloudEffects(old.bits.test(9));
    SetWarpgateEffect(old.bits.test(10));
    (void)SetText("voice device", old.voiceDevice);
    (void)SetInt("voice micvolume", old.voiceMicVolume);
    (void)SetBool("voice micboost", old.bits.test(kBitVoiceMicBoost));
    (void)SetBool("voice activation", old.bits.test(kBitVoiceActivation));
    (void)SetInt("voice activationlevel", old.voiceActivationLevel);
    (void)SetBool("voice loopback", old.bits.test(kBitVoiceLoopback));
    (void)SetInt("game cullwatermark", old.cullWatermark);
    for (int32_t slot = 0; slot < kColorSlots; ++slot) {
        SetColorSlot(slot, old.colors[slot]);
    }
    // The voice host's address, port, codec and remote switch are kept.
    mSnapshot.bits.set(kBitVoiceRemote, mCurrent.bits.test(kBitVoiceRemote));
    // Copied from current into the snapshot, against the direction of the rest, so that the
    // assignment of the whole record below cannot undo them.
    mSnapshot.voiceIp = mCurrent.voiceIp;
    mSnapshot.voicePort = mCurrent.voicePort;
    mSnapshot.voiceCodec = mCurrent.voiceCodec;
    mCurrent = mSnapshot;
}

// Group 0 stands for all: it runs group 1, which picks one of the video levels 2 to 4 itself, and
// then 6 to 11. Groups 2 to 5 are left out because they would override that pick.
void Settings::RestoreDefaults(int32_t group, bool setResolution) {
    if (group == 0) {
        for (int32_t g : {1, 6, 7, 8, 9, 10, 11}) {
            CopyGroup(g, setResolution);
        }
        return;
    }
    CopyGroup(group, setResolution);
}

void Settings::CopyGroup(int32_t group, bool setResolution) {
    const OptionValues& d = mDefaults;
    // Both ends are included, so copyBits(31, 35) copies five switches. It changes stored bits
    // only; a component that must hear of a change needs its own call.
    auto copyBits = [&](int32_t first, int32_t last) {
        for (int32_t bit = first; bit <= last; ++bit) {
            mCurrent.bits.set(static_cast<size_t>(bit), d.bits.test(static_cast<size_t>(bit)));
        }
    };
    switch (group) {
        case 1: {
            const int32_t machineClass = mHost.GetMachineClass();
            // Machine class 1 gives group 2, class 3 gives group 4 and any other value group 3.
            // Class 3 thus ends at level 3 with 1024 by 768, as the resolution is always set on
            // this path.
            CopyGroup(machineClass == 1 ? 2 : (machineClass == 3 ? 4 : 3), true);
            // Has to follow the nested call, which stores its own level of 1 to 3 here.
            mCurrent.videoPreset = 0;
            break;
        }
        case 2:
        case 3:
        case 4: {
            const int32_t level = group - 1;
            mHost.ApplyEnginePreset(level);
            // Must come after the engine preset: it fetches the values the preset has just put in
            // place into mCurrent.
            ReadVideoSettings();
            mCurrent.videoPreset = level;
            if (setResolution) {
                // Level 1 gets 800 by 600, levels 2 and 3 get 1024 by 768.
                SetResolution(level == 1 ? 800 : 1024, level == 1 ? 600 : 768);
            }
            SetGammaBrightness(d.gammaBrightness);
            SetGammaContrast(d.gammaContrast);
            SetParticleEffects(level != 1);
            SetCloudEffects(level != 1);
            break;
        }
        case 5:
            // Records the choice only; no video value changes.
            mCurrent.videoPreset = 4;
            break;
        case 6: {
            // Stores the name without opening anything; SelectSoundProvider does that.
            mCurrent.soundProvider = d.soundProvider;
            mCurrent.volume2d = d.volume2d;
            mCurrent.volume3d = d.volume3d;
            mCurrent.musicVolume = d.musicVolume;
            mCurrent.environmentalLevel = d.environmentalLevel;
            mCurrent.voiceInLevel = d.voiceInLevel;
            mCurrent.voiceOutLevel = d.voiceOutLevel;
            copyBits(31, 35);
            (void)SetBool("sound environmental", d.bits.test(kBitSoundEnvironmental));
            (void)SetText("voice device", d.voiceDevice);
            (void)SetInt("voice micvolume", d.voiceMicVolume);
            (void)SetBool("voice micboost", d.bits.test(kBitVoiceMicBoost));
            (void)SetBool("voice activation", d.bits.test(kBitVoiceActivation));
            (void)SetInt("voice activationlevel", d.voiceActivationLevel);
            (void)SetBool("voice loopback", d.bits.test(kBitVoiceLoopback));
            (void)SetBool("sound play music", d.bits.test(kBitSoundPlayMusic));
            for (int32_t bit = kBitFirstMusicTrack; bit <= kBitLastMusicTrack; ++bit) {
                const bool on = d.bits.test(static_cast<size_t>(bit));
                // Compared with the value still in force, so a track already at its default causes
                // no call.
                if (mCurrent.bits.test(static_cast<size_t>(bit)) != on) {
                    SetMusicTracks(bit, on);
                    mCurrent.bits.set(static_cast<size_t>(bit), on);
                }
            }
            break;
        }
        case 7:
            copyBits(56, 60);
            mCurrent.mouseSensitivity = d.mouseSensitivity;
            mCurrent.steeringSensitivity = d.steeringSensitivity;
            mCurrent.steeringAutoCenter = d.steeringAutoCenter;
            break;
        case 8:
            // Only the tables: the joystick's profiles in use stay as they
            // are until the options screen applies them.
            std::copy(&d.joySensitivity[0][0][0], &d.joySensitivity[0][0][0] + 192,
                      &mCurrent.joySensitivity[0][0][0]);
            std::copy(&d.joyCurvature[0][0][0], &d.joyCurvature[0][0][0] + 192,
                      &mCurrent.joyCurvature[0][0][0]);
            std::copy(&d.joyDeadZone[0][0][0], &d.joyDeadZone[0][0][0] + 192,
                      &mCurrent.joyDeadZone[0][0][0]);
            std::copy(&d.joySaturation[0][0][0], &d.joySaturation[0][0][0] + 192,
                      &mCurrent.joySaturation[0][0][0]);
            std::copy(&d.joyCenterPoint[0][0][0], &d.joyCenterPoint[0][0][0] + 192,
                      &mCurrent.joyCenterPoint[0][0][0]);
            std::copy(&d.joyReverse[0][0][0], &d.joyReverse[0][0][0] + 192,
                      &mCurrent.joyReverse[0][0][0]);
            // This table's last index is a function, not an axis, hence a count of its own. Each
            // count here must equal the number of elements in its table, since the copy runs over
            // all three dimensions as one stretch.
            std::copy(&d.joyMapping[0][0][0], &d.joyMapping[0][0][0] + 216,
                      &mCurrent.joyMapping[0][0][0]);
            break;
        case 9: {
            // Read before the bits are overwritten, to tell afterwards whether the help switch
            // really changed.
            const bool help = mCurrent.bits.test(kBitGameExclamationHelp);
            copyBits(61, 75);
            // Bit 76, just past the first range, belongs to group 11.
            copyBits(79, 81);
            mCurrent.nameDisplayType = d.nameDisplayType;
            mCurrent.cullWatermark = d.cullWatermark;
            mCurrent.ignoreTradeRequests = d.ignoreTradeRequests;
            mCurrent.radarIndoor = d.radarIndoor;
            mCurrent.radarOutdoor = d.radarOutdoor;
            mCurrent.radarCourtyard = d.radarCourtyard;
            if (help != mCurrent.bits.test(kBitGameExclamationHelp)) {
                // The two values differ here, so the negated old one is the new one.
                mHost.SetHelpWatcher(!help);
            }
            break;
        }
        case 10:
            // Goes through SetColorSlot rather than copying the array, and starts at 1 because
            // slot 0 is ignored there.
            for (int32_t slot = 1; slot < kColorSlots; ++slot) {
                SetColorSlot(slot, d.colors[slot]);
            }
            break;
        case 11:
            mCurrent.bannerScrollSpeed = d.bannerScrollSpeed;
            mCurrent.bits.set(76, d.bits.test(76));
            mCurrent.mountDelay = d.mountDelay;
            mCurrent.niceLevel = d.niceLevel;
            break;
        // An unknown group number changes nothing.
        default:
            break;
    }
}
