#pragma once
#include <cstdint>
#include <string>

#include "knclient/options/OptionValues.h"

// How an option's value text is read and written.
enum class OptionKind : uint8_t {
    kBool,           // "true" (any case) or anything else
    kInt,            // decimal, leading part
    kFloat,          // decimal number, leading part, "%f" on writing
    kText,           // as it stands
    kJoystickBlock,  // the joystick lines go here in the file
    kColorBlock,     // the colour lines go here
};

// What a change does at once besides storing the value.
enum class OptionEffect : uint8_t {
    kStore,
    kVolume2d,
    kVolume3d,
    kMusicVolume,
    kEnvironmental,
    kEnvironmentalLevel,
    kProvider,
    kPlayMusic,
    kMusicTrack,
    kVoiceDevice,
    kVoiceMicVolume,
    kVoiceMicBoost,
    kVoiceActivation,
    kVoiceActivationLevel,
    kVoiceLoopback,
    kVoiceInLevel,
    kVoiceOutLevel,
    kNameDisplayType,
    kExclamationHelp,
    kCullWatermark,
    kNiceLevel,
};

// One named option: its kind, where it is stored, its clamp and its effect.
// The rows are in the order the options file is written.
struct OptionRow {
    const char* name;
    OptionKind kind;
    OptionEffect effect = OptionEffect::kStore;
    int32_t bit = -1;
    int32_t OptionValues::*intField = nullptr;
    float OptionValues::*floatField = nullptr;
    std::string OptionValues::*textField = nullptr;
    bool clamped = false;
    float low = 0.0f;
    float high = 0.0f;
    bool onlyWhenTrue = false;  // written only while set
};

const OptionRow* GetOptionRows(size_t& count);
// The row of a name (any letter case), or null.
const OptionRow* FindOptionRow(std::string_view name);

// Music tracks switched by the option bits 37 to 55.
struct MusicTrackRow {
    int32_t bit;
    int32_t tracks[3];
    int32_t count;
};
const MusicTrackRow* FindMusicTracks(int32_t bit);

// The colour options: slot, label key and option name, in file order.
struct ColorOptionRow {
    int32_t slot;
    const char* label;
    const char* name;
};
inline constexpr int32_t kColorOptionCount = 35;
extern const ColorOptionRow kColorOptionRows[kColorOptionCount];
