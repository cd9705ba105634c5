#pragma once
#include <bitset>
#include <cstdint>
#include <string>

// Sizes of the joystick tables: devices, control modes, axes, functions.
inline constexpr int32_t kJoystickDeviceCount = 3;
inline constexpr int32_t kJoystickModeCount = 8;
inline constexpr int32_t kJoystickAxisCount = 8;
inline constexpr int32_t kJoystickFunctionCount = 9;
// Mapping values: 0..7 an axis, 8 explicitly none, 9 never assigned.
inline constexpr int32_t kJoystickAxisNone = 8;
inline constexpr int32_t kJoystickUnassigned = 9;
inline constexpr int32_t kColorSlots = 36;

// Numbers of the option bits the code refers to by name.
enum OptionBit : int32_t {
    kBitWindowed = 0,
    kBitShadows = 1,
    kBitMeshDetail = 2,  // stored inverted
    kBitShorelines = 12,
    kBitFirstFullRes = 13,
    kBitLastFullRes = 25,
    kBitVoiceMicBoost = 26,
    kBitVoiceActivation = 27,
    kBitVoiceLoopback = 28,
    kBitVoiceRemote = 29,
    kBitSoundEnvironmental = 30,
    kBitSoundLowQuality = 31,
    kBitSoundPlayMusic = 36,
    kBitFirstMusicTrack = 37,
    kBitLastMusicTrack = 55,
    kBitGameExclamationHelp = 64,
    kBitGameHumbug = 81,
    kOptionBitCount = 84,
};

// One full set of option values; the current, snapshot and defaults records
// are three of these, copied whole.
struct OptionValues {
    std::bitset<kOptionBitCount> bits;
    float gammaContrast = 1.0f;
    float gammaBrightness = 1.0f;
    int32_t videoPreset = 0;
    int32_t width = 800;
    int32_t height = 600;
    int32_t colorDepthIndex = 0;
    int32_t effectsQuality = 0;
    int32_t textureQuality = 0;
    int32_t detailFlora = 0;
    int32_t prefetch = 4;
    int32_t maxYon = 512;
    int32_t fullResBuffer = 64;
    std::string voiceDevice;
    int32_t voiceMicVolume = 100;
    int32_t voiceActivationLevel = 100;
    std::string voiceIp = "127.0.0.1";
    int32_t voicePort = 37000;
    int32_t voiceCodec = 3;
    std::string soundProvider;
    int32_t volume2d = 100;
    int32_t volume3d = 100;
    int32_t musicVolume = 25;
    int32_t environmentalLevel = 100;
    int32_t voiceInLevel = 100;
    int32_t voiceOutLevel = 100;
    float mouseSensitivity = 1.0f;
    float steeringSensitivity = 0.04f;
    float steeringAutoCenter = 0.1f;
    float joySensitivity[kJoystickDeviceCount][kJoystickModeCount][kJoystickAxisCount] = {};
    float joyCurvature[kJoystickDeviceCount][kJoystickModeCount][kJoystickAxisCount] = {};
    float joyDeadZone[kJoystickDeviceCount][kJoystickModeCount][kJoystickAxisCount] = {};
    float joySaturation[kJoystickDeviceCount][kJoystickModeCount][kJoystickAxisCount] = {};
    float joyCenterPoint[kJoystickDeviceCount][kJoystickModeCount][kJoystickAxisCount] = {};
    bool joyReverse[kJoystickDeviceCount][kJoystickModeCount][kJoystickAxisCount] = {};
    int32_t joyMapping[kJoystickDeviceCount][kJoystickModeCount][kJoystickFunctionCount] = {};
    uint32_t colors[kColorSlots] = {};
    int32_t nameDisplayType = 0;
    int32_t cullWatermark = 1;
    int32_t ignoreTradeRequests = 1;
    int32_t radarIndoor = 0;
    int32_t radarOutdoor = 2;
    int32_t radarCourtyard = 1;
    float mountDelay = 2.0f;
    float bannerScrollSpeed = 70.0f;
    float niceLevel = 0.0f;

    // The built-in defaults: the option bits and the joystick tables (the
    // other fields start at theirs).
    OptionValues();

    // Whether a video value that takes effect only after a restart differs:
    // colour depth, effects and texture quality, prefetch, bits 3, 5, 6, 11,
    // 12 and the full-resolution classes.
    bool DiffersAfterRestart(const OptionValues& other) const;
};
