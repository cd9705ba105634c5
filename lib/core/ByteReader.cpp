/*
 * Decodes little-endian numbers and delimited text from borrowed bytes. The fixed-size reads go
 * through Read, which does the bounds check and moves the cursor, so a failed one leaves its
 * output untouched. ReadString moves the same cursor itself and keeps the same exhausted flag.
 */
#include "core/ByteReader.h"

#include <cstring>

bool ByteReader::Read(void* out, size_t length) {
    if (exhausted_ || length > left_) {
        exhausted_ = true;
        return false;
    }
    // A zero-length read may meet a null cursor, which memcpy must not be given.
    if (length > 0) {
        std::memcpy(out, cursor_, length);
    }
    cursor_ += length;
    left_ -= length;
    if (left_ == 0) {
        exhausted_ = true;
    }
    return true;
}

bool ByteReader::ReadU8(uint8_t& value) {
    return Read(&value, 1);
}

bool ByteReader::ReadU16(uint16_t& value) {
    uint8_t b[2];
    if (!Read(b, 2)) {
        return false;
    }
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool ByteReader::ReadU32(uint32_t& value) {
    uint8_t b[4];
    if (!Read(b, 4)) {
        return false;
    }
    // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an int.
    value =
        uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return true;
}

bool ByteReader::ReadI32(int32_t& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool ByteReader::ReadFloat(float& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    std::memcpy(&value, &raw, sizeof value);
    return true;
}

bool ByteReader::ReadString(std::string& value) {
    auto isEnd = [](uint8_t c) { return c == 0 || c == 13 || c == 10; };
    if (exhausted_ || left_ == 0) {
        exhausted_ = true;
        return false;
    }
    // For "a\r\nb" the first call steps past the CR alone; the LF is skipped here by the next
    // call. Empty strings between terminators are therefore never returned.
    while (left_ > 0 && isEnd(*cursor_)) {
        ++cursor_;
        --left_;
    }
    if (left_ == 0) {
        exhausted_ = true;
        value.clear();
        return false;
    }
    size_t n = 0;
    while (n < left_ && !isEnd(cursor_[n])) {
        ++n;
    }
    value.assign(reinterpret_cast<const char*>(cursor_), n);
    const size_t consumed = n < left_ ? n + 1 : n;
    cursor_ += consumed;
    left_ -= consumed;
    if (left_ == 0) {
        exhausted_ = true;
    }
    return true;
}
