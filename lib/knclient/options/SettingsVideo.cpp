/*
 * Moves the video options between mCurrent and the host's ClientSettings, converting between
 * option values and the client's own levels, counts and flag masks. ReadVideoSettings loads and
 * normalizes the client's values, while ApplyVideoSettings pushes the whole set back, takes a
 * snapshot and commits. The single setters update mCurrent and the client together, and those for
 * gamma, resolution and window mode also make the host act at once. Conversions appear in both
 * directions, so a change to one needs the matching change in the others.
 */
#include <algorithm>

#include "knclient/engine/ClientSettings.h"
#include "knclient/options/OptionsHost.h"
#include "knclient/options/Settings.h"

namespace {

int32_t ClampVideo(int32_t value, int32_t low, int32_t high) {
    return std::clamp(value, low, high);
}

// Testing value >= low first sends NaN to low, since every comparison with NaN is false.
float ClampVideoFloat(float value, float low, float high) {
    return value >= low ? (value <= high ? value : high) : low;
}

// Option bits 13..23 are mask bits 2..12, bits 24 and 25 mask bits 14 and
// 15 (mask bit 13 is not a class).
uint32_t MaskBit(int32_t bit) {
    // The gap falls after index 10: option bit 23 gives 1 << 12, and bit 24, index 11, gives 1 <<
    // 14. Reading and applying both go through here, so the two directions agree.
    const int32_t index = bit - kBitFirstFullRes;
    return index < 11 ? (1u << (index + 2)) : (1u << (index + 3));
}

}  // namespace

// Looks at the client's display flags, not at option bit 6 in mCurrent, so a triple buffer choice
// held only in mCurrent does not affect the count.
int32_t Settings::BackBuffers() const {
    return (mHost.GetClientSettings().displayFlags & ClientSettings::kDisplayTripleBuffer) != 0 ? 2
                                                                                                : 1;
}

void Settings::ApplyVideoSettings() {
    ClientSettings& cs = mHost.GetClientSettings();
    const OptionValues& v = mCurrent;
    cs.SetGammaBrightness(v.gammaBrightness, true);
    cs.SetGammaContrast(v.gammaContrast, true);
    cs.SetPerformance(v.videoPreset, true);
    cs.SetWidth(v.width, true);
    cs.SetHeight(v.height, true);
    // Index 0 stands for 16 bits and index 1 for 32.
    cs.SetColorDepth((v.colorDepthIndex + 1) * 16, true);
    cs.SetWindowed(v.bits.test(kBitWindowed), true);
    cs.SetTextureQuality(v.textureQuality, true);
    cs.SetEffectsQuality(v.effectsQuality, true);
    cs.SetShorelines(v.bits.test(kBitShorelines), true);
    // The client's scale runs the other way: level 0 is mesh detail on, 1 is off.
    cs.SetMeshDetail(v.bits.test(kBitMeshDetail) ? 0 : 1, true);
    cs.SetMaxYon(v.maxYon, true);
    cs.SetShadows(v.bits.test(kBitShadows) ? 2 : 0, true);
    // Steps 0 to 3 become 0, 333, 666 and 1000. Multiplying before the integer division is what
    // makes step 3 reach exactly 1000.
    cs.SetDetailFlora(v.detailFlora * 1000 / 3, true);
    cs.SetPrefetch(v.prefetch, true);
    // The plain bit numbers here must match those in ReadVideoSettings and in the single setters
    // below.
    cs.SetTextureType(v.bits.test(3), true);
    cs.SetDetailWeb(v.bits.test(4), true);
    cs.SetSync(v.bits.test(5), true);
    cs.SetTripleBuffer(v.bits.test(6), true);
    cs.SetFullResMaxBuffer(v.fullResBuffer, true);
    cs.SetDdsVehicles(v.bits.test(11), true);
    cs.SetDecals(v.bits.test(7) ? 2 : 0, true);
    cs.SetParticleEffects(v.bits.test(8), true);
    cs.SetCloudEffects(v.bits.test(9), true);
    cs.SetWarpgateEffect(v.bits.test(10), true);
    uint32_t mask = 0;
    for (int32_t bit = kBitFirstFullRes; bit <= kBitLastFullRes; ++bit) {
        if (v.bits.test(static_cast<size_t>(bit))) {
            mask |= MaskBit(bit);
        }
    }
    cs.SetFullResFlags(mask, true);
    // Copies all of mCurrent, joystick tables included, not just the video fields.
    mSnapshot = mCurrent;
    cs.Commit();
}

