/*
 * Reads animations out of a pack whose index part holds names, flags and key counts, and whose
 * data part holds the floats. The constructors open two handles on the same bytes, and Index
 * checks the header and walks the animations once to note where each begins in both parts. Read
 * later jumps to those two offsets and runs the same parser, this time filling an Animation. The
 * read positions are members shared by all these steps, so calls on one pack must not overlap.
 */
#include "game_engine/animation/AnimationPack.h"

#include <cstring>
#include <string>

#include "game_engine/Engine3dLog.h"
#include "game_engine/animation/Animation.h"

namespace engine3d {

namespace {

// When this bit is set in a curve's flag word, a key count follows in the index; otherwise no
// count is stored.
constexpr uint32_t kHasKeys = 0x10;
constexpr size_t kMaxNameBytes = 1024;

// Sequential reads of one handle inside [pos, end).
struct Cursor {
    std::FILE* file;
    // A reference to the pack's own position member, so progress outlives the cursor and the next
    // parse can continue from it.
    uint64_t& pos;
    uint64_t end;

    // Moving to end itself is allowed. Keeping pos at or below end is what stops Left from
    // wrapping round to a huge number.
    bool Seek(uint64_t to) {
        if (to > end || std::fseek(file, long(to), SEEK_SET) != 0) {
            return false;
        }
        pos = to;
        return true;
    }
    uint64_t Left() const { return end - pos; }
    // Checks the bound before touching the file, so index reads can't stray into the data part.
    // After a short read the handle may have moved while pos has not, so the caller must give up
    // or Seek again.
    bool Read(void* out, size_t n) {
        if (n > Left() || std::fread(out, 1, n, file) != n) {
            return false;
        }
        pos += n;
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Read(b, 4)) {
            return false;
        }
        // Assembles little-endian bytes by hand, so the result does not depend on the host's byte
        // order: 01 02 00 00 gives 513.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool F32(float& f) {
        uint32_t v;
        if (!U32(v)) {
            return false;
        }
        std::memcpy(&f, &v, 4);
        return true;
    }
    bool Floats(float* out, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (!F32(out[i])) {
                return false;
            }
        }
        return true;
    }
    // Bytes up to a NUL.
    bool Name(std::string& out) {
        out.clear();
        for (;;) {
            char c;
            // Accepts at most 1024 bytes before the NUL, so damaged data without a terminator
            // can't grow the string without end.
            if (out.size() > kMaxNameBytes || !Read(&c, 1)) {
                return false;
            }
            if (c == 0) {
                return true;
            }
            out.push_back(c);
        }
    }
};

// Sizes both arrays so that the floats can be read straight into them. The count must already have
// been held against the data left, since it decides the allocation.
std::unique_ptr<AnimationKeys> MakeKeys(uint32_t kind, uint32_t count) {
    auto keys = std::make_unique<AnimationKeys>();
    keys->kind = kind;
    keys->components = AnimationChannel::ComponentsOf(kind);
    keys->elementSize = keys->components * 4;
    keys->order = 2;  // pack splines are always quadratic
    keys->count = int32_t(count);
    keys->times.resize(count);
    keys->values.resize(size_t(count) * size_t(keys->components));
    return keys;
}

}  // namespace

UberAnim::UberAnim(StringRef packName, const std::string& path) : name_(packName) {
    index_ = std::fopen(path.c_str(), "rb");
    // A second handle lets the index and the data advance independently, without a seek at each
    // switch between them.
    data_ = std::fopen(path.c_str(), "rb");
    Index();
}

UberAnim::UberAnim(StringRef packName, const std::vector<uint8_t>& bytes)
    : name_(packName), memory_(bytes) {
    if (!memory_.empty()) {
        // Both handles read memory_ in place, so it must not be resized or changed while they are
        // open. The destructor closes them before the member is destroyed.
        index_ = fmemopen(memory_.data(), memory_.size(), "rb");
        data_ = fmemopen(memory_.data(), memory_.size(), "rb");
    }
    Index();
}

UberAnim::~UberAnim() {
    if (index_ != nullptr) {
        std::fclose(index_);
    }
    if (data_ != nullptr) {
        std::fclose(data_);
    }
}

void UberAnim::Index() {
    if (!IsOpen()) {
        return;
    }
    std::fseek(data_, 0, SEEK_END);
    const long end = std::ftell(data_);
    size_ = end > 0 ? uint64_t(end) : 0;
    indexPos_ = 0;
    Cursor head{index_, indexPos_, size_};
    char magic[4];
    uint32_t version = 0;
    // The fields must be read in this order: magic, version, index size, reserved word, count. The
    // first failure ends the chain and leaves the pack with no entries.
    if (!head.Seek(0) || !head.Read(magic, 4) || std::memcmp(magic, "ANIM", 4) != 0 ||
        !head.U32(version) || version != kVersion || !head.U32(indexSize_) ||
        !head.U32(reserved_) || !head.U32(count_)) {
        count_ = 0;
        return;
    }
    if (uint64_t(indexSize_) > size_ - kIndexStart) {
        Engine3dLog("UberAnim::Index: %s: the index part runs past the end of the pack\n",
                    name_.c_str());
        count_ = 0;
        return;
    }
    indexEnd_ = kIndexStart + indexSize_;
    dataEnd_ = size_;
    // Both parts are walked in step, because one animation takes a stretch of each.
    uint64_t indexAt = kIndexStart, dataAt = indexEnd_;
    for (uint32_t i = 0; i < count_; ++i) {
        indexPos_ = indexAt;
        dataPos_ = dataAt;
        StringRef name;
        // No lengths are stored, so the only way to find the next animation is to parse this one.
        // A null target parses without keeping the result.
        if (!ReadAnimation(name, nullptr)) {
            Engine3dLog(
                "UberAnim::Index: %s: animation %u of %u is cut short; the rest is not "
                "indexed\n",
                name_.c_str(), i, count_);
            // Without this animation's end, the start of the following ones is unknown. Entries
            // already found stay usable.
            break;
        }
        entries_.push_back({name, indexAt, dataAt});
        indexAt = indexPos_;
        dataAt = dataPos_;
    }
}

