/*
 * Packs and unpacks message fields at bit granularity, on top of the read and write positions of
 * BitStream. Fields carry no type or width, so a reader has to call the counterparts of the
 * writer's calls in the same order with the same ranges and bit counts; one mismatch shifts all
 * that follows. Positions and velocities are built from the quantized fields, and those from the
 * unsigned ones.
 */
#include "knclient/net/KorvaneBitStream.h"

#include <cmath>
#include <cstring>

KorvaneBitStream::KorvaneBitStream() : BitStream(kInitialCapacity) {}

KorvaneBitStream::KorvaneBitStream(const uint8_t* bytes, uint32_t length)
    : BitStream(bytes, length) {}

KorvaneBitStream::~KorvaneBitStream() = default;

// Rounds bits up to bytes: 1 to 8 bits give 1, and 9 bits give (9 - 1) / 8 + 1 = 2.
uint32_t KorvaneBitStream::WrittenBytes() const {
    const int position = GetWritePosition();
    return position <= 0 ? 0u : static_cast<uint32_t>((position - 1) / 8 + 1);
}

const uint8_t* KorvaneBitStream::Data() const {
    return GetData();
}

void KorvaneBitStream::Wipe() {
    // Volatile keeps the compiler from dropping these stores as unneeded. The loop covers the
    // capacity, not just the written part, because bytes of an earlier, longer use may remain
    // behind it.
    volatile uint8_t* bytes = GetData();
    const uint32_t size = GetCapacity();
    for (uint32_t i = 0; i < size; ++i) {
        bytes[i] = 0;
    }
}

uint32_t KorvaneBitStream::ReadUnsigned(int n) {
    if (n <= 0) {
        return 0;
    }
    if (n > 32) {
        n = 32;
    }
    return ReadUInt32(n);
}

void KorvaneBitStream::WriteUnsigned(uint32_t value, int n) {
    if (n <= 0) {
        return;
    }
    if (n > 32) {
        n = 32;
    }
    WriteUInt32(value, n);
}

// Only exactly 1 is sent as set; a value such as 2 goes out as 0.
void KorvaneBitStream::WriteFlag(uint8_t value) {
    WriteUInt8(value == 1 ? 1 : 0, 1);
}

uint8_t KorvaneBitStream::ReadFlag() {
    return static_cast<uint8_t>(ReadUnsigned(1));
}

uint32_t KorvaneBitStream::ReadUInt2() {
    return ReadUnsigned(2);
}

void KorvaneBitStream::WriteQuantized(float value, float min, float max, int n) {
    WriteUnsigned(QuantizeFloat(value, min, max, n), n);
}

float KorvaneBitStream::ReadQuantized(float min, float max, int n) {
    return Dequantize(ReadUnsigned(n), min, max, n);
}

// Takes 56 bits. The steps are 8192 / 2^20 = 1/128 for x and y, and 1024 / 2^16 = 1/64 for z.
void KorvaneBitStream::WritePosition(float x, float y, float z) {
    WriteQuantized(x, 0.0f, 8192.0f, 20);
    WriteQuantized(y, 0.0f, 8192.0f, 20);
    WriteQuantized(z, 0.0f, 1024.0f, 16);
}

void KorvaneBitStream::ReadPosition(float& x, float& y, float& z) {
    x = ReadQuantized(0.0f, 8192.0f, 20);
    y = ReadQuantized(0.0f, 8192.0f, 20);
    z = ReadQuantized(0.0f, 1024.0f, 16);
}

void KorvaneBitStream::WriteVelocity(float x, float y, float z) {
    const long double lx = x;
    const long double ly = y;
    const long double lz = z;
    const long double length = std::sqrt(lx * lx + ly * ly + lz * lz);
    // A velocity near zero costs 1 bit instead of 43. A NaN component fails this comparison too
    // and is sent as standing still.
    if (length > 0.01L) {
        WriteFlag(1);
        WriteQuantized(x, -256.0f, 256.0f, 14);
        WriteQuantized(y, -256.0f, 256.0f, 14);
        WriteQuantized(z, -256.0f, 256.0f, 14);
    } else {
        WriteFlag(0);
    }
}

void KorvaneBitStream::ReadVelocity(float& x, float& y, float& z) {
    if (ReadFlag() == 1) {
        x = ReadQuantized(-256.0f, 256.0f, 14);
        y = ReadQuantized(-256.0f, 256.0f, 14);
        z = ReadQuantized(-256.0f, 256.0f, 14);
    } else {
        x = 0.0f;
        y = 0.0f;
        z = 0.0f;
    }
}

void KorvaneBitStream::SkipBytes(int n) {
    SetReadPosition(GetReadPosition() + 8 * n);
}

// Rounds down: 15 bits left count as one byte.
int KorvaneBitStream::RemainingWholeBytes() const {
    return (GetWritePosition() - GetReadPosition()) / 8;
}

// Null or a negative length still writes an empty string, so the reader finds its prefix.
void KorvaneBitStream::WriteString(const char* text, int n) {
    WriteNarrowString(text == nullptr || n < 0 ? std::string_view()
                                               : std::string_view(text, static_cast<size_t>(n)));
}

int KorvaneBitStream::ReadString(char* buffer, int k) {
    const int n = static_cast<int>(ReadLengthPrefix());
    // Checked before any copying, as SkipBytes itself has no bounds test. The prefix is already
    // consumed when this fails.
    if (RemainingWholeBytes() < n) {
        return 0;
    }
    if (buffer == nullptr || k < 1) {
        SkipBytes(n);
        return 0;
    }
    // Leaves room for the terminator: with k = 4, n = 3 keeps 3 bytes and n = 10 keeps 3 as well.
    const int kept = n < k ? n : k - 1;
    const char* source = reinterpret_cast<const char*>(GetData()) + GetReadPosition() / 8;
    // A string copy: stop after a zero byte, zero-fill the rest.
    int i = 0;
    for (; i < kept && source[i] != '\0'; ++i) {
        buffer[i] = source[i];
    }
    for (; i < kept; ++i) {
        buffer[i] = '\0';
    }
    buffer[kept] = '\0';
    // Skips the announced length, not the kept one, so the next field starts in the right place
    // after a cut.
    SkipBytes(n);
    return kept;
}

void KorvaneBitStream::ReadString(std::string& out) {
    ReadNarrowString(out);
}

void KorvaneBitStream::WriteByteVector(const uint8_t* bytes, size_t count) {
    WriteByteList(bytes, count);
}

void KorvaneBitStream::WriteByteVector(const std::vector<uint8_t>& bytes) {
    WriteByteList(bytes.data(), bytes.size());
}

void KorvaneBitStream::ReadByteVector(std::vector<uint8_t>& out) {
    ReadByteList(out);
}
