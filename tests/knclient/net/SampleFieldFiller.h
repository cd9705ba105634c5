#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessageFields.h"

// Fills every field of a message with sample values that survive a round trip
// (quantised values sit exactly on a code), walking the class's field list in
// read mode so that counts size their lists.  Small mode keeps every unsigned
// value within 0..3, so counts stay below every limit.
class SampleFieldFiller final : public NetMessageFields {
public:
    SampleFieldFiller(uint32_t seed, bool small)
        : NetMessageFields(Mode::Read), mState(seed), mSmall(small) {}

    void Flag(const char*, uint8_t& member) override { member = static_cast<uint8_t>(Next() & 1); }
    void Raw32(const char*, float& member) override {
        member = static_cast<float>(static_cast<int32_t>(Next() % 20001) - 10000) / 8.0f;
    }
    void Quantized(const char*, float& member, float min, float max, int bits) override {
        member = Dequantize(Bits(bits), min, max, bits);
    }
    void Position(const char*, float& x, float& y, float& z) override {
        x = Dequantize(Bits(20), 0.0f, 8192.0f, 20);
        y = Dequantize(Bits(20), 0.0f, 8192.0f, 20);
        z = Dequantize(Bits(16), 0.0f, 1024.0f, 16);
    }
    void Velocity(const char*, float& x, float& y, float& z) override {
        if (Next() % 4 == 0) {
            x = y = z = 0.0f;
            return;
        }
        // x far from the middle code: the vector is always longer than the threshold.
        x = Dequantize(Next() % 4096, -256.0f, 256.0f, 14);
        y = Dequantize(Next() % 16384, -256.0f, 256.0f, 14);
        z = Dequantize(Next() % 16384, -256.0f, 256.0f, 14);
    }
    void RawBytes(const char*, uint8_t* bytes, int count, Secrecy) override {
        for (int i = 0; i < count; ++i) {
            bytes[i] = static_cast<uint8_t>(Next());
        }
    }
    void CharString(const char*, char* buffer, int capacity) override {
        const int length =
            capacity > 1 ? static_cast<int>(Next() % static_cast<uint32_t>(capacity)) : 0;
        std::memset(buffer, 0, static_cast<size_t>(capacity));
        for (int i = 0; i < length; ++i) {
            buffer[i] = static_cast<char>('a' + Next() % 26);
        }
    }
    void Text(const char*, std::string& text, Secrecy) override {
        text.assign(Next() % 200, 'x');
        for (char& c : text) {
            c = static_cast<char>(0x20 + Next() % 0x5F);
        }
    }
    void ByteVector(const char*, std::vector<uint8_t>& bytes) override {
        bytes.resize(Next() % 150);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(Next());
        }
    }
    void WideString(const char*, std::u16string& text) override {
        text.resize(Next() % 140);
        for (char16_t& c : text) {
            c = static_cast<char16_t>(Next());
        }
    }

protected:
    void UnsignedField(const char*, uint32_t& value, int bits) override { value = Bits(bits); }
    // Lists stay short whatever the width of their count.
    void CountField(const char*, uint32_t& value, int bits, int) override {
        value = Bits(bits) % 5u;
    }
    void AngleBits(const char*, uint32_t& value, int shift, int bits) override {
        value = Bits(bits) << shift;
    }

private:
    uint32_t Next() {
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }
    uint32_t Bits(int bits) {
        const uint32_t value = (Next() << 8) ^ Next();
        const uint32_t masked = bits >= 32 ? value : (value & ((1u << bits) - 1));
        return mSmall ? (masked & 3u) : masked;
    }

    uint32_t mState;
    bool mSmall;
};
