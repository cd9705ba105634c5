#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sound {

// Decoded sound: interleaved little-endian PCM (8-bit unsigned or 16-bit
// signed), one or two channels.
struct PcmSound {
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint16_t channels = 0;
    std::vector<uint8_t> data;

    uint32_t BytesPerSecond() const { return rate * channels * (bits / 8u); }
    // Whole milliseconds of sound (0 for an empty or undescribed sound).
    uint32_t LengthMs() const;
};

// Milliseconds that size bytes of mono PCM last at rate and bits; 0 when rate
// or bits is not positive.
uint32_t PcmLengthMs(uint64_t size, int32_t rate, int32_t bits, int32_t channels = 1);

enum class SoundFileType { kWav, kMp3 };

// Decodes a whole ".wav" (our RIFF reader) or ".mp3" (libmpg123) file held in
// memory.  False with a one-line reason in error when the bytes are not a
// sound this client plays.
[[nodiscard]] bool DecodeSoundFile(SoundFileType type, const uint8_t* data, size_t size,
                                   PcmSound& out, std::string& error);

}  // namespace platform::sound
