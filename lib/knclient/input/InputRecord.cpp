/*
 * Turns input records into bytes and back, one byte at a time, so a recording does not depend on
 * the host's byte order. Write and Read must agree on the word order and on word B holding the
 * block length for data kinds.
 */
#include "knclient/input/InputRecord.h"

namespace {

void Put32(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t Get32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
           static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

}  // namespace

bool InputRecord::Write(std::FILE* file) const {
    uint8_t bytes[kSize];
    // For data kinds the b field is ignored and the real size goes out, so length and block cannot
    // disagree.
    const uint32_t words[6] = {kind, time, a, IsData(kind) ? static_cast<uint32_t>(data.size()) : b,
                               c,    d};
    for (int i = 0; i < 6; ++i) {
        Put32(bytes + 4 * i, words[i]);
    }
    if (std::fwrite(bytes, 1, kSize, file) != kSize) {
        return false;
    }
    if (IsData(kind) && !data.empty() &&
        std::fwrite(data.data(), 1, data.size(), file) != data.size()) {
        return false;
    }
    return true;
}

InputRecord::ReadOutcome InputRecord::Read(std::FILE* file) {
    uint8_t bytes[kSize];
    const size_t got = std::fread(bytes, 1, kSize, file);
    // Only zero bytes at the end of the file is a clean end; 10 leftover bytes give kBroken.
    if (got == 0 && std::feof(file)) {
        return ReadOutcome::kEnd;
    }
    if (got != kSize) {
        return ReadOutcome::kBroken;
    }
    kind = Get32(bytes);
    time = Get32(bytes + 4);
    a = Get32(bytes + 8);
    b = Get32(bytes + 12);
    c = Get32(bytes + 16);
    d = Get32(bytes + 20);
    data.clear();
    if (IsData(kind)) {
        // Checked before the resize, so a damaged length cannot cause a huge allocation.
        if (b > kMaxData) {
            return ReadOutcome::kBroken;
        }
        data.resize(b);
        if (b != 0 && std::fread(data.data(), 1, b, file) != b) {
            return ReadOutcome::kBroken;
        }
    }
    return ReadOutcome::kRecord;
}
