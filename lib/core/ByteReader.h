#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A cursor over bytes that it does not own. A read takes bytes from the
// cursor; asking for more than is left moves nothing and marks the reader
// exhausted, as does a read that takes the last byte. Once exhausted, every
// read fails.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t length) { Reset(data, length); }

    void Reset(const uint8_t* data, size_t length) {
        cursor_ = data;
        left_ = data ? length : 0;
        exhausted_ = false;
    }
    void MarkExhausted() { exhausted_ = true; }

    bool Read(void* out, size_t length);
    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    bool ReadFloat(float& value);
    // Skips NUL, CR and LF, then takes the characters up to the next NUL, CR,
    // LF or the end and steps past the terminator. False when exhausted
    // before a character was found.
    bool ReadString(std::string& value);

    bool IsExhausted() const { return exhausted_; }
    const uint8_t* GetCursor() const { return cursor_; }
    size_t GetBytesLeft() const { return left_; }

private:
    const uint8_t* cursor_ = nullptr;
    size_t left_ = 0;
    bool exhausted_ = false;
};
