/*
 * Owns the EFX objects behind room reverb and occlusion: one reverb effect feeds one auxiliary
 * slot, and two low-pass filters per voice shape its direct path and its send. The constructor
 * sets ready_ only once these objects exist and have their types; until then the other methods
 * return without touching OpenAL. Calls need the context that was current at construction. OpenAL
 * holds an error until it is read, so the public methods that issue calls drain it before
 * returning, which keeps a failure here from surfacing in a later check.
 */
#include "platform/sound/OpenALRoomEffects.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <algorithm>

namespace platform::sound {
namespace {

// The presets of room types 0..25, in the order of their numbers.
const EFXEAXREVERBPROPERTIES kRoomPresets[kRoomTypeCount] = {
    EFX_REVERB_PRESET_GENERIC,    EFX_REVERB_PRESET_PADDEDCELL,
    EFX_REVERB_PRESET_ROOM,       EFX_REVERB_PRESET_BATHROOM,
    EFX_REVERB_PRESET_LIVINGROOM, EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM, EFX_REVERB_PRESET_CONCERTHALL,
    EFX_REVERB_PRESET_CAVE,       EFX_REVERB_PRESET_ARENA,
    EFX_REVERB_PRESET_HANGAR,     EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,    EFX_REVERB_PRESET_STONECORRIDOR,
    EFX_REVERB_PRESET_ALLEY,      EFX_REVERB_PRESET_FOREST,
    EFX_REVERB_PRESET_CITY,       EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,     EFX_REVERB_PRESET_PLAIN,
    EFX_REVERB_PRESET_PARKINGLOT, EFX_REVERB_PRESET_SEWERPIPE,
    EFX_REVERB_PRESET_UNDERWATER, EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,      EFX_REVERB_PRESET_PSYCHOTIC,
};

// The effect must already have the type AL_EFFECT_EAXREVERB, because these parameter names are
// valid for that type only. The two pan values are three-float vectors, hence alEffectfv.
void LoadEaxReverb(ALuint effect, const EFXEAXREVERBPROPERTIES& p) {
    alEffectf(effect, AL_EAXREVERB_DENSITY, p.flDensity);
    alEffectf(effect, AL_EAXREVERB_DIFFUSION, p.flDiffusion);
    alEffectf(effect, AL_EAXREVERB_GAIN, p.flGain);
    alEffectf(effect, AL_EAXREVERB_GAINHF, p.flGainHF);
    alEffectf(effect, AL_EAXREVERB_GAINLF, p.flGainLF);
    alEffectf(effect, AL_EAXREVERB_DECAY_TIME, p.flDecayTime);
    alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, p.flDecayHFRatio);
    alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, p.flDecayLFRatio);
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
    alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
    alEffectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, p.flReflectionsPan);
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
    alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, p.flLateReverbPan);
    alEffectf(effect, AL_EAXREVERB_ECHO_TIME, p.flEchoTime);
    alEffectf(effect, AL_EAXREVERB_ECHO_DEPTH, p.flEchoDepth);
    alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, p.flModulationTime);
    alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, p.flModulationDepth);
    alEffectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
    alEffectf(effect, AL_EAXREVERB_HFREFERENCE, p.flHFReference);
    alEffectf(effect, AL_EAXREVERB_LFREFERENCE, p.flLFReference);
    alEffectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
    alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
}

