/*
 * Serialises in-memory animations into two binary layouts: a loose chunk file that holds one
 * animation and a pack that holds many. Both go through one small appender, so byte order is
 * decided in a single place. The loose path writes each track's channels inline behind flag words
 * and has ChunkWriter wrap the result. The pack path fills an index buffer and a data buffer in
 * the same pass and joins them behind a header. ToLoose turns a pack animation into the loose
 * form, so one input can feed either writer.
 */
#include "animwriter/AnimWriter.h"

#include <cstring>
#include <fstream>

#include "chunkwriter/ChunkWriter.h"

namespace animwriter {

namespace {

// Keeps only a reference, so the target vector must outlive it. BuildAnimationPack runs three of
// these on separate buffers.
class Bytes {
public:
    explicit Bytes(std::vector<uint8_t>& out) : out_(out) {}
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out_.push_back(uint8_t(v >> (8 * i)));
        }
    }
    void F32(float f) {
        uint32_t v;
        // Copies the bit pattern, not the numeric value: 1.0f becomes 0x3F800000 and goes out as
        // 00 00 80 3F.
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Floats(const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            F32(f[i]);
        }
    }
    void Floats(const std::vector<float>& f) { Floats(f.data(), f.size()); }
    void Text(const std::string& s) {
        out_.insert(out_.end(), s.begin(), s.end());
        // No length is written, so this zero is the only mark of where the text ends.
        out_.push_back(0);
    }

private:
    std::vector<uint8_t>& out_;
};

// A declared count wins even when it differs from the number of times; the size of values is not
// consulted.
uint32_t KeyCount(const Keys& keys) {
    return keys.declaredCount.value_or(uint32_t(keys.times.size()));
}

void WriteChannel(Bytes& b, const Channel& c) {
    b.U32(c.kind);
    // A reader learns from these bits which parts follow, constant first and then keys; both
    // together give 0x18.
    b.U32((c.constant ? kHasConstant : 0) | (c.keys ? kHasKeys : 0));
    if (c.constant) {
        b.Floats(*c.constant);
    }
    if (c.keys) {
        const Keys& k = *c.keys;
        b.U32(k.kind);
        b.U32((k.writeTimes ? kKeyTimes : 0) | (k.writeValues ? kKeyValues : 0));
        b.U32(KeyCount(k));
        if (k.writeTimes) {
            b.Floats(k.times);
        }
        if (k.writeValues) {
            b.Floats(k.values);
        }
    }
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

std::vector<uint8_t> BuildAnimationPayload(const Animation& a) {
    std::vector<uint8_t> out;
    Bytes b(out);
    b.Text(a.name);
    b.F32(a.duration);
    b.U32(a.value);
    b.U32(a.declaredTrackCount.value_or(uint32_t(a.tracks.size())));
    for (const Track& t : a.tracks) {
        b.Text(t.name);
        // Position and rotation without stretch give 0x3. The loop below writes the channels in
        // the same order as the bits, so change the two together.
        b.U32((t.position ? 0x1 : 0) | (t.rotation ? 0x2 : 0) | (t.stretch ? 0x4 : 0));
        for (const auto* c : {&t.position, &t.rotation, &t.stretch}) {
            if (*c) {
                WriteChannel(b, **c);
            }
        }
    }
    return out;
}

std::vector<uint8_t> BuildAnmFile(const Animation& animation, uint8_t major, uint8_t minor) {
    ChunkWriter writer;
    writer.AddChunk("animation", major, minor, BuildAnimationPayload(animation));
    return writer.Build();
}

bool WriteAnmFile(const std::string& path, const Animation& animation) {
    return WriteFile(path, BuildAnmFile(animation));
}

std::vector<uint8_t> BuildAnimationPack(const std::vector<PackAnimation>& animations,
                                        uint32_t version) {
    // The index stores counts but no offsets into data, so both buffers must be filled in the same
    // track order.
    std::vector<uint8_t> index, data;
    Bytes i(index), d(data);
    for (const PackAnimation& a : animations) {
        i.Text(a.name);
        i.F32(a.duration);
        i.U32(a.value);
        i.U32(uint32_t(a.tracks.size()));
        for (const PackTrack& t : a.tracks) {
            i.Text(t.name);
            for (const auto* keys : {&t.positionKeys, &t.rotationKeys}) {
                // The constant bit is unconditional because a PackTrack always has its position
                // and rotation arrays.
                i.U32(kHasConstant | (*keys ? kHasKeys : 0));
                if (*keys) {
                    i.U32(KeyCount(**keys));
                }
            }
            // With two position keys of three components this part is 3 + 2 + 6 floats, or 44
            // bytes.
            d.Floats(t.position, 3);
            if (t.positionKeys) {
                d.Floats(t.positionKeys->times);
                d.Floats(t.positionKeys->values);
            }
            d.Floats(t.rotation, 4);
            if (t.rotationKeys) {
                d.Floats(t.rotationKeys->times);
                d.Floats(t.rotationKeys->values);
            }
        }
    }
    std::vector<uint8_t> out = {'A', 'N', 'I', 'M'};
    Bytes o(out);
    o.U32(version);
    // The header takes 20 bytes, so the data part starts at 20 plus this size.
    o.U32(uint32_t(index.size()));
    o.U32(0);
    o.U32(uint32_t(animations.size()));
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool WriteAnimationPack(const std::string& path, const std::vector<PackAnimation>& animations,
                        uint32_t version) {
    return WriteFile(path, BuildAnimationPack(animations, version));
}

Animation ToLoose(const PackAnimation& p) {
    Animation a;
    a.name = p.name;
    a.duration = p.duration;
    a.value = p.value;
    for (const PackTrack& t : p.tracks) {
        Track track;
        track.name = t.name;
        Channel position{kPosition, std::vector<float>(t.position, t.position + 3), t.positionKeys};
        Channel rotation{kRotation, std::vector<float>(t.rotation, t.rotation + 4), t.rotationKeys};
        // The pack layout has no field for the kind of the keys, but WriteChannel writes one, so
        // it is made to match the channel here.
        if (position.keys) {
            position.keys->kind = kPosition;
        }
        if (rotation.keys) {
            rotation.keys->kind = kRotation;
        }
        track.position = position;
        track.rotation = rotation;
        a.tracks.push_back(std::move(track));
    }
    return a;
}

}  // namespace animwriter
