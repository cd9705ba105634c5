#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Writers of the two animation formats.  Every number is little-endian.
namespace animwriter {

// Channel kinds: 0 position (3 floats a value), 1 rotation (x, y, z, w),
// 2 the nine-float stretch matrix.
enum ChannelKind : uint32_t { kPosition = 0, kRotation = 1, kStretch = 2 };
constexpr uint32_t kHasConstant = 0x8, kHasKeys = 0x10;
constexpr uint32_t kKeyTimes = 0x20, kKeyValues = 0x40;

inline size_t ComponentsOf(uint32_t kind) {
    return kind == kRotation ? 4 : kind == kStretch ? 9 : 3;
}

// A key block: times (one per key) and values (components per key).
struct Keys {
    uint32_t kind = kPosition;
    std::vector<float> times;
    std::vector<float> values;
    // Leave out the times or values (their flag stays clear).
    bool writeTimes = true;
    bool writeValues = true;
    // Written as the key count instead of the real one.
    std::optional<uint32_t> declaredCount;
};

inline Keys MakeKeys(uint32_t kind, std::vector<float> times, std::vector<float> values) {
    Keys keys;
    keys.kind = kind;
    keys.times = std::move(times);
    keys.values = std::move(values);
    return keys;
}

struct Channel {
    uint32_t kind = kPosition;
    std::optional<std::vector<float>> constant;
    std::optional<Keys> keys;
};

// A track of a loose file: the bone it drives and up to three channels.
struct Track {
    std::string name;
    std::optional<Channel> position, rotation, stretch;
};

struct Animation {
    std::string name;
    float duration = 1.0f;
    uint32_t value = 0;
    std::vector<Track> tracks;
    // Written as the track count instead of the real one.
    std::optional<uint32_t> declaredTrackCount;
};

// The payload of the "animation" chunk.
std::vector<uint8_t> BuildAnimationPayload(const Animation& animation);
// A whole ".anm": the chunk file with one "animation" chunk of that version.
std::vector<uint8_t> BuildAnmFile(const Animation& animation, uint8_t major = 1, uint8_t minor = 0);
bool WriteAnmFile(const std::string& path, const Animation& animation);

// A track of a pack animation: constants always, keys optional (times and
// values of 3 or 4 floats a key).
struct PackTrack {
    std::string name;
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
    std::optional<Keys> positionKeys, rotationKeys;
};

struct PackAnimation {
    std::string name;
    float duration = 1.0f;
    uint32_t value = 0;
    std::vector<PackTrack> tracks;
};

// A whole ".ubr" pack: "ANIM", version, index size, reserved, count, index
// part, data part.
std::vector<uint8_t> BuildAnimationPack(const std::vector<PackAnimation>& animations,
                                        uint32_t version = 1);
bool WriteAnimationPack(const std::string& path, const std::vector<PackAnimation>& animations,
                        uint32_t version = 1);

// A pack animation as a loose file (one track each, the same keys).
Animation ToLoose(const PackAnimation& animation);

}  // namespace animwriter