// Fallback for a device without EAX reverb. The standard effect has no low-frequency gain or decay
// ratio, panning, echo, modulation or reference frequencies, so those preset fields are dropped
// and rooms that lean on them sound plainer.
void LoadStandardReverb(ALuint effect, const EFXEAXREVERBPROPERTIES& p) {
    alEffectf(effect, AL_REVERB_DENSITY, p.flDensity);
    alEffectf(effect, AL_REVERB_DIFFUSION, p.flDiffusion);
    alEffectf(effect, AL_REVERB_GAIN, p.flGain);
    alEffectf(effect, AL_REVERB_GAINHF, p.flGainHF);
    alEffectf(effect, AL_REVERB_DECAY_TIME, p.flDecayTime);
    alEffectf(effect, AL_REVERB_DECAY_HFRATIO, p.flDecayHFRatio);
    alEffectf(effect, AL_REVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
    alEffectf(effect, AL_REVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
    alEffectf(effect, AL_REVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
    alEffectf(effect, AL_REVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
    alEffectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
    alEffectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
    alEffecti(effect, AL_REVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
}

}  // namespace

OpenALRoomEffects::OpenALRoomEffects() {
    // Clears an error left by earlier calls, which the check below would otherwise take for a
    // failed allocation.
    alGetError();
    alGenAuxiliaryEffectSlots(1, &slot_);
    alGenEffects(1, &reverb_);
    // On this path ready_ stays false; a name that was generated is still nonzero and gets deleted
    // by the destructor.
    if (alGetError() != AL_NO_ERROR) {
        return;
    }
    // Works as a probe: setting the type raises an error when EAX reverb is not supported. Reading
    // that error also clears it, so the fallback starts clean.
    alEffecti(reverb_, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    eaxReverb_ = alGetError() == AL_NO_ERROR;
    if (!eaxReverb_) {
        alEffecti(reverb_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    }
    alGenFilters(kVoiceCount, directFilters_);
    alGenFilters(kVoiceCount, sendFilters_);
    // A new filter has no type and takes no gain values until it is made a low-pass.
    for (int i = 0; i < kVoiceCount; ++i) {
        alFilteri(directFilters_[i], AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        alFilteri(sendFilters_[i], AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    }
    // One check covers the fallback type, the filter names and the filter types, since the first
    // error stays pending until read.
    ready_ = alGetError() == AL_NO_ERROR;
    if (ready_) {
        // Attaches a preset at once, so the slot has an effect before a caller picks a room.
        SetRoomType(0);
    }
}

// Has to run while the context is still current. Deleting the name 0 does nothing, so the filter
// arrays may still be zeroed after an early return from the constructor.
OpenALRoomEffects::~OpenALRoomEffects() {
    alDeleteFilters(kVoiceCount, directFilters_);
    alDeleteFilters(kVoiceCount, sendFilters_);
    if (slot_ != 0) {
        alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        alDeleteAuxiliaryEffectSlots(1, &slot_);
    }
    if (reverb_ != 0) {
        alDeleteEffects(1, &reverb_);
    }
    alGetError();
}

// A type outside the preset table is ignored and the previous room stays in force.
void OpenALRoomEffects::SetRoomType(int32_t type) {
    if (!ready_ || type < 0 || type >= kRoomTypeCount) {
        return;
    }
    if (eaxReverb_) {
        LoadEaxReverb(reverb_, kRoomPresets[type]);
    } else {
        LoadStandardReverb(reverb_, kRoomPresets[type]);
    }
    // A slot copies the effect's values when the effect is (re)attached.
    alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(reverb_));
    alGetError();
}

void OpenALRoomEffects::ApplyOcclusion(int voice, unsigned source, float occlusion) {
    if (!ready_) {
        return;
    }
    const float o = std::clamp(occlusion, 0.0f, 1.0f);
    alFilterf(directFilters_[voice], AL_LOWPASS_GAIN, 1.0f - 0.5f * o);
    alFilterf(directFilters_[voice], AL_LOWPASS_GAINHF, std::max(0.0f, 1.0f - o));
    // A source copies the filter's values when it is attached, so changing the filter alone would
    // not be heard; it is attached again after each change.
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(directFilters_[voice]));
    alGetError();
}

// Uses send 0 of the source, with the same range for voice as ApplyOcclusion. Level 0 keeps the
// send connected but silent, while a negative level disconnects it; levels above 1 count as 1.
void OpenALRoomEffects::ApplySend(int voice, unsigned source, float level) {
    if (!ready_) {
        return;
    }
    if (level < 0.0f) {
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
    } else {
        alFilterf(sendFilters_[voice], AL_LOWPASS_GAIN, std::clamp(level, 0.0f, 1.0f));
        alFilterf(sendFilters_[voice], AL_LOWPASS_GAINHF, 1.0f);
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot_), 0,
                   static_cast<ALint>(sendFilters_[voice]));
    }
    alGetError();
}

}  // namespace platform::sound