void Settings::ReadVideoSettings() {
    ClientSettings& cs = mHost.GetClientSettings();
    OptionValues& v = mCurrent;
    // Kept so that the end of the function can tell whether loading changed an option that
    // DiffersAfterRestart looks at.
    const OptionValues before = v;
    v.gammaBrightness = cs.gammaBrightness;
    v.gammaContrast = cs.gammaContrast;
    v.videoPreset = ClampVideo(cs.preset, 0, 4);
    v.width = cs.width;
    v.height = cs.height;
    // The clamp covers depths other than 16 and 32: 24 / 16 - 1 gives 0, and a depth of 0 gives
    // -1, which is raised to 0.
    v.colorDepthIndex = ClampVideo(cs.fileColorDepth / 16 - 1, 0, 1);
    // With apply false this only records the bit; the display mode is left alone.
    SetWindowed(cs.windowed, false, false);
    v.textureQuality = ClampVideo(cs.fileTextureQuality, 0, 2);
    // Unknown levels drop to 0 instead of being clamped, so 3 becomes 0, not 2.
    v.effectsQuality =
        cs.fileEffectsLevel == 1 || cs.fileEffectsLevel == 2 ? cs.fileEffectsLevel : 0;
    v.bits.set(kBitShorelines, cs.shorelines);
    v.bits.set(kBitMeshDetail, cs.meshDetail == 0);
    cs.SetMeshDetail(v.bits.test(kBitMeshDetail) ? 0 : 1, false);
    v.maxYon = ClampVideo(cs.maxYon, 200, 1024);
    cs.SetMaxYon(v.maxYon, false);
    // Shadows count as on only together with full mesh detail. The client level is then brought to
    // 2 or 0 and committed if it differs: level 1 with mesh detail 0 becomes 2, and level 2 with
    // mesh detail 1 becomes 0.
    v.bits.set(kBitShadows, cs.shadowLevel != 0 && cs.meshDetail == 0);
    if ((v.bits.test(kBitShadows) ? 2 : 0) != cs.shadowLevel) {
        cs.SetShadows(v.bits.test(kBitShadows) ? 2 : 0, false);
        cs.Commit();
    }
    // Dividing by 333 undoes the step conversion exactly: 333, 666 and 1000 give 1, 2 and 3.
    // Counts in between are rounded down and written back, so 500 becomes step 1 and then 333.
    v.detailFlora = ClampVideo(cs.detailFloraCount / 333, 0, 3);
    cs.SetDetailFlora(v.detailFlora * 1000 / 3, false);
    v.prefetch = ClampVideo(cs.filePrefetch, 0, 4);
    v.bits.set(3, (cs.displayFlags & ClientSettings::kDisplayDxt5) != 0);
    v.bits.set(4, (cs.displayFlags & ClientSettings::kDisplayDetailWeb) != 0);
    cs.SetDetailWeb(v.bits.test(4), false);
    v.bits.set(5, cs.fileSync);
    v.bits.set(6, cs.fileTripleBuffer);
    v.fullResBuffer = cs.fullResBuffer;
    v.bits.set(11, cs.fileDdsVehicles);
    // Any nonzero level counts as on, and the write back settles it at 2.
    v.bits.set(7, cs.decalLevel != 0);
    cs.SetDecals(v.bits.test(7) ? 2 : 0, false);
    v.bits.set(8, (cs.weatherFlags & 1u) != 0);
    cs.SetParticleEffects(v.bits.test(8), false);
    v.bits.set(9, (cs.weatherFlags & 2u) != 0);
    cs.SetCloudEffects(v.bits.test(9), false);
    v.bits.set(10, (cs.displayFlags & ClientSettings::kDisplayWarpgate) != 0);
    cs.SetWarpgateEffect(v.bits.test(10), false);
    for (int32_t bit = kBitFirstFullRes; bit <= kBitLastFullRes; ++bit) {
        v.bits.set(static_cast<size_t>(bit), (cs.fileFullResClasses & MaskBit(bit)) != 0);
    }
    if (v.DiffersAfterRestart(before)) {
        UpdateVideoChangedFlag();
    }
}