// Starts at indexPos_ and dataPos_ and on success leaves both just past the animation. With a null
// target it still reads every value, so the positions advance exactly as in a real read.
bool UberAnim::ReadAnimation(StringRef& name, Animation* into) {
    Cursor index{index_, indexPos_, indexEnd_};
    Cursor data{data_, dataPos_, dataEnd_};
    // Seeking to the current position checks it against the end and also moves the file handle,
    // which an earlier parse may have left elsewhere.
    if (!index.Seek(indexPos_) || !data.Seek(dataPos_)) {
        return false;
    }
    std::string text;
    float duration = 0;
    uint32_t value = 0, tracks = 0;
    if (!index.Name(text) || !index.F32(duration) || !index.U32(value) || !index.U32(tracks)) {
        return false;
    }
    name = InternName(text.c_str());
    // A track needs a name terminator and two flag words in the index, and
    // seven floats in the data.
    if (uint64_t(tracks) * 9 > index.Left() || uint64_t(tracks) * 28 > data.Left()) {
        // Refusing here keeps a damaged count from driving the reserve below. With 100 data bytes
        // left, 3 tracks need at least 84 and pass, while 4 need 112 and fail.
        return false;
    }
    if (into != nullptr) {
        into->duration = duration;
        into->endTime = duration - 0.001f;
        into->value = value;
        into->tracks.reserve(tracks);
    }
    for (uint32_t i = 0; i < tracks; ++i) {
        uint32_t positionFlags = 0, positionKeys = 0, rotationFlags = 0, rotationKeys = 0;
        // The short-circuit order follows the file layout, and a count whose flag is clear stays
        // 0.
        if (!index.Name(text) || !index.U32(positionFlags) ||
            ((positionFlags & kHasKeys) != 0 && !index.U32(positionKeys)) ||
            !index.U32(rotationFlags) ||
            ((rotationFlags & kHasKeys) != 0 && !index.U32(rotationKeys))) {
            return false;
        }
        // Times and values of both curves, held against the data left.
        const uint64_t need = 28 + uint64_t(positionKeys) * 16 + uint64_t(rotationKeys) * 20;
        // A position key takes 16 bytes, a time and three floats; a rotation key takes 20. Ten
        // position and five rotation keys need 28 + 160 + 100 = 288 bytes. Checking now bounds
        // both allocations made below.
        if (need > data.Left()) {
            return false;
        }
        AnimationTrack scratch;
        AnimationTrack& track = into != nullptr ? into->tracks.emplace_back() : scratch;
        track.name = InternName(text.c_str());
        track.index = int32_t(i);
        // Both curves count as present even without keys, since the constant is always stored.
        track.position.present = track.rotation.present = true;
        track.position.kind = AnimationChannel::kPosition;
        track.rotation.kind = AnimationChannel::kRotation;
        // The data order is position constant, times and values, then the same for rotation; all
        // times of a curve come before its first value.
        if (!data.Floats(track.position.constant, 3)) {
            return false;
        }
        if (positionKeys > 0) {
            auto keys = MakeKeys(AnimationChannel::kPosition, positionKeys);
            if (!data.Floats(keys->times.data(), keys->times.size()) ||
                !data.Floats(keys->values.data(), keys->values.size())) {
                return false;
            }
            track.position.keys = std::move(keys);
        }
        if (!data.Floats(track.rotation.constant, 4)) {
            return false;
        }
        if (rotationKeys > 0) {
            auto keys = MakeKeys(AnimationChannel::kRotation, rotationKeys);
            if (!data.Floats(keys->times.data(), keys->times.size()) ||
                !data.Floats(keys->values.data(), keys->values.size())) {
                return false;
            }
            track.rotation.keys = std::move(keys);
        }
    }
    return true;
}

// The entry must come from this pack, as its offsets mean nothing in another. If parsing fails,
// the half-filled animation is dropped and null is returned.
std::unique_ptr<Animation> UberAnim::Read(const Entry& entry) {
    if (!IsOpen()) {
        return nullptr;
    }
    indexPos_ = entry.indexOffset;
    dataPos_ = entry.dataOffset;
    StringRef name;
    auto animation = std::make_unique<Animation>(entry.name);
    if (!ReadAnimation(name, animation.get())) {
        return nullptr;
    }
    // Set only after a complete parse; the keys are already in memory, so no later file read is
    // needed.
    animation->flags = Animation::kLoaded | Animation::kFromPack;
    return animation;
}

}  // namespace engine3d
