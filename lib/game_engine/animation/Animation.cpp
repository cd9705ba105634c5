/*
 * Reads the tracks of an animation from a byte stream and samples them into bone poses. ReadLoose
 * reads a header and then, for each track, a name and a mask saying which channels follow; each
 * channel brings an optional constant and optional keys. Sampling starts from the constant, lets
 * keys replace it, and writes to the pose only for channels that are present. Counts from the
 * stream are checked against the bytes left before storage is sized by them.
 */
#include "game_engine/animation/Animation.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "game_engine/Engine3dLog.h"

namespace engine3d {

namespace {

constexpr uint32_t kChannelConstant = 0x8, kChannelKeys = 0x10;
constexpr uint32_t kKeyTimes = 0x20, kKeyValues = 0x40;
constexpr uint32_t kTrackPosition = 0x1, kTrackRotation = 0x2, kTrackStretch = 0x4;

// A text field: NUL, CR and LF before the text are skipped unless the first
// byte is a NUL (an empty text); the text runs to the next NUL, CR or LF,
// which is consumed.
bool ReadText(ByteReader& in, std::string& out) {
    out.clear();
    uint8_t c = 0;
    if (!in.ReadU8(c)) {
        return false;
    }
    if (c == 0) {
        return true;
    }
    // Only CR and LF are skipped here; a NUL straight after them ends an empty text, which still
    // counts as read.
    while (c == '\r' || c == '\n') {
        if (!in.ReadU8(c)) {
            return false;
        }
    }
    while (c != 0 && c != '\r' && c != '\n') {
        out.push_back(char(c));
        if (!in.ReadU8(c)) {
            // The last byte of the chunk ends the text too.
            return !out.empty();
        }
    }
    return true;
}

// Turns tiny values into exact zeros, so noise around zero doesn't survive in the constants.
void SnapSmall(float* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (std::fabs(v[i]) < 1e-7f) {
            v[i] = 0.0f;
        }
    }
}

bool ReadFloats(ByteReader& in, float* out, size_t n) {
    return in.Read(out, n * sizeof(float));
}

// Reads one channel; false on a short read or a kind the engine does not know.
bool ReadChannel(ByteReader& in, AnimationChannel& channel, const char* animation) {
    uint32_t kind = 0, flags = 0;
    if (!in.ReadU32(kind) || !in.ReadU32(flags)) {
        return false;
    }
    // Checked before the kind is used, because ComponentsOf answers 3 for any number it doesn't
    // know. The known kinds need at most 9 floats, which is what the constant holds.
    if (kind > AnimationChannel::kStretch) {
        Engine3dLog("Animation::ReadLoose: %s has a channel of unknown kind %u\n", animation, kind);
        return false;
    }
    // Set before the values are read, so a channel cut short after this point still counts as
    // present.
    channel.present = true;
    channel.kind = kind;
    const int32_t components = AnimationChannel::ComponentsOf(kind);
    if ((flags & kChannelConstant) != 0) {
        if (!ReadFloats(in, channel.constant, size_t(components))) {
            return false;
        }
        // Stretch constants are kept exactly as read.
        if (kind != AnimationChannel::kStretch) {
            SnapSmall(channel.constant, components);
        }
        if (kind == AnimationChannel::kRotation) {
            float* q = channel.constant;
            const float length2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
            // An all-zero quaternion is left alone rather than divided by zero. Otherwise (0, 0,
            // 0, 2) has squared length 4 and becomes (0, 0, 0, 1).
            if (length2 > 0.0f) {
                const float length = std::sqrt(length2);
                for (int i = 0; i < 4; ++i) {
                    q[i] /= length;
                }
            }
            // Dividing by a length above 1 can push a component under the threshold, hence the
            // second pass.
            SnapSmall(q, 4);
        }
    }
    if ((flags & kChannelKeys) == 0) {
        return true;
    }
    uint32_t blockKind = 0, keyFlags = 0, count = 0;
    if (!in.ReadU32(blockKind) || !in.ReadU32(keyFlags) || !in.ReadU32(count)) {
        return false;
    }
    if (blockKind > AnimationChannel::kStretch) {
        Engine3dLog("Animation::ReadLoose: %s has keys of unknown kind %u\n", animation, blockKind);
        return false;
    }
    auto keys = std::make_unique<AnimationKeys>();
    // The key block carries its own kind, which sizes its values; the channel's kind decides the
    // order below.
    keys->kind = blockKind;
    keys->components = AnimationChannel::ComponentsOf(blockKind);
    keys->elementSize = keys->components * 4;
    keys->order = kind == AnimationChannel::kStretch ? 1 : 2;
    // Every count is held against the bytes that are left before anything
    // is allocated for it.
    const uint64_t timeBytes = (keyFlags & kKeyTimes) != 0 ? uint64_t(count) * 4 : 0;
    // Widened to 64 bits so a huge count can't wrap past the check. Ten position keys with times
    // and values need 40 + 120 = 160 bytes.
    const uint64_t valueBytes =
        (keyFlags & kKeyValues) != 0 ? uint64_t(count) * uint64_t(keys->elementSize) : 0;
    if (timeBytes + valueBytes > in.GetBytesLeft()) {
        in.MarkExhausted();
        return false;
    }
    keys->count = int32_t(count);
    if ((keyFlags & kKeyTimes) != 0) {
        keys->times.resize(count);
        if (count > 0 && !ReadFloats(in, keys->times.data(), count)) {
            return false;
        }
    }
    if ((keyFlags & kKeyValues) != 0) {
        keys->values.resize(size_t(count) * size_t(keys->components));
        if (count > 0 && !ReadFloats(in, keys->values.data(), keys->values.size())) {
            return false;
        }
    }
    // Keys without values have nothing to say: the constant stands.
    if (count > 0 && !keys->values.empty()) {
        // Handed over only once everything has been read, so a failed read leaves the channel
        // without keys and its constant in force.
        channel.keys = std::move(keys);
    }
    return true;
}

}  // namespace