void Settings::SetGammaBrightness(float value) {
    mCurrent.gammaBrightness = ClampVideoFloat(value, 0.25f, 1.25f);
    mHost.GetClientSettings().SetGammaBrightness(mCurrent.gammaBrightness, false);
    mHost.ApplyGamma();
}

void Settings::SetGammaContrast(float value) {
    mCurrent.gammaContrast = ClampVideoFloat(value, 0.0f, 1.0f);
    mHost.GetClientSettings().SetGammaContrast(mCurrent.gammaContrast, false);
    mHost.ApplyGamma();
}

void Settings::SetResolution(int32_t width, int32_t height) {
    ClientSettings& cs = mHost.GetClientSettings();
    // Compares with the client's size, not mCurrent; when it already matches, neither the options
    // nor the display are touched.
    if (width == cs.width && height == cs.height) {
        return;
    }
    mCurrent.width = width;
    mCurrent.height = height;
    cs.SetWidth(width, false);
    cs.SetHeight(height, false);
    mHost.SetDisplayMode(width, height, !cs.windowed, BackBuffers());
    // Comes after the mode change so that the pages are laid out for the new size.
    mHost.RelayoutPages();
}

// The option bit is recorded in every case, but the display changes only if apply is set and the
// client's state differs. Safe mode asks for 1024 by 768 for this switch while the width and
// height in mCurrent stay as chosen.
void Settings::SetWindowed(bool windowed, bool apply, bool safeMode) {
    mCurrent.bits.set(kBitWindowed, windowed);
    ClientSettings& cs = mHost.GetClientSettings();
    if (!apply || cs.windowed == windowed) {
        return;
    }
    cs.SetWindowed(windowed, false);
    const int32_t width = safeMode ? 1024 : mCurrent.width;
    const int32_t height = safeMode ? 768 : mCurrent.height;
    mHost.SetDisplayMode(width, height, !windowed, BackBuffers());
}

void Settings::SetShadows(bool on) {
    mCurrent.bits.set(kBitShadows, on);
    ClientSettings& cs = mHost.GetClientSettings();
    // Skips the write and commit when the client already has the wanted level. A level of 1
    // matches neither 2 nor 0, so it is always replaced.
    if (cs.shadowLevel != (on ? 2 : 0)) {
        cs.SetShadows(on ? 2 : 0, false);
        cs.Commit();
    }
}

// The step is limited to 0 to 3 before conversion, so 5 is stored as 3 and sent as 1000.
void Settings::SetDetailFlora(int32_t value) {
    mCurrent.detailFlora = ClampVideo(value, 0, 3);
    mHost.GetClientSettings().SetDetailFlora(mCurrent.detailFlora * 1000 / 3, false);
}

void Settings::SetMeshDetail(bool on) {
    mCurrent.bits.set(kBitMeshDetail, on);
    mHost.GetClientSettings().SetMeshDetail(on ? 0 : 1, false);
}

void Settings::SetMaxYon(int32_t value) {
    mCurrent.maxYon = ClampVideo(value, 200, 1024);
    mHost.GetClientSettings().SetMaxYon(mCurrent.maxYon, false);
}

void Settings::SetDetailWeb(bool on) {
    mCurrent.bits.set(4, on);
    mHost.GetClientSettings().SetDetailWeb(on, false);
}

// Decals are a level in the client but a single bit here, with 2 for on and 0 for off, as in
// ReadVideoSettings and ApplyVideoSettings.
void Settings::SetDecals(bool on) {
    mCurrent.bits.set(7, on);
    mHost.GetClientSettings().SetDecals(on ? 2 : 0, false);
}

void Settings::SetParticleEffects(bool on) {
    mCurrent.bits.set(8, on);
    mHost.GetClientSettings().SetParticleEffects(on, false);
}

void Settings::SetCloudEffects(bool on) {
    mCurrent.bits.set(9, on);
    mHost.GetClientSettings().SetCloudEffects(on, false);
}

void Settings::SetWarpgateEffect(bool on) {
    mCurrent.bits.set(10, on);
    mHost.GetClientSettings().SetWarpgateEffect(on, false);
}