// Works in a full nine-float buffer, then copies out only what the channel's kind holds, so out
// needs room for 3, 4 or 9 floats.
void AnimationChannel::Sample(float t, bool looping, float* out) const {
    float value[9];
    std::memcpy(value, constant, sizeof value);
    if (keys != nullptr) {
        keys->Evaluate(t, looping, value);
    }
    std::memcpy(out, value, sizeof(float) * size_t(ComponentsOf(kind)));
}

void AnimationTrack::Sample(float t, bool looping, BonePose& pose) const {
    float value[9];
    if (position.present) {
        position.Sample(t, looping, value);
        pose.position = {value[0], value[1], value[2]};
    }
    if (rotation.present) {
        // The kind comes from the stream, not from the track's mask, so a channel may write fewer
        // than four floats. Filling the buffer first keeps every component of the quaternion
        // defined.
        std::memcpy(value, rotation.constant, sizeof value);
        rotation.Sample(t, looping, value);
        pose.rotation = {value[0], value[1], value[2], value[3]};
    }
    if (stretch.present) {
        // Seeded from the pose for the same reason: floats the channel doesn't write keep their
        // earlier value.
        std::memcpy(value, pose.stretch, sizeof value);
        stretch.Sample(t, looping, value);
        std::memcpy(pose.stretch, value, sizeof value);
    }
}

// Tracks are appended as they are read, and a failure leaves those already added, including the
// one being read. The loaded flag isn't set here.
bool Animation::ReadLoose(ByteReader& in) {
    std::string text;
    uint32_t count = 0;
    if (!ReadText(in, text) || !in.ReadFloat(duration) || !in.ReadU32(value) ||
        !in.ReadU32(count)) {
        // Computed on the failure path too, so endTime follows duration whatever the outcome.
        endTime = duration - 0.001f;
        return false;
    }
    endTime = duration - 0.001f;
    // A track needs at least its name's terminator and its mask.
    if (uint64_t(count) * 5 > in.GetBytesLeft()) {
        in.MarkExhausted();
        return false;
    }
    tracks.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t mask = 0;
        if (!ReadText(in, text) || !in.ReadU32(mask)) {
            return false;
        }
        AnimationTrack& track = tracks.emplace_back();
        track.name = InternName(text.c_str());
        track.index = int32_t(i);
        // emplace keeps the first entry, so with duplicate names the earliest track wins, as it
        // does in the linear search of FindTrack.
        trackMap.emplace(track.name, track.index);
        if ((mask & kTrackPosition) != 0 && !ReadChannel(in, track.position, name.c_str())) {
            return false;
        }
        if ((mask & kTrackRotation) != 0 && !ReadChannel(in, track.rotation, name.c_str())) {
            return false;
        }
        if ((mask & kTrackStretch) != 0 && !ReadChannel(in, track.stretch, name.c_str())) {
            return false;
        }
    }
    return true;
}

int32_t Animation::FindTrack(StringRef bone) const {
    // Only ReadLoose fills the map here, so an animation flagged as coming from a pack is searched
    // track by track instead.
    if ((flags & kFromPack) == 0) {
        auto it = trackMap.find(bone);
        return it != trackMap.end() ? it->second : -1;
    }
    for (const AnimationTrack& track : tracks) {
        if (track.name == bone) {
            return track.index;
        }
    }
    return -1;
}

}  // namespace engine3d
